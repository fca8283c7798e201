// band.cpp - the words band's place, letter size and lines; see band.h.
#include "band.h"

#include <algorithm>
#include <cstdint>

#include "view.h"

namespace graph {
namespace {

constexpr int kLeastPx = 16;      // no smaller from a 640 x 480 window up
constexpr int kTinyPx = 10;       // the least in a window smaller than that
constexpr size_t kReserve = 520;  // characters the band is made to hold: a stage's words, its line
constexpr const char* kEllipsis = "…";

// The letters' size for a window's inside: a thirtieth of its height, or of a 4:3 part of its
// width if that is less (16 at 640 x 480), however large: read from across a classroom, a
// large screen's letters are as large a part of it as a small one's.
int base_px(int area_w, int area_h) {
  const int side = std::min(static_cast<int>(int64_t{area_w} * 3 / 4), area_h);
  return std::max(side / 30, kTinyPx);
}

// The least size words may be shrunk to in a band made for px.
int floor_px(int px) { return std::min(px, kLeastPx); }

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Text standing for the longest words of a stage: sentences as the program says them, about
// kReserve characters in all, as the explanation and the line under it.
const std::vector<std::string>& reserve() {
  static const std::vector<std::string> text = [] {
    const std::string sentence =
        "Segment 3 of 5, step 2: P1 (518, 250), code 2 (0010), is right of the window: by bit "
        "2 it moves along the segment onto the right edge, to (499, 254), code 0 (0000). ";
    std::string all;
    while (all.size() < kReserve) all += sentence;
    all.resize(kReserve);
    const size_t line = kReserve / 5;  // the line: which stage, how to go on and to look back
    return std::vector<std::string>{all.substr(0, kReserve - line), all.substr(kReserve - line)};
  }();
  return text;
}

// The lines of all paragraphs at px within width, an empty line between two.
std::vector<std::string> all_lines(const std::vector<std::string>& paragraphs, int width, int px,
                                   const TextMeasure& measure) {
  std::vector<std::string> lines;
  for (const std::string& p : paragraphs) {
    if (p.empty()) continue;
    if (!lines.empty()) lines.emplace_back();
    for (std::string& l : wrap(p, width, px, measure)) lines.push_back(std::move(l));
  }
  return lines;
}

int padding_of(int px) { return std::max(4, px / 2); }

// Whether the reserve fits a band of w x h at px.
bool holds(int w, int h, int px, const TextMeasure& measure) {
  const int pad = padding_of(px);
  const int skip = std::max(1, measure.line_skip(px));
  if (w - 2 * pad < 4 * px || h - 2 * pad < skip) return false;
  const auto lines = all_lines(reserve(), w - 2 * pad, px, measure);
  return static_cast<int64_t>(lines.size()) * skip <= h - 2 * pad;
}

BandFrame framed(BandSide side, int area_w, int area_h, int band_extent, int px) {
  BandFrame f;
  f.side = side;
  f.font_px = px;
  f.padding = padding_of(px);
  if (side == BandSide::kRight) {
    f.picture = Rect{0, 0, area_w - band_extent, area_h};
    f.band = Rect{area_w - band_extent, 0, band_extent, area_h};
  } else {
    f.picture = Rect{0, 0, area_w, area_h - band_extent};
    f.band = Rect{0, area_h - band_extent, area_w, band_extent};
  }
  return f;
}

// The band on one side: as small as holds the reserve at the largest size that fits in at
// most half of the inside; at the least size, half of the inside.
BandFrame side_frame(BandSide side, int area_w, int area_h, const TextMeasure& measure) {
  const int top = std::max(base_px(area_w, area_h), measure.readable_px);
  const int across = side == BandSide::kRight ? area_w : area_h;  // what the band takes from
  for (int px = top; px >= floor_px(top); --px) {
    auto fits = [&](int extent) {
      return side == BandSide::kRight ? holds(extent, area_h, px, measure)
                                      : holds(area_w, extent, px, measure);
    };
    // Beside the picture, at least 15 letters' heights wide, so that lines keep a few words.
    int lo = side == BandSide::kRight ? 15 * px : 1, hi = across / 2;
    if (lo > hi || !fits(hi)) continue;
    while (lo < hi) {  // the least extent that holds it
      const int mid = lo + (hi - lo) / 2;
      if (fits(mid)) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return framed(side, area_w, area_h, lo, px);
  }
  return framed(side, area_w, area_h, across / 2, floor_px(top));
}

// The size the surface is shown at in a picture area: its shown width, and height.
int64_t shown_size(int width, int height, const Rect& picture) {
  const Fit fit = fit_in(width, height, picture.w, picture.h);
  return int64_t{fit.shown.w} * fit.shown.h;
}

}  // namespace

std::vector<std::string> wrap(const std::string& paragraph, int width, int px,
                              const TextMeasure& measure) {
  std::vector<std::string> lines;
  std::string line;
  auto fits = [&](const std::string& s) { return measure.width(px, s) <= width; };
  size_t i = 0;
  while (i < paragraph.size()) {
    if (paragraph[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = paragraph.find(' ', i);
    if (end == std::string::npos) end = paragraph.size();
    std::string word = paragraph.substr(i, end - i);
    i = end;
    if (!line.empty() && fits(line + " " + word)) {
      line += " " + word;
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    line = std::move(word);
    // A word wider than a line: as many characters a line as fit, at least one.
    while (!fits(line)) {
      size_t cut = line.size();
      auto step_back = [&] {
        --cut;
        while (cut > 0 && continuation(line[cut])) --cut;
      };
      step_back();
      while (cut > 0 && !fits(line.substr(0, cut))) step_back();
      if (cut == 0) {  // not even one character fits: one a line
        cut = 1;
        while (cut < line.size() && continuation(line[cut])) ++cut;
      }
      if (cut >= line.size()) break;
      lines.push_back(line.substr(0, cut));
      line.erase(0, cut);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

BandFrame band_frame(int area_w, int area_h, int width, int height, const TextMeasure& measure) {
  BandFrame none;
  none.picture = Rect{0, 0, std::max(area_w, 0), std::max(area_h, 0)};
  if (!measure.width || !measure.line_skip || area_w < 64 || area_h < 64) return none;
  const BandFrame right = side_frame(BandSide::kRight, area_w, area_h, measure);
  const BandFrame below = side_frame(BandSide::kBelow, area_w, area_h, measure);
  const bool wide = int64_t{area_w} * 3 > int64_t{area_h} * 5;
  if (width < 1 || height < 1) return wide ? right : below;
  const int64_t beside = shown_size(width, height, right.picture);
  const int64_t under = shown_size(width, height, below.picture);
  if (beside != under) return beside > under ? right : below;
  return wide ? right : below;
}

BandText band_lines(const BandFrame& frame, const std::vector<std::string>& paragraphs,
                    const TextMeasure& measure) {
  BandText out;
  if (frame.side == BandSide::kNone) return out;
  const int width = frame.band.w - 2 * frame.padding;
  const int height = frame.band.h - 2 * frame.padding;
  for (int px = frame.font_px; px >= floor_px(frame.font_px); --px) {
    const int skip = std::max(1, measure.line_skip(px));
    out.font_px = px;
    out.lines = all_lines(paragraphs, width, px, measure);
    const size_t room = static_cast<size_t>(std::max(0, height / skip));
    if (out.lines.size() <= room) return out;
    if (px > floor_px(frame.font_px)) continue;
    // At the least size too many: the last line that fits says that more was cut.
    out.whole = false;
    out.lines.resize(room);
    if (room == 0) return out;
    std::string& last = out.lines.back();
    while (!last.empty() && measure.width(px, last + kEllipsis) > width) {
      size_t cut = last.size() - 1;
      while (cut > 0 && continuation(last[cut])) --cut;
      last.erase(cut);
    }
    while (!last.empty() && last.back() == ' ') last.pop_back();
    last += kEllipsis;
    return out;
  }
  return out;
}

BandFrame band_or_none(int area_w, int area_h, int width, int height, const TextMeasure* measure) {
  if (!measure) {
    BandFrame none;
    none.picture = Rect{0, 0, area_w, area_h};
    return none;
  }
  return band_frame(area_w, area_h, width, height, *measure);
}

void inside_for(int width, int height, int least_w, int least_h, const TextMeasure* measure,
                int& w, int& h) {
  w = std::max(width, least_w);
  h = std::max(height, least_h);
  // The band's extent depends a little on the inside it is in: a few rounds settle it.
  for (int round = 0; round < 4; ++round) {
    const BandFrame f = band_or_none(w, h, width, height, measure);
    const int more_w = std::max(0, width - f.picture.w), more_h = std::max(0, height - f.picture.h);
    if (more_w == 0 && more_h == 0) break;
    w = static_cast<int>(std::min<int64_t>(int64_t{w} + more_w, 1 << 20));
    h = static_cast<int>(std::min<int64_t>(int64_t{h} + more_h, 1 << 20));
  }
}

}  // namespace graph
