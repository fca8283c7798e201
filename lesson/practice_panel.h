// practice_panel.h - practice on the page: what its practice panel shows, for the page's script.
//
// The page asks with its own controls (page/practice.js); the words, the choices and every
// verdict are the program's (lesson/practice_words.h, Practice), handed over as one JSON
// object a time. Pure: no emscripten.
#pragma once

#include <cstdint>
#include <string>

#include "lesson/practice.h"
#include "lesson/practice_words.h"
#include "graph/presentation.h"

namespace lesson {

// What the panel shows now.
struct Panel {
  enum class Phase : uint8_t {
    kAsking,    // a question is open
    kAnswered,  // the wait's questions are answered: the stage is shown, a key goes on
    kEnded,     // the run is over: the summary stays
  };
  Phase phase = Phase::kAsking;
  std::string feedback;  // what the last answer was told (or the summary, at the end)
  const char* verdict = "";  // "right", "wrong", "shown", "unreadable" or ""
  // The point a tap picked last, for the panel's fields; picks counts the taps of the question.
  int picks = 0;
  Point pick;
  std::string results;       // the run's results as they stand (lesson/results.h): "Save results"
};

// The panel as JSON: {"phase", "set", "question" (in the panel's words), "typed_question" (the
// same as the terminal asks it), "form" ("code", "choice", "point"),
// "choices": [[value, label], ...], "pick": [picks, x, y] (a point asked and tapped),
// "feedback", "verdict", "results" (the document's text), "results_name" (the name its download
// is given), "labels": {...}}.
std::string panel_json(const Practice& practice, const PracticeWords& words,
                       uint32_t seed, const Panel& panel);

const char* verdict_name(Verdict verdict);

// Reads the answer the page's panel gave (presentation.h's Input::Panel: "show me", a number or
// the text typed, a point exactly as its fields hold it) as the open question's and has
// practice grade it; the panel's verdict and words follow.
void grade_answer(Practice& practice, const PracticeWords& words, const graph::Input::Panel& given,
                  Panel& panel);

}  // namespace lesson
