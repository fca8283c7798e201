// x11_window.cpp - the window's caption and its placement by the window manager, through Xlib
// on SDL's own connection; see x11_window.h.
#include "sdl/x11_window.h"

#include <poll.h>

#include <SDL.h>
#include <SDL_syswm.h>  // Xlib with it

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace graph {
namespace {

// Reads and writes window properties on the X connection SDL already holds, to publish the
// caption, band and labels and to learn what the window manager did with the window. Each entry
// point first gets the display and window id from SDL and returns false when SDL isn't on X11.
// Setters replace properties and then flush, since Xlib buffers requests. The two waits read
// properties again and again until the answer is there or the deadline passes, leaving SDL's
// events in the queue.
struct XWindow {
  Display* display = nullptr;
  Window window = 0;
};

// SDL checks the version field before it fills in info, so it must be set first. The display stays
// SDL's and must not be closed here.
bool x11_of(SDL_Window* sdl_window, XWindow& x) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdl_window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  x.display = info.info.x11.display;
  x.window = info.info.x11.window;
  return true;
}

// False makes the server create a name it doesn't know yet, which the program's own _CSZUMRA_
// properties need.
Atom atom(Display* d, const char* name) { return XInternAtom(d, name, False); }

// A property of 32-bit items (ATOM, CARDINAL, WINDOW), as Xlib gives them: one long each.
std::vector<long> items(Display* d, Window w, const char* name, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  std::vector<long> out;
  // A missing property, another type or another format gives an empty list, so callers check only
  // the size. The length 1024 counts 32-bit units: at most 1024 items are read.
  if (XGetWindowProperty(d, w, atom(d, name), 0, 1024, False, type, &actual, &format, &count,
                         &left, &data) == Success &&
      data && format == 32) {
    const long* v = reinterpret_cast<const long*>(data);
    out.assign(v, v + count);
  }
  // Xlib allocates the data even when its format is not the one wanted, so it is freed on every
  // path.
  if (data) XFree(data);
  return out;
}

// Format 8 makes the length a count of bytes, sent as they are without a closing NUL. An empty
// text leaves the property present with no bytes.
void set_utf8(Display* d, Window w, const char* name, const std::string& text) {
  XChangeProperty(d, w, atom(d, name), atom(d, "UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
}

// The screen less the panels' struts on the current desktop, as the window manager says; the
// whole screen when it says nothing.
Rect work_area(Display* d, Window root) {
  XWindowAttributes screen{};
  XGetWindowAttributes(d, root, &screen);
  Rect area{0, 0, screen.width, screen.height};
  std::vector<long> desktop = items(d, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  std::vector<long> areas = items(d, root, "_NET_WORKAREA", XA_CARDINAL);
  // _NET_WORKAREA holds x, y, width, height for each desktop in turn: desktop 2 starts at item 8
  // and needs at least 12 items. With no current desktop named, the first is taken; with too few
  // items, the whole screen stays.
  size_t i = desktop.empty() ? 0 : static_cast<size_t>(desktop[0]) * 4;
  if (i + 4 <= areas.size()) {
    area = Rect{static_cast<int>(areas[i]), static_cast<int>(areas[i + 1]),
                static_cast<int>(areas[i + 2]), static_cast<int>(areas[i + 3])};
  }
  return area;
}

// Where the window is now; whether it is framed (and maximized, if asked), on the screen.
bool placed(const XWindow& x, bool maximized, Placement& placement) {
  Display* d = x.display;
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, x.window, &a)) return false;
  int left = 0, top = 0;
  Window child = 0;
  // A framed window's own x and y are relative to the frame that became its parent, so its corner
  // is translated to the root's coordinates.
  XTranslateCoordinates(d, x.window, a.root, 0, 0, &left, &top, &child);
  placement.inside = Rect{left, top, a.width, a.height};
  placement.work_area = work_area(d, a.root);
  std::vector<long> frame = items(d, x.window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (frame.size() == 4) {  // left, right, top, bottom
    // A window of 800 x 600 at (105, 130) with extents 5, 5, 30, 5 gives an outside of 810 x 635
    // at (100, 100).
    placement.outside = Rect{left - static_cast<int>(frame[0]), top - static_cast<int>(frame[2]),
                             a.width + static_cast<int>(frame[0] + frame[1]),
                             a.height + static_cast<int>(frame[2] + frame[3])};
  } else {
    placement.outside = placement.inside;
  }
  // placement is already filled in here, so a caller that gives up waiting still has the latest
  // measures, with outside equal to inside while there is no frame.
  if (a.map_state != IsViewable || frame.size() != 4) return false;
  if (!maximized) return true;
  std::vector<long> state = items(d, x.window, "_NET_WM_STATE", XA_ATOM);
  auto has = [&](const char* name) {
    return std::find(state.begin(), state.end(), static_cast<long>(atom(d, name))) != state.end();
  };
  // Both atoms are needed: a window maximized in one direction only doesn't count.
  return has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
}

}  // namespace

// Touching the edges still fits: in a work area of 1920 x 1053 at (0, 27), a frame of exactly that
// size and place passes, and one a pixel taller fails.
bool Placement::fits() const {
  return outside.x >= work_area.x && outside.y >= work_area.y &&
         outside.x + outside.w <= work_area.x + work_area.w &&
         outside.y + outside.h <= work_area.y + work_area.h;
}

bool x11_set_caption(SDL_Window* window, const std::string& caption,
                     const std::string& short_name) {
  XWindow x;
  if (!x11_of(window, x)) return false;
  set_utf8(x.display, x.window, "_NET_WM_NAME", caption);
  set_utf8(x.display, x.window, "WM_NAME", caption);
  set_utf8(x.display, x.window, "_NET_WM_ICON_NAME", short_name);
  set_utf8(x.display, x.window, "WM_ICON_NAME", short_name);
  XFlush(x.display);
  return true;
}

bool x11_set_band(SDL_Window* window, const std::string& words, const Rect& picture_area,
                  const Rect& band) {
  XWindow x;
  if (!x11_of(window, x)) return false;
  set_utf8(x.display, x.window, "_CSZUMRA_WORDS", words);
  for (auto [name, r] : {std::pair("_CSZUMRA_PICTURE_AREA", picture_area),
                         std::pair("_CSZUMRA_BAND", band)}) {
    // Xlib takes 32-bit items as an array of long, even where long has 64 bits, so the ints of r
    // are widened first; the final 4 counts items, not bytes.
    const long v[4] = {r.x, r.y, r.w, r.h};
    XChangeProperty(x.display, x.window, atom(x.display, name), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(v), 4);
  }
  XFlush(x.display);
  return true;
}

// Boxes follow each other in one flat list, so two labels give eight items. With no boxes the
// property stays, with no items, which tells a reader that no label is shown.
bool x11_set_labels(SDL_Window* window, const std::vector<Rect>& boxes) {
  XWindow x;
  if (!x11_of(window, x)) return false;
  std::vector<long> v;
  for (const Rect& r : boxes) v.insert(v.end(), {r.x, r.y, r.w, r.h});
  XChangeProperty(x.display, x.window, atom(x.display, "_CSZUMRA_LABELS"), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(v.data()),
                  static_cast<int>(v.size()));
  XFlush(x.display);
  return true;
}

bool x11_frame_extents(SDL_Window* window, int timeout_ms, FrameExtents& extents) {
  XWindow x;
  if (!x11_of(window, x)) return false;
  Display* d = x.display;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = x.window;
  e.xclient.message_type = atom(d, "_NET_REQUEST_FRAME_EXTENTS");
  e.xclient.format = 32;
  // The request goes to the root window with the substructure masks because that is where a window
  // manager listens; sent to the window itself it wouldn't reach it.
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &e);
  XFlush(d);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Read before the deadline is checked, so a timeout of 0 still finds extents that are already
    // set.
    std::vector<long> frame = items(d, x.window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (frame.size() == 4) {
      extents = FrameExtents{static_cast<int>(frame[0]), static_cast<int>(frame[1]),
                             static_cast<int>(frame[2]), static_cast<int>(frame[3])};
      return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd in{ConnectionNumber(d), POLLIN, 0};
    // Waits for the connection to become readable, but at most 10 ms: a reply read by items() can
    // bring events into Xlib's queue, and the socket then stays silent though something has
    // changed.
    poll(&in, 1, static_cast<int>(std::min<long>(left.count(), 10)));
  }
}

// The root's property can outlast the window manager that set it, so the window it names must name
// itself too. If that window is gone, the read gives an empty list; the BadWindow error this
// raises is one that handle_x_errors() lets pass.
bool x11_managed(SDL_Window* window) {
  XWindow x;
  if (!x11_of(window, x)) return false;
  // The window manager's own window names itself in the same property as the root names it.
  Window root = DefaultRootWindow(x.display);
  std::vector<long> check = items(x.display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.size() != 1) return false;
  std::vector<long> self =
      items(x.display, static_cast<Window>(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return self.size() == 1 && self[0] == check[0];
}

// False after a timeout doesn't mean placement is empty: it holds what the last check measured,
// provided the window's attributes could be read. When SDL isn't on X11 it is left untouched.
bool x11_wait_framed(SDL_Window* window, bool maximized, int timeout_ms, Placement& placement) {
  XWindow x;
  if (!x11_of(window, x)) return false;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  // SDL's connection receives the events that tell of each change (its window selects them);
  // they stay queued for SDL. Every check reads what has arrived, so the wait is for more.
  for (;;) {
    // Checked before the time left, so a window already framed succeeds even with a timeout of 0.
    if (placed(x, maximized, placement)) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd in{ConnectionNumber(x.display), POLLIN, 0};
    poll(&in, 1, static_cast<int>(std::min<long>(left.count(), 10)));
  }
}

}  // namespace graph
