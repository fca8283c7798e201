// checks.h - the run-time checks the demonstration is built with.
//
// Every index into a table, every conversion of a real value to a coordinate, every difference of
// two coordinates and the step counter's increment are checked. A failed check ends the program:
// the graphics surface is closed, then a report goes to standard output,
//
//   Runtime error 201 at $00005581D2C3A4F1
//     $00005581D2C3A4F1
//     $00005581D2C39E07
//     ...
//   (an empty line)
//
// and the exit code is the error number: 201 for a range or bounds check, 215 for an overflow.
#pragma once

#include <cstdint>

#include "extended.h"  // real arithmetic: the x87 extended format, on every processor

constexpr uint8_t RANGE_ERROR = 201;
constexpr uint8_t OVERFLOW_ERROR = 215;

// Ends the program with run-time error CODE (see above).
[[noreturn]] void RunError(uint8_t CODE);

// The nearest integer, ties to even, range-checked to a 16-bit coordinate.
int16_t Round(EXTENDED X);

// A - B in 16-bit signed arithmetic, overflow-checked.
int16_t Diff(int16_t A, int16_t B);

// N := N + 1, range-checked.
void Inc(int16_t& N);

// array[LO..HI] of T, every index checked.
template <class T, int LO, int HI>
struct ARRAY {
  T ELEM[HI - LO + 1];

  T& operator[](int INDEX) {
    if (INDEX < LO || INDEX > HI) RunError(RANGE_ERROR);
    return ELEM[INDEX - LO];
  }
  const T& operator[](int INDEX) const {
    if (INDEX < LO || INDEX > HI) RunError(RANGE_ERROR);
    return ELEM[INDEX - LO];
  }
};
