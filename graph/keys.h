// keys.h - the keys that ReadKey returns, decoded from terminal bytes and from window key events.
//
// A key is one byte. A key without a character is two: 0, then its scan code. Pure: no terminal,
// no window, no threads.
#pragma once

#include <cstdint>
#include <string>

namespace graph {

// Scan codes of the keys without a character.
enum ScanCode : uint8_t {
  kScanCtrlAt = 3,  // Ctrl+@ (a NUL byte) has no character either
  kScanF1 = 59,     // F1..F10 are 59..68
  kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75, kScanRight = 77,
  kScanEnd = 79, kScanDown = 80, kScanPgDn = 81, kScanIns = 82, kScanDel = 83,
  kScanF11 = 133, kScanF12 = 134,
};

// Turns the bytes a terminal (or a pipe) sends into keys: a character is itself; ESC [ and ESC O
// sequences give 0 and a scan code, unknown ones are swallowed whole; one UTF-8 character is one
// key (its code when below 256, else '?'); a lone ESC is 27 once it is known to be alone.
class KeyDecoder {
 public:
  // Feeds one byte; appends the keys it completes to out.
  void feed(uint8_t byte, std::string& out);
  // True while bytes are held back waiting for the rest of a sequence or character.
  bool pending() const;
  // Nothing more is coming for now (end of input, or a terminal that stayed silent for the
  // escape timeout): emits what the held-back bytes stand for on their own.
  void flush(std::string& out);

 private:
  // filled in by keys.cpp
};

}  // namespace graph
