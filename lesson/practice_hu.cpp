// practice_hu.cpp - practice in Hungarian: each sentence whole, the article a/az and the suffix
// of a number chosen by how the number is read (hungarian.h), points written "(91; 330)".
#include <cctype>
#include <string>

#include "hungarian.h"
#include "practice_words.h"
#include "text.h"

namespace lesson {
namespace {

const char* article(int n) { return hungarian::article(n); }
std::string Article(int n) { return hungarian::article(n, true); }
std::string with_s(int n) { return hungarian::with_suffix(n); }

std::string pt(Point p) { return format("(%d; %d)", p.x, p.y); }
// "a (91; 330) pont": the article as the first number is read.
std::string a_pt(Point p) { return format("%s %s", article(p.x), pt(p).c_str()); }
std::string code_text(uint8_t c) { return format("%d (%s)", c, four_bits(c).c_str()); }

// The edges as adjectives, with their article: "a felső él", "az alsó él".
const char* edge_name(int bit) {
  switch (bit) {
    case kTop: return "felső";
    case kRight: return "jobb";
    case kBottom: return "alsó";
    default: return "bal";
  }
}
const char* edge_article(int bit) { return bit == kBottom ? "az" : "a"; }

std::string where(uint8_t c) {
  const char* vertical = (c & kTop) ? "fent" : (c & kBottom) ? "lent" : nullptr;
  const char* across = (c & kLeft) ? "balra" : (c & kRight) ? "jobbra" : nullptr;
  if (vertical && across) return format("az ablaktól %s %s", across, vertical);
  if (c & kTop) return "az ablak fölött";
  if (c & kBottom) return "az ablak alatt";
  if (across) return format("az ablaktól %s", across);
  return "az ablakon belül";
}

// "az 1-es bit (fent)", "az 1-es és a 8-as bit (fent, balra)".
std::string bits_text(uint8_t c) {
  static const char* const kRegion[] = {"fent", "jobbra", "lent", "balra"};
  std::string numbers, names;
  int n = 0;
  for (int k = 0; k < 4; ++k) {
    if (!(c & (1 << k))) continue;
    numbers += format("%s%s %s", n ? " és " : "", article(1 << k), with_s(1 << k).c_str());
    names += format("%s%s", n ? ", " : "", kRegion[k]);
    ++n;
  }
  if (n == 0) return "egy bit sem";
  return format("%s bit (%s)", numbers.c_str(), names.c_str());
}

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

std::string edge_line(const Facts& f) {
  switch (f.edge) {
    case kTop: return format("y = %d", f.window.top);
    case kBottom: return format("y = %d", f.window.bottom);
    case kLeft: return format("x = %d", f.window.left);
    default: return format("x = %d", f.window.right);
  }
}

const char* const kKindNames[kKinds] = {"Kódok", "Döntések", "Élek", "Pontok"};
const char* const kKindsLower[kKinds] = {"kódok", "döntések", "élek", "pontok"};
const char* const kMistakes[kMisconceptions] = {
    "", "fent és lent felcserélve", "a kódok VAGY-a ott, ahol a próba ÉS-t vesz",
    "a belső végpont mozdítva", "a legnagyobb bit a legkisebb helyett",
    "a pont a kerekítés miatt eltér"};

// "a 3. szakasz (az 5 közül)": the articles as the numbers are read.
std::string segment_of(const Facts& f, bool capital) {
  return format("%s %d. szakasz (%s %d közül)",
                capital ? Article(f.segment).c_str() : article(f.segment), f.segment,
                article(f.segments), f.segments);
}

class Hungarian final : public PracticeWords {
 public:
  std::string intro(uint32_t seed) const override {
    std::string set = seed == 1 ? std::string("Gyakorlás a beépített szakaszokon.")
                                : format("Gyakorlás új szakaszokon, a feladatsor száma %u (ezt "
                                         "mondd meg a tanárodnak).",
                                         seed);
    return set +
           " Minden lépés előtt te mondod meg, mi következik, soronként egy válasszal; utána "
           "jön a lépés a magyarázatával. A „mutasd” (vagy ?) megmutatja a választ.";
  }

  std::string question(const Practice& p) const override {
    const Facts& f = p.facts();
    const Question& q = p.question();
    switch (q.ask) {
      case Ask::kCode:
        if (q.endpoint == 2) {
          return format("Mi a P2 %s pont régiókódja?", pt(f.p2).c_str());
        }
        return format(
            "%s egészében, pirossal kirajzolva: P1 %s, P2 %s. Az ablak: %d ≤ x ≤ %d, %d ≤ y "
            "≤ %d, és az y lefelé nő. Mi a P1 pont régiókódja? Írj egy számot 0-tól 15-ig, a "
            "négy bitjét (például 0000) vagy a tartományait (fent 1, jobbra 2, lent 4, balra 8; "
            "bent 0).",
            segment_of(f, true).c_str(), pt(f.p1).c_str(), pt(f.p2).c_str(), f.window.left,
            f.window.right, f.window.top, f.window.bottom);
      case Ask::kDecision:
        return format(
            "P1 kódja %s, P2 kódja %s. Mit tesz az algoritmus: 1 (azonnal elfogadja a "
            "szakaszt), 2 (azonnal elveti) vagy 3 (vágja)?",
            code_text(f.c1).c_str(), code_text(f.c2).c_str());
      case Ask::kMover: {
        Before b = before_step(f);
        return format(
            "%s %d. lépése: P1 %s kódja %s, P2 %s kódja %s. Melyik végpont mozdul: P1 vagy P2?",
            segment_of(f, true).c_str(), f.step, pt(b.p1).c_str(), code_text(b.c1).c_str(),
            pt(b.p2).c_str(), code_text(b.c2).c_str());
      }
      case Ask::kEdge:
        return format(
            "Melyik élre kerül %s pont (kódja %s): felső (1), jobb (2), alsó (4) vagy bal (8)?",
            a_pt(f.from).c_str(), code_text(f.from_code).c_str());
      case Ask::kPoint:
        return format("Hová kerül %s %s élen (%s)? Írd be a pontot így: x y (vagy (x; y)).",
                      edge_article(f.edge), edge_name(f.edge), edge_line(f).c_str());
      case Ask::kEnd:
        return format(
            "%s %d lépés után: P1 %s kódja %s, P2 %s kódja %s. Elfogadja (1) vagy elveti (2) "
            "most az algoritmus a darabot?",
            segment_of(f, true).c_str(), f.step, pt(f.p1).c_str(), code_text(f.c1).c_str(),
            pt(f.p2).c_str(), code_text(f.c2).c_str());
      case Ask::kShared:
        if (f.step == 0) {
          return format(
              "%s szakaszt az algoritmus azonnal elveti: P1 %s kódja %s, P2 %s kódja %s. Melyik "
              "bitjük közös? Írj egy kódot (fent 1, jobbra 2, lent 4, balra 8).",
              format("%s %d.", Article(f.segment).c_str(), f.segment).c_str(), pt(f.p1).c_str(),
              code_text(f.c1).c_str(), pt(f.p2).c_str(), code_text(f.c2).c_str());
        }
        return "Melyik bitjük közös? Írj egy kódot (fent 1, jobbra 2, lent 4, balra 8).";
    }
    return {};
  }

  std::string panel_question(const Practice& p) const override {
    const Facts& f = p.facts();
    const Question& q = p.question();
    switch (q.ask) {
      case Ask::kCode:
        if (q.endpoint == 2) {
          return format("Mi a P2 %s pont régiókódja? Jelöld be a bitjeit (ha bent van, egyiket "
                        "se).",
                        pt(f.p2).c_str());
        }
        return format(
            "%s egészében, pirossal kirajzolva: P1 %s, P2 %s. Az ablak: %d ≤ x ≤ %d, %d ≤ y "
            "≤ %d, és az y lefelé nő. Mi a P1 pont régiókódja? Jelöld be a bitjeit (ha bent van, "
            "egyiket se).",
            segment_of(f, true).c_str(), pt(f.p1).c_str(), pt(f.p2).c_str(), f.window.left,
            f.window.right, f.window.top, f.window.bottom);
      case Ask::kDecision:
        return format("P1 kódja %s, P2 kódja %s. Mit tesz az algoritmus? Válassz egyet.",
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
        return format("Hová kerül %s %s élen (%s)? Koppints a pontra a képen, vagy írd be.",
                      edge_article(f.edge), edge_name(f.edge), edge_line(f).c_str());
      case Ask::kEnd:
        return format(
            "%s %d lépés után: P1 %s kódja %s, P2 %s kódja %s. Elfogadja vagy elveti most az "
            "algoritmus a darabot? Válassz egyet.",
            segment_of(f, true).c_str(), f.step, pt(f.p1).c_str(), code_text(f.c1).c_str(),
            pt(f.p2).c_str(), code_text(f.c2).c_str());
      case Ask::kShared:
        if (f.step == 0) {
          return format(
              "%s szakaszt az algoritmus azonnal elveti: P1 %s kódja %s, P2 %s kódja %s. Melyik "
              "bitjük közös? Jelöld be őket.",
              format("%s %d.", Article(f.segment).c_str(), f.segment).c_str(), pt(f.p1).c_str(),
              code_text(f.c1).c_str(), pt(f.p2).c_str(), code_text(f.c2).c_str());
        }
        return "Melyik bitjük közös? Jelöld be őket.";
    }
    return {};
  }

  std::string expects(const Practice& p) const override {
    switch (p.question().ask) {
      case Ask::kCode:
      case Ask::kShared:
        return "Kódot írj: egy számot 0-tól 15-ig, a négy bitjét (például 1000) vagy a "
               "tartományait (például „fent balra”); vagy azt, hogy „mutasd”.";
      case Ask::kDecision:
        return "Írd be: 1 (azonnal elfogadja), 2 (azonnal elveti) vagy 3 (vágja); vagy azt, hogy "
               "„mutasd”.";
      case Ask::kEnd: return "Írd be: 1 (elfogadja) vagy 2 (elveti); vagy azt, hogy „mutasd”.";
      case Ask::kMover: return "Írd be: P1 vagy P2; vagy azt, hogy „mutasd”.";
      case Ask::kEdge:
        return "Írj egy élt: felső, jobb, alsó vagy bal (vagy a bitjét: 1, 2, 4, 8); vagy azt, "
               "hogy „mutasd”.";
      case Ask::kPoint:
        return format(
            "Írj egy pontot a felületről így: x y, az x 0 és %d, az y 0 és %d között; vagy azt, "
            "hogy „mutasd”.",
            p.width() - 1, p.height() - 1);
    }
    return {};
  }

  std::string feedback(const Facts& f, const Answer&, const Graded& g) const override {
    switch (g.verdict) {
      case Verdict::kRight: return "Helyes: " + answer(f, g) + ".";
      case Verdict::kShown: return "A válasz: " + answer(f, g) + ".";
      case Verdict::kWrong: {
        std::string why = misconception(f, g);
        return "Nem egészen. " + (why.empty() ? "" : why + " ") + hint(f, g) +
               " Próbáld újra, vagy írd be: „mutasd”.";
      }
      case Verdict::kUnreadable: break;
    }
    return {};
  }

  std::string summary(const Score& s, uint32_t seed) const override {
    std::string set = seed == 1 ? std::string("a beépített szakaszok")
                                : format("a feladatsor száma %u", seed);
    std::string text = format("Vége a gyakorlásnak (%s): %d kérdés.\n", set.c_str(),
                              s.questions());
    std::string wrong;
    for (int k = 0; k < kKinds; ++k) {
      const Tally& t = s.kinds[static_cast<size_t>(k)];
      text += format("%s: %d elsőre helyes, %d tipp után helyes, %d megmutatva.\n", kKindNames[k],
                     t.first, t.after_hint, t.shown);
      if (t.wrong > 0) {
        wrong += format("%s%s (%d rossz válasz)", wrong.empty() ? "" : ", ", kKindsLower[k],
                        t.wrong);
      }
    }
    if (wrong.empty()) return text + "Nem volt rossz válasz: szép munka.";
    text += "Hibák: " + wrong + ".";
    std::string seen;
    for (int m = 1; m < kMisconceptions; ++m) {
      int n = s.misconceptions[static_cast<size_t>(m)];
      if (n == 0) continue;
      seen += format("%s%s (%d alkalommal)", seen.empty() ? "" : ", ", kMistakes[m], n);
    }
    if (!seen.empty()) text += "\nÁtnézendő tévedések: " + seen + ".";
    return text;
  }

  std::string window_line(uint32_t seed, const Practice& p, bool answered) const override {
    std::string set = seed == 1 ? std::string("Gyakorlás a beépített szakaszokon.")
                                : format("Gyakorlás, a feladatsor száma %u (ezt mondd meg a "
                                         "tanárodnak).",
                                         seed);
    if (answered) {
      return set + (is_last(p.facts())
                        ? " Látszik az utolsó állapot a magyarázatával: egy billentyű "
                          "befejezi."
                        : " Látszik az állapot a magyarázatával: egy billentyűre jön a "
                          "következő.");
    }
    if (p.question().ask == Ask::kPoint) {
      return "Kattints a pontra a képen, vagy írd be: az Enter válaszol, a Backspace javít, a ? "
             "megmutatja a választ. " + set;
    }
    return "Az Enter válaszol, a Backspace javít, a ? megmutatja a választ. " + set;
  }

  std::string typed(const std::string& text) const override {
    return "A válaszod: " + text + "_";
  }

  const Keywords& keywords() const override {
    static const Keywords k{
        {"mutasd", "mutasd meg"},
        {{"elfogad", kAccepted}, {"elfogadja", kAccepted}, {"elfogadva", kAccepted},
         {"elvet", kRejected}, {"elveti", kRejected}, {"elvetve", kRejected},
         {"vág", kClipped}, {"vágja", kClipped}, {"vágás", kClipped},
         {"vag", kClipped}, {"vagja", kClipped}, {"vagas", kClipped}},
        {{"felső", kTop}, {"felso", kTop}, {"jobb", kRight}, {"alsó", kBottom},
         {"also", kBottom}, {"bal", kLeft}},
        {{"fent", kTop}, {"fölött", kTop}, {"felett", kTop}, {"jobbra", kRight},
         {"lent", kBottom}, {"alatt", kBottom}, {"balra", kLeft}, {"bent", 0}, {"belül", 0},
         {"belul", 0}},
        {"és", "es"},
    };
    return k;
  }

  const PracticeLabels& labels() const override {
    static const PracticeLabels k{
        "Gyakorlás",
        {"fent (1)", "jobbra (2)", "lent (4)", "balra (8)"},
        {"azonnal elfogadja", "azonnal elveti", "vágja"},
        {"elfogadja", "elveti"},
        {"P1", "P2"},
        {"felső (1)", "jobb (2)", "alsó (4)", "bal (8)"},
        "x",
        "y",
        "Koppints vagy kattints a pontra a képen, vagy írd be:",
        "Válasz",
        "mutasd",
        "Tovább",
        "Gyakorlás: válaszolj a kérdésre; a következő állapot a válasz után látszik.",
        "Megválaszolva: látszik az állapot a magyarázatával. Nyomj meg egy billentyűt, koppints "
        "a képre vagy válaszd a „Tovább” gombot a következőhöz.",
    };
    return k;
  }

  std::string set_name(uint32_t seed) const override {
    return seed == 1 ? std::string("Gyakorlás a beépített szakaszokon.")
                     : format("Gyakorlás, a feladatsor száma %u (ezt mondd meg a tanárodnak).",
                              seed);
  }

  std::string picture(const Practice& p) const override {
    const Facts& f = p.facts();
    if (p.question().ask == Ask::kCode || p.question().ask == Ask::kDecision) {
      return format("a bemutató, gyakorlás: %s egészében, P1 %s, P2 %s",
                    segment_of(f, false).c_str(), pt(f.p1).c_str(), pt(f.p2).c_str());
    }
    if (f.stage == Stage::kStep) {
      Before b = before_step(f);
      return format("a bemutató, gyakorlás: %s %s %d. lépés előtt, P1 %s, P2 %s",
                    segment_of(f, false).c_str(), article(f.step), f.step, pt(b.p1).c_str(), pt(b.p2).c_str());
    }
    return format("a bemutató, gyakorlás: %s %d lépés után, P1 %s, P2 %s",
                  segment_of(f, false).c_str(), f.step, pt(f.p1).c_str(), pt(f.p2).c_str());
  }

  std::string bad_setting(const std::string& got) const override {
    return format("A ?practice= értéke 1 (a beépített szakaszok) vagy egy mag 2 és 999999999 "
                  "között lehet (ez volt megadva: „%s”): a futás gyakorlás nélkül folytatódik",
                  got.c_str());
  }

 private:
  static std::string answer(const Facts& f, const Graded& g) {
    switch (g.question.ask) {
      case Ask::kCode: {
        bool one = g.question.endpoint == 1;
        uint8_t c = one ? f.c1 : f.c2;
        return format("P%d %s kódja %s, %s van", one ? 1 : 2, pt(one ? f.p1 : f.p2).c_str(),
                      code_text(c).c_str(), where(c).c_str());
      }
      case Ask::kDecision:
        switch (decision(f.c1, f.c2)) {
          case kAccepted: return "mindkét kód 0, ezért az algoritmus azonnal elfogadja a szakaszt";
          case kRejected:
            return format("a kódok közös bitje %s, ezért az algoritmus azonnal elveti a szakaszt",
                          bits_text(f.c1 & f.c2).c_str());
          case kClipped:
            return format(
                "nem mindkét kód 0, és a kódoknak nincs közös bitjük (%d ÉS %d = 0), ezért az "
                "algoritmus vágja a szakaszt",
                f.c1, f.c2);
        }
        break;
      case Ask::kMover:
        if (f.swapped) {
          return format(
              "P2 %s mozdul: P1 belül van, ezért a végpontok előbb helyet cserélnek, és ettől "
              "kezdve a mozgó végpont neve P1",
              pt(f.from).c_str());
        }
        return format("P1 %s mozdul, mert kívül van", pt(f.from).c_str());
      case Ask::kEdge:
        return format("%s %s kód legkisebb bitje %s %s, ezért %s %s élre kerül",
                      article(f.from_code), with_s(f.from_code).c_str(), article(f.edge),
                      with_s(f.edge).c_str(), edge_article(f.edge), edge_name(f.edge));
      case Ask::kPoint: {
        bool across = f.edge == kTop || f.edge == kBottom;  // the crossing's coordinate is x
        int rounded = across ? f.p1.x : f.p1.y;
        std::string value = text::decimal(f.crossing, ",");
        std::string rounding =
            f.rounding == Rounding::kWhole      ? "= " + value
            : f.rounding == Rounding::kHalfway ? format("= %s, félúton: a párosra kerekítve %d",
                                                    value.c_str(), rounded)
                                           : format("≈ %s, kerekítve %d", value.c_str(), rounded);
        return format("%s pontba kerül: %s %s; kódja %s", a_pt(f.p1).c_str(),
                      crossing(f).c_str(), rounding.c_str(), code_text(f.c1).c_str());
      }
      case Ask::kEnd:
        if (decision(f.c1, f.c2) == kAccepted) {
          return "mindkét kód 0, ezért az algoritmus elfogadja a darabot, és fehérrel rajzolja";
        }
        return format(
            "a kódok közös bitje %s, ezért az algoritmus elveti a darabot: úgy marad, ahogy "
            "van, és több nem rajzolódik",
            bits_text(f.c1 & f.c2).c_str());
      case Ask::kShared:
        return format("%d ÉS %d = %d: %s", f.c1, f.c2, f.c1 & f.c2,
                      bits_text(f.c1 & f.c2).c_str());
    }
    return {};
  }

  static std::string misconception(const Facts& f, const Graded& g) {
    switch (g.misconception) {
      case Misconception::kNone: break;
      case Misconception::kAboveBelow:
        return format(
            "Itt a fent és a lent fel van cserélve: az y lefelé nő, így az ablak fölött y < %d "
            "(az 1-es bit), alatta y > %d (a 4-es bit).",
            f.window.top, f.window.bottom);
      case Misconception::kOrForAnd:
        if (g.question.ask == Ask::kShared) {
          return format("Ez %d VAGY %d; közösek csak a mindkét kódban meglevő bitek: %d ÉS %d.",
                        f.c1, f.c2, f.c1, f.c2);
        }
        return format(
            "Ez a kódok VAGY-a lenne (%d VAGY %d = %d): a próba ÉS-t vesz, és %d ÉS %d = 0, "
            "tehát nincs közös külső tartomány.",
            f.c1, f.c2, f.c1 | f.c2, f.c1, f.c2);
      case Misconception::kInsideMoved:
        return "Az a végpont az ablakon belül van (kódja 0), és belső végpont sosem mozdul.";
      case Misconception::kHighestBit:
        return format(
            "Ez %s %s kód legnagyobb bitje; az algoritmus a legkisebb beállított bittel kezd "
            "(1, aztán 2, 4, 8).",
            article(f.from_code), with_s(f.from_code).c_str());
      case Misconception::kRounding:
        return "Ez egy képponttal eltér: a program a metszéspontot a legközelebbi képpontra "
               "kerekíti (a felet a párosra), és a pontokból számolja, ahogy most vannak, nem a "
               "szakasz eredeti végpontjaiból.";
    }
    return {};
  }

  static std::string hint(const Facts& f, const Graded& g) {
    const Window& w = f.window;
    switch (g.question.ask) {
      case Ask::kCode:
        return format(
            "Vesd össze a pontot az ablakkal: 1-es bit, ha y < %d (fent), 2-es, ha x > %d "
            "(jobbra), 4-es, ha y > %d (lent), 8-as, ha x < %d (balra); az élen levő pont belül "
            "van.",
            w.top, w.right, w.bottom, w.left);
      case Ask::kDecision:
        return "Mindkét kód 0: azonnal elfogadja. A kódok ÉS-e nem 0 (közös külső tartomány): "
               "azonnal elveti. Különben vágja.";
      case Ask::kMover:
        return "Kívül levő végpont mozdul: P1, hacsak P1 nincs belül (kódja 0); akkor a "
               "végpontok helyet cserélnek, és a másik mozdul.";
      case Ask::kEdge:
        return "Az élt a mozgó végpont kódjának legkisebb beállított bitje adja: 1 felső, 2 "
               "jobb, 4 alsó, 8 bal.";
      case Ask::kPoint:
        return format(
            "%s %s élre kerül (%s), ahol %s és %s ponton átmenő egyenes metszi: %s, a "
            "legközelebbi képpontra kerekítve.",
            f.edge == kBottom ? "Az" : "A", edge_name(f.edge), edge_line(f).c_str(),
            a_pt(f.from).c_str(), a_pt(f.p2).c_str(), crossing(f).c_str());
      case Ask::kEnd:
        return "Elfogadja, ha mindkét kód 0; elveti, ha a kódok ÉS-e nem 0.";
      case Ask::kShared:
        return "A közös bitek a kódok ÉS-e: azok a bitek, amelyek mindkettőben megvannak.";
    }
    return {};
  }
};

}  // namespace

const PracticeWords& hungarian_practice() {
  static const Hungarian words;
  return words;
}

}  // namespace lesson
