// labels_test.cpp - the labels P1 and P2 placed over small pictures drawn as text: beside their
// circles where nothing is drawn, on another side where a line or the clip window's edge passes,
// never over each other, and, shown reduced or enlarged, clear of the pixels as shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/labels.h"
#include "core/paint.h"
#include "core/raster.h"

namespace graph {
namespace {

// A picture as rows of text: '.' black, any other character drawn.
struct Picture {
  std::vector<std::string> rows;
  int w() const { return static_cast<int>(rows[0].size()); }
  int h() const { return static_cast<int>(rows.size()); }
  DrawnMap map() const {
    std::vector<uint8_t> drawn;
    for (const std::string& row : rows) {
      for (char c : row) drawn.push_back(c != '.');
    }
    DrawnMap m;
    m.add(Rect{0, 0, w(), h()}, drawn);
    return m;
  }
};

// The picture with the boxes drawn in as '1' and '2' (a drawn pixel under one as '#'), for a
// failure's message.
std::string with_boxes(const Picture& p, const std::vector<Rect>& boxes) {
  std::vector<std::string> rows = p.rows;
  for (size_t k = 0; k < boxes.size(); ++k) {
    const Rect& b = boxes[k];
    for (int y = b.y; y < b.y + b.h; ++y) {
      for (int x = b.x; x < b.x + b.w; ++x) {
        if (y < 0 || x < 0 || y >= p.h() || x >= p.w()) continue;
        char& c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
        c = c == '.' ? static_cast<char>('1' + k) : '#';
      }
    }
  }
  std::string all = "\n";
  for (const std::string& r : rows) all += r + "\n";
  return all;
}

// Whether a box covers a drawn pixel of p, or one right beside it.
bool touches_drawn(const Picture& p, const Rect& b) {
  for (int y = b.y - 1; y <= b.y + b.h; ++y) {
    for (int x = b.x - 1; x <= b.x + b.w; ++x) {
      if (y >= 0 && x >= 0 && y < p.h() && x < p.w() &&
          p.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] != '.') {
        return true;
      }
    }
  }
  return false;
}

bool meet(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A label beside its endpoint's circle on an empty picture: above and to the right, clear of the
// circle (radius 5, as shown), on the other side at the picture's edges, inside the picture,
// none where it has no room.
TEST(Labels, OnAnEmptyPictureALabelGoesAboveAndRightOfItsCircleInsideThePicture) {
  struct Case {
    int width, height, area_w, area_h;
    Point at;
    Rect box;  // of a 20 x 10 label
  };
  const Case cases[] = {
      {640, 480, 640, 480, {328, 229}, {336, 211, 20, 10}},  // 1:1: 8 pixels clear
      {640, 480, 1280, 960, {328, 229}, {670, 436, 20, 10}},  // twice: the circle 10, 13 clear
      {640, 480, 640, 480, {635, 229}, {607, 211, 20, 10}},   // at the right: to its left
      {640, 480, 640, 480, {328, 3}, {336, 11, 20, 10}},      // at the top: below it
      {640, 480, 640, 480, {639, 479}, {611, 461, 20, 10}},
      {640, 480, 840, 480, {0, 0}, {108, 8, 20, 10}},  // 100 black columns left of the picture
      {32767, 1, 1000, 100, {5, 0}, {}},               // a picture one pixel high: no room
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.area_w) + "x" + std::to_string(c.area_h) + " at " +
                 std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    const Fit fit = fit_in(c.width, c.height, c.area_w, c.area_h);
    const std::vector<Rect> boxes =
        place_labels(fit, {LabelAsk{label_spot(fit, c.width, c.height, c.at), 20, 10}}, {});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].x, c.box.x);
    EXPECT_EQ(boxes[0].y, c.box.y);
    EXPECT_EQ(boxes[0].w, c.box.w);
    EXPECT_EQ(boxes[0].h, c.box.h);
  }
}

// Small pictures at 1:1, an endpoint's circle (radius 2 here: clear 5) at 'o' and the labels 6 x
// 4: each box is at one of the places around its point, clear of what is drawn and of the other.
TEST(Labels, ABoxCoversNoDrawnPixelAndNeverTheOtherLabel) {
  struct Case {
    const char* name;
    Picture picture;
    std::vector<Point> at;
  };
  const Case cases[] = {
      {"a line through the place above and to the right: above and to the left",
       {{"...........................",
         "................#..........",
         "................#..........",
         "................#..........",
         "................#..........",
         "................#..........",
         "................#..........",
         "...........o....#..........",
         "................#..........",
         "................#..........",
         "................#..........",
         "................#..........",
         "................#..........",
         "...........................",
         "..........................."}},
       {{11, 7}}},
      {"the segment out of the point and the clip window's edge beside it",
       {{"#############################",
         "#..........................##",
         "#..........................##",
         "#..........................##",
         "#.............#............##",
         "#..............#...........##",
         "#...............#..........##",
         "#................o.........##",
         "#.................#........##",
         "#..................#.......##",
         "#...................#......##",
         "#....................#.....##",
         "#.....................#....##",
         "#############################"}},
       {{17, 7}}},
      {"two points close together: never over each other",
       {{"........................",
         "........................",
         "........................",
         "........................",
         "........................",
         "........................",
         "..........o.o...........",
         "........................",
         "........................",
         "........................",
         "........................",
         "........................",
         "........................"}},
       {{10, 6}, {12, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture& p = c.picture;
    Fit fit;
    fit.shown = Rect{0, 0, p.w(), p.h()};
    std::vector<LabelAsk> asks;
    for (Point at : c.at) asks.push_back(LabelAsk{LabelSpot{at, 5}, 6, 4});
    const std::vector<Rect> boxes = place_labels(fit, asks, p.map());
    ASSERT_EQ(boxes.size(), c.at.size());
    for (size_t k = 0; k < boxes.size(); ++k) {
      SCOPED_TRACE("P" + std::to_string(k + 1) + with_boxes(p, boxes));
      const Rect& b = boxes[k];
      ASSERT_FALSE(b.empty());
      EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= p.w() && b.y + b.h <= p.h());
      EXPECT_FALSE(touches_drawn(p, b));
      for (size_t j = 0; j < k; ++j) EXPECT_FALSE(meet(b, boxes[j]));
      // Beside its circle: clear of it, and near.
      const Point at = c.at[k];
      const int dx = std::max({b.x - at.x, 0, at.x - (b.x + b.w - 1)});
      const int dy = std::max({b.y - at.y, 0, at.y - (b.y + b.h - 1)});
      EXPECT_GE(std::max(dx, dy), 5);
      EXPECT_LE(std::max(dx, dy), 5 + 3 * 4);
    }
  }
}

// Where every place is covered, the least covered of them; none where the picture is smaller.
TEST(Labels, WithNoFreePlaceTheLeastCoveredAndNoneWithoutRoom) {
  Picture p{{"#########.###", "#########.###", "#########.###", "#########.###",
             "#########.###", "####o####.###", "#########.###", "#########.###",
             "#########.###"}};
  Fit fit;
  fit.shown = Rect{0, 0, p.w(), p.h()};
  const std::vector<Rect> boxes = place_labels(fit, {LabelAsk{LabelSpot{{4, 5}, 3}, 1, 4}},
                                               p.map());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].x, 9) << with_boxes(p, boxes) << "the free column";
  EXPECT_TRUE(place_labels(fit, {LabelAsk{LabelSpot{{4, 5}, 3}, 20, 4}}, p.map())[0].empty());
}

// Through the picture as shown: a vertical line right of the point, on a 40 x 30 surface shown
// halved (the reduced picture) and doubled, is avoided at the size it is shown.
TEST(Labels, ShownReducedOrEnlargedTheDrawnPixelsAreThoseShown) {
  Surface surface;
  surface.bitmap = make_bitmap(40, 30);
  for (int y = 0; y < 30; ++y) surface.bitmap.pixels[static_cast<size_t>(y) * 40 + 24] = 15;
  for (int area : {20, 80}) {
    SCOPED_TRACE("shown " + std::to_string(area) + " pixels wide");
    const Fit fit = fit_in(40, 30, area, area * 3 / 4);
    const LabelAsk ask{label_spot(fit, 40, 30, Point{20, 15}), area / 10, area / 20};
    Rect reach = label_reach(fit, ask.spot, ask.w, ask.h);
    std::vector<uint8_t> drawn;
    shown_drawn(surface, fit, reach, drawn);
    // The line as shown: one column, at 24 * area / 40.
    long columns = 0;
    for (int x = 0; x < reach.w; ++x) columns += drawn[static_cast<size_t>(x)] != 0;
    EXPECT_GE(columns, 1);
    DrawnMap map;
    map.add(reach, drawn);
    const Rect b = place_labels(fit, {ask}, map)[0];
    ASSERT_FALSE(b.empty());
    const int line = 24 * area / 40;
    EXPECT_TRUE(b.x + b.w < line || b.x > line + (area > 40 ? 1 : 0))
        << b.x << ".." << b.x + b.w << " over the line at " << line;
  }
}

}  // namespace
}  // namespace graph
