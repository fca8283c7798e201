// extended.cpp - the x87 extended format's arithmetic on 64-bit integers.
//
// Each operation forms its exact result, or enough of it: the high 64 bits, one more bit, and
// whether anything nonzero lies below it; then rounds once. Products are built from 32-bit
// pieces and quotients by shift-and-subtract, so no 128-bit integer type is needed.
#include "extended.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr int kMinExponent = -16382, kMaxExponent = 16383;  // the format's normal range
constexpr uint64_t kTop = uint64_t{1} << 63;
constexpr uint64_t kIndefinite = uint64_t{3} << 62;  // the significand of the x87's NaN

// A double's bits and back (std::bit_cast, which not every standard library has yet).
uint64_t bits_of(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}
double double_of(uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

[[noreturn]] void outside(const char* what) {
  std::fprintf(stderr, "EXTENDED: %s: outside the values this type computes exactly\n", what);
  std::abort();
}

// A 128-bit magnitude; a nonzero bit shifted off its low end is kept in its lowest bit.
struct Wide {
  uint64_t hi, lo;
};

Wide product(uint64_t a, uint64_t b) {
  uint64_t a0 = a & 0xffffffff, a1 = a >> 32, b0 = b & 0xffffffff, b1 = b >> 32;
  uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  uint64_t middle = (p00 >> 32) + (p01 & 0xffffffff) + (p10 & 0xffffffff);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xffffffff)};
}

// v / 2^n; the bits that fall off leave a 1 in the lowest bit. The rounding of the result looks
// at bits far above it, and that bit keeps the value off every halfway point it could meet.
Wide shift_right_sticky(Wide v, int64_t n) {
  if (n == 0) return v;
  bool lost;
  Wide r;
  if (n < 64) {
    lost = (v.lo << (64 - n)) != 0;
    r = {v.hi >> n, (v.lo >> n) | (v.hi << (64 - n))};
  } else if (n == 64) {
    lost = v.lo != 0;
    r = {0, v.hi};
  } else if (n < 128) {
    lost = v.lo != 0 || (v.hi << (128 - n)) != 0;
    r = {0, v.hi >> (n - 64)};
  } else {
    lost = v.hi != 0 || v.lo != 0;
    r = {0, 0};
  }
  r.lo |= lost ? 1 : 0;
  return r;
}

}  // namespace

EXTENDED EXTENDED::special(Kind kind, bool negative) {
  EXTENDED x;
  x.kind_ = kind;
  x.negative_ = negative;
  return x;
}

EXTENDED EXTENDED::finite(bool negative, int64_t exponent, uint64_t significand) {
  if (exponent > kMaxExponent) outside("an overflow");
  if (exponent < kMinExponent) outside("a result below the normal range");
  EXTENDED x;
  x.kind_ = Kind::finite;
  x.negative_ = negative;
  x.exponent_ = static_cast<int32_t>(exponent);
  x.significand_ = significand;
  return x;
}

namespace {

// The significand hi and the bits below it in lo (hi's top bit set), rounded to 64 bits: to
// nearest, ties to even. A carry out of the top makes the next power of two.
//
// Just below the normal range the x87 rounds once to its subnormal spacing, 2^-16445, instead:
// a value whose top 64 bits are all ones lies from halfway between the largest subnormal and the
// least normal up, so it ties or rounds up to that normal. Anything else there is subnormal.
std::pair<uint64_t, int64_t> round_64(uint64_t hi, uint64_t lo, int64_t exponent) {
  if (exponent == kMinExponent - 1 && hi == ~uint64_t{0}) return {kTop, kMinExponent};
  if (lo > kTop || (lo == kTop && (hi & 1))) {
    if (++hi == 0) {
      hi = kTop;
      ++exponent;
    }
  }
  return {hi, exponent};
}

}  // namespace

EXTENDED::EXTENDED(int16_t N) {
  if (N == 0) return;
  uint64_t magnitude = N < 0 ? uint64_t(-int32_t{N}) : uint64_t(N);
  int shift = std::countl_zero(magnitude);
  *this = finite(N < 0, 63 - shift, magnitude << shift);
}

EXTENDED::EXTENDED(double D) {
  uint64_t bits = bits_of(D);
  bool negative = bits >> 63;
  int biased = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  if (biased == 0x7ff) {
    if (fraction != 0) outside("a NaN double");
    *this = special(Kind::infinite, negative);
  } else if (biased == 0) {
    negative_ = negative;
    if (fraction == 0) return;
    int shift = std::countl_zero(fraction);  // a subnormal double is a normal number here
    *this = finite(negative, 63 - shift - 1074, fraction << shift);
  } else {
    *this = finite(negative, biased - 1023, (fraction | (uint64_t{1} << 52)) << 11);
  }
}

EXTENDED::operator double() const {
  uint64_t sign = uint64_t{negative_} << 63;
  switch (kind_) {
    case Kind::zero:
      return double_of(sign);
    case Kind::infinite:
      return double_of(sign | (uint64_t{0x7ff} << 52));
    case Kind::nan:
      return double_of(sign | (uint64_t{0xfff} << 51));
    case Kind::finite:
      break;
  }
  uint64_t kept = significand_ >> 11, below = significand_ & 0x7ff;
  int64_t exponent = exponent_;
  // Just below a double's normal range the store rounds to the subnormal spacing, 2^-1074: with
  // the top 53 bits all ones the value is at least halfway from the largest subnormal double to
  // the least normal one, and ties or rounds up to it.
  bool up = exponent == -1023 && kept == (uint64_t{1} << 53) - 1;
  if (up || below > 0x400 || (below == 0x400 && (kept & 1))) {
    if (++kept == uint64_t{1} << 53) {
      kept >>= 1;
      ++exponent;
    }
  }
  if (exponent > 1023) outside("a double overflow");
  if (exponent < -1022) outside("a double below the normal range");
  uint64_t fraction = kept & ((uint64_t{1} << 52) - 1);
  return double_of(sign | (uint64_t(exponent + 1023) << 52) | fraction);
}

bool EXTENDED::nearest_int16(int16_t& N) const {
  if (kind_ == Kind::zero || (kind_ == Kind::finite && exponent_ < -1)) {  // below a half
    N = 0;
    return true;
  }
  if (kind_ != Kind::finite || exponent_ > 15) return false;  // 65536 or more
  int shift = 63 - exponent_;  // 48..64: the bits below the units
  uint64_t whole = shift == 64 ? 0 : significand_ >> shift;
  uint64_t fraction = shift == 64 ? significand_ : significand_ & ((uint64_t{1} << shift) - 1);
  uint64_t half = uint64_t{1} << (shift - 1);
  if (fraction > half || (fraction == half && (whole & 1))) ++whole;
  if (whole > (negative_ ? 32768u : 32767u)) return false;
  N = static_cast<int16_t>(negative_ ? -static_cast<int32_t>(whole) : static_cast<int32_t>(whole));
  return true;
}

void EXTENDED::to_x87(unsigned char bytes[10]) const {
  uint64_t significand = 0;
  unsigned biased = 0;
  switch (kind_) {
    case Kind::zero:
      break;
    case Kind::finite:
      significand = significand_;
      biased = static_cast<unsigned>(exponent_ + 16383);
      break;
    case Kind::infinite:
      significand = kTop;
      biased = 0x7fff;
      break;
    case Kind::nan:
      significand = kIndefinite;
      biased = 0x7fff;
      break;
  }
  unsigned top = (negative_ ? 0x8000u : 0u) | biased;
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(significand >> (8 * i));
  bytes[8] = static_cast<unsigned char>(top);
  bytes[9] = static_cast<unsigned char>(top >> 8);
}

EXTENDED EXTENDED::from_x87(const unsigned char bytes[10]) {
  uint64_t significand = 0;
  for (int i = 0; i < 8; ++i) significand |= uint64_t{bytes[i]} << (8 * i);
  unsigned top = bytes[8] | (unsigned{bytes[9]} << 8);
  bool negative = top >> 15;
  unsigned biased = top & 0x7fff;
  if (biased == 0 && significand == 0) return special(Kind::zero, negative);
  if (biased == 0x7fff && significand == kTop) return special(Kind::infinite, negative);
  if (biased == 0x7fff && significand == kIndefinite && negative) return special(Kind::nan, true);
  if (biased == 0 || biased == 0x7fff || !(significand & kTop)) outside("an x87 pattern");
  return finite(negative, static_cast<int64_t>(biased) - 16383, significand);
}

EXTENDED EXTENDED::divide(EXTENDED A, EXTENDED B) {
  bool negative = A.negative_ != B.negative_;
  if (A.kind_ == Kind::nan || B.kind_ == Kind::nan) return special(Kind::nan, true);
  if (A.kind_ == B.kind_ && A.kind_ != Kind::finite) {
    return special(Kind::nan, true);  // 0/0, inf/inf
  }
  if (A.kind_ == Kind::infinite || B.kind_ == Kind::zero) return special(Kind::infinite, negative);
  if (A.kind_ == Kind::zero || B.kind_ == Kind::infinite) return special(Kind::zero, negative);
  // a/b lies in [1/2, 2): 64 quotient bits, starting at the units when a >= b, else a bit lower.
  uint64_t a = A.significand_, b = B.significand_;
  int64_t exponent = int64_t{A.exponent_} - B.exponent_;
  uint64_t quotient = 0, remainder = a;
  int bits = 64;
  if (a >= b) {
    quotient = 1;
    remainder = a - b;
    bits = 63;
  } else {
    --exponent;
  }
  for (int i = 0; i < bits; ++i) {
    bool carry = remainder >> 63;  // the remainder is below b, but twice it may not fit
    remainder <<= 1;
    quotient <<= 1;
    if (carry || remainder >= b) {
      remainder -= b;
      quotient |= 1;
    }
  }
  // The remainder against half the divisor says what lies below the last quotient bit.
  uint64_t below = remainder == 0              ? 0
                   : remainder > b - remainder ? kTop + 1
                   : remainder == b - remainder ? kTop
                                               : 1;
  auto [significand, rounded] = round_64(quotient, below, exponent);
  return finite(negative, rounded, significand);
}

EXTENDED EXTENDED::multiply(EXTENDED A, EXTENDED B) {
  bool negative = A.negative_ != B.negative_;
  if (A.kind_ == Kind::nan || B.kind_ == Kind::nan) return special(Kind::nan, true);
  if (A.kind_ == Kind::infinite || B.kind_ == Kind::infinite) {
    if (A.kind_ == Kind::zero || B.kind_ == Kind::zero) return special(Kind::nan, true);
    return special(Kind::infinite, negative);
  }
  if (A.kind_ == Kind::zero || B.kind_ == Kind::zero) return special(Kind::zero, negative);
  // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
  Wide p = product(A.significand_, B.significand_);
  int64_t exponent = int64_t{A.exponent_} + B.exponent_;
  if (p.hi & kTop) {
    ++exponent;
  } else {
    p = {(p.hi << 1) | (p.lo >> 63), p.lo << 1};
  }
  auto [significand, rounded] = round_64(p.hi, p.lo, exponent);
  return finite(negative, rounded, significand);
}

EXTENDED EXTENDED::add(EXTENDED A, EXTENDED B) {
  if (A.kind_ == Kind::nan || B.kind_ == Kind::nan) return special(Kind::nan, true);
  if (A.kind_ == Kind::infinite && B.kind_ == Kind::infinite && A.negative_ != B.negative_) {
    return special(Kind::nan, true);
  }
  if (A.kind_ == Kind::infinite) return A;
  if (B.kind_ == Kind::infinite) return B;
  if (A.kind_ == Kind::zero && B.kind_ == Kind::zero) {
    return special(Kind::zero, A.negative_ && B.negative_);
  }
  if (A.kind_ == Kind::zero) return B;
  if (B.kind_ == Kind::zero) return A;
  if (B.exponent_ > A.exponent_ ||
      (B.exponent_ == A.exponent_ && B.significand_ > A.significand_)) {
    std::swap(A, B);  // A is the larger in magnitude
  }
  int64_t exponent = A.exponent_;
  Wide big = {A.significand_, 0};
  Wide small = shift_right_sticky({B.significand_, 0}, int64_t{A.exponent_} - B.exponent_);
  Wide r;
  if (A.negative_ == B.negative_) {
    r.lo = big.lo + small.lo;
    r.hi = big.hi + small.hi + (r.lo < big.lo ? 1 : 0);
    if (r.hi < big.hi) {  // a carry out of the top: one bit more
      r = shift_right_sticky(r, 1);
      r.hi |= kTop;
      ++exponent;
    }
  } else {
    r.lo = big.lo - small.lo;
    r.hi = big.hi - small.hi - (big.lo < small.lo ? 1 : 0);
    if (r.hi == 0 && r.lo == 0) return EXTENDED();  // x + (-x) is +0
    // Cancellation: only when the exponents differ by at most one, and then nothing was lost.
    int shift = r.hi != 0 ? std::countl_zero(r.hi) : 64 + std::countl_zero(r.lo);
    if (shift >= 64) {
      r = {r.lo << (shift - 64), 0};
    } else if (shift > 0) {
      r = {(r.hi << shift) | (r.lo >> (64 - shift)), r.lo << shift};
    }
    exponent -= shift;
  }
  auto [significand, rounded] = round_64(r.hi, r.lo, exponent);
  return finite(A.negative_, rounded, significand);
}
