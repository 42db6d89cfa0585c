// Montgomery reduction by a whole n-limb inverse.
//
// With ip = 1/M mod B^n, q = U ip mod B^n makes q M == U (mod B^n), so
// U - q M is a multiple of B^n and (U - q M) / B^n == U B^-n (mod M). For
// U < M B^n that quotient lies in (-M, M): it is U's upper half minus the
// upper half of q M, plus M when the subtraction borrows.
//
// Only the upper half of q M is wanted, and its lower half is known (U's
// lower half), so the product is taken modulo B^t - 1 for the wrap-around
// size t < 2n: the 2n - t limbs that wrapped onto the bottom are recovered
// by removing the known low limbs from the residue.
#include "div/hensel.hpp"

using namespace orvek;

void nxn_redc_n(nx_ptr rp, nx_srcptr up, nx_srcptr mp, nx_size_t n, nx_srcptr ip) {
  Scratch tmp;
  limb* q = ORVEK_TMP_LIMBS(tmp, n);
  nxn_mullo_n(q, up, ip, n);
  nx_size_t rn = nxn_mulmod_bnm1_next_size(n);
  ORVEK_CHECK_LINE("redc_n", 70, 2 * n > rn, "2 * n > rn");
  limb* P = ORVEK_TMP_LIMBS(tmp, 2 * n + mulmod_bnm1_scratch(rn, n, n));
  nxn_mulmod_bnm1(P, rn, q, n, mp, n, P + 2 * n);
  bdiv_unwrap_product(P, rn, 2 * n - rn, up);  // P = q M, 2n limbs
  limb bw = nxn_sub_n(rp, up + n, P + n, n);
  nxn_cnd_add_n(bw, rp, rp, mp, n);
}
