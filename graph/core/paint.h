// paint.h - the pixels a platform puts for the view's paints, and the picture shown read back.
// Pure: no SDL, no emscripten, no locks (the caller holds Surface::lock around each call), no I/O.
//
// The view (view.h) says what to paint: a rectangle of the full-size or of the reduced picture,
// from the live surface or from the stage the history shows. These turn that into ARGB8888 (or
// into colour numbers), the one place that chooses among the four; the windows' textures and
// DIBs, the page's canvas and the tests only put what comes out.
#pragma once

#include <cstdint>
#include <vector>

#include "raster.h"
#include "surface.h"
#include "view.h"

namespace graph {

// The pixels of rectangle area (inside paint.area) of the picture paint names, as ARGB8888:
// pixel (area.x + i, area.y + j) goes to dst[j * dst_pitch / 4 + i]; dst_pitch is in bytes. The
// reduced picture is fit.shown's size, as the view's fit() was when the paint was taken. A caller
// that converts a large paint in parts passes each part as area; paint_argb(surface, fit, p, dst,
// pitch) converts it whole.
void paint_argb(const Surface& surface, const Fit& fit, const Paint& paint, Rect area,
                uint32_t* dst, int dst_pitch);
inline void paint_argb(const Surface& surface, const Fit& fit, const Paint& paint, uint32_t* dst,
                       int dst_pitch) {
  paint_argb(surface, fit, paint, paint.area, dst, dst_pitch);
}

// The same as colour numbers, one byte a pixel: the palette's indices (palette.h), and in the
// reduced picture kFaintGuideNumber for the faint guide (reduce.h). Pixel (area.x + i, area.y + j)
// goes to dst[j * dst_pitch + i]. For a platform that shows an indexed picture with the palette
// and the faint guide as its colour table (Windows' 8-bit DIBs).
void paint_colors(const Surface& surface, const Fit& fit, const Paint& paint, Rect area,
                  uint8_t* dst, int dst_pitch);
inline void paint_colors(const Surface& surface, const Fit& fit, const Paint& paint, uint8_t* dst,
                         int dst_pitch) {
  paint_colors(surface, fit, paint, paint.area, dst, dst_pitch);
}

// The colour numbers of rectangle r (inside the surface) of the picture shown: the stage the
// history shows while looking back, else the live surface. One byte a pixel, rows packed, w * h
// bytes at out.
void shown_colors(const Surface& surface, Rect r, uint8_t* out);

// Which pixels of rectangle area of the picture shown (in fit.shown's own pixels, inside it) are
// drawn, not black: area.w * area.h bytes into out, row after row, 1 where drawn. Shown reduced,
// the reduced picture's pixels (its rings for the circles included); else a shown pixel is the
// surface pixel it enlarges.
void shown_drawn(const Surface& surface, const Fit& fit, Rect area, std::vector<uint8_t>& out);

}  // namespace graph
