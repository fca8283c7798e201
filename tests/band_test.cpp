// The window's words band laid out with letters of a known width (each character, a UTF-8
// sequence counted once, px / 2 wide; lines px * 6 / 5 apart): its side and letter size at the
// window sizes users have, the picture's area beside it, lines that fit, no word lost or split
// but one longer than a line, and words too many for the band cut with "…".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/band.h"

namespace {

using graph::BandFrame;
using graph::BandSide;
using graph::Rect;

size_t characters(const std::string& s) {
  size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

graph::TextMeasure letters() {
  graph::TextMeasure m;
  m.width = [](int px, const std::string& s) { return static_cast<int>(characters(s)) * px / 2; };
  m.line_skip = [](int px) { return px * 6 / 5; };
  return m;
}

// A stage's words as long as the longest the program says (322 characters), and its line.
const std::string kWords =
    "Segment 3 of 5, step 2: P1 is inside, so the endpoints change places. P1 (518, 250), code 2 "
    "(0010), is right of the window: by bit 2 it moves along the segment onto the right edge, to "
    "(499, 254), code 0 (0000). P2 (100, 328), code 0 (0000), stays. The piece (499, 254)–(100, "
    "328) is drawn in magenta, and so on to the end.";
const std::string kLine = "Looking back: stage 3 of 9. Ctrl+→ for later; a key goes on.";

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) {
    if (l.empty()) continue;
    if (!all.empty()) all += ' ';
    all += l;
  }
  return all;
}

TEST(Band, ItsSideAndLetterSizeFollowTheWindow) {
  const struct {
    int w, h;
    BandSide side;
    int px;
  } cases[] = {
      {640, 480, BandSide::kBelow, 16},   {800, 600, BandSide::kBelow, 20},
      {1366, 715, BandSide::kRight, 23},  {1920, 1031, BandSide::kRight, 34},
      {1280, 1024, BandSide::kBelow, 32}, {3840, 2100, BandSide::kRight, 70},
      {3840, 2160, BandSide::kRight, 72}, {7680, 4320, BandSide::kRight, 144},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const BandFrame f = graph::band_frame(c.w, c.h, 0, 0, letters());
    EXPECT_EQ(f.side, c.side);
    EXPECT_EQ(f.font_px, c.px);
    EXPECT_GE(f.font_px * 50, c.h) << "at least 2 % of the window's height, however large";
    // The band and the picture share the inside between them, and neither is empty.
    EXPECT_FALSE(f.band.empty());
    EXPECT_FALSE(f.picture.empty());
    if (c.side == BandSide::kRight) {
      EXPECT_EQ(f.picture.w + f.band.w, c.w);
      EXPECT_EQ(f.band.x, f.picture.w);
      EXPECT_EQ(f.band.h, c.h);
      EXPECT_EQ(f.picture.h, c.h);
    } else {
      EXPECT_EQ(f.picture.h + f.band.h, c.h);
      EXPECT_EQ(f.band.y, f.picture.h);
      EXPECT_EQ(f.band.w, c.w);
    }
    // The picture keeps at least half, and the longest words fit whole at the band's size.
    EXPECT_GE(int64_t{f.picture.w} * f.picture.h * 2, int64_t{c.w} * c.h);
    const graph::BandText t = graph::band_lines(f, {kLine, kWords}, letters());
    EXPECT_TRUE(t.whole);
    EXPECT_EQ(t.font_px, c.px);
  }
}

// Where the platform says the screen's readable size (Windows, by its dots an inch), the letters
// start from that or a thirtieth of the height, whichever is larger, and are set smaller only as
// far as the band needs to keep to half of the inside.
TEST(Band, TheScreensReadableSizeIsTheLeast) {
  const struct {
    int w, h, readable, px;
  } cases[] = {
      {1024, 749, 16, 24}, {1024, 749, 32, 29}, {1920, 1031, 32, 34}, {1920, 1031, 40, 40},
      {640, 480, 24, 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at least " +
                 std::to_string(c.readable));
    graph::TextMeasure m = letters();
    m.readable_px = c.readable;
    const BandFrame f = graph::band_frame(c.w, c.h, 0, 0, m);
    EXPECT_EQ(f.font_px, c.px);
    EXPECT_TRUE(graph::band_lines(f, {kLine, kWords}, m).whole);
  }
}

TEST(Band, AKnownSurfaceGoesWhereItIsShownLarger) {
  const struct {
    int w, h, width, height;
    BandSide side;
  } cases[] = {
      {1366, 715, 32767, 1, BandSide::kBelow},  // a line: under it, as wide as the window
      {640, 480, 1, 32767, BandSide::kRight},   // a column: beside it, as high as the window
      {1366, 715, 4000, 3000, BandSide::kRight},
      {1366, 715, 1025, 715, BandSide::kRight},  // the surface a maximized window chose
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(graph::band_frame(c.w, c.h, c.width, c.height, letters()).side, c.side);
  }
  // The surface chosen for a window's picture area is shown 1:1 there.
  const BandFrame chosen = graph::band_frame(1366, 715, 0, 0, letters());
  const BandFrame again =
      graph::band_frame(1366, 715, chosen.picture.w, chosen.picture.h, letters());
  EXPECT_EQ(again.picture.w, chosen.picture.w);
  EXPECT_EQ(again.picture.h, chosen.picture.h);
}

TEST(Band, LinesFitAndKeepEveryWordWhole) {
  for (int width : {40, 80, 200, 333, 1000}) {
    SCOPED_TRACE("width " + std::to_string(width));
    const std::vector<std::string> lines = graph::wrap(kWords, width, 16, letters());
    for (const std::string& l : lines) {
      EXPECT_LE(letters().width(16, l), width) << l;
      EXPECT_FALSE(l.empty());
      EXPECT_NE(l.front(), ' ');
      EXPECT_NE(l.back(), ' ');
    }
    // Every word there, in order; none longer than a line of 40 (5 letters) is split.
    if (width >= 200) {
      EXPECT_EQ(joined(lines), kWords);
    }
  }
  // A word longer than a line, broken between characters (– is three bytes, one character).
  const std::vector<std::string> broken =
      graph::wrap("(499,254)–(100,328)", 5 * 8, 16, letters());
  EXPECT_EQ(broken, (std::vector<std::string>{"(499,", "254)–", "(100,", "328)"}));
  // Not even one character fits: one a line, never none.
  EXPECT_EQ(graph::wrap("ab", 3, 16, letters()), (std::vector<std::string>{"a", "b"}));
}

TEST(Band, WordsTooManyAreSetSmallerThenCutWithAnEllipsis) {
  const BandFrame f = graph::band_frame(1366, 715, 0, 0, letters());
  // Twice the longest words: set smaller, whole.
  const graph::BandText twice = graph::band_lines(f, {kLine, kWords + " " + kWords}, letters());
  EXPECT_TRUE(twice.whole);
  EXPECT_LT(twice.font_px, f.font_px);
  EXPECT_GE(twice.font_px, 16);
  // Far too many: at 16 pixels, as many lines as the band holds, the last ending with "…".
  std::string many;
  for (int i = 0; i < 12; ++i) many += kWords + " ";
  const graph::BandText cut = graph::band_lines(f, {kLine, many}, letters());
  EXPECT_FALSE(cut.whole);
  EXPECT_EQ(cut.font_px, 16);
  ASSERT_FALSE(cut.lines.empty());
  EXPECT_EQ(static_cast<int>(cut.lines.size()), (f.band.h - 2 * f.padding) / (16 * 6 / 5));
  const std::string& last = cut.lines.back();
  EXPECT_EQ(last.substr(last.size() - 3), "…");
  for (const std::string& l : cut.lines) {
    EXPECT_LE(letters().width(16, l), f.band.w - 2 * f.padding) << l;
  }
  // The line first, then an empty line, then the words.
  const auto gap = std::find(cut.lines.begin(), cut.lines.end(), std::string());
  ASSERT_NE(gap, cut.lines.end());
  EXPECT_EQ(joined(std::vector<std::string>(cut.lines.begin(), gap)), kLine);
}

TEST(Band, NoFontOrNoRoomNoBand) {
  EXPECT_EQ(graph::band_frame(640, 480, 0, 0, graph::TextMeasure{}).side, BandSide::kNone);
  const BandFrame tiny = graph::band_frame(40, 30, 0, 0, letters());
  EXPECT_EQ(tiny.side, BandSide::kNone);
  EXPECT_EQ(tiny.picture.w, 40);
  EXPECT_EQ(tiny.picture.h, 30);
  EXPECT_TRUE(graph::band_lines(tiny, {kLine, kWords}, letters()).lines.empty());
}

}  // namespace
