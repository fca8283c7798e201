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

void TerminalPractice::say(const std::string& text) {
  std::printf("%s\n", text.c_str());
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "cszumra: cannot write the practice to standard output: %s\n",
                 std::strerror(errno));
    std::exit(1);
  }
}

bool TerminalPractice::ask(lesson::Practice& practice) {
  if (!introduced_) {
    say(words_.intro(seed_));
    introduced_ = true;
  }
  std::string line;
  while (practice.asking()) {
    say(words_.question(practice));
    for (;;) {
      if (!read_line(line)) return false;
      lesson::Answer answer;
      lesson::Graded graded;
      if (lesson::read_answer(practice, line, words_.keywords(), answer)) {
        graded = practice.answer(answer);
      }
      if (graded.verdict == lesson::Verdict::kUnreadable) {
        // What is expected, and the same question again; nothing counts.
        say(words_.expects(practice));
        break;
      }
      say(words_.feedback(practice.facts(), answer, graded));
      if (graded.verdict != lesson::Verdict::kWrong) break;
    }
  }
  return true;
}

void TerminalPractice::shown(const lesson::Practice& practice, const std::string& words) {
  if (!words.empty()) say(words);
  if (lesson::is_last(practice.facts())) say(words_.summary(practice.score(), seed_));
}

}  // namespace graph
