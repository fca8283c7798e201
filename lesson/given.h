// given.h - a teacher's own input, as the program meets it: segments and a clip window given on
// the design grid (CSZUMRA_SEGMENTS, CSZUMRA_WINDOW), in place of the built-in ones.
//
// The program asks before it sets up the surface, and scales what it is given as it scales its
// own. Without the settings nothing changes. A bad value has ended the run before the first ask.
#pragma once

#include <cstdint>

// Segment I (from 1) of those given, in design coordinates: true and its endpoints; false when
// fewer than I are given (none given: false for every I).
bool GivenSegment(int16_t I, int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2);

// The clip window given, in design coordinates: true and its bounds; false, and the bounds as
// they were, when none is.
bool GivenWindow(int16_t& Left, int16_t& Top, int16_t& Right, int16_t& Bottom);
