// practice_words.h - practice in one language: the questions, the feedback, the summary, and the
// words a typed answer may use. Each language is a file of whole sentences (practice_en.cpp,
// practice_hu.cpp) made from the facts and the grading, never from English fragments.
#pragma once

#include <cstdint>
#include <string>

#include "lesson/words.h"
#include "practice.h"
#include "practice_read.h"

namespace lesson {

class PracticeWords {
 public:
  virtual ~PracticeWords() = default;
  // How practice goes, and which set it is: seed 1 is the built-in segments.
  virtual std::string intro(uint32_t seed) const = 0;
  // The open question, with the stage it is about and the forms of an answer.
  virtual std::string question(const Practice& practice) const = 0;
  // An answer that could not be read: what the open question expects.
  virtual std::string expects(const Practice& practice) const = 0;
  // What a graded answer is told: right (and the answer, a point as the program rounds it), wrong
  // (the misconception it shows, a hint, try again) or shown.
  virtual std::string feedback(const Facts& facts, const Answer& given,
                               const Graded& graded) const = 0;
  // The score of the whole run and the kinds that went wrong; several lines.
  virtual std::string summary(const Score& score, uint32_t seed) const = 0;
  // The window's band: its line, how to answer the open question by keys (and, for a point, a
  // click) and which set is practised; once answered, that a key goes on (or ends the run, after
  // its last wait). And the answer typed so far, which the line begins with while asked.
  virtual std::string window_line(uint32_t seed, const Practice& practice,
                                  bool answered) const = 0;
  virtual std::string typed(const std::string& text) const = 0;
  virtual const Keywords& keywords() const = 0;
};

const PracticeWords& english_practice();
const PracticeWords& hungarian_practice();
const PracticeWords& practice_words(Language language);

// Helpers of the languages' files.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string four_bits(uint8_t code);  // "1000"

}  // namespace lesson
