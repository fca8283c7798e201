// history_run_test.cpp - the whole demonstration's stages: its trace drawn again as the layer
// draws it, a stage recorded at every key wait, its memory within one byte per pixel, and every
// stage shown again as the run's own snapshot of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/history.h"
#include "core/palette.h"
#include "core/raster.h"
#include "png_read.h"
#include "run.h"

namespace graph {
namespace {

// Splits a trace line into its name and numbers.
bool parse(const std::string& line, std::string& name, std::vector<int>& args) {
  std::istringstream in(line);
  if (!(in >> name)) return false;
  args.clear();
  for (int v; in >> v;) args.push_back(v);
  return true;
}

// The whole demonstration headless at a surface size: its trace drawn again here, as the layer
// draws it, with a stage recorded at every key wait. The history's memory at its largest, and
// (with the snapshots taken) every stage shown again against the run's own snapshot.
void whole_run(int w, int h, bool check_stages) {
  SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
  const std::string dir = temp_dir();
  RunOptions run;
  run.env = headless_env(w, h);
  run.env.push_back({"CSZUMRA_TRACE", dir + "/trace"});
  if (check_stages) run.env.push_back({"CSZUMRA_SNAPSHOTS", dir + "/shots"});
  run.input = std::string(15, '\r');
  run.timeout_s = 120;
  RunResult result = run_program(run);
  ASSERT_EQ(result.exit_code, 0) << result.err;

  Bitmap live = make_bitmap(w, h);
  History history;
  history.reset(w, h, static_cast<size_t>(w) * h);
  ASSERT_TRUE(history.active());
  uint8_t color = 15;
  LineStyle style;
  size_t most = 0;
  std::string name;
  std::vector<int> a;
  for (const std::string& line : read_lines(dir + "/trace")) {
    ASSERT_TRUE(parse(line, name, a)) << line;
    if (name == "SetColor") {
      color = static_cast<uint8_t>(a.at(0) & 15);
    } else if (name == "SetLineStyle") {
      style = LineStyle{a.at(0) == 1, a.at(2) == 3};
    } else if (name == "Line") {
      history.mark(draw_line(live, a.at(0), a.at(1), a.at(2), a.at(3), color, style));
    } else if (name == "Rectangle") {
      history.mark(draw_rectangle(live, a.at(0), a.at(1), a.at(2), a.at(3), color, style));
    } else if (name == "Circle") {
      history.mark(draw_circle(live, a.at(0), a.at(1), a.at(2), color));
    } else if (name == "ClearDevice") {
      history.mark(clear(live, 0));
    } else if (name == "ReadKey") {
      history.record(live);  // as the wait began, before the key
      most = std::max(most, history.bytes());
    }
  }
  ASSERT_EQ(history.newest(), 15);
  EXPECT_EQ(history.oldest(), 1);
  EXPECT_LE(most, history.budget());
  std::printf("history of the whole run at %dx%d: at most %zu bytes, %.3f of its budget of %zu\n",
              w, h, most, static_cast<double>(most) / static_cast<double>(history.budget()),
              history.budget());
  if (!check_stages) return;

  std::vector<uint8_t> row(static_cast<size_t>(w));
  for (int stage = 15; stage >= 1; --stage) {
    ASSERT_EQ(history.shown(), stage);
    Image snapshot;
    std::string why;
    char file[32];
    std::snprintf(file, sizeof file, "/shots/%04d.png", stage);
    ASSERT_TRUE(read_png(dir + file, snapshot, why)) << why;
    ASSERT_EQ(snapshot.width, w);
    long differ = 0;
    for (int y = 0; y < h; ++y) {
      history.shown_row(0, y, w, row.data());
      for (int x = 0; x < w; ++x) {
        differ += (kPalette[row[static_cast<size_t>(x)]] & 0xFFFFFF) != (snapshot.at(x, y) & 0xFFFFFF);
      }
    }
    EXPECT_EQ(differ, 0) << "stage " << stage;
    EXPECT_EQ(history.back(), stage > 1);
  }
}

TEST(History, TheWholeDemonstrationKeepsEveryStageWithinOneBytePerPixel) {
  whole_run(1920, 1017, true);
  whole_run(7680, 4320, false);
}

}  // namespace
}  // namespace graph
