// Evaluation of a split operand at a pair of points +v, -v.
//
// The operand x = x_0 + x_1 X + ... + x_k X^k (X = B^n) has k full pieces
// of n limbs and a top piece of hn limbs, 1 <= hn <= n. Every routine forms
// the sum of the even-indexed terms E and of the odd-indexed terms O, each in
// n + 1 limbs, and stores x(v) = E + O and |x(-v)| = |E - O|; the sign of
// x(-v) is returned as 0 (non-negative) or ~0. The value at v is always small
// enough for n + 1 limbs at the degrees and shifts the products use.
//
// Common contract: the two outputs and the temporary (n + 1 limbs each) are
// distinct and overlap neither each other nor the operand.
#include "mul/toom.hpp"

using namespace orvek;

namespace {

// Finishes an evaluation: {xp, n+1} holds E, {tp, n+1} holds O. Stores
// E + O in xp and |E - O| in xm; returns the sign of E - O.
int finish_pm(limb* xp, limb* xm, limb* tp, nx_size_t n) {
  int neg = nxn_cmp(xp, tp, n + 1) < 0 ? ~0 : 0;
  if (neg)
    nxn_sub_n(xm, tp, xp, n + 1);
  else
    nxn_sub_n(xm, xp, tp, n + 1);
  nxn_add_n(xp, xp, tp, n + 1);
  return neg;
}

// {rp, n+1} = {p, len} zero-extended, len <= n.
void copy_ext(limb* rp, const limb* p, nx_size_t len, nx_size_t n) {
  nxn_copyi(rp, p, len);
  nxn_zero(rp + len, n + 1 - len);
}

// {rp, n+1} += {p, len} * 2^sh, 1 <= len <= n, 0 <= sh < 64.
void add_piece(limb* rp, const limb* p, nx_size_t len, nx_size_t n, unsigned sh) {
  limb cy = sh ? nxn_addlsh_n(rp, rp, p, len, sh) : nxn_add_n(rp, rp, p, len);
  add_1_to(rp + len, n + 1 - len, cy);
}

}  // namespace

// x(1) and |x(-1)|: the even pieces are summed in xp1, the odd ones in tp.
extern "C" int nxn_toom_eval_pm1(nx_ptr xp1, nx_ptr xm1, unsigned int k, nx_srcptr xp, nx_size_t n,
                                 nx_size_t hn, nx_ptr tp) {
  // Even sum: x_0 + x_2 + ... over the full pieces.
  if (k >= 3) {
    xp1[n] = nxn_add_n(xp1, xp, xp + 2 * n, n);
    for (unsigned i = 4; i < k; i += 2) xp1[n] += nxn_add_n(xp1, xp1, xp + i * n, n);
  } else {
    copy_ext(xp1, xp, n, n);
  }
  // Odd sum: x_1 + x_3 + ... over the full pieces.
  if (k >= 4) {
    tp[n] = nxn_add_n(tp, xp + n, xp + 3 * n, n);
    for (unsigned i = 5; i < k; i += 2) tp[n] += nxn_add_n(tp, tp, xp + i * n, n);
  } else if (k >= 2) {
    copy_ext(tp, xp + n, n, n);
  } else {
    nxn_zero(tp, n + 1);
  }
  add_piece((k & 1) ? tp : xp1, xp + k * n, hn, n, 0);
  return finish_pm(xp1, xm1, tp, n);
}

// Degree 3: E = x_0 + x_2, O = x_1 + x_3 (x_3 of x3n limbs).
extern "C" int nxn_toom_eval_dgr3_pm1(nx_ptr xp1, nx_ptr xm1, nx_srcptr xp, nx_size_t n,
                                      nx_size_t x3n, nx_ptr tp) {
  xp1[n] = nxn_add_n(xp1, xp, xp + 2 * n, n);
  tp[n] = nxn_add(tp, xp + n, n, xp + 3 * n, x3n);
  return finish_pm(xp1, xm1, tp, n);
}

// x(2) and |x(-2)|: E = sum x_2j 4^j and O' = sum x_2j+1 4^j by Horner's rule
// from the top (each step one addlsh2), then O = 2 O'.
extern "C" int nxn_toom_eval_pm2(nx_ptr xp2, nx_ptr xm2, unsigned int k, nx_srcptr xp, nx_size_t n,
                                 nx_size_t hn, nx_ptr tp) {
  // The accumulator of k's parity starts with the top piece, the other with x_(k-1).
  limb* top_acc = (k & 1) ? tp : xp2;
  limb* other = (k & 1) ? xp2 : tp;
  copy_ext(top_acc, xp + k * n, hn, n);
  for (int i = int(k) - 2; i >= 0; i -= 2) {
    limb cy = nxn_addlsh2_n(top_acc, xp + i * n, top_acc, n);
    top_acc[n] = (top_acc[n] << 2) + cy;
  }
  copy_ext(other, xp + (k - 1) * n, n, n);
  for (int i = int(k) - 3; i >= 0; i -= 2) {
    limb cy = nxn_addlsh2_n(other, xp + i * n, other, n);
    other[n] = (other[n] << 2) + cy;
  }
  nxn_lshift(tp, tp, n + 1, 1);  // O = 2 O'
  return finish_pm(xp2, xm2, tp, n);
}

// Degree 3: E = x_0 + 4 x_2, O = 2 (x_1 + 4 x_3).
extern "C" int nxn_toom_eval_dgr3_pm2(nx_ptr xp2, nx_ptr xm2, nx_srcptr xp, nx_size_t n,
                                      nx_size_t x3n, nx_ptr tp) {
  xp2[n] = nxn_addlsh2_n(xp2, xp, xp + 2 * n, n);
  limb cy = nxn_addlsh2_n(tp, xp + n, xp + 3 * n, x3n);
  if (x3n < n) cy = nxn_add_1(tp + x3n, xp + n + x3n, n - x3n, cy);
  tp[n] = cy;
  nxn_lshift(tp, tp, n + 1, 1);
  return finish_pm(xp2, xm2, tp, n);
}

// x(2^shift) and |x(-2^shift)|: piece i enters shifted left by i*shift bits;
// k*shift < 64 at every use.
extern "C" int nxn_toom_eval_pm2exp(nx_ptr xp2, nx_ptr xm2, unsigned int k, nx_srcptr xp,
                                    nx_size_t n, nx_size_t hn, unsigned int shift, nx_ptr tp) {
  copy_ext(xp2, xp, n, n);
  for (unsigned i = 2; i < k; i += 2) add_piece(xp2, xp + i * n, n, n, i * shift);
  if (k >= 2) {
    tp[n] = nxn_lshift(tp, xp + n, n, shift);
    for (unsigned i = 3; i < k; i += 2) add_piece(tp, xp + i * n, n, n, i * shift);
  } else {
    nxn_zero(tp, n + 1);
  }
  add_piece((k & 1) ? tp : xp2, xp + k * n, hn, n, k * shift);
  return finish_pm(xp2, xm2, tp, n);
}

// Scaled values at +-2^-s of a degree-q polynomial with top piece t limbs:
// 2^(s q) x(2^-s) = sum x_i 2^(s (q - i)) and its alternating form; the top
// piece has weight 1. The even-indexed terms accumulate in rp, the odd ones
// in ws.
extern "C" int nxn_toom_eval_pm2rexp(nx_ptr rp, nx_ptr rm, unsigned int q, nx_srcptr ap,
                                     nx_size_t n, nx_size_t t, unsigned int s, nx_ptr ws) {
  limb* top_acc = (q & 1) ? ws : rp;
  limb* other = (q & 1) ? rp : ws;
  copy_ext(top_acc, ap + q * n, t, n);
  other[n] = nxn_lshift(other, ap + (q - 1) * n, n, s);
  for (int i = int(q) - 2; i >= 0; --i) {
    limb* acc = (i & 1) ? ws : rp;
    add_piece(acc, ap + i * n, n, n, s * (q - i));
  }
  return finish_pm(rp, rm, ws, n);
}

// ---------------------------------------------------------------------------
// One point pair of Toom-6h / Toom-8h: evaluates A (degree ka, top piece s
// limbs) and B' (degree kb, top piece t limbs) at +-v, multiplies, and folds
// the two products into the pair register reg (3n + 1 limbs).
namespace orvek {

namespace {

int eval_at(limb* xp, limb* xm, const limb* x, unsigned k, nx_size_t n, nx_size_t hn, PairPoint pt,
            limb* ws) {
  switch (pt) {
    case PairPoint::Half:
      return nxn_toom_eval_pm2rexp(xp, xm, k, x, n, hn, 1, ws);
    case PairPoint::Quarter:
      return nxn_toom_eval_pm2rexp(xp, xm, k, x, n, hn, 2, ws);
    case PairPoint::Eighth:
      return nxn_toom_eval_pm2rexp(xp, xm, k, x, n, hn, 3, ws);
    case PairPoint::One:
      return k == 3 ? nxn_toom_eval_dgr3_pm1(xp, xm, x, n, hn, ws)
                    : nxn_toom_eval_pm1(xp, xm, k, x, n, hn, ws);
    case PairPoint::Two:
      return nxn_toom_eval_pm2(xp, xm, k, x, n, hn, ws);
    case PairPoint::Four:
      return nxn_toom_eval_pm2exp(xp, xm, k, x, n, hn, 2, ws);
    case PairPoint::Eight:
      return nxn_toom_eval_pm2exp(xp, xm, k, x, n, hn, 3, ws);
  }
  return 0;
}

void pair_rec(limb* pp, const limb* ap, const limb* bp, nx_size_t m, limb* ws, bool sq, ToomTop top) {
  if (sq)
    toom_sqr_rec(pp, ap, m, ws);
  else if (top == ToomTop::T44)
    toom_mul_n_rec<ToomTop::T44>(pp, ap, bp, m, ws);
  else
    toom_mul_n_rec<ToomTop::T6h>(pp, ap, bp, m, ws);
}

}  // namespace

void toom_pair(const ToomPairArea& ar, const limb* ap, unsigned ka, nx_size_t s, const limb* bp,
               unsigned kb, nx_size_t t, nx_size_t n, PairPoint pt, int ps, int ns) {
  int sign = eval_at(ar.apv, ar.amv, ap, ka, n, s, pt, ar.ws);
  if (!ar.sq) sign ^= eval_at(ar.bpv, ar.bmv, bp, kb, n, t, pt, ar.ws);
  else sign = 0;
  pair_rec(ar.reg, ar.apv, ar.sq ? ar.apv : ar.bpv, n + 1, ar.ws, ar.sq, ar.top);
  pair_rec(ar.tmp, ar.amv, ar.sq ? ar.amv : ar.bmv, n + 1, ar.ws, ar.sq, ar.top);
  nxn_toom_couple_handling(ar.reg, 2 * n + 1, ar.tmp, sign, n, ps, ns);
}

}  // namespace orvek
