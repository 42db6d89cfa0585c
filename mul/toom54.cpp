// Toom-54 product: A in 5 pieces, B' in 4,
// evaluated at 0, 1, -1, 2, -2, 4, -4 and infinity (see toom_unbalanced.cpp for
// the layout, toom_interp.cpp for the interpolation).
//
// With X = B^n, A = a0 + ... + a4 X^4 (a4 of s limbs) and B' = b0 + ... +
// b3 X^3 (b3 of t limbs). The piece size follows B' when 4 an < 5 bn
// (n = ceil(bn/4)), else A (n = ceil(an/5)); the caller keeps both top pieces
// between 1 and n limbs.
// No size rule of the general product selects it; it is exported for
// callers with operands of about this ratio.
#include "mul/toom_unbalanced.hpp"

using namespace orvek;

// {pp, an + bn} = {ap, an} * {bp, bn}, an >= bn, s = an - 4 n and
// t = bn - 3 n in [1, n]; pp overlaps neither operand. scratch:
// toom54_mul_scratch(an, bn) limbs.
extern "C" void nxn_toom54_mul(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn,
                               nx_ptr scratch) {
  const nx_size_t n = toom_piece_size(an, bn, 5, 4);
  toom_mul_8pts(pp, ap, 4, an - 4 * n, bp, 3, bn - 3 * n, n, scratch);
}

namespace orvek {

nx_size_t toom54_mul_scratch(nx_size_t an, nx_size_t bn) {
  return toom_8pts_scratch(toom_piece_size(an, bn, 5, 4));
}

}  // namespace orvek
