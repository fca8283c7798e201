// keys.cpp - the terminal byte decoder: escape sequences, UTF-8 and the lone ESC; the presenter's
// keys.
//
// Bytes are taken one at a time and nothing about how they were split into reads matters, so a
// sequence that a pipe delivers in pieces decodes as if it came whole. Does no I/O and keeps no
// clock: the caller decides when silence means a lone ESC, by calling flush.
#include "keys.h"

#include <algorithm>

namespace graph {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr int kParamCap = 10000;  // larger leading numbers name no key; keeps the sum bounded

// The letter that ends ESC [ … or ESC O … for the cursor keys and F1..F4; 0 if none.
uint8_t letter_key(uint8_t final) {
  switch (final) {
    case 'A': return kScanUp;
    case 'B': return kScanDown;
    case 'C': return kScanRight;
    case 'D': return kScanLeft;
    case 'H': return kScanHome;
    case 'F': return kScanEnd;
    case 'P': case 'Q': case 'R': case 'S': return static_cast<uint8_t>(kScanF1 + (final - 'P'));
    default: return 0;
  }
}

// The number of ESC [ number ~; 0 if none.
uint8_t tilde_key(int number) {
  switch (number) {
    case 1: case 7: return kScanHome;
    case 4: case 8: return kScanEnd;
    case 2: return kScanIns;
    case 3: return kScanDel;
    case 5: return kScanPgUp;
    case 6: return kScanPgDn;
    case 11: case 12: case 13: case 14: case 15:
      return static_cast<uint8_t>(kScanF1 + (number - 11));
    case 17: case 18: case 19: case 20: case 21:  // 16 was never used: F5 and F6 are a gap apart
      return static_cast<uint8_t>(kScanF1 + 5 + (number - 17));
    case 23: return kScanF11;
    case 24: return kScanF12;
    default: return 0;
  }
}

bool is_param(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool is_intermediate(uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool is_final(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

}  // namespace

Presenter presenter_key(std::string_view keys) {
  if (keys.size() != 2 || keys[0] != '\0') return Presenter::kNone;
  switch (static_cast<uint8_t>(keys[1])) {
    case kScanPgDn: case kScanRight: case kScanDown: return Presenter::kOn;
    case kScanPgUp: case kScanLeft: case kScanUp: return Presenter::kBack;
    case kScanHome: return Presenter::kFirst;
    case kScanEnd: return Presenter::kLive;
    case kScanF11: return Presenter::kFullScreen;
    default: return Presenter::kNone;
  }
}

bool KeyDecoder::pending() const { return state_ != State::kText; }

void KeyDecoder::feed(uint8_t byte, std::string& out) {
  switch (state_) {
    case State::kText:
      if (byte == 0) {
        push_scan_key(kScanCtrlAt, out);
      } else if (byte == kEsc) {
        state_ = State::kEscape;
      } else if (byte < 0x80) {
        out.push_back(static_cast<char>(byte));
      } else if (byte >= 0xC2 && byte <= 0xF4) {
        state_ = State::kUtf8;
        low_ = 0x80;
        high_ = 0xBF;
        if (byte < 0xE0) {
          needed_ = 1;
          code_ = byte & 0x1Fu;
        } else if (byte < 0xF0) {
          needed_ = 2;
          code_ = byte & 0x0Fu;
          if (byte == 0xE0) low_ = 0xA0;   // shorter forms of U+0000..U+07FF
          if (byte == 0xED) high_ = 0x9F;  // the surrogates U+D800..U+DFFF
        } else {
          needed_ = 3;
          code_ = byte & 0x07u;
          if (byte == 0xF0) low_ = 0x90;   // shorter forms of U+0000..U+FFFF
          if (byte == 0xF4) high_ = 0x8F;  // beyond U+10FFFF
        }
      } else {
        out.push_back('?');  // a stray continuation byte, or one that never leads
      }
      return;

    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::kCsi : State::kSs3;
        has_body_ = false;
        first_param_ = 0;
        past_first_ = false;
        odd_ = false;
      } else {
        interrupt(byte, out);  // ESC then an ordinary key (how Alt+key arrives)
      }
      return;

    case State::kCsi:
      if (!has_body_ && byte == '[') {
        state_ = State::kLinuxF;
        return;
      }
      [[fallthrough]];
    case State::kSs3:
      if (is_final(byte)) {
        if (state_ == State::kCsi) {
          finish_csi(byte, out);
        } else {
          finish_ss3(byte, out);
        }
        state_ = State::kText;
      } else if (is_param(byte) || is_intermediate(byte)) {
        has_body_ = true;
        if (byte >= '0' && byte <= '9' && !past_first_) {
          first_param_ = std::min(first_param_ * 10 + (byte - '0'), kParamCap);
        } else if (byte == ';') {
          past_first_ = true;  // what follows is the modifier, which does not change the key
        } else if (!(byte >= '0' && byte <= '9')) {
          odd_ = true;
        }
      } else {
        interrupt(byte, out);
      }
      return;

    case State::kLinuxF:
      if (is_final(byte)) {
        if (byte >= 'A' && byte <= 'E') {
          push_scan_key(static_cast<uint8_t>(kScanF1 + (byte - 'A')), out);
        }
        state_ = State::kText;
      } else {
        interrupt(byte, out);
      }
      return;

    case State::kUtf8:
      if (byte < low_ || byte > high_) {
        interrupt(byte, out);  // '?' for what came so far; this byte may start something valid
        return;
      }
      code_ = (code_ << 6) | (byte & 0x3Fu);
      low_ = 0x80;
      high_ = 0xBF;
      if (--needed_ == 0) {
        out.push_back(code_ < 256 ? static_cast<char>(code_) : '?');
        state_ = State::kText;
      }
      return;
  }
}

void KeyDecoder::interrupt(uint8_t byte, std::string& out) {
  flush(out);
  feed(byte, out);
}

void KeyDecoder::finish_csi(uint8_t final, std::string& out) {
  if (odd_) return;
  uint8_t scan = final == '~' ? tilde_key(first_param_) : letter_key(final);
  if (scan) push_scan_key(scan, out);
}

void KeyDecoder::finish_ss3(uint8_t final, std::string& out) {
  if (odd_) return;
  if (uint8_t scan = letter_key(final)) push_scan_key(scan, out);
}

void KeyDecoder::flush(std::string& out) {
  switch (state_) {
    case State::kText:
      break;
    case State::kEscape:
      out.push_back(static_cast<char>(kEsc));
      break;
    case State::kCsi:
    case State::kSs3:
      // ESC [ or ESC O and nothing more is what Alt+[ or Alt+Shift+O sends; a sequence cut off
      // after its parameters began is line noise and is dropped.
      if (!has_body_) {
        out.push_back(static_cast<char>(kEsc));
        out.push_back(state_ == State::kCsi ? '[' : 'O');
      }
      break;
    case State::kLinuxF:
      break;
    case State::kUtf8:
      out.push_back('?');
      break;
  }
  state_ = State::kText;
}

void text_keys(const char* utf8, std::string& out) {
  KeyDecoder decoder;
  for (const char* p = utf8; *p; ++p) {
    auto byte = static_cast<uint8_t>(*p);
    if (byte < 0x20 || byte == 0x7F) {
      decoder.flush(out);
    } else {
      decoder.feed(byte, out);
    }
  }
  decoder.flush(out);
}

}  // namespace graph
