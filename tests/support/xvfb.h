// xvfb.h - an X server of the test's own, and what a user or a window manager does to a window
// there: tools run against it, keys typed as events, the close button. Tests need not include
// Xlib themselves; windows are found with xdotool, whose queries differ from test to test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "run.h"

// Xvfb on a display number it picks itself (-displayfd), one 1280x1024 screen, no TCP, never
// starting afresh (-noreset).
class XServer {
 public:
  XServer();  // display() stays empty when the server has not said its number within 20 s
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Lets several threads each open their own connection, and ignores X errors: a window may be
// gone by the time it is sent something, and the caller's own checks tell what happened.
void use_x_from_threads();

// A tool (args[0] its path) run against display, bounded in time.
RunResult run_on_display(const std::string& display, std::vector<std::string> args,
                         double timeout_s);

// What follows acts on a window only while it is still the one that process owner made (its
// _NET_WM_PID, checked just before); owner 0 takes any window. The server gives a gone window's
// number to the next program's window, and that can happen before the old program has ended:
// a sanitizer's checks at exit run after the program has closed its connection. The owner's
// pid must not have been reaped yet, so that it can't be another's.

// As a window manager's close button does: WM_DELETE_WINDOW through WM_PROTOCOLS. False when
// the display cannot be opened or the window is not owner's.
bool ask_to_close(const std::string& display, unsigned long window, pid_t owner = 0);

// Resizes a window as a user dragging its border would. False as ask_to_close.
bool resize_window(const std::string& display, unsigned long window, pid_t owner, int width,
                   int height);

// Types keys (X key names) into a window as events sent to it, never through the keyboard:
// xdotool would use the real keyboard for the focused window, and with several windows on one
// server the focus moves under it, so keys would land in another program's window. Stops once
// ended() holds (once it has reaped owner) or the window is no longer owner's.
void send_keys(const std::string& display, unsigned long window, pid_t owner,
               const std::vector<std::string>& keys, int delay_ms,
               const std::function<bool()>& ended);
