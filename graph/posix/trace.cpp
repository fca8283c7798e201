// trace.cpp - the call trace file: opened once, one flushed line per call.
//
// Every line goes to the file as soon as it is written, so a reader can follow the trace live
// and nothing is lost when the process ends without unwinding. The layer's trace lasts as long as
// the process; a Trace closes its file only when it is destroyed.
#include "trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/settings.h"

namespace graph {
namespace {

std::string failure(const char* what, const std::string& path, int error) {
  return std::string("cszumra: cannot ") + what + " the trace file " + quoted(path) + ": " +
         std::strerror(error);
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
