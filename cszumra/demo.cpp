// demo.cpp - the scenario, the set-up of the surface, and the drawing of one segment.
#include "cszumra.h"
#include "graph.h"
#include "lesson/drawn.h"
#include "lesson/given.h"
#include "lesson/segments.h"

const ARRAY<uint8_t, 1, 4> SZIN = {{14, 5, 3, 1}};  // yellow, magenta, cyan, blue

int16_t KF0 = 100, KB0 = 100, KJ0 = 500, KA0 = 350;

int16_t SZAKASZDB = 5;

// Against the design window (x 100..500, y 100..350): wholly inside; one endpoint left of the
// window; crossing it from left to right; both endpoints above it; bottom-left to top-right.
ARRAY<TSZAKASZ, 1, SZAKASZMAX> SZ = {{
    {{{329, 229}, {271, 221}}},
    {{{81, 119}, {290, 139}}},
    {{{91, 331}, {519, 251}}},
    {{{91, 91}, {519, 81}}},
    {{{41, 409}, {569, 31}}},
}};

int16_t KF, KB, KA, KJ;

void UJSZAKASZOK(uint32_t MAG) {
  std::array<lesson::DesignSegment, 5> UJ = lesson::fresh_segments(MAG);
  static_assert(SZAKASZMAX == 5, "a set of fresh segments has five");
  for (int16_t I = 1; I <= SZAKASZMAX; I++) {
    // Design coordinates, 0..639 and 0..479: each fits its 16 bits.
    SZ[I][1] = {static_cast<int16_t>(UJ[I - 1].a.x), static_cast<int16_t>(UJ[I - 1].a.y)};
    SZ[I][2] = {static_cast<int16_t>(UJ[I - 1].b.x), static_cast<int16_t>(UJ[I - 1].b.y)};
  }
}

void ADOTTSZAKASZOK() {
  int16_t DB = 0;
  TPONT A, B;
  while (DB < SZAKASZMAX && GivenSegment(DB + 1, A.X, A.Y, B.X, B.Y)) {
    DB++;
    SZ[DB][1] = A;
    SZ[DB][2] = B;
  }
  // The student's drawing (--draw) takes the built-in five's place; given ones come first.
  if (DB > 0 || DrawsSegments()) SZAKASZDB = DB;
}

void ADOTTABLAK() { GivenWindow(KB0, KF0, KJ0, KA0); }

void INIC() {
  int16_t GD, GM;
  double NYX, NYY;
  DetectGraph(GD, GM);
  InitGraph(GD, GM, GPATH);
  ClearDevice();
  // The largest coordinate over the design extent: 639/640 on a 640 x 480 surface, not 1. The
  // quotient is rounded to 64 bits, then again to 53 as it is stored in the double.
  NYX = EXTENDED(GetMaxX()) / MAXX0;
  NYY = EXTENDED(GetMaxY()) / MAXY0;
  KF = Round(EXTENDED(NYY) * KF0);
  KA = Round(EXTENDED(NYY) * KA0);
  KB = Round(EXTENDED(NYX) * KB0);
  KJ = Round(EXTENDED(NYX) * KJ0);
  for (int16_t I = 1; I <= SZAKASZDB; I++) {
    for (int16_t J = 1; J <= 2; J++) {
      SZ[I][J].X = Round(SZ[I][J].X * EXTENDED(NYX));
      SZ[I][J].Y = Round(SZ[I][J].Y * EXTENDED(NYY));
    }
  }
  SetColor(TSZIN);
  SetLineStyle(DottedLn, 0, NormWidth);
  // The edges prolonged from border to border mark the nine regions of the region codes.
  Line(0, KF, GetMaxX(), KF);
  Line(0, KA, GetMaxX(), KA);
  Line(KB, 0, KB, GetMaxY());
  Line(KJ, 0, KJ, GetMaxY());
  SetLineStyle(SolidLn, 0, ThickWidth);
  Rectangle(KB, KF, KJ, KA);
}

void SZAKASZ(TPONT P1, TPONT P2, uint8_t SZINE) {
  SetColor(SZINE);
  SetLineStyle(SolidLn, 0, NormWidth);
  Circle(P1.X, P1.Y, 5);
  Circle(P2.X, P2.Y, 5);
  Circle(P1.X, P1.Y, 2);
  Circle(P2.X, P2.Y, 2);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(P1.X, P1.Y, P2.X, P2.Y);
}
