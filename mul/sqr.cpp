// The square entry point: schoolbook, then the Toom squares by size, then
// the transform product.
#include "mul/mul.hpp"

using namespace orvek;

// {rp, 2n} = {up, n}^2; n >= 1; rp does not overlap up.
void nxn_sqr(nx_ptr rp, nx_srcptr up, nx_size_t n) {
  if (n < toom2_sqr_cutoff()) return nxn_cpuvec.sqr_basecase(rp, up, n);
  if (n < toom3_sqr_cutoff()) {
    // toom3_sqr_cutoff never exceeds 200; this area serves every n below it.
    limb ws[526];
    return nxn_toom2_sqr(rp, up, n, ws);
  }
  Scratch tmp;
  if (n < 400) {
    limb* ws = ORVEK_TMP_LIMBS(tmp, 3 * n + 64);
    return nxn_toom3_sqr(rp, up, n, ws);
  }
  if (n < 450) {
    limb* ws = ORVEK_TMP_LIMBS(tmp, 2 * n + 414);
    return nxn_toom6_sqr(rp, up, n, ws);
  }
  if (n < 3000) {
    limb* ws = ORVEK_TMP_LIMBS(tmp, 15 * n / 8 + 471);
    return nxn_toom8_sqr(rp, up, n, ws);
  }
  return nxn_nussbaumer_mul(rp, up, n, up, n);
}
