// pseudo_terminal.h - a fresh pseudo-terminal for the program to run at, and its settings in
// words. Starts nothing itself: the tests fork their own jobs, with the two calls below in the
// child.
#pragma once

#include <termios.h>

#include <string>

class Pty {
 public:
  Pty();  // both ends close-on-exec, so other children forked meanwhile never hold it
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool opened() const { return master_ >= 0; }
  const std::string& why() const { return why_; }  // why it did not open
  int master() const { return master_; }            // the keyboard and screen side
  int slave() const { return slave_; }              // the program's side
  const termios& initial() const { return initial_; }
  termios settings() const;  // as they are now

 private:
  int master_ = -1, slave_ = -1;
  termios initial_{};
  std::string why_;
};

// The settings that raw mode changes, for a failure message.
std::string describe(const termios& t);
// The same settings, every flag and control character.
bool same(const termios& a, const termios& b);

// In a forked child: a session of its own, with the terminal as its controlling terminal.
void take_terminal(int slave);
// In a forked child, before it execs: the signals as a shell leaves them for a job it starts.
void default_signals();
