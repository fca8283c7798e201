// band_words.cpp - the words band as the window lays it out and draws it, for windows_test.py to
// hold the window's band against: each line of a file (UTF-8), the words before a tab and the
// line above them after it (none without a tab), laid out for a window whose inside is INSIDE_W x
// INSIDE_H showing a SURFACE_W x SURFACE_H surface (0 x 0: one of the picture's area), and drawn
// by the window's own band code. Writes the bands' pixels as RGB bytes, one band after the other,
// and says on standard output, a line a band: the band's place in the inside (x y width height),
// the rows its words take (the first, and how many), and whether they are there whole ("whole")
// or end with "…" ("cut"). One process for many: a Wine process takes a while to start.
//
// Usage: band_words WORDS_FILE INSIDE_W INSIDE_H SURFACE_W SURFACE_H OUT_FILE
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/band.h"
#include "win32/words_band.h"

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: band_words WORDS_FILE INSIDE_W INSIDE_H SURFACE_W SURFACE_H OUT_FILE\n");
    return 2;
  }
  // As the window is aware of the screen's DPI (per monitor where the system has it), so that
  // its font is measured in the same pixels.
  using SetContext = BOOL(WINAPI*)(HANDLE);
  auto set_context = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
  if (!set_context || !set_context(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)))) {
    SetProcessDPIAware();
  }
  std::ifstream in(argv[1], std::ios::binary);
  const int inside_w = std::atoi(argv[2]), inside_h = std::atoi(argv[3]);
  int surface_w = std::atoi(argv[4]), surface_h = std::atoi(argv[5]);
  graph::WordsBand words;
  if (!words.start()) {
    std::fprintf(stderr, "band_words: no font\n");
    return 1;
  }
  const graph::TextMeasure& measure = words.measure();
  if (surface_w < 1 || surface_h < 1) {
    const graph::BandFrame f = graph::band_frame(inside_w, inside_h, 0, 0, measure);
    surface_w = f.picture.w;
    surface_h = f.picture.h;
  }
  graph::BandFrame frame = graph::band_frame(inside_w, inside_h, surface_w, surface_h, measure);
  if (frame.side == graph::BandSide::kNone) {
    std::fprintf(stderr, "band_words: no band in %d x %d\n", inside_w, inside_h);
    return 1;
  }
  const graph::Rect at = frame.band;
  frame.band.x = frame.band.y = 0;  // drawn into a picture of the band alone

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = at.w;
  info.bmiHeader.biHeight = -at.h;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dc || !picture) {
    std::fprintf(stderr, "band_words: no picture of %d x %d\n", at.w, at.h);
    return 1;
  }
  HGDIOBJ was = SelectObject(dc, picture);
  std::ofstream out(argv[6], std::ios::binary);
  std::vector<unsigned char> rgb;
  for (std::string text; std::getline(in, text);) {
    const size_t tab = text.find('\t');
    const std::string line = tab == std::string::npos ? "" : text.substr(tab + 1);
    text = text.substr(0, tab);
    // As the window sets them: the line first, then the words, in the line's colour and the
    // words'.
    const graph::BandText set = graph::band_lines(frame, {line, text}, measure);
    const size_t line_lines =
        line.empty()
            ? 0
            : graph::wrap(line, frame.band.w - 2 * frame.padding, set.font_px, measure).size();
    words.draw(dc, frame, set, 0, line_lines);
    GdiFlush();
    rgb.clear();
    const auto* bgrx = static_cast<const unsigned char*>(bits);
    for (int i = 0; i < at.w * at.h; ++i) {
      rgb.push_back(bgrx[4 * i + 2]);
      rgb.push_back(bgrx[4 * i + 1]);
      rgb.push_back(bgrx[4 * i]);
    }
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    const int skip = measure.line_skip(set.font_px);
    const size_t first = line_lines ? line_lines + 1 : 0;  // an empty line between the two
    const int top = frame.padding + static_cast<int>(first) * skip;
    const int rows =
        set.lines.size() > first ? static_cast<int>(set.lines.size() - first) * skip : 0;
    std::printf("%d %d %d %d %d %d %s\n", at.x, at.y, at.w, at.h, top, rows,
                set.whole ? "whole" : "cut");
  }
  SelectObject(dc, was);
  DeleteObject(picture);
  DeleteDC(dc);
  return out ? 0 : 1;
}
