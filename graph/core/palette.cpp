// palette.cpp - the 16 colours, and the expansion of colour numbers to ARGB for the window.
//
// The expansion is the window's whole repaint cost, so it has a byte-shuffle version for
// processors with SSSE3: the 16-entry palette fits one shuffle table per ARGB byte exactly, and
// 16 pixels go in one step. The build sets no processor flags, so the version is picked at run
// time, once; the scalar loop serves other processors, and the last w % 16 pixels of each row.
#include "palette.h"

#include <cstddef>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CSZUMRA_PALETTE_SSSE3 1
#endif

namespace graph {

const uint32_t kPalette[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

namespace {

// Columns first..w-1 of h rows, one table lookup a pixel.
void convert_scalar(const uint8_t* row, int src_stride, int first, int w, int h, unsigned char* out,
                    int dst_pitch) {
  // A local copy of the table lets the compiler keep it in registers or cache lines it owns.
  uint32_t table[16];
  for (int i = 0; i < 16; ++i) table[i] = kPalette[i];
  for (int j = 0; j < h; ++j) {
    uint32_t* o = reinterpret_cast<uint32_t*>(out);
    for (int i = first; i < w; ++i) o[i] = table[row[i] & 15];  // & 15: never read past the table
    row += src_stride;
    out += dst_pitch;
  }
}

void to_argb_scalar(const uint8_t* row, int src_stride, int w, int h, unsigned char* out,
                    int dst_pitch) {
  convert_scalar(row, src_stride, 0, w, h, out, dst_pitch);
}

#ifdef CSZUMRA_PALETTE_SSSE3
// 16 pixels a step: each ARGB byte is looked up by its own shuffle, and interleaving the four
// byte planes (B with G, R with A, then the pairs) lays them out as four little-endian ARGB words.
__attribute__((target("ssse3"))) void to_argb_ssse3(const uint8_t* row, int src_stride, int w,
                                                    int h, unsigned char* out, int dst_pitch) {
  alignas(16) uint8_t planes[4][16];  // planes[k][c]: byte k (0 = blue) of colour c
  for (int c = 0; c < 16; ++c) {
    for (int k = 0; k < 4; ++k) planes[k][c] = static_cast<uint8_t>(kPalette[c] >> (8 * k));
  }
  const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[0]));
  const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[1]));
  const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[2]));
  const __m128i alpha = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[3]));
  // & 15 as in the scalar loop; it also keeps bit 7 clear, which would make a shuffle give 0.
  const __m128i low = _mm_set1_epi8(15);
  const int whole = w - w % 16;
  for (int j = 0; j < h; ++j) {
    auto* dst = reinterpret_cast<__m128i*>(out);
    for (int i = 0; i < whole; i += 16, dst += 4) {
      const __m128i c =
          _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)), low);
      const __m128i b = _mm_shuffle_epi8(blue, c), g = _mm_shuffle_epi8(green, c);
      const __m128i rr = _mm_shuffle_epi8(red, c), a = _mm_shuffle_epi8(alpha, c);
      const __m128i bg_lo = _mm_unpacklo_epi8(b, g), bg_hi = _mm_unpackhi_epi8(b, g);
      const __m128i ra_lo = _mm_unpacklo_epi8(rr, a), ra_hi = _mm_unpackhi_epi8(rr, a);
      _mm_storeu_si128(dst, _mm_unpacklo_epi16(bg_lo, ra_lo));
      _mm_storeu_si128(dst + 1, _mm_unpackhi_epi16(bg_lo, ra_lo));
      _mm_storeu_si128(dst + 2, _mm_unpacklo_epi16(bg_hi, ra_hi));
      _mm_storeu_si128(dst + 3, _mm_unpackhi_epi16(bg_hi, ra_hi));
    }
    if (whole < w) convert_scalar(row, src_stride, whole, w, 1, out, dst_pitch);
    row += src_stride;
    out += dst_pitch;
  }
}
#endif

using Converter = void (*)(const uint8_t*, int, int, int, unsigned char*, int);

Converter pick_converter() {
#ifdef CSZUMRA_PALETTE_SSSE3
  if (__builtin_cpu_supports("ssse3")) return to_argb_ssse3;
#endif
  return to_argb_scalar;
}

}  // namespace

void to_argb(const Bitmap& src, Rect r, uint32_t* dst, int dst_pitch) {
  static const Converter convert = pick_converter();
  const uint8_t* row = src.pixels.data() + static_cast<size_t>(r.y) * src.width + r.x;
  convert(row, src.width, r.w, r.h, reinterpret_cast<unsigned char*>(dst), dst_pitch);
}

void argb_to_rgba_bytes(uint32_t* pixels, size_t n) {
  auto* bytes = reinterpret_cast<unsigned char*>(pixels);
  for (size_t i = 0; i < n; ++i, bytes += 4) {
    const uint32_t argb = pixels[i];
    bytes[0] = static_cast<unsigned char>(argb >> 16);
    bytes[1] = static_cast<unsigned char>(argb >> 8);
    bytes[2] = static_cast<unsigned char>(argb);
    bytes[3] = static_cast<unsigned char>(argb >> 24);
  }
}

}  // namespace graph
