// page_words.cpp - the table of the page's texts of each language. Apart from words.cpp, so that
// only what tells the page's texts (page/texts.cpp, the tests) links them.
#include "lesson/words.h"

namespace lesson {
namespace {

struct Entry {
  Language language;
  std::vector<PageText> (*texts)();
};
constexpr Entry kLanguages[] = {
    {Language::kEnglish, english_page_texts},
    {Language::kHungarian, hungarian_page_texts},
};

}  // namespace

std::vector<PageText> page_texts(Language language) {
  for (const Entry& e : kLanguages) {
    if (e.language == language) return e.texts();
  }
  return english_page_texts();
}

}  // namespace lesson
