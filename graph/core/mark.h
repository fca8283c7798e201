// mark.h - the mark of a point picked on the picture (a practice question's): four short bars
// around the shown pixel, pointing at it and leaving it seen, each on a black edge a pixel wider.
// A window or the page draws it over the picture shown, never into the surface. Pure.
#pragma once

#include <cstdint>
#include <vector>

#include "core/raster.h"

namespace graph {

// The labels' colour (0xAARRGGBB), which none of the sixteen is.
constexpr uint32_t kMarkArgb = 0xFFFFB040;

struct MarkBars {
  std::vector<Rect> edges;  // black, drawn first
  std::vector<Rect> fills;  // in kMarkArgb, over them
};

// The bars around pixel (the picked point as shown, shown_pixel's), cut to within (the picture
// shown): none for an empty pixel.
MarkBars mark_bars(const Rect& pixel, const Rect& within);

}  // namespace graph
