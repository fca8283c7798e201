// settings.h - the presentation's settings, read from the environment once: whether each wait is
// explained on standard output, in which language, and whether the student practises.
#pragma once

#include <cstdint>
#include <string>

#include "lesson/segments.h"
#include "lesson/words.h"

namespace lesson {

struct Settings {
  bool explain = false;       // CSZUMRA_EXPLAIN=1: each key wait's text on standard output
  std::string explain_error;  // a bad CSZUMRA_EXPLAIN: the run ends before it starts
  // The words' language: CSZUMRA_LANG, else the locale's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG:
  // the first one set).
  Language language = Language::kEnglish;
  std::string language_error;  // a bad CSZUMRA_LANG
  // CSZUMRA_PRACTICE: 0 none, 1 practice on the built-in segments, else the seed of fresh ones.
  uint32_t practice = 0;
  std::string practice_error;  // a bad CSZUMRA_PRACTICE
};

Settings read_settings();

// Parses CSZUMRA_PRACTICE's value: "0" (or empty) none, "1" the built-in segments, or a seed
// from kFirstSeed to kLastSeed in plain decimal digits.
bool parse_practice(const char* text, uint32_t& practice);

}  // namespace lesson
