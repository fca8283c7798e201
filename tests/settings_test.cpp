/*
 * Checks how settings written as text become typed values: the bare parsers first, then the
 * environment, then a command line laid over variables and the system's languages. The two
 * fixtures change this process's real environment and put it back afterwards, while the
 * command-line tests hand a map of variables to given() and leave the real one alone. Cases stand
 * in tables walked by a loop, and the failure message or trace carries the case's text so that a
 * failure leads back to its row. Error messages are mostly compared whole, so rewording one in the
 * program means changing it here too.
 */
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/options.h"
#include "core/settings.h"
#include "lesson/settings.h"

namespace {

// The sides count only where ok is true. The zeros in the refused rows are filler: the test
// expects the caller's own value to survive there, not 0.
struct SizeCase {
  const char* text;
  bool ok;
  int width, height;
};

// The rows fix the form: decimal digits, one x of either case, decimal digits, and nothing before,
// between or after. Leading zeros stay decimal, so 0640 is 640 and not the octal 416. Both ends of
// 1 to 32767 are accepted, while 0 and 32768, just outside, are refused.
TEST(SurfaceSize, ParsesOnlyPlainSidesWithinRange) {
  // The side of twenty nines is too big even for 64 bits, so a parser that compared only the
  // finished number with 32767 would be comparing one that had already overflowed.
  const SizeCase cases[] = {
      {"640x480", true, 640, 480},
      {"1X1", true, 1, 1},
      {"32767x32767", true, 32767, 32767},
      {"0640x0480", true, 640, 480},
      {"0x480", false, 0, 0},
      {"640x0", false, 0, 0},
      {"32768x10", false, 0, 0},
      {"99999999999999999999x10", false, 0, 0},
      {"-640x480", false, 0, 0},
      {"+640x480", false, 0, 0},
      {" 640x480", false, 0, 0},
      {"640x480 ", false, 0, 0},
      {"640*480", false, 0, 0},
      {"640x", false, 0, 0},
      {"x480", false, 0, 0},
      {"640", false, 0, 0},
      {"", false, 0, 0},
      {"640x480x3", false, 0, 0},
      {"6.4x480", false, 0, 0},
  };
  for (const SizeCase& c : cases) {
    // No accepted side can be -1, so a result still at -1 was not written, and one set to 0 on
    // failure would be noticed.
    int width = -1, height = -1;
    EXPECT_EQ(graph::parse_surface_size(c.text, width, height), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(width, c.width) << c.text;
      EXPECT_EQ(height, c.height) << c.text;
    } else {
      EXPECT_EQ(width, -1) << "a bad size must leave the result alone: " << c.text;
    }
  }
}

// As with the sizes, the number matters only where ok is true; for a refused row the loop expects
// its own starting value instead.
struct PracticeCase {
  const char* text;
  bool ok;
  uint32_t practice;
};

// 0 none, 1 the built-in segments, 2..999999999 a seed, in plain decimal digits.
TEST(Practice, ParsesOffTheBuiltInRunOrASeedWithinRange) {
  // Empty text is accepted here and means 0, unlike an empty surface size, which is refused. The
  // limit is tested from both sides, 999999999 and 1000000000, and 0042 must come out as 42, not
  // as the octal 34.
  const PracticeCase cases[] = {
      {"0", true, 0},         {"", true, 0},           {"1", true, 1},
      {"2", true, 2},         {"12345", true, 12345},  {"999999999", true, 999999999},
      {"0042", true, 42},     {"1000000000", false, 0}, {"99999999999999999999", false, 0},
      {"-5", false, 0},       {"+5", false, 0},        {" 5", false, 0},
      {"5 ", false, 0},       {"abc", false, 0},       {"1.5", false, 0},
      {"0x10", false, 0},     {"4294967298", false, 0},  // 2 if it wrapped at 32 bits
  };
  for (const PracticeCase& c : cases) {
    // 77 would be a valid seed, but no row asks for it, so finding it afterwards shows that the
    // parser left the result alone.
    uint32_t practice = 77;
    EXPECT_EQ(lesson::parse_practice(c.text, practice), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(practice, c.ok ? c.practice : 77u) << '"' << c.text << '"';
  }
}

// The names of the CSZUMRA_ variables in this process's environment.
std::vector<std::string> cszumra_names() {
  // The names are copied out before anything is changed: the callers go on to unset these
  // variables, and doing that while walking environ could move the entries under the loop.
  std::vector<std::string> names;
  // environ is an array of NAME=value strings that ends with a null pointer.
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    // The prefix is 8 characters long. An entry with no equals sign is passed over, since nothing
    // would mark where its name ends.
    if (eq && std::strncmp(*e, "CSZUMRA_", 8) == 0) {
      // The name is what stands before the first equals sign: for CSZUMRA_LANG=hu the distance is
      // 12, which gives CSZUMRA_LANG.
      names.emplace_back(*e, static_cast<size_t>(eq - *e));
    }
  }
  return names;
}

// The settings as each case sets them, whatever the shell that runs the test has exported: every
// CSZUMRA_ variable is taken away for the case and put back after it.
class Settings : public testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : cszumra_names()) {
      // The value is copied into a string before the variable is unset, because the pointer from
      // getenv need not stay good after that. It can't be null here, as the name has just been
      // read from the environment.
      saved_.emplace_back(name, std::getenv(name.c_str()));
      unsetenv(name.c_str());
    }
  }
  void TearDown() override {
    // What the case itself set goes first. Putting back the saved values alone would leave behind
    // any variable that the shell had not exported, and the next test would see it.
    for (const std::string& name : cszumra_names()) unsetenv(name.c_str());
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  // Filled by SetUp and read by TearDown. GoogleTest makes a new fixture object for each test, so
  // it starts empty.
  std::vector<std::pair<std::string, std::string>> saved_;
};

// The steps build on each other: a variable set in one step stays set for the next, so their order
// matters.
TEST_F(Settings, BadValuesSayWhichSettingAndWhatItMustBe) {
  setenv("CSZUMRA_HEADLESS", "yes", 1);
  // With no surface set, the complaint can only be about CSZUMRA_HEADLESS, although it arrives in
  // surface_error, the same field that carries a bad size.
  unsetenv("CSZUMRA_SURFACE");
  EXPECT_NE(graph::read_settings().surface_error.find("CSZUMRA_HEADLESS must be"),
            std::string::npos);
  // Headless is made valid first, so that the error read next is the surface's.
  setenv("CSZUMRA_HEADLESS", "1", 1);
  setenv("CSZUMRA_SURFACE", "big", 1);
  graph::Settings s = graph::read_settings();
  EXPECT_TRUE(s.headless);
  EXPECT_EQ(s.surface_error,
            "CSZUMRA_SURFACE must be WIDTHxHEIGHT, each side 1 to 32767 (for example 640x480), "
            "not \"big\"");
  setenv("CSZUMRA_SURFACE", "800x600", 1);
  // Set to empty, which is not the same as unset: trace must hold an empty string, while
  // snapshots, never set here, must hold nothing.
  setenv("CSZUMRA_TRACE", "", 1);
  s = graph::read_settings();
  EXPECT_EQ(s.surface_error, "");
  EXPECT_EQ(s.width, 800);
  EXPECT_EQ(s.height, 600);
  ASSERT_TRUE(s.trace.has_value()) << "an empty trace setting is still a setting, and an error";
  EXPECT_FALSE(s.snapshots.has_value());
  setenv("CSZUMRA_PRACTICE", "seven", 1);
  lesson::Settings p = lesson::read_settings();
  EXPECT_EQ(p.practice_error,
            "CSZUMRA_PRACTICE must be 1 (practice on the built-in segments), a seed from 2 to "
            "999999999 (practice on five fresh segments) or 0 (no practice)");
  setenv("CSZUMRA_PRACTICE", "31415", 1);
  p = lesson::read_settings();
  EXPECT_EQ(p.practice_error, "");
  EXPECT_EQ(p.practice, 31415u);
}

// The language's variables: CSZUMRA_LANG, then the locale's, each set or not for a case.
class Language : public Settings {
 protected:
  // Listed in the order in which they decide. CSZUMRA_LANG is not among them because the base
  // fixture already clears and restores it by its prefix.
  static constexpr const char* kLocale[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  void SetUp() override {
    Settings::SetUp();
    for (const char* name : kLocale) {
      // Only variables that were set are remembered, so one that was unset before the test is
      // unset again after it.
      if (const char* value = std::getenv(name)) locale_.emplace_back(name, value);
      unsetenv(name);
    }
  }
  void TearDown() override {
    // Cleared before restoring, for the same reason as in the base: a locale variable that a case
    // set must not outlive it.
    for (const char* name : kLocale) unsetenv(name);
    for (const auto& [name, value] : locale_) setenv(name.c_str(), value.c_str(), 1);
    Settings::TearDown();
  }

 private:
  std::vector<std::pair<std::string, std::string>> locale_;
};

// The first variable that is not empty decides, even if its value has no Hungarian in it:
// LC_MESSAGES=C gives English although LANG is hu_HU.UTF-8. The language part must be exactly hu,
// so hun and de_HU do not count. The using line is needed because the bare name Language would
// otherwise mean the fixture inside this body.
TEST_F(Language, EachLocaleVariableChoosesAndTheFirstSetDecides) {
  using lesson::Language;
  const struct {
    std::vector<std::pair<const char*, const char*>> set;
    Language language;
  } cases[] = {
      {{}, Language::kEnglish},
      {{{"LANG", "hu"}}, Language::kHungarian},
      {{{"LANG", "hu_HU"}}, Language::kHungarian},
      {{{"LANG", "hu_HU.UTF-8"}}, Language::kHungarian},
      {{{"LANG", "hu_HU.utf8"}}, Language::kHungarian},
      {{{"LANG", "hu_HU@euro"}}, Language::kHungarian},
      {{{"LANG", "en_GB.UTF-8"}}, Language::kEnglish},
      {{{"LANG", "C"}}, Language::kEnglish},
      {{{"LANG", "C.UTF-8"}}, Language::kEnglish},
      {{{"LANG", "POSIX"}}, Language::kEnglish},
      {{{"LANG", "hun"}}, Language::kEnglish},
      {{{"LANG", "de_HU.UTF-8"}}, Language::kEnglish},
      {{{"LANG", ""}}, Language::kEnglish},
      {{{"LC_MESSAGES", "hu_HU.UTF-8"}}, Language::kHungarian},
      {{{"LC_ALL", "hu_HU.UTF-8"}}, Language::kHungarian},
      {{{"LANGUAGE", "hu"}}, Language::kHungarian},
      {{{"LANGUAGE", "hu:en"}}, Language::kHungarian},
      {{{"LANGUAGE", "en:hu"}}, Language::kEnglish},
      // The order: LANGUAGE, LC_ALL, LC_MESSAGES, LANG; an empty one counts as not set.
      {{{"LANG", "hu_HU.UTF-8"}, {"LC_MESSAGES", "C"}}, Language::kEnglish},
      {{{"LANG", "C"}, {"LC_MESSAGES", "hu_HU.UTF-8"}}, Language::kHungarian},
      {{{"LC_MESSAGES", "hu_HU.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, Language::kEnglish},
      {{{"LC_MESSAGES", "C"}, {"LC_ALL", "hu_HU.UTF-8"}}, Language::kHungarian},
      {{{"LC_ALL", "hu_HU.UTF-8"}, {"LANGUAGE", "en"}}, Language::kEnglish},
      {{{"LC_ALL", "C"}, {"LANGUAGE", "hu_HU"}}, Language::kHungarian},
      {{{"LC_ALL", "hu_HU.UTF-8"}, {"LANGUAGE", ""}}, Language::kHungarian},
      // CSZUMRA_LANG above them all.
      {{{"LANGUAGE", "hu"}, {"LC_ALL", "hu_HU.UTF-8"}, {"CSZUMRA_LANG", "en"}},
       Language::kEnglish},
      {{{"LANGUAGE", "en"}, {"LANG", "C"}, {"CSZUMRA_LANG", "hu"}}, Language::kHungarian},
      {{{"LANG", "hu_HU.UTF-8"}, {"CSZUMRA_LANG", ""}}, Language::kHungarian},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const auto& [name, value] : c.set) {
      setenv(name, value, 1);
      what += std::string(name) + "=" + value + " ";
    }
    SCOPED_TRACE(what);
    const lesson::Settings s = lesson::read_settings();
    EXPECT_EQ(s.language, c.language);
    EXPECT_EQ(s.language_error, "");
    // Each row must start with none of these variables set. EXPECT failures do not leave the loop,
    // so this is reached after a failed row as well.
    for (const auto& [name, value] : c.set) unsetenv(name);
  }
}

// CSZUMRA_LANG is stricter than the locale's variables: hu_HU and en:hu are fine in those but
// refused here, as are capitals and a leading space.
TEST_F(Language, ABadChoiceSaysWhatItMustBe) {
  for (const char* bad : {"de", "HU", "hu_HU", "hungarian", " hu", "en:hu"}) {
    SCOPED_TRACE(bad);
    setenv("CSZUMRA_LANG", bad, 1);
    // A good Hungarian locale is set beside the bad choice, to show that the choice is reported
    // and not quietly passed over in favour of the locale.
    setenv("LANG", "hu_HU.UTF-8", 1);
    const lesson::Settings s = lesson::read_settings();
    EXPECT_EQ(s.language_error, "CSZUMRA_LANG must be hu (Hungarian words) or en (English "
                                "words), not \"" + std::string(bad) + "\"");
  }
}

// The command line parsed against the program's tables, over a fixture's variables and the
// system's languages.
graph::Source given(const std::vector<std::string>& arguments,
                    const std::map<std::string, std::string>& variables = {},
                    const std::vector<std::string>& languages = {}) {
  // The lambda keeps its own copy of the map. The default argument is a temporary that is gone
  // once the caller's statement ends, so a reference to it would dangle if the Source looked up a
  // variable later.
  return graph::Source(
      arguments, {graph::layer_options(), lesson::lesson_options()},
      [variables](const char* name) -> std::optional<std::string> {
        auto found = variables.find(name);
        // A missing variable gives nullopt and one set to empty gives an empty string; the cases
        // depend on the two being kept apart.
        if (found == variables.end()) return std::nullopt;
        return found->second;
      },
      languages);
}

TEST(Options, EachStandsForItsVariableAndWinsOverIt) {
  using lesson::Language;
  // Where no surface is given, the expected size is 0 by 0. An empty optional means that trace or
  // snapshots was not set, which the row with --trace= tells from a path set to empty.
  const struct {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> variables;
    int width, height;
    std::optional<std::string> trace, snapshots;
    Language language;
    uint32_t practice;
    bool explain, help, version;
  } cases[] = {
      {{}, {}, 0, 0, {}, {}, Language::kEnglish, 0, false, false, false},
      {{"--surface", "800x600"}, {}, 800, 600, {}, {}, Language::kEnglish, 0, false, false, false},
      {{"--surface=800x600"}, {}, 800, 600, {}, {}, Language::kEnglish, 0, false, false, false},
      {{"--surface", "800x600"}, {{"CSZUMRA_SURFACE", "320x200"}}, 800, 600, {}, {},
       Language::kEnglish, 0, false, false, false},
      {{}, {{"CSZUMRA_SURFACE", "320x200"}}, 320, 200, {}, {}, Language::kEnglish, 0, false,
       false, false},
      {{"--trace", "Ő mappa/run.trace", "--snapshots", "Дом"}, {{"CSZUMRA_TRACE", "other"}}, 0, 0,
       "Ő mappa/run.trace", "Дом", Language::kEnglish, 0, false, false, false},
      {{"--trace="}, {}, 0, 0, "", {}, Language::kEnglish, 0, false, false, false},
      {{"--lang", "hu"}, {{"CSZUMRA_LANG", "en"}, {"LANG", "en_US.UTF-8"}}, 0, 0, {}, {},
       Language::kHungarian, 0, false, false, false},
      {{"--lang", "en"}, {{"LANGUAGE", "hu"}}, 0, 0, {}, {}, Language::kEnglish, 0, false, false,
       false},
      {{"--practice", "31415", "--explain"}, {{"CSZUMRA_PRACTICE", "1"}}, 0, 0, {}, {},
       Language::kEnglish, 31415, true, false, false},
      {{"--explain"}, {{"CSZUMRA_EXPLAIN", "0"}}, 0, 0, {}, {}, Language::kEnglish, 0, true, false,
       false},
      // Given twice: the last one, as most programs take it.
      {{"--practice", "1", "--practice", "0"}, {}, 0, 0, {}, {}, Language::kEnglish, 0, false,
       false, false},
      {{"--help", "--lang", "hu"}, {}, 0, 0, {}, {}, Language::kHungarian, 0, false, true, false},
      {{"--version"}, {}, 0, 0, {}, {}, Language::kEnglish, 0, false, false, true},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& a : c.arguments) what += a + " ";
    SCOPED_TRACE(what);
    // One Source serves both readers, so an option meant for one must not be an error for the
    // other. With --practice 31415 over CSZUMRA_PRACTICE=1, the lesson reads 31415 and the layer
    // still reports nothing.
    const graph::Source source = given(c.arguments, c.variables);
    EXPECT_EQ(source.error(), "");
    const graph::Settings layer = graph::read_settings(source);
    EXPECT_EQ(layer.surface_error, "");
    EXPECT_EQ(layer.width, c.width);
    EXPECT_EQ(layer.height, c.height);
    EXPECT_EQ(layer.trace, c.trace);
    EXPECT_EQ(layer.snapshots, c.snapshots);
    const lesson::Settings lesson = lesson::read_settings(source);
    EXPECT_EQ(lesson.language, c.language);
    EXPECT_EQ(lesson.practice, c.practice);
    EXPECT_EQ(lesson.explain, c.explain);
    EXPECT_EQ(lesson.help, c.help);
    EXPECT_EQ(lesson.version, c.version);
  }
}

TEST(Options, ABadOrUnknownOneNamesItselfAndSaysWhatIsExpected) {
  // Compared whole, names and order alike, so a change to the program's list of options has to be
  // made here too.
  const char* const kTheOptions =
      "they are --surface, --trace, --snapshots, --lang, --practice, --results, --segments, "
      "--window, --draw, --explain, --help, --version";
  // Errors in the command line's form begin with the program's name, errors in a value with the
  // option's. An unknown option is quoted without its value, so --Lang=hu is named as --Lang, and
  // a control byte in it is shown as the visible text \x1B. A value counts as missing when the
  // option is the last argument.
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"--colour"}, "cszumra: \"--colour\" is no option of cszumra's; " + std::string(kTheOptions)},
      {{"--surface", "640x480", "extra"},
       "cszumra: \"extra\" is no option of cszumra's; " + std::string(kTheOptions)},
      {{"-h"}, "cszumra: \"-h\" is no option of cszumra's; " + std::string(kTheOptions)},
      {{"--lang=hu", "--Lang=hu"},
       "cszumra: \"--Lang\" is no option of cszumra's; " + std::string(kTheOptions)},
      {{"--bad\x1b[2J"},
       "cszumra: \"--bad\\x1B[2J\" is no option of cszumra's; " + std::string(kTheOptions)},
      {{"--surface"}, "cszumra: --surface needs its value: --surface WxH"},
      {{"--explain", "--lang"}, "cszumra: --lang needs its value: --lang en|hu"},
      {{"--explain=1"}, "cszumra: --explain takes no value: --explain alone"},
      {{"--help=me"}, "cszumra: --help takes no value: --help alone"},
      {{"--surface", "abc"},
       "--surface must be WIDTHxHEIGHT, each side 1 to 32767 (for example 640x480), not \"abc\""},
      {{"--lang", "de"},
       "--lang must be hu (Hungarian words) or en (English words), not \"de\""},
      {{"--practice", "seven"},
       "--practice must be 1 (practice on the built-in segments), a seed from 2 to 999999999 "
       "(practice on five fresh segments) or 0 (no practice)"},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& a : c.arguments) what += a + " ";
    SCOPED_TRACE(what);
    const graph::Source source = given(c.arguments);
    const graph::Settings layer = graph::read_settings(source);
    const lesson::Settings lesson = lesson::read_settings(source);
    std::string said;
    // The first message that is not empty is taken, the command line's own before those about
    // values. The pointers refer to strings held by source, layer and lesson, which outlive the
    // loop. If nothing complained, said stays empty and the comparison fails, since each row
    // expects an error.
    for (const std::string* error : {&source.error(), &layer.surface_error, &lesson.language_error,
                                     &lesson.practice_error, &lesson.explain_error}) {
      if (said.empty()) said = *error;
    }
    EXPECT_EQ(said, c.error);
  }
}

// The segments and the window a teacher gives reach the lesson as given, in design coordinates:
// what the program scales and what a results file records.
TEST(Options, GivenSegmentsAndAWindowAreReadAsGiven) {
  using Segments = std::vector<std::array<int, 4>>;
  // Without a window the default 100,100,500,350 is expected, and window_given tells it from the
  // same numbers given on purpose. Numbers may have spaces around them and run from -32768 to
  // 32767; -0 reads as 0 and 007 as 7. An empty --segments still hides the variable, so that row
  // ends with no segments at all.
  const struct {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> variables;
    Segments segments;
    std::array<int, 4> window;
    bool window_given;
  } cases[] = {
      {{}, {}, {}, {100, 100, 500, 350}, false},
      {{"--segments", "1,2,3,4"}, {}, {{1, 2, 3, 4}}, {100, 100, 500, 350}, false},
      {{}, {{"CSZUMRA_SEGMENTS", " -32768 ,32767, -0,007 ; 5,6,7,8"}},
       {{-32768, 32767, 0, 7}, {5, 6, 7, 8}}, {100, 100, 500, 350}, false},
      {{"--segments=1,1,1,1;2,2,2,2;3,3,3,3;4,4,4,4;5,5,5,5"}, {{"CSZUMRA_SEGMENTS", "9,9,9,9"}},
       {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}},
       {100, 100, 500, 350}, false},
      // Empty is as if not given, as for every setting.
      {{"--segments", ""}, {{"CSZUMRA_SEGMENTS", "1,2,3,4"}}, {}, {100, 100, 500, 350}, false},
      {{"--window", "0,0,639,479"}, {}, {}, {0, 0, 639, 479}, true},
      {{}, {{"CSZUMRA_WINDOW", "200, 150 ,400,300"}}, {}, {200, 150, 400, 300}, true},
      {{"--window", "100,100,500,350"}, {}, {}, {100, 100, 500, 350}, true},
      {{"--window", "5,7,6,8", "--segments", "0,0,1,1"}, {}, {{0, 0, 1, 1}}, {5, 7, 6, 8}, true},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& a : c.arguments) what += a + " ";
    for (const auto& [name, value] : c.variables) what += name + "=" + value + " ";
    SCOPED_TRACE(what);
    const lesson::Settings s = lesson::read_settings(given(c.arguments, c.variables));
    EXPECT_EQ(s.segments_error, "");
    EXPECT_EQ(s.window_error, "");
    Segments read;
    // Each segment is flattened to its two ends, a before b and x before y, so that one comparison
    // checks the count, the order and the coordinates.
    for (const lesson::DesignSegment& d : s.segments) read.push_back({d.a.x, d.a.y, d.b.x, d.b.y});
    EXPECT_EQ(read, c.segments);
    EXPECT_EQ(s.window, c.window);
    EXPECT_EQ(s.window_given, c.window_given);
  }
}

// Windows sets none of the locale's variables; its user's languages decide then, the first that
// has words here. A variable set still decides, in its order.
TEST(Options, TheSystemsLanguagesWhenNoVariableNamesOne) {
  using lesson::Language;
  // The system's tags are tried in turn: de-DE is passed over and hu-HU after it chosen, but en-GB
  // ahead of hu-HU settles on English. LANG=C overrides a Hungarian system, while an empty LANG
  // does not.
  const struct {
    std::vector<std::string> languages;
    std::map<std::string, std::string> variables;
    Language language;
  } cases[] = {
      {{}, {}, Language::kEnglish},
      {{"hu-HU"}, {}, Language::kHungarian},
      {{"hu"}, {}, Language::kHungarian},
      {{"de-DE", "hu-HU", "en-US"}, {}, Language::kHungarian},
      {{"en-GB", "hu-HU"}, {}, Language::kEnglish},
      {{"de-DE", "fr-FR"}, {}, Language::kEnglish},
      {{"hun-HU", "hu-HU"}, {}, Language::kHungarian},
      {{"hu-HU"}, {{"LANG", "C"}}, Language::kEnglish},
      {{"hu-HU"}, {{"LANG", ""}}, Language::kHungarian},
      {{"en-US"}, {{"LC_MESSAGES", "hu_HU.UTF-8"}}, Language::kHungarian},
      {{"hu-HU"}, {{"CSZUMRA_LANG", "en"}}, Language::kEnglish},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& l : c.languages) what += l + " ";
    SCOPED_TRACE(what);
    // The command line is empty, so only the variables and the system's languages can decide.
    EXPECT_EQ(lesson::read_settings(given({}, c.variables, c.languages)).language, c.language);
  }
}

}  // namespace
