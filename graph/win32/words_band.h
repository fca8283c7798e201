// words_band.h - the window's words band on Windows: the font measured for band.h, which lays the
// band out and breaks its words into lines, and those lines drawn with GDI text. The font is the
// system's message font at each letter size band.h asks for, in pixels. Runs on the window thread,
// but for ready().
#pragma once

#include <windows.h>

#include <atomic>
#include <map>
#include <string>

#include "core/band.h"

namespace graph {

class WordsBand {
 public:
  WordsBand() = default;
  WordsBand(const WordsBand&) = delete;
  WordsBand& operator=(const WordsBand&) = delete;
  ~WordsBand() { drop(); }

  // Finds the font and a device to measure it on; false when there is none (no band then).
  bool start();
  bool ready() const { return ready_; }

  // The font's measures for band.h.
  const TextMeasure& measure() const { return measure_; }

  // The font at px pixels a letter (its em), made once; null when it can't be made.
  HFONT font(int px);

  // Draws the band into dc where frame says, its lines as set, line_lines of them from line_at
  // the stage's line in the line's colour; the rest of the band black.
  void draw(HDC dc, const BandFrame& frame, const BandText& set, size_t line_at,
            size_t line_lines);

  void drop();

 private:
  std::atomic<bool> ready_{false};
  LOGFONTW face_{};
  HDC measuring_ = nullptr;      // a memory device, for measures outside a paint
  std::map<int, HFONT> fonts_;   // the font at each size in pixels
  std::map<int, int> skips_;     // and its line skip
  TextMeasure measure_;
};

}  // namespace graph
