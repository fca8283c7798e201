// text.cpp - named places filled, and numbers written for a sentence.
#include "lesson/text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lesson::text {

std::string fill(const char* sentence, std::initializer_list<Place> places) {
  std::string out;
  for (const char* p = sentence; *p;) {
    if (*p != '{') {
      out += *p++;
      continue;
    }
    const char* close = std::strchr(p, '}');
    const Place* found = nullptr;
    if (close) {
      const std::string name(p + 1, close);
      for (const Place& place : places) {
        if (name == place.name) found = &place;
      }
    }
    if (!found) {
      std::fprintf(stderr, "lesson: a sentence names a place it is not given: %s\n", sentence);
      std::abort();
    }
    out += found->value;
    p = close + 1;
  }
  return out;
}

std::string number(long n) {
  return n < 0 ? "−" + std::to_string(-n) : std::to_string(n);
}

std::string term(long n) { return n < 0 ? "(" + number(n) + ")" : number(n); }

bool is_whole(double v) { return std::floor(v) == v; }
bool is_halfway(double v) { return std::floor(v) + 0.5 == v; }

std::string decimal(double v, const char* separator) {
  char buffer[64];
  if (is_whole(v)) {
    std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(v));
  } else if (is_halfway(v)) {
    std::snprintf(buffer, sizeof buffer, "%.1f", std::fabs(v));
  } else {
    // Enough decimals that the value shown is neither whole nor halfway, as the value is not.
    for (int places = 2; places <= 17; ++places) {
      std::snprintf(buffer, sizeof buffer, "%.*f", places, std::fabs(v));
      const char* fraction = std::strchr(buffer, '.') + 1;
      const bool zeros = std::strspn(fraction, "0") == std::strlen(fraction);
      const bool half = fraction[0] == '5' && std::strspn(fraction + 1, "0") ==
                                                  std::strlen(fraction + 1);
      if (!zeros && !half) break;
    }
  }
  std::string s = buffer;
  if (const size_t dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, separator);
  return v < 0 ? "−" + s : s;
}

std::string bits(int code) {
  std::string s;
  for (int bit = 8; bit >= 1; bit /= 2) s += (code & bit) ? '1' : '0';
  return s;
}

}  // namespace lesson::text
