// trace.cpp - the call trace in the browser: each line is handed to the page as it happens,
// and the page keeps them (cszumra.trace). There are no files; the setting's value names none.
#include <emscripten.h>

#include "trace.h"

// clang-format off
EM_JS(void, page_trace, (const char* line), { Module.page.trace(UTF8ToString(line)); });
// clang-format on

namespace graph {

struct Trace::Sink {};  // the page keeps the lines

Trace::Trace() = default;
Trace::~Trace() = default;

bool Trace::open(const std::string&, std::string&) {
  sink_ = std::make_unique<Sink>();
  return true;
}

bool Trace::line(const char* text, std::string&) {
  if (sink_) page_trace(text);
  return true;
}

}  // namespace graph
