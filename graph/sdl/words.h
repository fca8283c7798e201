// words.h - the window's words band drawn with SDL2_ttf: the font found and measured, the lines
// band.h breaks the words into set in it, kept as a texture until the words or the band change.
// Everything here runs on the window thread. Without the font there is no band: the window
// shows the picture alone, and one line on standard error says which font is missing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "core/band.h"

typedef struct _TTF_Font TTF_Font;

namespace graph {

class Words {
 public:
  ~Words() { drop(); }

  // Finds and opens the font; false when there is none (said once on standard error).
  bool start();
  bool ready() const { return !path_.empty(); }

  // The font's measures for band.h; functions that are empty while there is no font.
  const TextMeasure& measure() const { return measure_; }

  // Draws the band where frame says, its lines as set (line_lines of them from line_at the
  // stage's line, in the line's colour); nothing while there is no band.
  void draw(SDL_Renderer* renderer, const BandFrame& frame, const BandText& set, size_t line_at,
            size_t line_lines);

  // The label text (P1, P2) at the band's letter size px, in its own colour on black: its size,
  // and drawn with its box's corner at (x, y) over what is drawn so far.
  bool label_size(const std::string& text, int px, int& w, int& h);
  void draw_label(SDL_Renderer* renderer, const std::string& text, int px, int x, int y);

  void drop();

 private:
  TTF_Font* font(int px);
  bool render(SDL_Renderer* renderer, const BandFrame& frame, const BandText& set,
              size_t line_at, size_t line_lines);

  bool ttf_started_ = false;
  std::string path_;
  std::map<int, TTF_Font*> fonts_;  // the font at each size in pixels
  TextMeasure measure_;
  SDL_Texture* texture_ = nullptr;  // the band as last drawn
  BandFrame drawn_frame_;
  BandText drawn_;
  size_t drawn_line_at_ = 0, drawn_line_lines_ = 0;
};

}  // namespace graph
