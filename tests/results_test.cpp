// Practice's results kept in a file (--results, CSZUMRA_RESULTS) and read back by
// cszumra-results: a terminal run answered through standard input, whole and cut short; a bad
// path said before anything is asked; a class's files, some of them no results file, in the
// table, as CSV and as a chart.
#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "built_in_practice.h"
#include "run.h"

namespace {

namespace fs = std::filesystem;

// The built-in run's right answers, with a line in place of some: "show me" for the first
// question, the bits reversed ("0001") before the right answer of the first code of 8.
std::string built_in_answers(size_t stop = 1000) {
  std::string lines;
  const std::vector<Asked>& q = built_in_questions();
  for (size_t i = 0; i < q.size() && i < stop; ++i) {
    if (i == 0) {
      lines += "show me\n";
      continue;
    }
    if (i == 3) lines += "0001\n";  // left (8) written above first
    lines += std::string(q[i].answer) + "\n";
  }
  return lines;
}

RunResult practise(const std::string& results, const std::string& input,
                   const EnvChanges& more = {}) {
  RunOptions options;
  options.env = headless_env(640, 480);
  options.env.push_back({"CSZUMRA_PRACTICE", "1"});
  options.env.push_back({"CSZUMRA_RESULTS", results});
  options.env.insert(options.env.end(), more.begin(), more.end());
  options.input = input;
  return run_program(options);
}

RunResult tool(std::vector<std::string> args) {
  RunOptions options;
  args.insert(args.begin(), CSZUMRA_RESULTS_BINARY);
  options.args = args;
  options.env = {{"LANGUAGE", std::nullopt},
                 {"LC_ALL", std::nullopt},
                 {"LC_MESSAGES", std::nullopt},
                 {"LANG", "C.UTF-8"}};
  return run_program(options);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The table's row that begins with the student's name, its columns apart.
std::vector<std::string> row_of(const std::string& table, const std::string& student) {
  for (const std::string& line : lines_of(table)) {
    if (line.rfind(student + " ", 0) != 0) continue;
    std::vector<std::string> columns;
    std::istringstream in(line.substr(student.size()));
    // Columns are two spaces apart at least; a column's own words one.
    std::string rest = in.str();
    std::regex apart("\\S+(?: \\S+)*");
    for (auto m = std::sregex_iterator(rest.begin(), rest.end(), apart);
         m != std::sregex_iterator(); ++m) {
      columns.push_back(m->str());
    }
    return columns;
  }
  return {};
}

// A file's whole text written.
void write(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

TEST(ResultsFile, AWholeTerminalRunIsKeptWithEveryAnswerAndTheScore) {
  const std::string dir = temp_dir(), file = dir + "/anna.json";
  const RunResult run = practise(file, built_in_answers());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string doc = read_file(file);
  EXPECT_NE(doc.find("\"program\": \"cszumra\""), std::string::npos) << doc;
  EXPECT_NE(doc.find("\"version\": \"" CSZUMRA_VERSION "\""), std::string::npos) << doc;
  EXPECT_NE(doc.find("\"language\": \"en\""), std::string::npos) << doc;
  EXPECT_NE(doc.find("\"set\": {\"kind\": \"built-in\"}"), std::string::npos) << doc;
  EXPECT_NE(doc.find("\"surface\": {\"width\": 640, \"height\": 480}"), std::string::npos);
  EXPECT_NE(doc.find("\"window\": {\"top\": 100, \"left\": 100, \"bottom\": 349, \"right\": 499}"),
            std::string::npos)
      << doc;
  EXPECT_NE(doc.find("\"status\": \"complete\""), std::string::npos) << doc;
  // The five segments as they were drawn whole on this surface.
  for (const char* segment : {"{\"segment\": 1, \"p1\": [328, 229], \"p2\": [271, 221]}",
                              "{\"segment\": 2, \"p1\": [81, 119], \"p2\": [290, 139]}",
                              "{\"segment\": 3, \"p1\": [91, 330], \"p2\": [518, 250]}",
                              "{\"segment\": 4, \"p1\": [91, 91], \"p2\": [518, 81]}",
                              "{\"segment\": 5, \"p1\": [41, 408], \"p2\": [568, 31]}"}) {
    EXPECT_NE(doc.find(segment), std::string::npos) << segment;
  }
  const std::regex moment(
      "\"(started|ended)\": \"20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9]Z\"");
  EXPECT_EQ(
      std::distance(std::sregex_iterator(doc.begin(), doc.end(), moment), std::sregex_iterator()),
      2)
      << doc;
  // Every answer in order: one a question, and the wrong one before the right one.
  const size_t answers = built_in_questions().size() + 1;
  const std::regex verdict("\"verdict\": \"(right|wrong|shown)\"");
  EXPECT_EQ(static_cast<size_t>(std::distance(std::sregex_iterator(doc.begin(), doc.end(), verdict),
                                              std::sregex_iterator())),
            answers);
  const size_t shown = doc.find("\"given\": \"show me\", \"verdict\": \"shown\"");
  const size_t wrong = doc.find("\"given\": 1, \"verdict\": \"wrong\", \"mistake\": \"bit-order\"");
  const size_t right = doc.find("\"given\": 8, \"verdict\": \"right\"");
  EXPECT_LT(shown, wrong) << doc;
  EXPECT_LT(wrong, right) << doc;
  EXPECT_NE(right, std::string::npos) << doc;

  // Read back as the summary counted it: the shown code not known, the reversed bits wrong.
  const RunResult table = tool({file});
  ASSERT_EQ(table.exit_code, 0) << table.err;
  EXPECT_EQ(table.err, "");
  EXPECT_EQ(lines_of(table.out).front(), "1 file read, 0 skipped.");
  const size_t codes = 16, decisions = 15;
  EXPECT_EQ(row_of(table.out, file),
            (std::vector<std::string>{"built-in", "complete", "15/" + std::to_string(codes),
                                      std::to_string(decisions) + "/" + std::to_string(decisions),
                                      "5/5", "5/5", "40/41", "1"}))
      << table.out;
  EXPECT_NE(table.out.find("the four bits in the reverse order: 1 (in 1 file)"), std::string::npos)
      << table.out;
}

// The input ends after the segment's first questions: what was answered is kept, and the file
// says how the run ended.
TEST(ResultsFile, TheAnswersGivenAreKeptWhenTheInputEnds) {
  const std::string dir = temp_dir(), file = dir + "/bela.json";
  const RunResult run = practise(file, built_in_answers(5));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("keyboard input ended"), std::string::npos) << run.err;
  const std::string doc = read_file(file);
  EXPECT_NE(doc.find("\"status\": \"input ended\""), std::string::npos) << doc;
  const RunResult table = tool({file});
  ASSERT_EQ(table.exit_code, 0) << table.err;
  // Shown, right, right; then segment 2: wrong and right, right.
  EXPECT_EQ(row_of(table.out, file), (std::vector<std::string>{"built-in", "input ended", "3/4",
                                                               "1/1", "-", "-", "4/5", "1"}))
      << table.out;
  EXPECT_FALSE(fs::exists(file + ".tmp"));
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename(), "bela.json") << "left beside it";
  }
}

// Segments and a window given: the set says so, with them as given, so that the table tells it
// from the built-in and the seeded sets.
TEST(ResultsFile, AGivenSetIsKeptWithItsSegmentsAndWindow) {
  const std::string dir = temp_dir(), file = dir + "/dora.json";
  std::string shows;
  for (int i = 0; i < 60; ++i) shows += "show me\n";
  const RunResult run = practise(file, shows,
                                 {{"CSZUMRA_SEGMENTS", "50,50,150,150; 150,30,450,70"},
                                  {"CSZUMRA_WINDOW", "120,110,480,340"}});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string doc = read_file(file);
  EXPECT_NE(doc.find("\"set\": {\"kind\": \"given\", \"segments\": \"50,50,150,150;150,30,450,70\", "
                     "\"window\": \"120,110,480,340\"}"),
            std::string::npos)
      << doc;
  const RunResult table = tool({file});
  ASSERT_EQ(table.exit_code, 0) << table.err;
  const std::vector<std::string> row = row_of(table.out, file);
  ASSERT_FALSE(row.empty()) << table.out;
  EXPECT_EQ(row[0], "given 50,50,150,150;150,30,450,70 in window 120,110,480,340") << table.out;
}

// A results file that can't be written is said before the first question, not after the work.
TEST(ResultsFile, ABadPathEndsTheRunBeforeAnythingIsAsked) {
  const std::string dir = temp_dir();
  struct Case {
    std::string path;
    EnvChanges more;
    const char* says;
  };
  const std::vector<Case> cases = {
      {dir + "/no such folder/r.json", {}, "cannot write the results file"},
      {dir, {}, "it is a folder"},
      {"", {{"CSZUMRA_PRACTICE", "0"}}, "keeps the results of practice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string path = c.path.empty() ? dir + "/r.json" : c.path;
    const RunResult run = practise(path, built_in_answers(), c.more);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "") << "asked before the path was found bad";
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    if (c.says != std::string("it is a folder")) {
      EXPECT_NE(run.err.find(c.path.empty() ? "CSZUMRA_RESULTS" : c.path), std::string::npos)
          << run.err;
    }
  }
  EXPECT_FALSE(fs::exists(dir + "/r.json"));
}

// A class: two built-in runs and a seeded one, beside files that are none: each of those is
// named with why, the others are counted.
class AClass : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new std::string(temp_dir());
    const std::string& d = *dir_;
    ASSERT_EQ(practise(d + "/anna.json", built_in_answers()).exit_code, 0);
    ASSERT_EQ(practise(d + "/bela.json", built_in_answers(5)).exit_code, 1);
    std::string shows;  // a seeded set answered "show me" throughout
    for (int i = 0; i < 200; ++i) shows += "?\n";
    ASSERT_EQ(practise(d + "/cili.json", shows, {{"CSZUMRA_PRACTICE", "2"}}).exit_code, 0);
    const std::string whole = read_file(d + "/anna.json");
    write(d + "/cut.json", whole.substr(0, whole.size() / 2));
    write(d + "/other.json",
          "{\"name\": \"a-package\", \"version\": \"1.0.0\", \"results\": []}\n");
    write(d + "/notes.json", "Anna: well done\n");
    write(d + "/deep.json", std::string(100000, '['));  // no results file is nested so deep
  }
  static void TearDownTestSuite() { delete dir_; }

  static std::vector<std::string> files(std::initializer_list<const char*> names) {
    std::vector<std::string> paths;
    for (const char* n : names) paths.push_back(*dir_ + "/" + n);
    return paths;
  }

  static inline std::string* dir_ = nullptr;
};

TEST_F(AClass, TheTableHasEachFileTheMistakesAndTheSetsAndTheBadFilesAreSkipped) {
  const RunResult table =
      tool(files({"anna.json", "cut.json", "bela.json", "other.json", "cili.json", "notes.json"}));
  ASSERT_EQ(table.exit_code, 0) << table.err;
  const std::string d = *dir_;
  // Each bad file named once, with why.
  const std::vector<std::string> errors = lines_of(table.err);
  const std::string cut = read_file(d + "/cut.json");
  EXPECT_EQ(
      errors,
      (std::vector<std::string>{
          "cszumra-results: " + d + "/cut.json: cut short: the JSON ends at line " +
              std::to_string(std::count(cut.begin(), cut.end(), '\n') + 1) +
              " before it is whole; skipped",
          "cszumra-results: " + d + "/other.json: JSON, but not a cszumra results file; skipped",
          "cszumra-results: " + d + "/notes.json: not JSON (line 1, column 1); skipped"}))
      << table.err;
  EXPECT_EQ(lines_of(table.out).front(), "3 files read, 3 skipped.");
  EXPECT_EQ(row_of(table.out, d + "/anna.json").at(6), "40/41") << table.out;
  EXPECT_EQ(row_of(table.out, d + "/bela.json").at(1), "input ended") << table.out;
  const std::vector<std::string> cili = row_of(table.out, d + "/cili.json");
  ASSERT_EQ(cili.size(), 8u) << table.out;
  EXPECT_EQ(cili[0], "set 2");
  EXPECT_EQ(cili[1], "complete");
  // Shown throughout: nothing known, however many questions.
  EXPECT_TRUE(std::regex_match(cili[6], std::regex("0/[1-9][0-9]*"))) << cili[6];
  EXPECT_EQ(cili[7], "0");
  EXPECT_NE(table.out.find("Mistakes most seen:\n  the four bits in the reverse order: 2 (in 2 "
                           "files)\n"),
            std::string::npos)
      << table.out;
  EXPECT_NE(table.out.find("Who practised which set:\n  built-in: " + d + "/anna.json, " + d +
                           "/bela.json\n  set 2: " + d + "/cili.json\n"),
            std::string::npos)
      << table.out;
}

// Segments the student drew (--draw): the set is named so, in each language.
TEST_F(AClass, ADrawnSetIsNamedSo) {
  std::string doc = read_file(*dir_ + "/anna.json");
  const std::string built_in = "\"set\": {\"kind\": \"built-in\"}";
  ASSERT_NE(doc.find(built_in), std::string::npos);
  doc.replace(doc.find(built_in), built_in.size(), "\"set\": {\"kind\": \"drawn\"}");
  const std::string dora = *dir_ + "/dora.json";
  write(dora, doc);
  for (auto [language, name] : {std::pair("en", "drawn"), std::pair("hu", "rajzolt")}) {
    const RunResult table = tool({"--lang", language, dora});
    ASSERT_EQ(table.exit_code, 0) << table.err;
    const std::vector<std::string> row = row_of(table.out, dora);
    ASSERT_FALSE(row.empty()) << table.out;
    EXPECT_EQ(row[0], name) << table.out;
  }
}

TEST_F(AClass, NoFileReadIsAFailure) {
  const RunResult table = tool(files({"cut.json", "other.json", "deep.json", "missing.json"}));
  EXPECT_EQ(table.exit_code, 1);
  EXPECT_EQ(table.out, "");
  EXPECT_NE(table.err.find("missing.json: cannot read it: No such file or directory"),
            std::string::npos)
      << table.err;
  EXPECT_NE(table.err.find("deep.json: nested too deeply for a results file"), std::string::npos)
      << table.err;
  EXPECT_NE(table.err.find("no results file could be read"), std::string::npos) << table.err;
}

// The CSV: a row a file, each value under the column the document names it by.
TEST_F(AClass, TheCsvHasARowAFileUnderNamedColumns) {
  const RunResult csv =
      tool({"--csv", *dir_ + "/anna.json", *dir_ + "/cut.json", *dir_ + "/cili.json"});
  ASSERT_EQ(csv.exit_code, 0) << csv.err;
  const std::vector<std::string> lines = lines_of(csv.out);
  ASSERT_EQ(lines.size(), 3u) << csv.out;
  auto cells = [](const std::string& line) {
    std::vector<std::string> c;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) c.push_back(cell);
    return c;
  };
  const std::vector<std::string> head = cells(lines[0]);
  std::map<std::string, std::string> anna, cili;
  const std::vector<std::string> a = cells(lines[1]), c = cells(lines[2]);
  ASSERT_EQ(a.size(), head.size());
  ASSERT_EQ(c.size(), head.size());
  for (size_t i = 0; i < head.size(); ++i) {
    anna[head[i]] = a[i];
    cili[head[i]] = c[i];
  }
  EXPECT_EQ(anna["file"], *dir_ + "/anna.json");
  EXPECT_EQ(anna["set"], "built-in");
  EXPECT_EQ(anna["status"], "complete");
  EXPECT_EQ(anna["questions"], "41");
  EXPECT_EQ(anna["known"], "40");
  EXPECT_EQ(anna["codes_first"], "14");  // the shown one, and the one right after a hint
  EXPECT_EQ(anna["codes_after_hint"], "1");
  EXPECT_EQ(anna["codes_shown"], "1");
  EXPECT_EQ(anna["codes_wrong"], "1");
  EXPECT_EQ(anna["bit-order"], "1");
  EXPECT_EQ(anna["points_first"], "5");
  EXPECT_EQ(cili["set"], "seed");
  EXPECT_EQ(cili["seed"], "2");
  EXPECT_EQ(anna["seed"], "");
  EXPECT_EQ(cili["known"], "0");
  int shown = 0;  // every question of the seeded set was shown
  for (const char* k : {"codes", "decisions", "edges", "points"}) {
    shown += std::stoi(cili[std::string(k) + "_shown"]);
  }
  EXPECT_EQ(cili["questions"], std::to_string(shown));
  EXPECT_GT(shown, 0);
}

// A name a student chose that a spreadsheet would run as a formula stays text in the CSV, and a
// set whose segments are not numbers is no results file.
TEST_F(AClass, TheCsvKeepsAFormulaLikeNameAsText) {
  const std::string doc = read_file(*dir_ + "/anna.json");
  const std::string named = *dir_ + "/named.json", forged = *dir_ + "/forged.json";
  std::string with_name = doc;
  with_name.insert(with_name.find('{') + 1, "\"student\": \"=HYPERLINK(\\\"x\\\")\", ");
  write(named, with_name);
  std::string with_set = doc;
  with_set.replace(with_set.find("{\"kind\": \"built-in\"}"),
                   std::string("{\"kind\": \"built-in\"}").size(),
                   "{\"kind\": \"given\", \"segments\": \"=1+1\"}");
  write(forged, with_set);
  const RunResult csv = tool({"--csv", named, forged});
  EXPECT_EQ(csv.exit_code, 0) << csv.err;
  const std::vector<std::string> lines = lines_of(csv.out);
  ASSERT_EQ(lines.size(), 2u) << csv.out;
  EXPECT_NE(lines[1].find(",\"'=HYPERLINK(\"\"x\"\")\","), std::string::npos) << lines[1];
  EXPECT_NE(csv.err.find("forged.json"), std::string::npos) << csv.err;
}

// The chart: a bar a mistake seen, the most seen the longest, each named.
TEST_F(AClass, TheChartHasABarForEachMistakeSeen) {
  // A file with more mistakes: each code's bits answered reversed before the right answer.
  const std::string many = *dir_ + "/dora.json";
  std::string lines;
  for (const Asked& q : built_in_questions()) {
    if (std::string(q.answer) == "a") lines += "r\n";  // accepted and rejected mixed up
    lines += std::string(q.answer) + "\n";
  }
  ASSERT_EQ(practise(many, lines).exit_code, 0);
  const std::string chart = *dir_ + "/chart.svg";
  const RunResult run = tool({"--chart", chart, *dir_ + "/anna.json", many, *dir_ + "/bela.json"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string svg = read_file(chart);
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u) << svg;
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  std::vector<std::pair<int, int>> bars;  // times, width
  const std::regex bar(
      "<rect class=\"bar\" x=\"\\d+\" y=\"\\d+\" width=\"(\\d+)\" height=\"\\d+\" "
      "fill=\"#[0-9a-f]{6}\" data-times=\"(\\d+)\"/>");
  for (auto m = std::sregex_iterator(svg.begin(), svg.end(), bar); m != std::sregex_iterator();
       ++m) {
    bars.push_back({std::stoi((*m)[2]), std::stoi((*m)[1])});
  }
  ASSERT_EQ(bars.size(), 2u) << svg;
  // Mixed up 5 times in one file (every "a"), the bits reversed once in each of the other two.
  const int accepted =
      static_cast<int>(std::count_if(built_in_questions().begin(), built_in_questions().end(),
                                     [](const Asked& q) { return std::string(q.answer) == "a"; }));
  EXPECT_EQ(bars[0].first, accepted);
  EXPECT_EQ(bars[1].first, 2);
  EXPECT_GT(bars[0].second, bars[1].second);
  EXPECT_NE(svg.find(">accepted and rejected mixed up<"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">the four bits in the reverse order<"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<title id=\"title\">Mistakes most seen, 3 files</title>"), std::string::npos);
}

// In Hungarian, by --lang or the locale: the headings, the kinds and the mistakes as practice
// says them in Hungarian.
TEST_F(AClass, TheTableIsInTheLanguageChosen) {
  {
    const RunResult table = tool({"--lang", "hu", *dir_ + "/anna.json", *dir_ + "/cut.json"});
    ASSERT_EQ(table.exit_code, 0) << table.err;
    EXPECT_EQ(lines_of(table.out).front(), "1 fájl beolvasva, 1 kihagyva.") << table.out;
    EXPECT_NE(table.out.find("Tanuló"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("Kódok"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("a négy bit fordított sorrendben: 1 alkalommal (1 fájlban)"),
              std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("  beépített: "), std::string::npos) << table.out;
    EXPECT_NE(table.err.find("„" + *dir_ + "/cut.json”: csonka"), std::string::npos) << table.err;
  }
  RunOptions options;
  options.args = {CSZUMRA_RESULTS_BINARY, *dir_ + "/anna.json"};
  options.env = {{"LANGUAGE", std::nullopt},
                 {"LC_ALL", std::nullopt},
                 {"LC_MESSAGES", std::nullopt},
                 {"LANG", "hu_HU.UTF-8"}};
  EXPECT_NE(run_program(options).out.find("Ki melyik feladatsoron gyakorolt:"), std::string::npos);
}

}  // namespace
