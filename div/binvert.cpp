// 2-adic inverse of a limb vector by Newton's iteration.
//
// If R = U^-1 mod B^b, then U*R = 1 + B^b*E and R' = R - R*B^b*E = R*(2 - U*R)
// is the inverse mod B^2b. So from a b-limb inverse the next m <= 2b limbs
// need only E's low m - b limbs: the product {U, m}*{R, b} is formed modulo
// B^t - 1 (t >= m, the next efficient size), whose wrapped-around top limbs
// are recovered from the known low limbs 1, 0, ..., 0, and then one low
// product R*E gives rp[b..m) = -(R*E) mod B^(m-b). The starting inverse of
// fewer than 300 limbs is one Hensel division of the number 1.

#include "div/hensel.hpp"

using namespace orvek;

nx_size_t nxn_binvert_itch(nx_size_t n) {
  nx_size_t t = nxn_mulmod_bnm1_next_size(n);
  return t + mulmod_bnm1_scratch(t, n, (n + 1) / 2);
}

// {rp, n} = {up, n}^-1 mod B^n, U odd, n >= 1; rp overlaps neither up nor
// scratch, which holds nxn_binvert_itch(n) limbs.
void nxn_binvert(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_ptr scratch) {
  // Precision ladder n, ceil(n/2), ... down to the first size <= 598; the
  // base precision is half of that (below 300).
  nx_size_t sizes[64];
  int count = 0;
  nx_size_t b = n;
  if (n >= binvert_newton_min) {
    for (nx_size_t m = n;; m = (m + 1) / 2) {
      sizes[count++] = m;
      if (m <= binvert_ladder_stop) break;
    }
    b = (sizes[count - 1] + 1) / 2;
  }

  // Base: -U^-1 mod B^b as the Hensel quotient of 1, then negated.
  limb* one = scratch;
  one[0] = 1;
  nxn_zero(one + 1, b - 1);
  limb dinv = bdiv_neg_inverse(up[0]);
  if (b < bdiv_q_dc_min)
    nxn_sbpi1_bdiv_q(rp, one, b, up, b, dinv);
  else
    nxn_dcpi1_bdiv_q(rp, one, b, up, b, dinv);
  nxn_neg(rp, rp, b);

  for (int i = count - 1; i >= 0; --i) {
    nx_size_t m = sizes[i];
    nx_size_t t = nxn_mulmod_bnm1_next_size(m);
    limb* P = scratch;
    nxn_mulmod_bnm1(P, t, up, m, rp, b, P + t);
    nx_size_t w = m + b - t;
    if (w > 0) {
      // P = L + H - c*(B^t - 1) with L the exact low t limbs, whose low b >= w
      // limbs are 1, 0, ..., 0, and H the w wrapped limbs: P - 1 is L - 1 + H,
      // or borrows when c = 1 (see bdiv_unwrap_product). Put H on top of L.
      if (nxn_sub_1(P, P, t, 1)) nxn_sub_1(P, P, t, 1);
      nxn_copyi(P + t, P, w);
    }
    // {P + b, m} = E, of which the low m - b limbs are used.
    nxn_mullo_n(rp + b, rp, P + b, m - b);
    nxn_neg(rp + b, rp + b, m - b);
    b = m;
  }
}
