// Exact block quotient from the approximate one.
//
// The approximate quotient is computed with one extra low limb (the guard):
// of N B when the quotient is at least as long as the divisor, of the top
// 2 qn + 2 numerator limbs by the top qn + 1 divisor limbs otherwise. It is
// at most a few guard units above the true quotient (times B), so when the
// guard limb is large enough, dropping it gives the quotient; otherwise one
// product Q D compared with N decides whether it is one too large.
#include "div/mu.hpp"

using namespace orvek;

namespace {

// qp = {tq + 1, qn} (with the top limb *qh), decremented when D times it
// exceeds N = {np, nn}. pp holds nn limbs for the product.
void mu_div_q_check(limb* qp, limb& qh, const limb* tq, nx_size_t qn, const limb* np,
                    nx_size_t nn, const limb* dp, nx_size_t dn, limb* pp) {
  if (qn >= dn)
    nxn_mul(pp, tq + 1, qn, dp, dn);
  else
    nxn_mul(pp, dp, dn, tq + 1, qn);
  limb cy = qh ? nxn_add_n(pp + qn, pp + qn, dp, dn) : 0;
  if (cy != 0 || nxn_cmp(pp, np, nn) > 0)
    qh -= nxn_sub_1(qp, tq + 1, qn, 1);
  else
    nxn_copyi(qp, tq + 1, qn);
}

}  // namespace

// Q = {qp, nn - dn} plus the returned top limb. nn > dn >= 2, D normalised;
// N is read only; qp overlaps nothing. scratch: nxn_mu_div_q_itch(nn, dn, 0)
// limbs; the copy of N and the check product take temporary space.
nx_limb_t nxn_mu_div_q(nx_ptr qp, nx_srcptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                       nx_ptr scratch) {
  Scratch tmp;
  nx_size_t qn = nn - dn;
  limb* tq = ORVEK_TMP_LIMBS(tmp, qn + 1);  // guard limb, then qn limbs
  limb qh;
  if (qn < dn) {
    // The top 2 qn + 2 limbs of N; when N has only 2 qn + 1 the window
    // starts one limb below it, a limb the approximate quotient never reads,
    // so a copy with a zero limb there stands in.
    const limb* w;
    if (dn == qn + 1) {
      limb* c = ORVEK_TMP_LIMBS(tmp, nn + 1);
      c[0] = 0;
      nxn_copyi(c + 1, np, nn);
      w = c;
    } else {
      w = np + nn - (2 * qn + 2);
    }
    qh = nxn_mu_divappr_q(tq, w, 2 * qn + 2, dp + dn - (qn + 1), qn + 1, scratch);
    if (tq[0] >= 7) {
      nxn_copyi(qp, tq + 1, qn);
    } else {
      limb* pp = ORVEK_TMP_LIMBS(tmp, nn);
      mu_div_q_check(qp, qh, tq, qn, np, nn, dp, dn, pp);
    }
  } else {
    // N B, its top dn limbs reduced below D.
    limb* n2 = ORVEK_TMP_LIMBS(tmp, nn + 1);
    n2[0] = 0;
    nxn_copyi(n2 + 1, np, nn);
    limb* top = n2 + qn + 1;
    qh = nxn_cmp(top, dp, dn) >= 0;
    if (qh) nxn_sub_n(top, top, dp, dn);
    if (nxn_mu_divappr_q(tq, n2, nn + 1, dp, dn, scratch) != 0) {
      // The approximation reached B^(qn + 1); the quotient is below it.
      for (nx_size_t i = 0; i <= qn; ++i) tq[i] = limb_max;
    }
    if (tq[0] >= 5)
      nxn_copyi(qp, tq + 1, qn);
    else
      mu_div_q_check(qp, qh, tq, qn, np, nn, dp, dn, n2);
  }
  return qh;
}

nx_size_t nxn_mu_div_q_itch(nx_size_t nn, nx_size_t dn, int k) {
  nx_size_t qn = nn - dn;
  if (qn < dn) return nxn_mu_divappr_q_itch(2 * qn + 2, qn + 1, k);
  return nxn_mu_divappr_q_itch(nn + 1, dn, k);
}
