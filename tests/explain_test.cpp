// The words at every key wait. Whole headless runs with CSZUMRA_EXPLAIN=1 are held against their
// own call trace: the clip window from its Rectangle, each stage's piece and colour from the
// drawing before its ReadKey, and the region codes computed here from those alone. Then the exact
// words of one stage of each kind, and a run without the setting left as it was.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "program.h"
#include "run.h"
#include "sizes.h"

namespace {

using P = TracePoint;

struct Window {
  int kb = 0, kf = 0, kj = 0, ka = 0;  // left, top, right, bottom
  int code(P p) const {
    return (p.y < kf ? 1 : 0) | (p.x > kj ? 2 : 0) | (p.y > ka ? 4 : 0) | (p.x < kb ? 8 : 0);
  }
};

// One key wait as the trace records it: the colour of the piece drawn since the previous wait
// and its line (none for a rejected segment's last wait, which draws nothing).
struct Stage {
  int color = -1;
  P a{}, b{};
};

struct Traced {
  Window window;
  std::vector<Stage> stages;
};

// Each key wait's stage: the last line drawn since the wait before it.
Traced read_trace(const std::vector<std::string>& lines) {
  const TracedDrawing drawn = read_drawing(lines);
  Traced t;
  if (!drawn.rectangles.empty()) {
    const TracedDrawing::Box& box = drawn.rectangles.back();
    t.window = Window{box.left, box.top, box.right, box.bottom};
  }
  t.stages.resize(static_cast<size_t>(drawn.key_waits));
  for (const TracedLine& line : drawn.lines) {
    if (line.waits < drawn.key_waits) {
      t.stages[static_cast<size_t>(line.waits)] = Stage{line.color, line.a, line.b};
    }
  }
  return t;
}

struct Explained {
  RunResult result;
  std::vector<std::string> lines;  // standard output, a line each
  std::vector<std::string> trace;
};

// The whole run headless at a size with enough keys for any surface, with changes of the caller's,
// traced into trace.
Explained explained_run(int width, int height, const EnvChanges& changes,
                        const std::string& trace) {
  RunOptions run;
  run.env = headless_env(width, height);
  run.env.push_back({"CSZUMRA_TRACE", trace});
  run.env.insert(run.env.end(), changes.begin(), changes.end());
  run.input = std::string(64, ' ');
  run.timeout_s = 120;
  Explained e;
  e.result = run_program(run);
  std::istringstream out(e.result.out);
  for (std::string line; std::getline(out, line);) e.lines.push_back(line);
  e.trace = read_lines(trace);
  return e;
}

std::string point(P p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

std::string bits(int code) {
  std::string s;
  for (int bit = 8; bit >= 1; bit /= 2) s += (code & bit) ? '1' : '0';
  return s;
}

const char* color_name(int color) {
  switch (color) {
    case 14: return "yellow";
    case 5: return "magenta";
    case 3: return "cyan";
    case 1: return "blue";
    case 15: return "white";
    default: return "?";
  }
}

class EveryStage : public testing::TestWithParam<SurfaceSize> {};

// Each text names its segment and the two endpoints of the piece its stage shows, and every point
// it gives a code has that code; what it says the algorithm does follows from those codes.
TEST_P(EveryStage, NamesTheSegmentThePointsAndTheirCodes) {
  const SurfaceSize& size = GetParam();
  std::string dir = temp_dir();
  Explained e = explained_run(size.width, size.height, {{"CSZUMRA_EXPLAIN", "1"}}, dir + "/trace");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(e.result.exit_code, 0) << e.result.err;
  EXPECT_EQ(e.result.err, "");
  Traced t = read_trace(e.trace);
  ASSERT_EQ(e.lines.size(), t.stages.size()) << "one line for each key wait";
  const std::regex coded(R"(\((-?\d+), (-?\d+)\), code (\d+) \(([01]{4})\))");
  const int step_colors[] = {14, 5, 3, 1};
  int segment = 0, steps = 0;
  Stage shown;  // the piece on show: the last one drawn
  Stage before;
  for (size_t i = 0; i < t.stages.size(); ++i) {
    const Stage& stage = t.stages[i];
    const std::string& text = e.lines[i];
    SCOPED_TRACE("stage " + std::to_string(i + 1) + ": " + text);
    before = shown;
    if (stage.color == 4) {
      ++segment;
      steps = 0;
    }
    if (stage.color >= 0) shown = stage;
    EXPECT_EQ(text.rfind("Segment " + std::to_string(segment) + " of 5", 0), 0u);

    std::vector<std::pair<std::string, int>> points;  // each "(X, Y)" given a code, and the code
    for (std::sregex_iterator m(text.begin(), text.end(), coded), end; m != end; ++m) {
      P p{std::stoi((*m)[1]), std::stoi((*m)[2])};
      int code = std::stoi((*m)[3]);
      EXPECT_EQ(code, t.window.code(p)) << point(p);
      EXPECT_EQ((*m)[4], bits(code)) << point(p);
      points.push_back({point(p), code});
    }
    for (P p : {shown.a, shown.b}) {
      bool named = false;
      for (const auto& named_point : points) named = named || named_point.first == point(p);
      EXPECT_TRUE(named) << point(p) << " is shown but not named with its code";
    }

    int c1 = t.window.code(shown.a), c2 = t.window.code(shown.b);
    if (stage.color == 4) {
      const char* decision = c1 == 0 && c2 == 0 ? "accepted at once"
                             : (c1 & c2) != 0   ? "rejected at once"
                                                : "clipping starts";
      EXPECT_NE(text.find(decision), std::string::npos) << decision;
    } else if (stage.color == 15) {
      EXPECT_EQ(c1 | c2, 0);
      EXPECT_NE(text.find("accepted"), std::string::npos);
      EXPECT_NE(text.find("drawn in white"), std::string::npos);
    } else if (stage.color < 0) {
      EXPECT_NE(c1 & c2, 0) << "a wait with nothing drawn ends a rejected segment";
      EXPECT_NE(text.find("rejected"), std::string::npos);
      EXPECT_NE(text.find("nothing"), std::string::npos);
    } else {
      ++steps;
      ASSERT_LE(steps, 4);
      EXPECT_EQ(stage.color, step_colors[steps - 1]);
      EXPECT_NE(text.find("step " + std::to_string(steps) + ":"), std::string::npos);
      EXPECT_NE(text.find(std::string("drawn in ") + color_name(stage.color)), std::string::npos);
      // The endpoint worked on is P1 of the stage before, or its P2 when that P1 was inside.
      bool swapped = t.window.code(before.a) == 0;
      EXPECT_EQ(text.find("change places") != std::string::npos, swapped);
      P from = swapped ? before.b : before.a;
      int code = t.window.code(from), lowest = code & -code;
      const char* edge = lowest == 1 ? "top" : lowest == 2 ? "right" : lowest == 4 ? "bottom"
                                                                                   : "left";
      EXPECT_NE(text.find(point(from)), std::string::npos) << "where it was";
      EXPECT_NE(text.find(std::string("onto the ") + edge + " edge, to " + point(stage.a)),
                std::string::npos);
      EXPECT_EQ(lowest == 1 || lowest == 4 ? stage.a.y : stage.a.x,
                lowest == 1 ? t.window.kf : lowest == 2 ? t.window.kj
                : lowest == 4 ? t.window.ka : t.window.kb)
          << "the moved point lies on the edge named";
    }
  }
  EXPECT_EQ(segment, 5);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EveryStage, testing::ValuesIn(kExactSizes), size_name);

// The words as a student reads them, one stage of each kind, on a 640 x 480 surface.
TEST(Explanation, SaysWhatEachKindOfStageShows) {
  std::string dir = temp_dir();
  Explained e = explained_run(640, 480, {{"CSZUMRA_EXPLAIN", "1"}}, dir + "/trace");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(e.result.exit_code, 0) << e.result.err;
  ASSERT_EQ(e.lines.size(), 15u);
  const struct {
    size_t stage;
    const char* text;
  } cases[] = {
      {1, "Segment 1 of 5, drawn in red: P1 (328, 229), code 0 (0000), is inside the window; "
          "P2 (271, 221), code 0 (0000), is inside the window. Both codes are 0: the segment is "
          "inside, accepted at once."},
      {2, "Segment 1 of 5, accepted at once: P1 (328, 229), code 0 (0000), and P2 (271, 221), "
          "code 0 (0000): both codes 0, so the segment (328, 229)–(271, 221) is inside, drawn in "
          "white."},
      {6, "Segment 3 of 5, drawn in red: P1 (91, 330), code 8 (1000), is left of the window; "
          "P2 (518, 250), code 2 (0010), is right of the window. No bit in common: clipping "
          "starts."},
      {7, "Segment 3 of 5, step 1: P1 (91, 330), code 8 (1000), is left of the window: by bit 8 "
          "it moves along the segment onto the left edge, to (100, 328), code 0 (0000). "
          "P2 (518, 250), code 2 (0010), stays. The piece (100, 328)–(518, 250) is drawn in "
          "yellow."},
      {8, "Segment 3 of 5, step 2: P1 is inside, so the endpoints change places. P1 (518, 250), "
          "code 2 (0010), is right of the window: by bit 2 it moves along the segment onto the "
          "right edge, to (499, 254), code 0 (0000). P2 (100, 328), code 0 (0000), stays. The "
          "piece (499, 254)–(100, 328) is drawn in magenta."},
      {9, "Segment 3 of 5, accepted after 2 steps: P1 (499, 254), code 0 (0000), and "
          "P2 (100, 328), code 0 (0000): both codes 0, so the piece (499, 254)–(100, 328) is "
          "inside, drawn in white."},
      {10, "Segment 4 of 5, drawn in red: P1 (91, 91), code 9 (1001), is above and left of the "
           "window; P2 (518, 81), code 3 (0011), is above and right of the window. They share "
           "bit 1 (above): the segment is wholly outside, rejected at once."},
      {11, "Segment 4 of 5, rejected at once: P1 (91, 91), code 9 (1001), and P2 (518, 81), "
           "code 3 (0011), share bit 1 (above): the segment is wholly outside, nothing is "
           "drawn."},
      {12, "Segment 5 of 5, drawn in red: P1 (41, 408), code 12 (1100), is below and left of the "
           "window; P2 (568, 31), code 3 (0011), is above and right of the window. No bit in "
           "common: clipping starts."},
      {13, "Segment 5 of 5, step 1: P1 (41, 408), code 12 (1100), is below and left of the "
           "window: by its lowest bit, 4, it moves along the segment onto the bottom edge, to "
           "(123, 349), code 0 (0000). P2 (568, 31), code 3 (0011), stays. The piece "
           "(123, 349)–(568, 31) is drawn in yellow."},
  };
  for (const auto& c : cases) EXPECT_EQ(e.lines[c.stage - 1], c.text) << "stage " << c.stage;
}

// Segments the scenario does not have, on a 640 x 480 window, clipped by the program's own
// procedures in this process: each wait's words are in MAGYARAZAT when its ReadKey comes.
TEST(Explanation, SaysWhatStepsBeyondTheScenarioDo) {
  const struct {
    const char* what;
    TPONT p1, p2;
    std::string shown, last_step, end;
  } cases[] = {
      {"a corner passed on the outside: rejected after a step", {450, 50}, {600, 200},
       "Segment 2 of 5, drawn in red: P1 (450, 50), code 1 (0001), is above the window; "
       "P2 (600, 200), code 2 (0010), is right of the window. No bit in common: clipping starts.",
       "Segment 2 of 5, step 1: P1 (450, 50), code 1 (0001), is above the window: by bit 1 it "
       "moves along the segment onto the top edge, to (500, 100), code 2 (0010), now right of "
       "the window. P2 (600, 200), code 2 (0010), stays. The piece (500, 100)–(600, 200) is "
       "drawn in yellow.",
       "Segment 2 of 5, rejected after 1 step: P1 (500, 100), code 2 (0010), and P2 (600, 200), "
       "code 2 (0010), share bit 2 (right): the piece is wholly outside, nothing more is drawn."},
      {"four steps, the last in blue", {70, 360}, {620, 90},
       "Segment 2 of 5, drawn in red: P1 (70, 360), code 12 (1100), is below and left of the "
       "window; P2 (620, 90), code 3 (0011), is above and right of the window. No bit in common: "
       "clipping starts.",
       "Segment 2 of 5, step 4: P1 (600, 100), code 2 (0010), is right of the window: by bit 2 it "
       "moves along the segment onto the right edge, to (499, 149), code 0 (0000). "
       "P2 (100, 345), code 0 (0000), stays. The piece (499, 149)–(100, 345) is drawn in blue.",
       "Segment 2 of 5, accepted after 4 steps: P1 (499, 149), code 0 (0000), and P2 (100, 345), "
       "code 0 (0000): both codes 0, so the piece (499, 149)–(100, 345) is inside, drawn in "
       "white."},
      {"both points beyond the same two edges", {10, 10}, {20, 30},
       "Segment 2 of 5, drawn in red: P1 (10, 10), code 9 (1001), is above and left of the "
       "window; P2 (20, 30), code 9 (1001), is above and left of the window. They share bits 1 "
       "and 8 (above, left): the segment is wholly outside, rejected at once.",
       "",
       "Segment 2 of 5, rejected at once: P1 (10, 10), code 9 (1001), and P2 (20, 30), code 9 "
       "(1001), share bits 1 and 8 (above, left): the segment is wholly outside, nothing is "
       "drawn."},
  };
  run_inic(640, 480);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TPONT P1 = c.p1, P2 = c.p2;
    MAGYARAZSZAKASZ(2, P1, P2);
    EXPECT_EQ(std::string(MAGYARAZAT), c.shown);
    MAGYARAZAT[0] = '\0';
    CSZUMRA(P1, P2);
    EXPECT_EQ(std::string(MAGYARAZAT), c.last_step);
    MAGYARAZEREDMENY(P1, P2);
    EXPECT_EQ(std::string(MAGYARAZAT), c.end);
  }
}

// Without the setting, or with it off, nothing is written; with it, only standard output
// changes: the trace and every snapshot are the same, byte for byte.
TEST(Explanation, ChangesNothingButStandardOutput) {
  std::string dir = temp_dir();
  auto run_with = [&](const std::string& name, std::optional<std::string> explain) {
    std::filesystem::create_directories(dir + "/" + name);
    return explained_run(640, 480, {{"CSZUMRA_EXPLAIN", explain},
                                    {"CSZUMRA_SNAPSHOTS", dir + "/" + name}},
                         dir + "/" + name + ".trace");
  };
  Explained unset = run_with("unset", std::nullopt);
  ASSERT_EQ(unset.result.exit_code, 0) << unset.result.err;
  EXPECT_EQ(unset.result.out, "");
  EXPECT_EQ(unset.result.err, "");
  const struct {
    const char* name;
    std::string value;
    size_t lines;
  } cases[] = {{"off", "0", 0}, {"empty", "", 0}, {"on", "1", 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Explained e = run_with(c.name, c.value);
    EXPECT_EQ(e.result.exit_code, 0) << e.result.err;
    EXPECT_EQ(e.result.err, "");
    EXPECT_EQ(e.lines.size(), c.lines);
    EXPECT_EQ(e.trace, unset.trace);
    for (int n = 1; n <= 15; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "/%04d.png", n);
      std::string ours = read_file(dir + "/" + c.name + name);
      EXPECT_FALSE(ours.empty()) << name;
      EXPECT_TRUE(ours == read_file(dir + "/unset" + name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + c.name + "/0016.png"));
  }
  std::filesystem::remove_all(dir);
}

TEST(Explanation, AnOutputThatCantBeWrittenIsNamedWithWhy) {
  RunOptions run;
  run.args = {"/bin/sh", "-c", "exec \"$0\" >/dev/full", CSZUMRA_BINARY};
  run.env = headless_env();
  run.env.push_back({"CSZUMRA_EXPLAIN", "1"});
  run.input = std::string(15, ' ');
  RunResult r = run_program(run);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "cszumra: cannot write the explanation to standard output: No space left on device\n");
}

}  // namespace
