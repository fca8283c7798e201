// settings.cpp - the presentation's settings from the options and the environment.
#include "lesson/settings.h"

#include <cstdlib>
#include <cstring>

#include "core/settings.h"  // how a message shows a value: as the layer's own messages do

namespace lesson {

// Turns the command line's options and the environment into one Settings. lesson_options lists
// what can be given, read_settings looks each one up in a graph::Source, and the parse functions
// check the values that have a form of their own. A bad value does not stop the reading: it leaves
// a message in the error field beside its setting, for the caller to look at. Practice is read
// before results and segments, because both are judged against it.
const std::vector<graph::Option>& lesson_options() {
  // The languages' codes as --lang takes them: "en|hu".
  static const std::string codes = [] {
    std::string all;
    for (Language language : languages()) {
      all += (all.empty() ? "" : "|") + std::string(catalogue(language).code);
    }
    return all;
  }();
  // codes is static like this table, so the pointer taken from it stays good for the whole run,
  // and it is declared first so that it is filled by then.
  static const std::vector<graph::Option> options = {
      {"--lang", "CSZUMRA_LANG", codes.c_str()},
      {"--practice", "CSZUMRA_PRACTICE", "SEED"},
      {"--results", "CSZUMRA_RESULTS", "FILE"},
      {"--segments", "CSZUMRA_SEGMENTS", "X1,Y1,X2,Y2;..."},
      {"--window", "CSZUMRA_WINDOW", "LEFT,TOP,RIGHT,BOTTOM"},
      {"--draw", "CSZUMRA_DRAW", nullptr},
      {"--explain", "CSZUMRA_EXPLAIN", nullptr},
      {"--help", nullptr, nullptr},
      {"--version", nullptr, nullptr},
  };
  return options;
}

// Each block stands alone but for s.practice, which the results and segments blocks read, so the
// practice block must stay ahead of them. For most settings an empty value counts as not given, so
// an empty variable raises no error.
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
  // A code given here settles the matter even when it is bad: the locale is then not asked, and
  // s.language stays English beside the error. Only a missing or empty code goes on to the locale.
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
      // Cuts "hu-HU" to "hu"; a name with no hyphen is taken whole. language_of leaves s.language
      // alone when it fails, so a list with no known language ends in English.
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
  if (std::optional<graph::Setting> segments = source.get("CSZUMRA_SEGMENTS");
      segments && !segments->value.empty()) {
    std::string why;
    if (!parse_segments(segments->value, s.segments, why)) {
      // The parser adds segments as it goes, so a fault in the third would leave the first two
      // here.
      s.segments.clear();
      s.segments_error =
          segments->name +
          " must be one to five segments x1,y1,x2,y2 apart by \";\", each number a whole one "
          "from -32768 to 32767 (for example \"100,50,500,400;300,0,300,479\"), not " +
          graph::quoted(graph::printable(segments->value.c_str())) + ": " + why;
    } else if (s.practice >= kFirstSeed) {
      // A seed's segments would take the given ones' place: which were meant is not clear.
      std::optional<graph::Setting> practice = source.get("CSZUMRA_PRACTICE");
      // Written as the user gave it: "--practice 7" for the option, "CSZUMRA_PRACTICE=7" for the
      // variable. s.practice can reach a seed only if the lookup above found a value, which is why
      // practice is read here without a test.
      s.segments_error = segments->name + " and a practice seed (" + practice->name +
                         (practice->name.rfind("--", 0) == 0 ? " " : "=") + practice->value +
                         ") both choose the segments: give one of them (a practice of 1 "
                         "practises on the segments given)";
    }
  }
  if (std::optional<graph::Setting> window = source.get("CSZUMRA_WINDOW");
      window && !window->value.empty()) {
    std::string why;
    if (parse_window(window->value, s.window, why)) {
      s.window_given = true;
    } else {
      s.window = Settings().window;
      s.window_error =
          window->name +
          " must be left,top,right,bottom on the 640 x 480 design grid, whole numbers with 0 <= "
          "left < right <= 639 and 0 <= top < bottom <= 479 (the built-in window is "
          "\"100,100,500,350\"), not " +
          graph::quoted(graph::printable(window->value.c_str())) + ": " + why;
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
    // A variable set to nothing is passed over, but one that names an unknown language still
    // decides: LC_ALL=C with LANG=hu_HU.UTF-8 gives English and true, so the system's languages
    // are not asked either.
    std::optional<graph::Setting> value = source.get(name);
    if (!value || value->value.empty()) continue;
    std::string first = value->value;
    // "hu:en" gives "hu"; without a colon the whole value is kept.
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
  // Stopping anywhere but at the end means a sign, a blank or a letter, and practice is left
  // untouched. An empty text gets through with the value 0, and leading zeros do no harm: "007" is
  // seed 7.
  if (*p != '\0') return false;
  practice = static_cast<uint32_t>(value);
  return true;
}

namespace {

// The numbers of one field list ("1, 2,3"), each a whole one in -32768..32767 with blanks around
// it allowed. On a bad one: false, and why names it, ending with where.
bool parse_numbers(const std::string& text, std::vector<int>& numbers, std::string& why,
                   const std::string& where) {
  numbers.clear();
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    // Without a comma the count runs past the end and substr cuts it there, which gives the last
    // field. After a trailing comma that field is empty, and is refused below as no number.
    const std::string field = text.substr(start, comma - start);
    const size_t first = field.find_first_not_of(" \t");
    const size_t last = field.find_last_not_of(" \t");
    const std::string number =
        first == std::string::npos ? "" : field.substr(first, last - first + 1);
    // A minus sign is skipped only if something follows it, so a lone "-" fails the digit test. A
    // plus sign is refused too.
    size_t at = number.size() > 1 && number[0] == '-' ? 1 : 0;
    int64_t value = 0;  // stops growing once past the range: never overflows
    bool whole = at < number.size();
    for (; at < number.size() && whole; ++at) {
      whole = number[at] >= '0' && number[at] <= '9';
      // The limit is 32768, not 32767, because the sign is applied later and -32768 is allowed.
      // For "999999" the value stops at 99999, which is enough to be found out of range.
      if (value <= 32768) value = value * 10 + (number[at] - '0');
    }
    if (!whole) {
      why = graph::quoted(graph::printable(number.c_str())) + where + " is not a whole number";
      return false;
    }
    if (number[0] == '-') value = -value;
    if (value < -32768 || value > 32767) {
      why = graph::quoted(number) + where + " is outside -32768..32767";
      return false;
    }
    numbers.push_back(static_cast<int>(value));
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

}  // namespace

bool parse_segments(const std::string& text, std::vector<DesignSegment>& segments,
                    std::string& why) {
  segments.clear();
  size_t start = 0;
  for (int n = 1;; ++n) {
    const size_t semicolon = text.find(';', start);
    const std::string part = text.substr(start, semicolon - start);
    // Tested before the part is looked at, so a semicolon after the fifth segment is reported as
    // too many, while one after the second says that segment 3 is empty.
    if (n > 5) {
      why = "more than five segments are given";
      return false;
    }
    const std::string where = " in segment " + std::to_string(n);
    std::vector<int> numbers;
    // Caught ahead of parse_numbers, which would call the blank part a bad number instead of a
    // missing segment.
    if (part.find_first_not_of(" \t") == std::string::npos) {
      why = "segment " + std::to_string(n) + " is empty";
      return false;
    }
    if (!parse_numbers(part, numbers, why, where)) return false;
    if (numbers.size() != 4) {
      why = "segment " + std::to_string(n) + " has " + std::to_string(numbers.size()) +
            (numbers.size() == 1 ? " number" : " numbers") + ", not four";
      return false;
    }
    segments.push_back({{numbers[0], numbers[1]}, {numbers[2], numbers[3]}});
    if (semicolon == std::string::npos) return true;
    start = semicolon + 1;
  }
}

bool parse_window(const std::string& text, std::array<int, 4>& window, std::string& why) {
  std::vector<int> numbers;
  if (!parse_numbers(text, numbers, why, "")) return false;
  if (numbers.size() != 4) {
    why = "it has " + std::to_string(numbers.size()) +
          (numbers.size() == 1 ? " number" : " numbers") + ", not four";
    return false;
  }
  const char* const names[4] = {"left", "top", "right", "bottom"};
  for (int i = 0; i < 4; ++i) {
    // Even places are x (left, right), odd ones y (top, bottom).
    const int largest = i % 2 == 0 ? 639 : 479;
    if (numbers[i] < 0 || numbers[i] > largest) {
      why = std::string(names[i]) + " " + std::to_string(numbers[i]) + " is outside 0.." +
            std::to_string(largest);
      return false;
    }
  }
  // Pairs left with right (0, 2) and top with bottom (1, 3). Equal edges are refused:
  // "100,50,100,90" fails as left 100 is not less than right 100.
  for (int i = 0; i < 2; ++i) {
    if (numbers[i] >= numbers[i + 2]) {
      why = std::string(names[i]) + " " + std::to_string(numbers[i]) + " is not less than " +
            names[i + 2] + " " + std::to_string(numbers[i + 2]);
      return false;
    }
  }
  // Written only once every test has passed, so a refused text leaves the caller's window as it
  // was.
  window = {numbers[0], numbers[1], numbers[2], numbers[3]};
  return true;
}

}  // namespace lesson
