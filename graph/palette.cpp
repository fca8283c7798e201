// palette.cpp - the 16 colours, and the expansion of colour numbers to ARGB for the window.
#include "palette.h"

#include <cstddef>

namespace graph {

const uint32_t kPalette[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

void to_argb(const Bitmap& src, Rect r, uint32_t* dst, int dst_pitch) {
  // A local copy of the table lets the compiler keep it in registers or cache lines it owns.
  uint32_t table[16];
  for (int i = 0; i < 16; ++i) table[i] = kPalette[i];
  const uint8_t* row = src.pixels.data() + static_cast<size_t>(r.y) * src.width + r.x;
  auto* out = reinterpret_cast<unsigned char*>(dst);
  for (int j = 0; j < r.h; ++j) {
    uint32_t* o = reinterpret_cast<uint32_t*>(out);
    for (int i = 0; i < r.w; ++i) o[i] = table[row[i] & 15];  // & 15: never read past the table
    row += src.width;
    out += dst_pitch;
  }
}

}  // namespace graph
