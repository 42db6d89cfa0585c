// 2-adic k-th roots for odd k, by Newton's iteration on the inverse forms.
//
// For odd k every odd A has exactly one k-th root modulo B^n. Both roots
// here start from a 4-bit value read off the low bits, reach one limb in
// four one-limb Newton steps (4 -> 8 -> 16 -> 32 -> 64 bits), then double
// their precision in limbs up a ladder n, ceil(n/2), ..., 2 taken from the
// small end.
//
// nxn_broot_invm1: r = A^(1/k - 1) solves A^(k-1) * r^k = 1, and
//   r' = r * ((k + 1) - A^(k-1) * r^k) / k.
// With P = A^(k-1) * r^(k+1) = r + B^l * E (r correct to l limbs), the step is
// r' = r - B^l * E / k, so only the limbs of P above l are divided by k.
//
// nxn_brootinv: r = Y^(-1/k) solves Y * r^k = 1, and
//   r' = ((k + 1) * r - Y * r^(k+1)) / k.
// (k + 1) * r has l + 1 limbs; above them the difference is just the
// negated product.

#include "div/hensel.hpp"

using namespace orvek;

namespace {

// x^e mod B by binary powering.
limb pow_limb(limb x, limb e) {
  limb r = 1;
  while (e) {
    if (e & 1) r *= x;
    x *= x;
    e >>= 1;
  }
  return r;
}

// Sizes n, ceil(n/2), ... above one limb, largest first; returns the count.
int limb_ladder(nx_size_t n, nx_size_t* sizes) {
  int count = 0;
  for (nx_size_t m = n; m > 1; m = (m + 1) / 2) sizes[count++] = m;
  return count;
}

}  // namespace

// {rp, n} = A^(1/k - 1) mod B^n, A odd, k odd, n >= 1; rp overlaps nothing.
void nxn_broot_invm1(nx_ptr rp, nx_srcptr ap, nx_size_t n, nx_limb_t k) {
  if (k == 1) {  // A^0
    rp[0] = 1;
    nxn_zero(rp + 1, n - 1);
    return;
  }
  Scratch tmp;
  limb* akm1 = ORVEK_TMP_LIMBS(tmp, n);  // A^(k-1) mod B^n
  limb* ptp = ORVEK_TMP_LIMBS(tmp, n);   // the power's scratch
  limb e = k - 1;
  nxn_powlo(akm1, ap, &e, 1, n, ptp);
  limb kinv = binvert_limb(k);

  // 4 correct bits, then one limb.
  limb a0 = ap[0];
  limb r = 1 + 8 * ((k >> 1) & ((a0 >> 1) ^ (a0 >> 2)) & 1);
  limb ak = akm1[0];
  r = kinv * r * ((k + 1) - ak * pow_limb(r, k & 0x7f));
  r = kinv * r * ((k + 1) - ak * pow_limb(r, k & 0x7fff));
  r = kinv * r * ((k + 1) - ak * pow_limb(r, k));
  r = kinv * r * ((k + 1) - ak * pow_limb(r, k));
  rp[0] = r;
  if (n == 1) return;

  nx_size_t sizes[64];
  int count = limb_ladder(n, sizes);
  limb* sq = ORVEK_TMP_LIMBS(tmp, n + 1);  // r^2: 2l <= n + 1 limbs
  limb* pw = ORVEK_TMP_LIMBS(tmp, n);      // r^(k+1), then P
  limb* P = ORVEK_TMP_LIMBS(tmp, n);
  limb e2 = k / 2 + 1;  // (k + 1)/2 without overflow
  nx_size_t l = 1;
  for (int i = count - 1; i >= 0; --i) {
    nx_size_t m = sizes[i];
    nxn_sqr(sq, rp, l);
    nxn_powlo(pw, sq, &e2, 1, m, ptp);
    nxn_mullo_n(P, pw, akm1, m);
    // P = r + B^l * E: rp[l..m) = -E/k.
    nxn_pi1_bdiv_q_1(rp + l, P + l, m - l, k, kinv, 0);
    nxn_neg(rp + l, rp + l, m - l);
    l = m;
  }
}

// {rp, n} = A^(1/k) mod B^n, A odd, k odd, n >= 1; rp overlaps nothing.
void nxn_broot(nx_ptr rp, nx_srcptr ap, nx_size_t n, nx_limb_t k) {
  if (k == 1) {
    nxn_copyi(rp, ap, n);
    return;
  }
  Scratch tmp;
  limb* t = ORVEK_TMP_LIMBS(tmp, n);
  nxn_broot_invm1(t, ap, n, k);
  nxn_mullo_n(rp, t, ap, n);
}

// {rp, n} = Y^(-1/k) mod B^n, Y odd, k odd, n >= 1; rp overlaps nothing; tp
// holds 3n + 2 limbs: r^2 and later Y*r^(k+1) (n + 1), (k + 1)*r
// (ceil(n/2) + 1), the power's scratch (n).
void nxn_brootinv(nx_ptr rp, nx_srcptr yp, nx_size_t n, nx_limb_t k, nx_ptr tp) {
  limb kinv = binvert_limb(k);
  limb y0 = yp[0];
  limb e = k / 2 + 1;  // r^(k+1) = (r^2)^e

  // 4 correct bits, then one limb.
  limb r = y0 ^ (8 & (e << 3) & ((y0 << 2) ^ (y0 << 1)));
  r = kinv * ((k + 1) * r - y0 * pow_limb(r * r, e & 0x3f));
  r = kinv * ((k + 1) * r - y0 * pow_limb(r * r, e & 0x3fff));
  r = kinv * ((k + 1) * r - y0 * pow_limb(r * r, e));
  r = kinv * ((k + 1) * r - y0 * pow_limb(r * r, e));
  rp[0] = r;
  if (n == 1) return;

  nx_size_t sizes[64];
  int count = limb_ladder(n, sizes);
  limb* t1 = tp;
  limb* t2 = tp + n + 1;
  limb* ptp = t2 + (n + 1) / 2 + 1;
  nx_size_t l = 1;
  for (int i = count - 1; i >= 0; --i) {
    nx_size_t m = sizes[i];
    nxn_sqr(t1, rp, l);
    if (k + 1 != 0) {
      t2[l] = nxn_mul_1(t2, rp, l, k + 1);
    } else {  // k = B - 1: (k + 1) * r = B * r
      t2[0] = 0;
      nxn_copyi(t2 + 1, rp, l);
    }
    nxn_powlo(rp, t1, &e, 1, m, ptp);
    nxn_mullo_n(t1, yp, rp, m);
    // t1 = (k + 1)*r - t1 mod B^m: the low l + 1 = floor((m + 3)/2) limbs by
    // subtraction, the rest negated (one's complement after a borrow).
    nx_size_t lo = l + 1;
    limb bw = nxn_sub_n(t1, t2, t1, lo);
    if (m > lo) {
      if (bw)
        nxn_com(t1 + lo, t1 + lo, m - lo);
      else
        nxn_neg(t1 + lo, t1 + lo, m - lo);
    }
    nxn_pi1_bdiv_q_1(rp, t1, m, k, kinv, 0);
    l = m;
  }
}
