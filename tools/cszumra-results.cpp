// cszumra-results - a class's practice results, read from the files the program wrote
// (--results, CSZUMRA_RESULTS) or the page saved ("Save results"): each file's set and score by
// kind, the mistakes most seen, and who practised which set; --csv the same as CSV, --chart FILE
// an SVG bar chart of the mistakes.
//
//   cszumra-results [--lang en|hu] [--csv] [--chart FILE] FILE...
//
// A file that is no results file (not JSON, cut short, another program's JSON) is named on
// standard error with why, and skipped; the others are still counted. Exit code 0 when at least
// one file was read, 1 when none was (or the chart could not be written), 2 for a bad command
// line. The file's name stands for the student, unless the document gives a "student".
//
// The document's form is lesson/results.h's, and its names are looked up with that file's tables;
// the JSON reader (json.h) is the one the command needs: UTF-8 text, no more than it reads. Its
// arguments, files and output go through the system's side of the layer (graph/command.h): on
// Windows a name of any letters, a wildcard expanded, a console shown its characters.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command.h"
#include "environment.h"
#include "json.h"
#include "lesson/practice_words.h"
#include "lesson/results.h"
#include "lesson/words.h"

namespace {

using lesson::Kind;
using lesson::kKinds;
using lesson::kMisconceptions;
using lesson::Language;
using lesson::Misconception;

// ---------------------------------------------------------------------------------------------
// The command's words, one set a language.

struct Words {
  const char* usage;
  const char* student;  // the table's headings
  const char* set;
  const char* status;
  const char* known;
  const char* wrong;
  const char* built_in;          // a set: the built-in segments
  const char* seed;              // a seeded one, "%s" its number
  const char* given;             // segments given, "%s" them
  const char* in_window;         // after a set, a window given, "%s" it
  const char* drawn;             // the student's own, drawn on the picture
  const char* statuses[4];       // complete, in progress, closed, input ended
  const char* read;              // "%d files read, %d skipped."
  const char* read_one;          // the same for one file read
  const char* mistakes;          // the mistakes most seen: their heading
  const char* mistake_line;      // "%s: %d (in %d files)"
  const char* mistake_line_one;  // the same in one file
  const char* no_mistakes;
  const char* other_mistake;    // a wrong answer that showed no misconception of the list
  const char* sets;             // who practised which set: the heading
  const char* chart_title;      // "Mistakes most seen, %d files"
  const char* chart_title_one;  // the same of one file
  const char* skipped;          // "%s: %s; skipped" (the file, why)
  const char* cannot_read;      // "cannot read it: %s"
  const char* truncated;        // "cut short: the JSON ends at line %d before it is whole"
  const char* not_json;         // "not JSON (line %d, column %d)"
  const char* too_deep;         // "nested too deeply for a results file (line %d, column %d)"
  const char* foreign;          // "JSON, but not a cszumra results file"
  const char* newer;            // "a results file of form %d, which this command does not read"
  const char* damaged;          // "a cszumra results file, but %s is missing or wrong"
  const char* none_read;
  const char* cannot_chart;  // "cannot write the chart %s: %s"
};

const Words kEnglish{
    "usage: cszumra-results [--lang en|hu] [--csv] [--chart FILE] FILE...\n"
    "Reads practice's results files (cszumra --results FILE, CSZUMRA_RESULTS=FILE, or the page's\n"
    "\"Save results\") and prints the class's table: each file's set and score by kind (answered\n"
    "right of asked; a shown answer is not known), the mistakes most seen, and who practised\n"
    "which set. The file's name stands for the student unless the file gives one.\n"
    "  --csv         the same as CSV, one row a file\n"
    "  --chart FILE  an SVG bar chart of the mistakes, written into FILE\n"
    "  --lang en|hu  the words' language (else the locale's)\n"
    "A file that is no results file is named on standard error and skipped. Exit code: 0 when\n"
    "at least one file was read, 1 when none was, 2 for a bad command line.",
    "Student",
    "Set",
    "End",
    "Known",
    "Wrong",
    "built-in",
    "set %s",
    "given %s",
    "%s in window %s",
    "drawn",
    {"complete", "in progress", "window closed", "input ended"},
    "%d files read, %d skipped.",
    "%d file read, %d skipped.",
    "Mistakes most seen:",
    "%s: %d (in %d files)",
    "%s: %d (in %d file)",
    "No mistakes.",
    "another wrong answer",
    "Who practised which set:",
    "Mistakes most seen, %d files",
    "Mistakes most seen, %d file",
    "cszumra-results: %s: %s; skipped",
    "cannot read it: %s",
    "cut short: the JSON ends at line %d before it is whole",
    "not JSON (line %d, column %d)",
    "nested too deeply for a results file (line %d, column %d)",
    "JSON, but not a cszumra results file",
    "a results file of form %d, which this command does not read",
    "a cszumra results file, but %s is missing or wrong",
    "cszumra-results: no results file could be read",
    "cszumra-results: cannot write the chart %s: %s",
};

const Words kHungarian{
    "használat: cszumra-results [--lang en|hu] [--csv] [--chart FÁJL] FÁJL...\n"
    "Beolvassa a gyakorlás eredményfájljait (cszumra --results FÁJL, CSZUMRA_RESULTS=FÁJL, vagy\n"
    "az oldal „Eredmények mentése” gombja), és kiírja az osztály táblázatát: fájlonként a\n"
    "feladatsort és a fajtánkénti eredményt (a kérdésekből hány helyes; a megmutatott válasz nem\n"
    "számít tudottnak), a leggyakoribb hibákat, és hogy ki melyik feladatsoron gyakorolt. A fájl\n"
    "neve jelöli a tanulót, ha a fájl nem ad meg nevet.\n"
    "  --csv         ugyanez CSV-ként, fájlonként egy sor\n"
    "  --chart FÁJL  SVG-oszlopdiagramot ír a hibákról a FÁJL nevű fájlba\n"
    "  --lang en|hu  a szöveg nyelve (különben a területi beállításé)\n"
    "Ha egy fájl nem eredményfájl, a hibakimenet megnevezi, és kimarad. Kilépési kód: 0, ha\n"
    "legalább egy fájlt beolvasott, 1, ha egyet sem, 2 hibás parancssornál.",
    "Tanuló",
    "Feladatsor",
    "Vége",
    "Helyes",
    "Rossz",
    "beépített",
    "%s",
    "megadott: %s",
    "%s, vágóablak: %s",
    "rajzolt",
    {"végig", "folyamatban", "ablak bezárva", "bemenet vége"},
    "%d fájl beolvasva, %d kihagyva.",
    "%d fájl beolvasva, %d kihagyva.",
    "A leggyakoribb hibák:",
    "%s: %d alkalommal (%d fájlban)",
    "%s: %d alkalommal (%d fájlban)",
    "Nem volt hiba.",
    "más rossz válasz",
    "Ki melyik feladatsoron gyakorolt:",
    "A leggyakoribb hibák, %d fájl",
    "A leggyakoribb hibák, %d fájl",
    "cszumra-results: „%s”: %s; kihagyva",
    "nem olvasható: %s",
    "csonka: a JSON véget ér, mielőtt teljes volna (%d. sor)",
    "nem JSON (%d. sor, %d. oszlop)",
    "túl mélyen egymásba ágyazott egy eredményfájlhoz (%d. sor, %d. oszlop)",
    "JSON, de nem a cszumra eredményfájlja",
    "%d. formájú eredményfájl, ezt a parancs nem olvassa",
    "a cszumra eredményfájlja, de hiányzik vagy hibás benne: %s",
    "cszumra-results: egyetlen eredményfájlt sem sikerült beolvasni",
    "cszumra-results: nem írható a diagram („%s”): %s",
};

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  va_list args, again;
  va_start(args, pattern);
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, pattern, args);
  va_end(args);
  std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, again);
  va_end(again);
  return text;
}

// ---------------------------------------------------------------------------------------------
// One file's results, as the table needs them.

struct Tally {
  int first = 0, after_hint = 0, shown = 0, wrong = 0;
  int known() const { return first + after_hint; }
  int asked() const { return first + after_hint + shown; }
};

struct FileResults {
  std::string file, student;
  std::string set_kind;  // "built-in", "seed", "drawn", or a kind a later program gives
  std::string seed;      // the seed's number, as written
  std::string segments, window;  // those given ("given"), the window given (any set)
  int status = 0;        // Words::statuses; -1: one a later program gives, status_text
  std::string status_text;
  std::array<Tally, kKinds> kinds{};
  std::array<int, kMisconceptions> mistakes{};  // [0]: wrong answers that showed none
  int wrong() const {
    int n = 0;
    for (const Tally& t : kinds) n += t.wrong;
    return n;
  }
};

bool whole_number(const Json* v, int& n) {
  if (!v || v->type != Json::Type::kNumber || v->number < 0 || v->number > 1e9 ||
      v->number != static_cast<int>(v->number)) {
    return false;
  }
  n = static_cast<int>(v->number);
  return true;
}

// The document read into r; false and why (in words) when it is not one.
bool read_document(const std::string& text, const Words& w, FileResults& r, std::string& why) {
  Json doc;
  JsonError error;
  if (!read_json(text, doc, error)) {
    why = error.truncated  ? format(w.truncated, error.line)
          : error.too_deep ? format(w.too_deep, error.line, error.column)
                           : format(w.not_json, error.line, error.column);
    return false;
  }
  const Json* program = doc.get("program");
  const Json* form = doc.get("results");
  if (!program || program->type != Json::Type::kString || program->text != "cszumra" || !form ||
      form->type != Json::Type::kNumber) {
    why = w.foreign;
    return false;
  }
  int n = 0;
  if (!whole_number(form, n) || n != lesson::kResultsForm) {
    why = format(w.newer, static_cast<int>(form->number));
    return false;
  }
  auto damaged = [&](const char* what) {
    why = format(w.damaged, what);
    return false;
  };
  const Json* set = doc.get("set");
  const Json* kind = set ? set->get("kind") : nullptr;
  if (!kind || kind->type != Json::Type::kString) return damaged("\"set\"");
  r.set_kind = kind->text;
  if (r.set_kind == "seed") {
    int seed = 0;
    if (!whole_number(set->get("seed"), seed)) return damaged("\"set\": \"seed\"");
    r.seed = std::to_string(seed);
  }
  for (auto [name, to] : {std::pair{"segments", &r.segments}, std::pair{"window", &r.window}}) {
    const Json* given = set->get(name);
    // Whole numbers apart by commas and semicolons, as the program writes them, and nothing else.
    if (given && (given->type != Json::Type::kString ||
                  given->text.find_first_not_of("0123456789-,;") != std::string::npos)) {
      return damaged("\"set\"");
    }
    if (given) *to = given->text;
  }
  static const char* const kStatuses[4] = {"complete", "in progress", "closed", "input ended"};
  const Json* status = doc.get("status");
  if (!status || status->type != Json::Type::kString) return damaged("\"status\"");
  r.status = -1;
  for (int k = 0; k < 4; ++k) {
    if (status->text == kStatuses[k]) r.status = k;
  }
  r.status_text = status->text;
  const Json* score = doc.get("score");
  const Json* kinds = score ? score->get("kinds") : nullptr;
  if (!kinds || kinds->type != Json::Type::kObject) return damaged("\"score\"");
  for (int k = 0; k < kKinds; ++k) {
    const char* name = lesson::kind_key(static_cast<Kind>(k));
    const Json* t = kinds->get(name);
    Tally& tally = r.kinds[static_cast<size_t>(k)];
    if (!t || !whole_number(t->get("first"), tally.first) ||
        !whole_number(t->get("after_hint"), tally.after_hint) ||
        !whole_number(t->get("shown"), tally.shown) ||
        !whole_number(t->get("wrong"), tally.wrong)) {
      why = format(w.damaged, ("\"score\": \"" + std::string(name) + "\"").c_str());
      return false;
    }
  }
  const Json* mistakes = doc.get("mistakes");
  if (!mistakes || mistakes->type != Json::Type::kObject) return damaged("\"mistakes\"");
  int named = 0;
  for (const auto& m : mistakes->members) {
    Misconception which;
    int count = 0;
    if (!lesson::mistake_of_key(m.first, which) || !whole_number(&m.second, count)) {
      return damaged(("\"mistakes\": \"" + m.first + "\"").c_str());
    }
    r.mistakes[static_cast<size_t>(which)] = count;
    named += count;
  }
  // The wrong answers that showed none of them.
  r.mistakes[0] = std::max(0, r.wrong() - named);
  if (const Json* student = doc.get("student");
      student && student->type == Json::Type::kString && !student->text.empty()) {
    r.student = student->text;
  } else {
    r.student = r.file;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// What is printed.

std::string set_name(const FileResults& r, const Words& w) {
  std::string name = r.set_kind;
  if (r.set_kind == "built-in") name = w.built_in;
  if (r.set_kind == "seed") name = format(w.seed, r.seed.c_str());
  if (r.set_kind == "given") name = format(w.given, r.segments.c_str());
  if (r.set_kind == "drawn") name = w.drawn;
  return r.window.empty() ? name : format(w.in_window, name.c_str(), r.window.c_str());
}

std::string fraction(const Tally& t) {
  return t.asked() == 0 ? std::string("-") : format("%d/%d", t.known(), t.asked());
}

// The characters of UTF-8 text, for the columns.
size_t shown_width(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string padded(const std::string& text, size_t width) {
  return text + std::string(width > shown_width(text) ? width - shown_width(text) : 0, ' ');
}

struct Seen {
  int mistake;  // a Misconception's number; 0 for another wrong answer
  int times, files;
};

// The mistakes made, the most seen first (ties in the list's order).
std::vector<Seen> mistakes_seen(const std::vector<FileResults>& all) {
  std::vector<Seen> seen;
  for (int m = 1; m <= kMisconceptions; ++m) {
    const int which = m % kMisconceptions;  // another wrong answer last
    Seen s{which, 0, 0};
    for (const FileResults& r : all) {
      const int n = r.mistakes[static_cast<size_t>(which)];
      s.times += n;
      s.files += n > 0;
    }
    if (s.times > 0) seen.push_back(s);
  }
  std::stable_sort(seen.begin(), seen.end(),
                   [](const Seen& a, const Seen& b) { return a.times > b.times; });
  return seen;
}

std::string mistake_words(int m, const Words& w, const lesson::PracticeWords& practice) {
  return m == 0 ? w.other_mistake : practice.mistake(static_cast<Misconception>(m));
}

std::string table(const std::vector<FileResults>& all, int skipped, const Words& w,
                  const lesson::PracticeWords& practice) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> head{w.student, w.set, w.status};
  for (int k = 0; k < kKinds; ++k) head.push_back(practice.kind_name(static_cast<Kind>(k)));
  head.push_back(w.known);
  head.push_back(w.wrong);
  rows.push_back(head);
  for (const FileResults& r : all) {
    std::vector<std::string> row{r.student, set_name(r, w),
                                 r.status < 0 ? r.status_text : w.statuses[r.status]};
    Tally total;
    for (const Tally& t : r.kinds) {
      row.push_back(fraction(t));
      total.first += t.first;
      total.after_hint += t.after_hint;
      total.shown += t.shown;
    }
    row.push_back(fraction(total));
    row.push_back(std::to_string(r.wrong()));
    rows.push_back(row);
  }
  std::vector<size_t> widths(head.size(), 0);
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], shown_width(row[c]));
  }
  std::string out =
      format(all.size() == 1 ? w.read_one : w.read, static_cast<int>(all.size()), skipped) +
      "\n\n";
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      out += c + 1 == row.size() ? row[c] : padded(row[c], widths[c]) + "  ";
    }
    out += "\n";
  }
  out += format("\n%s\n", w.mistakes);
  const std::vector<Seen> seen = mistakes_seen(all);
  if (seen.empty()) out += format("  %s\n", w.no_mistakes);
  for (const Seen& s : seen) {
    out += "  " +
           format(s.files == 1 ? w.mistake_line_one : w.mistake_line,
                  mistake_words(s.mistake, w, practice).c_str(), s.times, s.files) +
           "\n";
  }
  // Each set with its students, in the order the files came.
  std::vector<std::pair<std::string, std::vector<std::string>>> sets;
  for (const FileResults& r : all) {
    const std::string name = set_name(r, w);
    auto at =
        std::find_if(sets.begin(), sets.end(), [&](const auto& s) { return s.first == name; });
    if (at == sets.end()) at = sets.insert(sets.end(), {name, {}});
    at->second.push_back(r.student);
  }
  out += format("\n%s\n", w.sets);
  for (const auto& s : sets) {
    std::string students;
    for (const std::string& name : s.second) students += (students.empty() ? "" : ", ") + name;
    out += "  " + s.first + ": " + students + "\n";
  }
  return out;
}

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// A name as a CSV field: one a student chose (the file's, or "student") that a spreadsheet would
// take for a formula is kept as text by a leading apostrophe, as spreadsheets write such text.
std::string csv_name(const std::string& text) {
  const bool formula = !text.empty() && std::strchr("=+-@\t\r", text[0]) != nullptr;
  return csv_field(formula ? "'" + text : text);
}

// One row a file; the columns and the values named as the document names them, whatever the
// language.
std::string csv(const std::vector<FileResults>& all) {
  std::string head = "file,student,set,seed,segments,window,status,questions,known";
  for (int k = 0; k < kKinds; ++k) {
    const std::string kind = lesson::kind_key(static_cast<Kind>(k));
    head += "," + kind + "_first," + kind + "_after_hint," + kind + "_shown," + kind + "_wrong";
  }
  for (int m = 1; m < kMisconceptions; ++m) {
    head += std::string(",") + lesson::mistake_key(static_cast<Misconception>(m));
  }
  head += ",other-wrong";
  std::string out = head + "\r\n";
  for (const FileResults& r : all) {
    Tally total;
    for (const Tally& t : r.kinds) {
      total.first += t.first;
      total.after_hint += t.after_hint;
      total.shown += t.shown;
    }
    std::string row = csv_name(r.file) + "," + csv_name(r.student) + "," +
                      csv_name(r.set_kind) + "," + r.seed + "," + csv_field(r.segments) + "," +
                      csv_field(r.window) + "," + csv_name(r.status_text) + "," +
                      std::to_string(total.asked()) + "," + std::to_string(total.known());
    for (const Tally& t : r.kinds) {
      row += format(",%d,%d,%d,%d", t.first, t.after_hint, t.shown, t.wrong);
    }
    for (int m = 1; m < kMisconceptions; ++m)
      row += "," + std::to_string(r.mistakes[static_cast<size_t>(m)]);
    row += "," + std::to_string(r.mistakes[0]);
    out += row + "\r\n";
  }
  return out;
}

std::string xml_text(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A horizontal bar a mistake, the most seen on top, its name and its count beside it.
std::string chart_svg(const std::vector<FileResults>& all, const Words& w,
                      const lesson::PracticeWords& practice) {
  const std::vector<Seen> seen = mistakes_seen(all);
  constexpr int kWidth = 760, kLabel = 340, kBar = 22, kGap = 10, kTop = 50, kMost = 340;
  const int rows = std::max<int>(1, static_cast<int>(seen.size()));
  const int height = kTop + rows * (kBar + kGap) + 20;
  const int most = seen.empty() ? 1 : seen.front().times;
  std::string title =
      format(all.size() == 1 ? w.chart_title_one : w.chart_title, static_cast<int>(all.size()));
  std::string svg = format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
      "role=\"img\" aria-labelledby=\"title\" font-family=\"sans-serif\" font-size=\"14\">\n",
      kWidth, height, kWidth, height);
  svg += "<title id=\"title\">" + xml_text(title) + "</title>\n";
  svg += format("<rect width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n", kWidth, height);
  svg += "<text x=\"10\" y=\"28\" font-size=\"18\" font-weight=\"bold\" fill=\"#000000\">" +
         xml_text(title) + "</text>\n";
  if (seen.empty()) {
    svg += format("<text x=\"10\" y=\"%d\" fill=\"#000000\">", kTop + kBar - 6) +
           xml_text(w.no_mistakes) + "</text>\n";
  }
  for (size_t i = 0; i < seen.size(); ++i) {
    const Seen& s = seen[i];
    const int y = kTop + static_cast<int>(i) * (kBar + kGap);
    const int length = std::max(2, s.times * kMost / most);
    const std::string name = mistake_words(s.mistake, w, practice);
    svg += "<g><title>" +
           xml_text(format(s.files == 1 ? w.mistake_line_one : w.mistake_line, name.c_str(),
                           s.times, s.files)) +
           "</title>\n";
    svg += format("<text x=\"%d\" y=\"%d\" text-anchor=\"end\" fill=\"#000000\">", kLabel - 8,
                  y + kBar - 6) +
           xml_text(name) + "</text>\n";
    svg += format(
        "<rect class=\"bar\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" "
        "fill=\"#aa0000\" data-times=\"%d\"/>\n",
        kLabel, y, length, kBar, s.times);
    svg += format("<text x=\"%d\" y=\"%d\" fill=\"#000000\">%d</text></g>\n", kLabel + length + 6,
                  y + kBar - 6, s.times);
  }
  return svg + "</svg>\n";
}

// The language: --lang, else the locale's first variable set, as the program chooses its own.
Language chosen_language(const std::string& given) {
  Language language = Language::kEnglish;
  if (!given.empty()) {
    lesson::language_of(given, language);
    return language;
  }
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::optional<std::string> value = graph::variable(name);
    if (!value || value->empty()) continue;
    std::string first = *value;
    if (std::strcmp(name, "LANGUAGE") == 0) first = first.substr(0, first.find(':'));
    return lesson::locale_language(first);
  }
  // None of them is set (Windows sets none): the first of the user's languages with words here.
  for (const std::string& name : graph::preferred_languages()) {
    if (lesson::language_of(name.substr(0, name.find('-')), language)) break;
  }
  return language;
}

// A line said on standard error.
void complain(const std::string& line) { graph::write_text(stderr, line + "\n"); }

// The whole of the file at path; false and why (in words) when it cannot be read.
bool read_whole(const std::string& path, std::string& text, const Words& w, std::string& why) {
  std::FILE* in = graph::open_file(path, "rb");
  if (!in) {
    why = format(w.cannot_read, std::strerror(errno));
    return false;
  }
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
  const bool failed = std::ferror(in);
  const int error = errno;
  std::fclose(in);
  if (failed) why = format(w.cannot_read, std::strerror(error));
  return !failed;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = graph::command_arguments(argc, argv);
  const size_t count = args.size();
  std::vector<std::string> files;
  std::string chart, lang;
  bool as_csv = false, help = false, bad = false;
  for (size_t i = 0; i < count; ++i) {
    const std::string& a = args[i];
    if (a == "--csv") {
      as_csv = true;
    } else if (a == "--help") {
      help = true;
    } else if ((a == "--chart" || a == "--lang") && i + 1 < count) {
      (a == "--chart" ? chart : lang) = args[++i];
    } else if (a == "--") {
      for (++i; i < count; ++i) files.push_back(args[i]);
    } else if (a.size() > 1 && a[0] == '-') {
      bad = true;
    } else {
      files.push_back(a);
    }
  }
  Language language = Language::kEnglish;
  if (!lang.empty() && !lesson::language_of(lang, language)) bad = true;
  language = chosen_language(lang);
  const Words& w = language == Language::kHungarian ? kHungarian : kEnglish;
  const lesson::PracticeWords& practice = lesson::practice_words(language);
  if (help) return graph::write_text(stdout, std::string(w.usage) + "\n") ? 0 : 1;
  if (bad || files.empty()) {
    complain(w.usage);
    return 2;
  }
  std::vector<FileResults> all;
  int skipped = 0;
  for (const std::string& file : files) {
    std::string text, why;
    FileResults r;
    r.file = file;
    if (read_whole(file, text, w, why)) read_document(text, w, r, why);
    if (!why.empty()) {
      complain(format(w.skipped, file.c_str(), why.c_str()));
      ++skipped;
      continue;
    }
    all.push_back(r);
  }
  if (all.empty()) {
    complain(w.none_read);
    return 1;
  }
  if (!graph::write_text(stdout, as_csv ? csv(all) : table(all, skipped, w, practice))) return 1;
  if (!chart.empty()) {
    const std::string svg = chart_svg(all, w, practice);
    std::FILE* out = graph::open_file(chart, "wb");
    bool written = out && std::fwrite(svg.data(), 1, svg.size(), out) == svg.size();
    int error = errno;
    if (out && std::fclose(out) != 0 && written) {
      written = false;
      error = errno;
    }
    if (!written) {
      complain(format(w.cannot_chart, chart.c_str(), std::strerror(error)));
      return 1;
    }
  }
  return 0;
}
