// Practice as pure code: the questions of each key wait of the built-in run (its facts written
// out here as the run on a 640 x 480 surface has them), every misconception a wrong answer can
// show, "show me", the score, answers that can't be read, and the seed's segments.
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "lesson/practice.h"
#include "lesson/practice_read.h"
#include "lesson/practice_words.h"
#include "lesson/segments.h"
#include "lesson_cases.h"

namespace {

using namespace lesson;
using lesson_cases::kWindow;
using lesson_cases::segment;


// p1 and p2 are the endpoints after the step, from and from_code the moved endpoint before it. In
// these rows the moved one ends up as P1, so swapped is true when it was P2: in segment 3's second
// step (518, 250) becomes P1 as (499, 254), and the inside point (100, 328) becomes P2.
Facts step(int n, int k, bool swapped, Point from, uint8_t from_code, Edge edge, Point p1,
           uint8_t c1, Point p2, uint8_t c2) {
  Facts f = segment(n, p1, c1, p2, c2);
  f.stage = Stage::kStep;
  f.step = k;
  f.swapped = swapped;
  f.from = from;
  f.from_code = from_code;
  f.edge = edge;
  f.colour = static_cast<uint8_t>(k == 1 ? 14 : k == 2 ? 5 : k == 3 ? 3 : 1);
  return f;
}

// steps is 0 when the segment was decided as drawn, which changes what is asked: accepted at once
// gets no question here, rejected at once only the shared bits.
Facts result(int n, int steps, Point p1, uint8_t c1, Point p2, uint8_t c2) {
  Facts f = segment(n, p1, c1, p2, c2);
  f.stage = Stage::kResult;
  f.step = steps;
  f.colour = (c1 == 0 && c2 == 0) ? 15 : 0;
  return f;
}

// The fifteen waits of the built-in run.
const std::vector<Facts>& built_in_run() {
  // Tests pick waits by their position here, so a row added or moved shifts the indexes after it:
  // 5 is segment 3 as drawn, 7 its second step, 11 segment 5 as drawn, 12 and 13 its two steps.
  static const std::vector<Facts> run = {
      segment(1, {328, 229}, 0, {271, 221}, 0),
      result(1, 0, {328, 229}, 0, {271, 221}, 0),
      segment(2, {81, 119}, 8, {290, 139}, 0),
      step(2, 1, false, {81, 119}, 8, kLeft, {100, 121}, 0, {290, 139}, 0),
      result(2, 1, {100, 121}, 0, {290, 139}, 0),
      segment(3, {91, 330}, 8, {518, 250}, 2),
      step(3, 1, false, {91, 330}, 8, kLeft, {100, 328}, 0, {518, 250}, 2),
      step(3, 2, true, {518, 250}, 2, kRight, {499, 254}, 0, {100, 328}, 0),
      result(3, 2, {499, 254}, 0, {100, 328}, 0),
      segment(4, {91, 91}, 9, {518, 81}, 3),
      result(4, 0, {91, 91}, 9, {518, 81}, 3),
      segment(5, {41, 408}, 12, {568, 31}, 3),
      step(5, 1, false, {41, 408}, 12, kBottom, {123, 349}, 0, {568, 31}, 3),
      step(5, 2, true, {568, 31}, 3, kTop, {471, 100}, 0, {123, 349}, 0),
      result(5, 2, {471, 100}, 0, {123, 349}, 0),
  };
  return run;
}

// A segment rejected after its first step: top edge at (500, 100), right of the window.
const Facts kRejectedAfterStep =
    step(1, 1, false, {450, 50}, 1, kTop, {500, 100}, 2, {600, 200}, 2);

std::string asks(const Question& q) {
  switch (q.ask) {
    case Ask::kCode: return q.endpoint == 1 ? "code P1" : "code P2";
    case Ask::kDecision: return "decision";
    case Ask::kMover: return "mover";
    case Ask::kEdge: return "edge";
    case Ask::kPoint: return "point";
    case Ask::kMoved: return "moved";
    case Ask::kLoop: return "loop";
    case Ask::kShared: return "shared";
  }
  return "?";
}

TEST(Practice, AsksInTheOrderTheAlgorithmMeetsEachStage) {
  // Each step, then the loop's test with the codes as they now are; a rejection's shared bits
  // as it is decided; the result was decided by the question before it, and asks nothing.
  const std::vector<std::string> a_step = {"mover", "edge", "point", "moved", "loop"};
  const std::vector<std::vector<std::string>> expected = {
      {"code P1", "code P2", "decision"}, {},
      {"code P1", "code P2", "decision"}, a_step, {},
      {"code P1", "code P2", "decision"}, a_step, a_step, {},
      {"code P1", "code P2", "decision", "shared"}, {},
      {"code P1", "code P2", "decision"}, a_step, a_step, {},
  };
  Practice p(640, 480);
  ASSERT_EQ(built_in_run().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    p.begin(built_in_run()[i]);
    std::vector<std::string> got;
    while (p.asking()) {
      got.push_back(asks(p.question()));
      ASSERT_EQ(p.answer(p.expected()).verdict, Verdict::kRight) << "wait " << i + 1;
    }
    EXPECT_EQ(got, expected[i]) << "wait " << i + 1;
  }
  const Score& s = p.score();
  // 5 segments: 10 codes, 5 decisions, 1 shared; 5 steps: 5 movers, 5 edges, 5 points, 5 new
  // codes, 5 loop tests.
  EXPECT_EQ(s.kinds[static_cast<int>(Kind::kCodes)].first, 16);
  EXPECT_EQ(s.kinds[static_cast<int>(Kind::kDecisions)].first, 15);
  EXPECT_EQ(s.kinds[static_cast<int>(Kind::kEdges)].first, 5);
  EXPECT_EQ(s.kinds[static_cast<int>(Kind::kPoints)].first, 5);
  EXPECT_EQ(s.questions(), 41);

  p.begin(kRejectedAfterStep);
  std::vector<std::string> got;
  while (p.asking()) {
    got.push_back(asks(p.question()));
    p.answer(p.expected());
  }
  EXPECT_EQ(got, (std::vector<std::string>{"mover", "edge", "point", "moved", "loop", "shared"}));
}

// With no question open (a wait without questions, or all answered), nothing is graded.
TEST(Practice, GradesNothingWhenNoQuestionIsOpen) {
  Practice p(640, 480);
  p.begin(built_in_run()[1]);  // segment 1 accepted at once: asked about when drawn
  EXPECT_FALSE(p.asking());
  EXPECT_EQ(p.answer(Answer::of(kAccepted)).verdict, Verdict::kUnreadable);
  EXPECT_EQ(p.answer(p.expected()).verdict, Verdict::kUnreadable);
  EXPECT_EQ(p.score().questions(), 0);
}

// The right answers, from the facts: the codes as computed, the move as made.
TEST(Practice, GradesAgainstTheFactsOfTheWait) {
  Practice p(640, 480);
  p.begin(built_in_run()[13]);  // segment 5, step 2: swapped, top edge, (471, 100)
  EXPECT_EQ(p.answer(Answer::of(2)).verdict, Verdict::kRight);  // P2 of the stage before moves
  EXPECT_EQ(p.answer(Answer::of(kTop)).verdict, Verdict::kRight);
  EXPECT_EQ(p.answer(Answer::at({471, 100})).verdict, Verdict::kRight);
  EXPECT_EQ(p.answer(Answer::of(0)).verdict, Verdict::kRight);  // (471, 100) is inside
  EXPECT_EQ(p.answer(Answer::of(kAccepted)).verdict, Verdict::kRight);  // both codes 0
  EXPECT_FALSE(p.asking());

  Before b = before_step(built_in_run()[13]);
  EXPECT_EQ(b.p1.x, 123);  // the stage before: P1 (123, 349) inside, P2 (568, 31) code 3
  EXPECT_EQ(b.c1, 0);
  EXPECT_EQ(b.p2.x, 568);
  EXPECT_EQ(b.c2, 3);

  // A point is graded exactly, however it was given: a pixel off either way is wrong, and the
  // exact point is told.
  p.begin(built_in_run()[13]);
  p.answer(Answer::of(2));
  p.answer(Answer::of(kTop));
  for (Point off : {Point{470, 100}, Point{472, 100}, Point{471, 99}, Point{471, 101},
                    Point{472, 101}}) {
    Graded g = p.answer(Answer::at(off));
    EXPECT_EQ(g.verdict, Verdict::kWrong) << off.x << "," << off.y;
    EXPECT_EQ(g.expected.point.x, 471);
    EXPECT_EQ(g.expected.point.y, 100);
  }
  EXPECT_EQ(p.answer(Answer::at({471, 100})).verdict, Verdict::kRight);
}

// To play a row, as many questions as the field question says are answered right, then given is
// tried. what is the failure message and, by its wording, also marks the one row that must be
// graded right.
struct Mistake {
  const char* what;
  int wait;      // into built_in_run(); -1: the rejection after a step; -2: see below
  int question;  // which question of the wait
  Answer given;
  Misconception shows;
};

TEST(Practice, NamesTheMisconceptionAWrongAnswerShows) {
  const Mistake cases[] = {
      {"P1 (91, 91) is above and left, 9; swapped it reads below and left", 9, 0, Answer::of(12),
       Misconception::kAboveBelow},
      {"P2 (518, 81) above and right, 3, read as below and right", 9, 1, Answer::of(6),
       Misconception::kAboveBelow},
      {"codes 8 and 2 OR-ed are not 0: taken as a rejection", 5, 2, Answer::of(kRejected),
       Misconception::kOrForAnd},
      {"9 and 3 share 9 OR 3 = 11", 9, 3, Answer::of(11), Misconception::kOrForAnd},
      {"9 and 3 share nothing, though rejected", 9, 3, Answer::of(0), Misconception::kSharedNone},
      {"P1 (81, 119) left, 1000, written in the listed order as 0001", 2, 0, Answer::of(1),
       Misconception::kBitOrder},
      {"P2 (518, 250) right, 0010, taken as left", 5, 1, Answer::of(kLeft),
       Misconception::kLeftRight},
      {"the right edge taken as the left", 7, 1, Answer::of(kLeft), Misconception::kLeftRight},
      {"segment 1 inside, taken as rejected", 0, 2, Answer::of(kRejected),
       Misconception::kAcceptReject},
      {"segment 4 rejected at once, taken as clipped", 9, 2, Answer::of(kClipped),
       Misconception::kClippedAtOnce},
      {"segment 4 rejected at once, taken as accepted", 9, 2, Answer::of(kAccepted),
       Misconception::kAcceptReject},
      {"after segment 2's step both codes 0: rejected", 3, 4, Answer::of(kRejected),
       Misconception::kAcceptReject},
      {"after segment 3's first step, codes 0 and 2 OR-ed: rejected", 6, 4,
       Answer::of(kRejected), Misconception::kOrForAnd},
      {"the moved point (500, 100) right, 0010, taken as left", -1, 3, Answer::of(kLeft),
       Misconception::kLeftRight},
      {"segment 3 step 2: P1 (100, 328) is inside and moved", 7, 0, Answer::of(1),
       Misconception::kInsideMoved},
      {"segment 2 step 1: P2 (290, 139) is inside and moved", 3, 0, Answer::of(2),
       Misconception::kInsideMoved},
      {"code 12: left (8) taken before bottom (4)", 12, 1, Answer::of(kLeft),
       Misconception::kHighestBit},
      {"code 3: right (2) taken before top (1)", 13, 1, Answer::of(kRight),
       Misconception::kHighestBit},
      {"code 3: bottom where top is meant", 13, 1, Answer::of(kBottom), Misconception::kAboveBelow},
      {"(472, 100): from the first endpoints, or rounded the wrong way", 13, 2,
       Answer::at({472, 100}), Misconception::kRounding},
      {"(100, 327) where (100, 328) is", 6, 2, Answer::at({100, 327}), Misconception::kRounding},
      {"(470, 100): a pixel short of the crossing", 13, 2, Answer::at({470, 100}),
       Misconception::kRounding},
      {"two pixels off the crossing: more than the rounding", 13, 2, Answer::at({473, 100}),
       Misconception::kNone},
      {"(475, 100): the crossing of the segment's first endpoints", -2, 2,
       Answer::at({475, 100}), Misconception::kRounding},
      {"far off: no misconception to name", 13, 2, Answer::at({300, 100}), Misconception::kNone},
      {"off the edge", 13, 2, Answer::at({471, 101}), Misconception::kNone},
      {"a code plainly wrong", 5, 0, Answer::of(4), Misconception::kNone},
      {"another step where rejected after a step", -1, 4, Answer::of(kClipped),
       Misconception::kClippedAtOnce},
      {"accepted where rejected after a step", -1, 4, Answer::of(kAccepted),
       Misconception::kAcceptReject},
      {"2 OR 2 is 2 AND 2: right, not wrong", -1, 5, Answer::of(2), Misconception::kNone},
  };
  for (const Mistake& m : cases) {
    Practice p(640, 480);
    // -2: segment 5's second step, had its first endpoints crossed the top edge at x = 475.
    Facts from_first = built_in_run()[13];
    from_first.moved_before = true;
    from_first.original_crossing = 475;
    p.begin(m.wait == -2   ? from_first
            : m.wait < 0 ? kRejectedAfterStep
                         : built_in_run()[static_cast<size_t>(m.wait)]);
    for (int i = 0; i < m.question; ++i) p.answer(p.expected());
    Graded g = p.answer(m.given);
    if (std::string(m.what).find("right, not wrong") != std::string::npos) {
      EXPECT_EQ(g.verdict, Verdict::kRight) << m.what;
      continue;
    }
    EXPECT_EQ(g.verdict, Verdict::kWrong) << m.what;
    EXPECT_EQ(g.misconception, m.shows) << m.what;
    EXPECT_TRUE(p.asking()) << m.what << ": a wrong answer leaves the question open";
  }
}

TEST(Practice, ScoresFirstTimeAfterAHintAndShown) {
  Practice p(640, 480);
  p.begin(built_in_run()[11]);  // segment 5 drawn whole: codes 12, 3; clipped
  p.answer(Answer::of(9));      // 12 with above and below swapped
  p.answer(Answer::of(12));     // then right
  p.answer(Answer::show_me());  // P2: shown
  p.answer(Answer::of(kClipped));
  p.begin(built_in_run()[12]);  // its first step
  p.answer(Answer::of(1));
  p.answer(Answer::of(kLeft));  // the highest bit
  p.answer(Answer::of(kTop));   // still wrong: above for below
  p.answer(Answer::show_me());
  p.answer(Answer::at({124, 349}));  // off by one
  p.answer(Answer::at({123, 349}));
  const Score& s = p.score();
  const Tally& codes = s.kinds[static_cast<int>(Kind::kCodes)];
  const Tally& decisions = s.kinds[static_cast<int>(Kind::kDecisions)];
  const Tally& edges = s.kinds[static_cast<int>(Kind::kEdges)];
  const Tally& points = s.kinds[static_cast<int>(Kind::kPoints)];
  EXPECT_EQ(codes.first, 0);
  EXPECT_EQ(codes.after_hint, 1);
  EXPECT_EQ(codes.shown, 1);
  EXPECT_EQ(codes.wrong, 1);
  EXPECT_EQ(decisions.first, 2);
  EXPECT_EQ(edges.shown, 1);
  EXPECT_EQ(edges.wrong, 2);
  EXPECT_EQ(points.after_hint, 1);
  EXPECT_EQ(points.wrong, 1);
  EXPECT_EQ(s.misconceptions[static_cast<int>(Misconception::kAboveBelow)], 2);
  EXPECT_EQ(s.misconceptions[static_cast<int>(Misconception::kHighestBit)], 1);
  EXPECT_EQ(s.misconceptions[static_cast<int>(Misconception::kRounding)], 1);
  EXPECT_EQ(s.misconceptions[static_cast<int>(Misconception::kNone)], 0);
  EXPECT_EQ(s.questions(), 6);

  std::string summary = english_practice().summary(s, 1);
  EXPECT_NE(summary.find("Codes: 0 right the first time, 1 right after a hint, 1 shown."),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("Went wrong: codes (1 wrong answer), edges (2 wrong answers), points (1 "
                         "wrong answer)."),
            std::string::npos)
      << summary;
  // What to look at: a mistake seen twice, not one seen once.
  EXPECT_NE(summary.find("To look at: above and below swapped (2 times); edges, mostly shown "
                         "rather than answered."),
            std::string::npos)
      << summary;
  EXPECT_EQ(summary.find("the highest bit"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("well done"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Right the first time throughout: decisions."), std::string::npos)
      << summary;
}

// "Show me" is an answer not known: a run of nothing else is told so, and praised for nothing,
// in every language; a run answered right is praised.
TEST(Practice, ARunOfShownAnswersIsNotPraised) {
  for (bool right : {false, true}) {
    Practice p(640, 480);
    for (const Facts& f : built_in_run()) {
      p.begin(f);
      while (p.asking()) p.answer(right ? p.expected() : Answer::show_me());
    }
    EXPECT_EQ(p.score().known(), right ? 41 : 0);
    const std::string en = english_practice().summary(p.score(), 1);
    const std::string hu = hungarian_practice().summary(p.score(), 1);
    if (right) {
      EXPECT_NE(en.find("Everything right the first time: well done."), std::string::npos) << en;
      EXPECT_NE(hu.find("szép munka"), std::string::npos) << hu;
      continue;
    }
    for (const char* praise : {"well done", "Right the first time throughout", "Nothing went"}) {
      EXPECT_EQ(en.find(praise), std::string::npos) << en;
    }
    for (const char* praise : {"szép munka", "Végig elsőre helyes", "Nem volt rossz"}) {
      EXPECT_EQ(hu.find(praise), std::string::npos) << hu;
    }
    EXPECT_NE(en.find("41 questions, 0 known (answered right), 41 shown."), std::string::npos)
        << en;
    EXPECT_NE(en.find("To look at: codes, decisions, edges, points, mostly shown rather than "
                      "answered."),
              std::string::npos)
        << en;
    EXPECT_NE(en.find("No answer was given right yet."), std::string::npos) << en;
    EXPECT_NE(hu.find("pontok: többnyire megmutatva"), std::string::npos) << hu;
  }
}

// The rules come before they matter: the order of a code's four bits with the run's first code
// question, the rounding with its first point, each once; and no feedback says the answer of
// the question that follows it.
TEST(Practice, SaysEachRuleOnceBeforeItMattersAndNoFeedbackGivesTheNextAnswerAway) {
  for (Language language : {Language::kEnglish, Language::kHungarian}) {
    const bool hu = language == Language::kHungarian;
    const PracticeWords& words = practice_words(language);
    const std::string order = hu ? "balra, lent, jobbra, fent (8 4 2 1" : "left, below, right, "
                                                                          "above (8 4 2 1";
    const std::string rounding = hu ? "a felet a párosra" : "a half to the even one";
    Practice p(640, 480);
    int orders = 0, roundings = 0, asked = 0;
    std::string said;  // the feedback of the answer before
    std::vector<Facts> waits = built_in_run();
    waits.push_back(kRejectedAfterStep);
    for (const Facts& f : waits) {
      p.begin(f);
      while (p.asking()) {
        const std::string q = words.question(p);
        if (q.find(order) != std::string::npos) {
          ++orders;
          EXPECT_EQ(asked, 0) << "with the first question: " << q;
        }
        if (q.find(rounding) != std::string::npos) {
          ++roundings;
          EXPECT_EQ(p.question().ask, Ask::kPoint) << q;
        }
        // The feedback before never names what this question asks.
        const Answer want = p.expected();
        switch (p.question().ask) {
          case Ask::kMoved:
            EXPECT_EQ(said.find(hu ? "kódja" : "code"), std::string::npos) << said;
            break;
          case Ask::kShared:  // "bit 1", "az 1-es bit", "közös bitje"; "bitenkénti" says none
            for (const char* word : {"bit ", "bit.", "bitje"}) {
              EXPECT_EQ(said.find(word), std::string::npos) << said;
            }
            break;
          case Ask::kLoop:
            for (const char* word : {"accept", "reject", "step", "elfogad", "elvet", "lépés"}) {
              EXPECT_EQ(said.find(word), std::string::npos) << said;
            }
            break;
          default:
            break;
        }
        ++asked;
        const Graded g = p.answer(asked % 2 ? want : Answer::show_me());
        said = words.feedback(f, want, g);
      }
      said.clear();  // the stage's words come between
    }
    EXPECT_EQ(orders, 1);
    EXPECT_EQ(roundings, 1);
  }
}

// A typed line and what it is read as, for the question open at a wait.
struct Typed {
  int wait, question;
  const char* line;
  bool readable;  // read as an answer of the question's form, and in its range
  Language language = Language::kEnglish;
};

TEST(Practice, ReadsTypedAnswersAndRefusesWhatCantBeRead) {
  const Typed cases[] = {
      {5, 0, "8", true},          {5, 0, "1000", true},        {5, 0, " left ", true},
      {5, 0, "above left", true}, {5, 0, "Above, Left", true}, {5, 0, "16", false},
      {5, 0, "abc", false},       {5, 0, "", false},           {5, 0, "   ", false},
      {5, 0, "-1", false},        {5, 0, "inside left", false},        {5, 0, "1002", false},       {5, 0, "left left", false},
      {5, 0, "?", true},          {5, 0, "show me", true},     {5, 0, "mutasd", true, Language::kHungarian},
      {5, 0, "fent balra", true, Language::kHungarian},                        {5, 0, "mutasd", false},
      {5, 2, "c", true},          {5, 2, "clipped", true},     {5, 2, "3", true},
      {5, 2, "4", false},         {5, 2, "vágja", true, Language::kHungarian}, {5, 2, "maybe", false},
      {7, 0, "P2", true},         {7, 0, "p1", true},          {7, 0, "P3", false},
      {7, 1, "right", true},      {7, 1, "2", true},           {7, 1, "3", false},
      {7, 1, "alsó", true, Language::kHungarian}, {7, 1, "up", false},
      // An edge's name of two words, as the questions say it; other words after a name are none.
      {7, 1, "jobb oldali", true, Language::kHungarian},
      {7, 1, "Bal  Oldali", true, Language::kHungarian},
      {7, 1, "jobb oldal", false, Language::kHungarian},
      {7, 1, "right right", false},  {7, 1, "2 4", false},
      {7, 2, "499 254", true},    {7, 2, "(499, 254)", true},  {7, 2, "(499; 254)", true},
      {7, 2, "640 254", false},   {7, 2, "499 480", false},    {7, 2, "499", false},
      {7, 2, "-1 254", false},    {7, 2, "99999999 1", false}, {7, 2, "a b", false},
      // As a student writes them: words around the answer, a whole number with a point.
      {7, 1, "right edge", true}, {7, 1, "the right one", true}, {7, 1, "the edge", false},
      {7, 1, "a jobb oldali él", true, Language::kHungarian},
      {9, 3, "none", true},  {9, 3, "egyik sem", true, Language::kHungarian},
      {9, 3, "bit 1", true},      {5, 2, "clip it", true},     {5, 2, "vágja a szakaszt", true, Language::kHungarian},
      {7, 2, "499 254.0", true},  {7, 2, "(499.00, 254)", true}, {7, 2, "(499; 254,0)", true},
      {7, 2, "499 253.55", false}, {7, 2, "499. 254", false},
      {7, 4, "another step", true}, {7, 4, "újabb lépés", true, Language::kHungarian},
      {7, 4, "még egy lépés", true, Language::kHungarian},
      {7, 4, "r", true},          {7, 4, "s", true},           {7, 4, "accepted", true},
      {7, 4, "step", true},       {7, 4, "4", false},          {7, 3, "0000", true},
      {7, 3, "inside", true},     {7, 3, "16", false},
  };
  for (const Typed& t : cases) {
    Practice p(640, 480);
    p.begin(built_in_run()[static_cast<size_t>(t.wait)]);
    for (int i = 0; i < t.question; ++i) p.answer(p.expected());
    const PracticeWords& words = practice_words(t.language);
    Answer a;
    bool read = read_answer(p, t.line, words.keywords(), a);
    Score before = p.score();
    Graded g = read ? p.answer(a) : Graded{};
    EXPECT_EQ(read && g.verdict != Verdict::kUnreadable, t.readable) << '"' << t.line << '"';
    if (!t.readable) {
      EXPECT_TRUE(p.asking()) << t.line;
      EXPECT_EQ(p.score().questions(), before.questions()) << t.line << ": counts nothing";
      EXPECT_FALSE(words.expects(p).empty());
    }
  }
}

// A point with a fraction is refused as no answer, and said to be one: whole numbers are wanted,
// as the program rounds; the same with a decimal comma in Hungarian.
TEST(Practice, APointWithAFractionIsRefusedForWholeNumbers) {
  for (const auto& [line, fraction] : std::vector<std::pair<std::string, bool>>{
           {"100 120.82", true}, {"(100; 120,82)", true}, {"100.5 121", true},
           {"100 121.0", false}, {"100 121", false}, {"abc", false}}) {
    Practice p(640, 480);
    p.begin(built_in_run()[3]);
    p.answer(p.expected());
    p.answer(p.expected());
    Answer a;
    bool said = false;
    const bool read = read_answer(p, line, english_practice().keywords(), a, &said);
    EXPECT_EQ(said, fraction) << line;
    if (fraction) {
      EXPECT_FALSE(read) << line;
    }
  }
  EXPECT_EQ(english_practice().whole_numbers().rfind(
                "Whole numbers: the program rounds to the nearest, a half to the even one.", 0),
            0u);
  EXPECT_EQ(hungarian_practice().whole_numbers().rfind(
                "Egész számokat írj be: a program a legközelebbi egészre kerekít, a felet a "
                "párosra.",
                0),
            0u);
}

// Every question, every feedback and the summary say something in both languages, with the
// Hungarian points written (x; y) and never the English way.
TEST(Practice, SaysEveryQuestionAndFeedbackInBothLanguages) {
  for (Language language : {Language::kEnglish, Language::kHungarian}) {
    const PracticeWords& words = practice_words(language);
    Practice p(640, 480);
    std::vector<Facts> waits = built_in_run();
    waits.push_back(kRejectedAfterStep);
    for (const Facts& f : waits) {
      p.begin(f);
      while (p.asking()) {
        std::string q = words.question(p);
        EXPECT_FALSE(q.empty());
        if (language == Language::kHungarian) {
          // A point written the English way, such as (100, 328), would put a comma and a blank
          // before the 3.
          EXPECT_EQ(q.find(", 3"), std::string::npos) << q;
        }
        // Starts from the right answer and changes it just enough to be wrong yet readable. A
        // point moves one pixel left, or from x = 0 to 1 so that it stays on the surface. An edge
        // becomes 1, or 8 if it was 1, both single bits; another number becomes 1, or 2 if it was
        // 1.
        Answer wrong = p.expected();
        if (wrong.type == Answer::Type::kPoint) {
          wrong.point.x = wrong.point.x == 0 ? 1 : wrong.point.x - 1;
        } else {
          wrong.number = p.question().ask == Ask::kEdge ? (wrong.number == 1 ? 8 : 1)
                                                        : (wrong.number == 1 ? 2 : 1);
        }
        Graded g = p.answer(wrong);
        EXPECT_EQ(g.verdict, Verdict::kWrong) << q;
        EXPECT_FALSE(words.feedback(f, wrong, g).empty());
        // Being shown the answer closes the question; the wrong answer alone would keep this loop
        // on the same one.
        g = p.answer(Answer::show_me());
        EXPECT_EQ(g.verdict, Verdict::kShown);
        EXPECT_FALSE(words.feedback(f, Answer::show_me(), g).empty());
      }
    }
    EXPECT_FALSE(words.summary(p.score(), 12345).empty());
    EXPECT_FALSE(words.intro(1).empty());
  }
}

// A segment the student drew is named as drawn, in every question and the picture's text, and no
// count of segments is given: how many more follow is not known.
TEST(Practice, NamesADrawnSegmentAsDrawnWithNoCount) {
  const struct {
    Language language;
    const char* name;
    const char* count;
  } cases[] = {{Language::kEnglish, "rawn segment 3", " of 3"},
               {Language::kHungarian, "3. rajzolt szakasz", "közül"}};
  for (const auto& c : cases) {
    const PracticeWords& words = practice_words(c.language);
    Practice p(640, 480);
    bool named = false;
    // Segment 5's waits and a rejection after a step, as segment 3 of those drawn so far.
    for (size_t w = 11; w <= built_in_run().size(); ++w) {
      Facts f = w < built_in_run().size() ? built_in_run()[w] : kRejectedAfterStep;
      f.drawn = true;
      f.segment = f.segments = 3;
      p.begin(f);
      while (p.asking()) {
        const std::string q = words.question(p) + " " + words.panel_question(p) + " " +
                              words.picture(p);
        named = named || q.find(c.name) != std::string::npos;
        EXPECT_EQ(q.find(c.count), std::string::npos) << q;
        p.answer(p.expected());
      }
    }
    EXPECT_TRUE(named);
  }
}

// The point told as the program computed it: rounded when the crossing is not whole.
TEST(Practice, TellsThePointWithItsCrossingAndRounding) {
  Facts whole = step(1, 1, false, {450, 50}, 1, kTop, {500, 100}, 2, {600, 200}, 2);
  whole.crossing = 500;
  whole.rounding = Rounding::kWhole;
  Facts half = whole;
  half.crossing = 500.5;  // a half rounds to the even neighbour
  half.rounding = Rounding::kHalfway;
  for (const auto& [facts, en, hu] :
       {std::tuple{whole, "it lands on (500, 100): x = (600 − 450) / (200 − 50) × (100 − 50) + "
                          "450 = 500.",
                   "P1 az (500; 100) pontba kerül: x\u00A0=\u00A0(600 − 450) / (200 − 50) · "
                   "(100 − 50) + 450\u00A0=\u00A0500."},
        std::tuple{half, "= 500.5, halfway: rounded to the even 500.",
                   "=\u00A0500,5, pontosan két egész szám között: a párosra kerekítve 500."}}) {
    Practice p(640, 480);
    p.begin(facts);
    p.answer(p.expected());
    p.answer(p.expected());
    Graded g = p.answer(Answer::show_me());
    std::string said_en = english_practice().feedback(facts, Answer::show_me(), g);
    std::string said_hu = hungarian_practice().feedback(facts, Answer::show_me(), g);
    EXPECT_NE(said_en.find(en), std::string::npos) << said_en;
    EXPECT_NE(said_hu.find(hu), std::string::npos) << said_hu;
  }
}

TEST(Practice, HungarianSaysArticlesSuffixesAndPointsAsRead) {
  const PracticeWords& hu = hungarian_practice();
  Practice p(640, 480);
  p.begin(built_in_run()[12]);  // segment 5, step 1: (41, 408), code 12, onto the bottom edge
  p.answer(p.expected());
  EXPECT_NE(hu.question(p).find("a (41; 408) pont (kódja 12 (1100))"), std::string::npos)
      << hu.question(p);
  Graded g = p.answer(Answer::of(kLeft));
  std::string said = hu.feedback(p.facts(), Answer::of(kLeft), g);
  EXPECT_NE(said.find("a 12-es kód legmagasabb helyi értékű 1-es bitje"), std::string::npos)
      << said;
  g = p.answer(Answer::show_me());
  said = hu.feedback(p.facts(), Answer::show_me(), g);
  EXPECT_NE(said.find("a 12-es kód legalacsonyabb bitje a 4-es, ezért az alsó élre kerül"),
            std::string::npos)
      << said;
  p.begin(built_in_run()[0]);
  EXPECT_NE(hu.question(p).find("Az 1. szakasz"), std::string::npos) << hu.question(p);
  p.begin(built_in_run()[5]);
  EXPECT_NE(hu.question(p).find("A 3. szakasz"), std::string::npos) << hu.question(p);
}

// The generator is integers only: these are its sets on every processor and in the page.
TEST(FreshSegments, AreTheSameForASeedEverywhere) {
  auto s = fresh_segments(2);
  auto again = fresh_segments(2);
  for (size_t i = 0; i < s.size(); ++i) {
    EXPECT_EQ(s[i].a.x, again[i].a.x);
    EXPECT_EQ(s[i].b.y, again[i].b.y);
  }
  auto first = fresh_segments(42);
  std::vector<int> got;
  for (const DesignSegment& d : first) got.insert(got.end(), {d.a.x, d.a.y, d.b.x, d.b.y});
  EXPECT_EQ(got, (std::vector<int>{612, 33, 297, 50, 470, 27, 604, 163, 19, 79, 585, 382, 401,
                                   260, 190, 323, 422, 83, 533, 393}));
  std::set<std::vector<int>> sets;
  for (uint32_t seed = kFirstSeed; seed < kFirstSeed + 200; ++seed) {
    std::vector<int> all;
    for (const DesignSegment& d : fresh_segments(seed)) {
      EXPECT_GE(d.a.x, 0);
      EXPECT_LE(d.a.x, 639);
      EXPECT_GE(d.b.y, 0);
      EXPECT_LE(d.b.y, 479);
      EXPECT_TRUE(std::abs(d.a.x - d.b.x) >= 40 || std::abs(d.a.y - d.b.y) >= 40);
      all.insert(all.end(), {d.a.x, d.a.y, d.b.x, d.b.y});
    }
    sets.insert(all);
  }
  EXPECT_EQ(sets.size(), 200u) << "each seed its own set";
}

}  // namespace
