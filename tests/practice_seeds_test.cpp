// The practice seed's segments, clipped by the program's own procedures in this process: over a
// range of seeds the sets hold what the built-in five never show (a rejection after a step, three
// and four steps), and no run-time check fails on any surface. Then the whole program with a
// seed at two sizes draws the same design segments, each scaled as INIC scales it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cszumra.h"
#include "lesson/segments.h"
#include "run.h"

namespace {

std::string trace_path;
size_t trace_offset = 0;

// Before the layer's first call: headless, traced, and standard input an endless run of keys
// (NUL bytes), as many as the clipping of hundreds of sets waits for.
class Environment : public testing::Environment {
 public:
  void SetUp() override {
    trace_path = "/tmp/cszumra-seeds-test-" + std::to_string(getpid()) + ".trace";
    setenv("CSZUMRA_HEADLESS", "1", 1);
    setenv("CSZUMRA_TRACE", trace_path.c_str(), 1);
    unsetenv("CSZUMRA_SNAPSHOTS");
    unsetenv("CSZUMRA_PRACTICE");
    int zero = open("/dev/zero", O_RDONLY);
    ASSERT_GE(zero, 0);
    dup2(zero, 0);
    close(zero);
  }
  void TearDown() override { std::remove(trace_path.c_str()); }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new Environment);

std::vector<std::string> new_trace_lines() {
  std::ifstream in(trace_path);
  in.seekg(static_cast<std::streamoff>(trace_offset));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    lines.push_back(line);
    trace_offset += line.size() + 1;
  }
  return lines;
}

// The seed's set on a surface: SZ filled from the seed, then scaled by INIC.
void inic_with_seed(uint32_t seed, int width, int height) {
  std::string size = std::to_string(width) + "x" + std::to_string(height);
  setenv("CSZUMRA_SURFACE", size.c_str(), 1);
  UJSZAKASZOK(seed);
  INIC();
  new_trace_lines();
}

// What one segment's clipping drew: its steps' pieces, and whether it ended in white.
struct Clipped {
  int steps = 0;
  bool accepted = false;
};

Clipped clip(int16_t i) {
  // As the main loop does it, the words' facts made at every wait too.
  TPONT P1 = SZ[i][1], P2 = SZ[i][2];
  MAGYARAZSZAKASZ(i, P1, P2);
  CSZUMRA(P1, P2);
  MAGYARAZEREDMENY(P1, P2);
  Clipped c;
  int color = -1;
  for (const std::string& line : new_trace_lines()) {
    std::istringstream words(line);
    std::string call;
    words >> call;
    if (call == "SetColor") words >> color;
    if (call != "Line") continue;
    if (color == VSZIN) {
      c.accepted = true;
    } else {
      ++c.steps;
    }
  }
  return c;
}

struct Seen {
  int sets = 0, segments = 0, rejected_after_a_step = 0, three_steps = 0, four_steps = 0,
      rejected_at_once = 0, accepted_at_once = 0;
};

Seen clip_seeds(uint32_t first, uint32_t last, int width, int height) {
  Seen seen;
  for (uint32_t seed = first; seed <= last; ++seed) {
    inic_with_seed(seed, width, height);
    ++seen.sets;
    for (int16_t i = 1; i <= SZAKASZDB; ++i) {
      Clipped c = clip(i);
      ++seen.segments;
      seen.rejected_after_a_step += c.steps > 0 && !c.accepted;
      seen.three_steps += c.steps == 3;
      seen.four_steps += c.steps == 4;
      seen.rejected_at_once += c.steps == 0 && !c.accepted;
      seen.accepted_at_once += c.steps == 0 && c.accepted;
      EXPECT_LE(c.steps, 4);
    }
  }
  return seen;
}

struct SizeCase {
  int width, height;
  bool every_kind;  // large enough for every kind to show over the range
};

TEST(PracticeSeeds, CoverWhatTheBuiltInSegmentsNeverShowOnEverySurface) {
  const SizeCase sizes[] = {
      {640, 480, true}, {1920, 1017, true}, {800, 600, true}, {17, 13, false}, {1, 1, false},
      {32767, 3, false}, {3, 32767, false},
  };
  for (const SizeCase& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    // A run-time check that failed would have ended this process here.
    Seen seen = clip_seeds(lesson::kFirstSeed, lesson::kFirstSeed + 199, size.width, size.height);
    EXPECT_EQ(seen.segments, 1000);
    if (!size.every_kind) continue;
    EXPECT_GT(seen.rejected_after_a_step, 0);
    EXPECT_GT(seen.three_steps, 0);
    EXPECT_GT(seen.four_steps, 0);
    EXPECT_GT(seen.rejected_at_once, 0);
    EXPECT_GT(seen.accepted_at_once, 0);
    std::printf("%d x %d, 200 sets: %d rejected after a step, %d with three steps, %d with four\n",
                size.width, size.height, seen.rejected_after_a_step, seen.three_steps,
                seen.four_steps);
  }
  // The extremes of the seeds' range are sets like any other.
  Seen ends = clip_seeds(lesson::kLastSeed - 9, lesson::kLastSeed, 640, 480);
  EXPECT_EQ(ends.segments, 50);
}

// The red segments the whole program draws in practice with a seed, from its trace.
std::vector<TPONT> red_segments(uint32_t seed, int width, int height) {
  std::string dir = temp_dir();
  RunOptions run;
  run.env = headless_env(width, height);
  run.env.push_back({"CSZUMRA_PRACTICE", std::to_string(seed)});
  run.env.push_back({"CSZUMRA_TRACE", dir + "/trace"});
  for (int i = 0; i < 200; ++i) run.input += "show me\n";
  RunResult r = run_program(run);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  std::vector<TPONT> points;
  int color = -1;
  for (const std::string& line : read_lines(dir + "/trace")) {
    std::istringstream words(line);
    std::string call;
    words >> call;
    if (call == "SetColor") words >> color;
    if (call == "Line" && color == KSZIN) {
      int x1, y1, x2, y2;
      words >> x1 >> y1 >> x2 >> y2;
      points.push_back({static_cast<int16_t>(x1), static_cast<int16_t>(y1)});
      points.push_back({static_cast<int16_t>(x2), static_cast<int16_t>(y2)});
    }
  }
  return points;
}

TEST(PracticeSeeds, ASeedGivesTheSameSegmentsAtEverySize) {
  for (uint32_t seed : {2u, 31415u, lesson::kLastSeed}) {
    for (auto [width, height] : {std::pair{640, 480}, std::pair{1280, 1024}, std::pair{333, 777}}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " at " + std::to_string(width) + " x " +
                   std::to_string(height));
      inic_with_seed(seed, width, height);  // the design set scaled here, as INIC scales it
      std::vector<TPONT> drawn = red_segments(seed, width, height);
      ASSERT_EQ(drawn.size(), 10u);
      for (int16_t i = 1; i <= SZAKASZDB; ++i) {
        for (int16_t j = 1; j <= 2; ++j) {
          const TPONT& p = drawn[static_cast<size_t>((i - 1) * 2 + (j - 1))];
          EXPECT_EQ(p.X, SZ[i][j].X) << "segment " << i << " endpoint " << j;
          EXPECT_EQ(p.Y, SZ[i][j].Y) << "segment " << i << " endpoint " << j;
        }
      }
    }
  }
}

}  // namespace
