// fuzz_raster.cpp - any sequence of primitives with any 16-bit arguments, on small bitmaps.
//
// Each primitive is drawn on a bitmap of the input's size (its pixel vector sized exactly, so
// AddressSanitizer sees any write outside) and on a larger one anchored at the same origin: the
// two must agree wherever both have pixels, since clipping may only drop pixels, never move them.
// The returned rectangle must hold every pixel written. Dotted and thick lines must be the thin
// solid line with the pattern applied and the side pixels added, and a rectangle its four sides.
//
// Input: width-1 and height-1 (each mod 32), then per primitive one byte (bits 0-1 the kind:
// line, rectangle, circle, clear; bit 2 dotted; bit 3 thick; bits 4-7 the colour) and four
// little-endian 16-bit arguments (a circle uses three: x, y, radius).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/raster.h"

namespace {

constexpr int kMaxSide = 32;
constexpr int kMargin = 48;        // the larger bitmap's extra columns and rows
constexpr int kMaxPrimitives = 32;
constexpr uint8_t kUnwritten = 0xFF;  // no colour number: any pixel not equal to it was written

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool done() const { return at >= size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  int i16() {
    uint16_t lo = byte(), hi = byte();
    return static_cast<int16_t>(static_cast<uint16_t>(lo | hi << 8));
  }
};

enum Kind { kLine, kRectangle, kCircle, kClear };

struct Primitive {
  Kind kind;
  graph::LineStyle style;
  uint8_t color;
  int a, b, c, d;
};

graph::Rect draw(graph::Bitmap& dst, const Primitive& p) {
  switch (p.kind) {
    case kLine: return graph::draw_line(dst, p.a, p.b, p.c, p.d, p.color, p.style);
    case kRectangle: return graph::draw_rectangle(dst, p.a, p.b, p.c, p.d, p.color, p.style);
    case kCircle: return graph::draw_circle(dst, p.a, p.b, p.c, p.color);
    case kClear: return graph::clear(dst, p.color);
  }
  return {};
}

[[noreturn]] void fail(const char* what, const Primitive& p, int w, int h, int x, int y) {
  static const char* const names[] = {"line", "rectangle", "circle", "clear"};
  std::fprintf(stderr,
               "fuzz_raster: %s at (%d, %d) on %d x %d: %s%s%s (%d, %d, %d, %d) colour %d\n", what,
               x, y, w, h, p.style.dotted ? "dotted " : "", p.style.thick ? "thick " : "",
               names[p.kind], p.a, p.b, p.c, p.d, p.color);
  std::abort();
}

bool inside(graph::Rect r, int x, int y) {
  return !r.empty() && x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// The returned rectangle lies on the bitmap and holds every pixel that differs from before.
void check_rect(const graph::Bitmap& after, const std::vector<uint8_t>& before, graph::Rect r,
                const Primitive& p) {
  if (!r.empty() &&
      (r.x < 0 || r.y < 0 || r.x + r.w > after.width || r.y + r.h > after.height)) {
    fail("returned rectangle leaves the bitmap", p, after.width, after.height, r.x, r.y);
  }
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      const size_t i = static_cast<size_t>(y) * after.width + x;
      if (after.pixels[i] != before[i] && !inside(r, x, y)) {
        fail("pixel changed outside the returned rectangle", p, after.width, after.height, x, y);
      }
    }
  }
}

// Where a line in this style puts its pixels on a width x height bitmap, derived from the thin
// solid line alone: drawn four pixels further in on a bitmap four pixels wider each side (four
// keeps the dotted pattern's phase), so the side pixels of a centre just off the edge are known.
void add_styled_line(std::vector<uint8_t>& mask, int w, int h, int x1, int y1, int x2, int y2,
                     graph::LineStyle style) {
  constexpr int kShift = 4;
  graph::Bitmap thin = graph::make_bitmap(w + 2 * kShift, h + 2 * kShift);
  graph::draw_line(thin, x1 + kShift, y1 + kShift, x2 + kShift, y2 + kShift, 1, {});
  const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
  for (int ty = 0; ty < thin.height; ++ty) {
    for (int tx = 0; tx < thin.width; ++tx) {
      if (!graph::get_pixel(thin, tx, ty)) continue;
      const int x = tx - kShift, y = ty - kShift;
      if (style.dotted && ((x_major ? x : y) & 3) > 1) continue;
      for (int k = style.thick ? -1 : 0; k <= (style.thick ? 1 : 0); ++k) {
        const int px = x_major ? x : x + k, py = x_major ? y + k : y;
        if (px >= 0 && py >= 0 && px < w && py < h) mask[static_cast<size_t>(py) * w + px] = 1;
      }
    }
  }
}

// Lines and rectangles: exactly the pixels the thin solid line gives them.
void check_style(const graph::Bitmap& drawn, const Primitive& p) {
  const int w = drawn.width, h = drawn.height;
  std::vector<uint8_t> mask(drawn.pixels.size(), 0);
  if (p.kind == kLine) {
    add_styled_line(mask, w, h, p.a, p.b, p.c, p.d, p.style);
  } else {
    add_styled_line(mask, w, h, p.a, p.b, p.c, p.b, p.style);
    add_styled_line(mask, w, h, p.c, p.b, p.c, p.d, p.style);
    add_styled_line(mask, w, h, p.c, p.d, p.a, p.d, p.style);
    add_styled_line(mask, w, h, p.a, p.d, p.a, p.b, p.style);
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      if ((drawn.pixels[i] != kUnwritten) != (mask[i] != 0)) {
        fail(mask[i] ? "pixel of the thin line's pattern missing" : "pixel not of the thin line",
             p, w, h, x, y);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  const int w = 1 + in.byte() % kMaxSide, h = 1 + in.byte() % kMaxSide;
  graph::Bitmap small = graph::make_bitmap(w, h);
  small.pixels.shrink_to_fit();  // no spare capacity for a stray write to land in unseen
  graph::Bitmap large = graph::make_bitmap(w + kMargin, h + kMargin);

  for (int n = 0; n < kMaxPrimitives && !in.done(); ++n) {
    const uint8_t op = in.byte();
    Primitive p{static_cast<Kind>(op & 3), {(op & 4) != 0, (op & 8) != 0},
                static_cast<uint8_t>(op >> 4), 0, 0, 0, 0};
    p.a = in.i16();
    p.b = in.i16();
    p.c = in.i16();
    if (p.kind != kCircle) p.d = in.i16();
    if (p.kind == kCircle || p.kind == kClear) p.style = {};  // neither has a line style

    // Alone on a bitmap of unwritten pixels: the written ones are in the rectangle, in colour.
    graph::Bitmap fresh = graph::make_bitmap(w, h);
    fresh.pixels.shrink_to_fit();
    std::fill(fresh.pixels.begin(), fresh.pixels.end(), kUnwritten);
    const std::vector<uint8_t> unwritten = fresh.pixels;
    check_rect(fresh, unwritten, draw(fresh, p), p);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t v = fresh.pixels[static_cast<size_t>(y) * w + x];
        if (v != kUnwritten && v != p.color) fail("pixel in another colour", p, w, h, x, y);
      }
    }
    if (p.kind == kLine || p.kind == kRectangle) check_style(fresh, p);

    // Over what earlier primitives drew, on both sizes.
    const std::vector<uint8_t> small_before = small.pixels, large_before = large.pixels;
    check_rect(small, small_before, draw(small, p), p);
    check_rect(large, large_before, draw(large, p), p);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (graph::get_pixel(small, x, y) != graph::get_pixel(large, x, y)) {
          fail("small and large bitmaps disagree", p, w, h, x, y);
        }
      }
    }
  }
  return 0;
}
