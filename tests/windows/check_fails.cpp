// check_fails.cpp - the demonstration's set-up, one key wait, then a failed run-time check of the
// kind asked for: "201" an index one past the scenario's last segment, "215" a difference beyond
// 16 bits. What windows_test.py holds against the report the checks promise (checks.h).
#include <cstring>

#include "checks.h"
#include "crt.h"
#include "cszumra.h"

int main(int argc, char** argv) {
  INIC();
  ReadKey();
  if (argc > 1 && std::strcmp(argv[1], "215") == 0) {
    volatile int16_t low = -32768;
    return Diff(low, 1);
  }
  volatile int index = SZAKASZDB + 1;
  return SZ[index][1].X;
}
