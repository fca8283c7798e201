// practice_en.cpp - practice in English: each sentence whole, its numbers from the facts.
#include <cstdio>

#include "practice_words.h"
#include "text.h"

namespace lesson {
namespace {

std::string pt(Point p) { return format("(%d, %d)", p.x, p.y); }
std::string code_text(uint8_t c) { return format("%d (%s)", c, four_bits(c).c_str()); }

const char* edge_name(int bit) {
  switch (bit) {
    case kTop: return "top";
    case kRight: return "right";
    case kBottom: return "bottom";
    default: return "left";
  }
}

// "inside the window", "above the window", "left of the window", "above and left of the window".
std::string where(uint8_t c) {
  const char* vertical = (c & kTop) ? "above" : (c & kBottom) ? "below" : nullptr;
  const char* across = (c & kLeft) ? "left" : (c & kRight) ? "right" : nullptr;
  if (vertical && across) return format("%s and %s of the window", vertical, across);
  if (vertical) return format("%s the window", vertical);
  if (across) return format("%s of the window", across);
  return "inside the window";
}

// "bit 1 (above)", "bits 1 and 8 (above, left)".
std::string bits_text(uint8_t c) {
  static const char* const kRegion[] = {"above", "right", "below", "left"};
  std::string numbers, names;
  int n = 0;
  for (int k = 0; k < 4; ++k) {
    if (!(c & (1 << k))) continue;
    numbers += format("%s%d", n ? " and " : "", 1 << k);
    names += format("%s%s", n ? ", " : "", kRegion[k]);
    ++n;
  }
  if (n == 0) return "no bit";
  return format("%s %s (%s)", n == 1 ? "bit" : "bits", numbers.c_str(), names.c_str());
}

std::string plural(int n, const char* one, const char* many) {
  return format("%d %s", n, n == 1 ? one : many);
}

// The crossing as the program computes it, in its order, with this step's numbers.
std::string crossing(const Facts& f) {
  const Point& a = f.from;
  const Point& b = f.p2;
  if (f.edge == kTop || f.edge == kBottom) {
    int edge = f.edge == kTop ? f.window.top : f.window.bottom;
    return format("x = (%d − %d) / (%d − %d) × (%d − %d) + %d", b.x, a.x, b.y, a.y, edge, a.y,
                  a.x);
  }
  int edge = f.edge == kLeft ? f.window.left : f.window.right;
  return format("y = (%d − %d) / (%d − %d) × (%d − %d) + %d", b.y, a.y, b.x, a.x, edge, a.x, a.y);
}

// The edge's line: "y = 100" for the top edge.
std::string edge_line(const Facts& f) {
  switch (f.edge) {
    case kTop: return format("y = %d", f.window.top);
    case kBottom: return format("y = %d", f.window.bottom);
    case kLeft: return format("x = %d", f.window.left);
    default: return format("x = %d", f.window.right);
  }
}

const char* const kKindNames[kKinds] = {"Codes", "Decisions", "Edges", "Points"};

class English final : public PracticeWords {
 public:
  std::string intro(uint32_t seed) const override {
    std::string set = seed == 1 ? std::string("Practice on the built-in segments.")
                                : format("Practice on fresh segments: set %u (tell your teacher "
                                         "this number).",
                                         seed);
    return set +
           " Before each stage is shown, you say what comes next, one answer a line; then the "
           "stage is shown with its words. Type \"show me\" (or ?) to see an answer.";
  }

  std::string question(const Practice& p) const override {
    const Facts& f = p.facts();
    const Question& q = p.question();
    switch (q.ask) {
      case Ask::kCode:
        if (q.endpoint == 2) return format("What is the region code of P2 %s?", pt(f.p2).c_str());
        return format(
            "Segment %d of %d is drawn whole in red: P1 %s, P2 %s. The window is %d ≤ x ≤ %d, "
            "%d ≤ y ≤ %d, and y grows downwards. What is the region code of P1? Type a number "
            "from 0 to 15, its four bits (such as 0000) or its regions (above 1, right 2, below "
            "4, left 8; inside 0).",
            f.segment, f.segments, pt(f.p1).c_str(), pt(f.p2).c_str(), f.window.left,
            f.window.right, f.window.top, f.window.bottom);
      case Ask::kDecision:
        return format(
            "P1 has code %s, P2 code %s. What does the algorithm do: a (accept the segment at "
            "once), r (reject it at once) or c (clip it)?",
            code_text(f.c1).c_str(), code_text(f.c2).c_str());
      case Ask::kMover: {
        Before b = before_step(f);
        return format(
            "Segment %d of %d, step %d: P1 %s has code %s, P2 %s code %s. Which endpoint moves: "
            "P1 or P2?",
            f.segment, f.segments, f.step, pt(b.p1).c_str(), code_text(b.c1).c_str(),
            pt(b.p2).c_str(), code_text(b.c2).c_str());
      }
      case Ask::kEdge:
        return format(
            "Onto which edge does %s, code %s, move: top (1), right (2), bottom (4) or left (8)?",
            pt(f.from).c_str(), code_text(f.from_code).c_str());
      case Ask::kPoint:
        return format(
            "Where on the %s edge (%s) does it land? Type the point as x y (or (x, y)).",
            edge_name(f.edge), edge_line(f).c_str());
      case Ask::kEnd:
        return format(
            "Segment %d of %d after %s: P1 %s has code %s, P2 %s code %s. Is the piece a "
            "(accepted) or r (rejected)?",
            f.segment, f.segments, plural(f.step, "step", "steps").c_str(), pt(f.p1).c_str(),
            code_text(f.c1).c_str(), pt(f.p2).c_str(), code_text(f.c2).c_str());
      case Ask::kShared:
        if (f.step == 0) {
          return format(
              "Segment %d of %d is rejected at once: P1 %s has code %s, P2 %s code %s. Which "
              "bits do the codes share? Type a code (above 1, right 2, below 4, left 8).",
              f.segment, f.segments, pt(f.p1).c_str(), code_text(f.c1).c_str(),
              pt(f.p2).c_str(), code_text(f.c2).c_str());
        }
        return "Which bits do the codes share? Type a code (above 1, right 2, below 4, left 8).";
    }
    return {};
  }

  std::string panel_question(const Practice& p) const override {
    const Facts& f = p.facts();
    const Question& q = p.question();
    switch (q.ask) {
      case Ask::kCode:
        if (q.endpoint == 2) {
          return format("What is the region code of P2 %s? Tick its bits (none for inside).",
                        pt(f.p2).c_str());
        }
        return format(
            "Segment %d of %d is drawn whole in red: P1 %s, P2 %s. The window is %d ≤ x ≤ %d, "
            "%d ≤ y ≤ %d, and y grows downwards. What is the region code of P1? Tick its bits "
            "(none for inside).",
            f.segment, f.segments, pt(f.p1).c_str(), pt(f.p2).c_str(), f.window.left,
            f.window.right, f.window.top, f.window.bottom);
      case Ask::kDecision:
        return format("P1 has code %s, P2 code %s. What does the algorithm do? Choose one.",
                      code_text(f.c1).c_str(), code_text(f.c2).c_str());
      case Ask::kMover: {
        Before b = before_step(f);
        return format(
            "Segment %d of %d, step %d: P1 %s has code %s, P2 %s code %s. Which endpoint moves? "
            "Choose it.",
            f.segment, f.segments, f.step, pt(b.p1).c_str(), code_text(b.c1).c_str(),
            pt(b.p2).c_str(), code_text(b.c2).c_str());
      }
      case Ask::kEdge:
        return format("Onto which edge does %s, code %s, move? Choose the edge.",
                      pt(f.from).c_str(), code_text(f.from_code).c_str());
      case Ask::kPoint:
        return format(
            "Where on the %s edge (%s) does it land? Tap the point on the picture, or type it.",
            edge_name(f.edge), edge_line(f).c_str());
      case Ask::kEnd:
        return format(
            "Segment %d of %d after %s: P1 %s has code %s, P2 %s code %s. Is the piece accepted "
            "or rejected? Choose one.",
            f.segment, f.segments, plural(f.step, "step", "steps").c_str(), pt(f.p1).c_str(),
            code_text(f.c1).c_str(), pt(f.p2).c_str(), code_text(f.c2).c_str());
      case Ask::kShared:
        if (f.step == 0) {
          return format(
              "Segment %d of %d is rejected at once: P1 %s has code %s, P2 %s code %s. Which "
              "bits do the codes share? Tick them.",
              f.segment, f.segments, pt(f.p1).c_str(), code_text(f.c1).c_str(),
              pt(f.p2).c_str(), code_text(f.c2).c_str());
        }
        return "Which bits do the codes share? Tick them.";
    }
    return {};
  }

  std::string expects(const Practice& p) const override {
    switch (p.question().ask) {
      case Ask::kCode:
      case Ask::kShared:
        return "Please type a code: a number from 0 to 15, its four bits (such as 1000) or its "
               "regions (such as \"above left\"); or \"show me\".";
      case Ask::kDecision:
        return "Please type a (accepted at once), r (rejected at once) or c (clipped); or \"show "
               "me\".";
      case Ask::kEnd: return "Please type a (accepted) or r (rejected); or \"show me\".";
      case Ask::kMover: return "Please type P1 or P2; or \"show me\".";
      case Ask::kEdge:
        return "Please type an edge: top, right, bottom or left (or its bit: 1, 2, 4, 8); or "
               "\"show me\".";
      case Ask::kPoint:
        return format(
            "Please type a point of the surface as x y, x from 0 to %d and y from 0 to %d; or "
            "\"show me\".",
            p.width() - 1, p.height() - 1);
    }
    return {};
  }

  std::string feedback(const Facts& f, const Answer&, const Graded& g) const override {
    switch (g.verdict) {
      case Verdict::kRight: return "Right: " + answer(f, g) + ".";
      case Verdict::kShown: return "The answer: " + answer(f, g) + ".";
      case Verdict::kWrong: {
        std::string why = misconception(f, g);
        return "Not quite. " + (why.empty() ? "" : why + " ") + hint(f, g) +
               " Try again, or type \"show me\".";
      }
      case Verdict::kUnreadable: break;
    }
    return {};
  }

  std::string summary(const Score& s, uint32_t seed) const override {
    std::string text =
        format("Practice done (%s): %s.\n",
               seed == 1 ? "the built-in segments" : format("set %u", seed).c_str(),
               plural(s.questions(), "question", "questions").c_str());
    std::string wrong;
    for (int k = 0; k < kKinds; ++k) {
      const Tally& t = s.kinds[static_cast<size_t>(k)];
      text += format("%s: %d right the first time, %d right after a hint, %d shown.\n",
                     kKindNames[k], t.first, t.after_hint, t.shown);
      if (t.wrong > 0) {
        wrong += format("%s%s (%s)", wrong.empty() ? "" : ", ", lower(kKindNames[k]).c_str(),
                        plural(t.wrong, "wrong answer", "wrong answers").c_str());
      }
    }
    if (wrong.empty()) return text + "Nothing went wrong: well done.";
    text += "Went wrong: " + wrong + ".";
    std::string seen;
    for (int m = 1; m < kMisconceptions; ++m) {
      int n = s.misconceptions[static_cast<size_t>(m)];
      if (n == 0) continue;
      seen += format("%s%s (%s)", seen.empty() ? "" : ", ", kMistakes[m],
                     plural(n, "time", "times").c_str());
    }
    if (!seen.empty()) text += "\nMistakes to look at: " + seen + ".";
    return text;
  }

  std::string window_line(uint32_t seed, const Practice& p, bool answered) const override {
    std::string set = seed == 1 ? std::string("Practice on the built-in segments.")
                                : format("Practice on set %u (tell your teacher this number).",
                                         seed);
    if (answered) {
      return set + (is_last(p.facts())
                        ? " The last stage is shown with its words: press a key to end."
                        : " The stage is shown with its words: press a key for the next.");
    }
    if (p.question().ask == Ask::kPoint) {
      return "Click the point on the picture, or type it: Enter answers, Backspace corrects, ? "
             "shows the answer. " + set;
    }
    return "Enter answers, Backspace corrects, ? shows the answer. " + set;
  }

  std::string typed(const std::string& text) const override {
    return "Your answer: " + text + "_";
  }

  const Keywords& keywords() const override {
    static const Keywords k{
        {"show me", "show"},
        {{"a", kAccepted}, {"accept", kAccepted}, {"accepted", kAccepted},
         {"r", kRejected}, {"reject", kRejected}, {"rejected", kRejected},
         {"c", kClipped}, {"clip", kClipped}, {"clipped", kClipped}},
        {{"top", kTop}, {"right", kRight}, {"bottom", kBottom}, {"left", kLeft}},
        {{"above", kTop}, {"right", kRight}, {"below", kBottom}, {"left", kLeft}, {"inside", 0}},
        {"and", "of"},
    };
    return k;
  }

  const PracticeLabels& labels() const override {
    static const PracticeLabels k{
        "Practice",
        {"above (1)", "right (2)", "below (4)", "left (8)"},
        {"accepted at once", "rejected at once", "clipped"},
        {"accepted", "rejected"},
        {"P1", "P2"},
        {"top (1)", "right (2)", "bottom (4)", "left (8)"},
        "x",
        "y",
        "Tap or click the point on the picture, or type it:",
        "Answer",
        "show me",
        "Go on",
        "Practice: answer the question; the next stage is shown once it is answered.",
        "Answered: the stage is shown with its words. Press a key, tap the picture or “Go on” "
        "for the next.",
    };
    return k;
  }

  std::string set_name(uint32_t seed) const override {
    return seed == 1 ? std::string("Practice on the built-in segments.")
                     : format("Practice on set %u (tell your teacher this number).", seed);
  }

  std::string picture(const Practice& p) const override {
    const Facts& f = p.facts();
    if (p.question().ask == Ask::kCode || p.question().ask == Ask::kDecision) {
      return format("the demonstration, practice: segment %d of %d drawn whole from P1 %s to P2 %s",
                    f.segment, f.segments, pt(f.p1).c_str(), pt(f.p2).c_str());
    }
    if (f.stage == Stage::kStep) {
      Before b = before_step(f);
      return format("the demonstration, practice: segment %d of %d before step %d, P1 %s, P2 %s",
                    f.segment, f.segments, f.step, pt(b.p1).c_str(), pt(b.p2).c_str());
    }
    return format("the demonstration, practice: segment %d of %d after %s, P1 %s, P2 %s",
                  f.segment, f.segments, plural(f.step, "step", "steps").c_str(),
                  pt(f.p1).c_str(), pt(f.p2).c_str());
  }

  std::string bad_setting(const std::string& got) const override {
    return format("?practice= must be 1 (the built-in segments) or a seed from 2 to 999999999 "
                  "(got \"%s\"): the run goes on without practice",
                  got.c_str());
  }

 private:
  static constexpr const char* kMistakes[kMisconceptions] = {
      "", "above and below swapped", "the codes OR-ed where the test ANDs them",
      "the endpoint inside moved", "the highest bit taken where the lowest is",
      "the point off by the rounding"};

  static std::string lower(const char* word) {
    std::string w = word;
    if (!w.empty() && w[0] >= 'A' && w[0] <= 'Z') w[0] = static_cast<char>(w[0] - 'A' + 'a');
    return w;
  }

  // The right answer, said with its reason.
  static std::string answer(const Facts& f, const Graded& g) {
    switch (g.question.ask) {
      case Ask::kCode: {
        bool one = g.question.endpoint == 1;
        uint8_t c = one ? f.c1 : f.c2;
        return format("P%d %s has code %s, %s", one ? 1 : 2, pt(one ? f.p1 : f.p2).c_str(),
                      code_text(c).c_str(), where(c).c_str());
      }
      case Ask::kDecision:
        switch (decision(f.c1, f.c2)) {
          case kAccepted: return "both codes are 0, so the segment is accepted at once";
          case kRejected:
            return format("the codes share %s, so the segment is rejected at once",
                          bits_text(f.c1 & f.c2).c_str());
          case kClipped:
            return format(
                "the codes are not both 0 and share no bit (%d AND %d is 0), so the segment is "
                "clipped",
                f.c1, f.c2);
        }
        break;
      case Ask::kMover:
        if (f.swapped) {
          return format(
              "P2 %s moves: P1 is inside, so the endpoints change places first, and the moving "
              "one is called P1 from now on",
              pt(f.from).c_str());
        }
        return format("P1 %s moves, as it is outside", pt(f.from).c_str());
      case Ask::kEdge:
        return format("the lowest bit of code %s is %d, so it moves onto the %s edge",
                      code_text(f.from_code).c_str(), f.edge, edge_name(f.edge));
      case Ask::kPoint: {
        bool across = f.edge == kTop || f.edge == kBottom;  // the crossing's coordinate is x
        int rounded = across ? f.p1.x : f.p1.y;
        std::string value = text::decimal(f.crossing, ".");
        std::string rounding =
            f.rounding == Rounding::kWhole      ? "= " + value
            : f.rounding == Rounding::kHalfway ? format("= %s, halfway: rounded to the even %d",
                                                    value.c_str(), rounded)
                                           : format("≈ %s, rounded to %d", value.c_str(), rounded);
        return format("it lands on %s: %s %s; its code is %s", pt(f.p1).c_str(),
                      crossing(f).c_str(), rounding.c_str(), code_text(f.c1).c_str());
      }
      case Ask::kEnd:
        if (decision(f.c1, f.c2) == kAccepted) {
          return "both codes are 0, so the piece is accepted and drawn in white";
        }
        return format(
            "the codes share %s, so the piece is rejected: it stays drawn as it is, and nothing "
            "more is added",
            bits_text(f.c1 & f.c2).c_str());
      case Ask::kShared:
        return format("%d AND %d is %d: %s", f.c1, f.c2, f.c1 & f.c2,
                      bits_text(f.c1 & f.c2).c_str());
    }
    return {};
  }

  static std::string misconception(const Facts& f, const Graded& g) {
    switch (g.misconception) {
      case Misconception::kNone: break;
      case Misconception::kAboveBelow:
        return format(
            "That has above and below swapped: y grows downwards here, so above the window means "
            "y less than the top edge's %d (bit 1), below it y greater than the bottom edge's %d "
            "(bit 4).",
            f.window.top, f.window.bottom);
      case Misconception::kOrForAnd:
        if (g.question.ask == Ask::kShared) {
          return format("That is %d OR %d; the codes share only the bits both have, %d AND %d.",
                        f.c1, f.c2, f.c1, f.c2);
        }
        return format(
            "That would be the codes OR-ed (%d OR %d is %d): the test ANDs them, and %d AND %d "
            "is 0, so no region outside is shared.",
            f.c1, f.c2, f.c1 | f.c2, f.c1, f.c2);
      case Misconception::kInsideMoved:
        return "That endpoint is inside the window (code 0), and an endpoint inside never moves.";
      case Misconception::kHighestBit:
        return format(
            "That is the highest bit of code %s; the algorithm takes the lowest set bit first (1, "
            "then 2, 4, 8).",
            code_text(f.from_code).c_str());
      case Misconception::kRounding:
        return "That is one pixel off: the crossing is rounded to the nearest pixel (a half to "
               "the even one), and computed from the points as they are now, not from the "
               "segment's first endpoints.";
    }
    return {};
  }

  static std::string hint(const Facts& f, const Graded& g) {
    const Window& w = f.window;
    switch (g.question.ask) {
      case Ask::kCode:
        return format(
            "Compare the point with the window: bit 1 if y < %d (above), 2 if x > %d (right), 4 "
            "if y > %d (below), 8 if x < %d (left); a point on an edge is inside.",
            w.top, w.right, w.bottom, w.left);
      case Ask::kDecision:
        return "Both codes 0: accepted at once. The codes ANDed not 0 (a region outside shared): "
               "rejected at once. Otherwise it is clipped.";
      case Ask::kMover:
        return "The endpoint that moves is outside: P1, unless P1 is inside (code 0); then the "
               "endpoints change places and the other one moves.";
      case Ask::kEdge:
        return "The edge comes from the lowest set bit of the moving endpoint's code: 1 top, 2 "
               "right, 4 bottom, 8 left.";
      case Ask::kPoint:
        return format(
            "It lands on the %s edge (%s), where the line through %s and %s crosses it: %s, "
            "rounded to the nearest pixel.",
            edge_name(f.edge), edge_line(f).c_str(), pt(f.from).c_str(), pt(f.p2).c_str(),
            crossing(f).c_str());
      case Ask::kEnd:
        return "Accepted when both codes are 0; rejected when the codes ANDed are not 0.";
      case Ask::kShared:
        return "The shared bits are the codes ANDed: the bits set in both.";
    }
    return {};
  }
};

}  // namespace

const PracticeWords& english_practice() {
  static const English words;
  return words;
}

}  // namespace lesson
