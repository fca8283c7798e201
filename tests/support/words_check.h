// words_check.h - what every text the presentation says must be: whole sentences, nothing left of
// the catalogue's places, and no word of the other language.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lesson/words.h"

// Words of each language that the other never says.
inline const std::vector<std::string>& words_of_language(lesson::Language language) {
  static const std::vector<std::string> english = {
      "the", "is", "of", "and", "segment", "step", "steps", "code", "window", "edge", "inside",
      "above", "below", "left", "right", "red", "yellow", "white", "magenta", "cyan", "blue",
      "drawn", "stage", "stages", "press", "key", "looking", "back", "accepted", "rejected",
      "clipping", "piece", "now", "stays", "share", "so", "at", "once", "onto", "moves",
      "rounded", "scroll", "tap", "click", "wheel", "swipe", "demonstration", "ended", "line",
      "picture", "go", "on", "later", "earlier", "button", "goes", "ends", "last", "looks"};
  static const std::vector<std::string> hungarian = {
      "szakasz", "lépés", "kód", "kódja", "ablak", "ablakon", "felett", "alatt", "balra",
      "jobbra", "az", "és", "van", "darab", "élre", "kerül", "rajzoljuk", "mindkét", "közül",
      "állapot", "bemutató", "bemutatót", "billentyű", "billentyűt", "nyomjon", "koppintson",
      "kattintson", "nyomj", "koppints", "kattints", "görgess", "visszatekintés", "görgővel",
      "szakaszvágás", "véget", "ért", "lépésről", "lépésre", "kép", "képre"};
  return language == lesson::Language::kHungarian ? english : hungarian;
}

// The words of a text, as a reader takes them: runs of letters (any byte of a UTF-8 letter).
inline std::vector<std::string> words_in(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : text + " ") {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalpha(c) || c >= 0x80) {
      word += ch;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// Nothing of the catalogue left, no number that is none, no word of the other language; and,
// for sentences, each begun with a capital and the last one ended.
inline void expect_finished(const std::string& text, lesson::Language language, bool sentences) {
  ASSERT_FALSE(text.empty());
  for (const char* left : {"{", "}", "%", "  ", "?", " ,", " .", ".."}) {
    EXPECT_EQ(text.find(left), std::string::npos) << "\"" << left << "\" left in the text";
  }
  EXPECT_NE(text.back(), ' ');
  EXPECT_NE(text.front(), ' ');
  if (sentences) {
    EXPECT_EQ(text.back(), '.') << "the last sentence ends";
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text[0]))) << "the first one begins";
    // After a full stop the next sentence begins with a capital, unless the stop marks an
    // ordinal ("az 1. szakasz").
    for (size_t at = text.find(". "); at != std::string::npos; at = text.find(". ", at + 1)) {
      const char next = text[at + 2];
      const bool ordinal = at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1])) &&
                           language == lesson::Language::kHungarian &&
                           !std::isupper(static_cast<unsigned char>(next));
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(next)) || ordinal)
          << "a sentence begins at " << text.substr(at + 2, 20);
    }
  }
  for (const std::string& word : words_in(text)) {
    EXPECT_TRUE(word != "nan" && word != "inf") << "a number that is none";
    std::string lower = word;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& foreign : words_of_language(language)) {
      EXPECT_NE(lower, foreign) << "a word of the other language in: " << text;
    }
  }
}
