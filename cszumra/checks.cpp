#include "checks.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calltrace.h"
#include "graph.h"

namespace {

// Upper-case hexadecimal, zero-padded to the width of an address on this build.
void print_address(const char* prefix, void* address) {
  std::printf("%s$%0*jX\n", prefix, static_cast<int>(2 * sizeof(void*)),
              static_cast<uintmax_t>(reinterpret_cast<uintptr_t>(address)));
}

}  // namespace

__attribute__((noinline)) void RunError(uint8_t CODE) {
  void* frames[64] = {};  // an address the trace did not reach prints as zeros
  int depth = call_trace(frames, 64);  // frames[0] is here; frames[1] where it failed
  CloseGraph();
  print_address(("Runtime error " + std::to_string(CODE) + " at ").c_str(), frames[1]);
  for (int i = 1; i < depth; ++i) print_address("  ", frames[i]);
  std::printf("\n");
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "cszumra: cannot write the report of run-time error %u: %s\n", CODE,
                 std::strerror(errno));
  }
  std::exit(CODE);
}

int16_t Round(EXTENDED X) {
  int16_t R;
  if (!X.nearest_int16(R)) RunError(RANGE_ERROR);  // an infinity or the NaN fails too
  return R;
}

int16_t Diff(int16_t A, int16_t B) {
  int D = A - B;
  if (D < -32768 || D > 32767) RunError(OVERFLOW_ERROR);
  return static_cast<int16_t>(D);
}

void Inc(int16_t& N) {
  if (N == 32767) RunError(RANGE_ERROR);
  N = static_cast<int16_t>(N + 1);
}
