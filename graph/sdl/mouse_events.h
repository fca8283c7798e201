// mouse_events.h - what the mouse asks of the window's view: earlier or later stages. Pure: reads
// SDL's event data, calls no SDL function. Keys never move the view: every key goes to the
// program.
#pragma once

#include <SDL_events.h>

namespace graph {

// Stages to move: negative back (the wheel up, the back side button), positive forward (the
// wheel down, the forward side button), 0 for any other event.
int view_steps(const SDL_Event& e);

}  // namespace graph
