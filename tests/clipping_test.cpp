// Region codes, the edge clippers, and whole stepwise clipping runs on a 640 x 480 surface
// (KF 100, KB 100, KA 349, KJ 499).
#include <gtest/gtest.h>

#include "program.h"

namespace {

// Sets the four edges by hand, so that region codes and edge clippers can be tested without
// run_inic. Y grows downward: KF is the top edge and KA the bottom one.
void window_640x480() {
  KF = 100;
  KB = 100;
  KA = 349;
  KJ = 499;
}

// A point on an edge counts as inside, so (499, 349) has code 0 while (500, 350) has 2 + 4 = 6.
TEST(Vegpontkod, ClassifiesPointsByStrictComparisonsWithTheEdges) {
  window_640x480();
  const struct {
    TPONT p;
    TKOD code;
  } cases[] = {
      {{100, 100}, 0}, {{499, 349}, 0}, {{300, 200}, 0}, {{100, 349}, 0}, {{300, 99}, 1},
      {{500, 200}, 2}, {{300, 350}, 4}, {{99, 200}, 8},  {{91, 91}, 9},   {{518, 81}, 3},
      {{41, 408}, 12}, {{500, 350}, 6}, {{-32768, -32768}, 9}, {{32767, 32767}, 6},
  };
  for (const auto& c : cases) {
    // No case expects 255, so a code left unwritten, or one with bits merely added to it, fails
    // even where 0 is expected.
    TKOD code = 255;
    VEGPONTKOD(code, c.p);
    EXPECT_EQ(code, c.code) << "(" << c.p.X << ", " << c.p.Y << ")";
  }
}

using Clipper = void (*)(int16_t&, int16_t&, int16_t&, int16_t&);

// For BALZUMRA from (91, 330) towards (518, 250), y = 330 + (100 - 91) * (250 - 330) / (518 - 91)
// = 328.3, so the point lands on (100, 328).
TEST(EdgeClippers, MoveTheFirstPointAlongTheSegmentOntoTheirEdge) {
  const struct {
    const char* name;
    Clipper clip;
    int16_t kf;  // the top edge, for the tie cases
    TPONT from, other, to;
  } cases[] = {
      {"FELSOZUMRA", FELSOZUMRA, 100, {450, 50}, {600, 200}, {500, 100}},
      {"BALZUMRA", BALZUMRA, 100, {91, 330}, {518, 250}, {100, 328}},
      {"JOBBZUMRA", JOBBZUMRA, 100, {518, 250}, {100, 328}, {499, 254}},
      {"ALSOZUMRA", ALSOZUMRA, 100, {41, 408}, {568, 31}, {123, 349}},
      {"FELSOZUMRA", FELSOZUMRA, 100, {568, 31}, {123, 349}, {471, 100}},
      // The quotient is never rounded before the product: 1/2 * 1 + 0 = 0.5, a tie, to 0.
      {"FELSOZUMRA tie down", FELSOZUMRA, 1, {0, 0}, {1, 2}, {0, 1}},
      {"FELSOZUMRA tie up", FELSOZUMRA, 1, {0, 0}, {3, 2}, {2, 1}},
  };
  for (const auto& c : cases) {
    window_640x480();
    // Must follow window_640x480(), which puts KF back to 100. With KF = 1 the two tie rows give x
    // = 0.5 and 1.5; only rounding ties to even yields both 0 and 2.
    KF = c.kf;
    TPONT p1 = c.from, p2 = c.other;
    c.clip(p1.X, p1.Y, p2.X, p2.Y);
    EXPECT_EQ(p1.X, c.to.X) << c.name;
    EXPECT_EQ(p1.Y, c.to.Y) << c.name;
    EXPECT_EQ(p2.X, c.other.X) << c.name << ": the other endpoint is only read";
    EXPECT_EQ(p2.Y, c.other.Y) << c.name << ": the other endpoint is only read";
  }
}

using Piece = Drawn::Piece;

struct ClipRun {
  const char* name;
  TPONT p1, p2;
  // The moved point comes first in a step's piece. A run rejected after a step has no white piece,
  // and one rejected at once has none at all.
  std::vector<Piece> pieces;  // the steps in their colours, then the accepted piece in white
  // One wait for each step and none after the white piece: "three steps" has four pieces but three
  // waits.
  int key_waits;              // in CSZUMRA alone; the pass adds two
};

// The five scenario segments, then the cases around them.
const ClipRun kRuns[] = {
    {"1: inside", {328, 229}, {271, 221}, {{15, {328, 229}, {271, 221}}}, 0},
    {"2: left", {81, 119}, {290, 139},
     {{14, {100, 121}, {290, 139}}, {15, {100, 121}, {290, 139}}}, 1},
    {"3: across", {91, 330}, {518, 250},
     {{14, {100, 328}, {518, 250}}, {5, {499, 254}, {100, 328}}, {15, {499, 254}, {100, 328}}},
     2},
    {"4: above, rejected at once", {91, 91}, {518, 81}, {}, 0},
    {"5: bottom before left, top before right", {41, 408}, {568, 31},
     {{14, {123, 349}, {568, 31}}, {5, {471, 100}, {123, 349}}, {15, {471, 100}, {123, 349}}},
     2},
    {"inside then outside: swapped first", {300, 200}, {600, 200},
     {{14, {499, 200}, {300, 200}}, {15, {499, 200}, {300, 200}}}, 1},
    {"passes a corner outside", {450, 50}, {600, 200}, {{14, {500, 100}, {600, 200}}}, 1},
    {"a point on an edge is inside", {100, 200}, {300, 200}, {{15, {100, 200}, {300, 200}}}, 0},
    {"three steps", {540, 80}, {120, 450},
     {{14, {517, 100}, {120, 450}},
      {5, {499, 116}, {120, 450}},
      {3, {235, 349}, {499, 116}},
      {15, {235, 349}, {499, 116}}},
     3},
    {"four steps", {70, 360}, {620, 90},
     {{14, {92, 349}, {620, 90}},
      {5, {100, 345}, {620, 90}},
      {3, {600, 100}, {100, 345}},
      {1, {499, 149}, {100, 345}},
      {15, {499, 149}, {100, 345}}},
     4},
};

TEST(Cszumra, DrawsEveryStepInItsColourAndWaitsAfterEach) {
  run_inic(640, 480);
  for (const ClipRun& run : kRuns) {
    // Copies, because CSZUMRA moves and swaps the points it is given.
    TPONT p1 = run.p1, p2 = run.p2;
    CSZUMRA(p1, p2);
    Drawn drawn = parse_drawing(new_trace_lines());
    EXPECT_EQ(drawn.pieces, run.pieces) << run.name;
    EXPECT_EQ(drawn.key_waits, run.key_waits) << run.name;
    // A run rejected at once has no last piece to compare with. In "3: across" the caller ends
    // with p1 = (499, 254), which came from the original p2.
    if (!run.pieces.empty()) {
      const Piece& last = run.pieces.back();
      EXPECT_EQ(p1.X, last.p1.X) << run.name << ": the caller sees the moved points";
      EXPECT_EQ(p2.Y, last.p2.Y) << run.name << ": the caller sees the moved points";
    }
  }
}

// Compares the raw trace, so an extra, missing or reordered call fails here even if the parsed
// pieces would agree. The key wait must fall between the step in colour 14 and the same piece in
// white.
TEST(Cszumra, DrawsEachPieceWithTheFullSzakasz) {
  run_inic(640, 480);
  TPONT p1 = {81, 119}, p2 = {290, 139};
  CSZUMRA(p1, p2);
  std::vector<std::string> expected = szakasz_calls({100, 121}, {290, 139}, 14);
  expected.push_back("ReadKey 32");
  for (const std::string& call : szakasz_calls({100, 121}, {290, 139}, 15)) {
    expected.push_back(call);
  }
  EXPECT_EQ(new_trace_lines(), expected);
}

}  // namespace
