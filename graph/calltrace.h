// calltrace.h - the return addresses of the calls that led to a point in the program.
//
// For the report of a failed run-time check. The build chooses the platform's way of walking the
// stack: posix/calltrace.cpp (the C library's backtrace) or web/calltrace.cpp (the browser's
// own stack of WebAssembly frames, whose addresses are code offsets in the module). A plain C
// function, so that in the browser it can be the engine's own import, which no optimizer inlines.
#pragma once

// Fills frames with up to capacity code addresses, innermost first: frames[0] lies in the
// function that called call_trace, frames[1] in its caller, and so on. Returns how many.
extern "C" int call_trace(void** frames, int capacity);
