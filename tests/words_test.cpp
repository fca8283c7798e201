// The catalogue's captions in every language: every moment a view can be in (drawing, waiting,
// the last wait, looking back, ended, looking back over the end), in every device's words, with
// and without a stage's facts of each kind. Each field finished and in its own language only,
// the title short enough for a title bar, the stage and how to go on in the line.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lesson/hungarian.h"
#include "lesson/practice_words.h"
#include "lesson/text.h"
#include "lesson/words.h"
#include "lesson_cases.h"
#include "words_check.h"

namespace {

using lesson::Device;
using lesson::Facts;
using lesson::Language;
using lesson::Moment;
using lesson::Stage;
using lesson_cases::moments;

// One stage of each kind, as the program's facts give them.
std::vector<Facts> stages_of_each_kind() {
  Facts red;
  red.stage = Stage::kSegment;
  red.segment = 5;
  red.segments = 5;
  red.window = {100, 100, 349, 499};
  red.p1 = {41, 408};
  red.p2 = {568, 31};
  red.c1 = 12;
  red.c2 = 3;
  red.colour = 4;
  Facts step = red;
  step.stage = Stage::kStep;
  step.step = 2;
  step.swapped = true;
  step.from = {568, 31};
  step.from_code = 3;
  step.edge = lesson::kTop;
  step.p1 = {471, 100};
  step.p2 = {123, 349};
  step.c1 = step.c2 = 0;
  step.colour = 5;
  step.crossing = 471.44;
  step.moved_before = true;
  step.original_crossing = 472;
  Facts accepted = step;
  accepted.stage = Stage::kResult;
  accepted.colour = 15;
  Facts rejected = red;
  rejected.stage = Stage::kResult;
  rejected.segment = 4;
  rejected.c1 = 9;
  rejected.c2 = 3;
  rejected.colour = 0;
  // A segment the student drew, the second so far (--draw), and its result.
  Facts drawn = red;
  drawn.drawn = true;
  drawn.segment = drawn.segments = 2;
  Facts drawn_result = accepted;
  drawn_result.drawn = true;
  drawn_result.segment = drawn_result.segments = 2;
  return {red, step, accepted, rejected, drawn, drawn_result};
}


// The number of characters, not bytes, in a UTF-8 text.
size_t characters(const std::string& s) {
  size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

TEST(Words, EveryCaptionIsFinishedInItsOwnLanguage) {
  std::vector<Facts> kinds = stages_of_each_kind();
  std::vector<const Facts*> given = {nullptr};
  for (const Facts& f : kinds) given.push_back(&f);
  for (Language l : {Language::kEnglish, Language::kHungarian}) {
    for (const Facts* f : given) {
      for (const Moment& m : moments(f)) {
        const lesson::CaptionWords c = lesson::caption(l, m);
        SCOPED_TRACE(lesson::catalogue(l).code + (" " + c.title + " | " + c.line));
        expect_finished(c.title, l, false);
        expect_finished(c.page_title, l, false);
        expect_finished(c.picture, l, false);
        // The program's name first, then each language's dash: Hungarian's en dash.
        EXPECT_EQ(c.title.rfind(l == Language::kHungarian ? "cszumra – " : "cszumra — ", 0), 0u)
            << "the program's name first";
        EXPECT_LE(characters(c.title), 80u) << "short enough for a title bar";
        EXPECT_EQ(c.page_title.find("Cohen–Sutherland"), 0u) << "the algorithm's name first";
        if (m.facts) {
          EXPECT_EQ(c.text, lesson::explanation(l, *m.facts));
          expect_finished(c.text, l, true);
          EXPECT_EQ(c.brief, lesson::brief(l, *m.facts));
        } else {
          EXPECT_EQ(c.text, "");
          EXPECT_EQ(c.brief, "");
        }
        const bool hu = l == Language::kHungarian;
        if (m.facts && m.facts->drawn) {
          // Told as the segment the student drew, never as the run's last: another may follow.
          EXPECT_EQ(c.text.rfind(hu ? "A 2. rajzolt szakasz" : "Drawn segment 2", 0), 0u) << c.text;
          EXPECT_FALSE(m.last);
        }
        if (m.drawing) {
          // How to draw the next, in the device's terms: Esc where there are keys.
          expect_finished(c.line, l, true);
          EXPECT_EQ(c.line.rfind(hu ? "Rajzolj egy szakaszt: " : "Draw a segment: ", 0), 0u);
          EXPECT_EQ(c.line.find("Esc") == std::string::npos, m.device == lesson::Device::kTouch);
          EXPECT_NE(c.title.find(hu ? "rajzolj egy szakaszt" : "draw a segment"),
                    std::string::npos);
          continue;
        }
        if (!m.waiting && !m.ended) {
          EXPECT_EQ(c.line, "") << "nothing to do while the program draws";
          continue;
        }
        expect_finished(c.line, l, true);
        // The stage shown, by its number, in every line but the end's.
        if (!(m.ended && !m.looking_back)) {
          const std::string stage = l == Language::kHungarian
                                        ? lesson::hungarian::with_article(m.stage) + "."
                                        : "tage " + std::to_string(m.stage);
          EXPECT_NE(c.line.find(stage), std::string::npos) << stage;
        }
        const char* looking = l == Language::kHungarian ? "visszatekintés" : "looking back";
        const char* practice = l == Language::kHungarian ? "gyakorlás" : "practice";
        if (m.held) {
          // The stage before the one asked about is shown: practice, not a look back.
          EXPECT_EQ(c.title.find(looking), std::string::npos) << c.title;
          EXPECT_NE(c.title.find(practice), std::string::npos) << c.title;
          EXPECT_EQ(c.line.find(l == Language::kHungarian ? "Visszatekintés" : "Looking back"),
                    std::string::npos) << c.line;
          EXPECT_EQ(c.picture.find(looking), std::string::npos) << c.picture;
        } else if (m.looking_back) {
          const std::string of = l == Language::kHungarian
                                     ? lesson::hungarian::with_article(m.stages) + " közül"
                                     : "of " + std::to_string(m.stages);
          EXPECT_NE(c.line.find(of), std::string::npos) << of;
          EXPECT_NE(c.title.find(looking), std::string::npos);
        }
        if (m.last) {
          EXPECT_NE(c.line.find(l == Language::kHungarian ? "utolsó" : "the last stage"),
                    std::string::npos);
        }
      }
    }
  }
}

// Each stage's short words: the same stage, said as its explanation begins, with the facts a
// student needs at a glance (the codes; the edge, the new point and its code; the piece drawn),
// in one or two finished sentences, never longer than the explanation, and short.
TEST(Words, TheBriefIsTheExplanationInShortFromTheSameFacts) {
  for (Language l : {Language::kEnglish, Language::kHungarian}) {
    const bool hu = l == Language::kHungarian;
    for (const Facts& f : stages_of_each_kind()) {
      const std::string brief = lesson::brief(l, f), text = lesson::explanation(l, f);
      SCOPED_TRACE(lesson::catalogue(l).code + (": " + brief));
      expect_finished(brief, l, true);
      EXPECT_EQ(brief.substr(0, brief.find(':')), text.substr(0, text.find(':')))
          << "the same stage, said alike";
      EXPECT_LE(characters(brief), characters(text));
      EXPECT_LE(characters(brief), 200u) << "more than a glance";
      size_t sentences = 1;
      for (size_t at = brief.find(". "); at != std::string::npos; at = brief.find(". ", at + 1)) {
        sentences += std::isupper(static_cast<unsigned char>(brief[at + 2])) ? 1 : 0;
      }
      EXPECT_LE(sentences, 2u);
      auto says = [&](const std::string& what) {
        EXPECT_NE(brief.find(what), std::string::npos) << "without " << what;
      };
      const std::string sep = hu ? "; " : ", ";
      auto point = [&](lesson::Point p) {
        return "(" + std::to_string(p.x) + sep + std::to_string(p.y) + ")";
      };
      switch (f.stage) {
        case Stage::kSegment:
          says((hu ? "P1 kódja " : "P1 has code ") + std::to_string(f.c1));
          says((hu ? "P2 kódja " : "P2 code ") + std::to_string(f.c2));
          break;
        case Stage::kStep:
          says(point(f.p1) + (hu ? ", kódja " : ", code ") + std::to_string(f.c1));
          says(hu ? "a felső élre" : "the top edge");
          says(point(f.p2));
          break;
        case Stage::kResult:
          if (f.c1 == 0 && f.c2 == 0) {
            says(point(f.p1));
            says(point(f.p2));
          } else {
            says(hu ? "közös bit" : "share");
          }
          break;
      }
    }
  }
}

// The window's words: a key goes on, Ctrl+arrows, the wheel and the side buttons look back.
TEST(Words, TheWindowSaysEveryWayToLookBack) {
  const std::vector<Facts> kinds = stages_of_each_kind();
  Moment m;
  m.waiting = true;
  m.stage = m.stages = 4;
  m.can_back = true;
  m.facts = &kinds[1];
  EXPECT_EQ(lesson::caption(Language::kEnglish, m).title, "cszumra — segment 5 of 5, step 2");
  EXPECT_EQ(lesson::caption(Language::kEnglish, m).page_title,
            "Cohen–Sutherland line clipping — segment 5 of 5, step 2");
  EXPECT_EQ(lesson::caption(Language::kEnglish, m).line,
            "Stage 4. Press a key to go on; Ctrl+←, the wheel or the back side button looks "
            "back.");
  EXPECT_EQ(lesson::caption(Language::kHungarian, m).title,
            "cszumra – 5. szakasz (az 5 közül), 2. lépés");
  EXPECT_EQ(lesson::caption(Language::kHungarian, m).line,
            "Ez a 4. állapot. Továbblépéshez nyomj meg egy billentyűt; a korábbi állapotok a "
            "Ctrl+← billentyűvel, a görgővel vagy az egér hátra gombjával visszanézhetők.");
  m.looking_back = true;
  m.stage = 3;
  m.stages = 9;
  EXPECT_EQ(lesson::caption(Language::kEnglish, m).title,
            "cszumra — segment 5 of 5, step 2 — looking back");
  EXPECT_EQ(lesson::caption(Language::kEnglish, m).line,
            "Looking back: stage 3 of 9. Press Ctrl+→, turn the wheel down or press the forward "
            "side button for later stages; press a key to go on.");
  EXPECT_EQ(lesson::caption(Language::kHungarian, m).line,
            "Visszatekintés: a 3. állapot a 9 közül. A későbbi állapotokhoz nyomd meg a Ctrl+→ "
            "billentyűt, görgess lefelé, vagy nyomd meg az egér előre gombját; továbblépéshez "
            "nyomj meg egy billentyűt.");
  // The page: the looking-back hint in plain words.
  m.taps = true;
  m.device = Device::kMouse;
  m.stage = 6;
  m.stages = 7;
  EXPECT_EQ(lesson::caption(Language::kEnglish, m).line,
            "Looking back: stage 6 of 7. Scroll down for later stages; click to go on.");
  EXPECT_EQ(lesson::caption(Language::kHungarian, m).line,
            "Visszatekintés: a 6. állapot a 7 közül. A későbbi állapotokhoz görgess lefelé; "
            "továbblépéshez kattints.");
}

// A crossing as the words write it: its rounding to the nearest whole number seen in it.
TEST(Words, ACrossingShowsHowItRounds) {
  const struct {
    double v;
    const char* en;
    const char* hu;
  } cases[] = {
      {0, "0", "0"},
      {500, "500", "500"},
      {0.5, "0.5", "0,5"},
      {253.5, "253.5", "253,5"},
      {123.4748, "123.47", "123,47"},
      {471.4371, "471.44", "471,44"},
      {328.3138, "328.31", "328,31"},
      {2.004, "2.004", "2,004"},    // not shown as whole
      {2.5004, "2.5004", "2,5004"},  // not shown as halfway
      {2.4996, "2.4996", "2,4996"},
      {-3.25, "−3.25", "−3,25"},
      {32766.99, "32766.99", "32766,99"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lesson::text::decimal(c.v, "."), c.en) << c.v;
    EXPECT_EQ(lesson::text::decimal(c.v, ","), c.hu) << c.v;
  }
  EXPECT_EQ(lesson::text::term(-377), "(−377)");
  EXPECT_EQ(lesson::text::term(41), "41");
}

TEST(Words, ALanguageIsKnownByItsCodeOnly) {
  Language l = Language::kEnglish;
  EXPECT_TRUE(lesson::language_of("hu", l));
  EXPECT_EQ(l, Language::kHungarian);
  EXPECT_TRUE(lesson::language_of("en", l));
  EXPECT_EQ(l, Language::kEnglish);
  for (const char* other : {"", "HU", "hu_HU", "de", "english"}) {
    l = Language::kHungarian;
    EXPECT_FALSE(lesson::language_of(other, l)) << other;
    EXPECT_EQ(l, Language::kHungarian) << "left as it was";
  }
}

// Each language's row of the table is found every way a language is chosen or listed: by its
// code and back, by a locale, by its practice and its page's texts (none falling back on another
// language's), and in the lists of codes the messages give.
TEST(Words, EveryLanguageIsFoundEveryWayByTheOneTable) {
  const std::vector<Language> all = lesson::languages();
  ASSERT_FALSE(all.empty());
  std::set<std::string> codes, practices, switches;
  const std::string listed = lesson::codes_listed("<{code}>", " or ");
  for (const Language l : all) {
    const std::string code = lesson::catalogue(l).code;
    SCOPED_TRACE(code);
    EXPECT_TRUE(codes.insert(code).second) << "a code of two languages";
    Language found = l == all[0] ? all.back() : all[0];
    EXPECT_TRUE(lesson::language_of(code, found));
    EXPECT_EQ(found, l);
    for (const std::string& locale : {code, code + "_HU", code + "_XX.UTF-8", code + "@euro"}) {
      EXPECT_EQ(lesson::locale_language(locale), l) << locale;
    }
    EXPECT_TRUE(practices.insert(lesson::practice_words(l).labels().practice).second)
        << "practice in another language's words";
    for (const lesson::PageText& t : lesson::page_texts(l)) {
      if (std::string(t.key) == "language") switches.insert(t.text);
    }
    EXPECT_EQ(switches.size(), codes.size()) << "the page's texts of another language";
    EXPECT_NE(listed.find("<" + code + ">"), std::string::npos) << listed;
  }
  // The language spoken when none is chosen is the first, and the lists name it last.
  for (const char* other : {"C", "", "POSIX", "xx_XX.UTF-8"}) {
    EXPECT_EQ(lesson::locale_language(other), all[0]) << other;
  }
  const std::string first = lesson::catalogue(all[0]).code;
  EXPECT_EQ(listed.substr(listed.size() - first.size() - 2), "<" + first + ">");
}

}  // namespace
