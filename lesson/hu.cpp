// hu.cpp - everything the presentation says, in Hungarian: each stage's explanation and the
// caption's words, whole sentences in Hungarian order, with the article and the suffix of each
// number as it is said (hungarian.h), and points written as "(91; 330)". The terms, the form of
// address (te) and the typography are those of hu-glossary.md.
#include <cmath>
#include <string>
#include <vector>

#include "lesson/codes.h"
#include "lesson/hungarian.h"
#include "lesson/text.h"
#include "lesson/words.h"

namespace lesson {
namespace {

using hungarian::article;
using text::fill;
using text::number;
using text::term;

// The semicolon keeps the two coordinates apart in a language whose decimal mark is the comma, the
// mark crossing() passes to text::decimal.
std::string point(Point p) { return "(" + number(p.x) + "; " + number(p.y) + ")"; }

// What stands between a title's parts: the Hungarian dash, an en dash with spaces.
constexpr const char* kDash = " – ";

// "a (91; 330)", "az (500; 100)": a point with its article, said from its first number.
std::string the_point(Point p, bool capital = false) {
  // Only x decides the article, because the bracket is silent and x is the first thing said after
  // it; y has no effect.
  return std::string(article(p.x, capital)) + " " + point(p);
}

// "(91; 330), kódja 8 (1000)".
std::string coded(Point p, int code) {
  // The code stands both as a number and as its bits, so a reader can follow the sentences that
  // speak of single bits, such as those from bit_list and shared_bits.
  return fill("{point}, kódja {code} ({bits})",
              {{"point", point(p)}, {"code", number(code)}, {"bits", text::bits(code)}});
}

// Where a code puts a point, as a predicate: "az ablakon belül van", "az ablak felett és attól
// balra van".
std::string where(int code) {
  // Each axis is read on its own, and a null pointer means that the code has no bit on that axis.
  // Top is tested before bottom and left before right, so a code holding two opposite bits would
  // be worded by the first of them.
  const char* vertical = (code & kTop) ? "felett" : (code & kBottom) ? "alatt" : nullptr;
  const char* horizontal = (code & kLeft) ? "balra" : (code & kRight) ? "jobbra" : nullptr;
  // A corner region needs both words. Code 6 is 4 + 2, so vertical is "alatt" and horizontal is
  // "jobbra", which gives "az ablak alatt és attól jobbra van".
  if (vertical && horizontal) {
    return fill("az ablak {v} és attól {h} van", {{"v", vertical}, {"h", horizontal}});
  }
  // The two axes need separate templates: the vertical words are postpositions after a bare
  // "ablak", while the horizontal ones need the suffix in "ablaktól".
  if (vertical) return fill("az ablak {v} van", {{"v", vertical}});
  if (horizontal) return fill("az ablaktól {h} van", {{"h", horizontal}});
  // Reached with neither a vertical nor a horizontal bit, as with code 0. That includes a point
  // lying on an edge, since the window is closed.
  return "az ablakon belül van";
}

// A bit's region, as a label: "fent", "jobbra", "lent", "balra".
const char* region(int bit) {
  // Expects a single bit, not a whole code: shared_bits passes 1, 2, 4 and 8 one at a time. The
  // default stands for kLeft, so a combined value such as 9 would also come out as "balra".
  switch (bit) {
    case kTop: return "fent";
    case kRight: return "jobbra";
    case kBottom: return "lent";
    default: return "balra";
  }
}

// The edge with its article, as where a point is put: "a felső élre".
const char* onto_edge(Edge edge) {
  // Each text carries its own article and suffix, so a template puts it straight before "kerül".
  // The switch has no default and kLeft leaves it by break, which lets a compiler that checks enum
  // switches point out an Edge added later, while every path still returns.
  switch (edge) {
    case kTop: return "a felső élre";
    case kRight: return "a jobb oldali élre";
    case kBottom: return "az alsó élre";
    case kLeft: break;
  }
  return "a bal oldali élre";
}

// The colour as what a piece is drawn with: "pirossal".
const char* with_colour(int colour) {
  // These numbers must agree with the bracketed ones in hungarian_page_texts, where the legend
  // marks the same words: 14 for step 1, 5 for step 2, 3 for step 3, 1 for step 4, with 4 for the
  // red segment and 15 for the accepted piece. Any other number, 0 included, gets the neutral
  // wording.
  switch (colour) {
    case 1: return "kékkel";
    case 3: return "ciánnal";
    case 4: return "pirossal";
    case 5: return "bíborral";
    case 14: return "sárgával";
    case 15: return "fehérrel";
    default: return "más színnel";
  }
}

// "az 1-es", "az 1-es és a 8-as": the bits of a code that is not 0, each with its article.
std::string bit_list(int code) {
  std::string s;
  // Runs from the lowest bit up, the same order as in shared_bits, so that the two lists pair off
  // item by item. Code 0 gives an empty string, which would leave a gap in a sentence.
  for (int bit = 1; bit <= 8; bit *= 2) {
    if (!(code & bit)) continue;
    s += (s.empty() ? "" : " és ") + hungarian::with_article_and_suffix(bit);
  }
  return s;
}

// "közös bitjük az 1-es (fent)", "közös bitjeik az 1-es és a 8-as (fent, balra)"; capital:
// "Közös …", to begin a sentence.
std::string shared_bits(int code, bool capital = false) {
  // The code must not be 0: a count of 0 would take the plural template with both lists empty. The
  // callers pass the AND of two codes once the segment is known to be rejected.
  std::string regions;
  int count = 0;
  for (int bit = 1; bit <= 8; bit *= 2) {
    if (!(code & bit)) continue;
    regions += std::string(count ? ", " : "") + region(bit);
    ++count;
  }
  // Hungarian changes the noun as well as the list, hence four whole templates. Codes 9 and 12
  // share 9 & 12 = 8, one bit, so count is 1 and the singular is used; 9 and 9 share 1 and 8, so
  // count is 2 and the plural is used.
  return fill(count == 1 ? (capital ? "Közös bitjük {bits} ({regions})"
                                   : "közös bitjük {bits} ({regions})")
                         : (capital ? "Közös bitjeik {bits} ({regions})"
                                    : "közös bitjeik {bits} ({regions})"),
              {{"bits", bit_list(code)}, {"regions", regions}});
}

// "3. szakasz (az 5 közül)": the segment, without its own article; "3. rajzolt szakasz" for one
// the student drew, however many may follow.
std::string segment_of(const Facts& f) {
  // For a drawn segment f.segments is only the number drawn so far, so a total would mislead and
  // is left out. Both forms begin with the segment's number, which lead_sentence relies on for the
  // article.
  if (f.drawn) return fill("{segment}. rajzolt szakasz", {{"segment", number(f.segment)}});
  return fill("{segment}. szakasz ({of} közül)",
              {{"segment", number(f.segment)},
               {"of", hungarian::with_article(f.segments)}});
}

// What a stage is, in a few words, without an article: "3. szakasz (az 5 közül), 2. lépés".
std::string lead(const Facts& f) {
  // Only the kResult wording uses this; the other two stages return before it matters.
  const bool accepted = decision(f.c1, f.c2) == kAccepted;
  switch (f.stage) {
    case Stage::kSegment:
      return fill("{segment}, {colour} kirajzolva",
                  {{"segment", segment_of(f)}, {"colour", with_colour(f.colour)}});
    case Stage::kStep:
      return fill("{segment}, {step}. lépés",
                  {{"segment", segment_of(f)}, {"step", number(f.step)}});
    case Stage::kResult: break;
  }
  // With step 0 no clipping step was taken, so the result was immediate and no count is said.
  // Otherwise f.step holds the number of steps taken, and the sentence names it.
  const char* sentence = f.step == 0 ? (accepted ? "{segment}, azonnal elfogadva"
                                                 : "{segment}, azonnal elvetve")
                                     : (accepted ? "{segment}, {steps} lépés után elfogadva"
                                                 : "{segment}, {steps} lépés után elvetve");
  return fill(sentence, {{"segment", segment_of(f)}, {"steps", number(f.step)}});
}

// The lead as a sentence begins with it: "Az 1. szakasz (az 5 közül), …".
std::string lead_sentence(const Facts& f) {
  // The article is chosen from f.segment, which is right only while every branch of lead starts
  // with that number. A lead that began with another word would need its own article.
  return std::string(article(f.segment, true)) + " " + lead(f);
}

// Words for a segment just drawn in red: both endpoints with their codes and regions, then the
// decision that follows from the codes, and for the first segment the window too.
std::string segment_words(const Facts& f) {
  const Choice choice = decision(f.c1, f.c2);
  std::string decided;
  if (choice == kAccepted) {
    // Both codes are 0 here, so no bit list is needed and the sentence has nothing to fill in.
    decided = "Mindkét kód 0: a szakasz az ablakon belül van, azonnal (triviálisan) elfogadjuk.";
  } else if (choice == kRejected) {
    // The AND is nonzero here, which also means that neither code is 0. With codes 9 and 12 the
    // AND is 8: both endpoints lie left of the window, so no point between them can reach it, even
    // though one is above and the other below.
    decided = fill(
        "{Shared}: {c1} és {c2} kód bitenkénti ÉS kapcsolata {and}, tehát mindkét végpont "
        "ugyanannak az élnek a külső oldalán van; a szakasz teljesen az ablakon kívül esik, "
        "azonnal (triviálisan) elvetjük.",
        {{"Shared", shared_bits(f.c1 & f.c2, true)},
         {"c1", hungarian::with_article_and_suffix(f.c1)},
         {"c2", hungarian::with_article_and_suffix(f.c2)},
         {"and", number(f.c1 & f.c2)}});
  } else {
    // One of the two codes may be 0 here, but not both. An AND of 0 does not promise a visible
    // piece: codes 8 and 1 share no bit, yet the segment may pass the corner outside, which only
    // the steps will show.
    decided = fill(
        "Nem mindkét kód 0, ezért a szakaszt nem fogadhatjuk el azonnal; {c1} és {c2} kód "
        "bitenkénti ÉS kapcsolata 0, nincs közös bitjük, ezért azonnal el sem vethetjük: "
        "kezdődik a vágás.",
        {{"c1", hungarian::with_article_and_suffix(f.c1)},
         {"c2", hungarian::with_article_and_suffix(f.c2)}});
  }
  // The decision is built first as complete sentences with their own full stops, so this template
  // adds none after it.
  std::string words = fill("{lead}: P1 {p1}, {where1}; P2 {p2}, {where2}. {decision}",
                           {{"lead", lead_sentence(f)},
                            {"p1", coded(f.p1, f.c1)},
                            {"where1", where(f.c1)},
                            {"p2", coded(f.p2, f.c2)},
                            {"where2", where(f.c2)},
                            {"decision", decided}});
  // The window is described only with segment 1 and not repeated for later ones. The y direction
  // is explained along with it, because otherwise "top" meaning a smaller y looks like a mistake.
  if (f.segment == 1) {
    words += fill(
        " A vágóablak: {left} ≤ x ≤ {right} és {top} ≤ y ≤ {bottom}. Az y lefelé nő, ezért a "
        "felső él az y = {top} egyenes, és a régiókód 1-es bitje (fent) kisebb y-t jelent.",
        {{"left", number(f.window.left)}, {"right", number(f.window.right)},
         {"top", number(f.window.top)}, {"bottom", number(f.window.bottom)}});
  }
  return words;
}

// "x = (568 − 41) / (31 − 408) · (349 − 408) + 41 = 527 / (−377) · (−59) + 41 ≈ 123,47,
// kerekítve 123": the crossing as the edge clipper computes it.
std::string crossing(const Facts& f) {
  // A top or bottom edge fixes y, so x is the coordinate to compute; a left or right edge swaps
  // the roles. Below, a is the computed coordinate and b the fixed one, so one formula serves all
  // four edges.
  const bool across = f.edge == kTop || f.edge == kBottom;
  const int edge = f.edge == kTop ? f.window.top : f.edge == kBottom ? f.window.bottom
                   : f.edge == kLeft ? f.window.left : f.window.right;
  // The arithmetic starts from f.from, the endpoint before its move, and not from f.p1, which
  // already holds the result. In the example above from is (41; 408), P2 is (568; 31) and the
  // bottom edge is 349, so a1 = 41, b1 = 408, a2 = 568 and b2 = 31.
  const int a1 = across ? f.from.x : f.from.y, b1 = across ? f.from.y : f.from.x;
  const int a2 = across ? f.p2.x : f.p2.y, b2 = across ? f.p2.y : f.p2.x;
  // The rounded value is read from the moved endpoint and not rounded again here, so the text
  // cannot disagree with the point that the program drew.
  const int result = across ? f.p1.x : f.p1.y;
  // Facts not from a clipper (a quotient by 0) claim no arithmetic beyond the result.
  const double crossing = std::isfinite(f.crossing) ? f.crossing : result;
  // A value a double shows as halfway, but the program's arithmetic holds a hair off it.
  const bool hair = text::is_halfway(crossing) && f.rounding == Rounding::kBetween;
  // f.rounding decides before the double does, and "=" is kept for exact values. A true half goes
  // to the even number: 2,5 becomes 2 and 3,5 becomes 4. In the hair case the direction follows
  // from the result: a shown 123,5 with result 123 must have been just below halfway, and with 124
  // just above.
  const char* rounding =
      f.rounding == Rounding::kWhole ? "= {value}, ez már egész szám"
      : f.rounding == Rounding::kHalfway
          ? "= {value}, pontosan két egész szám között: a párosra kerekítve {result}"
      : hair ? (result < crossing ? "≈ {value}, egy hajszállal a két egész szám közti félút "
                                    "alatt, a legközelebbi egészre kerekítve {result}"
                                  : "≈ {value}, egy hajszállal a két egész szám közti félút "
                                    "felett, a legközelebbi egészre kerekítve {result}")
             : "≈ {value}, a legközelebbi egészre kerekítve {result}";
  // The formula is written twice, first with the coordinates and then with the differences worked
  // out, da = a2 - a1, db = b2 - b1 and de = edge - b1, so a reader can check each one. The
  // rounding phrase is filled on its own first, because {value} and {result} are its own
  // placeholders.
  return fill(
      "{a} = ({a2} − {a1}) / ({b2} − {b1}) · ({edge} − {b1}) + {a1} = {da} / {db} · {de} + {a1} "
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
       {"rounding", fill(rounding, {{"value", text::decimal(crossing, ",")},
                                    {"result", number(result)}})}});
}

// Words for one clipping step, in the order in which it happened: the swap if there was one, the
// endpoint before the move, why this edge, the arithmetic, the endpoint after the move, and the
// piece drawn.
std::string step_words(const Facts& f) {
  // An Edge has the value of its region bit, so it can be compared with a code directly and named
  // as a bit in the text.
  const int bit = f.edge;
  const bool across = f.edge == kTop || f.edge == kBottom;
  // The same choice of edge as in crossing(); the two must stay alike, or the sentence would name
  // one line and calculate with another.
  const int edge = f.edge == kTop ? f.window.top : f.edge == kBottom ? f.window.bottom
                   : f.edge == kLeft ? f.window.left : f.window.right;
  std::string choice;
  // The code consists of this one bit, so there was no choice between edges to explain. Each form
  // of choice brings its own opening punctuation, since it follows the region directly in the
  // template below.
  if (f.from_code == bit) {
    choice = fill(": {bit} bit miatt", {{"bit", hungarian::with_article_and_suffix(bit)}});
  } else if (f.first_choice) {
    // The full rule is told where first_choice is set, the run's first step from a point beyond
    // two edges. It ends with "ezért P1" because it has closed the sentence that named P1, and the
    // template goes on with the verb part, which needs a subject again.
    choice = fill(
        ". Egy lépésben egyetlen végpont mozdul, és egyetlen élre: arra, amelyikhez a végpont "
        "kódjának legalacsonyabb helyi értékű 1-es bitje tartozik (az 1-es bit a felső, a 2-es "
        "a jobb oldali, a 4-es az alsó, a 8-as a bal oldali élhez). Itt ez {bit} bit, ezért P1",
        {{"bit", hungarian::with_article_and_suffix(bit)}});
  } else {
    // Later choices get the short reason only. For a point with code 12, bits 4 and 8, the lowest
    // is 4, so the bottom edge comes before the left one.
    choice = fill(": a legalacsonyabb bitje, {bit} miatt",
                  {{"bit", hungarian::with_article_and_suffix(bit)}});
  }
  std::string start;
  // After an earlier move the crossing is computed from rounded endpoints, so it can differ from
  // that of the segment as first drawn. If it does, both numbers are shown; if they agree, only
  // the starting points of the arithmetic are mentioned. On a segment's first move the sentence is
  // left out.
  if (f.moved_before) {
    const int result = across ? f.p1.x : f.p1.y;
    start = result == f.original_crossing
                ? " A metszéspontot a végpontok mostani, már kerekített helyzetéből számoljuk."
                : fill(" A metszéspontot a végpontok mostani, már kerekített helyzetéből "
                       "számoljuk: ezért lesz {result}, és nem {original}, amelyet a szakasz "
                       "eredeti végpontjaiból, {first1} és {first2} pontból kapnánk.",
                       {{"result", number(result)},
                        {"original", number(f.original_crossing)},
                        {"first1", the_point(f.first1)},
                        {"first2", the_point(f.first2)}});
  }
  // The region after the move is added only while c1 is not 0: a point with code 9 moved onto the
  // top edge may still have code 8, and is then said to be left of the window. The piece opens a
  // sentence, hence its capital article, and runs from the moved P1 to the unmoved P2.
  return fill(
      "{lead}: {swap}P1 {from}, {where}{choice} a szakasz mentén {edge} kerül, ahol {fixed} = "
      "{edge_value}. Ott {crossing}: P1 most {p1}{now}.{start} P2 {p2}, a helyén marad. {piece} "
      "darabot {colour} rajzoljuk ki.",
      {{"lead", lead_sentence(f)},
       {"swap", f.swapped ? "P1 az ablakon belül van, ezért a két végpont helyet cserél. " : ""},
       {"from", coded(f.from, f.from_code)},
       {"where", where(f.from_code)},
       {"choice", choice},
       {"edge", onto_edge(f.edge)},
       {"fixed", across ? "y" : "x"},
       {"edge_value", number(edge)},
       {"crossing", crossing(f)},
       {"p1", coded(f.p1, f.c1)},
       {"now", f.c1 != 0 ? ", így " + where(f.c1) : ""},
       {"start", start},
       {"p2", coded(f.p2, f.c2)},
       {"piece", the_point(f.p1, true) + "–" + point(f.p2)},
       {"colour", with_colour(f.colour)}});
}

std::string result_words(const Facts& f) {
  // With no steps taken the thing accepted or rejected is still the whole segment, "szakasz";
  // after a step it is only the remaining piece, "darab".
  const bool whole = f.step == 0;
  // Anything not accepted is worded as rejected below, so a kResult must come with codes that
  // settle the matter. Otherwise shared_bits would receive 0.
  if (decision(f.c1, f.c2) == kAccepted) {
    return fill(
        "{lead}: P1 {p1}, és P2 {p2}: mindkét kód 0, tehát {piece} {what} az ablakon belül van: "
        "{colour} rajzoljuk ki.",
        {{"lead", lead_sentence(f)}, {"p1", coded(f.p1, f.c1)}, {"p2", coded(f.p2, f.c2)},
         {"piece", the_point(f.p1) + "–" + point(f.p2)},
         {"what", whole ? "szakasz" : "darab"}, {"colour", with_colour(f.colour)}});
  }
  // The two texts also differ in what stays on the picture: only the red segment when no step was
  // taken, and the pieces of the steps as well when some were. No colour is named for a drawing,
  // since a rejection draws nothing.
  return fill(whole ? "{lead}: P1 {p1}, és P2 {p2}, {shared}: a szakasz teljesen az ablakon "
                      "kívül esik, ezért nem rajzolunk semmit: a piros szakasz úgy marad, ahogy "
                      "van, és nem kerül hozzá semmi."
                    : "{lead}: P1 {p1}, és P2 {p2}, {shared}: a darab teljesen az ablakon kívül "
                      "esik, ezért többet nem rajzolunk: a piros szakasz és a lépések darabjai "
                      "úgy maradnak, ahogy vannak, és nem kerül hozzájuk semmi.",
              {{"lead", lead_sentence(f)}, {"p1", coded(f.p1, f.c1)}, {"p2", coded(f.p2, f.c2)},
               {"shared", shared_bits(f.c1 & f.c2)}});
}

std::string explanation_of(const Facts& f) {
  // Every stage's text passes through keep_relations after its values are filled in, so the
  // finished sentences are what it works on. kResult leaves the switch and shares the final
  // return.
  switch (f.stage) {
    case Stage::kSegment: return hungarian::keep_relations(segment_words(f));
    case Stage::kStep: return hungarian::keep_relations(step_words(f));
    case Stage::kResult: break;
  }
  return hungarian::keep_relations(result_words(f));
}

// The explanation in short: the stage, its codes, and what it decides or where P1 goes.
std::string brief_of(const Facts& f) {
  // Used for a new segment and for a result. A step's brief tells the move instead and does not
  // consult it.
  const Choice choice = decision(f.c1, f.c2);
  switch (f.stage) {
    case Stage::kSegment:
      return fill("{lead}: P1 kódja {c1}, P2 kódja {c2}: {decision}.",
                  {{"lead", lead_sentence(f)}, {"c1", number(f.c1)}, {"c2", number(f.c2)},
                   {"decision", choice == kAccepted   ? "azonnal elfogadjuk"
                                : choice == kRejected ? "azonnal elvetjük"
                                                      : "kezdődik a vágás"}});
    case Stage::kStep:
      // The swap phrase is a clause in lower case ending in "és", because here it continues the
      // sentence after the colon; in step_words it is a sentence of its own.
      return fill("{lead}: {swap}P1 {edge} kerül: {p1}. {piece} darabot {colour} rajzoljuk ki.",
                  {{"lead", lead_sentence(f)},
                   {"swap", f.swapped ? "a két végpont helyet cserél, és " : ""},
                   {"edge", onto_edge(f.edge)},
                   {"p1", coded(f.p1, f.c1)},
                   {"piece", the_point(f.p1, true) + "–" + point(f.p2)},
                   {"colour", with_colour(f.colour)}});
    case Stage::kResult: break;
  }
  // Here "szakaszt" and "darabot" are the objects of "rajzoljuk ki" and take the accusative,
  // unlike the bare forms in result_words, so the two sets of words cannot be exchanged.
  if (choice == kAccepted) {
    return fill("{lead}: mindkét kód 0, ezért {piece} {what} {colour} rajzoljuk ki.",
                {{"lead", lead_sentence(f)},
                 {"piece", the_point(f.p1) + "–" + point(f.p2)},
                 {"what", f.step == 0 ? "szakaszt" : "darabot"},
                 {"colour", with_colour(f.colour)}});
  }
  return fill("{lead}: {shared}, ezért többet nem rajzolunk.",
              {{"lead", lead_sentence(f)}, {"shared", shared_bits(f.c1 & f.c2)}});
}

// The caption: the device's words for going on and looking back.

std::string go_on(const Moment& m) {
  // Without taps the device is not consulted and only a key is offered. With taps, kAny leaves the
  // switch for the wording that names both a key and a tap. The text has no full stop, as
  // caption_of adds the ending.
  if (!m.taps) return "Továbblépéshez nyomj meg egy billentyűt";
  switch (m.device) {
    case Device::kKeys: return "Továbblépéshez nyomj meg egy billentyűt";
    case Device::kMouse: return "Továbblépéshez kattints a képre, vagy nyomj meg egy billentyűt";
    case Device::kTouch: return "Továbblépéshez koppints a képre";
    case Device::kAny: break;
  }
  return "Továbblépéshez nyomj meg egy billentyűt, vagy koppints a képre";
}

// The same choice as in go_on, but as a lower-case clause, since caption_of places it after a
// colon and supplies the punctuation.
std::string ends_it(const Moment& m) {
  if (!m.taps) return "egy billentyű befejezi a bemutatót";
  switch (m.device) {
    case Device::kKeys: return "egy billentyű befejezi a bemutatót";
    case Device::kMouse: return "egy kattintás vagy egy billentyű befejezi a bemutatót";
    case Device::kTouch: return "egy koppintás befejezi a bemutatót";
    case Device::kAny: break;
  }
  return "egy billentyű vagy egy koppintás befejezi a bemutatót";
}

// How to see an earlier stage, as the means of "visszanézhetők".
std::string earlier(const Moment& m) {
  // Without taps all three means are listed whatever the device. With taps only one is named, and
  // the default gives the wheel for both kMouse and kAny. The suffixes make each answer fit before
  // "visszanézhetők".
  if (!m.taps) return "a Ctrl+← billentyűvel, a görgővel vagy az egér hátra gombjával";
  switch (m.device) {
    case Device::kTouch: return "jobbra húzással";
    case Device::kKeys: return "a Ctrl+← billentyűvel";
    default: return "a görgővel";
  }
}

// The counterpart of earlier(), but as a command, because it completes "A későbbi állapotokhoz …".
// The two must name matching gestures: a drag to the right goes back and a drag to the left goes
// forward.
std::string later(const Moment& m) {
  if (!m.taps) {
    return "nyomd meg a Ctrl+→ billentyűt, görgess lefelé, vagy nyomd meg az egér előre "
           "gombját";
  }
  switch (m.device) {
    case Device::kTouch: return "húzz balra";
    case Device::kKeys: return "nyomd meg a Ctrl+→ billentyűt";
    default: return "görgess lefelé";
  }
}

// A shorter go_on for use after "továbblépéshez", so it leaves that word out and begins in lower
// case.
std::string press(const Moment& m) {
  if (!m.taps) return "nyomj meg egy billentyűt";
  switch (m.device) {
    case Device::kTouch: return "koppints a képre";
    case Device::kMouse: return "kattints";
    case Device::kKeys: return "nyomj meg egy billentyűt";
    case Device::kAny: break;
  }
  return "nyomj meg egy billentyűt, vagy koppints";
}

// "a 4. állapot a 9 közül".
std::string stage_of(const Moment& m) {
  // Both numbers get their own article, chosen from each number: "a 4" but "az 5".
  return fill("{stage}. állapot {of} közül",
              {{"stage", hungarian::with_article(m.stage)},
               {"of", hungarian::with_article(m.stages)}});
}

// The branches below are tried in order, and the first that holds sets the titles and the line.
// Several flags can be set at once, so moving a branch changes which state wins. The picture's
// description is put together afterwards from the same flags, apart from the branches.
CaptionWords caption_of(const Moment& m) {
  constexpr const char* kName = "Cohen–Sutherland-féle szakaszvágás";
  CaptionWords c;
  // Facts may be absent. The explanation and the brief are then not set, and the titles below fall
  // back on the stage number or on the general name.
  if (m.facts) {
    c.text = explanation_of(*m.facts);
    c.brief = brief_of(*m.facts);
  }
  const std::string where = stage_of(m);
  const std::string about = m.facts ? lead(*m.facts) : where;
  // Looking back after the end is left to the branches below, so that the caption describes the
  // stage on view and not the ending.
  if (m.ended && !m.looking_back) {
    c.title = fill("cszumra{dash}a bemutató véget ért", {{"dash", kDash}});
    c.page_title = fill("{name}{dash}a bemutató véget ért", {{"name", kName}, {"dash", kDash}});
    c.line = "A bemutató véget ért.";
    // The way back is offered only if there is one; otherwise the caption stops after the first
    // sentence.
    if (m.can_back) {
      c.line += fill(" Az állapotai {means} visszanézhetők.", {{"means", earlier(m)}});
    }
  } else if (m.drawing) {
    c.title = fill("cszumra{dash}rajzolj egy szakaszt", {{"dash", kDash}});
    c.page_title = fill("{name}{dash}rajzolj egy szakaszt", {{"name", kName}, {"dash", kDash}});
    // Esc is mentioned only for devices other than touch, which are also told to click where touch
    // is told to tap.
    c.line = m.device == Device::kTouch
                 ? "Rajzolj egy szakaszt: húzd az ujjad az egyik végpontjától a másikig, vagy "
                   "koppints mindkét végpontjára."
                 : "Rajzolj egy szakaszt: húzd az egyik végpontjától a másikig, vagy kattints "
                   "mindkét végpontjára; az Esc befejezi a bemutatót.";
  } else if (m.held) {
    // Practice asks before the stage drawn is shown: the stage before it stays meanwhile.
    c.title = fill("cszumra{dash}{about}{dash}gyakorlás", {{"about", about}, {"dash", kDash}});
    c.page_title = fill("{name}{dash}{about}{dash}gyakorlás",
                        {{"name", kName}, {"about", about}, {"dash", kDash}});
    c.line = fill("Gyakorlás: amíg válaszolsz, {where} látható.", {{"where", where}});
  } else if (m.looking_back) {
    c.title = fill("cszumra{dash}{about}{dash}visszatekintés", {{"about", about}, {"dash", kDash}});
    c.page_title = fill("{name}{dash}{about}{dash}visszatekintés",
                        {{"name", kName}, {"about", about}, {"dash", kDash}});
    // After the end there is nothing to go on to, so only the way to later stages is given. During
    // the run the line adds the key or tap that continues.
    c.line = m.ended ? fill("Visszatekintés a befejezett bemutatóra: {where}. A későbbi "
                            "állapotokhoz {later}.",
                            {{"where", where}, {"later", later(m)}})
                     : fill("Visszatekintés: {where}. A későbbi állapotokhoz {later}; "
                            "továbblépéshez {press}.",
                            {{"where", where}, {"later", later(m)}, {"press", press(m)}});
  } else if (m.waiting) {
    c.title = m.facts ? fill("cszumra{dash}{about}", {{"about", about}, {"dash", kDash}})
                      : fill("cszumra{dash}{name} lépésről lépésre",
                             {{"name", kName}, {"dash", kDash}});
    c.page_title = m.facts ? fill("{name}{dash}{about}",
                                  {{"name", kName}, {"about", about}, {"dash", kDash}})
                           : fill("{name} lépésről lépésre", {{"name", kName}});
    // This part closes the sentence in either case, with the note on earlier stages or with a bare
    // full stop, so the templates using it must not add a full stop of their own.
    const std::string back =
        m.can_back
            ? fill("; a korábbi állapotok {earlier} visszanézhetők.", {{"earlier", earlier(m)}})
            : ".";
    // Stage 5 as the last one, without taps and with no way back, gives "Ez az 5., egyben utolsó
    // állapot: egy billentyű befejezi a bemutatót." The last stage uses ends_it in place of go_on,
    // because the same key press then ends the run.
    c.line = m.last ? fill("Ez {stage}., egyben utolsó állapot: {ends}{back}",
                           {{"stage", hungarian::with_article(m.stage)}, {"ends", ends_it(m)},
                            {"back", back}})
                    : fill("Ez {stage}. állapot. {go_on}{back}",
                           {{"stage", hungarian::with_article(m.stage)}, {"go_on", go_on(m)},
                            {"back", back}});
  } else {
    // Neither ended, drawing, held, looking back nor waiting: there is no stage to name and
    // nothing to press, so only the titles are set and the line is left as it was.
    c.title = fill("cszumra{dash}{name} lépésről lépésre", {{"name", kName}, {"dash", kDash}});
    c.page_title = fill("{name} lépésről lépésre", {{"name", kName}});
  }
  // A single phrase for the whole picture, grown by clauses that each begin with their own comma
  // or dash. Their order matters for the sense: the end, the stage, the invitation to draw, then
  // what is shown.
  c.picture = "a bemutató";
  if (m.ended) c.picture += ", véget ért";
  // The check on stages keeps a phrase such as "0 közül" out when no stage exists yet. Practice is
  // tested before looking back, the same precedence as in the branches above.
  if ((m.waiting || m.ended) && m.stages > 0) {
    c.picture += (m.held ? ", gyakorlás: " : m.looking_back ? ", visszatekintés: " : ", ") + where;
  }
  if (m.drawing) c.picture += ", rajzolj rá egy szakaszt";
  // While the student is asked to draw, the last stage's lead is left out, so the invitation ends
  // the phrase. The article is made a std::string because kDash is a plain character pointer, and
  // + needs a string on one side.
  if (m.facts && !m.drawing) {
    c.picture += kDash + std::string(article(m.facts->segment)) + " " + lead(*m.facts);
  }
  return c;
}

// The text says what the key will do next, not what the state is: with the labels shown it offers
// to hide them.
std::string labels_key_of(bool shown) {
  return shown ? "A Ctrl+L elrejti a P1 és a P2 feliratát."
               : "A Ctrl+L megmutatja a P1 és a P2 feliratát.";
}

// What --help says. The options are the tables' of lesson/settings.cpp and graph/core/settings.cpp.
constexpr const char* kHelp =
    "Használat: cszumra [KAPCSOLÓ]...\n"
    "A Cohen–Sutherland-féle szakaszvágás lépésenként: öt (vagy saját) szakasz vágása egy\n"
    "ablakra, egyszerre egy végpontjuk egy ablakélre. Bármely billentyű a következő lépésre visz;\n"
    "a Ctrl+← és a Ctrl+→ (vagy az egér görgője) vissza- és előretekint; a Ctrl+L elrejti a P1 és\n"
    "a P2 feliratát.\n"
    "\n"
    "Kapcsolók (mindegyik a környezeti változója helyett áll, és erősebb nála):\n"
    "  --lang en|hu           a szöveg nyelve: angol vagy magyar (CSZUMRA_LANG)\n"
    "  --practice FELADATSOR  gyakorlás: 1 a beépített (vagy a megadott) szakaszokon, 2 és\n"
    "                         999\u202F999\u202F999 között egy feladatsor száma, öt új szakasz, 0\n"
    "                         nincs gyakorlás (CSZUMRA_PRACTICE)\n"
    "  --results FÁJL         a gyakorlás válaszai és eredménye a FÁJL-ban, hogy a tanár\n"
    "                         összegyűjthesse, és a cszumra-results kiírja (CSZUMRA_RESULTS)\n"
    "  --segments LISTA       1–5 saját szakasz a beépített öt helyett: „x1,y1,x2,y2;…” a\n"
    "                         640×480-as tervezési rácson, minden szám \u2212" "32\u202F768 és\n"
    "                         32\u202F767 között, ugyanúgy skálázva, mint a beépítettek\n"
    "                         (CSZUMRA_SEGMENTS)\n"
    "  --window B,F,J,A       a vágóablak bal oldali, felső, jobb oldali és alsó éle a tervezési\n"
    "                         rácson, 0\u00A0≤\u00A0B\u00A0<\u00A0J\u00A0≤\u00A0639 és\n"
    "                         0\u00A0≤\u00A0F\u00A0<\u00A0A\u00A0≤\u00A0479 (CSZUMRA_WINDOW)\n"
    "  --surface SZxM         a felület mérete, mindkét oldala 1 és 32\u202F767 között\n"
    "                         (CSZUMRA_SURFACE)\n"
    "  --trace FÁJL           a nyomkövetés: minden rajzoló hívás egy-egy sorban a FÁJL-ba\n"
    "                         (CSZUMRA_TRACE)\n"
    "  --snapshots MAPPA      minden állapot pillanatképe: MAPPA/0001.png, 0002.png, …\n"
    "                         (CSZUMRA_SNAPSHOTS)\n"
    "  --draw                 a szakaszokat a képre rajzolod a beépítettek helyett: húzd\n"
    "                         az egyik végpontjától a másikig, vagy kattints mindkét\n"
    "                         végpontjára; az Esc befejezi a futást (CSZUMRA_DRAW=1; a\n"
    "                         CSZUMRA_HEADLESS=1 mellett nem)\n"
    "  --explain              minden állapot magyarázata a szabványos kimeneten\n"
    "                         (CSZUMRA_EXPLAIN=1)\n"
    "  --help                 ez a súgó\n"
    "  --version              a program változata\n"
    "\n"
    "Megmutatásra érdemes esetek a --segments kapcsolóval, a beépített vágóablakra\n"
    "(100,100,500,350):\n"
    "  50,50,150,150      sarkon át              150,100,450,100   élen fekvő\n"
    "  150,30,450,70      mindkét végpont felett 50,300,300,50     kívülről, az ablakot metszve\n"
    "  450,30,620,150     kívülről, elkerülve    300,200,300,200   egyetlen pont\n"
    "\n"
    "Kilépési kód: 0 az utolsó szakasz után, rajzolás közben az Esc-re vagy az ablak\n"
    "bezárásakor; 1 hibás kapcsoló vagy beállítás, nem írható fájl vagy hiányzó felület esetén;\n"
    "201 vagy 215, ha egy futás közbeni ellenőrzés nem teljesül.";

}  // namespace

// The catalogue is built on the first call and lives until the program ends, so callers may keep
// the reference. Its initialisers go by position: explanation, brief, caption and labels functions
// must stay in the order of Catalogue's fields.
const Catalogue& hungarian_catalogue() {
  static const Catalogue kHungarian{"hu",       "Hungarian",   explanation_of, brief_of,
                                    caption_of, labels_key_of, kHelp};
  return kHungarian;
}

// The page's own texts (words.h's PageText). The page fills {got} and {value} with a value as
// it was given, which the texts quote.
std::vector<PageText> hungarian_page_texts() {
  // Appended below to each "bad_" message to make its "_twice" form, so it starts with a semicolon
  // and the messages themselves end without a full stop. Its {times} is left in place, as are the
  // {got} marks.
  constexpr const char* kTwice =
      "; {times} alkalommal szerepel, és csak az elsőt vesszük figyelembe";
  // The bound is the largest int16_t. The phrase is shared by the surface error and the help on
  // the web address, which therefore always state the same range.
  const std::string side = fill("1 és {most} között", {{"most", hungarian::grouped(32767)}});
  // Joined with + and not passed through fill, so {got} stays in the text for the page to replace.
  const std::string surface = "A ?surface= értéke SZÉLESSÉGxMAGASSÁG alakú legyen, mindkét "
                              "oldala " + side + " (a kapott érték: „{got}”)";
  const std::string trace = "A ?trace= értéke csak 1 lehet (a kapott érték: „{got}”): a futás "
                            "nyomkövetés nélkül folytatódik";
  // Every language the table has, by its code: "hu vagy en".
  const std::string lang = "A ?lang= értéke " + codes_listed("{code}", " vagy ") +
                           " lehet (a kapott érték: „{got}”): a futás angolul folytatódik";
  // 1 stands apart from the range because it means the built-in segments; numbers from 2 up to
  // 999999999 each name a set of exercises.
  const std::string practice = "A ?practice= értéke 1 (a beépített szakaszok) vagy egy "
                               "feladatsor száma lehet 2 és " + hungarian::grouped(999999999) +
                               " között (a kapott érték: „{got}”): a futás gyakorlás nélkül "
                               "folytatódik";
  // Only the range goes through fill, while {got} stays outside it. The lower bound is passed as
  // 32768 with the minus sign written in the template, which together with 32767 gives the int16_t
  // range that GivenSegment's coordinates have.
  const std::string segments =
      "A ?segments= értéke 1–5 szakasz lehet x1,y1,x2,y2 alakban, pontosvesszővel elválasztva, "
      "minden szám egész " + fill("\u2212{least} és {most}", {{"least", hungarian::grouped(32768)},
                                                          {"most", hungarian::grouped(32767)}}) +
      " között (a kapott érték: „{got}”): a futás a beépített szakaszokkal folytatódik";
  // This message contains chains of ≤ and <, so it gets the same keep_relations treatment as the
  // explanations.
  const std::string window = hungarian::keep_relations(
      "A ?window= értéke a vágóablak bal oldali, felső, jobb oldali és alsó élének helye lehet a "
      "640×480-as tervezési rácson, vesszővel elválasztott egész számokkal: 0 ≤ bal oldali él < "
      "jobb oldali él ≤ 639 és 0 ≤ felső él < alsó él ≤ 479 (a kapott érték: „{got}”): a futás a "
      "beépített vágóablakkal folytatódik");
  const std::string draw = "A ?draw= értéke 1 (a képre rajzolt szakaszok) vagy 0 lehet (a "
                           "kapott érték: „{got}”): a futás a beépített szakaszokkal folytatódik";
  // "az 1. lépésben", "a 2. lépésben": each step's colour, the article said from the number.
  const auto in_step = [](int step) {
    return std::string(article(step)) + " " + number(step) + ". lépésben";
  };
  // Each entry is a key and its text. Asterisks mark emphasis, and a number in brackets after one
  // is a colour that must fit its word, as in with_colour: 14 with "sárgával". Texts made with
  // fill here have their own values put in now; marks such as {code}, {why}, {name}, {times} and
  // {value} in the plain ones are left standing in the returned text.
  return {
      {"heading", "Cohen–Sutherland-féle szakaszvágás"},
      {"noscript", "A bemutató futtatásához JavaScript szükséges."},
      {"language", "magyar"},
      {"in_language", "magyar: minden szó magyarul"},
      {"earlier", "korábbi"},
      {"later", "későbbi"},
      {"again", "Újraindítás"},
      {"full", "teljes képernyő"},
      {"practise", "Gyakorlás"},
      {"draw", "Rajzolás"},
      {"leave_full", "kilépés a teljes képernyőből"},
      {"help", "mit mutat a kép"},
      {"labels", "feliratok"},
      {"why", "miért"},
      {"labels_name", "feliratok: a P1 és a P2 felirata"},
      {"legend_title", "Mit mutat a kép"},
      {"legend_close", "a jelmagyarázat bezárása"},
      {"using", "Az oldal használata"},
      {"legend_window", "A *vágóablak*: a vastag, *[2]zöld* élű téglalap."},
      {"legend_guides",
       "Élei *pontozott segédvonalként* folytatódnak a képen át, és a képet *kilenc "
       "tartományra* osztják: középen az ablakra és a körülötte lévő nyolc tartományra. Minden "
       "tartománynak saját régiókódja van, és a szakasz két végpontjának kódja mondja meg, mit "
       "tesz a következő lépés."},
      {"legend_red",
       "Minden szakaszt először egészében rajzolunk ki *[4]pirossal*, a végein kis körökkel."},
      {"legend_steps",
       fill("Aztán lépésenként vágjuk: minden lépésben az egyik végpontját az ablak egyik élére "
            "visszük, és a megmaradó darabot a lépés színével újra kirajzoljuk: {s1} "
            "*[14]sárgával*, {s2} *[5]bíborral*, {s3} *[3]ciánnal*, {s4} *[1]kékkel*.",
            {{"s1", in_step(1)}, {"s2", in_step(2)}, {"s3", in_step(3)}, {"s4", in_step(4)}})},
      {"legend_white",
       "Az ablakon belül végződő darabot elfogadjuk, és *[15]fehérrel* rajzoljuk ki. Semmit sem "
       "törlünk, így minden lépés látható marad."},
      {"legend_words",
       "*A kép alatti szöveg* elmondja, melyik szakasz látható, mi a látható darab két végpontja "
       "és azok régiókódja (8 balra, 4 lent, 2 jobbra, 1 fent; 0 belül vagy az élen), és mit "
       "dönt az algoritmus: kezdődik-e a vágás, melyik végpont melyik élre kerül, elfogadja-e "
       "vagy elveti a szakaszt. Visszatekintéskor a látható állapot szövege olvasható."},
      {"using_on",
       "*Továbblépés:* egy billentyű, egy kattintás vagy egy koppintás a képen a következő "
       "lépést mutatja."},
      {"using_back",
       "*Visszatekintés:* az előző állapotot a görgő felfelé forgatása, a jobbra húzás, a "
       "Ctrl+←, az egér hátra gombja vagy a „◀ korábbi” gomb mutatja meg; a következőt a görgő "
       "lefelé forgatása, a balra húzás, a Ctrl+→, az egér előre gombja vagy a „későbbi ▶” gomb. "
       "Egy billentyű ismét a legújabb állapottól lép tovább."},
      {"using_controls",
       "*A vezérlők* a kép alatt: a Tab és a Shift+Tab lép közöttük, az Enter vagy a szóköz "
       "megnyomja a kiválasztottat; minden más billentyű a bemutatóhoz jut. A „⤢ teljes "
       "képernyő” az egész képernyőn mutatja az oldalt, majd visszavált; a „?” megnyitja és "
       "bezárja ezt a jelmagyarázatot; az „English” angolul mond el mindent, a futás ott "
       "folytatódik, ahol tart."},
      {"using_draw",
       "*Saját szakaszok:* a „✐” (Rajzolás) vagy a `?draw=1` a beépítettek nélkül fut: húzz "
       "egy szakaszt a képen, vagy kattints, illetve koppints mindkét végpontjára, és a program "
       "lépésenként levágja. Az Esc befejezi a futást."},
      {"using_labels",
       "*A feliratok*: a P1 és a P2 a végpontok köre mellett. A kép alatti „feliratok” gomb vagy "
       "a Ctrl+L elrejti és megmutatja őket."},
      {"using_address",
       fill("*A webcímben* megadható a kép mérete képpontban, `?surface=1280x720` (mindkét "
            "oldala {side}; nélküle az oldal rendelkezésre álló helye), minden rajzolóhívás "
            "rögzítése, `?trace=1`, a nyelv, {langs} (nélküle a böngészőé), saját szakaszok, "
            "`?segments=50,50,150,150;300,200,300,200` (1–5 szakasz, x1,y1,x2,y2 a 640×480-as "
            "tervezési rácson), és saját vágóablak, `?window=200,150,400,300` (a bal oldali, a "
            "felső, a jobb oldali és az alsó él helye).",
            {{"side", side}, {"langs", codes_listed("`?lang={code}`", " vagy ")}})},
      {"defaults", "Indítás az alapbeállításokkal"},
      {"no_run", "A bemutató ezzel a webcímmel nem indítható."},
      {"ended", "A bemutató véget ért."},
      {"exit", "A bemutató leállt, kilépési kódja: {code}."},
      {"stopped", "A bemutató leállt: {why}"},
      {"opening", "A kép megnyílik…"},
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
       "Az oldal nem ismeri a ?{name}= beállítást (csak a ?surface=, a ?trace=, a ?lang=, a "
       "?practice=, a ?segments=, a ?window= és a ?draw= beállítást ismeri): a futás nélküle "
       "folytatódik"},
      {"twice", "A ?{name}= {times} alkalommal szerepel: csak az első értéke számít: „{value}”"},
  };
}

}  // namespace lesson
