// mouse_events.cpp - mouse events to moves of the view.
#include "sdl/mouse_events.h"

namespace graph {

int view_steps(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEWHEEL: {
      // y > 0 is the wheel turned away from the user, unless the system flips it.
      const int away = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      return -away;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_X1) return -1;  // back
      if (e.button.button == SDL_BUTTON_X2) return 1;   // forward
      return 0;
    default:
      return 0;
  }
}

}  // namespace graph
