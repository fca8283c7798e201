// png_read.cpp - any PNG as 0xAARRGGBB through libpng's simplified reader.
//
// PNG_FORMAT_BGRA stores each pixel as the bytes B, G, R, A, which on a little-endian machine is
// the uint32_t 0xAARRGGBB; an image without alpha comes back opaque.
#include "png_read.h"

#include <png.h>

#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "BGRA bytes read as ARGB words");

bool read_png(const std::string& path, Image& image, std::string& why) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    why = "cannot read \"" + path + "\": " + png.message;
    return false;
  }
  png.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> pixels(static_cast<size_t>(png.width) * png.height);
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    why = "cannot read \"" + path + "\": " + png.message;
    png_image_free(&png);
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.argb = std::move(pixels);
  return true;
}
