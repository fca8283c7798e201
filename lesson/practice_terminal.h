// practice_terminal.h - practice asked in the terminal, where no window asks it: at each key wait
// the questions on standard output and the answers from standard input, a line each.
//
// Lines are read on the program's thread (the terminal stays in line mode, with its own echo and
// editing: standard input is no key source in practice), and the end of input ends the run as a
// key source's end does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lesson/practice.h"
#include "lesson/words.h"

namespace lesson {

class TerminalPractice {
 public:
  virtual ~TerminalPractice() = default;
  // The questions practice has begun, asked until each is answered right or shown. False when the
  // answers ended first. The introduction, with the seed, comes before the first.
  virtual bool ask(Practice& practice) = 0;
  // The stage is shown: its words, then after the run's last wait the score.
  virtual void shown(const Practice& practice, const std::string& words) = 0;
};

// seed: 1 for the built-in segments; the questions in language.
std::unique_ptr<TerminalPractice> make_terminal_practice(uint32_t seed, Language language);

}  // namespace lesson
