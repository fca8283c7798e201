// practice_hu.cpp - practice in Hungarian: each sentence whole, the article a/az and the suffix
// of a number chosen by how the number is read (hungarian.h), points written "(91; 330)"; the
// terms, the form of address (te) and the typography those of hu-glossary.md.
#include <cctype>
#include <string>

#include "hungarian.h"
#include "practice_words.h"
#include "text.h"

namespace lesson {
namespace {

// Builds the texts of a quiz on clipping a line segment to a window by region codes: questions,
// help, replies to answers and a closing summary. The small functions at the top turn points,
// codes, bits and edges into phrases, and the class joins those phrases into full sentences. A
// question is chosen by its Ask value and filled from Facts. Once graded, feedback() puts together
// answer(), misconception(), bits_said() and hint(), which must therefore fit each other in
// punctuation. The objects here hold no changing state, so the methods can be called in any order.
const char* article(int n) { return hungarian::article(n); }
// Returns a std::string, unlike article() above, which gives a const char*; a caller passing this
// one to a %s must add c_str().
std::string Article(int n) { return hungarian::article(n, true); }
std::string with_s(int n) { return hungarian::with_suffix(n); }
std::string kept(const std::string& sentence) { return hungarian::keep_relations(sentence); }

// The semicolon keeps the two coordinates apart from a decimal comma, which answer() uses when it
// prints an unrounded crossing.
std::string pt(Point p) { return format("(%d; %d)", p.x, p.y); }
// "a (91; 330)": the article as the first number is read.
std::string a_pt(Point p) { return format("%s %s", article(p.x), pt(p).c_str()); }
// Number and bits together, so 9 becomes "9 (1001)". The uint8_t is promoted to int when passed
// on, which is what %d needs.
std::string code_text(uint8_t c) { return format("%d (%s)", c, four_bits(c).c_str()); }

// The edges as adjectives, with their article: "a felső él", "az alsó él", "a jobb oldali él".
const char* edge_name(int bit) {
  // The argument is a bit value (1, 2, 4 or 8), not an index. The default stands for the left
  // edge, so any other value also reads as left.
  switch (bit) {
    case kTop: return "felső";
    case kRight: return "jobb oldali";
    case kBottom: return "alsó";
    default: return "bal oldali";
  }
}
// Only "alsó" begins with a vowel, so only the bottom edge takes "az". A change of the words in
// edge_name() has to be matched here.
const char* edge_article(int bit) { return bit == kBottom ? "az" : "a"; }

// Where a code puts a point, as the explanations say it: "az ablak felett és attól balra".
std::string where(uint8_t c) {
  // At most one word per axis: top is tested before bottom and left before right. Code 9 (top and
  // left) gives "felett" and "balra", code 2 gives no vertical word and "jobbra", and code 0
  // leaves both null and falls through to the last return.
  const char* vertical = (c & kTop) ? "felett" : (c & kBottom) ? "alatt" : nullptr;
  const char* across = (c & kLeft) ? "balra" : (c & kRight) ? "jobbra" : nullptr;
  if (vertical && across) return format("az ablak %s és attól %s", vertical, across);
  if (vertical) return format("az ablak %s", vertical);
  if (across) return format("az ablaktól %s", across);
  return "az ablakon belül";
}

// "az 1-es bit (fent)", "az 1-es és a 8-as bit (fent, balra)".
std::string bits_text(uint8_t c) {
  // Entry k names the bit 1 << k, so the order must stay top, right, bottom, left.
  static const char* const kRegion[] = {"fent", "jobbra", "lent", "balra"};
  std::string numbers, names;
  int n = 0;
  for (int k = 0; k < 4; ++k) {
    if (!(c & (1 << k))) continue;
    // n counts the bits already written, so the joining word is put before each bit but the first.
    // The loop runs upwards, from bit 1 to bit 8, the opposite of bits_named().
    numbers += format("%s%s %s", n ? " és " : "", article(1 << k), with_s(1 << k).c_str());
    names += format("%s%s", n ? ", " : "", kRegion[k]);
    ++n;
  }
  // Two codes without a common bit give 0, which would otherwise leave an empty list before the
  // word "bit".
  if (n == 0) return "egy bit sem";
  return format("%s bit (%s)", numbers.c_str(), names.c_str());
}

// Writes out the line equation with the numbers put in, but not the result. It starts from f.from,
// where the moving endpoint stood before the step, and uses f.p2 as the other end of the line;
// f.p1 already holds the result and would make the formula circular.
std::string crossing(const Facts& f) {
  const Point& a = f.from;
  const Point& b = f.p2;
  // A horizontal edge fixes y, so x is solved for. With from (10; 0), P2 (50; 80) and the top at
  // 20 it reads x = (50 − 10) / (80 − 0) · (20 − 0) + 10, which is 20.
  if (f.edge == kTop || f.edge == kBottom) {
    int edge = f.edge == kTop ? f.window.top : f.window.bottom;
    return format("x = (%d − %d) / (%d − %d) · (%d − %d) + %d", b.x, a.x, b.y, a.y, edge, a.y,
                  a.x);
  }
  // A vertical edge fixes x, so the roles of the coordinates are exchanged and y is solved for.
  int edge = f.edge == kLeft ? f.window.left : f.window.right;
  return format("y = (%d − %d) / (%d − %d) · (%d − %d) + %d", b.y, a.y, b.x, a.x, edge, a.x, a.y);
}

// The equation of the edge itself: horizontal edges give y, vertical ones x. As in edge_name(),
// the default is one of the four edges, but here it is the right one.
std::string edge_line(const Facts& f) {
  switch (f.edge) {
    case kTop: return format("y = %d", f.window.top);
    case kBottom: return format("y = %d", f.window.bottom);
    case kLeft: return format("x = %d", f.window.left);
    default: return format("x = %d", f.window.right);
  }
}

// Indexed by the value of Kind, so the order must follow that enum. The capitalised names start a
// line of the summary; the lower-case ones below stand inside its lists and must keep the same
// order.
const char* const kKindNames[kKinds] = {"Kódok", "Döntések", "Élek", "Pontok"};
const char* const kKindsLower[kKinds] = {"kódok", "döntések", "élek", "pontok"};
// Indexed by the value of Misconception. Entry 0 is empty, and summary() starts its loop at 1 so
// as not to print it. A new misconception needs its text here at the matching position, and a case
// in misconception().
const char* const kMistakes[kMisconceptions] = {
    "", "fent és lent felcserélve", "a kódok VAGY kapcsolata az ÉS kapcsolat helyett",
    "a belső végpont elmozdítva", "a legmagasabb bit a legalacsonyabb helyett",
    "a pont a kerekítés miatt eltér", "jobbra és balra felcserélve",
    "a négy bit fordított sorrendben", "az elfogadás és az elvetés összekeverve",
    "vágás ott, ahol a kódoknak van közös bitjük", "elvetésnél 0 a közös bitek helyett"};
// Entry k belongs to the bit 1 << k, as in bits_text(); bits_named() walks the table backwards.
const char* const kRegions[4] = {"fent", "jobbra", "lent", "balra"};

// How a code is typed; the order of its four bits the first time a code is asked.
std::string code_forms(bool first) {
  // The long form explains the order with examples and lists all three ways of typing a code. The
  // order named is from bit 8 down to bit 1, matching the way four_bits() output is quoted, so
  // left is 1000 and top is 0001.
  if (first) {
    return "Írd be a kód négy bitjét ebben a sorrendben: balra, lent, jobbra, fent (8 4 2 1; "
           "például balra: 1000, fent: 0001, belül: 0000), vagy a számát 0-tól 15-ig, vagy a "
           "tartományok nevét (például „fent balra”).";
  }
  return "Írd be a kód négy bitjét (balra, lent, jobbra, fent), a számát vagy a tartományok "
         "nevét.";
}

// Begins with a space because the point questions append it straight after their last full stop,
// or append an empty string when the rule has been given before.
const char* const kRoundingRule =
    " Egész számokat írj be: a program a metszéspontot a legközelebbi egészre kerekíti, a felet "
    "a párosra.";

// "a 8-as (balra) és a 2-es (jobbra)": the bits from 8 down, each with its article.
std::string bits_named(uint8_t bits) {
  std::string all;
  int n = 0, count = 0;
  // The bits are counted first because the loop below must know which one is last to put "és"
  // before it instead of a comma.
  for (int k = 0; k < 4; ++k) count += (bits >> k) & 1;
  for (int k = 3; k >= 0; --k) {
    if (!(bits & (1 << k))) continue;
    ++n;
    // With bits 11 (1011) count is 3, and the pieces are "a 8-as (balra)", then ", a 2-es
    // (jobbra)", then " és az 1-es (fent)". A single bit has n == 1 and gets no separator; 0 gives
    // an empty string.
    all += format("%s%s %s (%s)", n == 1 ? "" : n == count ? " és " : ", ", article(1 << k),
                  with_s(1 << k).c_str(), kRegions[k]);
  }
  return all;
}

// "a 3. szakasz (az 5 közül)", "a 3. rajzolt szakasz": the articles as the numbers are read.
std::string segment_of(const Facts& f, bool capital) {
  if (f.drawn) {  // a student's own: no count of them is known
    // The string made by Article() is a temporary that lives to the end of the return statement,
    // so its c_str() stays valid while format() reads it. Storing that pointer in a variable first
    // would leave it dangling.
    return format("%s %d. rajzolt szakasz", capital ? Article(f.segment).c_str() : article(f.segment),
                  f.segment);
  }
  // Two articles are needed, one read from the segment's number and one from the total, since
  // either number may begin with a vowel when spoken.
  return format("%s %d. szakasz (%s %d közül)",
                capital ? Article(f.segment).c_str() : article(f.segment), f.segment,
                article(f.segments), f.segments);
}

// "Gyakorlás a beépített szakaszokon.", "Gyakorlás, a feladatsor száma 2718 (…)": the seed is
// said as it is typed, ungrouped.
std::string set_of(uint32_t seed) {
  // The given set is recognised before any number is printed, so its marker value never reaches
  // the learner; 1 is the built-in set, and other seeds are printed with %u.
  return seed == kGivenSet ? std::string("Gyakorlás a megadott szakaszokon.")
         : seed == 1       ? std::string("Gyakorlás a beépített szakaszokon.")
                           : format("Gyakorlás, a feladatsor száma %u (ezt mondd meg a "
                                    "tanárodnak).",
                                    seed);
}

// The Hungarian version of PracticeWords. It has no data members; its tables are constants, so one
// shared object is enough for all callers.
class Hungarian final : public PracticeWords {
 public:
  std::string intro(uint32_t seed) const override {
    // Not taken from set_of(): the sentence for a numbered set differs here, saying that the
    // segments are new. A change in the wording of the other two has to be made in both places.
    std::string set = seed == kGivenSet ? std::string("Gyakorlás a megadott szakaszokon.")
                      : seed == 1 ? std::string("Gyakorlás a beépített szakaszokon.")
                                  : format("Gyakorlás új szakaszokon, a feladatsor száma %u "
                                           "(ezt mondd meg a tanárodnak).",
                                           seed);
    return set +
           " Mielőtt egy állapot megjelenik, te mondod meg, mi következik, soronként egy "
           "válasszal; utána megjelenik az állapot a magyarázatával. Ha látni szeretnéd a "
           "választ, írd be: „mutasd” (vagy ?).";
  }

  // The question for the keyboard, which has to say what can be typed, since no buttons are
  // assumed. Long explanations are added only when q.first is set.
  std::string question(const Practice& p) const override {
    const Facts& f = p.facts();
    const Question& q = p.question();
    switch (q.ask) {
      case Ask::kCode:
        // The question on P2 is short because the one on P1 introduces the segment, the window and
        // the direction of y.
        if (q.endpoint == 2) {
          return format("Mi a P2 %s pont régiókódja?%s", pt(f.p2).c_str(),
                        q.first ? (" " + code_forms(true)).c_str() : "");
        }
        // The whole sentence is formatted first and then passed through kept(), as is done for the
        // point question below; these are the two questions here that contain relations, the
        // window's ≤ and the edge's equation.
        return kept(format(
            "%s egészében, pirossal látható: P1 %s, P2 %s. A vágóablak: %d ≤ x ≤ %d és %d ≤ y "
            "≤ %d; az y lefelé nő. Mi a P1 pont régiókódja? %s",
            segment_of(f, true).c_str(), pt(f.p1).c_str(), pt(f.p2).c_str(), f.window.left,
            f.window.right, f.window.top, f.window.bottom, code_forms(q.first).c_str()));
      case Ask::kDecision:
        return format(
            "P1 kódja %s, P2 kódja %s. Mit tesz az algoritmus a szakasszal? 1: azonnal "
            "(triviálisan) elfogadja; 2: azonnal (triviálisan) elveti; 3: vágja.",
            code_text(f.c1).c_str(), code_text(f.c2).c_str());
      case Ask::kMover: {
        // The facts describe the state after the step, where P1 has moved and the endpoints may
        // have changed places. The question is about the state before it, so points and codes come
        // from before_step(); using f.p1 would show the result.
        Before b = before_step(f);
        return format(
            "%s %d. lépése: P1 %s kódja %s, P2 %s kódja %s. Melyik végpont mozdul: P1 vagy P2?",
            segment_of(f, true).c_str(), f.step, pt(b.p1).c_str(), code_text(b.c1).c_str(),
            pt(b.p2).c_str(), code_text(b.c2).c_str());
      }
      // f.from and f.from_code belong to the moving endpoint before the move, whichever name it
      // had then. The numbers offered are the bit values 1, 2, 4, 8, not positions in a list.
      case Ask::kEdge:
        return format(
            "Melyik élre kerül %s pont (kódja %s): a felső (1), a jobb oldali (2), az alsó (4) "
            "vagy a bal oldali (8)?",
            a_pt(f.from).c_str(), code_text(f.from_code).c_str());
      case Ask::kPoint:
        return kept(format(
            "Melyik pontban metszi a szakasz %s %s élt (%s)? Írd be a pontot így: x y (vagy "
            "(x; y)).%s",
            edge_article(f.edge), edge_name(f.edge), edge_line(f).c_str(),
            q.first ? kRoundingRule : ""));
      // Asks about P1 without checking which endpoint moved: if P2 had to move, the endpoints were
      // exchanged first, so the moved one is called P1.
      case Ask::kMoved:
        return format("P1 most %s pontban van. Mi most a régiókódja?%s", a_pt(f.p1).c_str(),
                      q.first ? (" " + code_forms(true)).c_str() : "");
      // Unlike the mover question this one is asked after the step, so it reads the points and
      // codes straight from the facts.
      case Ask::kLoop:
        return format(
            "%s %d. lépése után: P1 %s kódja %s, P2 %s kódja %s. Mit tesz ezután az algoritmus? "
            "1: elfogadja a darabot; 2: elveti; 3: újabb lépés.",
            segment_of(f, true).c_str(), f.step, pt(f.p1).c_str(), code_text(f.c1).c_str(),
            pt(f.p2).c_str(), code_text(f.c2).c_str());
      case Ask::kShared:
        return format("Mely bitek közösek %s %d (%s) és %s %d (%s) kódban? Írd be őket "
                      "kódként.%s",
                      article(f.c1), f.c1, four_bits(f.c1).c_str(), article(f.c2), f.c2,
                      four_bits(f.c2).c_str(), q.first ? (" " + code_forms(true)).c_str() : "");
    }
    // The switch has no default, so compilers that warn about unhandled enum values can point out
    // a new Ask; such a value would end up here with an empty text.
    return {};
  }

  // The same questions for a panel where answers are marked, chosen or tapped, so the lists of
  // typed forms are left out. The cases run parallel to question(), and a change of content in one
  // usually belongs in the other.
  std::string panel_question(const Practice& p) const override {
    const Facts& f = p.facts();
    const Question& q = p.question();
    switch (q.ask) {
      case Ask::kCode:
        if (q.endpoint == 2) {
          return format("Mi a P2 %s pont régiókódja? Jelöld be a bitjeit (ha belül van, "
                        "egyiket se).",
                        pt(f.p2).c_str());
        }
        // Says outright that an inside point means marking nothing, because with bits to mark the
        // code 0 has no mark of its own.
        return kept(format(
            "%s egészében, pirossal látható: P1 %s, P2 %s. A vágóablak: %d ≤ x ≤ %d és %d ≤ y "
            "≤ %d; az y lefelé nő. Mi a P1 pont régiókódja? Jelöld be a bitjeit (ha belül van, "
            "egyiket se).",
            segment_of(f, true).c_str(), pt(f.p1).c_str(), pt(f.p2).c_str(), f.window.left,
            f.window.right, f.window.top, f.window.bottom));
      case Ask::kDecision:
        return format(
            "P1 kódja %s, P2 kódja %s. Mit tesz az algoritmus a szakasszal? Válassz egyet.",
            code_text(f.c1).c_str(), code_text(f.c2).c_str());
      case Ask::kMover: {
        Before b = before_step(f);
        return format(
            "%s %d. lépése: P1 %s kódja %s, P2 %s kódja %s. Melyik végpont mozdul? Válaszd ki.",
            segment_of(f, true).c_str(), f.step, pt(b.p1).c_str(), code_text(b.c1).c_str(),
            pt(b.p2).c_str(), code_text(b.c2).c_str());
      }
      case Ask::kEdge:
        return format("Melyik élre kerül %s pont (kódja %s)? Válaszd ki az élt.",
                      a_pt(f.from).c_str(), code_text(f.from_code).c_str());
      case Ask::kPoint:
        // Typing stays possible here, so the rounding rule is still added the first time.
        return kept(format(
            "Melyik pontban metszi a szakasz %s %s élt (%s)? Koppints a pontra a képen, vagy "
            "írd be.%s",
            edge_article(f.edge), edge_name(f.edge), edge_line(f).c_str(),
            q.first ? kRoundingRule : ""));
      case Ask::kMoved:
        return format("P1 most %s pontban van. Mi most a régiókódja? Jelöld be a bitjeit (ha "
                      "belül van, egyiket se).",
                      a_pt(f.p1).c_str());
      case Ask::kLoop:
        return format(
            "%s %d. lépése után: P1 %s kódja %s, P2 %s kódja %s. Mit tesz ezután az algoritmus? "
            "Válassz egyet.",
            segment_of(f, true).c_str(), f.step, pt(f.p1).c_str(), code_text(f.c1).c_str(),
            pt(f.p2).c_str(), code_text(f.c2).c_str());
      case Ask::kShared:
        // At step 0 the segment was rejected at once, and the question restates points and codes.
        // After a later step the short form at the end is used.
        if (f.step == 0) {
          // segment_of() cannot be used because the segment is the object of the sentence and
          // needs the ending of "szakaszt". The drawn form again leaves out the total.
          const std::string which =
              f.drawn ? format("%s %d. rajzolt szakaszt", Article(f.segment).c_str(), f.segment)
                      : format("%s %d. szakaszt (%s %d közül)", Article(f.segment).c_str(),
                               f.segment, article(f.segments), f.segments);
          return format(
              "%s az algoritmus azonnal elveti: P1 %s kódja %s, P2 %s kódja %s. Mely bitek "
              "közösek a két kódban? Jelöld be őket.",
              which.c_str(), pt(f.p1).c_str(), code_text(f.c1).c_str(), pt(f.p2).c_str(),
              code_text(f.c2).c_str());
        }
        return "Mely bitek közösek a két kódban? Jelöld be őket.";
    }
    return {};
  }

  // Tells which form of answer the current question takes. The cases are grouped by form rather
  // than by question, so the three that want a code share one text, and each text also offers
  // "mutasd".
  std::string expects(const Practice& p) const override {
    switch (p.question().ask) {
      case Ask::kCode:
      case Ask::kMoved:
      case Ask::kShared:
        return "Kódot írj be: a négy bitjét balra, lent, jobbra, fent sorrendben (például 1000), "
               "egy számot 0-tól 15-ig vagy a tartományok nevét (például „fent balra” vagy "
               "„egyik sem”); vagy azt, hogy „mutasd”.";
      case Ask::kDecision:
        return "Írd be: 1 (azonnal elfogadja), 2 (azonnal elveti) vagy 3 (vágja); vagy azt, hogy "
               "„mutasd”.";
      case Ask::kLoop:
        return "Írd be: 1 (elfogadja), 2 (elveti) vagy 3 (újabb lépés); vagy azt, hogy "
               "„mutasd”.";
      case Ask::kMover: return "Írd be: P1 vagy P2; vagy azt, hogy „mutasd”.";
      case Ask::kEdge:
        return "Írd be az élt: felső, jobb oldali, alsó vagy bal oldali (vagy a bitjét: 1, 2, 4, "
               "8); vagy azt, hogy „mutasd”.";
      case Ask::kPoint:
        // Coordinates start at 0, so the largest is one less than the size: a surface 640 wide
        // accepts x from 0 to 639.
        return format(
            "Írd be a felület egy pontját így: x y, ahol az x 0 és %d, az y 0 és %d között van; "
            "vagy azt, hogy „mutasd”.",
            p.width() - 1, p.height() - 1);
    }
    return {};
  }

  std::string whole_numbers() const override {
    return "Egész számokat írj be: a program a legközelebbi egészre kerekít, a felet a párosra. "
           "A pontot így írd be: x y; vagy azt, hogy „mutasd”.";
  }

  // Joins the pieces of a reply. answer() and answered() return fragments without a closing full
  // stop, which is added here, while the other parts are complete sentences.
  std::string feedback(const Facts& f, const Answer& given, const Graded& g) const override {
    switch (g.verdict) {
      case Verdict::kRight: return kept("Helyes: " + answer(f, g) + ".");
      case Verdict::kShown: return kept("A válasz: " + answer(f, g) + ".");
      case Verdict::kWrong: {
        std::string why = misconception(f, g);
        std::string bits = bits_said(given, g);
        // The order is what was answered, the likely mistake, the right and wrong bits, then the
        // rule. The first two optional parts may be empty, and each brings its own following space
        // only when present, so no double spaces arise. The correct answer itself is not stated.
        return kept("Nem egészen: a válaszod " + answered(given, g) + ". " +
                    (why.empty() ? "" : why + " ") + (bits.empty() ? "" : bits + " ") +
                    hint(f, g) + " Próbáld újra, vagy írd be: „mutasd”.");
      }
      // An answer that could not be read gets no comment on its content, only an empty string.
      case Verdict::kUnreadable: break;
    }
    return {};
  }

  std::string summary(const Score& s, uint32_t seed) const override {
    std::string set = seed == kGivenSet ? std::string("a megadott szakaszok")
                      : seed == 1       ? std::string("a beépített szakaszok")
                                        : format("a feladatsor száma %u", seed);
    // The third number is the questions minus the known ones, so the last two numbers always add
    // up to the first.
    std::string text = format("Vége a gyakorlásnak (%s): %d kérdés, %d helyes válasz, %d "
                              "megmutatva.\n",
                              set.c_str(), s.questions(), s.known(), s.questions() - s.known());
    std::string wrong, praised, shown;
    bool all_praised = true;
    for (int k = 0; k < kKinds; ++k) {
      const Tally& t = s.kinds[static_cast<size_t>(k)];
      text += format("%s: %d elsőre helyes, %d súgás után helyes, %d megmutatva.\n",
                     kKindNames[k], t.first, t.after_hint, t.shown);
      // Every question of a kind is counted as right at once, right after a hint, or shown. Wrong
      // attempts are left out, since several can belong to one question.
      const int asked = t.first + t.after_hint + t.shown;
      if (t.wrong > 0) {
        wrong += format("%s%s (%d rossz válasz)", wrong.empty() ? "" : ", ", kKindsLower[k],
                        t.wrong);
      }
      // Praise is for answers given right at once; a shown answer is one not known yet.
      if (asked > 0 && t.first == asked) {
        // A kind earns praise only if all its questions were right at once. A kind that was not
        // asked at all neither earns praise nor clears all_praised.
        praised += format("%s%s", praised.empty() ? "" : ", ", kKindsLower[k]);
      } else if (asked > 0) {
        all_praised = false;
      }
      // Strictly more than half, in whole numbers: 2 shown of 3 gives 4 > 3 and is listed, 2 of 4
      // gives 4 > 4 and is not.
      if (asked > 0 && 2 * t.shown > asked) {
        shown += format("%s%s", shown.empty() ? "" : ", ", kKindsLower[k]);
      }
    }
    // all_praised is still true when nothing was asked, so praised must be checked as well;
    // otherwise an empty practice would be called perfect.
    if (all_praised && !praised.empty()) return text + "Minden elsőre helyes: szép munka.";
    if (!wrong.empty()) text += "Hibák: " + wrong + ".\n";
    if (!praised.empty()) text += "Végig elsőre helyes: " + praised + ".\n";
    std::string look;
    for (int m = 1; m < kMisconceptions; ++m) {
      int n = s.misconceptions[static_cast<size_t>(m)];
      // A mistake made once is not listed for revision, only one that was repeated.
      if (n < 2) continue;
      look += format("%s%s (%d alkalommal)", look.empty() ? "" : ", ", kMistakes[m], n);
    }
    if (!shown.empty()) {
      // A semicolon separates this from the list of mistakes, whose items are already divided by
      // commas.
      look += format("%s%s: többnyire megmutatva, nem megválaszolva", look.empty() ? "" : "; ",
                     shown.c_str());
    }
    if (!look.empty()) text += "Átnézendő: " + look + ".\n";
    if (s.known() == 0 && s.questions() > 0) {
      text += "Még egy kérdésre sem adtál helyes választ.\n";
    }
    // Each piece added on the way here ends with a newline and the headline is always there, so
    // the last character is a newline that can be dropped. A new line of text above must end in
    // one too, or a letter would be lost. The early return for a perfect result does not pass
    // here.
    text.pop_back();
    return text;
  }

  // After an answer the line names the set first and then asks for a key, with other words at the
  // last state. While a question is open the keys come first and the set last, and the point
  // question also mentions clicking and the arrow keys.
  std::string window_line(uint32_t seed, const Practice& p, bool answered) const override {
    const std::string set = set_of(seed);
    if (answered) {
      return set + (is_last(p.facts())
                        ? " Látható az utolsó állapot a magyarázatával: a befejezéshez nyomj meg "
                          "egy billentyűt."
                        : " Látható az állapot a magyarázatával: a következőhöz nyomj meg egy "
                          "billentyűt.");
    }
    if (p.question().ask == Ask::kPoint) {
      return "Kattints a pontra a képen (a nyílbillentyűk egy képponttal mozdítják), vagy írd "
             "be: az Enter válaszol, a Backspace javít, a ? megmutatja a választ. " + set;
    }
    return "Az Enter válaszol, a Backspace javít, a ? megmutatja a választ. " + set;
  }

  std::string typed(const std::string& text) const override {
    return "A válaszod: " + text + "_";
  }

  // What a student may type: the words shown, and their forms without accents; the edges' short
  // names too, as a student says them ("a jobb").
  const Keywords& keywords() const override {
    // Filled by position, so the lists must follow the order of the fields in Keywords. "Lépés"
    // and "újabb" share kClipped with "vágja" because a further step is the same decision as
    // clipping. "Sem" maps to 0 and "egyik" is in the last list, which covers the "egyik sem"
    // offered by expects(). A new accented word needs its plain form beside it.
    static const Keywords k{
        {"mutasd", "mutasd meg"},
        {{"lépés", kClipped}, {"lepes", kClipped}, {"újabb", kClipped}, {"ujabb", kClipped},
         {"elfogad", kAccepted}, {"elfogadja", kAccepted}, {"elfogadva", kAccepted},
         {"elvet", kRejected}, {"elveti", kRejected}, {"elvetve", kRejected},
         {"vág", kClipped}, {"vágja", kClipped}, {"vágás", kClipped},
         {"vag", kClipped}, {"vagja", kClipped}, {"vagas", kClipped}},
        {{"felső", kTop}, {"felso", kTop}, {"jobb oldali", kRight}, {"jobb", kRight},
         {"alsó", kBottom}, {"also", kBottom}, {"bal oldali", kLeft}, {"bal", kLeft}},
        {{"fent", kTop}, {"fölött", kTop}, {"felett", kTop}, {"jobbra", kRight},
         {"lent", kBottom}, {"alatt", kBottom}, {"balra", kLeft}, {"bent", 0}, {"belül", 0},
         {"belul", 0}, {"nincs", 0}, {"semmi", 0}, {"sem", 0}},
        {"és", "es"},
        {"a", "az", "egy", "újabb", "ujabb", "él", "élre", "el", "elre", "egyik", "még", "meg", "darabot", "szakaszt",
         "pont", "végpont", "mozdul", "kód", "bit", "bitek", "azonnal"},
    };
    return k;
  }

  const PracticeLabels& labels() const override {
    // Also filled by position. The choices keep the numbering of question(): accept, reject, then
    // clip or step again, and the regions and edges run through the bits 1, 2, 4, 8. Reordering a
    // list would put a label on another answer.
    static const PracticeLabels k{
        "Gyakorlás",
        {"fent (1)", "jobbra (2)", "lent (4)", "balra (8)"},
        {"azonnal elfogadja", "azonnal elveti", "vágja"},
        {"elfogadja a darabot", "elveti a darabot", "újabb lépés"},
        {"P1", "P2"},
        {"felső (1)", "jobb oldali (2)", "alsó (4)", "bal oldali (8)"},
        "x",
        "y",
        "Koppints vagy kattints a pontra a képen (a − és a + egy képponttal mozdítja), vagy írd "
        "be:",
        "egy képponttal kevesebb",
        "egy képponttal több",
        "Válasz",
        "mutasd",
        "Tovább",
        "Gyakorlás: válaszolj a kérdésre; a következő állapot a válasz után látható.",
        "Megválaszolva: látható az állapot a magyarázatával. A következőhöz nyomj meg egy "
        "billentyűt, koppints a képre, vagy nyomd meg a „Tovább” gombot.",
        "Eredmények mentése",
    };
    return k;
  }

  const char* kind_name(Kind kind) const override {
    // Relies on the enum counting from 0 in the order of the table; there is no range check.
    return kKindNames[static_cast<size_t>(kind)];
  }
  const char* mistake(Misconception m) const override {
    return kMistakes[static_cast<size_t>(m)];
  }

  std::string set_name(uint32_t seed) const override { return set_of(seed); }

  // Describes the picture in words, and so must match the state on view: the whole segment for the
  // first two kinds of question, the state before the step during a step, and the state after it
  // otherwise.
  std::string picture(const Practice& p) const override {
    const Facts& f = p.facts();
    if (p.question().ask == Ask::kCode || p.question().ask == Ask::kDecision) {
      return format("a bemutató, gyakorlás: %s egészében, P1 %s, P2 %s",
                    segment_of(f, false).c_str(), pt(f.p1).c_str(), pt(f.p2).c_str());
    }
    if (f.stage == Stage::kStep) {
      // f.p1 already holds the crossing that the point question asks for, so naming it here would
      // give the answer away.
      Before b = before_step(f);
      return format("a bemutató, gyakorlás: %s %s %d. lépés előtt, P1 %s, P2 %s",
                    segment_of(f, false).c_str(), article(f.step), f.step, pt(b.p1).c_str(),
                    pt(b.p2).c_str());
    }
    return format("a bemutató, gyakorlás: %s %d lépés után, P1 %s, P2 %s",
                  segment_of(f, false).c_str(), f.step, pt(f.p1).c_str(), pt(f.p2).c_str());
  }

  std::string bad_setting(const std::string& got) const override {
    // 1 is named apart because it selects the built-in segments; numbered sets begin at 2. The
    // limit is printed grouped for reading, while a set's own number is printed ungrouped
    // elsewhere.
    return format("A ?practice= értéke 1 (a beépített szakaszok) vagy egy feladatsor száma lehet "
                  "2 és %s között (a kapott érték: „%s”): a futás gyakorlás nélkül folytatódik",
                  hungarian::grouped(999999999).c_str(), got.c_str());
  }

 private:
  // What was answered, as the question's form says it.
  static std::string answered(const Answer& given, const Graded& g) {
    // Choices are numbered from 1, hence the n - 1 below. A number outside 1 to 3 is printed as it
    // is instead of reading past the table.
    static const char* const kChoices[] = {"1 (azonnal elfogadja)", "2 (azonnal elveti)",
                                           "3 (vágja)"};
    static const char* const kLoop[] = {"1 (elfogadja)", "2 (elveti)", "3 (újabb lépés)"};
    const int n = given.number;
    switch (g.question.ask) {
      case Ask::kCode:
      case Ask::kMoved:
      case Ask::kShared: return code_text(static_cast<uint8_t>(n));
      case Ask::kDecision: return n >= 1 && n <= 3 ? kChoices[n - 1] : format("%d", n);
      case Ask::kLoop: return n >= 1 && n <= 3 ? kLoop[n - 1] : format("%d", n);
      case Ask::kMover: return format("P%d", n);
      // For an edge the number is the bit value, so 4 gives "az alsó él".
      case Ask::kEdge: return format("%s %s él", edge_article(n), edge_name(n));
      case Ask::kPoint: return pt(given.point);
    }
    return {};
  }

  // Which bits of a wrong code are right and which are not.
  static std::string bits_said(const Answer& given, const Graded& g) {
    const Ask ask = g.question.ask;
    if (ask != Ask::kCode && ask != Ask::kMoved && ask != Ask::kShared) return {};
    // XOR leaves a 1 where the two codes differ. With 9 (1001) expected and 5 (0101) given it is
    // 12, so the bits 8 and 4 are wrong and the remaining 3, bits 2 and 1, are right. A bit that
    // is correctly 0 counts as right too.
    const auto wrong = static_cast<uint8_t>((given.number ^ g.expected.number) & 15);
    // The complement is computed as an int with all its high bits set, so the mask is needed to
    // keep only the four code bits.
    const auto right = static_cast<uint8_t>(~wrong & 15);
    // If every bit is wrong, such as 6 for 9, bits_named() would return an empty string and leave
    // a hole in the sentence below.
    if (right == 0) return "A négy bit közül egyik sem helyes.";
    return format("A négy bit közül %s helyes, %s hibás.", bits_named(right).c_str(),
                  bits_named(wrong).c_str());
  }

  // How far a point answered is from the right one, in surface pixels.
  static std::string off_by(const Facts& f, const Graded& g) {
    // Differences are answer minus correct point, and f.p1 is the correct one because the facts
    // show the state after the step. An answer (95; 328) for (91; 330) gives 4 to the right and,
    // as y grows downwards, 2 up.
    const int dx = g.given.point.x - f.p1.x, dy = g.given.point.y - f.p1.y;
    std::string across = dx == 0 ? "" : format("%d képponttal %s", dx < 0 ? -dx : dx,
                                               dx < 0 ? "balra" : "jobbra");
    std::string along = dy == 0 ? "" : format("%d képponttal %s", dy < 0 ? -dy : dy,
                                              dy < 0 ? "feljebb" : "lejjebb");
    if (across.empty() && along.empty()) return {};
    // "és" appears only when both directions are off. The text ends with a space because hint()
    // puts it directly before its own sentence.
    return "A pontod a helyestől " + across + (across.empty() || along.empty() ? "" : " és ") +
           along + " van. ";
  }

  // The correct answer with its reason, as a fragment that feedback() places after "Helyes: " or
  // "A válasz: " and closes with a full stop. It is built from the facts, not from what the
  // learner entered.
  static std::string answer(const Facts& f, const Graded& g) {
    switch (g.question.ask) {
      case Ask::kCode: {
        bool one = g.question.endpoint == 1;
        uint8_t c = one ? f.c1 : f.c2;
        return format("P%d %s kódja %s, %s van", one ? 1 : 2, pt(one ? f.p1 : f.p2).c_str(),
                      code_text(c).c_str(), where(c).c_str());
      }
      case Ask::kDecision:
        // The decision is worked out again from the two codes, so the reason given always agrees
        // with the codes quoted in it.
        switch (decision(f.c1, f.c2)) {
          case kAccepted: return "mindkét kód 0, ezért az algoritmus azonnal elfogadja a szakaszt";
          case kRejected:
            // Which bits they share is the next question's.
            return "a kódok bitenkénti ÉS kapcsolata nem 0: van közös külső tartományuk, ezért "
                   "az algoritmus azonnal elveti a szakaszt";
          case kClipped:
            return format(
                "nem mindkét kód 0, és a kódoknak nincs közös bitjük (%d ÉS %d = 0), ezért az "
                "algoritmus vágja a szakaszt",
                f.c1, f.c2);
        }
        break;
      case Ask::kMover:
        // With P1 inside, the endpoint to move is P2, but the step exchanges them first. The reply
        // uses the old name, as the question did, and explains why the later questions speak of
        // P1.
        if (f.swapped) {
          return format(
              "P2 %s mozdul: P1 belül van, ezért a végpontok előbb helyet cserélnek, és ettől "
              "kezdve a mozgó végpont neve P1",
              pt(f.from).c_str());
        }
        return format("P1 %s mozdul, mert kívül van", pt(f.from).c_str());
      case Ask::kEdge:
        // f.edge is the lowest set bit of the code and serves as both number and edge: code 9
        // (1001) has lowest bit 1, so the point goes to the top edge.
        return format("%s %s kód legalacsonyabb bitje %s %s, ezért %s %s élre kerül",
                      article(f.from_code), with_s(f.from_code).c_str(), article(f.edge),
                      with_s(f.edge).c_str(), edge_article(f.edge), edge_name(f.edge));
      case Ask::kPoint: {
        bool across = f.edge == kTop || f.edge == kBottom;  // the crossing's coordinate is x
        // Only the coordinate that was solved for can need rounding; the other one is the edge's
        // own. For a top or bottom edge that is x, otherwise y.
        int rounded = across ? f.p1.x : f.p1.y;
        std::string value = text::decimal(f.crossing, ",");
        // An exact value is shown with an equals sign and no rounding. A half is exact as well but
        // must say which way it goes, to the even number: 90,5 becomes 90 and 91,5 becomes 92.
        // Anything else is marked as approximate.
        std::string rounding =
            f.rounding == Rounding::kWhole ? "= " + value
            : f.rounding == Rounding::kHalfway
                ? format("= %s, pontosan két egész szám között: a párosra kerekítve %d",
                         value.c_str(), rounded)
                : format("≈ %s, kerekítve %d", value.c_str(), rounded);
        return format("P1 %s pontba kerül: %s %s", a_pt(f.p1).c_str(), crossing(f).c_str(),
                      rounding.c_str());
      }
      case Ask::kMoved:
        return format("P1 %s kódja %s, %s van", pt(f.p1).c_str(), code_text(f.c1).c_str(),
                      where(f.c1).c_str());
      case Ask::kLoop:
        switch (decision(f.c1, f.c2)) {
          case kAccepted:
            return "mindkét kód 0, ezért a ciklus véget ér: az algoritmus elfogadja a darabot, és "
                   "fehérrel rajzolja ki";
          case kRejected:
            return "a kódok bitenkénti ÉS kapcsolata nem 0: van közös külső tartományuk, ezért a "
                   "ciklus véget ér, és az algoritmus elveti a darabot";
          case kClipped:
            return format(
                "nem mindkét kód 0, és a kódoknak nincs közös bitjük (%d ÉS %d = 0), ezért a "
                "ciklus folytatódik: újabb lépés jön",
                f.c1, f.c2);
        }
        break;
      case Ask::kShared:
        // The calculation is written out before the bits are named: 9 and 8 give 8, which is the
        // left bit.
        return format("%d ÉS %d = %d: %s", f.c1, f.c2, f.c1 & f.c2,
                      bits_text(f.c1 & f.c2).c_str());
    }
    return {};
  }

  // Explains the particular mistake recognised by the grading, or returns an empty string, which
  // feedback() leaves out. It is a full sentence, as hint() follows it.
  static std::string misconception(const Facts& f, const Graded& g) {
    switch (g.misconception) {
      case Misconception::kNone: break;
      case Misconception::kAboveBelow:
        // The comparisons are strict, since a point lying on an edge counts as inside, as hint()
        // says too.
        return format(
            "Itt a fent és a lent fel van cserélve: az y lefelé nő, így az ablak felett y < %d "
            "(az 1-es bit), alatta y > %d (a 4-es bit).",
            f.window.top, f.window.bottom);
      case Misconception::kOrForAnd:
        // The same mistake needs two texts. For the shared bits the learner gave the OR as the
        // answer; for a decision the OR was only the mistaken test behind it.
        if (g.question.ask == Ask::kShared) {
          return format(
              "Ez a két kód bitenkénti VAGY kapcsolata (%d VAGY %d); közösek csak a mindkét "
              "kódban 1-es bitek: %d ÉS %d.",
              f.c1, f.c2, f.c1, f.c2);
        }
        // The "= 0" is fixed text, so this branch is right only for codes without a common bit,
        // such as 1 and 2, where OR gives 3 and AND gives 0.
        return format(
            "Ez a kódok bitenkénti VAGY kapcsolata lenne (%d VAGY %d = %d), a vizsgálat viszont "
            "az ÉS kapcsolatot használja: %d ÉS %d = 0, tehát nincs közös külső tartomány.",
            f.c1, f.c2, f.c1 | f.c2, f.c1, f.c2);
      case Misconception::kInsideMoved:
        return "Az a végpont az ablakon belül van (kódja 0), és a belső végpont sosem mozdul.";
      case Misconception::kHighestBit:
        return format(
            "Ez %s %s kód legmagasabb helyi értékű 1-es bitje; az algoritmus a legalacsonyabb "
            "helyi értékűvel kezd (1, aztán 2, 4, 8).",
            article(f.from_code), with_s(f.from_code).c_str());
      case Misconception::kRounding:
        // Names both sources of a one-pixel difference: the rule for halves, and starting from the
        // original endpoints. crossing() uses the current ones, which earlier steps may already
        // have rounded.
        return "Ez egy képponttal eltér: a program a metszéspontot a legközelebbi képpontra "
               "kerekíti (a felet a párosra), és a végpontok mostani helyzetéből számolja, nem a "
               "szakasz eredeti végpontjaiból.";
      case Misconception::kLeftRight:
        return format(
            "Itt a jobbra és a balra fel van cserélve: a 2-es bit (jobbra) azt jelenti, hogy "
            "x > %d (a jobb oldali él), a 8-as bit (balra) azt, hogy x < %d (a bal oldali él).",
            f.window.right, f.window.left);
      case Misconception::kBitOrder:
        return "Ezek a helyes bitek, de fordított sorrendben: a négy bitet így írjuk: balra, lent, "
               "jobbra, fent (8 4 2 1), tehát balra: 1000, fent: 0001.";
      case Misconception::kAcceptReject:
        return "Az elfogadás és az elvetés fordítva van: elfogadja, ha mindkét kód 0; elveti, ha "
               "a kódok bitenkénti ÉS kapcsolata nem 0.";
      case Misconception::kClippedAtOnce:
        // "Nem 0" is fixed text as well, so this mistake must be reported only when the codes do
        // share a bit.
        return format(
            "Itt nincs mit vágni: %d ÉS %d nem 0, tehát mindkét végpont ugyanannak az élnek a "
            "túlsó oldalán van.",
            f.c1, f.c2);
      case Misconception::kSharedNone:
        return "A 0 azt jelentené, hogy nincs közös bit, de ezeket a kódokat egy közös bitjük "
               "miatt veti el az algoritmus: olyan bit, amely mindkét kódban 1-es.";
    }
    return {};
  }

  // Gives the rule that leads to the answer, with the window's numbers but without the answer. It
  // has a text for each Ask, so a wrong answer is given help even when no known mistake was
  // recognised.
  static std::string hint(const Facts& f, const Graded& g) {
    const Window& w = f.window;
    switch (g.question.ask) {
      case Ask::kCode:
      case Ask::kMoved:
        // The arguments follow the bits 1, 2, 4, 8, that is top, right, bottom, left, and must
        // keep that order to match the sentence.
        return format(
            "Vesd össze a pontot az ablakkal: 1-es bit, ha y < %d (fent), 2-es, ha x > %d "
            "(jobbra), 4-es, ha y > %d (lent), 8-as, ha x < %d (balra); az élen lévő pont belül "
            "van.",
            w.top, w.right, w.bottom, w.left);
      case Ask::kDecision:
        return "Ha mindkét kód 0, azonnal elfogadja. Ha a kódok bitenkénti ÉS kapcsolata nem 0 "
               "(van közös külső tartomány), azonnal elveti. Különben vágja.";
      case Ask::kMover:
        return "A kívül lévő végpont mozdul: P1, hacsak P1 nincs belül (kódja 0); akkor a "
               "végpontok helyet cserélnek, és a másik mozdul.";
      case Ask::kEdge:
        return "Az élt a mozgó végpont kódjának legalacsonyabb helyi értékű 1-es bitje adja: 1 "
               "felső, 2 jobb oldali, 4 alsó, 8 bal oldali.";
      case Ask::kPoint:
        // The most detailed hint: how far off the point was, if at all, then the edge, the two
        // points of the line and the formula with its numbers. Only the calculation and the
        // rounding are left to the learner.
        return format(
            "%sP1 %s %s élre kerül (%s), oda, ahol %s és %s ponton átmenő egyenes metszi: %s, a "
            "legközelebbi képpontra kerekítve.",
            off_by(f, g).c_str(), edge_article(f.edge), edge_name(f.edge), edge_line(f).c_str(), a_pt(f.from).c_str(),
            a_pt(f.p2).c_str(), crossing(f).c_str());
      case Ask::kLoop:
        return "Ha mindkét kód 0, elfogadja a darabot. Ha a kódok bitenkénti ÉS kapcsolata nem 0, "
               "elveti. Különben újabb lépés jön.";
      case Ask::kShared:
        return "A közös biteket a kódok bitenkénti ÉS kapcsolata adja: azok a bitek, amelyek "
               "mindkét kódban 1-esek.";
    }
    return {};
  }
};

}  // namespace

const PracticeWords& hungarian_practice() {
  // Made at the first call and kept until the program ends, so callers may hold on to the
  // reference. Since C++11 this initialisation happens once even if several threads call at the
  // same time.
  static const Hungarian words;
  return words;
}

}  // namespace lesson
