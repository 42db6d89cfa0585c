// Internal helpers of the rational layer: part accessors and integer
// records over scratch space. Canonical form rests on nxz_gcd and
// nxz_divexact_gcd, whose results never need more room than the bounds
// below.
//
// Every function of the layer reads all of its operands' parts before it
// writes the result's numerator, and writes the denominator last, so the
// result record may be any operand. Temporaries are integer records whose
// limbs live in the function's Scratch, sized from the bounds below so that
// the integer functions writing them never need to grow them:
//   gcd of x and y            max(|x|, |y|) + 1 limbs
//   x / g (exact)             |x| limbs
//   x * y                     |x| + |y| limbs
//   x +- y                    max(|x|, |y|) + 1 limbs
#pragma once

#include "integer/integer.hpp"

namespace orvek {

inline nxz_ptr q_num(nxq_ptr q) { return &q->_nx_numer; }
inline nxz_srcptr q_num(nxq_srcptr q) { return &q->_nx_numer; }
inline nxz_ptr q_den(nxq_ptr q) { return &q->_nx_denom; }
inline nxz_srcptr q_den(nxq_srcptr q) { return &q->_nx_denom; }

// z becomes 0 in the n >= 1 limbs at p, which it does not own: it must
// never be cleared, and nothing may need more than n limbs in it.
inline void z_init_scratch(nxz_ptr z, limb* p, nx_size_t n) {
  z->_nx_cap = int(n);
  z->_nx_size = 0;
  z->_nx_d = p;
}

// Declares an integer record z over n scratch limbs of Scratch s (at least
// one). A macro because the stack part must live in the caller's frame.
#define ORVEK_TMP_Z(s, z, n)                                  \
  nxz_t z;                                                    \
  do {                                                        \
    const ::nx_size_t z##_n = (n) < 1 ? 1 : (n);       \
    ::orvek::z_init_scratch(z, ORVEK_TMP_LIMBS(s, z##_n), z##_n); \
  } while (0)

// 1 when x is the integer 1.
inline bool z_is_one(nxz_srcptr x) { return x->_nx_size == 1 && x->_nx_d[0] == 1; }

}  // namespace orvek
