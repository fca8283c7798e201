// settings.cpp - the presentation's settings from the options and the environment.
#include "lesson/settings.h"

#include <cstdlib>
#include <cstring>

#include "core/settings.h"  // how a message shows a value: as the layer's own messages do

namespace lesson {

const std::vector<graph::Option>& lesson_options() {
  // The languages' codes as --lang takes them: "en|hu".
  static const std::string codes = [] {
    std::string all;
    for (Language language : languages()) {
      all += (all.empty() ? "" : "|") + std::string(catalogue(language).code);
    }
    return all;
  }();
  static const std::vector<graph::Option> options = {
      {"--lang", "CSZUMRA_LANG", codes.c_str()},
      {"--practice", "CSZUMRA_PRACTICE", "SEED"},
      {"--results", "CSZUMRA_RESULTS", "FILE"},
      {"--draw", "CSZUMRA_DRAW", nullptr},
      {"--explain", "CSZUMRA_EXPLAIN", nullptr},
      {"--help", nullptr, nullptr},
      {"--version", nullptr, nullptr},
  };
  return options;
}

Settings read_settings(const graph::Source& source) {
  Settings s;
  s.help = source.given("--help");
  s.version = source.given("--version");
  if (std::optional<graph::Setting> explain = source.get("CSZUMRA_EXPLAIN")) {
    if (explain->value == "1") {
      s.explain = true;
    } else if (explain->value != "0" && !explain->value.empty()) {
      s.explain_error =
          explain->name + " must be 1 (each step explained on standard output) or 0 (not)";
    }
  }
  if (std::optional<graph::Setting> language = source.get("CSZUMRA_LANG");
      language && !language->value.empty()) {
    if (!language_of(language->value, s.language)) {
      s.language_error = language->name +
                         " must be " + codes_listed("{code} ({name} words)", " or ") + ", not " +
                         graph::quoted(language->value);
    }
  } else if (!locale_variables_language(source, s.language)) {
    // None of the locale's variables is set (Windows sets none): the system's own choice, the
    // first of the user's languages that has words here.
    for (const std::string& name : source.languages()) {
      if (language_of(name.substr(0, name.find('-')), s.language)) break;
    }
  }
  if (std::optional<graph::Setting> practice = source.get("CSZUMRA_PRACTICE")) {
    if (!parse_practice(practice->value.c_str(), s.practice)) {
      s.practice_error =
          practice->name +
          " must be 1 (practice on the built-in segments), a seed from 2 to 999999999 "
          "(practice on five fresh segments) or 0 (no practice)";
    }
  }
  if (std::optional<graph::Setting> results = source.get("CSZUMRA_RESULTS");
      results && !results->value.empty()) {
    s.results = results->value;
    // Results are practice's: without it there would be nothing in the file.
    if (s.practice == 0 && s.practice_error.empty()) {
      s.results_error = results->name +
                        " keeps the results of practice, and there is none: give --practice or "
                        "CSZUMRA_PRACTICE too (1, or a seed)";
    }
  }
  if (std::optional<graph::Setting> draw = source.get("CSZUMRA_DRAW")) {
    if (draw->value == "1") {
      s.draw = true;
      // Said before anything is drawn: headless, the run could only fail at its first segment.
      if (graph::read_settings(source).headless) {
        s.draw_error = draw->name +
                       " needs a window to draw the segments in, and CSZUMRA_HEADLESS=1 has none";
      }
    } else if (draw->value != "0" && !draw->value.empty()) {
      s.draw_error = draw->name +
                     " must be 1 (the segments drawn on the picture) or 0 (the built-in ones)";
    }
  }
  return s;
}

std::string help(Language language) { return catalogue(language).help; }

std::string version() { return std::string("cszumra ") + CSZUMRA_VERSION; }

bool locale_variables_language(const graph::Source& source, Language& language) {
  // The first of the locale's variables that is set decides, as for any program's messages;
  // LANGUAGE is a list, whose first entry is the language preferred.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::optional<graph::Setting> value = source.get(name);
    if (!value || value->value.empty()) continue;
    std::string first = value->value;
    if (std::strcmp(name, "LANGUAGE") == 0) first = first.substr(0, first.find(':'));
    language = locale_language(first);
    return true;
  }
  return false;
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
