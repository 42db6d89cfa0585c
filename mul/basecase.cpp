// Schoolbook kernels that are not dispatched: the low half of a square, the
// closing step of a schoolbook square, and the middle product.
#include "mul/mul.hpp"

using namespace orvek;

// {rp, n} = {up, n}^2 mod B^n; 1 <= n < 2 * toom22_mul_cutoff; rp does not
// overlap up.
//
// The off-diagonal products u_i u_j (i < j, i + j < n) are summed in S from
// position 1 on, row by row; every row's last product, at position n - 1,
// is only needed mod B and goes into the single limb t. The diagonal squares
// are written to rp and twice S added above its lowest limb.
void nxn_sqrlo_basecase(nx_ptr rp, nx_srcptr up, nx_size_t n) {
  const limb u0 = up[0];
  if (n == 1) {
    rp[0] = u0 * u0;
    return;
  }
  if (n == 2) {
    limb hi, lo;
    umul(hi, lo, u0, u0);
    rp[0] = lo;
    rp[1] = hi + 2 * u0 * up[1];
    return;
  }
  Scratch tmp;
  const nx_size_t sn = 2 * toom22_mul_cutoff() - 1;
  limb* s = ORVEK_TMP_LIMBS(tmp, sn > 1 ? sn : 1);
  limb t = nxn_mul_1(s, up + 1, n - 2, u0) + u0 * up[n - 1];
  for (nx_size_t i = 1; 2 * i + 1 < n - 1; ++i)
    t += nxn_addmul_1(s + 2 * i, up + i + 1, n - 2 - 2 * i, up[i]) + up[i] * up[n - 1 - i];
  if ((n - 1) & 1) {
    const nx_size_t k = (n - 2) / 2;
    t += up[k] * up[k + 1];
  }
  s[n - 2] = t;
  for (nx_size_t k = 0; k < n / 2; ++k) umul(rp[2 * k + 1], rp[2 * k], up[k], up[k]);
  if (n & 1) rp[n - 1] = up[(n - 1) / 2] * up[(n - 1) / 2];
  nxn_addlsh1_n(rp + 1, rp + 1, s, n - 1);
}

// {rp, 2n} = sum of up[i]^2 B^(2i) + 2 {tp, 2n - 2} B; n >= 1; rp overlaps
// neither tp nor up.
void nxn_sqr_diag_addlsh1(nx_ptr rp, nx_srcptr tp, nx_srcptr up, nx_size_t n) {
  for (nx_size_t i = 0; i < n; ++i) umul(rp[2 * i + 1], rp[2 * i], up[i], up[i]);
  if (n > 1) rp[2 * n - 1] += nxn_addlsh1_n(rp + 1, rp + 1, tp, 2 * n - 2);
}

// Middle product of {ap, an} and {bp, bn}, an >= bn >= 1: with rn = an - bn + 1,
// {rp, rn + 2} = sum over i < bn of bp[i] * {ap + bn - 1 - i, rn}. rp overlaps
// neither operand.
void nxn_mulmid_basecase(nx_ptr rp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn) {
  const nx_size_t rn = an - bn + 1;
  ap += bn - 1;
  limb c0 = nxn_mul_1(rp, ap, rn, bp[0]), c1 = 0;  // {c0, c1}: the carries of the rows
  for (nx_size_t i = 1; i < bn; ++i) {
    limb cy = nxn_addmul_1(rp, --ap, rn, bp[i]);
    c0 += cy;
    c1 += c0 < cy;
  }
  rp[rn] = c0;
  rp[rn + 1] = c1;
}
