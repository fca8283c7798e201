// palette.h - colour numbers to RGB, and the conversion of a rectangle of the bitmap to ARGB.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster.h"

namespace graph {

// The standard 16-colour EGA/VGA palette as 0xAARRGGBB, alpha opaque.
extern const uint32_t kPalette[16];

// Converts rectangle r of src (already inside it) to ARGB8888: the pixel (r.x + i, r.y + j) goes
// to dst[j * dst_pitch / 4 + i]. dst_pitch is in bytes, as SDL_LockTexture gives it.
void to_argb(const Bitmap& src, Rect r, uint32_t* dst, int dst_pitch);

// Rewrites n ARGB8888 pixels in place as the bytes R, G, B, A, the order a canvas's ImageData
// keeps them in.
void argb_to_rgba_bytes(uint32_t* pixels, size_t n);

}  // namespace graph
