// calltrace.cpp - the call trace from the C library's backtrace().
#include <execinfo.h>

#include "calltrace.h"

// Not inlined: its own frame is the one dropped.
extern "C" __attribute__((noinline)) int call_trace(void** frames, int capacity) {
  void* all[128];
  int depth = backtrace(all, capacity + 1 < 128 ? capacity + 1 : 128);
  int n = 0;
  for (int i = 1; i < depth && n < capacity; ++i) frames[n++] = all[i];
  return n;
}
