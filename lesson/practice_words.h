// practice_words.h - practice in one language: the questions, the feedback, the summary, and the
// words a typed answer may use. Each language is a file of whole sentences (practice_en.cpp,
// practice_hu.cpp) made from the facts and the grading, never from English fragments.
#pragma once

#include <cstdint>
#include <string>

#include "lesson/words.h"
#include "practice.h"
#include "practice_read.h"
#include "segments.h"

namespace lesson {

// The page's words for its practice controls (the page asks with buttons and taps).
struct PracticeLabels {
  const char* practice;      // the control that starts a run in practice
  const char* bits[4];       // a code's bits, 1 2 4 8, each named
  const char* decisions[3];  // kAccepted, kRejected, kClipped, as the decision
  const char* loop[3];       // kAccepted, kRejected, kClipped, as what the loop does next
  const char* endpoints[2];  // P1, P2
  const char* edges[4];      // the edges, by bit 1 2 4 8
  const char* x;             // the typed point's fields
  const char* y;
  const char* point;         // how a point is given
  const char* less;          // the buttons that move a point's x or y by a pixel, as said
  const char* more;          // after the field's name ("x: one pixel less")
  const char* answer;        // the buttons
  const char* show_me;
  const char* go_on;
  const char* asking;        // the line under the picture while a question is open
  const char* next;          // and once they are answered
  const char* save;          // the control that downloads the run's results (lesson/results.h)
};

class PracticeWords {
 public:
  virtual ~PracticeWords() = default;
  // How practice goes, and which set it is: seed 1 is the built-in segments, kGivenSet those
  // given.
  virtual std::string intro(uint32_t seed) const = 0;
  // The open question, with the stage it is about and the forms of an answer typed.
  virtual std::string question(const Practice& practice) const = 0;
  // The same question as the page's panel asks it: in the words of its controls (bits to tick,
  // a choice, a point tapped or typed in its fields).
  virtual std::string panel_question(const Practice& practice) const = 0;
  // An answer that could not be read: what the open question expects.
  virtual std::string expects(const Practice& practice) const = 0;
  // A point typed with a fraction: whole numbers are wanted, as the program rounds.
  virtual std::string whole_numbers() const = 0;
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
  // The page: its controls' words; the set being practised, short; the picture's name while a
  // question is open (the points, not their codes); a bad ?practice= value.
  virtual const PracticeLabels& labels() const = 0;
  virtual std::string set_name(uint32_t seed) const = 0;
  virtual std::string picture(const Practice& practice) const = 0;
  virtual std::string bad_setting(const std::string& got) const = 0;
  // The names of a kind of the score and of a misconception, as the summary says them, for
  // cszumra-results' table.
  virtual const char* kind_name(Kind kind) const = 0;
  virtual const char* mistake(Misconception misconception) const = 0;
};

const PracticeWords& english_practice();
const PracticeWords& hungarian_practice();
// A language's practice, by the table of languages (words.cpp).
const PracticeWords& practice_words(Language language);

// Helpers of the languages' files.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string four_bits(uint8_t code);  // "1000"
// The bits, from 8 down to 1, as item says each ("%d (%s)": its number and its region's word
// from regions, above first), joined by ", " and the last by last; empty for none.
std::string bits_listed(uint8_t bits, const char* const regions[4], const char* last);

}  // namespace lesson
