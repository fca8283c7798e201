// band_words.cpp - the words band as the window draws it, for windows_test.py to hold the
// window's band against: each line of a file (UTF-8) drawn by the window's own band code at the
// screen's DPI into a band of the given width, the words before a tab and the line under them
// after it (none without a tab); writes the bands' pixels as RGB bytes, one band after the
// other, and says on standard output, a line a band, how many rows of it the words take, whether
// they are there whole ("whole") or end with "…" ("cut"), and the band's rows. One process for
// many: a Wine process takes a while to start.
//
// Usage: band_words WORDS_FILE WIDTH OUT_FILE
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "win32/text.h"
#include "win32/words_band.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: band_words WORDS_FILE WIDTH OUT_FILE\n");
    return 2;
  }
  SetProcessDPIAware();  // as the window is: the screen's own DPI
  std::ifstream in(argv[1], std::ios::binary);
  const int width = std::atoi(argv[2]);
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  graph::WordsBand band;
  band.start(dpi > 0 ? dpi : 96);
  const int height = band.height();

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dc || !picture) {
    std::fprintf(stderr, "band_words: no picture of %d x %d\n", width, height);
    return 1;
  }
  HGDIOBJ was = SelectObject(dc, picture);
  std::ofstream out(argv[3], std::ios::binary);
  std::vector<unsigned char> rgb;
  for (std::string words; std::getline(in, words);) {
    const size_t tab = words.find('\t');
    const std::string line = tab == std::string::npos ? "" : words.substr(tab + 1);
    words = words.substr(0, tab);
    const bool whole =
        band.draw(dc, RECT{0, 0, width, height}, graph::widen(words), graph::widen(line));
    GdiFlush();
    rgb.clear();
    const auto* bgrx = static_cast<const unsigned char*>(bits);
    for (int i = 0; i < width * height; ++i) {
      rgb.push_back(bgrx[4 * i + 2]);
      rgb.push_back(bgrx[4 * i + 1]);
      rgb.push_back(bgrx[4 * i]);
    }
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    std::printf("%d %s %d\n", band.words_height(), whole ? "whole" : "cut", height);
  }
  SelectObject(dc, was);
  DeleteObject(picture);
  DeleteDC(dc);
  return out ? 0 : 1;
}
