// The program in a real window on a real X server (Xvfb, started here): keys typed into the
// window, what the window shows against the headless snapshot, closing the window, running to the
// end, and no display at all.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "png_read.h"
#include "run.h"

// Last: Xlib defines macros (None, Bool, Status) that would clash with the headers above.
#include <X11/Xlib.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Env = std::vector<std::pair<std::string, std::optional<std::string>>>;

constexpr const char* kTitle = "cszumra — Cohen–Sutherland line clipping, step by step";
constexpr const char* kNotInGraphicsMode =
    "Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)\n";

// Polls until done() holds or seconds pass; returns whether it held.
bool wait_until(double seconds, const std::function<bool()>& done) {
  auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& path) {
  std::istringstream in(read_file(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The keys the program has been given so far, as the trace records them.
std::vector<std::string> keys_read(const std::string& trace) {
  std::vector<std::string> keys;
  for (const std::string& line : lines_of(trace)) {
    if (line.rfind("ReadKey ", 0) == 0) keys.push_back(line.substr(8));
  }
  return keys;
}

bool has_line(const std::string& path, const std::string& wanted) {
  for (const std::string& line : lines_of(path)) {
    if (line == wanted) return true;
  }
  return false;
}

std::vector<std::string> environment_with(const Env& changes) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value) {
      env[name] = *value;
    } else {
      env.erase(name);
    }
  }
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

// A program running beside the test: standard input a pipe the test holds open (so keys come
// only from the window), standard output and error into files. Killed if the test leaves it.
class Child {
 public:
  Child(std::vector<std::string> args, const Env& env, const std::string& dir)
      : out_(dir + "/stdout"), err_(dir + "/stderr") {
    std::vector<std::string> envs = environment_with(env);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    int in[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(in[0], 0);
      dup2(out, 1);
      dup2(err, 2);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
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
  // One X server for the whole suite, on a display number it picks itself.
  static void SetUpTestSuite() {
    int fds[2];
    if (pipe(fds) != 0) return;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    xvfb_ = fork();
    if (xvfb_ == 0) {
      int devnull = open("/dev/null", O_RDWR);
      dup2(devnull, 0);
      dup2(devnull, 1);
      dup2(devnull, 2);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd in{fds[0], POLLIN, 0};
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline && poll(&in, 1, 200) >= 0) {
      char ch;
      if (!(in.revents & (POLLIN | POLLHUP))) continue;
      if (read(fds[0], &ch, 1) != 1 || ch == '\n') break;
      number += ch;
    }
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }

  static void TearDownTestSuite() {
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
    }
  }

  void SetUp() override {
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
    dir_ = temp_dir();
    trace_ = dir_ + "/trace";
  }

  // The program in a window at size (empty: its own default), tracing into trace_.
  std::unique_ptr<Child> start_windowed(const std::string& size = "640x480") {
    Env env = {{"DISPLAY", display_},
               {"WAYLAND_DISPLAY", std::nullopt},
               {"SDL_VIDEODRIVER", std::nullopt},
               {"CSZUMRA_HEADLESS", std::nullopt},
               {"CSZUMRA_SNAPSHOTS", std::nullopt},
               {"CSZUMRA_TRACE", trace_}};
    if (size.empty()) {
      env.push_back({"CSZUMRA_SURFACE", std::nullopt});
    } else {
      env.push_back({"CSZUMRA_SURFACE", size});
    }
    auto child = std::make_unique<Child>(std::vector<std::string>{CSZUMRA_BINARY}, env, dir_);
    EXPECT_TRUE(child->started());
    return child;
  }

  // A tool run against our X server, bounded in time; its standard output.
  std::string x_tool(std::vector<std::string> args) {
    RunOptions run;
    run.args = std::move(args);
    run.env = {{"DISPLAY", display_}};
    run.timeout_s = 20;
    RunResult result = run_program(run);
    EXPECT_EQ(result.exit_code, 0) << run.args[0] << " " << run.args[1] << ": " << result.err;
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

  // As a window manager's close button does: WM_DELETE_WINDOW through WM_PROTOCOLS.
  void ask_to_close(const std::string& window) {
    Display* x = XOpenDisplay(display_.c_str());
    ASSERT_NE(x, nullptr);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = std::stoul(window);
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, e.xclient.window, False, NoEventMask, &e);
    XSync(x, False);
    XCloseDisplay(x);
  }

  static inline pid_t xvfb_ = -1;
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
  std::string snapshots = dir_ + "/snapshots";
  RunOptions headless;
  headless.env = headless_env(640, 480);
  headless.env.push_back({"CSZUMRA_SNAPSHOTS", snapshots});
  headless.input = "\r\r\r\r";  // which keys makes no difference to the picture
  RunResult reference = run_program(headless);
  Image expected;
  std::string why;
  ASSERT_TRUE(read_png(snapshots + "/0005.png", expected, why)) << why;

  // The window repaints on its own thread: give it a moment to catch up.
  std::string diff = "no screenshot";
  wait_until(10, [&] {
    Image seen;
    diff = screenshot(window, seen) ? differences(seen, expected) : "no screenshot";
    return diff.empty();
  });
  EXPECT_EQ(diff, "");
  EXPECT_TRUE(program->running());
}

TEST_F(Window, ClosingItEndsTheProgramAtOnceWithExitCodeZero) {
  auto program = start_windowed("");  // its own size: the whole screen, no window manager here
  std::string window = find_window();
  ASSERT_FALSE(window.empty());
  // The window shows a moment before InitGraph returns and traces.
  EXPECT_TRUE(wait_until(10, [&] { return has_line(trace_, "InitGraph 1280 1024"); }))
      << read_file(trace_);

  ask_to_close(window);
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
    run.env = {{"DISPLAY", display},
               {"WAYLAND_DISPLAY", std::nullopt},
               {"SDL_VIDEODRIVER", std::nullopt},
               {"CSZUMRA_HEADLESS", std::nullopt},
               {"CSZUMRA_SURFACE", "640x480"},
               {"CSZUMRA_TRACE", std::nullopt},
               {"CSZUMRA_SNAPSHOTS", std::nullopt}};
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
