// practice_terminal.cpp - practice in the browser's terminal: there is none. The page asks with
// its own controls (Backend::ask) or not at all, and carries none of the terminal's words.
#include "practice_terminal.h"

namespace graph {
namespace {

class NoTerminal final : public TerminalPractice {
 public:
  bool ask(lesson::Practice&) override { return false; }
  void shown(const lesson::Practice&, const std::string&) override {}
};

}  // namespace

std::unique_ptr<TerminalPractice> make_terminal_practice(uint32_t, lesson::Language) {
  return std::make_unique<NoTerminal>();
}

}  // namespace graph
