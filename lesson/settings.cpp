// settings.cpp - the presentation's settings from the environment.
#include "lesson/settings.h"

#include <cstdlib>
#include <cstring>

#include "core/settings.h"  // how a message shows a value: as the layer's own messages do

namespace lesson {

Settings read_settings() {
  Settings s;
  if (const char* explain = std::getenv("CSZUMRA_EXPLAIN")) {
    if (std::strcmp(explain, "1") == 0) {
      s.explain = true;
    } else if (std::strcmp(explain, "0") != 0 && explain[0] != '\0') {
      s.explain_error =
          "CSZUMRA_EXPLAIN must be 1 (each step explained on standard output) or 0 (not)";
    }
  }
  if (const char* language = std::getenv("CSZUMRA_LANG"); language && language[0] != '\0') {
    if (!language_of(language, s.language)) {
      s.language_error = "CSZUMRA_LANG must be " + codes_listed("{code} ({name} words)", " or ") +
                         ", not " + graph::quoted(language);
    }
  } else {
    // The first of the locale's variables that is set decides, as for any program's messages;
    // LANGUAGE is a list, whose first entry is the language preferred.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      if (!value || value[0] == '\0') continue;
      std::string first = value;
      if (std::strcmp(name, "LANGUAGE") == 0) first = first.substr(0, first.find(':'));
      s.language = locale_language(first);
      break;
    }
  }
  if (const char* practice = std::getenv("CSZUMRA_PRACTICE")) {
    if (!parse_practice(practice, s.practice)) {
      s.practice_error =
          "CSZUMRA_PRACTICE must be 1 (practice on the built-in segments), a seed from 2 to "
          "999999999 (practice on five fresh segments) or 0 (no practice)";
    }
  }
  return s;
}

bool parse_practice(const char* text, uint32_t& practice) {
  uint64_t value = 0;  // at most ten times kLastSeed: never wraps
  const char* p = text;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    if (value > kLastSeed) return false;  // also keeps the number from growing without bound
    ++p;
  }
  if (*p != '\0') return false;
  practice = static_cast<uint32_t>(value);
  return true;
}

}  // namespace lesson
