// icon.cpp - the program's icon, drawn by the program itself: its last picture, reduced.
//
// Runs the demonstration headless on a square surface with snapshots on, answers its 15 key
// waits, and takes the picture it shows at the last one (every segment clipped). That picture,
// reduced (reduce.h: no drawn line lost), is written as OUTDIR/<n>x<n>.png for each size asked
// for (each 1 .. 256), and at the window's icon size as OUTDIR/window_icon.cpp, the pixels the
// window sets as its icon (sdl/window_icon.h).
//
// Usage: cszumra_icon PROGRAM OUTDIR SIZE...   (PROGRAM: the demonstration built without its icon)
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/palette.h"
#include "core/reduce.h"
#include "snapshot.h"

namespace {

constexpr int kDrawn = 256;  // the surface the picture is drawn on; the largest icon
constexpr int kWindowIconSize = 64;
constexpr int kKeyWaits = 15;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "cszumra_icon: %s\n", why.c_str());
  std::exit(1);
}

// Runs the demonstration headless on the square surface, its snapshots into dir, its key waits
// answered by spaces waiting on its standard input, its output discarded; fails unless it ends
// with 0. The settings are this process's own: it has nothing else to run.
void run_demonstration(const std::string& program, const std::string& dir) {
  setenv("CSZUMRA_HEADLESS", "1", 1);
  setenv("CSZUMRA_SURFACE", (std::to_string(kDrawn) + "x" + std::to_string(kDrawn)).c_str(), 1);
  setenv("CSZUMRA_SNAPSHOTS", dir.c_str(), 1);
  unsetenv("CSZUMRA_TRACE");
  int in[2];
  if (pipe2(in, O_CLOEXEC) != 0) fail(std::string("pipe: ") + std::strerror(errno));
  const std::string keys(kKeyWaits, ' ');  // far less than a pipe holds: written before the start
  if (write(in[1], keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    fail(std::string("pipe: ") + std::strerror(errno));
  }
  close(in[1]);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, in[0], 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  pid_t pid = -1;
  const int error = posix_spawn(&pid, path.c_str(), &files, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  close(in[0]);
  if (error != 0) fail("cannot run " + program + ": " + std::strerror(error));
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) fail(std::string("waitpid: ") + std::strerror(errno));
  }
  if (WIFSIGNALED(status)) fail(program + " ended by signal " + std::to_string(WTERMSIG(status)));
  if (WEXITSTATUS(status) != 0) {
    fail(program + " ended with exit code " + std::to_string(WEXITSTATUS(status)));
  }
}

// The demonstration's last picture, as colour numbers.
graph::Bitmap last_picture(const std::string& program, const std::string& dir) {
  run_demonstration(program, dir);

  const std::string path = graph::snapshot_path(dir, kKeyWaits);
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  std::vector<uint32_t> argb(static_cast<size_t>(kDrawn) * kDrawn);
  if (!png_image_begin_read_from_file(&png, path.c_str())) fail(path + ": " + png.message);
  png.format = PNG_FORMAT_BGRA;  // on a little-endian machine the words 0xAARRGGBB
  if (png.width != kDrawn || png.height != kDrawn ||
      !png_image_finish_read(&png, nullptr, argb.data(), 0, nullptr)) {
    fail(path + ": not the " + std::to_string(kDrawn) + " x " + std::to_string(kDrawn) +
         " picture (" + png.message + ")");
  }
  graph::Bitmap picture = graph::make_bitmap(kDrawn, kDrawn);
  for (size_t i = 0; i < argb.size(); ++i) {
    uint8_t c = 0;
    while (c < 16 && graph::kPalette[c] != argb[i]) ++c;
    if (c == 16) fail(path + ": a colour not of the palette");
    picture.pixels[i] = c;
  }
  std::filesystem::remove_all(dir);
  return picture;
}

std::vector<uint32_t> reduced(const graph::Bitmap& picture, int n) {
  std::vector<uint32_t> argb(static_cast<size_t>(n) * n);
  graph::reduce_to_argb(picture, n, n, graph::Rect{0, 0, n, n}, argb.data(), n * 4);
  return argb;
}

void write_png(const std::vector<uint32_t>& argb, int n, const std::string& path) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(n);
  png.height = static_cast<png_uint_32>(n);
  png.format = PNG_FORMAT_BGRA;
  if (!png_image_write_to_file(&png, path.c_str(), 0, argb.data(), 0, nullptr)) {
    fail(path + ": " + png.message);
  }
}

void write_window_icon(const std::vector<uint32_t>& argb, int n, const std::string& path) {
  std::ofstream out(path);
  out << "// Made by cszumra_icon: the demonstration's last picture, reduced to " << n << " x "
      << n << ".\n#include \"sdl/window_icon.h\"\n\nnamespace graph {\nnamespace {\n"
      << "const uint32_t kPixels[] = {\n";
  char word[16];
  for (size_t i = 0; i < argb.size(); ++i) {
    std::snprintf(word, sizeof word, "0x%08X,", argb[i]);
    out << (i % 8 == 0 ? "    " : " ") << word << (i % 8 == 7 ? "\n" : "");
  }
  out << "};\n}  // namespace\n\nconst WindowIcon kWindowIcon = {" << n
      << ", kPixels};\n\n}  // namespace graph\n";
  if (!out.flush()) fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 3; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (argc < 4 || std::count_if(sizes.begin(), sizes.end(),
                                [](int n) { return n < 1 || n > kDrawn; }) > 0) {
    std::fprintf(stderr, "usage: cszumra_icon PROGRAM OUTDIR SIZE...  (each size 1..%d)\n",
                 kDrawn);
    return 2;
  }
  const std::string out = argv[2];
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) fail("cannot make " + out + ": " + error.message());
  const graph::Bitmap picture = last_picture(argv[1], out + "/snapshots");
  for (int n : sizes) {
    const std::string side = std::to_string(n);
    write_png(reduced(picture, n), n, out + "/" + side + "x" + side + ".png");
  }
  write_window_icon(reduced(picture, kWindowIconSize), kWindowIconSize, out + "/window_icon.cpp");
  return 0;
}
