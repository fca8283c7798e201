// Practice against whatever a student may type, at whatever stage the facts describe: the first
// bytes make a wait's facts (any codes, points and edge, not only the algorithm's), the rest are
// typed lines. Nothing may crash or read out of bounds; an answer read is graded or refused and
// never counts when refused; the right answer is always right; every sentence is said.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lesson/practice.h"
#include "lesson/practice_read.h"
#include "lesson/practice_words.h"

namespace {

using namespace lesson;

struct Bytes {
  const uint8_t* data;
  size_t size;
  uint8_t next() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  // A point of the 640 x 480 surface, as every point the program shows is.
  Point point() {
    int x = next() * 3 % 640;
    return {x, next() * 2 % 480};
  }
};

// Fails the run, saying which property broke.
#define check(holds) \
  ((holds) ? void() : (std::fprintf(stderr, "broken at line %d: %s\n", __LINE__, #holds), std::abort()))

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in{data, size};
  Facts f;
  f.stage = static_cast<Stage>(in.next() % 3);
  f.segment = 1 + in.next() % 5;
  f.segments = 5;
  f.window = {100, 100, 349, 499};
  f.p1 = in.point();
  f.p2 = in.point();
  f.c1 = in.next() & 15;
  f.c2 = in.next() & 15;
  f.step = in.next() % 5;
  f.swapped = in.next() & 1;
  f.from = in.point();
  f.from_code = in.next() & 15;
  f.edge = static_cast<Edge>(1 << (in.next() % 4));
  f.crossing = in.next() * 2.5;
  f.rounding = static_cast<Rounding>(in.next() % 3);
  f.moved_before = in.next() & 1;
  f.original_crossing = in.next() * 3;
  const PracticeWords& words =
      practice_words(in.next() & 1 ? Language::kHungarian : Language::kEnglish);
  Practice practice(640, 480);
  practice.begin(f);
  words.summary(practice.score(), 1 + in.next());
  std::string line;
  while (practice.asking()) {
    check(!words.question(practice).empty());
    check(!words.expects(practice).empty());
    if (in.size == 0) {
      // The end of the typing: the right answer closes every question left.
      Answer right = practice.expected();
      Graded g = practice.answer(right);
      check(g.verdict == Verdict::kRight);
      check(!words.feedback(f, right, g).empty());
      continue;
    }
    line.clear();
    for (uint8_t c = in.next(); c != '\n' && in.size > 0; c = in.next()) line += static_cast<char>(c);
    int before = practice.score().questions();
    Answer answer;
    if (!read_answer(practice, line, words.keywords(), answer)) continue;
    Graded g = practice.answer(answer);
    if (g.verdict == Verdict::kUnreadable) {
      check(practice.score().questions() == before);
      continue;
    }
    check(!words.feedback(f, answer, g).empty());
    check(practice.score().questions() == before + (g.verdict == Verdict::kWrong ? 0 : 1));
  }
  // With no question open, nothing is graded or counted.
  int asked = practice.score().questions();
  check(practice.answer(practice.expected()).verdict == Verdict::kUnreadable);
  check(practice.score().questions() == asked);
  return 0;
}
