// trace.h - the call trace: one line per call of the interface, written and flushed as it happens.
//
// The interface formats each line; where the lines go is the platform's: a file
// (posix/trace.cpp), or in the browser the page, which keeps them for whoever asks (web/trace.cpp).
#pragma once

#include <memory>
#include <string>

namespace graph {

class Trace {
 public:
  Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;
  ~Trace();
  // Starts the trace into path (a file is created or truncated). On failure: false, and why says
  // which file and why.
  bool open(const std::string& path, std::string& why);
  bool active() const { return sink_ != nullptr; }
  // Writes one line (the text, without the newline) and flushes it. Does nothing when not
  // active. On a write failure: false, and why says so.
  bool line(const char* text, std::string& why);

 private:
  struct Sink;  // where the lines go, as the platform keeps it
  std::unique_ptr<Sink> sink_;
};

}  // namespace graph
