// practice_words.cpp - the languages of practice, and what their sentences share.
#include "practice_words.h"

#include <cstdarg>

namespace lesson {

const PracticeWords& practice_words(Language language) {
  return language == Language::kHungarian ? hungarian_practice() : english_practice();
}

// Only %d, %u, %s and %%, which is all the sentences use: the C library's printf would bring its
// floating-point formatting (long double included) into the page.
std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  std::string text;
  for (const char* p = pattern; *p; ++p) {
    if (*p != '%' || !p[1]) {
      text += *p;
      continue;
    }
    switch (*++p) {
      case 'd': text += std::to_string(va_arg(args, int)); break;
      case 'u': text += std::to_string(va_arg(args, unsigned)); break;
      case 's': text += va_arg(args, const char*); break;
      default: text += *p; break;  // "%%"
    }
  }
  va_end(args);
  return text;
}

std::string four_bits(uint8_t code) {
  std::string bits;
  for (int b = 8; b >= 1; b /= 2) bits += (code & b) ? '1' : '0';
  return bits;
}

}  // namespace lesson
