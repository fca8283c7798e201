// practice_terminal.h - practice in the terminal: at each key wait the questions on standard
// output and the answers from standard input, a line each.
//
// Lines are read on the program's thread (the terminal stays in line mode, with its own echo and
// editing: standard input is no key source in practice). The end of input ends the run as a key
// source's end does.
#pragma once

#include <cstdint>
#include <string>

#include "lesson/facts.h"
#include "lesson/practice.h"
#include "lesson/practice_words.h"

namespace graph {

class TerminalPractice {
 public:
  // seed: 1 for the built-in segments; the surface's size, against which points are read.
  TerminalPractice(uint32_t seed, int width, int height, const lesson::PracticeWords& words);

  // The questions of one wait, asked until each is answered right or shown. False when standard
  // input ended first. The introduction, with the seed, comes before the first.
  bool ask(const lesson::Facts& facts);
  // The stage is shown: its words, then after the run's last wait the score.
  void shown(const lesson::Facts& facts, const std::string& words);

  const lesson::Practice& practice() const { return practice_; }

 private:
  void say(const std::string& text);

  uint32_t seed_;
  const lesson::PracticeWords& words_;
  lesson::Practice practice_;
  bool introduced_ = false;
};

}  // namespace graph
