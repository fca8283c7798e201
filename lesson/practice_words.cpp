// practice_words.cpp - what the sentences of practice share in every language.
#include "practice_words.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace lesson {

std::string format(const char* pattern, ...) {
  va_list args, again;
  va_start(args, pattern);
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, pattern, args);
  va_end(args);
  // A formatting error (negative n) gives an empty string.
  std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, again);
  va_end(again);
  return text;
}

// Highest bit first: 9 gives "1001".
std::string four_bits(uint8_t code) {
  std::string bits;
  for (int b = 8; b >= 1; b /= 2) bits += (code & b) ? '1' : '0';
  return bits;
}

// regions is indexed by bit position, so regions[3] names bit 8.
std::string bits_listed(uint8_t bits, const char* const regions[4], const char* last) {
  std::vector<std::string> items;
  for (int k = 3; k >= 0; --k) {
    if (bits & (1 << k)) items.push_back(format("%d (%s)", 1 << k, regions[k]));
  }
  std::string all;
  for (size_t i = 0; i < items.size(); ++i) {
    // Three items are joined by ", " and then last; two by last alone.
    all += (i == 0 ? "" : i + 1 == items.size() ? last : ", ") + items[i];
  }
  return all;
}

}  // namespace lesson
