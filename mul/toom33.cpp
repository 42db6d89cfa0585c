// Toom-33 product and Toom-3 square: points 0, 1, -1, 2, inf.
//
// With X = B^n, n = ceil(an/3): A = a0 + a1 X + a2 X^2 (a2 of s limbs), B'
// likewise (b2 of t limbs). The five products of the evaluated values are
// placed so that the 5-point interpolation finishes in place:
//   scratch [0, 2n+2)       |P(-1)|     scratch [2n+1, 4n+3)  P(2)
//   scratch [2n+2, 3n+3)    |a(-1)|     scratch [3n+3, 4n+4)  |b(-1)|
//   scratch [4n+4, 5n+5)    a(1)        scratch 5n+5 on        recursion
//   pp [0, n+1) b(1), pp [n+1, 2n+2) a(2), pp [2n+2, 3n+3) b(2)
// The evaluations at -1 are consumed by the first product and then
// overwritten by P(2) (whose low limb lands on |P(-1)|'s top limb, which is
// zero); a(2), b(2) by the second; P(inf), P(1) and P(0) then fill pp from
// the top down, P(1) sharing one limb with P(inf) whose first limb is kept
// aside for the interpolation.
#include "mul/toom.hpp"

using namespace orvek;

namespace {

// The values of A at 1, -1 and 2: as1 = a0 + a1 + a2, |a0 - a1 + a2| with
// its sign, as2 = a0 + 2 a1 + 4 a2 (n + 1 limbs each). Returns the sign.
int eval3(limb* as1, limb* asm1, limb* as2, const limb* ap, nx_size_t n, nx_size_t s) {
  const limb* a0 = ap;
  const limb* a1 = ap + n;
  const limb* a2 = ap + 2 * n;
  // g = a0 + a2 in as1
  as1[n] = nxn_add(as1, a0, n, a2, s);
  int neg = 0;
  if (as1[n] == 0 && nxn_cmp(as1, a1, n) < 0) {
    nxn_sub_n(asm1, a1, as1, n);
    asm1[n] = 0;
    neg = ~0;
  } else {
    asm1[n] = as1[n] - nxn_sub_n(asm1, as1, a1, n);
  }
  as1[n] += nxn_add_n(as1, as1, a1, n);
  // as2 = 2 (as1 + a2) - a0
  limb cy = nxn_add(as2, as1, n + 1, a2, s);
  (void)cy;
  long c = nxn_rsblsh1_n(as2, a0, as2, n);
  as2[n] = 2 * as2[n] + limb(c);
  return neg;
}

template <bool Sq>
void rec(limb* pp, const limb* ap, const limb* bp, nx_size_t m, limb* ws) {
  if (Sq) {
    toom_sqr_rec(pp, ap, m, ws);
  } else {
    toom_mul_n_rec<ToomTop::T33>(pp, ap, bp, m, ws);
  }
}

template <bool Sq>
void toom33(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn, limb* scratch) {
  const nx_size_t n = (an + 2) / 3;
  const nx_size_t s = an - 2 * n;
  const nx_size_t t = Sq ? s : bn - 2 * n;

  limb* const vm1 = scratch;
  limb* const v2 = scratch + 2 * n + 1;
  limb* const asm1 = scratch + 2 * n + 2;
  limb* const bsm1 = Sq ? asm1 : scratch + 3 * n + 3;
  limb* const as1 = scratch + 4 * n + 4;
  limb* const ws = scratch + 5 * n + 5;
  limb* const bs1 = Sq ? as1 : pp;
  limb* const as2 = pp + n + 1;
  limb* const bs2 = Sq ? as2 : pp + 2 * n + 2;

  int vm1_neg = eval3(as1, asm1, as2, ap, n, s);
  if (!Sq) vm1_neg ^= eval3(bs1, bsm1, bs2, bp, n, t);

  rec<Sq>(vm1, asm1, bsm1, n + 1, ws);  // |P(-1)|
  rec<Sq>(v2, as2, bs2, n + 1, ws);     // P(2)
  // P(inf) = a2 b2
  if (!Sq && s > t)
    nxn_mul(pp + 4 * n, ap + 2 * n, s, bp + 2 * n, t);
  else
    rec<Sq>(pp + 4 * n, ap + 2 * n, bp + 2 * n, s, ws);
  limb inf0 = pp[4 * n], inf1 = pp[4 * n + 1];
  rec<Sq>(pp + 2 * n, as1, bs1, n + 1, ws);  // P(1), top limb zero
  pp[4 * n + 1] = inf1;
  rec<Sq>(pp, ap, bp, n, ws);  // P(0)

  nxn_toom_interpolate_5pts(pp, v2, vm1, n, s + t, Sq ? 0 : vm1_neg, inf0);
}

}  // namespace

// an >= bn, n = ceil(an/3), t = bn - 2n >= 1. scratch: toom33_mul_scratch(an, bn).
extern "C" void nxn_toom33_mul(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn,
                               nx_ptr scratch) {
  toom33<false>(pp, ap, an, bp, bn, scratch);
}

// an >= 3. scratch: toom3_sqr_scratch(an).
extern "C" void nxn_toom3_sqr(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_ptr scratch) {
  toom33<true>(pp, ap, an, ap, an, scratch);
}

namespace orvek {

nx_size_t toom_mul_n_rec_scratch(ToomTop top, nx_size_t m) {
  if (m < toom22_mul_cutoff()) return 0;
  if (m < toom33_mul_cutoff()) return toom22_mul_scratch(m, m);
  if (top == ToomTop::T33 || m < 300) return toom33_mul_scratch(m, m);
  if (top == ToomTop::T44 || m < 350) return toom44_mul_scratch(m, m);
  return toom6h_mul_scratch(m, m);
}

nx_size_t toom_sqr_rec_scratch(nx_size_t m) {
  if (m < toom2_sqr_cutoff()) return 0;
  if (m < toom3_sqr_cutoff()) return toom2_sqr_scratch(m);
  return toom3_sqr_scratch(m);
}

nx_size_t toom33_mul_scratch(nx_size_t an, nx_size_t bn) {
  const nx_size_t n = (an + 2) / 3, s = an - 2 * n, t = bn - 2 * n;
  nx_size_t r = toom_mul_n_rec_scratch(ToomTop::T33, n + 1);
  if (s == t) {
    nx_size_t r2 = toom_mul_n_rec_scratch(ToomTop::T33, s);
    if (r2 > r) r = r2;
  }
  return 5 * n + 5 + r;
}

nx_size_t toom3_sqr_scratch(nx_size_t an) {
  const nx_size_t n = (an + 2) / 3;
  return 5 * n + 5 + toom_sqr_rec_scratch(n + 1);
}

}  // namespace orvek
