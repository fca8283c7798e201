// labels.h - where the labels P1 and P2 go over the picture shown: beside their endpoints'
// circles, on none of the pixels drawn there (the segment's pieces, the circles, the clip
// window's edges, the guides), and never over each other. Pure: no SDL, no emscripten, no locks;
// the picture is read through a map of its drawn pixels that the caller makes (the shell, under
// the surface's lock, with shown_drawn of paint.h).
//
// Around each point the places are tried nearest first: at each distance above and to the right
// of the circle, then above and to the left, below and to the right, below and to the left, to
// the right, to the left, above, below; farther out by a third of the label's height at a time,
// up to three heights more. The first place inside the picture, clear of every circle, of the
// boxes placed before and of every drawn pixel (with one pixel of black around them) is taken.
// Where none is free, the nearest of the places covering the fewest drawn pixels, still clear of
// the boxes before; where even that is impossible, or the picture is smaller than the label,
// none.
#pragma once

#include <cstdint>
#include <vector>

#include "presentation.h"
#include "raster.h"
#include "view.h"

namespace graph {

// Which pixels of the shown area are drawn, in parts of it; a pixel in no part is not.
class DrawnMap {
 public:
  // Part area (in the shown area's pixels): drawn[j * area.w + i] is non-zero where pixel
  // (area.x + i, area.y + j) is drawn.
  void add(Rect area, const std::vector<uint8_t>& drawn);
  // How many drawn pixels r holds (a pixel in two parts counts twice: none is still none).
  int64_t count(Rect r) const;

 private:
  struct Part {
    Rect area;
    std::vector<int64_t> sums;  // (w + 1) x (h + 1): the drawn pixels above and left of each
  };
  std::vector<Part> parts_;
};

// An endpoint's circle as shown: its centre in the shown area's pixels, and how far a label
// stays from it (its radius as shown, and a little room).
struct LabelSpot {
  Point centre;
  int clear = 0;
};

// The circle of surface point at of a width x height surface shown as fit says.
LabelSpot label_spot(const Fit& fit, int width, int height, Point at);

// The part of the shown picture the places for a w x h label at spot may reach: what the map
// needs to hold there.
Rect label_reach(const Fit& fit, const LabelSpot& spot, int w, int h);

// A label to place: where, and its size in shown pixels.
struct LabelAsk {
  LabelSpot spot;
  int w = 0, h = 0;
};

// The boxes for asks, in order (an empty one for a label with no place), in the shown area's
// pixels, inside fit.shown.
std::vector<Rect> place_labels(const Fit& fit, const std::vector<LabelAsk>& asks,
                               const DrawnMap& drawn);

}  // namespace graph
