// words.cpp - the table of languages: the one place that knows them all.
#include "lesson/words.h"

namespace lesson {

const Catalogue& catalogue(Language language) {
  switch (language) {
    case Language::kHungarian: return hungarian_catalogue();
    case Language::kEnglish: break;
  }
  return english_catalogue();
}

bool language_of(const std::string& code, Language& language) {
  for (Language l : {Language::kEnglish, Language::kHungarian}) {
    if (code == catalogue(l).code) {
      language = l;
      return true;
    }
  }
  return false;
}

}  // namespace lesson
