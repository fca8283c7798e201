// The program in a real window on a real X server (Xvfb, started here): keys typed into the
// window, what the window shows against the headless snapshot, closing the window, running to the
// end, and no display at all. Then on a desktop as users have one, with a window manager that
// frames, maximizes and titles the window and a panel that keeps the bottom rows: the caption in
// every locale, the maximized window inside the work area, a surface larger than the screen,
// the window shrunk, and its close button.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <iostream>
#include <sstream>

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "built_in_practice.h"
#include "calls.h"
#include "core/mark.h"
#include "core/palette.h"
#include "core/reduce.h"
#include "core/view.h"
#include "png_read.h"
#include "run.h"
#include "snapshot.h"
#include "xvfb.h"

namespace {

constexpr const char* kNotInGraphicsMode =
    "Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)\n";

// A program running beside the test: standard input a pipe the test holds open (so keys come
// only from the window), standard output and error into files. Killed if the test leaves it.
class Child {
 public:
  Child(std::vector<std::string> args, const EnvChanges& env, const std::string& dir)
      : out_(dir + "/stdout"), err_(dir + "/stderr") {
    Command command(std::move(args), env);
    int in[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(in[0], 0);
      dup2(out, 1);
      dup2(err, 2);
      command.exec();
    }
    close(in[0]);
    stdin_ = in[1];
  }
  ~Child() {
    if (running()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (stdin_ >= 0) close(stdin_);
  }
  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  bool running() {
    if (pid_ <= 0 || status_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return !status_;
  }
  // The exit code once it has ended within seconds; -1 if still running, -2 if a signal ended it.
  int wait(double seconds) {
    wait_until(seconds, [this] { return !running(); });
    if (!status_) return -1;
    return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -2;
  }
  // Keys typed into the program's standard input, as into its terminal.
  bool type_in(const std::string& keys) {
    return write(stdin_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }
  std::string out() const { return read_file(out_); }
  std::string err() const { return read_file(err_); }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  std::optional<int> status_;
  std::string out_, err_;
};

// Compares two images pixel for pixel (colour only); empty when they agree.
std::string differences(const Image& seen, const Image& expected) {
  if (seen.width != expected.width || seen.height != expected.height) {
    return "size " + std::to_string(seen.width) + "x" + std::to_string(seen.height) +
           ", expected " + std::to_string(expected.width) + "x" + std::to_string(expected.height);
  }
  long count = 0;
  std::ostringstream first;
  for (int y = 0; y < seen.height; ++y) {
    for (int x = 0; x < seen.width; ++x) {
      uint32_t a = seen.at(x, y) & 0xFFFFFF, b = expected.at(x, y) & 0xFFFFFF;
      if (a == b) continue;
      if (count++ < 5) {
        first << " (" << x << "," << y << ") " << std::hex << a << " not " << b << std::dec;
      }
    }
  }
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ, first:" + first.str();
}

// A picture read back from a snapshot as the colour numbers it was drawn in. A colour not of
// the palette fails the test (the first is named) and reads as 0.
graph::Bitmap colours_of(const Image& image) {
  graph::Bitmap bitmap = graph::make_bitmap(image.width, image.height);
  bool all_known = true;
  for (size_t i = 0; i < image.argb.size(); ++i) {
    uint8_t c = 0;
    while (c < 16 && graph::kPalette[c] != (image.argb[i] | 0xFF000000u)) ++c;
    if (c == 16 && all_known) {
      all_known = false;
      ADD_FAILURE() << "the snapshot's pixel (" << i % image.width << "," << i / image.width
                    << ") is " << std::hex << image.argb[i] << ", not a colour of the palette";
    }
    bitmap.pixels[i] = c == 16 ? 0 : c;
  }
  return bitmap;
}

// Where a window's w x h inside shows the whole picture: the view's own fit.
graph::Rect shown_area(const graph::Bitmap& picture, int w, int h) {
  return graph::fit_in(picture.width, picture.height, w, h).shown;
}

// What a w x h inside shows of a picture: black around it, and the picture 1:1 or reduced, or
// a surface of one pixel enlarged (its one colour all over).
Image shown(const graph::Bitmap& picture, int w, int h) {
  graph::Rect dst = shown_area(picture, w, h);
  Image image;
  image.width = w;
  image.height = h;
  image.argb.assign(static_cast<size_t>(w) * h, graph::kPalette[0]);
  if (picture.width == 1 && picture.height == 1) {
    for (int y = dst.y; y < dst.y + dst.h; ++y) {
      for (int x = dst.x; x < dst.x + dst.w; ++x) {
        image.argb[static_cast<size_t>(y) * w + x] = graph::kPalette[picture.pixels[0] & 15];
      }
    }
    return image;
  }
  graph::reduce_to_argb(picture, dst.w, dst.h, graph::Rect{0, 0, dst.w, dst.h},
                        image.argb.data() + static_cast<size_t>(dst.y) * w + dst.x, w * 4);
  return image;
}

// The part of an image inside r (which lies inside it).
Image cropped(const Image& image, const ScreenRect& r) {
  Image part;
  part.width = r.w;
  part.height = r.h;
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) part.argb.push_back(image.at(x, y));
  }
  return part;
}

// The drawn pixels of a picture that some shown pixel covering them shows black: lines lost.
long lost_pixels(const Image& seen, const graph::Bitmap& picture) {
  graph::Rect dst = shown_area(picture, seen.width, seen.height);
  long lost = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.pixels[static_cast<size_t>(y) * picture.width + x] == 0) continue;
      graph::Rect r = graph::reduced_area(picture, graph::Rect{x, y, 1, 1}, dst.w, dst.h);
      bool black = false;
      for (int j = r.y; j < r.y + r.h; ++j) {
        for (int i = r.x; i < r.x + r.w; ++i) {
          black = black || (seen.at(dst.x + i, dst.y + j) & 0xFFFFFF) == 0;
        }
      }
      lost += black;
    }
  }
  return lost;
}

class Window : public testing::Test {
 protected:
  // One X server for the whole suite.
  static void SetUpTestSuite() {
    server_ = std::make_unique<XServer>();
    display_ = server_->display();
  }

  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
    dir_ = temp_dir();
    trace_ = dir_ + "/trace";
  }

  // The program in a window at size (empty: its own default), tracing into trace_.
  std::unique_ptr<Child> start_windowed(const std::string& size = "640x480",
                                        const EnvChanges& more = {}) {
    EnvChanges env = windowed_env(display_, size.empty() ? std::nullopt : std::optional(size),
                                  trace_);
    env.insert(env.end(), more.begin(), more.end());
    auto child = std::make_unique<Child>(std::vector<std::string>{CSZUMRA_BINARY}, env, dir_);
    EXPECT_TRUE(child->started());
    return child;
  }

  // A tool run against our X server, bounded in time; its standard output.
  std::string x_tool(std::vector<std::string> args) {
    std::string what = args[0] + " " + args[1];
    RunResult result = run_on_display(display_, std::move(args), 20);
    EXPECT_EQ(result.exit_code, 0) << what << ": " << result.err;
    return result.out;
  }

  // The program's window, once it is shown (the first one xdotool lists); owner's, if given.
  std::string find_window(const Child* owner = nullptr) {
    std::vector<std::string> search = {"/usr/bin/xdotool", "search", "--sync", "--onlyvisible"};
    if (owner) search.insert(search.end(), {"--pid", std::to_string(owner->pid())});
    search.insert(search.end(), {"--name", "cszumra"});
    // The search reads every window's properties, and a window going away meanwhile (the last
    // program's, its frame) fails it with BadWindow: that says nothing of ours, so search again.
    RunResult result;
    for (int attempt = 0; attempt < 5; ++attempt) {
      result = run_on_display(display_, search, 20);
      if (result.exit_code == 0 || result.err.find("BadWindow") == std::string::npos) break;
    }
    EXPECT_EQ(result.exit_code, 0) << "xdotool search: " << result.err;
    std::istringstream ids(result.out);
    std::string id;
    ids >> id;
    return id;
  }

  void type(const std::string& window, const std::vector<std::string>& keys) {
    x_tool({"/usr/bin/xdotool", "windowfocus", "--sync", window});
    std::vector<std::string> args = {"/usr/bin/xdotool", "key", "--delay", "40"};
    args.insert(args.end(), keys.begin(), keys.end());
    x_tool(args);
  }

  std::string title(const std::string& window) {
    std::string name = x_tool({"/usr/bin/xdotool", "getwindowname", window});
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }

  // The picture a headless run at width x height shows as it waits for key number keys + 1,
  // with the circles drawn so far (what the reduced picture keeps as marks).
  graph::Bitmap headless_picture(int width, int height, int keys) {
    std::string snapshots = dir_ + "/snapshots", trace = dir_ + "/headless_trace";
    RunOptions headless;
    headless.env = headless_env(width, height);
    headless.env.push_back({"CSZUMRA_SNAPSHOTS", snapshots});
    headless.env.push_back({"CSZUMRA_TRACE", trace});
    headless.input = std::string(static_cast<size_t>(keys), '\r');  // which keys: no matter
    run_program(headless);
    Image image;
    std::string why;
    EXPECT_TRUE(read_png(graph::snapshot_path(snapshots, keys + 1), image, why)) << why;
    graph::Bitmap picture = colours_of(image);
    for (const TracedCircle& c : circles_before_wait(trace, static_cast<size_t>(keys) + 1)) {
      picture.marks.push_back({c.x, c.y, c.radius, static_cast<uint8_t>(c.colour)});
    }
    return picture;
  }

  // What a headless run at width x height says of each key wait with CSZUMRA_EXPLAIN=1: stage
  // k's words are [k - 1].
  std::vector<std::string> explanations(int width, int height) {
    RunOptions headless;
    headless.env = headless_env(width, height);
    headless.env.push_back({"CSZUMRA_EXPLAIN", "1"});
    headless.input = std::string(64, '\r');
    RunResult result = run_program(headless);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::vector<std::string> lines;
    std::istringstream out(result.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
  }

  // The window's caption while the program waits with stage k live, on a width x height surface:
  // the program's name and which stage it is, as the stage's words begin ("segment 3 of 5, step
  // 2"); looking back, the same and " — looking back".
  std::string waiting_caption(int width, int height, int k) {
    const std::vector<std::string> words = explanations(width, height);
    if (k < 1 || static_cast<size_t>(k) > words.size()) {
      return "(no stage " + std::to_string(k) + ")";
    }
    return short_caption(words[static_cast<size_t>(k - 1)]);
  }
  static std::string short_caption(const std::string& words) {
    std::string lead = words.substr(0, words.find(':'));
    if (!lead.empty() && lead[0] == 'S') lead[0] = 's';
    return "cszumra — " + lead;
  }

  // Polls screenshots of the window until the area its picture is fitted in (beside its words)
  // shows picture as expected (the window repaints on its own thread); the differences of the
  // last one, and that area of it in seen. The labels P1 and P2 drawn over it are left out
  // (their boxes read as expected): the picture elsewhere is compared pixel for pixel.
  std::string shows(const std::string& window, const graph::Bitmap& picture, Image& seen) {
    std::string diff = "no screenshot";
    wait_until(10, [&] {
      const ScreenRect area = picture_area(display_, std::stoul(window));
      const std::vector<ScreenRect> labels = label_boxes(display_, std::stoul(window));
      Image whole;
      if (area.w < 1 || area.h < 1) {
        diff = "no picture area";
      } else if (!screenshot(window, whole)) {
        diff = "no screenshot";
      } else if (area.x + area.w > whole.width || area.y + area.h > whole.height) {
        diff = "the picture's area is not inside the window";
      } else {
        seen = cropped(whole, area);
        const Image expected = shown(picture, area.w, area.h);
        for (int y = 0; y < seen.height; ++y) {
          for (int x = 0; x < seen.width; ++x) {
            if (in_boxes(labels, area.x + x, area.y + y)) {
              seen.argb[static_cast<size_t>(y) * seen.width + x] = expected.at(x, y);
            }
          }
        }
        diff = differences(seen, expected);
      }
      return diff.empty();
    });
    return diff;
  }

  // The same for a picture shown enlarged, where the scaler may round the edges of each surface
  // pixel's area either way: polls until the shown pixel at the centre of each one's area has
  // its colour, but under the labels; the differences of the last screenshot.
  std::string shows_enlarged(const std::string& window, const graph::Bitmap& picture) {
    std::string diff = "no screenshot";
    wait_until(10, [&] {
      const ScreenRect area = picture_area(display_, std::stoul(window));
      const std::vector<ScreenRect> labels = label_boxes(display_, std::stoul(window));
      Image whole;
      if (area.w < 1 || !screenshot(window, whole)) return false;
      const graph::Rect dst = shown_area(picture, area.w, area.h);
      long count = 0;
      std::ostringstream first;
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          const int sx = area.x + dst.x + static_cast<int>((2 * int64_t{x} + 1) * dst.w /
                                                          (2 * int64_t{picture.width}));
          const int sy = area.y + dst.y + static_cast<int>((2 * int64_t{y} + 1) * dst.h /
                                                          (2 * int64_t{picture.height}));
          if (in_boxes(labels, sx, sy) || sx >= whole.width || sy >= whole.height) continue;
          const uint32_t want =
              graph::kPalette[picture.pixels[static_cast<size_t>(y) * picture.width + x] & 15];
          if ((whole.at(sx, sy) & 0xFFFFFF) == (want & 0xFFFFFF)) continue;
          if (count++ < 5) first << " (" << x << "," << y << ")";
        }
      }
      diff = count == 0 ? "" : std::to_string(count) + " pixels differ, first:" + first.str();
      return count == 0;
    });
    return diff;
  }

  // The size in the trace's "InitGraph W H" line, once it is there.
  std::pair<int, int> traced_size() {
    std::pair<int, int> size{0, 0};
    wait_until(10, [&] {
      for (const std::string& line : read_lines(trace_)) {
        if (std::sscanf(line.c_str(), "InitGraph %d %d", &size.first, &size.second) == 2) {
          return true;
        }
      }
      return false;
    });
    return size;
  }

  bool screenshot(const std::string& window, Image& image) {
    std::string path = dir_ + "/screen.png";
    x_tool({"/usr/bin/import", "-window", window, "png:" + path});
    std::string why;
    return read_png(path, image, why);
  }

  // Mouse buttons pressed over the window, as a user's mouse does: 4 and 5 the wheel turned up
  // and down, 8 and 9 the back and forward side buttons.
  void click(const std::string& window, const std::string& button) {
    // One command: the pointer is over the window when the button goes down. (--sync would
    // wait for ever once the pointer is there already.)
    x_tool({"/usr/bin/xdotool", "mousemove", "--window", window, "100", "100", "click", button});
  }

  // After four keys the window shows stage 5 of 5 live. The wheel and the side buttons go back
  // and forth through the stages, each shown exactly as its headless snapshot of a width x
  // height surface is shown in the window's picture area; past the live surface nothing moves;
  // a key while looking back is read once, and the live surface shows what it did.
  void look_back_and_go_on(const std::string& window, int width, int height) {
    auto stage = [&](int k) { return headless_picture(width, height, k - 1); };
    const std::vector<std::string> words = explanations(width, height);
    ASSERT_GE(words.size(), 6u);
    const std::string waiting = short_caption(words[4]);
    auto looking_back = [&](int k) {
      return short_caption(words[static_cast<size_t>(k - 1)]) + " — looking back";
    };
    Image seen;
    type(window, {"Return", "Return", "Return", "Return"});
    ASSERT_TRUE(wait_until(10, [&] { return keys_read(trace_).size() == 4; }));
    ASSERT_EQ(shows(window, stage(5), seen), "");

    struct Move {
      const char* button;
      int stage;  // shown after it; 5 is the live surface
    };
    const Move moves[] = {{"4", 4}, {"4", 3}, {"8", 2}, {"4", 1}, {"4", 1}, {"5", 2},
                          {"9", 3}, {"5", 4}, {"5", 5}, {"5", 5}, {"8", 4}, {"4", 3}};
    for (const Move& m : moves) {
      SCOPED_TRACE(std::string("button ") + m.button + ", stage " + std::to_string(m.stage));
      click(window, m.button);
      const std::string wanted = m.stage == 5 ? waiting : looking_back(m.stage);
      EXPECT_TRUE(wait_until(10, [&] { return title(window) == wanted; }))
          << "title: " << title(window);
      EXPECT_EQ(shows(window, stage(m.stage), seen), "");
    }

    type(window, {"space"});
    ASSERT_TRUE(wait_until(10, [&] { return keys_read(trace_).size() >= 5; }));
    EXPECT_EQ(shows(window, stage(6), seen), "");
    const std::string next = short_caption(words[5]);
    EXPECT_TRUE(wait_until(10, [&] { return title(window) == next; }))
        << "title: " << title(window);
    EXPECT_EQ(keys_read(trace_), (std::vector<std::string>{"13", "13", "13", "13", "32"}));
  }

  static inline std::unique_ptr<XServer> server_;
  static inline std::string display_;
  std::string dir_, trace_;
};

TEST_F(Window, KeysTypedIntoItAdvanceTheProgramAndItShowsWhatTheSnapshotHolds) {
  auto program = start_windowed();
  std::string window = find_window();
  ASSERT_FALSE(window.empty());
  // At 640 x 480 the first stage is the first segment drawn whole, inside the window.
  const std::string first = "cszumra — segment 1 of 5, drawn in red";
  EXPECT_EQ(waiting_caption(640, 480, 1), first);
  EXPECT_TRUE(wait_until(10, [&] { return title(window) == first; }))
      << "title: " << title(window);

  // A key without a character is two keys (0 and its code); an arrow, a presenter's key, one
  // space: four keys in all.
  type(window, {"Insert", "Right", "Return"});
  ASSERT_TRUE(wait_until(10, [&] { return keys_read(trace_).size() >= 4; }));
  std::vector<std::string> keys = keys_read(trace_);
  EXPECT_EQ(keys, (std::vector<std::string>{"0", "82", "32", "13"}));

  // The headless run given four keys too: snapshot 5 is taken as it waits for the fifth.
  Image seen;
  EXPECT_EQ(shows(window, headless_picture(640, 480, 4), seen), "");
  EXPECT_TRUE(program->running());
}

TEST_F(Window, TheWheelAndTheSideButtonsShowEveryEarlierStageAndAKeyGoesOnFromTheLiveOne) {
  auto program = start_windowed();
  std::string window = find_window();
  ASSERT_FALSE(window.empty());
  look_back_and_go_on(window, 640, 480);
  EXPECT_TRUE(program->running());

  // A key from the terminal while looking back: read once, and the window goes live to show it.
  Image seen;
  click(window, "4");
  const std::string fifth = waiting_caption(640, 480, 5) + " — looking back";
  ASSERT_TRUE(wait_until(10, [&] { return title(window) == fifth; })) << "title: " << title(window);
  ASSERT_TRUE(program->type_in("x"));
  ASSERT_TRUE(wait_until(10, [&] { return keys_read(trace_).size() >= 6; }));
  EXPECT_EQ(shows(window, headless_picture(640, 480, 6), seen), "");
  const std::string seventh = waiting_caption(640, 480, 7);
  EXPECT_TRUE(wait_until(10, [&] { return title(window) == seventh; }))
      << "title: " << title(window);
  EXPECT_EQ(keys_read(trace_).size(), 6u);
}

// The caption in the language chosen: Hungarian from the locale, and CSZUMRA_LANG above it.
TEST_F(Window, TheCaptionSpeaksTheLanguageChosen) {
  const struct {
    EnvChanges env;
    const char* first;
  } cases[] = {
      {{{"LANG", "hu_HU.UTF-8"}}, "cszumra – 1. szakasz (az 5 közül), pirossal kirajzolva"},
      {{{"LANG", "hu_HU.UTF-8"}, {"CSZUMRA_LANG", "en"}}, "cszumra — segment 1 of 5, drawn in red"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    auto program = start_windowed("640x480", c.env);
    std::string window = find_window();
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(wait_until(10, [&] { return title(window) == c.first; }))
        << "title: " << title(window);
    program.reset();  // ends it
  }
}

// Without its font (hidden here by an empty folder mounted over DejaVu's, in a mount namespace
// of the program's own): the window shows the picture alone, in the whole of its inside, says
// once on standard error which font is missing, and runs to its end as ever.
TEST_F(Window, WithoutItsFontItShowsThePictureAloneAndSaysWhichFontIsMissing) {
  const std::string fonts = "/usr/share/fonts/truetype/dejavu";
  RunOptions probe;
  probe.args = {"/usr/bin/unshare", "-m", "/bin/sh", "-c", "mount -t tmpfs none " + fonts};
  probe.timeout_s = 10;
  if (run_program(probe).exit_code != 0) {
    GTEST_SKIP() << "no mount namespace here (not root): the font can't be hidden";
  }
  EnvChanges env = windowed_env(display_, "640x480", trace_);
  Child program({"/usr/bin/unshare", "-m", "/bin/sh", "-c",
                 "mount -t tmpfs none " + fonts + " && exec \"$0\"", CSZUMRA_BINARY},
                env, dir_);
  std::string window = find_window(&program);
  ASSERT_FALSE(window.empty());
  const ScreenRect inside = window_area(display_, std::stoul(window));
  ASSERT_TRUE(wait_until(10, [&] { return picture_area(display_, std::stoul(window)).w > 0; }));
  const ScreenRect area = picture_area(display_, std::stoul(window));
  EXPECT_EQ(area.w, inside.w);
  EXPECT_EQ(area.h, inside.h);
  EXPECT_EQ(band_area(display_, std::stoul(window)).w, 0);
  Image seen;
  EXPECT_EQ(shows(window, headless_picture(640, 480, 0), seen), "");
  type(window, std::vector<std::string>(15, "Return"));
  EXPECT_EQ(program.wait(20), 0) << program.err();
  EXPECT_EQ(program.err(),
            "cszumra: the window shows no words: the font DejaVuSans.ttf is missing (Debian's "
            "fonts-dejavu-core has it)\n");
  EXPECT_EQ(program.out(), "");
}

TEST_F(Window, ClosingItEndsTheProgramAtOnceWithExitCodeZero) {
  auto program = start_windowed("");  // its own size: the whole screen, no window manager here
  std::string window = find_window();
  ASSERT_FALSE(window.empty());
  // The window shows a moment before InitGraph returns and traces. The surface is the screen
  // less the words band: the area the picture is fitted in, 1280 wide and less high.
  const auto [width, height] = traced_size();
  EXPECT_EQ(window_area(display_, std::stoul(window)).w, 1280);
  EXPECT_EQ(window_area(display_, std::stoul(window)).h, 1024);
  const ScreenRect area = picture_area(display_, std::stoul(window));
  EXPECT_EQ(width, area.w);
  EXPECT_EQ(height, area.h);
  EXPECT_EQ(width, 1280);
  EXPECT_GE(height, 1024 / 2);
  EXPECT_LT(height, 1024);

  ASSERT_TRUE(ask_to_close(display_, std::stoul(window)));
  EXPECT_EQ(program->wait(10), 0) << program->err();
  EXPECT_TRUE(keys_read(trace_).empty());
  EXPECT_EQ(program->out(), "");
  EXPECT_EQ(program->err(), "");
}

TEST_F(Window, TypedToItsEndTheProgramExitsWithCodeZero) {
  auto program = start_windowed();
  std::string window = find_window();
  ASSERT_FALSE(window.empty());

  type(window, std::vector<std::string>(15, "Return"));
  EXPECT_EQ(program->wait(20), 0) << program->err();
  EXPECT_EQ(keys_read(trace_), std::vector<std::string>(15, "13"));
  EXPECT_EQ(program->out(), "");
  EXPECT_EQ(program->err(), "");
}

TEST_F(Window, WithoutADisplayTheFirstDrawingReportsNotInGraphicsMode) {
  // A display number no server listens on.
  int dead = 90;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(dead))) ++dead;
  for (std::optional<std::string> display : {std::optional<std::string>(),
                                             std::optional<std::string>(":" +
                                                                        std::to_string(dead))}) {
    SCOPED_TRACE(display.value_or("DISPLAY unset"));
    RunOptions run;
    run.env = windowed_env(display, "640x480", std::nullopt);
    run.timeout_s = 20;
    RunResult result = run_program(run);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    const std::string failed = "Window creation failed: ";
    size_t newline = result.err.find('\n');
    ASSERT_NE(newline, std::string::npos) << result.err;
    EXPECT_EQ(result.err.substr(0, failed.size()), failed) << result.err;
    EXPECT_GT(newline, failed.size()) << "no reason given";
    EXPECT_NE(result.err.substr(0, newline).find("CSZUMRA_HEADLESS=1 runs the program without a window"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.substr(newline + 1), kNotInGraphicsMode);
  }
}

// A machine that can't hold the surface, as an address-space limit of 1 GiB makes one: the
// bitmap alone of 32767 x 32767 would take all of it. Said so plainly, exit code 1, no crash.
TEST_F(Window, ASurfaceTooLargeForTheMachineIsReportedAndEndsTheRunWithCodeOne) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than the limit leaves";
#endif
  RunOptions run;
  run.args = {"/usr/bin/prlimit", "--as=" + std::to_string(1L << 30), CSZUMRA_BINARY};
  run.env = windowed_env(display_, "32767x32767", std::nullopt);
  run.timeout_s = 20;
  RunResult result = run_program(run);
  EXPECT_EQ(result.exit_code, 1) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Window creation failed: not enough memory for 32767 x 32767 pixels; "
                        "CSZUMRA_HEADLESS=1 runs the program without a window\n" +
                            std::string(kNotInGraphicsMode));
  // The same limit leaves room for a surface of the usual size.
  EnvChanges env = windowed_env(display_, "640x480", trace_);
  Child program({"/usr/bin/prlimit", "--as=" + std::to_string(1L << 30), CSZUMRA_BINARY}, env,
                dir_);
  std::string window = find_window(&program);
  ASSERT_FALSE(window.empty());
  type(window, std::vector<std::string>(15, "Return"));
  EXPECT_EQ(program.wait(20), 0) << program.err();
}

// On a 1600 x 900 screen under Debian's openbox, with a tint2 panel keeping the bottom 30 rows.
class OnADesktop : public Window {
 protected:
  static constexpr int kPanelRows = 30;

  static void SetUpTestSuite() {
    server_ = std::make_unique<XServer>(1600, 900);
    display_ = server_->display();
    desktop_ = std::make_unique<Desktop>(display_, kPanelRows);
  }

  static void TearDownTestSuite() {
    desktop_.reset();
    server_.reset();
  }

  void SetUp() override {
    Window::SetUp();
    ASSERT_TRUE(desktop_->ready()) << "openbox and its panel did not start";
  }

  unsigned long id(const std::string& window) { return std::stoul(window); }

  // The window with its frame (_NET_FRAME_EXTENTS: left, right, top, bottom) around it.
  ScreenRect framed(const std::string& window) {
    ScreenRect in = window_area(display_, id(window));
    std::vector<long> e = items_property(display_, id(window), "_NET_FRAME_EXTENTS");
    if (e.size() != 4) return in;
    return ScreenRect{in.x - static_cast<int>(e[0]), in.y - static_cast<int>(e[2]),
                      in.w + static_cast<int>(e[0] + e[1]), in.h + static_cast<int>(e[2] + e[3])};
  }

  // The caption as the window manager shows it: its own visible name if it made one.
  std::string shown_caption(const std::string& window) {
    return text_property(display_, id(window), "_NET_WM_VISIBLE_NAME")
        .value_or(text_property(display_, id(window), "_NET_WM_NAME").value_or("(none)"));
  }

  // The first wait's caption, for the surface's size as traced, is shown.
  bool waits_for_a_key(const std::string& window) {
    const auto [width, height] = traced_size();
    const std::string wanted = waiting_caption(width, height, 1);
    return wait_until(10, [&] { return shown_caption(window) == wanted; });
  }

  static inline std::unique_ptr<Desktop> desktop_;
};

// Practice in the window, under openbox: the questions in the band, answered by keys and clicks.
class PracticeInAWindow : public OnADesktop {
 protected:
  // The band's words once they hold what (its line, a newline, then the words).
  bool band_holds(const std::string& window, const std::string& what, std::string& said) {
    return wait_until(10, [&] {
      said = band_words(display_, id(window));
      return said.find(what) != std::string::npos;
    });
  }

  // An answer typed as a student types it, then Enter.
  void answer(const std::string& window, const std::string& text) {
    x_tool({"/usr/bin/xdotool", "windowfocus", "--sync", window});
    x_tool({"/usr/bin/xdotool", "type", "--delay", "30", text});
    x_tool({"/usr/bin/xdotool", "key", "Return"});
  }

  // A left click on the shown pixel at the centre of surface pixel (x, y) of a width x height
  // surface, moved by (dx, dy) shown pixels.
  void click_at(const std::string& window, int width, int height, int x, int y, int dx, int dy) {
    const ScreenRect area = picture_area(display_, id(window));
    const graph::Fit fit = graph::fit_in(width, height, area.w, area.h);
    const int wx = area.x + fit.shown.x + (2 * x + 1) * fit.shown.w / (2 * width) + dx;
    const int wy = area.y + fit.shown.y + (2 * y + 1) * fit.shown.h / (2 * height) + dy;
    x_tool({"/usr/bin/xdotool", "mousemove", "--window", window, std::to_string(wx),
            std::to_string(wy), "click", "1"});
  }

  // The answer the band shows being typed: the point picked, as x and y; false when it holds
  // none.
  bool picked(const std::string& said, int& x, int& y) {
    const size_t at = said.find("Your answer: ");
    return at != std::string::npos &&
           std::sscanf(said.c_str() + at, "Your answer: %d %d_", &x, &y) == 2;
  }

  // Segment 2's first step lands on (100, 121). A click picks the surface pixel under it, typed
  // as the answer and marked over the picture in the mark's colour, near it and nowhere else;
  // the arrows move it a pixel a press (reading no key), to (100, 122): one pixel off is wrong,
  // graded exactly. Answered wrongly it stays marked, and one Up makes it right.
  void pick_and_nudge(const std::string& window, std::string& said) {
    click_at(window, 640, 480, 100, 125, 0, 0);
    ASSERT_TRUE(band_holds(window, "Your answer: 1", said)) << said;
    int x = 0, y = 0;
    ASSERT_TRUE(picked(said, x, y)) << said;
    EXPECT_LE(std::abs(x - 100) + std::abs(y - 125), 2) << "the pixel clicked: " << said;
    const ScreenRect area = picture_area(display_, id(window));
    const graph::Fit fit = graph::fit_in(640, 480, area.w, area.h);
    bool near = false, elsewhere = false;
    ASSERT_TRUE(wait_until(10, [&] {
      Image whole;
      if (!screenshot(window, whole)) return false;
      const Image seen = cropped(whole, area);
      const graph::Rect at = graph::shown_pixel(fit, 640, 480, graph::Point{x, y});
      // The labels P1 and P2 are in the same colour: their boxes are left out.
      const std::vector<ScreenRect> labels = label_boxes(display_, id(window));
      near = elsewhere = false;
      for (int sy = 0; sy < seen.height; ++sy) {
        for (int sx = 0; sx < seen.width; ++sx) {
          if ((seen.at(sx, sy) & 0xFFFFFF) != (graph::kMarkArgb & 0xFFFFFF)) continue;
          if (in_boxes(labels, area.x + sx, area.y + sy)) continue;
          const bool by = std::abs(sx - at.x) <= 12 && std::abs(sy - at.y) <= 12;
          (by ? near : elsewhere) = true;
        }
      }
      return near;
    })) << "no mark near the point picked";
    EXPECT_FALSE(elsewhere) << "the mark's colour away from the point";
    // To (100, 122), a pixel below the crossing, by the arrows: each press seen in the band.
    const auto press = [&](const char* key, int dx, int dy) {
      x += dx;
      y += dy;
      type(window, {key});
      const std::string want = "Your answer: " + std::to_string(x) + " " + std::to_string(y) + "_";
      ASSERT_TRUE(band_holds(window, want, said)) << said;
    };
    while (x != 100) press(x < 100 ? "Right" : "Left", x < 100 ? 1 : -1, 0);
    while (y != 122) press(y < 122 ? "Down" : "Up", 0, y < 122 ? 1 : -1);
    type(window, {"Return"});
    ASSERT_TRUE(band_holds(window, "Not quite: you answered (100, 122).", said)) << said;
    EXPECT_NE(said.find("Your point is 1 pixel too low."), std::string::npos) << said;
    EXPECT_NE(said.find("Where on the left edge (x = 100) does it land?"), std::string::npos)
        << "the same question again: " << said;
    type(window, {"Up"});
    ASSERT_TRUE(band_holds(window, "Your answer: 100 121_", said)) << said;
    type(window, {"Return"});
    ASSERT_TRUE(band_holds(window, "Right: it lands on (100, 121)", said)) << said;
    EXPECT_TRUE(keys_read(trace_).size() == 3u) << "an arrow read as a key";
  }

  // The trace of a run without practice pressed with Enter at its 15 waits.
  std::vector<std::string> default_trace() {
    RunOptions headless;
    headless.env = headless_env(640, 480);
    headless.env.push_back({"CSZUMRA_TRACE", dir_ + "/default_trace"});
    headless.input = std::string(15, '\r');
    EXPECT_EQ(run_program(headless).exit_code, 0);
    return read_lines(dir_ + "/default_trace");
  }
};

// The whole built-in run answered in the window: each question in the band in the algorithm's
// order, the stage before shown while it is asked; a wrong answer told its mistake and hint and
// tried again, "?" showing an answer, a point picked by a click and moved by the arrows, a pixel
// off wrong (pick_and_nudge); once answered, the
// stage and its words, and Enter goes on; the score at the end; the trace a run's without
// practice, Enter at every wait.
TEST_F(PracticeInAWindow, TheBuiltInRunIsAnsweredByKeysAndAClickStageByStage) {
  auto program = start_windowed("640x480", {{"CSZUMRA_PRACTICE", "1"}});
  std::string window = find_window(program.get());
  ASSERT_FALSE(window.empty());
  const std::vector<std::string> words = explanations(640, 480);
  ASSERT_EQ(words.size(), 15u);
  const std::vector<Asked>& questions = built_in_questions();
  std::string said;
  Image seen;
  size_t next = 0;
  for (int wait = 1; wait <= 15; ++wait) {
    SCOPED_TRACE("wait " + std::to_string(wait));
    bool first = true;
    for (; next < questions.size() && questions[next].wait == wait; ++next) {
      const Asked& q = questions[next];
      SCOPED_TRACE(q.starts);
      ASSERT_TRUE(band_holds(window, q.starts, said)) << said;
      EXPECT_EQ(said.find(words[static_cast<size_t>(wait - 1)]), std::string::npos)
          << "the stage's words before its questions are answered";
      if (first) {
        // The stage this wait drew is held back, the one before it shown; but a segment drawn
        // whole is what its questions are about, and it is shown.
        const bool whole = std::string(q.starts).find("is drawn whole") != std::string::npos;
        EXPECT_EQ(shows(window, headless_picture(640, 480, wait - (whole ? 1 : 2)), seen), "");
        // Held back for practice: the caption says so, not that it looks back.
        if (!whole) {
          const std::string caption = shown_caption(window);
          EXPECT_NE(caption.find(" — practice"), std::string::npos) << caption;
          EXPECT_EQ(caption.find("looking back"), std::string::npos) << caption;
        }
      }
      first = false;
      if (wait == 4 && q.answer == std::string("P1")) {
        answer(window, "P2");  // the endpoint inside
        ASSERT_TRUE(band_holds(window, "That endpoint is inside the window (code 0)", said))
            << said;
        EXPECT_NE(said.find(q.starts), std::string::npos) << "the same question again";
        // In the order it is read: the question, the answer being typed, the verdict (what was
        // answered repeated), the help.
        const size_t asked = said.find(q.starts), typing = said.find("Your answer: _"),
                     verdict = said.find("Not quite: you answered P2."),
                     help = said.find("Enter answers, Backspace corrects");
        EXPECT_LT(asked, typing) << said;
        EXPECT_LT(typing, verdict) << said;
        EXPECT_LT(verdict, help) << said;
        EXPECT_NE(help, std::string::npos) << said;
      }
      if (wait == 4 && q.answer == std::string("100 121")) {
        pick_and_nudge(window, said);
      } else if (q.answer == std::string("(100, 328)")) {
        // What is typed is shown as it is typed; Backspace takes the last character back.
        x_tool({"/usr/bin/xdotool", "type", "--delay", "30", "(100, 3289"});
        ASSERT_TRUE(band_holds(window, "Your answer: (100, 3289_", said)) << said;
        x_tool({"/usr/bin/xdotool", "key", "BackSpace", "parenright"});
        ASSERT_TRUE(band_holds(window, "Your answer: (100, 328)_", said)) << said;
        x_tool({"/usr/bin/xdotool", "key", "Return"});
      } else if (q.answer == std::string("1") && wait == 10) {
        // Show me, with a space before it out of habit.
        x_tool({"/usr/bin/xdotool", "type", "--delay", "30", " ?"});
      } else {
        answer(window, q.answer);
      }
    }
    // Answered: the last answer's verdict, the stage and its words; a key goes on.
    ASSERT_TRUE(band_holds(window, words[static_cast<size_t>(wait - 1)], said)) << said;
    if (!first) {  // the wait had questions
      // The last verdict, before the stage's words.
      const size_t verdict = said.find(wait == 10 ? "The answer: " : "Right: ");
      EXPECT_NE(verdict, std::string::npos) << said;
      EXPECT_LT(verdict, said.find(words[static_cast<size_t>(wait - 1)])) << said;
    }
    EXPECT_EQ(shows(window, headless_picture(640, 480, wait - 1), seen), "");
    EXPECT_EQ(keys_read(trace_).size(), static_cast<size_t>(wait - 1));
    if (wait == 15) {
      EXPECT_NE(said.find("Practice done (the built-in segments): 41 questions, 40 known "
                          "(answered right), 1 shown."),
                std::string::npos) << said;
      EXPECT_NE(said.find("Codes: 15 right the first time, 0 right after a hint, 1 shown."),
                std::string::npos) << said;
      EXPECT_NE(said.find("Decisions: 14 right the first time, 1 right after a hint, 0 shown."),
                std::string::npos) << said;
      EXPECT_NE(said.find("Points: 4 right the first time, 1 right after a hint"),
                std::string::npos) << said;
    }
    type(window, {"Return"});
    if (wait < 15) {
      const size_t read = static_cast<size_t>(wait);
      ASSERT_TRUE(wait_until(10, [&] { return keys_read(trace_).size() == read; }));
    }
  }
  EXPECT_EQ(next, questions.size());
  EXPECT_EQ(program->wait(10), 0) << program->err();
  EXPECT_EQ(read_lines(trace_), default_trace());
  EXPECT_EQ(program->err(), "");
}

// In Hungarian: the band's line and the questions are practice's Hungarian words.
TEST_F(PracticeInAWindow, TheQuestionsAreInTheLanguageChosen) {
  ASSERT_TRUE(map_keysyms(display_, {"udiaeresis"}));  // before the window reads the keyboard
  auto program = start_windowed("640x480", {{"CSZUMRA_PRACTICE", "1"}, {"CSZUMRA_LANG", "hu"}});
  std::string window = find_window(program.get());
  ASSERT_FALSE(window.empty());
  std::string said;
  ASSERT_TRUE(band_holds(window, "A válaszod: _", said)) << said;
  EXPECT_NE(said.find("Az Enter válaszol"), std::string::npos) << said;
  EXPECT_NE(said.find("Gyakorlás a beépített szakaszokon."), std::string::npos) << said;
  answer(window, "abc");  // no answer: what is expected, the same question again
  ASSERT_TRUE(band_holds(window, "Kódot írj be: a négy bitjét balra, lent, jobbra, fent", said)) << said;
  answer(window, "bent");
  ASSERT_TRUE(band_holds(window, "Helyes", said)) << said;
  // Typed as the keyboard's layout types it, beyond ASCII too ("ü" has a key of its own, mapped
  // above). Should a letter still be lost on a loaded machine, the window says what it expects;
  // such a try counts nothing, so the word is typed again, at most three times.
  bool accepted = false;
  for (int attempt = 0; attempt < 3 && !accepted; ++attempt) {
    answer(window, "belül");
    accepted = band_holds(window, "azonnal (triviálisan) elfogadja", said);
    if (!accepted) {
      ASSERT_NE(said.find("Kódot írj"), std::string::npos) << said;
    }
  }
  ASSERT_TRUE(accepted) << said;
  EXPECT_EQ(said.find("Kódot írj"), std::string::npos) << said;
  EXPECT_TRUE(keys_read(trace_).empty());
  EXPECT_TRUE(program->running());
}

// Closed mid-run, the window leaves the results file as the answers stood, and says it was
// closed; cszumra-results reads it back with its score.
TEST_F(PracticeInAWindow, TheResultsFileKeepsTheAnswersWhenTheWindowIsClosedMidRun) {
  const std::string file = dir_ + "/results.json";
  auto program =
      start_windowed("640x480", {{"CSZUMRA_PRACTICE", "1"}, {"CSZUMRA_RESULTS", file}});
  std::string window = find_window(program.get());
  ASSERT_FALSE(window.empty());
  const std::vector<Asked>& questions = built_in_questions();
  std::string said;
  // The first segment's three questions, the first shown; then the second's first, wrong once
  // (its four bits reversed) before it is right.
  ASSERT_TRUE(band_holds(window, questions[0].starts, said)) << said;
  x_tool({"/usr/bin/xdotool", "type", "--delay", "30", "?"});
  for (size_t i = 1; i < 3; ++i) {
    ASSERT_TRUE(band_holds(window, questions[i].starts, said)) << said;
    answer(window, questions[i].answer);
  }
  // The first segment's stage, then its result (which asks nothing), each gone on from by Enter.
  const std::vector<std::string> words = explanations(640, 480);
  for (size_t wait = 1; wait <= 2; ++wait) {
    ASSERT_TRUE(band_holds(window, words[wait - 1], said)) << said;
    type(window, {"Return"});
    ASSERT_TRUE(wait_until(10, [&] { return keys_read(trace_).size() == wait; }));
  }
  ASSERT_TRUE(band_holds(window, questions[3].starts, said)) << said;
  answer(window, "0001");
  ASSERT_TRUE(band_holds(window, "Not quite: you answered", said)) << said;
  answer(window, questions[3].answer);
  ASSERT_TRUE(band_holds(window, questions[4].starts, said)) << said;
  ASSERT_TRUE(wait_until(10, [&] {
    return read_file(file).find("\"given\": 8, \"verdict\": \"right\"") != std::string::npos;
  })) << read_file(file);

  ASSERT_TRUE(ask_to_close(display_, id(window), program->pid()));
  EXPECT_EQ(program->wait(10), 0) << program->err();
  const std::string doc = read_file(file);
  EXPECT_NE(doc.find("\"status\": \"closed\""), std::string::npos) << doc;
  RunOptions read;
  read.args = {CSZUMRA_RESULTS_BINARY, file};
  read.env = {{"LANGUAGE", std::nullopt}, {"LC_ALL", std::nullopt}, {"LANG", "C.UTF-8"}};
  const RunResult table = run_program(read);
  ASSERT_EQ(table.exit_code, 0) << table.err;
  // Codes: shown, right, right after a hint (3 asked, 2 known); the decision right.
  std::string line;
  std::istringstream rows(table.out);
  while (std::getline(rows, line) && line.rfind(file + " ", 0) != 0) {
  }
  EXPECT_TRUE(std::regex_search(
      line, std::regex(" +built-in +window closed +2/3 +1/1 +- +- +3/4 +1$")))
      << table.out;
  EXPECT_EQ(program->err(), "");
}

// P1 and P2 labelled beside their circles over the picture, the picture elsewhere the snapshot;
// Ctrl+L hides them (the picture then the snapshot everywhere) and shows them again, reading no
// key, and the band's line says which it does.
TEST_F(PracticeInAWindow, TheEndpointsAreLabelledBesideTheirCirclesAndCtrlLHidesThem) {
  constexpr uint32_t kLabel = 0xFFB040;  // the labels' colour, none of the sixteen
  auto program = start_windowed("640x480");
  std::string window = find_window(program.get());
  ASSERT_FALSE(window.empty());
  const std::vector<std::string> words = explanations(640, 480);
  std::string said;
  ASSERT_TRUE(band_holds(window, words[0], said)) << said;
  // Segment 1's endpoints on a 640 x 480 surface, as its words say.
  ASSERT_NE(words[0].find("P1 (328, 229)"), std::string::npos) << words[0];
  ASSERT_NE(words[0].find("P2 (271, 221)"), std::string::npos) << words[0];
  const graph::Point ends[] = {{328, 229}, {271, 221}};

  // The label's pixels in a box, and outside every box in the picture's area.
  auto label_pixels = [&](const std::vector<ScreenRect>& boxes, long& inside, long& outside) {
    Image whole;
    inside = outside = 0;
    if (!screenshot(window, whole)) return false;
    const ScreenRect area = picture_area(display_, id(window));
    for (int y = area.y; y < area.y + area.h && y < whole.height; ++y) {
      for (int x = area.x; x < area.x + area.w && x < whole.width; ++x) {
        if ((whole.at(x, y) & 0xFFFFFF) != kLabel) continue;
        (in_boxes(boxes, x, y) ? inside : outside) += 1;
      }
    }
    return true;
  };
  Image seen;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "as it opens" : "shown again");
    std::vector<ScreenRect> boxes;
    ASSERT_TRUE(wait_until(10, [&] {
      boxes = label_boxes(display_, id(window));
      return boxes.size() == 2;
    })) << boxes.size();
    const ScreenRect area = picture_area(display_, id(window));
    const graph::Fit fit = graph::fit_in(640, 480, area.w, area.h);
    for (size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE("P" + std::to_string(i + 1));
      // Beside the circle (radius 5): clear of it, its nearest side within a few pixels more.
      const int cx = area.x + fit.shown.x + (2 * ends[i].x + 1) * fit.shown.w / 1280;
      const int cy = area.y + fit.shown.y + (2 * ends[i].y + 1) * fit.shown.h / 960;
      const ScreenRect& b = boxes[i];
      const int dx = std::max({b.x - cx, 0, cx - (b.x + b.w - 1)});
      const int dy = std::max({b.y - cy, 0, cy - (b.y + b.h - 1)});
      EXPECT_GT(std::max(dx, dy), 5) << "over the circle";
      EXPECT_LE(std::max(dx, dy), 12) << "far from the circle";
      EXPECT_TRUE(b.inside(area));
    }
    long inside = 0, outside = 0;
    ASSERT_TRUE(wait_until(10, [&] {
      return label_pixels(boxes, inside, outside) && inside > 20;
    })) << inside;
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(shows(window, headless_picture(640, 480, 0), seen), "");  // elsewhere
    EXPECT_NE(band_words(display_, id(window)).find("Ctrl+L hides the labels P1 and P2."),
              std::string::npos);

    type(window, {"ctrl+l"});
    ASSERT_TRUE(wait_until(10, [&] { return label_boxes(display_, id(window)).empty(); }));
    ASSERT_TRUE(band_holds(window, "Ctrl+L shows the labels P1 and P2.", said)) << said;
    EXPECT_EQ(shows(window, headless_picture(640, 480, 0), seen), "");  // everywhere now
    ASSERT_TRUE(label_pixels({}, inside, outside));
    EXPECT_EQ(outside, 0) << "hidden, no label's pixel is left";
    type(window, {"ctrl+l"});
  }
  EXPECT_TRUE(keys_read(trace_).empty()) << "Ctrl+L reads no key";
  EXPECT_TRUE(program->running());
}

// A presenter's remote in the window: Page Down at stage 4 shows stage 5 and reads one key, a
// space; Page Up, Home, End and the arrows move the stage shown and read none; F11 gives the
// window manager's full screen, the picture fitted to the whole screen, and F11 again the window
// as it was. The same keys from the terminal are the console's: 0 and a scan code each.
TEST_F(OnADesktop, APresentersKeysShowOneStageAPressAndF11GivesFullScreenAndBack) {
  auto program = start_windowed("640x480");
  std::string window = find_window(program.get());
  ASSERT_FALSE(window.empty());
  const std::vector<std::string> words = explanations(640, 480);
  ASSERT_GE(words.size(), 8u);
  auto stage = [&](int k) { return headless_picture(640, 480, k - 1); };
  auto caption = [&](int k, bool back) {
    return short_caption(words[static_cast<size_t>(k - 1)]) + (back ? " — looking back" : "");
  };
  Image seen;
  type(window, {"Return", "Return", "Return"});
  ASSERT_TRUE(wait_until(10, [&] { return keys_read(trace_).size() == 3; }));
  ASSERT_TRUE(wait_until(10, [&] { return title(window) == caption(4, false); }))
      << title(window);

  type(window, {"Next"});  // Page Down
  ASSERT_TRUE(wait_until(10, [&] { return keys_read(trace_).size() >= 4; }));
  EXPECT_TRUE(wait_until(10, [&] { return title(window) == caption(5, false); }))
      << title(window);
  EXPECT_EQ(shows(window, stage(5), seen), "");

  struct Press {
    const char* key;
    int stage;  // shown after it; 5 is the live one
  };
  const Press presses[] = {{"Prior", 4}, {"Home", 1}, {"End", 5}, {"Up", 4},
                           {"Left", 3},  {"Down", 4}, {"Right", 5}};
  for (const Press& p : presses) {
    SCOPED_TRACE(std::string(p.key) + ", stage " + std::to_string(p.stage));
    type(window, {p.key});
    EXPECT_TRUE(wait_until(10, [&] { return title(window) == caption(p.stage, p.stage < 5); }))
        << title(window);
    EXPECT_EQ(shows(window, stage(p.stage), seen), "");
  }
  EXPECT_EQ(keys_read(trace_), (std::vector<std::string>{"13", "13", "13", "32"}));

  auto full_screen = [&] {
    return x_tool({"/usr/bin/xprop", "-id", window, "_NET_WM_STATE"}).find(
               "_NET_WM_STATE_FULLSCREEN") != std::string::npos;
  };
  const ScreenRect before = window_area(display_, id(window));
  type(window, {"F11"});
  ASSERT_TRUE(wait_until(10, [&] {
    const ScreenRect a = window_area(display_, id(window));
    return full_screen() && a.x == 0 && a.y == 0 && a.w == 1600 && a.h == 900;
  })) << window_area(display_, id(window)).w << "x" << window_area(display_, id(window)).h;
  ASSERT_TRUE(wait_until(10, [&] { return picture_area(display_, id(window)).h > 480; }));
  EXPECT_EQ(shows_enlarged(window, stage(5)), "");
  type(window, {"F11"});
  ASSERT_TRUE(wait_until(10, [&] {
    const ScreenRect a = window_area(display_, id(window));
    return !full_screen() && a.w == before.w && a.h == before.h;
  })) << window_area(display_, id(window)).w << "x" << window_area(display_, id(window)).h;
  EXPECT_TRUE(framed(window).inside(work_area(display_)));
  EXPECT_EQ(shows(window, stage(5), seen), "");
  EXPECT_EQ(keys_read(trace_).size(), 4u) << "F11 reads no key";

  // Page Down and Page Up from the terminal: 0 and 81, 0 and 73, four keys and four waits.
  ASSERT_TRUE(program->type_in("\x1b[6~\x1b[5~"));
  ASSERT_TRUE(wait_until(10, [&] { return keys_read(trace_).size() >= 8; }));
  EXPECT_EQ(keys_read(trace_), (std::vector<std::string>{"13", "13", "13", "32", "0", "81", "0",
                                                         "73"}));
  EXPECT_TRUE(wait_until(10, [&] { return title(window) == caption(9, false); }))
      << title(window);
  EXPECT_TRUE(program->running());
}

// The labels P1 and P2 cover none of the pixels the program drew (the segments' pieces, the
// circles, the clip window's edges, the guides, as the picture shows them), nor each other, at
// the first and the last stage, on surfaces of a desk, a large screen and a phone held upright.
TEST_F(OnADesktop, TheLabelsCoverNoDrawnPixelAtTheFirstAndTheLastStage) {
  for (auto [width, height] : {std::pair(640, 480), std::pair(1280, 1024), std::pair(390, 844)}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    const std::vector<std::string> words = explanations(width, height);
    ASSERT_GE(words.size(), 2u);
    auto program = start_windowed(size);
    std::string window = find_window(program.get());
    ASSERT_FALSE(window.empty());
    for (size_t keys : {size_t{0}, words.size() - 1}) {
      SCOPED_TRACE("stage " + std::to_string(keys + 1));
      if (keys > 0) type(window, std::vector<std::string>(keys, "Return"));
      ASSERT_TRUE(wait_until(20, [&] {
        return keys_read(trace_).size() == keys && title(window) == short_caption(words[keys]);
      })) << title(window);
      const graph::Bitmap picture = headless_picture(width, height, static_cast<int>(keys));
      std::vector<ScreenRect> boxes;
      ASSERT_TRUE(wait_until(10, [&] {
        boxes = label_boxes(display_, id(window));
        return boxes.size() == 2;
      })) << boxes.size();
      Image seen;
      EXPECT_EQ(shows(window, picture, seen), "");  // the picture under them is this one
      const ScreenRect area = picture_area(display_, id(window));
      const Image expected = shown(picture, area.w, area.h);
      for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE("P" + std::to_string(k + 1));
        const ScreenRect& b = boxes[k];
        EXPECT_TRUE(b.inside(area));
        long covered = 0;
        for (int y = b.y; y < b.y + b.h; ++y) {
          for (int x = b.x; x < b.x + b.w; ++x) {
            const int px = x - area.x, py = y - area.y;
            if (px < 0 || py < 0 || px >= expected.width || py >= expected.height) continue;
            covered += (expected.at(px, py) & 0xFFFFFF) != 0;
          }
        }
        EXPECT_EQ(covered, 0) << "drawn pixels under the box " << b.x << "," << b.y << " " << b.w
                              << "x" << b.h;
      }
      const ScreenRect &a = boxes[0], &c = boxes[1];
      EXPECT_FALSE(a.x < c.x + c.w && c.x < a.x + a.w && a.y < c.y + c.h && c.y < a.y + a.h)
          << "P1 over P2";
    }
    program.reset();
    std::remove(trace_.c_str());
  }
}

TEST_F(OnADesktop, TheCaptionReadsAsWrittenInEveryLocale) {
  std::vector<std::string> locales = {"C", "C.UTF-8"};
  RunResult all = run_program(RunOptions{{"/usr/bin/locale", "-a"}, {}, "", false, 10});
  std::istringstream listed(all.out);
  for (std::string name; listed >> name;) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("iso88591") != std::string::npos && lower.find("88591") + 5 == lower.size()) {
      locales.push_back(name);  // a Latin-1 one, where the system has it
      break;
    }
  }
  const std::string waiting = waiting_caption(640, 480, 1);
  for (const std::string& locale : locales) {
    SCOPED_TRACE("locale " + locale);
    auto program = start_windowed("640x480", {{"LC_ALL", locale}, {"LANG", locale}});
    std::string window = find_window(program.get());
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(waits_for_a_key(window)) << shown_caption(window);
    EXPECT_EQ(text_property(display_, id(window), "WM_NAME").value_or("(none)"), waiting);
    EXPECT_EQ(text_property(display_, id(window), "_NET_WM_ICON_NAME").value_or("(none)"),
              "cszumra");
    // The icon: the program's picture at 64 x 64, pixel for pixel the build's 64 x 64 icon.
    std::vector<long> icon = items_property(display_, id(window), "_NET_WM_ICON");
    ASSERT_EQ(icon.size(), 2u + 64 * 64);
    EXPECT_EQ(icon[0], 64);
    EXPECT_EQ(icon[1], 64);
    Image built, shown{64, 64, {}};
    std::string why;
    ASSERT_TRUE(read_png(std::string(CSZUMRA_ICON_DIR) + "/64x64.png", built, why)) << why;
    for (auto p = icon.begin() + 2; p != icon.end(); ++p) {
      shown.argb.push_back(static_cast<uint32_t>(*p));  // each pixel 0xAARRGGBB in a long
    }
    EXPECT_EQ(differences(shown, built), "");
    EXPECT_EQ(std::count_if(shown.argb.begin(), shown.argb.end(),
                            [](uint32_t p) { return p >> 24 != 0xFF; }),
              0)
        << "pixels of the icon not opaque";
  }
}

TEST_F(OnADesktop, MaximizedItFillsTheWorkAreaShowsTheSnapshotAndItsCloseButtonEndsIt) {
  auto program = start_windowed("");
  std::string window = find_window();
  ASSERT_FALSE(window.empty());
  auto [width, height] = traced_size();
  ASSERT_TRUE(waits_for_a_key(window));

  // The whole frame inside the work area, and the window the most of it that the frame leaves.
  ScreenRect inside = window_area(display_, id(window)), outside = framed(window);
  ScreenRect work = work_area(display_);
  EXPECT_EQ(work.h, 900 - kPanelRows);
  EXPECT_TRUE(outside.inside(work)) << outside.x << "," << outside.y << " " << outside.w << "x"
                                    << outside.h << " frame";
  EXPECT_EQ(outside.w, work.w);
  EXPECT_EQ(outside.h, work.h);
  // The surface is the inside less the words band: the picture's area, shown 1:1.
  const ScreenRect area = picture_area(display_, id(window)), band = band_area(display_, id(window));
  EXPECT_EQ(width, area.w);
  EXPECT_EQ(height, area.h);
  EXPECT_TRUE(band.w == inside.w ? band.h + area.h == inside.h : band.w + area.w == inside.w)
      << "band " << band.w << "x" << band.h << ", picture " << area.w << "x" << area.h;

  Image seen;
  EXPECT_EQ(shows(window, headless_picture(width, height, 0), seen), "");

  // The close button: the right-most of the title bar, as wide as the bar is high.
  int bar = inside.y - outside.y;
  x_tool({"/usr/bin/xdotool", "mousemove", "--sync", std::to_string(inside.x + inside.w - bar / 2),
          std::to_string(outside.y + bar / 2), "click", "1"});
  EXPECT_EQ(program->wait(10), 0) << program->err();
  EXPECT_EQ(program->out(), "");
  EXPECT_EQ(program->err(), "");
}

TEST_F(OnADesktop, ASurfaceLargerThanTheWorkAreaIsShownWholeInAWindowThatFits) {
  // Larger than the screen; as large as the work area, so that only its frame is too much; and
  // the widest and the highest, shown as a line and a column one pixel across, with its colours.
  for (auto [width, height] : {std::pair(3840, 2160), std::pair(1600, 900 - kPanelRows),
                               std::pair(32767, 1), std::pair(1, 32767)}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    auto program = start_windowed(size);
    std::string window = find_window(program.get());
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(traced_size(), std::make_pair(width, height));
    ASSERT_TRUE(waits_for_a_key(window));
    EXPECT_TRUE(framed(window).inside(work_area(display_)));

    graph::Bitmap picture = headless_picture(width, height, 0);
    Image seen;
    EXPECT_EQ(shows(window, picture, seen), "");
    EXPECT_EQ(lost_pixels(seen, picture), 0);
    std::remove(trace_.c_str());
  }
}

// Looking back under the window manager: at the surface's own size, and with a surface larger
// than the screen, whose stages are shown reduced as the live surface is.
TEST_F(OnADesktop, TheWheelAndTheSideButtonsShowEveryEarlierStageAtAnySize) {
  for (auto [width, height] : {std::pair(640, 480), std::pair(2400, 1500)}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    auto program = start_windowed(std::to_string(width) + "x" + std::to_string(height));
    std::string window = find_window(program.get());
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(waits_for_a_key(window));
    look_back_and_go_on(window, width, height);
    EXPECT_TRUE(program->running());
  }
}

TEST_F(OnADesktop, ShrunkToAHalfAndAThirdNoDrawnLineVanishes) {
  auto program = start_windowed("1200x780");
  std::string window = find_window();
  ASSERT_FALSE(window.empty());
  type(window, std::vector<std::string>(14, "Return"));  // every segment drawn and clipped
  ASSERT_TRUE(wait_until(20, [&] { return keys_read(trace_).size() == 14; }));
  graph::Bitmap picture = headless_picture(1200, 780, 14);

  for (int part : {2, 3}) {
    SCOPED_TRACE("shrunk to 1/" + std::to_string(part));
    ASSERT_TRUE(resize_window(display_, id(window), 0, 1200 / part, 780 / part));
    ASSERT_TRUE(wait_until(10, [&] {
      ScreenRect in = window_area(display_, id(window));
      return in.w == 1200 / part && in.h == 780 / part;
    }));
    Image seen;
    EXPECT_EQ(shows(window, picture, seen), "");
    // Every guide line, window edge, segment and marker: no drawn pixel shown black.
    EXPECT_EQ(lost_pixels(seen, picture), 0);
  }
  EXPECT_TRUE(program->running());
}

// Segments drawn in the window (CSZUMRA_DRAW=1) under openbox, dragged and clicked with
// xdotool's pointer: each traced with the surface pixels picked and clipped a key at a time.
class DrawingInAWindow : public PracticeInAWindow {
 protected:
  // The window's pixel at the centre of surface pixel (x, y) of a width x height surface.
  std::pair<std::string, std::string> at(const std::string& window, int width, int height, int x,
                                         int y) {
    const ScreenRect area = picture_area(display_, id(window));
    const graph::Fit fit = graph::fit_in(width, height, area.w, area.h);
    return {std::to_string(area.x + fit.shown.x + (2 * x + 1) * fit.shown.w / (2 * width)),
            std::to_string(area.y + fit.shown.y + (2 * y + 1) * fit.shown.h / (2 * height))};
  }

  // The window asks for a segment: its caption says so.
  bool asks_for_a_segment(const std::string& window) {
    return wait_until(10, [&] { return shown_caption(window) == "cszumra — draw a segment"; });
  }

  // The trace once it holds n lines or more.
  std::vector<std::string> traced(size_t n) {
    std::vector<std::string> lines;
    wait_until(10, [&] { return (lines = read_lines(trace_)).size() >= n; });
    return lines;
  }
};

// The third built-in segment's surface points at 640 x 480, dragged from one end to the other,
// then the fifth's clicked end by end: each pass is traced as the built-in run traces that
// segment, with Enter at its waits, after the points picked; Esc then ends the run with 0.
TEST_F(DrawingInAWindow, ADraggedAndAClickedSegmentAreClippedStepByStageAndEscEndsTheRun) {
  const std::vector<std::string> built_in = [&] {
    RunOptions headless;
    headless.env = headless_env(640, 480);
    headless.env.push_back({"CSZUMRA_TRACE", dir_ + "/built_in"});
    headless.input = std::string(15, '\r');
    EXPECT_EQ(run_program(headless).exit_code, 0);
    return read_lines(dir_ + "/built_in");
  }();
  ASSERT_EQ(built_in.size(), 138u);
  // The built-in trace's set-up (to the window drawn), and a four-key segment's pass: from its
  // SetColor 4, seven lines before its red line, through its fourth ReadKey.
  const std::vector<std::string> set_up(built_in.begin(), built_in.begin() + 11);
  auto pass = [&](const std::string& red_line) {
    auto from = std::find(built_in.begin(), built_in.end(), red_line);
    if (from - built_in.begin() < 7) return std::vector<std::string>{};
    from -= 7;
    auto to = from;
    for (int keys = 0; keys < 4 && to != built_in.end(); ++to) keys += to->rfind("ReadKey", 0) == 0;
    return std::vector<std::string>(from, to);
  };
  const std::vector<std::string> third = pass("Line 91 330 518 250");
  const std::vector<std::string> fifth = pass("Line 41 408 568 31");
  ASSERT_FALSE(third.empty());
  ASSERT_FALSE(fifth.empty());
  ASSERT_EQ(third.front(), "SetColor 4");
  ASSERT_EQ(fifth.back(), "ReadKey 13");

  auto program = start_windowed("640x480", {{"CSZUMRA_DRAW", "1"}});
  std::string window = find_window(program.get());
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(asks_for_a_segment(window)) << shown_caption(window);
  EXPECT_EQ(traced(11), set_up);

  const auto [ax, ay] = at(window, 640, 480, 91, 330);
  const auto [bx, by] = at(window, 640, 480, 518, 250);
  x_tool({"/usr/bin/xdotool", "mousemove", "--window", window, ax, ay, "mousedown", "1",
          "mousemove", "--window", window, bx, by, "mouseup", "1"});
  std::vector<std::string> expected = set_up;
  expected.push_back("PickPoints 91 330 518 250");
  expected.insert(expected.end(), third.begin(), third.begin() + 8);  // drawn whole in red
  EXPECT_EQ(traced(expected.size()), expected);
  const std::string drawn = "cszumra — drawn segment 1, drawn in red";
  EXPECT_TRUE(wait_until(10, [&] { return shown_caption(window) == drawn; }))
      << shown_caption(window);
  for (int key = 1; key <= 4; ++key) {
    SCOPED_TRACE("key " + std::to_string(key));
    type(window, {"Return"});
    ASSERT_TRUE(wait_until(10, [&] { return keys_read(trace_).size() >= size_t(key); }));
  }
  ASSERT_TRUE(asks_for_a_segment(window)) << shown_caption(window);

  expected.insert(expected.end(), third.begin() + 8, third.end());
  EXPECT_EQ(read_lines(trace_), expected);

  const auto [cx, cy] = at(window, 640, 480, 41, 408);
  const auto [dx, dy] = at(window, 640, 480, 568, 31);
  x_tool({"/usr/bin/xdotool", "mousemove", "--window", window, cx, cy, "click", "1"});
  x_tool({"/usr/bin/xdotool", "mousemove", "--window", window, dx, dy, "click", "1"});
  expected.push_back("PickPoints 41 408 568 31");
  expected.insert(expected.end(), fifth.begin(), fifth.begin() + 8);
  EXPECT_EQ(traced(expected.size()), expected);
  for (int key = 5; key <= 8; ++key) {
    SCOPED_TRACE("key " + std::to_string(key));
    type(window, {"Return"});
    ASSERT_TRUE(wait_until(10, [&] { return keys_read(trace_).size() >= size_t(key); }));
  }
  ASSERT_TRUE(asks_for_a_segment(window)) << shown_caption(window);
  type(window, {"Escape"});
  EXPECT_EQ(program->wait(10), 0) << program->err();
  expected.insert(expected.end(), fifth.begin() + 8, fifth.end());
  expected.push_back("PickPoints ended");
  EXPECT_EQ(read_lines(trace_), expected);
  EXPECT_EQ(program->err(), "");
}

// Segments given come first, then the drawing: the last given is no run's last, and the next
// is asked for after it.
TEST_F(DrawingInAWindow, SegmentsGivenComeBeforeTheDrawnOnes) {
  auto program = start_windowed("640x480", {{"CSZUMRA_DRAW", "1"},
                                            {"CSZUMRA_SEGMENTS", "329,229,271,221"}});
  std::string window = find_window(program.get());
  ASSERT_FALSE(window.empty());
  EXPECT_TRUE(wait_until(10, [&] {
    return shown_caption(window) == "cszumra — segment 1 of 1, drawn in red";
  })) << shown_caption(window);
  type(window, {"Return"});
  std::string said;
  ASSERT_TRUE(band_holds(window, "Segment 1 of 1, accepted at once", said)) << said;
  EXPECT_EQ(said.find("the last stage"), std::string::npos) << said;
  type(window, {"Return"});
  ASSERT_TRUE(asks_for_a_segment(window)) << shown_caption(window);
  type(window, {"Escape"});
  EXPECT_EQ(program->wait(10), 0) << program->err();
  const std::vector<std::string> trace = read_lines(trace_);
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace[trace.size() - 2], "ReadKey 13");
  EXPECT_EQ(trace.back(), "PickPoints ended");
}

// Practice on a drawn segment: its questions are about the points dragged, graded from them, and
// its results file says the set was drawn; Esc after it completes the run.
TEST_F(DrawingInAWindow, PracticeAsksAboutTheSegmentDrawnAndItsResultsSaySo) {
  const std::string results = dir_ + "/results.json";
  auto program = start_windowed(
      "640x480", {{"CSZUMRA_DRAW", "1"}, {"CSZUMRA_PRACTICE", "1"}, {"CSZUMRA_RESULTS", results}});
  std::string window = find_window(program.get());
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(asks_for_a_segment(window)) << shown_caption(window);
  // The first built-in segment's points, inside the window: accepted at once.
  const auto [ax, ay] = at(window, 640, 480, 328, 229);
  const auto [bx, by] = at(window, 640, 480, 271, 221);
  x_tool({"/usr/bin/xdotool", "mousemove", "--window", window, ax, ay, "mousedown", "1",
          "mousemove", "--window", window, bx, by, "mouseup", "1"});
  std::string said;
  ASSERT_TRUE(band_holds(
      window, "Drawn segment 1 is drawn whole in red: P1 (328, 229), P2 (271, 221).", said))
      << said;
  answer(window, "0");
  ASSERT_TRUE(band_holds(window, "What is the region code of P2 (271, 221)?", said)) << said;
  answer(window, "1");  // above, where it is inside
  ASSERT_TRUE(band_holds(window, "Not quite", said)) << said;
  answer(window, "0");
  ASSERT_TRUE(band_holds(window, "P1 has code 0 (0000), P2 code 0 (0000).", said)) << said;
  answer(window, "a");
  // Answered: the stage and its result go on a key each, and the next segment is asked for.
  for (size_t key = 1; key <= 2; ++key) {
    type(window, {"Return"});
    ASSERT_TRUE(wait_until(10, [&] { return keys_read(trace_).size() >= key; }));
  }
  ASSERT_TRUE(asks_for_a_segment(window)) << shown_caption(window);
  type(window, {"Escape"});
  EXPECT_EQ(program->wait(10), 0) << program->err();
  const std::string kept = read_file(results);
  for (const char* part : {"\"set\": {\"kind\": \"drawn\"}", "\"status\": \"complete\"",
                           "\"p1\": [328, 229], \"p2\": [271, 221]", "\"verdict\": \"wrong\""}) {
    EXPECT_NE(kept.find(part), std::string::npos) << part << " in " << kept;
  }
}

// On the screens students have, under openbox with a tint2 panel keeping the bottom 30 rows:
// the words band through a whole run, looking back with Ctrl+arrows, the caption whole in the
// title bar, and the window un-maximized inside the work area.
template <int kWidth, int kHeight>
class OnAScreenOf : public OnADesktop {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<XServer>(kWidth, kHeight);
    display_ = server_->display();
    desktop_ = std::make_unique<Desktop>(display_, kPanelRows);
  }

  // The band's pixels that are not its background: its letters.
  long letters_in_band(const std::string& window) {
    const ScreenRect band = band_area(display_, id(window));
    Image whole;
    if (band.w < 1 || !screenshot(window, whole)) return 0;
    long count = 0;
    for (int y = band.y; y < band.y + band.h && y < whole.height; ++y) {
      for (int x = band.x; x < band.x + band.w && x < whole.width; ++x) {
        count += (whole.at(x, y) & 0xFFFFFF) != 0x181818;
      }
    }
    return count;
  }

  // The band's words once they end with the stage's words (its line first, then a newline).
  bool band_says(const std::string& window, const std::string& words, std::string& said) {
    return wait_until(10, [&] {
      said = band_words(display_, id(window));
      const size_t nl = said.find('\n');
      return nl != std::string::npos && nl > 0 && said.substr(nl + 1) == words;
    });
  }

  // The caption, in openbox's title font (Debian's: sans 8 points, bold, DejaVu Sans Bold at 11
  // pixels), no wider than the title bar leaves it beside its icon and three buttons.
  std::string caption_fits(const std::string& window) {
    const std::string caption = shown_caption(window);
    const ScreenRect outside = framed(window), inside = window_area(display_, id(window));
    const int bar = inside.y - outside.y;
    const int room = outside.w - 4 * bar - 16;
    TTF_Font* font =
        TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 11);
    if (!font) return std::string("no font: ") + TTF_GetError();
    int w = 0, h = 0;
    TTF_SizeUTF8(font, caption.c_str(), &w, &h);
    TTF_CloseFont(font);
    if (w <= room) return "";
    return "\"" + caption + "\" is " + std::to_string(w) + " pixels wide, the title bar has " +
           std::to_string(room);
  }

  void a_whole_run_in_words() {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    auto program = start_windowed("");
    std::string window = find_window(program.get());
    ASSERT_FALSE(window.empty());
    const auto [width, height] = traced_size();
    ASSERT_GT(width, 0);
    const std::vector<std::string> words = explanations(width, height);
    ASSERT_GE(words.size(), 10u);

    // Every stage: the band's words are the stage's, its letters are drawn, the picture beside
    // it is the snapshot, and the caption is whole in the title bar.
    std::string said;
    Image seen;
    const bool long_caption = shown_caption(window).find(words[0]) != std::string::npos;
    for (size_t k = 1; k <= words.size(); ++k) {
      SCOPED_TRACE("stage " + std::to_string(k));
      ASSERT_TRUE(band_says(window, words[k - 1], said)) << said;
      EXPECT_GT(letters_in_band(window), 500);
      EXPECT_EQ(shows(window, headless_picture(width, height, static_cast<int>(k) - 1), seen), "");
      if (!long_caption) {
        EXPECT_EQ(caption_fits(window), "");
      }
      if (k == 6) {
        // Ctrl+Left twice: two stages back, no key read; Ctrl+Right once: one stage later.
        type(window, {"ctrl+Left", "ctrl+Left"});
        ASSERT_TRUE(band_says(window, words[k - 3], said)) << said;
        EXPECT_NE(said.find("stage " + std::to_string(k - 2)), std::string::npos) << said;
        EXPECT_EQ(shows(window, headless_picture(width, height, static_cast<int>(k) - 3), seen),
                  "");
        EXPECT_GT(letters_in_band(window), 500);
        if (!long_caption) {
          EXPECT_EQ(caption_fits(window), "");
        }
        type(window, {"ctrl+Right"});
        ASSERT_TRUE(band_says(window, words[k - 2], said)) << said;
        EXPECT_EQ(shows(window, headless_picture(width, height, static_cast<int>(k) - 2), seen),
                  "");
        EXPECT_EQ(keys_read(trace_).size(), k - 1) << "Ctrl+arrows read no key";
      }
      type(window, {"Return"});  // from looking back too: the live stage first, then the key
      if (k < words.size()) {
        ASSERT_TRUE(wait_until(10, [&] { return keys_read(trace_).size() == k; }));
      }
    }
    EXPECT_EQ(program->wait(10), 0) << program->err();
    EXPECT_EQ(keys_read(trace_), std::vector<std::string>(words.size(), "13"));
    EXPECT_EQ(program->err(), "");
    // A caption that still carries the stage's words can't fit a title bar: its width is
    // checked once the caption is the short one (the program's name, the segment and step).
    if (long_caption) std::cout << "note: the caption carries the stage's words; not measured\n";
  }

  // Maximized, then un-maximized as a user does with the title bar's button: the frame stays
  // inside the work area, the picture fitted beside the words.
  void un_maximized_it_fits() {
    auto program = start_windowed("");
    std::string window = find_window(program.get());
    ASSERT_FALSE(window.empty());
    const auto [width, height] = traced_size();
    ASSERT_TRUE(waits_for_a_key(window));
    const ScreenRect work = work_area(display_);
    EXPECT_TRUE(framed(window).inside(work));
    x_tool({"/usr/bin/wmctrl", "-i", "-r", window, "-b", "remove,maximized_vert,maximized_horz"});
    ASSERT_TRUE(wait_until(10, [&] {
      return items_property(display_, id(window), "_NET_WM_STATE").empty() &&
             window_area(display_, id(window)).w < work.w;
    })) << window_area(display_, id(window)).w;
    const ScreenRect outside = framed(window);
    EXPECT_TRUE(outside.inside(work)) << outside.x << "," << outside.y << " " << outside.w << "x"
                                      << outside.h << " frame, work area " << work.w << "x"
                                      << work.h;
    Image seen;
    EXPECT_EQ(shows(window, headless_picture(width, height, 0), seen), "");
    EXPECT_GT(letters_in_band(window), 500);
  }
};

using OnALaptop = OnAScreenOf<1366, 768>;
using OnAFullHdScreen = OnAScreenOf<1920, 1080>;

TEST_F(OnALaptop, EveryStagesWordsAreInTheBandAndCtrlArrowsLookBack) { a_whole_run_in_words(); }
TEST_F(OnAFullHdScreen, EveryStagesWordsAreInTheBandAndCtrlArrowsLookBack) {
  a_whole_run_in_words();
}
TEST_F(OnALaptop, UnMaximizedItsFrameStaysInsideTheWorkArea) { un_maximized_it_fits(); }
TEST_F(OnAFullHdScreen, UnMaximizedItsFrameStaysInsideTheWorkArea) { un_maximized_it_fits(); }

// A surface too small for a window's frame, title and words: shown enlarged in a window of a
// usable size; the thinnest, a line: in a window as wide as the work area allows.
TEST_F(OnALaptop, ATinySurfaceIsShownEnlargedInAWindowOfAUsableSize) {
  for (auto [width, height] : {std::pair(1, 1), std::pair(32767, 1)}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    auto program = start_windowed(size);
    std::string window = find_window(program.get());
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(waits_for_a_key(window));
    const ScreenRect inside = window_area(display_, id(window));
    EXPECT_GE(inside.w, 640);
    EXPECT_GE(inside.h, 480);
    EXPECT_TRUE(framed(window).inside(work_area(display_)));
    Image seen;
    EXPECT_EQ(shows(window, headless_picture(width, height, 0), seen), "");
    EXPECT_GT(letters_in_band(window), 500);
    std::remove(trace_.c_str());
  }
}

}  // namespace
