// labels.cpp - the labels' places beside their circles, clear of what is drawn; see labels.h.
#include "labels.h"

#include <algorithm>
#include <limits>

namespace graph {
namespace {

// The places at one distance, in the order they are tried: where a box's corner goes from the
// centre, as multiples of (d + w) and (d + h), halves for a side's middle.
struct Side {
  int x, y;  // -1 left or above, 1 right or below, 0 centred
};
constexpr Side kSides[] = {{1, -1}, {-1, -1}, {1, 1}, {-1, 1}, {1, 0}, {-1, 0}, {0, -1}, {0, 1}};

Rect box_at(Point c, int d, int w, int h, Side side) {
  const int x = side.x > 0 ? c.x + d : side.x < 0 ? c.x - d - w : c.x - w / 2;
  const int y = side.y > 0 ? c.y + d : side.y < 0 ? c.y - d - h : c.y - h / 2;
  return Rect{x, y, w, h};
}

bool inside(const Rect& r, const Rect& in) {
  return r.x >= in.x && r.y >= in.y && r.x + r.w <= in.x + in.w && r.y + r.h <= in.y + in.h;
}

bool meet(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect clamped(Rect r, const Rect& in) {
  r.x = std::max(in.x, std::min(r.x, in.x + in.w - r.w));
  r.y = std::max(in.y, std::min(r.y, in.y + in.h - r.h));
  return r;
}

Rect grown(const Rect& r, int by) { return Rect{r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

Rect common(const Rect& a, const Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

// The distances tried: from the circle's clearance out, a third of the label's height a step.
int step_of(int h) { return std::max(2, h / 3); }
int farthest(const LabelSpot& spot, int h) { return spot.clear + 3 * h; }

}  // namespace

void DrawnMap::add(Rect area, const std::vector<uint8_t>& drawn) {
  if (area.w < 1 || area.h < 1 || drawn.size() < static_cast<size_t>(area.w) * area.h) return;
  Part part;
  part.area = area;
  const size_t stride = static_cast<size_t>(area.w) + 1;
  part.sums.assign(stride * (static_cast<size_t>(area.h) + 1), 0);
  for (int j = 0; j < area.h; ++j) {
    int64_t row = 0;
    for (int i = 0; i < area.w; ++i) {
      row += drawn[static_cast<size_t>(j) * area.w + i] != 0;
      part.sums[(j + 1) * stride + i + 1] = part.sums[j * stride + i + 1] + row;
    }
  }
  parts_.push_back(std::move(part));
}

int64_t DrawnMap::count(Rect r) const {
  int64_t n = 0;
  for (const Part& p : parts_) {
    const Rect c = common(r, p.area);
    if (c.empty()) continue;
    const size_t stride = static_cast<size_t>(p.area.w) + 1;
    auto sum = [&](int x, int y) {  // above and left of (x, y), in the part's own pixels
      return p.sums[static_cast<size_t>(y - p.area.y) * stride + (x - p.area.x)];
    };
    n += sum(c.x + c.w, c.y + c.h) - sum(c.x, c.y + c.h) - sum(c.x + c.w, c.y) + sum(c.x, c.y);
  }
  return n;
}

LabelSpot label_spot(const Fit& fit, int width, int height, Point at) {
  const Rect& r = fit.shown;
  LabelSpot spot;
  if (width < 1 || height < 1 || r.w < 1 || r.h < 1) return spot;
  spot.centre.x = r.x + static_cast<int>((int64_t{at.x} * 2 + 1) * r.w / (int64_t{width} * 2));
  spot.centre.y = r.y + static_cast<int>((int64_t{at.y} * 2 + 1) * r.h / (int64_t{height} * 2));
  // The circle's radius as shown (a reduced picture's ring is 3), and a little room.
  spot.clear = static_cast<int>(std::max<int64_t>(int64_t{5} * r.w / width, 2)) + 3;
  return spot;
}

Rect label_reach(const Fit& fit, const LabelSpot& spot, int w, int h) {
  const int d = farthest(spot, h) + std::max(w, h) + 1;
  return common(Rect{spot.centre.x - d, spot.centre.y - d, 2 * d + 1, 2 * d + 1}, fit.shown);
}

std::vector<Rect> place_labels(const Fit& fit, const std::vector<LabelAsk>& asks,
                               const DrawnMap& drawn) {
  const Rect& r = fit.shown;
  std::vector<Rect> boxes;
  auto clear_of_circles = [&](const Rect& box) {
    for (const LabelAsk& a : asks) {
      const int c = a.spot.clear;
      if (meet(box, Rect{a.spot.centre.x - c + 1, a.spot.centre.y - c + 1, 2 * c - 1,
                         2 * c - 1})) {
        return false;
      }
    }
    return true;
  };
  auto clear_of_boxes = [&](const Rect& box) {
    return std::none_of(boxes.begin(), boxes.end(),
                        [&](const Rect& b) { return !b.empty() && meet(box, b); });
  };
  for (const LabelAsk& a : asks) {
    const int w = a.w, h = a.h;
    Rect best;
    int64_t least = std::numeric_limits<int64_t>::max();
    bool found = false;
    if (w >= 1 && h >= 1 && w <= r.w && h <= r.h) {
      for (int d = a.spot.clear; d <= farthest(a.spot, h) && !found; d += step_of(h)) {
        for (const Side& side : kSides) {
          const Rect at = box_at(a.spot.centre, d, w, h, side);
          if (inside(at, r) && clear_of_circles(at) && clear_of_boxes(at) &&
              drawn.count(grown(at, 1)) == 0) {
            best = at;
            found = true;
            break;
          }
          // Else, for want of a free place: the least covered, kept inside the picture.
          const Rect kept = clamped(at, r);
          if (!clear_of_boxes(kept)) continue;
          const int64_t covered = drawn.count(kept) + (clear_of_circles(kept) ? 0 : 1);
          if (covered < least) {
            least = covered;
            best = kept;
          }
        }
      }
    }
    boxes.push_back(best);
  }
  return boxes;
}

}  // namespace graph
