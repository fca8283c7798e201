// fuzz_extended.cpp - EXTENDED against the native x87 on any operands in its range.
//
// The input is a short program over four registers, run twice: once in EXTENDED, once in the
// x87's own long double. Each register starts as a 16-bit integer, a double or any normal x87
// value (which reaches the ends of the format at once); each step divides, multiplies or adds two
// registers or a register and a new operand, stores a register into a double and loads it back,
// or rounds it to a 16-bit integer. Every result must be the x87's, bit for bit. A step whose x87
// result overflows or underflows is skipped, and so is a store of a finite nonzero value that the
// x87 stores as a zero, a subnormal or an infinity: those are outside EXTENDED's values.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "extended.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "the oracle is the x87: build this target for x86 or x86-64");

namespace {

constexpr int kRegisters = 4, kMaxSteps = 8;

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ == size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint64_t bits(int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | byte();
    return v;
  }

 private:
  const uint8_t* data_;
  size_t size_, at_ = 0;
};

struct Pair {
  EXTENDED mine;
  long double x87;
};

// An operand: a 16-bit integer, a double with any significand and a bounded exponent, or an 80-bit
// pattern of any normal value.
Pair operand(Input& in) {
  uint8_t kind = in.byte();
  if (kind & 1) {
    auto n = static_cast<int16_t>(in.bits(2));
    return {EXTENDED(n), static_cast<long double>(n)};
  }
  if (kind & 2) {
    uint64_t significand = in.bits(8) | uint64_t{1} << 63;
    unsigned top = static_cast<unsigned>(in.bits(2));
    top = (top & 0x8000) | (1 + (top & 0x7fff) % 0x7ffe);  // biased exponent 1..0x7ffe
    unsigned char bytes[10];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(significand >> (8 * i));
    bytes[8] = static_cast<unsigned char>(top);
    bytes[9] = static_cast<unsigned char>(top >> 8);
    long double x87 = 0;
    std::memcpy(&x87, bytes, 10);
    return {EXTENDED::from_x87(bytes), x87};
  }
  uint64_t bits = in.bits(8);
  int exponent = static_cast<int>(in.byte() % 129) - 64;
  double d = std::ldexp(static_cast<double>(bits >> 11 | uint64_t{1} << 52), exponent - 52);
  if (in.byte() & 1) d = -d;
  if (bits % 16 == 0) d = 0.0;
  return {EXTENDED(d), static_cast<long double>(d)};
}

[[noreturn]] void fail(const char* step, const Pair& a) {
  unsigned char mine[10], x87[10];
  a.mine.to_x87(mine);
  std::memcpy(x87, &a.x87, 10);
  std::fprintf(stderr, "fuzz_extended: after %s: EXTENDED ", step);
  for (int i = 9; i >= 0; --i) std::fprintf(stderr, "%02x", mine[i]);
  std::fprintf(stderr, ", the x87 ");
  for (int i = 9; i >= 0; --i) std::fprintf(stderr, "%02x", x87[i]);
  std::fprintf(stderr, " (%.21Lg)\n", a.x87);
  std::abort();
}

void check(const char* step, const Pair& a) {
  unsigned char mine[10];
  a.mine.to_x87(mine);
  if (std::memcmp(mine, &a.x87, 10) != 0) fail(step, a);
}

// Whether the x87 result r of a op b stayed in EXTENDED's values: no overflow to an infinity, no
// underflow to zero or to a subnormal number.
bool in_range(int op, long double a, long double b, long double r) {
  if (r != 0 && std::isfinite(r) && std::fabs(r) < std::numeric_limits<long double>::min()) {
    return false;
  }
  bool finite = std::isfinite(a) && std::isfinite(b);
  if (std::isinf(r) && finite && !(op == 0 && b == 0)) return false;
  if (r == 0 && op != 2 && a != 0 && std::isfinite(b) && (op == 0 || b != 0)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  Pair r[kRegisters];
  for (Pair& p : r) p = operand(in);
  for (int step = 0; step < kMaxSteps && !in.empty(); ++step) {
    uint8_t code = in.byte();
    Pair& a = r[code & 3];
    Pair b = (code & 4) ? operand(in) : r[(code >> 3) & 3];
    volatile long double x = a.x87, y = b.x87;  // at run time, on the x87
    int op = (code >> 5) % 5;
    static const char* const kOps[] = {"a division", "a multiplication", "an addition"};
    if (op <= 2) {
      long double result = op == 0 ? x / y : op == 1 ? x * y : x + y;
      if (!in_range(op, x, y, result)) continue;
      a = {op == 0 ? a.mine / b.mine : op == 1 ? a.mine * b.mine : a.mine + b.mine, result};
      check(kOps[op], a);
    } else if (op == 3) {
      // A finite nonzero value must be stored as a normal double (it may round up to the least).
      double x87 = static_cast<double>(x);
      if (a.x87 != 0 && std::isfinite(a.x87) && !std::isnormal(x87)) continue;
      double mine = a.mine;
      if (std::memcmp(&mine, &x87, sizeof mine) != 0) fail("a store into a double", a);
      if (!std::isnan(x87)) a = {EXTENDED(mine), x87};  // a NaN double is no operand
    } else {
      int16_t mine = 0;
      long double rounded = std::nearbyintl(x);
      bool fits = rounded >= -32768.0L && rounded <= 32767.0L;
      if (a.mine.nearest_int16(mine) != fits || (fits && mine != rounded)) {
        fail("a rounding to 16 bits", a);
      }
    }
  }
  return 0;
}
