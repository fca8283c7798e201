// dirty_test.cpp - the dirty bands: every pixel a primitive sets lies in what they hand over, and
// what they hand over stays close to what was drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/dirty.h"
#include "core/raster.h"

namespace graph {

// For the parameter in a failing case's name.
void PrintTo(const LineStyle& s, std::ostream* os) {
  *os << (s.dotted ? "dotted" : "solid") << (s.thick ? " thick" : " thin");
}

namespace {

// Odd sizes, so the last band is a partial one.
constexpr int kW = 203, kH = 150;

bool inside(const std::vector<Rect>& rects, int x, int y) {
  for (const Rect& r : rects) {
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  }
  return false;
}

std::string describe(const std::vector<Rect>& rects) {
  std::ostringstream s;
  for (const Rect& r : rects) s << " (" << r.x << ", " << r.y << ") " << r.w << "x" << r.h;
  return s.str();
}

// Every set pixel of b lies in the rectangles, and every rectangle lies in b; the escaped
// pixels and the rectangles are listed when not.
::testing::AssertionResult covers(const std::vector<Rect>& rects, const Bitmap& b) {
  for (const Rect& r : rects) {
    if (r.empty() || r.x < 0 || r.y < 0 || r.x + r.w > b.width || r.y + r.h > b.height) {
      return ::testing::AssertionFailure() << "a rectangle outside the surface:" << describe(rects);
    }
  }
  std::ostringstream missed;
  int n = 0;
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      if (get_pixel(b, x, y) != 0 && !inside(rects, x, y) && n++ < 10) {
        missed << " (" << x << ", " << y << ")";
      }
    }
  }
  if (n == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << n << " drawn pixels outside the marks:" << missed.str()
                                       << "\nmarks:" << describe(rects);
}

int64_t area(const std::vector<Rect>& rects) {
  int64_t a = 0;
  for (const Rect& r : rects) a += static_cast<int64_t>(r.w) * r.h;
  return a;
}

struct LineCase {
  int x1, y1, x2, y2;
};

// Every direction and the awkward ones: axis-parallel, 45 degrees, nearly flat and nearly steep,
// single points, lines along and across band edges, ends far off the surface.
const LineCase kLines[] = {
    {10, 10, 190, 140},    {190, 140, 10, 10},      {10, 140, 190, 10},   {0, 0, 202, 149},
    {202, 0, 0, 149},      {5, 31, 200, 31},        {5, 32, 200, 32},     {100, 0, 100, 149},
    {0, 20, 202, 21},      {0, 21, 202, 20},        {30, 0, 31, 149},     {31, 0, 30, 149},
    {50, 50, 50, 50},      {0, 0, 0, 0},            {202, 149, 202, 149}, {20, 20, 120, 120},
    {120, 20, 20, 120},    {-500, -300, 700, 450},  {700, -40, -90, 300}, {-32768, 75, 32767, 76},
    {101, -32768, 99, 32767}, {-32768, -32768, 32767, 32767}, {-50, 160, 250, 160},
    {-10, -10, -1, -1},    {210, 20, 300, 90},      {180, 60, 260, 70},   {3, 63, 197, 64},
};

class DirtyLines : public ::testing::TestWithParam<LineStyle> {};

TEST_P(DirtyLines, EveryDrawnPixelLiesInTheMarks) {
  const LineStyle style = GetParam();
  for (const LineCase& l : kLines) {
    SCOPED_TRACE("line (" + std::to_string(l.x1) + ", " + std::to_string(l.y1) + ") - (" +
                 std::to_string(l.x2) + ", " + std::to_string(l.y2) + ")");
    Bitmap b = make_bitmap(kW, kH);
    DirtyBands d;
    d.reset(kW, kH);
    draw_line(b, l.x1, l.y1, l.x2, l.y2, 4, style);
    d.mark_line(l.x1, l.y1, l.x2, l.y2, style.thick);
    std::vector<Rect> rects;
    d.take(rects);
    EXPECT_TRUE(covers(rects, b));
  }
}

TEST_P(DirtyLines, ManyRandomLinesAndRectanglesTogetherAreCovered) {
  const LineStyle style = GetParam();
  std::mt19937 rng(2718);
  auto coord = [&](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
  Bitmap b = make_bitmap(kW, kH);
  DirtyBands d;
  d.reset(kW, kH);
  for (int i = 0; i < 300; ++i) {
    int x1 = coord(-60, kW + 60), y1 = coord(-60, kH + 60);
    int x2 = coord(-60, kW + 60), y2 = coord(-60, kH + 60);
    if (i % 5 == 0) {  // as the interface marks a rectangle: its four sides
      draw_rectangle(b, x1, y1, x2, y2, 5, style);
      d.mark_line(x1, y1, x2, y1, style.thick);
      d.mark_line(x2, y1, x2, y2, style.thick);
      d.mark_line(x2, y2, x1, y2, style.thick);
      d.mark_line(x1, y2, x1, y1, style.thick);
    } else {
      draw_line(b, x1, y1, x2, y2, 4, style);
      d.mark_line(x1, y1, x2, y2, style.thick);
    }
    if (i % 50 == 49) {  // handed over now and then, as the window takes them between draws
      std::vector<Rect> rects;
      d.take(rects);
      ASSERT_TRUE(covers(rects, b)) << "after line " << i;
      b = make_bitmap(kW, kH);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, DirtyLines,
                         ::testing::Values(LineStyle{false, false}, LineStyle{false, true},
                                           LineStyle{true, false}, LineStyle{true, true}),
                         [](const auto& info) {
                           return std::string(info.param.dotted ? "Dotted" : "Solid") +
                                  (info.param.thick ? "Thick" : "Thin");
                         });

TEST(DirtyBands, LongLinesMarkANarrowStripNotTheirBoundingBox) {
  constexpr int w = 1920, h = 1080;
  struct Case {
    LineCase line;
    bool thick;
    double at_most;  // share of the surface
  } const cases[] = {
      {{0, 0, w - 1, h - 1}, true, 0.05},      // corner to corner
      {{w - 1, 0, 0, h - 1}, false, 0.05},
      {{123, 920, 1709, 70}, true, 0.05},      // the demonstration's longest diagonal, scaled
      {{0, 500, w - 1, 500}, true, 5.0 * w / (double(w) * h)},  // a row: its rows and two more
      {{700, 0, 700, h - 1}, false, 3.0 * h / (double(w) * h)}, // a column and its neighbours
  };
  for (const Case& c : cases) {
    DirtyBands d;
    d.reset(w, h);
    d.mark_line(c.line.x1, c.line.y1, c.line.x2, c.line.y2, c.thick);
    std::vector<Rect> rects;
    d.take(rects);
    double share = static_cast<double>(area(rects)) / (double(w) * h);
    EXPECT_LE(share, c.at_most) << "line (" << c.line.x1 << ", " << c.line.y1 << ") - ("
                                << c.line.x2 << ", " << c.line.y2 << "):" << describe(rects);
  }
}

TEST(DirtyBands, AMarkedRectangleComesBackClippedAndWhole) {
  struct Case {
    Rect marked, expected;
  } const cases[] = {
      {{10, 5, 50, 20}, {10, 5, 50, 20}},          // inside one band
      {{10, 20, 50, 100}, {10, 20, 50, 100}},      // across four bands: merged into one
      {{-30, -30, 100, 100}, {0, 0, 70, 70}},      // over the top-left corner
      {{150, 140, 100, 100}, {150, 140, 53, 10}},  // over the bottom-right corner
      {{0, 0, kW, kH}, {0, 0, kW, kH}},            // the whole surface, as ClearDevice marks it
  };
  for (const Case& c : cases) {
    DirtyBands d;
    d.reset(kW, kH);
    d.mark(c.marked);
    std::vector<Rect> rects;
    d.take(rects);
    ASSERT_EQ(rects.size(), 1u) << describe(rects);
    EXPECT_EQ(describe(rects), describe({c.expected}));
  }
}

TEST(DirtyBands, NothingIsHandedOverTwiceAndNothingComesFromOutside) {
  DirtyBands d;
  d.reset(kW, kH);
  EXPECT_TRUE(d.empty());
  d.mark(Rect{-50, -50, 40, 40});
  d.mark(Rect{20, 20, 0, 10});
  d.mark_line(-100, 10, -5, 100, true);
  d.mark_line(300, 10, 260, 140, false);
  EXPECT_TRUE(d.empty());

  d.mark_line(10, 10, 100, 100, false);
  EXPECT_FALSE(d.empty());
  std::vector<Rect> rects;
  d.take(rects);
  EXPECT_FALSE(rects.empty());
  EXPECT_TRUE(d.empty());
  d.take(rects);
  EXPECT_TRUE(rects.empty()) << describe(rects);
}

TEST(DirtyBands, UnsizedBandsKeepNothing) {
  DirtyBands d;  // as the headless backend leaves them
  d.mark(Rect{0, 0, 100, 100});
  d.mark_line(0, 0, 100, 100, true);
  EXPECT_TRUE(d.empty());
  std::vector<Rect> rects;
  d.take(rects);
  EXPECT_TRUE(rects.empty());
}

}  // namespace
}  // namespace graph
