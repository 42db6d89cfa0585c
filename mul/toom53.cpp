// Toom-53 product: A in 5 pieces, B' in 3,
// evaluated at 0, 1, -1, 2, -2, 1/2 and infinity (see toom_unbalanced.cpp for
// the layout, toom_interp.cpp for the interpolation).
//
// With X = B^n, A = a0 + ... + a4 X^4 (a4 of s limbs) and B' = b0 + ... +
// b2 X^2 (b2 of t limbs). The piece size follows B' when 3 an < 5 bn
// (n = ceil(bn/3)), else A (n = ceil(an/5)); the caller keeps both top pieces
// between 1 and n limbs.
// The general product uses it for 3/2 <= an/bn < 11/6 once bn reaches 110
// limbs (100 from the ratio 7/4 on).
#include "mul/toom_unbalanced.hpp"

using namespace orvek;

// {pp, an + bn} = {ap, an} * {bp, bn}, an >= bn, s = an - 4 n and
// t = bn - 2 n in [1, n]; pp overlaps neither operand. scratch:
// toom53_mul_scratch(an, bn) limbs.
extern "C" void nxn_toom53_mul(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn,
                               nx_ptr scratch) {
  const nx_size_t n = toom_piece_size(an, bn, 5, 3);
  toom_mul_7pts(pp, ap, 4, an - 4 * n, bp, 2, bn - 2 * n, n, scratch);
}

namespace orvek {

nx_size_t toom53_mul_scratch(nx_size_t an, nx_size_t bn) {
  return toom_7pts_scratch(toom_piece_size(an, bn, 5, 3));
}

}  // namespace orvek
