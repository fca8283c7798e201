// EXTENDED against the hardware's own x87: every operation, at the hard cases and over seeded
// random sweeps of the values the program meets and wider, compared bit for bit with long double
// on a processor whose long double is the x87 format. Elsewhere the comparisons are skipped.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "extended.h"

namespace {

constexpr bool kNativeX87 = std::numeric_limits<long double>::digits == 64 &&
                            std::numeric_limits<long double>::max_exponent == 16384;

#define REQUIRE_NATIVE_X87() \
  if (!kNativeX87) GTEST_SKIP() << "long double here is not the x87 format: no oracle"

// The native value of the same 80 bits, and back.
long double native(EXTENDED x) {
  unsigned char bytes[10];
  x.to_x87(bytes);
  long double n = 0;
  std::memcpy(&n, bytes, 10);
  return n;
}
EXTENDED mine(long double n) {
  unsigned char bytes[10];
  std::memcpy(bytes, &n, 10);
  return EXTENDED::from_x87(bytes);
}

// An 80-bit pattern: the sign and biased exponent, then the 64-bit significand.
struct Pattern {
  unsigned top;
  uint64_t significand;
  EXTENDED extended() const {
    unsigned char bytes[10];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(significand >> (8 * i));
    bytes[8] = static_cast<unsigned char>(top);
    bytes[9] = static_cast<unsigned char>(top >> 8);
    return EXTENDED::from_x87(bytes);
  }
  long double x87() const { return native(extended()); }
};

std::string show(long double n) {
  unsigned char bytes[10];
  std::memcpy(bytes, &n, 10);
  char text[80];
  std::snprintf(text, sizeof text, "%02x%02x:%02x%02x%02x%02x%02x%02x%02x%02x (%.21Lg)", bytes[9],
                bytes[8], bytes[7], bytes[6], bytes[5], bytes[4], bytes[3], bytes[2], bytes[1],
                bytes[0], n);
  return text;
}

::testing::AssertionResult same_bits(EXTENDED got, long double want) {
  long double n = native(got);
  if (std::memcmp(&n, &want, 10) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << show(n) << ", the x87 gives " << show(want);
}

::testing::AssertionResult same_double(double got, double want) {
  if (std::memcmp(&got, &want, sizeof got) == 0) return ::testing::AssertionSuccess();
  char text[80];
  std::snprintf(text, sizeof text, "got %a, the x87 gives %a", got, want);
  return ::testing::AssertionFailure() << text;
}

// The x87's nearest integer, ties to even, if it is a 16-bit one.
bool native_int16(long double x, int16_t& n) {
  long double r = std::nearbyintl(x);
  if (!(r >= -32768.0L && r <= 32767.0L)) return false;
  n = static_cast<int16_t>(r);
  return true;
}

// The three operations on both sides, operands taken as the x87 holds them.
enum Op { kDivide, kMultiply, kAdd };
const char* const kOpNames[] = {"/", "*", "+"};

EXTENDED apply(Op op, EXTENDED a, EXTENDED b) {
  return op == kDivide ? a / b : op == kMultiply ? a * b : a + b;
}
long double apply(Op op, long double a, long double b) {
  volatile long double x = a, y = b;  // at run time, on the x87
  return op == kDivide ? x / y : op == kMultiply ? x * y : x + y;
}

::testing::AssertionResult agrees(Op op, long double a, long double b) {
  auto r = same_bits(apply(op, mine(a), mine(b)), apply(op, a, b));
  if (!r) r << "\n  for " << show(a) << " " << kOpNames[op] << " " << show(b);
  return r;
}

// Values as the program meets them and wider.
class Values {
 public:
  explicit Values(uint32_t seed) : rng_(seed) {}
  int16_t int16() { return static_cast<int16_t>(rng_()); }
  // A coordinate, mostly small, sometimes anywhere in 16 bits.
  int16_t coordinate() { return rng_() % 4 ? static_cast<int16_t>(rng_() % 4001) - 2000 : int16(); }
  // Nonzero, with a random 64-bit significand and an exponent in -range..range.
  long double any(int range) {
    uint64_t significand = rng_() | (uint64_t{1} << 63);
    int exponent = static_cast<int>(rng_() % (2 * range + 1)) - range;
    long double x = std::ldexp(static_cast<long double>(significand), exponent - 63);
    return rng_() % 2 ? -x : x;
  }
  // A quotient of two coordinates: a full 64-bit significand, as the clippers make them.
  long double slope() {
    int16_t a = coordinate(), b = coordinate();
    return static_cast<long double>(a) / (b == 0 ? int16_t{7} : b);
  }
  // A scale factor as INIC stores it.
  long double scale() {
    return static_cast<double>(static_cast<long double>(rng_() % 32767) / 640);
  }
  uint64_t bits() { return (uint64_t{rng_()} << 32) | rng_(); }

 private:
  std::mt19937 rng_;
};

// What compiles: the three operations with EXTENDED, int16_t and double operands, the store into
// a double, and nothing else. Each of the others would otherwise go through the conversion to
// double and quietly become double or integer arithmetic.
enum Unscoped { kRed };
enum class Scoped : int16_t { kGreen };
struct ToInt16 {
  operator int16_t() const { return 1; }
};
struct ToDouble {
  operator double() const { return 1; }
};

template <class T>
concept Operand = requires(EXTENDED x, T t) {
  x / t;
  t / x;
  x * t;
  t * x;
  x + t;
  t + x;
  EXTENDED(t);
};
template <class T>
concept AnyOperand = requires(EXTENDED x, T t) { x / t; } || requires(EXTENDED x, T t) { t / x; } ||
                     requires(EXTENDED x, T t) { x * t; } || requires(EXTENDED x, T t) { t * x; } ||
                     requires(EXTENDED x, T t) { x + t; } || requires(EXTENDED x, T t) { t + x; } ||
                     requires(T t) { EXTENDED(t); };
static_assert(Operand<EXTENDED> && Operand<int16_t> && Operand<double>);
static_assert(!AnyOperand<int> && !AnyOperand<float> && !AnyOperand<long double>);
static_assert(!AnyOperand<Unscoped> && !AnyOperand<Scoped> && !AnyOperand<ToInt16>);
static_assert(!AnyOperand<ToDouble> && !AnyOperand<bool> && !AnyOperand<char>);
static_assert(!AnyOperand<uint16_t> && !AnyOperand<int64_t>);

// Neither the operations the program does without, nor a conversion but the store into a double.
template <class T>
concept Unary = requires(T x) { +x; } || requires(T x) { -x; } || requires(T x) { !x; };
template <class T>
concept Subtracts = requires(EXTENDED x, T t) { x - t; } || requires(EXTENDED x, T t) { t - x; };
template <class T>
concept Compares = requires(EXTENDED x, T t) { x == t; } || requires(EXTENDED x, T t) { x < t; } ||
                   requires(EXTENDED x, T t) { t != x; } || requires(EXTENDED x, T t) { t >= x; };
template <class T>
concept Condition = requires(T x) { x ? 1 : 2; } || requires(T x) { x && true; } ||
                    requires(T x) { x || true; } || requires(T x) { static_cast<bool>(x); };
template <class T>
concept StoredAndUsed = requires(EXTENDED x, T& t) { t += x; } ||
                        requires(EXTENDED x, T& t) { t -= x; } ||
                        requires(EXTENDED x, T& t) { t *= x; } ||
                        requires(EXTENDED x, T& t) { t /= x; };
static_assert(!Unary<EXTENDED> && !Condition<EXTENDED>);
static_assert(!Subtracts<EXTENDED> && !Subtracts<double> && !Subtracts<int16_t>);
static_assert(!Subtracts<Unscoped> && !Subtracts<ToInt16>);
static_assert(!Compares<EXTENDED> && !Compares<double> && !Compares<int16_t> && !Compares<int>);
static_assert(!Compares<Unscoped> && !Compares<ToInt16>);
static_assert(!StoredAndUsed<double> && !StoredAndUsed<int16_t> && !StoredAndUsed<EXTENDED>);
static_assert(std::is_convertible_v<EXTENDED, double> && std::is_constructible_v<double, EXTENDED>);
static_assert(!std::is_convertible_v<EXTENDED, int16_t> && !std::is_convertible_v<EXTENDED, bool>);
static_assert(!std::is_convertible_v<EXTENDED, long double>);
static_assert(!std::is_constructible_v<int16_t, EXTENDED>);
static_assert(!std::is_constructible_v<bool, EXTENDED>);

// A class derived from EXTENDED: publicly, an EXTENDED operand, with EXTENDED's arithmetic and an
// EXTENDED result (never double arithmetic by way of the store into a double, on either
// compiler); derived privately or ambiguously, no operand at all.
struct Derived : EXTENDED {
  using EXTENDED::EXTENDED;
};
struct Private : private EXTENDED {};
struct Left : EXTENDED {};
struct Right : EXTENDED {};
struct Ambiguous : Left, Right {};
template <class D, class T>
concept DerivedOperand = requires(D d, T t) {
  { d / t } -> std::same_as<EXTENDED>;
  { t / d } -> std::same_as<EXTENDED>;
  { d * t } -> std::same_as<EXTENDED>;
  { t * d } -> std::same_as<EXTENDED>;
  { d + t } -> std::same_as<EXTENDED>;
  { t + d } -> std::same_as<EXTENDED>;
};
template <class D, class T>
concept AnyDerivedOperand = requires(D d, T t) { d / t; } || requires(D d, T t) { t / d; } ||
                            requires(D d, T t) { d * t; } || requires(D d, T t) { t * d; } ||
                            requires(D d, T t) { d + t; } || requires(D d, T t) { t + d; };
template <class D, class T>
concept DerivedSubtractsOrCompares =
    requires(D d, T t) { d - t; } || requires(D d, T t) { t - d; } ||
    requires(D d, T t) { d == t; } || requires(D d, T t) { d < t; } ||
    requires(D d, T t) { t != d; } || requires(D d, T t) { t >= d; };
static_assert(DerivedOperand<Derived, Derived> && DerivedOperand<Derived, EXTENDED>);
static_assert(DerivedOperand<Derived, int16_t> && DerivedOperand<Derived, double>);
static_assert(!AnyDerivedOperand<Derived, int> && !AnyDerivedOperand<Derived, float>);
static_assert(!AnyDerivedOperand<Derived, long double> && !AnyDerivedOperand<Derived, ToInt16>);
static_assert(!AnyDerivedOperand<Derived, Unscoped> && !AnyDerivedOperand<Derived, bool>);
static_assert(!DerivedSubtractsOrCompares<Derived, Derived>);
static_assert(!DerivedSubtractsOrCompares<Derived, EXTENDED>);
static_assert(!DerivedSubtractsOrCompares<Derived, double>);
static_assert(!DerivedSubtractsOrCompares<Derived, int>);
template <class D, class T>
concept DerivedStoredAndUsed = requires(D d, T& t) { t += d; } || requires(D d, T& t) { t -= d; } ||
                               requires(D d, T& t) { t *= d; } || requires(D d, T& t) { t /= d; };
static_assert(!Unary<Derived> && !Condition<Derived>);
static_assert(!StoredAndUsed<Derived> && !DerivedStoredAndUsed<Derived, double>);
static_assert(!DerivedStoredAndUsed<Derived, int16_t> && !DerivedStoredAndUsed<Derived, Derived>);
static_assert(std::is_constructible_v<EXTENDED, Derived> && std::is_convertible_v<Derived, double>);
static_assert(!std::is_convertible_v<Derived, int16_t> && !std::is_convertible_v<Derived, bool>);
static_assert(!AnyDerivedOperand<Private, Private> && !AnyDerivedOperand<Private, EXTENDED>);
static_assert(!AnyDerivedOperand<Private, double> && !AnyOperand<Private>);
static_assert(!AnyDerivedOperand<Ambiguous, Ambiguous> && !AnyDerivedOperand<Ambiguous, double>);
static_assert(!AnyOperand<Ambiguous>);
static_assert(!DerivedSubtractsOrCompares<Private, Private>);
static_assert(!DerivedSubtractsOrCompares<Private, double>);
static_assert(!DerivedSubtractsOrCompares<Ambiguous, Ambiguous>);
static_assert(!DerivedSubtractsOrCompares<Ambiguous, double>);
static_assert(!Unary<Private> && !Condition<Private> && !Unary<Ambiguous> && !Condition<Ambiguous>);
static_assert(!DerivedStoredAndUsed<Private, double> && !DerivedStoredAndUsed<Ambiguous, double>);
static_assert(!std::is_convertible_v<Private, double>);  // Ambiguous's store: see extended.h

TEST(Extended, ConvertsEverySixteenBitIntegerAndAnyDoubleExactly) {
  REQUIRE_NATIVE_X87();
  for (int n = -32768; n <= 32767; ++n) {
    ASSERT_TRUE(same_bits(EXTENDED(static_cast<int16_t>(n)), static_cast<long double>(n)))
        << n;
  }
  const double doubles[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            639.0 / 640,
                            0x1p-1074,
                            -0x1.fffffffffffffp-1023,
                            0x1p-1022,
                            std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::infinity()};
  for (double d : doubles) EXPECT_TRUE(same_bits(EXTENDED(d), static_cast<long double>(d))) << d;
  Values v(1);
  for (int i = 0; i < 200000; ++i) {
    double d = std::bit_cast<double>(v.bits());
    if (std::isnan(d)) continue;
    ASSERT_TRUE(same_bits(EXTENDED(d), static_cast<long double>(d))) << show(d);
  }
}

TEST(Extended, StoresIntoADoubleRoundedTo53BitsTiesToEven) {
  REQUIRE_NATIVE_X87();
  // Significands whose last 11 bits are a tie, just below or above one, or carry to a new power.
  const uint64_t significands[] = {
      0x8000000000000400, 0x8000000000000c00, 0x80000000000003ff, 0x8000000000000401,
      0x8000000000000bff, 0x8000000000000c01, 0xfffffffffffffc00, 0xfffffffffffff400,
      0xffffffffffffffff, 0x8000000000000000, 0xaaaaaaaaaaaaaaab, 0x8000000000000001};
  for (uint64_t s : significands) {
    for (int exponent : {0, -1, 14, -40, 1023, -1022}) {
      for (long double sign : {1.0L, -1.0L}) {
        long double x = sign * std::ldexp(static_cast<long double>(s), exponent - 63);
        if (exponent == 1023 && s >= 0xfffffffffffffc00) continue;  // past the largest double
        EXPECT_TRUE(same_double(mine(x), static_cast<double>(x))) << show(x);
      }
    }
  }
  for (long double special : {0.0L, -0.0L, std::numeric_limits<long double>::infinity(),
                              -std::numeric_limits<long double>::infinity()}) {
    EXPECT_TRUE(same_double(mine(special), static_cast<double>(special))) << show(special);
  }
  EXPECT_TRUE(std::isnan(static_cast<double>(EXTENDED(0.0) / EXTENDED(0.0))));
  Values v(2);
  for (int i = 0; i < 200000; ++i) {
    long double x = i % 2 ? v.any(1000) : v.slope();
    ASSERT_TRUE(same_double(mine(x), static_cast<double>(x))) << show(x);
  }
  // The scale factors: every largest coordinate over either design extent.
  for (int n = 0; n <= 32766; ++n) {
    for (int16_t extent : {int16_t{640}, int16_t{480}}) {
      double got = EXTENDED(static_cast<int16_t>(n)) / extent;
      ASSERT_TRUE(same_double(got, static_cast<double>(static_cast<long double>(n) / extent)))
          << n << " / " << extent;
    }
  }
}

TEST(Extended, RoundsToTheNearestSixteenBitIntegerTiesToEvenAndRefusesTheRest) {
  REQUIRE_NATIVE_X87();
  auto check = [](long double x) {
    int16_t want = 0, got = 0;
    bool in_range = native_int16(x, want);
    EXPECT_EQ(mine(x).nearest_int16(got), in_range) << show(x);
    if (in_range) {
      EXPECT_EQ(got, want) << show(x);
    }
  };
  // Every half, each side of it by one unit in the last place, and the integers themselves.
  for (int k = -32780; k <= 32780; ++k) {
    long double half = k + 0.5L;
    check(half);
    check(std::nextafterl(half, 0.0L));
    check(std::nextafterl(half, 2.0L * half));
    check(static_cast<long double>(k));
  }
  for (long double x : {0.0L, -0.0L, 0.5L, -0.5L, 0x1p-16382L, 65535.5L, 65536.0L, 0x1p63L,
                        -0x1p80L, std::numeric_limits<long double>::infinity(),
                        -std::numeric_limits<long double>::infinity()}) {
    check(x);
  }
  int16_t n = 0;
  EXPECT_FALSE((EXTENDED(0.0) / EXTENDED(0.0)).nearest_int16(n)) << "the NaN";
  Values v(3);
  for (int i = 0; i < 200000; ++i) check(i % 2 ? v.any(17) : v.slope() * v.coordinate());
}

TEST(Extended, DividesExactlyAsTheX87) {
  REQUIRE_NATIVE_X87();
  // Exact quotients, quotients that never end in binary, and the extremes of 16 bits.
  for (int a : {1, 2, 3, 7, 10, 639, 640, -640, 32767, -32768, 12345}) {
    for (int b : {1, 2, 3, 5, 7, 10, 11, 13, 640, 480, -480, 32767, -32768, -1}) {
      EXPECT_TRUE(agrees(kDivide, a, b));
      EXPECT_TRUE(agrees(kDivide, a * 4, b));  // often exact
    }
  }
  // Quotients exact at 64 bits or a unit in the last place off it. (A tie can't happen: a quotient
  // of two 64-bit significands never ends exactly one bit past the 64th.)
  Values v(4);
  for (int i = 0; i < 2000; ++i) {
    long double q = std::fabs(v.any(0));
    long double b = static_cast<long double>(v.bits() | 1) / 0x1p64L;  // 64 significant bits
    long double a = q * b;
    EXPECT_TRUE(agrees(kDivide, a, b));
    EXPECT_TRUE(agrees(kDivide, std::nextafterl(a, 0.0L), b));
  }
  for (int i = 0; i < 300000; ++i) {
    ASSERT_TRUE(agrees(kDivide, v.coordinate(), v.coordinate()));
    ASSERT_TRUE(agrees(kDivide, v.any(40), v.any(40)));
    ASSERT_TRUE(agrees(kDivide, v.int16(), v.int16()));
  }
}

TEST(Extended, MultipliesExactlyAsTheX87) {
  REQUIRE_NATIVE_X87();
  Values v(5);
  // A significand that is 2 modulo 4 times 3: 66 bits ending in binary 10, a tie at the 64th bit,
  // kept odd or even.
  for (int i = 0; i < 2000; ++i) {
    uint64_t s = (v.bits() | (uint64_t{3} << 62)) & ~uint64_t{3};
    s |= 2;
    long double a = std::ldexp(static_cast<long double>(s), -63);
    EXPECT_TRUE(agrees(kMultiply, a, 3));
    EXPECT_TRUE(agrees(kMultiply, -a, 3));
    EXPECT_TRUE(agrees(kMultiply, std::ldexp(static_cast<long double>(s | 1), -63), 3));
  }
  for (int i = 0; i < 300000; ++i) {
    ASSERT_TRUE(agrees(kMultiply, v.slope(), v.coordinate()));
    ASSERT_TRUE(agrees(kMultiply, v.scale(), v.coordinate()));
    ASSERT_TRUE(agrees(kMultiply, v.any(60), v.any(60)));
  }
}

TEST(Extended, AddsExactlyAsTheX87) {
  REQUIRE_NATIVE_X87();
  Values v(6);
  // A slope in [1, 2) whose bits below a coordinate's last place are exactly a half, or just
  // off it; and sums that cancel in part or whole.
  for (int i = 0; i < 2000; ++i) {
    int16_t c = v.int16();
    int lost = 63 - std::countl_zero(static_cast<uint64_t>(std::abs(int{c})));  // c's exponent
    if (lost < 1) continue;
    uint64_t s = v.bits() | (uint64_t{1} << 63);
    s = (s & ~((uint64_t{1} << lost) - 1)) | (uint64_t{1} << (lost - 1));
    long double a = std::ldexp(static_cast<long double>(s), -63);
    EXPECT_TRUE(agrees(kAdd, a, c));
    EXPECT_TRUE(agrees(kAdd, -a, c));
    EXPECT_TRUE(agrees(kAdd, std::nextafterl(a, 2.0L), c));
    long double b = v.any(3);
    EXPECT_TRUE(agrees(kAdd, b, -b));
    EXPECT_TRUE(agrees(kAdd, b, -std::nextafterl(b, 0.0L)));
    EXPECT_TRUE(agrees(kAdd, b, -2 * std::nextafterl(b, 0.0L)));
    EXPECT_TRUE(agrees(kAdd, b, -b * 0.5L));
  }
  for (int i = 0; i < 300000; ++i) {
    ASSERT_TRUE(agrees(kAdd, v.slope() * v.coordinate(), v.coordinate()));
    ASSERT_TRUE(agrees(kAdd, v.any(70), v.any(70)));
    ASSERT_TRUE(agrees(kAdd, v.any(3), v.int16()));
  }
}

// A derived class's arithmetic is EXTENDED's, bit for bit: the cases that were double arithmetic
// while a derived class slipped past the operand checks.
TEST(Extended, ADerivedClassDoesExtendedArithmetic) {
  auto bytes = [](EXTENDED x) {
    std::array<unsigned char, 10> b{};
    x.to_x87(b.data());
    return b;
  };
  const Derived one(int16_t{1}), three(int16_t{3});
  const EXTENDED e1(int16_t{1}), e3(int16_t{3});
  EXPECT_EQ(bytes(one / three), bytes(e1 / e3));
  EXPECT_EQ(bytes(one / int16_t{3}), bytes(e1 / int16_t{3}));
  EXPECT_EQ(bytes(three * three), bytes(e3 * e3));
  EXPECT_EQ(bytes(one + 1.5), bytes(e1 + 1.5));
  EXPECT_EQ(bytes(one / three * three + one), bytes(e1 / e3 * e3 + e1));
  // One third as the x87 holds it, not as a double: stored, it rounds to the double's third.
  EXPECT_NE(bytes(one / three), bytes(EXTENDED(1.0 / 3.0)));
  EXPECT_EQ(static_cast<double>(one / three), 1.0 / 3.0);
}

TEST(Extended, ZerosInfinitiesAndTheNaNAsTheX87) {
  REQUIRE_NATIVE_X87();
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = apply(kDivide, 0.0L, 0.0L);  // the x87's own, made at run time
  const long double values[] = {0.0L, -0.0L, 1.0L, -3.0L, 0.1L, inf, -inf, nan};
  for (Op op : {kDivide, kMultiply, kAdd}) {
    for (long double a : values) {
      for (long double b : values) EXPECT_TRUE(agrees(op, a, b));
    }
  }
}

TEST(Extended, AtTheEndsOfItsRange) {
  REQUIRE_NATIVE_X87();
  const long double largest = std::numeric_limits<long double>::max();
  const long double smallest = std::numeric_limits<long double>::min();  // the least normal
  EXPECT_TRUE(agrees(kMultiply, 0x1p8000L, 0x1.fffffffep8382L));
  EXPECT_TRUE(agrees(kMultiply, largest, 0.5L));
  EXPECT_TRUE(agrees(kDivide, smallest * 2, 2.0L));
  EXPECT_TRUE(agrees(kAdd, largest, -largest * 0x1p-63L));
  EXPECT_TRUE(agrees(kDivide, 1.0L, largest * 0x1p-2L));
}

// Results just below the least normal, 2^-16382, where the x87 rounds to its subnormal spacing,
// 2^-16445. L = 2^-16382 - 2^-16446 is halfway from the largest subnormal to the least normal, a
// tie that goes up to it; U = 2^-16382 - 2^-16447 is where a rounding to 64 bits alone would
// begin to go up. A product of significands a * 2^-16445 and b * 2^-64 has its exact value
// a * b * 2^-16509; 2^-16509 is the "unit" below. (A quotient of two 64-bit significands can't
// fall strictly between L and 2^-16382.)
struct NearTheLeastNormal {
  Op op;
  Pattern a, b;
  const char* where;
};
const NearTheLeastNormal kAtLeastNormal[] = {
    {kDivide, {0x3fff, 0xffffffffffffffff}, {0x7ffe, 0x8000000000000000}, "L by a quotient"},
    {kMultiply, {0x0001, 0x8000000080000000}, {0x3ffe, 0xffffffff00000000}, "L"},
    {kMultiply, {0x0001, 0x800000007fffffff}, {0x3ffe, 0xffffffff00000002}, "L + 8589934590 units"},
    {kMultiply, {0x0001, 0x800000005a82799a}, {0x3ffe, 0xffffffff4afb0ccc}, "U - 72737096 units"},
    {kMultiply, {0x0002, 0xc000000000000000}, {0x3ffd, 0xaaaaaaaaaaaaaaab}, "U"},
    {kMultiply, {0x0001, 0x800000005a827999}, {0x3ffe, 0xffffffff4afb0cce}, "U + 6001263902 units"},
    {kMultiply, {0x0001, 0x8000000000000001}, {0x3ffe, 0xfffffffffffffffe}, "2^-16382 - 2 units"},
};
// Below L: the x87 gives a subnormal.
const NearTheLeastNormal kBelowLeastNormal[] = {
    {kDivide, {0x3fff, 0xffffffffffffffff}, {0x7ffe, 0x8000000000000001}, "a quotient"},
    {kMultiply, {0x0001, 0x8000000000000001}, {0x3ffe, 0xfffffffffffffffd}, "L - 3 units"},
    {kMultiply, {0x0001, 0x8000000080000001}, {0x3ffe, 0xfffffffefffffffe}, "L - 8589934594 units"},
};

// A store into a double of significand * 2^-1086, just below 2^-1022: from halfway between the
// largest subnormal double and the least normal one, 2^-1022 - 2^-1075, up it rounds to 2^-1022.
const uint64_t kStoredAtLeastNormal[] = {
    0xfffffffffffff800,  // the tie, 2^-1022 - 2^-1075
    0xfffffffffffff801, 0xfffffffffffffbff,
    0xfffffffffffffc00,  // 2^-1022 - 2^-1076, where a rounding to 53 bits alone goes up
    0xffffffffffffffff};
const uint64_t kStoredBelowLeastNormal[] = {0xfffffffffffff7ff, 0xfffffffffffff000,
                                            0x8000000000000000};
constexpr unsigned kStoredTop = 0x3c00;  // 2^-1023

// The x87's store into a double, at run time.
double stored(long double x) {
  volatile long double y = x;
  return static_cast<double>(y);
}

TEST(Extended, RoundsUpToTheLeastNormalAsTheX87) {
  REQUIRE_NATIVE_X87();
  const long double least = std::numeric_limits<long double>::min();
  for (const NearTheLeastNormal& c : kAtLeastNormal) {
    for (long double sign : {1.0L, -1.0L}) {
      long double a = sign * c.a.x87(), b = c.b.x87();
      EXPECT_EQ(std::fabs(apply(c.op, a, b)), least) << c.where;
      EXPECT_TRUE(agrees(c.op, a, b)) << c.where;
    }
  }
  for (uint64_t s : kStoredAtLeastNormal) {
    for (unsigned sign : {0x0000u, 0x8000u}) {
      long double x = Pattern{sign | kStoredTop, s}.x87();
      EXPECT_EQ(std::fabs(stored(x)), std::numeric_limits<double>::min()) << show(x);
      EXPECT_TRUE(same_double(mine(x), stored(x))) << show(x);
    }
  }
  EXPECT_TRUE(same_double(EXTENDED(0x1p-1022) * 0x1.fffffffffffffp-1, 0x1p-1022));
  // Products aimed at 1 - k * 2^-64 times the least normal (k = 0, 1, 2), landing within 2^-65 of
  // it as b rounds; and stores 2^-1022 * (1 - d) with d in [2^-55, 2^-52): each side of both
  // bands. Results the x87 makes subnormal are outside, and skipped.
  Values v(7);
  auto fraction = [&v] {  // in [1, 2), all 64 bits random
    return std::ldexp(static_cast<long double>(v.bits() | uint64_t{1} << 63), -63);
  };
  for (int i = 0; i < 100000; ++i) {
    long double a = least * (1 + std::ldexp(fraction(), -31));
    long double target = 1 - std::ldexp(static_cast<long double>(i % 3), -64);
    long double b = target / (a / least);
    if (std::fabs(apply(kMultiply, a, b)) >= least) {
      ASSERT_TRUE(agrees(kMultiply, a, b));
    }
    long double x = std::ldexp(1 - std::ldexp(fraction(), -53 - i % 3), -1022);
    if (std::fabs(stored(x)) >= std::numeric_limits<double>::min()) {
      ASSERT_TRUE(same_double(mine(x), stored(x))) << show(x);
    }
  }
}

TEST(ExtendedDeathTest, FailsLoudlyJustBelowTheLeastNormal) {
  for (const NearTheLeastNormal& c : kBelowLeastNormal) {
    if (kNativeX87) {
      long double r = apply(c.op, c.a.x87(), c.b.x87());
      EXPECT_TRUE(r > 0 && r < std::numeric_limits<long double>::min()) << c.where;
    }
    EXPECT_DEATH(apply(c.op, c.a.extended(), c.b.extended()), "a result below the normal range")
        << c.where;
  }
  for (uint64_t s : kStoredBelowLeastNormal) {
    EXTENDED x = Pattern{kStoredTop, s}.extended();
    if (kNativeX87) {
      double d = stored(native(x));
      EXPECT_TRUE(d > 0 && d < std::numeric_limits<double>::min()) << std::hex << s;
    }
    EXPECT_DEATH((void)static_cast<double>(x), "a double below the normal range") << std::hex << s;
  }
}

TEST(ExtendedDeathTest, FailsLoudlyOutsideItsValues) {
  const unsigned char denormal[10] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const unsigned char unnormal[10] = {0, 0, 0, 0, 0, 0, 0, 0x40, 0xff, 0x3f};
  EXTENDED big = EXTENDED(0x1p1000) * 0x1p1000;
  for (int i = 0; i < 3; ++i) big = big * big;  // 2^16000
  EXPECT_DEATH(big = big * big, "EXTENDED: an overflow");
  EXPECT_DEATH(big = EXTENDED(0x1p-1000) / big, "EXTENDED: a result below the normal range");
  EXPECT_DEATH((void)EXTENDED(std::numeric_limits<double>::quiet_NaN()), "EXTENDED: a NaN double");
  EXPECT_DEATH((void)static_cast<double>(EXTENDED(0x1p1000) * 0x1p100), "a double overflow");
  EXPECT_DEATH((void)static_cast<double>(EXTENDED(0x1p-1000) * 0x1p-100),
               "a double below the normal range");
  EXPECT_DEATH(EXTENDED::from_x87(denormal), "an x87 pattern");
  EXPECT_DEATH(EXTENDED::from_x87(unnormal), "an x87 pattern");
}

}  // namespace
