// picture.cpp - textures, their painting, and their drawing into the window.
//
// XRGB8888 textures: to_argb's bytes with the alpha ignored, so nothing is blended, and on a
// 24-bit X screen the software renderer copies them into the window row by row, unconverted.
// Each rectangle is converted straight into the texture's memory (the software renderer's lock
// is its own pixels, not a copy).
#include "sdl/picture.h"

#include "core/paint.h"

namespace graph {

SDL_Texture* Picture::make(int w, int h) {
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!t) {
    error_ = SDL_GetError();
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  return t;
}

bool Picture::follow(const Fit& fit, int width, int height) {
  if (!fit.full && full_) {
    SDL_DestroyTexture(full_);  // shown smaller: not kept up to date for nothing
    full_ = nullptr;
  }
  if (fit.full && (!full_ || full_w_ != width || full_h_ != height)) {
    if (full_) SDL_DestroyTexture(full_);
    full_ = make(width, height);
    full_w_ = width;
    full_h_ = height;
    if (!full_) return false;
  }
  const int w = fit.shown.w, h = fit.shown.h;
  if (reduced_ && (!fit.reduced || reduced_w_ != w || reduced_h_ != h)) {
    SDL_DestroyTexture(reduced_);
    reduced_ = nullptr;
  }
  if (fit.reduced && !reduced_) {
    reduced_ = make(w, h);
    reduced_w_ = w;
    reduced_h_ = h;
    if (!reduced_) return false;
  }
  return true;
}

bool Picture::lock(SDL_Texture* texture, Rect r, uint32_t*& pixels, int& pitch) {
  SDL_Rect area{r.x, r.y, r.w, r.h};
  void* p = nullptr;
  if (SDL_LockTexture(texture, &area, &p, &pitch) != 0) {
    error_ = std::string("texture: ") + SDL_GetError();
    return false;
  }
  pixels = static_cast<uint32_t*>(p);
  return true;
}

bool Picture::paint(const std::vector<Paint>& paints, const Surface& surface, const Fit& fit) {
  for (const Paint& p : paints) {
    SDL_Texture* texture = p.reduced ? reduced_ : full_;
    if (!texture || p.area.w < 1 || p.area.h < 1) continue;  // none could be made
    uint32_t* pixels = nullptr;
    int pitch = 0;
    if (!lock(texture, p.area, pixels, pitch)) return false;
    paint_argb(surface, fit, p, pixels, pitch);
    SDL_UnlockTexture(texture);
  }
  return true;
}

void Picture::draw(const Fit& fit) {
  SDL_Texture* texture = fit.reduced ? reduced_ : full_;
  SDL_Rect dst{fit.shown.x, fit.shown.y, fit.shown.w, fit.shown.h};
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  if (!texture || dst.x != 0 || dst.y != 0 || dst.w != out_w || dst.h != out_h) {
    // The black bars; a picture filling the window needs none.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  if (texture) SDL_RenderCopy(renderer_, texture, nullptr, &dst);
}

void Picture::drop() {
  if (full_) SDL_DestroyTexture(full_);
  if (reduced_) SDL_DestroyTexture(reduced_);
  full_ = reduced_ = nullptr;
}

}  // namespace graph
