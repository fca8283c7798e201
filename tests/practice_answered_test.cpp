// Practice in the terminal answered as a student who knows the algorithm would: the built-in run
// and three seeds' sets, every question of every wait (the codes, the decision, the shared bits,
// which endpoint moves, the edge, the point, the moved endpoint's new code and the loop's test),
// each answer worked out here from what the run drew, not from the program's words. Answered
// right, each is graded right; with a plausible wrong answer first (a code with one bit flipped,
// the other endpoint, the opposite edge, the point one pixel off, the wrong decision), that one is
// graded wrong and the right one after it right. In English and in Hungarian, in the
// language-neutral forms either reads.
#include <cfloat>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "run.h"

namespace {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

std::string text(const Point& p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// What a run drew, read from its trace: the window, and each segment's red endpoints, its steps'
// pieces (from the moved endpoint to the other) and whether it was drawn in white.
struct Drawn {
  struct Segment {
    Point p1, p2;
    std::vector<std::pair<Point, Point>> pieces;
    bool white = false;
  };
  int top = 0, left = 0, bottom = 0, right = 0, max_x = 0, max_y = 0;
  std::vector<Segment> segments;
};

Drawn read_trace(const std::vector<std::string>& trace) {
  Drawn d;
  int color = -1;
  for (const std::string& line : trace) {
    std::istringstream words(line);
    std::string call;
    words >> call;
    if (call == "InitGraph") {
      words >> d.max_x >> d.max_y;
      --d.max_x;
      --d.max_y;
    }
    if (call == "SetColor") words >> color;
    if (call == "Rectangle") words >> d.left >> d.top >> d.right >> d.bottom;
    if (call != "Line") continue;
    Point a, b;
    words >> a.x >> a.y >> b.x >> b.y;
    if (color == 4) {
      d.segments.push_back({a, b, {}, false});
    } else if (color == 15) {
      EXPECT_FALSE(d.segments.empty());
      if (!d.segments.empty()) d.segments.back().white = true;
    } else if (color != 2 && !d.segments.empty()) {
      d.segments.back().pieces.push_back({a, b});
    }
  }
  return d;
}

// One question: its answer worked out here, and a plausible wrong one.
struct Question {
  std::string what;  // for the failure's message
  std::string right, wrong;
};

int code_of(const Drawn& d, const Point& p) {
  return (p.y < d.top ? 1 : 0) | (p.x > d.right ? 2 : 0) | (p.y > d.bottom ? 4 : 0) |
         (p.x < d.left ? 8 : 0);
}

// A code as its four bits, left, below, right, above.
std::string bits(int code) {
  std::string s;
  for (int bit = 8; bit >= 1; bit >>= 1) s += (code & bit) ? '1' : '0';
  return s;
}

// What two codes decide, as the answers' numbers: 1 accepted, 2 rejected, 3 clipped (in the
// loop's test, another step).
int decided(int c1, int c2) {
  if (c1 == 0 && c2 == 0) return 1;
  return (c1 & c2) != 0 ? 2 : 3;
}

// The wrong decision a student makes: accepted and rejected mixed up, or clipping where there is
// nothing to clip.
int wrong_decision(int right) { return right == 1 ? 2 : right == 2 ? 3 : 1; }

// The crossing worked out here, in the extended format where the processor has it.
int crossing(Point from, Point other, int edge, const Drawn& d) {
  const bool horizontal = edge == 1 || edge == 4;
  const int line = edge == 1 ? d.top : edge == 2 ? d.right : edge == 4 ? d.bottom : d.left;
  if (!horizontal) {
    std::swap(from.x, from.y);
    std::swap(other.x, other.y);
  }
  const long double at = static_cast<long double>(other.x - from.x) / (other.y - from.y) *
                             (line - from.y) +
                         from.x;
  return static_cast<int>(std::nearbyintl(at));
}

// Every question of the run in the order practice asks it, from what it drew.
std::vector<Question> questions_of(const Drawn& d) {
  std::vector<Question> q;
  int flip = 0;  // which bit a wrong code flips, in turn
  auto code_question = [&](const std::string& what, int code) {
    // One bit flipped, into a code a point can have (never above and below, left and right).
    int wrong;
    do {
      wrong = code ^ (1 << (flip++ % 4));
    } while ((wrong & 5) == 5 || (wrong & 10) == 10);
    // Half the codes typed as their bits, half as numbers.
    q.push_back({what, flip % 2 ? bits(code) : std::to_string(code), std::to_string(wrong)});
  };
  auto decision_question = [&](const std::string& what, int c1, int c2) {
    const int right = decided(c1, c2);
    q.push_back({what, std::to_string(right), std::to_string(wrong_decision(right))});
    if (right == 2) q.push_back({what + ": the shared bits", std::to_string(c1 & c2), "0"});
  };
  for (size_t s = 0; s < d.segments.size(); ++s) {
    const Drawn::Segment& seg = d.segments[s];
    const std::string name = "segment " + std::to_string(s + 1);
    Point p1 = seg.p1, p2 = seg.p2;
    int c1 = code_of(d, p1), c2 = code_of(d, p2);
    code_question(name + ": P1's code", c1);
    code_question(name + ": P2's code", c2);
    decision_question(name + ": the decision", c1, c2);
    for (size_t k = 0; k < seg.pieces.size(); ++k) {
      const std::string step = name + ", step " + std::to_string(k + 1);
      EXPECT_EQ(decided(c1, c2), 3) << step << ": a step after the codes decided";
      // The endpoint outside moves; P2 when P1 is inside, and they change places first.
      const int mover = c1 == 0 ? 2 : 1;
      if (mover == 2) {
        std::swap(p1, p2);
        std::swap(c1, c2);
      }
      q.push_back({step + ": which endpoint", "P" + std::to_string(mover),
                   "P" + std::to_string(3 - mover)});
      const int edge = c1 & -c1;
      const int opposite = edge == 1 ? 4 : edge == 4 ? 1 : edge == 2 ? 8 : 2;
      q.push_back({step + ": the edge", std::to_string(edge), std::to_string(opposite)});
      const auto& [moved, other] = seg.pieces[k];
      EXPECT_EQ(other, p2) << step << ": the other endpoint stays";
      const bool horizontal = edge == 1 || edge == 4;
      const int line = edge == 1 ? d.top : edge == 2 ? d.right : edge == 4 ? d.bottom : d.left;
      EXPECT_EQ(horizontal ? moved.y : moved.x, line) << step << ": onto the edge";
      if (LDBL_MANT_DIG == 64) {
        EXPECT_EQ(horizontal ? moved.x : moved.y, crossing(p1, p2, edge, d)) << step;
      }
      // One pixel off along the edge, on the surface.
      Point off = moved;
      int& along = horizontal ? off.x : off.y;
      along += along < (horizontal ? d.max_x : d.max_y) ? 1 : -1;
      q.push_back({step + ": the point " + text(moved),
                   std::to_string(moved.x) + " " + std::to_string(moved.y),
                   std::to_string(off.x) + " " + std::to_string(off.y)});
      p1 = moved;
      c1 = code_of(d, p1);
      code_question(step + ": the new code", c1);
      decision_question(step + ": the loop's test", c1, c2);
    }
    EXPECT_EQ(seg.white, decided(c1, c2) == 1) << name << ": drawn in white if accepted";
    EXPECT_NE(decided(c1, c2), 3) << name << ": the loop ended with a step to go";
  }
  return q;
}

struct Practised {
  RunResult result;
  std::vector<std::string> lines, trace;
};

Practised practise(const std::string& set, int width, int height, const std::string& language,
                   const std::string& input) {
  const std::string dir = temp_dir();
  RunOptions options;
  options.env = headless_env(width, height);
  options.env.push_back({"CSZUMRA_PRACTICE", set});
  options.env.push_back({"CSZUMRA_LANG", language});
  options.env.push_back({"CSZUMRA_TRACE", dir + "/trace"});
  options.input = input;
  Practised p;
  p.result = run_program(options);
  std::istringstream out(p.result.out);
  for (std::string line; std::getline(out, line);) p.lines.push_back(line);
  p.trace = read_lines(dir + "/trace");
  return p;
}

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

struct Language {
  std::string name, right, wrong, done, praised;
};
const Language kLanguages[] = {
    {"en", "Right: ", "Not quite: you answered ", "questions, {n} known (answered right), 0 shown.",
     "Everything right the first time: well done."},
    {"hu", "Helyes: ", "Nem egészen: a válaszod ", "kérdés, {n} helyes válasz, 0 megmutatva.",
     "Minden elsőre helyes: szép munka."},
};

struct Set {
  std::string practice;  // 1: the built-in segments
  int width, height;
};
const Set kSets[] = {
    {"1", 640, 480}, {"2", 640, 480}, {"31415", 333, 777}, {"999999999", 1920, 1017}};

// The verdicts of a run in order, each "right" or "wrong".
std::vector<std::string> verdicts(const Practised& p, const Language& l) {
  std::vector<std::string> v;
  for (const std::string& line : p.lines) {
    if (starts_with(line, l.right)) v.push_back("right");
    if (starts_with(line, l.wrong)) v.push_back("wrong");
  }
  return v;
}

std::string lines_of(const std::vector<std::string>& answers) {
  std::string s;
  for (const std::string& a : answers) s += a + "\n";
  return s;
}

// The first question whose verdict was not the one expected, for the failure's message.
std::string first_astray(const std::vector<std::string>& got, const std::vector<std::string>& want,
                         const std::vector<Question>& q, size_t per_question) {
  for (size_t i = 0; i < want.size(); ++i) {
    if (i >= got.size() || got[i] != want[i]) {
      return q[i / per_question].what + " (answered " +
             (want[i] == "wrong" ? q[i / per_question].wrong : q[i / per_question].right) +
             "): " + (i < got.size() ? got[i] : "no verdict");
    }
  }
  return got.size() > want.size() ? "verdicts after the last question" : "";
}

TEST(PracticeAnswered, EveryQuestionOfTheBuiltInRunAndThreeSetsIsGradedAgainstWhatWasDrawn) {
  int loop_said[4] = {};  // the loop's tests answered, by their answer: accept, reject, a step
  for (const Set& set : kSets) {
    // What the set draws on its surface: the run with every answer shown.
    const Practised shown = practise(set.practice, set.width, set.height, "en",
                                     lines_of(std::vector<std::string>(400, "?")));
    ASSERT_EQ(shown.result.exit_code, 0) << set.practice << ": " << shown.result.err;
    const Drawn drawn = read_trace(shown.trace);
    ASSERT_EQ(drawn.segments.size(), 5u) << set.practice;
    const std::vector<Question> q = questions_of(drawn);
    std::vector<std::string> right, wrong_then_right, all_right, each_wrong_first;
    for (const Question& question : q) {
      const std::string loop = ": the loop's test";
      if (question.what.size() > loop.size() &&
          question.what.compare(question.what.size() - loop.size(), loop.size(), loop) == 0) {
        ++loop_said[std::stoi(question.right)];
      }
      right.push_back(question.right);
      wrong_then_right.insert(wrong_then_right.end(), {question.wrong, question.right});
      all_right.push_back("right");
      each_wrong_first.insert(each_wrong_first.end(), {"wrong", "right"});
    }
    for (const Language& language : kLanguages) {
      SCOPED_TRACE("set " + set.practice + " at " + std::to_string(set.width) + " x " +
                   std::to_string(set.height) + " in " + language.name);
      const std::string known = std::to_string(q.size()) + " ";
      std::string done = language.done;
      done.replace(done.find("{n}"), 3, std::to_string(q.size()));
      const Practised r = practise(set.practice, set.width, set.height, language.name,
                                   lines_of(right));
      ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
      const std::vector<std::string> got = verdicts(r, language);
      EXPECT_EQ(got, all_right) << first_astray(got, all_right, q, 1);
      EXPECT_NE(r.result.out.find("): " + known + done), std::string::npos) << r.result.out;
      EXPECT_EQ(r.lines.back(), language.praised);
      // However it is answered, the run draws the same.
      EXPECT_EQ(r.trace, shown.trace);

      const Practised w = practise(set.practice, set.width, set.height, language.name,
                                   lines_of(wrong_then_right));
      ASSERT_EQ(w.result.exit_code, 0) << w.result.err;
      const std::vector<std::string> got_w = verdicts(w, language);
      EXPECT_EQ(got_w, each_wrong_first) << first_astray(got_w, each_wrong_first, q, 2);
      EXPECT_NE(w.result.out.find("): " + known + done), std::string::npos) << w.result.out;
      EXPECT_EQ(w.result.out.find(language.praised), std::string::npos);
      EXPECT_EQ(w.trace, shown.trace);
    }
  }
  // The sets ask the loop's test with each of its answers.
  EXPECT_GT(loop_said[1], 0) << "accept";
  EXPECT_GT(loop_said[2], 0) << "reject";
  EXPECT_GT(loop_said[3], 0) << "another step";
}

}  // namespace
