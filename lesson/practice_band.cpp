// practice_band.cpp - practice asked in a window's band: the typed answer, its keys, the clicks,
// and the words shown for each question, answer and stage.
#include "lesson/practice_asked.h"

#include <utility>
#include <vector>

#include "lesson/practice_read.h"
#include "lesson/practice_words.h"
#include "lesson/words.h"

namespace lesson {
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

bool ask_in_band(Practice& practice, Language language, uint32_t seed, graph::Asker& band) {
  const PracticeWords& words = practice_words(language);
  std::string feedback, typed;
  while (practice.asking()) {
    // As the student reads it: the question, the answer being typed, the last verdict; the
    // help in the line.
    band.show(words.window_line(seed, practice, false),
              paragraphs({words.question(practice), words.typed(typed), feedback}), "");
    const graph::Input in = band.next();
    Answer answer;
    bool given = false, enter = false, fraction = false;
    switch (in.type) {
      case graph::Input::Type::kText:
        if (in.text == "?" && typed.empty()) {
          answer = Answer::show_me();
          given = true;
        } else if (typed.empty() && in.text.find_first_not_of(' ') == std::string::npos) {
          // A space out of habit before an answer: nothing typed yet.
        } else if (typed.size() + in.text.size() <= kMostTyped) {
          typed += in.text;
        }
        break;
      case graph::Input::Type::kKey:
        if (in.key == '\r') {
          enter = true;
          given = read_answer(practice, typed, words.keywords(), answer, &fraction);
        } else if (in.key == '\b') {
          erase_last(typed);
        } else if (in.key == 27) {
          typed.clear();
        }
        break;
      case graph::Input::Type::kClick:
        if (practice.question().ask == Ask::kPoint) {
          answer = Answer::at(Point{in.at.x, in.at.y}, in.slack);
          given = true;
        }
        break;
      case graph::Input::Type::kPanel:
        break;
      case graph::Input::Type::kEnded:
        return false;
    }
    if (!given && !enter) continue;
    Graded graded;
    if (given) graded = practice.answer(answer);
    // What is expected, for a line that is no answer: the same question again, nothing counted.
    feedback = graded.verdict != Verdict::kUnreadable ? words.feedback(practice.facts(), answer, graded)
               : fraction                          ? words.whole_numbers()
                                                   : words.expects(practice);
    typed.clear();
  }
  band.release();
  // The last answer's verdict stays, as in the terminal, above the stage's words; after the
  // last wait the score comes between them.
  const Facts& facts = practice.facts();
  band.show(words.window_line(seed, practice, true),
            paragraphs({feedback, is_last(facts) ? words.summary(practice.score(), seed) : "",
                        explanation(language, facts)}),
            "");
  const bool went_on = band.next().type != graph::Input::Type::kEnded;  // any input goes on
  band.done();
  return went_on;
}

}  // namespace lesson
