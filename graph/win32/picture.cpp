// picture.cpp - the 8-bit pictures, their painting, and StretchDIBits.
//
// Each paint is the core's colour numbers (paint.h) written straight into the DIB's rows; the
// DIB's colour table is the palette and the faint guide, so the system looks the colours up as
// it puts them.
#include "win32/picture.h"

#include <cstring>
#include <new>

#include "core/paint.h"
#include "core/palette.h"
#include "core/reduce.h"

namespace graph {

static_assert(kFaintGuideNumber == 16, "the faint guide follows the palette in the table");

Picture::Picture() {
  std::memset(&info_, 0, sizeof info_);
  info_.header.biSize = sizeof info_.header;
  info_.header.biPlanes = 1;
  info_.header.biBitCount = 8;
  info_.header.biCompression = BI_RGB;
  info_.header.biClrUsed = 17;
  for (int c = 0; c < 17; ++c) {
    const uint32_t argb = c < 16 ? kPalette[c] : kFaintGuide;
    info_.colors[c].rgbRed = static_cast<BYTE>(argb >> 16);
    info_.colors[c].rgbGreen = static_cast<BYTE>(argb >> 8);
    info_.colors[c].rgbBlue = static_cast<BYTE>(argb);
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

void Picture::paint(const std::vector<Paint>& paints, const Surface& surface, const Fit& fit) {
  for (const Paint& p : paints) {
    Dib& dib = p.reduced ? reduced_ : full_;
    if (dib.bits.empty() || p.area.w < 1 || p.area.h < 1) continue;  // none could be made
    paint_colors(surface, fit, p, dib.row(p.area.y) + p.area.x, dib.stride);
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
