// explain.cpp - every key wait of the demonstration told in words: the region codes of the points
// shown, and what the algorithm decides from them.
//
// Called once before each wait, in the order the waits come: MAGYARAZSZAKASZ when a segment has
// been drawn whole, MAGYARAZLEPES after each clipping step, MAGYARAZEREDMENY when CSZUMRA has
// returned. The texts are built from the points and codes the program has at that wait; what a
// step did is told from the stage before it, which the explanation keeps. It draws nothing and
// waits for nothing: the layer shows the text beside the picture of that wait.
#include <cstdarg>
#include <cstdio>

#include "cszumra.h"
#include "explain.h"

char MAGYARAZAT[MAGYARAZATHOSSZ + 1];

namespace {

// Bits of a region code from the lowest, 1 2 4 8: the region beyond the edge, and the edge.
const ARRAY<const char*, 1, 4> IRANY = {{"above", "right", "below", "left"}};
const ARRAY<const char*, 1, 4> EL = {{"top", "right", "bottom", "left"}};

int16_t SZAKASZSZAM;      // the segment being presented, 1..SZAKASZDB
int16_t LEPESDB;          // the clipping steps it has had so far
TPONT ELOZO1, ELOZO2;     // the points of the previous stage
TKOD ELOZOKOD1, ELOZOKOD2;  // and their codes
int HOSSZ;                // characters in MAGYARAZAT so far

// Appends to MAGYARAZAT, cutting what does not fit.
void IR(const char* MINTA, ...) __attribute__((format(printf, 1, 2)));
void IR(const char* MINTA, ...) {
  va_list ARGS;
  va_start(ARGS, MINTA);
  int N = std::vsnprintf(MAGYARAZAT + HOSSZ, MAGYARAZATHOSSZ + 1 - HOSSZ, MINTA, ARGS);
  va_end(ARGS);
  if (N > 0) HOSSZ = HOSSZ + N < MAGYARAZATHOSSZ ? HOSSZ + N : MAGYARAZATHOSSZ;
}

void KEZD() {
  HOSSZ = 0;
  MAGYARAZAT[0] = '\0';
}

const char* SZINNEV(uint8_t SZIN) {
  switch (SZIN) {
    case 1: return "blue";
    case 3: return "cyan";
    case 4: return "red";
    case 5: return "magenta";
    case 14: return "yellow";
    case 15: return "white";
    default: return "another colour";
  }
}

// The lowest set bit's place, 1..4 (the code must not be 0).
int16_t ALSOBIT(TKOD C) {
  int16_t K = 1;
  while ((C & (1 << (K - 1))) == 0 && K < 4) K++;
  return K;
}

// "(91, 330), code 8 (1000)": the point and its code, with the code's four bits.
void PONTIR(TPONT P, TKOD C) {
  IR("(%d, %d), code %d (%d%d%d%d)", P.X, P.Y, C, (C >> 3) & 1, (C >> 2) & 1, (C >> 1) & 1,
     C & 1);
}

// "inside the window", "above the window", "left of the window", "above and right of the window".
void HELYIR(TKOD C) {
  const char* FUGG = (C & 1) ? IRANY[1] : (C & 4) ? IRANY[3] : nullptr;  // above, below
  const char* VIZ = (C & 8) ? IRANY[4] : (C & 2) ? IRANY[2] : nullptr;   // left, right
  if (FUGG && VIZ) {
    IR("%s and %s of the window", FUGG, VIZ);
  } else if (FUGG) {
    IR("%s the window", FUGG);
  } else if (VIZ) {
    IR("%s of the window", VIZ);
  } else {
    IR("inside the window");
  }
}

// "bit 1 (above)", "bits 1 and 8 (above, left)": the bits of C, which is not 0.
void BITIR(TKOD C) {
  int16_t DB = 0;
  for (int16_t K = 1; K <= 4; K++) DB += (C >> (K - 1)) & 1;
  IR(DB == 1 ? "bit" : "bits");
  int16_t VOLT = 0;
  for (int16_t K = 1; K <= 4; K++) {
    if ((C >> (K - 1)) & 1) IR("%s %d", VOLT++ == 0 ? "" : " and", 1 << (K - 1));
  }
  VOLT = 0;
  IR(" (");
  for (int16_t K = 1; K <= 4; K++) {
    if ((C >> (K - 1)) & 1) IR("%s%s", VOLT++ == 0 ? "" : ", ", IRANY[K]);
  }
  IR(")");
}

void MEGJEGYEZ(TPONT P1, TPONT P2, TKOD C1, TKOD C2) {
  ELOZO1 = P1;
  ELOZO2 = P2;
  ELOZOKOD1 = C1;
  ELOZOKOD2 = C2;
}

}  // namespace

void MAGYARAZSZAKASZ(int16_t I, TPONT P1, TPONT P2) {
  TKOD C1, C2;
  VEGPONTKOD(C1, P1);
  VEGPONTKOD(C2, P2);
  SZAKASZSZAM = I;
  LEPESDB = 0;
  MEGJEGYEZ(P1, P2, C1, C2);
  KEZD();
  IR("Segment %d of %d, drawn in red: P1 ", I, SZAKASZDB);
  PONTIR(P1, C1);
  IR(", is ");
  HELYIR(C1);
  IR("; P2 ");
  PONTIR(P2, C2);
  IR(", is ");
  HELYIR(C2);
  IR(". ");
  if (C1 == 0 && C2 == 0) {
    IR("Both codes are 0: the segment is inside, accepted at once.");
  } else if ((C1 & C2) != 0) {
    IR("They share ");
    BITIR(C1 & C2);
    IR(": the segment is wholly outside, rejected at once.");
  } else {
    IR("No bit in common: clipping starts.");
  }
  ExplainWait(MAGYARAZAT);
}

void MAGYARAZLEPES(int16_t CDB, TPONT P1, TPONT P2, TKOD C1, TKOD C2) {
  // The program swaps when P1 was inside; then the point moved was P2 of the stage before.
  bool CSERE = ELOZOKOD1 == 0;
  TPONT HONNAN = CSERE ? ELOZO2 : ELOZO1;
  TKOD KOD = CSERE ? ELOZOKOD2 : ELOZOKOD1;
  int16_t K = ALSOBIT(KOD);
  LEPESDB = CDB;
  MEGJEGYEZ(P1, P2, C1, C2);
  KEZD();
  IR("Segment %d of %d, step %d: ", SZAKASZSZAM, SZAKASZDB, CDB);
  if (CSERE) IR("P1 is inside, so the endpoints change places. ");
  IR("P1 ");
  PONTIR(HONNAN, KOD);
  IR(", is ");
  HELYIR(KOD);
  // One edge a step: by the lowest bit when the point lies beyond two edges.
  IR(KOD == (1 << (K - 1)) ? ": by bit %d" : ": by its lowest bit, %d,", 1 << (K - 1));
  IR(" it moves along the segment onto the %s edge, to ", EL[K]);
  PONTIR(P1, C1);
  if (C1 != 0) {
    IR(", now ");
    HELYIR(C1);
  }
  IR(". P2 ");
  PONTIR(P2, C2);
  IR(", stays. The piece (%d, %d)–(%d, %d) is drawn in %s.", P1.X, P1.Y, P2.X, P2.Y,
     SZINNEV(SZIN[CDB]));
  ExplainWait(MAGYARAZAT);
}

void MAGYARAZEREDMENY(TPONT P1, TPONT P2) {
  TKOD C1, C2;
  VEGPONTKOD(C1, P1);
  VEGPONTKOD(C2, P2);
  KEZD();
  IR("Segment %d of %d, ", SZAKASZSZAM, SZAKASZDB);
  if (C1 == 0 && C2 == 0) {
    IR("accepted");
  } else {
    IR("rejected");
  }
  if (LEPESDB == 0) {
    IR(" at once: P1 ");
  } else {
    IR(" after %d step%s: P1 ", LEPESDB, LEPESDB == 1 ? "" : "s");
  }
  PONTIR(P1, C1);
  IR(", and P2 ");
  PONTIR(P2, C2);
  if (C1 == 0 && C2 == 0) {
    IR(": both codes 0, so the %s (%d, %d)–(%d, %d) is inside, drawn in %s.",
       LEPESDB == 0 ? "segment" : "piece", P1.X, P1.Y, P2.X, P2.Y, SZINNEV(VSZIN));
  } else {
    IR(", share ");
    BITIR(C1 & C2);
    IR(": the %s is wholly outside, nothing %sis drawn.", LEPESDB == 0 ? "segment" : "piece",
       LEPESDB == 0 ? "" : "more ");
  }
  ExplainWait(MAGYARAZAT);
}
