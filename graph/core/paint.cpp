// paint.cpp - a paint's pixels: full size or reduced, from the live surface or the stage shown.
#include "paint.h"

#include <algorithm>
#include <cstddef>

#include "palette.h"
#include "reduce.h"

namespace graph {

// Two choices pick the source: reduced or full size, then stage or live surface. The reducers get
// the whole shown size besides area, so a part is placed within the whole picture.
void paint_argb(const Surface& surface, const Fit& fit, const Paint& paint, Rect area,
                uint32_t* dst, int dst_pitch) {
  if (area.w < 1 || area.h < 1) return;
  const Bitmap& live = surface.bitmap;
  const History& stage = surface.history;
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
      uint8_t* row = dst + static_cast<ptrdiff_t>(j) * dst_pitch;
      if (paint.from_stage) {
        stage.shown_row(area.x, area.y + j, area.w, row);
      } else {
        // Nothing is clipped here: area must lie inside the bitmap, whose rows follow each other
        // width bytes apart.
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

// Asks the history itself which picture is shown, where paint_colors goes by the paint's
// from_stage.
void shown_colors(const Surface& surface, Rect r, uint8_t* out) {
  const Bitmap& live = surface.bitmap;
  const History& history = surface.history;
  for (int j = 0; j < r.h; ++j) {
    uint8_t* row = out + static_cast<size_t>(j) * r.w;
    if (history.looking_back()) {
      history.shown_row(r.x, r.y + j, r.w, row);
    } else {
      const uint8_t* from = live.pixels.data() + static_cast<size_t>(r.y + j) * live.width + r.x;
      std::copy(from, from + r.w, row);
    }
  }
}

void shown_drawn(const Surface& surface, const Fit& fit, Rect area, std::vector<uint8_t>& out) {
  // Sized and zeroed before the returns below, so an early return leaves every pixel of area as
  // not drawn; a negative side counts as 0.
  out.assign(static_cast<size_t>(std::max(area.w, 0)) * std::max(area.h, 0), 0);
  if (area.w < 1 || area.h < 1) return;
  if (fit.reduced) {
    const Paint paint{true, surface.history.looking_back(), area};
    // With area.w as the pitch the rows come out packed, so the next loop can turn the numbers
    // into 0 or 1 in place.
    paint_colors(surface, fit, paint, area, out.data(), area.w);
    for (uint8_t& c : out) c = c != 0;
    return;
  }
  const int64_t width = surface.bitmap.width, height = surface.bitmap.height;
  const int64_t w = fit.shown.w, h = fit.shown.h;
  if (width < 1 || height < 1 || w < 1 || h < 1) return;
  // The surface pixels under the area, and each shown pixel's among them.
  const int x0 = static_cast<int>(area.x * width / w), y0 = static_cast<int>(area.y * height / h);
  // One past the last shown pixel's surface column; dividing the area's own end could stop short.
  // With width 320 shown as 640, area.x 5 and area.w 4 give x0 = 2 and x1 = 8 * 320 / 640 + 1 = 5:
  // columns 2, 3 and 4.
  const int x1 = static_cast<int>((int64_t{area.x} + area.w - 1) * width / w) + 1;
  const int y1 = static_cast<int>((int64_t{area.y} + area.h - 1) * height / h) + 1;
  const Rect under{x0, y0, x1 - x0, y1 - y0};
  std::vector<uint8_t> colours(static_cast<size_t>(under.w) * under.h);
  shown_colors(surface, under, colours.data());
  for (int j = 0; j < area.h; ++j) {
    const int64_t sy = (area.y + j) * height / h - y0;
    for (int i = 0; i < area.w; ++i) {
      // In that example shown columns 5 to 8 read sx 0, 1, 1 and 2. Rounding down just as for x0
      // and x1 keeps sx below under.w.
      const int64_t sx = (area.x + i) * width / w - x0;
      out[static_cast<size_t>(j) * area.w + i] = colours[sy * under.w + sx] != 0;
    }
  }
}

}  // namespace graph
