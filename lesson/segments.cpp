// segments.cpp - the practice seed's segments: a fixed 64-bit generator and the nine regions.
#include "segments.h"

#include <cstdlib>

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

// The design window x 100..500, y 100..350 (edges inside) cuts each axis in three bands.
struct Band {
  int lo, hi;
};
constexpr Band kColumns[3] = {{0, 99}, {100, 500}, {501, 639}};
constexpr Band kRows[3] = {{0, 99}, {100, 350}, {351, 479}};

Point in_a_region(Random& random) {
  const Band& column = kColumns[random.between(0, 2)];
  const Band& row = kRows[random.between(0, 2)];
  return {random.between(column.lo, column.hi), random.between(row.lo, row.hi)};
}

}  // namespace

std::array<DesignSegment, 5> fresh_segments(uint32_t seed) {
  Random random(seed);
  std::array<DesignSegment, 5> set;
  for (DesignSegment& s : set) {
    // Short segments are hard to see on a small surface: drawn again until long enough.
    do {
      s.a = in_a_region(random);
      s.b = in_a_region(random);
    } while (std::abs(s.a.x - s.b.x) < 40 && std::abs(s.a.y - s.b.y) < 40);
  }
  return set;
}

}  // namespace lesson
