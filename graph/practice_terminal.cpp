// practice_terminal.cpp - practice's questions and answers over standard output and input.
#include "practice_terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace graph {
namespace {

// One line of standard input without its end; false at the end of input with nothing read.
bool read_line(std::string& line) {
  line.clear();
  int c;
  while ((c = std::getc(stdin)) != EOF && c != '\n') {
    if (line.size() < 4096) line += static_cast<char>(c);  // a longer line is no answer anyway
  }
  return c == '\n' || !line.empty();
}

}  // namespace

TerminalPractice::TerminalPractice(uint32_t seed, int width, int height,
                                   const lesson::PracticeWords& words)
    : seed_(seed), words_(words), practice_(width, height) {}

void TerminalPractice::say(const std::string& text) {
  std::printf("%s\n", text.c_str());
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "cszumra: cannot write the practice to standard output: %s\n",
                 std::strerror(errno));
    std::exit(1);
  }
}

bool TerminalPractice::ask(const lesson::Facts& facts) {
  if (!introduced_) {
    say(words_.intro(seed_));
    introduced_ = true;
  }
  practice_.begin(facts);
  std::string line;
  while (practice_.asking()) {
    say(words_.question(practice_));
    for (;;) {
      if (!read_line(line)) return false;
      lesson::Answer answer;
      lesson::Graded graded;
      if (lesson::read_answer(practice_, line, words_.keywords(), answer)) {
        graded = practice_.answer(answer);
      }
      if (graded.verdict == lesson::Verdict::kUnreadable) {
        // What is expected, and the same question again; nothing counts.
        say(words_.expects(practice_));
        break;
      }
      say(words_.feedback(facts, answer, graded));
      if (graded.verdict != lesson::Verdict::kWrong) break;
    }
  }
  return true;
}

void TerminalPractice::shown(const lesson::Facts& facts, const std::string& words) {
  if (!words.empty()) say(words);
  if (facts.stage == lesson::Stage::kResult && facts.segment == facts.segments) {
    say(words_.summary(practice_.score(), seed_));
  }
}

}  // namespace graph
