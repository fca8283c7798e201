// cszumra.h - Cohen-Sutherland line clipping, shown step by step.
//
// The demonstration (demo.cpp, main.cpp): a clip window with dotted guide lines that mark the
// nine regions, and five built-in segments (or the one to five a teacher gives, against the
// window given), each drawn in red and then clipped one endpoint and one window edge at a time,
// a key press between steps. The clipping (clipping.cpp): region codes, the four edge clippers,
// and the stepwise driver. The explanation (explain.cpp): the facts of
// every key wait, the region codes and what the algorithm decides, for the layer's words. All geometry is designed
// on a 640 x 480 grid and scaled once to the surface the graphics layer opens.
#pragma once

#include <cstdint>

#include "checks.h"

// A point in surface pixels: origin top-left, x to the right, y downwards.
struct TPONT {
  int16_t X, Y;
};

// A segment: its two endpoints.
using TSZAKASZ = ARRAY<TPONT, 1, 2>;

// A region code: 1 above, 2 right, 4 below, 8 left of the window; 0 inside or on an edge.
using TKOD = uint8_t;

// The design grid and the clip window on it: the built-in window unless one is given (ADOTTABLAK).
constexpr int16_t MAXX0 = 640;
constexpr int16_t MAXY0 = 480;
extern int16_t KF0;  // top edge (a y value), 100
extern int16_t KB0;  // left edge (an x value), 100
extern int16_t KJ0;  // right edge (an x value), 500
extern int16_t KA0;  // bottom edge (a y value), 350

constexpr int16_t SZAKASZMAX = 5;  // the scenario table's size
extern int16_t SZAKASZDB;          // the segments in it: the built-in 5, or as many as given
constexpr const char* GPATH = "C:\\langs\\gfx\\drivers";  // handed on; nothing is loaded from it

// Colours of the standard 16-colour palette.
constexpr uint8_t TSZIN = 2;   // green: the guide lines and the clip window
constexpr uint8_t KSZIN = 4;   // red: a segment before clipping
constexpr uint8_t VSZIN = 15;  // white: a segment accepted at the end of clipping
extern const ARRAY<uint8_t, 1, 4> SZIN;  // the piece left after step 1..4

// The scenario, in design coordinates until INIC scales it to the surface; its first SZAKASZDB
// segments are shown.
extern ARRAY<TSZAKASZ, 1, SZAKASZMAX> SZ;

// The clip window in surface pixels, set once by INIC. The window is closed: an edge is inside.
extern int16_t KF, KB, KA, KJ;

// Practice with a seed: five fresh segments from seed MAG replace SZ's design values, before INIC.
void UJSZAKASZOK(uint32_t MAG);
// The segments a teacher gives replace SZ's design values and its length, before INIC; none
// given, the built-in five stay, or none when the student draws them (--draw).
void ADOTTSZAKASZOK();
// The clip window a teacher gives replaces the built-in one's design bounds, before INIC.
void ADOTTABLAK();
// Opens the surface, scales the window and the scenario, draws the guide lines and the window.
void INIC();
// Draws one segment in colour SZINE (its colour): two small circles at each end, the line three
// pixels thick.
void SZAKASZ(TPONT P1, TPONT P2, uint8_t SZINE);

// The region code of P.
void VEGPONTKOD(TKOD& C, TPONT P);
// Where the line through (X1, Y1) and (X2, Y2) crosses the edge at y = EL, before rounding:
// (X2 - X1) / (Y2 - Y1) * (EL - Y1) + X1, the three differences checked, the rest in extended
// precision. The edge clippers round it; the explanation tells it.
EXTENDED METSZET(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t EL);
// Move (X1, Y1) along the segment onto the top, bottom, left or right edge of the window.
void FELSOZUMRA(int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2);
void ALSOZUMRA(int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2);
void BALZUMRA(int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2);
void JOBBZUMRA(int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2);
// Clips P1-P2 to the window, drawing every step and waiting for a key after each.
void CSZUMRA(TPONT& P1, TPONT& P2);

// The facts of the key wait about to begin, handed to the layer, which tells them in words beside
// the picture; each is called just before its ReadKey, in the order of the run. A segment drawn
// whole (I its number):
void MAGYARAZSZAKASZ(int16_t I, TPONT P1, TPONT P2);
// A clipping step CDB of CSZUMRA, with its points and codes after the step:
void MAGYARAZLEPES(int16_t CDB, TPONT P1, TPONT P2, TKOD C1, TKOD C2);
// The end of the clipping, P1 and P2 as CSZUMRA left them: accepted or rejected.
void MAGYARAZEREDMENY(TPONT P1, TPONT P2);
