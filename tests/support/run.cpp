// run.cpp - children run and waited for, their environments and what they leave; see run.h.
#include "run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

extern char** environ;

// Feeds the input and drains both outputs in one poll loop, so neither side can block the other on
// a full pipe, then reaps the child. A program that can't be executed shows as exit code 127, from
// Command::exec.
RunResult run_program(const RunOptions& options) {
  std::vector<std::string> args = options.args;
  if (args.empty()) args.push_back(CSZUMRA_BINARY);
  Command command(std::move(args), options.env);

  int in[2], out[2], err[2];
  // Close-on-exec drops the child's spare pipe ends; the dup2 copies on 0 to 2 stay open. A child
  // still holding in[1] would never see its input end.
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) std::abort();
  pid_t pid = fork();
  if (pid == 0) {
    if (options.stdin_closed) {
      close(0);
    } else {
      dup2(in[0], 0);
    }
    dup2(out[1], 1);
    dup2(err[1], 2);
    command.exec();
  }
  // The parent must drop the child's ends: while it held a write end itself, the reads below would
  // never reach end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // A write to a child that has stopped reading now fails instead of killing the tests. Set after
  // the fork, so this call doesn't pass it to its own child; it stays set for the process.
  signal(SIGPIPE, SIG_IGN);

  RunResult result;
  size_t written = 0;
  int to_child = in[1];
  if (options.input.empty()) {
    close(to_child);
    to_child = -1;
  } else {
    // Input larger than the pipe's free room is then written in part, and the loop goes back to
    // draining output.
    fcntl(to_child, F_SETFL, O_NONBLOCK);
  }
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(static_cast<long>(options.timeout_s * 1000));
  int open_outputs = 2;
  // Runs until both outputs reach end of file, not until the child exits.
  while (open_outputs > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      result.timed_out = true;
      kill(pid, SIGKILL);
      // What was read so far stays in result; waitpid below reaps the killed child, so signal
      // becomes SIGKILL.
      break;
    }
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {to_child, POLLOUT, 0}};
    // A finished input is left out by the count of 2; a closed output has fd -1, which poll skips.
    // One wait lasts at most a second: with 60000 ms left it is 1000.
    poll(fds, to_child >= 0 ? 3 : 2, static_cast<int>(std::min<long>(left, 1000)));
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[65536];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        (i == 0 ? out[0] : err[0]) = -1;
        --open_outputs;
      }
    }
    if (to_child >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = write(to_child, options.input.data() + written, options.input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      // Closing after the last byte is what ends the child's standard input.
      if (n < 0 || written == options.input.size()) {
        close(to_child);
        to_child = -1;
      }
    }
  }
  // Still open if time ran out or the child closed its outputs before taking all its input.
  if (to_child >= 0) close(to_child);
  if (out[0] >= 0) close(out[0]);
  if (err[0] >= 0) close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

// argv_ and envp_ point into the strings of args_ and env_, so those must not change afterwards;
// execve needs the closing null in each.
Command::Command(std::vector<std::string> args, const EnvChanges& env)
    : args_(std::move(args)), env_(child_environment(env)) {
  for (auto& a : args_) argv_.push_back(a.data());
  argv_.push_back(nullptr);
  for (auto& e : env_) envp_.push_back(e.data());
  envp_.push_back(nullptr);
}

void Command::exec() {
  // No PATH search: args[0] must be a path. execve returns only on failure.
  execve(argv_[0], argv_.data(), envp_.data());
  // Not exit(), which would run the parent's exit handlers and flush its copied buffers in the
  // child.
  _exit(127);
}

// The map keeps one entry a name, so changes apply in order and the last one for a name wins.
std::vector<std::string> child_environment(const EnvChanges& changes) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    // Split at the first '=' only: A=b=c is A with the value b=c. An entry without one is dropped.
    const char* eq = std::strchr(*e, '=');
    if (eq) env[std::string(*e, static_cast<size_t>(eq - *e))] = eq + 1;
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

// A caller can append its own pairs: a later CSZUMRA_TRACE value overrides the removal here.
EnvChanges headless_env(int width, int height) {
  return {{"CSZUMRA_HEADLESS", "1"},
          {"CSZUMRA_SURFACE", std::to_string(width) + "x" + std::to_string(height)},
          {"CSZUMRA_TRACE", std::nullopt},
          {"CSZUMRA_SNAPSHOTS", std::nullopt},
          {"CSZUMRA_EXPLAIN", std::nullopt},
          {"CSZUMRA_PRACTICE", std::nullopt},
          // The words in English, whatever the locale of the shell that runs the tests.
          {"CSZUMRA_LANG", std::nullopt},
          {"LANGUAGE", std::nullopt},
          {"LC_ALL", std::nullopt},
          {"LC_MESSAGES", std::nullopt},
          {"LANG", std::nullopt}};
}

EnvChanges windowed_env(const std::optional<std::string>& display,
                        const std::optional<std::string>& size,
                        const std::optional<std::string>& trace) {
  return {{"DISPLAY", display},
          {"WAYLAND_DISPLAY", std::nullopt},
          {"SDL_VIDEODRIVER", std::nullopt},
          {"CSZUMRA_HEADLESS", std::nullopt},
          {"CSZUMRA_SNAPSHOTS", std::nullopt},
          {"CSZUMRA_EXPLAIN", std::nullopt},
          {"CSZUMRA_PRACTICE", std::nullopt},
          {"CSZUMRA_LANG", std::nullopt},  // the caption in English, unless a test says otherwise
          {"LANGUAGE", std::nullopt},
          {"LC_ALL", std::nullopt},
          {"LC_MESSAGES", std::nullopt},
          {"LANG", std::nullopt},
          {"CSZUMRA_TRACE", trace},
          {"CSZUMRA_SURFACE", size}};
}

// done() is tried before the clock, so it runs at least once, even for 0 seconds.
bool wait_until(double seconds, const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool wait_after_signal(double seconds, const std::function<bool()>& done,
                       const std::function<void()>& resend) {
#if defined(__SANITIZE_THREAD__)
  constexpr double kResend = 0.5;
  // For 2 seconds: three waits of 0.5, each followed by a resend, then the last 0.5 below without
  // one.
  for (; seconds > kResend; seconds -= kResend) {
    if (wait_until(kResend, done)) return true;
    resend();
  }
#else
  (void)resend;
#endif
  return wait_until(seconds, done);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A final line end adds no empty line: "a\nb\n" gives two lines.
std::vector<std::string> read_lines(const std::string& path) {
  std::istringstream in(read_file(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string describe_status(int status) {
  if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("ended by ") + strsignal(WTERMSIG(status));
  if (WIFSTOPPED(status)) return std::string("stopped by ") + strsignal(WSTOPSIG(status));
  if (WIFCONTINUED(status)) return "continued";
  return "status " + std::to_string(status);
}

std::string temp_dir() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "cszumra-test";
  if (info) name += std::string("-") + info->test_suite_name() + "-" + info->name();
  // Parameterized tests have '/' in their names, which would make nested folders.
  for (char& ch : name) {
    if (ch == '/') ch = '_';
  }
  auto dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
  // A second call in the same test gets the same path, and so empties the first call's folder.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}
