// trace.h - the call trace: one line per call of the interface, written and flushed as it happens.
//
// Where the lines go is the platform's: a file (posix/trace.cpp), or in the browser the page, which
// keeps them for whoever asks (web/trace.cpp).
#pragma once

#include <cstdio>
#include <string>

namespace graph {

class Trace {
 public:
  Trace() = default;
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;
  ~Trace();
  // Creates (truncates) the file. On failure: false, and why says which file and why.
  bool open(const std::string& path, std::string& why);
  bool active() const { return active_; }
  // Writes one line (printf-style, without the newline) and flushes it. Does nothing when not
  // active. On a write failure: false, and why says so.
  bool line(std::string& why, const char* format, ...) __attribute__((format(printf, 3, 4)));

 private:
  bool active_ = false;
  // Where the lines go to a file; a platform without files has no use for them.
  [[maybe_unused]] std::FILE* file_ = nullptr;
  [[maybe_unused]] std::string path_;
};

}  // namespace graph
