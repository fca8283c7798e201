// practice_panel.cpp - the page's practice panel as JSON, from the words of the language shown.
#include "lesson/practice_panel.h"

#include "lesson/practice_read.h"
#include "lesson/results.h"

namespace lesson {
namespace {

// Appends one string member. A length of 1 means that out holds just its opening brace, so the
// first member gets no comma; out must therefore start as "{", as both objects built below do.
void field(std::string& out, const char* name, const std::string& text) {
  if (out.size() > 1) out += ',';
  json_string(out, name);
  out += ':';
  json_string(out, text);
}

}  // namespace

void grade_answer(Practice& practice, const PracticeWords& words, const graph::Input::Panel& g,
                  Panel& panel) {
  // "Show me" and a number given by the controls need no parsing, so readable can turn false for
  // typed text alone.
  Answer answer;
  bool readable = true, fraction = false;
  switch (g.type) {
    case 0: answer = Answer::show_me(); break;
    case 1: answer = Answer::of(g.number); break;
    default: readable = read_answer(practice, g.text, words.keywords(), answer, &fraction); break;
  }
  const std::string expects = words.expects(practice);  // of the question still open
  Graded graded;
  // Text that could not be read never reaches practice; graded then keeps its default verdict.
  if (readable) graded = practice.answer(answer);
  panel.verdict = verdict_name(graded.verdict);
  // A point typed as "100 120.5" sets fraction, so the reply asks for whole numbers; other
  // unreadable input is told what the question expects.
  panel.feedback = graded.verdict != Verdict::kUnreadable
                       ? words.feedback(practice.facts(), answer, graded)
                   : fraction ? words.whole_numbers()
                              : expects;
}

// Returns string literals, so Panel::verdict can keep the pointer. The panel's asking loop
// compares these texts to know when a question is finished.
const char* verdict_name(Verdict verdict) {
  switch (verdict) {
    case Verdict::kRight: return "right";
    case Verdict::kWrong: return "wrong";
    case Verdict::kShown: return "shown";
    case Verdict::kUnreadable: return "unreadable";
  }
  return "";
}

std::string panel_json(const Practice& practice, const PracticeWords& words,
                       uint32_t seed, const Panel& panel) {
  const PracticeLabels& l = words.labels();
  // Indexed by Panel::Phase, so the order must follow that enum.
  static const char* const kPhases[] = {"asking", "answered", "ended"};
  std::string out = "{";
  field(out, "phase", kPhases[static_cast<int>(panel.phase)]);
  field(out, "set", words.set_name(seed));
  field(out, "feedback", panel.feedback);
  field(out, "verdict", panel.verdict);
  // Both tests matter: once the last question is answered, the panel is presented again while
  // phase is still kAsking, and no question is open to describe.
  const bool asking = panel.phase == Panel::Phase::kAsking && practice.asking();
  field(out, "question", asking ? words.panel_question(practice) : std::string());
  // The same question as the terminal asks it, for tools and tests to hold the two together.
  field(out, "typed_question", asking ? words.question(practice) : std::string());
  field(out, "picture", asking ? words.picture(practice) : std::string());
  // The choices of the open question, each its answer's number and its words.
  std::string form = "choice";
  std::string choices = "[";
  auto choice = [&](int value, const char* label) {
    if (choices.size() > 1) choices += ',';
    choices += "[" + std::to_string(value) + ",";
    json_string(choices, label);
    choices += "]";
  };
  if (asking) {
    switch (practice.question().ask) {
      case Ask::kCode:
      case Ask::kMoved:
      case Ask::kShared:
        form = "code";
        // Values are the code's bits 1, 2, 4 and 8, so several can be combined: 8 and 1 make 9.
        for (int k = 0; k < 4; ++k) choice(1 << k, l.bits[k]);
        break;
      case Ask::kDecision:
        // Numbered from 1, as a typed choice is.
        for (int k = 0; k < 3; ++k) choice(k + 1, l.decisions[k]);
        break;
      case Ask::kLoop:
        for (int k = 0; k < 3; ++k) choice(k + 1, l.loop[k]);
        break;
      case Ask::kMover:
        for (int k = 0; k < 2; ++k) choice(k + 1, l.endpoints[k]);
        break;
      case Ask::kEdge:
        // An edge is answered by its bit, so the third label carries 4, not 3.
        for (int k = 0; k < 4; ++k) choice(1 << k, l.edges[k]);
        break;
      case Ask::kPoint: form = "point"; break;
    }
  }
  choices += "]";
  field(out, "form", asking ? form : std::string());
  // The tap count goes along with the point, so a second tap on the same pixel still changes the
  // JSON: [1,100,328], then [2,100,328].
  if (asking && practice.question().ask == Ask::kPoint && panel.picks > 0) {
    out += ",\"pick\":[" + std::to_string(panel.picks) + "," + std::to_string(panel.pick.x) + "," +
           std::to_string(panel.pick.y) + "]";
  }
  // Which question it is, for tools and tests.
  static const char* const kAsks[] = {"code", "decision", "mover", "edge", "point", "moved",
                                      "loop", "shared"};
  std::string ask;
  if (asking) {
    // The cast makes kAsks depend on the order of Ask's enumerators, not on the order of the
    // switch above.
    ask = kAsks[static_cast<int>(practice.question().ask)];
    // A code question also names its endpoint: "code1" for endpoint 1.
    if (practice.question().ask == Ask::kCode) ask += std::to_string(practice.question().endpoint);
  }
  field(out, "ask", ask);
  field(out, "results", panel.results);
  field(out, "results_name", seed == 1 ? std::string("cszumra-results-built-in.json")
                                       : "cszumra-results-set-" + std::to_string(seed) + ".json");
  std::string labels = "{";
  field(labels, "practice", l.practice);
  field(labels, "x", l.x);
  field(labels, "y", l.y);
  field(labels, "point", l.point);
  field(labels, "less", l.less);
  field(labels, "more", l.more);
  field(labels, "answer", l.answer);
  field(labels, "showMe", l.show_me);
  field(labels, "goOn", l.go_on);
  field(labels, "save", l.save);
  // Choices and labels are already JSON and are appended raw, since field would quote them. The
  // first closing brace ends labels, the second the panel.
  out += ",\"choices\":" + choices + ",\"labels\":" + labels + "}}";
  return out;
}

}  // namespace lesson
