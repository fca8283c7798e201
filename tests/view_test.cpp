// view_test.cpp - what the window and the page show, once for both: a table of events (waits,
// draws, the wheel, keys, side buttons, resizes) against the stage shown, the caption and the
// rectangles painted; random runs whose pictures, painted only where the view says, are always
// exactly the stage shown or the live surface; the fit of a surface in the shown area.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/paint.h"
#include "core/palette.h"
#include "core/raster.h"
#include "core/reduce.h"
#include "core/view.h"
#include "lesson/words.h"
#include "shown.h"

namespace graph {
namespace {

using Caption = lesson::CaptionWords;

// The view as a platform and the lesson use it together: each wait's facts kept by the tag the
// view holds, and the words of what is shown told from them, in the language chosen.
class TestView : public View {
 public:
  using View::View;
  void explain(const lesson::Facts& facts) {
    View::explain(static_cast<int>(facts_.size()));
    facts_.push_back(facts);
  }
  void set_language(lesson::Language language) { language_ = language; }
  Caption caption(Device device) const {
    const Moment m = moment(device);
    const lesson::Facts* facts = m.words >= 0 ? &facts_[static_cast<size_t>(m.words)] : nullptr;
    return lesson::caption(language_, lesson::moment_of(m, facts));
  }
  bool endpoints(Point& p1, Point& p2) const {
    const int words = shown_words();
    if (words < 0) return false;
    const lesson::Facts& f = facts_[static_cast<size_t>(words)];
    p1 = Point{f.p1.x, f.p1.y};
    p2 = Point{f.p2.x, f.p2.y};
    return true;
  }

 private:
  std::vector<lesson::Facts> facts_;
  lesson::Language language_ = lesson::Language::kEnglish;
};

const LineStyle kSolid{};
constexpr const char* kTitle = "cszumra — Cohen–Sutherland line clipping, step by step";
constexpr uint32_t kUnpainted = 0x12345678;  // no colour of the palette
constexpr uint8_t kUnpaintedColor = 0xEE;      // no colour number

// A platform as the window and the page are: the program draws into the surface, the view is
// told the events, and the full-size and the reduced pictures (ARGB, as the window's textures
// and the page's canvases, and colour numbers, as Windows' 8-bit DIBs) are made as the fit says
// and painted only where the view says, with the pixels the core gives for each paint (paint.h).
class Screen : public Shown {
 public:
  Screen(int width, int height, size_t budget = 0) : Shown(width, height, budget) {
    view.reset(false);
  }

  // Brings the pictures up to date; what was painted, in words: "full stage, reduced live
  // whole", each kind once, in order.
  std::string repaint() {
    note_stages();
    const Fit& fit = view.fit();
    const Bitmap& b = surface.bitmap;
    if (!fit.full) {  // dropped
      full.clear();
      full_colors.clear();
    }
    if (fit.full && full.empty()) {
      full.assign(static_cast<size_t>(b.width) * b.height, kUnpainted);
      full_colors.assign(full.size(), kUnpaintedColor);
    }
    const size_t reduced_size = fit.reduced ? static_cast<size_t>(fit.shown.w) * fit.shown.h : 0;
    if (reduced_w != fit.shown.w || reduced.size() != reduced_size) {
      reduced.assign(reduced_size, kUnpainted);  // made anew at its size
      reduced_colors.assign(reduced_size, kUnpaintedColor);
      reduced_w = fit.shown.w;
    }
    std::vector<Paint> paints;
    view.take_paints(paints);
    std::vector<std::string> said;
    for (const Paint& p : paints) {
      EXPECT_FALSE(p.area.empty());
      const int pw = p.reduced ? fit.shown.w : b.width, ph = p.reduced ? fit.shown.h : b.height;
      EXPECT_TRUE(p.area.x >= 0 && p.area.y >= 0 && p.area.x + p.area.w <= pw &&
                  p.area.y + p.area.h <= ph);
      std::vector<uint32_t>& picture = p.reduced ? reduced : full;
      EXPECT_FALSE(picture.empty()) << "a paint of a picture the fit has not asked for";
      if (picture.empty()) continue;
      uint32_t* at = picture.data() + static_cast<size_t>(p.area.y) * pw + p.area.x;
      paint_argb(surface, fit, p, at, pw * 4);
      std::vector<uint8_t>& colors = p.reduced ? reduced_colors : full_colors;
      paint_colors(surface, fit, p,
                   colors.data() + static_cast<size_t>(p.area.y) * pw + p.area.x, pw);
      const bool whole = p.area.x == 0 && p.area.y == 0 && p.area.w == pw && p.area.h == ph;
      std::string what = std::string(p.reduced ? "reduced " : "full ") +
                         (p.from_stage ? "stage" : "live") + (whole ? " whole" : "");
      if (said.empty() || said.back() != what) said.push_back(what);
    }
    std::string out;
    for (const std::string& s : said) out += (out.empty() ? "" : ", ") + s;
    return out.empty() ? "nothing" : out;
  }

  // Where the pictures differ from what they should show; empty when nowhere.
  std::string picture_differences() const {
    const Bitmap& want = expected();
    const Fit& fit = view.fit();
    std::vector<uint32_t> want_full, want_reduced;
    if (fit.full) {
      want_full.resize(static_cast<size_t>(want.width) * want.height);
      to_argb(want, Rect{0, 0, want.width, want.height}, want_full.data(), want.width * 4);
    }
    if (fit.reduced) {
      want_reduced.resize(static_cast<size_t>(fit.shown.w) * fit.shown.h);
      reduce_to_argb(want, fit.shown.w, fit.shown.h, Rect{0, 0, fit.shown.w, fit.shown.h},
                     want_reduced.data(), fit.shown.w * 4);
    }
    std::ostringstream out;
    auto compare = [&](const char* what, const std::vector<uint32_t>& got,
                       const std::vector<uint32_t>& want_pixels, int width) {
      if (got.size() != want_pixels.size()) {
        out << what << " is " << got.size() << " pixels, not " << want_pixels.size() << "; ";
        return;
      }
      int count = 0;
      for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] != want_pixels[i] && count++ < 3) {
          out << what << " (" << i % width << "," << i / width << ") ";
        }
      }
      if (count) out << count << " pixels of the " << what << " differ; ";
    };
    compare("full", full, want_full, want.width);
    compare("reduced", reduced, want_reduced, fit.shown.w);
    // The colour numbers are the same pictures in the palette's indices.
    auto in_palette = [](const std::vector<uint8_t>& colors) {
      std::vector<uint32_t> argb;
      for (uint8_t c : colors) {
        argb.push_back(c < 16 ? kPalette[c] : c == kFaintGuideNumber ? kFaintGuide : kUnpainted);
      }
      return argb;
    };
    compare("full in colour numbers", in_palette(full_colors), want_full, want.width);
    compare("reduced in colour numbers", in_palette(reduced_colors), want_reduced, fit.shown.w);
    return out.str();
  }

  TestView view{surface};
  std::vector<uint32_t> full, reduced;
  std::vector<uint8_t> full_colors, reduced_colors;
  int reduced_w = 0;
};

// One event of a platform, and what is to be seen after it.
struct Row {
  const char* event;  // "draw N", "wait", "record", "end", "over", "look N", "key", "resize WxH"
  bool changes;       // what the call returned (draw, wait, end: always true here)
  int stage, stages;
  const char* title;  // nullptr: the program's own title
  const char* painted;
};

lesson::Facts segment_facts(int segment, int segments);

bool apply(Screen& s, const std::string& event) {
  std::istringstream in(event);
  std::string verb;
  in >> verb;
  if (verb == "draw") {
    int c = 0;
    in >> c;
    // Each colour a line of its own row, and colour 15 the whole last column.
    s.draw([&](Bitmap& b) {
      return c == 15 ? draw_line(b, b.width - 1, 0, b.width - 1, b.height - 1, 15, kSolid)
                     : draw_line(b, 0, c % b.height, b.width - 2, c % b.height,
                                 static_cast<uint8_t>(c), kSolid);
    });
    return true;
  }
  if (verb == "wait") {
    s.view.wait_begins();
    return true;
  }
  if (verb == "record") return s.view.record();
  if (verb == "over") {  // the run is over, its picture stays
    s.view.run_ended();
    return true;
  }
  if (verb == "end") {
    s.view.wait_ends();
    return true;
  }
  if (verb == "look") {
    int n = 0;
    in >> n;
    return s.view.look(n);
  }
  if (verb == "key") return s.view.go_live();
  if (verb == "hold") return s.view.hold();
  if (verb == "release") return s.view.release();
  if (verb == "resize") {
    int w = 0, h = 0;
    char x = 0;
    in >> w >> x >> h;
    return s.view.resize(w, h);
  }
  ADD_FAILURE() << "no event " << event;
  return false;
}

// Looking back at a stage the program gave no facts for.
std::string back_title(int k, int n) {
  return "cszumra — stage " + std::to_string(k) + " of " + std::to_string(n) + " — looking back";
}

// The facts of a segment drawn whole, and of its result, on a 640 x 480 surface.
lesson::Facts segment_facts(int segment, int segments) {
  lesson::Facts f;
  f.stage = lesson::Stage::kSegment;
  f.segment = segment;
  f.segments = segments;
  f.window = {100, 100, 349, 499};
  f.p1 = {328, 229};
  f.p2 = {271, 221};
  f.colour = 4;
  return f;
}

lesson::Facts result_facts(int segment, int segments) {
  lesson::Facts f = segment_facts(segment, segments);
  f.stage = lesson::Stage::kResult;
  f.colour = 15;
  return f;
}

// A run through three waits on a 16 x 8 surface shown in a 32 x 16 area (enlarged), then smaller.
TEST(View, EventsShowTheStageTheCaptionSaysAndPaintOnlyWhatChanged) {
  const std::string waiting = kTitle;  // no facts: the program's title
  const std::string b12 = back_title(1, 2), b13 = back_title(1, 3), b23 = back_title(2, 3);
  const Row rows[] = {
      {"resize 32x16", true, 0, 0, nullptr, "full live whole"},
      {"draw 2", true, 0, 0, nullptr, "full live"},
      {"wait", true, 1, 1, waiting.c_str(), "nothing"},
      {"look -1", false, 1, 1, waiting.c_str(), "nothing"},  // the only stage is the live one
      {"record", false, 1, 1, waiting.c_str(), "nothing"},   // the look had it recorded
      {"end", true, 1, 1, nullptr, "nothing"},
      {"draw 4", true, 1, 1, nullptr, "full live"},
      {"wait", true, 2, 2, waiting.c_str(), "nothing"},
      {"record", true, 2, 2, waiting.c_str(), "nothing"},
      {"look -1", true, 1, 2, b12.c_str(), "full stage"},
      {"look -1", false, 1, 2, b12.c_str(), "nothing"},  // none before the first
      {"look 1", true, 2, 2, waiting.c_str(), "full live"},
      {"look 1", false, 2, 2, waiting.c_str(), "nothing"},  // none after the live one
      {"look -1", true, 1, 2, b12.c_str(), "full stage"},
      {"key", true, 2, 2, waiting.c_str(), "full live"},
      {"key", false, 2, 2, waiting.c_str(), "nothing"},
      {"look -1", true, 1, 2, b12.c_str(), "full stage"},
      {"end", true, 2, 2, nullptr, "full live"},  // a key from the terminal: live again
      {"draw 6", true, 2, 2, nullptr, "full live"},
      {"look -1", false, 2, 2, nullptr, "nothing"},  // no looking back while the program draws
      {"draw 15", true, 2, 2, nullptr, "full live"},
      {"wait", true, 3, 3, waiting.c_str(), "nothing"},
      // As far as there are stages; stage 1 differs from the live one in rows 4 and 6 and the
      // last column, one band that reaches across the surface.
      {"look -5", true, 1, 3, b13.c_str(), "full stage whole"},
      {"resize 8x4", true, 1, 3, b13.c_str(), "reduced stage whole"},  // smaller: no full one
      {"look 1", true, 2, 3, b23.c_str(), "reduced stage"},
      {"resize 16x8", true, 2, 3, b23.c_str(), "full stage whole"},  // 1:1: the full one again
      {"resize 5x40", true, 2, 3, b23.c_str(), "reduced stage whole"},
      {"key", true, 3, 3, waiting.c_str(), "reduced live whole"},
      {"resize 5x40", false, 3, 3, waiting.c_str(), "nothing"},
      {"end", true, 3, 3, nullptr, "nothing"},
      // The run is over: its final picture stays, and can be looked back over.
      {"over", true, 3, 3, "cszumra — the demonstration has ended", "nothing"},
      // Stages 2 and 3 differ in row 6 and the last column: a band across the whole surface.
      {"look -1", true, 2, 3, "cszumra — stage 2 of 3 — looking back", "reduced stage whole"},
      {"look 1", true, 3, 3, "cszumra — the demonstration has ended", "reduced live whole"},
  };
  Screen s(16, 8, 4096);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.event);
    EXPECT_EQ(apply(s, row.event), row.changes);
    EXPECT_EQ(s.view.stage(), row.stage);
    EXPECT_EQ(s.view.stages(), row.stages);
    EXPECT_EQ(s.view.caption(Device::kAny).title, row.title ? row.title : kTitle);
    EXPECT_EQ(s.repaint(), row.painted);
    EXPECT_EQ(s.picture_differences(), "");
  }
}

// Practice: each wait's new stage held back while its questions are asked, the stage before it
// shown; no look on and no key shows the one held until it is released; the first wait has no
// stage before, and the wait's end releases it too.
TEST(View, PracticeHoldsTheNewestStageBackUntilItsQuestionsAreAnswered) {
  struct Held {
    const char* event;
    bool changes;
    int stage, stages;
    bool holding, later;
    const char* painted;
  };
  const Held rows[] = {
      {"resize 32x16", true, 0, 0, false, false, "full live whole"},
      {"draw 2", true, 0, 0, false, false, "full live"},
      {"wait", true, 1, 1, false, false, "nothing"},
      {"hold", false, 1, 1, true, false, "nothing"},  // no stage before the first: as it is
      {"key", false, 1, 1, true, false, "nothing"},
      {"release", false, 1, 1, false, false, "nothing"},
      {"end", true, 1, 1, false, false, "nothing"},
      {"draw 4", true, 1, 1, false, false, "full live"},
      {"wait", true, 2, 2, false, false, "nothing"},
      {"hold", true, 1, 2, true, false, "full stage"},  // the stage before, row 4 not drawn yet
      {"look 1", false, 1, 2, true, false, "nothing"},  // the stage held stays unseen
      {"key", false, 1, 2, true, false, "nothing"},
      {"hold", false, 1, 2, true, false, "nothing"},
      {"look -1", false, 1, 2, true, false, "nothing"},  // none before the first
      {"release", true, 2, 2, false, false, "full live"},
      {"release", false, 2, 2, false, false, "nothing"},
      {"end", true, 2, 2, false, false, "nothing"},
      {"draw 6", true, 2, 2, false, false, "full live"},
      {"hold", false, 2, 2, false, false, "nothing"},  // only while a wait lasts
      {"wait", true, 3, 3, false, false, "nothing"},
      {"hold", true, 2, 3, true, false, "full stage"},
      {"look -1", true, 1, 3, true, true, "full stage"},  // earlier ones may be looked over
      {"resize 8x4", true, 1, 3, true, true, "reduced stage whole"},
      {"look 5", true, 2, 3, true, false, "reduced stage"},  // on as far as the one before
      {"look 1", false, 2, 3, true, false, "nothing"},
      {"release", true, 3, 3, false, false, "reduced live"},
      {"look -1", true, 2, 3, false, true, "reduced stage"},  // answered: looking back as ever
      {"look 1", true, 3, 3, false, false, "reduced live"},
      {"end", true, 3, 3, false, false, "nothing"},
      {"draw 8", true, 3, 3, false, false, "reduced live"},
      {"wait", true, 4, 4, false, false, "nothing"},
      {"hold", true, 3, 4, true, false, "reduced stage"},
      {"end", true, 4, 4, false, false, "reduced live"},  // the wait's end shows it too
  };
  Screen s(16, 8, 4096);
  for (const Held& row : rows) {
    SCOPED_TRACE(row.event);
    EXPECT_EQ(apply(s, row.event), row.changes);
    EXPECT_EQ(s.view.stage(), row.stage);
    EXPECT_EQ(s.view.stages(), row.stages);
    EXPECT_EQ(s.view.holding(), row.holding);
    EXPECT_EQ(s.view.can_forward(), row.later);
    // The words say practice while an earlier stage stands in for the one held.
    EXPECT_EQ(s.view.moment(graph::Device::kAny).held, row.holding && row.stage < row.stages);
    EXPECT_EQ(s.repaint(), row.painted);
    EXPECT_EQ(s.picture_differences(), "");
  }
}

// A click on the picture read as the surface pixel under it, and back, where a surface pixel is
// shown, enlarged, 1:1 and reduced, centred with black around.
TEST(View, AClickOnThePictureIsTheSurfacePixelUnderIt) {
  struct Case {
    int width, height, area_w, area_h;
    int x, y;
    bool on;
    int sx, sy;
    int pixel_w;  // how wide the surface pixel is shown (at least one)
  };
  const Case cases[] = {
      {640, 480, 640, 480, 0, 0, true, 0, 0, 1},        // 1:1
      {640, 480, 640, 480, 639, 479, true, 639, 479, 1},
      {640, 480, 640, 480, 640, 0, false, 0, 0, 1},     // off its right side
      {640, 480, 1280, 960, 201, 657, true, 100, 328, 2},  // enlarged twice
      {640, 480, 1920, 1440, 300, 986, true, 100, 328, 3},  // three times
      {640, 480, 320, 240, 50, 164, true, 101, 329, 1},    // halved: a pixel's centre
      {640, 480, 400, 240, 90, 164, true, 101, 329, 1},   // halved, 40 black columns each side
      {640, 480, 400, 240, 39, 164, false, 0, 0, 1},
      {640, 480, 400, 240, 360, 164, false, 0, 0, 1},
      {640, 480, 213, 160, 212, 158, true, 638, 478, 1},  // a third, not quite
      {640, 480, 213, 160, 212, 159, false, 0, 0, 1},
      {640, 480, 832, 624, 130, 157, true, 100, 121, 1},  // at 1.3: some pixels shown twice
      {640, 480, 832, 624, 130, 158, true, 100, 121, 1},
      {640, 480, 832, 624, 132, 157, true, 101, 121, 2},
      {32767, 32767, 1000, 1000, 999, 0, true, 32750, 16, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.area_w) + "x" + std::to_string(c.area_h) + " at " +
                 std::to_string(c.x) + "," + std::to_string(c.y));
    const Fit fit = fit_in(c.width, c.height, c.area_w, c.area_h);
    Point at{-1, -1};
    EXPECT_EQ(surface_point(fit, c.width, c.height, c.x, c.y, at), c.on);
    if (c.on) {
      EXPECT_EQ(at.x, c.sx);
      EXPECT_EQ(at.y, c.sy);
    }
    if (!c.on) continue;
    // Back: where that surface pixel is shown holds the shown pixel, and every shown pixel
    // there is that surface pixel (a point picked is marked where it was clicked).
    const Rect shown = shown_pixel(fit, c.width, c.height, Point{c.sx, c.sy});
    EXPECT_EQ(shown.w, c.pixel_w);
    EXPECT_TRUE(c.x >= shown.x && c.x < shown.x + shown.w && c.y >= shown.y &&
                c.y < shown.y + shown.h)
        << shown.x << "," << shown.y << " " << shown.w << "x" << shown.h;
    for (int y = shown.y; y < shown.y + shown.h; ++y) {
      for (int x = shown.x; x < shown.x + shown.w; ++x) {
        ASSERT_TRUE(surface_point(fit, c.width, c.height, x, y, at));
        EXPECT_EQ(at.x, c.sx);
        EXPECT_EQ(at.y, c.sy);
      }
    }
  }
  Point at;
  EXPECT_FALSE(surface_point(Fit{}, 640, 480, 0, 0, at)) << "nothing shown yet";
  EXPECT_TRUE(shown_pixel(Fit{}, 640, 480, Point{0, 0}).empty());
  const Fit fit = fit_in(640, 480, 640, 480);
  for (Point off : {Point{-1, 0}, Point{0, -1}, Point{640, 0}, Point{0, 480}}) {
    EXPECT_TRUE(shown_pixel(fit, 640, 480, off).empty()) << off.x << "," << off.y;
  }
}

// The endpoints to label are the stage shown's, looking back too, and none without facts.
TEST(View, TheLabelsAreTheEndpointsOfTheStageShown) {
  Screen s(16, 8, 4096);
  Point p1, p2;
  apply(s, "draw 2");
  lesson::Facts first = segment_facts(1, 5);
  s.view.explain(first);
  apply(s, "wait");
  ASSERT_TRUE(s.view.endpoints(p1, p2));
  EXPECT_EQ(p1.x, 328);
  EXPECT_EQ(p2.y, 221);
  apply(s, "end");
  EXPECT_FALSE(s.view.endpoints(p1, p2)) << "while the program draws";
  apply(s, "draw 4");
  lesson::Facts step = first;
  step.stage = lesson::Stage::kStep;
  step.p1 = {100, 121};
  s.view.explain(step);
  apply(s, "wait");
  ASSERT_TRUE(s.view.endpoints(p1, p2));
  EXPECT_EQ(p1.x, 100);
  apply(s, "hold");  // practice: the stage before, with its endpoints
  ASSERT_TRUE(s.view.endpoints(p1, p2));
  EXPECT_EQ(p1.x, 328);
  apply(s, "release");
  ASSERT_TRUE(s.view.endpoints(p1, p2));
  EXPECT_EQ(p1.y, 121);
  apply(s, "end");
  apply(s, "wait");  // a wait without facts
  EXPECT_FALSE(s.view.endpoints(p1, p2));
}

// The buttons (the page's "earlier" and "later") can be pressed only where they move the view,
// and only while a key wait lasts or once the run is over.
TEST(View, EarlierAndLaterAreOfferedOnlyWhereTheyMoveTheView) {
  Screen s(8, 4, 4096);
  struct Step {
    const char* event;
    bool earlier, later;
  };
  const Step steps[] = {
      {"draw 1", false, false}, {"wait", false, false}, {"end", false, false},
      {"draw 2", false, false}, {"wait", true, false},  {"look -1", false, true},
      {"look 1", true, false},  {"end", false, false},  {"draw 3", false, false},
      {"wait", true, false},    {"record", true, false}, {"end", false, false},
      {"over", true, false},    {"look -1", true, true},  {"look -1", false, true},
      {"key", true, false},     {"look 1", true, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.event);
    apply(s, step.event);
    EXPECT_EQ(s.view.can_back(), step.earlier);
    EXPECT_EQ(s.view.can_forward(), step.later);
  }
}

// The caption in each device's words at every state: before the first wait, waiting with and
// without an earlier stage, looking back, and after the end with its final picture, looking back
// over it too; with the stage's explanation and the picture's name. The page's words (a tap goes
// on there) and the window's.
TEST(View, TheCaptionSpeaksInTheWordsOfTheDeviceLastUsed) {
  Screen page(8, 4, 4096);
  page.view.reset(true);
  Screen window(8, 4, 4096);
  const lesson::Facts f1 = segment_facts(1, 2), f2 = result_facts(1, 2);
  const std::string x1 = lesson::explanation(lesson::Language::kEnglish, f1);
  const std::string x2 = lesson::explanation(lesson::Language::kEnglish, f2);
  const std::string red = " — Segment 1 of 2, drawn in red";
  const std::string white = " — Segment 1 of 2, accepted at once";
  struct Words {
    Device device;
    std::string title, line;
  };
  struct State {
    std::vector<const char*> events;  // for both screens, but "over" the page's only
    std::string text, picture;
    std::vector<Words> page;
    std::string window, window_line;  // the window's title and line
    std::string page_title;           // the page's document title, in any device's words
  };
  const std::string t1 = "cszumra — segment 1 of 2, drawn in red";
  const std::string t2 = "cszumra — segment 1 of 2, accepted at once";
  const std::string name = "Cohen–Sutherland line clipping";
  const std::string window_back = "Ctrl+←, the wheel or the back side button looks back.";
  const State states[] = {
      {{}, "", "the demonstration",
       {{Device::kAny, kTitle, ""}, {Device::kTouch, kTitle, ""}}, kTitle, "",
       name + ", step by step"},
      {{"draw 1", "explain 1", "wait"}, x1, "the demonstration, stage 1 of 1" + red,
       {{Device::kAny, t1, "Stage 1. Press a key or tap the picture to go on."},
        {Device::kKeys, t1, "Stage 1. Press a key to go on."},
        {Device::kMouse, t1, "Stage 1. Click the picture or press a key to go on."},
        {Device::kTouch, t1, "Stage 1. Tap the picture to go on."}},
       t1, "Stage 1. Press a key to go on.", name + " — segment 1 of 2, drawn in red"},
      {{"end", "draw 2", "explain 2", "wait", "record"}, x2,
       "the demonstration, stage 2 of 2" + white,
       {{Device::kAny, t2, "Stage 2. Press a key or tap the picture to go on; the wheel looks back."},
        {Device::kKeys, t2, "Stage 2. Press a key to go on; Ctrl+← looks back."},
        {Device::kMouse, t2,
         "Stage 2. Click the picture or press a key to go on; the wheel looks back."},
        {Device::kTouch, t2, "Stage 2. Tap the picture to go on; a swipe to the right looks back."}},
       t2, "Stage 2. Press a key to go on; " + window_back,
       name + " — segment 1 of 2, accepted at once"},
      {{"look -1"}, x1, "the demonstration, looking back at stage 1 of 2" + red,
       {{Device::kAny, t1 + " — looking back",
         "Looking back: stage 1 of 2. Scroll down for later stages; press a key or tap to go on."},
        {Device::kKeys, t1 + " — looking back",
         "Looking back: stage 1 of 2. Press Ctrl+→ for later stages; press a key to go on."},
        {Device::kMouse, t1 + " — looking back",
         "Looking back: stage 1 of 2. Scroll down for later stages; click to go on."},
        {Device::kTouch, t1 + " — looking back",
         "Looking back: stage 1 of 2. Swipe left for later stages; tap the picture to go on."}},
       t1 + " — looking back",
       "Looking back: stage 1 of 2. Press Ctrl+→, turn the wheel down or press the forward side "
       "button for later stages; press a key to go on.",
       name + " — segment 1 of 2, drawn in red — looking back"},
      {{"key", "end", "over"}, x2, "the demonstration, ended, stage 2 of 2" + white,
       {{Device::kAny, "cszumra — the demonstration has ended",
         "The demonstration has ended. The wheel looks back over it."},
        {Device::kKeys, "cszumra — the demonstration has ended",
         "The demonstration has ended. Ctrl+← looks back over it."},
        {Device::kTouch, "cszumra — the demonstration has ended",
         "The demonstration has ended. A swipe to the right looks back over it."}},
       kTitle, "", name + " — the demonstration has ended"},
      {{"look -1"}, x1, "the demonstration, ended, looking back at stage 1 of 2" + red,
       {{Device::kMouse, t1 + " — looking back",
         "Looking back over the ended run: stage 1 of 2. Scroll down for later stages."},
        {Device::kKeys, t1 + " — looking back",
         "Looking back over the ended run: stage 1 of 2. Press Ctrl+→ for later stages."},
        {Device::kTouch, t1 + " — looking back",
         "Looking back over the ended run: stage 1 of 2. Swipe left for later stages."}},
       kTitle, "", name + " — segment 1 of 2, drawn in red — looking back"},
  };
  for (const State& state : states) {
    for (const char* event : state.events) {
      const std::string e = event;
      if (e.rfind("explain", 0) == 0) {
        for (Screen* s : {&page, &window}) s->view.explain(e.back() == '1' ? f1 : f2);
      } else {
        apply(page, e);
        if (e != "over") apply(window, e);
      }
    }
    SCOPED_TRACE(state.events.empty() ? "the start" : state.events.back());
    EXPECT_EQ(window.view.caption(Device::kAny).title, state.window);
    EXPECT_EQ(window.view.caption(Device::kAny).line, state.window_line);
    for (const Words& w : state.page) {
      SCOPED_TRACE(static_cast<int>(w.device));
      const Caption c = page.view.caption(w.device);
      EXPECT_EQ(c.title, w.title);
      EXPECT_EQ(c.page_title, state.page_title);
      EXPECT_EQ(c.line, w.line);
      EXPECT_EQ(c.text, state.text);
      EXPECT_EQ(c.picture, state.picture);
    }
  }
}

// The last wait says so: its facts are the last segment's result.
TEST(View, TheLastWaitSaysAKeyEndsTheDemonstration) {
  Screen window(8, 4, 4096);
  Screen page(8, 4, 4096);
  page.view.reset(true);
  for (Screen* s : {&window, &page}) {
    apply(*s, "draw 1");
    s->view.explain(segment_facts(2, 2));
    apply(*s, "wait");
    apply(*s, "end");
    apply(*s, "draw 2");
    s->view.explain(result_facts(2, 2));
    apply(*s, "wait");
  }
  EXPECT_EQ(window.view.caption(Device::kAny).line,
            "Stage 2, the last stage: a key ends the demonstration; Ctrl+←, the wheel or the back "
            "side button looks back.");
  EXPECT_EQ(page.view.caption(Device::kTouch).line,
            "Stage 2, the last stage: a tap ends the demonstration; a swipe to the right looks "
            "back.");
  window.view.set_language(lesson::Language::kHungarian);
  EXPECT_EQ(window.view.caption(Device::kAny).line,
            "Ez a 2., egyben utolsó állapot: egy billentyű befejezi a bemutatót; a korábbi "
            "állapotok a Ctrl+← billentyűvel, a görgővel vagy az egér hátra gombjával "
            "visszanézhetők.");
}

// A language chosen mid-run tells every stage in it, earlier ones included, and back again.
TEST(View, TheLanguageChosenTellsEveryStageAnew) {
  Screen page(8, 4, 4096);
  page.view.reset(true);
  const lesson::Facts f1 = segment_facts(1, 5), f2 = result_facts(1, 5);
  page.view.explain(f1);
  apply(page, "draw 1");
  apply(page, "wait");
  apply(page, "end");
  apply(page, "draw 2");
  page.view.explain(f2);
  apply(page, "wait");
  apply(page, "record");
  for (lesson::Language l : {lesson::Language::kHungarian, lesson::Language::kEnglish,
                             lesson::Language::kHungarian}) {
    page.view.set_language(l);
    EXPECT_EQ(page.view.caption(Device::kMouse).text, lesson::explanation(l, f2));
    ASSERT_TRUE(page.view.look(-1));
    const Caption back = page.view.caption(Device::kMouse);
    EXPECT_EQ(back.text, lesson::explanation(l, f1));
    EXPECT_EQ(back, lesson::caption(l, [&] {
                lesson::Moment m;
                m.waiting = m.looking_back = true;
                m.stage = 1;
                m.stages = 2;
                m.device = lesson::Device::kMouse;
                m.taps = true;
                m.facts = &f1;
                return m;
              }()));
    ASSERT_TRUE(page.view.look(1));
  }
  EXPECT_EQ(page.view.caption(Device::kMouse).title,
            "cszumra – 1. szakasz (az 5 közül), azonnal elfogadva");
  EXPECT_EQ(page.view.caption(Device::kMouse).page_title,
            "Cohen–Sutherland-féle szakaszvágás – 1. szakasz (az 5 közül), azonnal elfogadva");
}

// The window's words: the stage's text in its caption, the key hint after it, looking back too.
TEST(View, TheWindowsCaptionSaysTheStageAndHowToGoOn) {
  Screen window(8, 4, 4096);
  const std::string second = "cszumra — segment 2 of 5, drawn in red";
  const struct {
    const char* event;
    std::string title;
  } rows[] = {
      {"draw 1", kTitle},
      {"wait", kTitle},  // no facts: the program's title
      {"end", kTitle},
      {"draw 2", kTitle},
      {"explain", kTitle},  // for the wait that comes
      {"wait", second},
      {"look -1", back_title(1, 2)},
      {"look 1", second},
      {"end", kTitle},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.event);
    if (std::string(row.event) == "explain") {
      window.view.explain(segment_facts(2, 5));
    } else {
      apply(window, row.event);
    }
    const Caption c = window.view.caption(Device::kAny);
    EXPECT_EQ(c.title, row.title);
    EXPECT_EQ(c.line.empty(), !window.view.waiting());
  }
}

// A stage's text stays with its number, also once older stages are dropped.
TEST(View, EachStageKeepsItsOwnTextWhenOlderOnesAreDropped) {
  const int w = 64, h = 48;
  Screen s(w, h);
  for (int step = 1; step <= 12; ++step) {
    lesson::Facts facts = segment_facts(step, 12);
    s.view.explain(facts);
    s.draw([&](Bitmap& b) {
      for (int y = 0; y < h / 3; ++y) draw_line(b, 0, y, w - 1, y, step % 15 + 1, kSolid);
      return Rect{0, 0, w, h / 3};
    });
    s.view.wait_begins();
    s.view.record();
    if (step < 12) s.view.wait_ends();
  }
  ASSERT_GT(s.surface.history.oldest(), 1);
  while (s.view.look(-1)) {
    const Caption c = s.view.caption(Device::kAny);
    EXPECT_EQ(c.title, "cszumra — segment " + std::to_string(s.view.stage()) +
                           " of 12, drawn in red — looking back");
    EXPECT_NE(c.line.find("stage " + std::to_string(s.view.stage()) + " of 12."),
              std::string::npos)
        << c.line;
  }
  EXPECT_EQ(s.view.stage(), s.surface.history.oldest());
}

// Random runs of every event, drawing and recording while looking back included: the pictures
// are always exactly the stage shown or the live surface, whatever the fit, and so is the
// picture read back. Odd seeds keep to
// one byte a pixel, so that old stages are dropped, the shown one among them.
TEST(View, RandomRunsAlwaysShowTheStageOrTheLiveSurface) {
  for (int seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(static_cast<unsigned>(seed));
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::mt19937 placing(static_cast<unsigned>(seed));
    auto pick_place = [&](int n) {
      return static_cast<int>(placing() % static_cast<unsigned>(n));
    };
    const int w = 17 + pick(40), h = 9 + pick(40);
    Screen s(w, h, seed % 2 ? 0 : 1 << 16);
    s.view.resize(w, h);
    bool waiting = false;
    for (int op = 0; op < 300; ++op) {
      switch (pick(10)) {
        case 0:
        case 1: {
          if (waiting) break;  // the program draws nothing while it waits
          s.draw_random_line(pick);
          break;
        }
        case 2:
          if (waiting) {
            s.view.wait_ends();
          } else {
            s.view.wait_begins();
          }
          waiting = !waiting;
          break;
        case 3:
          s.view.record();
          break;
        case 4:
        case 5:
          s.view.look(-1 - pick(2));
          break;
        case 6:
          s.view.look(1);
          break;
        case 7:
          if (pick(3) == 0) s.view.go_live();
          break;
        case 8:
          s.view.resize(1 + pick(2 * w), 1 + pick(2 * h));
          break;
        case 9:
          break;
      }
      s.note_stages();
      if (pick(3) == 0) continue;  // a platform repaints now and then, not after every call
      s.repaint();
      ASSERT_EQ(s.picture_differences(), "") << "after operation " << op;
      // The picture shown, read back as colour numbers, in a rectangle of it (chosen apart, so
      // that the runs stay what they are).
      const int x = pick_place(w), y = pick_place(h);
      const int rw = 1 + pick_place(w - x), rh = 1 + pick_place(h - y);
      std::vector<uint8_t> colors(static_cast<size_t>(rw) * rh), want;
      shown_colors(s.surface, Rect{x, y, rw, rh}, colors.data());
      for (int j = y; j < y + rh; ++j) {
        const auto row = s.expected().pixels.begin() + static_cast<ptrdiff_t>(j) * w;
        want.insert(want.end(), row + x, row + x + rw);
      }
      ASSERT_EQ(colors, want) << "read back after operation " << op;
    }
    EXPECT_LE(s.surface.history.bytes(), s.surface.history.budget());
  }
}

// The fit: 1:1, enlarged with its aspect kept, reduced; centred; a side never less than a pixel;
// the full-size picture needed only while not shown smaller.
TEST(View, TheSurfaceFitsTheAreaWithItsAspectKeptAndNoSideUnderAPixel) {
  struct Case {
    int w, h, area_w, area_h;
    Rect shown;
    bool reduced;
  };
  const Case cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}, false},        // 1:1
      {640, 480, 1920, 1017, {282, 0, 1356, 1017}, false},  // enlarged, bars left and right
      {640, 480, 1280, 1200, {0, 120, 1280, 960}, false},   // enlarged, bars above and below
      {1200, 900, 700, 500, {17, 0, 666, 500}, true},       // reduced
      {32767, 1, 1600, 900, {0, 449, 1600, 1}, true},       // a line one pixel high
      {1, 32767, 1600, 900, {799, 0, 1, 900}, true},        // a column one pixel wide
      {640, 480, 0, 0, {0, 0, 0, 0}, false},                // the area not known yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " in " +
                 std::to_string(c.area_w) + "x" + std::to_string(c.area_h));
    const Fit fit = fit_in(c.w, c.h, c.area_w, c.area_h);
    EXPECT_EQ(fit.shown.x, c.shown.x);
    EXPECT_EQ(fit.shown.y, c.shown.y);
    EXPECT_EQ(fit.shown.w, c.shown.w);
    EXPECT_EQ(fit.shown.h, c.shown.h);
    EXPECT_EQ(fit.reduced, c.reduced);
    EXPECT_EQ(fit.full, !c.reduced);
  }
  // The line's colours survive, shown smaller, with no full-size picture kept.
  {
    Screen s(32767, 1, 1 << 16);
    s.draw([](Bitmap& b) { return draw_line(b, 0, 0, 10000, 0, 4, kSolid); });
    s.draw([](Bitmap& b) { return draw_line(b, 20000, 0, 20001, 0, 14, kSolid); });
    s.view.resize(1600, 900);
    EXPECT_FALSE(s.view.fit().full);
    s.repaint();
    EXPECT_EQ(s.picture_differences(), "");
    ASSERT_EQ(s.reduced.size(), 1600u);
    EXPECT_EQ(s.reduced[0], kPalette[4]);
    EXPECT_EQ(s.reduced[20000 * 1600 / 32767], kPalette[14]);
    EXPECT_EQ(s.reduced[1599], kPalette[0]);
  }
}

// The page and the program exchange devices by these numbers and names (graph/web/canvas.cpp
// hands the table to the page's script); each name is distinct, and kAny has none.
TEST(View, EachDeviceHasItsNumberAndName) {
  const struct {
    Device device;
    int number;
    const char* name;
  } kDevices[] = {{Device::kAny, 0, ""},
                  {Device::kKeys, 1, "keyboard"},
                  {Device::kMouse, 2, "mouse"},
                  {Device::kTouch, 3, "touch"}};
  for (const auto& d : kDevices) {
    EXPECT_EQ(static_cast<int>(d.device), d.number) << d.name;
    EXPECT_STREQ(device_name(d.device), d.name);
  }
}

}  // namespace
}  // namespace graph
