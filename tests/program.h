// program.h - the demonstration's procedures run in this process, on a headless surface, with the
// layer's call trace as the record of what they drew and how often they waited for a key.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "calls.h"
#include "cszumra.h"

// The scenario in design coordinates, as SZ holds it before INIC.
extern const ARRAY<TSZAKASZ, 1, SZAKASZMAX> DESIGN_SZ;

// Opens a headless surface of width x height through INIC, with SZ reset to the design scenario.
void run_inic(int width, int height);

// The trace lines written since the previous call (the first call: since the start).
std::vector<std::string> new_trace_lines();

inline bool operator==(const TPONT& a, const TPONT& b) { return a.X == b.X && a.Y == b.Y; }

// What SZAKASZ drew, read back from trace lines: colour and line; also the key waits.
struct Drawn {
  struct Piece {
    int color;
    TPONT p1, p2;
    bool operator==(const Piece&) const = default;
  };
  std::vector<Piece> pieces;
  int key_waits = 0;
};
Drawn parse_drawing(const std::vector<std::string>& lines);

inline std::ostream& operator<<(std::ostream& out, const Drawn::Piece& p) {
  return out << "colour " << p.color << " (" << p.p1.X << ", " << p.p1.Y << ")-(" << p.p2.X
             << ", " << p.p2.Y << ")";
}
