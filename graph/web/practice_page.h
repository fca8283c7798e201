// practice_page.h - practice on the page: what its practice panel shows, for the page's script.
//
// The page asks with its own controls (page/practice.js); the words, the choices and every
// verdict are the program's (lesson/practice_words.h, lesson::Practice), handed over as one JSON
// object a time. Pure: no emscripten.
#pragma once

#include <cstdint>
#include <string>

#include "lesson/practice.h"
#include "lesson/practice_words.h"

namespace graph {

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
};

// The panel as JSON: {"phase", "set", "question", "form" ("code", "choice", "point"),
// "choices": [[value, label], ...], "feedback", "verdict", "labels": {...}}.
std::string panel_json(const lesson::Practice& practice, const lesson::PracticeWords& words,
                       uint32_t seed, const Panel& panel);

const char* verdict_name(lesson::Verdict verdict);

}  // namespace graph
