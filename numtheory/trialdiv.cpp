// Trial division by the small odd primes of the grouped tables: one
// remainder of T by each group's product (the four-limb remainder kernel
// with the group's precomputed record), then each prime of the group tested
// against that one-limb remainder r without a division: p divides r exactly
// when r / p is an integer, that is when r * (1/p mod B), which is then the
// quotient, is at most floor((B - 1) / p).
#include "numtheory/roots.hpp"

using namespace orvek;

nx_limb_t nxn_trialdiv(nx_srcptr tp, nx_size_t tn, nx_size_t nprimes, int* where) {
  for (int i = *where; i < ONX_PRIMES_PTAB_ENTRIES && nprimes > 0; ++i) {
    const onx_primes_ptab_t& g = onx_primes_ptab[i];
    limb r = nxn_mod_1s_4p(tp, tn, g.ppp << g.cps[1], g.cps);
    const onx_primes_dtab_t* d = onx_primes_dtab + g.idx;
    for (unsigned j = 0; j < g.np; ++j) {
      if (r * d[j].binv <= d[j].lim) {
        *where = i;
        return binvert_limb(d[j].binv);
      }
    }
    nprimes -= nx_size_t(g.np);
  }
  return 0;
}
