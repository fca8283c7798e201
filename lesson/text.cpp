// text.cpp - named places filled, and numbers written for a sentence.
#include "lesson/text.h"

#include <cmath>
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
    // Nothing is printed first: a call through the standard streams would make every sentence
    // of the page's build one that may wait for the page (as any indirect call may).
    if (!found) std::abort();
    out.append(found->value.data(), found->value.size());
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

// |v| with places decimals, rounded to nearest, in integers (no floating-point formatting, which
// would bring a long double printf into the page).
std::string with_places(double v, int places) {
  long long scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  const long long n = std::llround(std::fabs(v) * static_cast<double>(scale));
  if (places == 0) return std::to_string(n);
  std::string fraction = std::to_string(n % scale);
  fraction.insert(0, static_cast<size_t>(places) - fraction.size(), '0');
  return std::to_string(n / scale) + "." + fraction;
}

std::string decimal(double v, const char* separator) {
  std::string s;
  if (is_whole(v)) {
    s = with_places(v, 0);
  } else if (is_halfway(v)) {
    s = with_places(v, 1);
  } else {
    // Enough decimals that the value shown is neither whole nor halfway, as the value is not.
    for (int places = 2; places <= 12; ++places) {
      s = with_places(v, places);
      const std::string fraction = s.substr(s.find('.') + 1);
      const bool zeros = fraction.find_first_not_of('0') == std::string::npos;
      const bool half = fraction[0] == '5' &&
                        fraction.find_first_not_of('0', 1) == std::string::npos;
      if (!zeros && !half) break;
    }
  }
  if (const size_t dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, separator);
  return v < 0 ? "−" + s : s;
}

std::string bits(int code) {
  std::string s;
  for (int bit = 8; bit >= 1; bit /= 2) s += (code & bit) ? '1' : '0';
  return s;
}

}  // namespace lesson::text
