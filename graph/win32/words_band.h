// words_band.h - the band of words under the window's picture: the stage's explanation and how
// to go on (the view's Caption text and line), drawn with GDI text. Its layout is here alone, so
// that it can follow a shared one later. Runs on the window thread.
#pragma once

#include <windows.h>

#include <string>

namespace graph {

class WordsBand {
 public:
  ~WordsBand();
  // The font for a screen of dpi dots an inch; the band's height follows it.
  void start(int dpi);
  // The band's height in pixels: room for the longest explanation (four lines) and the line
  // under it. It never changes with the words, so the picture keeps its place at every step.
  int height() const { return height_; }
  // The rows from the band's top to the line under the words: the words' part of it.
  int words_height() const { return 2 * padding_ + kTextLines * line_height_; }
  // Draws text and line into band (of dc), black behind them.
  void draw(HDC dc, const RECT& band, const std::wstring& text, const std::wstring& line) const;

 private:
  static constexpr int kTextLines = 4;  // the longest explanation, at the narrowest usual window
  HFONT font_ = nullptr;
  int line_height_ = 0, padding_ = 0, height_ = 0;
};

}  // namespace graph
