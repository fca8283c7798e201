// practice_read.h - a typed line read as an answer to the open question, with one language's
// words for the choices. Language-neutral forms are read in every language: "?" for "show me",
// a code as a number 0..15 or its four bits ("1000"), an endpoint as 1 or 2 (P1, P2), an edge as
// its bit, a choice by its number, a point as two numbers ("100 328", "(100, 328)", "(100; 328)").
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "practice.h"

namespace lesson {

// One language's words, lower case. Letters beyond ASCII are compared as written.
struct Keywords {
  std::vector<std::string> show_me;
  std::vector<std::pair<std::string, int>> choices;  // the decisions' and the ends' words
  std::vector<std::pair<std::string, int>> edges;    // an edge's names (a word or more), to its bit
  std::vector<std::pair<std::string, int>> regions;  // a code's words, to their bits (inside: 0)
  std::vector<std::string> fillers;                  // words between region words ("and")
  // Words around an answer of more than one word, dropped: "the left one", "clip it".
  std::vector<std::string> ignored;
};

// False when the line is no answer of the open question's form (empty, "abc"); a well-formed
// answer out of range (a code of 16, a point off the surface) is for Practice::answer to refuse.
// A point's coordinate may be written with a decimal point (or, with a ";" between them, a
// decimal comma) when its fraction is 0 ("121.0"); another fraction is no answer, and fraction
// says so.
bool read_answer(const Practice& practice, const std::string& line, const Keywords& words,
                 Answer& answer, bool* fraction = nullptr);

// The point a line holds while a point is asked, when it is one of the surface: the point picked
// as it is being given, to be marked.
bool read_point(const Practice& practice, const std::string& line, const Keywords& words,
                Point& at);

}  // namespace lesson
