// facts.h - what the demonstration knows at one key wait, as data.
//
// The program hands the layer one Facts before each ReadKey (graph/stage_words.h). The words of
// every language, the captions and the practice questions are all made from these, never from a
// second run of the algorithm: the codes, the edge, the swap and the new point are the ones the
// program computed. Pure data: no text, no allocation.
#pragma once

#include <cstdint>

namespace lesson {

struct Point {
  int x = 0, y = 0;
};

// The clip window in surface pixels: KF, KB, KA, KJ. Closed: a point on an edge is inside.
struct Window {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// Region-code bits, from the lowest: the region beyond the edge of the same name.
enum Edge : uint8_t { kTop = 1, kRight = 2, kBottom = 4, kLeft = 8 };

enum class Stage : uint8_t {
  kSegment,  // a segment drawn whole in red
  kStep,     // a clipping step: one endpoint moved onto one edge, the piece drawn again
  kResult,   // the clipping is over: accepted (drawn in white) or rejected (nothing more)
};

// How a crossing rounds to its whole number: exactly onto it, from exactly halfway (to the even
// one), or from between. The program tells it from its own arithmetic, since a double may show a
// value that is a hair off halfway as halfway.
enum class Rounding : uint8_t { kBetween, kWhole, kHalfway };

struct Facts {
  Stage stage = Stage::kSegment;
  int segment = 0, segments = 0;  // this is segment `segment` of `segments`, from 1
  bool drawn = false;  // the student drew it: `segments` are the ones drawn so far, and the
                       // next may follow
  bool drawing_follows = false;  // the student draws segments after the table's (--draw): no
                                 // segment is the run's last
  Window window;
  Point p1, p2;                // the endpoints as this wait shows them (P1 the one moved last)
  uint8_t c1 = 0, c2 = 0;      // their region codes, as the program computed them
  uint8_t colour = 0;          // the colour drawn at this wait: red, a step's, white; 0 none
  // kStep: step `step` (1..4); kResult: the steps taken.
  int step = 0;
  // kStep: what the step did, from the stage before it.
  bool swapped = false;        // P1 was inside, so the endpoints changed places first
  Point from;                  // the moved endpoint before the move
  uint8_t from_code = 0;       // and its code then
  Edge edge = kTop;            // the edge it was moved onto
  // kStep: how the crossing was computed, for the words that show it.
  double crossing = 0;         // the moved coordinate before rounding, as the program computed it
  bool first_choice = false;   // the run's first step from a point beyond two edges
  bool moved_before = false;   // an earlier step of this segment moved an endpoint already
  int original_crossing = 0;   // the crossing, rounded, from the segment's first endpoints
  Point first1, first2;        // the segment as drawn in red (kStep and kResult)
  Rounding rounding = Rounding::kBetween;  // kStep: how crossing rounds to the point's coordinate
};

}  // namespace lesson
