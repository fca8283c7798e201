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
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "graph.h"
#include "graph/file.h"
#include "graph/presentation.h"
#include "graph/program.h"
#include "lesson/drawn.h"
#include "lesson/given.h"
#include "lesson/practice.h"
#include "lesson/practice_asked.h"
#include "lesson/practice_panel.h"
#include "lesson/practice_read.h"
#include "lesson/practice_seed.h"
#include "lesson/practice_terminal.h"
#include "lesson/presentation.h"
#include "lesson/results.h"
#include "lesson/settings.h"
#include "lesson/stage_words.h"
#include "lesson/words.h"

namespace lesson {
namespace {

constexpr int kEnter = 13;  // the key a practised wait gives the program: the Enter that ends it
constexpr const char* kResultsFile = "the results file";  // as a failure names it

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
         {&s.explain_error, &s.language_error, &s.practice_error, &s.results_error,
          &s.segments_error, &s.window_error, &s.draw_error}) {
      if (!error->empty()) fail(*error);
    }
    if (s.help || s.version) {
      graph::say(s.help ? help(s.language) : version(), false);
      std::exit(0);
    }
    // A file that can't be written is said now, not after the student's work.
    std::string why;
    if (!s.results.empty() && !graph::can_write_file(kResultsFile, s.results, why)) fail(why);
    return s;
  }();
  return read;
}

class Lesson final : public graph::Presentation {
 public:
  void next_facts(const Facts& facts) { next_ = facts; }

  // The set practised, as practice's words name it: a seed, the built-in segments or those given.
  uint32_t seed() const {
    if (!settings().segments.empty()) return kGivenSet;
    return settings().practice > 1 ? settings().practice : 1;
  }

  // The segments and the window as given, for the results: "x1,y1,x2,y2;..." and
  // "left,top,right,bottom" in design coordinates; empty where none was given.
  static std::string given_segments_text() {
    std::string text;
    for (const DesignSegment& s : settings().segments) {
      text += (text.empty() ? "" : ";") + std::to_string(s.a.x) + "," + std::to_string(s.a.y) +
              "," + std::to_string(s.b.x) + "," + std::to_string(s.b.y);
    }
    return text;
  }
  static std::string given_window_text() {
    if (!settings().window_given) return "";
    const std::array<int, 4>& w = settings().window;
    return std::to_string(w[0]) + "," + std::to_string(w[1]) + "," + std::to_string(w[2]) + "," +
           std::to_string(w[3]);
  }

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
    if (!practice_) {
      practice_.emplace(GetMaxX() + 1, GetMaxY() + 1);
      practice_->on_answer([this](const Practice& p) { keep_results(&p, nullptr); });
    }
    practice_->begin(facts);
    {
      std::lock_guard<std::mutex> hold(results_lock_);
      if (!results_.window_known) {  // the first wait: which set it is, for the whole run
        results_.set = seed();
        results_.given_segments = given_segments_text();
        results_.given_window = given_window_text();
        results_.drawn = settings().draw;
      }
      results_.saw(facts);
    }
    keep_results(&*practice_, nullptr);  // the file is there from the first wait
    const int key = ask_where(asker, facts);
    if (key < 0) keep_results(nullptr, "input ended");
    return key;
  }

  void wait_ends() override {
    if (told_) {
      told_ = false;
      terminal_->shown(*practice_, explanation(language(), practice_->facts()));
    }
    if (practice_ && is_last(practice_->facts())) keep_results(nullptr, "complete");
  }

  // The student has drawn the last segment they wanted (Esc): the run is complete.
  void drawing_ended() {
    if (practice_) keep_results(nullptr, "complete");
  }

  void run_ended() override {
    if (!panel_asker_) return;
    panel_.phase = Panel::Phase::kEnded;
    present_panel();
  }

  void closing() override {
    std::lock_guard<std::mutex> hold(results_lock_);
    if (finished_ || !results_.window_known) return;  // no wait yet: nothing to keep
    results_.status = "closed";
    write_results_locked(false);
    finished_ = true;  // the program's thread, still running for a moment, writes no more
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

  int ask_where(graph::Asker* asker, const Facts& facts) {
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

  // The results as they stand: the answers of practice (when given), and how the run ended (when
  // it has: then nothing is written after). Into the file, when there is one.
  void keep_results(const Practice* practice, const char* ended) {
    std::lock_guard<std::mutex> hold(results_lock_);
    if (finished_) return;
    if (practice) results_.answered(*practice);
    results_.language = language();  // the page's switch may change it
    if (ended) {
      results_.status = ended;
      finished_ = true;
    }
    write_results_locked(true);
  }

  // A failure is said once, and practice goes on: the student's work is not to be lost to it.
  void write_results_locked(bool may_box) {
    results_.ended = std::time(nullptr);
    if (settings().results.empty()) return;
    std::string why;
    if (graph::write_file(kResultsFile, settings().results, results_json(results_), why)) return;
    if (results_failed_) return;
    results_failed_ = true;
    if (may_box) {
      graph::say(why, true);
    } else {
      std::fprintf(stderr, "%s\n", why.c_str());
    }
  }

  // The results as the page's "Save results" downloads them.
  std::string results_text() {
    std::lock_guard<std::mutex> hold(results_lock_);
    if (!finished_) results_.ended = std::time(nullptr);
    return results_json(results_);
  }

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
        const bool point = practice.question().ask == Ask::kPoint;
        if (in.type == graph::Input::Type::kClick && point) {
          // A tap picks the surface pixel under it: marked, and said in the panel's fields.
          ++panel_.picks;
          panel_.pick = Point{in.at.x, in.at.y};
          asker.mark(&in.at);
          present_panel();
          continue;
        }
        if (in.type != graph::Input::Type::kPanel) continue;
        if (in.panel.type == 2) {
          // The fields changed (typed, or moved by a pixel): the point they hold is marked.
          Point at;
          const bool on = read_point(practice, in.panel.text, words().keywords(), at);
          const graph::Point p{at.x, at.y};
          asker.mark(on ? &p : nullptr);
          continue;
        }
        grade_answer(practice, words(), in.panel, panel_);
        const std::string verdict = panel_.verdict;
        if (verdict == verdict_name(Verdict::kRight) || verdict == verdict_name(Verdict::kShown)) {
          panel_.picks = 0;  // the next question: nothing picked for it yet
          asker.mark(nullptr);
        }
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
    panel_.results = results_text();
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
  // The results, kept on the program's thread and, once, on a window's as it closes.
  std::mutex results_lock_;
  RunResults results_ = [] {
    RunResults r;
    r.started = std::time(nullptr);  // as the program starts
    return r;
  }();
  bool finished_ = false;       // the run has ended: the results stay as they are
  bool results_failed_ = false;  // a failure to write them has been said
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

bool GivenSegment(int16_t I, int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2) {
  const std::vector<lesson::DesignSegment>& given = lesson::settings().segments;
  if (I < 1 || static_cast<size_t>(I) > given.size()) return false;
  // Each number was read within -32768..32767.
  const lesson::DesignSegment& s = given[static_cast<size_t>(I - 1)];
  X1 = static_cast<int16_t>(s.a.x);
  Y1 = static_cast<int16_t>(s.a.y);
  X2 = static_cast<int16_t>(s.b.x);
  Y2 = static_cast<int16_t>(s.b.y);
  return true;
}

bool GivenWindow(int16_t& Left, int16_t& Top, int16_t& Right, int16_t& Bottom) {
  const lesson::Settings& s = lesson::settings();
  if (!s.window_given) return false;
  // Within the design grid, 0..639 and 0..479.
  Left = static_cast<int16_t>(s.window[0]);
  Top = static_cast<int16_t>(s.window[1]);
  Right = static_cast<int16_t>(s.window[2]);
  Bottom = static_cast<int16_t>(s.window[3]);
  return true;
}

bool DrawsSegments() { return lesson::settings().draw; }

bool DrawnSegment(int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2) {
  if (!DrawsSegments()) return false;
  if (PickPoints(X1, Y1, X2, Y2)) return true;
  lesson::lesson().drawing_ended();
  return false;
}

bool PracticeSeed(uint32_t& Seed) {
  const uint32_t practice = lesson::settings().practice;
  if (practice < lesson::kFirstSeed) return false;
  Seed = practice;
  return true;
}
