// settings.h - the presentation's settings, read once from the command line's options and the
// environment (graph/core/options.h): whether each wait is explained on standard output, in which
// language, whether the student practises, the segments and the clip window a teacher gives, and
// whether the help or the version is asked for.
#pragma once

#include <array>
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
  // CSZUMRA_SEGMENTS (--segments): one to five segments in design coordinates, shown in this
  // order in place of the built-in five; empty: the built-in ones (or a seed's).
  std::vector<DesignSegment> segments;
  std::string segments_error;  // a bad CSZUMRA_SEGMENTS, or one given with a practice seed
  // CSZUMRA_WINDOW (--window): the clip window's left, top, right and bottom in design
  // coordinates; the built-in one unless window_given.
  std::array<int, 4> window = {100, 100, 500, 350};
  bool window_given = false;
  std::string window_error;  // a bad CSZUMRA_WINDOW
  // CSZUMRA_DRAW=1 (--draw): the student draws segments on the picture, after any given, in
  // place of the built-in ones.
  bool draw = false;
  std::string draw_error;  // a bad CSZUMRA_DRAW, or drawing asked for with no window to draw on
};

// The presentation's options: --lang, --practice, --results, --segments, --window, --draw,
// --explain, --help, --version.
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

// Parses CSZUMRA_SEGMENTS's value: "x1,y1,x2,y2;..." of one to five segments, each number a whole
// one from -32768 to 32767, blanks allowed around it. On a bad one: false, and why says what is
// wrong with it ("segment 2 has 3 numbers").
bool parse_segments(const std::string& text, std::vector<DesignSegment>& segments,
                    std::string& why);

// Parses CSZUMRA_WINDOW's value: "left,top,right,bottom" on the design grid, left < right within
// 0..639 and top < bottom within 0..479. On a bad one: false, and why says what is wrong.
bool parse_window(const std::string& text, std::array<int, 4>& window, std::string& why);

}  // namespace lesson
