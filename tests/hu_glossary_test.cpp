// The Hungarian as its readers meet it, held to lesson/hu-glossary.md: the explanations of whole
// headless runs at several sizes; practice answered right, wrong, with lines that are no answer
// and with "mutasd", on the built-in segments and on seeds' fresh ones; the window's band and
// caption as the catalogue makes them for every moment; the page's texts filled as the page fills
// them; the manual page as man renders it; the desktop entry, the metainfo and README's Hungarian
// section. None says a form the glossary's table rejects, each keeps its typography, and every
// article before a number and every numeral suffix on one is the one the number is said with.
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "built_in_practice.h"
#include "lesson_cases.h"
#include "lesson/hungarian.h"
#include "lesson/practice.h"
#include "lesson/practice_words.h"
#include "lesson/words.h"
#include "run.h"

namespace {

using lesson::Language;
using lesson_cases::moments;
using lesson_cases::segment;

// One text as a reader meets it. Running text groups its large numbers; the program's words are
// full of coordinates and seeds, which stay as they are typed.
struct Text {
  std::string where;
  std::string text;
  bool running = false;
};

// ---- Reading UTF-8 as a reader does ----

// The code points of a UTF-8 text.
std::vector<char32_t> code_points(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = more == 0 ? c : c & (0x3F >> more);
    size_t j = 1;
    for (; j <= more && i + j < s.size(); ++j) {
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
    }
    out.push_back(cp);
    i += j;
  }
  return out;
}

std::string utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// A letter of Hungarian (or of any Latin alphabet the texts may quote), or a digit.
bool word_char(char32_t c) {
  if (c < 0x80) return std::isalnum(static_cast<int>(c)) != 0;
  return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

char32_t lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c >= 0x100 && c <= 0x17F && c % 2 == 0) return c + 1;  // Ő ő, Ű ű
  return c;
}

// The words of a text in lower case; a hyphen between letters belongs to its word ("png-fájl",
// "8-as", "és-e").
std::vector<std::string> words_of(const std::string& text) {
  const std::vector<char32_t> cps = code_points(text);
  std::vector<std::string> words;
  std::string word;
  for (size_t i = 0; i < cps.size(); ++i) {
    const char32_t c = cps[i];
    if (word_char(c)) {
      word += utf8(lower(c));
    } else if (c == '-' && !word.empty() && i + 1 < cps.size() && word_char(cps[i + 1])) {
      word += '-';
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// ---- The glossary's rejected forms ----

struct Rejected {
  std::vector<std::string> words;  // "tipp*": a word that begins so; "~oldali": any other word
  std::string form, instead;
};

std::string source_file(const std::string& path) {
  const std::string text = read_file(std::string(CSZUMRA_SOURCE_DIR) + "/" + path);
  EXPECT_FALSE(text.empty()) << path;
  return text;
}

// The table under "## Kerülendő alakok": each row's forms in backquotes, and what to say instead.
std::vector<Rejected> rejected_forms() {
  std::vector<Rejected> all;
  std::istringstream in(source_file("lesson/hu-glossary.md"));
  bool table = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) table = line == "## Kerülendő alakok";
    if (!table || line.rfind("| `", 0) != 0) continue;
    const size_t bar = line.find(" | ", 1);
    const std::string forms = line.substr(1, bar - 1);
    std::string instead = line.substr(bar + 3);
    instead = instead.substr(0, instead.rfind(" |"));
    for (size_t at = forms.find('`'); at != std::string::npos;) {
      const size_t end = forms.find('`', at + 1);
      const std::string form = forms.substr(at + 1, end - at - 1);
      std::vector<std::string> words;
      std::istringstream split(form);
      for (std::string w; split >> w;) words.push_back(w);
      all.push_back({words, form, instead});
      at = forms.find('`', end + 1);
    }
  }
  return all;
}

bool matches_at(const std::vector<std::string>& words, size_t at, const Rejected& r) {
  for (size_t j = 0; j < r.words.size(); ++j) {
    const std::string& want = r.words[j];
    if (want[0] == '~') {
      return at + j >= words.size() || words[at + j] != want.substr(1);
    }
    if (at + j >= words.size()) return false;
    const std::string& got = words[at + j];
    if (want.back() == '*' ? got.rfind(want.substr(0, want.size() - 1), 0) != 0 : got != want) {
      return false;
    }
  }
  return true;
}

// ---- The checks ----

const char* const kNoBreak = "\u00A0";
const char* const kThin = "\u202F";

// The number written at text[at...]: digits, groups apart by thin no-break spaces, and the
// minus sign before them; false if there is none there.
bool number_at(const std::string& text, size_t at, long& n, size_t& end) {
  bool negative = text.compare(at, 3, "−") == 0;
  size_t i = at + (negative ? 3 : 0);
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  n = 0;
  while (i < text.size()) {
    if (std::isdigit(static_cast<unsigned char>(text[i]))) {
      n = n * 10 + (text[i++] - '0');
    } else if (text.compare(i, 3, kThin) == 0 && i + 3 < text.size() &&
               std::isdigit(static_cast<unsigned char>(text[i + 3]))) {
      i += 3;
    } else {
      break;
    }
  }
  if (negative) n = -n;
  end = i;
  return true;
}

bool letter_before(const std::string& text, size_t at) {
  if (at == 0) return false;
  const auto c = static_cast<unsigned char>(text[at - 1]);
  return std::isalnum(c) || c >= 0x80;
}

// "a 2.", "az 1-es", "az (500; 100)": the article before each number, and the suffix on it.
void expect_articles_and_suffixes(const Text& t) {
  const std::string& s = t.text;
  for (size_t at = 0; at < s.size(); ++at) {
    const bool az = (s.compare(at, 2, "az") == 0 || s.compare(at, 2, "Az") == 0);
    const bool a = !az && (s[at] == 'a' || s[at] == 'A');
    if ((a || az) && !letter_before(s, at)) {
      size_t i = at + (az ? 2 : 1);
      if (s.compare(i, 1, " ") == 0) {
        i += 1;
      } else if (s.compare(i, 2, kNoBreak) == 0) {
        i += 2;
      } else {
        continue;
      }
      if (i < s.size() && s[i] == '(') ++i;
      long n = 0;
      size_t end = 0;
      if (number_at(s, i, n, end) && n >= -32768 && n <= 32767) {
        EXPECT_STREQ(lesson::hungarian::article(static_cast<int>(n)), az ? "az" : "a")
            << t.where << ": \"" << s.substr(at, end - at) << "\" in: " << s;
      }
    }
  }
  for (size_t at = 0; at < s.size(); ++at) {
    if (s[at] != '-' || at == 0 || !std::isdigit(static_cast<unsigned char>(s[at - 1]))) continue;
    size_t start = at;
    while (start > 0 && (std::isdigit(static_cast<unsigned char>(s[start - 1])) ||
                         (start >= 4 && s.compare(start - 3, 3, kThin) == 0))) {
      start -= std::isdigit(static_cast<unsigned char>(s[start - 1])) ? 1 : 3;
    }
    long n = 0;
    size_t end = 0;
    if (!number_at(s, start, n, end) || end != at) continue;
    size_t tail = at + 1;
    while (tail < s.size() && (std::isalpha(static_cast<unsigned char>(s[tail])) ||
                               static_cast<unsigned char>(s[tail]) >= 0x80) &&
           s.compare(tail, 2, kNoBreak) != 0 && s.compare(tail, 3, kThin) != 0) {
      ++tail;
    }
    const std::string suffix = s.substr(at + 1, tail - at - 1);
    if (suffix == "as" || suffix == "es" || suffix == "os" || suffix == "ös" || suffix == "s") {
      EXPECT_EQ(suffix, lesson::hungarian::suffix(static_cast<int>(n)))
          << t.where << ": \"" << s.substr(start, tail - start) << "\" in: " << s;
    }
  }
}

// The glossary's typography.
void expect_typography(const Text& t, bool relations) {
  const std::string& s = t.text;
  auto near = [&](size_t at) { return s.substr(at < 30 ? 0 : at - 30, 70); };
  EXPECT_EQ(s.find('"'), std::string::npos) << t.where << ": a straight quote: " << s;
  EXPECT_EQ(s.find("—"), std::string::npos) << t.where << ": an em dash, not – : " << s;
  // No hyphen or minus between two digits: a range takes an en dash (a date is no range).
  static const std::regex range(R"((^|[^0-9])([0-9]+)(-|−|‐)([0-9]+))");
  static const std::regex date(R"([0-9]{4}-[0-9]{2}-[0-9]{2})");
  const std::string undated = std::regex_replace(s, date, "DATE");
  std::smatch m;
  EXPECT_FALSE(std::regex_search(undated, m, range))
      << t.where << ": a range with a hyphen, \"" << m.str(0) << "\" in: " << s;
  for (size_t at = s.find("×"); at != std::string::npos; at = s.find("×", at + 1)) {
    const bool size = at > 0 && std::isdigit(static_cast<unsigned char>(s[at - 1])) &&
                      at + 2 < s.size() && std::isdigit(static_cast<unsigned char>(s[at + 2]));
    EXPECT_TRUE(size) << t.where << ": × that is no size (a product takes ·): " << near(at);
  }
  if (relations) {
    // A relation stands between spaces, which are no-break ones; a parameter's "?surface=" or
    // "CSZUMRA_LANG=" is no relation.
    for (const char* sign : {"=", "≈", "≤", "≥", "<", ">"}) {
      for (size_t at = s.find(sign); at != std::string::npos; at = s.find(sign, at + 1)) {
        const size_t after = at + std::string(sign).size();
        const bool space_before = at > 0 && (s[at - 1] == ' ' || s[at - 1] == '\n');
        const bool kept_before = at >= 2 && s.compare(at - 2, 2, kNoBreak) == 0;
        const bool space_after = after < s.size() && (s[after] == ' ' || s[after] == '\n');
        EXPECT_FALSE(space_before || (kept_before && space_after))
            << t.where << ": a breakable space beside \"" << sign << "\": " << near(at);
      }
    }
  }
  if (t.running) {
    // Five digits or more are grouped by thin no-break spaces, unless they are a setting's value
    // as typed ("=31415") or a size ("32767×1").
    static const std::regex long_number(R"([0-9]{5,})");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), long_number);
         it != std::sregex_iterator(); ++it) {
      const size_t at = static_cast<size_t>(it->position()), end = at + it->str().size();
      const bool typed = at > 0 && s[at - 1] == '=';
      const bool size = s.compare(end, 2, "×") == 0 || s.compare(end, 1, "x") == 0 ||
                        (at >= 2 && s.compare(at - 2, 2, "×") == 0) ||
                        (at > 0 && s[at - 1] == 'x');
      EXPECT_TRUE(typed || size) << t.where << ": " << it->str() << " ungrouped: " << near(at);
    }
    static const std::regex spaced_group("[0-9]( |\u00A0)[0-9]{3}([^0-9]|$)");
    EXPECT_FALSE(std::regex_search(s, m, spaced_group))
        << t.where << ": a group apart by a space, not a thin no-break one: " << m.str(0);
  }
}

void expect_glossary(const std::vector<Text>& texts, bool relations = true) {
  static const std::vector<Rejected> rejected = rejected_forms();
  ASSERT_FALSE(rejected.empty()) << "the glossary's table of rejected forms";
  ASSERT_FALSE(texts.empty());
  for (const Text& t : texts) {
    ASSERT_FALSE(t.text.empty()) << t.where;
    const std::vector<std::string> words = words_of(t.text);
    for (size_t at = 0; at < words.size(); ++at) {
      for (const Rejected& r : rejected) {
        EXPECT_FALSE(matches_at(words, at, r))
            << t.where << ": \"" << words[at] << "\" is „" << r.form << "”, the glossary says „"
            << r.instead << "”: " << t.text;
      }
    }
    expect_typography(t, relations);
    expect_articles_and_suffixes(t);
  }
}

// ---- The program's words ----

std::vector<Text> lines_of(const std::string& where, const std::string& out) {
  std::vector<Text> texts;
  std::istringstream in(out);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (!line.empty()) texts.push_back({where + " line " + std::to_string(n), line});
  }
  return texts;
}

RunResult hungarian_run(int width, int height, const EnvChanges& changes,
                        const std::string& input) {
  RunOptions run;
  run.env = headless_env(width, height);
  run.env.push_back({"CSZUMRA_LANG", "hu"});
  run.env.insert(run.env.end(), changes.begin(), changes.end());
  run.input = input;
  run.timeout_s = 120;
  return run_program(run);
}

TEST(HungarianGlossary, TheExplanationsOfWholeRunsAtSeveralSizes) {
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{
           {640, 480}, {1920, 1017}, {2, 3}, {1, 1}, {32767, 1}, {603, 2438}, {1145, 1179}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const RunResult r = hungarian_run(width, height, {{"CSZUMRA_EXPLAIN", "1"}},
                                      std::string(64, ' '));
    ASSERT_EQ(r.exit_code, 0) << size << ": " << r.err;
    expect_glossary(lines_of("explanation at " + size, r.out));
  }
}

std::string typed(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// The built-in run's right answers, in the Hungarian words a student types.
std::vector<std::string> right_answers() {
  const std::map<std::string, std::string> hungarian = {
      {"a", "1"},          {"c", "3"},          {"clipped", "vágja"},
      {"r", "elveti"},     {"left", "bal oldali"}, {"inside", "belül"},
      {"above right", "fent jobbra"},           {"below left", "lent balra"},
      {"bottom", "alsó"},  {"top", "felső"},    {"right", "jobb oldali"},
      {"(100, 328)", "(100; 328)"}, {"s", "3"}, {"step", "lépés"},
  };
  std::vector<std::string> answers;
  for (const Asked& q : built_in_questions()) {
    const auto said = hungarian.find(q.answer);
    answers.push_back(said == hungarian.end() ? q.answer : said->second);
  }
  answers[3] = "balra";  // a code, where "left" is a region
  return answers;
}

TEST(HungarianGlossary, PracticeAnsweredRightWrongAndShown) {
  const std::vector<std::string> right = right_answers();
  // Wrong answers that show each misconception, by question: the codes' above and below swapped,
  // OR for AND, the endpoint inside moved, the highest bit, the rounding; the bits reversed,
  // left and right swapped, accepted and rejected mixed up, clipped where rejected at once, no
  // shared bit; a point far off.
  const std::map<size_t, std::string> wrong = {
      {0, "1"},     {5, "2"},    {6, "P2"},       {24, "12"},  {27, "11"},   {32, "bal"},
      {33, "124 349"}, {37, "alsó"}, {38, "472 100"}, {8, "100 120"}, {3, "0001"}, {12, "8"},
      {2, "2"},     {26, "3"},   {18, "1"},       {20, "bal"}, {21, "480 260"}};
  std::vector<std::string> mixed, shown;
  for (size_t i = 0; i < right.size(); ++i) {
    mixed.push_back("abc");  // no answer: what is expected is told, and the question again
    if (wrong.count(i)) mixed.push_back(wrong.at(i));
    mixed.push_back(right[i]);
    shown.push_back("mutasd");
  }
  for (const auto& [what, lines] :
       std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"right", right}, {"wrong, then right", mixed}, {"shown", shown}}) {
    const RunResult r = hungarian_run(640, 480, {{"CSZUMRA_PRACTICE", "1"}}, typed(lines));
    ASSERT_EQ(r.exit_code, 0) << what << ": " << r.err;
    expect_glossary(lines_of("practice answered " + what, r.out));
  }
  // Seeds' fresh segments, answered with a round of answers each question takes some of:
  // unreadable, wrong, right, and at last "mutasd".
  const std::vector<std::string> round = {"abc", "15", "2", "P2", "1", "bal oldali",
                                          "100 100", "3", "mutasd"};
  std::vector<std::string> rounds;
  for (int i = 0; i < 80; ++i) rounds.insert(rounds.end(), round.begin(), round.end());
  for (const auto& [seed, width, height] : std::vector<std::tuple<std::string, int, int>>{
           {"2718", 640, 480}, {"31415", 1262, 2357}, {"999999999", 17, 480}}) {
    const RunResult r = hungarian_run(width, height, {{"CSZUMRA_PRACTICE", seed}}, typed(rounds));
    ASSERT_EQ(r.exit_code, 0) << seed << ": " << r.err;
    expect_glossary(lines_of("practice on " + seed, r.out));
  }
}

// ---- The window's band and caption, and the page's practice controls ----

using lesson::Facts;
using lesson::Stage;


Facts step(Facts f, int k, bool swapped, lesson::Point from, uint8_t from_code, lesson::Edge edge,
           lesson::Point p1, uint8_t c1, double crossing) {
  f.stage = Stage::kStep;
  f.step = k;
  f.swapped = swapped;
  f.from = from;
  f.from_code = from_code;
  f.edge = edge;
  f.p1 = p1;
  f.c1 = c1;
  f.crossing = crossing;
  f.colour = static_cast<uint8_t>(k == 1 ? 14 : 5);
  return f;
}

Facts result(Facts f, int steps) {
  f.stage = Stage::kResult;
  f.step = steps;
  f.colour = (f.c1 == 0 && f.c2 == 0) ? 15 : 0;
  return f;
}

// A stage of each kind the captions and the practice band tell: drawn whole, each step, each
// end; accepted and rejected, at once and after steps, one bit shared and two.
std::vector<Facts> stages() {
  const Facts inside = segment(1, {328, 229}, 0, {271, 221}, 0);
  const Facts left = segment(2, {81, 119}, 8, {290, 139}, 0);
  const Facts left_step = step(left, 1, false, {81, 119}, 8, lesson::kLeft, {100, 121}, 0,
                               120.82);
  const Facts above = segment(4, {91, 91}, 9, {518, 81}, 3);
  const Facts corner = segment(3, {20, 20}, 9, {60, 40}, 9);  // above and left, both
  const Facts across = segment(5, {41, 408}, 12, {568, 31}, 3);
  const Facts first = step(across, 1, false, {41, 408}, 12, lesson::kBottom, {123, 349}, 0,
                           123.47);
  Facts second = step(first, 2, true, {568, 31}, 3, lesson::kTop, {471, 100}, 0, 471.44);
  second.p2 = {123, 349};
  second.moved_before = true;
  second.original_crossing = 472;
  second.first1 = {41, 408};
  second.first2 = {568, 31};
  Facts out = step(segment(4, {450, 50}, 1, {600, 200}, 2), 1, false, {450, 50}, 1,
                   lesson::kTop, {500, 100}, 2, 500.5);
  out.rounding = lesson::Rounding::kHalfway;
  Facts rejected_after = result(out, 1);
  rejected_after.segment = 5;
  Facts drawn = across;  // a segment the student drew (--draw)
  drawn.drawn = true;
  drawn.segment = drawn.segments = 2;
  return {inside,       result(inside, 0), left,   left_step, result(left_step, 1),
          above,        result(above, 0),  corner, result(corner, 0),
          across,       first,             second, result(second, 2),
          out,          rejected_after,    drawn,  result(drawn, 0)};
}


TEST(HungarianGlossary, TheWindowsBandAndCaptionForEveryMoment) {
  const std::vector<Facts> all = stages();
  std::vector<const Facts*> given = {nullptr};
  for (const Facts& f : all) given.push_back(&f);
  std::vector<Text> texts;
  for (const Facts* f : given) {
    for (const lesson::Moment& m : moments(f)) {
      const lesson::CaptionWords c = lesson::caption(Language::kHungarian, m);
      for (const auto& [field, text] :
           {std::pair{"title", c.title}, {"page title", c.page_title}, {"line", c.line},
            {"explanation", c.text}, {"short words", c.brief}, {"picture", c.picture}}) {
        if (!text.empty()) texts.push_back({std::string("caption's ") + field, text});
      }
    }
  }
  for (bool shown : {false, true}) {
    texts.push_back({"the labels' key", lesson::labels_key(Language::kHungarian, shown)});
  }
  expect_glossary(texts);
}

TEST(HungarianGlossary, PracticesBandAndThePagesPracticeControls) {
  const lesson::PracticeWords& words = lesson::hungarian_practice();
  std::vector<Text> texts;
  auto add = [&](const std::string& where, const std::string& text) {
    texts.push_back({where, text});
  };
  for (uint32_t seed : {1u, 2718u}) {
    lesson::Practice p(640, 480);
    for (const Facts& f : stages()) {
      p.begin(f);
      while (p.asking()) {
        add("question", words.question(p));
        add("the page's question", words.panel_question(p));
        add("what an answer is", words.expects(p));
        add("the band's line", words.window_line(seed, p, false));
        add("the picture's name", words.picture(p));
        add("the answer typed", words.typed("(100; 121)"));
        lesson::Answer wrong = p.expected();
        if (wrong.type == lesson::Answer::Type::kPoint) {
          wrong.point.x += 1;
        } else {
          wrong.number = p.question().ask == lesson::Ask::kEdge ? (wrong.number == 1 ? 8 : 1)
                                                                 : (wrong.number == 1 ? 2 : 1);
        }
        lesson::Graded g = p.answer(wrong);
        add("wrong", words.feedback(f, wrong, g));
        const lesson::Answer shown = lesson::Answer::show_me();
        g = p.answer(shown);
        add("shown", words.feedback(f, shown, g));
      }
      add("the band's line, answered", words.window_line(seed, p, true));
    }
    add("the summary", words.summary(p.score(), seed));
    add("the introduction", words.intro(seed));
    add("the set", words.set_name(seed));
  }
  texts.push_back({"a bad ?practice=", words.bad_setting("abc"), true});
  const lesson::PracticeLabels& l = words.labels();
  for (const char* label : {l.practice, l.bits[0], l.bits[1], l.bits[2], l.bits[3],
                            l.decisions[0], l.decisions[1], l.decisions[2], l.loop[0], l.loop[1], l.loop[2],
                            l.edges[0], l.edges[1], l.edges[2], l.edges[3], l.point, l.answer,
                            l.show_me, l.go_on, l.asking, l.next}) {
    texts.push_back({"the page's practice control", label, true});
  }
  expect_glossary(texts);
}

// ---- The page's own texts ----

// A text as the page shows it: its places filled, its marks read, its `code` left out (the same
// in every language).
std::string as_shown(std::string text) {
  for (const auto& [place, value] : std::vector<std::pair<std::string, std::string>>{
           {"{got}", "abc"}, {"{value}", "640x480"}, {"{name}", "foo"}, {"{times}", "2"},
           {"{code}", "201"}, {"{why}", "Runtime error 201 at $0001"}}) {
    for (size_t at = text.find(place); at != std::string::npos; at = text.find(place)) {
      text.replace(at, place.size(), value);
    }
  }
  text = std::regex_replace(text, std::regex("`[^`]*`"), "…");
  text = std::regex_replace(text, std::regex(R"(\[[0-9]+\])"), "");
  text = std::regex_replace(text, std::regex(R"(\*)"), "");
  return text;
}

TEST(HungarianGlossary, ThePagesTexts) {
  std::vector<Text> texts;
  for (const lesson::PageText& t : lesson::page_texts(Language::kHungarian)) {
    texts.push_back({std::string("the page's ") + t.key, as_shown(t.text), true});
  }
  expect_glossary(texts);
}

// ---- The package ----

// Runs of blanks, as a reader reads across a rendered page's lines, are one space; a word broken
// at its hyphen ("PNG-" and "fájl") is whole again.
std::string joined(const std::string& rendered) {
  const std::string rejoined = std::regex_replace(rendered, std::regex("-\n +"), "-");
  return std::regex_replace(rejoined, std::regex("[ \n]+"), " ");
}

TEST(HungarianGlossary, TheManualPageAsManRendersIt) {
  const std::string page = std::string(CSZUMRA_SOURCE_DIR) + "/package/cszumra.hu.1";
  for (const char* width : {"80", "50"}) {
    RunOptions man;
    man.args = {"/usr/bin/man", "--warnings", "-l", page};
    man.env = {{"MANWIDTH", width}, {"LC_ALL", "C.UTF-8"}, {"MAN_KEEP_FORMATTING", std::nullopt},
               {"MANPAGER", std::nullopt}, {"PAGER", std::nullopt}};
    const RunResult r = run_program(man);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "") << "man warns";
    ASSERT_NE(joined(r.out).find("Cohen–Sutherland-féle szakaszvágás"), std::string::npos)
        << r.out;
    // The page's own typesetting makes its spaces, so its relations are held in its source.
    expect_glossary({{std::string("the manual page at ") + width, joined(r.out), true}}, false);
  }
  std::istringstream source(source_file("package/cszumra.hu.1"));
  int n = 0;
  for (std::string line; std::getline(source, line);) {
    ++n;
    if (line.empty() || line[0] == '.' || line[0] == '\'') continue;
    for (const char* sign : {" = ", " ≈ ", " ≤ ", " ≥ ", " < ", " > "}) {
      EXPECT_EQ(line.find(sign), std::string::npos)
          << "cszumra.hu.1:" << n << ": a breakable space beside a relation, not \\ : " << line;
    }
  }
}

TEST(HungarianGlossary, TheDesktopEntryAndTheMetainfo) {
  std::vector<Text> texts;
  std::istringstream entry(source_file("package/cszumra.desktop"));
  for (std::string line; std::getline(entry, line);) {
    const size_t key = line.find("[hu]=");
    if (key == std::string::npos) continue;
    texts.push_back({"the desktop entry's " + line.substr(0, key), line.substr(key + 5), true});
  }
  const std::string metainfo = source_file("package/cszumra.metainfo.xml");
  static const std::regex hungarian(R"(<(\w+) xml:lang="hu">([^<]*)</\1>)");
  for (auto it = std::sregex_iterator(metainfo.begin(), metainfo.end(), hungarian);
       it != std::sregex_iterator(); ++it) {
    std::string text = joined((*it)[2].str());
    for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
      for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity)) {
        text.replace(at, entity.size(), c);
      }
    }
    texts.push_back({"the metainfo's " + (*it)[1].str(), text, true});
  }
  EXPECT_GE(texts.size(), 5u) << "the entry's Hungarian name, its comment and the metainfo's";
  expect_glossary(texts);
}

// README's Hungarian section, its prose (its examples are the program's words, held above).
TEST(HungarianGlossary, TheReadmesHungarianSection) {
  const std::string readme = source_file("README.md");
  const size_t start = readme.find("\nA szövegek (");
  const size_t end = readme.find("\n## ", start);
  ASSERT_NE(start, std::string::npos) << "README's Hungarian section";
  std::string prose;
  std::istringstream in(readme.substr(start, end - start));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("    ", 0) != 0) prose += line + "\n";
  }
  expect_glossary({{"README's Hungarian section", joined(as_shown(prose)), true}});
}

}  // namespace
