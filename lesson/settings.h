// settings.h - the presentation's settings, read once from the command line's options and the
// environment (graph/core/options.h): whether each wait is explained on standard output, in which
// language, whether the student practises, and whether the help or the version is asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/options.h"

#include "lesson/segments.h"
#include "lesson/words.h"

namespace lesson {

struct Settings {
  bool help = false;          // --help: what the program does and takes, in its language
  bool version = false;       // --version
  bool explain = false;  // CSZUMRA_EXPLAIN=1 (--explain): each key wait's text on standard output
  std::string explain_error;  // a bad CSZUMRA_EXPLAIN: the run ends before it starts
  // The words' language: CSZUMRA_LANG (--lang), else the locale's (LANGUAGE, LC_ALL, LC_MESSAGES,
  // LANG: the first one set), else the first of the system's preferred languages that has words
  // (Windows').
  Language language = Language::kEnglish;
  std::string language_error;  // a bad CSZUMRA_LANG
  // CSZUMRA_PRACTICE (--practice): 0 none, 1 practice on the built-in segments, else the seed
  // of fresh ones.
  uint32_t practice = 0;
  std::string practice_error;  // a bad CSZUMRA_PRACTICE
  // CSZUMRA_RESULTS (--results): the file practice's results are kept in, written whole after
  // each answer and at the run's end (lesson/results.h); empty: none.
  std::string results;
  std::string results_error;  // given without practice
  // CSZUMRA_DRAW=1 (--draw): the student draws the segments on the picture, in place of the
  // built-in ones.
  bool draw = false;
  std::string draw_error;  // a bad CSZUMRA_DRAW, or drawing asked for with no window to draw on
};

// The presentation's options: --lang, --practice, --results, --draw, --explain, --help,
// --version.
const std::vector<graph::Option>& lesson_options();

Settings read_settings(const graph::Source& source = graph::Source());

// What --help says, in language; what --version says ("cszumra 1.0.0").
std::string help(Language language);
std::string version();

// The language of the first of the locale's variables that is set (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG); false when none is.
bool locale_variables_language(const graph::Source& source, Language& language);

// Parses CSZUMRA_PRACTICE's value: "0" (or empty) none, "1" the built-in segments, or a seed
// from kFirstSeed to kLastSeed in plain decimal digits.
bool parse_practice(const char* text, uint32_t& practice);

}  // namespace lesson
