// mark.cpp - the bars of a point's mark, from the pixel it marks.
#include "core/mark.h"

#include <algorithm>

namespace graph {
namespace {

constexpr int kGap = 2;     // between the pixel and a bar: the pixel stays seen
constexpr int kLength = 8;  // a bar's length

// A bar's thickness across a side of n pixels: centred on it, at most 3.
int across(int n) { return std::min(n, n % 2 != 0 ? 3 : 2); }

}  // namespace

MarkBars mark_bars(const Rect& pixel, const Rect& within) {
  MarkBars bars;
  if (pixel.empty()) return bars;
  const int tw = across(pixel.w), th = across(pixel.h);
  const int bx = pixel.x + (pixel.w - tw) / 2, by = pixel.y + (pixel.h - th) / 2;
  const Rect sides[] = {
      {pixel.x - kGap - kLength, by, kLength, th},          // left
      {pixel.x + pixel.w + kGap, by, kLength, th},          // right
      {bx, pixel.y - kGap - kLength, tw, kLength},          // above
      {bx, pixel.y + pixel.h + kGap, tw, kLength},          // below
  };
  for (const Rect& s : sides) {
    const Rect edge = intersect(Rect{s.x - 1, s.y - 1, s.w + 2, s.h + 2}, within);
    const Rect fill = intersect(s, within);
    if (!edge.empty()) bars.edges.push_back(edge);
    if (!fill.empty()) bars.fills.push_back(fill);
  }
  return bars;
}

}  // namespace graph
