// segments.h - five fresh segments from a practice seed, in place of the built-in five.
//
// In design coordinates on the 640 x 480 grid, so that the program scales them to the surface as
// it scales its own: one seed gives one set on every surface size and every platform (the
// generator is integers only). Every set holds each of the five ways a segment meets the
// algorithm, in an order of the seed's: accepted at once; rejected at once; rejected after a
// step or more; accepted after two steps or more; three or four steps. Each holds on every
// surface from 320 x 240 up, where the program's own rounding could otherwise move a point
// across an edge; a smaller surface keeps what its rounding leaves.
#pragma once

#include <array>
#include <cstdint>

#include "facts.h"

namespace lesson {

// The seeds a teacher may give: 1 stands for the built-in run, 0 for no practice.
constexpr uint32_t kFirstSeed = 2, kLastSeed = 999999999;
// The set practice's words name when the segments are a teacher's own (CSZUMRA_SEGMENTS): no
// seed's.
constexpr uint32_t kGivenSet = 0;

struct DesignSegment {
  Point a, b;
};

// The five segments of a seed from kFirstSeed to kLastSeed: every coordinate within the design
// grid (x 0..639, y 0..479), the endpoints at least 40 apart in x or in y.
std::array<DesignSegment, 5> fresh_segments(uint32_t seed);

}  // namespace lesson
