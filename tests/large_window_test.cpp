// The largest surface and the extreme shapes in a real window, run to their end with looking
// back, on a plain X server and on a desktop under a window manager: after some keys the window
// shows exactly the headless snapshot reduced, a stage back the earlier one, and the program's
// peak resident memory stays within its bound, however large the surface.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "calls.h"
#include "core/palette.h"
#include "core/reduce.h"
#include "core/view.h"
#include "png_read.h"
#include "run.h"
#include "snapshot.h"
#include "xvfb.h"

namespace {

struct Shape {
  int width, height;
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const Shape kShapes[] = {{32767, 32767}, {32767, 1}, {1, 32767}};

// The bound on the window's peak memory: bytes per surface pixel, per pixel of the window's
// inside, and a fixed part (the program, SDL, the X connection) that a 1 x 1 surface measures at
// about 13 MiB on this machine, with room to spare for another build of the libraries.
constexpr double kPerSurfacePixel = 2.2, kPerShownPixel = 16;
constexpr double kFixedBytes = 64.0 * (1 << 20);
constexpr int kKeysBefore = 4;  // keys typed before the pictures are compared

// The program in a window, its keys coming through standard input (a pipe the test holds), its
// peak resident memory taken from wait4 when it ends. Killed if the test leaves it running.
class Program {
 public:
  Program(const EnvChanges& env, const std::string& dir) {
    Command command({CSZUMRA_BINARY}, env);
    int in[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      int err = open((dir + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(in[0], 0);
      dup2(err, 2);
      command.exec();
    }
    close(in[0]);
    stdin_ = in[1];
  }
  ~Program() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (stdin_ >= 0) close(stdin_);
  }
  pid_t pid() const { return pid_; }
  bool type_in(const std::string& keys) {
    return write(stdin_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }
  // The exit code once it has ended within seconds (-2: a signal ended it), else -1.
  int wait(double seconds) {
    wait_until(seconds, [this] {
      int status = 0;
      rusage usage{};
      if (wait4(pid_, &status, WNOHANG, &usage) != pid_) return false;
      ended_ = true;
      code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      peak_bytes_ = static_cast<double>(usage.ru_maxrss) * 1024;
      return true;
    });
    return ended_ ? code_ : -1;
  }
  double peak_bytes() const { return peak_bytes_; }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  bool ended_ = false;
  int code_ = -1;
  double peak_bytes_ = 0;
};

// A headless run's pictures: its snapshots as it waits for key kKeysBefore and the one after,
// and how many keys the whole run takes. Made once for each shape, for both desktops.
struct Reference {
  std::string snapshots;  // the folder
  std::string trace;      // the whole run's
  size_t keys = 0;
};

// A folder for the whole suite's references, removed at its end.
struct Folder {
  std::string path;
  Folder() {
    char name[] = "/tmp/cszumra-large-XXXXXX";
    if (mkdtemp(name)) path = name;
  }
  ~Folder() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
};

const Reference& reference(const Shape& shape) {
  static Folder folder;
  static std::map<std::string, Reference> made;
  Reference& r = made[shape.name()];
  if (!r.snapshots.empty()) return r;
  r.snapshots = folder.path + "/" + shape.name();
  RunOptions pictures;
  pictures.env = headless_env(shape.width, shape.height);
  pictures.env.push_back({"CSZUMRA_SNAPSHOTS", r.snapshots});
  pictures.input = std::string(kKeysBefore, ' ');
  pictures.timeout_s = 240;
  EXPECT_EQ(run_program(pictures).exit_code, 1);  // its keyboard input ends at the next wait
  const std::string trace = r.trace = r.snapshots + "/trace";
  RunOptions whole;
  whole.env = headless_env(shape.width, shape.height);
  whole.env.push_back({"CSZUMRA_TRACE", trace});
  whole.input = std::string(64, ' ');
  whole.timeout_s = 120;
  EXPECT_EQ(run_program(whole).exit_code, 0);
  r.keys = keys_read(trace).size();
  return r;
}

// What a w x h inside shows of snapshot number: black around the picture, placed as the view
// fits it, and the picture reduced.
std::vector<uint32_t> shown(const Reference& r, int number, int w, int h) {
  graph::Bitmap picture;
  std::string why;
  std::vector<uint8_t> indices;
  std::vector<uint32_t> image(static_cast<size_t>(w) * h, graph::kPalette[0]);
  if (!read_png_indices(graph::snapshot_path(r.snapshots, number), picture.width, picture.height,
                        indices, why)) {
    ADD_FAILURE() << why;
    return image;
  }
  picture.pixels = std::move(indices);
  // The circles drawn so far, which the reduced picture keeps as marks.
  for (const TracedCircle& c : circles_before_wait(r.trace, static_cast<size_t>(number))) {
    picture.marks.push_back({c.x, c.y, c.radius, static_cast<uint8_t>(c.colour)});
  }
  const graph::Rect dst = graph::fit_in(picture.width, picture.height, w, h).shown;
  graph::reduce_to_argb(picture, dst.w, dst.h, graph::Rect{0, 0, dst.w, dst.h},
                        image.data() + static_cast<size_t>(dst.y) * w + dst.x, w * 4);
  return image;
}

class LargeSurfaces : public testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "run once, in the plain build: gigabytes under a sanitizer take too long";
#endif
  }

  std::string tool(const std::string& display, std::vector<std::string> args) {
    RunResult result = run_on_display(display, std::move(args), 30);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return result.out;
  }

  std::string title(const std::string& display, const std::string& window) {
    std::string name = tool(display, {"/usr/bin/xdotool", "getwindowname", window});
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }

  // Polls screenshots of the window until the area its picture is fitted in (area, in the
  // window, beside its words band) equals expected, but for the labels P1 and P2 drawn over it;
  // the differences of the last.
  std::string shows(const std::string& display, const std::string& window, const ScreenRect& area,
                    const std::vector<uint32_t>& expected) {
    std::string diff = "no screenshot";
    const std::string path = dir_ + "/screen.png";
    const int w = area.w;
    wait_until(30, [&] {
      const std::vector<ScreenRect> labels = label_boxes(display, std::stoul(window));
      tool(display, {"/usr/bin/import", "-window", window, "png:" + path});
      Image seen;
      std::string why;
      if (!read_png(path, seen, why)) return false;
      if (seen.width < area.x + area.w || seen.height < area.y + area.h) {
        diff = "size " + std::to_string(seen.width) + "x" + std::to_string(seen.height);
        return false;
      }
      long count = 0;
      std::ostringstream first;
      for (size_t i = 0; i < expected.size(); ++i) {
        const uint32_t pixel = seen.at(area.x + static_cast<int>(i % w), area.y + static_cast<int>(i / w));
        if ((pixel & 0xFFFFFF) == (expected[i] & 0xFFFFFF)) continue;
        if (in_boxes(labels, area.x + static_cast<int>(i % w), area.y + static_cast<int>(i / w))) {
          continue;
        }
        if (count++ == 0) first << " first at (" << i % w << "," << i / w << ")";
      }
      diff = count ? std::to_string(count) + " pixels differ," + first.str() : "";
      return count == 0;
    });
    return diff;
  }

  // Each shape in turn: keys, the picture, a stage back, the picture, the rest of the keys, the
  // exit code and the peak memory.
  void run_every_shape(const std::string& display) {
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(shape.name());
      const Reference& r = reference(shape);
      ASSERT_GT(r.keys, static_cast<size_t>(kKeysBefore));
      dir_ = temp_dir();
      const std::string trace = dir_ + "/trace";
      Program program(windowed_env(display, shape.name(), trace), dir_);
      RunResult found = run_on_display(display, {"/usr/bin/xdotool", "search", "--sync",
                                                 "--onlyvisible", "--pid",
                                                 std::to_string(program.pid()), "--name",
                                                 "cszumra"}, 60);
      std::istringstream ids(found.out);
      std::string window;
      ids >> window;
      ASSERT_FALSE(window.empty()) << found.err;

      ASSERT_TRUE(program.type_in(std::string(kKeysBefore, ' ')));
      ASSERT_TRUE(wait_until(120, [&] { return keys_read(trace).size() == kKeysBefore; }));
      const std::string waiting = "cszumra — segment ";  // a stage's short caption
      ASSERT_TRUE(wait_until(120, [&] {
        return title(display, window).find(waiting) != std::string::npos;
      }));
      const ScreenRect inside = window_area(display, std::stoul(window));
      const ScreenRect area = picture_area(display, std::stoul(window));
      ASSERT_GT(area.w, 0);
      EXPECT_EQ(shows(display, window, area, shown(r, kKeysBefore + 1, area.w, area.h)), "");

      // The wheel turned up: the stage before, reduced as the live picture is.
      tool(display, {"/usr/bin/xdotool", "mousemove", "--window", window, "100", "100", "click",
                     "4"});
      const std::string back = " — looking back";
      EXPECT_TRUE(wait_until(60, [&] {
        return title(display, window).find(back) != std::string::npos;
      })) << title(display, window);
      EXPECT_EQ(shows(display, window, area, shown(r, kKeysBefore, area.w, area.h)), "");

      // The rest of the keys, the first of them while still looking back.
      ASSERT_TRUE(program.type_in(std::string(r.keys - kKeysBefore, ' ')));
      EXPECT_EQ(program.wait(240), 0) << read_file(dir_ + "/stderr");
      EXPECT_EQ(keys_read(trace).size(), r.keys);
      const double bound = kPerSurfacePixel * shape.width * shape.height +
                           kPerShownPixel * inside.w * inside.h + kFixedBytes;
      EXPECT_LE(program.peak_bytes(), bound)
          << program.peak_bytes() / shape.width / shape.height << " bytes per surface pixel";
    }
  }

  std::string dir_;
};

TEST_F(LargeSurfaces, OnAPlainXServerEveryShapeRunsToItsEndShownReducedWithinItsMemory) {
  XServer server(1600, 900);
  ASSERT_FALSE(server.display().empty());
  run_every_shape(server.display());
}

TEST_F(LargeSurfaces, UnderAWindowManagerEveryShapeRunsToItsEndShownReducedWithinItsMemory) {
  XServer server(1600, 900);
  ASSERT_FALSE(server.display().empty());
  Desktop desktop(server.display(), 30);
  ASSERT_TRUE(desktop.ready());
  run_every_shape(server.display());
}

}  // namespace
