// run.h - runs a program as a child process, as a user would from a shell, and collects what it did.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Changes to the inherited environment: a value sets the variable, nullopt removes it.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct RunOptions {
  std::vector<std::string> args;  // args[0] is the program; defaults to the cszumra binary
  EnvChanges env;
  std::string input;          // written to standard input, which then ends
  bool stdin_closed = false;  // standard input not open at all (fd 0 closed)
  double timeout_s = 60;      // then the child is killed (SIGKILL) and timed_out is set
};

struct RunResult {
  int exit_code = -1;  // -1 when it ended by a signal
  int signal = 0;      // the signal that ended it, 0 if none
  bool timed_out = false;
  std::string out, err;
};

RunResult run_program(const RunOptions& options);

// A program's arguments and environment as execve takes them, made before a fork so that the
// child has only to set up its files and exec.
class Command {
 public:
  Command(std::vector<std::string> args, const EnvChanges& env);
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;
  // In the forked child: runs the program, or ends the child with code 127.
  [[noreturn]] void exec();

 private:
  std::vector<std::string> args_, env_;
  std::vector<char*> argv_, envp_;
};

// The inherited environment with the changes made, as NAME=VALUE entries.
std::vector<std::string> child_environment(const EnvChanges& changes);

// The environment for a headless run of the program at a size, with settings of the caller's.
EnvChanges headless_env(int width = 640, int height = 480);

// The environment for a run in a window on display (unset: none), at size (unset: the
// program's own), tracing into trace (unset: no trace).
EnvChanges windowed_env(const std::optional<std::string>& display,
                        const std::optional<std::string>& size,
                        const std::optional<std::string>& trace);

// Polls until done() holds or seconds pass; returns whether it held.
bool wait_until(double seconds, const std::function<bool()>& done);

// wait_until for what a signal just sent to the program should bring about. ThreadSanitizer's
// runtime can lose an asynchronous signal that reaches a thread as it enters a blocking wait (the
// handler never runs), so under it resend() sends the signal again each half second; otherwise
// the one signal has to do.
bool wait_after_signal(double seconds, const std::function<bool()>& done,
                       const std::function<void()>& resend);

// What a child left in a file: the whole file, empty if there is none.
std::string read_file(const std::string& path);
// The same as lines, without their line ends.
std::vector<std::string> read_lines(const std::string& path);

// A wait status as words: "exited with 0", "ended by Interrupt", "stopped by Stopped", ...
std::string describe_status(int status);

// A fresh empty folder under the system's temporary folder, named after the running test.
std::string temp_dir();
