// Low half of a product, {up, n} * {vp, n} mod B^n.
//
// Divide and conquer: with U = U0 + B^l U1 and V = V0 + B^l V1 (U1, V1 of h
// limbs, h <= l), the low n limbs are those of
//   U0 V0 + B^l (U1 V0 mod B^h + U0 V1 mod B^h),
// one full product of l limbs and two low products of h limbs. The full
// product is the cheap part per limb, so h shrinks relative to n as the
// products get faster (the steps follow the thresholds); the two low
// products recurse.
#include "mul/mul.hpp"

using namespace orvek;

namespace {

// Size of the high part for the split of an n-limb low product.
nx_size_t mullo_high_size(nx_size_t n) {
  if (n < 36 * toom22_mul_cutoff() / 25) return n / 2;
  if (n < 36 * toom33_mul_cutoff() / 25) return 11 * n / 36;
  if (n <= 386) return 9 * n / 40;
  if (n <= 499) return 7 * n / 39;
  return n / 10;
}

// {xp, h} = {up, h} * {vp, h} mod B^h, with xp also the 2h-limb scratch.
void mullo_part(limb* xp, const limb* up, const limb* vp, nx_size_t h) {
  if (h < 2 * toom22_mul_cutoff()) return nxn_mullo_basecase(xp, up, vp, h);
  return nxn_dc_mullo_n(xp, up, vp, h, xp);
}

}  // namespace

// {rp, n} = {up, n} * {vp, n} mod B^n; tp has 2n limbs; rp may equal tp
// but overlaps neither operand; n >= 1 (one limb has no split).
void nxn_dc_mullo_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n, nx_ptr tp) {
  if (n < 2) return nxn_mullo_basecase(rp, up, vp, n);
  const nx_size_t h = mullo_high_size(n);
  const nx_size_t l = n - h;
  nxn_mul_n(tp, up, vp, l);  // U0 V0, 2l limbs
  if (rp != tp) nxn_copyi(rp, tp, l);
  limb* xp = tp + n;  // h limbs, and 2h of scratch, below tp + 2n
  mullo_part(xp, up + l, vp, h);
  nxn_add_n(rp + l, tp + l, xp, h);
  mullo_part(xp, up, vp + l, h);
  nxn_add_n(rp + l, rp + l, xp, h);
}

// {rp, n} = {up, n} * {vp, n} mod B^n; n >= 1; rp overlaps neither operand.
void nxn_mullo_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  if (n < 2 * toom22_mul_cutoff()) return nxn_mullo_basecase(rp, up, vp, n);
  Scratch tmp;
  limb* tp = ORVEK_TMP_LIMBS(tmp, 2 * n);
  if (n >= 4000) {
    // The full product by the transform costs less than splitting.
    nxn_nussbaumer_mul(tp, up, n, vp, n);
    return nxn_copyi(rp, tp, n);
  }
  nxn_dc_mullo_n(rp, up, vp, n, tp);
}
