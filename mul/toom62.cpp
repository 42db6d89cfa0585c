// Toom-62 product: A in 6 pieces, B' in 2,
// evaluated at 0, 1, -1, 2, -2, 1/2 and infinity (see toom_unbalanced.cpp for
// the layout, toom_interp.cpp for the interpolation).
//
// With X = B^n, A = a0 + ... + a5 X^5 (a5 of s limbs) and B' = b0 + b1 X
// (b1 of t limbs). The piece size follows B' when 2 an < 6 bn
// (n = ceil(bn/2)), else A (n = ceil(an/6)); the caller keeps both top pieces
// between 1 and n limbs.
// No size rule of the general product selects it; it is exported for
// callers with operands of about this ratio.
#include "mul/toom_unbalanced.hpp"

using namespace orvek;

// {pp, an + bn} = {ap, an} * {bp, bn}, an >= bn, s = an - 5 n and
// t = bn - 1 n in [1, n]; pp overlaps neither operand. scratch:
// toom62_mul_scratch(an, bn) limbs.
extern "C" void nxn_toom62_mul(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn,
                               nx_ptr scratch) {
  const nx_size_t n = toom_piece_size(an, bn, 6, 2);
  toom_mul_7pts(pp, ap, 5, an - 5 * n, bp, 1, bn - 1 * n, n, scratch);
}

namespace orvek {

nx_size_t toom62_mul_scratch(nx_size_t an, nx_size_t bn) {
  return toom_7pts_scratch(toom_piece_size(an, bn, 6, 2));
}

}  // namespace orvek
