// window_practice.h - practice asked in a desktop window's words band, the same in every window:
// the keys, text and clicks the window thread hands over, and the questions, answers and feedback
// they make on the program's thread. The window only turns its events into inputs, shows the
// band's words it is given, and holds the stage back while asked.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "lesson/practice.h"
#include "lesson/words.h"

namespace graph {

// What the window thread hands practice on the program's thread.
struct PracticeInput {
  enum class Type { kKey, kText, kClick } type = Type::kKey;
  int key = 0;       // kKey: Enter 13, Backspace 8, Esc 27, 0 for a key without a character
  std::string text;  // kText: UTF-8, as the keyboard layout typed it
  lesson::Point at;  // kClick: the surface pixel under it
  int slack = 0;     // and how near it must come, in surface pixels
};

// The inputs handed over and not yet taken, in order; from any thread.
class PracticeInputs {
 public:
  void hand_over(PracticeInput in);
  PracticeInput next();  // blocks until there is one

 private:
  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<PracticeInput> inputs_;
};

// How a window asks: its band's words (the line, then the text) shown at once, the next input,
// and the stage shown again once the questions are answered.
struct PracticeBand {
  std::function<void(std::string line, std::string text)> show;
  std::function<PracticeInput()> next;
  std::function<void()> release;
};

// The wait's questions in the band, answered by typed text (Enter, Backspace, Esc, "?" alone for
// the answer shown) and clicks; then the stage's words, and any input goes on. Seed is the
// segments' (1 on the built-in ones). From the program's thread, which alone touches practice.
void ask_in_band(lesson::Practice& practice, lesson::Language language, uint32_t seed,
                 const PracticeBand& band);

}  // namespace graph
