#include "sdl/x11_errors.h"

#include <cstdio>

#include "backend.h"

// Last: Xlib's macros (None, Bool, Status ...) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace graph {
namespace {

int on_x_error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow &&
      (error->request_code == X_SendEvent || error->request_code == X_GetProperty)) {
    return 0;
  }
  char text[256] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "cszumra: the X server reported an error: %s (request %d)\n", text,
               error->request_code);
  end_process(1);
}

}  // namespace

void handle_x_errors() { XSetErrorHandler(on_x_error); }

}  // namespace graph
