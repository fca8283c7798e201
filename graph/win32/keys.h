// keys.h - Windows key messages to the keys that ReadKey returns, and to looks back. Pure: reads
// the message's values, calls no Windows function, so it can be tested without a window.
#pragma once

#include <cstdint>
#include <string>

namespace graph {

// A key went down (WM_KEYDOWN or WM_SYSKEYDOWN, auto-repeat included), virtual key vk, with
// Ctrl (and not AltGr) held or not: the keys without a character give 0 and their scan code,
// the same as the desktop window's. Ctrl+Left and Ctrl+Right give no key: they look one stage
// back or forward (the answer, -1 or 1; else 0). Characters, Enter, Esc, Backspace, Tab and
// Ctrl+letter come as WM_CHAR instead, and append nothing here.
int window_key_down(unsigned vk, bool ctrl, std::string& out);

// Ctrl+L (virtual key vk down, Ctrl and not AltGr held): the labels P1 and P2 hidden or shown
// again. It gives no key: the window neither reads it nor lets it become WM_CHAR's 12.
bool window_labels_key(unsigned vk, bool ctrl);

// A WM_CHAR's UTF-16 unit: one key a character, its code when below 256, else '?' (a surrogate
// pair is one '?', given for its first half). Enter is 13, Esc 27, Backspace 8, Tab 9, Ctrl+A..Z
// their control codes, as the system types them.
void window_char(uint16_t unit, std::string& out);

}  // namespace graph
