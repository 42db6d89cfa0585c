// Generic compositions: kernels built from other slots of the dispatch table,
// used by classes that have no implementation of their own for a slot. They
// call the slots directly, so each runs on whatever the class chose there.
#include "kernels/kernels.hpp"

#include <algorithm>

using namespace orvek;

extern "C" {

// {rp, n + 1} + h B^(n+1) = {rp, n} + {up, n} {vp, 2}: two rows of addmul_1,
// the first one's carry stored at rp[n]. n >= 1; rp overlaps neither up nor vp.
nx_limb_t nxn_addmul_2_fat(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_srcptr vp) {
  rp[n] = nxn_cpuvec.addmul_1(rp, up, n, vp[0]);
  return nxn_cpuvec.addmul_1(rp + 1, up, n, vp[1]);
}

// {rp, un + vn} = {up, un} {vp, vn}, un >= vn >= 1, rp overlapping neither:
// the first two rows by nxn_mul_2, then two rows at a time by addmul_2 and a
// last odd row by addmul_1.
void nxn_mul_basecase_fat(nx_ptr rp, nx_srcptr up, nx_size_t un, nx_srcptr vp, nx_size_t vn) {
  if (vn < 2) {
    rp[un] = nxn_cpuvec.mul_1(rp, up, un, vp[0]);
    return;
  }
  rp[un + 1] = nxn_mul_2(rp, up, un, vp);
  rp += 2;
  vp += 2;
  vn -= 2;
  for (; vn >= 2; rp += 2, vp += 2, vn -= 2) rp[un + 1] = nxn_cpuvec.addmul_2(rp, up, un, vp);
  if (vn == 1) rp[un] = nxn_cpuvec.addmul_1(rp, up, un, vp[0]);
}

// {rp, n} = {up, n} {vp, n} mod B^n, n >= 1, rp overlapping neither. Row i
// covers n - 1 - i limbs with mul_1 or addmul_1; its last product, which
// lands at position n - 1 and matters only mod B, is summed into h with the
// row's carry.
void nxn_mullo_basecase_fat(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  limb h = vp[n - 1] * up[0];
  if (n == 1) {
    rp[0] = h;
    return;
  }
  h += up[n - 1] * vp[0] + nxn_cpuvec.mul_1(rp, up, n - 1, vp[0]);
  for (nx_size_t i = 1; i <= n - 2; ++i)
    h += up[n - 1 - i] * vp[i] + nxn_cpuvec.addmul_1(rp + i, up, n - 1 - i, vp[i]);
  rp[n - 1] = h;
}

// {rp, 2n} = {up, n}^2, n >= 1, rp not overlapping up.
//
// The off-diagonal sum T of u_i u_j B^(i+j), i < j, is formed in a buffer t
// holding positions 1 .. 2n - 2 (t[k] is position k + 1): row 0 by mul_1,
// then rows i and i + 1 together as (u_i + u_(i+1) B) (u_(i+2) ...) B^(2i+2)
// by addmul_2, which leaves out u_i u_(i+1) B^(2i+1); that product is added
// afterwards, when everything it can carry into is written (the partial sum
// of rows 0 .. i + 1 stays below B^(n+i+2)). A last row left over is one
// product, by addmul_1. Then rp gets the squares u_i^2 B^(2i) and 2 T is
// added with addlsh1_n.
//
// The buffer has 2 toom2_sqr_cutoff limbs, enough for every n callers pass
// (n < toom2_sqr_cutoff); larger n get a buffer of their own size.
void nxn_sqr_basecase_fat(nx_ptr rp, nx_srcptr up, nx_size_t n) {
  if (n == 1) {
    umul(rp[1], rp[0], up[0], up[0]);
    return;
  }
  if (n == 2) {
    rp[3] = nxn_mul_2(rp, up, 2, up);
    return;
  }
  Scratch tmp;
  const nx_size_t room = 2 * std::max(n, toom2_sqr_cutoff());
  limb* t = ORVEK_TMP_LIMBS(tmp, room + 2 * n);
  // The products of neighbours u[i] u[i + 1] that the two-row passes leave
  // out are set aside in d and added in one pass at the end: no carry then
  // runs a value-dependent distance, which the silent functions need when
  // they square with this body (processors the class tables do not list).
  limb* d = t + room;
  nxn_zero(d, 2 * n - 2);
  t[n - 1] = nxn_cpuvec.mul_1(t, up + 1, n - 1, up[0]);
  nx_size_t i = 1;
  for (; i + 1 <= n - 2; i += 2) {
    t[n + i] = nxn_cpuvec.addmul_2(t + 2 * i + 1, up + i + 2, n - i - 2, up + i);
    umul(d[2 * i + 1], d[2 * i], up[i], up[i + 1]);
  }
  if (i == n - 2) t[n + i - 1] = nxn_cpuvec.addmul_1(t + 2 * i, up + i + 1, 1, up[i]);
  nxn_cpuvec.add_n(t, t, d, 2 * n - 2);
  for (nx_size_t k = 0; k < n; ++k) umul(rp[2 * k + 1], rp[2 * k], up[k], up[k]);
  rp[2 * n - 1] += nxn_cpuvec.addlsh1_n(rp + 1, rp + 1, t, 2 * n - 2);
}

// Montgomery reduction of the 2n-limb U at up by the n-limb odd M at mp,
// minv = -1/mp[0] mod B: each step q = up[i] minv, and the carry of adding
// q M at position i replaces the limb it zeroed; then rp + c B^n = the upper
// n limbs + the n carries, c returned. U is destroyed.
nx_limb_t nxn_redc_1_fat(nx_ptr rp, nx_ptr up, nx_srcptr mp, nx_size_t n, nx_limb_t minv) {
  for (nx_size_t i = 0; i < n; ++i) {
    limb q = up[i] * minv;
    up[i] = nxn_cpuvec.addmul_1(up + i, mp, n, q);
  }
  return nxn_cpuvec.add_n(rp, up + n, up, n);
}

// The same two limbs at a time with mip = -1/M mod B^2 (one single step
// first when n is odd). addmul_2 writes the second-highest limb of a step
// at up[n] without reading it: that limb's old value is kept aside and put
// back after the step's two carry limbs are moved into the zeroed up[0],
// up[1].
nx_limb_t nxn_redc_2_fat(nx_ptr rp, nx_ptr up, nx_srcptr mp, nx_size_t n, nx_srcptr mip) {
  nx_size_t k = 0;
  if (n & 1) {
    up[0] = nxn_cpuvec.addmul_1(up, mp, n, up[0] * mip[0]);
    ++up;
    k = 1;
  }
  for (; k < n; k += 2) {
    limb hi, lo;
    umul(hi, lo, up[0], mip[0]);
    const limb q[2] = {lo, hi + up[0] * mip[1] + up[1] * mip[0]};
    limb t = up[n];
    up[1] = nxn_cpuvec.addmul_2(up, mp, n, q);
    up[0] = up[n];
    up[n] = t;
    up += 2;
  }
  return nxn_cpuvec.add_n(rp, up, up - n, n);
}

}  // extern "C"
