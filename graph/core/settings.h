// settings.h - the layer's settings, read from the command line's options and the environment's
// variables (options.h) once (the presentation's are its own: lesson/settings.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/options.h"

namespace graph {

struct Settings {
  bool headless = false;    // CSZUMRA_HEADLESS=1
  int width = 0;            // CSZUMRA_SURFACE=WxH (--surface); 0 x 0: the backend's default
  int height = 0;
  std::string surface_error;  // a bad CSZUMRA_SURFACE or CSZUMRA_HEADLESS: no surface opens
  std::optional<std::string> trace;      // CSZUMRA_TRACE (--trace)
  std::optional<std::string> snapshots;  // CSZUMRA_SNAPSHOTS (--snapshots)
};

// The layer's options: --surface, --trace, --snapshots.
const std::vector<Option>& layer_options();

Settings read_settings(const Source& source = Source());

// A path from a setting in quotes, as a message shows it: whole, unless so long that it would
// bury the reason (then its two ends and its length).
std::string quoted(const std::string& path);

// A setting's value as a message can show it: control characters (a newline, an escape that a
// terminal would obey) written as \xNN, everything else as it is.
std::string printable(const char* value);

// Parses "WIDTHxHEIGHT", each side 1..32767 in plain decimal digits.
bool parse_surface_size(const char* text, int& width, int& height);

}  // namespace graph
