// surface.h - the state the program's thread and the window thread share.
#pragma once

#include <mutex>

#include "raster.h"

namespace graph {

struct Surface {
  std::mutex lock;  // held while drawing into bitmap and while the window reads it
  Bitmap bitmap;
  Rect dirty;       // drawn since the window last repainted
};

}  // namespace graph
