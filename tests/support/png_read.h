// png_read.h - reads a PNG back for the tests, as opaque 0xAARRGGBB pixels, whatever its format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // row-major
  uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

bool read_png(const std::string& path, Image& image, std::string& why);

// Reads an 8-bit palette PNG, as the snapshots are written, as its palette indices (the colour
// numbers they were drawn in), one byte a pixel, row by row: no 4-byte copy of a large picture.
bool read_png_indices(const std::string& path, int& width, int& height,
                      std::vector<uint8_t>& indices, std::string& why);
