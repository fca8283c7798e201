// practice_page.h - practice on the page: what its practice panel shows, for the page's script.
//
// The page asks with its own controls (page/practice.js); the words, the choices and every
// verdict are the program's (lesson/practice_words.h, lesson::Practice), handed over as one JSON
// object a time. Pure: no emscripten.
#pragma once

#include <cstdint>
#include <string>

#include "core/raster.h"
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

// An answer from the page's panel: type 0 "show me", 1 a choice's or a code's number, 2 a tap
// at device pixel (x, y) of the page's room for the picture, slack device pixels around it
// counting, 3 the text typed (a point's x and y).
struct PageAnswer {
  int type = 0, number = 0, x = 0, y = 0, slack = 0;
  std::string text;
};

// Reads the answer as the open question's and has practice grade it; the panel's verdict and
// words follow. A tap goes from the room's device pixels to the surface's through shown, where
// the fit puts the width x height surface.
void grade_answer(lesson::Practice& practice, const lesson::PracticeWords& words,
                  const PageAnswer& given, const Rect& shown, int width, int height,
                  Panel& panel);

}  // namespace graph
