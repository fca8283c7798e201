// reduce_test.cpp - the surface shown smaller: no drawn pixel lost, the latest step on top,
// and a changed rectangle's reduced area enough to bring the picture up to date.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/palette.h"
#include "core/raster.h"
#include "core/reduce.h"
#include "core/view.h"

namespace graph {
namespace {

// The sizes the reduced picture's meaning is measured at. The gigabytes of the largest are
// measured once, in the plain build: a sanitizer's shadow memory over them needs more than a
// test machine has.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::pair<int, int> kMeasured[] = {{4000, 3000}, {16384, 16384}};
#else
constexpr std::pair<int, int> kMeasured[] = {{4000, 3000}, {16384, 16384}, {32767, 32767}};
#endif

constexpr const char* kDigits = ".123456789abcdef";

Bitmap from_picture(const std::vector<std::string>& rows) {
  Bitmap b = make_bitmap(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      b.pixels[y * b.width + x] = static_cast<uint8_t>(std::string(kDigits).find(rows[y][x]));
    }
  }
  return b;
}

std::vector<uint32_t> reduce_all(const Bitmap& b, int w, int h) {
  std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
  reduce_to_argb(b, w, h, Rect{0, 0, w, h}, argb.data(), w * 4);
  return argb;
}

std::vector<std::string> picture(const std::vector<uint32_t>& argb, int w) {
  std::vector<std::string> rows(argb.size() / w, std::string(w, '?'));
  for (size_t i = 0; i < argb.size(); ++i) {
    for (int c = 0; c < 16; ++c) {
      if (argb[i] == kPalette[c]) rows[i / w][i % w] = kDigits[c];
    }
  }
  return rows;
}

TEST(Reduce, OnePixelLinesSurviveShrinking) {
  // A green guide line across and one down, a red diagonal, a white pixel: to a little under
  // half, every one of them still shows; where they meet, the higher colour number.
  const Bitmap b = from_picture({
      "..2.......",
      "2222222222",
      "..2.......",
      "..2..4....",
      "..2...4...",
      "..2....4..",
      "..2.....f.",
  });
  EXPECT_EQ(picture(reduce_all(b, 4, 3), 4), (std::vector<std::string>{"2222", "224.", "224f"}));
  EXPECT_EQ(picture(reduce_all(b, 1, 1), 1), (std::vector<std::string>{"f"}));
}

// Each shown pixel is the colour ranking highest over the surface pixels of its cover, as the
// header defines the cover and the order; at the surface's own size that is the surface itself.
TEST(Reduce, EveryShownPixelIsTheHighestRankedOverItsCover) {
  std::mt19937 random(20261220);
  for (int round = 0; round < 300; ++round) {
    Bitmap b = make_bitmap(1 + random() % 40, 1 + random() % 40);
    for (auto& p : b.pixels) p = random() % 4 == 0 ? static_cast<uint8_t>(random() % 16) : 0;
    const int w = 1 + random() % b.width, h = 1 + random() % b.height;
    const std::vector<uint32_t> shown = reduce_all(b, w, h);
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        uint8_t highest = 0;
        int greens = 0;
        const int y0 = j * b.height / h, y1 = ((j + 1) * b.height + h - 1) / h;
        const int x0 = i * b.width / w, x1 = ((i + 1) * b.width + w - 1) / w;
        for (int y = y0; y < y1; ++y) {
          for (int x = x0; x < x1; ++x) {
            const uint8_t c = b.pixels[y * b.width + x];
            if (show_rank(c) > show_rank(highest)) highest = c;
            greens += c == 2;
          }
        }
        // Green over less than three quarters of the cover's shorter side: a guide, faint.
        const bool faint = highest == 2 && 4 * greens < 3 * std::min(x1 - x0, y1 - y0);
        ASSERT_EQ(shown[j * w + i], faint ? kFaintGuide : kPalette[highest])
            << b.width << "x" << b.height << " to " << w << "x" << h << " at " << i << "," << j;
      }
    }
    if (w == b.width && h == b.height) {
      std::vector<uint32_t> direct(shown.size());
      to_argb(b, Rect{0, 0, w, h}, direct.data(), w * 4);
      EXPECT_EQ(shown, direct);
    }
  }
}

// The order: black never shows over a drawn colour; a segment's red over the green guides, each
// step over the one before, white over all.
TEST(Reduce, TheOrderIsTheDemonstrationsSteps) {
  const uint8_t steps[] = {0, 2, 4, 14, 5, 3, 1, 15};
  for (size_t k = 1; k < sizeof steps; ++k) {
    EXPECT_LT(show_rank(steps[k - 1]), show_rank(steps[k])) << int{steps[k]};
  }
  for (uint8_t c = 1; c < 16; ++c) EXPECT_GT(show_rank(c), show_rank(0));
  // The magenta of step 2 over the yellow of step 1 where both are in a cover.
  const Bitmap b = from_picture({
      "e5e5",
      "5e.e",
  });
  EXPECT_EQ(picture(reduce_all(b, 2, 1), 2), (std::vector<std::string>{"55"}));
  EXPECT_EQ(picture(reduce_all(b, 1, 1), 1), (std::vector<std::string>{"5"}));
}

// A step's piece drawn over the one before it on a large surface, as the third segment's are
// (yellow from the left edge, then magenta from the right one, with a thick window edge and
// dotted guides about them): shown reduced to a window's size, the later piece shows at least as
// many pixels of its colour as the earlier one under it, at every size measured.
TEST(Reduce, ALaterStepsPieceIsNeverHiddenByTheEarlierOne) {
  for (auto [width, height] : kMeasured) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Bitmap b = make_bitmap(width, height);
    auto x = [&](int design) { return static_cast<int>(int64_t{design} * (width - 1) / 639); };
    auto y = [&](int design) { return static_cast<int>(int64_t{design} * (height - 1) / 479); };
    draw_line(b, 0, y(100), width - 1, y(100), 2, LineStyle{true, false});
    draw_rectangle(b, x(100), y(100), x(499), y(349), 2, LineStyle{false, true});
    draw_line(b, x(91), y(330), x(518), y(250), 4, LineStyle{});
    draw_circle(b, x(91), y(330), 5, 4);
    draw_line(b, x(100), y(328), x(518), y(250), 14, LineStyle{});
    draw_line(b, x(499), y(254), x(100), y(328), 5, LineStyle{});
    for (auto [w, h] : {std::pair(1366 * 3 / 4, 715), std::pair(1920 * 3 / 4, 1031)}) {
      const int sw = std::min(w, width), sh = std::min(h, height);
      const std::vector<uint32_t> shown = reduce_all(b, sw, sh);
      const long magenta = std::count(shown.begin(), shown.end(), kPalette[5]);
      const long yellow = std::count(shown.begin(), shown.end(), kPalette[14]);
      EXPECT_GE(magenta, yellow) << "shown " << sw << "x" << sh;
      EXPECT_GT(magenta, 0);
    }
  }
}

// The clip window's thick edges and the dotted guides that prolong them, at the surface sizes
// where reduction made them alike: shown reduced into a window, a row or column of shown pixels
// along an edge is full green where the edge is and faint where only its guide is. Measured
// along the top edge and along the left one: at least 90 % of the edge's shown pixels full
// green, at least 90 % of the guide's faint.
TEST(Reduce, TheWindowsEdgesStayDistinctFromTheGuides) {
  for (auto [width, height] : kMeasured) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Bitmap b = make_bitmap(width, height);
    const int left = width / 6, right = width - width / 5, top = height / 5,
              bottom = height - height / 4;
    const LineStyle dotted{true, false}, thick{false, true};
    draw_line(b, 0, top, width - 1, top, 2, dotted);
    draw_line(b, 0, bottom, width - 1, bottom, 2, dotted);
    draw_line(b, left, 0, left, height - 1, 2, dotted);
    draw_line(b, right, 0, right, height - 1, 2, dotted);
    draw_rectangle(b, left, top, right, bottom, 2, thick);
    for (auto [w, h] : {std::pair(1366 - 341, 715), std::pair(1920 - 480, 1031)}) {
      const Rect fit = fit_in(width, height, w, h).shown;
      SCOPED_TRACE("shown " + std::to_string(fit.w) + "x" + std::to_string(fit.h));
      const std::vector<uint32_t> shown = reduce_all(b, fit.w, fit.h);
      auto at = [&](int i, int j) { return shown[static_cast<size_t>(j) * fit.w + i]; };
      // Along the top edge: its shown row (the first that covers it), and the left edge's column.
      const int row = top * fit.h / height, column = left * fit.w / width;
      const int i0 = left * fit.w / width + 2, i1 = right * fit.w / width - 2;
      const int j0 = top * fit.h / height + 2, j1 = bottom * fit.h / height - 2;
      long edge_full = 0, edge = 0, guide_faint = 0, guide = 0;
      for (int i = 0; i < fit.w; ++i) {
        const bool on_edge = i >= i0 && i <= i1, beyond = i < column - 2 || i > i1 + 4;
        edge += on_edge;
        edge_full += on_edge && at(i, row) == kPalette[2];
        guide += beyond;
        guide_faint += beyond && at(i, row) == kFaintGuide;
      }
      for (int j = 0; j < fit.h; ++j) {
        const bool on_edge = j >= j0 && j <= j1, beyond = j < row - 2 || j > j1 + 4;
        edge += on_edge;
        edge_full += on_edge && at(column, j) == kPalette[2];
        guide += beyond;
        guide_faint += beyond && at(column, j) == kFaintGuide;
      }
      EXPECT_GE(edge_full * 10, edge * 9) << edge_full << " of " << edge << " full";
      EXPECT_GE(guide_faint * 10, guide * 9) << guide_faint << " of " << guide << " faint";
    }
  }
}

// An endpoint's markers (circles of radius 5 and 2, as SZAKASZ draws them) on surfaces so large
// that each would reduce to a dot no wider than the line: shown as rings around the endpoint,
// a mark many more pixels of its colour than the line alone has there. Measured in the 7 x 7
// shown pixels about the endpoint: at least 16 of the marker's colour, where the line alone
// shows at most 4.
TEST(Reduce, AnEndpointsCirclesStayAVisibleMark) {
  for (auto [width, height] : kMeasured) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Bitmap b = make_bitmap(width, height);
    const int x1 = width / 7, y1 = height / 3, x2 = width - width / 9, y2 = height / 2;
    draw_line(b, x1, y1, x2, y2, 4, LineStyle{false, true});
    Bitmap line_alone = b;
    for (int r : {5, 2}) {
      draw_circle(b, x1, y1, r, 4);
      draw_circle(b, x2, y2, r, 4);
    }
    const Rect fit = fit_in(width, height, 1366 - 341, 715).shown;
    const std::vector<uint32_t> marked = reduce_all(b, fit.w, fit.h);
    const std::vector<uint32_t> plain = reduce_all(line_alone, fit.w, fit.h);
    for (auto [x, y] : {std::pair(x1, y1), std::pair(x2, y2)}) {
      const int cx = static_cast<int>(int64_t{x} * fit.w / width);
      const int cy = static_cast<int>(int64_t{y} * fit.h / height);
      auto red_about = [&](const std::vector<uint32_t>& shown) {
        int n = 0;
        for (int j = cy - 3; j <= cy + 3; ++j) {
          for (int i = cx - 3; i <= cx + 3; ++i) {
            n += i >= 0 && j >= 0 && i < fit.w && j < fit.h &&
                 shown[static_cast<size_t>(j) * fit.w + i] == kPalette[4];
          }
        }
        return n;
      };
      EXPECT_GE(red_about(marked), 16);
      EXPECT_LE(red_about(plain), 8);
    }
  }
  // Shown less than halved the circles are pixels enough: no ring is added.
  Bitmap b = make_bitmap(60, 40);
  draw_circle(b, 30, 20, 5, 4);
  Bitmap unmarked = b;
  unmarked.marks.clear();
  EXPECT_EQ(reduce_all(b, 40, 27), reduce_all(unmarked, 40, 27));
  EXPECT_NE(reduce_all(b, 30, 20), reduce_all(unmarked, 30, 20));
}

// A circle drawn into a picture shown reduced: reducing again over its repaint area alone brings
// the picture up to date, its mark's ring included.
TEST(Reduce, TheRepaintAreaOfACircleHoldsItsMark) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    Bitmap b = make_bitmap(20 + random() % 200, 20 + random() % 200);
    const int w = 1 + random() % (b.width / 2), h = 1 + random() % (b.height / 2);
    draw_line(b, 0, static_cast<int>(random() % b.height), b.width - 1,
              static_cast<int>(random() % b.height), 14, LineStyle{});
    std::vector<uint32_t> shown = reduce_all(b, w, h);
    const Rect r = draw_circle(b, static_cast<int>(random() % b.width),
                               static_cast<int>(random() % b.height), random() % 2 ? 5 : 2,
                               static_cast<uint8_t>(1 + random() % 15));
    const Rect area = repaint_area(b, r, w, h);
    if (!area.empty()) {
      reduce_to_argb(b, w, h, area, shown.data() + area.y * w + area.x, w * 4);
    }
    ASSERT_EQ(shown, reduce_all(b, w, h)) << b.width << "x" << b.height << " to " << w << "x" << h;
  }
}

// The word-at-a-time maximum equals the bytewise one for every pair of bytes, each pair at each
// of a word's eight places (a borrow between bytes would spoil a neighbour), and leaves the
// bytes past the words it is given alone.
TEST(Reduce, TheMaximumEightBytesAtATimeIsTheBytewiseMaximum) {
  constexpr size_t kPairs = 256 * 256;
  std::vector<uint8_t> row(kPairs + 8), line(kPairs + 8);
  for (size_t shift = 0; shift < 8; ++shift) {
    for (size_t i = 0; i < kPairs; ++i) {
      // Pair (a, b) at i = 256 * b + a - shift.
      row[i] = static_cast<uint8_t>((i + shift) % 256);
      line[i] = static_cast<uint8_t>((i + shift) / 256 % 256);
    }
    std::fill(row.begin() + kPairs, row.end(), uint8_t{3});
    std::fill(line.begin() + kPairs, line.end(), uint8_t{9});
    std::vector<uint8_t> want(row.size());
    for (size_t i = 0; i < row.size(); ++i) {
      want[i] = i < kPairs ? std::max(row[i], line[i]) : row[i];
    }
    max_bytes_in_words(row.data(), line.data(), kPairs / 8);
    ASSERT_EQ(row, want) << "shift " << shift;
  }
}

// A change inside r and the picture reduced again over reduced_area(r) alone equals the whole
// picture reduced afresh: the area misses no shown pixel that the change can reach.
TEST(Reduce, TheReducedAreaOfAChangeIsEnough) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    Bitmap b = make_bitmap(1 + random() % 50, 1 + random() % 50);
    const int w = 1 + random() % b.width, h = 1 + random() % b.height;
    std::vector<uint32_t> shown = reduce_all(b, w, h);
    Rect r{static_cast<int>(random() % b.width), static_cast<int>(random() % b.height), 0, 0};
    r.w = 1 + random() % (b.width - r.x);
    r.h = 1 + random() % (b.height - r.y);
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) b.pixels[y * b.width + x] = 1 + random() % 15;
    }
    const Rect area = reduced_area(b, r, w, h);
    ASSERT_TRUE(area.x >= 0 && area.y >= 0 && area.x + area.w <= w && area.y + area.h <= h);
    reduce_to_argb(b, w, h, area, shown.data() + area.y * w + area.x, w * 4);
    ASSERT_EQ(shown, reduce_all(b, w, h))
        << b.width << "x" << b.height << " to " << w << "x" << h << ", changed " << r.x << ","
        << r.y << " " << r.w << "x" << r.h;
  }
}

}  // namespace
}  // namespace graph
