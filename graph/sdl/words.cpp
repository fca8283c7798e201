// words.cpp - the words band's font, measures and drawing; see words.h.
#include "sdl/words.h"

#include <unistd.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

namespace graph {
namespace {

// Where systems keep DejaVu Sans (Debian's fonts-dejavu-core first, which the package needs).
constexpr const char* kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",  // Debian, Ubuntu
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",  // Fedora
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",  // Arch
    "/usr/local/share/fonts/DejaVuSans.ttf",
};

constexpr SDL_Color kBackground{24, 24, 24, 255};
constexpr SDL_Color kLineColour{150, 200, 255, 255};  // the stage, how to go on and look back
constexpr SDL_Color kTextColour{235, 235, 235, 255};  // the stage's words
// The labels P1 and P2 over the picture: a colour none of the sixteen has, so that a label is
// never taken for a drawn line.
constexpr SDL_Color kLabelColour{255, 176, 64, 255};
constexpr int kLabelPad = 2;  // black around its letters

bool same(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

// Leaves path_ empty when no font is found or the one found can't be opened. May be called again
// after drop(), which undoes all it sets up.
bool Words::start() {
  // SDL_ttf counts its TTF_Init calls and drop() quits only once, so a second start() must not
  // initialize it again.
  if (!ttf_started_) {
    if (TTF_Init() != 0) {
      std::fprintf(stderr, "cszumra: the window shows no words: %s\n", TTF_GetError());
      return false;
    }
    ttf_started_ = true;
  }
  for (const char* path : kFontPaths) {
    if (access(path, R_OK) == 0) {
      path_ = path;
      break;
    }
  }
  if (path_.empty()) {
    std::fprintf(stderr,
                 "cszumra: the window shows no words: the font DejaVuSans.ttf is missing "
                 "(Debian's fonts-dejavu-core has it)\n");
    return false;
  }
  // Being readable does not make the file a font, so one size is opened as a trial; it stays in
  // fonts_ for later use.
  if (!font(16)) {
    std::fprintf(stderr, "cszumra: the window shows no words: %s: %s\n", path_.c_str(),
                 TTF_GetError());
    path_.clear();
    return false;
  }
  // Both functions capture this, so they hold only while this object stays where it is, and they
  // open each size asked for through font().
  measure_.width = [this](int px, const std::string& text) {
    int w = 0, h = 0;
    TTF_Font* f = font(px);
    if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 1 << 20;  // fits nowhere
    return w;
  };
  measure_.line_skip = [this](int px) {
    TTF_Font* f = font(px);
    return f ? TTF_FontLineSkip(f) : px;
  };
  return true;
}

// Opens each size once and keeps it in fonts_, which owns it: callers must not close it, and it is
// gone after drop(). A size that failed is kept as null and not tried again.
TTF_Font* Words::font(int px) {
  auto found = fonts_.find(px);
  if (found != fonts_.end()) return found->second;
  TTF_Font* f = TTF_OpenFont(path_.c_str(), px);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  fonts_[px] = f;
  return f;
}

bool Words::render(SDL_Renderer* renderer, const BandFrame& frame, const BandText& set,
                   size_t line_at, size_t line_lines) {
  // With the old texture gone first, a failure below leaves texture_ null, which makes the next
  // draw() try again.
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  const Rect& b = frame.band;
  SDL_Surface* band = SDL_CreateRGBSurfaceWithFormat(0, b.w, b.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!band) return false;
  SDL_FillRect(band, nullptr, SDL_MapRGB(band->format, kBackground.r, kBackground.g,
                                         kBackground.b));
  TTF_Font* f = font(set.font_px);
  // Positions here are relative to the band, not the window. With padding 8 and skip 19 the lines
  // start at 8, 27 and 46.
  int y = frame.padding;
  const int skip = f ? TTF_FontLineSkip(f) : set.font_px;
  for (size_t i = 0; f && i < set.lines.size(); ++i, y += skip) {
    // An empty line has nothing to render but still takes its height, as the loop's own step adds
    // skip.
    if (set.lines[i].empty()) continue;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(
        f, set.lines[i].c_str(),
        i >= line_at && i - line_at < line_lines ? kLineColour : kTextColour);
    if (!glyphs) continue;
    SDL_Rect at{frame.padding, y, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, band, &at);
    SDL_FreeSurface(glyphs);
  }
  texture_ = SDL_CreateTextureFromSurface(renderer, band);
  SDL_FreeSurface(band);
  return texture_ != nullptr;
}

void Words::draw(SDL_Renderer* renderer, const BandFrame& frame, const BandText& set,
                 size_t line_at, size_t line_lines) {
  if (!ready() || frame.side == BandSide::kNone || frame.band.empty()) return;
  // The words are rendered only when something differs from the last time; otherwise the kept
  // texture is copied again.
  if (!texture_ || !same(frame.band, drawn_frame_.band) || frame.font_px != drawn_frame_.font_px ||
      set.font_px != drawn_.font_px || set.lines != drawn_.lines || line_lines != drawn_line_lines_ ||
      line_at != drawn_line_at_) {
    drawn_frame_ = frame;
    drawn_ = set;
    drawn_line_at_ = line_at;
    drawn_line_lines_ = line_lines;
    if (!render(renderer, frame, set, line_at, line_lines)) return;
  }
  SDL_Rect at{frame.band.x, frame.band.y, frame.band.w, frame.band.h};
  SDL_RenderCopy(renderer, texture_, nullptr, &at);
}

// The size includes the padding on both sides and must match the box draw_label() fills: letters
// of 20 x 15 give 24 x 19.
bool Words::label_size(const std::string& text, int px, int& w, int& h) {
  TTF_Font* f = ready() ? font(px) : nullptr;
  if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return false;
  w += 2 * kLabelPad;
  h += 2 * kLabelPad;
  return true;
}

// x and y are the corner of the black box, not of the letters. Nothing is kept between calls, and
// on failure nothing is drawn, not even the box.
void Words::draw_label(SDL_Renderer* renderer, const std::string& text, int px, int x, int y) {
  TTF_Font* f = ready() ? font(px) : nullptr;
  if (!f) return;
  SDL_Surface* glyphs =
      TTF_RenderUTF8_Shaded(f, text.c_str(), kLabelColour, SDL_Color{0, 0, 0, 255});
  if (!glyphs) return;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, glyphs);
  if (t) {
    SDL_Rect box{x, y, glyphs->w + 2 * kLabelPad, glyphs->h + 2 * kLabelPad};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &box);
    SDL_Rect at{x + kLabelPad, y + kLabelPad, glyphs->w, glyphs->h};
    SDL_RenderCopy(renderer, t, nullptr, &at);
    SDL_DestroyTexture(t);
  }
  SDL_FreeSurface(glyphs);
}

// Must run before the renderer is destroyed, which would free texture_ too, and the fonts must be
// closed before TTF_Quit. Calling it twice does no harm.
void Words::drop() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  for (auto& [px, f] : fonts_) {
    if (f) TTF_CloseFont(f);
  }
  fonts_.clear();
  if (ttf_started_) TTF_Quit();
  ttf_started_ = false;
  path_.clear();
  measure_ = TextMeasure{};
}

}  // namespace graph
