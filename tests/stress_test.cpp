// The program in a real window, many times over, with everything a user can throw at it at
// once: keys typed into the window and at the terminal, the window resized, closed, and the
// process interrupted or terminated at random moments. Every run must end in time, in the way
// its ending asks for, with the terminal as it was found and nothing on standard error.
//
// The runs are random but repeatable: one fixed seed (CSZUMRA_STRESS_SEED overrides it), printed
// with each failure together with the run's whole plan. Several runs share one X server at once;
// keys go to a run's own window as events sent to it, so no run depends on the keyboard focus.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "calls.h"
#include "pseudo_terminal.h"
#include "run.h"
#include "xvfb.h"

namespace {

constexpr int kRuns = 50;
constexpr int kLanes = 4;          // runs at the same time
constexpr double kStartBound = 15;  // seconds for the window to show and the terminal to go raw
constexpr double kEndBound = 10;    // seconds from the ending action to the end of the process
constexpr unsigned kDefaultSeed = 20261220;

// A key, how it is given, and how many keys ReadKey returns for it.
struct Key {
  const char* name;  // an X key name for the window, the bytes for the terminal
  int count;
};
// In the window Right is a presenter's key, one wait on (a space); Insert keeps the console's
// 0 and scan code.
const Key kWindowKeys[] = {{"space", 1}, {"a", 1},     {"Return", 1}, {"Escape", 1},
                           {"Tab", 1},   {"Right", 1}, {"F1", 2},     {"Insert", 2},
                           {"Shift_L", 0}};
const Key kTerminalKeys[] = {{" ", 1},      {"x", 1},      {"\r", 1},
                             {"\x1b[A", 2}, {"\x1bOP", 2}, {"\x1b[15~", 2}};

enum class Ending { kAllKeys, kClose, kCtrlC, kSigint, kSigterm };

struct Action {
  enum Kind { kWindowKeys, kTerminalKeys, kResize, kPause, kWheel } kind;
  // window: X key names; terminal: one string of bytes each; the wheel: its buttons (4 up, 5 down)
  std::vector<std::string> keys;
  int delay_ms = 0;               // between window keys; for a pause, its length
  int width = 0, height = 0;      // of a resize
};

struct Plan {
  int run = 0;
  bool small = false;  // a 320 x 240 surface, else the default (the whole screen)
  std::vector<Action> actions;
  Ending ending = Ending::kAllKeys;
  int keys = 0;  // ReadKey returns in all, before the ending

  std::string describe() const {
    std::ostringstream text;
    text << "run " << run << (small ? ", 320x240" : ", default size") << ":";
    for (const Action& a : actions) {
      switch (a.kind) {
        case Action::kWindowKeys:
          text << " window[";
          for (const auto& k : a.keys) text << " " << k;
          text << " /" << a.delay_ms << "ms]";
          break;
        case Action::kTerminalKeys:
          text << " terminal[";
          for (const auto& k : a.keys) {
            text << " ";
            for (char ch : k) {
              text << (ch == '\x1b' ? "ESC" : ch == '\r' ? "CR" : ch == ' ' ? "SP" : "");
              if (ch > ' ') text << ch;
            }
          }
          text << " ]";
          break;
        case Action::kResize:
          text << " resize " << a.width << "x" << a.height;
          break;
        case Action::kPause:
          text << " pause " << a.delay_ms << "ms";
          break;
        case Action::kWheel:
          text << " wheel[";
          for (const auto& k : a.keys) text << " " << k;
          text << " ]";
          break;
      }
    }
    const char* endings[] = {"all keys", "close", "Ctrl+C", "kill -INT", "kill -TERM"};
    text << " then " << endings[static_cast<int>(ending)] << " (" << keys << " keys)";
    return text.str();
  }
};

// A random run: keys from both sources, resizes and pauses, until its ending. An ending other
// than the keys comes before the fifteenth key, so it meets the program in the middle of a pass.
Plan make_plan(unsigned seed, int run) {
  std::mt19937 random(seed + static_cast<unsigned>(run) * 7919u);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  Plan plan;
  plan.run = run;
  plan.small = pick(2) == 0;
  plan.ending = static_cast<Ending>(pick(5));
  int target = plan.ending == Ending::kAllKeys ? 15 : pick(15);  // 0..14: not the end yet
  // Up to most keys picked from table into a, as long as they keep the plan within its target.
  auto add_keys = [&](Action& a, const auto& table, int most) {
    for (int n = 1 + pick(most); n > 0; --n) {
      const Key& k = table[pick(std::size(table))];
      if (plan.ending != Ending::kAllKeys && plan.keys + k.count > target) break;
      a.keys.push_back(k.name);
      plan.keys += k.count;
    }
  };
  while (plan.keys < target || (plan.actions.size() < 2 && plan.ending != Ending::kAllKeys)) {
    Action a;
    int kind = pick(10);
    if (kind < 4) {
      a.kind = Action::kWindowKeys;
      const int delays[] = {0, 0, 3, 15, 50};
      a.delay_ms = delays[pick(5)];
      add_keys(a, kWindowKeys, 6);
    } else if (kind < 7) {
      a.kind = Action::kTerminalKeys;
      add_keys(a, kTerminalKeys, 5);
    } else if (kind < 9) {
      a.kind = Action::kResize;
      a.width = 40 + pick(1200);
      a.height = 30 + pick(900);
    } else {
      a.kind = Action::kPause;
      a.delay_ms = pick(150);
    }
    if ((a.kind == Action::kWindowKeys || a.kind == Action::kTerminalKeys) && a.keys.empty()) {
      continue;
    }
    plan.actions.push_back(a);
  }
  return plan;
}

// One run of the program: standard input a fresh pseudo-terminal whose foreground job it is
// (a session of its own with the terminal as its controlling terminal, as a login shell's job
// would have it), standard output and error into files, a window on the test's X server.
class StressRun {
 public:
  StressRun(const Plan& plan, const std::string& display, const std::string& dir)
      : plan_(plan), display_(display), dir_(dir) {}

  ~StressRun() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // What went wrong; empty when the run did all it should.
  std::string go() {
    std::string why = start();
    if (why.empty()) why = act();
    if (why.empty()) why = check();
    return why;
  }

 private:
  std::string start() {
    if (!pty_.opened()) return pty_.why();
    Command command({CSZUMRA_BINARY},
                    windowed_env(display_, plan_.small ? std::optional<std::string>("320x240")
                                                       : std::nullopt,
                                 trace()));
    int out = open((dir_ + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int err = open((dir_ + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0 || err < 0) return "cannot create the output files in " + dir_;

    pid_ = fork();
    if (pid_ == 0) {
      take_terminal(pty_.slave());
      default_signals();
      dup2(pty_.slave(), 0);
      dup2(out, 1);
      dup2(err, 2);
      command.exec();
    }
    close(out);
    close(err);
    if (pid_ < 0) return std::string("fork: ") + std::strerror(errno);

    bool raw = wait_until(kStartBound, [&] {
      return ended() || !(pty_.settings().c_lflag & ECHO);
    });
    if (ended()) return "ended before the first key: " + describe_status(*status_) + "; " + log();
    if (!raw) return "the terminal never went raw: " + describe(pty_.settings());
    // The window may be made anew while InitGraph sets up its renderer: the one to use is
    // there once InitGraph has returned and traced.
    bool opened = wait_until(kStartBound, [&] {
      return ended() || read_file(trace()).find("\nInitGraph ") != std::string::npos;
    });
    if (!opened) return "InitGraph never returned; " + log();
    wait_until(kStartBound, [&] {
      std::istringstream ids(xdotool({"search", "--onlyvisible", "--pid",
                                      std::to_string(pid_)}));
      ids >> window_;
      return window_ != 0 || ended();
    });
    if (window_ == 0) return "no window shown; " + log();
    return "";
  }

  std::string act() {
    for (const Action& a : plan_.actions) {
      switch (a.kind) {
        case Action::kWindowKeys:
          send_keys(display_, window_, pid_, a.keys, a.delay_ms, [this] { return ended(); });
          break;
        case Action::kTerminalKeys:
          for (const std::string& k : a.keys) {
            if (write(pty_.master(), k.data(), k.size()) != static_cast<ssize_t>(k.size())) {
              return "cannot type at the terminal";
            }
          }
          break;
        case Action::kResize:
          if (ended()) break;  // its pid may be another run's by now
          resize_window(display_, window_, pid_, a.width, a.height);
          break;
        case Action::kPause:
          std::this_thread::sleep_for(std::chrono::milliseconds(a.delay_ms));
          break;
        case Action::kWheel: {
          if (ended()) break;
          // The pointer over the window, then the wheel's notches at once, as a hand turns it.
          std::vector<std::string> args = {"mousemove", "--window", std::to_string(window_),
                                           "60", "60"};
          for (const std::string& button : a.keys) {
            args.push_back("click");
            args.push_back(button);
          }
          xdotool(args);
          break;
        }
      }
      // Only the fifteenth key may end it: an earlier end is a fault, whatever came before.
      if (ended() && plan_.ending != Ending::kAllKeys) {
        return "ended before its ending: " + describe_status(*status_) + "; " + log();
      }
    }
    // The signal this ending sends, if any. It is sent again only while the run has not ended,
    // so never to a pid that waitpid has given back.
    auto send_signal = [&] {
      if (plan_.ending == Ending::kCtrlC) return write(pty_.master(), "\x03", 1) == 1;
      if (plan_.ending == Ending::kSigint) kill(pid_, SIGINT);
      if (plan_.ending == Ending::kSigterm) kill(pid_, SIGTERM);
      return true;
    };
    if (plan_.ending == Ending::kClose) ask_to_close(display_, window_, pid_);
    if (!send_signal()) return "cannot type Ctrl+C";
    if (!wait_after_signal(kEndBound, [&] { return ended(); }, [&] { send_signal(); })) {
      return "still running " + std::to_string(kEndBound) + " s after its ending, " +
             std::to_string(keys_read(trace()).size()) + " keys read; " + log();
    }
    return "";
  }

  std::string check() {
    std::string expected = "exited with 0";
    if (plan_.ending == Ending::kCtrlC || plan_.ending == Ending::kSigint) {
      expected = std::string("ended by ") + strsignal(SIGINT);
    } else if (plan_.ending == Ending::kSigterm) {
      expected = std::string("ended by ") + strsignal(SIGTERM);
    }
    std::string why;
    if (describe_status(*status_) != expected) {
      why += describe_status(*status_) + ", expected " + expected + "; ";
    }
    termios now = pty_.settings();
    if (!same(now, pty_.initial())) {
      why += "terminal not restored: now " + describe(now) + ", found " +
             describe(pty_.initial()) + "; ";
    }
    size_t keys = keys_read(trace()).size();
    if (plan_.ending == Ending::kAllKeys ? keys != 15 : keys > static_cast<size_t>(plan_.keys)) {
      why += std::to_string(keys) + " keys read; ";
    }
    std::string out = read_file(dir_ + "/stdout"), err = read_file(dir_ + "/stderr");
    if (!out.empty()) why += "standard output: " + out + "; ";
    if (!err.empty()) why += "standard error: " + err;
    return why;
  }

  bool ended() {
    if (status_) return true;
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_.has_value();
  }

  // xdotool against the test's server, bounded in time. Its failures are not the program's: the
  // window may be gone under it once the fifteenth key has ended the run.
  std::string xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/xdotool");
    return run_on_display(display_, std::move(args), 10).out;
  }

  std::string trace() const { return dir_ + "/trace"; }
  std::string log() const {
    return "standard error: \"" + read_file(dir_ + "/stderr") + "\"";
  }

  const Plan& plan_;
  std::string display_, dir_;
  Pty pty_;  // other runs fork at the same time: it is close-on-exec, none of them holds it
  pid_t pid_ = -1;
  std::optional<int> status_;
  unsigned long window_ = 0;
};

TEST(Stress, ManyWindowedRunsEachEndInTimeAsAskedWithTheTerminalRestored) {
  unsigned seed = kDefaultSeed;
  if (const char* text = std::getenv("CSZUMRA_STRESS_SEED")) seed = std::stoul(text);
  // CSZUMRA_STRESS_RUN=N repeats one run of a failure alone.
  int first = 0, last = kRuns;
  if (const char* text = std::getenv("CSZUMRA_STRESS_RUN")) last = (first = std::stoi(text)) + 1;
  use_x_from_threads();  // the lanes each open their own connection to close a window
  XServer server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  std::string dir = temp_dir();

  std::atomic<int> next{first};
  std::mutex lock;
  std::vector<std::string> failures;
  std::vector<std::thread> lanes;
  for (int lane = 0; lane < kLanes; ++lane) {
    lanes.emplace_back([&] {
      for (int run = next++; run < last; run = next++) {
        Plan plan = make_plan(seed, run);
        std::string run_dir = dir + "/" + std::to_string(run);
        std::filesystem::create_directories(run_dir);
        std::string why = StressRun(plan, server.display(), run_dir).go();
        if (why.empty()) {
          std::filesystem::remove_all(run_dir);  // a failed run's trace and output stay
          continue;
        }
        std::lock_guard<std::mutex> hold(lock);
        failures.push_back(plan.describe() + "\n  " + why + "\n  its files: " + run_dir);
      }
    });
  }
  for (auto& lane : lanes) lane.join();
  for (const std::string& failure : failures) {
    ADD_FAILURE() << "seed " << seed << ", " << failure;
  }
}

// The wheel turned right after each key, while the program draws the step, and on into the
// wait: the window takes it as looking back only while a key wait lasts; every key is read once,
// and the run ends as it should (the thread sanitizer's build runs this too).
TEST(Stress, TheWheelTurnedWhileTheProgramDrawsLeavesEveryKeyAndTheEndAsTheyAre) {
  Plan plan;
  plan.run = 0;
  plan.small = false;  // the whole screen: each step takes the longest to draw
  for (int key = 0; key < 15; ++key) {
    Action press;
    press.kind = Action::kWindowKeys;
    press.keys = {"space"};
    Action wheel;
    wheel.kind = Action::kWheel;
    wheel.keys = key % 2 ? std::vector<std::string>{"4", "4", "5", "4"}
                         : std::vector<std::string>{"4", "5", "5", "4", "4"};
    plan.actions.push_back(press);
    plan.actions.push_back(wheel);
  }
  plan.keys = 15;
  plan.ending = Ending::kAllKeys;
  use_x_from_threads();
  XServer server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  std::string dir = temp_dir();
  std::string why = StressRun(plan, server.display(), dir).go();
  EXPECT_EQ(why, "") << plan.describe();
}

}  // namespace
