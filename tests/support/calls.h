// calls.h - the lines the layer's call trace holds for the demonstration's own drawings.
#pragma once

#include <string>
#include <vector>

struct TracePoint {
  int x, y;
};

// The keys ReadKey has returned so far, as the trace file at path records them: what follows
// "ReadKey " on each of its lines.
std::vector<std::string> keys_read(const std::string& path);

// The calls of one SZAKASZ, in order: "SetColor C", "SetLineStyle 0 0 1", the outer rings, the
// inner rings, "SetLineStyle 0 0 3", "Line ...".
std::vector<std::string> szakasz_calls(TracePoint a, TracePoint b, int color);
