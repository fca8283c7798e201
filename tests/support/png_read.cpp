// png_read.cpp - any PNG as 0xAARRGGBB through libpng's simplified reader; a snapshot's palette
// indices through its row reader.
//
// PNG_FORMAT_BGRA stores each pixel as the bytes B, G, R, A, which on a little-endian machine is
// the uint32_t 0xAARRGGBB; an image without alpha comes back opaque.
#include "png_read.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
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

bool read_png_indices(const std::string& path, int& width, int& height,
                      std::vector<uint8_t>& indices, std::string& why) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    why = "cannot open \"" + path + "\"";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = false;  // volatile: still right after libpng's longjmp
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);  // a surface is up to 32767 a side
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
        png_get_bit_depth(png, info) != 8 || png_get_interlace_type(png, info) != 0) {
      why = "\"" + path + "\" is not an 8-bit palette PNG of plain rows";
    } else {
      width = static_cast<int>(png_get_image_width(png, info));
      height = static_cast<int>(png_get_image_height(png, info));
      indices.assign(static_cast<size_t>(width) * height, 0);
      for (int y = 0; y < height; ++y) {
        png_read_row(png, indices.data() + static_cast<size_t>(y) * width, nullptr);
      }
      ok = true;
    }
  } else if (why.empty()) {
    why = "cannot read \"" + path + "\"";
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return ok;
}
