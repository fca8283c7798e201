// picture.h - the window's picture: the textures the view's fit asks for, painted where the view
// says, and drawn into the window. Everything here runs on the window thread.
#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "core/surface.h"
#include "core/view.h"

namespace graph {

class Picture {
 public:
  ~Picture() { drop(); }

  // Shows on renderer from now on.
  void start(SDL_Renderer* renderer) { renderer_ = renderer; }

  // Makes (or drops) the full-size texture and the reduced one as fit asks for a width x height
  // surface. False, with error() saying why, when a texture can't be made.
  bool follow(const Fit& fit, int width, int height);

  // Converts the paints into the textures (paint.h), fit being the one follow() had. Under the
  // surface lock.
  bool paint(const std::vector<Paint>& paints, const Surface& surface, const Fit& fit);

  // Draws the picture where fit says, black around it; the caller presents it.
  void draw(const Fit& fit);

  void drop();
  const std::string& error() const { return error_; }

 private:
  bool lock(SDL_Texture* texture, Rect r, uint32_t*& pixels, int& pitch);
  SDL_Texture* make(int w, int h);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* full_ = nullptr;     // the surface 1:1, while shown at its size or larger
  SDL_Texture* reduced_ = nullptr;  // the reduced picture, while shown smaller
  int full_w_ = 0, full_h_ = 0, reduced_w_ = 0, reduced_h_ = 0;
  std::string error_;
};

}  // namespace graph
