// trace.cpp - the call trace in the browser: each line is handed to the page as it happens,
// and the page keeps them (cszumra.trace). There are no files; the setting's value names none.
#include <emscripten.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "trace.h"

// clang-format off
EM_JS(void, page_trace, (const char* line), { Module.page.trace(UTF8ToString(line)); });
// clang-format on

namespace graph {

Trace::~Trace() = default;

bool Trace::open(const std::string&, std::string&) {
  active_ = true;
  return true;
}

bool Trace::line(std::string&, const char* format, ...) {
  if (!active_) return true;
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  page_trace(text);
  return true;
}

}  // namespace graph
