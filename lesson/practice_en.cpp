// practice_en.cpp - practice in English: each sentence whole, its numbers from the facts.
#include <cstdio>

#include "practice_words.h"
#include "text.h"

namespace lesson {
namespace {

// Written "(x, y)" wherever a sentence names a point. Callers pass the result's c_str() straight
// into format, which is sound because the temporary string lives until the whole call expression
// ends.
std::string pt(Point p) { return format("(%d, %d)", p.x, p.y); }

// "Segment 2 of 5", or "Drawn segment 2" where the student draws them and no count is known.
std::string segment_name(const Facts& f, bool capital) {
  if (f.drawn) return format("%s segment %d", capital ? "Drawn" : "drawn", f.segment);
  return format("%s %d of %d", capital ? "Segment" : "segment", f.segment, f.segments);
}
// The code as a number and then as its four bits, so code 9 (left and above) reads "9 (1001)".
std::string code_text(uint8_t c) { return format("%d (%s)", c, four_bits(c).c_str()); }

// Expects exactly one bit, not a whole code: anything other than the first three, 0 and combined
// bits included, comes out as "left".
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
  // One word is taken per axis, so two ternaries cover every region: code 9 gives "above" and
  // "left", hence "above and left of the window". A point cannot be both above and below, so
  // testing top before bottom loses nothing for a point's code.
  const char* vertical = (c & kTop) ? "above" : (c & kBottom) ? "below" : nullptr;
  const char* across = (c & kLeft) ? "left" : (c & kRight) ? "right" : nullptr;
  if (vertical && across) return format("%s and %s of the window", vertical, across);
  // The two axes need separate phrases, since English says "above the window" but "left of the
  // window".
  if (vertical) return format("%s the window", vertical);
  if (across) return format("%s of the window", across);
  return "inside the window";
}

// "bit 1 (above)", "bits 1 and 8 (above, left)".
std::string bits_text(uint8_t c) {
  // Indexed by bit position, so the order must stay that of bits 1, 2, 4 and 8.
  static const char* const kRegion[] = {"above", "right", "below", "left"};
  std::string numbers, names;
  int n = 0;
  // Runs from the lowest bit up and builds both lists together; n decides whether a separator is
  // needed. For c = 9, k = 0 adds "1" and "above", k = 3 adds " and 8" and ", left", giving "bits
  // 1 and 8 (above, left)".
  for (int k = 0; k < 4; ++k) {
    if (!(c & (1 << k))) continue;
    numbers += format("%s%d", n ? " and " : "", 1 << k);
    names += format("%s%s", n ? ", " : "", kRegion[k]);
    ++n;
  }
  if (n == 0) return "no bit";
  return format("%s %s (%s)", n == 1 ? "bit" : "bits", numbers.c_str(), names.c_str());
}

// Only 1 takes the singular, so zero reads "0 questions".
std::string plural(int n, const char* one, const char* many) {
  return format("%d %s", n, n == 1 ? one : many);
}

// The crossing as the program computes it, in its order, with this step's numbers.
std::string crossing(const Facts& f) {
  // The line runs from the moving endpoint as it was before the step to the other end. f.p1 cannot
  // serve here: once the step's facts are set it is already the point landed on.
  const Point& a = f.from;
  const Point& b = f.p2;
  // Top and bottom edges fix y, so x is what gets computed; for left and right the axes change
  // roles. Only text is built here, nothing is divided.
  if (f.edge == kTop || f.edge == kBottom) {
    int edge = f.edge == kTop ? f.window.top : f.window.bottom;
    // With a = (50, 40), b = (150, 140) and the top edge at 100 this prints x = (150 − 50) / (140
    // − 40) × (100 − 40) + 50, which comes to 110.
    return format("x = (%d − %d) / (%d − %d) × (%d − %d) + %d", b.x, a.x, b.y, a.y, edge, a.y,
                  a.x);
  }
  int edge = f.edge == kLeft ? f.window.left : f.window.right;
  return format("y = (%d − %d) / (%d − %d) × (%d − %d) + %d", b.y, a.y, b.x, a.x, edge, a.x, a.y);
}

// The edge's line: "y = 100" for the top edge.
std::string edge_line(const Facts& f) {
  // The fallback here is the right edge, whereas in edge_name it is the left, so f.edge has to be
  // one of the four edge bits for the two to agree in a sentence.
  switch (f.edge) {
    case kTop: return format("y = %d", f.window.top);
    case kBottom: return format("y = %d", f.window.bottom);
    case kLeft: return format("x = %d", f.window.left);
    default: return format("x = %d", f.window.right);
  }
}

// Indexed by Kind, so the order must follow that enum. The names are capitalised for the start of
// a line; lower() adapts them for use inside a list.
const char* const kKindNames[kKinds] = {"Codes", "Decisions", "Edges", "Points"};
// In bit order, lowest first, as bits_text has them: bits_said hands this table to bits_listed to
// name the bits of a code.
const char* const kRegions[4] = {"above", "right", "below", "left"};

// How a code is typed; the order of its four bits the first time a code is asked.
std::string code_forms(bool first) {
  // The full form explains which digit stands for which region; later questions only recall the
  // order. Neither form starts with a space, so a caller that appends one to a sentence adds it.
  if (first) {
    return "Type its four bits, written left, below, right, above (8 4 2 1: 1000 is left, 0001 "
           "above, 0000 inside), its number from 0 to 15, or its regions (such as \"above "
           "left\").";
  }
  return "Type its four bits (left, below, right, above), its number or its regions.";
}

// Starts with a space because it is put directly after a finished sentence, or replaced by "" when
// the question is not the first of its sort.
const char* const kRoundingRule =
    " Whole numbers: the program rounds the crossing to the nearest, a half to the even one.";

// Holds no state: each sentence is built from the arguments alone, so one shared object serves all
// callers. The public methods word the questions, verdicts and labels; feedback puts its reply
// together from the private helpers, which return an empty string when they have nothing to add.
class English final : public PracticeWords {
 public:
  // The seed selects the wording: kGivenSet and 1 are named sets without a number, while any other
  // seed is printed so that the student can pass it on.
  std::string intro(uint32_t seed) const override {
    std::string set = seed == kGivenSet ? std::string("Practice on the segments given.")
                      : seed == 1   ? std::string("Practice on the built-in segments.")
                                    : format("Practice on fresh segments: set %u (tell your "
                                             "teacher this number).",
                                             seed);
    return set +
           " Before each stage is shown, you say what comes next, one answer a line; then the "
           "stage is shown with its words. Type \"show me\" (or ?) to see an answer.";
  }

  // Only wording happens here; which question is current, and whether it is the first of its sort
  // (q.first), comes from Practice. Text typed as an answer is read elsewhere, so the letters and
  // forms offered here must be ones that keywords() and the reader accept.
  std::string question(const Practice& p) const override {
    const Facts& f = p.facts();
    const Question& q = p.question();
    switch (q.ask) {
      case Ask::kCode:
        // P2's question leaves out the window and the drawing, which P1's question describes, and
        // repeats how to type a code only when q.first is set.
        if (q.endpoint == 2) {
          return format("What is the region code of P2 %s?%s", pt(f.p2).c_str(),
                        q.first ? (" " + code_forms(true)).c_str() : "");
        }
        // P1's question always says how a code is typed, in the long form the first time and the
        // short one afterwards.
        return format(
            "%s is drawn whole in red: P1 %s, P2 %s. The window is %d ≤ x ≤ %d, "
            "%d ≤ y ≤ %d, and y grows downwards. What is the region code of P1? %s",
            segment_name(f, true).c_str(), pt(f.p1).c_str(), pt(f.p2).c_str(), f.window.left,
            f.window.right, f.window.top, f.window.bottom, code_forms(q.first).c_str());
      case Ask::kDecision:
        return format(
            "P1 has code %s, P2 code %s. What does the algorithm do: a (accept the segment at "
            "once), r (reject it at once) or c (clip it)?",
            code_text(f.c1).c_str(), code_text(f.c2).c_str());
      // The facts already hold the state after the step, so the endpoints and codes are taken back
      // with before_step. Printing f.p1 here would give away where the endpoint lands.
      case Ask::kMover: {
        Before b = before_step(f);
        return format(
            "%s, step %d: P1 %s has code %s, P2 %s code %s. Which endpoint moves: "
            "P1 or P2?",
            segment_name(f, true).c_str(), f.step, pt(b.p1).c_str(), code_text(b.c1).c_str(),
            pt(b.p2).c_str(), code_text(b.c2).c_str());
      }
      // from and from_code describe the moving endpoint before it moves; f.c1 would be the code it
      // has after landing.
      case Ask::kEdge:
        return format(
            "Onto which edge does %s, code %s, move: top (1), right (2), bottom (4) or left (8)?",
            pt(f.from).c_str(), code_text(f.from_code).c_str());
      case Ask::kPoint:
        return format(
            "Where on the %s edge (%s) does it land? Type the point as x y (or (x, y)).%s",
            edge_name(f.edge), edge_line(f).c_str(), q.first ? kRoundingRule : "");
      // This names the landing point, which is the answer to the kPoint question, so it can only
      // be asked after that one.
      case Ask::kMoved:
        return format("P1 is now %s. What is its region code now?%s", pt(f.p1).c_str(),
                      q.first ? (" " + code_forms(true)).c_str() : "");
      // Here the state after the step is wanted, so f.p1 and f.c1 are used directly, unlike in the
      // kMover question.
      case Ask::kLoop:
        return format(
            "%s after step %d: P1 %s has code %s, P2 %s code %s. What does the "
            "algorithm do next: s (another step), a (accept the piece) or r (reject it)?",
            segment_name(f, true).c_str(), f.step, pt(f.p1).c_str(), code_text(f.c1).c_str(),
            pt(f.p2).c_str(), code_text(f.c2).c_str());
      case Ask::kShared:
        return format("Which bits do the codes %d (%s) and %d (%s) share? Type them as a code.%s",
                      f.c1, four_bits(f.c1).c_str(), f.c2, four_bits(f.c2).c_str(),
                      q.first ? (" " + code_forms(true)).c_str() : "");
    }
    // Reached only by an ask that none of the cases names; the band's paragraphs() drops an empty
    // question instead of showing a blank line.
    return {};
  }

  // The same questions for a panel with tick boxes, choices and a picture to tap. No typing forms
  // are needed, so q.first matters only for the rounding rule of a point.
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
            "%s is drawn whole in red: P1 %s, P2 %s. The window is %d ≤ x ≤ %d, "
            "%d ≤ y ≤ %d, and y grows downwards. What is the region code of P1? Tick its bits "
            "(none for inside).",
            segment_name(f, true).c_str(), pt(f.p1).c_str(), pt(f.p2).c_str(), f.window.left,
            f.window.right, f.window.top, f.window.bottom);
      case Ask::kDecision:
        return format("P1 has code %s, P2 code %s. What does the algorithm do? Choose one.",
                      code_text(f.c1).c_str(), code_text(f.c2).c_str());
      // As in question(), the state before the step is rebuilt so that the new position stays
      // hidden.
      case Ask::kMover: {
        Before b = before_step(f);
        return format(
            "%s, step %d: P1 %s has code %s, P2 %s code %s. Which endpoint moves? "
            "Choose it.",
            segment_name(f, true).c_str(), f.step, pt(b.p1).c_str(), code_text(b.c1).c_str(),
            pt(b.p2).c_str(), code_text(b.c2).c_str());
      }
      case Ask::kEdge:
        return format("Onto which edge does %s, code %s, move? Choose the edge.",
                      pt(f.from).c_str(), code_text(f.from_code).c_str());
      case Ask::kPoint:
        return format(
            "Where on the %s edge (%s) does it land? Tap the point on the picture, or type it.%s",
            edge_name(f.edge), edge_line(f).c_str(), q.first ? kRoundingRule : "");
      case Ask::kMoved:
        return format("P1 is now %s. What is its region code now? Tick its bits (none for "
                      "inside).",
                      pt(f.p1).c_str());
      case Ask::kLoop:
        return format(
            "%s after step %d: P1 %s has code %s, P2 %s code %s. What does the "
            "algorithm do next? Choose one.",
            segment_name(f, true).c_str(), f.step, pt(f.p1).c_str(), code_text(f.c1).c_str(),
            pt(f.p2).c_str(), code_text(f.c2).c_str());
      case Ask::kShared:
        // At step 0 the segment was rejected without any clipping, and the sentence restates its
        // endpoints and codes. After one or more steps the short form below is used.
        if (f.step == 0) {
          return format(
              "%s is rejected at once: P1 %s has code %s, P2 %s code %s. Which "
              "bits do the codes share? Tick them.",
              segment_name(f, true).c_str(), pt(f.p1).c_str(), code_text(f.c1).c_str(),
              pt(f.p2).c_str(), code_text(f.c2).c_str());
        }
        return "Which bits do the codes share? Tick them.";
    }
    return {};
  }

  // Shown by the band when Enter brought a line that could not be read as an answer: it only lists
  // the accepted forms, and the same question stays open.
  std::string expects(const Practice& p) const override {
    switch (p.question().ask) {
      case Ask::kCode:
      case Ask::kMoved:
      case Ask::kShared:
        return "Please type a code: its four bits, left, below, right, above (such as 1000), a "
               "number from 0 to 15 or its regions (such as \"above left\", or \"none\"); or "
               "\"show me\".";
      case Ask::kDecision:
        return "Please type a (accepted at once), r (rejected at once) or c (clipped); or \"show "
               "me\".";
      case Ask::kLoop:
        return "Please type s (another step), a (accepted) or r (rejected); or \"show me\".";
      case Ask::kMover: return "Please type P1 or P2; or \"show me\".";
      case Ask::kEdge:
        return "Please type an edge: top, right, bottom or left (or its bit: 1, 2, 4, 8); or "
               "\"show me\".";
      // Coordinates count from 0, so the last valid one is the size less 1: a surface 320 wide
      // takes x from 0 to 319.
      case Ask::kPoint:
        return format(
            "Please type a point of the surface as x y, x from 0 to %d and y from 0 to %d; or "
            "\"show me\".",
            p.width() - 1, p.height() - 1);
    }
    return {};
  }

  // Takes the place of expects() when the band's reader reported a fraction: the point was
  // understood but is not in whole pixels.
  std::string whole_numbers() const override {
    return "Whole numbers: the program rounds to the nearest, a half to the even one. Please "
           "type the point as x y; or \"show me\".";
  }

  // The verdict chooses the shape of the reply. Right and shown answers both end in answer(),
  // which gives the solution with its reason; a wrong one gets a diagnosis and a hint instead, so
  // the student can still try again.
  std::string feedback(const Facts& f, const Answer& given, const Graded& g) const override {
    switch (g.verdict) {
      // answer() returns a clause without its full stop, which is added here.
      case Verdict::kRight: return "Right: " + answer(f, g) + ".";
      case Verdict::kShown: return "The answer: " + answer(f, g) + ".";
      case Verdict::kWrong: {
        // Either part may be empty: why when no known mistake was recognised, bits when the
        // question is not about a code. The separating space is added only with a part that has
        // text, so no double spaces appear.
        std::string why = misconception(f, g);
        std::string bits = bits_said(given, g);
        return "Not quite: you answered " + answered(given, g) + ". " +
               (why.empty() ? "" : why + " ") + (bits.empty() ? "" : bits + " ") + hint(f, g) +
               " Try again, or type \"show me\".";
      }
      // An unreadable line has no verdict to report; the band shows expects() or whole_numbers()
      // for it.
      case Verdict::kUnreadable: break;
    }
    return {};
  }

  // Builds a headline, one line for each kind, and then remarks that appear only when they apply.
  // Every piece ends in a newline up to the closing trim, so pieces can be left out freely.
  std::string summary(const Score& s, uint32_t seed) const override {
    // Questions split into known and shown, so the shown count is the difference. The string made
    // for "set %u" is a temporary, but it outlives the outer format call, which is all its c_str()
    // needs.
    std::string text =
        format("Practice done (%s): %s, %d known (answered right), %d shown.\n",
               seed == kGivenSet ? "the segments given"
               : seed == 1       ? "the built-in segments"
                                 : format("set %u", seed).c_str(),
               plural(s.questions(), "question", "questions").c_str(), s.known(),
               s.questions() - s.known());
    // Three comma-separated lists of kinds. They are not exclusive: a kind can appear under wrong
    // answers and under mostly shown as well.
    std::string wrong, praised, shown;
    bool all_praised = true;
    for (int k = 0; k < kKinds; ++k) {
      const Tally& t = s.kinds[static_cast<size_t>(k)];
      text += format("%s: %d right the first time, %d right after a hint, %d shown.\n",
                     kKindNames[k], t.first, t.after_hint, t.shown);
      // Each question ends in one of these three tallies. t.wrong is left out because it counts
      // wrong attempts, of which one question can have several.
      const int asked = t.first + t.after_hint + t.shown;
      if (t.wrong > 0) {
        wrong += format("%s%s (%s)", wrong.empty() ? "" : ", ", lower(kKindNames[k]).c_str(),
                        plural(t.wrong, "wrong answer", "wrong answers").c_str());
      }
      // Praise is for answers given right at once; a shown answer is one not known yet.
      if (asked > 0 && t.first == asked) {
        praised += format("%s%s", praised.empty() ? "" : ", ", lower(kKindNames[k]).c_str());
      } else if (asked > 0) {
        // A kind that was never asked is neither praised nor allowed to spoil the overall praise,
        // as it reaches neither branch.
        all_praised = false;
      }
      // Strictly more than half, in whole numbers: 3 shown of 5 counts (6 > 5), 2 of 4 does not (4
      // > 4).
      if (asked > 0 && 2 * t.shown > asked) {
        shown += format("%s%s", shown.empty() ? "" : ", ", lower(kKindNames[k]).c_str());
      }
    }
    // all_praised is also true when nothing was asked, hence the check on praised. This return
    // skips the trim below, as the sentence has no newline at its end.
    if (all_praised && !praised.empty()) return text + "Everything right the first time: well done.";
    if (!wrong.empty()) text += "Went wrong: " + wrong + ".\n";
    if (!praised.empty()) text += "Right the first time throughout: " + praised + ".\n";
    std::string look;
    // Starts at 1 because entry 0 stands for no misconception and has an empty name.
    for (int m = 1; m < kMisconceptions; ++m) {
      int n = s.misconceptions[static_cast<size_t>(m)];
      // A mistake made only once is not reported; it takes two to be listed.
      if (n < 2) continue;
      look += format("%s%s (%s)", look.empty() ? "" : ", ", kMistakes[m],
                     plural(n, "time", "times").c_str());
    }
    if (!shown.empty()) {
      // A semicolon sets this apart from the mistakes before it, which are themselves joined by
      // commas.
      look += format("%s%s, mostly shown rather than answered", look.empty() ? "" : "; ",
                     shown.c_str());
    }
    if (!look.empty()) text += "To look at: " + look + ".\n";
    if (s.known() == 0 && s.questions() > 0) text += "No answer was given right yet.\n";
    // Takes off the final newline. The text cannot be empty here, since the headline always comes
    // first.
    text.pop_back();
    return text;
  }

  // The band passes answered as false while it asks and true once the stage's words are up.
  std::string window_line(uint32_t seed, const Practice& p, bool answered) const override {
    std::string set = set_name(seed);
    // Must return before p.question() is used: the band makes this call after its loop, when
    // practice is no longer asking.
    if (answered) {
      return set + (is_last(p.facts())
                        ? " The last stage is shown with its words: press a key to end."
                        : " The stage is shown with its words: press a key for the next.");
    }
    if (p.question().ask == Ask::kPoint) {
      return "Click the point on the picture (the arrow keys move it by a pixel), or type it: "
             "Enter answers, Backspace corrects, ? shows the answer. " + set;
    }
    return "Enter answers, Backspace corrects, ? shows the answer. " + set;
  }

  // The underscore stands for the cursor. It also keeps the line visible before anything is typed,
  // because this text is never empty.
  std::string typed(const std::string& text) const override {
    return "Your answer: " + text + "_";
  }

  const Keywords& keywords() const override {
    // Built on the first call and kept, so the reference returned stays valid. The groups are
    // matched by position to the members of Keywords. "s" and "step" share kClipped with "c"
    // because going on with another step is the same decision as clipping, and "inside", "none"
    // and "nothing" all stand for code 0.
    static const Keywords k{
        {"show me", "show"},
        {{"s", kClipped}, {"step", kClipped},
         {"a", kAccepted}, {"accept", kAccepted}, {"accepted", kAccepted},
         {"r", kRejected}, {"reject", kRejected}, {"rejected", kRejected},
         {"c", kClipped}, {"clip", kClipped}, {"clipped", kClipped}},
        {{"top", kTop}, {"right", kRight}, {"bottom", kBottom}, {"left", kLeft}},
        {{"above", kTop}, {"right", kRight}, {"below", kBottom}, {"left", kLeft}, {"inside", 0},
         {"none", 0}, {"nothing", 0}},
        {"and", "of"},
        {"the", "one", "edge", "it", "side", "point", "endpoint", "segment", "piece", "another",
         "next", "bits", "bit", "code", "is", "moves", "at", "once"},
    };
    return k;
  }

  const PracticeLabels& labels() const override {
    // Filled by position, so the order must follow PracticeLabels. Bit and edge labels run from
    // bit 1 to bit 8; both sets of choices run accept, reject, then clip or another step, the
    // order that answered() uses for its numbers 1 to 3.
    static const PracticeLabels k{
        "Practice",
        {"above (1)", "right (2)", "below (4)", "left (8)"},
        {"accepted at once", "rejected at once", "clipped"},
        {"accept the piece", "reject the piece", "another step"},
        {"P1", "P2"},
        {"top (1)", "right (2)", "bottom (4)", "left (8)"},
        "x",
        "y",
        "Tap or click the point on the picture (− and + move it by a pixel), or type it:",
        "one pixel less",
        "one pixel more",
        "Answer",
        "show me",
        "Go on",
        "Practice: answer the question; the next stage is shown once it is answered.",
        "Answered: the stage is shown with its words. Press a key, tap the picture or “Go on” "
        "for the next.",
        "Save results",
    };
    return k;
  }

  // Returns a pointer to a string literal, so the caller neither frees nor copies it. The value
  // must be a real Kind, as the index is not checked.
  const char* kind_name(Kind kind) const override {
    return kKindNames[static_cast<size_t>(kind)];
  }
  // Misconception::kNone gives an empty string, not a null pointer.
  const char* mistake(Misconception m) const override {
    return kMistakes[static_cast<size_t>(m)];
  }

  // A whole sentence with its full stop, so that window_line can join others to it with just a
  // space.
  std::string set_name(uint32_t seed) const override {
    return seed == kGivenSet ? std::string("Practice on the segments given.")
           : seed == 1       ? std::string("Practice on the built-in segments.")
                             : format("Practice on set %u (tell your teacher this number).", seed);
  }

  // Describes in words what is on view while a question is open, and so must not run ahead of it:
  // the stage decides which state of the endpoints is told.
  std::string picture(const Practice& p) const override {
    const Facts& f = p.facts();
    if (p.question().ask == Ask::kCode || p.question().ask == Ask::kDecision) {
      return format("the demonstration, practice: %s drawn whole from P1 %s to P2 %s",
                    segment_name(f, false).c_str(), pt(f.p1).c_str(), pt(f.p2).c_str());
    }
    // During a step the endpoints are those before it, since the facts already contain the landing
    // point that is being asked for.
    if (f.stage == Stage::kStep) {
      Before b = before_step(f);
      return format("the demonstration, practice: %s before step %d, P1 %s, P2 %s",
                    segment_name(f, false).c_str(), f.step, pt(b.p1).c_str(), pt(b.p2).c_str());
    }
    return format("the demonstration, practice: %s after %s, P1 %s, P2 %s",
                  segment_name(f, false).c_str(), plural(f.step, "step", "steps").c_str(),
                  pt(f.p1).c_str(), pt(f.p2).c_str());
  }

  // Only words the message, quoting the value as it was given. The range stated here has to be
  // kept in line with the check that leads to this call.
  std::string bad_setting(const std::string& got) const override {
    return format("?practice= must be 1 (the built-in segments) or a seed from 2 to 999999999 "
                  "(got \"%s\"): the run goes on without practice",
                  got.c_str());
  }

 private:
  // Indexed by Misconception, with an empty entry for kNone first. A new value needs its phrase at
  // the same position: an entry left out at the end would be a null pointer.
  static constexpr const char* kMistakes[kMisconceptions] = {
      "", "above and below swapped", "the codes OR-ed where the test ANDs them",
      "the endpoint inside moved", "the highest bit taken where the lowest is",
      "the point off by the rounding", "left and right swapped",
      "the four bits in the reverse order", "accepted and rejected mixed up",
      "clipped where the codes share a bit", "no shared bit given for a rejection"};

  // What was answered, as the question's form says it.
  static std::string answered(const Answer& given, const Graded& g) {
    static const char* const kChoices[] = {"a (accepted at once)", "r (rejected at once)",
                                           "c (clipped)"};
    static const char* const kLoop[] = {"a (accept the piece)", "r (reject it)",
                                        "s (another step)"};
    // The number carries every sort of answer except a point: a code from 0 to 15, a choice from 1
    // to 3, an endpoint or an edge bit.
    const int n = given.number;
    switch (g.question.ask) {
      case Ask::kCode:
      case Ask::kMoved:
      case Ask::kShared: return code_text(static_cast<uint8_t>(n));
      // Choices count from 1 and the table from 0, hence n - 1; a number outside 1 to 3 is printed
      // as it is instead of being used as an index.
      case Ask::kDecision: return n >= 1 && n <= 3 ? kChoices[n - 1] : format("%d", n);
      case Ask::kLoop: return n >= 1 && n <= 3 ? kLoop[n - 1] : format("%d", n);
      case Ask::kMover: return format("P%d", n);
      case Ask::kEdge: return format("the %s edge", edge_name(n));
      case Ask::kPoint: return pt(given.point);
    }
    return {};
  }

  // Which bits of a wrong code are right and which are not.
  static std::string bits_said(const Answer& given, const Graded& g) {
    // Only answers that are codes can be judged bit by bit; for the others the empty string makes
    // feedback leave this part out.
    const Ask ask = g.question.ask;
    if (ask != Ask::kCode && ask != Ask::kMoved && ask != Ask::kShared) return {};
    // XOR leaves a 1 where the two codes differ. Given 9 (1001) and expected 12 (1100), wrong is 5
    // (above and below) and right is 10 (right and left). A bit correctly left at 0 counts as
    // right too.
    const auto wrong = static_cast<uint8_t>((given.number ^ g.expected.number) & 15);
    // The complement is taken as an int with all its higher bits set, so the mask is needed to
    // come back to four bits.
    const auto right = static_cast<uint8_t>(~wrong & 15);
    if (right == 0) return "None of its four bits is right.";
    // x & (x − 1) removes the lowest set bit, so it is nonzero when two or more are set: 10 & 9 is
    // 8 and takes "are", 4 & 3 is 0 and takes "is".
    return format("Of its four bits, %s %s right; %s %s wrong.",
                  bits_listed(right, kRegions, " and ").c_str(),
                  (right & (right - 1)) ? "are" : "is",
                  bits_listed(wrong, kRegions, " and ").c_str(),
                  (wrong & (wrong - 1)) ? "are" : "is");
  }

  // Changes the first letter only, and only an ASCII capital; an empty word is returned unchanged.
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
      // The decision is worked out again from the two codes, so the reason given always fits the
      // numbers in the sentence.
      case Ask::kDecision:
        switch (decision(f.c1, f.c2)) {
          case kAccepted: return "both codes are 0, so the segment is accepted at once";
          case kRejected:
            // Which bits they share is the next question's.
            return "the codes ANDed are not 0: they share a region outside, so the segment is "
                   "rejected at once";
          case kClipped:
            return format(
                "the codes are not both 0 and share no bit (%d AND %d is 0), so the segment is "
                "clipped",
                f.c1, f.c2);
        }
        break;
      case Ask::kMover:
        // After a swap f.from is the point the question called P2, so it is named that way here,
        // and the student is told that later questions call it P1.
        if (f.swapped) {
          return format(
              "P2 %s moves: P1 is inside, so the endpoints change places first, and the moving "
              "one is called P1 from now on",
              pt(f.from).c_str());
        }
        return format("P1 %s moves, as it is outside", pt(f.from).c_str());
      // For code 9 (1001) the lowest set bit is 1, so the endpoint goes to the top edge first,
      // although it is left of the window as well.
      case Ask::kEdge:
        return format("the lowest bit of code %s is %d, so it moves onto the %s edge",
                      code_text(f.from_code).c_str(), f.edge, edge_name(f.edge));
      case Ask::kPoint: {
        bool across = f.edge == kTop || f.edge == kBottom;  // the crossing's coordinate is x
        // Read from the landing point instead of being rounded again here, so the sentence cannot
        // disagree with the point drawn.
        int rounded = across ? f.p1.x : f.p1.y;
        std::string value = text::decimal(f.crossing, ".");
        // Three wordings: an exact value gets "=" alone; a half gets "=" and the even rule, so
        // 110.5 goes to 110 and 111.5 to 112; any other value gets "≈" and its nearest whole
        // number.
        std::string rounding =
            f.rounding == Rounding::kWhole      ? "= " + value
            : f.rounding == Rounding::kHalfway ? format("= %s, halfway: rounded to the even %d",
                                                    value.c_str(), rounded)
                                           : format("≈ %s, rounded to %d", value.c_str(), rounded);
        return format("it lands on %s: %s %s", pt(f.p1).c_str(), crossing(f).c_str(),
                      rounding.c_str());
      }
      case Ask::kMoved:
        return format("P1 %s has code %s, %s", pt(f.p1).c_str(), code_text(f.c1).c_str(),
                      where(f.c1).c_str());
      case Ask::kLoop:
        switch (decision(f.c1, f.c2)) {
          case kAccepted:
            return "both codes are 0, so the loop ends: the piece is accepted and drawn in white";
          case kRejected:
            return "the codes ANDed are not 0: they share a region outside, so the loop ends "
                   "and the piece is rejected";
          case kClipped:
            return format(
                "the codes are not both 0 and share no bit (%d AND %d is 0), so the loop goes "
                "on: another step",
                f.c1, f.c2);
        }
        break;
      // For codes 9 and 8 this reads "9 AND 8 is 8: bit 8 (left)".
      case Ask::kShared:
        return format("%d AND %d is %d: %s", f.c1, f.c2, f.c1 & f.c2,
                      bits_text(f.c1 & f.c2).c_str());
    }
    return {};
  }

  // Explains the mistake recognised in a wrong answer, using this step's own numbers. It is empty
  // for kNone, and feedback then goes on with the hint alone.
  static std::string misconception(const Facts& f, const Graded& g) {
    switch (g.misconception) {
      case Misconception::kNone: break;
      case Misconception::kAboveBelow:
        return format(
            "That has above and below swapped: y grows downwards here, so above the window means "
            "y less than the top edge's %d (bit 1), below it y greater than the bottom edge's %d "
            "(bit 4).",
            f.window.top, f.window.bottom);
      // The same mix-up needs two explanations. For shared bits the student gave the OR itself;
      // for a decision, codes such as 1 and 8 look like a rejection because 1 OR 8 is 9, while 1
      // AND 8 is 0.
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
      // With code 9 the highest bit is 8 (left) and the lowest is 1 (top), so the answer "left"
      // would lead here.
      case Misconception::kHighestBit:
        return format(
            "That is the highest bit of code %s; the algorithm takes the lowest set bit first (1, "
            "then 2, 4, 8).",
            code_text(f.from_code).c_str());
      case Misconception::kRounding:
        return "That is one pixel off: the crossing is rounded to the nearest pixel (a half to "
               "the even one), and computed from the points as they are now, not from the "
               "segment's first endpoints.";
      case Misconception::kLeftRight:
        return format(
            "That has left and right swapped: bit 2 (right) means x greater than the right "
            "edge's %d, bit 8 (left) x less than the left edge's %d.",
            f.window.right, f.window.left);
      // Reversing the digits turns 1000 into 0001, so a point to the left would be reported as
      // above.
      case Misconception::kBitOrder:
        return "Those are the right bits in the reverse order: the four bits are written left, "
               "below, right, above (8 4 2 1), so 1000 is left and 0001 above.";
      case Misconception::kAcceptReject:
        return "Accepted and rejected are the other way round: accepted means both codes are 0, "
               "rejected that the codes ANDed are not 0.";
      case Misconception::kClippedAtOnce:
        return format(
            "There is nothing to clip: %d AND %d is not 0, so both endpoints lie beyond the same "
            "edge.",
            f.c1, f.c2);
      case Misconception::kSharedNone:
        return "0 would mean no bit in common, but these codes are rejected for a bit they "
               "share: one that is 1 in both.";
    }
    return {};
  }

  // How far a point answered is from the right one, in surface pixels.
  static std::string off_by(const Facts& f, const Graded& g) {
    // The difference is given minus right, so a negative dx is too far left, and a negative dy too
    // high because y grows downwards. For (100, 98) against (103, 97) the result is 3 pixels too
    // far left and 1 pixel too low.
    const int dx = g.given.point.x - f.p1.x, dy = g.given.point.y - f.p1.y;
    auto span = [](int d, const char* less, const char* more) {
      return format("%s %s", plural(d < 0 ? -d : d, "pixel", "pixels").c_str(), d < 0 ? less : more);
    };
    if (dx != 0 && dy != 0) {
      return "Your point is " + span(dx, "too far left", "too far right") + " and " +
             span(dy, "too high", "too low") + ". ";
    }
    if (dx != 0) return "Your point is " + span(dx, "too far left", "too far right") + ". ";
    if (dy != 0) return "Your point is " + span(dy, "too high", "too low") + ". ";
    // No difference, no remark. The other results end in a space, because hint puts its own
    // sentence directly after them.
    return {};
  }

  // Gives the rule behind the question, not the result, so that another try still makes sense.
  static std::string hint(const Facts& f, const Graded& g) {
    const Window& w = f.window;
    switch (g.question.ask) {
      case Ask::kCode:
      case Ask::kMoved:
        // The comparisons are strict: with the top edge at 100, a point at y = 99 has bit 1 set
        // while y = 100 counts as inside.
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
      // Gives the line and the formula with its numbers filled in but leaves the last calculation
      // to the student; off_by adds how far the point given was out.
      case Ask::kPoint:
        return format(
            "%sIt lands on the %s edge (%s), where the line through %s and %s crosses it: %s, "
            "rounded to the nearest pixel.",
            off_by(f, g).c_str(), edge_name(f.edge), edge_line(f).c_str(), pt(f.from).c_str(),
            pt(f.p2).c_str(), crossing(f).c_str());
      case Ask::kLoop:
        return "Both codes 0: the piece is accepted. The codes ANDed not 0: rejected. Otherwise "
               "the loop takes another step.";
      case Ask::kShared:
        return "The shared bits are the codes ANDed: the bits set in both.";
    }
    return {};
  }
};

}  // namespace

// The object is made on the first call and lasts until the program ends, so callers may keep the
// reference. C++ guarantees that this initialisation happens once, even with several threads.
const PracticeWords& english_practice() {
  static const English words;
  return words;
}

}  // namespace lesson
