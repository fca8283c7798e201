// The words at every key wait, in English and in Hungarian. Whole headless runs with
// CSZUMRA_EXPLAIN=1 are held against their own call trace: the clip window from its Rectangle,
// each stage's piece and colour from the drawing before its ReadKey, and the region codes
// computed here from those alone. Then the exact words of one stage of each kind, and a run
// without the setting left as it was.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "crt.h"
#include "lesson/hungarian.h"
#include "lesson/words.h"
#include "program.h"
#include "run.h"
#include "sizes.h"
#include "words_check.h"

namespace {

using P = TracePoint;

// This process's own key waits (the procedures run here) are explained in English on standard
// output, whatever the shell that runs the test has set.
class ExplainedHere : public testing::Environment {
 public:
  void SetUp() override {
    setenv("CSZUMRA_EXPLAIN", "1", 1);
    for (const char* name : {"CSZUMRA_LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      unsetenv(name);
    }
  }
};
[[maybe_unused]] testing::Environment* const explained_here =
    testing::AddGlobalTestEnvironment(new ExplainedHere);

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

std::string bits(int code) {
  std::string s;
  for (int bit = 8; bit >= 1; bit /= 2) s += (code & bit) ? '1' : '0';
  return s;
}

// How a language writes what the words must state: the reader of its texts. Each regular
// expression takes the numbers of one role; the words are whole phrases of the language.
struct Reader {
  lesson::Language language;
  const char* name;            // for CSZUMRA_LANG
  std::string (*point)(P p);   // "(91, 330)", "(91; 330)"
  std::regex segment;          // the segment and the segments: 1, 2
  std::regex coded;            // a point with its code: x, y, code, its bits
  std::regex p1, p2;           // "P1 " and "P2 " with a coded point
  std::regex moved_to;         // where a step's P1 is now, coded
  std::regex step;             // the step's number
  std::regex window;           // the first stage's clip window: left, right, top, bottom
  std::regex rounded;          // the crossing's whole number, once rounded
  std::regex formula;          // the crossing's: the coordinate, then a2, a1, b2, b1, edge, b1, a1
  std::regex value;            // the crossing's value before rounding
  const char* accept_at_once;
  const char* reject_at_once;
  const char* clipping_starts;
  const char* accepted;
  const char* rejected;
  const char* nothing;
  const char* change_places;
  const char* halfway;  // a crossing exactly halfway, rounded to the even one
  const char* hair;     // a crossing shown as halfway that is a hair off it
  const char* edges[4];        // onto the top, right, bottom, left edge
  std::string (*drawn_in)(int colour);
};

std::string en_point(P p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }
std::string hu_point(P p) { return "(" + std::to_string(p.x) + "; " + std::to_string(p.y) + ")"; }

std::string en_drawn_in(int colour) {
  switch (colour) {
    case 14: return "drawn in yellow";
    case 5: return "drawn in magenta";
    case 3: return "drawn in cyan";
    case 1: return "drawn in blue";
    case 15: return "drawn in white";
    default: return "?";
  }
}

std::string hu_drawn_in(int colour) {
  switch (colour) {
    case 14: return "sárgával rajzoljuk ki";
    case 5: return "bíborral rajzoljuk ki";
    case 3: return "ciánnal rajzoljuk ki";
    case 1: return "kékkel rajzoljuk ki";
    case 15: return "fehérrel rajzoljuk ki";
    default: return "?";
  }
}

// A Hungarian pattern with each "~" a no-break space: a relation's spaces in the words.
std::regex kept(const char* pattern) {
  std::string s = pattern;
  for (size_t at = s.find('~'); at != std::string::npos; at = s.find('~', at)) {
    s.replace(at, 1, "\u00A0");
  }
  return std::regex(s);
}

const Reader& reader(lesson::Language language) {
  static const Reader english{
      lesson::Language::kEnglish, "en", en_point,
      std::regex(R"(^Segment (\d+) of (\d+))"),
      std::regex(R"(\((-?\d+), (-?\d+)\), code (\d+) \(([01]{4})\))"),
      std::regex(R"(P1 \((-?\d+), (-?\d+)\), code (\d+) \(([01]{4})\))"),
      std::regex(R"(P2 \((-?\d+), (-?\d+)\), code (\d+) \(([01]{4})\))"),
      std::regex(R"(P1 is now \((-?\d+), (-?\d+)\), code (\d+) \(([01]{4})\))"),
      std::regex(R"(, step (\d+):)"),
      std::regex(R"(The clip window is (\d+) ≤ x ≤ (\d+) and (\d+) ≤ y ≤ (\d+):)"),
      std::regex(R"((?:rounded to the nearest whole number, |rounded to the even one, |= )(-?\d+)(?:, a whole number already)?: P1 is now)"),
      std::regex(R"(([xy]) = \((\d+) − (\d+)\) / \((\d+) − (\d+)\) × \((\d+) − (\d+)\) \+ (\d+) = )"),
      std::regex(R"((?:≈|=) ((?:−)?\d+(?:\.\d+)?), (?:rounded|halfway|a whole number|a hair))"),
      "accepted at once.", "rejected at once.", "clipping starts.", "accepted", "rejected",
      "nothing", "change places", "halfway between two whole numbers: rounded to the even",
      "a hair ",
      {"onto the top edge", "onto the right edge", "onto the bottom edge", "onto the left edge"},
      en_drawn_in};
  static const Reader hungarian{
      lesson::Language::kHungarian, "hu", hu_point,
      std::regex(R"(^Az? (\d+)\. szakasz \(az? (\d+) közül\))"),
      std::regex(R"(\((-?\d+); (-?\d+)\), kódja (\d+) \(([01]{4})\))"),
      std::regex(R"(P1 \((-?\d+); (-?\d+)\), kódja (\d+) \(([01]{4})\))"),
      std::regex(R"(P2 \((-?\d+); (-?\d+)\), kódja (\d+) \(([01]{4})\))"),
      std::regex(R"(P1 most \((-?\d+); (-?\d+)\), kódja (\d+) \(([01]{4})\))"),
      std::regex(R"(\), (\d+)\. lépés:)"),
      kept(R"(A vágóablak: (\d+)~≤~x~≤~(\d+) és (\d+)~≤~y~≤~(\d+)\.)"),
      kept(R"((?:a legközelebbi egészre kerekítve |a párosra kerekítve |=~)(-?\d+)(?:, ez már egész szám)?: P1 most)"),
      kept(R"(([xy])~=~\((\d+) − (\d+)\) / \((\d+) − (\d+)\) · \((\d+) − (\d+)\) \+ (\d+)~=~)"),
      kept(R"((?:≈|=)~((?:−)?\d+(?:,\d+)?), (?:a legközelebbi|pontosan|ez már|egy hajszállal))"),
      "azonnal (triviálisan) elfogadjuk.", "azonnal (triviálisan) elvetjük.",
      "kezdődik a vágás.", "elfogadva", "elvetve", "semmi", "helyet cserél",
      "pontosan két egész szám között: a párosra",
      "egy hajszállal ",
      {"a felső élre", "a jobb oldali élre", "az alsó élre", "a bal oldali élre"},
      hu_drawn_in};
  return language == lesson::Language::kHungarian ? hungarian : english;
}

struct Coded {
  P p;
  int code;
};

// The point and code of a role, and that its four bits are its code's.
std::optional<Coded> coded_in(const std::string& text, const std::regex& role) {
  std::smatch m;
  if (!std::regex_search(text, m, role)) return std::nullopt;
  Coded c{{std::stoi(m[1]), std::stoi(m[2])}, std::stoi(m[3])};
  EXPECT_EQ(m[4], bits(c.code));
  return c;
}

struct Case {
  SurfaceSize size;
  lesson::Language language;
};

void PrintTo(const Case& c, std::ostream* out) {
  PrintTo(c.size, out);
  *out << " in " << reader(c.language).name;
}

std::string case_name(const testing::TestParamInfo<Case>& info) {
  return std::to_string(info.param.size.width) + "x" + std::to_string(info.param.size.height) +
         "_" + reader(info.param.language).name;
}

std::vector<Case> every_size_in_every_language() {
  std::vector<Case> cases;
  for (const SurfaceSize& size : kExactSizes) {
    for (lesson::Language l : {lesson::Language::kEnglish, lesson::Language::kHungarian}) {
      cases.push_back({size, l});
    }
  }
  return cases;
}

class EveryStage : public testing::TestWithParam<Case> {};

// Each text names its segment and the two endpoints of the piece its stage shows, each in its
// role (P1, P2, the point a step moved, where it is now), and every point given a code has that
// code; what it says the algorithm does follows from those codes. All of it is held against the
// run's own trace, in both languages, not against a second copy of the words.
TEST_P(EveryStage, StatesTheSegmentThePointsAndTheirCodesInTheirRoles) {
  const Case& c = GetParam();
  const Reader& r = reader(c.language);
  std::string dir = temp_dir();
  Explained e = explained_run(c.size.width, c.size.height,
                              {{"CSZUMRA_EXPLAIN", "1"}, {"CSZUMRA_LANG", r.name}},
                              dir + "/trace");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(e.result.exit_code, 0) << e.result.err;
  EXPECT_EQ(e.result.err, "");
  Traced t = read_trace(e.trace);
  ASSERT_EQ(e.lines.size(), t.stages.size()) << "one line for each key wait";
  const int step_colors[] = {14, 5, 3, 1};
  int segment = 0, steps = 0;
  Stage shown;  // the piece on show: the last one drawn
  Stage before;
  for (size_t i = 0; i < t.stages.size(); ++i) {
    const Stage& stage = t.stages[i];
    const std::string& text = e.lines[i];
    SCOPED_TRACE("stage " + std::to_string(i + 1) + ": " + text);
    expect_finished(text, c.language, true);
    before = shown;
    if (stage.color == 4) {
      ++segment;
      steps = 0;
    }
    if (stage.color >= 0) shown = stage;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, r.segment));
    EXPECT_EQ(std::stoi(m[1]), segment);
    EXPECT_EQ(std::stoi(m[2]), 5);
    if (c.language == lesson::Language::kHungarian) {
      EXPECT_EQ(text.substr(0, text.find(' ')), lesson::hungarian::article(segment, true));
    }

    for (std::sregex_iterator p(text.begin(), text.end(), r.coded), end; p != end; ++p) {
      P at{std::stoi((*p)[1]), std::stoi((*p)[2])};
      EXPECT_EQ(std::stoi((*p)[3]), t.window.code(at)) << r.point(at);
      EXPECT_EQ((*p)[4], bits(t.window.code(at))) << r.point(at);
    }
    std::optional<Coded> p1 = coded_in(text, r.p1), p2 = coded_in(text, r.p2);
    ASSERT_TRUE(p1 && p2) << "P1 and P2 named with their codes";
    EXPECT_EQ(r.point(p2->p), r.point(shown.b)) << "P2 is the far end of the piece shown";

    if (segment == 1 && stage.color == 4) {
      ASSERT_TRUE(std::regex_search(text, m, r.window)) << "the first stage names the window";
      EXPECT_EQ(std::stoi(m[1]), t.window.kb);
      EXPECT_EQ(std::stoi(m[2]), t.window.kj);
      EXPECT_EQ(std::stoi(m[3]), t.window.kf);
      EXPECT_EQ(std::stoi(m[4]), t.window.ka);
    } else {
      EXPECT_FALSE(std::regex_search(text, m, r.window)) << "the window, once only";
    }

    int c1 = t.window.code(shown.a), c2 = t.window.code(shown.b);
    if (stage.color == 4) {
      EXPECT_EQ(r.point(p1->p), r.point(shown.a));
      const char* decision = c1 == 0 && c2 == 0 ? r.accept_at_once
                             : (c1 & c2) != 0   ? r.reject_at_once
                                                : r.clipping_starts;
      EXPECT_NE(text.find(decision), std::string::npos) << decision;
    } else if (stage.color == 15) {
      EXPECT_EQ(r.point(p1->p), r.point(shown.a));
      EXPECT_EQ(c1 | c2, 0);
      EXPECT_NE(text.find(r.accepted), std::string::npos);
      EXPECT_NE(text.find(r.drawn_in(15)), std::string::npos);
    } else if (stage.color < 0) {
      EXPECT_EQ(r.point(p1->p), r.point(shown.a));
      EXPECT_NE(c1 & c2, 0) << "a wait with nothing drawn ends a rejected segment";
      EXPECT_NE(text.find(r.rejected), std::string::npos);
      EXPECT_NE(text.find(r.nothing), std::string::npos);
    } else {
      ++steps;
      ASSERT_LE(steps, 4);
      EXPECT_EQ(stage.color, step_colors[steps - 1]);
      ASSERT_TRUE(std::regex_search(text, m, r.step));
      EXPECT_EQ(std::stoi(m[1]), steps);
      EXPECT_NE(text.find(r.drawn_in(stage.color)), std::string::npos);
      // The endpoint worked on is P1 of the stage before, or its P2 when that P1 was inside.
      bool swapped = t.window.code(before.a) == 0;
      EXPECT_EQ(text.find(r.change_places) != std::string::npos, swapped);
      P from = swapped ? before.b : before.a;
      int code = t.window.code(from), lowest = code & -code;
      EXPECT_EQ(r.point(p1->p), r.point(from)) << "P1 is first the point that moves";
      const int edge = lowest == 1 ? 0 : lowest == 2 ? 1 : lowest == 4 ? 2 : 3;
      EXPECT_NE(text.find(r.edges[edge]), std::string::npos) << r.edges[edge];
      std::optional<Coded> now = coded_in(text, r.moved_to);
      ASSERT_TRUE(now) << "where the point is now";
      EXPECT_EQ(r.point(now->p), r.point(stage.a));
      // The crossing as the clipper computes it: from the moved point, the other (P2) and the
      // edge, each number in its place.
      ASSERT_TRUE(std::regex_search(text, m, r.formula)) << "the crossing's arithmetic";
      const bool across = lowest == 1 || lowest == 4;  // x computed on the top or bottom edge
      const int edge_value = lowest == 1 ? t.window.kf : lowest == 2 ? t.window.kj
                             : lowest == 4 ? t.window.ka : t.window.kb;
      EXPECT_EQ(m[1], across ? "x" : "y");
      EXPECT_EQ(std::stoi(m[2]), across ? shown.b.x : shown.b.y);
      EXPECT_EQ(std::stoi(m[3]), across ? from.x : from.y);
      EXPECT_EQ(std::stoi(m[4]), across ? shown.b.y : shown.b.x);
      EXPECT_EQ(std::stoi(m[5]), across ? from.y : from.x);
      EXPECT_EQ(std::stoi(m[6]), edge_value);
      EXPECT_EQ(std::stoi(m[7]), across ? from.y : from.x);
      EXPECT_EQ(std::stoi(m[8]), across ? from.x : from.y);
      // Its value rounds, to nearest with ties to even, to where the point went.
      ASSERT_TRUE(std::regex_search(text, m, r.value)) << "the crossing's value";
      std::string written = m[1];
      for (size_t at; (at = written.find(',')) != std::string::npos;) written[at] = '.';
      if (written.rfind("−", 0) == 0) written.replace(0, std::string("−").size(), "-");
      const double value = std::stod(written);
      const int moved = across ? stage.a.x : stage.a.y;
      EXPECT_LE(std::fabs(value - moved), 0.5) << written << " rounds to " << moved;
      const bool tie = text.find(r.halfway) != std::string::npos;
      if (tie) {
        EXPECT_EQ(moved % 2, 0) << "a tie goes to the even";
      }
      if (std::fabs(value - moved) == 0.5 && !tie) {
        EXPECT_NE(text.find(r.hair), std::string::npos) << "shown halfway, said to be off it";
      }
      ASSERT_TRUE(std::regex_search(text, m, r.rounded)) << "the crossing, rounded";
      EXPECT_EQ(std::stoi(m[1]), lowest == 1 || lowest == 4 ? stage.a.x : stage.a.y);
      EXPECT_EQ(lowest == 1 || lowest == 4 ? stage.a.y : stage.a.x,
                lowest == 1 ? t.window.kf : lowest == 2 ? t.window.kj
                : lowest == 4 ? t.window.ka : t.window.kb)
          << "the moved point lies on the edge named";
    }
  }
  EXPECT_EQ(segment, 5);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EveryStage, testing::ValuesIn(every_size_in_every_language()),
                         case_name);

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
          "inside, accepted at once. The clip window is 100 ≤ x ≤ 499 and 100 ≤ y ≤ 349: y "
          "grows downwards, so the top edge is y = 100, and bit 1 (above) means a smaller y."},
      {2, "Segment 1 of 5, accepted at once: P1 (328, 229), code 0 (0000), and P2 (271, 221), "
          "code 0 (0000): both codes 0, so the segment (328, 229)–(271, 221) is inside, drawn in "
          "white."},
      {6, "Segment 3 of 5, drawn in red: P1 (91, 330), code 8 (1000), is left of the window; "
          "P2 (518, 250), code 2 (0010), is right of the window. The codes are not both 0, so "
          "the segment is not accepted at once; 8 AND 2 = 0, no bit in common, so it is not "
          "rejected at once either: clipping starts."},
      {7, "Segment 3 of 5, step 1: P1 (91, 330), code 8 (1000), is left of the window: by bit 8 "
          "it moves along the segment onto the left edge, x = 100. There y = (250 − 330) / "
          "(518 − 91) × (100 − 91) + 330 = (−80) / 427 × 9 + 330 ≈ 328.31, rounded to the "
          "nearest whole number, 328: P1 is now (100, 328), code 0 (0000). P2 (518, 250), "
          "code 2 (0010), stays. The piece (100, 328)–(518, 250) is drawn in yellow."},
      {8, "Segment 3 of 5, step 2: P1 is inside, so the endpoints change places. P1 (518, 250), "
          "code 2 (0010), is right of the window: by bit 2 it moves along the segment onto the "
          "right edge, x = 499. There y = (328 − 250) / (100 − 518) × (499 − 518) + 250 = 78 / "
          "(−418) × (−19) + 250 ≈ 253.55, rounded to the nearest whole number, 254: P1 is now "
          "(499, 254), code 0 (0000). The crossing is computed from the points as they are now, "
          "each already rounded. P2 (100, 328), code 0 (0000), stays. The piece (499, 254)–"
          "(100, 328) is drawn in magenta."},
      {9, "Segment 3 of 5, accepted after 2 steps: P1 (499, 254), code 0 (0000), and "
          "P2 (100, 328), code 0 (0000): both codes 0, so the piece (499, 254)–(100, 328) is "
          "inside, drawn in white."},
      {10, "Segment 4 of 5, drawn in red: P1 (91, 91), code 9 (1001), is above and left of the "
           "window; P2 (518, 81), code 3 (0011), is above and right of the window. They share "
           "bit 1 (above): 9 AND 3 = 1, so both endpoints lie beyond the same edge; the segment "
           "is wholly outside, rejected at once."},
      {11, "Segment 4 of 5, rejected at once: P1 (91, 91), code 9 (1001), and P2 (518, 81), "
           "code 3 (0011), share bit 1 (above): the segment is wholly outside, so nothing is "
           "drawn: the red segment stays as it is, and nothing is added."},
      {13, "Segment 5 of 5, step 1: P1 (41, 408), code 12 (1100), is below and left of the "
           "window. A step moves one endpoint onto one edge only: the edge of the lowest bit set "
           "in its code, in the order 1 top, 2 right, 4 bottom, 8 left. Here that is bit 4, so "
           "it moves along the segment onto the bottom edge, y = 349. There x = (568 − 41) / "
           "(31 − 408) × (349 − 408) + 41 = 527 / (−377) × (−59) + 41 ≈ 123.47, rounded to the "
           "nearest whole number, 123: P1 is now (123, 349), code 0 (0000). P2 (568, 31), "
           "code 3 (0011), stays. The piece (123, 349)–(568, 31) is drawn in yellow."},
      {14, "Segment 5 of 5, step 2: P1 is inside, so the endpoints change places. P1 (568, 31), "
           "code 3 (0011), is above and right of the window: by its lowest bit, 1, it moves "
           "along the segment onto the top edge, y = 100. There x = (123 − 568) / (349 − 31) × "
           "(100 − 31) + 568 = (−445) / 318 × 69 + 568 ≈ 471.44, rounded to the nearest whole "
           "number, 471: P1 is now (471, 100), code 0 (0000). The crossing is computed from the "
           "points as they are now, each already rounded: that is why it is 471, not the 472 "
           "that the segment's first endpoints, (41, 408) and (568, 31), would give. "
           "P2 (123, 349), code 0 (0000), stays. The piece (471, 100)–(123, 349) is drawn in "
           "magenta."},
  };
  for (const auto& c : cases) EXPECT_EQ(e.lines[c.stage - 1], c.text) << "stage " << c.stage;
}

// The same stages in Hungarian, as a Hungarian student reads them.
TEST(Explanation, SaysItInHungarianInHungarianOrder) {
  std::string dir = temp_dir();
  Explained e = explained_run(640, 480, {{"CSZUMRA_EXPLAIN", "1"}, {"CSZUMRA_LANG", "hu"}},
                              dir + "/trace");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(e.result.exit_code, 0) << e.result.err;
  ASSERT_EQ(e.lines.size(), 15u);
  const struct {
    size_t stage;
    const char* text;
  } cases[] = {
      {1, "Az 1. szakasz (az 5 közül), pirossal kirajzolva: P1 (328; 229), kódja 0 (0000), az "
          "ablakon belül van; P2 (271; 221), kódja 0 (0000), az ablakon belül van. Mindkét kód "
          "0: a szakasz az ablakon belül van, azonnal (triviálisan) elfogadjuk. A vágóablak: "
          "100\u00A0≤\u00A0x\u00A0≤\u00A0499 és 100\u00A0≤\u00A0y\u00A0≤\u00A0349. Az y lefelé "
          "nő, ezért a felső él az y\u00A0=\u00A0100 egyenes, és a régiókód 1-es bitje (fent) "
          "kisebb y-t jelent."},
      {6, "A 3. szakasz (az 5 közül), pirossal kirajzolva: P1 (91; 330), kódja 8 (1000), az "
          "ablaktól balra van; P2 (518; 250), kódja 2 (0010), az ablaktól jobbra van. Nem "
          "mindkét kód 0, ezért a szakaszt nem fogadhatjuk el azonnal; a 8-as és a 2-es kód "
          "bitenkénti ÉS kapcsolata 0, nincs közös bitjük, ezért azonnal el sem vethetjük: "
          "kezdődik a vágás."},
      {11, "A 4. szakasz (az 5 közül), azonnal elvetve: P1 (91; 91), kódja 9 (1001), és P2 (518; "
           "81), kódja 3 (0011), közös bitjük az 1-es (fent): a szakasz teljesen az ablakon "
           "kívül esik, ezért nem rajzolunk semmit: a piros szakasz úgy marad, ahogy van, és nem "
           "kerül hozzá semmi."},
      {13, "Az 5. szakasz (az 5 közül), 1. lépés: P1 (41; 408), kódja 12 (1100), az ablak alatt "
           "és attól balra van. Egy lépésben egyetlen végpont mozdul, és egyetlen élre: arra, "
           "amelyikhez a végpont kódjának legalacsonyabb helyi értékű 1-es bitje tartozik (az "
           "1-es bit a felső, a 2-es a jobb oldali, a 4-es az alsó, a 8-as a bal oldali élhez). "
           "Itt ez a 4-es bit, ezért P1 a szakasz mentén az alsó élre kerül, ahol "
           "y\u00A0=\u00A0349. Ott x\u00A0=\u00A0(568 − 41) / (31 − 408) · (349 − 408) + "
           "41\u00A0=\u00A0527 / (−377) · (−59) + 41\u00A0≈\u00A0123,47, a legközelebbi egészre "
           "kerekítve 123: P1 most (123; 349), kódja 0 (0000). P2 (568; 31), kódja 3 (0011), a "
           "helyén marad. A (123; 349)–(568; 31) darabot sárgával rajzoljuk ki."},
      {14, "Az 5. szakasz (az 5 közül), 2. lépés: P1 az ablakon belül van, ezért a két végpont "
           "helyet cserél. P1 (568; 31), kódja 3 (0011), az ablak felett és attól jobbra van: a "
           "legalacsonyabb bitje, az 1-es miatt a szakasz mentén a felső élre kerül, ahol "
           "y\u00A0=\u00A0100. Ott x\u00A0=\u00A0(123 − 568) / (349 − 31) · (100 − 31) + "
           "568\u00A0=\u00A0(−445) / 318 · 69 + 568\u00A0≈\u00A0471,44, a legközelebbi egészre "
           "kerekítve 471: P1 most (471; 100), kódja 0 (0000). A metszéspontot a végpontok "
           "mostani, már kerekített helyzetéből számoljuk: ezért lesz 471, és nem 472, amelyet a "
           "szakasz eredeti végpontjaiból, a (41; 408) és az (568; 31) pontból kapnánk. P2 (123; "
           "349), kódja 0 (0000), a helyén marad. A (471; 100)–(123; 349) darabot bíborral "
           "rajzoljuk ki."},
  };
  for (const auto& c : cases) EXPECT_EQ(e.lines[c.stage - 1], c.text) << "stage " << c.stage;
}

// The lines the program writes on standard output while f runs in this process.
std::vector<std::string> lines_written(const std::function<void()>& f) {
  std::fflush(stdout);
  const std::string path = temp_dir() + "/out";
  const int saved = dup(1);
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, 1);
  close(file);
  f();
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::vector<std::string> lines = read_lines(path);
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  return lines;
}

// Segments the scenario does not have, on a 640 x 480 window, clipped by the program's own
// procedures in this process: the words of each wait, as the layer writes them.
TEST(Explanation, SaysWhatStepsBeyondTheScenarioDo) {
  const struct {
    const char* what;
    TPONT p1, p2;
    std::string shown, last_step, end;
  } cases[] = {
      {"a corner passed on the outside: rejected after a step", {450, 50}, {600, 200},
       "Segment 2 of 5, drawn in red: P1 (450, 50), code 1 (0001), is above the window; "
       "P2 (600, 200), code 2 (0010), is right of the window. The codes are not both 0, so the "
       "segment is not accepted at once; 1 AND 2 = 0, no bit in common, so it is not rejected at "
       "once either: clipping starts.",
       "Segment 2 of 5, step 1: P1 (450, 50), code 1 (0001), is above the window: by bit 1 it "
       "moves along the segment onto the top edge, y = 100. There x = (600 − 450) / (200 − 50) "
       "× (100 − 50) + 450 = 150 / 150 × 50 + 450 = 500, a whole number already: P1 is now "
       "(500, 100), code 2 (0010), now right of the window. P2 (600, 200), code 2 (0010), "
       "stays. The piece (500, 100)–(600, 200) is drawn in yellow.",
       "Segment 2 of 5, rejected after 1 step: P1 (500, 100), code 2 (0010), and P2 (600, 200), "
       "code 2 (0010), share bit 2 (right): the piece is wholly outside, so nothing more is "
       "drawn: the red segment and the pieces of its steps stay as they are, and nothing is "
       "added."},
      {"four steps, the last in blue", {70, 360}, {620, 90},
       "Segment 2 of 5, drawn in red: P1 (70, 360), code 12 (1100), is below and left of the "
       "window; P2 (620, 90), code 3 (0011), is above and right of the window. The codes are "
       "not both 0, so the segment is not accepted at once; 12 AND 3 = 0, no bit in common, so "
       "it is not rejected at once either: clipping starts.",
       "Segment 2 of 5, step 4: P1 (600, 100), code 2 (0010), is right of the window: by bit 2 "
       "it moves along the segment onto the right edge, x = 499. There y = (345 − 100) / "
       "(100 − 600) × (499 − 600) + 100 = 245 / (−500) × (−101) + 100 ≈ 149.49, rounded to the "
       "nearest whole number, 149: P1 is now (499, 149), code 0 (0000). The crossing is "
       "computed from the points as they are now, each already rounded. P2 (100, 345), code 0 "
       "(0000), stays. The piece (499, 149)–(100, 345) is drawn in blue.",
       "Segment 2 of 5, accepted after 4 steps: P1 (499, 149), code 0 (0000), and P2 (100, 345), "
       "code 0 (0000): both codes 0, so the piece (499, 149)–(100, 345) is inside, drawn in "
       "white."},
      {"both points beyond the same two edges", {10, 10}, {20, 30},
       "Segment 2 of 5, drawn in red: P1 (10, 10), code 9 (1001), is above and left of the "
       "window; P2 (20, 30), code 9 (1001), is above and left of the window. They share bits 1 "
       "and 8 (above, left): 9 AND 9 = 9, so both endpoints lie beyond the same edge; the "
       "segment is wholly outside, rejected at once.",
       "",
       "Segment 2 of 5, rejected at once: P1 (10, 10), code 9 (1001), and P2 (20, 30), code 9 "
       "(1001), share bits 1 and 8 (above, left): the segment is wholly outside, so nothing is "
       "drawn: the red segment stays as it is, and nothing is added."},
  };
  run_inic(640, 480);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TPONT P1 = c.p1, P2 = c.p2;
    const std::vector<std::string> lines = lines_written([&] {
      MAGYARAZSZAKASZ(2, P1, P2);
      ReadKey();
      CSZUMRA(P1, P2);
      MAGYARAZEREDMENY(P1, P2);
      ReadKey();
    });
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), c.shown);
    if (c.last_step.empty()) {
      EXPECT_EQ(lines.size(), 2u);
    } else {
      EXPECT_EQ(lines[lines.size() - 2], c.last_step);
    }
    EXPECT_EQ(lines.back(), c.end);
  }
}

// Without the setting, or with it off, nothing is written; with it, only standard output
// changes: the trace and every snapshot are the same, byte for byte.
TEST(Explanation, ChangesNothingButStandardOutput) {
  std::string dir = temp_dir();
  auto run_with = [&](const std::string& name, std::optional<std::string> explain,
                      EnvChanges language = {}) {
    std::filesystem::create_directories(dir + "/" + name);
    EnvChanges env = {{"CSZUMRA_EXPLAIN", explain}, {"CSZUMRA_SNAPSHOTS", dir + "/" + name}};
    env.insert(env.end(), language.begin(), language.end());
    return explained_run(640, 480, env, dir + "/" + name + ".trace");
  };
  Explained unset = run_with("unset", std::nullopt);
  ASSERT_EQ(unset.result.exit_code, 0) << unset.result.err;
  EXPECT_EQ(unset.result.out, "");
  EXPECT_EQ(unset.result.err, "");
  const struct {
    const char* name;
    std::string value;
    size_t lines;
    EnvChanges language;
  } cases[] = {{"off", "0", 0, {}},
               {"empty", "", 0, {}},
               {"on", "1", 15, {}},
               {"hu", "1", 15, {{"CSZUMRA_LANG", "hu"}}},
               {"hu-off", "0", 0, {{"CSZUMRA_LANG", "hu"}, {"LANG", "hu_HU.UTF-8"}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Explained e = run_with(c.name, c.value, c.language);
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

// The language from the environment as a desktop sets it: CSZUMRA_LANG above the locale's
// variables, LANGUAGE first of those; the program's own messages the same in both.
TEST(Explanation, TheEnvironmentChoosesTheLanguage) {
  const struct {
    EnvChanges env;
    const char* begins;
  } cases[] = {
      {{}, "Segment 1 of 5"},
      {{{"LANG", "hu_HU.UTF-8"}}, "Az 1. szakasz (az 5 közül)"},
      {{{"LC_ALL", "hu_HU.UTF-8"}, {"LANG", "C"}}, "Az 1. szakasz (az 5 közül)"},
      {{{"LANGUAGE", "en"}, {"LANG", "hu_HU.UTF-8"}}, "Segment 1 of 5"},
      {{{"LC_MESSAGES", "hu"}}, "Az 1. szakasz (az 5 közül)"},
      {{{"CSZUMRA_LANG", "en"}, {"LANG", "hu_HU.UTF-8"}}, "Segment 1 of 5"},
      {{{"CSZUMRA_LANG", "hu"}, {"LANGUAGE", "en"}}, "Az 1. szakasz (az 5 közül)"},
  };
  for (const auto& c : cases) {
    RunOptions run;
    run.env = headless_env();
    run.env.push_back({"CSZUMRA_EXPLAIN", "1"});
    run.env.insert(run.env.end(), c.env.begin(), c.env.end());
    run.input = std::string(14, ' ');  // one key short: the program's own message at the end
    RunResult r = run_program(run);
    SCOPED_TRACE(c.begins);
    EXPECT_EQ(r.out.rfind(c.begins, 0), 0u) << r.out.substr(0, 80);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "Error: keyboard input ended\n");
  }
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
