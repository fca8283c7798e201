// calltrace.cpp - the call trace from the system's own stack walk (the unwind tables of x64
// code, which the compiler writes for every function).
#include <windows.h>

#include "calltrace.h"

// Not inlined: its own frame is the one skipped.
extern "C" __attribute__((noinline)) int call_trace(void** frames, int capacity) {
  if (capacity <= 0) return 0;
  // The walk takes at most 62 frames a call on older systems: asked in parts.
  int n = 0;
  while (n < capacity) {
    const DWORD part = static_cast<DWORD>(capacity - n < 62 ? capacity - n : 62);
    const USHORT got = RtlCaptureStackBackTrace(static_cast<DWORD>(1 + n), part, frames + n,
                                                nullptr);
    n += got;
    if (got < part) break;
  }
  return n;
}
