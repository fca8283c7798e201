// extended.h - EXTENDED: real numbers in the x87 extended format, in plain portable C++.
//
// What it computes: bit for bit what the x87 computes in its extended format (a 64-bit
// significand, precision control at 64 bits, rounding to nearest with ties to even: the x87's
// default on Linux), for these operations and no others:
//   EXTENDED(N), EXTENDED(D)   an int16_t or a double, exactly, as the x87 loads it
//   A / B, A * B, A + B        rounded once to a 64-bit significand, to nearest, ties to even; an
//                              int16_t or double operand is first converted exactly, as above
//   double D = A               rounded again to 53 bits, as a store from the x87 into a double
//   A.nearest_int16(N)         the nearest integer, ties to even, if it is in -32768..32767
// The same code and the same results on every processor and compiler: no long double, no
// floating-point hardware is used for the arithmetic.
//
// For which values: both zeros, every normal value of the format (2^-16382 <= |x| < 2^16384),
// and the infinities and NaN a division by zero brings (x/0 is +-inf, 0/0 and inf*0 and inf-inf
// are the x87's one NaN, its "indefinite"; a NaN or an infinity has no nearest integer). A finite
// nonzero exact result must have its magnitude in [2^-16382 - 2^-16446, 2^16384 - 2^16319), which
// the x87 rounds to a normal value: the lower end, halfway from the largest subnormal to the least
// normal, up to 2^-16382. A double operand may be any double but a NaN. A store into a double
// takes a zero, an infinity or the NaN as it is, and a finite nonzero value only with its
// magnitude in [2^-1022 - 2^-1075, 2^1024 - 2^970), which it rounds to a normal double (the lower
// end up to 2^-1022).
// This program's own values lie far inside: 16-bit coordinates and their differences, quotients
// of two differences, such quotients times a difference plus a coordinate, scale factors
// (0..32766)/640 and (0..32766)/480 and their products with a coordinate; none is above 2^31 in
// magnitude, and none but zero below 2^-80 (the least a sum can leave when it nearly cancels).
//
// Outside them (an overflow, a result or a store below the normal range, a NaN double, an x87
// pattern other than zero, a normal number, an infinity or the indefinite): "EXTENDED: ..." on
// standard error and abort(), never a wrong value. Nothing else compiles: an operand of any other
// type (an int, a float, a long double, an enumeration, a class that converts to int16_t), -A,
// +A, !A, A - B, a comparison, A as a condition, and a conversion to any type but double.
// A class derived publicly from EXTENDED is an EXTENDED operand: its EXTENDED part is taken, and
// the result is an EXTENDED, just as for EXTENDED itself (with g++ 12 and clang++ 14 alike: never
// by way of the conversion to double). Derived privately or more than once, it is no operand: no operation
// compiles with it. (Its store into a double, too, except with g++ 12, which does not see that
// a class derived more than once has two conversions to double, and takes one: derive once.)
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

class EXTENDED {
 public:
  EXTENDED() = default;  // +0
  EXTENDED(int16_t N);
  EXTENDED(double D);
  template <class T>
    requires(!std::same_as<T, int16_t> && !std::same_as<T, double> &&
             !std::derived_from<T, EXTENDED>)
  EXTENDED(T) = delete;  // only the exact conversions above, never by way of another type

  // The store into a double: rounded to 53 bits, to nearest, ties to even.
  operator double() const;
  // No other conversion: not to an integer (nearest_int16 rounds), not to bool, and not to a
  // double and on to one of those.
  template <class T>
  operator T() const = delete;

  // The nearest integer, ties to even, into N and true; false when that is outside
  // -32768..32767, and for an infinity or the NaN.
  bool nearest_int16(int16_t& N) const;

  // The 80-bit pattern the x87 holds for this value in memory (significand first, then sign and
  // exponent, little-endian), and the value of such a pattern.
  void to_x87(unsigned char bytes[10]) const;
  static EXTENDED from_x87(const unsigned char bytes[10]);

  static EXTENDED divide(EXTENDED A, EXTENDED B);
  static EXTENDED multiply(EXTENDED A, EXTENDED B);
  static EXTENDED add(EXTENDED A, EXTENDED B);

 private:
  enum class Kind : uint8_t { zero, finite, infinite, nan };
  static EXTENDED finite(bool negative, int64_t exponent, uint64_t significand);
  static EXTENDED special(Kind kind, bool negative);

  // A finite value is significand * 2^(exponent - 63), the significand's top bit set.
  Kind kind_ = Kind::zero;
  bool negative_ = false;
  int32_t exponent_ = 0;
  uint64_t significand_ = 0;
};

// EXTENDED, or a class derived from it publicly: an operand whose EXTENDED part is taken.
template <class T>
concept EXTENDED_VALUE = std::derived_from<T, EXTENDED>;

// The types an operation takes: EXTENDED, and what it converts exactly.
template <class T>
concept EXTENDED_OPERAND =
    EXTENDED_VALUE<T> || std::same_as<T, int16_t> || std::same_as<T, double>;

// An operation with an EXTENDED operand; the other is converted as the x87 loads it.
template <class A, class B>
concept EXTENDED_OPERANDS =
    (EXTENDED_VALUE<A> || EXTENDED_VALUE<B>) && EXTENDED_OPERAND<A> && EXTENDED_OPERAND<B>;

// EXTENDED, or a class derived from it in any way: publicly, privately or more than once.
template <class T>
concept EXTENDED_RELATED = std::is_base_of_v<EXTENDED, T>;

// EXTENDED with an operand of any other type, or a class derived from it privately or more than
// once. Such an operation must match a deleted overload: left unmatched, the conversion to double
// would quietly make it double arithmetic.
template <class A, class B>
concept EXTENDED_OTHER = (EXTENDED_RELATED<A> || EXTENDED_RELATED<B>) && !EXTENDED_OPERANDS<A, B>;

template <class A, class B>
  requires EXTENDED_OPERANDS<A, B>
EXTENDED operator/(A X, B Y) {
  return EXTENDED::divide(EXTENDED(X), EXTENDED(Y));
}
template <class A, class B>
  requires EXTENDED_OPERANDS<A, B>
EXTENDED operator*(A X, B Y) {
  return EXTENDED::multiply(EXTENDED(X), EXTENDED(Y));
}
template <class A, class B>
  requires EXTENDED_OPERANDS<A, B>
EXTENDED operator+(A X, B Y) {
  return EXTENDED::add(EXTENDED(X), EXTENDED(Y));
}
template <class A, class B>
  requires EXTENDED_OTHER<A, B>
EXTENDED operator/(A, B) = delete;
template <class A, class B>
  requires EXTENDED_OTHER<A, B>
EXTENDED operator*(A, B) = delete;
template <class A, class B>
  requires EXTENDED_OTHER<A, B>
EXTENDED operator+(A, B) = delete;

// Not here, with any operand: without these, the conversion to double would quietly make them
// double arithmetic.
template <class A, class B>
  requires EXTENDED_OPERANDS<A, B> || EXTENDED_OTHER<A, B>
EXTENDED operator-(A, B) = delete;
template <class A, class B>
  requires EXTENDED_OPERANDS<A, B> || EXTENDED_OTHER<A, B>
bool operator==(A, B) = delete;
template <class A, class B>
  requires EXTENDED_OPERANDS<A, B> || EXTENDED_OTHER<A, B>
auto operator<=>(A, B) = delete;
template <class T>
  requires EXTENDED_RELATED<T>
EXTENDED operator-(T) = delete;
template <class T>
  requires EXTENDED_RELATED<T>
EXTENDED operator+(T) = delete;
template <class T>
  requires EXTENDED_RELATED<T>
bool operator!(T) = delete;
// Nor a store into a variable followed by arithmetic in the variable's type.
template <class T, class E>
  requires EXTENDED_RELATED<E>
T& operator+=(T&, E) = delete;
template <class T, class E>
  requires EXTENDED_RELATED<E>
T& operator-=(T&, E) = delete;
template <class T, class E>
  requires EXTENDED_RELATED<E>
T& operator*=(T&, E) = delete;
template <class T, class E>
  requires EXTENDED_RELATED<E>
T& operator/=(T&, E) = delete;
