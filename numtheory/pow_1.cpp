// Powers of a limb vector by left-to-right binary powering. Each step
// writes a fresh buffer (a square, and at a 1 bit a product by the base),
// and the two buffers alternate; the base's copy goes to the buffer chosen
// by the parity of the number of writes, so that the last one lands in rp
// without a final copy.
#include "numtheory/roots.hpp"

#include <utility>

using namespace orvek;

nx_size_t nxn_pow_1(nx_ptr rp, nx_srcptr bp, nx_size_t bn, nx_limb_t e, nx_ptr tp) {
  if (e == 0) {
    rp[0] = 1;
    return 1;
  }
  if (e == 1) {
    nxn_copyi(rp, bp, bn);
    return bn;
  }
  int top = 63 - clz(e);
  int writes = top + popcount(e) - 1;
  limb* cur = (writes & 1) ? tp : rp;
  limb* other = (writes & 1) ? rp : tp;
  nxn_copyi(cur, bp, bn);
  nx_size_t n = bn;
  for (int i = top - 1; i >= 0; --i) {
    nxn_sqr(other, cur, n);
    n = 2 * n - (other[2 * n - 1] == 0);
    std::swap(cur, other);
    if ((e >> i) & 1) {
      if (bn == 1) {
        limb c = nxn_mul_1(other, cur, n, bp[0]);
        other[n] = c;
        n += c != 0;
      } else {
        nxn_mul(other, cur, n, bp, bn);
        n = n + bn - (other[n + bn - 1] == 0);
      }
      std::swap(cur, other);
    }
  }
  return n;
}
