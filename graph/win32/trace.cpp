// trace.cpp - the call trace file on Windows: opened once, one flushed line per call.
//
// The path is UTF-8, as the settings hand every path over, and opened as UTF-16: any letters,
// whatever the code page. Written in binary mode, so that every line ends in a bare line feed
// and the file is the same, byte for byte, as on any other system. Opened so that others may
// read it meanwhile, and remove it, as on any other system (it goes once the program ends). The layer's trace lasts as long as
// the process; a Trace closes its file only when it is destroyed.
#include "trace.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/settings.h"
#include "win32/text.h"

namespace graph {
namespace {

std::string failure(const char* what, const std::string& path, int error) {
  return std::string("cszumra: cannot ") + what + " the trace file " + quoted(path) + ": " +
         std::strerror(error);
}

// The file at path created or truncated, shared for reading, writing and removal, and not
// inherited by a program started from here; null if the system refuses.
std::FILE* open_shared(const std::string& path) {
  HANDLE handle = CreateFileW(widen(path).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, "wb");
  if (!file) _close(fd);
  return file;
}

}  // namespace

struct Trace::Sink {
  Sink(std::FILE* f, const std::string& p) : file(f), path(p) {}
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  ~Sink() { std::fclose(file); }
  std::FILE* const file;
  const std::string path;
};

Trace::Trace() = default;
Trace::~Trace() = default;

bool Trace::open(const std::string& path, std::string& why) {
  std::FILE* file = open_shared(path);
  // Refused: the C library says why in the words of every other system ("N": not inherited).
  if (!file) file = _wfopen(widen(path).c_str(), L"wbN");
  if (!file) {
    why = failure("open", path, errno ? errno : EIO);
    return false;
  }
  sink_ = std::make_unique<Sink>(file, path);
  return true;
}

bool Trace::line(const char* text, std::string& why) {
  if (!sink_) return true;
  std::FILE* file = sink_->file;
  errno = 0;
  // The buffer may hide an earlier failure until the flush, so errno is read after it.
  bool ok = std::fputs(text, file) != EOF && std::fputc('\n', file) != EOF;
  ok = std::fflush(file) == 0 && ok;
  if (!ok) {
    why = failure("write", sink_->path, errno ? errno : EIO);
    std::clearerr(file);
    return false;
  }
  return true;
}

}  // namespace graph
