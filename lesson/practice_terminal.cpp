// practice_terminal.cpp - practice's questions and answers over standard output and input.
#include "lesson/practice_terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lesson/practice_read.h"
#include "lesson/practice_words.h"

namespace lesson {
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

class Terminal final : public TerminalPractice {
 public:
  Terminal(uint32_t seed, const PracticeWords& words) : seed_(seed), words_(words) {}

  bool ask(Practice& practice) override {
    if (!introduced_) {
      say(words_.intro(seed_));
      introduced_ = true;
    }
    std::string line;
    while (practice.asking()) {
      say(words_.question(practice));
      for (;;) {
        if (!read_line(line)) return false;
        Answer answer;
        Graded graded;
        bool fraction = false;
        if (read_answer(practice, line, words_.keywords(), answer, &fraction)) {
          graded = practice.answer(answer);
        }
        if (graded.verdict == Verdict::kUnreadable) {
          // What is expected, and the same question again; nothing counts.
          say(fraction ? words_.whole_numbers() : words_.expects(practice));
          break;
        }
        say(words_.feedback(practice.facts(), answer, graded));
        if (graded.verdict != Verdict::kWrong) break;
      }
    }
    return true;
  }

  void shown(const Practice& practice, const std::string& words) override {
    if (!words.empty()) say(words);
    if (is_last(practice.facts())) say(words_.summary(practice.score(), seed_));
  }

 private:
  void say(const std::string& text) {
    std::printf("%s\n", text.c_str());
    if (std::fflush(stdout) != 0) {
      std::fprintf(stderr, "cszumra: cannot write the practice to standard output: %s\n",
                   std::strerror(errno));
      std::exit(1);
    }
  }

  uint32_t seed_;
  const PracticeWords& words_;
  bool introduced_ = false;
};

}  // namespace

std::unique_ptr<TerminalPractice> make_terminal_practice(uint32_t seed, Language language) {
  return std::make_unique<Terminal>(seed, practice_words(language));
}

}  // namespace lesson
