// run.h - runs a program as a child process, as a user would from a shell, and collects what it did.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct RunOptions {
  std::vector<std::string> args;  // args[0] is the program; defaults to the cszumra binary
  // Changes to the inherited environment: a value sets the variable, nullopt removes it.
  std::vector<std::pair<std::string, std::optional<std::string>>> env;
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

// The environment for a headless run of the program at a size, with settings of the caller's.
std::vector<std::pair<std::string, std::optional<std::string>>> headless_env(int width = 640,
                                                                             int height = 480);

// A fresh empty folder under the system's temporary folder, named after the running test.
std::string temp_dir();
