// sizes.h - the surface sizes at which the whole run is held exact: where arithmetic in plain
// doubles, in a 113-bit quad, or a rounding of halves away from zero would draw something else,
// and the extremes.
#pragma once

#include <ostream>
#include <string>

#include <gtest/gtest.h>

struct SurfaceSize {
  int width, height;
  const char* why;
};
inline void PrintTo(const SurfaceSize& size, std::ostream* out) {
  *out << size.width << "x" << size.height << " (" << size.why << ")";
}

inline const SurfaceSize kExactSizes[] = {
    {640, 480, "the design's own grid"},
    {1920, 1017, "a maximized window on a 1920 x 1080 display"},
    {640, 13, "plain double arithmetic draws otherwise"},
    {17, 480, "plain double arithmetic draws otherwise"},
    {640, 3, "halves rounded away from zero draw otherwise"},
    {2, 3, "halves rounded away from zero draw otherwise"},
    {1145, 1179, "a 113-bit quad draws otherwise, and so do halves away from zero"},
    {1262, 2357, "a 113-bit quad and plain doubles draw otherwise"},
    {603, 2438, "a 113-bit quad, plain doubles and halves away from zero all draw otherwise"},
    {1, 1, "the smallest surface"},
    {32767, 1, "the widest surface"},
    {1, 32767, "the highest surface"},
};

// A test's name for a size: "640x480".
inline std::string size_name(const testing::TestParamInfo<SurfaceSize>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}
