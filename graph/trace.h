// trace.h - the call trace: one line per call of the interface, written and flushed as it happens.
#pragma once

#include <cstdio>
#include <string>

namespace graph {

class Trace {
 public:
  Trace() = default;
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;
  ~Trace() {
    if (file_) std::fclose(file_);
  }
  // Creates (truncates) the file. On failure: false, and why says which file and why.
  bool open(const std::string& path, std::string& why);
  bool active() const { return file_ != nullptr; }
  // Writes one line (printf-style, without the newline) and flushes it. Does nothing when not
  // active. On a write failure: false, and why says so.
  bool line(std::string& why, const char* format, ...) __attribute__((format(printf, 3, 4)));

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};

}  // namespace graph
