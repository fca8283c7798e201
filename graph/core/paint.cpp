// paint.cpp - a paint's pixels: full size or reduced, from the live surface or the stage shown.
#include "paint.h"

#include <algorithm>
#include <cstddef>

#include "palette.h"
#include "reduce.h"

namespace graph {

void paint_argb(const Surface& surface, const Fit& fit, const Paint& paint, Rect area,
                uint32_t* dst, int dst_pitch) {
  if (area.w < 1 || area.h < 1) return;
  const Bitmap& live = surface.bitmap;
  const History& stage = surface.history;
  // The size of the whole reduced picture, not of area: a part converted on its own must be scaled
  // like the rest. Full-size paints don't use it.
  const int w = fit.shown.w, h = fit.shown.h;
  if (!paint.reduced) {
    if (paint.from_stage) {
      stage.to_argb(area, dst, dst_pitch);
    } else {
      to_argb(live, area, dst, dst_pitch);
    }
  } else if (paint.from_stage) {
    reduce_to_argb(stage, w, h, area, dst, dst_pitch);
  } else {
    reduce_to_argb(live, w, h, area, dst, dst_pitch);
  }
}

void paint_colors(const Surface& surface, const Fit& fit, const Paint& paint, Rect area,
                  uint8_t* dst, int dst_pitch) {
  if (area.w < 1 || area.h < 1) return;
  const Bitmap& live = surface.bitmap;
  const History& stage = surface.history;
  const int w = fit.shown.w, h = fit.shown.h;
  if (!paint.reduced) {
    for (int j = 0; j < area.h; ++j) {
      // Widened before the multiply, so that a far row's offset doesn't overflow int.
      uint8_t* row = dst + static_cast<ptrdiff_t>(j) * dst_pitch;
      if (paint.from_stage) {
        // The stage is packed two pixels a byte, so its row has to be unpacked; a live row is
        // already one byte a pixel and is copied.
        stage.shown_row(area.x, area.y + j, area.w, row);
      } else {
        // Live rows lie live.width bytes apart: with width 640, area.x 10 and area.y + j 21, the
        // row starts at 21 * 640 + 10 = 13450.
        const uint8_t* from =
            live.pixels.data() + static_cast<size_t>(area.y + j) * live.width + area.x;
        std::copy(from, from + area.w, row);
      }
    }
  } else if (paint.from_stage) {
    reduce_to_colors(stage, w, h, area, dst, dst_pitch);
  } else {
    reduce_to_colors(live, w, h, area, dst, dst_pitch);
  }
}

void shown_colors(const Surface& surface, Rect r, uint8_t* out) {
  const Bitmap& live = surface.bitmap;
  const History& history = surface.history;
  for (int j = 0; j < r.h; ++j) {
    uint8_t* row = out + static_cast<size_t>(j) * r.w;
    // The history itself is asked here, not a paint's from_stage, so the result follows the view
    // at the time of the call.
    if (history.looking_back()) {
      history.shown_row(r.x, r.y + j, r.w, row);
    } else {
      const uint8_t* from = live.pixels.data() + static_cast<size_t>(r.y + j) * live.width + r.x;
      std::copy(from, from + r.w, row);
    }
  }
}

}  // namespace graph
