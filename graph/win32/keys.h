// keys.h - Windows key messages to the keys that ReadKey returns, and to looks back. Pure: reads
// the message's values and the code page's bytes it is handed, calls no Windows function, so it
// can be tested without a window.
#pragma once

#include <cstdint>
#include <functional>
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

// The byte a character (a code point beyond ASCII) has in the code page of the console's keys,
// or false where that code page has none of one byte (text.h's code_page_byte).
using CodePageByte = std::function<bool(uint32_t code, char& byte)>;

// What a WM_CHAR's UTF-16 unit gives the shell: a control character (Enter 13, Esc 27,
// Backspace 8, Tab 9, Ctrl+A..Z their codes, Ctrl+Backspace's 127, as the system types them) is a
// key of its own, in keys; any other character is text typed, UTF-8 in text for an answer, and in
// keys what ReadKey has of it: the byte the console gives, its own below 128, else byte_of's,
// nothing where the code page has none (the console's '?' is no key the user pressed). A
// surrogate pair's first half is kept in high, and gives nothing until its second comes.
enum class Typed { kNothing, kKey, kText };
Typed window_char(uint16_t unit, uint16_t& high, const CodePageByte& byte_of, std::string& text,
                  std::string& keys);

}  // namespace graph
