// window_icon.h - the picture the window shows as its icon: the demonstration's own, drawn and
// reduced at build time (cszumra_icon) into a source file linked into the program.
#pragma once

#include <cstdint>

namespace graph {

struct WindowIcon {
  int size;              // size x size pixels
  const uint32_t* argb;  // 0xAARRGGBB, row by row
};

// Weak: a program linked without the build's icon shows none of its own, and &kWindowIcon is
// null.
extern const WindowIcon kWindowIcon __attribute__((weak));

}  // namespace graph
