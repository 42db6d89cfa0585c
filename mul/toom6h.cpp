// Toom-6h product and Toom-6 square.
//
// The operands are cut into p and q pieces of n limbs (p = q = 6 when they
// are nearly balanced, up to 9 x 4 otherwise) so that the product has 11 or,
// with `half`, 12 coefficients. Besides P(0) (and P(inf) when half) the
// product is known at five point pairs +-1/2, +-1, +-4, +-1/4, +-2; each pair
// is folded into one register of 3n + 1 limbs (see toom_interp.cpp) and the
// 12-point interpolation finishes in place.
//
// Layout (n-limb pieces, m = n + 1):
//   scratch [0, 3n+1) r5 (+-1/2)   [3n+1, 6n+2) r3 (+-1)   [6n+2, 9n+3) r1 (+-4)
//   scratch [9n+3, 11n+5): values at -2 of the last pair (n + 1 limbs for a
//   square); [9n+3, 12n+4) the interpolation's work register; above the
//   values at -2: evaluation temporary, recursion
//   pp [3n, 6n+1) r2 (+-1/4), [7n, 10n+1) r4 (+-2), [0, 2n) P(0), 11n P(inf)
// The values at +v sit at pp[0, 2m), where P(-v) is then formed; the values
// at -v at pp[2m, 4m) while the register is in scratch, at pp[6n+1, 6n+1+2m)
// for +-1/4 and in scratch for +-2.
#include "mul/toom.hpp"

using namespace orvek;

namespace orvek {

ToomSplit toom6h_split(nx_size_t an, nx_size_t bn) {
  if (17 * an < 18 * bn) return toom_split_even(an, bn, 6);
  int p, q;
  if (90 * an < 119 * bn) {
    p = 7, q = 6;
  } else if (85 * an < 126 * bn) {
    p = 7, q = 5;
  } else if (18 * an < 34 * bn) {
    p = 8, q = 5;
  } else if (17 * an < 36 * bn) {
    p = 8, q = 4;
  } else {
    p = 9, q = 4;
  }
  return toom_split_pq(an, bn, p, q);
}

}  // namespace orvek

namespace {

void toom6h(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn, limb* scratch,
            bool sq) {
  const ToomSplit sp = sq ? toom_split_even(an, an, 6) : toom6h_split(an, bn);
  const nx_size_t n = sp.n, s = sp.s, t = sp.t, m = n + 1;
  const int half = sp.half;
  const unsigned ka = unsigned(sp.p - 1), kb = unsigned(sp.q - 1);

  limb* const r5 = scratch;
  limb* const r3 = scratch + 3 * n + 1;
  limb* const r1 = scratch + 6 * n + 2;
  limb* const wsi = scratch + 9 * n + 3;
  limb* const ws = scratch + 9 * n + 3 + (sq ? m : 2 * m);
  limb* const r2 = pp + 3 * n;
  limb* const r4 = pp + 7 * n;

  ToomPairArea ar = toom_pair_area(pp, m, ws, sq, ToomTop::T44);
  ar.reg = r5;
  toom_pair(ar, ap, ka, s, bp, kb, t, n, PairPoint::Half, half + 1, half);
  ar.reg = r3;
  toom_pair(ar, ap, ka, s, bp, kb, t, n, PairPoint::One, 0, 0);
  ar.reg = r1;
  toom_pair(ar, ap, ka, s, bp, kb, t, n, PairPoint::Four, 2, 4);
  ar.amv = pp + 6 * n + 1;
  ar.bmv = pp + 6 * n + 1 + m;
  ar.reg = r2;
  toom_pair(ar, ap, ka, s, bp, kb, t, n, PairPoint::Quarter, half ? 4 : 2, half ? 2 : 0);
  ar.amv = wsi;
  ar.bmv = wsi + m;
  ar.reg = r4;
  toom_pair(ar, ap, ka, s, bp, kb, t, n, PairPoint::Two, 1, 2);

  // P(0) and, for an even number of coefficients, P(inf).
  if (sq)
    toom_sqr_rec(pp, ap, n, ws);
  else
    toom_mul_n_rec<ToomTop::T44>(pp, ap, bp, n, ws);
  if (half) toom_mul_tops(pp + 11 * n, ap + ka * n, s, bp + kb * n, t);

  nxn_toom_interpolate_12pts(pp, r1, r3, r5, n, s + t, half, wsi);
}

}  // namespace

// an >= bn in the ratios of the split table. scratch: toom6h_mul_scratch(an, bn).
extern "C" void nxn_toom6h_mul(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn,
                               nx_ptr scratch) {
  toom6h(pp, ap, an, bp, bn, scratch, false);
}

// an >= 12. scratch: toom6_sqr_scratch(an).
extern "C" void nxn_toom6_sqr(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_ptr scratch) {
  toom6h(pp, ap, an, ap, an, scratch, true);
}

namespace orvek {

nx_size_t toom6h_mul_scratch(nx_size_t an, nx_size_t bn) {
  const nx_size_t n = toom6h_split(an, bn).n;
  return toom_h_scratch(toom_mul_n_rec_scratch(ToomTop::T44, n + 1), n, 11 * n + 5, 12 * n + 4);
}

nx_size_t toom6_sqr_scratch(nx_size_t an) {
  const nx_size_t n = (an - 1) / 6 + 1;
  return toom_h_scratch(toom_sqr_rec_scratch(n + 1), n, 10 * n + 4, 12 * n + 4);
}

}  // namespace orvek
