// The run-time checks: each kind of failure ends the program with its number, after closing the
// surface, and reports where it happened and the calls that led there.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "graph.h"
#include "program.h"

namespace {

struct Death {
  int exit_code = -1;
  std::string out, err;
};

// Whether the terminal reader's thread still runs in this process.
bool key_reader_running() {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name == "cszumra keys") return true;
  }
  return false;
}

// Runs failing in a child process with standard output and error captured. The child of a fork
// has only the forking thread, so a lock another thread held at the fork would never be released
// there: first wait for the terminal reader to finish (its standard input is a pipe that ends).
Death die(const std::function<void()>& failing) {
  for (int i = 0; i < 500 && key_reader_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(key_reader_running()) << "the key reader still runs";
  int out[2], err[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    failing();
    _exit(0);
  }
  close(out[1]);
  close(err[1]);
  Death death;
  char buffer[4096];
  ssize_t n;
  // The reports are small: each fits a pipe, so reading one output after the other is safe.
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) death.out.append(buffer, n);
  while ((n = read(err[0], buffer, sizeof buffer)) > 0) death.err.append(buffer, n);
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) death.exit_code = WEXITSTATUS(status);
  return death;
}

volatile int16_t sink;  // keeps the failing calls from being optimised away
int index_of(int i) { return i; }
int16_t divisor_of(int i) { return static_cast<int16_t>(i); }

TEST(RunTimeChecks, EachKindEndsTheProgramWithItsNumberAndAReport) {
  const struct {
    const char* kind;
    std::function<void()> failing;
    int code;
  } cases[] = {
      {"a real beyond 16 bits", [] { sink = Round(32767.5); }, 201},  // 32768 by ties to even
      {"a negative real beyond 16 bits", [] { sink = Round(-32769.0); }, 201},
      {"not a number", [] { sink = Round(EXTENDED(0.0) / divisor_of(0)); }, 201},
      {"an infinity", [] { sink = Round(EXTENDED(1.0) / divisor_of(0)); }, 201},
      {"an index into SZ", [] { sink = SZ[index_of(6)][1].X; }, 201},
      {"an index into a segment", [] { sink = SZ[1][index_of(0)].X; }, 201},
      {"an index into SZIN", [] { sink = SZIN[index_of(5)]; }, 201},
      {"the step counter", [] { int16_t n = 32767; Inc(n); sink = n; }, 201},
      {"a difference", [] { sink = Diff(32767, static_cast<int16_t>(index_of(-1))); }, 215},
      {"a negative difference", [] { sink = Diff(-32768, static_cast<int16_t>(index_of(1))); }, 215},
  };
  // "Runtime error N at $ADDRESS", the call trace starting with that address, an empty line.
  const std::regex report(
      "Runtime error ([0-9]+) at \\$([0-9A-F]{16})\n  \\$([0-9A-F]{16})\n(  \\$[0-9A-F]{16}\n)*\n");
  run_inic(640, 480);
  for (const auto& c : cases) {
    Death death = die(c.failing);
    EXPECT_EQ(death.exit_code, c.code) << c.kind;
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(death.out, parts, report)) << c.kind << ":\n" << death.out;
    EXPECT_EQ(parts[1], std::to_string(c.code)) << c.kind;
    EXPECT_EQ(parts[2], parts[3]) << c.kind << ": the trace starts at the failing address";
    EXPECT_NE(parts[2], std::string(16, '0')) << c.kind;
    std::vector<std::string> calls = new_trace_lines();
    ASSERT_FALSE(calls.empty()) << c.kind;
    EXPECT_EQ(calls.back(), "CloseGraph") << c.kind << ": the surface closes before the report";
  }
}

TEST(RunTimeChecks, ValuesAtTheLimitsPass) {
  EXPECT_EQ(Round(32767.0), 32767);
  EXPECT_EQ(Round(-32768.0), -32768);
  EXPECT_EQ(Diff(32767, 0), 32767);
  EXPECT_EQ(Diff(-32767, 1), -32768);
  EXPECT_EQ(Diff(0, -32767), 32767);
  int16_t n = 32766;
  Inc(n);
  EXPECT_EQ(n, 32767);
  EXPECT_EQ(SZIN[1], 14);
  EXPECT_EQ(SZIN[4], 1);
}

TEST(RunTimeChecks, AnUnwritableReportIsSaidOnStandardErrorAndTheCodeKept) {
  run_inic(640, 480);
  Death death = die([] {
    dup2(open("/dev/full", O_WRONLY), 1);
    sink = Diff(-32768, static_cast<int16_t>(index_of(1)));
  });
  EXPECT_EQ(death.exit_code, 215);
  EXPECT_EQ(death.err,
            "cszumra: cannot write the report of run-time error 215: No space left on device\n");
}

}  // namespace
