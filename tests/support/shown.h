// shown.h - a surface as a platform holds it, for the tests of what is shown: the program draws
// into its bitmap, marking its history and its dirty bands; a copy of each stage is kept here as
// it is recorded, to hold what the history (or a view's pictures) show against.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "core/history.h"
#include "core/raster.h"
#include "core/surface.h"

namespace graph {

class Shown {
 public:
  // A new width x height surface, all black and all marked dirty, its stages within budget bytes
  // (one a pixel unless said otherwise).
  Shown(int width, int height, size_t budget = 0);

  // Draws with primitive, which says where it drew.
  void draw(const std::function<Rect(Bitmap&)>& primitive);
  // A line of any colour and style from anywhere to anywhere within 4 pixels of the surface, as
  // pick(n), a number from 0 to n - 1, chooses.
  void draw_random_line(const std::function<int(int)>& pick);

  // A key wait as the history alone has it: the live surface recorded as a stage, and copied.
  void wait();
  // Copies the stages recorded since (by a view) as the live surface is now.
  void note_stages();

  bool look(bool (History::*move)()) { return (history.*move)(); }

  // What should be shown now: the shown stage, or the live surface.
  const Bitmap& expected() const;
  // The history's own picture of the shown stage (the newest while live), as colour numbers.
  Bitmap shown_stage() const;

  Surface surface;
  Bitmap& live = surface.bitmap;
  History& history = surface.history;
  std::vector<Bitmap> stages;  // stages[k - 1] is stage k
};

}  // namespace graph
