// band.h - the window's words band: where it goes beside or under the picture, how large its
// letters are, and how the words are broken into lines. Pure: the text is measured through the
// caller's functions (the window's font), so it is tested without a window or a font.
//
// The band's place and size depend only on the window's inside and the surface, never on the
// words, so that the picture keeps one size through a run; it is made large enough for the
// longest words a stage has (about 520 characters at its letter size, a thirtieth of the window's
// height with no upper bound, the band growing with them). Words that still do not
// fit are set in smaller letters, down to 16 pixels (less only where the window itself is below
// 640 x 480), and past that the last line that fits ends with "…".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "raster.h"

namespace graph {

// The font as the band needs it, at a size of px pixels.
struct TextMeasure {
  std::function<int(int px, const std::string& utf8)> width;  // the text's width in pixels
  std::function<int(int px)> line_skip;                        // one line's top to the next's
  // The least size readable on the screen the letters are shown on, where the platform says it
  // (Windows: by the screen's dots an inch): the letters are never made smaller for the window's
  // height. 0: the height alone decides.
  int readable_px = 0;
};

enum class BandSide { kNone, kRight, kBelow };

struct BandFrame {
  BandSide side = BandSide::kNone;  // kNone: no band (no font, or no room), the picture has all
  Rect band;                        // in the window's inside
  Rect picture;                     // the rest of the inside, where the picture is fitted
  int font_px = 0;                  // the letters' size the band is made for
  int padding = 0;                  // around the text inside the band
};

// The band for a window whose inside is area_w x area_h, showing a width x height surface, or
// one still to be chosen (0 x 0: then the surface will be the picture's area). The side is the
// one that shows the surface larger; for a surface still to be chosen, beside the picture in a
// window wider than 5:3, else under it.
BandFrame band_frame(int area_w, int area_h, int width, int height, const TextMeasure& measure);

// The same, or no band (the picture has the whole inside) without a font (measure nullptr).
BandFrame band_or_none(int area_w, int area_h, int width, int height, const TextMeasure* measure);

// The inside that shows a width x height surface 1:1 beside its band, at least least_w x
// least_h.
void inside_for(int width, int height, int least_w, int least_h, const TextMeasure* measure,
                int& w, int& h);

struct BandText {
  int font_px = 0;
  std::vector<std::string> lines;  // an empty one between two paragraphs
  bool whole = true;               // false: cut, its last line ending with "…"
};

// The paragraphs (UTF-8; empty ones are left out) broken at spaces into lines that fit the
// band's text width, a word longer than a line broken between characters.
BandText band_lines(const BandFrame& frame, const std::vector<std::string>& paragraphs,
                    const TextMeasure& measure);

// The same at one letter size, with no height limit: what band_lines tries at each size.
std::vector<std::string> wrap(const std::string& paragraph, int width, int px,
                              const TextMeasure& measure);

}  // namespace graph
