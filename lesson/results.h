// results.h - a practice run's results as one JSON document, for a teacher to collect: which set,
// on which surface, when, every answer in order with its verdict, and the score as the summary
// counts it (a shown answer is not known). The program writes it (a file, or the page's
// download); cszumra-results reads any number of them back (tools/cszumra-results.cpp), and the
// names below are the ones both use. Pure: the document's text, no file.
//
// The document, one object:
//   "program": "cszumra", "results": 1 (this form), "version", "language" (its code),
//   "set": {"kind": "built-in"}, {"kind": "seed", "seed": N}, {"kind": "given", "segments":
//          "x1,y1,x2,y2;..."} (design coordinates, as given) or {"kind": "drawn"} (the student drew
//          the segments, --draw; "segments" too when some were given before them), and "window":
//          "left,top,right,bottom" when the clip window was given,
//   "surface": {"width", "height"}, "window": {"top", "left", "bottom", "right"} (surface pixels),
//   "segments": [{"segment", "p1": [x, y], "p2": [x, y]}] as each was drawn whole (so far),
//   "started", "ended": ISO 8601 UTC ("2027-01-03T08:37:08Z"),
//   "status": "complete", "in progress", "closed" (the window closed) or "input ended",
//   "answers": [{"segment", "stage", "step", "question", "endpoint" (a code's), "kind",
//                "given": a number, [x, y] or "show me", "verdict", "mistake" (when one shows)}],
//   "score": {"questions", "known", "kinds": {KIND: {"first", "after_hint", "shown", "wrong"}}},
//   "mistakes": {MISTAKE: wrong answers that showed it}.
// A reader may find "student" too (a name a teacher added); the program writes none.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "lesson/practice.h"
#include "lesson/words.h"

namespace lesson {

constexpr int kResultsForm = 1;  // "results": what a reader of this form reads

// The names the document gives: a kind of the score, a question, a stage, a verdict, a mistake
// (kNone: ""). The reader looks them up with the same tables.
const char* kind_key(Kind kind);
const char* ask_key(Ask ask);
const char* stage_key(Stage stage);
const char* verdict_key(Verdict verdict);
const char* mistake_key(Misconception misconception);
// The kind, the misconception a name stands for; false for none.
bool kind_of_key(const std::string& key, Kind& kind);
bool mistake_of_key(const std::string& key, Misconception& misconception);

// A segment as the student saw it drawn whole.
struct SeenSegment {
  int segment = 0;
  Point p1, p2;
};

// What the document holds.
struct RunResults {
  Language language = Language::kEnglish;
  uint32_t set = 1;  // 1: the built-in segments, kGivenSet those given, else the seed of the set
  std::string given_segments, given_window;  // as given, in design coordinates; empty: not given
  bool drawn = false;  // the student drew segments on the picture (--draw), after any given
  int width = 0, height = 0;
  bool window_known = false;  // the first wait has been
  Window window;
  std::vector<SeenSegment> segments;
  std::time_t started = 0, ended = 0;
  const char* status = "in progress";
  std::vector<Record> answers;
  Score score;

  // A wait's facts: the clip window, and a segment the first time it is seen.
  void saw(const Facts& facts);
  // The answers so far (practice's records and score).
  void answered(const Practice& practice);
};

// The document's text, ending in a newline.
std::string results_json(const RunResults& results);

// A moment as ISO 8601 UTC, to the second: "2027-01-03T08:37:08Z".
std::string iso_time(std::time_t when);

// A string as a JSON string literal, quotes included (UTF-8 kept as it is).
void json_string(std::string& out, const std::string& text);

}  // namespace lesson
