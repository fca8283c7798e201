// raster.h - the surface bitmap and the drawing primitives. Pure: no SDL, no I/O, no locks.
//
// Every primitive clips to the bitmap: a pixel outside it is skipped, and every pixel inside is
// exactly where the unclipped primitive puts it, for any 16-bit arguments. Each returns the
// bounding box of what it may have changed (already clipped), so a caller can repaint just that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace graph {

// A rectangle of pixels, half-open: columns x .. x+w-1, rows y .. y+h-1.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};
Rect unite(Rect a, Rect b);      // smallest rectangle holding both; an empty one adds nothing
Rect intersect(Rect a, Rect b);

// A circle as it was drawn: the pixels alone can't say where a circle is, and a picture shown
// much smaller (reduce.h) keeps each one as a mark.
struct Mark {
  int x = 0, y = 0, radius = 0;
  uint8_t colour = 0;
};
inline constexpr size_t kMostMarks = 512;  // circles kept; those drawn after them are not

// One byte per pixel, row-major, no padding: pixels[y * width + x] is a colour number 0..15.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::vector<Mark> marks;  // the circles drawn since the bitmap was made or cleared, in order
};
Bitmap make_bitmap(int width, int height);  // black (all 0)

struct LineStyle {
  bool dotted = false;  // keep only pixels whose main-direction coordinate is 0 or 1 modulo 4
  bool thick = false;   // add the pixel on each side across the main direction
};

Rect clear(Bitmap& dst, uint8_t color);
uint8_t get_pixel(const Bitmap& src, int x, int y);  // 0 off the bitmap
Rect draw_line(Bitmap& dst, int x1, int y1, int x2, int y2, uint8_t color, LineStyle style);
Rect draw_rectangle(Bitmap& dst, int x1, int y1, int x2, int y2, uint8_t color, LineStyle style);
Rect draw_circle(Bitmap& dst, int x, int y, int radius, uint8_t color);

}  // namespace graph
