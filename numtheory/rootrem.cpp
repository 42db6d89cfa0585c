// k-th roots with remainder.
//
// The root of U (b bits) has R = floor((b - 1) / k) + 1 bits. Roots of at
// most 32 bits come from a double-precision estimate exp2(log2(U) / k),
// good to far better than one unit, set right by exact comparisons of
// powers with U.
//
// Longer roots double their precision per level. Take m about R / 2 and
// U' = floor(U / 2^(k m)), whose root s' has R - m bits. Then
// s' 2^m <= U^(1/k) < (s' + 1) 2^m, so x0 = (s' + 1) 2^m is above the root
// by e < 2^m. One integer Newton step
//   x1 = floor(((k - 1) x0 + floor(U / x0^(k-1))) / k)
// never falls below floor(U^(1/k)) (the arithmetic-geometric mean
// inequality, and nested floors of integer sums agree with one floor), and
// it overshoots by about (k - 1) e^2 / (2 x0) <= (k - 1) 2^(2m - R). With
// 2m <= R - 3 - bitlength(k) that is below one unit, so x1 is the root or
// one too large; the power x1^k, which the remainder needs anyway, tells.
#include "numtheory/roots.hpp"

#include <cmath>
#include <utility>

using namespace orvek;

namespace {

// Sign of {a, an} - {b, bn}, both normalised.
int cmp_sized(const limb* a, nx_size_t an, const limb* b, nx_size_t bn) {
  if (an != bn) return an < bn ? -1 : 1;
  return nxn_cmp(a, b, an);
}

// {xp, xn}^k into {pw, returned size}, xn >= 1 normalised; pw has room for
// xn k + 1 limbs. Allocates its own second buffer.
nx_size_t power(limb* pw, const limb* xp, nx_size_t xn, limb k) {
  Scratch tmp;
  limb* t = ORVEK_TMP_LIMBS(tmp, xn * nx_size_t(k) + 1);
  return nxn_pow_1(pw, xp, xn, k, t);
}

// Root of U >= 1 (normalised, un limbs), k >= 2: {sp, returned size} =
// floor(U^(1/k)) and {pw, *pwn} = its k-th power. sp has room for
// un / k + 2 limbs, pw for un limbs.
nx_size_t root_floor(limb* sp, limb* pw, nx_size_t* pwn, const limb* up, nx_size_t un, limb k) {
  nx_bits_t b = bit_length(up, un);
  nx_bits_t R = (b - 1) / k + 1;
  if (R == 1) {  // U < 2^k
    sp[0] = pw[0] = 1;
    *pwn = 1;
    return 1;
  }
  Scratch tmp;
  if (R <= 32) {
    // log2(U) from the top 64 bits.
    int c = clz(up[un - 1]);
    limb top = up[un - 1] << c;
    if (c && un > 1) top |= up[un - 2] >> (64 - c);
    double lg = std::log2(double(top)) + double(b) - 64.0;
    limb x = limb(std::exp2(lg / double(k)));
    if (x < 1) x = 1;
    if (x > (limb(1) << 32)) x = limb(1) << 32;
    nx_size_t room = nx_size_t((33 * k) / 64) + 3;
    limb* p = ORVEK_TMP_LIMBS(tmp, room);
    limb* q = ORVEK_TMP_LIMBS(tmp, room);
    nx_size_t pn;
    // Down while x^k > U, then up while (x + 1)^k <= U.
    for (;;) {
      pn = power(p, &x, 1, k);
      if (x == 1 || cmp_sized(p, pn, up, un) <= 0) break;
      --x;
    }
    for (;;) {
      limb y = x + 1;
      nx_size_t qn = power(q, &y, 1, k);
      if (cmp_sized(q, qn, up, un) > 0) break;
      x = y;
      std::swap(p, q);
      pn = qn;
    }
    sp[0] = x;
    nxn_copyi(pw, p, pn);
    *pwn = pn;
    return 1;
  }

  nx_bits_t lk = nx_bits_t(64 - clz(k));
  nx_bits_t m = R > lk + 5 ? (R - lk - 3) / 2 : 1;
  // U' = U >> k m and its root s'.
  nx_bits_t sh = k * m;
  nx_size_t skip = nx_size_t(sh / 64);
  nx_size_t u2n = un - skip;
  limb* u2 = ORVEK_TMP_LIMBS(tmp, u2n);
  if (sh % 64) nxn_rshift(u2, up + skip, u2n, int(sh % 64));
  else nxn_copyi(u2, up + skip, u2n);
  u2n = normalized_size(u2, u2n);
  limb* s2 = ORVEK_TMP_LIMBS(tmp, u2n / nx_size_t(k) + 3);
  limb* p2 = ORVEK_TMP_LIMBS(tmp, u2n);
  nx_size_t p2n;
  nx_size_t s2n = root_floor(s2, p2, &p2n, u2, u2n, k);

  // x0 = (s' + 1) 2^m.
  nx_size_t xn = s2n + nx_size_t(m / 64) + 2;
  limb* x = ORVEK_TMP_LIMBS(tmp, xn);
  nxn_zero(x, xn);
  s2[s2n] = nxn_add_1(s2, s2, s2n, 1);
  nx_size_t s2n1 = s2n + 1;
  limb* xh = x + m / 64;
  if (m % 64) xh[s2n1] = nxn_lshift(xh, s2, s2n1, int(m % 64));
  else nxn_copyi(xh, s2, s2n1);
  xn = normalized_size(x, xn);

  // P = x0^(k-1), q = U / P, x1 = ((k - 1) x0 + q) / k.
  limb* P = ORVEK_TMP_LIMBS(tmp, xn * nx_size_t(k - 1) + 1);
  nx_size_t pn = power(P, x, xn, k - 1);
  nx_size_t qmax = un >= pn ? un - pn + 1 : 0;
  nx_size_t tn = (qmax > xn + 1 ? qmax : xn + 1) + 1;
  limb* t = ORVEK_TMP_LIMBS(tmp, tn);
  nxn_zero(t, tn);
  t[xn] = nxn_mul_1(t, x, xn, k - 1);
  if (cmp_sized(up, un, P, pn) >= 0) {
    nx_size_t qn = un - pn + 1;
    limb* q = ORVEK_TMP_LIMBS(tmp, qn);
    limb* r = ORVEK_TMP_LIMBS(tmp, pn);
    nxn_tdiv_qr(q, r, 0, up, un, P, pn);
    qn = normalized_size(q, qn);
    if (qn) nxn_add(t, t, tn, q, qn);
  }
  tn = normalized_size(t, tn);
  nxn_divrem_1(t, 0, t, tn, k);
  nx_size_t sn = normalized_size(t, tn);

  // x1 is the root or one too large.
  nx_size_t room = sn * nx_size_t(k) + 1;
  limb* X = ORVEK_TMP_LIMBS(tmp, room);
  nx_size_t Xn;
  for (;;) {
    Xn = power(X, t, sn, k);
    if (cmp_sized(X, Xn, up, un) <= 0) break;
    nxn_sub_1(t, t, sn, 1);
    sn = normalized_size(t, sn);
  }
  nxn_copyi(sp, t, sn);
  nxn_copyi(pw, X, Xn);
  *pwn = Xn;
  return sn;
}

}  // namespace

nx_size_t nxn_rootrem(nx_ptr rootp, nx_ptr remp, nx_srcptr up, nx_size_t un, nx_limb_t k) {
  if (k == 2) return nxn_sqrtrem(rootp, remp, up, un);
  nx_size_t rn = (un + nx_size_t(k) - 1) / nx_size_t(k);
  if (k > limb(un) * 64) rn = 1;
  Scratch tmp;
  limb* s = ORVEK_TMP_LIMBS(tmp, un / nx_size_t(k < limb(un) ? k : limb(un)) + 3);
  limb* pw = ORVEK_TMP_LIMBS(tmp, un);
  nx_size_t pwn;
  nx_size_t sn = root_floor(s, pw, &pwn, up, un, k);
  nxn_copyi(rootp, s, sn);
  if (rn > sn) nxn_zero(rootp + sn, rn - sn);
  if (remp == nullptr) return cmp_sized(pw, pwn, up, un) != 0;
  nxn_sub(remp, up, un, pw, pwn);
  return normalized_size(remp, un);
}
