// reduce.h - the surface shown smaller than it is, with no drawn line lost. Pure: no SDL, no I/O.
//
// Scaling down nearest-neighbour drops whole rows and columns, and with them one-pixel lines. A
// reduced picture instead gives each shown pixel every surface pixel it covers, and shows the
// one among them whose colour ranks highest in kShowOrder: black only where all of them are
// black, so every drawn pixel stays visible as some drawn colour. The order is the
// demonstration's own: the green guides and window first, then a segment's red, then its steps'
// yellow, magenta, cyan and blue, then white; so where a later step's piece lies over an earlier
// one (the surface keeps colours, not when they were drawn), the later one shows, as it does at
// the surface's own size. The colours the demonstration never draws rank between green and red.
//
// Shown halved or smaller, a circle (an endpoint's marker, radius 5 or 2) would come to a dot no
// larger than the line through it; the bitmap keeps its circles (raster.h), and each is drawn as
// a ring of radius 3 (for a circle of radius 4 or more) or 2 around the shown pixel of its
// centre, in its colour, over pixels whose colour ranks no higher, in the order drawn.
//
// The guides and the window's edges are both green, dotted one pixel across and solid three
// across; reduced, both would be one shown pixel across. So where green wins a cover but covers
// less than three quarters of a line's worth of it (of the cover's shorter side), the shown
// pixel is kFaintGuide, half as bright: the dotted guides (half a line's worth) faint, the thick
// edges and every solid line full. At the surface's own size every green pixel is a whole line's
// worth, and the picture is the surface's.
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

// The colours from the least to the most shown in a cover.
inline constexpr uint8_t kShowOrder[16] = {0, 2, 6, 7, 8, 9, 10, 11, 12, 13, 4, 14, 5, 3, 1, 15};

// The colour of the guides and the window, and how its dotted guides are shown reduced.
inline constexpr uint8_t kGuideColour = 2;
inline constexpr uint32_t kFaintGuide = 0xFF005500;
// The faint guide's number among the colour numbers reduce_to_colors gives, after the palette's.
inline constexpr uint8_t kFaintGuideNumber = 16;

// A colour's place in kShowOrder.
uint8_t show_rank(uint8_t colour);

// row[i] = max(row[i], line[i]) for the first 8 * words bytes, eight at a time in 64-bit words:
// the reduction's inner step where the compiler has no vector unit to do it (the page's
// WebAssembly, which leaves the browser's SIMD out for older tablets).
void max_bytes_in_words(uint8_t* row, const uint8_t* line, size_t words);

// The part of a w x h reduced picture of src whose covers rectangle r of src (inside it) reaches.
Rect reduced_area(const Bitmap& src, Rect r, int w, int h);

// What a change of r requires to be reduced again: reduced_area and, where the picture shows
// circles as marks, as far around it as a mark reaches.
Rect repaint_area(const Bitmap& src, Rect r, int w, int h);

// Reduces src to a w x h picture (each side 1 .. the surface's own) and writes the pixels of
// area (inside it) as ARGB8888: shown pixel (area.x + i, area.y + j) goes to
// dst[j * dst_pitch / 4 + i]. dst_pitch is in bytes.
void reduce_to_argb(const Bitmap& src, int w, int h, Rect area, uint32_t* dst, int dst_pitch);

// The same for the stage a history shows (history.h), at the surface's size.
void reduce_to_argb(const History& stage, int w, int h, Rect area, uint32_t* dst, int dst_pitch);

// The same two as colour numbers (the palette's indices, and kFaintGuideNumber for the faint
// guide), one byte a pixel; dst_pitch in bytes.
void reduce_to_colors(const Bitmap& src, int w, int h, Rect area, uint8_t* dst, int dst_pitch);
void reduce_to_colors(const History& stage, int w, int h, Rect area, uint8_t* dst, int dst_pitch);

}  // namespace graph
