// fuzz_keys.cpp - any bytes into the terminal key decoder.
//
// Checks that whatever a terminal or a pipe sends decodes into well-formed keys (a character, or
// 0 and a scan code ReadKey knows), that the way the bytes were split into reads changes nothing,
// and that a decoder with nothing pending carries no state over. The first input byte seeds the
// split points; the rest is what the terminal sent.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/keys.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_keys: %s\n", what);
  for (unsigned char c : detail) std::fprintf(stderr, " %02x", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

bool known_scan(uint8_t s) {
  return s == 3 || (s >= 59 && s <= 68) || s == 71 || s == 72 || s == 73 || s == 75 || s == 77 ||
         (s >= 79 && s <= 83) || s == 133 || s == 134;
}

// Every key is one byte, and a 0 always comes with a scan code after it.
void check_keys(const std::string& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != '\0') continue;
    if (i + 1 == keys.size()) fail("a 0 with no scan code after it", keys);
    if (!known_scan(static_cast<uint8_t>(keys[i + 1]))) fail("an unknown scan code", keys);
    ++i;
  }
}

std::string decode(const uint8_t* data, size_t size, bool flush) {
  graph::KeyDecoder decoder;
  std::string keys;
  for (size_t i = 0; i < size; ++i) decoder.feed(data[i], keys);
  if (flush) decoder.flush(keys);
  if (flush && decoder.pending()) fail("still pending after flush", keys);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint32_t seed = data[0];
  const uint8_t* bytes = data + 1;
  const size_t n = size - 1;

  const std::string whole = decode(bytes, n, true);
  check_keys(whole);
  // The worst a byte can do is a NUL (two bytes of key), or an ESC [ given back as it came.
  if (whole.size() > 2 * n) fail("more than two bytes of keys per byte of input", whole);

  // Plain text without NUL, ESC or bytes above ASCII is its own keys.
  bool plain = true;
  for (size_t i = 0; i < n; ++i) {
    plain = plain && bytes[i] != 0 && bytes[i] != 0x1B && bytes[i] < 0x80;
  }
  if (plain && whole != std::string(bytes, bytes + n)) {
    fail("plain text did not decode as itself", whole);
  }

  // The same bytes in reads of 0..7 bytes, flushed only at the end, decode as the whole.
  graph::KeyDecoder split;
  std::string keys;
  size_t at = 0;
  while (at < n) {
    seed = seed * 1103515245u + 12345u;
    const size_t end = std::min(n, at + ((seed >> 16) & 7u));
    for (; at < end; ++at) split.feed(bytes[at], keys);
    if (whole.compare(0, keys.size(), keys) != 0) fail("a split read gave other keys so far", keys);
    if (!split.pending()) {
      // Nothing held back: what is left decodes the same on a fresh decoder.
      if (keys + decode(bytes + at, n - at, true) != whole) fail("state outlived a key", keys);
    } else {
      // Silence here (the escape timeout) still gives well-formed keys, and nothing pending.
      graph::KeyDecoder timed_out = split;
      std::string flushed = keys;
      timed_out.flush(flushed);
      if (timed_out.pending()) fail("still pending after flush", flushed);
      check_keys(flushed);
    }
  }
  split.flush(keys);
  if (keys != whole) fail("split reads decoded otherwise than the whole", keys);
  return 0;
}
