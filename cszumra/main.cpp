// main.cpp - the main program: the segments of the scenario, then any the student draws
// (--draw), one pass each, paced by keys.
#include "crt.h"
#include "cszumra.h"
#include "lesson/drawn.h"
#include "lesson/practice_seed.h"

TPONT P1, P2;  // the segment being presented; CSZUMRA moves and may swap them
int16_t I;

// One pass: segment I, P1-P2, drawn whole, then clipped step by step, a key after each stage.
void MENET() {
  SZAKASZ(P1, P2, KSZIN);
  MAGYARAZSZAKASZ(I, P1, P2);
  ReadKey();
  CSZUMRA(P1, P2);
  MAGYARAZEREDMENY(P1, P2);
  ReadKey();
}

int main() {
  uint32_t MAG;
  if (PracticeSeed(MAG)) UJSZAKASZOK(MAG);  // practice on fresh segments, scaled as the built-in
  ADOTTSZAKASZOK();  // or a teacher's own segments, and window, in design coordinates too
  ADOTTABLAK();
  INIC();
  for (I = 1; I <= SZAKASZDB; I++) {
    P1 = SZ[I][1];  // reloaded every pass: SZ holds the scaled, unclipped segments
    P2 = SZ[I][2];
    MENET();
  }
  // Then the student's own, numbered on, each as drawn, until the student stops.
  for (; DrawnSegment(P1.X, P1.Y, P2.X, P2.Y); I++) MENET();
  return 0;
}
