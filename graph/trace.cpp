// trace.cpp - the call trace file: opened once, one flushed line per call.
//
// Every line goes to the file as soon as it is written, so a reader can follow the trace live
// and nothing is lost when the process ends without unwinding. The file is never closed: it lasts
// as long as the process.
#include "trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace graph {
namespace {

// A path in quotes as a message shows it: whole, unless so long that it would bury the reason.
std::string quoted(const std::string& path) {
  constexpr size_t kEnd = 60;  // characters kept at each end of a long path
  if (path.size() <= 3 * kEnd) return "\"" + path + "\"";
  // Cut between characters, not inside one: UTF-8 continuation bytes are 10xxxxxx.
  auto is_inside = [&](size_t i) { return (static_cast<unsigned char>(path[i]) & 0xC0) == 0x80; };
  size_t head = kEnd, tail = path.size() - kEnd;
  while (head > 0 && is_inside(head)) --head;
  while (tail < path.size() && is_inside(tail)) ++tail;
  return "\"" + path.substr(0, head) + "..." + path.substr(tail) + "\" (" +
         std::to_string(path.size()) + " characters)";
}

std::string failure(const char* what, const std::string& path, int error) {
  return std::string("cszumra: cannot ") + what + " the trace file " + quoted(path) + ": " +
         std::strerror(error);
}

}  // namespace

bool Trace::open(const std::string& path, std::string& why) {
  // Close-on-exec: a program started from here must not inherit the trace.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    why = failure("open", path, errno);
    return false;
  }
  std::FILE* file = fdopen(fd, "w");
  if (!file) {
    int error = errno;
    ::close(fd);
    why = failure("open", path, error);
    return false;
  }
  if (file_) std::fclose(file_);
  file_ = file;
  path_ = path;
  return true;
}

bool Trace::line(std::string& why, const char* format, ...) {
  if (!file_) return true;
  errno = 0;
  va_list args;
  va_start(args, format);
  int written = std::vfprintf(file_, format, args);
  va_end(args);
  // The buffer may hide an earlier failure until the flush, so errno is read after it.
  bool ok = written >= 0 && std::fputc('\n', file_) != EOF;
  ok = std::fflush(file_) == 0 && ok;
  if (!ok) {
    why = failure("write", path_, errno ? errno : EIO);
    std::clearerr(file_);
    return false;
  }
  return true;
}

}  // namespace graph
