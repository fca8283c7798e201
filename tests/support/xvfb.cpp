// xvfb.cpp - the test's X server and the events sent to windows on it; see xvfb.h.
#include "xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

// Last: Xlib defines macros (None, Bool, Status) that would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xatom.h>

XServer::XServer() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    dup2(fds[1], 3);  // dup2 clears close-on-exec on the copy
    // -noreset: by default the server starts afresh whenever its last client leaves, and drops
    // whoever is connecting just then; between two runs that can be the next program.
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd in{fds[0], POLLIN, 0};
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline && poll(&in, 1, 200) >= 0) {
    char ch;
    if (!(in.revents & (POLLIN | POLLHUP))) continue;
    if (read(fds[0], &ch, 1) != 1 || ch == '\n') break;
    number += ch;
  }
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

XServer::~XServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

void use_x_from_threads() {
  XInitThreads();
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

RunResult run_on_display(const std::string& display, std::vector<std::string> args,
                         double timeout_s) {
  RunOptions run;
  run.args = std::move(args);
  run.env = {{"DISPLAY", display}};
  run.timeout_s = timeout_s;
  return run_program(run);
}

namespace {

// Whether window is one that owner made, by the pid it gives as _NET_WM_PID. A gone window
// fails the request (the error handler ignores the error), and so is nobody's.
bool made_by(Display* x, unsigned long window, pid_t owner) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  Atom net_wm_pid = XInternAtom(x, "_NET_WM_PID", False);
  if (XGetWindowProperty(x, window, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &left, &data) != Success) {
    return false;
  }
  bool made = data && format == 32 && count == 1 && *reinterpret_cast<long*>(data) == owner;
  if (data) XFree(data);
  return made;
}

// Does act() if window is owner's. act sends requests without waiting for replies, so the
// window's number can't be another program's by the time they arrive: the owner still had it
// at the check, and a program connecting after it has gone needs several round trips to the
// server before it can make a window.
bool to_window_of(Display* x, unsigned long window, pid_t owner,
                  const std::function<void()>& act) {
  bool ours = owner == 0 || made_by(x, window, owner);
  if (ours) act();
  XSync(x, False);
  return ours;
}

}  // namespace

bool ask_to_close(const std::string& display, unsigned long window, pid_t owner) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  bool sent = to_window_of(x, window, owner,
                           [&] { XSendEvent(x, window, False, NoEventMask, &e); });
  XCloseDisplay(x);
  return sent;
}

bool resize_window(const std::string& display, unsigned long window, pid_t owner, int width,
                   int height) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  bool resized = to_window_of(x, window, owner, [&] {
    XResizeWindow(x, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  });
  XCloseDisplay(x);
  return resized;
}

void send_keys(const std::string& display, unsigned long window, pid_t owner,
               const std::vector<std::string>& keys, int delay_ms,
               const std::function<bool()>& ended) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return;
  for (const std::string& name : keys) {
    if (ended()) break;
    XEvent e{};
    e.xkey.display = x;
    e.xkey.window = window;
    e.xkey.root = DefaultRootWindow(x);
    e.xkey.subwindow = 0;
    e.xkey.time = CurrentTime;
    e.xkey.same_screen = True;
    e.xkey.keycode = XKeysymToKeycode(x, XStringToKeysym(name.c_str()));
    bool sent = to_window_of(x, window, owner, [&] {
      for (int type : {KeyPress, KeyRelease}) {
        e.xkey.type = type;
        XSendEvent(x, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
      }
    });
    if (!sent) break;
    if (delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
  }
  XCloseDisplay(x);
}
