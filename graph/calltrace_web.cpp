// calltrace_web.cpp - the call trace in the browser, from the engine's own stack: every frame
// of WebAssembly code names its code address, the offset of the instruction in the module.
#include <emscripten.h>

#include <cstdint>

#include "calltrace.h"

// The offsets of the WebAssembly frames of the current stack, innermost first, up to capacity,
// this function's own frame (inside call_trace) left out. Chromium and Firefox write a frame
// as "...wasm-function[17]:0x1a2b" with the offset last.
// clang-format off
EM_JS(int, page_stack_offsets, (unsigned* offsets, int capacity), {
  var limit = Error.stackTraceLimit;
  Error.stackTraceLimit = capacity + 16;
  var stack = new Error().stack || "";
  Error.stackTraceLimit = limit;
  var n = 0, skipped = false;
  stack.split("\n").forEach(function(frame) {
    var found = /wasm-function.[0-9]+.:0x([0-9a-fA-F]+)/.exec(frame);
    if (!found || n >= capacity) return;
    if (!skipped) { skipped = true; return; }
    HEAPU32[(offsets >> 2) + n++] = parseInt(found[1], 16);
  });
  return n;
});
// clang-format on

namespace graph {

__attribute__((noinline)) int call_trace(void** frames, int capacity) {
  unsigned offsets[128];
  int n = page_stack_offsets(offsets, capacity < 128 ? capacity : 128);
  for (int i = 0; i < n; ++i) {
    frames[i] = reinterpret_cast<void*>(static_cast<uintptr_t>(offsets[i]));
  }
  return n;
}

}  // namespace graph
