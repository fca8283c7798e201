// The article and the adjective suffix of every number the program can say, 0..32767, against the
// number said aloud: the words are spelled here, the article follows the first sound, and the
// suffix the last word, from a table of how each word takes it (nyolcas, ötös, hatos, kettes).
// And a number and a formula as running text writes them.
#include <string>

#include <gtest/gtest.h>

#include "lesson/hungarian.h"

namespace {

using namespace lesson::hungarian;

const char* const kUnits[] = {"", "egy", "kettő", "három", "négy", "öt", "hat", "hét", "nyolc",
                              "kilenc"};
const char* const kTensAlone[] = {"", "tíz", "húsz", "harminc", "negyven", "ötven", "hatvan",
                                  "hetven", "nyolcvan", "kilencven"};
const char* const kTensJoined[] = {"", "tizen", "huszon", "harminc", "negyven", "ötven", "hatvan",
                                   "hetven", "nyolcvan", "kilencven"};

// 1..999 in words; before "száz" and "ezer" two is "két".
std::string below_thousand(int n, bool before_multiplier) {
  std::string s;
  int h = n / 100, t = n / 10 % 10, u = n % 10;
  if (h == 1) s += "száz";
  if (h == 2) s += "kétszáz";
  if (h > 2) s += std::string(kUnits[h]) + "száz";
  if (t != 0) s += u == 0 ? kTensAlone[t] : kTensJoined[t];
  if (u != 0) s += before_multiplier && u == 2 ? "két" : kUnits[u];
  return s;
}

// n (0..32767) as it is said: "nulla", "ezerkétszázharmincnégy", "harminckétezer-hétszáz...".
std::string said(int n) {
  if (n == 0) return "nulla";
  if (n < 1000) return below_thousand(n, false);
  int k = n / 1000, r = n % 1000;
  std::string s = (k == 1 ? "" : below_thousand(k, true)) + "ezer";
  if (r != 0) s += (n > 2000 ? "-" : "") + below_thousand(r, false);
  return s;
}

bool begins_with_vowel(const std::string& word) {
  for (const char* vowel : {"a", "á", "e", "é", "i", "í", "o", "ó", "ö", "ő", "u", "ú", "ü", "ű"}) {
    if (word.rfind(vowel, 0) == 0) return true;
  }
  return false;
}

// How each last word takes the suffix that makes it an adjective, as it is said.
const struct {
  const char* word;
  const char* suffix;
} kAdjectives[] = {
    {"nulla", "s"},      {"egy", "es"},      {"kettő", "es"},    {"három", "as"},
    {"négy", "es"},      {"öt", "ös"},       {"hat", "os"},      {"hét", "es"},
    {"nyolc", "as"},     {"kilenc", "es"},   {"tíz", "es"},      {"húsz", "as"},
    {"harminc", "as"},   {"negyven", "es"},  {"ötven", "es"},    {"hatvan", "as"},
    {"hetven", "es"},    {"nyolcvan", "as"}, {"kilencven", "es"}, {"száz", "as"},
    {"ezer", "es"},
};

// The suffix of the longest word of the table that the said number ends in.
std::string suffix_of_said(const std::string& words) {
  std::string best_word, best;
  for (const auto& a : kAdjectives) {
    std::string w = a.word;
    if (words.size() >= w.size() && words.compare(words.size() - w.size(), w.size(), w) == 0 &&
        w.size() > best_word.size()) {
      best_word = w;
      best = a.suffix;
    }
  }
  return best;
}

TEST(Hungarian, EveryNumberTakesTheArticleAndSuffixOfHowItIsSaid) {
  for (int n = 0; n <= 32767; ++n) {
    const std::string words = said(n);
    SCOPED_TRACE(std::to_string(n) + " " + words);
    const std::string article_said = begins_with_vowel(words) ? "az" : "a";
    ASSERT_EQ(article(n), article_said);
    ASSERT_EQ(std::string(article(n, true)), article_said == "az" ? "Az" : "A");
    const std::string s = suffix_of_said(words);
    ASSERT_FALSE(s.empty()) << "the table has no word the number ends in";
    ASSERT_EQ(suffix(n), s);
    ASSERT_EQ(with_suffix(n), std::to_string(n) + "-" + s);
    ASSERT_EQ(with_article(n), article_said + " " + std::to_string(n));
    ASSERT_EQ(with_article_and_suffix(n), article_said + " " + std::to_string(n) + "-" + s);
  }
}

// The region codes, every one a code can be, as a teacher says them.
TEST(Hungarian, TheCodesAreSaidAsATeacherSaysThem) {
  const char* const written[16] = {"a 0-s",  "az 1-es", "a 2-es",  "a 3-as",
                                   "a 4-es", "az 5-ös", "a 6-os",  "a 7-es",
                                   "a 8-as", "a 9-es",  "a 10-es", "a 11-es",
                                   "a 12-es", "a 13-as", "a 14-es", "a 15-ös"};
  for (int code = 0; code <= 15; ++code) {
    EXPECT_EQ(with_article_and_suffix(code), written[code]) << code;
  }
  // And the numbers of the examples: segments, steps, points.
  EXPECT_EQ(std::string(article(1)) + " 1. szakasz", "az 1. szakasz");
  EXPECT_EQ(std::string(article(2)) + " 2. lépés", "a 2. lépés");
  EXPECT_EQ(with_article(500, true), "Az 500");
  EXPECT_EQ(with_article(1000), "az 1000");
  EXPECT_EQ(with_article(5000), "az 5000");
  EXPECT_EQ(with_article(2000), "a 2000");
  EXPECT_EQ(with_article(11000), "a 11000");
  EXPECT_EQ(with_article(50000 - 20000), "a 30000");
  EXPECT_EQ(with_suffix(100), "100-as");
  EXPECT_EQ(with_suffix(2000), "2000-es");
  EXPECT_EQ(with_suffix(470), "470-es");
  EXPECT_EQ(with_suffix(32767), "32767-es");
}

// Running text groups five digits and more in threes, apart by a thin no-break space; four
// digits stay whole.
TEST(Hungarian, LargeNumbersAreGroupedInThrees) {
  const struct {
    long n;
    const char* written;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1000"},
      {9999, "9999"},
      {10000, "10\u202F000"},
      {32767, "32\u202F767"},
      {100000, "100\u202F000"},
      {1000000, "1\u202F000\u202F000"},
      {999999999, "999\u202F999\u202F999"},
      {-32768, "−32\u202F768"},
  };
  for (const auto& c : cases) EXPECT_EQ(grouped(c.n), c.written) << c.n;
}

// A formula's relations keep their neighbours on their line; other spaces stay breakable.
TEST(Hungarian, ARelationNeverEndsALine) {
  const struct {
    const char* sentence;
    const char* kept;
  } cases[] = {
      {"ahol x = 100.", "ahol x\u00A0=\u00A0100."},
      {"y = (139 − 119) / 209 · 19 + 119 ≈ 120,82",
       "y\u00A0=\u00A0(139 − 119) / 209 · 19 + 119\u00A0≈\u00A0120,82"},
      {"100 ≤ x ≤ 499 és 100 ≤ y ≤ 349", "100\u00A0≤\u00A0x\u00A0≤\u00A0499 és "
                                         "100\u00A0≤\u00A0y\u00A0≤\u00A0349"},
      {"ha y < 100, ha x > 499", "ha y\u00A0<\u00A0100, ha x\u00A0>\u00A0499"},
      {"a = b = c", "a\u00A0=\u00A0b\u00A0=\u00A0c"},
      {"A ?surface= értéke", "A ?surface= értéke"},  // a parameter's name, no relation
      {"semmi", "semmi"},
  };
  for (const auto& c : cases) EXPECT_EQ(keep_relations(c.sentence), c.kept) << c.sentence;
}

}  // namespace
