// reduce.h - the surface shown smaller than it is, with no drawn line lost. Pure: no SDL, no I/O.
//
// Scaling down nearest-neighbour drops whole rows and columns, and with them one-pixel lines. A
// reduced picture instead gives each shown pixel every surface pixel it covers, and shows the
// highest colour number among them: black only where all of them are black, so every drawn
// pixel stays visible as some drawn colour. White (15) wins over yellow (14) and so on down to
// blue (1); in the demonstration that keeps the later, lighter drawings on top of the green
// guide lines and of the red segments they clip.
//
// Shown pixel (i, j) of a w x h picture of a W x H surface covers the surface columns
// floor(i * W / w) .. ceil((i + 1) * W / w) - 1 and the rows likewise: together the shown pixels
// cover every surface pixel, and neighbours share at most one column or row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "history.h"
#include "raster.h"

namespace graph {

// row[i] = max(row[i], line[i]) for the first 8 * words bytes, eight at a time in 64-bit words:
// the reduction's inner step where the compiler has no vector unit to do it (the page's
// WebAssembly, which leaves the browser's SIMD out for older tablets).
void max_bytes_in_words(uint8_t* row, const uint8_t* line, size_t words);

// The part of a w x h reduced picture of src that rectangle r of src (inside it) reaches: what a
// change of r requires to be reduced again.
Rect reduced_area(const Bitmap& src, Rect r, int w, int h);

// Reduces src to a w x h picture (each side 1 .. the surface's own) and writes the pixels of
// area (inside it) as ARGB8888: shown pixel (area.x + i, area.y + j) goes to
// dst[j * dst_pitch / 4 + i]. dst_pitch is in bytes.
void reduce_to_argb(const Bitmap& src, int w, int h, Rect area, uint32_t* dst, int dst_pitch);

// The same for the stage a history shows (history.h), at the surface's size.
void reduce_to_argb(const History& stage, int w, int h, Rect area, uint32_t* dst, int dst_pitch);

// The same two as colour numbers (the palette's indices), one byte a pixel; dst_pitch in bytes.
void reduce_to_colors(const Bitmap& src, int w, int h, Rect area, uint8_t* dst, int dst_pitch);
void reduce_to_colors(const History& stage, int w, int h, Rect area, uint8_t* dst, int dst_pitch);

}  // namespace graph
