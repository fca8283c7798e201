// reduce.cpp - the reduced picture: the highest colour number over each shown pixel's cover.
#include "reduce.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "palette.h"

namespace graph {
namespace {

// The first surface index that shown index i of n covers, out of N: floor(i * N / n).
int cover_begin(int i, int N, int n) { return static_cast<int>(int64_t{i} * N / n); }
// One past the last: ceil((i + 1) * N / n).
int cover_end(int i, int N, int n) {
  return static_cast<int>((int64_t{i + 1} * N + n - 1) / n);
}
// The shown indices whose cover reaches surface index s: first_covering(s) .. last_covering(s).
// floor(i * N / n) <= s < ceil((i + 1) * N / n) solved for i.
int first_covering(int s, int N, int n) { return static_cast<int>(int64_t{s} * n / N); }
int last_covering(int s, int N, int n) {
  return static_cast<int>((int64_t{s + 1} * n + N - 1) / N) - 1;
}

}  // namespace

void max_bytes_in_words(uint8_t* row, const uint8_t* line, size_t words) {
  // Per byte, a >= b: by the top bits where they differ, else by the low seven, whose difference
  // (a | 0x80) - (b & 0x7F) is 1 .. 255 and so borrows from no other byte.
  constexpr uint64_t kTop = 0x8080808080808080, kLow = ~kTop;
  for (size_t k = 0; k < words; ++k) {
    uint64_t a, b;
    std::memcpy(&a, row + 8 * k, 8);
    std::memcpy(&b, line + 8 * k, 8);
    const uint64_t low_ge = (a | kTop) - (b & kLow);
    const uint64_t ge = ((a & ~b) | (~(a ^ b) & low_ge)) & kTop;
    const uint64_t take_a = (ge >> 7) * 0xFF;  // 0xFF in each byte where a >= b
    const uint64_t m = b ^ ((a ^ b) & take_a);
    std::memcpy(row + 8 * k, &m, 8);
  }
}

Rect reduced_area(const Bitmap& src, Rect r, int w, int h) {
  if (r.empty()) return Rect{};
  int x0 = first_covering(r.x, src.width, w);
  int y0 = first_covering(r.y, src.height, h);
  int x1 = std::min(w - 1, last_covering(r.x + r.w - 1, src.width, w));
  int y1 = std::min(h - 1, last_covering(r.y + r.h - 1, src.height, h));
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

namespace {

// row[x] = max(row[x], line[x]) for x < n: nearly all of a reduction's time. One call per
// surface row, not one loop over the whole reduction: a browser's WebAssembly engine starts
// with quickly made code and only puts its optimized code in at a call.
[[gnu::noinline]] void max_into(uint8_t* row, const uint8_t* line, size_t n) {
#if defined(__SSE2__) || defined(__ARM_NEON) || defined(__wasm_simd128__)
  // The compiler makes this the vector unit's bytewise maximum, 16 bytes an instruction.
  for (size_t x = 0; x < n; ++x) row[x] = std::max(row[x], line[x]);
#else
  const size_t words = n / 8;
  max_bytes_in_words(row, line, words);
  for (size_t x = words * 8; x < n; ++x) row[x] = std::max(row[x], line[x]);
#endif
}

// A shown pixel of colour number c: ARGB8888 from the palette, or the number itself.
inline void put_pixel(uint32_t& to, uint8_t c) { to = kPalette[c & 15]; }
inline void put_pixel(uint8_t& to, uint8_t c) { to = c & 15; }

// The reduced picture of a W x H source whose rows rows(y) gives, each a pointer to its colour
// numbers from column 0 on (valid until the next call), as Pixels (put_pixel).
template <class Pixel, class Rows>
void reduce_rows(int W, int H, Rows&& rows, int w, int h, Rect area, Pixel* dst,
                 int dst_pitch) {
  // Each shown row is the column-wise highest over the surface rows it covers, then the highest
  // over each shown column's cover of that: two passes, each byte of src read once per row.
  const int x_first = cover_begin(area.x, W, w);
  const int x_end = cover_end(area.x + area.w - 1, W, w);
  std::vector<uint8_t> row(static_cast<size_t>(x_end - x_first));
  auto* out = reinterpret_cast<unsigned char*>(dst);
  for (int j = area.y; j < area.y + area.h; ++j, out += dst_pitch) {
    const int y_begin = cover_begin(j, H, h), y_end = cover_end(j, H, h);
    const uint8_t* line = rows(y_begin, x_first, x_end);
    std::copy(line + x_first, line + x_end, row.begin());
    for (int y = y_begin + 1; y < y_end; ++y) {
      line = rows(y, x_first, x_end);
      max_into(row.data(), line + x_first, row.size());
    }
    auto* o = reinterpret_cast<Pixel*>(out);
    for (int i = area.x; i < area.x + area.w; ++i) {
      const int b = cover_begin(i, W, w) - x_first, e = cover_end(i, W, w) - x_first;
      uint8_t c = row[b];
      for (int x = b + 1; x < e; ++x) c = std::max(c, row[x]);
      put_pixel(o[i - area.x], c);
    }
  }
}

}  // namespace

namespace {

template <class Pixel>
void reduce_bitmap(const Bitmap& src, int w, int h, Rect area, Pixel* dst, int dst_pitch) {
  auto rows = [&](int y, int, int) {
    return src.pixels.data() + static_cast<size_t>(y) * src.width;
  };
  reduce_rows(src.width, src.height, rows, w, h, area, dst, dst_pitch);
}

template <class Pixel>
void reduce_stage(const History& stage, int w, int h, Rect area, Pixel* dst, int dst_pitch) {
  // Only the columns the area covers are unpacked, at their own place in a row's buffer.
  std::vector<uint8_t> line(static_cast<size_t>(stage.width()));
  auto rows = [&](int y, int x0, int x1) {
    stage.shown_row(x0, y, x1 - x0, line.data() + x0);
    return line.data();
  };
  reduce_rows(stage.width(), stage.height(), rows, w, h, area, dst, dst_pitch);
}

}  // namespace

void reduce_to_argb(const Bitmap& src, int w, int h, Rect area, uint32_t* dst, int dst_pitch) {
  reduce_bitmap(src, w, h, area, dst, dst_pitch);
}

void reduce_to_argb(const History& stage, int w, int h, Rect area, uint32_t* dst,
                    int dst_pitch) {
  reduce_stage(stage, w, h, area, dst, dst_pitch);
}

void reduce_to_colors(const Bitmap& src, int w, int h, Rect area, uint8_t* dst, int dst_pitch) {
  reduce_bitmap(src, w, h, area, dst, dst_pitch);
}

void reduce_to_colors(const History& stage, int w, int h, Rect area, uint8_t* dst,
                      int dst_pitch) {
  reduce_stage(stage, w, h, area, dst, dst_pitch);
}

}  // namespace graph
