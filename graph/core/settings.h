// settings.h - the layer's settings, read from the environment once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lesson/words.h"

namespace graph {

struct Settings {
  bool headless = false;    // CSZUMRA_HEADLESS=1
  int width = 0;            // CSZUMRA_SURFACE=WxH; 0 x 0: the backend's default
  int height = 0;
  std::string surface_error;  // a bad CSZUMRA_SURFACE or CSZUMRA_HEADLESS: no surface opens
  std::optional<std::string> trace;      // CSZUMRA_TRACE
  std::optional<std::string> snapshots;  // CSZUMRA_SNAPSHOTS
  bool explain = false;       // CSZUMRA_EXPLAIN=1: each key wait's text on standard output
  std::string explain_error;  // a bad CSZUMRA_EXPLAIN: the run ends at the first call
  // The words' language: CSZUMRA_LANG, a language's code, else the locale's (LANGUAGE, LC_ALL,
  // LC_MESSAGES, LANG: the first one set), as lesson::locale_language reads it.
  lesson::Language language = lesson::Language::kEnglish;
  std::string language_error;  // a bad CSZUMRA_LANG: the run ends at the first call
  // CSZUMRA_PRACTICE: 0 none, 1 practice on the built-in segments, else the seed of fresh ones.
  uint32_t practice = 0;
  std::string practice_error;  // a bad CSZUMRA_PRACTICE: the run ends at the first call
};

Settings read_settings();

// A path from a setting in quotes, as a message shows it: whole, unless so long that it would
// bury the reason (then its two ends and its length).
std::string quoted(const std::string& path);

// Parses CSZUMRA_PRACTICE's value: "0" (or empty) none, "1" the built-in segments, or a seed
// from 2 to 999999999 in plain decimal digits.
bool parse_practice(const char* text, uint32_t& practice);

// Parses "WIDTHxHEIGHT", each side 1..32767 in plain decimal digits.
bool parse_surface_size(const char* text, int& width, int& height);

}  // namespace graph
