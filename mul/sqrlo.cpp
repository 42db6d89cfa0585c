// Low half of a square, {up, n}^2 mod B^n.
//
// With U = U0 + B^l U1 (U1 of h limbs, h <= l), the low n limbs of U^2 are
// those of U0^2 + 2 B^l (U1 U0 mod B^h): one full square of l limbs and one
// low product of h limbs, doubled as it is added.
#include "mul/mul.hpp"

using namespace orvek;

namespace {

// Size of the high part for the split of an n-limb low square.
nx_size_t sqrlo_high_size(nx_size_t n) {
  if (n < 36 * toom2_sqr_cutoff() / 25) return n / 2;
  if (n < 36 * toom3_sqr_cutoff() / 25) return 11 * n / 36;
  if (n <= 515) return 9 * n / 40;
  return n / 10;
}

}  // namespace

// {rp, n} = {up, n}^2 mod B^n; n >= 1; rp does not overlap up.
void nxn_sqrlo(nx_ptr rp, nx_srcptr up, nx_size_t n) {
  if (n < 2 * toom22_mul_cutoff()) return nxn_sqrlo_basecase(rp, up, n);
  Scratch tmp;
  limb* tp = ORVEK_TMP_LIMBS(tmp, 2 * n);
  if (n >= 4000) {
    // The full square by the transform costs less than splitting.
    nxn_nussbaumer_mul(tp, up, n, up, n);
    return nxn_copyi(rp, tp, n);
  }
  const nx_size_t h = sqrlo_high_size(n);
  const nx_size_t l = n - h;
  nxn_sqr(tp, up, l);  // U0^2, 2l limbs
  nxn_copyi(rp, tp, l);
  limb* xp = tp + n;  // U1 U0 mod B^h
  if (h < 2 * toom22_mul_cutoff())
    nxn_mullo_basecase(xp, up + l, up, h);
  else
    nxn_mullo_n(xp, up + l, up, h);
  nxn_addlsh1_n(rp + l, tp + l, xp, h);
}
