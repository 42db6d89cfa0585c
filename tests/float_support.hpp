// Shared pieces of the float tests: an owning record of a given precision in
// limbs, operands built from limbs and an exponent, the text form the Python
// oracle reads ("size exp hex", size signed, hex of the limbs as one
// integer) and the record invariants.
#pragma once

#include "support/support.hpp"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace orvek::test {

struct F {
  nxf_t f;
  // p limbs of precision; p = 1 is below what a bit count can ask for, so it
  // is set on a 2-limb record directly.
  explicit F(long p = 2) {
    nxf_init2(f, nx_bits_t(64 * (p < 2 ? 2 : p) - 64));
    if (p == 1) f->_nx_fprec = 1, alloc_prec = 2;
    else alloc_prec = p;
  }
  F(const F&) = delete;
  F& operator=(const F&) = delete;
  ~F() {
    f->_nx_fprec = int(alloc_prec);
    nxf_clear(f);
  }
  operator nxf_ptr() { return f; }
  nxf_ptr operator->() { return f; }
  // Stores limbs v (top one non-zero, at most p + 1 of them) with exponent e.
  void set(const Limbs& v, long e, bool neg) {
    for (size_t i = 0; i < v.size(); ++i) f->_nx_d[i] = v[i];
    f->_nx_size = int(neg ? -long(v.size()) : long(v.size()));
    f->_nx_fexp = v.empty() ? 0 : e;
  }
  long alloc_prec;
};

// "size exp hex": the record as the oracle prints results.
inline std::string text_of(nxf_srcptr x) {
  long s = x->_nx_size;
  size_t n = size_t(s < 0 ? -s : s);
  return std::to_string(s) + " " + std::to_string(x->_nx_fexp) + " " + to_hex(x->_nx_d, n);
}

inline ::testing::AssertionResult well_formed(nxf_srcptr x) {
  long s = x->_nx_size;
  long n = s < 0 ? -s : s;
  if (n > x->_nx_fprec + 1)
    return ::testing::AssertionFailure() << "size " << n << " above p + 1 = " << x->_nx_fprec + 1;
  if (n > 0 && x->_nx_d[n - 1] == 0) return ::testing::AssertionFailure() << "top limb zero";
  if (n == 0 && x->_nx_fexp != 0) return ::testing::AssertionFailure() << "zero with exponent";
  return ::testing::AssertionSuccess();
}

// A random value of precision p with exponent in [e_lo, e_hi], either sign:
// limbs of every shape, sometimes with low zero bits or a low zero limb
// (trailing zeros must not matter) or only a top limb (integers).
inline std::unique_ptr<F> random_float(Rng& rng, long p, long e_lo, long e_hi) {
  auto x = std::make_unique<F>(p);
  size_t n = 1 + rng.below(size_t(p) + 1);
  Limbs v = random_normalized(rng, n, Shape::Mixed);
  switch (rng.below(6)) {
    case 0: if (n > 1) v[0] &= ~0ul << rng.below(64); break;
    case 1: if (n > 1) v[0] = 0; break;
    case 2: for (size_t i = 0; i + 1 < n; ++i) v[i] = 0; break;
    default: break;
  }
  x->set(v, e_lo + long(rng.below(size_t(e_hi - e_lo + 1))), rng.below(2) == 0);
  return x;
}

// Compares results with the oracle's lines, one per input line (shown on a
// mismatch).
inline void expect_lines(const std::string& input, const std::vector<std::string>& got,
                         const std::vector<std::string>& want) {
  ASSERT_EQ(want.size(), got.size());
  std::istringstream lines(input);
  std::string line;
  for (size_t i = 0; i < got.size(); ++i) {
    std::getline(lines, line);
    EXPECT_EQ(got[i], want[i]) << line;
  }
}

// Python helpers for the oracle programs: a float as (sign, M, n, e) from
// "size exp hex", its exact value as a Fraction, and the text of a result.
inline const char* py_float_helpers() {
  return R"PY(
from fractions import Fraction
B = 1 << 64
def dec(size, e, h):
    size = int(size); e = int(e); M = int(h, 16)
    return (-1 if size < 0 else 1), M, abs(size), e
def value(f):
    s, M, n, e = f
    return s * Fraction(M) * Fraction(B) ** (e - n)
def limbs(M):
    n = 0
    while M >> (64 * n): n += 1
    return n
def out(s, M, n, e):
    if M == 0: return "0 0 0"
    return "%d %d %x" % (s * n, e, M)
def top(M, n, k):
    return (M >> (64 * (n - k)), k) if n > k else (M, n)
)PY";
}

}  // namespace orvek::test
