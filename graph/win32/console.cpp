// console.cpp - standard input as a key source on Windows, and the standard streams made fit.
//
// The program is a window program (no console window when started from Explorer), so it usually
// has no console at all. Standard input is read when it is a pipe or a file (a headless run fed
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

// A stream with no handle behind it (a window program started without them) gets the null
// device, so that what is written to it is dropped quietly, as on a console nobody reads.
void fill(std::FILE* stream, const char* mode) {
  int fd = _fileno(stream);
  if (fd < 0 || _get_osfhandle(fd) == -1 || _get_osfhandle(fd) == -2) {
    if (!std::freopen("NUL", mode, stream)) return;
    fd = _fileno(stream);
  }
  // Bare line feeds, as on every other system: the lines written are the same bytes.
  if (fd >= 0) _setmode(fd, _O_BINARY);
}

}  // namespace

void prepare_standard_streams() {
  fill(stdin, "rb");
  fill(stdout, "wb");
  fill(stderr, "wb");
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
