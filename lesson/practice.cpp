// practice.cpp - the questions of each wait and the grading of answers, from the wait's facts.
#include "practice.h"

#include <cstdlib>

namespace lesson {
namespace {

// Above (1) and below (4) exchanged: the code a student gets who takes y as growing upwards.
uint8_t upside_down(uint8_t code) {
  return static_cast<uint8_t>((code & ~5) | ((code & 1) << 2) | ((code & 4) >> 2));
}

// Left (8) and right (2) exchanged.
uint8_t mirrored(uint8_t code) {
  return static_cast<uint8_t>((code & ~10) | ((code & 2) << 2) | ((code & 8) >> 2));
}

// The four bits in the reverse order: 0001 for 1000.
uint8_t reversed(uint8_t code) {
  return static_cast<uint8_t>(((code & 1) << 3) | ((code & 2) << 1) | ((code & 4) >> 1) |
                              ((code & 8) >> 3));
}

// What a code answered wrongly shows: the four bits reversed, above and below swapped, left and
// right swapped.
Misconception code_mistake(int given, uint8_t code) {
  const auto n = static_cast<uint8_t>(given);
  if (n == reversed(code)) return Misconception::kBitOrder;
  if (n == upside_down(code)) return Misconception::kAboveBelow;
  if (n == mirrored(code)) return Misconception::kLeftRight;
  return Misconception::kNone;
}

bool is_code(Ask ask) { return ask == Ask::kCode || ask == Ask::kMoved || ask == Ask::kShared; }

bool is_edge(int n) { return n == kTop || n == kRight || n == kBottom || n == kLeft; }

// The number of set bits of a code.
int bits(uint8_t code) { return (code & 1) + ((code >> 1) & 1) + ((code >> 2) & 1) + (code >> 3); }

}  // namespace

Kind kind_of(Ask ask) {
  switch (ask) {
    case Ask::kCode:
    case Ask::kMoved:
    case Ask::kShared: return Kind::kCodes;
    case Ask::kDecision:
    case Ask::kMover:
    case Ask::kLoop: return Kind::kDecisions;
    case Ask::kEdge: return Kind::kEdges;
    case Ask::kPoint: return Kind::kPoints;
  }
  return Kind::kCodes;
}

int Score::questions() const {
  int n = 0;
  for (const Tally& t : kinds) n += t.first + t.after_hint + t.shown;
  return n;
}

int Score::known() const {
  int n = 0;
  for (const Tally& t : kinds) n += t.first + t.after_hint;
  return n;
}

Before before_step(const Facts& step) {
  // P2 has not moved. Without a swap it was P2 before too; with one it was P1, and inside.
  if (step.swapped) return {step.p2, step.from, step.c2, step.from_code};
  return {step.from, step.p2, step.from_code, step.c2};
}

uint8_t highest_bit(uint8_t code) {
  uint8_t bit = 0;
  for (uint8_t b = 1; b <= 8 && b != 0; b = static_cast<uint8_t>(b << 1)) {
    if (code & b) bit = b;
  }
  return bit;
}

void Practice::begin(const Facts& wait) {
  facts_ = wait;
  questions_.clear();
  next_ = 0;
  tries_ = 0;
  // A rejection's shared bits are asked as it is decided, before the stage's words name them.
  const bool rejected = decision(wait.c1, wait.c2) == kRejected;
  switch (wait.stage) {
    case Stage::kSegment:
      questions_ = {{Ask::kCode, 1}, {Ask::kCode, 2}, {Ask::kDecision, 0}};
      break;
    case Stage::kStep:
      // The step, then the loop: the moved endpoint's new code, and what the codes now decide.
      questions_ = {{Ask::kMover, 0}, {Ask::kEdge, 0}, {Ask::kPoint, 0}, {Ask::kMoved, 0},
                    {Ask::kLoop, 0}};
      break;
    case Stage::kResult:
      break;  // decided by the last question of the stage before
  }
  if (rejected && wait.stage != Stage::kResult) questions_.push_back({Ask::kShared, 0});
  // The rules of a code's bits and of a point's rounding go with the first question of each.
  for (Question& q : questions_) {
    if (is_code(q.ask) && !bits_said_) q.first = bits_said_ = true;
    if (q.ask == Ask::kPoint && !rounding_said_) q.first = rounding_said_ = true;
  }
}

const Question& Practice::question() const {
  static const Question kNone{};
  return asking() ? questions_[next_] : kNone;
}

Answer Practice::expected() const {
  if (!asking()) return Answer::show_me();
  const Facts& f = facts_;
  switch (question().ask) {
    case Ask::kCode: return Answer::of(question().endpoint == 1 ? f.c1 : f.c2);
    case Ask::kDecision: return Answer::of(decision(f.c1, f.c2));
    case Ask::kMover: return Answer::of(f.swapped ? 2 : 1);
    case Ask::kEdge: return Answer::of(f.edge);
    case Ask::kPoint: return Answer::at(f.p1);
    case Ask::kMoved: return Answer::of(f.c1);
    case Ask::kLoop: return Answer::of(decision(f.c1, f.c2));
    case Ask::kShared: return Answer::of(f.c1 & f.c2);
  }
  return {};
}

bool Practice::readable(const Answer& given) const {
  if (given.type == Answer::Type::kShowMe) return true;
  Ask ask = question().ask;
  if (ask == Ask::kPoint) {
    const Point& p = given.point;
    return given.type == Answer::Type::kPoint && p.x >= 0 && p.y >= 0 && p.x < width_ &&
           p.y < height_;
  }
  if (given.type != Answer::Type::kNumber) return false;
  int n = given.number;
  switch (ask) {
    case Ask::kCode:
    case Ask::kMoved:
    case Ask::kShared: return n >= 0 && n <= 15;
    case Ask::kDecision:
    case Ask::kLoop: return n == kAccepted || n == kRejected || n == kClipped;
    case Ask::kMover: return n == 1 || n == 2;
    case Ask::kEdge: return is_edge(n);
    case Ask::kPoint: break;
  }
  return false;
}

bool Practice::right(const Answer& given) const {
  Answer want = expected();
  if (question().ask != Ask::kPoint) return given.number == want.number;
  return given.point.x == want.point.x && given.point.y == want.point.y;
}

Misconception Practice::misconception(const Answer& given) const {
  const Facts& f = facts_;
  int n = given.number;
  switch (question().ask) {
    case Ask::kCode: return code_mistake(n, question().endpoint == 1 ? f.c1 : f.c2);
    case Ask::kMoved: return code_mistake(n, f.c1);
    case Ask::kDecision:
    case Ask::kLoop: {
      const Choice want = decision(f.c1, f.c2);
      if ((n == kAccepted && want == kRejected) || (n == kRejected && want == kAccepted)) {
        return Misconception::kAcceptReject;
      }
      if (n == kClipped && want == kRejected) return Misconception::kClippedAtOnce;
      // Clipping goes on when the codes share no bit: a student who ORs them sees a rejection.
      if (n == kRejected && (f.c1 | f.c2) != 0) return Misconception::kOrForAnd;
      break;
    }
    case Ask::kShared:
      if (n == 0) return Misconception::kSharedNone;
      if (n == (f.c1 | f.c2)) return Misconception::kOrForAnd;
      if (n == upside_down(f.c1 & f.c2)) return Misconception::kAboveBelow;
      if (n == mirrored(f.c1 & f.c2)) return Misconception::kLeftRight;
      break;
    case Ask::kMover: {
      Before b = before_step(f);
      if ((n == 1 ? b.c1 : b.c2) == 0) return Misconception::kInsideMoved;
      break;
    }
    case Ask::kEdge:
      if (bits(f.from_code) > 1 && n == highest_bit(f.from_code)) {
        return Misconception::kHighestBit;
      }
      if ((f.edge == kTop && n == kBottom) || (f.edge == kBottom && n == kTop)) {
        return Misconception::kAboveBelow;
      }
      if ((f.edge == kLeft && n == kRight) || (f.edge == kRight && n == kLeft)) {
        return Misconception::kLeftRight;
      }
      break;
    case Ask::kPoint: {
      // On the edge, and the crossing's own coordinate one pixel off.
      int dx = std::abs(given.point.x - f.p1.x), dy = std::abs(given.point.y - f.p1.y);
      bool across = f.edge == kTop || f.edge == kBottom;  // the crossing's coordinate is x
      int along = across ? dy : dx, off = across ? dx : dy;
      if (along == 0 && off == 1) return Misconception::kRounding;
      // Or computed from the segment's first endpoints, not from the point as it now is.
      int computed = across ? given.point.x : given.point.y;
      if (along == 0 && f.moved_before && computed == f.original_crossing) {
        return Misconception::kRounding;
      }
      break;
    }
  }
  return Misconception::kNone;
}

Graded Practice::answer(const Answer& given) {
  Graded g;
  if (!asking()) return g;
  g.question = question();
  g.expected = expected();
  g.given = given;
  g.tries = tries_;
  if (!readable(given)) return g;
  Tally& tally = score_.kinds[static_cast<size_t>(kind_of(question().ask))];
  if (given.type == Answer::Type::kShowMe) {
    g.verdict = Verdict::kShown;
    ++tally.shown;
  } else if (right(given)) {
    g.verdict = Verdict::kRight;
    ++(tries_ == 0 ? tally.first : tally.after_hint);
  } else {
    g.verdict = Verdict::kWrong;
    g.misconception = misconception(given);
    ++tally.wrong;
    ++score_.misconceptions[static_cast<size_t>(g.misconception)];
    ++tries_;
  }
  g.tries = tries_;
  records_.push_back({g.question, facts_.stage, facts_.segment, facts_.step, given, g.verdict,
                      g.misconception});
  if (g.verdict != Verdict::kWrong) {
    ++next_;
    tries_ = 0;
  }
  if (on_answer_) on_answer_(*this);
  return g;
}

}  // namespace lesson
