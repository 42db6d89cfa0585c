// The multiply kernels that exist once: a vector times two limbs, and the
// sum of two vectors each times a limb below 2^63.
#include "kernels/kernels.hpp"
#include "kernels/portable/mul1.hpp"

using namespace orvek;

extern "C" {

// {rp, n + 1} + h B^(n+1) = {up, n} {vp, 2}, n >= 1; rp overlaps neither
// up nor vp. Returns h. Row 0 by the mul_1 slot, row 1 added one limb up by
// the addmul_1 slot: the two kernels each class runs fastest, where a fused
// loop here would be portable code.
nx_limb_t nxn_mul_2(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_srcptr vp) {
  rp[n] = nxn_cpuvec.mul_1(rp, up, n, vp[0]);
  return nxn_cpuvec.addmul_1(rp + 1, up, n, vp[1]);
}

// {rp, n} + h B^n = {ap, n} u + {bp, n} v, n >= 1, u, v < 2^63, so that
// ap[i] u + bp[i] v + c stays below B^2 with a one-limb carry c. rp may
// equal ap or bp: both limbs of a position are read before it is stored.
nx_limb_t nxn_addaddmul_1msb0(nx_ptr rp, nx_srcptr ap, nx_srcptr bp, nx_size_t n, nx_limb_t u,
                              nx_limb_t v) {
  limb c = 0;
  for (nx_size_t i = 0; i < n; ++i) {
    dlimb t = dlimb(ap[i]) * u + dlimb(bp[i]) * v + c;
    rp[i] = limb(t);
    c = limb(t >> 64);
  }
  return c;
}

}  // extern "C"
