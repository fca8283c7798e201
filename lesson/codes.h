// codes.h - what region codes decide, each rule once: the edge a clipping step takes from the
// moving endpoint's code, and what the two endpoints' codes make of a segment. The explanation,
// the words and practice all ask these; the program's CSZUMRA makes the same decisions in the
// algorithm's own words, its loop and its chain of tests, for the student to read.
#pragma once

#include <cstdint>

namespace lesson {

// What the codes of a segment's two endpoints decide: accepted at once when both are 0,
// rejected at once when they share a bit (both endpoints lie beyond the same edge), else
// clipped. Once the clipping's loop is over, accepted or rejected. The numbers are also the
// answers practice reads (practice.h).
enum Choice : int { kAccepted = 1, kRejected = 2, kClipped = 3 };

constexpr Choice decision(uint8_t c1, uint8_t c2) {
  if (c1 == 0 && c2 == 0) return kAccepted;
  if ((c1 & c2) != 0) return kRejected;
  return kClipped;
}

// The lowest set bit of a code (0 for 0): the edge a step moves the endpoint onto, one edge a
// step, in the order 1 top, 2 right, 4 bottom, 8 left, even when the code has two bits.
constexpr uint8_t lowest_bit(uint8_t code) { return static_cast<uint8_t>(code & -code); }

}  // namespace lesson
