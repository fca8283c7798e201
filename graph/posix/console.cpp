// console.cpp - standard input as a key source, and the terminal's raw mode with its way back.
//
// A thread reads fd 0 and decodes it; at a terminal it also owns the escape timeout. The saved
// terminal state is plain static data so that signal handlers and exit handlers can restore it
// without locks or allocation, and the reader touches only that and the never-destroyed queue,
// so it may still be blocked in read while the process exits. Does not draw, does not read the
// window, does not change a descriptor that is not a terminal.
#include "console.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/keys.h"

namespace graph {
namespace {

// How long a terminal may stay silent after ESC before the ESC counts as a key of its own.
// Terminals send a whole sequence at once, so this only has to outlast a slow link.
constexpr int kEscapeTimeoutMs = 50;

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handlers rely on it");

termios saved_state;                   // the terminal as it was found
termios raw_state;                     // the terminal as the keys need it
std::atomic<bool> have_terminal{false};  // both states are set: raw mode may be (re)entered
std::atomic<bool> is_raw{false};         // the terminal is (being) put in raw_state
std::atomic<bool> started{false};
struct sigaction stop_action;          // the SIGTSTP handler, put back after each stop

// Puts the terminal in raw mode unless the process is in the background, where a change would
// stop it (SIGTTOU); it comes back to the foreground with SIGCONT, which calls this again.
void enter_raw() {
  if (!have_terminal.load() || tcgetpgrp(0) != getpgrp()) return;
  is_raw.store(true);  // first, so that a signal arriving in between still restores
  tcsetattr(0, TCSANOW, &raw_state);
}

// Raises sig with its default action, as if it had no handler. It is blocked while its handler
// runs, so it takes effect as the handler returns or unblocks it.
void raise_unhandled(int sig) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(sig, &fallback, nullptr);
  raise(sig);
}

// SIGINT, SIGTERM, SIGHUP: the terminal back, then the signal's own end of the process.
void on_end_signal(int sig) {
  restore_terminal();
  raise_unhandled(sig);
}

// SIGTSTP (Ctrl+Z): the terminal back, then stop as if unhandled; raw again once continued.
void on_stop_signal(int) {
  int saved_errno = errno;
  restore_terminal();
  raise_unhandled(SIGTSTP);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  // The process stops here. A process group that no shell controls ignores the default action,
  // as the system decides, and then this simply goes on.
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  sigaction(SIGTSTP, &stop_action, nullptr);
  enter_raw();
  errno = saved_errno;
}

void on_continue_signal(int) {
  int saved_errno = errno;
  enter_raw();
  errno = saved_errno;
}

void handle(int sig, void (*handler)(int), bool unless_ignored) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (unless_ignored) {
    // An ignored signal stays ignored (nohup, a job started with its signals ignored).
    struct sigaction current {};
    if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
  }
  if (sig == SIGTSTP) stop_action = action;  // first: the handler puts it back
  sigaction(sig, &action, nullptr);
}

// Raw mode for keys: no echo, no line editing, Enter as CR (13, as in the window), Ctrl+S, Ctrl+Q
// and Ctrl+V as keys; the signal keys still work, and output is left as it was.
void prepare_terminal() {
  raw_state = saved_state;
  raw_state.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw_state.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  raw_state.c_cc[VMIN] = 1;
  raw_state.c_cc[VTIME] = 0;
  have_terminal.store(true);
  handle(SIGINT, on_end_signal, true);
  handle(SIGTERM, on_end_signal, true);
  handle(SIGHUP, on_end_signal, true);
  handle(SIGTSTP, on_stop_signal, true);
  handle(SIGCONT, on_continue_signal, false);
  std::atexit([] { restore_terminal(); });
  enter_raw();
}

void read_keys(KeyQueue* queue, bool terminal) {
  KeyDecoder decoder;
  std::string keys;
  unsigned char buffer[256];
  bool must_poll = false;  // fd 0 was left non-blocking by whoever opened it
  for (;;) {
    bool timed = terminal && decoder.pending();
    if (timed || must_poll) {
      pollfd ready{0, POLLIN, 0};
      int n = poll(&ready, 1, timed ? kEscapeTimeoutMs : -1);
      if (n == 0) {
        decoder.flush(keys);
        queue->push(keys);
        keys.clear();
        continue;
      }
      if (n < 0 && errno != EINTR) break;
      if (n < 0) continue;
    }
    ssize_t n = read(0, buffer, sizeof buffer);
    must_poll = false;
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i) decoder.feed(buffer[i], keys);
      queue->push(keys);
      keys.clear();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      must_poll = true;
      continue;
    }
    break;  // the end of input, or an error (EIO: the terminal hung up; EISDIR, EBADF ...)
  }
  decoder.flush(keys);
  queue->push(keys);
  queue->end_source();
}

}  // namespace

void prepare_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    // The lowest free number is this one: those below it are open by now.
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    }
  }
}

void start_console(KeyQueue& queue) {
  if (started.exchange(true)) return;
  queue.open_source();
  // Nothing to read: fd 0 closed, or reused by a file opened for writing. Reading it later could
  // take bytes from whatever opens fd 0 next, so the source ends now.
  int flags = fcntl(0, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) == O_WRONLY) {
    queue.end_source();
    return;
  }
  bool terminal = isatty(0);
  if (terminal && tcgetattr(0, &saved_state) == 0) prepare_terminal();
  // The reader is started with the signals handled here blocked, so that they always reach a
  // thread that is waiting on the queue or drawing, never one sitting in read(). (A thread that
  // a sanitizer watches may run its handlers only once read() returns.)
  sigset_t handled, before;
  sigemptyset(&handled);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT}) sigaddset(&handled, sig);
  pthread_sigmask(SIG_BLOCK, &handled, &before);
  try {
    std::thread reader(read_keys, &queue, terminal);
    // Named here, before start_console returns, so that from then on the thread is known by
    // this name (as ps, top and debuggers show it) for as long as it runs. It fails harmlessly
    // if the reader has already ended.
    pthread_setname_np(reader.native_handle(), "cszumra keys");
    reader.detach();
  } catch (...) {
    restore_terminal();
    queue.end_source();
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void show_box(const std::string&, bool) {}  // standard error is where a message is seen

void restore_terminal() {
  if (!is_raw.exchange(false)) return;
  int saved_errno = errno;
  tcsetattr(0, TCSANOW, &saved_state);
  errno = saved_errno;
}

}  // namespace graph
