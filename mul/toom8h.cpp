// Toom-8h product and Toom-8 square.
//
// As Toom-6h with pieces p x q from 8 x 8 up to 13 x 4, 15 or, with `half`,
// 16 coefficients, and seven point pairs +-1/8, +-1/4, +-2, +-8, +-1/2, +-1,
// +-4 folded into registers of 3n + 1 limbs for the 16-point interpolation.
//
// Layout (n-limb pieces, m = n + 1):
//   scratch r7 (+-1/8), r5 (+-1/4), r3 (+-2), r1 (+-8) at 0, 3n+1, 6n+2, 9n+3;
//   [12n+4, 14n+6): values at -4 of the last pair (n + 1 limbs for a square);
//   [12n+4, 15n+5) the interpolation's work register; above the values at -4:
//   evaluation temporary, recursion
//   pp r2 (+-1/2) at 3n, r4 (+-1) at 7n, r6 (+-4) at 11n, P(0) at 0, P(inf) at 15n
// The values at +v and P(-v) share pp[0, 2m); the values at -v sit at
// pp[2m, 4m) while the register is in scratch, then in the gap above the
// newest pp register, and in scratch for the last pair.
#include "mul/toom.hpp"

using namespace orvek;

namespace orvek {

ToomSplit toom8h_split(nx_size_t an, nx_size_t bn) {
  if (an == bn || 10 * an < 21 * (bn / 2)) return toom_split_even(an, bn, 8);
  int p, q;
  if (13 * an < 16 * bn) {
    p = 9, q = 8;
  } else if (10 * an < 27 * (bn / 2)) {
    p = 9, q = 7;
  } else if (10 * an < 33 * (bn / 2)) {
    p = 10, q = 7;
  } else if (4 * an < 7 * bn) {
    p = 10, q = 6;
  } else if (6 * an < 13 * bn) {
    p = 11, q = 6;
  } else if (4 * an < 9 * bn) {
    p = 11, q = 5;
  } else if (7 * an < 20 * bn) {
    p = 12, q = 5;
  } else if (9 * an < 28 * bn) {
    p = 12, q = 4;
  } else {
    p = 13, q = 4;
  }
  return toom_split_pq(an, bn, p, q);
}

}  // namespace orvek

namespace {

void toom8h(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn, limb* scratch,
            bool sq) {
  const ToomSplit sp = sq ? toom_split_even(an, an, 8) : toom8h_split(an, bn);
  const nx_size_t n = sp.n, s = sp.s, t = sp.t, m = n + 1;
  const int half = sp.half;
  const unsigned ka = unsigned(sp.p - 1), kb = unsigned(sp.q - 1);

  limb* const r7 = scratch;
  limb* const r5 = scratch + 3 * n + 1;
  limb* const r3 = scratch + 6 * n + 2;
  limb* const r1 = scratch + 9 * n + 3;
  limb* const wsi = scratch + 12 * n + 4;
  limb* const ws = scratch + 12 * n + 4 + (sq ? m : 2 * m);
  limb* const r2 = pp + 3 * n;
  limb* const r4 = pp + 7 * n;
  limb* const r6 = pp + 11 * n;

  ToomPairArea ar = toom_pair_area(pp, m, ws, sq, ToomTop::T6h);
  ar.reg = r7;
  toom_pair(ar, ap, ka, s, bp, kb, t, n, PairPoint::Eighth, half ? 6 : 3, half ? 3 : 0);
  ar.reg = r5;
  toom_pair(ar, ap, ka, s, bp, kb, t, n, PairPoint::Quarter, half ? 4 : 2, half ? 2 : 0);
  ar.reg = r3;
  toom_pair(ar, ap, ka, s, bp, kb, t, n, PairPoint::Two, 1, 2);
  ar.reg = r1;
  toom_pair(ar, ap, ka, s, bp, kb, t, n, PairPoint::Eight, 3, 6);
  ar.amv = pp + 6 * n + 1;
  ar.bmv = pp + 6 * n + 1 + m;
  ar.reg = r2;
  toom_pair(ar, ap, ka, s, bp, kb, t, n, PairPoint::Half, half + 1, half);
  ar.amv = pp + 10 * n + 1;
  ar.bmv = pp + 10 * n + 1 + m;
  ar.reg = r4;
  toom_pair(ar, ap, ka, s, bp, kb, t, n, PairPoint::One, 0, 0);
  ar.amv = wsi;
  ar.bmv = wsi + m;
  ar.reg = r6;
  toom_pair(ar, ap, ka, s, bp, kb, t, n, PairPoint::Four, 2, 4);

  if (sq)
    toom_sqr_rec(pp, ap, n, ws);
  else
    toom_mul_n_rec<ToomTop::T6h>(pp, ap, bp, n, ws);
  if (half) toom_mul_tops(pp + 15 * n, ap + ka * n, s, bp + kb * n, t);

  nxn_toom_interpolate_16pts(pp, r1, r3, r5, r7, n, s + t, half, wsi);
}

}  // namespace

// an >= bn in the ratios of the split table. scratch: toom8h_mul_scratch(an, bn).
extern "C" void nxn_toom8h_mul(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn,
                               nx_ptr scratch) {
  toom8h(pp, ap, an, bp, bn, scratch, false);
}

// an >= 16. scratch: toom8_sqr_scratch(an).
extern "C" void nxn_toom8_sqr(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_ptr scratch) {
  toom8h(pp, ap, an, ap, an, scratch, true);
}

namespace orvek {

nx_size_t toom8h_mul_scratch(nx_size_t an, nx_size_t bn) {
  const nx_size_t n = toom8h_split(an, bn).n;
  return toom_h_scratch(toom_mul_n_rec_scratch(ToomTop::T6h, n + 1), n, 14 * n + 6, 15 * n + 5);
}

nx_size_t toom8_sqr_scratch(nx_size_t an) {
  const nx_size_t n = (an - 1) / 8 + 1;
  return toom_h_scratch(toom_sqr_rec_scratch(n + 1), n, 13 * n + 5, 15 * n + 5);
}

}  // namespace orvek
