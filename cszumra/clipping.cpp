// clipping.cpp - region codes, the edge clippers, and the stepwise Cohen-Sutherland driver.
#include "cszumra.h"
#include "crt.h"

void VEGPONTKOD(TKOD& C, TPONT P) {
  C = 0;
  if (P.Y < KF) C = C | 1;
  if (P.X > KJ) C = C | 2;
  if (P.Y > KA) C = C | 4;
  if (P.X < KB) C = C | 8;
}

// Each clipper finds where the line through (X1, Y1) and (X2, Y2) crosses its edge, from the old
// values of all four, and moves (X1, Y1) there. The slope is kept exact until the product; the
// point is rounded once, so a later clip starts from the rounded point.

// The crossing of the line through (X1, Y1) and (X2, Y2) with the edge at y = EL: its x, not yet
// rounded. The left and right clippers hand their coordinates over exchanged, y for x.
EXTENDED METSZET(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t EL) {
  return EXTENDED(Diff(X2, X1)) / Diff(Y2, Y1) * Diff(EL, Y1) + X1;
}

void FELSOZUMRA(int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2) {
  X1 = Round(METSZET(X1, Y1, X2, Y2, KF));
  Y1 = KF;
}

void ALSOZUMRA(int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2) {
  X1 = Round(METSZET(X1, Y1, X2, Y2, KA));
  Y1 = KA;
}

void BALZUMRA(int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2) {
  Y1 = Round(METSZET(Y1, X1, Y2, X2, KB));
  X1 = KB;
}

void JOBBZUMRA(int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2) {
  Y1 = Round(METSZET(Y1, X1, Y2, X2, KJ));
  X1 = KJ;
}

void CSZUMRA(TPONT& P1, TPONT& P2) {
  TKOD C1, C2, C;
  TPONT P;
  int16_t CDB;
  VEGPONTKOD(C1, P1);
  VEGPONTKOD(C2, P2);
  CDB = 0;
  // Some endpoint is outside, and the two share no outside region.
  while ((C1 != 0 || C2 != 0) && (C1 & C2) == 0) {
    Inc(CDB);
    if (C1 == 0) {  // the endpoint to move is always P1
      C = C1;
      C1 = C2;
      C2 = C;
      P = P1;
      P1 = P2;
      P2 = P;
    }
    // One edge a step, by the lowest set bit, even when P1 lies beyond two edges.
    if (C1 & 1) {
      FELSOZUMRA(P1.X, P1.Y, P2.X, P2.Y);
    } else if (C1 & 2) {
      JOBBZUMRA(P1.X, P1.Y, P2.X, P2.Y);
    } else if (C1 & 4) {
      ALSOZUMRA(P1.X, P1.Y, P2.X, P2.Y);
    } else if (C1 & 8) {
      BALZUMRA(P1.X, P1.Y, P2.X, P2.Y);
    }
    // The crossing lies between the endpoints: any bit P1 gains there, P2 has too, and P2 has
    // not moved, so its code stands.
    VEGPONTKOD(C1, P1);
    SZAKASZ(P1, P2, SZIN[CDB]);
    MAGYARAZLEPES(CDB, P1, P2, C1, C2);
    ReadKey();
  }
  if (C1 == 0 && C2 == 0) SZAKASZ(P1, P2, VSZIN);
}
