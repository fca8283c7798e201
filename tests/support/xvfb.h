// xvfb.h - an X server of the test's own, and what a user or a window manager does to a window
// there: tools run against it, keys typed as events, the close button. Tests need not include
// Xlib themselves; windows are found with xdotool, whose queries differ from test to test.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "run.h"

// Xvfb on a display number it picks itself (-displayfd), one screen (1280x1024 unless given),
// no TCP, never starting afresh (-noreset).
class XServer {
 public:
  // display() stays empty when the server has not said its number within 20 s.
  explicit XServer(int width = 1280, int height = 1024);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A desktop on display: Debian's openbox with Debian's own configuration, and a tint2 panel
// along the bottom keeping panel_rows rows of the screen for itself (a strut), so the work area
// is the screen less those rows. Both end with the object.
class Desktop {
 public:
  Desktop(const std::string& display, int panel_rows);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;
  // The window manager runs and the work area leaves the panel out (waited for up to 20 s).
  bool ready() const { return ready_; }

 private:
  pid_t window_manager_ = -1, panel_ = -1;
  std::string panel_config_;
  bool ready_ = false;
};

// A rectangle of the screen, in its pixels.
struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool inside(const ScreenRect& o) const {
    return x >= o.x && y >= o.y && x + w <= o.x + o.w && y + h <= o.y + o.h;
  }
};

// A property of a window (0: the root window) as its bytes, of any type; nullopt when unset.
std::optional<std::string> text_property(const std::string& display, unsigned long window,
                                         const std::string& name);
// A property of 32-bit items (CARDINAL, ATOM, WINDOW) of a window (0: the root window).
std::vector<long> items_property(const std::string& display, unsigned long window,
                                 const std::string& name);
// The window's own area (without a frame) on the screen; empty if there is no such window.
ScreenRect window_area(const std::string& display, unsigned long window);
// The work area of the current desktop (_NET_WORKAREA).
ScreenRect work_area(const std::string& display);

// What the program's window says it shows: the area its picture is fitted in and its words band,
// in the window's own pixels (_CSZUMRA_PICTURE_AREA, _CSZUMRA_BAND; empty when unset), and the
// band's words (_CSZUMRA_WORDS: its line, a newline, the stage's words).
ScreenRect picture_area(const std::string& display, unsigned long window);
ScreenRect band_area(const std::string& display, unsigned long window);
std::string band_words(const std::string& display, unsigned long window);
// The boxes of the labels P1 and P2 drawn over the picture (_CSZUMRA_LABELS), in the window's own
// pixels; none while they are hidden or there are no endpoints to label.
std::vector<ScreenRect> label_boxes(const std::string& display, unsigned long window);
// Whether (x, y) lies inside one of boxes.
bool in_boxes(const std::vector<ScreenRect>& boxes, int x, int y);

// Binds each keysym (as X names it, "udiaeresis") that the keyboard lacks to a keycode of its
// own that had none, for good, so that xdotool types it without mapping a spare key for a moment
// (a window busy elsewhere may read that key before the new mapping). False when the display
// can't be opened or no free keycode is left.
bool map_keysyms(const std::string& display, const std::vector<std::string>& keysyms);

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
