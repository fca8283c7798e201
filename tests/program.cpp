/*
 * Runs the procedures inside the test process and recovers what they drew from a trace file.
 * run_inic opens the surface and discards the trace lines of doing so; new_trace_lines then
 * returns only lines not yet read, and parse_drawing turns them into comparable pieces.
 */
#include "program.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "graph.h"
#include "run.h"

const ARRAY<TSZAKASZ, 1, SZAKASZMAX> DESIGN_SZ = SZ;  // taken before any INIC scales SZ

namespace {

std::string trace_path;

// Before the layer's first call: headless, traced, and standard input a pipe full of keys, so
// every ReadKey of these tests is answered at once.
class HeadlessEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    trace_path = "/tmp/cszumra-program-test-" + std::to_string(getpid()) + ".trace";
    setenv("CSZUMRA_HEADLESS", "1", 1);
    setenv("CSZUMRA_TRACE", trace_path.c_str(), 1);
    unsetenv("CSZUMRA_SNAPSHOTS");
    int keys[2];
    ASSERT_EQ(pipe(keys), 0);
    std::string spaces(4096, ' ');
    ASSERT_EQ(write(keys[1], spaces.data(), spaces.size()), static_cast<ssize_t>(spaces.size()));
    // With the write end closed, reading past the last space gives end of file instead of
    // blocking.
    close(keys[1]);
    dup2(keys[0], 0);
    close(keys[0]);
  }
  void TearDown() override { std::remove(trace_path.c_str()); }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new HeadlessEnvironment);

size_t trace_offset = 0;

}  // namespace

void run_inic(int width, int height) {
  std::string size = std::to_string(width) + "x" + std::to_string(height);
  setenv("CSZUMRA_SURFACE", size.c_str(), 1);
  // INIC scales SZ in place, so a second call would otherwise scale coordinates already scaled.
  SZ = DESIGN_SZ;
  INIC();
  new_trace_lines();
}

std::vector<std::string> new_trace_lines() {
  std::ifstream in(trace_path);
  in.seekg(static_cast<std::streamoff>(trace_offset));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    lines.push_back(line);
    // The 1 is the newline getline strips: lines of 10 and 4 characters advance the offset by 16.
    trace_offset += line.size() + 1;
  }
  return lines;
}

Drawn parse_drawing(const std::vector<std::string>& lines) {
  const TracedDrawing traced = read_drawing(lines);
  auto point = [](TracePoint p) {
    return TPONT{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)};
  };
  Drawn drawn;
  for (const TracedLine& line : traced.lines) {
    // Pieces keep the order of traced.lines, so comparing two vectors also compares order.
    drawn.pieces.push_back({line.color, point(line.a), point(line.b)});
  }
  drawn.key_waits = traced.key_waits;
  return drawn;
}
