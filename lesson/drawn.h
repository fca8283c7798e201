// drawn.h - the student's own segments, as the program meets them: drawn on the picture.
//
// With CSZUMRA_DRAW=1 (--draw) the program shows no built-in segment, only those given (if
// any); then the student draws a segment on the picture (a drag from one endpoint to the other,
// or a click on each), and it is presented as a built-in one is, its endpoints the surface
// pixels picked (not scaled); then the next, until the student ends the run with Esc (exit
// code 0).
// Without a window to draw in the setting is refused before anything is drawn. Without the
// setting nothing changes.
#pragma once

#include <cstdint>

// True with CSZUMRA_DRAW=1.
bool DrawsSegments();
// The next segment the student draws, its endpoints in surface pixels; false once the student
// has ended the run, and always without CSZUMRA_DRAW.
bool DrawnSegment(int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2);
