// dirty.h - what has been drawn since the surface was last shown, kept per band of rows.
//
// The surface's rows are cut into bands of kBandRows; each band keeps the one rectangle, inside
// it, that holds everything drawn there since the last take(). A long diagonal so marks a narrow
// strip per band instead of its whole bounding box. Marks are safe supersets: no pixel a
// primitive sets is ever left outside them. Pure: no SDL, no locks (Surface::lock guards it).
//
// A DirtyBands of no size (as constructed) keeps nothing and costs nothing: the headless backend
// leaves it so, since nothing ever shows its surface.
#pragma once

#include <cstddef>
#include <vector>

#include "raster.h"

namespace graph {

class DirtyBands {
 public:
  static constexpr int kBandRows = 32;

  // Sizes the bands for a width x height surface, all clean.
  void reset(int width, int height);

  // Everything in r (clipped to the surface) has changed.
  void mark(Rect r);
  // A line from (x1, y1) to (x2, y2) has been drawn, thin or thick (one pixel more on each side),
  // solid or dotted: per band, only the columns the line can reach there.
  void mark_line(int x1, int y1, int x2, int y2, bool thick);

  bool empty() const { return first_ > last_; }

  // The dirty area as rectangles inside the surface, top to bottom, without touching it. Bands on
  // top of each other with the same columns come out as one rectangle.
  void rects(std::vector<Rect>& into) const;
  // The same, and leaves every band clean.
  void take(std::vector<Rect>& into);

  // What the bands take in memory.
  size_t bytes() const { return bands_.capacity() * sizeof(Band); }

 private:
  struct Band {
    int x0, x1, y0, y1;  // half-open; x0 >= x1 when clean
  };
  void add(int band, int x0, int x1, int y0, int y1);

  int width_ = 0, height_ = 0;
  std::vector<Band> bands_;
  int first_ = 0, last_ = -1;  // the dirty bands lie in first_ .. last_
};

}  // namespace graph
