// snapshot.h - the surface as a PNG file, in the palette's colours.
#pragma once

#include <cstdio>
#include <string>

#include "core/raster.h"

namespace graph {

// Makes sure dir is a folder that files can be created in, creating it (and its parents) when
// missing. On failure: false, and why says which folder and why.
bool prepare_snapshot_dir(const std::string& dir, std::string& why);

// dir/0001.png for number 1, and so on (at least four digits). The same in every build, so here.
inline std::string snapshot_path(const std::string& dir, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d.png", number);
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// Writes bitmap as an 8-bit indexed PNG with the 16-colour palette. The file appears whole or not
// at all (written aside, then renamed). On failure: false, and why says which file and why.
bool write_png(const Bitmap& bitmap, const std::string& path, std::string& why);

}  // namespace graph
