// The key decoder (terminal bytes to keys), the window's and the page's key events, as tables of
// cases.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/page_keys.h"
#include "core/keys.h"
#include "sdl/key_events.h"
#include "sdl/mouse_events.h"

using namespace graph;

namespace {

// A std::string rather than a literal, so the cases can chain it with +. It also keeps the escape
// apart from what follows: written in one literal, "\x1b" before a hex digit such as "A" would be
// read as one longer escape.
const std::string E = "\x1b";

// A key without a character: 0, then its scan code.
std::string k(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

// Function key n, 1..12.
std::string F(int n) {
  // F1 to F10 have consecutive scan codes, so F(3) is kScanF1 + 2; F11 and F12 do not continue
  // that run and have constants of their own. The range is not checked: a larger n would quietly
  // give F12.
  return k(static_cast<uint8_t>(n <= 10 ? kScanF1 + n - 1 : n == 11 ? kScanF11 : kScanF12));
}

// Bytes as a reader can tell them apart: ESC, NUL, other controls and non-ASCII in hex.
std::string show(const std::string& bytes) {
  std::string text;
  // The byte must be unsigned: with a signed char, 0xC3 would be negative, match neither range
  // correctly and reach "%02X" as FFFFFFC3.
  for (unsigned char b : bytes) {
    if (!text.empty()) text += ' ';
    // Every token has its own length: one character if printable, two hex digits, or the three
    // letters ESC. With the spaces between them, two different byte strings therefore never look
    // the same, and the tests can compare shown text instead of raw bytes.
    if (b == 0x1b) {
      text += "ESC";
    } else if (b > 0x20 && b < 0x7f) {
      // A space (0x20) is left to the hex branch and comes out as 20, so it cannot be confused
      // with the separator.
      text += static_cast<char>(b);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X", b);
      text += hex;
    }
  }
  return "[" + text + "]";
}

// Decodes one complete input with a fresh decoder, so nothing is carried over between cases. The
// flush stands for the end of input: it settles what is still open, as in "a" ESC, where only the
// end shows that the ESC was a key by itself.
std::string decode(const std::string& bytes) {
  KeyDecoder decoder;
  std::string keys;
  for (unsigned char b : bytes) decoder.feed(b, keys);
  decoder.flush(keys);
  // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
  // function that returns a string.
  EXPECT_FALSE(decoder.pending()) << "after flush, for " << show(bytes);
  return keys;
}

// The input in two reads split at `at`, each appending to a string of its own, then the flush.
std::string decode_split(const std::string& bytes, size_t at) {
  // One decoder serves both reads and is not flushed between them, so a sequence cut at the split
  // has to survive in its state. `at` must not exceed bytes.size(), or the first loop reads past
  // the input. Separate strings would expose a decoder that relied on finding its earlier output
  // in the string it is given.
  KeyDecoder decoder;
  std::string first, second, last;
  for (size_t i = 0; i < at; ++i) decoder.feed(static_cast<uint8_t>(bytes[i]), first);
  for (size_t i = at; i < bytes.size(); ++i) decoder.feed(static_cast<uint8_t>(bytes[i]), second);
  decoder.flush(last);
  return first + second + last;
}

// Both strings may hold NUL bytes, since a key without a character is 0 and a scan code. A literal
// with a NUL inside therefore needs its length spelled out, as in std::string("a\0b", 3);
// otherwise it would end at the NUL.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string keys;
};

const std::vector<DecodeCase>& decode_cases() {
  // Built once, on first use, and shared by the whole and the split test. Some rows depend on
  // exact values: 4294967297 is 2^32 + 1, which would wrap to 1 in 32 bits and pass for Home, yet
  // must give nothing. Truncated UTF-8 gives one '?' for the whole piece (E2 82), while a
  // malformed one such as the surrogate ED A0 80 gives one for each byte. Literals like "\xac" "b"
  // are split because b is a hex digit.
  static const std::vector<DecodeCase> cases = {
      // Characters, controls included, are themselves.
      {"letters", "Hello", "Hello"},
      {"enter, tab, backspace, delete", "\r\t\b\x7f", "\r\t\b\x7f"},
      {"ctrl letters", "\x01\x1a", "\x01\x1a"},
      // Cursor keys, both the normal and the application forms.
      {"up down right left", E + "[A" + E + "[B" + E + "[C" + E + "[D",
       k(kScanUp) + k(kScanDown) + k(kScanRight) + k(kScanLeft)},
      {"application cursor keys", E + "OA" + E + "OB" + E + "OC" + E + "OD",
       k(kScanUp) + k(kScanDown) + k(kScanRight) + k(kScanLeft)},
      {"home end as letters", E + "[H" + E + "[F" + E + "OH" + E + "OF",
       k(kScanHome) + k(kScanEnd) + k(kScanHome) + k(kScanEnd)},
      {"home end as numbers", E + "[1~" + E + "[7~" + E + "[4~" + E + "[8~",
       k(kScanHome) + k(kScanHome) + k(kScanEnd) + k(kScanEnd)},
      {"insert delete page up down", E + "[2~" + E + "[3~" + E + "[5~" + E + "[6~",
       k(kScanIns) + k(kScanDel) + k(kScanPgUp) + k(kScanPgDn)},
      // Function keys in every form terminals send them.
      {"F1-F4 as SS3", E + "OP" + E + "OQ" + E + "OR" + E + "OS", F(1) + F(2) + F(3) + F(4)},
      {"F1-F4 as numbers", E + "[11~" + E + "[12~" + E + "[13~" + E + "[14~",
       F(1) + F(2) + F(3) + F(4)},
      {"F1-F5 of the Linux console", E + "[[A" + E + "[[B" + E + "[[C" + E + "[[D" + E + "[[E",
       F(1) + F(2) + F(3) + F(4) + F(5)},
      {"F5-F12", E + "[15~" + E + "[17~" + E + "[18~" + E + "[19~" + E + "[20~" + E + "[21~" +
                     E + "[23~" + E + "[24~",
       F(5) + F(6) + F(7) + F(8) + F(9) + F(10) + F(11) + F(12)},
      // Modifiers change nothing: the key is itself.
      {"ctrl up", E + "[1;5A", k(kScanUp)},
      {"alt left", E + "[1;3D", k(kScanLeft)},
      {"shift page up", E + "[5;2~", k(kScanPgUp)},
      {"shift F1", E + "[1;2P", F(1)},
      {"ctrl F5", E + "[15;5~", F(5)},
      {"modified SS3 F1", E + "O2P", F(1)},
      // A lone ESC, anywhere.
      {"esc at the end", "a" + E, "a\x1b"},
      {"esc before a character", E + "x", "\x1bx"},
      {"esc esc", E + E, "\x1b\x1b"},
      {"esc before a sequence", E + E + "[A", "\x1b" + k(kScanUp)},
      {"esc before utf-8", E + "\xc3\xa9", "\x1b\xe9"},
      {"esc before nul", E + std::string(1, '\0'), "\x1b" + k(kScanCtrlAt)},
      // Cut off by the end of input: ESC [ and ESC O are Alt+[ and Alt+O; longer ones are dropped.
      {"esc [ at the end", "a" + E + "[", "a\x1b["},
      {"esc O at the end", E + "O", "\x1bO"},
      {"parameters at the end", E + "[1;5", ""},
      {"linux prefix at the end", E + "[[", ""},
      // Cut off by a byte that cannot continue it: as at the end, then the byte counts.
      {"esc [ then a sequence", E + "[" + E + "[A", "\x1b[" + k(kScanUp)},
      {"parameters then a sequence", E + "[1" + E + "[B", k(kScanDown)},
      {"parameters then enter", E + "[1;5\r", "\r"},
      {"esc [ then utf-8", E + "[\xc3\xa9", "\x1b[\xe9"},
      {"linux prefix then a character", E + "[[\x7f", "\x7f"},
      // Unknown sequences vanish whole, and what follows is untouched.
      {"shift tab", E + "[Zq", "q"},
      {"unused numbers", E + "[16~" + E + "[99~" + E + "[0~" + E + "[~a", "a"},
      {"device attributes reply", E + "[?1;2cb", "b"},
      {"mouse report", E + "[<0;10;20Mc", "c"},
      {"intermediate byte", E + "[2 qd", "d"},
      {"unknown SS3", E + "Oxe", "e"},
      {"unknown linux key", E + "[[Zf", "f"},
      {"unknown letter with modifiers", E + "[1;5Xg", "g"},
      {"a long sequence", E + "[" + std::string(300, '1') + "~h", "h"},
      {"a number past 32 bits", E + "[4294967297~i", "i"},
      // UTF-8: one character is one key.
      {"2-byte character below 256", "\xc3\xa9\xc2\xa0", "\xe9\xa0"},
      {"lowest 2-byte character", "\xc2\x80", "\x80"},
      {"3-byte character", "\xe2\x82\xac!", "?!"},
      {"4-byte character", "\xf0\x9f\x98\x80!", "?!"},
      {"mixed text", "a\xc3\xa9\xe2\x82\xac" "b", "a\xe9?b"},
      // Invalid: '?' per bad sequence, and a byte that could start something is not swallowed.
      {"bytes that never occur", "\xff\xfe\xc0\xc1\xf5", "?????"},
      {"stray continuation", "\x80\xbf" "a", "??a"},
      {"overlong 2-byte", "\xc0\xaf", "??"},
      {"overlong 3-byte", "\xe0\x80\xaf", "???"},
      {"surrogate", "\xed\xa0\x80", "???"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "????"},
      {"truncated at the end", "\xe2\x82", "?"},
      {"truncated by a character", "\xe2\x82" "a", "?a"},
      {"truncated by a new character", "\xc3\xc3\xa9", "?\xe9"},
      {"truncated by a sequence", "\xf0\x9f" + E + "[A", "?" + k(kScanUp)},
      {"truncated by esc at the end", "\xc3" + E, "?\x1b"},
      // NUL is Ctrl+@, a key without a character.
      {"nul", std::string(1, '\0'), k(kScanCtrlAt)},
      {"nul between letters", std::string("a\0b", 3), "a" + k(kScanCtrlAt) + "b"},
      {"nul inside utf-8", std::string("\xc3\0", 2), "?" + k(kScanCtrlAt)},
  };
  return cases;
}

TEST(KeyDecoder, DecodesEachSequenceFedWhole) {
  for (const auto& c : decode_cases()) {
    EXPECT_EQ(show(decode(c.bytes)), show(c.keys)) << c.name << ": " << show(c.bytes);
  }
}

TEST(KeyDecoder, DecodesTheSameWhereverTheInputIsSplit) {
  for (const auto& c : decode_cases()) {
    // Both ends are included: at 0 the first read is empty, and at bytes.size() the second is,
    // which must change nothing either.
    for (size_t at = 0; at <= c.bytes.size(); ++at) {
      EXPECT_EQ(show(decode_split(c.bytes, at)), show(c.keys))
          << c.name << ": " << show(c.bytes) << " split after " << at << " bytes";
    }
  }
}

// A single decoder runs through all the steps, so each step continues where the previous one
// stopped and their order matters. pending() must be true exactly while more bytes could still
// complete something.
TEST(KeyDecoder, PendingWhileASequenceOrCharacterIsIncomplete) {
  struct Step {
    std::string bytes;
    bool pending;
  };
  // Traced: ESC, "[", "1;5" stay open until "A" makes them Up; E2 and 82 wait for AC, which
  // completes one character above 255 and gives '?'; ESC followed by "x" is settled at once as two
  // keys; ESC "[[" waits for "A" and becomes F1.
  const Step steps[] = {{"a", false}, {E, true},          {"[", true},  {"1;5", true},
                        {"A", false}, {"\xe2", true},      {"\x82", true}, {"\xac", false},
                        {E + "x", false}, {E + "[[", true}, {"A", false}};
  KeyDecoder decoder;
  std::string keys;
  std::string fed;
  for (const auto& step : steps) {
    for (unsigned char b : step.bytes) decoder.feed(b, keys);
    fed += step.bytes;
    EXPECT_EQ(decoder.pending(), step.pending) << "after " << show(fed);
  }
  // No flush comes before this, so every key must have been delivered by the byte that completed
  // it.
  EXPECT_EQ(show(keys), show("a" + k(kScanUp) + "?\x1bx" + F(1)));
}

// Whatever arrives, every 0 is followed by a scan code that names a key, and the split into
// reads changes nothing. The input leans on the bytes that sequences are made of.
TEST(KeyDecoder, AnyInputGivesWellFormedKeys) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL and what follows it in the string. ESC and "[" each appear three
  // times, and ";" and "~" twice, which makes them likelier to be drawn, so random inputs form
  // real sequences more often.
  const std::string alphabet =
      E + E + E + "[[[O;;12345678~~ABCDEFHPQRSZ?<a\r\0\x80\xbf\xc3\xe2\xf0\xff"s;
  // The second bytes allowed after a 0. The casts on F11 and F12 let a code above 127 stand in a
  // list of char, where it would otherwise be an error as a narrowing conversion if char is
  // signed.
  const std::string scans = {kScanCtrlAt, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68,
                             kScanHome, kScanUp, kScanPgUp, kScanLeft, kScanRight, kScanEnd,
                             kScanDown, kScanPgDn, kScanIns, kScanDel,
                             static_cast<char>(kScanF11), static_cast<char>(kScanF12)};
  // The seed is fixed and the numbers are reduced with % instead of a library distribution. The
  // standard fixes this generator's output, so a failing input comes back on the next run.
  std::mt19937 random(20240611);
  for (int run = 0; run < 2000; ++run) {
    std::string bytes;
    // Lengths run from 0 to 23, so empty input is tried too.
    size_t length = random() % 24;
    for (size_t i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
    std::string keys = decode(bytes);
    for (size_t i = 0; i < keys.size(); ++i) {
      // Any byte other than 0 is a complete key by itself; a 0 only opens a pair.
      if (keys[i] != '\0') continue;
      // A 0 in last place would be half a key. This is asserted first, so that the next check has
      // a scan code to look at.
      ASSERT_LT(i + 1, keys.size()) << show(bytes) << " gave " << show(keys);
      ASSERT_NE(scans.find(keys[i + 1]), std::string::npos)
          << show(bytes) << " gave " << show(keys);
      // Steps over the scan code, so that the second byte of a pair is not judged as a key of its
      // own.
      ++i;
    }
    // The + 1 allows a split after the last byte and also keeps the divisor from being 0 when the
    // input is empty.
    size_t at = random() % (bytes.size() + 1);
    ASSERT_EQ(show(decode_split(bytes, at)), show(keys)) << show(bytes) << " split after " << at;
  }
}

// The scancode is the key's position and the keycode what the layout puts there. They are passed
// separately so that a case can make them disagree, as the one with position Y and letter z does.
SDL_Keysym keysym(SDL_Scancode code, SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.scancode = code;
  key.sym = sym;
  key.mod = mod;
  return key;
}

// A key press can reach the window twice, as a key-down and as text. An empty result here means
// that the key either arrives as text or gives nothing at all; returning a character in both
// places would double it.
TEST(WindowKeys, KeyDownGivesOnlyWhatTextInputCannot) {
  struct Case {
    const char* name;
    SDL_Keysym key;
    std::string keys;
  };
  const uint16_t num = KMOD_NUM;
  // Ctrl with a letter gives the letter's place in the alphabet: a is 1, z is 26 (0x1A), taken
  // from the layout's letter. Ctrl with Alt counts as AltGr, which types characters, so it gives
  // nothing here. The keypad rows come in pairs that differ only in the Num Lock bit.
  const Case cases[] = {
      {"enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), "\r"},
      {"keypad enter", keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, num), "\r"},
      {"escape", keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), "\x1b"},
      {"backspace", keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), "\b"},
      {"tab", keysym(SDL_SCANCODE_TAB, SDLK_TAB), "\t"},
      {"left ctrl a", keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), "\x01"},
      {"right ctrl z", keysym(SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL), "\x1a"},
      {"ctrl shift c", keysym(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL | KMOD_LSHIFT), "\x03"},
      {"ctrl by layout, not position", keysym(SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL), "\x1a"},
      {"ctrl alt is altgr", keysym(SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_LALT), ""},
      {"ctrl digit", keysym(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL), ""},
      {"plain letter comes as text", keysym(SDL_SCANCODE_A, SDLK_a), ""},
      {"shift letter comes as text", keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), ""},
      {"shift alone", keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), ""},
      {"ctrl alone", keysym(SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL), ""},
      {"alt alone", keysym(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), ""},
      {"caps lock", keysym(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK), ""},
      {"num lock", keysym(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR), ""},
      {"scroll lock", keysym(SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK), ""},
      {"up", keysym(SDL_SCANCODE_UP, SDLK_UP), k(kScanUp)},
      {"down", keysym(SDL_SCANCODE_DOWN, SDLK_DOWN), k(kScanDown)},
      {"left", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT), k(kScanLeft)},
      {"ctrl right", keysym(SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL), k(kScanRight)},
      {"home", keysym(SDL_SCANCODE_HOME, SDLK_HOME), k(kScanHome)},
      {"end", keysym(SDL_SCANCODE_END, SDLK_END), k(kScanEnd)},
      {"page up", keysym(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), k(kScanPgUp)},
      {"page down", keysym(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), k(kScanPgDn)},
      {"insert", keysym(SDL_SCANCODE_INSERT, SDLK_INSERT), k(kScanIns)},
      {"delete", keysym(SDL_SCANCODE_DELETE, SDLK_DELETE), k(kScanDel)},
      {"F1", keysym(SDL_SCANCODE_F1, SDLK_F1), F(1)},
      {"F10", keysym(SDL_SCANCODE_F10, SDLK_F10), F(10)},
      {"F11", keysym(SDL_SCANCODE_F11, SDLK_F11), F(11)},
      {"F12", keysym(SDL_SCANCODE_F12, SDLK_F12), F(12)},
      {"F13 has no code", keysym(SDL_SCANCODE_F13, SDLK_F13), ""},
      // The keypad: digits (as text) with Num Lock on, the keys without a character with it off.
      {"keypad 8 num lock on", keysym(SDL_SCANCODE_KP_8, SDLK_KP_8, num), ""},
      {"keypad 8 num lock off", keysym(SDL_SCANCODE_KP_8, SDLK_KP_8), k(kScanUp)},
      {"keypad 7 num lock off", keysym(SDL_SCANCODE_KP_7, SDLK_KP_7), k(kScanHome)},
      {"keypad 3 num lock off", keysym(SDL_SCANCODE_KP_3, SDLK_KP_3), k(kScanPgDn)},
      {"keypad 0 num lock off", keysym(SDL_SCANCODE_KP_0, SDLK_KP_0), k(kScanIns)},
      {"keypad . num lock off", keysym(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), k(kScanDel)},
      {"keypad 5 num lock off", keysym(SDL_SCANCODE_KP_5, SDLK_KP_5), ""},
  };
  for (const auto& c : cases) {
    std::string keys = "x";  // appends, never replaces
    window_key_down(c.key, keys);
    EXPECT_EQ(show(keys), show("x" + c.keys)) << c.name;
  }
}

// window_look_steps answers separately from window_key_down: for Ctrl+Right this one gives 1,
// while the table above still expects the Right key from the other. Whoever handles the event has
// to ask both and decide which answer counts.
TEST(WindowKeys, CtrlAndTheSideArrowsLookBackAndForth) {
  const struct {
    const char* name;
    SDL_Keysym key;
    // -1 looks back, 1 looks forward, and 0 means the key is not a look command. Keypad 4 and 6
    // count as arrows only with Num Lock off.
    int steps;
  } cases[] = {
      {"ctrl left", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL), -1},
      {"right ctrl left", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_RCTRL), -1},
      {"ctrl right", keysym(SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL), 1},
      {"ctrl shift left", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL | KMOD_LSHIFT), -1},
      {"ctrl keypad 4 num lock off", keysym(SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_LCTRL), -1},
      {"ctrl keypad 6 num lock off", keysym(SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_LCTRL), 1},
      {"ctrl keypad 4 num lock on", keysym(SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_LCTRL | KMOD_NUM), 0},
      {"left alone", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT), 0},
      {"right alone", keysym(SDL_SCANCODE_RIGHT, SDLK_RIGHT), 0},
      {"alt left", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LALT), 0},
      {"ctrl alt left is altgr's", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL | KMOD_LALT), 0},
      {"ctrl up", keysym(SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL), 0},
      {"ctrl a", keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(window_look_steps(c.key), c.steps) << c.name;
}

TEST(WindowKeys, TextGivesOneKeyPerCharacter) {
  struct Case {
    const char* text;
    std::string keys;
  };
  // Codes below 256 become one byte: C3 A9 is 3 * 64 + 41 = 233, or E9. C5 91 is 337, too large
  // for a byte, so it becomes '?'. Control characters are dropped one by one and no sequences are
  // decoded here, so from ESC "[A" the "[A" remains as plain text.
  const Case cases[] = {
      {"a", "a"},
      {"Ab1 ", "Ab1 "},
      {"\xc3\xa9", "\xe9"},              // é
      {"\xc3\xbf", "\xff"},              // ÿ, the last code below 256
      {"\xc5\x91", "?"},                 // ő
      {"\xe2\x82\xac", "?"},             // €
      {"\xf0\x9f\x98\x80", "?"},         // an emoji
      {"a\xc3\xa9\xe2\x82\xac" "b", "a\xe9?b"},
      {"\xc3", "?"},                     // cut off
      {"\xff" "a", "?a"},
      {"a\tb\x1b[A", "ab[A"},            // controls come as key-downs, not twice
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string keys = "x";
    text_keys(c.text, keys);
    EXPECT_EQ(show(keys), show("x" + c.keys)) << show(c.text);
  }
}

TEST(PageKeys, KeyNamesGiveWhatTheWindowsKeysGive) {
  // keys is a std::string because the expected scan-code pairs contain a 0; the name itself is an
  // ordinary C string.
  struct Case {
    const char* key;  // KeyboardEvent.key
    std::string keys;
  };
  // A name of one character is that character, so "F" types F, while "F1" to "F12" are function
  // keys and "F0" and "F13" give nothing. Single control characters such as "\x01" are ignored:
  // Enter, Tab and the like arrive by name.
  const Case cases[] = {
      {"a", "a"}, {"A", "A"}, {" ", " "}, {"1", "1"}, {"~", "~"},
      {"\xc3\xa9", "\xe9"},                  // é
      {"\xc5\x91", "?"},                     // ő
      {"\xe2\x82\xac", "?"},                 // €
      {"Enter", "\r"}, {"Escape", E}, {"Esc", E}, {"Backspace", "\b"}, {"Tab", "\t"},
      {"ArrowUp", k(kScanUp)}, {"ArrowDown", k(kScanDown)}, {"ArrowLeft", k(kScanLeft)},
      {"ArrowRight", k(kScanRight)}, {"Home", k(kScanHome)}, {"End", k(kScanEnd)},
      {"PageUp", k(kScanPgUp)}, {"PageDown", k(kScanPgDn)}, {"Insert", k(kScanIns)},
      {"Delete", k(kScanDel)},
      {"F1", F(1)}, {"F9", F(9)}, {"F10", F(10)}, {"F11", F(11)}, {"F12", F(12)},
      // Modifiers alone, keys the browser keeps, composing and unknown names: nothing.
      {"Shift", ""}, {"Control", ""}, {"Alt", ""}, {"AltGraph", ""}, {"Meta", ""},
      {"CapsLock", ""}, {"NumLock", ""}, {"ScrollLock", ""}, {"Dead", ""}, {"Process", ""},
      {"Unidentified", ""}, {"F13", ""}, {"F0", ""}, {"F", "F"}, {"", ""},
      {"\x7f", ""}, {"\x01", ""},
  };
  for (const auto& c : cases) {
    std::string keys = "x";
    page_key_down(c.key, keys);
    EXPECT_EQ(show(keys), show("x" + c.keys)) << show(c.key);
  }
}

// The mouse moves the window's view and nothing else; keys never do.
TEST(WindowView, TheWheelAndTheSideButtonsMoveItKeysAndOtherButtonsDoNot) {
  // SDL reports a turn away from the user as positive y, and the view counts looking back as
  // negative, so the sign is reversed. With the flipped direction SDL has already inverted y, and
  // it must be turned back: -1 flipped is the same movement as 1 normal.
  auto wheel = [](int y, bool flipped) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
  };
  // Presses are the default and one case passes the release instead. It must give 0, or a single
  // click would move the view twice.
  auto button = [](Uint8 which, Uint32 type = SDL_MOUSEBUTTONDOWN) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    return e;
  };
  // Only the type and the keycode are filled in, enough to show that even Page Up leaves the view
  // alone.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_PAGEUP;
  struct Case {
    const char* what;
    SDL_Event event;
    int steps;
  };
  // Steps keep the size of the turn, so three notches up give -3 and not -1. A sideways turn has y
  // = 0 and moves nothing.
  const Case cases[] = {
      {"wheel up", wheel(1, false), -1},
      {"wheel down", wheel(-1, false), 1},
      {"wheel up three notches", wheel(3, false), -3},
      {"wheel up, flipped by the system", wheel(-1, true), -1},
      {"back button", button(SDL_BUTTON_X1), -1},
      {"forward button", button(SDL_BUTTON_X2), 1},
      {"back button released", button(SDL_BUTTON_X1, SDL_MOUSEBUTTONUP), 0},
      {"left button", button(SDL_BUTTON_LEFT), 0},
      {"sideways wheel", wheel(0, false), 0},
      {"Page Up", key, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(view_steps(c.event), c.steps) << c.what;
}

}  // namespace
