// A point asked in a window's band: a click picks it, typed as the answer and marked; the arrows
// move it a pixel, within the surface; typing over it or Esc takes the mark with it; Enter grades
// it exactly; answered wrongly it stays marked, to be moved from; answered, the mark is gone.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lesson/practice_asked.h"
#include "lesson_cases.h"

namespace {

using namespace lesson;

// The band as the lesson drives it: the inputs scripted, what each show() showed kept.
class Band final : public graph::Asker {
 public:
  struct Shown {
    std::string text;
    std::optional<graph::Point> mark;
    bool picking = false;
  };
  void hold() override {}
  void show(const std::string&, const std::string& text, const std::string&, bool) override {
    shown.push_back({text, mark_, picking_});
  }
  graph::Input next() override {
    graph::Input in;
    in.type = graph::Input::Type::kEnded;
    if (inputs.empty()) return in;
    in = inputs.front();
    inputs.pop_front();
    return in;
  }
  void release() override {}
  void done() override {}
  void pick(bool on) override { picking_ = on; }
  void mark(const graph::Point* at) override {
    mark_ = at ? std::optional<graph::Point>(*at) : std::nullopt;
  }

  void text(const std::string& t) {
    graph::Input in;
    in.type = graph::Input::Type::kText;
    in.text = t;
    inputs.push_back(in);
  }
  void key(int k) {
    graph::Input in;
    in.type = graph::Input::Type::kKey;
    in.key = k;
    inputs.push_back(in);
  }
  void at(graph::Input::Type type, int x, int y) {
    graph::Input in;
    in.type = type;
    in.at = graph::Point{x, y};
    inputs.push_back(in);
  }
  void click(int x, int y) { at(graph::Input::Type::kClick, x, y); }
  void nudge(int dx, int dy) { at(graph::Input::Type::kNudge, dx, dy); }

  std::deque<graph::Input> inputs;
  std::vector<Shown> shown;

 private:
  std::optional<graph::Point> mark_;
  bool picking_ = false;
};

// Segment 2's first step on 640 x 480: P1 (81, 119) moves onto the left edge, to (100, 121).
Facts first_step() {
  Facts f = lesson_cases::segment(2, {100, 121}, 0, {290, 139}, 0);
  f.stage = Stage::kStep;
  f.step = 1;
  f.from = {81, 119};
  f.from_code = 8;
  f.edge = kLeft;
  f.colour = 14;
  return f;
}

TEST(PracticeBand, APointIsPickedMarkedMovedAPixelAndGradedExactly) {
  Practice practice(640, 480);
  practice.begin(first_step());
  Band band;
  band.text("P1");
  band.key('\r');
  band.text("left");
  band.key('\r');
  // Each row: what the input after the point was asked shows being typed, and where the mark is.
  struct Row {
    const char* typed;
    std::optional<graph::Point> mark;
  };
  std::vector<Row> rows;
  const auto expect = [&](const char* typed, std::optional<graph::Point> mark) {
    rows.push_back({typed, mark});
  };
  band.click(0, 5);
  expect("0 5", graph::Point{0, 5});
  band.nudge(-1, 0);  // the surface ends there
  expect("0 5", graph::Point{0, 5});
  band.key(27);  // cleared, and the mark with it
  expect("", std::nullopt);
  band.nudge(0, 1);  // nothing to move
  expect("", std::nullopt);
  band.text("12");  // typed over: no point yet, no mark
  expect("12", std::nullopt);
  band.text(" 7");
  expect("12 7", graph::Point{12, 7});
  band.key(27);
  expect("", std::nullopt);
  band.text("640 5");  // off the surface: no mark
  expect("640 5", std::nullopt);
  band.click(100, 125);  // a click types over what was typed
  expect("100 125", graph::Point{100, 125});
  for (int y : {124, 123, 122}) {
    band.nudge(0, -1);
    rows.push_back({nullptr, graph::Point{100, y}});
  }
  rows.back().typed = "100 122";
  band.key('\r');  // a pixel off: wrong, and still marked
  expect("", graph::Point{100, 122});
  band.nudge(0, -1);
  expect("100 121", graph::Point{100, 121});
  band.key('\r');
  EXPECT_FALSE(ask_in_band(practice, Language::kEnglish, 1, band)) << "the inputs ended";

  // Shown: which endpoint asked, "P1" typed, the edge asked, "left" typed, then the point asked
  // and each input after it, and the next question.
  constexpr size_t kAsked = 4;
  ASSERT_EQ(band.shown.size(), kAsked + 1 + rows.size() + 1);
  EXPECT_FALSE(band.shown[kAsked - 1].picking) << "the edge asked: the arrows look back";
  EXPECT_TRUE(band.shown[kAsked].picking) << "the point asked: the arrows move it";
  EXPECT_EQ(band.shown[kAsked].mark, std::nullopt);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Band::Shown& s = band.shown[kAsked + 1 + i];
    SCOPED_TRACE(s.text);
    EXPECT_TRUE(s.picking);
    if (rows[i].typed) {
      EXPECT_NE(s.text.find(std::string("Your answer: ") + rows[i].typed + "_"),
                std::string::npos);
    }
    ASSERT_EQ(s.mark.has_value(), rows[i].mark.has_value());
    if (s.mark) {
      EXPECT_EQ(s.mark->x, rows[i].mark->x);
      EXPECT_EQ(s.mark->y, rows[i].mark->y);
    }
  }
  EXPECT_NE(band.shown[kAsked + rows.size() - 1].text.find(
                "Not quite: you answered (100, 122). That is one pixel off"),
            std::string::npos);
  const Band::Shown& next = band.shown.back();
  EXPECT_NE(next.text.find("Right: it lands on (100, 121)"), std::string::npos) << next.text;
  EXPECT_FALSE(next.picking) << "the new code asked: the arrows look back again";
  EXPECT_EQ(next.mark, std::nullopt);
  const Score& score = practice.score();
  EXPECT_EQ(score.kinds[static_cast<size_t>(Kind::kPoints)].wrong, 1);
  EXPECT_EQ(score.kinds[static_cast<size_t>(Kind::kPoints)].after_hint, 1);
}

}  // namespace
