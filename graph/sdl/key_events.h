// key_events.h - window key events to the keys that ReadKey returns. Pure: reads SDL's event data,
// calls no SDL function, so it can be tested without a window.
#pragma once

#include <string>

#include <SDL_keyboard.h>

namespace graph {

// A key went down (auto-repeat included): Enter 13, Esc 27, Backspace 8, Tab 9, Ctrl+letter its
// control code, keys without a character 0 and the scan code; everything else (characters, which
// come as text input, and modifier keys alone) appends nothing.
void window_key_down(const SDL_Keysym& key, std::string& out);

// Ctrl+Left and Ctrl+Right (the keypad's arrows too, with Num Lock off): the stages to look
// back (-1) or forward (1), as in the page; 0 for any other key. Such a key is not read as a key:
// window_key_down is not to be asked about it.
int window_look_steps(const SDL_Keysym& key);

// Ctrl+L: the labels P1 and P2 hidden or shown again; not read as a key either.
bool window_labels_key(const SDL_Keysym& key);


}  // namespace graph
