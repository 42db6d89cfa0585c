// Stand-in for the low power used by the Hensel Newton forms (see
// hensel.hpp): same contract, plainer method.

#include "div/hensel.hpp"

namespace orvek::hensel_interim {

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
