// check_fails.cpp - the demonstration's set-up, one key wait, then a failed index check: what the
// page shows when a run-time check fails (the picture gone, then the report and its exit code).
#include "crt.h"
#include "cszumra.h"

int main() {
  INIC();
  ReadKey();
  volatile int index = SZAKASZDB + 1;  // one past the scenario's last segment
  return SZ[index][1].X;
}
