// snapshot.cpp - the snapshot folder, and the surface as a palette PNG.
//
// The PNG is written straight from the bitmap's rows: one byte per pixel is already the 8-bit
// palette format, so no copy of the surface is made, however large it is. It does not read PNGs,
// and it does not sync the file to disk (a snapshot is a teaching aid, not a record).
#include "snapshot.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "core/palette.h"
#include "core/settings.h"

namespace graph {
namespace {

bool is_folder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string folder_failure(const std::string& dir, const std::string& reason) {
  return "cszumra: cannot use the snapshot folder " + quoted(dir) + ": " + reason;
}

// Creates path as a folder unless it is one already. On failure: the reason, else empty.
std::string make_folder(const std::string& path) {
  if (mkdir(path.c_str(), 0777) == 0) return "";
  int error = errno;
  if (is_folder(path)) return "";  // there already (or made by someone else meanwhile)
  if (error == EEXIST) return quoted(path) + " is not a folder";
  return std::strerror(error);
}

// What the PNG writer needs across libpng's callbacks. Plain data only: libpng reports errors by
// longjmp, which skips destructors.
struct PngJob {
  std::FILE* file;
  std::jmp_buf jump;
  int error;         // errno of a failed write, 0 if libpng itself failed
  char message[128]; // libpng's message when it failed
};

void on_png_error(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  std::snprintf(job->message, sizeof job->message, "%s", message);
  std::longjmp(job->jump, 1);
}

void on_png_warning(png_structp, png_const_charp) {}  // nothing the snapshot could act on

void on_png_write(png_structp png, png_bytep data, size_t length) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, job->file) != length) {
    job->error = errno ? errno : EIO;
    png_error(png, "write failed");
  }
}

void on_png_flush(png_structp png) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  if (std::fflush(job->file) != 0) {
    job->error = errno ? errno : EIO;
    png_error(png, "write failed");
  }
}

// Encodes bitmap into job->file. Nothing here may own a resource that needs a destructor: an
// error jumps back to the setjmp below from deep inside libpng.
bool encode_png(const Bitmap& bitmap, PngJob* job) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, job, on_png_error, on_png_warning);
  if (!png) {
    std::snprintf(job->message, sizeof job->message, "out of memory");
    return false;
  }
  png_infop volatile info = nullptr;
  if (setjmp(job->jump)) {
    png_infop failed_info = info;
    png_destroy_write_struct(&png, &failed_info);
    return false;
  }
  info = png_create_info_struct(png);
  if (!info) png_error(png, "out of memory");
  png_set_write_fn(png, job, on_png_write, on_png_flush);

  // Drawings are large flat areas: unfiltered rows and fast deflate suit them, and the larger
  // buffer means fewer, bigger writes.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_set_compression_buffer_size(png, 1 << 16);

  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width),
               static_cast<png_uint_32>(bitmap.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_color colors[16];
  for (int i = 0; i < 16; ++i) {
    colors[i].red = static_cast<png_byte>(kPalette[i] >> 16);
    colors[i].green = static_cast<png_byte>(kPalette[i] >> 8);
    colors[i].blue = static_cast<png_byte>(kPalette[i]);
  }
  png_set_PLTE(png, info, colors, 16);
  png_write_info(png, info);

  const uint8_t* row = bitmap.pixels.data();
  for (int y = 0; y < bitmap.height; ++y, row += bitmap.width) {
    png_write_row(png, const_cast<png_bytep>(row));  // libpng does not write through it
  }
  png_write_end(png, info);
  png_infop done_info = info;
  png_destroy_write_struct(&png, &done_info);
  return true;
}

}  // namespace

bool prepare_snapshot_dir(const std::string& dir, std::string& why) {
  if (dir.empty()) {
    why = "cszumra: the snapshot folder has an empty name";
    return false;
  }
  // Each parent first, as mkdir -p does; repeated slashes make empty steps, which are skipped.
  for (size_t slash = dir.find('/', 1); slash != std::string::npos;
       slash = dir.find('/', slash + 1)) {
    if (dir[slash - 1] == '/') continue;
    std::string reason = make_folder(dir.substr(0, slash));
    if (!reason.empty()) {
      why = folder_failure(dir, reason);
      return false;
    }
  }
  std::string reason = make_folder(dir);
  if (!reason.empty()) {
    why = folder_failure(dir, reason);
    return false;
  }
  // Permission bits alone don't tell (a read-only mount, a folder like /proc): create a file.
  std::string probe = dir + "/.cszumra-probe-XXXXXX";
  int fd = mkstemp(probe.data());
  if (fd < 0) {
    why = folder_failure(dir, std::string("cannot create files in it: ") + std::strerror(errno));
    return false;
  }
  close(fd);
  unlink(probe.c_str());
  return true;
}

bool write_png(const Bitmap& bitmap, const std::string& path, std::string& why) {
  auto failure = [&](const std::string& reason) {
    why = "cszumra: cannot write the snapshot " + quoted(path) + ": " + reason;
    return false;
  };
  // Beside the target, so that rename() replaces it in one step on the same file system.
  std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return failure(std::strerror(errno));
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    int error = errno;
    close(fd);
    unlink(temporary.c_str());
    return failure(std::strerror(error));
  }

  PngJob job;
  job.file = file;
  job.error = 0;
  job.message[0] = '\0';
  errno = 0;
  bool encoded = encode_png(bitmap, &job);
  if (encoded && std::fflush(file) != 0) {
    encoded = false;
    job.error = errno ? errno : EIO;
  }
  // fclose can report a failure of the last write (NFS, quotas) that nothing reported before.
  errno = 0;
  if (std::fclose(file) != 0 && encoded) {
    encoded = false;
    job.error = errno ? errno : EIO;
  }
  if (!encoded) {
    unlink(temporary.c_str());
    if (job.error) return failure(std::strerror(job.error));
    return failure(std::string("libpng: ") + job.message);
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    int error = errno;
    unlink(temporary.c_str());
    return failure(std::strerror(error));
  }
  return true;
}

}  // namespace graph
