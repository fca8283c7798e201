// words.cpp - the table of languages: the one place that knows them all.
#include "lesson/words.h"

namespace lesson {
namespace {

// Each language's catalogue, in the order of Language.
struct Entry {
  Language language;
  const Catalogue& (*catalogue)();
};
constexpr Entry kLanguages[] = {
    {Language::kEnglish, english_catalogue},
    {Language::kHungarian, hungarian_catalogue},
};

}  // namespace

const Catalogue& catalogue(Language language) {
  for (const Entry& e : kLanguages) {
    if (e.language == language) return e.catalogue();
  }
  return english_catalogue();
}

std::vector<Language> languages() {
  std::vector<Language> all;
  for (const Entry& e : kLanguages) all.push_back(e.language);
  return all;
}

bool language_of(const std::string& code, Language& language) {
  for (const Entry& e : kLanguages) {
    if (code == e.catalogue().code) {
      language = e.language;
      return true;
    }
  }
  return false;
}

}  // namespace lesson
