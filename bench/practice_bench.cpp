// practice_bench.cpp - what practice adds to a key wait: the questions of one wait asked, each
// answer read from its typed line and graded, the feedback said, in each language. A key wait
// without practice takes about as long as its snapshot and its explanation, so these are to be
// held against a frame (16.7 ms), well under it.
#include <benchmark/benchmark.h>

#include <string>

#include "lesson/practice.h"
#include "lesson/practice_read.h"
#include "lesson/practice_words.h"

namespace {

using namespace lesson;

// Segment 5's second step on a 640 x 480 surface: swapped, top edge, (471, 100).
Facts step_facts() {
  Facts f;
  f.stage = Stage::kStep;
  f.segment = 5;
  f.segments = 5;
  f.window = {100, 100, 349, 499};
  f.p1 = {471, 100};
  f.p2 = {123, 349};
  f.step = 2;
  f.swapped = true;
  f.from = {568, 31};
  f.from_code = 3;
  f.edge = kTop;
  f.crossing = 471.44;
  f.colour = 5;
  return f;
}

void BM_PracticeWait(benchmark::State& state) {
  const PracticeWords& words =
      practice_words(state.range(0) == 0 ? Language::kEnglish : Language::kHungarian);
  const Facts facts = step_facts();
  // A wrong answer first, then the right one, for each question: the longest feedback there is.
  const char* typed[] = {"P1", "P2", "right", "top", "472 100", "471 100"};
  Practice practice(640, 480);
  size_t said = 0;
  for (auto _ : state) {
    practice.begin(facts);
    for (const char* line : typed) {
      std::string question = words.question(practice);
      Answer answer;
      if (!read_answer(practice, line, words.keywords(), answer)) continue;
      Graded graded = practice.answer(answer);
      said += question.size() + words.feedback(facts, answer, graded).size();
    }
  }
  benchmark::DoNotOptimize(said);
}
BENCHMARK(BM_PracticeWait)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
