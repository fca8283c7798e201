// The program given bad input at every door: each setting malformed, empty, huge, negative and
// overlong; trace files and snapshot folders that can't be written; standard streams that are
// closed, full, or not streams at all. Each must end with a clear message and its exit code, never
// by a signal, never by hanging, and never leave a half-written picture behind.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "png_read.h"
#include "run.h"

namespace {

// Second line of standard error when the graphics mode could not be set up. The tests append it
// after a refused surface, a refused headless setting and a window that can't open. The other
// refused settings end the run with their own message alone, so it is kept apart from the message
// texts.
constexpr const char* kNotInGraphicsMode =
    "Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)\n";
// What a bad CSZUMRA_SURFACE says: what it must be, and the value given, as quoted.
std::string bad_surface(const std::string& quoted) {
  // `quoted` comes with its quotation marks, escapes and shortening already in place. The tables
  // spell these out by hand, so a mistake in the program's quoting can't be repeated in the
  // expected text.
  return "CSZUMRA_SURFACE must be WIDTHxHEIGHT, each side 1 to 32767 (for example 640x480), not " +
         quoted + "\n";
}
// Unlike the surface's message this one doesn't repeat the value, so the 100000 character case
// expects the same short text as "2".
constexpr const char* kBadHeadless = "CSZUMRA_HEADLESS must be 1 (no window) or 0 (a window)\n";
// Expected without kNotInGraphicsMode after it: this refusal ends the run by itself, not through a
// graphics mode that failed to start.
constexpr const char* kBadExplain =
    "CSZUMRA_EXPLAIN must be 1 (each step explained on standard output) or 0 (not)\n";
// The table tries 1000000000, one past the largest seed, and 4294967298, so a number cut to 32
// bits before its range is checked would be noticed.
constexpr const char* kBadPractice =
    "CSZUMRA_PRACTICE must be 1 (practice on the built-in segments), a seed from 2 to 999999999 "
    "(practice on five fresh segments) or 0 (no practice)\n";
// What a bad CSZUMRA_SEGMENTS and CSZUMRA_WINDOW say: what they must be, the value given, as
// quoted, and what is wrong with it.
std::string bad_segments(const std::string& quoted, const std::string& why,
                         const std::string& name = "CSZUMRA_SEGMENTS") {
  // `name` is the setting as the user gave it: the options test passes "--segments" and expects
  // the rest of the sentence unchanged. `why` has no full stop or line break of its own; the line
  // break is added here.
  return name + " must be one to five segments x1,y1,x2,y2 apart by \";\", each number a whole one "
         "from -32768 to 32767 (for example \"100,50,500,400;300,0,300,479\"), not " + quoted +
         ": " + why + "\n";
}
std::string bad_window(const std::string& quoted, const std::string& why,
                       const std::string& name = "CSZUMRA_WINDOW") {
  // Two ranges lie behind `why`. A right of 640 is a readable number off the grid and is reported
  // with its side, "right 640 is outside 0..639". 99999 fails earlier, as a number outside
  // -32768..32767, and is reported without a side.
  return name + " must be left,top,right,bottom on the 640 x 480 design grid, whole numbers with "
         "0 <= left < right <= 639 and 0 <= top < bottom <= 479 (the built-in window is "
         "\"100,100,500,350\"), not " + quoted + ": " + why + "\n";
}
// The whole of standard error when a key wait finds no key to read, whatever the reason the input
// gave none.
constexpr const char* kInputEnded = "Error: keyboard input ended\n";
// One space for each key wait of the demonstration. With fewer, a good run would end with
// kInputEnded instead of exit code 0.
const std::string kFifteenKeys(15, ' ');
// Digits throughout, so that a number parser has to deal with the size and can't stop at a foreign
// character. The length stays below the 128 KiB that Linux commonly allows for one environment or
// argument string; a longer one would make exec fail before the program started.
const std::string kOverlong(100000, '7');

// The program headless at 640 x 480 with changes of the caller's, bounded in time.
RunResult run_with(const EnvChanges& changes, const std::string& input = kFifteenKeys,
                   std::vector<std::string> args = {}) {
  RunOptions run;
  // When given, args is a whole command with the executable first: a shell line in run_redirected,
  // the program and its options in the options test.
  run.args = std::move(args);
  run.env = headless_env();
  // The caller's changes go after the headless settings because some tests mean to replace one of
  // those, such as CSZUMRA_HEADLESS itself.
  run.env.insert(run.env.end(), changes.begin(), changes.end());
  run.input = input;
  // A run that hangs is reported as timed out and fails its own test, instead of holding up the
  // whole suite.
  run.timeout_s = 20;
  return run_program(run);
}

// The program run by a shell with its standard streams redirected as `redirect` says.
RunResult run_redirected(const std::string& redirect, const EnvChanges& changes = {},
                         const std::string& input = kFifteenKeys) {
  // The program's path is passed as the shell's $0, so it needs no quoting inside the script, and
  // exec puts the program in the shell's place, so the exit code or signal seen is the program's
  // own. `redirect` becomes script text: "2>&-" gives exec "$0" 2>&-. A path in it must therefore
  // hold no spaces or other characters special to the shell.
  return run_with(changes, input, {"/bin/sh", "-c", "exec \"$0\" " + redirect, CSZUMRA_BINARY});
}

// How a run ended, as one line: what a failure message needs.
std::string ending(const RunResult& r) {
  // Asked first, so that a run stopped for taking too long is reported as that even if a signal
  // was what stopped it. The tests compare the whole line with "exited with N", so a single check
  // rules out hanging, a signal and a wrong code.
  if (r.timed_out) return "timed out";
  if (r.signal) return std::string("ended by ") + strsignal(r.signal);
  return "exited with " + std::to_string(r.exit_code);
}

// Snapshot n's file name: 0001.png, 0002.png, ...
std::string snapshot_name(size_t n) {
  std::string digits = std::to_string(n);
  // Pads to four digits: 7 gets three zeros and becomes 0007.png, while 12345 gets none. The size
  // test is needed because the sizes are unsigned: 4 - 5 would wrap to a huge count of zeros.
  return std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits + ".png";
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  // A folder the program never made counts as an empty one; directory_iterator would throw on it
  // and hide the check that follows.
  if (!std::filesystem::is_directory(dir)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Names are taken unfiltered, hidden and temporary ones too, so anything the program leaves
    // behind shows up in the comparisons.
    names.push_back(entry.path().filename().string());
  }
  // A directory is read in no particular order. Sorted, the zero-padded snapshot names come in the
  // order of their numbers, which the check of name i against number i + 1 relies on.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(BadInput, EveryMalformedSettingIsNamedWithWhatItMustBe) {
  auto surface_failure = [](const std::string& quoted) {
    return bad_surface(quoted) + kNotInGraphicsMode;
  };
  const std::string headless_failure = std::string(kBadHeadless) + kNotInGraphicsMode;
  // `err` is the whole of standard error. For overlong values it holds the first 60 characters,
  // "...", the last 60 and the full length. 100000 sevens and "x480" make 100004 characters, whose
  // last 60 are 56 sevens and "x480". "0640x0480" is 9 characters, so 51 of the spaces after it
  // fill the first 60.
  const struct {
    const char* name;
    std::string value;
    std::string err;
  } cases[] = {
      {"CSZUMRA_HEADLESS", "2", headless_failure},
      {"CSZUMRA_HEADLESS", "yes", headless_failure},
      {"CSZUMRA_HEADLESS", "-1", headless_failure},
      {"CSZUMRA_HEADLESS", " 1", headless_failure},
      {"CSZUMRA_HEADLESS", "11", headless_failure},
      {"CSZUMRA_HEADLESS", kOverlong, headless_failure},
      {"CSZUMRA_SURFACE", "", surface_failure("\"\"")},
      {"CSZUMRA_SURFACE", "640", surface_failure("\"640\"")},
      {"CSZUMRA_SURFACE", "640x", surface_failure("\"640x\"")},
      {"CSZUMRA_SURFACE", "x480", surface_failure("\"x480\"")},
      {"CSZUMRA_SURFACE", "640x480x", surface_failure("\"640x480x\"")},
      {"CSZUMRA_SURFACE", "640*480", surface_failure("\"640*480\"")},
      {"CSZUMRA_SURFACE", " 640x480", surface_failure("\" 640x480\"")},
      {"CSZUMRA_SURFACE", "+640x480", surface_failure("\"+640x480\"")},
      {"CSZUMRA_SURFACE", "640x480 ", surface_failure("\"640x480 \"")},
      {"CSZUMRA_SURFACE", "0x480", surface_failure("\"0x480\"")},
      {"CSZUMRA_SURFACE", "640x0", surface_failure("\"640x0\"")},
      {"CSZUMRA_SURFACE", "-640x480", surface_failure("\"-640x480\"")},
      {"CSZUMRA_SURFACE", "640x-480", surface_failure("\"640x-480\"")},
      {"CSZUMRA_SURFACE", "32768x480", surface_failure("\"32768x480\"")},
      // 481 if it wrapped at 32 bits
      {"CSZUMRA_SURFACE", "640x4294967777", surface_failure("\"640x4294967777\"")},
      {"CSZUMRA_SURFACE", "99999999999999999999999x480",
       surface_failure("\"99999999999999999999999x480\"")},
      // Control characters are named, never sent to the terminal as they are.
      {"CSZUMRA_SURFACE", "640\tx480\x1b[2J", surface_failure("\"640\\x09x480\\x1B[2J\"")},
      {"CSZUMRA_SURFACE", "\n", surface_failure("\"\\x0A\"")},
      // Overlong: its two ends and its length.
      {"CSZUMRA_SURFACE", kOverlong + "x480",
       surface_failure("\"" + std::string(60, '7') + "..." + std::string(56, '7') +
                       "x480\" (100004 characters)")},
      {"CSZUMRA_SURFACE", "640x" + kOverlong,
       surface_failure("\"640x" + std::string(56, '7') + "..." + std::string(60, '7') +
                       "\" (100004 characters)")},
      {"CSZUMRA_SURFACE", "0640x0480" + std::string(100000, ' '),
       surface_failure("\"0640x0480" + std::string(51, ' ') + "..." + std::string(60, ' ') +
                       "\" (100009 characters)")},
      {"CSZUMRA_EXPLAIN", "2", kBadExplain},
      {"CSZUMRA_EXPLAIN", "yes", kBadExplain},
      {"CSZUMRA_EXPLAIN", " 1", kBadExplain},
      {"CSZUMRA_EXPLAIN", kOverlong, kBadExplain},
      {"CSZUMRA_LANG", "de",
       "CSZUMRA_LANG must be hu (Hungarian words) or en (English words), not \"de\"\n"},
      {"CSZUMRA_LANG", "hu_HU",
       "CSZUMRA_LANG must be hu (Hungarian words) or en (English words), not \"hu_HU\"\n"},
      {"CSZUMRA_LANG", "HU",
       "CSZUMRA_LANG must be hu (Hungarian words) or en (English words), not \"HU\"\n"},
      {"CSZUMRA_PRACTICE", "yes", kBadPractice},
      {"CSZUMRA_PRACTICE", "1000000000", kBadPractice},
      {"CSZUMRA_PRACTICE", "4294967298", kBadPractice},  // 2 if it wrapped at 32 bits
      {"CSZUMRA_PRACTICE", "-1", kBadPractice},
      {"CSZUMRA_PRACTICE", " 7", kBadPractice},
      {"CSZUMRA_PRACTICE", kOverlong, kBadPractice},
      {"CSZUMRA_SEGMENTS", "1,2,3", bad_segments("\"1,2,3\"", "segment 1 has 3 numbers, not four")},
      {"CSZUMRA_SEGMENTS", "1,2,3,4,5",
       bad_segments("\"1,2,3,4,5\"", "segment 1 has 5 numbers, not four")},
      {"CSZUMRA_SEGMENTS", "1,2,3,4;5",
       bad_segments("\"1,2,3,4;5\"", "segment 2 has 1 number, not four")},
      {"CSZUMRA_SEGMENTS", "1,2,3,4;", bad_segments("\"1,2,3,4;\"", "segment 2 is empty")},
      {"CSZUMRA_SEGMENTS", ";1,2,3,4", bad_segments("\";1,2,3,4\"", "segment 1 is empty")},
      {"CSZUMRA_SEGMENTS", "1,2,3,4; ;5,6,7,8",
       bad_segments("\"1,2,3,4; ;5,6,7,8\"", "segment 2 is empty")},
      {"CSZUMRA_SEGMENTS", "1,2,,4",
       bad_segments("\"1,2,,4\"", "\"\" in segment 1 is not a whole number")},
      {"CSZUMRA_SEGMENTS", "1,2,3,4.5",
       bad_segments("\"1,2,3,4.5\"", "\"4.5\" in segment 1 is not a whole number")},
      {"CSZUMRA_SEGMENTS", "1,2,3,+4",
       bad_segments("\"1,2,3,+4\"", "\"+4\" in segment 1 is not a whole number")},
      {"CSZUMRA_SEGMENTS", "1,2,3,-",
       bad_segments("\"1,2,3,-\"", "\"-\" in segment 1 is not a whole number")},
      {"CSZUMRA_SEGMENTS", "1,2,3,0x10",
       bad_segments("\"1,2,3,0x10\"", "\"0x10\" in segment 1 is not a whole number")},
      {"CSZUMRA_SEGMENTS", "1 2,3,4,5",
       bad_segments("\"1 2,3,4,5\"", "\"1 2\" in segment 1 is not a whole number")},
      {"CSZUMRA_SEGMENTS", "1,2,3,4;5,6,7,\x1b[2J",
       bad_segments("\"1,2,3,4;5,6,7,\\x1B[2J\"",
                    "\"\\x1B[2J\" in segment 2 is not a whole number")},
      {"CSZUMRA_SEGMENTS", "0,0,0,32768",
       bad_segments("\"0,0,0,32768\"", "\"32768\" in segment 1 is outside -32768..32767")},
      {"CSZUMRA_SEGMENTS", "-32769,0,0,0",
       bad_segments("\"-32769,0,0,0\"", "\"-32769\" in segment 1 is outside -32768..32767")},
      // 1 if it wrapped at 32 bits
      {"CSZUMRA_SEGMENTS", "0,0,0,4294967297",
       bad_segments("\"0,0,0,4294967297\"",
                    "\"4294967297\" in segment 1 is outside -32768..32767")},
      {"CSZUMRA_SEGMENTS", "0,0,0," + kOverlong,
       bad_segments("\"0,0,0," + std::string(54, '7') + "..." + std::string(60, '7') +
                        "\" (100006 characters)",
                    "\"" + std::string(60, '7') + "..." + std::string(60, '7') +
                        "\" (100000 characters) in segment 1 is outside -32768..32767")},
      {"CSZUMRA_SEGMENTS", "1,1,2,2;1,1,2,2;1,1,2,2;1,1,2,2;1,1,2,2;1,1,2,2",
       bad_segments("\"1,1,2,2;1,1,2,2;1,1,2,2;1,1,2,2;1,1,2,2;1,1,2,2\"",
                    "more than five segments are given")},
      {"CSZUMRA_WINDOW", "100,100,500",
       bad_window("\"100,100,500\"", "it has 3 numbers, not four")},
      {"CSZUMRA_WINDOW", "100,100,500,350,1",
       bad_window("\"100,100,500,350,1\"", "it has 5 numbers, not four")},
      {"CSZUMRA_WINDOW", "100;100;500;350",
       bad_window("\"100;100;500;350\"", "\"100;100;500;350\" is not a whole number")},
      {"CSZUMRA_WINDOW", "500,100,100,350",
       bad_window("\"500,100,100,350\"", "left 500 is not less than right 100")},
      {"CSZUMRA_WINDOW", "100,350,500,350",
       bad_window("\"100,350,500,350\"", "top 350 is not less than bottom 350")},
      {"CSZUMRA_WINDOW", "-1,100,500,350",
       bad_window("\"-1,100,500,350\"", "left -1 is outside 0..639")},
      {"CSZUMRA_WINDOW", "0,0,640,479",
       bad_window("\"0,0,640,479\"", "right 640 is outside 0..639")},
      {"CSZUMRA_WINDOW", "0,0,639,480",
       bad_window("\"0,0,639,480\"", "bottom 480 is outside 0..479")},
      {"CSZUMRA_WINDOW", "0,-5,639,479",
       bad_window("\"0,-5,639,479\"", "top -5 is outside 0..479")},
      {"CSZUMRA_WINDOW", "0,0,639,x", bad_window("\"0,0,639,x\"", "\"x\" is not a whole number")},
      {"CSZUMRA_WINDOW", "0,0,99999,479",
       bad_window("\"0,0,99999,479\"", "\"99999\" is outside -32768..32767")},
      {"CSZUMRA_DRAW", "yes",
       "CSZUMRA_DRAW must be 1 (the segments drawn on the picture) or 0 (the built-in ones)\n"},
      // Headless, there is nothing to draw on: said before anything is drawn.
      {"CSZUMRA_DRAW", "1",
       "CSZUMRA_DRAW needs a window to draw the segments in, and CSZUMRA_HEADLESS=1 has none\n"},
      {"CSZUMRA_TRACE", "",
       "cszumra: cannot open the trace file \"\": No such file or directory\n"},
      {"CSZUMRA_SNAPSHOTS", "", "cszumra: the snapshot folder has an empty name\n"},
  };
  for (const auto& c : cases) {
    // Shortens the value for the failure report alone; the run below gets it in full.
    std::string shown = c.value.size() > 40 ? c.value.substr(0, 40) + "..." : c.value;
    SCOPED_TRACE(std::string(c.name) + "=\"" + shown + "\"");
    RunResult r = run_with({{c.name, c.value}});
    EXPECT_EQ(ending(r), "exited with 1");
    // Compared as a whole, not searched for a part: an extra line, a missing second message or a
    // control character sent out raw would each fail here.
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

// Empty is as if unset: a window, which without a display can't open.
TEST(BadInput, AnEmptyHeadlessSettingAsksForAWindow) {
  // The display variables and the video driver are removed, not emptied, so that the result
  // doesn't depend on the desktop or the settings of the machine running the tests. An
  // SDL_VIDEODRIVER left in place could choose a driver that opens a window with no display.
  RunResult r = run_with({{"CSZUMRA_HEADLESS", ""}, {"DISPLAY", std::nullopt},
                          {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}});
  EXPECT_EQ(ending(r), "exited with 1");
  EXPECT_EQ(r.err, std::string("Window creation failed: no display to show it on (DISPLAY is not "
                               "set); CSZUMRA_HEADLESS=1 runs the program without a window\n") +
                       kNotInGraphicsMode);
}

TEST(BadInput, ATraceFileThatCantBeWrittenIsNamedWithWhy) {
  std::string dir = temp_dir();
  // The cases fail at two different moments. A missing folder, a folder in the file's place and a
  // name /proc won't create fail on opening. /dev/full opens normally and refuses the data, so its
  // message says "cannot write" instead of "cannot open".
  const struct {
    std::string path;
    std::string err;
  } cases[] = {
      {dir + "/missing/trace",
       "cszumra: cannot open the trace file \"" + dir + "/missing/trace\": No such file or "
       "directory\n"},
      {dir, "cszumra: cannot open the trace file \"" + dir + "\": Is a directory\n"},
      {"/dev/full",
       "cszumra: cannot write the trace file \"/dev/full\": No space left on device\n"},
      {"/proc/self/trace",
       "cszumra: cannot open the trace file \"/proc/self/trace\": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    RunResult r = run_with({{"CSZUMRA_TRACE", c.path}});
    EXPECT_EQ(ending(r), "exited with 1");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

TEST(BadInput, ASnapshotFolderThatCantBeWrittenInIsNamedWithWhy) {
  std::string dir = temp_dir();
  std::string file = dir + "/file";
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // the first run starts.
  std::ofstream(file) << "not a folder";
  // The reason names the part of the path that is in the way, which need not be the folder asked
  // for: for file + "/shots" it is the file above it.
  const struct {
    std::string path;
    std::string err;
  } cases[] = {
      {file, "cszumra: cannot use the snapshot folder \"" + file + "\": \"" + file +
                 "\" is not a folder\n"},
      {file + "/shots", "cszumra: cannot use the snapshot folder \"" + file + "/shots\": \"" +
                            file + "\" is not a folder\n"},
      {"/dev/full", "cszumra: cannot use the snapshot folder \"/dev/full\": \"/dev/full\" is not "
                    "a folder\n"},
      // A folder that exists, whose permission bits a root user would pass, but takes no files.
      {"/proc/self", "cszumra: cannot use the snapshot folder \"/proc/self\": cannot create "
                     "files in it: No such file or directory\n"},
      {"/proc/cszumra-shots", "cszumra: cannot use the snapshot folder \"/proc/cszumra-shots\": "
                              "No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    RunResult r = run_with({{"CSZUMRA_SNAPSHOTS", c.path}});
    EXPECT_EQ(ending(r), "exited with 1");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  std::ifstream in(file);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "not a folder") << "the file in the folder's place must be left alone";
  // Looked at after the last case, so a folder or trial file left next to it by one of the runs
  // would show here.
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"file"});
}

// A path of 100 000 characters: the message still shows the reason, not a wall of the path.
TEST(BadInput, AnOverlongPathIsShortenedInItsMessage) {
  // 5 characters and 100000 sevens give the 100005 the message must state. That is far beyond the
  // 4096 bytes Linux allows for a path, so the system refuses it as too long whatever the folder
  // holds.
  const std::string path = "/tmp/" + kOverlong;
  const struct {
    const char* name;
    std::string start;
  } cases[] = {
      {"CSZUMRA_TRACE", "cszumra: cannot open the trace file \"/tmp/777"},
      {"CSZUMRA_SNAPSHOTS", "cszumra: cannot use the snapshot folder \"/tmp/777"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = run_with({{c.name, path}});
    EXPECT_EQ(ending(r), "exited with 1");
    EXPECT_EQ(r.err.substr(0, c.start.size()), c.start);
    const std::string end = "777\" (100005 characters): File name too long\n";
    // Must stop the test when it fails: with a shorter message the subtraction below would wrap,
    // and substr would throw.
    ASSERT_GE(r.err.size(), end.size());
    EXPECT_EQ(r.err.substr(r.err.size() - end.size()), end);
    // The two ends of the message could be right with the whole path between them; this limit is
    // what proves the shortening.
    EXPECT_LT(r.err.size(), 300u) << r.err.substr(0, 300);
  }
}

// Files larger than the limit fail to write, as on a full disk: the snapshots taken before stay
// whole, the one that failed leaves nothing behind, and the message says which and why.
TEST(BadInput, AWriteThatFailsMidwayLeavesOnlyCompleteSnapshots) {
  // The folder doesn't exist yet; the program makes it, so the files found there later come from
  // this run.
  std::string dir = temp_dir() + "/shots";
  // 2560 bytes: the first few snapshots of this run fit, the later, fuller ones don't. With
  // SIGXFSZ ignored a write past the limit fails with EFBIG instead of killing the process.
  RunResult r = run_with({{"CSZUMRA_SNAPSHOTS", dir}}, kFifteenKeys,
                         {"/bin/sh", "-c", "trap '' XFSZ; exec prlimit --fsize=2560 \"$0\"",
                          CSZUMRA_BINARY});
  EXPECT_EQ(ending(r), "exited with 1");
  std::vector<std::string> names = files_in(dir);
  // These two checks keep the limit meaningful. If no snapshot fitted, the loop below would check
  // nothing, and if all 15 did, no write would have failed.
  ASSERT_FALSE(names.empty()) << "the limit should let the first snapshot through";
  ASSERT_LT(names.size(), 15u) << "the limit should stop a later snapshot";
  for (size_t i = 0; i < names.size(); ++i) {
    // A gap in the numbers or a leftover temporary file shifts the sorted list and fails here.
    EXPECT_EQ(names[i], snapshot_name(i + 1)) << "only numbered, renamed snapshots may be left";
    Image image;
    std::string why;
    // Decoding the picture finds a file that has the right name but was cut short.
    EXPECT_TRUE(read_png(dir + "/" + names[i], image, why)) << names[i] << ": " << why;
  }
  // The snapshots are numbered without gaps, so the one that failed is the next after those left:
  // with 0001.png to 0003.png in the folder, the message must name 0004.png.
  EXPECT_EQ(r.err, "cszumra: cannot write the snapshot \"" + dir + "/" +
                      snapshot_name(names.size() + 1) + "\": File too large\n");
}

TEST(BadInput, ATraceThatFailsMidwayEndsTheRunWithWhy) {
  std::string trace = temp_dir() + "/trace";
  RunResult r = run_with({{"CSZUMRA_TRACE", trace}}, kFifteenKeys,
                         {"/bin/sh", "-c", "trap '' XFSZ; exec prlimit --fsize=300 \"$0\"",
                          CSZUMRA_BINARY});
  EXPECT_EQ(ending(r), "exited with 1");
  EXPECT_EQ(r.err, "cszumra: cannot write the trace file \"" + trace + "\": File too large\n");
  // A write that crosses the limit is cut to the bytes that still fit, and the following one
  // fails. The trace therefore ends at exactly 300 bytes, perhaps within a line: unlike a
  // snapshot, it is kept as far as it got.
  EXPECT_EQ(std::filesystem::file_size(trace), 300u);
}

// The program writes nothing to standard output on a normal run, so an output that can't be
// written must change nothing.
TEST(BadInput, StandardOutputClosedOrFullChangesNothing) {
  // Two different failures: a closed descriptor refuses any use, while /dev/full can be opened and
  // fails when data is written to it.
  for (const char* redirect : {">&-", ">/dev/full"}) {
    SCOPED_TRACE(redirect);
    RunResult r = run_redirected(redirect);
    EXPECT_EQ(ending(r), "exited with 0");
    EXPECT_EQ(r.err, "");
  }
}

// A closed standard stream's number must not go to the trace file, or the trace would take in
// what is written to that stream: messages, among its calls.
TEST(BadInput, AClosedStandardStreamLeavesTheTraceToTheCalls) {
  std::string trace = temp_dir() + "/trace";
  // A newly opened file gets the lowest free descriptor. With 2 closed the trace could become
  // descriptor 2 and collect the error messages; the other cases leave two or three numbers free,
  // so moving the trace up by a single step would not be enough.
  for (const char* redirect : {"2>&-", ">&- 2>&-", "<&- >&- 2>&-"}) {
    SCOPED_TRACE(redirect);
    // The surface 0x0 makes the program write error messages during the run, which gives a wrongly
    // placed trace something to pick up.
    RunResult r = run_redirected(redirect, {{"CSZUMRA_SURFACE", "0x0"}, {"CSZUMRA_TRACE", trace}});
    EXPECT_EQ(ending(r), "exited with 1");
    // The three runs share one trace path, so this comparison also needs each run to start the
    // file afresh: lines kept from the run before would fail it.
    EXPECT_EQ(read_file(trace), "DetectGraph\nInitGraph 0 0\nClearDevice\n");
  }
}

// The messages can't be seen, but the exit codes still tell.
TEST(BadInput, StandardErrorClosedOrFullKeepsTheExitCode) {
  // The last case has no bad setting and must end with 0, which shows that an unusable standard
  // error is not itself taken for a failure.
  const struct {
    EnvChanges env;
    int exit_code;
  } cases[] = {
      {{{"CSZUMRA_SURFACE", "0x0"}}, 1},
      {{{"CSZUMRA_TRACE", "/dev/full"}}, 1},
      {{}, 0},
  };
  for (const char* redirect : {"2>&-", "2>/dev/full"}) {
    for (const auto& c : cases) {
      // The first change is read only if there is one; the case without changes would otherwise
      // index an empty list.
      SCOPED_TRACE(std::string(redirect) + (c.env.empty() ? "" : " " + c.env[0].first));
      RunResult r = run_redirected(redirect, c.env);
      EXPECT_EQ(ending(r), "exited with " + std::to_string(c.exit_code));
      EXPECT_EQ(r.out, "");
    }
  }
}

TEST(BadInput, StandardInputThatGivesNoKeysEndsTheRunWithWhy) {
  std::string dir = temp_dir();
  // The ways differ below the surface: /dev/null reports the end of input at once, while a folder,
  // a closed descriptor and one open for writing give read errors. The same message is expected
  // for them all. The redirection replaces the fifteen spaces that run_with still supplies.
  const struct {
    const char* what;
    std::string redirect;
  } cases[] = {
      {"a folder", "<" + dir},
      {"/dev/null", "</dev/null"},
      {"closed", "<&-"},
      {"open for writing only", "0>" + dir + "/written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // With fd 0 closed the trace is opened as fd 0: its lines must not come back as keys.
    std::string trace = dir + "/trace";
    RunResult r = run_redirected(c.redirect, {{"CSZUMRA_TRACE", trace}});
    EXPECT_EQ(ending(r), "exited with 1");
    EXPECT_EQ(r.err, kInputEnded);
    EXPECT_EQ(r.out, "");
    std::ifstream in(trace);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    // The last call traced before the first key wait. Had anything been taken for a key, the
    // program would have gone on and traced further calls after it.
    EXPECT_EQ(last, "Line 328 229 271 221") << "stops at the first key wait, having read no key";
  }
}

// The program's options on its command line: each the same as its variable and winning over it,
// said back as the variable's messages are; the help and the version said on standard output.
TEST(Options, TheProgramTakesThemAsItsVariables) {
  const std::string dir = temp_dir();
  // Where an option and its variable are both set, they are chosen so that the result tells which
  // one won. Hungarian output with CSZUMRA_LANG=en can come from --lang alone, and a writable
  // CSZUMRA_TRACE would have let the run succeed. The empty --segments and --window still override
  // their variables: the "x" in either would have ended the run with 1.
  const struct {
    std::vector<std::string> options;
    EnvChanges env;
    int exit_code;
    std::string out_starts, err;
  } cases[] = {
      {{"--help"}, {}, 0, "Usage: cszumra [OPTION]...\n", ""},
      {{"--help", "--lang", "hu"}, {}, 0, "Használat: cszumra [KAPCSOLÓ]...\n", ""},
      {{"--help"}, {{"CSZUMRA_LANG", "hu"}}, 0, "Használat: cszumra [KAPCSOLÓ]...\n", ""},
      {{"--version"}, {}, 0, "cszumra " CSZUMRA_VERSION "\n", ""},
      {{"--explain", "--lang", "hu"}, {{"CSZUMRA_LANG", "en"}}, 0, "Az 1. szakasz (az 5 közül)", ""},
      {{"--surface", "abc"}, {}, 1, "",
       "--surface must be WIDTHxHEIGHT, each side 1 to 32767 (for example 640x480), not \"abc\"\n" +
           std::string(kNotInGraphicsMode)},
      {{"--practice", "x"}, {}, 1, "",
       "--practice must be 1 (practice on the built-in segments), a seed from 2 to 999999999 "
       "(practice on five fresh segments) or 0 (no practice)\n"},
      {{"--segments", "1,2,3,4;5,6,7"}, {{"CSZUMRA_SEGMENTS", "1,2,3,4"}}, 1, "",
       bad_segments("\"1,2,3,4;5,6,7\"", "segment 2 has 3 numbers, not four", "--segments")},
      {{"--window=1,2,3"}, {}, 1, "",
       bad_window("\"1,2,3\"", "it has 3 numbers, not four", "--window")},
      {{"--segments", "1,2,3,4", "--practice", "7"}, {}, 1, "",
       "--segments and a practice seed (--practice 7) both choose the segments: give one of them "
       "(a practice of 1 practises on the segments given)\n"},
      {{"--practice", "7"}, {{"CSZUMRA_SEGMENTS", "1,2,3,4"}}, 1, "",
       "CSZUMRA_SEGMENTS and a practice seed (--practice 7) both choose the segments: give one of "
       "them (a practice of 1 practises on the segments given)\n"},
      {{"--segments", "", "--window", ""}, {{"CSZUMRA_SEGMENTS", "x"}, {"CSZUMRA_WINDOW", "x"}}, 0,
       "", ""},
      {{"--draw"}, {}, 1, "",
       "--draw needs a window to draw the segments in, and CSZUMRA_HEADLESS=1 has none\n"},
      {{"--colour"}, {}, 1, "",
       "cszumra: \"--colour\" is no option of cszumra's; they are --surface, --trace, "
       "--snapshots, --lang, --practice, --results, --segments, --window, --draw, --explain, "
       "--help, --version\n"},
      {{"--trace"}, {}, 1, "", "cszumra: --trace needs its value: --trace FILE\n"},
      {{"--trace", dir + "/none/run.trace"}, {{"CSZUMRA_TRACE", dir + "/run.trace"}}, 1, "",
       "cszumra: cannot open the trace file \"" + dir +
           "/none/run.trace\": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    // Given arguments are the whole command, so the program has to come first.
    std::vector<std::string> args{CSZUMRA_BINARY};
    std::string what;
    for (const std::string& o : c.options) {
      args.push_back(o);
      what += o + " ";
    }
    SCOPED_TRACE(what);
    RunResult r = run_with(c.env, kFifteenKeys, args);
    EXPECT_EQ(ending(r), "exited with " + std::to_string(c.exit_code));
    // Help and explanations are long, so their beginning is enough. If the output is shorter than
    // the prefix, substr returns what there is and the comparison fails without an exception.
    EXPECT_EQ(r.out.substr(0, c.out_starts.size()), c.out_starts);
    // An empty prefix matches any output, so the check above proves nothing for these cases; here
    // an empty out_starts is made to mean that nothing may be printed.
    if (c.out_starts.empty()) {
      EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
