// trace.cpp - the call trace file: opened once, one flushed line per call.
//
// Every line goes to the file as soon as it is written, so a reader can follow the trace live
// and nothing is lost when the process ends without unwinding. The layer's trace lasts as long as
// the process; a Trace closes its file only when it is destroyed.
#include "trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "core/settings.h"

namespace graph {
namespace {

std::string failure(const char* what, const std::string& path, int error) {
  return std::string("cszumra: cannot ") + what + " the trace file " + quoted(path) + ": " +
         std::strerror(error);
}

}  // namespace

Trace::~Trace() {
  if (file_) std::fclose(file_);
}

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
  active_ = true;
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
