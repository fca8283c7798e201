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

XServer::XServer(int width, int height) {
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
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
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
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

namespace {

// A program started beside the test on display, its output thrown away.
pid_t start_on_display(const std::string& display, std::vector<std::string> args) {
  Command command(std::move(args), {{"DISPLAY", display}});
  pid_t pid = fork();
  if (pid == 0) {
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    command.exec();
  }
  return pid;
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// Whether the window manager on display has come to manage windows mapped from now on, waited
// for up to 20 s. Openbox announces itself (_NET_SUPPORTING_WM_CHECK) before it has finished
// starting, and a window mapped in between is never managed: it stays unmapped, so a panel's
// strut never reaches the work area, and the panel itself runs on. So a window of our own is
// mapped, again and again, until the manager has taken it (given it a WM_STATE).
bool manages_new_windows(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  Atom wm_state = XInternAtom(x, "WM_STATE", False);
  bool managed = wait_until(20, [&] {
    XMapWindow(x, probe);
    XSync(x, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    bool has = XGetWindowProperty(x, probe, wm_state, 0, 2, False, AnyPropertyType, &type,
                                  &format, &count, &left, &data) == Success && type != 0;
    if (data) XFree(data);
    return has;
  });
  XDestroyWindow(x, probe);
  XCloseDisplay(x);
  return managed;
}

}  // namespace

Desktop::Desktop(const std::string& display, int panel_rows) {
  if (display.empty()) return;
  // Debian's own configuration, never the user's: its theme, its title buttons, its bindings.
  window_manager_ = start_on_display(display, {"/usr/bin/openbox", "--sm-disable",
                                               "--config-file", "/etc/xdg/openbox/rc.xml"});
  if (!manages_new_windows(display)) return;
  char path[] = "/tmp/cszumra_tint2rc.XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return;
  panel_config_ = path;
  const std::string config = "panel_items = T\n"
                             "panel_size = 100% " + std::to_string(panel_rows) + "\n"
                             "panel_position = bottom center horizontal\n"
                             "panel_layer = top\n"
                             "strut_policy = follow_size\n"
                             "autohide = 0\n"
                             "wm_menu = 0\n";
  bool written = write(fd, config.data(), config.size()) == static_cast<ssize_t>(config.size());
  close(fd);
  if (!written) return;
  // A panel started while the window manager is still setting itself up may give up: then again.
  panel_ = start_on_display(display, {"/usr/bin/tint2", "-c", panel_config_});
  ready_ = wait_until(20, [&] {
    if (waitpid(panel_, nullptr, WNOHANG) == panel_) {
      panel_ = start_on_display(display, {"/usr/bin/tint2", "-c", panel_config_});
    }
    ScreenRect work = work_area(display);
    return work.h > 0 && window_area(display, 0).h - work.h == panel_rows;
  });
}

Desktop::~Desktop() {
  stop(panel_);
  stop(window_manager_);
  if (!panel_config_.empty()) unlink(panel_config_.c_str());
}

namespace {

// One property of window (0: the root) through a connection of its own.
template <typename Read>
void with_property(const std::string& display, unsigned long window, const std::string& name,
                   Read read) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  Window w = window ? window : DefaultRootWindow(x);
  if (XGetWindowProperty(x, w, XInternAtom(x, name.c_str(), False), 0, 1 << 20, False,
                         AnyPropertyType, &type, &format, &count, &left, &data) == Success &&
      data && type != 0) {
    read(format, count, data);
  }
  if (data) XFree(data);
  XCloseDisplay(x);
}

}  // namespace

std::optional<std::string> text_property(const std::string& display, unsigned long window,
                                         const std::string& name) {
  std::optional<std::string> text;
  with_property(display, window, name, [&](int format, unsigned long count, unsigned char* data) {
    if (format == 8) text = std::string(reinterpret_cast<char*>(data), count);
  });
  return text;
}

std::vector<long> items_property(const std::string& display, unsigned long window,
                                 const std::string& name) {
  std::vector<long> items;
  with_property(display, window, name, [&](int format, unsigned long count, unsigned char* data) {
    if (format == 32) items.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  });
  return items;
}

ScreenRect window_area(const std::string& display, unsigned long window) {
  ScreenRect area;
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return area;
  Window w = window ? window : DefaultRootWindow(x);
  XWindowAttributes a{};
  Window child = 0;
  if (XGetWindowAttributes(x, w, &a) &&
      XTranslateCoordinates(x, w, a.root, 0, 0, &area.x, &area.y, &child)) {
    area.w = a.width;
    area.h = a.height;
  }
  XCloseDisplay(x);
  return area;
}

ScreenRect work_area(const std::string& display) {
  std::vector<long> desktop = items_property(display, 0, "_NET_CURRENT_DESKTOP");
  std::vector<long> areas = items_property(display, 0, "_NET_WORKAREA");
  size_t i = desktop.empty() ? 0 : static_cast<size_t>(desktop[0]) * 4;
  if (i + 4 > areas.size()) return ScreenRect{};
  return ScreenRect{static_cast<int>(areas[i]), static_cast<int>(areas[i + 1]),
                    static_cast<int>(areas[i + 2]), static_cast<int>(areas[i + 3])};
}

namespace {

ScreenRect rect_property(const std::string& display, unsigned long window, const char* name) {
  std::vector<long> v = items_property(display, window, name);
  if (v.size() != 4) return ScreenRect{};
  return ScreenRect{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                    static_cast<int>(v[3])};
}

}  // namespace

ScreenRect picture_area(const std::string& display, unsigned long window) {
  return rect_property(display, window, "_CSZUMRA_PICTURE_AREA");
}

ScreenRect band_area(const std::string& display, unsigned long window) {
  return rect_property(display, window, "_CSZUMRA_BAND");
}

std::string band_words(const std::string& display, unsigned long window) {
  return text_property(display, window, "_CSZUMRA_WORDS").value_or("(none)");
}

std::vector<ScreenRect> label_boxes(const std::string& display, unsigned long window) {
  const std::vector<long> v = items_property(display, window, "_CSZUMRA_LABELS");
  std::vector<ScreenRect> boxes;
  for (size_t i = 0; i + 3 < v.size(); i += 4) {
    boxes.push_back(ScreenRect{static_cast<int>(v[i]), static_cast<int>(v[i + 1]),
                               static_cast<int>(v[i + 2]), static_cast<int>(v[i + 3])});
  }
  return boxes;
}

bool in_boxes(const std::vector<ScreenRect>& boxes, int x, int y) {
  for (const ScreenRect& b : boxes) {
    if (x >= b.x && y >= b.y && x < b.x + b.w && y < b.y + b.h) return true;
  }
  return false;
}

bool map_keysyms(const std::string& display, const std::vector<std::string>& keysyms) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  int low = 0, high = 0, per = 0;
  XDisplayKeycodes(x, &low, &high);
  KeySym* map = XGetKeyboardMapping(x, static_cast<KeyCode>(low), high - low + 1, &per);
  bool all = true;
  int code = high;  // free keycodes are sought from the top, where a keyboard has none
  for (const std::string& name : keysyms) {
    const KeySym sym = XStringToKeysym(name.c_str());
    if (sym == NoSymbol) {
      all = false;
      continue;
    }
    if (XKeysymToKeycode(x, sym) != 0) continue;  // the keyboard has it already
    auto free_code = [&](int c) {
      for (int i = 0; i < per; ++i) {
        if (map[(c - low) * per + i] != NoSymbol) return false;
      }
      return true;
    };
    while (code >= low && !free_code(code)) --code;
    if (code < low) {
      all = false;
      break;
    }
    KeySym both[2] = {sym, sym};
    XChangeKeyboardMapping(x, code, 2, both, 1);
    map[(code - low) * per] = sym;
    --code;
  }
  XFree(map);
  XSync(x, False);
  XCloseDisplay(x);
  return all;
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
