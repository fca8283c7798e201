// dirty.cpp - the dirty area per band of rows. Every mark costs O(bands it touches).
#include "dirty.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace graph {
namespace {

// Floor and ceiling of n / d for d > 0.
int64_t floor_div(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
int64_t ceil_div(int64_t n, int64_t d) { return n >= 0 ? (n + d - 1) / d : -(-n / d); }

}  // namespace

void DirtyBands::reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  bands_.assign(width_ > 0 ? static_cast<size_t>((height_ + kBandRows - 1) / kBandRows) : 0,
                Band{0, 0, 0, 0});
  first_ = static_cast<int>(bands_.size());
  last_ = -1;
}

void DirtyBands::add(int band, int x0, int x1, int y0, int y1) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_);
  if (x0 >= x1 || y0 >= y1) return;
  Band& b = bands_[static_cast<size_t>(band)];
  if (b.x0 >= b.x1) {
    b = Band{x0, x1, y0, y1};
  } else {
    b = Band{std::min(b.x0, x0), std::max(b.x1, x1), std::min(b.y0, y0), std::max(b.y1, y1)};
  }
  first_ = std::min(first_, band);
  last_ = std::max(last_, band);
}

void DirtyBands::mark(Rect r) {
  r = intersect(r, Rect{0, 0, width_, height_});
  if (r.empty()) return;
  const int end = r.y + r.h;
  for (int b = r.y / kBandRows; b * kBandRows < end; ++b) {
    add(b, r.x, r.x + r.w, std::max(r.y, b * kBandRows), std::min(end, (b + 1) * kBandRows));
  }
}

void DirtyBands::mark_line(int x1, int y1, int x2, int y2, bool thick) {
  if (bands_.empty()) return;
  // A pixel lies within half a pixel of the true line across its main direction, and a thick
  // line's side pixels one further: so e rows or columns of margin always hold it.
  const int e = thick ? 2 : 1;
  if (y1 > y2) std::swap(x1, x2), std::swap(y1, y2);
  const int row0 = std::max(y1 - e, 0), row1 = std::min(y2 + e, height_ - 1);
  if (row0 > row1 || std::max(x1, x2) + e < 0 || std::min(x1, x2) - e >= width_) return;
  const int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
  for (int b = row0 / kBandRows; b <= row1 / kBandRows; ++b) {
    const int r0 = std::max(b * kBandRows, row0), r1 = std::min((b + 1) * kBandRows - 1, row1);
    int64_t lo = std::min(x1, x2), hi = std::max(x1, x2);
    if (dy != 0) {
      // Where the true line runs over this band's rows and e more on either side, within the
      // segment: x(y) = x1 + (y - y1) dx / dy.
      const int64_t ya = std::clamp<int64_t>(r0 - e, y1, y2) - y1;
      const int64_t yb = std::clamp<int64_t>(r1 + e, y1, y2) - y1;
      const int64_t na = dx >= 0 ? ya * dx : yb * dx, nb = dx >= 0 ? yb * dx : ya * dx;
      lo = x1 + floor_div(na, dy);
      hi = x1 + ceil_div(nb, dy);
    }
    lo = std::max<int64_t>(lo - e, 0);
    hi = std::min<int64_t>(hi + e + 1, width_);
    add(b, static_cast<int>(lo), static_cast<int>(hi), r0, r1 + 1);
  }
}

void DirtyBands::rects(std::vector<Rect>& into) const {
  into.clear();
  for (int i = first_; i <= last_; ++i) {
    const Band& b = bands_[static_cast<size_t>(i)];
    if (b.x0 >= b.x1) continue;
    Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
    if (!into.empty()) {
      Rect& above = into.back();
      if (above.x == r.x && above.w == r.w && above.y + above.h == r.y) {
        above.h += r.h;
        continue;
      }
    }
    into.push_back(r);
  }
}

void DirtyBands::take(std::vector<Rect>& into) {
  rects(into);
  for (int i = first_; i <= last_; ++i) bands_[static_cast<size_t>(i)] = Band{0, 0, 0, 0};
  first_ = static_cast<int>(bands_.size());
  last_ = -1;
}

}  // namespace graph
