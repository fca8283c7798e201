// keys.cpp - virtual keys and typed characters to keys.
#include "win32/keys.h"

#include "core/keys.h"

namespace graph {
namespace {

// Windows' virtual-key codes of the keys without a character (winuser.h's VK_ values). The
// keypad's second meaning, while Num Lock is off, arrives as these same codes.
enum : unsigned {
  kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26,
  kVkRight = 0x27, kVkDown = 0x28, kVkInsert = 0x2D, kVkDelete = 0x2E, kVkF1 = 0x70,
  kVkF10 = 0x79, kVkF11 = 0x7A, kVkF12 = 0x7B, kVkL = 0x4C,
};

uint8_t scan_of_vk(unsigned vk) {
  switch (vk) {
    case kVkUp: return kScanUp;
    case kVkDown: return kScanDown;
    case kVkLeft: return kScanLeft;
    case kVkRight: return kScanRight;
    case kVkHome: return kScanHome;
    case kVkEnd: return kScanEnd;
    case kVkPrior: return kScanPgUp;
    case kVkNext: return kScanPgDn;
    case kVkInsert: return kScanIns;
    case kVkDelete: return kScanDel;
    case kVkF11: return kScanF11;
    case kVkF12: return kScanF12;
    default:
      if (vk >= kVkF1 && vk <= kVkF10) return static_cast<uint8_t>(kScanF1 + (vk - kVkF1));
      return 0;
  }
}

}  // namespace

int window_key_down(unsigned vk, bool ctrl, std::string& out) {
  if (ctrl && vk == kVkLeft) return -1;
  if (ctrl && vk == kVkRight) return 1;
  if (uint8_t scan = scan_of_vk(vk)) push_scan_key(scan, out);
  return 0;
}

bool window_labels_key(unsigned vk, bool ctrl) { return ctrl && vk == kVkL; }

Typed window_char(uint16_t unit, uint16_t& high, const CodePageByte& byte_of, std::string& text,
                  std::string& keys) {
  text.clear();
  keys.clear();
  if (unit < 0x20 || unit == 0x7F) {
    high = 0;
    keys.push_back(static_cast<char>(unit));
    return Typed::kKey;
  }
  if (unit >= 0xD800 && unit < 0xDC00) {
    high = unit;
    return Typed::kNothing;
  }
  uint32_t code = unit;
  if (unit >= 0xDC00 && unit < 0xE000) {
    if (!high) return Typed::kNothing;  // a second half without its first
    code = 0x10000 + ((uint32_t{high} - 0xD800) << 10) + (unit - 0xDC00);
  }
  high = 0;
  // ASCII is itself in every console's code page.
  char byte = 0;
  if (code < 0x80) {
    keys.push_back(static_cast<char>(code));
  } else if (byte_of(code, byte)) {
    keys.push_back(byte);
  }
  // UTF-8, as the shell reads text typed.
  if (code < 0x80) {
    text.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (code >> 6)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | (code >> 12)));
    text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xF0 | (code >> 18)));
    text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  return Typed::kText;
}

}  // namespace graph
