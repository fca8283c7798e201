// keys.h - the keys that ReadKey returns, decoded from terminal bytes and from window key events.
//
// A key is one byte. A key without a character is two: 0, then its scan code. Pure: no terminal,
// no window, no threads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace graph {

// Scan codes of the keys without a character.
enum ScanCode : uint8_t {
  kScanCtrlAt = 3,  // Ctrl+@ (a NUL byte) has no character either
  kScanF1 = 59,     // F1..F10 are 59..68
  kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75, kScanRight = 77,
  kScanEnd = 79, kScanDown = 80, kScanPgDn = 81, kScanIns = 82, kScanDel = 83,
  kScanF11 = 133, kScanF12 = 134,
};

// Appends a key without a character: 0, then its scan code.
inline void push_scan_key(uint8_t scan, std::string& out) {
  out.push_back('\0');
  out.push_back(static_cast<char>(scan));
}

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
  // escape timeout): emits what the held-back bytes stand for on their own. A lone ESC is 27;
  // ESC [ and ESC O are 27 and '[' or 'O' (what Alt+[ and Alt+O send); a sequence cut off later
  // than that is dropped; a cut-off UTF-8 character is '?'.
  void flush(std::string& out);

 private:
  enum class State : uint8_t {
    kText,      // between keys
    kEscape,    // ESC
    kCsi,       // ESC [ and maybe parameters and intermediates
    kLinuxF,    // ESC [ [ : the Linux console's F1..F5
    kSs3,       // ESC O and maybe parameters
    kUtf8,      // inside a multi-byte UTF-8 character
  };
  // Ends the sequence that byte does not belong to, as flush would; then byte starts afresh.
  void interrupt(uint8_t byte, std::string& out);
  void finish_csi(uint8_t final, std::string& out);
  void finish_ss3(uint8_t final, std::string& out);

  State state_ = State::kText;
  // Escape sequences are not buffered, only summarised as they go by, so any length is bounded.
  bool has_body_ = false;    // a byte has come after ESC [ or ESC O
  int first_param_ = 0;      // the leading number, capped
  bool past_first_ = false;  // a ';' has ended the leading number
  bool odd_ = false;         // intermediates or private parameters: not a key we know
  // UTF-8: the code point so far, the continuation bytes still to come, and the range the next
  // one must lie in (narrower after E0, ED, F0, F4 to refuse overlong forms and surrogates).
  uint32_t code_ = 0;
  int needed_ = 0;
  uint8_t low_ = 0x80, high_ = 0xBF;
};

// What a key typed into a window or the page does there, where a presenter's remote is used (it
// sends Page Down and Page Up, or the arrows): one press must show one stage, so these are not
// the console's 0 and a scan code there. The terminal's keys keep the console's meaning.
enum class Presenter {
  kNone,        // any other key: the console's meaning
  kOn,          // Page Down, Right, Down: one key wait on (a space), or one stage later
  kBack,        // Page Up, Left, Up: one stage earlier
  kFirst,       // Home: the first stage kept
  kLive,        // End: the live stage
  kFullScreen,  // F11: full screen, or out of it
};

// The presenter's meaning of one key press's keys (as a window or the page gives them).
Presenter presenter_key(std::string_view keys);

// Text as a window or a page hands it over, already typed (UTF-8), as keys: one a character, as
// KeyDecoder gives it (its code when below 256, else '?'). A control character is dropped, since
// it comes as a key of its own; it ends a character it cuts off, which is '?'.
void text_keys(const char* utf8, std::string& out);

}  // namespace graph
