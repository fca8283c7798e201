// history_test.cpp - the stages kept for looking back: every stage shown again exactly, as the
// history's own picture and its reduced one; forward again to the live surface; its memory
// within one byte per pixel (for the whole demonstration: tests/history_run_test.cpp). (What a
// window or a page paints from it is the view's, tests/view_test.cpp.)
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/history.h"
#include "core/palette.h"
#include "core/raster.h"
#include "core/reduce.h"
#include "shown.h"

namespace graph {
namespace {

// '.' for colour 0, a hex digit for the others.
std::string drawing(const Bitmap& b) {
  std::string s = "\n";
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      uint8_t c = b.pixels[static_cast<size_t>(y) * b.width + x];
      s += c == 0 ? '.' : "0123456789abcdef"[c];
    }
    s += '\n';
  }
  return s;
}

const LineStyle kSolid{};

// Three stages on a 7 x 5 surface (odd: one packed byte holds the end of a row and the start of
// the next), back to the first, on past the newest to the live surface, which shows a fourth
// drawing made after the third wait. A surface this small gets more than a byte a pixel: its
// bookkeeping alone would take more.
TEST(History, EveryStageIsShownAgainExactlyAndForwardReturnsToTheLiveSurface) {
  Shown s(7, 5, 4096);
  s.draw([](Bitmap& b) { return draw_rectangle(b, 0, 0, 6, 4, 2, kSolid); });
  s.wait();
  s.draw([](Bitmap& b) { return draw_line(b, 1, 2, 5, 2, 4, kSolid); });
  s.wait();
  s.draw([](Bitmap& b) { return draw_line(b, 3, 0, 3, 4, 14, kSolid); });
  s.wait();
  s.draw([](Bitmap& b) { return draw_line(b, 6, 0, 6, 4, 15, kSolid); });
  const char* const stage[] = {nullptr, R"(
2222222
2.....2
2.....2
2.....2
2222222
)", R"(
2222222
2.....2
2444442
2.....2
2222222
)", R"(
222e222
2..e..2
244e442
2..e..2
222e222
)"};
  EXPECT_EQ(s.history.newest(), 3);
  EXPECT_EQ(s.history.oldest(), 1);

  struct Move {
    bool (History::*move)();
    bool moves;
    int shown;
    bool back;
  };
  const Move moves[] = {
      {&History::back, true, 2, true},   {&History::back, true, 1, true},
      {&History::back, false, 1, true},  {&History::forward, true, 2, true},
      {&History::forward, true, 3, false}, {&History::forward, false, 3, false},
      {&History::back, true, 2, true},   {&History::live, true, 3, false},
      {&History::live, false, 3, false},
  };
  for (const Move& m : moves) {
    EXPECT_EQ(s.look(m.move), m.moves);
    ASSERT_EQ(s.history.shown(), m.shown);
    EXPECT_EQ(s.history.looking_back(), m.back);
    // Live, its copy is the newest stage.
    EXPECT_EQ(drawing(s.shown_stage()), stage[m.back ? m.shown : 3]) << "stage " << m.shown;
  }
  EXPECT_EQ(drawing(s.live), R"(
222e22f
2..e..f
244e44f
2..e..f
222e22f
)");
}

// Random drawings, waits and moves, drawing and recording while looking back included: the
// history's copy (and its reduced picture) is always the shown stage. Odd seeds keep to one byte
// a pixel, so that old stages are dropped, the shown one among them.
TEST(History, RandomRunsAlwaysShowTheStageOrTheLiveSurface) {
  for (int seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(static_cast<unsigned>(seed));
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int w = 17 + pick(40), h = 9 + pick(40);
    Shown s(w, h, seed % 2 ? 0 : 1 << 16);
    for (int op = 0; op < 300; ++op) {
      switch (pick(8)) {
        case 0:
        case 1: {
          s.draw_random_line(pick);
          break;
        }
        case 2: {
          int x = pick(w), y = pick(h), r = pick(8);
          uint8_t c = static_cast<uint8_t>(pick(16));
          s.draw([&](Bitmap& b) { return draw_circle(b, x, y, r, c); });
          break;
        }
        case 3:
          s.wait();
          break;
        case 4:
        case 5:
          s.look(&History::back);
          break;
        case 6:
          s.look(&History::forward);
          break;
        case 7:
          if (pick(4) == 0) s.look(&History::live);
          break;
      }
      if (s.history.looking_back()) {
        ASSERT_EQ(drawing(s.shown_stage()), drawing(s.expected())) << "after operation " << op;
        // Shown smaller, the stage's reduced picture is the reduced picture of that stage.
        const int rw = 1 + pick(w), rh = 1 + pick(h);
        std::vector<uint32_t> from_history(static_cast<size_t>(rw) * rh), from_stage = from_history;
        reduce_to_argb(s.history, rw, rh, Rect{0, 0, rw, rh}, from_history.data(), rw * 4);
        reduce_to_argb(s.expected(), rw, rh, Rect{0, 0, rw, rh}, from_stage.data(), rw * 4);
        ASSERT_EQ(from_history, from_stage) << rw << "x" << rh << " after operation " << op;
      }
    }
    EXPECT_LE(s.history.bytes(), s.history.budget());
    if (seed % 2) {
      EXPECT_GT(s.history.oldest(), 1);
    }
  }
}

// A program that repaints a third of the surface at every step, then one that draws a little at
// every step: the history drops its oldest stages, only as many as it must, and never goes past
// one byte per pixel; the stages it keeps are still exact.
TEST(History, RecordsTooLargeForTheBudgetDropTheOldestStages) {
  const int w = 64, h = 48;
  Shown s(w, h);
  for (int step = 1; step <= 12; ++step) {
    uint8_t c = static_cast<uint8_t>(step % 15 + 1);
    s.draw([&](Bitmap& b) {
      for (int y = 0; y < h / 3; ++y) draw_line(b, 0, y, w - 1, y, c, kSolid);
      return Rect{0, 0, w, h / 3};
    });
    s.wait();
    ASSERT_LE(s.history.bytes(), s.history.budget()) << "stage " << step;
    if (step > 1) {
      ASSERT_LT(s.history.oldest(), s.history.newest()) << "stage " << step;
    }
  }
  EXPECT_GT(s.history.oldest(), 1);
  // Then many small steps: a full history makes room for each by dropping the oldest alone.
  for (int step = 1; step <= 200; ++step) {
    uint8_t c = static_cast<uint8_t>(step % 15 + 1);
    int y = h / 3 + step % (h - h / 3);
    s.draw([&](Bitmap& b) { return draw_line(b, 5, y, 12, y, c, kSolid); });
    s.wait();
    ASSERT_LE(s.history.bytes(), s.history.budget()) << "small step " << step;
    if (step > 60) {
      ASSERT_GE(s.history.newest() - s.history.oldest(), 15) << "small step " << step;
    }
  }
  while (s.look(&History::back)) {
    EXPECT_EQ(drawing(s.shown_stage()), drawing(s.expected()));
  }
  EXPECT_EQ(s.history.shown(), s.history.oldest());
}

TEST(History, NothingIsKeptForASurfaceNothingShowsOrOneTooNarrowToHoldIt) {
  History never_reset;
  EXPECT_FALSE(never_reset.active());
  EXPECT_EQ(never_reset.bytes(), 0u);
  EXPECT_FALSE(never_reset.back());
  Shown narrow(1, 200);  // its bands alone take more than 200 bytes
  EXPECT_FALSE(narrow.history.active());
  narrow.wait();
  EXPECT_EQ(narrow.history.newest(), 0);
  EXPECT_FALSE(narrow.history.back());
}

}  // namespace
}  // namespace graph
