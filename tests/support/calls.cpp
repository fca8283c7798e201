/*
 * Reads the text of a call trace back into keys, circles, lines and rectangles, and builds the
 * lines one segment should leave there. Each reader makes one pass in trace order, so a shape
 * takes the colour left by the lines before it. Nothing is kept between calls.
 */
#include "calls.h"

#include <cstdio>
#include <sstream>

#include "run.h"

std::vector<std::string> keys_read(const std::string& path) {
  std::vector<std::string> keys;
  for (const std::string& line : read_lines(path)) {
    // The trailing space is part of the match: "ReadKey x" gives "x", a bare "ReadKey" line
    // nothing.
    if (line.rfind("ReadKey ", 0) == 0) keys.push_back(line.substr(8));
  }
  return keys;
}

std::vector<TracedCircle> circles_before_wait(const std::string& path, size_t wait) {
  std::vector<TracedCircle> circles;
  int colour = 15, x = 0, y = 0, radius = 0;
  size_t waits = 0;
  for (const std::string& line : read_lines(path)) {
    // Waits count from 1, so 0, or a number the trace never reaches, reads through to its end.
    if (line.rfind("ReadKey", 0) == 0 && ++waits == wait) break;
    if (line.rfind("InitGraph", 0) == 0 || line == "ClearDevice") circles.clear();
    // A line that does not match leaves colour as it was.
    std::sscanf(line.c_str(), "SetColor %d", &colour);
    if (std::sscanf(line.c_str(), "Circle %d %d %d", &x, &y, &radius) == 3) {
      circles.push_back({x, y, radius, colour});
    }
  }
  return circles;
}

std::vector<std::string> szakasz_calls(TracePoint a, TracePoint b, int color) {
  auto at = [](TracePoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
  return {"SetColor " + std::to_string(color),
          "SetLineStyle 0 0 1",
          "Circle " + at(a) + " 5",
          "Circle " + at(b) + " 5",
          "Circle " + at(a) + " 2",
          "Circle " + at(b) + " 2",
          "SetLineStyle 0 0 3",
          "Line " + at(a) + " " + at(b)};
}

TracedDrawing read_drawing(const std::vector<std::string>& lines) {
  TracedDrawing drawn;
  int color = -1;
  for (const std::string& line : lines) {
    std::istringstream words(line);
    std::string call;
    words >> call;
    if (call == "SetColor") words >> color;
    if (call == "ReadKey") ++drawn.key_waits;
    if (call == "Rectangle") {
      TracedDrawing::Box box{};
      words >> box.left >> box.top >> box.right >> box.bottom;
      drawn.rectangles.push_back(box);
    }
    if (call == "Line") {
      TracedLine piece{color, {}, {}, drawn.key_waits};
      words >> piece.a.x >> piece.a.y >> piece.b.x >> piece.b.y;
      drawn.lines.push_back(piece);
    }
  }
  return drawn;
}
