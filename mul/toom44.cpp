// Toom-44 product and Toom-4 square: points 0, 1, -1, 2, -2, 1/2, inf.
//
// With X = B^n, n = ceil(an/4), A = a0 + a1 X + a2 X^2 + a3 X^3 (a3 of s
// limbs), B' likewise (b3 of t limbs). The evaluated values are formed pair
// by pair in the result area just before their products, so that at most
// four of them exist at a time:
//   scratch [0, 2n+2) P(2)        scratch [2n+2, 4n+4) |P(-2)|
//   scratch [4n+4, 6n+6) 64 P(1/2) scratch [6n+6, 8n+8) |P(-1)|
//   scratch 8n+8 on: evaluation temporary, recursion, interpolation temporary
// At +-1 the values a(1) and b(1) sit at pp[0, n+1) and pp[4n+2, 5n+3), clear
// of P(1)'s place pp[2n, 4n+2). P(0) and P(inf) go last.
#include "mul/toom.hpp"

using namespace orvek;

namespace {

// 8 x(1/2) = 8 x0 + 4 x1 + 2 x2 + x3 into {rp, n+1}; x3 has hn limbs.
void eval_half(limb* rp, const limb* xp, nx_size_t n, nx_size_t hn) {
  limb cy = nxn_addlsh1_n(rp, xp + n, xp, n);  // x1 + 2 x0
  rp[n] = cy;
  cy = nxn_addlsh1_n(rp, xp + 2 * n, rp, n);  // x2 + 2 (x1 + 2 x0)
  rp[n] = 2 * rp[n] + cy;
  // x3 + 2 (...): x3 is only hn limbs
  cy = nxn_lshift(rp, rp, n, 1);
  rp[n] = 2 * rp[n] + cy;
  add_1_to(rp + hn, n + 1 - hn, nxn_add_n(rp, rp, xp + 3 * n, hn));
}

template <bool Sq>
void rec(limb* pp, const limb* ap, const limb* bp, nx_size_t m, limb* ws) {
  if (Sq)
    toom_sqr_rec(pp, ap, m, ws);
  else
    toom_mul_n_rec<ToomTop::T33>(pp, ap, bp, m, ws);
}

template <bool Sq>
void toom44(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn, limb* scratch) {
  const nx_size_t n = (an + 3) >> 2;
  const nx_size_t s = an - 3 * n;
  const nx_size_t t = Sq ? s : bn - 3 * n;
  const nx_size_t m = n + 1;

  limb* const v2 = scratch;
  limb* const vm2 = scratch + 2 * m;
  limb* const vh = scratch + 4 * m;
  limb* const vm1 = scratch + 6 * m;
  limb* const ws = scratch + 8 * m;  // evaluation temporary, recursion, tp

  // +-2
  limb* const a2 = pp;
  limb* const am2 = pp + m;
  limb* const b2 = Sq ? a2 : pp + 2 * m;
  limb* const bm2 = Sq ? am2 : pp + 3 * m;
  int flags = nxn_toom_eval_dgr3_pm2(a2, am2, ap, n, s, ws);
  if (!Sq) flags ^= nxn_toom_eval_dgr3_pm2(b2, bm2, bp, n, t, ws);
  rec<Sq>(v2, a2, b2, m, ws);
  rec<Sq>(vm2, am2, bm2, m, ws);
  int sign_m2 = Sq ? 0 : (flags & 1);

  // 1/2, scaled by 8 per operand
  limb* const ah = pp;
  limb* const bh = Sq ? ah : pp + m;
  eval_half(ah, ap, n, s);
  if (!Sq) eval_half(bh, bp, n, t);
  rec<Sq>(vh, ah, bh, m, ws);

  // +-1
  limb* const a1 = pp;
  limb* const am1 = pp + m;
  limb* const bm1 = Sq ? am1 : pp + 2 * m;
  limb* const b1 = Sq ? a1 : pp + 4 * n + 2;
  flags = nxn_toom_eval_dgr3_pm1(a1, am1, ap, n, s, ws);
  if (!Sq) flags ^= nxn_toom_eval_dgr3_pm1(b1, bm1, bp, n, t, ws);
  int sign_m1 = Sq ? 0 : (flags & 1);
  rec<Sq>(vm1, am1, bm1, m, ws);
  rec<Sq>(pp + 2 * n, a1, b1, m, ws);  // P(1)

  // P(0), P(inf)
  rec<Sq>(pp, ap, bp, n, ws);
  if (!Sq && s > t)
    nxn_mul(pp + 6 * n, ap + 3 * n, s, bp + 3 * n, t);
  else
    rec<Sq>(pp + 6 * n, ap + 3 * n, bp + 3 * n, s, ws);

  nxn_toom_interpolate_7pts(pp, n, sign_m2 | (sign_m1 << 1), vm2, vm1, v2, vh, s + t, ws);
}

}  // namespace

// an >= bn, n = ceil(an/4), t = bn - 3n >= 1. scratch: toom44_mul_scratch(an, bn).
extern "C" void nxn_toom44_mul(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn,
                               nx_ptr scratch) {
  toom44<false>(pp, ap, an, bp, bn, scratch);
}

// an >= 4. scratch: toom4_sqr_scratch(an).
extern "C" void nxn_toom4_sqr(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_ptr scratch) {
  toom44<true>(pp, ap, an, ap, an, scratch);
}

namespace orvek {

nx_size_t toom44_mul_scratch(nx_size_t an, nx_size_t bn) {
  const nx_size_t n = (an + 3) >> 2, s = an - 3 * n, t = bn - 3 * n;
  nx_size_t r = toom_mul_n_rec_scratch(ToomTop::T33, n + 1);
  if (s == t && toom_mul_n_rec_scratch(ToomTop::T33, s) > r) r = toom_mul_n_rec_scratch(ToomTop::T33, s);
  if (r < 2 * n + 1) r = 2 * n + 1;  // the interpolation's temporary
  return 8 * (n + 1) + r;
}

nx_size_t toom4_sqr_scratch(nx_size_t an) {
  const nx_size_t n = (an + 3) >> 2;
  nx_size_t r = toom_sqr_rec_scratch(n + 1);
  if (r < 2 * n + 1) r = 2 * n + 1;
  return 8 * (n + 1) + r;
}

}  // namespace orvek
