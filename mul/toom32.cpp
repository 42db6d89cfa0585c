// Toom-32 product: A in 3 pieces, B' in 2, evaluated at 0, 1, -1, infinity.
//
// With X = B^n, A = a0 + a1 X + a2 X^2 (a2 of s limbs) and B' = b0 + b1 X (b1
// of t limbs), the product is c0 + c1 X + c2 X^2 + c3 X^3 with c0 = a0 b0 and
// c3 = a2 b1. The values at +-1 give the other two:
//   P(1)  = (a0 + a1 + a2)(b0 + b1)     = c0 + c1 + c2 + c3,
//   P(-1) = (a0 - a1 + a2)(b0 - b1)     = c0 - c1 + c2 - c3,
//   E = (P(1) + P(-1)) / 2 = c0 + c2,   O = P(1) - E = c1 + c3.
// A(1) < 3X and |A(-1)|, B(1) < 2X, |B(-1)| < X, so each value is an n-limb
// part and a top limb of at most 2 (A(1)) or 1; the n-limb parts are
// multiplied with nxn_mul_n and the top limbs folded in, so no product of
// n + 1 limbs is needed. The result is then
//   c0 + X O + X^2 E - X c3 - X^2 c0 + X^3 c3,
// with c0 and c3 in place in pp, the gap between them zeroed, c0 taken out
// of E and c3 out of O before both are added in.
//
// Layout: the n-limb parts of A(1), |A(-1)|, B(1) in pp[0, 3n) (top limbs
// in locals), |B(-1)| in P(1)'s place in scratch until |P(-1)| is formed,
// then P(1) and |P(-1)| (2n + 1 limbs each) in scratch; c0 and c3 overwrite
// the values once the products are formed.
//
// Besides the general product, Toom-22 calls it for its top pieces when they
// are too unbalanced for Toom-22 itself.
#include "mul/toom_unbalanced.hpp"

using namespace orvek;

// {pp, an + bn} = {ap, an} * {bp, bn}, an >= bn, n = ceil(bn/2) if 2an < 3bn,
// else ceil(an/3), with s = an - 2n and t = bn - n in [1, n]; pp overlaps
// neither operand. scratch: toom32_mul_scratch(an, bn) = 4n + 2 limbs.
extern "C" void nxn_toom32_mul(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn,
                               nx_ptr scratch) {
  const nx_size_t n = toom_piece_size(an, bn, 3, 2);
  const nx_size_t s = an - 2 * n;
  const nx_size_t t = bn - n;
  const nx_size_t area = an + bn;
  const limb* a0 = ap;
  const limb* a1 = ap + n;
  const limb* a2 = ap + 2 * n;
  const limb* b0 = bp;
  const limb* b1 = bp + n;

  limb* const ap1 = pp;  // A(1), top limb ap1_hi
  limb* const am1 = pp + n;  // |A(-1)|, top limb am1_hi
  limb* const bp1 = pp + 2 * n;  // B(1), top limb bp1_hi
  limb* const v1 = scratch;  // P(1), then O
  limb* const bm1 = v1;  // |B(-1)|, n limbs, until P(1) is formed
  limb* const vm1 = scratch + 2 * n + 1;  // |P(-1)|, then E

  // A at +-1 from g = a0 + a2.
  const limb g_hi = nxn_add(ap1, a0, n, a2, s);
  limb am1_hi;
  int neg;
  if (g_hi == 0 && nxn_cmp(ap1, a1, n) < 0) {
    nxn_sub_n(am1, a1, ap1, n);
    am1_hi = 0;
    neg = ~0;
  } else {
    am1_hi = g_hi - nxn_sub_n(am1, ap1, a1, n);
    neg = 0;
  }
  const limb ap1_hi = g_hi + nxn_add_n(ap1, ap1, a1, n);
  // B' at +-1.
  const limb bp1_hi = nxn_add(bp1, b0, n, b1, t);
  neg ^= toom_abs_diff(bm1, b0, n, b1, t);

  // |P(-1)| = (amh X + aml) |B(-1)|.
  nxn_mul_n(vm1, am1, bm1, n);
  vm1[2 * n] = am1_hi ? nxn_add_n(vm1 + n, vm1 + n, bm1, n) : 0;
  // P(1) = (ah X + al)(bh X + bl) = al bl + X (ah bl + bh al) + X^2 ah bh.
  nxn_mul_n(v1, ap1, bp1, n);
  v1[2 * n] = ap1_hi * bp1_hi;
  if (ap1_hi == 1)
    v1[2 * n] += nxn_add_n(v1 + n, v1 + n, bp1, n);
  else if (ap1_hi == 2)
    v1[2 * n] += nxn_addlsh1_n(v1 + n, v1 + n, bp1, n);
  if (bp1_hi) v1[2 * n] += nxn_add_n(v1 + n, v1 + n, ap1, n);

  // E = (P(1) + P(-1)) / 2 in vm1, O = P(1) - E in v1.
  if (neg)
    nxn_rsh1sub_n(vm1, v1, vm1, 2 * n + 1);
  else
    nxn_rsh1add_n(vm1, v1, vm1, 2 * n + 1);
  nxn_sub_n(v1, v1, vm1, 2 * n + 1);

  // c0, c3 in place; c2 = E - c0, c1 = O - c3 added at X^2 and X.
  nxn_mul_n(pp, a0, b0, n);
  toom_mul_tops(pp + 3 * n, a2, s, b1, t);
  nxn_zero(pp + 2 * n, n);
  vm1[2 * n] -= nxn_sub_n(vm1, vm1, pp, 2 * n);
  sub_to(v1, 2 * n + 1, pp + 3 * n, s + t);
  add_to(pp + n, area - n, v1, 2 * n + 1);
  add_to(pp + 2 * n, area - 2 * n, vm1, 2 * n + 1);
}

namespace orvek {

nx_size_t toom32_mul_scratch(nx_size_t an, nx_size_t bn) {
  return 4 * toom_piece_size(an, bn, 3, 2) + 2;
}

}  // namespace orvek
