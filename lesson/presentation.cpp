// presentation.cpp - the lesson above the layer: the facts of each key wait kept by their tag,
// told in words in the language chosen, explained on standard output, and practised.
//
// Registered with the layer (graph/presentation.h) as the program starts. At each wait the layer
// asks for the wait's tag (the facts the program handed over last, kept from then on), and, in
// practice, has the wait asked: in a window's band (practice_band.cpp), in the page's panel
// (practice_panel.cpp), or where there is neither in the terminal (practice_terminal.cpp). The
// settings are read once, at the first use, and a bad one ends the run before anything is drawn.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "graph.h"
#include "graph/presentation.h"
#include "graph/program.h"
#include "lesson/practice.h"
#include "lesson/practice_asked.h"
#include "lesson/practice_panel.h"
#include "lesson/drawn.h"
#include "lesson/practice_seed.h"
#include "lesson/practice_terminal.h"
#include "lesson/presentation.h"
#include "lesson/settings.h"
#include "lesson/stage_words.h"
#include "lesson/words.h"

namespace lesson {
namespace {

constexpr int kEnter = 13;  // the key a practised wait gives the program: the Enter that ends it

[[noreturn]] void fail(const std::string& why) {
  graph::say(why, true);
  std::exit(1);
}

// Read at the first use; a bad setting ends the run, and so does the help or the version asked
// for, once said.
const Settings& settings() {
  static const Settings read = [] {
    const graph::Source& source = graph::settings_source();
    if (!source.error().empty()) fail(source.error());
    Settings s = read_settings(source);
    for (const std::string* error :
         {&s.explain_error, &s.language_error, &s.practice_error, &s.draw_error}) {
      if (!error->empty()) fail(*error);
    }
    if (s.help || s.version) {
      graph::say(s.help ? help(s.language) : version(), false);
      std::exit(0);
    }
    return s;
  }();
  return read;
}

class Lesson final : public graph::Presentation {
 public:
  void next_facts(const Facts& facts) { next_ = facts; }

  uint32_t seed() const { return settings().practice > 1 ? settings().practice : 1; }

  std::vector<graph::Option> options() const override { return lesson_options(); }

  bool reads_input() const override { return settings().practice != 0; }

  int wait_begins() override {
    std::optional<Facts> facts = std::move(next_);
    next_.reset();
    if (!facts) return wait_ = -1;
    {
      std::lock_guard<std::mutex> hold(lock_);
      wait_ = static_cast<int>(facts_.size());
      facts_.push_back(*facts);
    }
    if (settings().explain && settings().practice == 0) {
      std::printf("%s\n", explanation(language(), *facts).c_str());
      if (std::fflush(stdout) != 0) {
        fail(std::string("cszumra: cannot write the explanation to standard output: ") +
             std::strerror(errno));
      }
    }
    return wait_;
  }

  bool asks() const override { return settings().practice != 0; }

  // The wait's questions about the stage drawn, answered before it is shown; then its words
  // (whatever CSZUMRA_EXPLAIN says: in practice they are the stage shown) and the run goes on
  // as if Enter had been pressed. A wait without facts asks nothing.
  int ask(graph::Asker* asker) override {
    if (wait_ < 0) return kEnter;
    const Facts facts = facts_of(wait_);
    if (!practice_) practice_.emplace(GetMaxX() + 1, GetMaxY() + 1);
    practice_->begin(facts);
    if (!asker) {
      if (!terminal_) terminal_ = make_terminal_practice(seed(), language());
      if (!terminal_->ask(*practice_)) return -1;
      told_ = true;
      return kEnter;
    }
    // A segment drawn whole is what its questions are about, and its picture holds none of
    // their answers (only its words do): it stays shown.
    if (practice_->asking() && facts.stage != Stage::kSegment) asker->hold();
    if (asker->has_panel()) {
      panel_asker_ = asker;
      return ask_in_panel(*asker) ? kEnter : -1;
    }
    return ask_in_band(*practice_, language(), seed(), *asker) ? kEnter : -1;
  }

  void wait_ends() override {
    if (!told_) return;
    told_ = false;
    terminal_->shown(*practice_, explanation(language(), practice_->facts()));
  }

  void run_ended() override {
    if (!panel_asker_) return;
    panel_.phase = Panel::Phase::kEnded;
    present_panel();
  }

  graph::Caption caption(const graph::Moment& m) const override {
    std::lock_guard<std::mutex> hold(lock_);
    const Facts* facts = known(m.words) ? &facts_[static_cast<size_t>(m.words)] : nullptr;
    CaptionWords w = lesson::caption(language_locked(), moment_of(m, facts));
    return graph::Caption{w.title, w.page_title, w.line, w.text, w.brief, w.picture};
  }

  bool endpoints(int words, graph::Point& p1, graph::Point& p2) const override {
    std::lock_guard<std::mutex> hold(lock_);
    if (!known(words)) return false;
    const Facts& f = facts_[static_cast<size_t>(words)];
    p1 = graph::Point{f.p1.x, f.p1.y};
    p2 = graph::Point{f.p2.x, f.p2.y};
    return true;
  }

  std::string labels_key(bool shown) const override {
    std::lock_guard<std::mutex> hold(lock_);
    return lesson::labels_key(language_locked(), shown);
  }

  Language language() const {
    std::lock_guard<std::mutex> hold(lock_);
    return language_locked();
  }

  // Every stage, earlier ones included, and an open question told again in another language.
  void set_language(Language language) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      language_ = language;
      language_chosen_ = true;
    }
    if (panel_asker_) present_panel();
    graph::words_changed();
  }

 private:
  Language language_locked() const { return language_chosen_ ? language_ : settings().language; }
  bool known(int words) const { return words >= 0 && static_cast<size_t>(words) < facts_.size(); }
  Facts facts_of(int words) const {
    std::lock_guard<std::mutex> hold(lock_);
    return facts_[static_cast<size_t>(words)];
  }
  const PracticeWords& words() const { return practice_words(language()); }

  // The page: the questions in its panel, each answer graded as it comes; then the stage with
  // its words, and a key, a tap or "Go on" goes on. Keys go to no question.
  bool ask_in_panel(graph::Asker& asker) {
    Practice& practice = *practice_;
    panel_ = Panel{};
    if (practice.asking()) {
      present_panel();
      while (practice.asking()) {
        const graph::Input in = asker.next();
        if (in.type == graph::Input::Type::kEnded) return false;
        if (in.type != graph::Input::Type::kPanel) continue;
        grade_answer(practice, words(), in.panel, practice.width(), practice.height(), panel_);
        present_panel();
      }
      asker.release();
    }
    panel_.phase = Panel::Phase::kAnswered;
    if (is_last(practice.facts())) {
      panel_.feedback += (panel_.feedback.empty() ? "" : "\n") + words().summary(practice.score(), seed());
    }
    present_panel();
    for (;;) {
      const graph::Input in = asker.next();
      if (in.type == graph::Input::Type::kEnded) return false;
      if (in.type == graph::Input::Type::kKey || in.type == graph::Input::Type::kClick) break;
    }
    asker.done();
    return true;
  }

  // The panel as it is now, and the words around the picture: while asked, no looking on to the
  // stage drawn, the picture's name giving the points, not codes.
  void present_panel() {
    graph::Asker& asker = *panel_asker_;
    asker.panel(panel_json(*practice_, words(), seed(), panel_));
    const PracticeLabels& l = words().labels();
    if (panel_.phase == Panel::Phase::kAsking && practice_->asking()) {
      asker.show(l.asking, "", words().picture(*practice_));
    } else if (panel_.phase == Panel::Phase::kAnswered) {
      asker.show(l.next, "", "", true);
    } else {
      asker.done();
    }
  }

  mutable std::mutex lock_;  // facts_ and language_, which a window's thread reads too
  std::vector<Facts> facts_;  // each wait's that had some, by tag
  Language language_ = Language::kEnglish;  // once chosen, in place of the settings'
  bool language_chosen_ = false;
  std::optional<Facts> next_;  // the next wait's
  int wait_ = -1;              // the wait's tag
  std::optional<Practice> practice_;  // made at the first wait, once the surface's size is known
  std::unique_ptr<TerminalPractice> terminal_;
  bool told_ = false;  // the terminal asked: the stage's words follow the wait
  graph::Asker* panel_asker_ = nullptr;  // the page's, once it has asked
  Panel panel_;
};

Lesson& lesson() {
  static Lesson* const one = new Lesson;  // never destroyed: a window's thread may still ask
  return *one;
}

// Registered as the program starts: this file is linked whenever the program says what it shows.
[[maybe_unused]] const bool kRegistered = (graph::set_presentation(&lesson()), true);

}  // namespace

void set_language(Language language) { lesson().set_language(language); }

}  // namespace lesson

void ExplainWait(const lesson::Facts& Facts) { lesson::lesson().next_facts(Facts); }

bool DrawsSegments() { return lesson::settings().draw; }

bool DrawnSegment(int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2) {
  return DrawsSegments() && PickPoints(X1, Y1, X2, Y2);
}

bool PracticeSeed(uint32_t& Seed) {
  const uint32_t practice = lesson::settings().practice;
  if (practice < lesson::kFirstSeed) return false;
  Seed = practice;
  return true;
}
