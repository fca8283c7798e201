// en.cpp - everything the presentation says, in English: each stage's explanation and the
// caption's words, whole sentences with named places for the facts.
#include <cmath>
#include <string>
#include <vector>

#include "lesson/codes.h"
#include "lesson/text.h"
#include "lesson/words.h"

namespace lesson {
namespace {

using text::fill;
using text::number;
using text::term;

std::string point(Point p) { return "(" + number(p.x) + ", " + number(p.y) + ")"; }

// "(91, 330), code 8 (1000)": a point and its code, with the code's four bits.
std::string coded(Point p, int code) {
  return fill("{point}, code {code} ({bits})",
              {{"point", point(p)}, {"code", number(code)}, {"bits", text::bits(code)}});
}

// Where a code puts a point: "inside the window", "above and left of the window".
std::string where(int code) {
  // One word at most is taken from each direction, top tested before bottom and left before right.
  // Code 9 (1 + 8) gives "above and left of the window", code 2 gives "right of the window", and 0
  // sets neither word.
  const char* vertical = (code & kTop) ? "above" : (code & kBottom) ? "below" : nullptr;
  const char* horizontal = (code & kLeft) ? "left" : (code & kRight) ? "right" : nullptr;
  if (vertical && horizontal) {
    return fill("{v} and {h} of the window", {{"v", vertical}, {"h", horizontal}});
  }
  // The two directions need separate sentences, because "above" and "below" stand directly before
  // "the window" while "left" and "right" need "of".
  if (vertical) return fill("{v} the window", {{"v", vertical}});
  if (horizontal) return fill("{h} of the window", {{"h", horizontal}});
  return "inside the window";
}

// Takes a single bit, not a whole code: a code with two bits, such as 9, would match no case and
// come out as "left". shared_bits() hands it one bit at a time.
const char* region(int bit) {
  switch (bit) {
    case kTop: return "above";
    case kRight: return "right";
    case kBottom: return "below";
    default: return "left";
  }
}

// There is no default, so a compiler can warn when an Edge is added without a name; kLeft leaves
// the switch for the final return, which also gives every path a value.
const char* edge_name(Edge edge) {
  switch (edge) {
    case kTop: return "top";
    case kRight: return "right";
    case kBottom: return "bottom";
    case kLeft: break;
  }
  return "left";
}

// The numbers are the ones the legend in english_page_texts() puts in square brackets, as in [14]
// for yellow and [4] for red. A colour renumbered in one place has to be renumbered in the other,
// or the words and the legend disagree.
const char* colour_name(int colour) {
  switch (colour) {
    case 1: return "blue";
    case 3: return "cyan";
    case 4: return "red";
    case 5: return "magenta";
    case 14: return "yellow";
    case 15: return "white";
    default: return "another colour";
  }
}

// "bit 1 (above)", "bits 1 and 8 (above, left)": the bits of a code that is not 0.
std::string shared_bits(int code) {
  // Two lists grow side by side, the bit numbers joined by "and", the regions by commas. The code
  // must not be 0, or both would stay empty inside the sentence; callers pass the AND of two codes
  // that are expected to share a bit.
  std::string numbers, regions;
  int count = 0;
  for (int bit = 1; bit <= 8; bit *= 2) {
    if (!(code & bit)) continue;
    numbers += (count ? " and " : "") + number(bit);
    // The separator is made a std::string first, because region() returns a plain pointer and two
    // pointers can't be added. On the line before, number() already supplies a string.
    regions += std::string(count ? ", " : "") + region(bit);
    ++count;
  }
  // The count chooses a whole sentence, singular or plural, instead of adding an "s". For codes 9
  // and 8 the AND is 8, one bit, which gives "bit 8 (left)".
  return fill(count == 1 ? "bit {numbers} ({regions})" : "bits {numbers} ({regions})",
              {{"numbers", numbers}, {"regions", regions}});
}

// "Segment 3 of 5": what every stage's words begin with; "Drawn segment 3" for one the student
// drew, however many may follow.
std::string segment_of(const Facts& f) {
  // A drawn segment gets no total, because the student may go on drawing and the number to come
  // isn't known.
  if (f.drawn) return fill("Drawn segment {segment}", {{"segment", number(f.segment)}});
  return fill("Segment {segment} of {segments}",
              {{"segment", number(f.segment)}, {"segments", number(f.segments)}});
}

// What a stage is, in a few words: "Segment 3 of 5, step 2".
std::string lead(const Facts& f) {
  // Only the result stage reads this. By then the clipping is over, so whatever is not accepted is
  // worded as rejected, and kClipped is not expected here.
  const bool accepted = decision(f.c1, f.c2) == kAccepted;
  switch (f.stage) {
    case Stage::kSegment:
      return fill("{segment}, drawn in {colour}",
                  {{"segment", segment_of(f)}, {"colour", colour_name(f.colour)}});
    case Stage::kStep:
      return fill("{segment}, step {step}", {{"segment", segment_of(f)}, {"step", number(f.step)}});
    case Stage::kResult: break;
  }
  // Six whole sentences, chosen by the number of steps and the outcome. No steps means "at once",
  // one step takes the singular, and more take the plural, as in "Segment 2 of 5, accepted after 3
  // steps". The steps value is handed to fill() even where the chosen sentence has no place for
  // it.
  const char* sentence = f.step == 0 ? (accepted ? "{segment}, accepted at once"
                                                 : "{segment}, rejected at once")
                         : f.step == 1 ? (accepted ? "{segment}, accepted after 1 step"
                                                   : "{segment}, rejected after 1 step")
                         : (accepted ? "{segment}, accepted after {steps} steps"
                                     : "{segment}, rejected after {steps} steps");
  return fill(sentence, {{"segment", segment_of(f)}, {"steps", number(f.step)}});
}

// Words for a segment just drawn, before any clipping: both endpoints with their codes, then the
// decision those codes lead to. The decision comes from decision() in codes.h, so the words follow
// the same rule as practice.
std::string segment_words(const Facts& f) {
  const Choice choice = decision(f.c1, f.c2);
  std::string decided;
  if (choice == kAccepted) {
    decided = "Both codes are 0: the segment is inside, accepted at once.";
  } else if (choice == kRejected) {
    // Showing the AND with its numbers lets the student check the rejection: codes 9 and 8 give 9
    // AND 8 = 8, so both endpoints lie to the left.
    decided = fill(
        "They share {bits}: {c1} AND {c2} = {and}, so both endpoints lie beyond the same edge; "
        "the segment is wholly outside, rejected at once.",
        {{"bits", shared_bits(f.c1 & f.c2)}, {"c1", number(f.c1)}, {"c2", number(f.c2)},
         {"and", number(f.c1 & f.c2)}});
  } else {
    // Both quick tests are told as failed, in the order decision() makes them. Codes 8 and 2 are
    // such a case: neither is 0, and 8 AND 2 = 0. The sentence can state "= 0" outright because a
    // shared bit would have taken the branch before.
    decided = fill(
        "The codes are not both 0, so the segment is not accepted at once; {c1} AND {c2} = 0, "
        "no bit in common, so it is not rejected at once either: clipping starts.",
        {{"c1", number(f.c1)}, {"c2", number(f.c2)}});
  }
  std::string words = fill("{lead}: P1 {p1}, is {where1}; P2 {p2}, is {where2}. {decision}",
                           {{"lead", lead(f)},
                            {"p1", coded(f.p1, f.c1)},
                            {"where1", where(f.c1)},
                            {"p2", coded(f.p2, f.c2)},
                            {"where2", where(f.c2)},
                            {"decision", decided}});
  // The window's bounds and the downward y are told only with segment 1; later segments rely on
  // them. The bounds come from the facts, so a window of the student's own is described correctly.
  if (f.segment == 1) {
    words += fill(
        " The clip window is {left} ≤ x ≤ {right} and {top} ≤ y ≤ {bottom}: y grows downwards, "
        "so the top edge is y = {top}, and bit 1 (above) means a smaller y.",
        {{"left", number(f.window.left)}, {"right", number(f.window.right)},
         {"top", number(f.window.top)}, {"bottom", number(f.window.bottom)}});
  }
  return words;
}

// "x = (568 − 41) / (31 − 408) × (349 − 408) + 41 = 527 / (−377) × (−59) + 41 ≈ 123.47, rounded
// to the nearest whole number, 123": the crossing as the edge clipper computes it.
std::string crossing(const Facts& f) {
  // The formula is written once for both directions: a is the coordinate being computed, b the one
  // the edge fixes. For the top and bottom edges a is x and b is y; for left and right they change
  // roles.
  const bool across = f.edge == kTop || f.edge == kBottom;  // x is computed, y is the edge's
  const int edge = f.edge == kTop ? f.window.top : f.edge == kBottom ? f.window.bottom
                   : f.edge == kLeft ? f.window.left : f.window.right;
  // Traced on the left edge x = 100, from (50, 300) towards P2 (300, 50): a1 = 300, b1 = 50, a2 =
  // 50, b2 = 300. The text then reads y = (50 − 300) / (300 − 50) × (100 − 50) + 300 = 250.
  const int a1 = across ? f.from.x : f.from.y, b1 = across ? f.from.y : f.from.x;
  const int a2 = across ? f.p2.x : f.p2.y, b2 = across ? f.p2.y : f.p2.x;
  // f.from is P1 before the step and f.p1 after it. The result is read from the moved point, not
  // rounded again here, so the words give the number the clipper really arrived at.
  const int result = across ? f.p1.x : f.p1.y;
  // Facts not from a clipper (a quotient by 0) claim no arithmetic beyond the result.
  const double crossing = std::isfinite(f.crossing) ? f.crossing : result;
  // A value a double shows as halfway, but the program's arithmetic holds a hair off it.
  const bool hair = text::is_halfway(crossing) && f.rounding == Rounding::kBetween;
  // The order matters: an exact whole or halfway value is settled before the near-halfway case.
  // Halfway goes to the even number, so 122.5 gives 122 and 123.5 gives 124. For a value shown as
  // 123.5 but not exactly that, the result tells the side: 123 means a hair below, 124 a hair
  // above.
  const char* rounding =
      f.rounding == Rounding::kWhole ? "= {value}, a whole number already"
      : f.rounding == Rounding::kHalfway
          ? "= {value}, halfway between two whole numbers: rounded to the even one, {result}"
      : hair ? (result < crossing ? "≈ {value}, a hair below halfway, rounded to the nearest "
                                    "whole number, {result}"
                                  : "≈ {value}, a hair above halfway, rounded to the nearest "
                                    "whole number, {result}")
             : "≈ {value}, rounded to the nearest whole number, {result}";
  // The middle part repeats the formula with its differences worked out, so each subtraction can
  // be followed. The rounding sentence has places of its own, {value} and {result}, and is
  // therefore filled separately and put in as finished text.
  return fill(
      "{a} = ({a2} − {a1}) / ({b2} − {b1}) × ({edge} − {b1}) + {a1} = {da} / {db} × {de} + {a1} "
      "{rounding}",
      {{"a", across ? "x" : "y"},
       {"a1", term(a1)},
       {"a2", term(a2)},
       {"b1", term(b1)},
       {"b2", term(b2)},
       {"edge", term(edge)},
       {"da", term(a2 - a1)},
       {"db", term(b2 - b1)},
       {"de", term(edge - b1)},
       {"rounding", fill(rounding, {{"value", text::decimal(crossing, ".")},
                                    {"result", number(result)}})}});
}

// Words for one clipping step. The facts describe it after the swap, if there was one: f.from is
// the outside endpoint now called P1, f.p1 is where it lands, and f.p2 stays put. The variable
// parts are prepared first and then joined in one long sentence.
std::string step_words(const Facts& f) {
  // An edge's number is also its bit in a region code, which is what allows the comparison with
  // from_code below.
  const int bit = f.edge;
  const bool across = f.edge == kTop || f.edge == kBottom;
  const int edge = f.edge == kTop ? f.window.top : f.edge == kBottom ? f.window.bottom
                   : f.edge == kLeft ? f.window.left : f.window.right;
  // Each version starts with its own colon or full stop, because it is joined without a space to
  // the words that say where P1 is. It must also end so that "along the segment onto" can follow.
  std::string choice;
  // A code equal to the edge's bit has no other bit, so there was nothing to choose. Code 8 gives
  // "by bit 8 it moves"; code 9 has two bits, and its lowest, 1, sends the point to the top edge.
  if (f.from_code == bit) {
    choice = fill(": by bit {bit} it moves", {{"bit", number(bit)}});
  } else if (f.first_choice) {
    // The full rule is told only when f.first_choice is set; later choices get the short form
    // below, which assumes the rule has been read.
    choice = fill(
        ". A step moves one endpoint onto one edge only: the edge of the lowest bit set in its "
        "code, in the order 1 top, 2 right, 4 bottom, 8 left. Here that is bit {bit}, so it "
        "moves",
        {{"bit", number(bit)}});
  } else {
    choice = fill(": by its lowest bit, {bit}, it moves", {{"bit", number(bit)}});
  }
  std::string start;
  // After an earlier move the points are already rounded, so this crossing can differ from the one
  // on the segment as first given. Without an earlier move there is nothing to compare, and start
  // stays empty.
  if (f.moved_before) {
    const int result = across ? f.p1.x : f.p1.y;
    // The contrast is made only when the two numbers differ; with equal ones, the longer sentence
    // would claim a difference between a number and itself. This result is on the same axis as the
    // one crossing() shows.
    start = result == f.original_crossing
                ? " The crossing is computed from the points as they are now, each already "
                  "rounded."
                : fill(" The crossing is computed from the points as they are now, each already "
                       "rounded: that is why it is {result}, not the {original} that the "
                       "segment's first endpoints, {first1} and {first2}, would give.",
                       {{"result", number(result)},
                        {"original", number(f.original_crossing)},
                        {"first1", point(f.first1)},
                        {"first2", point(f.first2)}});
  }
  // The swap is told before P1 is named, since "P1" means the other endpoint from then on. The
  // place {now} is filled only while the new code is not 0, that is, while P1 is still outside
  // after the step. A landing inside the window or on its border is left to the printed code 0.
  return fill(
      "{lead}: {swap}P1 {from}, is {where}{choice} along the segment onto the {edge} edge, "
      "{fixed} = {edge_value}. There {crossing}: P1 is now {p1}{now}.{start} P2 {p2}, stays. The "
      "piece {a}–{b} is drawn in {colour}.",
      {{"lead", lead(f)},
       {"swap", f.swapped ? "P1 is inside, so the endpoints change places. " : ""},
       {"from", coded(f.from, f.from_code)},
       {"where", where(f.from_code)},
       {"choice", choice},
       {"edge", edge_name(f.edge)},
       {"fixed", across ? "y" : "x"},
       {"edge_value", number(edge)},
       {"crossing", crossing(f)},
       {"p1", coded(f.p1, f.c1)},
       {"now", f.c1 != 0 ? ", now " + where(f.c1) : ""},
       {"start", start},
       {"p2", coded(f.p2, f.c2)},
       {"a", point(f.p1)},
       {"b", point(f.p2)},
       {"colour", colour_name(f.colour)}});
}

// Words for the end of a segment. The final codes choose between accepted and rejected; the number
// of steps chooses between "segment", when nothing was clipped, and "piece", when something was.
std::string result_words(const Facts& f) {
  const bool whole = f.step == 0;
  if (decision(f.c1, f.c2) == kAccepted) {
    return fill(
        "{lead}: P1 {p1}, and P2 {p2}: both codes 0, so the {what} {a}–{b} is inside, drawn in "
        "{colour}.",
        {{"lead", lead(f)}, {"p1", coded(f.p1, f.c1)}, {"p2", coded(f.p2, f.c2)},
         {"what", whole ? "segment" : "piece"}, {"a", point(f.p1)}, {"b", point(f.p2)},
         {"colour", colour_name(f.colour)}});
  }
  // Reached for all that is not accepted, so the final codes must share a bit, or {bits} would
  // have nothing to list. The two sentences differ in what remains on the picture: the red segment
  // alone, or that and the pieces drawn by its steps.
  return fill(whole ? "{lead}: P1 {p1}, and P2 {p2}, share {bits}: the segment is wholly "
                      "outside, so nothing is drawn: the red segment stays as it is, and "
                      "nothing is added."
                    : "{lead}: P1 {p1}, and P2 {p2}, share {bits}: the piece is wholly "
                      "outside, so nothing more is drawn: the red segment and the pieces of its "
                      "steps stay as they are, and nothing is added.",
              {{"lead", lead(f)}, {"p1", coded(f.p1, f.c1)}, {"p2", coded(f.p2, f.c2)},
               {"bits", shared_bits(f.c1 & f.c2)}});
}

// Picks the full wording by stage. brief_of() is its short counterpart, and caption_of() calls
// both on the same facts, so the two texts describe the same stage. A new stage needs a case in
// both, and in lead().
std::string explanation_of(const Facts& f) {
  switch (f.stage) {
    case Stage::kSegment: return segment_words(f);
    case Stage::kStep: return step_words(f);
    case Stage::kResult: break;
  }
  return result_words(f);
}

// The explanation in short: the stage, its codes, and what it decides or where P1 goes.
std::string brief_of(const Facts& f) {
  // The step stage doesn't use the choice: after a step the codes may still be undecided, and the
  // short text tells only the move and the piece.
  const Choice choice = decision(f.c1, f.c2);
  switch (f.stage) {
    case Stage::kSegment:
      return fill("{lead}: P1 has code {c1}, P2 code {c2}: {decision}.",
                  {{"lead", lead(f)}, {"c1", number(f.c1)}, {"c2", number(f.c2)},
                   {"decision", choice == kAccepted   ? "accepted at once"
                                : choice == kRejected ? "rejected at once"
                                                      : "clipping starts"}});
    case Stage::kStep:
      // Here the swap comes after the colon that follows the lead, so it starts in lower case and
      // runs on with "and"; step_words() gives it a sentence of its own. The arithmetic and the
      // note on rounded points are left to the full explanation.
      return fill("{lead}: {swap}P1 moves onto the {edge} edge, to {p1}. The piece {a}–{b} is "
                  "drawn in {colour}.",
                  {{"lead", lead(f)},
                   {"swap", f.swapped ? "the endpoints change places, and " : ""},
                   {"edge", edge_name(f.edge)},
                   {"p1", coded(f.p1, f.c1)},
                   {"a", point(f.p1)},
                   {"b", point(f.p2)},
                   {"colour", colour_name(f.colour)}});
    case Stage::kResult: break;
  }
  if (choice == kAccepted) {
    return fill("{lead}: both codes are 0, so the {what} {a}–{b} is drawn in {colour}.",
                {{"lead", lead(f)}, {"what", f.step == 0 ? "segment" : "piece"},
                 {"a", point(f.p1)}, {"b", point(f.p2)}, {"colour", colour_name(f.colour)}});
  }
  // As in result_words(), what is not accepted counts as rejected, so the codes must have a bit in
  // common.
  return fill("{lead}: the codes share {bits}, so nothing more is drawn.",
              {{"lead", lead(f)}, {"bits", shared_bits(f.c1 & f.c2)}});
}

// The caption: the device's words for going on and looking back.

// "Press a key to go on", as the start of a sentence.
std::string go_on(const Moment& m) {
  // Without taps the device is not asked about, since keys are then the only way on. kAny leaves
  // the switch for words that fit keys and taps alike.
  if (!m.taps) return "Press a key to go on";
  switch (m.device) {
    case Device::kKeys: return "Press a key to go on";
    case Device::kMouse: return "Click the picture or press a key to go on";
    case Device::kTouch: return "Tap the picture to go on";
    case Device::kAny: break;
  }
  return "Press a key or tap the picture to go on";
}

// What ends the demonstration at its last wait.
std::string ends_it(const Moment& m) {
  // The same cases as go_on(), in lower case because the words follow "Stage 9, the last stage: ".
  // A device added to one of the two needs words in the other as well.
  if (!m.taps) return "a key ends the demonstration";
  switch (m.device) {
    case Device::kKeys: return "a key ends the demonstration";
    case Device::kMouse: return "a click or a key ends the demonstration";
    case Device::kTouch: return "a tap ends the demonstration";
    case Device::kAny: break;
  }
  return "a key or a tap ends the demonstration";
}

// How to see an earlier stage, as the subject of "looks back".
std::string earlier(const Moment& m) {
  // Without taps all the ways are named together instead of by device. The result starts in lower
  // case where it can, for use after a semicolon; a caller that opens a sentence with it passes it
  // through capitalized().
  if (!m.taps) return "Ctrl+←, the wheel or the back side button";
  switch (m.device) {
    case Device::kTouch: return "a swipe to the right";
    case Device::kKeys: return "Ctrl+←";
    // The mouse and the undecided device share the wheel's words.
    default: return "the wheel";
  }
}

// How to see a later stage, as an imperative.
std::string later(const Moment& m) {
  // The counterpart of earlier(), with the same cases: a way back named there needs its way
  // forward here. It begins with a capital because caption_of() puts it after a full stop.
  if (!m.taps) return "Press Ctrl+→, turn the wheel down or press the forward side button";
  switch (m.device) {
    case Device::kTouch: return "Swipe left";
    case Device::kKeys: return "Press Ctrl+→";
    default: return "Scroll down";
  }
}

// What goes on from looking back, as an imperative.
std::string press(const Moment& m) {
  // In lower case, because it follows "for later stages; " in the middle of a sentence.
  if (!m.taps) return "press a key";
  switch (m.device) {
    case Device::kTouch: return "tap the picture";
    case Device::kMouse: return "click";
    case Device::kKeys: return "press a key";
    case Device::kAny: break;
  }
  return "press a key or tap";
}

// Changes a first letter from a to z only. An empty string, a capital or the first byte of an
// accented letter in UTF-8 stays as it is, so "a swipe to the right" becomes "A swipe to the
// right" and "Ctrl+←" is unchanged.
std::string capitalized(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

// The reverse, for a lead put in the middle of a title: "Segment 3 of 5, step 2" becomes "segment
// 3 of 5, step 2".
std::string lowered(std::string s) {
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}

// Turns the moment into titles, a line on how to go on, the stage's words and a description of the
// picture. Several flags can be set at once, so the order of the tests decides: ended without
// looking back, then drawing, held, looking back, waiting. Moving a branch changes which state the
// student is told about.
CaptionWords caption_of(const Moment& m) {
  constexpr const char* kName = "Cohen–Sutherland line clipping";
  CaptionWords c;
  // Without facts, text and brief stay empty and the titles fall back on the stage's number or the
  // general name.
  if (m.facts) {
    c.text = explanation_of(*m.facts);
    c.brief = brief_of(*m.facts);
  }
  // In this function the name where means this text, such as "stage 3 of 14", and hides the
  // function where() that describes a code.
  const std::string where = fill("stage {stage} of {stages}",
                                 {{"stage", number(m.stage)}, {"stages", number(m.stages)}});
  const std::string about = m.facts ? lowered(lead(*m.facts)) : where;
  // Looking back over an ended run passes this test, so that it can get its own words further
  // down.
  if (m.ended && !m.looking_back) {
    c.title = "cszumra — the demonstration has ended";
    c.page_title = fill("{name} — the demonstration has ended", {{"name", kName}});
    c.line = "The demonstration has ended.";
    // The way back is offered only if there is an earlier stage to see.
    if (m.can_back) {
      c.line += fill(" {earlier} looks back over it.", {{"earlier", capitalized(earlier(m))}});
    }
  } else if (m.drawing) {
    c.title = "cszumra — draw a segment";
    c.page_title = fill("{name} — draw a segment", {{"name", kName}});
    // The touch wording names the finger's two ways and leaves out Esc, which is a key.
    c.line = m.device == Device::kTouch
                 ? "Draw a segment: drag a finger from one endpoint to the other, or tap both."
                 : "Draw a segment: drag from one endpoint to the other, or click both; Esc ends "
                   "the demonstration.";
  } else if (m.held) {
    // Practice asks before the stage drawn is shown: the stage before it stays meanwhile.
    c.title = fill("cszumra — {about} — practice", {{"about", about}});
    c.page_title = fill("{name} — {about} — practice", {{"name", kName}, {"about", about}});
    c.line = fill("Practice: {where} is shown until the questions are answered.",
                  {{"where", capitalized(where)}});
  } else if (m.looking_back) {
    c.title = fill("cszumra — {about} — looking back", {{"about", about}});
    c.page_title = fill("{name} — {about} — looking back", {{"name", kName}, {"about", about}});
    // After the end only later stages are offered, with no "to go on", because the run has nothing
    // more to show. {later} opens a sentence and {press} continues one, which is why their first
    // letters differ.
    c.line = m.ended ? fill("Looking back over the ended run: {where}. {later} for later stages.",
                            {{"where", where}, {"later", later(m)}})
                     : fill("Looking back: {where}. {later} for later stages; {press} to go on.",
                            {{"where", where}, {"later", later(m)}, {"press", press(m)}});
  } else if (m.waiting) {
    c.title = m.facts ? fill("cszumra — {about}", {{"about", about}})
                      : "cszumra — Cohen–Sutherland line clipping, step by step";
    c.page_title = m.facts ? fill("{name} — {about}", {{"name", kName}, {"about", about}})
                           : fill("{name}, step by step", {{"name", kName}});
    // This part carries the closing punctuation, so the line ends properly with or without a way
    // back: "Stage 1. Press a key to go on." or "Stage 2. Press a key to go on; Ctrl+← looks
    // back."
    const std::string back =
        m.can_back ? fill("; {earlier} looks back.", {{"earlier", earlier(m)}}) : ".";
    c.line = m.last ? fill("Stage {stage}, the last stage: {ends}{back}",
                           {{"stage", number(m.stage)}, {"ends", ends_it(m)}, {"back", back}})
                    : fill("Stage {stage}. {go_on}{back}",
                           {{"stage", number(m.stage)}, {"go_on", go_on(m)}, {"back", back}});
  } else {
    // In no special state only the titles are set; the line stays empty, as there is nothing to
    // press for.
    c.title = "cszumra — Cohen–Sutherland line clipping, step by step";
    c.page_title = fill("{name}, step by step", {{"name", kName}});
  }
  // The description is built apart from the branches above, since its parts can combine. Looking
  // back may give "the demonstration, looking back at stage 3 of 14 — Segment 1 of 5, step 2".
  c.picture = "the demonstration";
  if (m.ended) c.picture += ", ended";
  // The count must be above 0, or the description would speak of "stage 0 of 0".
  if ((m.waiting || m.ended) && m.stages > 0) {
    // Held is tested before looking back, as in the branches above, so the line and the
    // description agree on the state.
    c.picture += (m.held ? ", practice, " : m.looking_back ? ", looking back at " : ", ") + where;
  }
  if (m.drawing) c.picture += ", a segment to be drawn on it";
  // While a segment is to be drawn, the facts are left out of the description even if the moment
  // has them.
  if (m.facts && !m.drawing) c.picture += " — " + lead(*m.facts);
  return c;
}

// The argument is the present state and the words tell what the next press does, so the two are
// opposites.
std::string labels_key_of(bool shown) {
  return shown ? "Ctrl+L hides the labels P1 and P2." : "Ctrl+L shows the labels P1 and P2.";
}

// What --help says. The options are the tables' of lesson/settings.cpp and graph/core/settings.cpp.
constexpr const char* kHelp =
    "Usage: cszumra [OPTION]...\n"
    "Cohen-Sutherland line clipping, step by step: five segments (or your own) clipped against\n"
    "a window, one endpoint and one window edge at a time. Any key goes on to the next step;\n"
    "Ctrl+Left and Ctrl+Right (or the mouse wheel) look back and forth; Ctrl+L hides the labels\n"
    "P1 and P2.\n"
    "\n"
    "Options (each stands for its environment variable, and wins over it):\n"
    "  --lang en|hu        the words' language: English or Hungarian (CSZUMRA_LANG)\n"
    "  --practice SEED     practice: 1 on the built-in segments (or those given), 2 to 999999999\n"
    "                      on five fresh segments drawn from the seed, 0 none (CSZUMRA_PRACTICE)\n"
    "  --results FILE      practice's answers and score kept in FILE, for a teacher to\n"
    "                      collect and read with cszumra-results (CSZUMRA_RESULTS)\n"
    "  --segments LIST     one to five segments of your own in place of the built-in five,\n"
    "                      \"x1,y1,x2,y2;...\" on the 640 x 480 design grid, each number -32768\n"
    "                      to 32767, scaled as the built-in ones (CSZUMRA_SEGMENTS)\n"
    "  --window L,T,R,B    the clip window's left, top, right and bottom on the design grid,\n"
    "                      0 <= L < R <= 639 and 0 <= T < B <= 479 (CSZUMRA_WINDOW)\n"
    "  --surface WxH       the picture's size, each side 1 to 32767 (CSZUMRA_SURFACE)\n"
    "  --trace FILE        every drawing call, a line each, written to FILE (CSZUMRA_TRACE)\n"
    "  --snapshots FOLDER  each stage as FOLDER/0001.png, 0002.png, ... (CSZUMRA_SNAPSHOTS)\n"
    "  --draw              the segments drawn on the picture, in place of the built-in ones:\n"
    "                      drag from one endpoint to the other, or click both; Esc ends the\n"
    "                      run (CSZUMRA_DRAW=1; not with CSZUMRA_HEADLESS=1)\n"
    "  --explain           each stage in words on standard output (CSZUMRA_EXPLAIN=1)\n"
    "  --help              this help\n"
    "  --version           the program's version\n"
    "\n"
    "Cases worth showing with --segments, against the built-in window (100,100,500,350):\n"
    "  50,50,150,150      through a corner         150,100,450,100   on an edge\n"
    "  150,30,450,70      both ends above it       50,300,300,50     both outside, crossing\n"
    "  450,30,620,150     both outside, missing    300,200,300,200   a segment of one point\n"
    "\n"
    "Exit status: 0 after the last segment, Esc while drawing, or when the window is closed; 1\n"
    "for a bad option or setting, a file that can't be written, or no surface; 201 or 215 when a\n"
    "run-time check fails.";

}  // namespace

const Catalogue& english_catalogue() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The members are given by position: explanation_of and brief_of have the same type, and
  // swapping them would compile and exchange the long and short texts.
  static const Catalogue kEnglish{"en",       "English",     explanation_of, brief_of,
                                  caption_of, labels_key_of, kHelp};
  return kEnglish;
}

// The page's own texts (words.h's PageText). The page fills {got} and {value} with a value as
// it was given, which the texts quote.
std::vector<PageText> english_page_texts() {
  // Added to the end of a complete message to make its "_twice" version, so a message must end
  // where a semicolon can follow. The {times} place is left open here, like {got}.
  constexpr const char* kTwice = "; it is given {times} times, and only the first is read";
  // Unlike the other settings' messages, this one does not say that the run goes on.
  const std::string surface =
      "?surface= must be WIDTHxHEIGHT, each side 1 to 32767 (got \"{got}\")";
  const std::string trace = "?trace= must be 1 (got \"{got}\"): the run goes on without a trace";
  // Every language the table has, by its code: "hu or en".
  const std::string lang = "?lang= must be " + codes_listed("{code}", " or ") +
                           " (got \"{got}\"): the run goes on in English";
  const std::string practice = "?practice= must be 1 (the built-in segments) or a seed from 2 to "
                               "999999999 (got \"{got}\"): the run goes on without practice";
  // The range is that of a signed 16-bit number. It is also written in kHelp, as are the limits
  // for practice and the window, so a changed limit has to be changed in both texts.
  const std::string segments =
      "?segments= must be one to five segments x1,y1,x2,y2 apart by \";\", each number a whole one "
      "from −32768 to 32767 (got \"{got}\"): the run goes on with the built-in segments";
  // Left and right, like top and bottom, must differ, so the window has at least one step of width
  // and height. The upper limits are the last coordinates of a 640 × 480 grid, counted from 0.
  const std::string window =
      "?window= must be left,top,right,bottom on the 640 × 480 design grid, whole numbers with "
      "0 ≤ left < right ≤ 639 and 0 ≤ top < bottom ≤ 479 (got \"{got}\"): the run goes on with "
      "the built-in window";
  // Both 1 and 0 are accepted values, so only something else leads to this message.
  const std::string draw = "?draw= must be 1 (the segments drawn on the picture) or 0 (got "
                           "\"{got}\"): the run goes on with the built-in segments";
  // Each entry is a key and its text; the keys are not wording and stay the same when a text is
  // reworded. The asterisks, bracketed colour numbers and backquotes are marks within the text and
  // must stay in pairs around their words. A new setting needs its two "bad_" entries and a
  // mention in "unknown", which lists the settings by name.
  return {
      {"heading", "Cohen–Sutherland line clipping"},
      {"noscript", "The demonstration runs as a script: it needs JavaScript."},
      {"language", "English"},
      {"in_language", "English: every word in English"},
      {"earlier", "earlier"},
      {"later", "later"},
      {"again", "Run it again"},
      {"full", "full screen"},
      {"practise", "Practice"},
      {"draw", "Draw"},
      {"leave_full", "leave full screen"},
      {"help", "what the picture shows"},
      {"labels", "labels"},
      {"why", "why"},
      {"labels_name", "labels P1 and P2"},
      {"legend_title", "What the picture shows"},
      {"legend_close", "close the legend"},
      {"using", "How to use the page"},
      {"legend_window", "The *clip window*: the rectangle with thick *[2]green* edges."},
      {"legend_guides",
       "Its edges go on as *dotted guides* across the picture, making *nine regions*: the "
       "window in the middle and eight around it. Each region has its own region code, and the "
       "codes of a segment's two ends say what the next step does."},
      {"legend_red", "Each segment is first drawn whole in *[4]red*, small circles at its ends."},
      {"legend_steps",
       "Then it is clipped one end and one window edge at a time, the piece that is left drawn "
       "again in its step's colour: *[14]yellow* for step 1, *[5]magenta* for step 2, *[3]cyan* "
       "for step 3, *[1]blue* for step 4."},
      {"legend_white",
       "A piece that ends inside the window is accepted, and drawn in *[15]white*. Nothing is "
       "ever erased, so every step stays to be seen."},
      {"legend_words",
       "*In words*, under the picture: which segment is shown, both endpoints of the piece on "
       "show with their region codes (8 left, 4 below, 2 right, 1 above; 0 inside or on an "
       "edge), and what the algorithm decides — clipping starts, which endpoint moves onto which "
       "edge, accepted or rejected. Looking back shows the words of the stage shown."},
      {"using_on", "*Going on:* a key, a click or a tap on the picture shows the next step."},
      {"using_back",
       "*Looking back:* the wheel, a swipe to the right, Ctrl+←, the mouse's back button or "
       "“◀ earlier” shows the stage before; the wheel down, a swipe to the left, Ctrl+→, the "
       "forward button or “later ▶” the one after. A key goes on from the newest again."},
      {"using_controls",
       "*The controls* under the picture: Tab and Shift+Tab move between them, Enter or Space "
       "presses the one chosen; every other key goes to the demonstration. “⤢ full screen” "
       "shows the page on the whole screen, and leaves it again; “?” opens and closes this "
       "legend; “magyar” tells everything in Hungarian, the run kept where it is."},
      {"using_draw",
       "*Your own segments:* “✐” (Draw), or `?draw=1`, runs without the built-in ones: drag a "
       "segment on the picture, or click or tap both its ends, and it is clipped step by step. "
       "Esc ends the run."},
      {"using_labels",
       "*The labels* P1 and P2 beside the endpoints' circles: “labels” under the picture, or "
       "Ctrl+L, hides and shows them."},
      {"using_address",
       "*The address* can choose the picture's size in pixels, `?surface=1280x720` (each side 1 "
       "to 32767; without it, the room the page has), record every drawing call, `?trace=1`, "
       "choose the language, " + codes_listed("`?lang={code}`", " or ") +
           " (without it, the browser's), and show segments of your own, "
           "`?segments=50,50,150,150;300,200,300,200` (one to five, x1,y1,x2,y2 on the 640 × 480 "
           "design grid), against a clip window of your own, `?window=200,150,400,300` (left, "
           "top, right, bottom)."},
      {"defaults", "Run it with the default settings"},
      {"no_run", "The demonstration can't run with this address."},
      {"ended", "The demonstration has ended."},
      {"exit", "The demonstration stopped with exit code {code}."},
      {"stopped", "The demonstration stopped: {why}"},
      {"opening", "Opening the picture…"},
      {"bad_surface", surface},
      {"bad_surface_twice", surface + kTwice},
      {"bad_trace", trace},
      {"bad_trace_twice", trace + kTwice},
      {"bad_lang", lang},
      {"bad_lang_twice", lang + kTwice},
      {"bad_practice", practice},
      {"bad_practice_twice", practice + kTwice},
      {"bad_segments", segments},
      {"bad_segments_twice", segments + kTwice},
      {"bad_window", window},
      {"bad_window_twice", window + kTwice},
      {"bad_draw", draw},
      {"bad_draw_twice", draw + kTwice},
      {"unknown",
       "?{name}= is no setting of this page (it knows ?surface=, ?trace=, ?lang=, ?practice=, "
       "?segments=, ?window= and ?draw=): the run goes on without it"},
      {"twice", "?{name}= is given {times} times: only the first, \"{value}\", is read"},
  };
}

}  // namespace lesson
