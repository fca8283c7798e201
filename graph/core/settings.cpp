// settings.cpp - the layer's settings from the environment, and how a message shows a value.
#include "settings.h"

#include <cstdlib>
#include <cstring>

namespace graph {
namespace {

// Reads a side of 1..32767 from plain digits at *p, advancing p past them.
bool parse_side(const char*& p, int& side) {
  long value = 0;
  const char* start = p;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p - '0');
    if (value > 32767) return false;  // also keeps the number from growing without bound
    ++p;
  }
  side = static_cast<int>(value);
  return p != start && value >= 1;
}

}  // namespace

std::string printable(const char* value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char* p = value; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += *p;
    }
  }
  return out;
}

bool parse_surface_size(const char* text, int& width, int& height) {
  const char* p = text;
  int w = 0, h = 0;
  if (!parse_side(p, w) || (*p != 'x' && *p != 'X')) return false;
  ++p;
  if (!parse_side(p, h) || *p != '\0') return false;
  width = w;
  height = h;
  return true;
}

Settings read_settings() {
  Settings s;
  if (const char* headless = std::getenv("CSZUMRA_HEADLESS")) {
    if (std::strcmp(headless, "1") == 0) {
      s.headless = true;
    } else if (std::strcmp(headless, "0") != 0 && headless[0] != '\0') {
      s.surface_error = "CSZUMRA_HEADLESS must be 1 (no window) or 0 (a window)";
    }
  }
  if (const char* size = std::getenv("CSZUMRA_SURFACE"); size && s.surface_error.empty()) {
    if (!parse_surface_size(size, s.width, s.height)) {
      s.surface_error =
          "CSZUMRA_SURFACE must be WIDTHxHEIGHT, each side 1 to 32767 (for example 640x480), not " +
          quoted(printable(size));
    }
  }
  if (const char* trace = std::getenv("CSZUMRA_TRACE")) s.trace = trace;
  if (const char* snapshots = std::getenv("CSZUMRA_SNAPSHOTS")) s.snapshots = snapshots;
  return s;
}

std::string quoted(const std::string& path) {
  constexpr size_t kEnd = 60;  // characters kept at each end of a long path
  if (path.size() <= 3 * kEnd) return "\"" + path + "\"";
  // Cut between characters, not inside one: UTF-8 continuation bytes are 10xxxxxx.
  auto is_inside = [&](size_t i) { return (static_cast<unsigned char>(path[i]) & 0xC0) == 0x80; };
  size_t head = kEnd, tail = path.size() - kEnd;
  while (head > 0 && is_inside(head)) --head;
  while (tail < path.size() && is_inside(tail)) ++tail;
  return "\"" + path.substr(0, head) + "..." + path.substr(tail) + "\" (" +
         std::to_string(path.size()) + " characters)";
}

}  // namespace graph
