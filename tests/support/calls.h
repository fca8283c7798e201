// calls.h - the lines the layer's call trace holds for the demonstration's own drawings.
#pragma once

#include <string>
#include <vector>

struct TracePoint {
  int x, y;
};

// What the demonstration drew, as its trace lines record it: each Rectangle (left, top, right,
// bottom), each Line with the colour set for it and how many key waits came before it, and the
// key waits. The one reader of the trace's drawing for the tests that hold the program to it.
struct TracedLine {
  int color;      // the last SetColor before it; -1 when there was none
  TracePoint a, b;
  int waits;      // the ReadKeys before it: it belongs to the stage of wait `waits` (from 0)
};
struct TracedDrawing {
  struct Box {
    int left, top, right, bottom;
  };
  std::vector<Box> rectangles;
  std::vector<TracedLine> lines;
  int key_waits = 0;
};
TracedDrawing read_drawing(const std::vector<std::string>& lines);

// The keys ReadKey has returned so far, as the trace file at path records them: what follows
// "ReadKey " on each of its lines.
std::vector<std::string> keys_read(const std::string& path);

// A circle the trace records, in the colour set when it was drawn.
struct TracedCircle {
  int x, y, radius, colour;
};

// The circles drawn (since the surface was last opened or cleared) before key wait number wait
// (1 for the first) began, as the trace file at path records them: what a picture shown
// reduced keeps as marks, beside the snapshot taken as that wait began.
std::vector<TracedCircle> circles_before_wait(const std::string& path, size_t wait);

// The calls of one SZAKASZ, in order: "SetColor C", "SetLineStyle 0 0 1", the outer rings, the
// inner rings, "SetLineStyle 0 0 3", "Line ...".
std::vector<std::string> szakasz_calls(TracePoint a, TracePoint b, int color);
