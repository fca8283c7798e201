// Practice in the terminal, the whole program headless: the built-in run answered right, question
// by question in the algorithm's order, each stage's words after its answers, the trace and the
// snapshots those of a run pressed with Enter; every misconception answered and its hint given;
// "show me"; the score at the end; lines that are no answer asked again; the end of input.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "built_in_practice.h"
#include "run.h"

namespace {

namespace fs = std::filesystem;

struct Practised {
  RunResult result;
  std::vector<std::string> lines;  // standard output, a line each
  std::vector<std::string> trace;
  std::string snapshots;  // the folder
};

Practised run(const EnvChanges& changes, const std::string& input) {
  std::string dir = temp_dir();
  RunOptions options;
  options.env = headless_env(640, 480);
  options.env.push_back({"CSZUMRA_TRACE", dir + "/trace"});
  options.env.push_back({"CSZUMRA_SNAPSHOTS", dir + "/shots"});
  options.env.insert(options.env.end(), changes.begin(), changes.end());
  options.input = input;
  Practised r;
  r.result = run_program(options);
  std::istringstream out(r.result.out);
  for (std::string line; std::getline(out, line);) r.lines.push_back(line);
  r.trace = read_lines(dir + "/trace");
  r.snapshots = dir + "/shots";
  return r;
}

std::string lines_of(const std::vector<std::string>& answers) {
  std::string s;
  for (const std::string& a : answers) s += a + "\n";
  return s;
}

// The default run pressed with Enter at each of its 15 waits, its words written.
const Practised& default_run() {
  static const Practised r = run({{"CSZUMRA_EXPLAIN", "1"}}, std::string(15, '\r'));
  return r;
}

void expect_same_snapshots(const std::string& a, const std::string& b) {
  for (int i = 1; i <= 15; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "/%04d.png", i);
    std::string got = read_file(a + name), want = read_file(b + name);
    EXPECT_FALSE(want.empty()) << name;
    EXPECT_TRUE(got == want) << name << " differs from the run without practice";
  }
  EXPECT_FALSE(fs::exists(a + "/0016.png"));
}

std::vector<std::string> right_answers() {
  std::vector<std::string> a;
  for (const Asked& q : built_in_questions()) a.push_back(q.answer);
  return a;
}

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Reads a practice transcript as the built-in run's: the seed's line, then wait by wait each
// question followed by the lines its answers brought, then the wait's words; then the score.
// Returns the feedback lines of each question in turn.
std::vector<std::vector<std::string>> read_transcript(const std::vector<std::string>& lines,
                                                      std::vector<std::string>& score) {
  const std::vector<std::string>& words = default_run().lines;
  std::vector<std::vector<std::string>> feedback;
  EXPECT_FALSE(lines.empty());
  if (lines.empty()) return feedback;
  EXPECT_TRUE(starts_with(lines[0], "Practice on the built-in segments.")) << lines[0];
  size_t at = 1;
  int wait = 1;
  auto next_words = [&](int until) {
    // The waits up to until, each one's words; a wait without questions shows its words at once.
    while (wait < until) {
      EXPECT_LT(at, lines.size());
      if (at >= lines.size()) return;
      EXPECT_EQ(lines[at], words[static_cast<size_t>(wait - 1)]) << "the words of stage " << wait;
      ++at;
      ++wait;
    }
  };
  for (const Asked& q : built_in_questions()) {
    next_words(q.wait);
    EXPECT_LT(at, lines.size());
    if (at >= lines.size()) return feedback;
    EXPECT_TRUE(starts_with(lines[at], q.starts)) << "asked: " << lines[at] << "\nexpected: "
                                                  << q.starts;
    std::string question = lines[at++];
    feedback.emplace_back();
    // The lines the answers brought: up to the right one or the answer shown. A line that was no
    // answer brings what is expected and the question again.
    while (at < lines.size()) {
      const std::string& line = lines[at++];
      if (line == question) continue;
      feedback.back().push_back(line);
      if (starts_with(line, "Right: ") || starts_with(line, "The answer: ")) break;
    }
  }
  next_words(16);
  score.assign(lines.begin() + static_cast<long>(std::min(at, lines.size())), lines.end());
  return feedback;
}

TEST(PracticeRun, TheBuiltInRunAnsweredRightAsksEachQuestionInOrderThenShowsEachStage) {
  Practised r = run({{"CSZUMRA_PRACTICE", "1"}}, lines_of(right_answers()));
  ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
  EXPECT_EQ(r.result.err, "");
  std::vector<std::string> score;
  auto feedback = read_transcript(r.lines, score);
  ASSERT_EQ(feedback.size(), built_in_questions().size());
  for (size_t i = 0; i < feedback.size(); ++i) {
    ASSERT_EQ(feedback[i].size(), 1u) << built_in_questions()[i].starts;
    EXPECT_TRUE(starts_with(feedback[i][0], "Right: ")) << feedback[i][0];
  }
  // The exact points, as the program rounds them, and the swap said.
  // The exact points, as the program rounds them; the new code is the next question's.
  EXPECT_EQ(feedback[16][0],
            "Right: it lands on (100, 328): y = (250 − 330) / (518 − 91) × (100 − 91) + 330 ≈ "
            "328.31, rounded to 328.");
  // Where the point as it now is gives another crossing than the first endpoints would.
  EXPECT_EQ(feedback[38][0],
            "Right: it lands on (471, 100): x = (123 − 568) / (349 − 31) × (100 − 31) + 568 ≈ "
            "471.44, rounded to 471.");
  EXPECT_TRUE(starts_with(feedback[19][0],
                          "Right: P2 (518, 250) moves: P1 is inside, so the endpoints change "
                          "places first"))
      << feedback[19][0];
  // The loop's test, from the codes as they now are.
  EXPECT_EQ(feedback[17][0], "Right: P1 (100, 328) has code 0 (0000), inside the window.");
  EXPECT_EQ(feedback[18][0],
            "Right: the codes are not both 0 and share no bit (0 AND 2 is 0), so the loop goes "
            "on: another step.");
  EXPECT_EQ(feedback[23][0],
            "Right: both codes are 0, so the loop ends: the piece is accepted and drawn in white.");
  EXPECT_EQ(feedback[27][0], "Right: 9 AND 3 is 1: bit 1 (above).");
  EXPECT_EQ(score, (std::vector<std::string>{
                       "Practice done (the built-in segments): 41 questions, 41 known (answered "
                       "right), 0 shown.",
                       "Codes: 16 right the first time, 0 right after a hint, 0 shown.",
                       "Decisions: 15 right the first time, 0 right after a hint, 0 shown.",
                       "Edges: 5 right the first time, 0 right after a hint, 0 shown.",
                       "Points: 5 right the first time, 0 right after a hint, 0 shown.",
                       "Everything right the first time: well done.",
                   }));
  // Pressed with Enter: what a run without practice fed 15 carriage returns draws and traces.
  EXPECT_EQ(r.trace, default_run().trace);
  expect_same_snapshots(r.snapshots, default_run().snapshots);
  // With the words asked for too, they still come once, after the answers.
  Practised explained = run({{"CSZUMRA_PRACTICE", "1"}, {"CSZUMRA_EXPLAIN", "1"}},
                      lines_of(right_answers()));
  EXPECT_EQ(explained.lines, r.lines);
}

// Wrong answers in place of right ones: (question index, the wrong lines typed before the right
// one or "show me", the words its feedback must have).
struct Wrong {
  size_t question;
  std::vector<std::string> typed;
  std::vector<std::string> said;  // each in the feedback of the wrong answers, in order
};

// The same in Hungarian: its words for the answers, its points "(x; y)", its stage words.
TEST(PracticeRun, TheBuiltInRunAnsweredRightInHungarian) {
  const std::vector<std::pair<std::string, std::string>> hungarian = {
      {"a", "1"},           {"c", "3"},           {"clipped", "vágja"},   {"r", "elveti"},
      {"left", "bal"},      {"inside", "bent"},   {"above right", "fent jobbra"},
      {"below left", "lent balra"},               {"bottom", "alsó"},     {"top", "felső"},
      {"right", "jobb oldali"},                   {"(100, 328)", "(100; 328)"},
      {"s", "3"},           {"step", "lépés"},
  };
  std::vector<std::string> answers = right_answers();
  for (std::string& a : answers) {
    for (const auto& [en, hu] : hungarian) {
      if (a == en) a = hu;
    }
  }
  answers[3] = "balra";  // the code of (81, 119), after the edge's name was put for "left"
  Practised r = run({{"CSZUMRA_PRACTICE", "1"}, {"CSZUMRA_LANG", "hu"}}, lines_of(answers));
  ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
  Practised words = run({{"CSZUMRA_EXPLAIN", "1"}, {"CSZUMRA_LANG", "hu"}}, std::string(15, '\r'));
  ASSERT_FALSE(r.lines.empty());
  EXPECT_TRUE(starts_with(r.lines[0], "Gyakorlás a beépített szakaszokon.")) << r.lines[0];
  // Each question answered right at once: a question, "Helyes: ...", and after a wait's last
  // question its words, as the run without practice says them.
  size_t right = 0, stage = 0;
  for (size_t i = 1; i < r.lines.size(); ++i) {
    const std::string& line = r.lines[i];
    if (starts_with(line, "Helyes: ")) ++right;
    if (stage < words.lines.size() && line == words.lines[stage]) ++stage;
    EXPECT_FALSE(starts_with(line, "Nem egészen") || starts_with(line, "Kódot írj") ||
                 starts_with(line, "Írd be") || starts_with(line, "Írj"))
        << line;
  }
  EXPECT_EQ(right, 41u);
  EXPECT_EQ(stage, 15u) << "every stage's words, in order";
  EXPECT_NE(r.result.out.find("Helyes: P1 a (100; 328) pontba kerül: y\u00A0=\u00A0(250 − 330) / "
                              "(518 − 91) · (100 − 91) + 330\u00A0≈\u00A0328,31, kerekítve 328."),
            std::string::npos);
  EXPECT_NE(r.result.out.find("Az 5. szakasz (az 5 közül) 2. lépése: P1 (123; 349) kódja 0 "
                              "(0000), P2 (568; 31) kódja 3 (0011)."),
            std::string::npos);
  EXPECT_NE(r.result.out.find("Vége a gyakorlásnak (a beépített szakaszok): 41 kérdés, 41 helyes "
                              "válasz, 0 megmutatva.\n"
                              "Kódok: 16 elsőre helyes, 0 súgás után helyes, 0 megmutatva."),
            std::string::npos);
  EXPECT_TRUE(r.lines.back() == "Minden elsőre helyes: szép munka.") << r.lines.back();
  EXPECT_EQ(r.trace, default_run().trace);
}

TEST(PracticeRun, NamesEachMisconceptionWithAHintAndScoresIt) {
  const Wrong wrongs[] = {
      {0, {"1"},
       {"Not quite: you answered 1 (0001). Of its four bits, 8 (left), 4 (below) and 2 (right) "
        "are right; 1 (above) is wrong. Compare the point with the window: bit 1 if y < 100 "
        "(above)"}},
      {3, {"0001"},
       {"Not quite: you answered 1 (0001). Those are the right bits in the reverse order: the "
        "four bits are written left, below, right, above (8 4 2 1), so 1000 is left and 0001 "
        "above. Of its four bits, 4 (below) and 2 (right) are right; 8 (left) and 1 (above) are "
        "wrong."}},
      {2, {"r"}, {"Not quite: you answered r (rejected at once). Accepted and rejected are the other"}},
      {5, {"r"},
       {"Not quite: you answered r (rejected at once). That would be the codes OR-ed (8 OR 0 is "
        "8): the test ANDs them, and 8 AND 0 is 0"}},
      {6, {"P2"},
       {"Not quite: you answered P2. That endpoint is inside the window (code 0), and an "
        "endpoint inside never moves."}},
      {12, {"left"}, {"Not quite: you answered 8 (1000). That has left and right swapped"}},
      {18, {"a"}, {"Not quite: you answered a (accept the piece)."}},
      {20, {"left"}, {"Not quite: you answered the left edge. That has left and right swapped"}},
      {24, {"12"},
       {"Not quite: you answered 12 (1100). That has above and below swapped: y grows downwards "
        "here, so above the window means y less than the top edge's 100 (bit 1)"}},
      {26, {"c", "a"},
       {"Not quite: you answered c (clipped). There is nothing to clip: 9 AND 3 is not 0",
        "Not quite: you answered a (accepted at once). Accepted and rejected are the other way "
        "round"}},
      {27, {"0", "11"},
       {"Not quite: you answered 0 (0000). 0 would mean no bit in common",
        "Not quite: you answered 11 (1011). That is 9 OR 3; the codes share only the bits both "
        "have"}},
      {32, {"left"},
       {"Not quite: you answered the left edge. That is the highest bit of code 12 (1100); the "
        "algorithm takes the lowest set bit first"}},
      {33, {"124 349", "123 355"},
       {"Not quite: you answered (124, 349). That is one pixel off: the crossing is rounded to "
        "the nearest pixel",
        "Not quite: you answered (123, 355). Your point is 6 pixels too low. It lands on the "
        "bottom edge"}},
      {37, {"bottom"}, {"Not quite: you answered the bottom edge. That has above and below swapped"}},
      {38, {"472 100"},
       {"Not quite: you answered (472, 100). That is one pixel off: the crossing is rounded to "
        "the nearest pixel (a half to the even one), and computed from the points as they are "
        "now, not from the segment's first endpoints. Your point is 1 pixel too far right. It "
        "lands on the top edge (y = 100), where the line through (568, 31) and (123, 349) "
        "crosses it: x = (123 − 568) / (349 − 31) × (100 − 31) + 568, rounded to the nearest "
        "pixel. Try again, or type \"show me\"."}},
  };
  std::vector<std::string> answers = right_answers();
  std::vector<std::vector<std::string>> typed(answers.size());
  for (size_t i = 0; i < answers.size(); ++i) typed[i] = {answers[i]};
  for (const Wrong& w : wrongs) {
    typed[w.question] = w.typed;
    typed[w.question].push_back(answers[w.question]);
  }
  typed[25] = {"show me"};        // P2 of segment 4
  typed[38].back() = "  ?";       // the last point shown after its wrong answer, spaces first
  std::string input;
  for (const auto& t : typed) input += lines_of(t);
  Practised r = run({{"CSZUMRA_PRACTICE", "1"}}, input);
  ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
  std::vector<std::string> score;
  auto feedback = read_transcript(r.lines, score);
  ASSERT_EQ(feedback.size(), answers.size());
  for (const Wrong& w : wrongs) {
    const std::vector<std::string>& f = feedback[w.question];
    ASSERT_EQ(f.size(), w.typed.size() + 1) << built_in_questions()[w.question].starts;
    for (size_t k = 0; k < w.said.size(); ++k) {
      EXPECT_TRUE(starts_with(f[k], w.said[k])) << f[k] << "\nexpected: " << w.said[k];
      EXPECT_NE(f[k].find("Try again, or type \"show me\"."), std::string::npos) << f[k];
    }
  }
  EXPECT_EQ(feedback[25], (std::vector<std::string>{
                              "The answer: P2 (518, 81) has code 3 (0011), above and right of the "
                              "window."}));
  EXPECT_TRUE(starts_with(feedback[38].back(), "The answer: it lands on (471, 100)"))
      << feedback[38].back();
  EXPECT_EQ(score,
            (std::vector<std::string>{
                "Practice done (the built-in segments): 41 questions, 39 known (answered right), "
                "2 shown.",
                "Codes: 10 right the first time, 5 right after a hint, 1 shown.",
                "Decisions: 10 right the first time, 5 right after a hint, 0 shown.",
                "Edges: 2 right the first time, 3 right after a hint, 0 shown.",
                "Points: 3 right the first time, 1 right after a hint, 1 shown.",
                "Went wrong: codes (6 wrong answers), decisions (6 wrong answers), edges (3 wrong "
                "answers), points (3 wrong answers).",
                // Only what was seen twice: the endpoint inside moved and the highest bit, once
                // each, are not listed.
                "To look at: above and below swapped (2 times), the codes OR-ed where the test "
                "ANDs them (2 times), the point off by the rounding (2 times), left and right "
                "swapped (2 times), accepted and rejected mixed up (2 times).",
            }));
  // However it was answered, what is drawn is the same.
  EXPECT_EQ(r.trace, default_run().trace);
}

TEST(PracticeRun, AsksAgainWhatCantBeReadAndCountsNothing) {
  std::vector<std::string> answers = right_answers();
  // Before the first code, the first decision, the first edge and the first point.
  const struct {
    size_t question;
    std::vector<std::string> lines;
    const char* expects;
  } unreadable[] = {
      {0, {"16", "abc", "", "  "}, "Please type a code: its four bits, left, below, right, above"},
      {2, {"maybe", "4"}, "Please type a (accepted at once), r (rejected at once) or c"},
      {6, {"P3"}, "Please type P1 or P2"},
      {7, {"up", "3"}, "Please type an edge: top, right, bottom or left"},
      {8, {"640 121", "100", "-1 121", "100 121 5"},
       "Please type a point of the surface as x y, x from 0 to 639 and y from 0 to 479"},
      {10, {"maybe", "5"}, "Please type s (another step), a (accepted) or r (rejected)"},
  };
  std::vector<std::vector<std::string>> typed(answers.size());
  for (size_t i = 0; i < answers.size(); ++i) typed[i] = {answers[i]};
  for (const auto& u : unreadable) {
    typed[u.question] = u.lines;
    typed[u.question].push_back(answers[u.question]);
  }
  std::string input;
  for (const auto& t : typed) input += lines_of(t);
  Practised r = run({{"CSZUMRA_PRACTICE", "1"}}, input);
  ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
  // Each unreadable line: what is expected, then the same question again.
  for (const auto& u : unreadable) {
    const std::string starts = built_in_questions()[u.question].starts;
    size_t i = 0;
    while (i < r.lines.size() && !starts_with(r.lines[i], starts)) ++i;
    ASSERT_LT(i, r.lines.size()) << starts;
    std::string question = r.lines[i];
    for (size_t k = 0; k < u.lines.size(); ++k) {
      ASSERT_LT(i + 2 * k + 2, r.lines.size());
      EXPECT_TRUE(starts_with(r.lines[i + 2 * k + 1], u.expects))
          << "after \"" << u.lines[k] << "\": " << r.lines[i + 2 * k + 1];
      EXPECT_EQ(r.lines[i + 2 * k + 2], question) << "after \"" << u.lines[k] << "\"";
    }
    EXPECT_TRUE(starts_with(r.lines[i + 2 * u.lines.size() + 1], "Right: "));
  }
  std::vector<std::string> score;
  read_transcript(r.lines, score);
  ASSERT_GE(score.size(), 2u);
  EXPECT_EQ(score[1], "Codes: 16 right the first time, 0 right after a hint, 0 shown.");
  EXPECT_EQ(score.back(), "Everything right the first time: well done.");
  EXPECT_EQ(r.trace, default_run().trace);
}

TEST(PracticeRun, TheEndOfInputEndsTheRunAsAKeySourcesEndDoes) {
  for (size_t given : {0, 1, 3, 20, 33}) {
    std::vector<std::string> answers = right_answers();
    answers.resize(given);
    Practised r = run({{"CSZUMRA_PRACTICE", "1"}}, lines_of(answers));
    EXPECT_EQ(r.result.exit_code, 1) << given;
    EXPECT_EQ(r.result.err, "Error: keyboard input ended\n") << given;
  }
  // A last answer without its line end is still a line.
  std::string input = lines_of(right_answers());
  input.pop_back();
  EXPECT_EQ(run({{"CSZUMRA_PRACTICE", "1"}}, input).result.exit_code, 0);
}

TEST(PracticeRun, ASeedIsSaidAtTheStartAndInTheScore) {
  Practised r = run({{"CSZUMRA_PRACTICE", "31415"}}, lines_of(std::vector<std::string>(200, "?")));
  ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
  ASSERT_FALSE(r.lines.empty());
  EXPECT_TRUE(starts_with(r.lines[0], "Practice on fresh segments: set 31415 (tell your teacher "
                                      "this number)."))
      << r.lines[0];
  bool said = false;
  for (const std::string& line : r.lines) said |= starts_with(line, "Practice done (set 31415): ");
  EXPECT_TRUE(said);
  // Every answer shown: the score says so, and praises nothing.
  EXPECT_EQ(r.result.out.find("well done"), std::string::npos);
  EXPECT_NE(r.result.out.find("No answer was given right yet."), std::string::npos);
  EXPECT_NE(r.result.out.find("0 right the first time, 0 right after a hint,"), std::string::npos);
}

}  // namespace
