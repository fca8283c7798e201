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

// Text input (UTF-8): one key per character, its code when below 256, else '?'.
void window_text(const char* utf8, std::string& out);

}  // namespace graph
