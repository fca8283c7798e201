// The practice seed's segments, clipped by the program's own procedures in this process: every set
// of a range of seeds holds the five cases (accepted at once, rejected at once, rejected after a
// step, accepted after two steps or more, three or four steps), with the same codes, steps and
// outcomes on every surface from 320 x 240 up, and no run-time check fails on any surface. Then
// the whole program: a run for each of those seeds at two sizes draws sets that hold the five
// cases, as its procedures clipped them here, and with a seed at three sizes it draws the same
// design segments, each scaled as INIC scales it.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

// Before the layer's first call: headless, traced, and standard input a run of keys (NUL bytes),
// over ten times as many as the clipping of the thousands of sets here waits for. Not /dev/zero:
// the layer reads keys ahead as they come, and an endless source would fill this process's
// memory while it waits for the whole program's runs.
class Environment : public testing::Environment {
 public:
  void SetUp() override {
    trace_path = "/tmp/cszumra-seeds-test-" + std::to_string(getpid()) + ".trace";
    setenv("CSZUMRA_HEADLESS", "1", 1);
    setenv("CSZUMRA_TRACE", trace_path.c_str(), 1);
    unsetenv("CSZUMRA_SNAPSHOTS");
    unsetenv("CSZUMRA_PRACTICE");
    const std::string keys_path = trace_path + ".keys";
    {
      std::ofstream keys(keys_path, std::ios::binary);
      keys << std::string(1 << 20, '\0');
    }
    int keys = open(keys_path.c_str(), O_RDONLY);
    std::remove(keys_path.c_str());
    ASSERT_GE(keys, 0);
    dup2(keys, 0);
    close(keys);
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

// What one segment's clipping did, from the trace of the program's own procedures: the codes of
// its endpoints as drawn in red, the code of the moved endpoint after each step (of the piece's
// first point, which CSZUMRA draws from the moved one), and whether it ended in white.
struct Clipped {
  int steps = 0;
  bool accepted = false;
  std::string codes;  // "8 2: 0 0" for the built-in third segment

  bool operator==(const Clipped& o) const {
    return steps == o.steps && accepted == o.accepted && codes == o.codes;
  }
};

std::string describe(const Clipped& c) {
  return c.codes + (c.accepted ? " accepted" : " rejected") + " after " + std::to_string(c.steps);
}

int code_of(int x, int y) {
  TKOD c;
  VEGPONTKOD(c, {static_cast<int16_t>(x), static_cast<int16_t>(y)});
  return c;
}

Clipped clip(int16_t i) {
  // As the main loop does it, the words' facts made at every wait too.
  TPONT P1 = SZ[i][1], P2 = SZ[i][2];
  MAGYARAZSZAKASZ(i, P1, P2);
  Clipped c;
  c.codes = std::to_string(code_of(P1.X, P1.Y)) + " " + std::to_string(code_of(P2.X, P2.Y)) + ":";
  CSZUMRA(P1, P2);
  MAGYARAZEREDMENY(P1, P2);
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
      int x, y;
      words >> x >> y;
      ++c.steps;
      c.codes += " " + std::to_string(code_of(x, y));
    }
  }
  return c;
}

// The cases every set holds, one segment each.
struct Case {
  const char* name;
  bool (*holds)(const Clipped&);
};
const Case kCases[] = {
    {"accepted at once", [](const Clipped& c) { return c.steps == 0 && c.accepted; }},
    {"rejected at once", [](const Clipped& c) { return c.steps == 0 && !c.accepted; }},
    {"rejected after a step", [](const Clipped& c) { return c.steps >= 1 && !c.accepted; }},
    {"accepted after two steps or more",
     [](const Clipped& c) { return c.steps >= 2 && c.accepted; }},
    {"three or four steps", [](const Clipped& c) { return c.steps == 3 || c.steps == 4; }},
};

// Whether the five segments can each stand for another of the five cases.
bool every_case(const std::vector<Clipped>& set) {
  std::vector<size_t> which = {0, 1, 2, 3, 4};
  do {
    bool all = true;
    for (size_t k = 0; k < 5 && all; ++k) all = kCases[k].holds(set[which[k]]);
    if (all) return true;
  } while (std::next_permutation(which.begin(), which.end()));
  return false;
}

// Each seed's set as the program clipped it on a surface.
std::vector<std::vector<Clipped>> clip_seeds(uint32_t first, uint32_t last, int width,
                                             int height) {
  std::vector<std::vector<Clipped>> sets;
  for (uint32_t seed = first; seed <= last; ++seed) {
    inic_with_seed(seed, width, height);
    sets.emplace_back();
    for (int16_t i = 1; i <= SZAKASZDB; ++i) {
      sets.back().push_back(clip(i));
      EXPECT_LE(sets.back().back().steps, 4);
    }
  }
  return sets;
}

std::string describe(const std::vector<Clipped>& set) {
  std::string s;
  for (const Clipped& c : set) s += "\n  " + describe(c);
  return s;
}

TEST(PracticeSeeds, EverySetHoldsTheFiveCasesTheSameOnEverySurfaceFrom320x240) {
  constexpr uint32_t kFirst = lesson::kFirstSeed, kLast = lesson::kFirstSeed + 199;
  const std::vector<std::vector<Clipped>> design = clip_seeds(kFirst, kLast, 640, 480);
  ASSERT_EQ(design.size(), 200u);
  int first_at[5] = {};  // where in its set the segment accepted at once comes
  for (size_t k = 0; k < design.size(); ++k) {
    EXPECT_TRUE(every_case(design[k])) << "seed " << kFirst + k << describe(design[k]);
    for (size_t i = 0; i < 5; ++i) first_at[i] += kCases[0].holds(design[k][i]);
  }
  // In the seed's order: the segment accepted at once comes at each place of a set in some.
  for (int n : first_at) EXPECT_GT(n, 10);
  // The smallest surface it holds on, odd sizes, tall and wide: the rounding never moves a
  // point across an edge, so every code, step and outcome is the same.
  for (auto [width, height] : {std::pair{333, 777}, std::pair{320, 240}, std::pair{321, 241},
                               std::pair{1920, 1017}, std::pair{800, 600}, std::pair{2000, 300},
                               std::pair{320, 2400}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const std::vector<std::vector<Clipped>> sets = clip_seeds(kFirst, kLast, width, height);
    for (size_t k = 0; k < sets.size(); ++k) {
      EXPECT_TRUE(every_case(sets[k])) << "seed " << kFirst + k << describe(sets[k]);
      EXPECT_TRUE(sets[k] == design[k]) << "seed " << kFirst + k << ":" << describe(sets[k])
                                        << "\nat 640 x 480:" << describe(design[k]);
    }
  }
}

TEST(PracticeSeeds, NoCheckFailsOnAnySurface) {
  // Smaller surfaces than 320 x 240 round what they can: a run-time check that failed would
  // have ended this process here.
  for (auto [width, height] : {std::pair{17, 13}, std::pair{1, 1}, std::pair{32767, 3},
                               std::pair{3, 32767}, std::pair{319, 239}}) {
    EXPECT_EQ(clip_seeds(lesson::kFirstSeed, lesson::kFirstSeed + 199, width, height).size(),
              200u);
  }
  // The extremes of the seeds' range are sets like any other, and so are the seeds the manuals
  // give as examples.
  for (auto [width, height] : {std::pair{640, 480}, std::pair{333, 777}}) {
    for (auto [first, last] : {std::pair{lesson::kLastSeed - 9, lesson::kLastSeed},
                               std::pair{31415u, 31415u}, std::pair{2718u, 2718u}}) {
      for (const std::vector<Clipped>& set : clip_seeds(first, last, width, height)) {
        EXPECT_TRUE(every_case(set)) << "seeds from " << first << describe(set);
      }
    }
  }
}

// The trace of the whole program in practice with a seed, every answer shown, written in dir.
std::vector<std::string> program_trace(const std::string& dir, uint32_t seed, int width,
                                       int height) {
  RunOptions run;
  run.env = headless_env(width, height);
  run.env.push_back({"CSZUMRA_PRACTICE", std::to_string(seed)});
  run.env.push_back({"CSZUMRA_TRACE", dir + "/trace"});
  for (int i = 0; i < 200; ++i) run.input += "show me\n";
  RunResult r = run_program(run);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return read_lines(dir + "/trace");
}

// The red segments the whole program draws in practice with a seed, from its trace.
std::vector<TPONT> red_segments(uint32_t seed, int width, int height) {
  std::vector<TPONT> points;
  int color = -1;
  for (const std::string& line : program_trace(temp_dir(), seed, width, height)) {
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

// What the whole program's run did with each segment, from its trace alone: the window its
// rectangle, the codes worked out here against it.
std::vector<Clipped> clipped_by_the_program(const std::vector<std::string>& trace) {
  int left = 0, top = 0, right = 0, bottom = 0, color = -1;
  auto code = [&](int x, int y) {
    return (y < top ? 1 : 0) | (x > right ? 2 : 0) | (y > bottom ? 4 : 0) | (x < left ? 8 : 0);
  };
  std::vector<Clipped> set;
  for (const std::string& line : trace) {
    std::istringstream words(line);
    std::string call;
    words >> call;
    if (call == "SetColor") words >> color;
    if (call == "Rectangle") words >> left >> top >> right >> bottom;
    if (call != "Line" || color == TSZIN) continue;
    int x1, y1, x2, y2;
    words >> x1 >> y1 >> x2 >> y2;
    if (color == KSZIN) {
      set.emplace_back();
      set.back().codes = std::to_string(code(x1, y1)) + " " + std::to_string(code(x2, y2)) + ":";
    } else if (set.empty()) {
      ADD_FAILURE() << "a piece before any segment: " << line;
    } else if (color == VSZIN) {
      set.back().accepted = true;
    } else {
      ++set.back().steps;
      set.back().codes += " " + std::to_string(code(x1, y1));
    }
  }
  return set;
}

// The whole program, a run a seed: what it drew holds the five cases in every set, and is what
// its procedures did in this process.
TEST(PracticeSeeds, TheProgramRunOnEachSeedDrawsTheFiveCases) {
  const std::string dir = temp_dir();
  for (auto [width, height] : {std::pair{640, 480}, std::pair{333, 777}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const std::vector<std::vector<Clipped>> here =
        clip_seeds(lesson::kFirstSeed, lesson::kFirstSeed + 199, width, height);
    for (uint32_t seed = lesson::kFirstSeed; seed <= lesson::kFirstSeed + 199; ++seed) {
      const std::vector<Clipped> set =
          clipped_by_the_program(program_trace(dir, seed, width, height));
      ASSERT_EQ(set.size(), 5u) << "seed " << seed;
      EXPECT_TRUE(every_case(set)) << "seed " << seed << describe(set);
      EXPECT_TRUE(set == here[seed - lesson::kFirstSeed]) << "seed " << seed << describe(set);
    }
  }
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
