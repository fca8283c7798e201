// page_keys.cpp - a page's key names to keys. The browser has already applied the layout, Shift,
// dead keys and Num Lock (the keypad's arrows arrive as "ArrowUp" and so on); what it leaves to
// us is the name of a key that has no character.
#include "page_keys.h"

#include <cstring>

#include "keys.h"

namespace graph {
namespace {

struct Named {
  const char* name;
  uint8_t scan;  // 0: a control character instead, in code
  char code;
};

constexpr Named kNamed[] = {
    {"Enter", 0, '\r'},  {"Escape", 0, '\x1b'}, {"Esc", 0, '\x1b'},  {"Backspace", 0, '\b'},
    {"Tab", 0, '\t'},     {"ArrowUp", kScanUp, 0}, {"ArrowDown", kScanDown, 0},
    {"ArrowLeft", kScanLeft, 0}, {"ArrowRight", kScanRight, 0}, {"Home", kScanHome, 0},
    {"End", kScanEnd, 0}, {"PageUp", kScanPgUp, 0}, {"PageDown", kScanPgDn, 0},
    {"Insert", kScanIns, 0}, {"Delete", kScanDel, 0}, {"F11", kScanF11, 0},
    {"F12", kScanF12, 0},
};

// "F1" .. "F10": 59 .. 68; 0 for any other name.
uint8_t scan_of_function_key(const char* key) {
  if (key[0] != 'F' || key[1] < '1' || key[1] > '9') return 0;
  if (key[2] == '\0') return static_cast<uint8_t>(kScanF1 + (key[1] - '1'));
  if (key[1] == '1' && key[2] == '0' && key[3] == '\0') return kScanF1 + 9;
  return 0;
}

// The name is one character (one UTF-8 sequence, or one byte that is not its start).
bool is_one_character(const char* key) {
  auto lead = static_cast<unsigned char>(key[0]);
  size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::strlen(key) == length;
}

}  // namespace

void page_key_down(const char* key, std::string& out) {
  if (key[0] == '\0') return;
  for (const Named& n : kNamed) {
    if (std::strcmp(key, n.name) != 0) continue;
    if (n.scan) {
      push_scan_key(n.scan, out);
    } else {
      out.push_back(n.code);
    }
    return;
  }
  if (uint8_t scan = scan_of_function_key(key)) {
    push_scan_key(scan, out);
    return;
  }
  // Every other name is longer than a character: "Shift", "Control", "CapsLock", "Dead"...
  if (!is_one_character(key)) return;
  // As the window's text, so a character counts the same wherever it is typed; no key types a
  // control character by itself.
  text_keys(key, out);
}

}  // namespace graph
