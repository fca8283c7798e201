// surface.h - the state the program's thread and the window thread share.
#pragma once

#include <mutex>

#include "dirty.h"
#include "history.h"
#include "raster.h"

namespace graph {

struct Surface {
  std::mutex lock;  // held while drawing into bitmap and while the window reads it
  Bitmap bitmap;
  DirtyBands dirty;  // drawn since the window last repainted; left unsized when nothing shows it
  History history;   // every stage, for looking back; left unsized when nothing shows the surface
};

}  // namespace graph
