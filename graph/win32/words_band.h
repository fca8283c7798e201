// words_band.h - the band of words under the window's picture: the stage's explanation and how
// to go on (the view's Caption text and line), drawn with GDI text. Its height follows the
// screen's DPI, not the words, so the picture keeps its place; words that need more lines than
// it has, and a line longer than its one, are set smaller. Runs on the window thread.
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
  // The words' font, at its size for the screen, and the screen's dots an inch: the labels over
  // the picture are set in it, as large as the band's letters.
  HFONT font() const { return font_; }
  int dpi() const { return dpi_; }
  // Draws text and line into band (of dc), black behind them; text that needs more than the
  // band's lines, and a line longer than the band is wide, in smaller letters, down to 8 points.
  // False when even then the text ends with "…".
  bool draw(HDC dc, const RECT& band, const std::wstring& text, const std::wstring& line) const;

 private:
  // Whether text, set with DrawTextW's format, fits room in the band's font or a smaller one
  // down to 8 points; smaller is the smaller one it takes (the caller deletes it), or null.
  bool fitting(HDC dc, const std::wstring& text, const RECT& room, UINT format,
               HFONT& smaller) const;

  static constexpr int kTextLines = 4;  // the longest explanation, at the narrowest usual window
  HFONT font_ = nullptr;
  LOGFONTW face_{};  // the font's face, for smaller sizes of it
  int dpi_ = 96;
  int line_height_ = 0, padding_ = 0, height_ = 0;
};

}  // namespace graph
