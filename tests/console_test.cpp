// The program at a real pseudo-terminal: raw mode while it runs, the terminal restored on every
// way out, and keys typed at the terminal as ReadKey sees them.
//
// The program runs as the foreground job of a small job-control shell forked here, as a user's
// shell would run it: a session of its own with the terminal as its controlling terminal, and the
// program in a process group of its own, so that Ctrl+C and Ctrl+Z reach it from the terminal
// and a stop is a real stop.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "calls.h"
#include "pseudo_terminal.h"
#include "run.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWait = std::chrono::seconds(5);  // for anything the program should do at once
constexpr double kWaitSeconds = std::chrono::duration<double>(kWait).count();

// The program (headless, tracing) as a job at a fresh pseudo-terminal: the foreground job, or
// one started in the background that the shell brings to the foreground once it has stopped.
class TerminalJob {
 public:
  explicit TerminalJob(bool foreground = true, const EnvChanges& settings = {}) {
    trace_ = temp_dir() + "/trace";
    if (!pty_.opened()) {
      ADD_FAILURE() << pty_.why();
      return;
    }
    int report[2], control[2];
    if (pipe2(report, O_CLOEXEC) != 0 || pipe2(control, O_CLOEXEC) != 0) std::abort();

    // Everything the children need is made before fork: they only call what is safe there.
    EnvChanges env = headless_env();
    env.push_back({"CSZUMRA_TRACE", trace_});
    env.insert(env.end(), settings.begin(), settings.end());
    Command command({CSZUMRA_BINARY}, env);
    const int slave = pty_.slave();

    shell_ = fork();
    if (shell_ == 0) {
      take_terminal(slave);
      signal(SIGTTOU, SIG_IGN);  // the shell hands the terminal to the job from the background
      pid_t job = fork();
      if (job == 0) {
        setpgid(0, 0);
        if (foreground) tcsetpgrp(slave, getpid());
        default_signals();
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        command.exec();  // the terminal's own descriptor is close-on-exec
      }
      setpgid(job, job);
      if (foreground) tcsetpgrp(slave, job);
      // Reports the job's pid, then each change of its state, as a shell's job table sees them.
      if (write(report[1], &job, sizeof job) != sizeof job) _exit(1);
      for (;;) {
        int status = 0;
        if (waitpid(job, &status, WUNTRACED | WCONTINUED) < 0) {
          if (errno == EINTR) continue;
          _exit(1);
        }
        if (write(report[1], &status, sizeof status) != sizeof status) _exit(1);
        if (WIFEXITED(status) || WIFSIGNALED(status)) _exit(0);
        if (WIFSTOPPED(status) && !foreground) {  // "fg", when the test says so
          char command;
          if (read(control[0], &command, 1) != 1) _exit(1);
          tcsetpgrp(slave, job);
          kill(-job, SIGCONT);
          foreground = true;
        }
      }
    }
    close(report[1]);
    close(control[0]);
    reports_ = report[0];
    control_ = control[1];
    if (!read_report(&pid_, sizeof pid_)) ADD_FAILURE() << "the shell reported no job";
  }

  ~TerminalJob() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      kill(pid_, SIGCONT);
      while (!ended_ && next_status()) {
      }
    }
    if (shell_ > 0) {
      auto until = Clock::now() + kWait;
      while (waitpid(shell_, nullptr, WNOHANG) == 0) {
        if (Clock::now() > until) {
          kill(shell_, SIGKILL);
          waitpid(shell_, nullptr, 0);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    for (int fd : {reports_, control_}) {
      if (fd >= 0) close(fd);
    }
  }

  pid_t pid() const { return pid_; }
  const termios& initial() const { return pty_.initial(); }
  termios terminal() const { return pty_.settings(); }

  // Tells the shell to bring the stopped background job to the foreground and continue it.
  void bring_to_foreground() { ASSERT_EQ(write(control_, "f", 1), 1); }

  void type(const std::string& bytes) {
    ASSERT_EQ(write(pty_.master(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Waits until the terminal's echo is off (raw) or back as it was found (not raw). When a
  // signal is to bring that about, resend sends it again (see wait_after_signal).
  bool wait_terminal(bool raw, const std::function<void()>& resend = [] {}) {
    return wait_after_signal(kWaitSeconds, [&] {
      termios now = terminal();
      return raw ? !(now.c_lflag & ECHO) : same(now, pty_.initial());
    }, resend);
  }

  // The next change of the job's state that the shell saw, if one comes in time. When a signal
  // is to bring it about, resend sends it again (see wait_after_signal).
  std::optional<int> next_status(const std::function<void()>& resend = [] {}) {
    auto reported = [this] {
      pollfd ready{reports_, POLLIN, 0};
      return poll(&ready, 1, 0) > 0;
    };
    if (!wait_after_signal(kWaitSeconds, reported, resend)) return std::nullopt;
    int status = 0;
    if (!read_report(&status, sizeof status)) return std::nullopt;
    if (WIFEXITED(status) || WIFSIGNALED(status)) ended_ = true;
    return status;
  }

  // What the program has written at the terminal, once it holds text (or time is up).
  std::string wait_output(const std::string& text) {
    auto until = Clock::now() + kWait;
    while (screen_.find(text) == std::string::npos && Clock::now() < until) {
      pollfd ready{pty_.master(), POLLIN, 0};
      if (poll(&ready, 1, 10) <= 0) continue;
      char buffer[4096];
      ssize_t n = read(pty_.master(), buffer, sizeof buffer);
      if (n > 0) screen_.append(buffer, static_cast<size_t>(n));
    }
    return screen_;
  }

  // The keys ReadKey has returned, once there are at least `count` of them (or time is up).
  std::vector<int> wait_keys(size_t count) {
    auto until = Clock::now() + kWait;
    for (;;) {
      std::vector<int> keys;
      for (const std::string& key : keys_read(trace_)) keys.push_back(std::stoi(key));
      if (keys.size() >= count || Clock::now() > until) return keys;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

 private:
  bool read_report(void* data, size_t size) {
    auto until = Clock::now() + kWait;
    size_t got = 0;
    while (got < size) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      pollfd ready{reports_, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
      ssize_t n = read(reports_, static_cast<char*>(data) + got, size - got);
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    return true;
  }

  std::string trace_;
  std::string screen_;  // what the terminal has shown so far
  Pty pty_;
  int reports_ = -1, control_ = -1;
  pid_t shell_ = -1, pid_ = -1;
  bool ended_ = false;
};

// Starts the job and waits until it has put the terminal in raw mode.
#define START_RAW(job)                                                                      \
  TerminalJob job;                                                                          \
  ASSERT_GT(job.pid(), 0);                                                                  \
  ASSERT_TRUE(job.wait_terminal(true)) << "never raw: " << describe(job.terminal())

#define EXPECT_RESTORED(job)                                                           \
  EXPECT_TRUE(same(job.terminal(), job.initial()))                                     \
      << "terminal now:   " << describe(job.terminal()) << "\n"                        \
      << "terminal found: " << describe(job.initial())

TEST(Console, RawWhileWaitingRestoredAtTheNormalEnd) {
  START_RAW(job);
  termios raw = job.terminal();
  EXPECT_FALSE(raw.c_lflag & ECHO);
  EXPECT_FALSE(raw.c_lflag & ICANON);
  EXPECT_TRUE(raw.c_lflag & ISIG) << "Ctrl+C must still interrupt";
  EXPECT_EQ(raw.c_oflag, job.initial().c_oflag) << "output must stay as it was";
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);

  job.type(std::string(15, ' '));  // every key the demonstration waits for
  auto status = job.next_status();
  ASSERT_TRUE(status) << "still running after 15 keys";
  EXPECT_EQ(describe_status(*status), "exited with 0");
  EXPECT_EQ(job.wait_keys(15).size(), 15u);
  EXPECT_RESTORED(job);
}

// In practice the answers are lines: the terminal is left as it was found, with its own echo and
// line editing, and its end of input (Ctrl+D) ends the run as the keys' end does.
TEST(Console, PracticeReadsAnswersAsLinesTheTerminalEdits) {
  TerminalJob job(true, {{"CSZUMRA_PRACTICE", "1"}});
  ASSERT_GT(job.pid(), 0);
  std::string shown = job.wait_output("What is the region code of P1?");
  ASSERT_NE(shown.find("What is the region code of P1?"), std::string::npos) << shown;
  EXPECT_RESTORED(job);  // never raw
  // A wrong digit rubbed out with the terminal's own erase key: the line read is "0".
  job.type(std::string("1") + static_cast<char>(job.initial().c_cc[VERASE]) + "0\n");
  shown = job.wait_output("Right: P1 (328, 229) has code 0 (0000)");
  EXPECT_NE(shown.find("Right: P1 (328, 229) has code 0 (0000), inside the window."),
            std::string::npos)
      << shown;
  job.type(std::string(1, static_cast<char>(job.initial().c_cc[VEOF])));
  auto status = job.next_status();
  ASSERT_TRUE(status) << "still running after the end of input";
  EXPECT_EQ(describe_status(*status), "exited with 1");
  EXPECT_NE(job.wait_output("Error: keyboard input ended").find("Error: keyboard input ended"),
            std::string::npos);
  EXPECT_RESTORED(job);
}

TEST(Console, RestoredWhenEndedBySignal) {
  struct Case {
    const char* how;
    int sig;
    const char* typed;  // the key that sends it, or nullptr to send it with kill
  };
  const Case cases[] = {
      {"Ctrl+C", SIGINT, "\x03"},
      {"kill -TERM", SIGTERM, nullptr},
      {"kill -HUP", SIGHUP, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    START_RAW(job);
    auto send = [&] {
      if (c.typed) {
        job.type(c.typed);
      } else {
        kill(job.pid(), c.sig);
      }
    };
    send();
    auto status = job.next_status(send);
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(describe_status(*status), std::string("ended by ") + strsignal(c.sig));
    EXPECT_RESTORED(job);
  }
}

TEST(Console, RestoredWhileStoppedRawAgainWhenContinued) {
  START_RAW(job);
  auto ctrl_z = [&] { job.type("\x1a"); };
  ctrl_z();
  auto stopped = job.next_status(ctrl_z);
  ASSERT_TRUE(stopped) << "not stopped";
  EXPECT_EQ(describe_status(*stopped), std::string("stopped by ") + strsignal(SIGTSTP));
  EXPECT_RESTORED(job);

  auto resume = [&] { kill(job.pid(), SIGCONT); };
  resume();
  auto continued = job.next_status();  // the system's doing: no handler involved
  ASSERT_TRUE(continued) << "not continued";
  EXPECT_EQ(describe_status(*continued), "continued");
  EXPECT_TRUE(job.wait_terminal(true, resume)) << "not raw again: " << describe(job.terminal());
  job.type("a");
  EXPECT_EQ(job.wait_keys(1), std::vector<int>{'a'}) << "keys must still come after a stop";
}

// Started with "&", the program leaves the terminal alone (changing it would stop the program),
// stops when it reads, and takes raw mode once "fg" continues it in the foreground.
TEST(Console, StartedInTheBackgroundRawOnceInTheForeground) {
  TerminalJob job(false);
  ASSERT_GT(job.pid(), 0);
  auto stopped = job.next_status();
  ASSERT_TRUE(stopped) << "not stopped";
  EXPECT_EQ(describe_status(*stopped), std::string("stopped by ") + strsignal(SIGTTIN));
  EXPECT_RESTORED(job);

  job.bring_to_foreground();
  auto continued = job.next_status();
  ASSERT_TRUE(continued) << "not continued";
  EXPECT_EQ(describe_status(*continued), "continued");
  EXPECT_TRUE(job.wait_terminal(true, [&] { kill(job.pid(), SIGCONT); }))
      << "not raw in the foreground: " << describe(job.terminal());
  job.type("a");
  EXPECT_EQ(job.wait_keys(1), std::vector<int>{'a'});
}

TEST(Console, ArrowIsTwoKeysLoneEscIsOne) {
  START_RAW(job);
  job.type("\x1b[A");
  EXPECT_EQ(job.wait_keys(2), (std::vector<int>{0, 72}));
  job.type("\x1b");  // alone: it comes once the terminal has been silent a moment
  EXPECT_EQ(job.wait_keys(3), (std::vector<int>{0, 72, 27}));
  job.type("\x1bOP" "b");  // F1 in its other form, then a letter
  EXPECT_EQ(job.wait_keys(6), (std::vector<int>{0, 72, 27, 0, 59, 'b'}));
}

}  // namespace
