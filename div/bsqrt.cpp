// 2-adic square roots.
//
// An odd Y has a square root modulo 2^bits (bits >= 3) exactly when
// Y = 1 mod 8. The inverse root r = Y^(-1/2) comes from r = 1 by Newton's
// iteration r' = r * (3 - Y*r^2) / 2: with Y*r^2 = 1 + e, 2^q dividing e,
// Y*r'^2 - 1 = e^2 * (e - 3)/4, so q grows to 2q - 2. The bit ladder bits,
// floor((bits + 2)/2), ... is that growth read backwards; each step works
// on floor(b/64) + 1 limbs, one bit more than b survives the halving.

#include "div/hensel.hpp"

using namespace orvek;

// {rp, c} = Y^(-1/2) mod 2^bits, c = floor(bits/64) + 1, bits >= 1, Y odd
// with c limbs readable. Returns 1, or 0 when Y is not 1 mod 8 (1 mod 4 for
// bits = 1), leaving rp[0] = 1. tp holds 2c limbs; rp overlaps nothing.
int nxn_bsqrtinv(nx_ptr rp, nx_srcptr yp, nx_bits_t bits, nx_ptr tp) {
  limb y0 = yp[0];
  rp[0] = 1;
  if (bits == 1) return (y0 & 3) == 1;
  if ((y0 & 7) != 1) return 0;
  if (bits == 2) return 1;

  nx_bits_t order[70];
  int count = 0;
  for (nx_bits_t b = bits; b > 2; b = (b + 2) / 2) order[count++] = b;

  nx_size_t cmax = nx_size_t(bits / limb_bits) + 1;
  nxn_zero(rp + 1, cmax - 1);  // limbs the first steps do not determine
  limb* t = tp;
  limb* u = tp + cmax;
  for (int i = count - 1; i >= 0; --i) {
    nx_size_t c = nx_size_t(order[i] / limb_bits) + 1;
    nxn_sqrlo(t, rp, c);                // r^2
    nxn_mullo_n(u, rp, t, c);           // r^3
    nxn_mul_1(t, rp, c, 3);             // 3r
    nxn_mullo_n(rp, yp, u, c);          // Y*r^3
    nxn_rsh1sub_n(rp, t, rp, c);        // (3r - Y*r^3)/2
  }
  return 1;
}

// {rp, floor(bits/64)} = a square root of A mod 2^bits, A = 1 mod 8 with
// floor(bits/64) + 1 limbs readable; tp holds 3 * (floor(bits/64) + 1)
// limbs: the inverse root, then its scratch.
void nxn_bsqrt(nx_ptr rp, nx_srcptr ap, nx_bits_t bits, nx_ptr tp) {
  nx_size_t n = nx_size_t(bits / limb_bits);
  nxn_bsqrtinv(tp, ap, bits, tp + n + 1);
  if (n > 0) nxn_mullo_n(rp, tp, ap, n);
}
