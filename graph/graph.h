// graph.h - the classic 16-colour graphics interface on a one-byte-per-pixel surface.
//
// The surface is a bitmap of colour numbers 0..15 (the standard EGA/VGA palette), origin at the
// top-left corner, x to the right, y downwards. Drawing is cumulative: nothing is erased unless
// ClearDevice is called. Everything drawn is clipped to the surface; nothing is ever written
// outside it.
//
// Where the surface is shown (from the environment: the trace and snapshot settings at the first
// call, the surface's own at every InitGraph):
//   CSZUMRA_HEADLESS=1            no window; the surface lives in memory only (default 640 x 480)
//   CSZUMRA_SURFACE=WxH           the surface size, each side 1..32767 (default in a window: the
//                                 inside of the window, maximized by the window manager)
//   CSZUMRA_TRACE=FILE            one line per call of this interface, flushed as it happens
//   CSZUMRA_SNAPSHOTS=DIR         DIR/0001.png, 0002.png ... : the surface at every ReadKey
// Otherwise the surface is an SDL2 window run by a thread of its own; every drawing call takes
// the one lock that thread takes too, and the window repaints only what changed. The window never
// opens larger than the work area and may be resized: the surface is shown whole, its aspect
// kept, with sharp pixels, beside a band with the stage's words; shown smaller, each shown pixel
// takes the colour of the latest step it covers (reduce.h), so no drawn pixel is lost.
// Built for the browser, the window is the page's canvas (web/canvas.cpp and web/canvas.js, in page/page.js's page), the
// settings come from the page's address (?surface=WxH, ?trace=1), and nothing is written to files.
//
// A presentation above the layer (presentation.h) may register itself to tell every stage in
// words and to ask about a stage before it is shown; the layer keeps a tag of its own per stage
// and shows the words it is given. Without one, every ReadKey is a plain key wait.
//
// Error contract: drawing never fails. If no surface is open (InitGraph failed, or CloseGraph was
// called), the first graphics operation writes "Error: Not in graphics mode (use InitGraph and
// test GraphResult afterwards)" to standard error and ends the process with exit code 1. When no
// surface can be opened (no display, a bad CSZUMRA_SURFACE or CSZUMRA_HEADLESS), InitGraph first
// writes one line saying why (for a window, also that CSZUMRA_HEADLESS=1 runs without one). A trace file or snapshot folder that can't be written is reported
// on standard error and ends the process with exit code 1 at the first call, before any surface
// opens. Closing the window ends the process at once with exit code 0.
#pragma once

#include <cstdint>

enum : uint16_t { SolidLn = 0, DottedLn = 1 };  // line styles; DottedLn sets 2 pixels of every 4
enum : uint16_t { NormWidth = 1, ThickWidth = 3 };

// Fills in a driver and a mode that InitGraph accepts.
void DetectGraph(int16_t& GraphDriver, int16_t& GraphMode);
// Opens the surface, black, with clipping on; returns once the window has painted. Nothing is
// read from PathToDriver.
void InitGraph(int16_t& GraphDriver, int16_t& GraphMode, const char* PathToDriver);
void CloseGraph();

void ClearDevice();
int16_t GetMaxX();  // width - 1
int16_t GetMaxY();  // height - 1

void SetColor(uint8_t Color);  // 0..15; higher numbers wrap around
void SetLineStyle(uint16_t LineStyle, uint16_t Pattern, uint16_t Thickness);  // Pattern unused

void Line(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);       // both endpoints drawn
void Rectangle(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);  // four such lines
void Circle(int16_t X, int16_t Y, uint16_t Radius);               // one-pixel outline, style ignored

uint8_t GetPixel(int16_t X, int16_t Y);  // colour number at a pixel, 0 off the surface

// Beyond the classic interface: two points the user picks on the picture shown, in surface
// pixels, the press and the release of a drag, or two clicks (or taps) one after the other. The
// line between them is shown over the picture while it is drawn, never on the surface. False
// when the user ends it instead (Esc); closing the window ends the process with exit code 0, as
// at any time. Only a window or the page can be drawn on: without one (CSZUMRA_HEADLESS=1) it
// writes "Error: no window to draw on (CSZUMRA_HEADLESS=1)" to standard error and ends the
// process with exit code 1.
bool PickPoints(int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2);
