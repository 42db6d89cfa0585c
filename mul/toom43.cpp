// Toom-43 product: A in 4 pieces, B' in 3,
// evaluated at 0, 1, -1, 2, -2 and infinity (see toom_unbalanced.cpp for
// the layout, toom_interp.cpp for the interpolation).
//
// With X = B^n, A = a0 + ... + a3 X^3 (a3 of s limbs) and B' = b0 + ... +
// b2 X^2 (b2 of t limbs). The piece size follows B' when 3 an < 4 bn
// (n = ceil(bn/3)), else A (n = ceil(an/4)); the caller keeps both top pieces
// between 1 and n limbs.
// The general product uses it for 7/6 <= an/bn < 3/2 once bn reaches 100
// limbs (from 300 limbs on, only above about 4/3, where Toom-44 and up stop).
#include "mul/toom_unbalanced.hpp"

using namespace orvek;

// {pp, an + bn} = {ap, an} * {bp, bn}, an >= bn, s = an - 3 n and
// t = bn - 2 n in [1, n]; pp overlaps neither operand. scratch:
// toom43_mul_scratch(an, bn) limbs.
extern "C" void nxn_toom43_mul(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn,
                               nx_ptr scratch) {
  const nx_size_t n = toom_piece_size(an, bn, 4, 3);
  toom_mul_6pts(pp, ap, 3, an - 3 * n, bp, 2, bn - 2 * n, n, scratch);
}

namespace orvek {

nx_size_t toom43_mul_scratch(nx_size_t an, nx_size_t bn) {
  return toom_6pts_scratch(toom_piece_size(an, bn, 4, 3));
}

}  // namespace orvek
