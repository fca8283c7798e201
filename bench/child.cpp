// child.cpp - fork, exec and wait4 for the benchmark drivers; see child.h.
#include "child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(2);
}

// A pipe may take only part of the text, so the loop resumes at done until all is written; a call
// interrupted by a signal is simply repeated.
void write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the child has gone: what it did not read does not matter
    done += static_cast<size_t>(n);
  }
}

}  // namespace

double now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string self_path() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) die("cannot find this program's path");
  // readlink adds no terminating zero, so the string's length comes from n.
  return std::string(buf, static_cast<size_t>(n));
}

Child start_child(const ChildSpec& spec) {
  // Everything the child needs is built before the fork, so the child only redirects and execs.
  std::vector<std::string> env;
  // Inherited entries named in unset_env or set_env are dropped and the new values appended
  // afterwards, so an inherited value cannot shadow its replacement. For "HOME=/x", find gives 4
  // and the name compared is "HOME".
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool replaced =
        std::find(spec.unset_env.begin(), spec.unset_env.end(), name) != spec.unset_env.end();
    for (const auto& [key, value] : spec.set_env) replaced = replaced || key == name;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [key, value] : spec.set_env) env.push_back(key + "=" + value);
  std::vector<char*> envp, argv;
  // These pointers lead into the strings' own buffers, so env and args must not grow or change
  // between here and execve.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = spec.args;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int in[2];
  // Close-on-exec matters for the write end: a child that kept its own copy would never see its
  // standard input end.
  if (pipe2(in, O_CLOEXEC) != 0) die("pipe");
  // Nobody reads the pipe yet, so a write larger than it holds would block here for good.
  if (spec.input.size() > 4096) die("too much input for the pipe");
  write_all(in[1], spec.input);  // fits in the pipe: waiting for the child when it starts
  if (!spec.keep_stdin_open) {
    close(in[1]);
    in[1] = -1;
  }
  Child c;
  c.started = now_seconds();
  c.pid = fork();
  if (c.pid < 0) die("fork");
  if (c.pid == 0) {
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // The copies dup2 makes do not inherit close-on-exec, so 0 and 1 survive the exec while the
    // originals close.
    dup2(in[0], 0);
    if (null >= 0) dup2(null, 1);
    execve(argv[0], argv.data(), envp.data());
    std::fprintf(stderr, "cannot run %s: %s\n", argv[0], std::strerror(errno));
    // Reached only if execve failed; _exit skips the exit handlers and buffered output copied from
    // the parent.
    _exit(127);
  }
  close(in[0]);
  c.stdin_fd = in[1];
  return c;
}

Ended wait_child(const Child& child) {
  Ended e;
  rusage use{};
  // A successful wait4 also reaps the child, so each child can be waited for successfully only
  // once.
  while (wait4(child.pid, &e.status, 0, &use) < 0) {
    if (errno != EINTR) die("wait4");
  }
  e.ended = now_seconds();
  e.max_rss_kib = use.ru_maxrss;
  return e;
}

bool wait_child_for(const Child& child, double timeout, Ended& ended) {
  const double until = now_seconds() + timeout;
  for (;;) {
    rusage use{};
    // WNOHANG returns 0 while the child runs. The deadline is tested after this call, so even a
    // timeout of 0 looks once.
    pid_t got = wait4(child.pid, &ended.status, WNOHANG, &use);
    if (got == child.pid) {
      ended.ended = now_seconds();
      ended.max_rss_kib = use.ru_maxrss;
      return true;
    }
    if (got < 0 && errno != EINTR) die("wait4");
    if (now_seconds() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void end_input(Child& child, const std::string& text) {
  if (child.stdin_fd < 0) return;
  // Without this, writing to a child that has gone would kill the driver by SIGPIPE before
  // write_all could see the error. The setting is process-wide and stays in force.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
  write_all(child.stdin_fd, text);
  close(child.stdin_fd);
  child.stdin_fd = -1;
}

std::string describe_status(int status) {
  // The exit code is packed inside the status: 256 reads as "exit code 1".
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// Sorts its own copy, leaving the caller's order alone; {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool parse_driver_args(int argc, char** argv, const std::string& option, DriverArgs& args) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) {
      args.runs = std::atoi(argv[++i]);
    } else if (a == option && i + 1 < argc) {
      args.value = argv[++i];
    } else if (args.program.empty() && a[0] != '-') {
      args.program = a;
    } else {
      return false;
    }
  }
  // atoi turns a word that is not a number into 0, which the test on runs rejects.
  return !args.program.empty() && args.runs >= 1;
}
