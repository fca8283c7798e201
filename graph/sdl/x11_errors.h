// x11_errors.h - what an X error means to the window, on systems where SDL talks to X11.
#pragma once

namespace graph {

// Installs the process's X error handler; call before SDL_Init, which keeps it as the handler to
// put back when it closes its displays. SDL wakes the window thread by sending its window an X
// message; one sent just before the window is destroyed comes back as a BadWindow error once
// the window is gone, and means nothing; so does a property asked of a window that has gone (a
// window manager's own, left named on the root after it ended): it reads as absent. Any other X error is reported on standard error and
// ends the program with exit code 1, as Xlib's own handler would.
void handle_x_errors();

}  // namespace graph
