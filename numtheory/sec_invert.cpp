// Side-channel-silent inverse modulo an odd M by a binary extended GCD
// that runs a fixed number of steps, every step doing the same masked work.
//
// The pair (a, b) starts at (A, M) and keeps a == u A, b == v A (mod M).
// One step, with odd = a's low bit:
//   - when a is odd, a = a - b; if that went negative (swap), b takes the
//     old a and a is negated, so that a = |old a - b| and b = min; u, v
//     are swapped alongside and u = u - v (mod M);
//   - a is now even: a = a / 2 and u = u / 2 (mod M), the latter as a shift
//     plus (M + 1) / 2 when the shifted-out bit was set.
// Each step removes at least one bit from a or b, so after as many steps
// as A and M have bits together a = 0 and b = gcd(A, M). Every conditional
// is a mask argument of the linear kernels, never a branch.
#include "frame/frame.hpp"

using namespace orvek;

int nxn_sec_invert(nx_ptr rp, nx_ptr ap, nx_srcptr mp, nx_size_t n, nx_bits_t bits, nx_ptr tp) {
  limb* bp = tp;
  limb* up = tp + n;
  limb* m1h = tp + 2 * n;  // (M + 1) / 2
  limb* t = tp + 3 * n;
  nxn_copyi(bp, mp, n);
  nxn_zero(up, n);
  up[0] = 1;
  nxn_zero(rp, n);  // v
  nxn_rshift(m1h, mp, n, 1);
  nxn_sec_add_1(m1h, m1h, n, 1, t);

  for (nx_bits_t i = 0; i < bits; ++i) {
    limb odd = ap[0] & 1;
    limb swap = nxn_cnd_sub_n(odd, ap, ap, bp, n);
    nxn_cnd_add_n(swap, bp, bp, ap, n);  // b = old a
    nxn_lshift(t, ap, n, 1);
    nxn_cnd_sub_n(swap, ap, ap, t, n);  // a = -a
    nxn_cnd_swap(swap, up, rp, n);
    limb bw = nxn_cnd_sub_n(odd, up, up, rp, n);
    nxn_cnd_add_n(bw, up, up, mp, n);
    nxn_rshift(ap, ap, n, 1);
    limb out = nxn_rshift(up, up, n, 1);
    nxn_cnd_add_n(out, up, up, m1h, n);
  }

  // b = 1 exactly when every limb of b, with its low limb's 1 removed, is 0.
  limb acc = bp[0] ^ 1;
  for (nx_size_t i = 1; i < n; ++i) acc |= bp[i];
  return acc == 0;
}

nx_size_t nxn_sec_invert_itch(nx_size_t n) { return 4 * n; }
