// practice_words.cpp - what the sentences of practice share in every language.
#include "practice_words.h"

#include <cstdarg>
#include <cstdio>

namespace lesson {

std::string format(const char* pattern, ...) {
  va_list args, again;
  va_start(args, pattern);
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, pattern, args);
  va_end(args);
  std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, again);
  va_end(again);
  return text;
}

std::string four_bits(uint8_t code) {
  std::string bits;
  for (int b = 8; b >= 1; b /= 2) bits += (code & b) ? '1' : '0';
  return bits;
}

}  // namespace lesson
