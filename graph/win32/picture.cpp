// picture.cpp - the 8-bit pictures, their painting, and StretchDIBits.
//
// The full-size picture takes the surface's colour numbers as they are (the live rows, or the
// shown stage's). The reduced one comes from the core's reduction, which gives ARGB: each
// colour's four channel values differ in their lowest two bits, so six bits find its number.
#include "win32/picture.h"

#include <cstring>
#include <new>

#include "core/palette.h"
#include "core/reduce.h"

namespace graph {
namespace {

// The low two bits of red, green and blue; every palette colour has its own.
unsigned key_of(uint32_t argb) {
  return ((argb >> 16) & 3) << 4 | ((argb >> 8) & 3) << 2 | (argb & 3);
}

struct ColorNumbers {
  uint8_t of[64] = {};
  ColorNumbers() {
    for (int c = 0; c < 16; ++c) of[key_of(kPalette[c])] = static_cast<uint8_t>(c);
  }
};
const ColorNumbers kNumbers;

}  // namespace

Picture::Picture() {
  std::memset(&info_, 0, sizeof info_);
  info_.header.biSize = sizeof info_.header;
  info_.header.biPlanes = 1;
  info_.header.biBitCount = 8;
  info_.header.biCompression = BI_RGB;
  info_.header.biClrUsed = 16;
  for (int c = 0; c < 16; ++c) {
    info_.colors[c].rgbRed = static_cast<BYTE>(kPalette[c] >> 16);
    info_.colors[c].rgbGreen = static_cast<BYTE>(kPalette[c] >> 8);
    info_.colors[c].rgbBlue = static_cast<BYTE>(kPalette[c]);
  }
}

bool Picture::Dib::make(int width, int height) {
  drop();
  try {
    stride = (width + 3) & ~3;
    bits.assign(size_t(stride) * size_t(height), 0);
  } catch (const std::bad_alloc&) {
    drop();
    return false;
  }
  w = width;
  h = height;
  return true;
}

bool Picture::follow(const Fit& fit, int width, int height) {
  bool ok = true;
  if (!fit.full) full_.drop();  // shown smaller: not kept up to date for nothing
  if (fit.full && (full_.w != width || full_.h != height)) ok = full_.make(width, height) && ok;
  const int w = fit.shown.w, h = fit.shown.h;
  if (!fit.reduced) reduced_.drop();
  if (fit.reduced && (reduced_.w != w || reduced_.h != h)) ok = reduced_.make(w, h) && ok;
  return ok;
}

void Picture::paint(const std::vector<Paint>& paints, const Surface& surface) {
  const Bitmap& b = surface.bitmap;
  const History& history = surface.history;
  for (const Paint& p : paints) {
    Dib& dib = p.reduced ? reduced_ : full_;
    const Rect& r = p.area;
    if (dib.bits.empty() || r.w < 1 || r.h < 1) continue;  // none could be made
    if (!p.reduced) {
      for (int y = r.y; y < r.y + r.h; ++y) {
        uint8_t* out = dib.row(y) + r.x;
        if (p.from_stage) {
          history.shown_row(r.x, y, r.w, out);
        } else {
          std::memcpy(out, b.pixels.data() + size_t(y) * size_t(b.width) + r.x, size_t(r.w));
        }
      }
      continue;
    }
    try {
      argb_.resize(size_t(r.w) * size_t(r.h));
    } catch (const std::bad_alloc&) {
      continue;  // that part stays as it was; the next paint of it may find the memory
    }
    if (p.from_stage) {
      reduce_to_argb(history, dib.w, dib.h, r, argb_.data(), r.w * 4);
    } else {
      reduce_to_argb(b, dib.w, dib.h, r, argb_.data(), r.w * 4);
    }
    const uint32_t* in = argb_.data();
    for (int y = r.y; y < r.y + r.h; ++y) {
      uint8_t* out = dib.row(y) + r.x;
      for (int i = 0; i < r.w; ++i) out[i] = kNumbers.of[key_of(*in++)];
    }
  }
}

void Picture::present(HDC dc, const RECT& area, const Fit& fit) const {
  const Dib& dib = fit.reduced ? reduced_ : full_;
  const int x = area.left + fit.shown.x, y = area.top + fit.shown.y;
  // The black bars, and all of it while there is no picture.
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT bars[4] = {
      {area.left, area.top, area.right, y},
      {area.left, y + fit.shown.h, area.right, area.bottom},
      {area.left, y, x, y + fit.shown.h},
      {x + fit.shown.w, y, area.right, y + fit.shown.h},
  };
  if (dib.bits.empty() || fit.shown.w < 1 || fit.shown.h < 1) {
    FillRect(dc, &area, black);
    return;
  }
  for (const RECT& bar : bars) {
    if (bar.right > bar.left && bar.bottom > bar.top) FillRect(dc, &bar, black);
  }
  auto info = info_;
  info.header.biWidth = dib.w;
  info.header.biHeight = -dib.h;  // top row first, as the surface's
  SetStretchBltMode(dc, COLORONCOLOR);  // whole pixels: sharp when enlarged
  StretchDIBits(dc, x, y, fit.shown.w, fit.shown.h, 0, 0, dib.w, dib.h, dib.bits.data(),
                reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace graph
