// segments.cpp - the practice seed's segments: a fixed 64-bit generator, the nine regions, and the
// design's clipping done exactly, to choose a segment for each case with room to spare.
//
// Why room: the program clips on the surface, not on the design grid. A surface of W x H scales
// design x by s = (W - 1) / 640 and y by (H - 1) / 480 and rounds; from 320 x 240 up both factors
// are at least 239/480, so every rounding (an endpoint, an edge, each clipped point) moves a point
// by at most e = 0.5 / (239/480) < 1.01 design pixels along one axis. Read back in design units,
// the surface's endpoints lie within e * sqrt(2) of the design line L through the segment. Each
// clip's crossing lies between the two current points, so it is no farther from L than they are,
// and its rounding adds at most e: before the fourth step's rounding a point is within
// (sqrt(2) + 3) e < 4.45 of L. With dx, dy the segment's extent on the grid (its length at most
// |dx| + |dy|), on a horizontal edge (a vertical one likewise, x for y) the surface's crossing is
// then within (4.45 (|dx| + |dy|) + e |dx|) / |dy| of L's crossing (the edge itself moved by e),
// plus e for its own rounding and e for the other edges' places: less than
// (5.5 |dx| + 6.5 |dy|) / |dy|.
// A segment is chosen only when every endpoint lies at least kEdgeRoom from every edge's line and
// every crossing at least (7 |dx| + 8 |dy|) / |dy| from the two edges across it, so each code is
// the design's on every such surface, and with the codes the steps, the edges and the outcome.
#include "segments.h"

#include <cstdlib>
#include <utility>

#include "codes.h"

namespace lesson {
namespace {

// SplitMix64: wrapping unsigned arithmetic, the same sequence everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number from lo to hi, both included (hi - lo below 2^32).
  int between(int lo, int hi) {
    uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(((next() >> 32) * span) >> 32);
  }

 private:
  uint64_t state_;
};

// The design window, edges inside.
constexpr int kTop0 = 100, kLeft0 = 100, kBottom0 = 350, kRight0 = 500;
// An endpoint's distance from an edge's line at least: two roundings (the point's and the
// edge's) never carry it across.
constexpr int kEdgeRoom = 3;

// The design window cuts each axis in three bands, an endpoint kept off the edges' lines.
struct Band {
  int lo, hi;
};
constexpr Band kColumns[3] = {{0, kLeft0 - kEdgeRoom},
                              {kLeft0 + kEdgeRoom, kRight0 - kEdgeRoom},
                              {kRight0 + kEdgeRoom, 639}};
constexpr Band kRows[3] = {{0, kTop0 - kEdgeRoom},
                           {kTop0 + kEdgeRoom, kBottom0 - kEdgeRoom},
                           {kBottom0 + kEdgeRoom, 479}};

Point in_region(Random& random, const Band& column, const Band& row) {
  return {random.between(column.lo, column.hi), random.between(row.lo, row.hi)};
}

Point in_a_region(Random& random) {
  const Band& column = kColumns[random.between(0, 2)];
  const Band& row = kRows[random.between(0, 2)];
  return in_region(random, column, row);
}

// A point of the design line, exactly: (x / d, y / d), d > 0.
struct Exact {
  int64_t x, y, d;
};

uint8_t code_of(const Exact& p) {
  uint8_t c = 0;
  if (p.y < kTop0 * p.d) c |= kTop;
  if (p.x > kRight0 * p.d) c |= kRight;
  if (p.y > kBottom0 * p.d) c |= kBottom;
  if (p.x < kLeft0 * p.d) c |= kLeft;
  return c;
}

// Where the segment's line crosses the edge, into at. False when the crossing is nearer the two
// edges across it than a small surface's rounding could carry it. Only called for an edge that
// one point of the line lies beyond and another does not, so the line is not parallel to it.
bool crossing(const DesignSegment& s, Edge edge, Exact& at) {
  const bool horizontal = edge == kTop || edge == kBottom;  // the crossing's x is computed
  const int64_t along = horizontal ? s.b.x - s.a.x : s.b.y - s.a.y;
  const int64_t across = horizontal ? s.b.y - s.a.y : s.b.x - s.a.x;
  const int64_t a_along = horizontal ? s.a.x : s.a.y, a_across = horizontal ? s.a.y : s.a.x;
  const int64_t line = edge == kTop      ? kTop0
                       : edge == kBottom ? kBottom0
                       : edge == kLeft   ? kLeft0
                                         : kRight0;
  const int64_t d = std::llabs(across), sign = across < 0 ? -1 : 1;
  const int64_t at_along = (a_along * across + along * (line - a_across)) * sign;  // over d
  const int64_t lo = horizontal ? kLeft0 : kTop0, hi = horizontal ? kRight0 : kBottom0;
  at = horizontal ? Exact{at_along, line * d, d} : Exact{line * d, at_along, d};
  const int64_t room = 7 * std::llabs(along) + 8 * d;
  return std::llabs(at_along - lo * d) >= room && std::llabs(at_along - hi * d) >= room;
}

// The algorithm on the design grid: the steps taken, the outcome, and whether every crossing
// kept its room.
struct Clipped {
  int steps = 0;
  bool accepted = false, clear = true;
};

Clipped clip(const DesignSegment& s) {
  Exact p1{s.a.x, s.a.y, 1}, p2{s.b.x, s.b.y, 1};
  uint8_t c1 = code_of(p1), c2 = code_of(p2);
  Clipped r;
  while ((c1 != 0 || c2 != 0) && (c1 & c2) == 0) {
    ++r.steps;
    if (c1 == 0) {
      std::swap(p1, p2);
      std::swap(c1, c2);
    }
    // Every point is on the line, so each crossing is the line's, from the first endpoints.
    r.clear = crossing(s, static_cast<Edge>(lowest_bit(c1)), p1) && r.clear;
    c1 = code_of(p1);
  }
  r.accepted = c1 == 0 && c2 == 0;
  return r;
}

// The five cases a set holds, one segment each.
enum Case : int {
  kAcceptedAtOnce,
  kRejectedAtOnce,
  kRejectedAfterSteps,
  kAcceptedAfterSteps,  // two steps or more
  kManySteps,           // three or four, as the set's coin says
  kCases
};

bool holds(Case wanted, const Clipped& r, int many) {
  switch (wanted) {
    case kAcceptedAtOnce: return r.steps == 0 && r.accepted;
    case kRejectedAtOnce: return r.steps == 0 && !r.accepted;
    case kRejectedAfterSteps: return r.steps >= 1 && !r.accepted;
    case kAcceptedAfterSteps: return r.steps >= 2 && r.accepted;
    case kManySteps: return r.steps == many;
    case kCases: break;
  }
  return false;
}

// Segments drawn until one is of the case wanted, with room. A segment wholly inside is drawn
// there; the others from anywhere, each endpoint in one of the nine regions evenly.
DesignSegment of_case(Random& random, Case wanted, int many) {
  for (;;) {
    DesignSegment s;
    if (wanted == kAcceptedAtOnce) {
      s.a = in_region(random, kColumns[1], kRows[1]);
      s.b = in_region(random, kColumns[1], kRows[1]);
    } else {
      s.a = in_a_region(random);
      s.b = in_a_region(random);
    }
    // Short segments are hard to see on a small surface.
    if (std::abs(s.a.x - s.b.x) < 40 && std::abs(s.a.y - s.b.y) < 40) continue;
    const Clipped r = clip(s);
    if (r.clear && holds(wanted, r, many)) return s;
  }
}

}  // namespace

std::array<DesignSegment, 5> fresh_segments(uint32_t seed) {
  static_assert(kCases == 5, "a case for each segment of a set");
  Random random(seed);
  // The cases in the seed's order.
  std::array<Case, kCases> order = {kAcceptedAtOnce, kRejectedAtOnce, kRejectedAfterSteps,
                                    kAcceptedAfterSteps, kManySteps};
  for (int i = kCases - 1; i > 0; --i) std::swap(order[i], order[random.between(0, i)]);
  const int many = random.between(3, 4);
  std::array<DesignSegment, 5> set;
  for (int i = 0; i < kCases; ++i) set[i] = of_case(random, order[i], many);
  return set;
}

}  // namespace lesson
