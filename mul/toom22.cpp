// Toom-22 (Karatsuba) product and Toom-2 square.
//
// With X = B^n, n = ceil(an/2): A = a0 + a1 X (a1 of s = floor(an/2) limbs),
// B' = b0 + b1 X (b1 of t limbs). Three half-size products P(0) = a0 b0,
// P(inf) = a1 b1 and |P(-1)| = |a0 - a1| |b0 - b1| give
//   A B' = P(0) + X (P(0) + P(inf) - P(-1)) + X^2 P(inf).
// P(0) and P(inf) are formed in place in the result, the differences in its
// low half beforehand, |P(-1)| in scratch. The middle term is added in place:
// with P(0) = L0 + X H0 and P(inf) = Linf + X Hinf the result is
//   L0 + X (L0 + H0 + Linf) + X^2 (H0 + Linf + Hinf) + X^3 Hinf - X P(-1),
// so the shared sum H0 + Linf is formed once.
#include "mul/toom_unbalanced.hpp"

using namespace orvek;

namespace {

// |{xp, n} - {yp, yn}| into {rp, n}, yn <= n; returns true when y > x.
// When yn < n, x is smaller only if its upper n - yn limbs are all zero.
bool abs_diff(limb* rp, const limb* xp, nx_size_t n, const limb* yp, nx_size_t yn) {
  if (yn == n) {
    if (nxn_cmp(xp, yp, n) < 0) {
      nxn_sub_n(rp, yp, xp, n);
      return true;
    }
    nxn_sub_n(rp, xp, yp, n);
    return false;
  }
  if (nxn_zero_p(xp + yn, n - yn) && nxn_cmp(xp, yp, yn) < 0) {
    nxn_sub_n(rp, yp, xp, yn);
    nxn_zero(rp + yn, n - yn);
    return true;
  }
  nxn_sub(rp, xp, n, yp, yn);
  return false;
}

// Balanced recursion of Toom-22: {pp, 2m} = {ap, m} {bp, m}.
inline void mul_rec(limb* pp, const limb* ap, const limb* bp, nx_size_t m, limb* ws) {
  if (m < toom22_mul_cutoff())
    nxn_mul_basecase(pp, ap, m, bp, m);
  else
    nxn_toom22_mul(pp, ap, m, bp, m, ws);
}
inline void sqr_rec(limb* pp, const limb* ap, nx_size_t m, limb* ws) {
  if (m < toom2_sqr_cutoff())
    nxn_sqr_basecase(pp, ap, m);
  else
    nxn_toom2_sqr(pp, ap, m, ws);
}

template <bool Sq>
void toom22(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn, limb* scratch) {
  const nx_size_t s = an >> 1;
  const nx_size_t n = an - s;
  const nx_size_t t = Sq ? s : bn - n;
  const limb* a0 = ap;
  const limb* a1 = ap + n;
  const limb* b0 = bp;
  const limb* b1 = bp + n;
  limb* const vm1 = scratch;
  limb* const ws = scratch + 2 * n;

  // |a0 - a1| into pp[0..n), |b0 - b1| into pp[n..2n).
  bool vm1_neg = abs_diff(pp, a0, n, a1, s);
  if (!Sq) vm1_neg ^= abs_diff(pp + n, b0, n, b1, t);

  // |P(-1)|, P(inf), P(0).
  if (Sq) {
    sqr_rec(vm1, pp, n, ws);
    sqr_rec(pp + 2 * n, a1, s, ws);
    sqr_rec(pp, a0, n, ws);
    vm1_neg = false;
  } else {
    mul_rec(vm1, pp, pp + n, n, ws);
    if (s == t)
      mul_rec(pp + 2 * n, a1, b1, s, ws);
    else if (t < toom22_mul_cutoff())
      nxn_mul_basecase(pp + 2 * n, a1, s, b1, t);
    else if (4 * s < 5 * t)
      nxn_toom22_mul(pp + 2 * n, a1, s, b1, t, ws);
    else
      nxn_toom32_mul(pp + 2 * n, a1, s, b1, t, ws);
    mul_rec(pp, a0, b0, n, ws);
  }

  // Middle term.
  const nx_size_t area = 2 * n + s + t;
  limb c_shared = nxn_add_n(pp + 2 * n, pp + n, pp + 2 * n, n);  // H0 + Linf
  limb c2 = nxn_add_n(pp + n, pp + 2 * n, pp, n);                 // + L0
  limb c3 = 0;
  if (s + t > n) c3 = nxn_add(pp + 2 * n, pp + 2 * n, n, pp + 3 * n, s + t - n);  // + Hinf
  long c_top = long(c_shared + c3);
  if (vm1_neg)
    c_top += long(nxn_add_n(pp + n, pp + n, vm1, 2 * n));
  else
    c_top -= long(nxn_sub_n(pp + n, pp + n, vm1, 2 * n));
  // Carries at X^2 (from the X term) and X^3 (from the X^2 term), signed at
  // X^3 when P(-1) was subtracted. Both are applied modulo B^(an + bn): the
  // product fits, so a borrow at X^3 meets a carry coming up from X^2.
  add_1_to(pp + 2 * n, area - 2 * n, c2 + c_shared);
  if (c_top > 0)
    add_1_to(pp + 3 * n, area - 3 * n, limb(c_top));
  else if (c_top < 0)
    sub_1_to(pp + 3 * n, area - 3 * n, 1);
}

}  // namespace

// an >= bn, n = ceil(an/2), t = bn - n >= 1. scratch: toom22_mul_scratch(an, bn).
extern "C" void nxn_toom22_mul(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn,
                               nx_ptr scratch) {
  toom22<false>(pp, ap, an, bp, bn, scratch);
}

// an >= 2. scratch: toom2_sqr_scratch(an).
extern "C" void nxn_toom2_sqr(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_ptr scratch) {
  toom22<true>(pp, ap, an, ap, an, scratch);
}

namespace orvek {

nx_size_t toom22_mul_scratch(nx_size_t an, nx_size_t bn) {
  const nx_size_t s = an >> 1, n = an - s, t = bn - n;
  auto rec = [](nx_size_t m) { return m < toom22_mul_cutoff() ? 0 : toom22_mul_scratch(m, m); };
  nx_size_t inf = 0;
  if (s == t)
    inf = rec(s);
  else if (t >= toom22_mul_cutoff() && 4 * s < 5 * t)
    inf = toom22_mul_scratch(s, t);
  else if (t >= toom22_mul_cutoff())
    inf = toom32_mul_scratch(s, t);
  nx_size_t r = rec(n);
  return 2 * n + (inf > r ? inf : r);
}

nx_size_t toom2_sqr_scratch(nx_size_t an) {
  const nx_size_t s = an >> 1, n = an - s;
  auto rec = [](nx_size_t m) { return m < toom2_sqr_cutoff() ? 0 : toom2_sqr_scratch(m); };
  return 2 * n + rec(n);
}

}  // namespace orvek
