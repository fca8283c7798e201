// x11_window.h - what the window asks of X11 and its window manager itself, where SDL's own way
// would be wrong: a caption that reads right in any locale, the window's icon, and the size the
// window manager really gives a window, known only once it has framed it.
//
// Every function here is called on the window thread and does nothing (returns false) where SDL
// does not run on X11. Not here: what an X error means (x11_errors.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/raster.h"

struct SDL_Window;

namespace graph {

// The caption as the user sees it and its short form for a taskbar or an icon, both UTF-8.
// _NET_WM_NAME and _NET_WM_ICON_NAME hold them as UTF8_STRING; WM_NAME and WM_ICON_NAME, for
// window managers that read only those, hold the same bytes, typed UTF8_STRING too. Nothing
// goes through the process's locale, which may be C.
bool x11_set_caption(SDL_Window* window, const std::string& caption, const std::string& short_name);

// The window's words band and its picture's area, as properties of the window for tools that
// read what the window shows (a screen reader's helper, the tests): _CSZUMRA_WORDS, the band's
// words as UTF-8 (its line, a newline, the stage's words), and _CSZUMRA_PICTURE_AREA and
// _CSZUMRA_BAND, each x, y, width, height in the window's own pixels (CARDINAL).
bool x11_set_band(SDL_Window* window, const std::string& words, const Rect& picture_area,
                  const Rect& band);

// The labels P1 and P2 as drawn over the picture: _CSZUMRA_LABELS, x, y, width, height of each
// label's box in the window's own pixels (CARDINAL), none while they are hidden.
bool x11_set_labels(SDL_Window* window, const std::vector<Rect>& boxes);

// The frame a window manager keeping the desktop's conventions will put around the window, asked
// of it before the window is shown (_NET_REQUEST_FRAME_EXTENTS), waited for at most timeout_ms.
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};
bool x11_frame_extents(SDL_Window* window, int timeout_ms, FrameExtents& extents);

// Whether a window manager keeping the desktop's conventions (EWMH) runs on the window's screen.
bool x11_managed(SDL_Window* window);

// Where the window manager has put a window, in the screen's pixels.
struct Placement {
  Rect inside;     // the window's own area
  Rect outside;    // with the frame around it
  Rect work_area;  // the screen less what panels and docks keep for themselves
  bool fits() const;  // the whole frame lies inside the work area
};

// Waits until the window manager has framed the shown window (its _NET_FRAME_EXTENTS set and
// the window on the screen) and, when maximized asks for it, maximized it both ways; at most
// timeout_ms. Then fills in placement, and returns whether the window manager did so in time.
bool x11_wait_framed(SDL_Window* window, bool maximized, int timeout_ms, Placement& placement);

}  // namespace graph
