// The window's key messages on Windows: each virtual key and typed character gives the key the
// desktop window gives for it, Ctrl+Left/Right look back instead of going on, and Ctrl+L hides
// and shows the labels P1 and P2.
#include <string>

#include <gtest/gtest.h>

#include "core/keys.h"
#include "win32/keys.h"

namespace {

struct KeyDownCase {
  unsigned vk;
  bool ctrl;
  std::string keys;
  int look;
};

const KeyDownCase kKeyDowns[] = {
    {0x26, false, std::string("\0H", 2), 0},   // Up
    {0x28, false, std::string("\0P", 2), 0},   // Down
    {0x25, false, std::string("\0K", 2), 0},   // Left
    {0x27, false, std::string("\0M", 2), 0},   // Right
    {0x24, false, std::string("\0G", 2), 0},   // Home (the keypad's 7 without Num Lock too)
    {0x23, false, std::string("\0O", 2), 0},   // End
    {0x21, false, std::string("\0I", 2), 0},   // Page Up
    {0x22, false, std::string("\0Q", 2), 0},   // Page Down
    {0x2D, false, std::string("\0R", 2), 0},   // Insert
    {0x2E, false, std::string("\0S", 2), 0},   // Delete
    {0x70, false, std::string("\0;", 2), 0},   // F1
    {0x79, false, std::string("\0D", 2), 0},   // F10
    {0x7A, false, std::string("\0\x85", 2), 0},  // F11
    {0x7B, false, std::string("\0\x86", 2), 0},  // F12
    {0x26, true, std::string("\0H", 2), 0},    // Ctrl+Up is still Up
    {0x25, true, "", -1},                      // Ctrl+Left: a stage back
    {0x27, true, "", 1},                       // Ctrl+Right: a stage forward
    {0x41, false, "", 0},                      // A: its character comes as WM_CHAR
    {0x0D, false, "", 0},                      // Enter: likewise (13)
    {0x10, false, "", 0},                      // Shift alone
    {0x4C, true, "", 0},                       // Ctrl+L: the labels, no key
};

TEST(Win32Keys, KeyDownGivesTheKeysWithoutACharacterOrALook) {
  for (const KeyDownCase& c : kKeyDowns) {
    std::string out;
    EXPECT_EQ(graph::window_key_down(c.vk, c.ctrl, out), c.look) << "vk " << c.vk;
    EXPECT_EQ(out, c.keys) << "vk " << c.vk << (c.ctrl ? " with Ctrl" : "");
  }
}

TEST(Win32Keys, CtrlLAloneIsTheLabelsKey) {
  const struct {
    unsigned vk;
    bool ctrl, labels;
  } cases[] = {
      {0x4C, true, true},    // Ctrl+L (Ctrl+Shift+L too: Shift plays no part)
      {0x4C, false, false},  // L alone is the letter, as WM_CHAR
      {0x4B, true, false},   // Ctrl+K: a key (11), as every other Ctrl+letter
      {0x25, true, false},   // Ctrl+Left looks back
      {0x11, true, false},   // Ctrl itself
  };
  for (const auto& c : cases) {
    EXPECT_EQ(graph::window_labels_key(c.vk, c.ctrl), c.labels)
        << "vk " << c.vk << (c.ctrl ? " with Ctrl" : "");
  }
}

TEST(Win32Keys, TypedCharactersAreOneKeyEach) {
  const struct {
    std::u16string units;
    std::string keys;
  } cases[] = {
      {u"a", "a"},
      {u"\r", "\r"},
      {u"\x1b", "\x1b"},
      {u"\b", "\b"},
      {u"\t", "\t"},
      {u"\x03", "\x03"},   // Ctrl+C is a key in the window, as Ctrl+letter always is
      {u"\u00e9", "\xe9"},  // é, below 256: its code
      {u"\u0151", "?"},     // ő: none below 256
      {u"\U0001F600", "?"}, // a pair of units, one character
  };
  for (const auto& c : cases) {
    // As the shell takes them: a key as it is, text typed as its keys (one a character).
    std::string out;
    uint16_t high = 0;
    for (char16_t unit : c.units) {
      std::string part;
      switch (graph::window_char(static_cast<uint16_t>(unit), high, part)) {
        case graph::Typed::kKey: out += part; break;
        case graph::Typed::kText: graph::text_keys(part.c_str(), out); break;
        case graph::Typed::kNothing: break;
      }
    }
    EXPECT_EQ(out, c.keys);
  }
}

}  // namespace
