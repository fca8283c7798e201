// child.h - starts a program as a child process and times it, for the benchmark drivers; and
// reads the command line they share.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

struct ChildSpec {
  std::vector<std::string> args;  // args[0] is the program's path
  std::vector<std::pair<std::string, std::string>> set_env;
  std::vector<std::string> unset_env;
  std::string input;             // already waiting on standard input when the child starts
  bool keep_stdin_open = false;  // else standard input ends after input
};

struct Child {
  pid_t pid = -1;
  int stdin_fd = -1;   // the write end of standard input when kept open, else -1
  double started = 0;  // seconds on the monotonic clock, taken just before the fork
};

struct Ended {
  int status = 0;        // as waitpid gives it
  double ended = 0;      // seconds on the monotonic clock, just after the wait returned
  long max_rss_kib = 0;  // the child's own peak resident set
};

double now_seconds();
std::string self_path();  // this executable, for re-running itself as a floor child

// Standard output goes to /dev/null; standard error is shared. Exits with a message on failure.
Child start_child(const ChildSpec& spec);
// Waits for the child; with a timeout (seconds) false if it has not ended by then.
Ended wait_child(const Child& child);
bool wait_child_for(const Child& child, double timeout, Ended& ended);
// Writes and closes the child's kept-open standard input, ignoring a child that has gone.
void end_input(Child& child, const std::string& text);

std::string describe_status(int status);  // "exit code 1", "signal 9"
double median(std::vector<double> values);

// The drivers' command line, [--runs N] [OPTION VALUE] PROGRAM; runs and value keep what the
// caller set unless given. False when it is not that, or N is below 1.
struct DriverArgs {
  int runs = 1;
  std::string value;  // of the one option
  std::string program;
};
bool parse_driver_args(int argc, char** argv, const std::string& option, DriverArgs& args);
