// Toom-42 product: A in 4 pieces, B' in 2, evaluated at 0, 1, -1, 2,
// infinity and interpolated by the 5-point routine (as Toom-33 is).
//
// With X = B^n, A = a0 + a1 X + a2 X^2 + a3 X^3 (a3 of s limbs) and B' = b0 +
// b1 X (b1 of t limbs). A(1), |A(-1)| come from the degree-3 evaluation,
// A(2) = a0 + 2 (a1 + 2 (a2 + 2 a3)) from a doubling chain, B'(1) = b0 + b1,
// |B'(-1)| = |b0 - b1| and B'(2) = B'(1) + b1. The layout follows Toom-33's:
//   scratch [0, 2n+2)     |P(-1)|     scratch [2n+1, 4n+3)  P(2)
//   scratch [2n+2, 3n+3)  |A(-1)|     scratch [3n+3, 4n+4)  |B'(-1)|
//   scratch [4n+4, 5n+5)  A(1)
//   pp [0, n+1) B'(1), pp [n+1, 2n+2) A(2), pp [2n+2, 3n+3) B'(2)
// P(2) overwrites the values at -1 once |P(-1)| is formed, landing its low
// limb on |P(-1)|'s top limb, which is zero (|P(-1)| < 2 X^2). P(inf),
// P(1) and P(0) then fill pp from the top down, P(1) sharing one limb with
// P(inf), whose first limb is handed to the interpolation separately.
#include "mul/toom_unbalanced.hpp"

using namespace orvek;

namespace {

// 2 x + y into {rp, n + 1} where {rp, n + 1} holds x (its top limb small).
void double_add(limb* rp, const limb* yp, nx_size_t n) {
  limb cy = nxn_addlsh1_n(rp, yp, rp, n);
  rp[n] = 2 * rp[n] + cy;
}

}  // namespace

// {pp, an + bn} = {ap, an} * {bp, bn}, an >= bn, n = ceil(bn/2) if an < 2bn,
// else ceil(an/4), with s = an - 3n and t = bn - n in [1, n]; pp overlaps
// neither operand. scratch: toom42_mul_scratch(an, bn) = 5n + 5 limbs.
extern "C" void nxn_toom42_mul(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn,
                               nx_ptr scratch) {
  const nx_size_t n = toom_piece_size(an, bn, 4, 2);
  const nx_size_t s = an - 3 * n;
  const nx_size_t t = bn - n;
  const nx_size_t m = n + 1;
  const limb* b1 = bp + n;

  limb* const vm1 = scratch;
  limb* const v2 = scratch + 2 * n + 1;
  limb* const asm1 = scratch + 2 * n + 2;
  limb* const bsm1 = scratch + 3 * n + 3;
  limb* const as1 = scratch + 4 * n + 4;
  limb* const bs1 = pp;
  limb* const as2 = pp + m;
  limb* const bs2 = pp + 2 * m;

  // A at 1, -1 (temporary in B'(2)'s place) and 2.
  int neg = nxn_toom_eval_dgr3_pm1(as1, asm1, ap, n, s, bs2);
  nxn_zero(as2 + s, m - s);  // a3, zero-extended
  nxn_copyi(as2, ap + 3 * n, s);
  double_add(as2, ap + 2 * n, n);
  double_add(as2, ap + n, n);
  double_add(as2, ap, n);
  // B' at 1, -1, 2.
  bs1[n] = nxn_add(bs1, bp, n, b1, t);
  bsm1[n] = 0;
  neg ^= toom_abs_diff(bsm1, bp, n, b1, t);
  bs2[n] = bs1[n] + nxn_add(bs2, bs1, n, b1, t);

  nxn_mul_n(vm1, asm1, bsm1, m);  // |P(-1)|
  nxn_mul_n(v2, as2, bs2, m);     // P(2)
  toom_mul_tops(pp + 4 * n, ap + 3 * n, s, b1, t);  // P(inf)
  const limb inf0 = pp[4 * n], inf1 = pp[4 * n + 1];
  nxn_mul_n(pp + 2 * n, as1, bs1, m);  // P(1), its top limb zero
  pp[4 * n + 1] = inf1;
  nxn_mul_n(pp, ap, bp, n);  // P(0)

  nxn_toom_interpolate_5pts(pp, v2, vm1, n, s + t, neg, inf0);
}

namespace orvek {

nx_size_t toom42_mul_scratch(nx_size_t an, nx_size_t bn) {
  return 5 * toom_piece_size(an, bn, 4, 2) + 5;
}

}  // namespace orvek
