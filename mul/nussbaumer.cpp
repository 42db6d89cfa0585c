// Full products of the transform range through the wrap-around product: a
// residue modulo B^m - 1 with m >= an + bn is the product itself, and the
// internal form writes only its an + bn limbs.
#include "mul/fft.hpp"

using namespace orvek;

// {pp, an + bn} = {ap, an} * {bp, bn}, an >= bn >= 1; a square when ap == bp
// and an == bn. pp overlaps neither operand.
void nxn_nussbaumer_mul(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn) {
  Scratch tmp;
  if (ap == bp && an == bn) {
    nx_size_t m = nxn_sqrmod_bnm1_next_size(2 * an);
    limb* tp = ORVEK_TMP_LIMBS(tmp, sqrmod_bnm1_itch(m, an));
    return mulmod_bnm1_unwrapped(pp, m, ap, an, ap, an, tp, true);
  }
  nx_size_t m = nxn_mulmod_bnm1_next_size(an + bn);
  limb* tp = ORVEK_TMP_LIMBS(tmp, mulmod_bnm1_itch(m, an, bn));
  mulmod_bnm1_unwrapped(pp, m, ap, an, bp, bn, tp, false);
}
