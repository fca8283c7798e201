// The whole run on three processors: the program built here (x86-64), for aarch64 and for 32-bit
// x86 (script/cross, run under qemu-user) leave the same call trace, byte for byte, on a table of
// surface sizes. Among them are sizes where arithmetic in plain doubles, in a 113-bit quad, or a
// rounding of halves away from zero would draw something else, so agreement there means every
// build computes in the x87 extended format, rounding as it does.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run.h"
#include "sizes.h"

namespace {

struct Build {
  const char* name;
  std::vector<std::string> command;  // the binary last
};

const std::string kSource = CSZUMRA_SOURCE_DIR;
const Build kCross[] = {
    {"aarch64",
     {"/usr/bin/qemu-aarch64", "-L", "/usr/aarch64-linux-gnu", kSource + "/build-aarch64/cszumra"}},
    {"i686", {"/usr/bin/qemu-i386", "-L", "/usr/i686-linux-gnu", kSource + "/build-i686/cszumra"}},
};

// The whole trace of one headless run with enough keys for any surface (a pass waits at most six
// times), and how it ended.
std::string traced_run(const std::vector<std::string>& command, const SurfaceSize& size,
                       const std::string& trace) {
  RunOptions options;
  options.args = command;
  options.env = headless_env(size.width, size.height);
  options.env.push_back({"CSZUMRA_TRACE", trace});
  options.input = std::string(64, ' ');
  options.timeout_s = 120;
  RunResult r = run_program(options);
  EXPECT_EQ(r.exit_code, 0) << command.back() << ": " << r.err;
  EXPECT_FALSE(r.timed_out) << command.back();
  return read_file(trace);
}

// Where two traces part: the line number and both lines.
std::string first_difference(const std::string& a, const std::string& b) {
  size_t at = 0, line = 1;
  while (at < a.size() && at < b.size() && a[at] == b[at]) {
    if (a[at++] == '\n') ++line;
  }
  auto line_at = [&](const std::string& s) {
    size_t start = s.rfind('\n', at == 0 ? 0 : at - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return s.substr(start, s.find('\n', start) - start);
  };
  return "line " + std::to_string(line) + ": \"" + line_at(a) + "\" here, \"" + line_at(b) +
         "\" there";
}

class CrossTrace : public testing::TestWithParam<SurfaceSize> {};

TEST_P(CrossTrace, EveryProcessorDrawsTheSame) {
  const SurfaceSize& size = GetParam();
  SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + ": " + size.why);
  for (const Build& build : kCross) {
    if (std::filesystem::exists(build.command.back())) continue;
    // script/test builds them first and says so: there a missing one is a failure.
    if (std::getenv("CSZUMRA_CROSS_REQUIRED")) FAIL() << build.command.back() << " is missing";
    GTEST_SKIP() << build.command.back() << " is not built: script/cross " << build.name;
  }
  std::string dir = temp_dir();
  std::string native = traced_run({CSZUMRA_BINARY}, size, dir + "/native.trace");
  ASSERT_NE(native.find("\nReadKey"), std::string::npos) << "the native run drew nothing";
  for (const Build& build : kCross) {
    std::string cross = traced_run(build.command, size, dir + "/" + build.name + ".trace");
    EXPECT_TRUE(cross == native) << build.name << " differs at " << first_difference(native, cross);
  }
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CrossTrace, testing::ValuesIn(kExactSizes), size_name);

// Practice on a seed's fresh segments, every answer shown: the same segments drawn, and the same
// questions and answers said, on every processor (the seed's generator is integers only).
TEST(CrossPractice, ASeedGivesTheSameRunOnEveryProcessor) {
  for (const Build& build : kCross) {
    if (std::filesystem::exists(build.command.back())) continue;
    if (std::getenv("CSZUMRA_CROSS_REQUIRED")) FAIL() << build.command.back() << " is missing";
    GTEST_SKIP() << build.command.back() << " is not built: script/cross " << build.name;
  }
  std::string dir = temp_dir();
  auto practised = [&](const std::vector<std::string>& command, const std::string& seed,
                       const SurfaceSize& size, std::string& out) {
    RunOptions options;
    options.args = command;
    options.env = headless_env(size.width, size.height);
    options.env.push_back({"CSZUMRA_TRACE", dir + "/trace"});
    options.env.push_back({"CSZUMRA_PRACTICE", seed});
    for (int i = 0; i < 200; ++i) options.input += "show me\n";
    options.timeout_s = 120;
    RunResult r = run_program(options);
    EXPECT_EQ(r.exit_code, 0) << command.back() << ": " << r.err;
    out = r.out;
    return read_file(dir + "/trace");
  };
  for (const std::string seed : {"2", "31415", "999999999"}) {
    for (const SurfaceSize& size : {SurfaceSize{640, 480, ""}, SurfaceSize{1920, 1017, ""}}) {
      SCOPED_TRACE("seed " + seed + " at " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      std::string native_out, cross_out;
      std::string native = practised({CSZUMRA_BINARY}, seed, size, native_out);
      ASSERT_NE(native_out.find("Practice done (set " + seed + ")"), std::string::npos);
      for (const Build& build : kCross) {
        std::string cross = practised(build.command, seed, size, cross_out);
        EXPECT_TRUE(cross == native) << build.name << " differs at "
                                     << first_difference(native, cross);
        EXPECT_TRUE(cross_out == native_out) << build.name << " says otherwise at "
                                             << first_difference(native_out, cross_out);
      }
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
