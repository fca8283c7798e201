// The page's own texts in every language: the same keys and the same places in each, the
// legend's marks whole and its colours the same, no piece of one language's texts in another's
// and no word of the other language, the article before a number as it is said.
#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lesson/hungarian.h"
#include "lesson/words.h"
#include "words_check.h"

namespace {

using lesson::Language;

// The switch's words: each language's name, said in that language on every page by design.
bool names_a_language(const std::string& key) { return key == "language" || key == "in_language"; }

// Gives one language's texts by key. A key that comes twice fails the test, and emplace then keeps
// the first text, so the comparisons below still run.
std::map<std::string, std::string> texts_of(Language language) {
  std::map<std::string, std::string> texts;
  for (const lesson::PageText& t : lesson::page_texts(language)) {
    EXPECT_TRUE(texts.emplace(t.key, t.text).second)
        << lesson::catalogue(language).code << ": " << t.key << " twice";
  }
  return texts;
}

// The {name} places of a text.
std::set<std::string> places_in(const std::string& text) {
  // A set, so a translation may put its places in another order or repeat one: "{n} of {m}" and
  // "{m}: {n}" both give {m, n}.
  std::set<std::string> places;
  for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
    const size_t close = text.find('}', at);
    EXPECT_NE(close, std::string::npos) << text;
    // EXPECT_NE only records the failure, so the loop must stop by itself: there is no closing
    // brace to measure the name to.
    if (close == std::string::npos) break;
    places.insert(text.substr(at + 1, close - at - 1));
  }
  return places;
}

// The swatches' colours, [n], in a text's order.
std::vector<int> swatches_in(const std::string& text) {
  // A vector, not a set: a colour shown twice counts twice.
  std::vector<int> colours;
  for (size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1)) {
    // atoi stops at the closing bracket, so "[12]" gives 12.
    colours.push_back(std::atoi(text.c_str() + at + 1));
  }
  return colours;
}

// What a reader reads of a text in its own language: the pieces between places and marks, the
// `code` (the same in every language) left out.
std::vector<std::string> pieces_of(const std::string& text) {
  // "Press *Enter* in step {n}." gives "Press", "Enter" and "in step": the marks cut the text, the
  // place is jumped over and the lone full stop is trimmed to nothing.
  std::vector<std::string> pieces;
  std::string piece;
  bool code = false;
  auto end = [&] {
    const size_t first = piece.find_first_not_of(" ,.;:()");
    const size_t last = piece.find_last_not_of(" ,.;:()");
    // Pieces under four bytes are dropped, since such short ones could turn up by chance inside
    // another language's words. Bytes are counted, so an accented letter in UTF-8 counts as two.
    if (first != std::string::npos && last - first + 1 >= 4) {
      pieces.push_back(piece.substr(first, last - first + 1));
    }
    piece.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '`') {
      // An opening mark ends the piece before it; at a closing one nothing has been gathered, as
      // code is skipped.
      if (!code) end();
      piece.clear();
      code = !code;
    } else if (code) {
      continue;
    } else if (c == '*' || c == '{' || c == '[') {
      end();
      // Goes to the closing mark, which the loop's own step then passes; a bold mark is one
      // character and needs no jump.
      if (c != '*') i = text.find(c == '{' ? '}' : ']', i);
    } else {
      piece += c;
    }
  }
  // The text after the last mark has nothing else to end it.
  end();
  return pieces;
}

TEST(PageTexts, EveryLanguageHasEveryKeyWithTheSamePlacesAndColours) {
  const std::map<std::string, std::string> english = texts_of(Language::kEnglish);
  // A key missing from every language would pass the comparison with English below, so the keys
  // are also asked for by name.
  for (const char* key : {"heading", "noscript", "language", "in_language", "earlier", "later",
                          "again", "full", "leave_full", "help", "defaults", "no_run", "ended",
                          "exit", "stopped", "bad_surface", "bad_trace", "bad_lang", "unknown",
                          "twice"}) {
    EXPECT_EQ(english.count(key), 1u) << key << ": a text the page asks for";
  }
  for (const Language language : lesson::languages()) {
    const std::map<std::string, std::string> texts = texts_of(language);
    SCOPED_TRACE(lesson::catalogue(language).code);
    std::set<std::string> keys, want;
    for (const auto& [key, text] : texts) keys.insert(key);
    for (const auto& [key, text] : english) want.insert(key);
    EXPECT_EQ(keys, want);
    for (const auto& [key, text] : texts) {
      SCOPED_TRACE(key + (": " + text));
      // An assertion that leaves the test, because front() and back() need a text that isn't
      // empty.
      ASSERT_FALSE(text.empty());
      EXPECT_NE(text.front(), ' ');
      EXPECT_NE(text.back(), ' ');
      EXPECT_EQ(text.find("  "), std::string::npos);
      // The comparison of keys has already reported this one, and at() would throw on it.
      if (!english.count(key)) continue;
      EXPECT_EQ(places_in(text), places_in(english.at(key))) << "the page fills the same places";
      EXPECT_EQ(std::count(text.begin(), text.end(), '*') % 2, 0) << "each bold ends";
      EXPECT_EQ(std::count(text.begin(), text.end(), '`') % 2, 0) << "each code ends";
      std::vector<int> colours = swatches_in(text), english_colours = swatches_in(english.at(key));
      // Sorted, because another word order may move the swatches; only which colours, and how many
      // times each, must agree.
      std::sort(colours.begin(), colours.end());
      std::sort(english_colours.begin(), english_colours.end());
      EXPECT_EQ(colours, english_colours) << "the same colours shown";
    }
  }
}

TEST(PageTexts, NoLanguageSaysAnotherLanguagesWords) {
  const std::vector<Language> all = lesson::languages();
  for (const Language one : all) {
    for (const Language other : all) {
      if (one == other) continue;
      const std::map<std::string, std::string> texts = texts_of(one);
      for (const auto& [other_key, other_text] : texts_of(other)) {
        if (names_a_language(other_key)) continue;
        for (const std::string& piece : pieces_of(other_text)) {
          for (const auto& [key, text] : texts) {
            EXPECT_EQ(text.find(piece), std::string::npos)
                << lesson::catalogue(one).code << " " << key << " says "
                << lesson::catalogue(other).code << " " << other_key
                << "'s \"" << piece << "\"";
          }
        }
      }
    }
  }
  for (Language language : {Language::kEnglish, Language::kHungarian}) {
    for (const auto& [key, text] : texts_of(language)) {
      std::string read;
      for (const std::string& piece : pieces_of(text)) read += piece + " ";
      // A parameter's name (?window=) is the page's address, the same in every language.
      read = std::regex_replace(read, std::regex("\\?[a-z]+="), " ");
      for (const std::string& word : words_in(read)) {
        std::string lower = word;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const std::string& foreign : words_of_language(language)) {
          EXPECT_NE(lower, foreign) << lesson::catalogue(language).code << " " << key << ": "
                                    << text;
        }
      }
    }
  }
}

// "az 1. lépésben", "a 2. lépésben": an article before a number is the one it is said with.
TEST(PageTexts, HungarianSaysTheArticleOfEachNumber) {
  int numbers = 0;
  for (const auto& [key, text] : texts_of(Language::kHungarian)) {
    for (size_t at = 0; at + 2 < text.size(); ++at) {
      const bool a = text.compare(at, 2, "a ") == 0, az = text.compare(at, 3, "az ") == 0;
      // The letter before tells an article from a word's ending: the "a " in "ha 2" is none.
      const bool word = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
      if (!(a || az) || !word) continue;
      const size_t digits = at + (az ? 3 : 2);
      // A place such as "a {n}" is passed over here too, since a brace is no digit; only numbers
      // written in the text are checked.
      if (digits >= text.size() || !std::isdigit(static_cast<unsigned char>(text[digits]))) {
        continue;
      }
      const int n = std::atoi(text.c_str() + digits);
      EXPECT_STREQ(az ? "az" : "a", lesson::hungarian::article(n)) << key << ": " << text;
      ++numbers;
    }
  }
  // Without this the test would pass even if the loop found no article before a number at all.
  EXPECT_GE(numbers, 4) << "the legend's four steps";
}

}  // namespace
