// The window's key messages on Windows: each virtual key gives the key the desktop window gives
// for it, each character typed the key the console gives for it and its text for an answer,
// Ctrl+Left/Right look back instead of going on, and Ctrl+L hides and shows the labels P1 and P2.
#include <string>

#include <gtest/gtest.h>

#include "core/keys.h"
#include "win32/keys.h"
#include "win32/text.h"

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

// Each character typed, under the console's code page: the key ReadKey has (its byte there, as
// the console gives it; none where the code page has no byte of its own for it, not the console's
// '?' nor a look-alike), and the text an answer has (UTF-8, whatever the code page).
TEST(Win32Keys, TypedCharactersAreTheConsolesKeyAndTheAnswersText) {
  const struct {
    unsigned code_page;
    std::u16string units;
    std::string keys, text;
  } cases[] = {
      {852, u"a", "a", "a"},
      {852, u"?", "?", "?"},
      {852, u"\r", "\r", ""},  // control characters are keys of their own, no text
      {852, u"\x1b", "\x1b", ""},
      {852, u"\b", "\b", ""},
      {852, u"\t", "\t", ""},
      {852, u"\x03", "\x03", ""},  // Ctrl+C is a key in the window, as Ctrl+letter always is
      // Hungarian's letters in its console's code page.
      {852, u"\u0151", "\x8b", "\xc5\x91"},  // ő
      {852, u"\u0150", "\x8a", "\xc5\x90"},  // Ő
      {852, u"\u0171", "\xfb", "\xc5\xb1"},  // ű
      {852, u"\u0170", "\xeb", "\xc5\xb0"},  // Ű
      {852, u"\u00e9", "\x82", "\xc3\xa9"},  // é
      {852, u"\u00e1", "\xa0", "\xc3\xa1"},  // á
      {852, u"\u00f6", "\x94", "\xc3\xb6"},  // ö
      {852, u"\u00fc", "\x81", "\xc3\xbc"},  // ü
      {852, u"\u20ac", "", "\xe2\x82\xac"},  // €: none in 852
      {852, u"\U0001F600", "", "\xf0\x9f\x98\x80"},  // a pair of units, one character, none
      // The US console's: é is there, ő is not (nor its best fit, o).
      {437, u"\u00e9", "\x82", "\xc3\xa9"},
      {437, u"\u00f1", "\xa4", "\xc3\xb1"},  // ñ
      {437, u"\u0151", "", "\xc5\x91"},
      {437, u"\u0170", "", "\xc5\xb0"},
      // A console set to the Windows code page of Central Europe.
      {1250, u"\u0151", "\xf5", "\xc5\x91"},
      {1250, u"\u20ac", "\x80", "\xe2\x82\xac"},
      // A UTF-8 console has no character of one byte beyond ASCII.
      {65001, u"\u0151", "", "\xc5\x91"},
      {65001, u"z", "z", "z"},
      // A double-byte code page: a half-width letter is one byte, a character of two none.
      {932, u"\uff71", "\xb1", "\xef\xbd\xb1"},  // ｱ
      {932, u"\u65e5", "", "\xe6\x97\xa5"},      // 日
  };
  for (const auto& c : cases) {
    const graph::CodePageByte byte_of = [&](uint32_t code, char& byte) {
      return graph::code_page_byte(c.code_page, code, byte);
    };
    // As the shell takes them: a key as it is, text typed as its keys and as an answer's text.
    std::string keys, text;
    uint16_t high = 0;
    for (char16_t unit : c.units) {
      std::string typed_text, typed_keys;
      switch (graph::window_char(static_cast<uint16_t>(unit), high, byte_of, typed_text,
                                 typed_keys)) {
        case graph::Typed::kKey:
          EXPECT_EQ(typed_text, "");
          keys += typed_keys;
          break;
        case graph::Typed::kText:
          keys += typed_keys;
          text += typed_text;
          break;
        case graph::Typed::kNothing:
          EXPECT_EQ(typed_text + typed_keys, "") << "the first half of a pair gives nothing";
          break;
      }
    }
    EXPECT_EQ(keys, c.keys) << "code page " << c.code_page << ", U+" << std::hex
                            << static_cast<unsigned>(c.units[0]);
    EXPECT_EQ(text, c.text) << "code page " << c.code_page << ", U+" << std::hex
                            << static_cast<unsigned>(c.units[0]);
  }
}

// A second half without its first, or a first half another character cuts off: nothing of it.
TEST(Win32Keys, AHalfOfAPairAloneIsNoCharacter) {
  const graph::CodePageByte byte_of = [](uint32_t code, char& byte) {
    return graph::code_page_byte(852, code, byte);
  };
  std::string text, keys;
  uint16_t high = 0;
  EXPECT_EQ(graph::window_char(0xDE00, high, byte_of, text, keys), graph::Typed::kNothing);
  EXPECT_EQ(graph::window_char(0xD83D, high, byte_of, text, keys), graph::Typed::kNothing);
  EXPECT_EQ(graph::window_char(u'a', high, byte_of, text, keys), graph::Typed::kText);
  EXPECT_EQ(keys, "a");
  EXPECT_EQ(graph::window_char(0xDE00, high, byte_of, text, keys), graph::Typed::kNothing)
      << "the first half went with the a";
}

}  // namespace
