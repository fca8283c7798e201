// console.cpp - standard input as a key source on Windows, and the standard streams made fit.
//
// The program is a window program (no console window when started from Explorer), so it usually
// has no console at all: its messages are then shown in a box as well (show_box). Started from a
// Command Prompt, what it writes goes to that console. Standard input is read when it is a pipe or a file (a headless run fed
// keys, a test): bytes decoded as on any system, the source ended at the end of input. A console
// is not read (a window program started from cmd is not attached to it); the window's keys serve
// then. For the same reason Ctrl+C at a console never reaches the program: the window's close
// ends a run, as the end of its input ends a headless one. Does not draw, does not read the
// window.
#include "console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "core/keys.h"
#include "win32/text.h"

namespace graph {
namespace {

std::atomic<bool> started{false};

void read_keys(KeyQueue* queue, HANDLE input) {
  name_this_thread(L"cszumra keys");
  KeyDecoder decoder;
  std::string keys;
  unsigned char buffer[256];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(input, buffer, sizeof buffer, &n, nullptr) || n == 0) break;  // end or error
    for (DWORD i = 0; i < n; ++i) decoder.feed(buffer[i], keys);
    queue->push(keys);
    keys.clear();
  }
  decoder.flush(keys);
  queue->push(keys);
  queue->end_source();
}

// Whether what is written on standard output and on standard error is seen: each a console, a
// pipe or a file, not the null device.
bool output_seen = false;
bool error_seen = false;

bool has_handle(std::FILE* stream) {
  const int fd = _fileno(stream);
  return fd >= 0 && _get_osfhandle(fd) != -1 && _get_osfhandle(fd) != -2;
}

// Attached to the console of the program that started this one, when it has one, once; its
// Ctrl+C ignored, as it never reached the program before.
bool parent_console() {
  static const bool attached = [] {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    SetConsoleCtrlHandler(nullptr, TRUE);
    return true;
  }();
  return attached;
}

// A stream with no handle behind it (a window program started without them) writes to the
// console of the program that started it, a Command Prompt's, when there is one; else it gets
// the null device, so that what is written to it is dropped quietly, as on a console nobody
// reads. Whether it is seen so is kept in seen.
void fill(std::FILE* stream, const char* mode, bool* seen) {
  bool ok = has_handle(stream);
  if (!ok && seen && parent_console()) ok = std::freopen("CONOUT$", mode, stream) != nullptr;
  if (!ok && !std::freopen("NUL", mode, stream)) return;
  if (seen) *seen = ok;
  // Bare line feeds, as on every other system: the lines written are the same bytes.
  const int fd = _fileno(stream);
  if (fd >= 0) _setmode(fd, _O_BINARY);
}

}  // namespace

void prepare_standard_streams() {
  fill(stdin, "rb", nullptr);
  fill(stdout, "wb", &output_seen);
  fill(stderr, "wb", &error_seen);
}

void show_box(const std::string& text, bool error) {
  if (error ? error_seen : output_seen) return;
  MessageBoxW(nullptr, widen(text).c_str(), L"cszumra",
              MB_OK | MB_SETFOREGROUND | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

void start_console(KeyQueue& queue) {
  if (started.exchange(true)) return;
  queue.open_source();
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const DWORD type = input && input != INVALID_HANDLE_VALUE ? GetFileType(input)
                                                             : FILE_TYPE_UNKNOWN;
  if (type != FILE_TYPE_PIPE && type != FILE_TYPE_DISK) {
    queue.end_source();
    return;
  }
  try {
    std::thread reader(read_keys, &queue, input);
    reader.detach();
  } catch (...) {
    queue.end_source();
  }
}

void restore_terminal() {}  // a console's mode is never changed

}  // namespace graph
