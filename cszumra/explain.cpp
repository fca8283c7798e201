// explain.cpp - every key wait of the demonstration told as facts: the points shown, their region
// codes, what the step did, and what the algorithm decides from them.
//
// Called once before each wait, in the order the waits come: MAGYARAZSZAKASZ when a segment has
// been drawn whole, MAGYARAZLEPES after each clipping step, MAGYARAZEREDMENY when CSZUMRA has
// returned. The facts are the points and codes the program has at that wait; what a step did is
// told from the stage before it, which the explanation keeps. It draws nothing and waits for
// nothing: the layer turns the facts into words beside the picture of that wait.
#include <initializer_list>

#include "cszumra.h"
#include "lesson/codes.h"
#include "lesson/drawn.h"
#include "lesson/stage_words.h"

namespace {

int16_t SZAKASZSZAM;        // the segment being presented, 1..SZAKASZDB, or the drawn ones' count
int16_t LEPESDB;            // the clipping steps it has had so far
TPONT ELOZO1, ELOZO2;       // the points of the previous stage
TKOD ELOZOKOD1, ELOZOKOD2;  // and their codes
TPONT EREDETI1, EREDETI2;   // the segment as drawn in red
bool CSERELT;               // ELOZO1 is EREDETI2's point: the endpoints have changed places
bool VALASZTOTT;            // a step has chosen between two edges in this run already

lesson::Point PONT(TPONT P) { return lesson::Point{P.X, P.Y}; }

// The facts every wait of the segment shares.
lesson::Facts ALAP(lesson::Stage SZAKASZ, TPONT P1, TPONT P2, TKOD C1, TKOD C2) {
  lesson::Facts F;
  F.stage = SZAKASZ;
  F.segment = SZAKASZSZAM;
  F.drawn = SZAKASZSZAM > SZAKASZDB;  // past the table: one the student drew
  F.segments = F.drawn ? SZAKASZSZAM : SZAKASZDB;  // the drawn ones: as many as so far
  F.drawing_follows = DrawsSegments();
  F.window = lesson::Window{KF, KB, KA, KJ};
  F.p1 = PONT(P1);
  F.p2 = PONT(P2);
  F.c1 = C1;
  F.c2 = C2;
  F.first1 = PONT(EREDETI1);
  F.first2 = PONT(EREDETI2);
  return F;
}

void MEGJEGYEZ(TPONT P1, TPONT P2, TKOD C1, TKOD C2) {
  ELOZO1 = P1;
  ELOZO2 = P2;
  ELOZOKOD1 = C1;
  ELOZOKOD2 = C2;
}

// Where the edge clipper of edge E puts (X1, Y1) on its edge, before rounding: the clipper's own
// METSZET, with its edge and its coordinates in its order, so that the words tell the very number
// the clipper rounded. METSZET checks its differences and the words must never end the run: a
// step's own points are the ones its clipper has just used, with the same differences, so they
// pass; other points are first asked of ELFER. A quotient by 0 is an infinity, and no whole
// number: said as none.
EXTENDED METSZES(TKOD E, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
  switch (E) {
    case 1: return METSZET(X1, Y1, X2, Y2, KF);
    case 4: return METSZET(X1, Y1, X2, Y2, KA);
    case 8: return METSZET(Y1, X1, Y2, X2, KB);
    default: return METSZET(Y1, X1, Y2, X2, KJ);
  }
}

// Whether every difference METSZES forms for these points fits 16 bits. Segments given far off
// the surface may have endpoints whose differences do not, where the clipper's from a moved
// point did.
bool ELFER(TKOD E, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
  const int EL = E == 1 ? KF : E == 4 ? KA : E == 8 ? KB : KJ;
  const int MOZGO = E == 1 || E == 4 ? Y1 : X1;  // the coordinate the edge is across
  for (int D : {X2 - X1, Y2 - Y1, EL - MOZGO}) {
    if (D < -32768 || D > 32767) return false;
  }
  return true;
}

// How V rounds to R, its nearest whole number: exactly R, exactly halfway, or between. V - R is
// exact (V lies within a half of R), and so are it plus or minus a half; a double holds every
// such difference but 0 as other than 0.
lesson::Rounding KEREKITES(EXTENDED V, int16_t R) {
  const EXTENDED M = V + EXTENDED(-static_cast<double>(R));
  if (static_cast<double>(M) == 0) return lesson::Rounding::kWhole;
  if (static_cast<double>(M + 0.5) == 0 || static_cast<double>(M + -0.5) == 0) {
    return lesson::Rounding::kHalfway;
  }
  return lesson::Rounding::kBetween;
}

}  // namespace

void MAGYARAZSZAKASZ(int16_t I, TPONT P1, TPONT P2) {
  TKOD C1, C2;
  VEGPONTKOD(C1, P1);
  VEGPONTKOD(C2, P2);
  if (I == 1) VALASZTOTT = false;
  SZAKASZSZAM = I;
  LEPESDB = 0;
  EREDETI1 = P1;
  EREDETI2 = P2;
  CSERELT = false;
  MEGJEGYEZ(P1, P2, C1, C2);
  lesson::Facts F = ALAP(lesson::Stage::kSegment, P1, P2, C1, C2);
  F.colour = KSZIN;
  ExplainWait(F);
}

void MAGYARAZLEPES(int16_t CDB, TPONT P1, TPONT P2, TKOD C1, TKOD C2) {
  // The program swaps when P1 was inside; then the point moved was P2 of the stage before.
  const bool CSERE = ELOZOKOD1 == 0;
  const TPONT HONNAN = CSERE ? ELOZO2 : ELOZO1;
  const TKOD KOD = CSERE ? ELOZOKOD2 : ELOZOKOD1;
  const TKOD E = lesson::lowest_bit(KOD);  // the edge CSZUMRA took, by the lowest bit
  if (CSERE) CSERELT = !CSERELT;
  lesson::Facts F = ALAP(lesson::Stage::kStep, P1, P2, C1, C2);
  F.colour = SZIN[CDB];
  F.step = CDB;
  F.swapped = CSERE;
  F.from = PONT(HONNAN);
  F.from_code = KOD;
  F.edge = static_cast<lesson::Edge>(E);
  const EXTENDED METSZET = METSZES(E, HONNAN.X, HONNAN.Y, P2.X, P2.Y);
  F.crossing = METSZET;
  F.rounding = KEREKITES(METSZET, E == 1 || E == 4 ? P1.X : P1.Y);
  // One edge a step, by the lowest bit: told in full the first time there are two to choose from.
  F.first_choice = KOD != E && !VALASZTOTT;
  if (KOD != E) VALASZTOTT = true;
  // From the points as they are now: an earlier step may have moved and rounded one of them.
  const TPONT ELSO = CSERELT ? EREDETI2 : EREDETI1;   // where the moved point began
  const TPONT MASIK = CSERELT ? EREDETI1 : EREDETI2;  // and the other one
  // The first endpoints lie on either side of the edge as the present ones do, so the divisor
  // is not 0 and the crossing lies between them; were it otherwise, nothing is claimed.
  F.moved_before = LEPESDB > 0;
  int16_t KEREKITETT = E == 1 || E == 4 ? P1.X : P1.Y;  // the crossing as it came out
  if (F.moved_before) {
    int16_t EREDETI;
    if (ELFER(E, ELSO.X, ELSO.Y, MASIK.X, MASIK.Y) &&
        METSZES(E, ELSO.X, ELSO.Y, MASIK.X, MASIK.Y).nearest_int16(EREDETI)) {
      KEREKITETT = EREDETI;
    }
  }
  F.original_crossing = KEREKITETT;
  LEPESDB = CDB;
  MEGJEGYEZ(P1, P2, C1, C2);
  ExplainWait(F);
}

void MAGYARAZEREDMENY(TPONT P1, TPONT P2) {
  TKOD C1, C2;
  VEGPONTKOD(C1, P1);
  VEGPONTKOD(C2, P2);
  lesson::Facts F = ALAP(lesson::Stage::kResult, P1, P2, C1, C2);
  F.step = LEPESDB;
  // A rejected segment gets no more drawing.
  F.colour = lesson::decision(C1, C2) == lesson::kAccepted ? VSZIN : 0;
  ExplainWait(F);
}
