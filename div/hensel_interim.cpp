// Stand-ins for the wrap-around product and the low power used by the
// Hensel Newton forms (see hensel.hpp): same contracts, plainer methods.

#include "div/hensel.hpp"

namespace orvek::hensel_interim {

void mulmod_bnm1(limb* rp, nx_size_t rn, const limb* ap, nx_size_t an, const limb* bp,
                 nx_size_t bn, limb*) {
  if (an + bn <= rn) {
    nxn_mul(rp, ap, an, bp, bn);
    nxn_zero(rp + an + bn, rn - an - bn);
    return;
  }
  Scratch tmp;
  limb* full = ORVEK_TMP_LIMBS(tmp, an + bn);
  nxn_mul(full, ap, an, bp, bn);
  // B^rn = 1: fold the top an + bn - rn <= rn limbs onto the bottom; the
  // end-around carry cannot carry again.
  limb cy = nxn_add(rp, full, rn, full + rn, an + bn - rn);
  nxn_add_1(rp, rp, rn, cy);
}

nx_size_t mulmod_bnm1_next_size(nx_size_t n) {
  if (n < 16) return n;
  if (n <= 60) return (n + 1) & ~nx_size_t(1);
  if (n <= 120) return (n + 3) & ~nx_size_t(3);
  if (n <= 798) return (n + 7) & ~nx_size_t(7);
  // Twice the transform size for half of n, with the transform length that
  // the products row of the transform table picks.
  static constexpr nx_size_t limits[] = {464, 928, 1920, 3584, 10240, 40960};
  nx_size_t h = (n + 1) / 2;
  int k = 4;
  for (nx_size_t lim : limits)
    if (h >= lim) ++k;
  if (h >= 4 * limits[5]) ++k;
  nx_size_t step = nx_size_t(1) << k;
  return 2 * ((h + step - 1) / step * step);
}

void powlo(limb* rp, const limb* bp, const limb* ep, nx_size_t en, nx_size_t n, limb* tp) {
  nxn_copyi(rp, bp, n);
  int bit = limb_bits - 1 - clz(ep[en - 1]);  // the top bit is rp itself
  for (nx_size_t i = en - 1; i >= 0; --i) {
    for (--bit; bit >= 0; --bit) {
      nxn_sqrlo(tp, rp, n);
      if ((ep[i] >> bit) & 1)
        nxn_mullo_n(rp, tp, bp, n);
      else
        nxn_copyi(rp, tp, n);
    }
    bit = limb_bits;
  }
}

}  // namespace orvek::hensel_interim
