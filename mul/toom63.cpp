// Toom-63 product: A in 6 pieces, B' in 3,
// evaluated at 0, 1, -1, 2, -2, 4, -4 and infinity (see toom_unbalanced.cpp for
// the layout, toom_interp.cpp for the interpolation).
//
// With X = B^n, A = a0 + ... + a5 X^5 (a5 of s limbs) and B' = b0 + ... +
// b2 X^2 (b2 of t limbs). The piece size follows B' when 3 an < 6 bn
// (n = ceil(bn/3)), else A (n = ceil(an/6)); the caller keeps both top pieces
// between 1 and n limbs.
// The general product uses it for an/bn >= 11/6 once bn reaches 110 limbs,
// and for the 2 bn-limb pieces of longer operands.
#include "mul/toom_unbalanced.hpp"

using namespace orvek;

// {pp, an + bn} = {ap, an} * {bp, bn}, an >= bn, s = an - 5 n and
// t = bn - 2 n in [1, n]; pp overlaps neither operand. scratch:
// toom63_mul_scratch(an, bn) limbs.
extern "C" void nxn_toom63_mul(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn,
                               nx_ptr scratch) {
  const nx_size_t n = toom_piece_size(an, bn, 6, 3);
  toom_mul_8pts(pp, ap, 5, an - 5 * n, bp, 2, bn - 2 * n, n, scratch);
}

namespace orvek {

nx_size_t toom63_mul_scratch(nx_size_t an, nx_size_t bn) {
  return toom_8pts_scratch(toom_piece_size(an, bn, 6, 3));
}

}  // namespace orvek
