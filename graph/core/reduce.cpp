// reduce.cpp - the reduced picture: over each shown pixel's cover, the colour of the latest step.
#include "reduce.h"

// CSZUMRA_NO_SHUFFLE: the portable path only, as the page's WebAssembly has it (for its test).
#if (defined(__x86_64__) || defined(__i386__)) && !defined(CSZUMRA_NO_SHUFFLE)
#include <tmmintrin.h>
#define CSZUMRA_SHUFFLE 1  // SSSE3's byte shuffle, where the processor has it
#endif

#include <algorithm>
#include <array>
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

// Each colour's rank: its place in kShowOrder.
constexpr std::array<uint8_t, 16> kRank = [] {
  std::array<uint8_t, 16> rank{};
  for (uint8_t r = 0; r < 16; ++r) rank[kShowOrder[r]] = r;
  return rank;
}();

}  // namespace

uint8_t show_rank(uint8_t colour) { return kRank[colour & 15]; }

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

Rect repaint_area(const Bitmap& src, Rect r, int w, int h) {
  Rect area = reduced_area(src, r, w, h);
  if (area.empty() || src.marks.empty() ||
      (int64_t{2} * w > src.width && int64_t{2} * h > src.height)) {
    return area;
  }
  // A circle's mark reaches this far around the shown pixels its own pixels reduce to.
  constexpr int kReach = 3;
  const int x0 = std::max(0, area.x - kReach), y0 = std::max(0, area.y - kReach);
  const int x1 = std::min(w, area.x + area.w + kReach), y1 = std::min(h, area.y + area.h + kReach);
  return Rect{x0, y0, x1 - x0, y1 - y0};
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

#ifdef CSZUMRA_SHUFFLE
// max_into's work 16 bytes an instruction: the ranks looked up by a byte shuffle.
[[gnu::target("ssse3")]] size_t max_ranks_shuffled(uint8_t* row, uint8_t* guides,
                                                   const uint8_t* line, size_t n) {
  const __m128i table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRank.data()));
  const __m128i low = _mm_set1_epi8(15), guide = _mm_set1_epi8(kGuideColour),
                one = _mm_set1_epi8(1);
  size_t x = 0;
  for (; x + 16 <= n; x += 16) {
    const __m128i c =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x)), low);
    const __m128i r = _mm_shuffle_epi8(table, c);
    auto* out = reinterpret_cast<__m128i*>(row + x);
    _mm_storeu_si128(out, _mm_max_epu8(_mm_loadu_si128(out), r));
    auto* count = reinterpret_cast<__m128i*>(guides + x);
    const __m128i is_guide = _mm_and_si128(_mm_cmpeq_epi8(c, guide), one);
    _mm_storeu_si128(count, _mm_adds_epu8(_mm_loadu_si128(count), is_guide));
  }
  return x;
}

const bool kHasShuffle = __builtin_cpu_supports("ssse3");
#endif

// row[x] = max(row[x], rank of line[x]) for x < n, and guides[x] counts (up to 255) the pixels
// of the guides' colour: nearly all of a reduction's time. One call per surface row, not one
// loop over the whole reduction: a browser's WebAssembly engine starts with quickly made code
// and only puts its optimized code in at a call. ranks: n bytes of room.
[[gnu::noinline]] void max_into(uint8_t* row, uint8_t* guides, const uint8_t* line, size_t n,
                                uint8_t* ranks) {
  size_t x = 0;
#ifdef CSZUMRA_SHUFFLE
  if (kHasShuffle) x = max_ranks_shuffled(row, guides, line, n);
#endif
  // Eight bytes at a time, and nearly all of a surface's words are black: they change nothing.
  for (; x + 8 <= n; x += 8) {
    uint64_t word;
    std::memcpy(&word, line + x, 8);
    if (word == 0) continue;
    for (size_t k = x; k < x + 8; ++k) {
      const uint8_t c = line[k] & 15;
      ranks[k] = kRank[c];
      guides[k] = static_cast<uint8_t>(guides[k] + (c == kGuideColour && guides[k] < 255));
    }
    max_bytes_in_words(row + x, ranks + x, 1);
  }
  for (; x < n; ++x) {
    const uint8_t c = line[x] & 15;
    row[x] = std::max(row[x], kRank[c]);
    guides[x] = static_cast<uint8_t>(guides[x] + (c == kGuideColour && guides[x] < 255));
  }
}

// floor(a * n / N) for any a, N > 0.
int64_t scaled_floor(int64_t a, int n, int N) {
  const int64_t p = a * n;
  return p >= 0 ? p / N : -((-p + N - 1) / N);
}

// A circle's mark in a w x h picture of a W x H source: its ring's radius in shown pixels, or 0
// where the picture needs none (shown less than halved, or a circle too small to be a marker).
int mark_radius(const Mark& m, int W, int H, int w, int h) {
  if (m.radius < 2 || m.colour == 0) return 0;
  if (int64_t{2} * w > W && int64_t{2} * h > H) return 0;
  return m.radius >= 4 ? 3 : 2;
}

// Whether (dx, dy) is on the ring of radius r: its distance rounds to r.
bool on_ring(int dx, int dy, int r) {
  const int d = 4 * (dx * dx + dy * dy);
  return d >= (2 * r - 1) * (2 * r - 1) && d < (2 * r + 1) * (2 * r + 1);
}

// A shown pixel of colour number c (faint: the faint guide): ARGB8888, or the number itself with
// kFaintGuideNumber for the faint guide.
inline void put_pixel(uint32_t& to, uint8_t c, bool faint) {
  to = faint ? kFaintGuide : kPalette[c & 15];
}
inline void put_pixel(uint8_t& to, uint8_t c, bool faint) {
  to = faint ? kFaintGuideNumber : static_cast<uint8_t>(c & 15);
}

// The reduced picture of a W x H source whose rows rows(y) gives, each a pointer to its colour
// numbers from column 0 on (valid until the next call), with the marks of its circles, as Pixels
// (put_pixel).
template <class Pixel, class Rows>
void reduce_rows(int W, int H, Rows&& rows, int w, int h, Rect area, Pixel* dst,
                 int dst_pitch, const Mark* marks, size_t mark_count) {
  // Each shown row is the column-wise highest over the surface rows it covers, then the highest
  // over each shown column's cover of that: two passes, each byte of src read once per row.
  const int x_first = cover_begin(area.x, W, w);
  const int x_end = cover_end(area.x + area.w - 1, W, w);
  std::vector<uint8_t> row(static_cast<size_t>(x_end - x_first)), ranks(row.size()),
      guides(row.size()), shown(static_cast<size_t>(area.w));
  std::vector<bool> faint(static_cast<size_t>(area.w));
  auto* out = reinterpret_cast<unsigned char*>(dst);
  for (int j = area.y; j < area.y + area.h; ++j, out += dst_pitch) {
    const int y_begin = cover_begin(j, H, h), y_end = cover_end(j, H, h);
    std::fill(row.begin(), row.end(), uint8_t{0});  // black's rank
    std::fill(guides.begin(), guides.end(), uint8_t{0});
    for (int y = y_begin; y < y_end; ++y) {
      const uint8_t* line = rows(y, x_first, x_end);
      max_into(row.data(), guides.data(), line + x_first, row.size(), ranks.data());
    }
    auto* o = reinterpret_cast<Pixel*>(out);
    for (int i = area.x; i < area.x + area.w; ++i) {
      const int b = cover_begin(i, W, w) - x_first, e = cover_end(i, W, w) - x_first;
      uint8_t c = row[b];
      int count = guides[b];
      for (int x = b + 1; x < e; ++x) {
        c = std::max(c, row[x]);
        count += guides[x];
      }
      // The guides' colour over less than three quarters of a line across the cover: a dotted
      // guide, not the window's thick edge (nor a solid line), shown faint.
      shown[static_cast<size_t>(i - area.x)] = c;
      faint[static_cast<size_t>(i - area.x)] =
          kShowOrder[c & 15] == kGuideColour && 4 * count < 3 * std::min(e - b, y_end - y_begin);
    }
    // Each circle a ring in its colour around where it is, over what ranks no higher, in the
    // order drawn: a marker stays a mark however small the picture.
    for (size_t k = 0; k < mark_count; ++k) {
      const Mark& m = marks[k];
      const int r = mark_radius(m, W, H, w, h);
      if (r == 0) continue;
      const int64_t dy = j - scaled_floor(m.y, h, H);
      if (dy < -r || dy > r) continue;
      const int64_t cx = scaled_floor(m.x, w, W);
      const uint8_t rank = kRank[m.colour & 15];
      for (int dx = -r; dx <= r; ++dx) {
        const int64_t i = cx + dx;
        if (i < area.x || i >= area.x + area.w || !on_ring(dx, static_cast<int>(dy), r)) continue;
        const auto at = static_cast<size_t>(i - area.x);
        if (rank < shown[at]) continue;
        shown[at] = rank;
        faint[at] = false;
      }
    }
    for (size_t i = 0; i < shown.size(); ++i) {
      put_pixel(o[i], kShowOrder[shown[i] & 15], faint[i]);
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
  reduce_rows(src.width, src.height, rows, w, h, area, dst, dst_pitch, src.marks.data(),
              src.marks.size());
}

template <class Pixel>
void reduce_stage(const History& stage, int w, int h, Rect area, Pixel* dst, int dst_pitch) {
  // Only the columns the area covers are unpacked, at their own place in a row's buffer.
  std::vector<uint8_t> line(static_cast<size_t>(stage.width()));
  auto rows = [&](int y, int x0, int x1) {
    stage.shown_row(x0, y, x1 - x0, line.data() + x0);
    return line.data();
  };
  size_t marks = 0;
  const Mark* first = stage.shown_marks(marks);
  reduce_rows(stage.width(), stage.height(), rows, w, h, area, dst, dst_pitch, first, marks);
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
