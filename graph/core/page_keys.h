// page_keys.h - a page's key events to the keys that ReadKey returns. Pure: reads the event's key
// name as the browser gives it (KeyboardEvent.key), so it can be tested without a browser.
#pragma once

#include <string>

namespace graph {

// A key went down (auto-repeat included), named as the browser names it: a character key by its
// character, already shaped by the layout and Shift ("a", "A", "é", " "), other keys by name
// ("Enter", "ArrowUp", "F5"). Appends the key's character (one UTF-8 character: its code when
// below 256, else '?'), Enter 13, Esc 27, Backspace 8, Tab 9, a key without a character 0 and
// its scan code; modifier keys alone and names it doesn't know append nothing.
void page_key_down(const char* key, std::string& out);

}  // namespace graph
