// words.cpp - the table of languages: the one place that knows them all. Whatever chooses a
// language or lists them (the settings, the locale, practice, the page's texts and, through
// them, the page's ?lang= and its switch) asks it.
#include "lesson/words.h"

#include <array>
#include <cstddef>

#include "lesson/practice_words.h"
#include "lesson/text.h"

namespace lesson {
namespace {

// One row a language: its words (its code, its name and its sentences: en.cpp), its practice
// (practice_en.cpp) and its page's texts (the page part of en.cpp). English first: the language
// spoken when none is chosen.
struct Row {
  Language language;
  const Catalogue& (*catalogue)();
  const PracticeWords& (*practice)();
  std::vector<PageText> (*page_texts)();
};
constexpr Row kLanguages[] = {
    {Language::kEnglish, english_catalogue, english_practice, english_page_texts},
    {Language::kHungarian, hungarian_catalogue, hungarian_practice, hungarian_page_texts},
};

// The table as all but page_texts() read it, made as the program is compiled: without the page's
// texts, so that nothing the program reads points to them, and a build that leaves out what
// nothing points to (the page's, where every byte is fetched) leaves them out.
struct Spoken {
  Language language = Language::kEnglish;
  const Catalogue& (*catalogue)() = nullptr;
  const PracticeWords& (*practice)() = nullptr;
};
constexpr std::array<Spoken, std::size(kLanguages)> kSpoken = [] {
  std::array<Spoken, std::size(kLanguages)> spoken;
  for (std::size_t i = 0; i < spoken.size(); ++i) {
    spoken[i] = {kLanguages[i].language, kLanguages[i].catalogue, kLanguages[i].practice};
  }
  return spoken;
}();

const Spoken& row_of(Language language) {
  for (const Spoken& row : kSpoken) {
    if (row.language == language) return row;
  }
  return kSpoken[0];
}

}  // namespace

const Catalogue& catalogue(Language language) { return row_of(language).catalogue(); }

const PracticeWords& practice_words(Language language) { return row_of(language).practice(); }

std::vector<PageText> page_texts(Language language) {
  for (const Row& row : kLanguages) {
    if (row.language == language) return row.page_texts();
  }
  return kLanguages[0].page_texts();
}

std::vector<Language> languages() {
  std::vector<Language> all;
  for (const Spoken& row : kSpoken) all.push_back(row.language);
  return all;
}

bool language_of(const std::string& code, Language& language) {
  for (const Spoken& row : kSpoken) {
    if (code == row.catalogue().code) {
      language = row.language;
      return true;
    }
  }
  return false;
}

Language locale_language(const std::string& locale) {
  Language language = kSpoken[0].language;
  language_of(locale.substr(0, locale.find_first_of("_.@")), language);
  return language;
}

std::string codes_listed(const char* item, const char* last) {
  std::string listed;
  for (std::size_t i = 1; i <= kSpoken.size(); ++i) {
    const Catalogue& words = kSpoken[i % kSpoken.size()].catalogue();  // the first one last
    if (i > 1) listed += i == kSpoken.size() ? last : ", ";
    listed += text::fill(item, {{"code", words.code}, {"name", words.name}});
  }
  return listed;
}

Moment moment_of(const graph::Moment& shown, const Facts* facts) {
  Moment m;
  m.waiting = shown.waiting;
  m.ended = shown.ended;
  m.looking_back = shown.looking_back;
  m.held = shown.held;
  m.stage = shown.stage;
  m.stages = shown.stages;
  m.can_back = shown.can_back;
  m.device = shown.device;
  m.taps = shown.taps;
  m.facts = facts;
  m.last = facts && is_last(*facts);
  m.drawing = shown.drawing;
  return m;
}

}  // namespace lesson
