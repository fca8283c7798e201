// The whole demonstration, run as a user runs it: the real program, headless, keys on standard
// input, its call trace and snapshots as the record of what a person would have seen.
#include <utility>

#include <gtest/gtest.h>

#include "calls.h"
#include "png_read.h"
#include "run.h"

namespace {

using P = TracePoint;  // a point of the surface, in the tables below

// Appends the calls of one drawn segment to the list. The loop variable is a non-const reference
// so that each string can be moved out of the returned list instead of copied.
void add_szakasz(std::vector<std::string>& calls, P a, P b, int color) {
  for (std::string& call : szakasz_calls(a, b, color)) calls.push_back(std::move(call));
}

// What the program must call, in order, on a 640 x 480 surface with Enter as every key.
std::vector<std::string> expected_run() {
  // The window spans x 100 to 499 and y 100 to 349, and the guide lines extend its sides across
  // the whole surface. No ReadKey stands here: the first key wait comes only after segment 1 is
  // drawn.
  std::vector<std::string> calls = {
      "DetectGraph",        "InitGraph 640 480",  "ClearDevice",        "SetColor 2",
      "SetLineStyle 1 0 1", "Line 0 100 639 100", "Line 0 349 639 349", "Line 100 0 100 479",
      "Line 499 0 499 479", "SetLineStyle 0 0 3", "Rectangle 100 100 499 349",
  };
  // The piece left after one clipping step: a is the endpoint just moved, b the other one. When
  // the next step works on the other end, the two trade places: in the third pass (100, 328) is a
  // after step 1 and b after step 2.
  struct Step {
    P a, b;
    int color;
  };
  // Endpoints are worked out by hand, each step from the already rounded result of the one before.
  // In the last pass, x on the top edge is (123 − 568) / (349 − 31) × (100 − 31) + 568 ≈ 471.44,
  // so 471; the original endpoints would give 472.
  const struct {
    P a, b;
    // Empty when the segment is accepted or rejected without clipping; the flag below tells which.
    std::vector<Step> steps;
    bool accepted;
  } passes[] = {
      {{328, 229}, {271, 221}, {}, true},
      {{81, 119}, {290, 139}, {{{100, 121}, {290, 139}, 14}}, true},
      {{91, 330}, {518, 250}, {{{100, 328}, {518, 250}, 14}, {{499, 254}, {100, 328}, 5}}, true},
      {{91, 91}, {518, 81}, {}, false},
      {{41, 408}, {568, 31}, {{{123, 349}, {568, 31}, 14}, {{471, 100}, {123, 349}, 5}}, true},
  };
  for (const auto& pass : passes) {
    add_szakasz(calls, pass.a, pass.b, 4);
    calls.push_back("ReadKey 13");
    // Follows the latest piece, so the closing white drawing shows the clipped segment, or the
    // original one when there were no steps.
    P a = pass.a, b = pass.b;
    for (const Step& step : pass.steps) {
      add_szakasz(calls, step.a, step.b, step.color);
      calls.push_back("ReadKey 13");
      a = step.a;
      b = step.b;
    }
    if (pass.accepted) add_szakasz(calls, a, b, 15);
    // Outside the condition, because a rejected segment waits here too. Each pass takes two keys
    // plus one per step: 2 + 3 + 4 + 2 + 4 = 15.
    calls.push_back("ReadKey 13");
  }
  return calls;
}

TEST(Demonstration, MakesExactlyTheExpectedCallsAndEndsAfterFifteenKeys) {
  std::string dir = temp_dir();
  RunOptions run;
  run.env = headless_env();
  run.env.push_back({"CSZUMRA_TRACE", dir + "/trace"});
  // Carriage returns, since the expected trace records each key as code 13.
  run.input = std::string(15, '\r');
  RunResult result = run_program(run);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "") << "the program prints nothing of its own";
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read_lines(dir + "/trace"), expected_run());
}

TEST(Demonstration, TakesFifteenKeyPressesWhateverTheKeys) {
  const struct {
    const char* what;
    std::string keys;
    int exit_code;
    // Compared whole, so a successful run must leave standard error empty.
    std::string err;
  } cases[] = {
      {"fifteen keys", std::string(15, ' '), 0, ""},
      {"fourteen keys", std::string(14, ' '), 1, "Error: keyboard input ended\n"},
      {"no keys", "", 1, "Error: keyboard input ended\n"},
      {"an arrow key is two presses", std::string(13, 'x') + "\x1b[A", 0, ""},
      {"seven function keys and one", std::string("\x1bOP\x1b[15~\x1b[24~\x1b[5~\x1b[1;5B") +
                                          "\x1b[2~\x1b[3~" + "q", 0, ""},
      {"keys beyond the fifteenth are left unread", std::string(40, 'k'), 0, ""},
  };
  // An escape sequence counts as two of the fifteen presses: 13 letters and an arrow make 15, as
  // do seven function keys and one letter.
  for (const auto& c : cases) {
    RunOptions run;
    run.env = headless_env();
    run.input = c.keys;
    RunResult result = run_program(run);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.what;
    EXPECT_EQ(result.err, c.err) << c.what;
    EXPECT_EQ(result.out, "") << c.what;
  }
}

TEST(Demonstration, LeavesEveryStageVisibleOnTheSurface) {
  std::string dir = temp_dir();
  RunOptions run;
  run.env = headless_env();
  run.env.push_back({"CSZUMRA_SNAPSHOTS", dir});
  run.input = std::string(15, ' ');
  RunResult result = run_program(run);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  Image first, last;
  std::string why;
  ASSERT_TRUE(read_png(dir + "/0001.png", first, why)) << why;
  ASSERT_TRUE(read_png(dir + "/0015.png", last, why)) << why;
  // Must fail, which proves that no sixteenth wait took place. The attempt is given the same image
  // as its output, so snapshot 15 is read again below before it is probed.
  EXPECT_FALSE(read_png(dir + "/0016.png", last, why)) << "one snapshot per key wait";
  ASSERT_TRUE(read_png(dir + "/0015.png", last, why)) << why;
  ASSERT_EQ(last.width, 640);
  ASSERT_EQ(last.height, 480);
  const uint32_t black = 0xFF000000, green = 0xFF00AA00, red = 0xFFAA0000, yellow = 0xFFFFFF55,
                 white = 0xFFFFFFFF;
  // Each point is chosen where later drawing doesn't hide the stage in question. For example,
  // (508, 252) lies on the yellow piece ending at x = 518, but beyond the magenta and white ones,
  // which stop at 499. Black in the first column means that segment was not yet drawn at the first
  // key wait.
  const struct {
    const char* what;
    P at;
    uint32_t first, last;
  } probes[] = {
      {"the top guide line, a dot", {4, 100}, green, green},
      {"the top guide line, a gap", {6, 100}, black, black},
      {"the left guide line below the window", {100, 453}, green, green},
      {"the window's corner", {100, 100}, green, green},
      {"segment 1 in red, then white", {300, 225}, red, white},
      {"segment 3: the part cut off on the left stays red", {93, 330}, black, red},
      {"segment 3: its accepted piece", {300, 291}, black, white},
      {"segment 3: the first step's piece beyond the right edge", {508, 252}, black, yellow},
      {"segment 3: the first step's marker at the old right end", {523, 250}, black, yellow},
      {"segment 4: rejected, left as drawn", {300, 86}, black, red},
      {"segment 5: the part below the window stays red", {50, 402}, black, red},
      {"segment 5: the first step's marker at the old top end", {573, 31}, black, yellow},
  };
  for (const auto& probe : probes) {
    EXPECT_EQ(first.at(probe.at.x, probe.at.y), probe.first) << "first snapshot: " << probe.what;
    EXPECT_EQ(last.at(probe.at.x, probe.at.y), probe.last) << "last snapshot: " << probe.what;
  }
}

TEST(Demonstration, WithoutASurfaceTheFirstDrawingSaysSoAndEnds) {
  std::string dir = temp_dir();
  RunOptions run;
  run.env = headless_env();
  // A zero width is out of range, so the setting is refused rather than replaced by a default
  // size.
  run.env.push_back({"CSZUMRA_SURFACE", "0x480"});
  run.env.push_back({"CSZUMRA_TRACE", dir + "/trace"});
  run.input = std::string(15, ' ');
  RunResult result = run_program(run);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "CSZUMRA_SURFACE must be WIDTHxHEIGHT, each side 1 to 32767 (for example 640x480), "
            "not \"0x480\"\n"
            "Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)\n");
  // InitGraph returns despite the failure, and ClearDevice, the first call that needs a surface,
  // ends the run. It is still traced, and no ReadKey follows, so the keys supplied go unused.
  EXPECT_EQ(read_lines(dir + "/trace"),
            (std::vector<std::string>{"DetectGraph", "InitGraph 0 0", "ClearDevice"}));
}

}  // namespace
