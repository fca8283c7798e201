// pseudo_terminal.cpp - openpty, the settings compared, a job's terminal and signals; see
// pseudo_terminal.h.
#include "pseudo_terminal.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

Pty::Pty() {
  if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
    why_ = std::string("openpty: ") + std::strerror(errno);
    // Both ends at -1 make opened() false and leave the destructor nothing to close.
    master_ = slave_ = -1;
    return;
  }
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // Taken before any job runs here, so settings() can later be held against it.
  tcgetattr(slave_, &initial_);
}

Pty::~Pty() {
  for (int fd : {master_, slave_}) {
    if (fd >= 0) close(fd);
  }
}

termios Pty::settings() const {
  termios now{};
  tcgetattr(slave_, &now);
  return now;
}

std::string describe(const termios& t) {
  std::ostringstream text;
  // The int() casts matter: cc_t is a character type, so VMIN 1 would print as a control
  // character.
  text << std::hex << "iflag " << t.c_iflag << " oflag " << t.c_oflag << " cflag " << t.c_cflag
       << " lflag " << t.c_lflag << std::dec << " VMIN " << int(t.c_cc[VMIN]) << " VTIME "
       << int(t.c_cc[VTIME]);
  return text.str();
}

bool same(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

void take_terminal(int slave) {
  // Only a session leader can take a controlling terminal, so this comes before the ioctl.
  setsid();
  ioctl(slave, TIOCSCTTY, 0);  // its process group is now the terminal's foreground
}

void default_signals() {
  // Ignored signals stay ignored across exec, and run_program leaves SIGPIPE ignored in the test
  // process.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGTTOU, SIGPIPE}) {
    signal(sig, SIG_DFL);
  }
  // The mask of blocked signals survives exec too.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}
