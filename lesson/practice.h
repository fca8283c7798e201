// practice.h - the student's turn: the questions about the stage the program has just drawn, asked
// before it is shown, and each answer graded against that wait's facts.
//
// One Practice follows a whole run. At each key wait its driver (the terminal, a window, the page)
// calls begin() with the wait's Facts, asks question() until asking() is false, hands every
// answer to answer(), and shows the stage once the questions are done. Grading reads the facts
// only, the codes, the edge and the point the program computed: no second run of the algorithm.
// Pure: no text (practice_words.h says it), no input, no output.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "codes.h"
#include "facts.h"

namespace lesson {

// What a question asks, in the order the algorithm meets it.
enum class Ask : uint8_t {
  kCode,      // a segment drawn whole: the region code of one endpoint (Question::endpoint)
  kDecision,  // then: accepted at once, rejected at once, or clipped
  kMover,     // a clipping step: which endpoint moves, 1 or 2 as the stage before names them
  kEdge,      // onto which edge
  kPoint,     // where it lands
  kMoved,     // then: the moved endpoint's new region code
  kLoop,      // then the loop's test with the codes as they now are: accepted, rejected, or
              // another step
  kShared,    // a rejection, at once or after a step: the bits the two codes share
};

// The answers of kDecision and kLoop are the decisions of codes.h (Choice), kClipped standing
// for another step in the loop.

// The kinds the score counts. The decisions include which endpoint moves and the loop's test;
// the codes, the new code of a moved endpoint and the shared bits of a rejection.
enum class Kind : uint8_t { kCodes, kDecisions, kEdges, kPoints };
constexpr int kKinds = 4;
Kind kind_of(Ask ask);

// What a wrong answer shows the student believes, when it shows one.
enum class Misconception : uint8_t {
  kNone,
  kAboveBelow,   // above and below swapped, as if y grew upwards
  kOrForAnd,     // the codes OR-ed where the test ANDs them
  kInsideMoved,  // the endpoint inside moved
  kHighestBit,   // the highest bit of the code taken where the lowest is
  kRounding,     // the point off by the rounding (or computed from the endpoints of before)
  kLeftRight,    // left and right swapped
  kBitOrder,     // the four bits written in the reverse order (above first)
  kAcceptReject,  // accepted and rejected mixed up
  kClippedAtOnce,  // clipped, where the codes share a bit and the segment is rejected at once
  kSharedNone,   // no shared bit, where the segment is rejected for the one its codes share
};
constexpr int kMisconceptions = 11;

struct Question {
  Ask ask = Ask::kCode;
  int endpoint = 0;  // kCode: 1 or 2
  // The run's first question of its form (a code's bits, a point): its rules are said with it.
  bool first = false;
};

// An answer as read from the student: "show me", a number (a code 0..15, a choice, an endpoint
// 1 or 2, an edge as its bit 1, 2, 4 or 8) or a point in surface pixels.
struct Answer {
  enum class Type : uint8_t { kShowMe, kNumber, kPoint };
  Type type = Type::kShowMe;
  int number = 0;
  Point point;  // exactly: however it was given (typed, or picked on the picture), no pixel off
                // is right

  static Answer show_me() { return {}; }
  static Answer of(int n) { return {Type::kNumber, n, {}}; }
  static Answer at(Point p) { return {Type::kPoint, 0, p}; }
};

enum class Verdict : uint8_t {
  kRight,       // the stage may be shown
  kWrong,       // say the misconception and the hint, ask again
  kShown,       // "show me": the answer is told, and counts as shown
  kUnreadable,  // not an answer to this question: say what is expected, ask again, count nothing
};

struct Graded {
  Verdict verdict = Verdict::kUnreadable;
  Misconception misconception = Misconception::kNone;
  int tries = 0;      // wrong answers given to this question so far
  Question question;  // the question answered
  Answer expected;    // and its right answer
  Answer given;       // what was answered (read as the question's form)
};

// One answer of the run, in order: what was asked about which stage, and how it was graded.
struct Record {
  Question question;
  Stage stage = Stage::kSegment;
  int segment = 0, step = 0;
  Answer given;
  Verdict verdict = Verdict::kUnreadable;
  Misconception misconception = Misconception::kNone;
};

// For each kind: answered right the first time, right after a hint, shown; and the wrong answers.
struct Tally {
  int first = 0, after_hint = 0, shown = 0, wrong = 0;
};

struct Score {
  std::array<Tally, kKinds> kinds{};
  std::array<int, kMisconceptions> misconceptions{};  // wrong answers that showed each
  int questions() const;
  int known() const;  // answered right, at once or after a hint; a shown answer is not known
};

// The points and codes of the stage before a step, as the student sees them while asked: the
// step's moved endpoint was P2 there when the endpoints changed places, else P1.
struct Before {
  Point p1, p2;
  uint8_t c1 = 0, c2 = 0;
};
Before before_step(const Facts& step);

// The highest set bit of a code (0 for 0); the lowest is codes.h's.
uint8_t highest_bit(uint8_t code);

class Practice {
 public:
  // The surface's size, against which a point is read.
  Practice(int width, int height) : width_(width), height_(height) {}

  // The questions of one wait: none is left from the wait before.
  void begin(const Facts& wait);
  bool asking() const { return next_ < questions_.size(); }
  // The open question; with none open, a question no answer is right for (expected(): "show me").
  const Question& question() const;
  const Facts& facts() const { return facts_; }
  // The right answer to the open question (a point: exact).
  Answer expected() const;
  // Grades an answer to the open question; right and shown close it.
  Graded answer(const Answer& given);

  const Score& score() const { return score_; }
  // Every graded answer so far, "show me" included, in order.
  const std::vector<Record>& records() const { return records_; }
  // Called after each graded answer is recorded (the results kept as they stand).
  void on_answer(std::function<void(const Practice&)> call) { on_answer_ = std::move(call); }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  bool readable(const Answer& given) const;
  bool right(const Answer& given) const;
  Misconception misconception(const Answer& given) const;

  int width_, height_;
  Facts facts_;
  std::vector<Question> questions_;
  std::size_t next_ = 0;
  int tries_ = 0;
  Score score_;
  std::vector<Record> records_;
  std::function<void(const Practice&)> on_answer_;
  bool bits_said_ = false, rounding_said_ = false;  // a code's, a point's first question asked
};

}  // namespace lesson
