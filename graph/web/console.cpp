// console.cpp - the console in the browser: there is none. A page has no terminal and no
// standard input; its keys come through the canvas driver (web/canvas.cpp).
#include "console.h"

namespace graph {

void prepare_standard_streams() {}

void start_console(KeyQueue&) {}

void show_box(const std::string&, bool) {}  // the page shows standard error itself

void restore_terminal() {}

}  // namespace graph
