// window_practice.cpp - practice in a window's band: the typed answer, its keys, the clicks, and
// the words shown for each question, answer and stage.
#include "core/window_practice.h"

#include <utility>
#include <vector>

#include "lesson/practice_read.h"
#include "lesson/practice_words.h"
#include "lesson/words.h"

namespace graph {
namespace {

// The longest answer typed: far more than any answer needs.
constexpr size_t kMostTyped = 64;

// The last character of UTF-8 text taken off.
void erase_last(std::string& text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
    text.pop_back();
  }
  if (!text.empty()) text.pop_back();
}

std::string paragraphs(const std::vector<std::string>& parts) {
  std::string all;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    all += (all.empty() ? "" : "\n") + p;
  }
  return all;
}

}  // namespace

void PracticeInputs::hand_over(PracticeInput in) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    inputs_.push_back(std::move(in));
  }
  ready_.notify_one();
}

PracticeInput PracticeInputs::next() {
  std::unique_lock<std::mutex> hold(lock_);
  ready_.wait(hold, [this] { return !inputs_.empty(); });
  PracticeInput in = std::move(inputs_.front());
  inputs_.pop_front();
  return in;
}

void ask_in_band(lesson::Practice& practice, lesson::Language language, uint32_t seed,
                 const PracticeBand& band) {
  const lesson::PracticeWords& words = lesson::practice_words(language);
  std::string feedback, typed;
  while (practice.asking()) {
    // The answer typed first, in the line, which is never cut short.
    band.show(words.typed(typed) + " " + words.window_line(seed, practice, false),
              paragraphs({feedback, words.question(practice)}));
    const PracticeInput in = band.next();
    lesson::Answer answer;
    bool given = false, enter = false;
    switch (in.type) {
      case PracticeInput::Type::kText:
        if (in.text == "?" && typed.empty()) {
          answer = lesson::Answer::show_me();
          given = true;
        } else if (typed.size() + in.text.size() <= kMostTyped) {
          typed += in.text;
        }
        break;
      case PracticeInput::Type::kKey:
        if (in.key == '\r') {
          enter = true;
          given = lesson::read_answer(practice, typed, words.keywords(), answer);
        } else if (in.key == '\b') {
          erase_last(typed);
        } else if (in.key == 27) {
          typed.clear();
        }
        break;
      case PracticeInput::Type::kClick:
        if (practice.question().ask == lesson::Ask::kPoint) {
          answer = lesson::Answer::at(in.at, in.slack);
          given = true;
        }
        break;
    }
    if (!given && !enter) continue;
    lesson::Graded graded;
    if (given) graded = practice.answer(answer);
    // What is expected, for a line that is no answer: the same question again, nothing counted.
    feedback = graded.verdict == lesson::Verdict::kUnreadable
                   ? words.expects(practice)
                   : words.feedback(practice.facts(), answer, graded);
    typed.clear();
  }
  band.release();
  // The stage's words tell what the last answer's feedback told, and more; after the last wait
  // the score comes first.
  const lesson::Facts& facts = practice.facts();
  band.show(words.window_line(seed, practice, true),
            paragraphs({lesson::is_last(facts) ? words.summary(practice.score(), seed) : "",
                        lesson::explanation(language, facts)}));
  band.next();  // any key, or a click, goes on
}

}  // namespace graph
