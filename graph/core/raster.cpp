// raster.cpp - the primitives on the one-byte-per-pixel bitmap.
//
// Lines and circles are defined by exact integer formulas, and clipping solves those formulas for
// the first and last visible step, so a clipped primitive puts every visible pixel exactly where
// the unclipped one would, and a far-off endpoint costs nothing; a line wholly on the bitmap
// skips that solving. Inner loops are incremental and write without bounds checks; only a thick
// line's edge rows check their side pixels.
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace graph {
namespace {

Rect bounds(const Bitmap& b) { return Rect{0, 0, b.width, b.height}; }

// The rectangle holding the two corners (in either order), clipped to the bitmap.
Rect box(const Bitmap& b, int xa, int ya, int xb, int yb) {
  int x0 = std::min(xa, xb), x1 = std::max(xa, xb);
  int y0 = std::min(ya, yb), y1 = std::max(ya, yb);
  return intersect(Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1}, bounds(b));
}

// ---- Lines ----
//
// A line is walked along its major axis (x when |dx| >= |dy|, else y), always in the direction
// of increasing major coordinate, so swapping the endpoints draws the same pixels. At step
// i = 0 .. D (D = |major delta|, m = |minor delta|) the pixel is at major a0 + i and minor
// b0 + s * offset(i), offset(i) = floor((2*i*m + D) / (2*D)): the line's exact minor coordinate
// rounded to nearest, halves away from the start.

struct Line {
  int a0, b0;    // start pixel, major and minor coordinate
  int64_t D, m;  // major and minor extent
  int s;         // minor direction, +1 or -1
  int a_limit;   // the bitmap's extent along the major axis
  int b_limit;   // and across it
  int a_stride;  // pixel index step for +1 along the major axis
  int b_stride;  // and for +1 across it
};

int64_t offset_at(const Line& l, int64_t i) {
  if (i == 0) return 0;  // the ends without a division: the ends of a line wholly inside
  if (i == l.D) return l.m;
  return (2 * i * l.m + l.D) / (2 * l.D);
}

// Smallest step whose offset is at least k (D + 1 if none).
int64_t first_step_reaching(const Line& l, int64_t k) {
  if (k <= 0) return 0;
  if (k > l.m) return l.D + 1;
  return (2 * l.D * k - l.D + 2 * l.m - 1) / (2 * l.m);
}

// Largest step whose offset is at most k (-1 if none).
int64_t last_step_within(const Line& l, int64_t k) {
  if (k < 0) return -1;
  if (k >= l.m) return l.D;
  return (2 * l.D * k + l.D - 1) / (2 * l.m);
}

// The steps whose minor coordinate lies in lo..hi; empty when first > last.
struct Steps {
  int64_t first, last;
};
Steps steps_with_minor_in(const Line& l, int64_t lo, int64_t hi) {
  int64_t klo = l.s > 0 ? lo - l.b0 : l.b0 - hi;  // offsets that land in lo..hi
  int64_t khi = l.s > 0 ? hi - l.b0 : l.b0 - lo;
  Steps r{std::max<int64_t>(first_step_reaching(l, klo), -l.a0),
          std::min<int64_t>(last_step_within(l, khi), l.a_limit - 1 - l.a0)};
  r.first = std::max<int64_t>(r.first, 0);
  r.last = std::min(r.last, l.D);
  return r;
}

// Whether every step's pixel, and with a side of 1 its neighbours across, is on the bitmap:
// then the steps are 0 .. D with no clipping to solve. The minor coordinate is monotone, so the
// two endpoints decide.
bool wholly_inside(const Line& l, int side) {
  const int64_t b_end = l.b0 + l.s * l.m;
  return l.a0 >= 0 && l.a0 + l.D < l.a_limit && std::min<int64_t>(l.b0, b_end) >= side &&
         std::max<int64_t>(l.b0, b_end) < l.b_limit - side;
}

// Draws steps first..last. Dotted keeps steps whose major coordinate is 0 or 1 modulo 4; Thick
// adds the pixels at minor -1 and +1; Checked tests each pixel's minor coordinate, for the rows
// where a thick line's centre or side leaves the bitmap.
template <bool Dotted, bool Thick, bool Checked>
void walk(Bitmap& dst, const Line& l, Steps steps, uint8_t color) {
  // Everything the loop reads is a local: a byte store may alias l, and the compiler would
  // reload its fields at every pixel. The minor step stays a branch: it measured faster than a
  // branch-free step or a fixed-point offset, as the stores, not the branch, set the pace.
  const std::ptrdiff_t a_stride = l.a_stride, b_stride = l.b_stride;
  const std::ptrdiff_t minor_step = static_cast<std::ptrdiff_t>(l.s) * b_stride;
  const int64_t two_d = l.D ? 2 * l.D : 1, rise = 2 * l.m;
  const int64_t start = 2 * steps.first * l.m + l.D;
  const int s = l.s, b_limit = l.b_limit;
  // From step 0 (every line wholly inside) the offset is 0 and the remainder D: no division.
  int b = l.b0 + (steps.first ? s * static_cast<int>(start / two_d) : 0);
  int64_t err = steps.first ? start % two_d : start;  // grows by 2m a step; past 2D the minor moves
  int a = l.a0 + static_cast<int>(steps.first);
  // An index, not a pointer: a thick line's centre may run one row or column off the bitmap.
  uint8_t* const px = dst.pixels.data();
  std::ptrdiff_t p =
      static_cast<std::ptrdiff_t>(a) * a_stride + static_cast<std::ptrdiff_t>(b) * b_stride;
  for (int64_t n = steps.last - steps.first; n >= 0; --n) {
    if (!Dotted || (a & 3) < 2) {
      if constexpr (Checked) {
        if (b >= 1 && b <= b_limit) px[p - b_stride] = color;
        if (b >= 0 && b < b_limit) px[p] = color;
        if (b >= -1 && b < b_limit - 1) px[p + b_stride] = color;
      } else {
        px[p] = color;
        if constexpr (Thick) {
          px[p - b_stride] = color;
          px[p + b_stride] = color;
        }
      }
    }
    ++a;
    p += a_stride;
    err += rise;
    if (err >= two_d) {
      err -= two_d;
      b += s;
      p += minor_step;
    }
  }
}

template <bool Dotted, bool Thick>
void walk_clipped(Bitmap& dst, const Line& l, Steps all, bool inside, uint8_t color) {
  if constexpr (!Thick) {
    walk<Dotted, false, false>(dst, l, all, color);
  } else {
    if (inside) {
      walk<Dotted, true, false>(dst, l, all, color);
      return;
    }
    // The steps whose centre is at least one pixel inside need no checks; the rest are at the
    // ends of the visible part, since the minor coordinate is monotone.
    Steps inner = steps_with_minor_in(l, 1, l.b_limit - 2);
    inner.first = std::max(inner.first, all.first);
    inner.last = std::min(inner.last, all.last);
    if (inner.first > inner.last) {
      walk<Dotted, true, true>(dst, l, all, color);
      return;
    }
    if (all.first < inner.first)
      walk<Dotted, true, true>(dst, l, {all.first, inner.first - 1}, color);
    walk<Dotted, true, false>(dst, l, inner, color);
    if (inner.last < all.last) walk<Dotted, true, true>(dst, l, {inner.last + 1, all.last}, color);
  }
}

// Sets n >= 1 consecutive bytes from p, each pattern byte the colour. Runs are mostly short, so
// two overlapping stores of the largest width that fits cover any length without a loop.
inline void fill_bytes(uint8_t* p, std::ptrdiff_t n, uint64_t pattern) {
  if (n >= 8) {
    if (n > 32) {
      std::memset(p, static_cast<uint8_t>(pattern), static_cast<size_t>(n));
      return;
    }
    if (n > 16) {
      std::memcpy(p, &pattern, 8);
      std::memcpy(p + 8, &pattern, 8);
      n -= 16, p += 16;  // the rest, 1..16, ends where the run ends
      if (n < 8) {
        std::memcpy(p + n - 8, &pattern, 8);
        return;
      }
    }
    std::memcpy(p, &pattern, 8);
    std::memcpy(p + n - 8, &pattern, 8);
  } else if (n >= 4) {
    const uint32_t w = static_cast<uint32_t>(pattern);
    std::memcpy(p, &w, 4);
    std::memcpy(p + n - 4, &w, 4);
  } else if (n >= 2) {
    const uint16_t w = static_cast<uint16_t>(pattern);
    std::memcpy(p, &w, 2);
    std::memcpy(p + n - 2, &w, 2);
  } else {
    *p = static_cast<uint8_t>(pattern);
  }
}

// Stores W bytes of the pattern at p: one plain store of that width.
template <int W>
inline void store_pattern(uint8_t* p, uint64_t pattern) {
  if constexpr (W <= 8) {
    std::memcpy(p, &pattern, W);
  } else {
    const uint64_t twice[2] = {pattern, pattern};
    std::memcpy(p, twice, 16);
  }
}

// The run boundaries of a line, kept incrementally. A boundary is floor(num / div) and num grows
// by 2D a run, so it is kept as that quotient and a remainder of div: no division per run. The
// runs between the first and the last are q or q + 1 steps long, q = 2D / div.
struct Runs {
  int64_t next, rem;  // first step of the next run, and the remainder of its numerator
  int64_t q, dr, dr_less;  // dr_less = dr - div

  Runs(int64_t num, int64_t div, int64_t D)
      : next(num / div), rem(num % div), q(2 * D / div), dr(2 * D % div), dr_less(dr - div) {}
  // The carry is irregular along the line, so it is a conditional move, not a branch; both
  // candidates come from rem in one addition, so the chain from run to run stays two steps.
  void advance() {
    const int64_t plain = rem + dr, carried = rem + dr_less;
    const bool carry = carried >= 0;
    rem = carry ? carried : plain;
    next += q + carry;
  }
};

// Runs of equal minor offset k: steps first_step_reaching(k) .. first_step_reaching(k+1) - 1,
// where first_step_reaching(k+1) = floor((2Dk + D + 2m - 1) / 2m). Needs m >= 1.
Runs minor_runs(const Line& l, int64_t k) {
  return Runs(2 * l.D * k + l.D + 2 * l.m - 1, 2 * l.m, l.D);
}

// A solid thin x-major line run by run: each run is bytes in one row. The runs between the first
// and the last are q or q + 1 long, so with W the largest power of two up to q (W = 0 for runs
// past 32) two overlapping stores of W bytes set any of them with no branch on its length.
template <int W>
void slice_rows(Bitmap& dst, const Line& l, Steps steps, uint8_t color) {
  const int64_t k = offset_at(l, steps.first);
  Runs r = minor_runs(l, k);
  const std::ptrdiff_t w = dst.width, minor_step = l.s * w;
  uint8_t* p = dst.pixels.data() + (l.b0 + l.s * k) * w + l.a0 + steps.first;
  const uint64_t pattern = color * uint64_t{0x0101010101010101};
  const int64_t end = steps.last + 1;
  int64_t i = steps.first;
  const auto fill_run = [&](uint8_t* at, std::ptrdiff_t len) {
    if constexpr (W == 0) {
      std::memset(at, color, static_cast<size_t>(len));
    } else {
      store_pattern<W>(at, pattern);
      store_pattern<W>(at + len - W, pattern);
    }
  };
  std::ptrdiff_t n = std::min(r.next, end) - i;
  fill_bytes(p, n, pattern);
  i += n;
  if (i == end) return;
  p += n + minor_step;
  r.advance();
  // Two middle runs a turn. The carry from one run to the next, not the stores, had set the
  // pace; the boundary after next comes straight from this one, 4D on, so a turn waits for one
  // carry instead of two. 4D = 2q * 2m + 2dr, and 2dr may pass 2m once.
  const bool over = 2 * r.dr >= 2 * l.m;
  const int64_t q2 = 2 * r.q + over, dr2_less = 2 * r.dr - (over ? 4 * l.m : 2 * l.m);
  for (;;) {
    const int64_t next1 = r.next + r.q + (r.rem + r.dr_less >= 0);
    if (next1 >= end) break;
    const int64_t carried = r.rem + dr2_less;
    const bool carry = carried >= 0;
    const std::ptrdiff_t n0 = r.next - i, n1 = next1 - r.next;
    fill_run(p, n0);
    p += n0 + minor_step;
    fill_run(p, n1);
    p += n1 + minor_step;
    i = next1;
    r.rem = carry ? carried : carried + 2 * l.m;
    r.next += q2 + carry;
  }
  while (r.next < end) {
    n = r.next - i;
    fill_run(p, n);
    i = r.next;
    p += n + minor_step;
    r.advance();
  }
  fill_bytes(p, end - i, pattern);
}

// A shallow solid thin x-major line (1 <= 2m <= D), run by run: each run is bytes in one row.
void slice(Bitmap& dst, const Line& l, Steps steps, uint8_t color) {
  const int64_t q = l.D / l.m;
  if (q < 4) return slice_rows<2>(dst, l, steps, color);
  if (q < 8) return slice_rows<4>(dst, l, steps, color);
  if (q < 16) return slice_rows<8>(dst, l, steps, color);
  if (q < 32) return slice_rows<16>(dst, l, steps, color);
  slice_rows<0>(dst, l, steps, color);
}

// A solid horizontal run of pixels in row y, columns x0..x1, already clipped.
void fill_row(Bitmap& dst, int y, int x0, int x1, uint8_t color) {
  std::memset(dst.pixels.data() + static_cast<size_t>(y) * dst.width + x0, color,
              static_cast<size_t>(x1 - x0 + 1));
}

}  // namespace

Rect unite(Rect a, Rect b) {
  if (a.empty()) return b.empty() ? Rect{} : b;
  if (b.empty()) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect intersect(Rect a, Rect b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return Rect{};
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

Bitmap make_bitmap(int width, int height) {
  Bitmap b;
  b.width = width;
  b.height = height;
  b.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return b;
}

Rect clear(Bitmap& dst, uint8_t color) {
  std::fill(dst.pixels.begin(), dst.pixels.end(), color);
  dst.marks.clear();
  return bounds(dst);
}

uint8_t get_pixel(const Bitmap& src, int x, int y) {
  if (x < 0 || y < 0 || x >= src.width || y >= src.height) return 0;
  return src.pixels[static_cast<size_t>(y) * src.width + x];
}

Rect draw_line(Bitmap& dst, int x1, int y1, int x2, int y2, uint8_t color, LineStyle style) {
  const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  const bool x_major = std::abs(dx) >= std::abs(dy);
  Line l{};
  if (x_major) {
    if (dx < 0) std::swap(x1, x2), std::swap(y1, y2);
    l = Line{.a0 = x1, .b0 = y1, .D = std::abs(dx), .m = std::abs(dy), .s = y2 >= y1 ? 1 : -1,
             .a_limit = dst.width, .b_limit = dst.height, .a_stride = 1, .b_stride = dst.width};
  } else {
    if (dy < 0) std::swap(x1, x2), std::swap(y1, y2);
    l = Line{.a0 = y1, .b0 = x1, .D = std::abs(dy), .m = std::abs(dx), .s = x2 >= x1 ? 1 : -1,
             .a_limit = dst.height, .b_limit = dst.width, .a_stride = dst.width, .b_stride = 1};
  }
  const int side = style.thick ? 1 : 0;
  const bool inside = wholly_inside(l, side);
  Steps steps = inside ? Steps{0, l.D} : steps_with_minor_in(l, -side, l.b_limit - 1 + side);
  if (style.dotted) {
    // Start and end on kept steps, so the returned box holds only what is drawn.
    int a_first = l.a0 + static_cast<int>(steps.first),
        a_last = l.a0 + static_cast<int>(steps.last);
    if ((a_first & 3) > 1) steps.first += 4 - (a_first & 3);
    if ((a_last & 3) > 1) steps.last -= (a_last & 3) - 1;
  }
  if (steps.first > steps.last) return Rect{};

  // Solid horizontal lines are rows of bytes.
  if (x_major && l.m == 0 && !style.dotted) {
    int x0 = l.a0 + static_cast<int>(steps.first), xe = l.a0 + static_cast<int>(steps.last);
    for (int y = l.b0 - side; y <= l.b0 + side; ++y) {
      if (y >= 0 && y < dst.height) fill_row(dst, y, x0, xe, color);
    }
  } else if (style.dotted) {
    if (style.thick)
      walk_clipped<true, true>(dst, l, steps, inside, color);
    else
      walk_clipped<true, false>(dst, l, steps, inside, color);
  } else if (style.thick) {
    walk_clipped<false, true>(dst, l, steps, inside, color);
  } else if (l.m == 0) {  // vertical: one run down a column
    uint8_t* p = dst.pixels.data() + (l.a0 + steps.first) * std::ptrdiff_t{dst.width} + l.b0;
    for (int64_t n = steps.last - steps.first; n >= 0; --n, p += dst.width) *p = color;
  } else if (x_major && 2 * l.m <= l.D) {
    slice(dst, l, steps, color);
  } else {
    // Every other line sets one pixel in most rows, a new cache line each, and those stores set
    // the pace. Runs measured slower here: down a column each run is a loop of its own with a
    // mispredicted exit, and steep lines' runs along the diagonal are one or two steps long.
    walk<false, false, false>(dst, l, steps, color);
  }

  const int a_first = l.a0 + static_cast<int>(steps.first);
  const int a_last = l.a0 + static_cast<int>(steps.last);
  const int b_first = l.b0 + l.s * static_cast<int>(offset_at(l, steps.first));
  const int b_last = l.b0 + l.s * static_cast<int>(offset_at(l, steps.last));
  const int b_lo = std::min(b_first, b_last) - side, b_hi = std::max(b_first, b_last) + side;
  return x_major ? box(dst, a_first, b_lo, a_last, b_hi) : box(dst, b_lo, a_first, b_hi, a_last);
}

Rect draw_rectangle(Bitmap& dst, int x1, int y1, int x2, int y2, uint8_t color, LineStyle style) {
  if (style.dotted || style.thick) {
    Rect r = draw_line(dst, x1, y1, x2, y1, color, style);
    r = unite(r, draw_line(dst, x2, y1, x2, y2, color, style));
    r = unite(r, draw_line(dst, x2, y2, x1, y2, color, style));
    return unite(r, draw_line(dst, x1, y2, x1, y1, color, style));
  }
  // Solid and thin: the same four sides, one colour, so their order does not matter. The top and
  // bottom are rows of bytes; both columns are drawn in one pass down the rows between them.
  const int x0 = std::min(x1, x2), xe = std::max(x1, x2);
  const int y0 = std::min(y1, y2), ye = std::max(y1, y2);
  const Rect top = box(dst, x0, y0, xe, y0), bottom = box(dst, x0, ye, xe, ye);
  const Rect left = box(dst, x0, y0, x0, ye), right = box(dst, xe, y0, xe, ye);
  if (!top.empty()) fill_row(dst, top.y, top.x, top.x + top.w - 1, color);
  if (!bottom.empty()) fill_row(dst, bottom.y, bottom.x, bottom.x + bottom.w - 1, color);
  const int w = dst.width;
  const int row_first = std::max(y0 + 1, 0), row_last = std::min(ye - 1, dst.height - 1);
  uint8_t* const px = dst.pixels.data();
  std::ptrdiff_t row = static_cast<std::ptrdiff_t>(row_first) * w;
  if (!left.empty() && !right.empty() && x0 != xe) {
    // Each store lands in a new cache line, so the pace is the stores'; four rows a turn keep
    // the loop's own count and branch out of their way.
    uint8_t* p = px + row + x0;
    const std::ptrdiff_t across = xe - x0, w2 = 2 * std::ptrdiff_t{w}, w3 = 3 * std::ptrdiff_t{w};
    int n = row_last - row_first + 1;
    for (; n >= 4; n -= 4, p += 4 * std::ptrdiff_t{w}) {
      p[0] = p[across] = color;
      p[w] = p[w + across] = color;
      p[w2] = p[w2 + across] = color;
      p[w3] = p[w3 + across] = color;
    }
    for (; n > 0; --n, p += w) p[0] = p[across] = color;
  } else if (!left.empty() || !right.empty()) {
    const int x = left.empty() ? xe : x0;
    for (int y = row_first; y <= row_last; ++y, row += w) px[row + x] = color;
  }
  return unite(unite(top, right), unite(bottom, left));
}

// ---- Circles ----
//
// The ring is the midpoint circle: in the octant 0 <= t <= u, the row at distance t from the
// centre has its pixel at distance u(t) = the largest u with u*(u-1) < r*r - t*t (the midpoint
// u - 1/2 lies inside the circle), mirrored into all eight octants. Each octant is clipped by
// solving that for the first and last visible t, then walked incrementally.

namespace {

int64_t isqrt(int64_t n) {
  if (n <= 0) return 0;
  int64_t s = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
  while (s * s > n) --s;
  while ((s + 1) * (s + 1) <= n) ++s;
  return s;
}

int64_t octant_u(int64_t r, int64_t t) { return (isqrt(4 * (r * r - t * t) - 3) + 1) / 2; }

// One octant: pixel (t, u) of the octant is at t_base + t_sign*t along the axis with stride
// t_stride and extent t_limit, and u_base + u_sign*u(t) along the other.
struct Octant {
  int t_base, t_sign, t_limit, t_stride;
  int u_base, u_sign, u_limit, u_stride;
};

// Draws the visible part of one octant (t = 0 .. t_end) and returns its extent as
// {t_first, t_last} in octant terms (empty when first > last).
Steps draw_octant(Bitmap& dst, const Octant& o, int64_t r, int64_t t_end, uint8_t color) {
  // The t axis: t_base + t_sign*t within 0 .. t_limit-1.
  int64_t lo = o.t_sign > 0 ? -o.t_base : o.t_base - (o.t_limit - 1);
  int64_t hi = o.t_sign > 0 ? o.t_limit - 1 - o.t_base : o.t_base;
  lo = std::max<int64_t>(lo, 0);
  hi = std::min(hi, t_end);
  // The u axis: u(t) within umin .. umax; u falls as t grows.
  int64_t umin = o.u_sign > 0 ? -o.u_base : o.u_base - (o.u_limit - 1);
  int64_t umax = o.u_sign > 0 ? o.u_limit - 1 - o.u_base : o.u_base;
  if (umax < 0 || umin > r) return {0, -1};
  if (umin > 0) hi = std::min(hi, isqrt(r * r - umin * (umin - 1) - 1));      // u(t) >= umin
  if (umax < r) lo = std::max(lo, isqrt(r * r - (umax + 1) * umax - 1) + 1);  // u(t) <= umax
  if (lo > hi) return {0, -1};

  int64_t u = octant_u(r, lo);
  // err = u*(u-1) + (t+1)^2 - r^2 decides the next row: below 0 keeps u, else u steps in.
  int64_t err = u * (u - 1) + (lo + 1) * (lo + 1) - r * r;
  uint8_t* const px = dst.pixels.data();
  std::ptrdiff_t p = static_cast<std::ptrdiff_t>(o.t_base + o.t_sign * lo) * o.t_stride +
                     static_cast<std::ptrdiff_t>(o.u_base + o.u_sign * u) * o.u_stride;
  const std::ptrdiff_t t_step = static_cast<std::ptrdiff_t>(o.t_sign) * o.t_stride;
  const std::ptrdiff_t u_step = static_cast<std::ptrdiff_t>(o.u_sign) * o.u_stride;
  for (int64_t t = lo; t <= hi; ++t) {
    px[p] = color;
    p += t_step;
    if (err < 0) {
      err += 2 * (t + 1) + 1;
    } else {
      err += 2 * (t + 1 - u) + 3;
      --u;
      p -= u_step;
    }
  }
  return {lo, hi};
}

}  // namespace

Rect draw_circle(Bitmap& dst, int x, int y, int radius, uint8_t color) {
  if (radius < 0) return Rect{};
  // A circle about a point of the bitmap is kept as a mark (one about a point outside would
  // mark a shown pixel that no change of the bitmap's own pixels repaints).
  if (dst.marks.size() < kMostMarks && x >= 0 && y >= 0 && x < dst.width && y < dst.height) {
    dst.marks.push_back(Mark{x, y, radius, color});
  }
  if (radius == 0) {
    if (x < 0 || y < 0 || x >= dst.width || y >= dst.height) return Rect{};
    dst.pixels[static_cast<size_t>(y) * dst.width + x] = color;
    return Rect{x, y, 1, 1};
  }
  const int w = dst.width, h = dst.height;
  if (x - radius >= 0 && y - radius >= 0 && x + radius < w && y + radius < h) {
    // Wholly inside, as the markers usually are: the midpoint loop with no clipping at all.
    uint8_t* const c = dst.pixels.data() + static_cast<std::ptrdiff_t>(y) * w + x;
    int u = radius, t = 0, err = 1 - radius;  // err = u*(u-1) + (t+1)^2 - r^2, as below
    while (u >= t) {
      const std::ptrdiff_t tw = static_cast<std::ptrdiff_t>(t) * w,
                           uw = static_cast<std::ptrdiff_t>(u) * w;
      c[tw + u] = c[tw - u] = c[-tw + u] = c[-tw - u] = color;
      c[uw + t] = c[uw - t] = c[-uw + t] = c[-uw - t] = color;
      ++t;
      if (err < 0) {
        err += 2 * t + 1;
      } else {
        --u;
        err += 2 * (t - u) + 1;
      }
    }
    return Rect{x - radius, y - radius, 2 * radius + 1, 2 * radius + 1};
  }
  const int64_t r = radius;
  // The octant ends at the last t with u(t) >= t, that is 2t^2 - t < r^2.
  int64_t t_end = (1 + isqrt(1 + 8 * r * r)) / 4;
  while (t_end > 0 && 2 * t_end * t_end - t_end >= r * r) --t_end;
  while (2 * (t_end + 1) * (t_end + 1) - (t_end + 1) < r * r) ++t_end;

  Rect changed;
  for (int sx = -1; sx <= 1; sx += 2) {
    for (int sy = -1; sy <= 1; sy += 2) {
      // Near the horizontal axis: t runs along y, u along x; near the vertical one, swapped.
      Octant flat{y, sy, h, w, x, sx, w, 1};
      Octant steep{x, sx, w, 1, y, sy, h, w};
      for (const Octant* op : {&flat, &steep}) {
        const Octant& o = *op;
        Steps s = draw_octant(dst, o, r, t_end, color);
        if (s.first > s.last) continue;
        int ta = o.t_base + o.t_sign * static_cast<int>(s.first);
        int tb = o.t_base + o.t_sign * static_cast<int>(s.last);
        int ua = o.u_base + o.u_sign * static_cast<int>(octant_u(r, s.first));
        int ub = o.u_base + o.u_sign * static_cast<int>(octant_u(r, s.last));
        // Which octant it is, not its stride: on a bitmap one pixel wide both strides are 1.
        changed = unite(changed, op == &steep ? box(dst, ta, ua, tb, ub) : box(dst, ua, ta, ub, tb));
      }
    }
  }
  return changed;
}

}  // namespace graph
