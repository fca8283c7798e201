// practice_band.cpp - practice asked in a window's band: the typed answer, its keys, the point
// picked by a click and moved by the arrows, and the words shown for each question, answer and
// stage.
#include "lesson/practice_asked.h"

#include <algorithm>
#include <optional>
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

// The point typed, when it reads as one of the surface.
std::optional<Point> point_typed(const Practice& practice, const std::string& typed,
                                 const Keywords& keywords) {
  Point p;
  if (!read_point(practice, typed, keywords, p)) return std::nullopt;
  return p;
}

// A point as the student would type it: "100 127".
std::string typed_point(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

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
  // A point question's point, marked on the picture: the one typed (a click or the arrows type
  // it too), or while nothing is typed, the one last answered wrongly, to be moved from.
  std::optional<Point> picked;
  while (practice.asking()) {
    const bool point = practice.question().ask == Ask::kPoint;
    if (!point) picked.reset();
    band.pick(point);
    if (point) {
      if (std::optional<Point> p = point_typed(practice, typed, words.keywords())) {
        picked = p;
      } else if (!typed.empty()) {
        picked.reset();
      }
    }
    const graph::Point at{picked ? picked->x : 0, picked ? picked->y : 0};
    band.mark(picked ? &at : nullptr);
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
          picked.reset();
        }
        break;
      // The point picked is typed, to be moved, typed over or answered with Enter as any is.
      case graph::Input::Type::kClick:
        if (point) typed = typed_point(Point{in.at.x, in.at.y});
        break;
      case graph::Input::Type::kNudge: {
        std::optional<Point> from = point_typed(practice, typed, words.keywords());
        if (!from && typed.empty()) from = picked;
        if (!point || !from) break;
        typed = typed_point(Point{std::clamp(from->x + in.at.x, 0, practice.width() - 1),
                                  std::clamp(from->y + in.at.y, 0, practice.height() - 1)});
        break;
      }
      case graph::Input::Type::kPanel:
        break;
      case graph::Input::Type::kEnded:
        return false;
    }
    if (!given && !enter) continue;
    Graded graded;
    if (given) graded = practice.answer(answer);
    // A point answered wrongly stays marked, to be moved from.
    if (graded.verdict == Verdict::kWrong && answer.type == Answer::Type::kPoint) {
      picked = answer.point;
    }
    // What is expected, for a line that is no answer: the same question again, nothing counted.
    feedback = graded.verdict != Verdict::kUnreadable ? words.feedback(practice.facts(), answer, graded)
               : fraction                          ? words.whole_numbers()
                                                   : words.expects(practice);
    typed.clear();
  }
  band.pick(false);
  band.mark(nullptr);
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
