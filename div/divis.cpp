// Divisibility test, nxn_divisible_p.
//
// D divides A exactly when, with D = 2^t D' (D' odd), A's low t bits
// (beyond the whole zero limbs the two share) are zero and D' divides A.
// The odd part is tested 2-adically: Hensel division of A by an odd D
// leaves R with A + Q D = B^qn (R + cy B^dn), and when A = D X with
// 0 < X < B^qn the quotient is Q = B^qn - X, so R = D exactly. A zero limb
// on top of A when its top limb is not below D's keeps X below B^qn. Any
// other remainder means D does not divide A.
#include "div/div.hpp"

using namespace orvek;

// 1 when D = {dp, dn} divides A = {ap, an}, else 0. dn >= 1, dp[dn - 1] !=
// 0; an >= 0 with ap[an - 1] != 0 when an > 0. Neither is modified.
int nxn_divisible_p(nx_srcptr ap, nx_size_t an, nx_srcptr dp, nx_size_t dn) {
  if (an < dn) return an == 0;

  // Shared zero limbs at the bottom.
  while (dp[0] == 0) {
    if (ap[0] != 0) return 0;
    ++ap, --an;
    ++dp, --dn;
  }
  int t = ctz(dp[0]);
  if (ap[0] & ((limb(1) << t) - 1)) return 0;

  // D >> t fits one limb: one-limb remainder kernels.
  if (dn == 1 || (dn == 2 && dp[1] < (limb(1) << t))) {
    limb d = dn == 1 ? dp[0] : (dp[1] << (64 - t)) | (dp[0] >> t);
    limb odd = dn == 1 ? dp[0] >> t : d;
    if (an < modexact_to_mod_1_cutoff()) return nxn_modexact_1c_odd(ap, an, odd, 0) == 0;
    return nxn_mod_1(ap, an, d) == 0;
  }

  // The odd part of D and A shifted alike, A with room for a zero limb on
  // top and the quotient behind it.
  Scratch tmp;
  limb* a = ORVEK_TMP_LIMBS(tmp, 2 * an + 2 - dn);
  const limb* d = dp;
  if (t != 0) {
    limb* s = ORVEK_TMP_LIMBS(tmp, dn);
    nxn_rshift(s, dp, dn, t);
    d = s;
    nxn_rshift(a, ap, an, t);
  } else {
    nxn_copyi(a, ap, an);
  }
  if (a[an - 1] >= d[dn - 1]) {
    a[an++] = 0;
  } else if (an == dn) {
    return 0;  // 0 < A < D
  }
  nx_size_t qn = an - dn;
  limb* q = a + an;
  limb dinv = 0 - binvert_odd(d[0]);
  const limb* r = a + qn;  // where the remainder lands
  nx_size_t dc = dc_div_min();
  if (dn < dc || qn < dc) {
    nxn_sbpi1_bdiv_qr(q, a, an, d, dn, dinv);
  } else if (dn < divisible_mu_min) {
    nxn_dcpi1_bdiv_qr(q, a, an, d, dn, dinv);
  } else {
    limb* rp = ORVEK_TMP_LIMBS(tmp, dn);
    limb* s = ORVEK_TMP_LIMBS(tmp, nxn_mu_bdiv_qr_itch(an, dn));
    nxn_mu_bdiv_qr(q, rp, a, an, d, dn, s);
    r = rp;
  }
  return nxn_cmp(r, d, dn) == 0;
}
