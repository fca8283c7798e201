// The set-up: scale factors, window bounds, the scaled scenario, the background drawing, and the
// drawing of one segment.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "graph.h"
#include "program.h"

namespace {

struct SurfaceCase {
  int width, height;
  int16_t kf, kb, ka, kj;
  TPONT scaled[5][2];
};

// 241 x 181 gives factors exact in binary (0.375), so the bounds are true ties: 37.5 -> 38,
// 131.25 -> 131, 187.5 -> 188.
const SurfaceCase kSurfaces[] = {
    {640, 480, 100, 100, 349, 499,
     {{{328, 229}, {271, 221}}, {{81, 119}, {290, 139}}, {{91, 330}, {518, 250}},
      {{91, 91}, {518, 81}}, {{41, 408}, {568, 31}}}},
    {800, 600, 125, 125, 437, 624,
     {{{411, 286}, {338, 276}}, {{101, 149}, {362, 173}}, {{114, 413}, {648, 313}},
      {{114, 114}, {648, 101}}, {{51, 510}, {710, 39}}}},
    {1280, 1024, 213, 200, 746, 999,
     {{{657, 488}, {542, 471}}, {{162, 254}, {580, 296}}, {{182, 705}, {1037, 535}},
      {{182, 194}, {1037, 173}}, {{82, 872}, {1137, 66}}}},
    {241, 181, 38, 38, 131, 188,
     {{{123, 86}, {102, 83}}, {{30, 45}, {109, 52}}, {{34, 124}, {195, 94}},
      {{34, 34}, {195, 30}}, {{15, 153}, {213, 12}}}},
};

TEST(Inic, ScalesTheWindowAndTheScenarioToTheSurface) {
  for (const SurfaceCase& s : kSurfaces) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    run_inic(s.width, s.height);
    EXPECT_EQ(KF, s.kf);
    EXPECT_EQ(KB, s.kb);
    EXPECT_EQ(KA, s.ka);
    EXPECT_EQ(KJ, s.kj);
    for (int i = 1; i <= 5; ++i) {
      for (int j = 1; j <= 2; ++j) {
        EXPECT_EQ(SZ[i][j].X, s.scaled[i - 1][j - 1].X) << "segment " << i << " point " << j;
        EXPECT_EQ(SZ[i][j].Y, s.scaled[i - 1][j - 1].Y) << "segment " << i << " point " << j;
      }
    }
  }
}

// What the x87 makes of a coordinate on a surface whose largest coordinate is largest: the factor
// formed in extended precision and stored as a double, the product in extended precision.
int16_t x87_scaled(int16_t coordinate, int largest, int extent) {
  double factor = static_cast<long double>(largest) / extent;
  return static_cast<int16_t>(std::nearbyintl(static_cast<long double>(factor) * coordinate));
}

// Width and height are scaled apart, so surfaces one pixel high take every width and one pixel
// wide every height. Each surface costs drawing across it, so the sizes are dealt out among
// kShares tests that can run side by side: sizes share, share + kShares, ...
constexpr int kShares = 8;
class InicEverySize : public testing::TestWithParam<int> {};

TEST_P(InicEverySize, ScalesAsTheX87) {
  if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "no x87 here to compare with";
  for (int size = 1 + GetParam(); size <= 32767; size += kShares) {
    run_inic(size, 1);
    ASSERT_EQ(KB, x87_scaled(KB0, size - 1, MAXX0)) << "width " << size;
    ASSERT_EQ(KJ, x87_scaled(KJ0, size - 1, MAXX0)) << "width " << size;
    for (int i = 1; i <= 5; ++i) {
      for (int j = 1; j <= 2; ++j) {
        ASSERT_EQ(SZ[i][j].X, x87_scaled(DESIGN_SZ[i][j].X, size - 1, MAXX0)) << "width " << size;
      }
    }
    run_inic(1, size);
    ASSERT_EQ(KF, x87_scaled(KF0, size - 1, MAXY0)) << "height " << size;
    ASSERT_EQ(KA, x87_scaled(KA0, size - 1, MAXY0)) << "height " << size;
    for (int i = 1; i <= 5; ++i) {
      for (int j = 1; j <= 2; ++j) {
        ASSERT_EQ(SZ[i][j].Y, x87_scaled(DESIGN_SZ[i][j].Y, size - 1, MAXY0)) << "height " << size;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shares, InicEverySize, testing::Range(0, kShares));

TEST(Inic, RoundsHalfwayProductsToEven) {
  EXPECT_EQ(Round(2.5), 2);
  EXPECT_EQ(Round(3.5), 4);
  EXPECT_EQ(Round(-2.5), -2);
  EXPECT_EQ(Round(EXTENDED(0.5) + -0x1p-64), 0) << "below a half by less than a double can tell";
  EXPECT_EQ(Round(32767.4), 32767);
  EXPECT_EQ(Round(-32768.5), -32768);
}

TEST(Inic, OpensTheSurfaceThenDrawsGuideLinesAndTheWindowInOrder) {
  setenv("CSZUMRA_SURFACE", "640x480", 1);
  new_trace_lines();
  INIC();
  const std::vector<std::string> expected = {
      "DetectGraph",           "InitGraph 640 480",     "ClearDevice",
      "SetColor 2",            "SetLineStyle 1 0 1",    "Line 0 100 639 100",
      "Line 0 349 639 349",    "Line 100 0 100 479",    "Line 499 0 499 479",
      "SetLineStyle 0 0 3",    "Rectangle 100 100 499 349",
  };
  EXPECT_EQ(new_trace_lines(), expected);
}

TEST(Inic, GuideLinesAreDottedFromBorderToBorderAndTheWindowCoversThem) {
  run_inic(640, 480);
  for (int x = 0; x <= 639; ++x) {
    bool on_window = x >= 99 && x <= 500;  // the thick rectangle: its sides are 3 pixels across
    int expected = (on_window || x % 4 < 2) ? 2 : 0;
    ASSERT_EQ(GetPixel(x, 100), expected) << "x " << x << " on the top guide line";
  }
  for (int y = 0; y <= 479; ++y) {
    bool on_window = y >= 99 && y <= 350;
    ASSERT_EQ(GetPixel(100, y), (on_window || y % 4 < 2) ? 2 : 0) << "y " << y;
  }
}

TEST(Szakasz, DrawsTheMarkersThenTheThickLineAndCoversWhatLiesBeneath) {
  run_inic(640, 480);
  SZAKASZ({150, 200}, {300, 200}, KSZIN);
  EXPECT_EQ(new_trace_lines(), szakasz_calls({150, 200}, {300, 200}, KSZIN));
  SZAKASZ({150, 200}, {300, 200}, 14);
  SZAKASZ({200, 200}, {300, 200}, 5);  // a clipping step: a shorter piece in a new colour
  for (int y = 199; y <= 201; ++y) {
    EXPECT_EQ(GetPixel(170, y), 14) << "the part cut away keeps the old colour";
    EXPECT_EQ(GetPixel(250, y), 5) << "the new piece covers the old one";
  }
  EXPECT_EQ(GetPixel(145, 200), 14) << "the old endpoint's outer ring stays";
  EXPECT_EQ(GetPixel(195, 200), 5) << "the new endpoint's outer ring";
  EXPECT_EQ(GetPixel(150, 195), 14);
  EXPECT_EQ(GetPixel(150, 198), 14) << "inner ring";
  EXPECT_EQ(GetPixel(150, 204), 0) << "between the rings";
}

TEST(Szakasz, EqualEndpointsDrawOnePointWithBothMarkerPairs) {
  run_inic(640, 480);
  SZAKASZ({320, 240}, {320, 240}, 15);
  EXPECT_EQ(GetPixel(320, 240), 15);
  EXPECT_EQ(GetPixel(325, 240), 15);
  EXPECT_EQ(GetPixel(322, 240), 15);
  EXPECT_EQ(GetPixel(320, 241), 15) << "thick: the side pixels across a one-point line";
  EXPECT_EQ(GetPixel(320, 239), 15) << "thick: the side pixels across a one-point line";
  EXPECT_EQ(GetPixel(324, 240), 0);
}

TEST(Szakasz, IsClippedAtTheBorderOfTheSurface) {
  run_inic(640, 480);
  SZAKASZ({-10, 5}, {700, 5}, 14);
  EXPECT_EQ(GetPixel(0, 5), 14);
  EXPECT_EQ(GetPixel(639, 5), 14);
  SZAKASZ({0, 0}, {0, 0}, 3);
  EXPECT_EQ(GetPixel(0, 0), 3);
  EXPECT_EQ(GetPixel(5, 0), 3) << "the part of the ring on the surface";
}

}  // namespace
