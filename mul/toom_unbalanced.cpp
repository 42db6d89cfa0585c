// Machinery shared by the unbalanced Toom-Cook products: point evaluations
// of operands with two pieces, the half-point doubling chain, and the
// drivers of the 6-, 7- and 8-point products.
//
// A driver evaluates both operands at one point (pair) at a time, multiplies
// the values through nxn_mul_n on n + 1 limbs, and leaves each product where
// the interpolation routine wants it. Only values that are alive at the same
// time share the scratch; the rest of the time the result area holds
// evaluated values, which P(0) and P(inf) overwrite at the end:
//
//   6 points: scratch [0,2m) |P(-1)|, [2m,4m) |P(-2)|, [4m,6m) P(2),
//             [6m,8m) A and B' at +v (m = n + 1);
//   7 points: scratch [0,2m) |P(-2)|, [2m,4m) |P(-1)|, [4m,6m) P(2),
//             [6m,8m) 64 P(1/2), [8m,10m) A and B' at +v, then the
//             interpolation's temporary;
//   8 points: scratch [0,3n+1) the +-4 pair, [3n+1,6n+2) the +-1 pair,
//             [6n+2,8n+4) A and B' at +v, then |P(-v)|; the +-2 pair is
//             folded at pp + 3n.
// In all three P(1) (or the +-2 pair) is formed in its final place in pp
// while the values at -v lie below it in pp (8 points: one below, one above
// the pair register), so every product's output is clear of its inputs.
#include "mul/toom_unbalanced.hpp"

using namespace orvek;

namespace {

// x = x0 + x1 X with x1 of hn limbs: x(1) and |x(-1)|.
int eval2_pm1(limb* xp, limb* xm, const limb* x, nx_size_t n, nx_size_t hn) {
  xp[n] = nxn_add(xp, x, n, x + n, hn);
  xm[n] = 0;
  return toom_abs_diff(xm, x, n, x + n, hn);
}

// x(2) = x(1) + x1 and |x(-2)| = |x0 - 2 x1|.
int eval2_pm2(limb* xp, limb* xm, const limb* x, nx_size_t n, nx_size_t hn) {
  const limb* x1 = x + n;
  xp[n] = nxn_add(xp, x, n, x1, hn);
  xp[n] += nxn_add(xp, xp, n, x1, hn);
  xm[hn] = nxn_lshift(xm, x1, hn, 1);  // 2 x1, zero-extended to n + 1 limbs
  nxn_zero(xm + hn + 1, n - hn);
  if (xm[n] == 0 && nxn_cmp(x, xm, n) >= 0) {
    nxn_sub_n(xm, x, xm, n);
    return 0;
  }
  nxn_sub(xm, xm, n + 1, x, n);
  return ~0;
}

}  // namespace

namespace orvek {

int toom_abs_diff(limb* rp, const limb* xp, nx_size_t n, const limb* yp, nx_size_t yn) {
  if ((yn == n || nxn_zero_p(xp + yn, n - yn)) && nxn_cmp(xp, yp, yn) < 0) {
    nxn_sub_n(rp, yp, xp, yn);
    nxn_zero(rp + yn, n - yn);
    return ~0;
  }
  nxn_sub(rp, xp, n, yp, yn);
  return 0;
}

int toom_eval_pm(limb* xp, limb* xm, limb* tp, const limb* x, unsigned k, nx_size_t n, nx_size_t hn,
                 ToomPoint pt) {
  switch (pt) {
    case ToomPoint::One:
      if (k == 1) return eval2_pm1(xp, xm, x, n, hn);
      if (k == 3) return nxn_toom_eval_dgr3_pm1(xp, xm, x, n, hn, tp);
      return nxn_toom_eval_pm1(xp, xm, k, x, n, hn, tp);
    case ToomPoint::Two:
      if (k == 1) return eval2_pm2(xp, xm, x, n, hn);
      if (k == 3) return nxn_toom_eval_dgr3_pm2(xp, xm, x, n, hn, tp);
      return nxn_toom_eval_pm2(xp, xm, k, x, n, hn, tp);
    case ToomPoint::Four:
      return nxn_toom_eval_pm2exp(xp, xm, k, x, n, hn, 2, tp);
  }
  return 0;
}

void toom_eval_half(limb* rp, const limb* x, unsigned k, nx_size_t n, nx_size_t hn) {
  if (k == 1) {
    rp[n] = nxn_lshift(rp, x, n, 1);
  } else {
    rp[n] = nxn_addlsh1_n(rp, x + n, x, n);  // x1 + 2 x0
    for (unsigned i = 2; i < k; ++i) {
      limb cy = nxn_addlsh1_n(rp, x + i * n, rp, n);
      rp[n] = 2 * rp[n] + cy;
    }
    limb cy = nxn_lshift(rp, rp, n, 1);
    rp[n] = 2 * rp[n] + cy;
  }
  add_1_to(rp + hn, n + 1 - hn, nxn_add_n(rp, rp, x + k * n, hn));
}

// ---------------------------------------------------------------------------

void toom_mul_6pts(limb* pp, const limb* ap, unsigned ka, nx_size_t s, const limb* bp, unsigned kb,
                   nx_size_t t, nx_size_t n, limb* scratch) {
  const nx_size_t m = n + 1;
  limb* const vm1 = scratch;
  limb* const vm2 = scratch + 2 * m;
  limb* const v2 = scratch + 4 * m;
  limb* const apv = scratch + 6 * m;
  limb* const bpv = apv + m;

  // +-2: the values at -2 wait in |P(-1)|'s place; temporary at pp.
  int neg2 = toom_eval_pm(apv, vm1, pp, ap, ka, n, s, ToomPoint::Two);
  neg2 ^= toom_eval_pm(bpv, vm1 + m, pp, bp, kb, n, t, ToomPoint::Two);
  nxn_mul_n(v2, apv, bpv, m);
  nxn_mul_n(vm2, vm1, vm1 + m, m);

  // +-1: the values at -1 in pp[0, 2m), below P(1)'s place once consumed.
  int neg1 = toom_eval_pm(apv, pp, pp + 2 * m, ap, ka, n, s, ToomPoint::One);
  neg1 ^= toom_eval_pm(bpv, pp + m, pp + 2 * m, bp, kb, n, t, ToomPoint::One);
  nxn_mul_n(vm1, pp, pp + m, m);
  nxn_mul_n(pp + 2 * n, apv, bpv, m);  // P(1); its top limb (zero) is not read

  nxn_mul_n(pp, ap, bp, n);                                // P(0)
  toom_mul_tops(pp + 5 * n, ap + ka * n, s, bp + kb * n, t);  // P(inf), after P(1)
  nxn_toom_interpolate_6pts(pp, n, (neg1 & 1) | (neg2 & 2), vm1, vm2, v2, s + t);
}

void toom_mul_7pts(limb* pp, const limb* ap, unsigned ka, nx_size_t s, const limb* bp, unsigned kb,
                   nx_size_t t, nx_size_t n, limb* scratch) {
  const nx_size_t m = n + 1;
  limb* const vm2 = scratch;
  limb* const vm1 = scratch + 2 * m;
  limb* const v2 = scratch + 4 * m;
  limb* const vh = scratch + 6 * m;
  limb* const apv = scratch + 8 * m;
  limb* const bpv = apv + m;

  // +-1: the values at -1 in pp[0, 2m), temporary above them.
  int neg1 = toom_eval_pm(apv, pp, pp + 2 * m, ap, ka, n, s, ToomPoint::One);
  neg1 ^= toom_eval_pm(bpv, pp + m, pp + 2 * m, bp, kb, n, t, ToomPoint::One);
  nxn_mul_n(vm1, pp, pp + m, m);
  nxn_mul_n(pp + 2 * n, apv, bpv, m);  // P(1)

  // +-2: the values at -2 wait in 64 P(1/2)'s place; temporary at pp[0, m).
  int neg2 = toom_eval_pm(apv, vh, pp, ap, ka, n, s, ToomPoint::Two);
  neg2 ^= toom_eval_pm(bpv, vh + m, pp, bp, kb, n, t, ToomPoint::Two);
  nxn_mul_n(v2, apv, bpv, m);
  nxn_mul_n(vm2, vh, vh + m, m);

  // 1/2: (2^ka A(1/2)) (2^kb B'(1/2)) = 64 P(1/2).
  toom_eval_half(apv, ap, ka, n, s);
  toom_eval_half(bpv, bp, kb, n, t);
  nxn_mul_n(vh, apv, bpv, m);

  nxn_mul_n(pp, ap, bp, n);                                   // P(0)
  toom_mul_tops(pp + 6 * n, ap + ka * n, s, bp + kb * n, t);  // P(inf)
  nxn_toom_interpolate_7pts(pp, n, (neg2 & 1) | (neg1 & 2), vm2, vm1, v2, vh, s + t, apv);
}

namespace {

// One pair of the 8-point product: A and B' at +-v, P(+v) into reg (room
// for 3n + 1 limbs), |P(-v)| into vals (which first holds the values at
// +v), folded into reg. The values at -v go to pp[0, n+1) and pp[6n+1,
// 7n+2), the evaluation temporary to tp.
void pair_8pts(limb* reg, limb* vals, limb* tp, limb* pp, const limb* ap, unsigned ka, nx_size_t s,
               const limb* bp, unsigned kb, nx_size_t t, nx_size_t n, ToomPoint pt, int ps, int ns) {
  const nx_size_t m = n + 1;
  limb* const am = pp;
  limb* const bm = pp + 6 * n + 1;
  int neg = toom_eval_pm(vals, am, tp, ap, ka, n, s, pt);
  neg ^= toom_eval_pm(vals + m, bm, tp, bp, kb, n, t, pt);
  nxn_mul_n(reg, vals, vals + m, m);
  nxn_mul_n(vals, am, bm, m);
  nxn_toom_couple_handling(reg, 2 * n + 1, vals, neg, n, ps, ns);
}

}  // namespace

void toom_mul_8pts(limb* pp, const limb* ap, unsigned ka, nx_size_t s, const limb* bp, unsigned kb,
                   nx_size_t t, nx_size_t n, limb* scratch) {
  limb* const r4 = scratch;               // +-4
  limb* const r1 = scratch + 3 * n + 1;   // +-1
  limb* const vals = scratch + 6 * n + 2;  // 2n + 2 limbs
  pair_8pts(pp + 3 * n, vals, r4, pp, ap, ka, s, bp, kb, t, n, ToomPoint::Two, 1, 2);
  pair_8pts(r4, vals, r1, pp, ap, ka, s, bp, kb, t, n, ToomPoint::Four, 2, 4);
  pair_8pts(r1, vals, r1, pp, ap, ka, s, bp, kb, t, n, ToomPoint::One, 0, 0);
  nxn_mul_n(pp, ap, bp, n);                                   // P(0)
  toom_mul_tops(pp + 7 * n, ap + ka * n, s, bp + kb * n, t);  // P(inf)
  nxn_toom_interpolate_8pts(pp, n, r4, r1, s + t, vals);
}

}  // namespace orvek
