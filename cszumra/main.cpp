// main.cpp - the main program: the segments of the scenario, one pass each, paced by keys.
#include "crt.h"
#include "cszumra.h"
#include "lesson/practice_seed.h"

TPONT P1, P2;  // the segment being presented; CSZUMRA moves and may swap them
int16_t I;

int main() {
  uint32_t MAG;
  if (PracticeSeed(MAG)) UJSZAKASZOK(MAG);  // practice on fresh segments, scaled as the built-in
  ADOTTSZAKASZOK();  // or a teacher's own segments, and window, in design coordinates too
  ADOTTABLAK();
  INIC();
  for (I = 1; I <= SZAKASZDB; I++) {
    P1 = SZ[I][1];  // reloaded every pass: SZ holds the scaled, unclipped segments
    P2 = SZ[I][2];
    SZAKASZ(P1, P2, KSZIN);
    MAGYARAZSZAKASZ(I, P1, P2);
    ReadKey();
    CSZUMRA(P1, P2);
    MAGYARAZEREDMENY(P1, P2);
    ReadKey();
  }
  return 0;
}
