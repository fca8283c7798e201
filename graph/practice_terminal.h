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
  // seed: 1 for the built-in segments.
  TerminalPractice(uint32_t seed, const lesson::PracticeWords& words)
      : seed_(seed), words_(words) {}

  // The questions practice has begun, asked until each is answered right or shown. False when
  // standard input ended first. The introduction, with the seed, comes before the first.
  bool ask(lesson::Practice& practice);
  // The stage is shown: its words, then after the run's last wait the score.
  void shown(const lesson::Practice& practice, const std::string& words);

 private:
  void say(const std::string& text);

  uint32_t seed_;
  const lesson::PracticeWords& words_;
  bool introduced_ = false;
};

}  // namespace graph
