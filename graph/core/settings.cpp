// settings.cpp - the layer's settings from the options and the environment, and how a message
// shows a value.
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

const std::vector<Option>& layer_options() {
  static const std::vector<Option> options = {
      {"--surface", "CSZUMRA_SURFACE", "WxH"},
      {"--trace", "CSZUMRA_TRACE", "FILE"},
      {"--snapshots", "CSZUMRA_SNAPSHOTS", "FOLDER"},
  };
  return options;
}

Settings read_settings(const Source& source) {
  Settings s;
  if (std::optional<Setting> headless = source.get("CSZUMRA_HEADLESS")) {
    if (headless->value == "1") {
      s.headless = true;
    } else if (headless->value != "0" && !headless->value.empty()) {
      s.surface_error = headless->name + " must be 1 (no window) or 0 (a window)";
    }
  }
  if (std::optional<Setting> size = source.get("CSZUMRA_SURFACE"); size && s.surface_error.empty()) {
    if (!parse_surface_size(size->value.c_str(), s.width, s.height)) {
      s.surface_error = size->name +
                        " must be WIDTHxHEIGHT, each side 1 to 32767 (for example 640x480), not " +
                        quoted(printable(size->value.c_str()));
    }
  }
  if (std::optional<Setting> trace = source.get("CSZUMRA_TRACE")) s.trace = trace->value;
  if (std::optional<Setting> snapshots = source.get("CSZUMRA_SNAPSHOTS")) {
    s.snapshots = snapshots->value;
  }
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
