// The program in a real window on a real X server (Xvfb, started here): keys typed into the
// window, what the window shows against the headless snapshot, closing the window, running to the
// end, and no display at all.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "calls.h"
#include "png_read.h"
#include "run.h"
#include "xvfb.h"

namespace {

constexpr const char* kTitle = "cszumra — Cohen–Sutherland line clipping, step by step";
constexpr const char* kNotInGraphicsMode =
    "Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)\n";

bool has_line(const std::string& path, const std::string& wanted) {
  for (const std::string& line : read_lines(path)) {
    if (line == wanted) return true;
  }
  return false;
}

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
  std::unique_ptr<Child> start_windowed(const std::string& size = "640x480") {
    EnvChanges env = windowed_env(display_, size.empty() ? std::nullopt : std::optional(size),
                                  trace_);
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

  // The program's window, once it is shown (the first one xdotool lists).
  std::string find_window() {
    std::istringstream ids(x_tool({"/usr/bin/xdotool", "search", "--sync", "--onlyvisible",
                                   "--name", "cszumra"}));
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

  bool screenshot(const std::string& window, Image& image) {
    std::string path = dir_ + "/screen.png";
    x_tool({"/usr/bin/import", "-window", window, "png:" + path});
    std::string why;
    return read_png(path, image, why);
  }

  // How what the window shows differs from the picture in a PNG file; empty once it shows just
  // that. The window repaints on its own thread: it is given a moment to catch up.
  std::string shown_differences(const std::string& window, const std::string& png) {
    Image expected;
    std::string why;
    if (!read_png(png, expected, why)) return why;
    std::string diff = "no screenshot";
    wait_until(10, [&] {
      Image seen;
      diff = screenshot(window, seen) ? differences(seen, expected) : "no screenshot";
      return diff.empty();
    });
    return diff;
  }

  // The headless run given keys: its snapshots in dir_/snapshots, 0001.png at the first wait.
  std::string headless_snapshots(int keys) {
    std::string snapshots = dir_ + "/snapshots";
    RunOptions headless;
    headless.env = headless_env(640, 480);
    headless.env.push_back({"CSZUMRA_SNAPSHOTS", snapshots});
    headless.input = std::string(static_cast<size_t>(keys), '\r');  // which keys: no matter
    run_program(headless);
    return snapshots;
  }

  // Mouse buttons pressed over the window, as a user's mouse does: 4 and 5 the wheel turned up
  // and down, 8 and 9 the back and forward side buttons.
  void click(const std::string& window, const std::string& button) {
    // One command: the pointer is over the window when the button goes down. (--sync would
    // wait for ever once the pointer is there already.)
    x_tool({"/usr/bin/xdotool", "mousemove", "--window", window, "100", "100", "click", button});
  }

  static inline std::unique_ptr<XServer> server_;
  static inline std::string display_;
  std::string dir_, trace_;
};

TEST_F(Window, KeysTypedIntoItAdvanceTheProgramAndItShowsWhatTheSnapshotHolds) {
  auto program = start_windowed();
  std::string window = find_window();
  ASSERT_FALSE(window.empty());
  EXPECT_TRUE(wait_until(10, [&] { return title(window) == std::string(kTitle) +
                                              " — press a key to go on"; }))
      << "title: " << title(window);

  // An arrow key is two keys (0 and its code): four keys in all.
  type(window, {"Right", "space", "Return"});
  ASSERT_TRUE(wait_until(10, [&] { return keys_read(trace_).size() >= 4; }));
  std::vector<std::string> keys = keys_read(trace_);
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0], "0");
  EXPECT_EQ(keys[2], "32");
  EXPECT_EQ(keys[3], "13");

  // The headless run given four keys too: snapshot 5 is taken as it waits for the fifth.
  EXPECT_EQ(shown_differences(window, headless_snapshots(4) + "/0005.png"), "");
  EXPECT_TRUE(program->running());
}

// After four keys the window shows stage 5 of 5 live. The wheel and the side buttons go back
// and forth through the stages, each shown exactly as its headless snapshot; past the live
// surface nothing moves; a key while looking back is read once, and the live surface shows
// what it did.
TEST_F(Window, TheWheelAndTheSideButtonsShowEveryEarlierStageAndAKeyGoesOnFromTheLiveOne) {
  auto program = start_windowed();
  std::string window = find_window();
  ASSERT_FALSE(window.empty());
  const std::string snapshots = headless_snapshots(5);
  auto snapshot = [&](int stage) { return snapshots + "/000" + std::to_string(stage) + ".png"; };
  const std::string waiting = std::string(kTitle) + " — press a key to go on";
  auto looking_back = [](int stage) {
    return "cszumra — looking back: stage " + std::to_string(stage) +
           " of 5 — scroll down to come back, or press a key to go on";
  };

  type(window, {"Return", "Return", "Return", "Return"});
  ASSERT_TRUE(wait_until(10, [&] { return keys_read(trace_).size() == 4; }));
  ASSERT_EQ(shown_differences(window, snapshot(5)), "");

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
    EXPECT_EQ(shown_differences(window, snapshot(m.stage)), "");
  }

  type(window, {"space"});
  ASSERT_TRUE(wait_until(10, [&] { return keys_read(trace_).size() >= 5; }));
  EXPECT_EQ(shown_differences(window, snapshot(6)), "");
  EXPECT_TRUE(wait_until(10, [&] { return title(window) == waiting; }))
      << "title: " << title(window);
  EXPECT_EQ(keys_read(trace_), (std::vector<std::string>{"13", "13", "13", "13", "32"}));
  EXPECT_TRUE(program->running());
}

TEST_F(Window, ClosingItEndsTheProgramAtOnceWithExitCodeZero) {
  auto program = start_windowed("");  // its own size: the whole screen, no window manager here
  std::string window = find_window();
  ASSERT_FALSE(window.empty());
  // The window shows a moment before InitGraph returns and traces.
  EXPECT_TRUE(wait_until(10, [&] { return has_line(trace_, "InitGraph 1280 1024"); }))
      << read_file(trace_);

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
    EXPECT_EQ(result.err.substr(newline + 1), kNotInGraphicsMode);
  }
}

}  // namespace
