// calltrace.cpp - the call trace in the browser, from the engine's own stack: every frame
// of WebAssembly code names its code address, the offset of the instruction in the module.
//
// call_trace is the page's function itself, so the innermost WebAssembly frame is always its
// caller's, however the module's functions were inlined into each other. Chromium and Firefox
// write a frame as "...wasm-function[17]:0x1a2b", the offset last.
#include <emscripten.h>

#include "calltrace.h"

// clang-format off
EM_JS(int, call_trace, (void** frames, int capacity), {
  var limit = Error.stackTraceLimit;
  Error.stackTraceLimit = capacity + 16;
  var stack = new Error().stack || "";
  Error.stackTraceLimit = limit;
  var n = 0;
  stack.split("\n").forEach(function(frame) {
    var found = /wasm-function.[0-9]+.:0x([0-9a-fA-F]+)/.exec(frame);
    if (found && n < capacity) HEAPU32[(frames >> 2) + n++] = parseInt(found[1], 16);
  });
  return n;
});
// clang-format on
