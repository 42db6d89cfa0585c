// Approximate block quotient: the block loop of the division with
// remainder (mu_div_qr.cpp), stopped after the estimate of the last block,
// whose product and remainder would only serve the remainder.
//
// Every block estimate is at most the true block and at most two units
// short of it, so the last block is short by at most two; adding 3 makes
// the result never smaller than the true quotient. When the quotient is
// much shorter than the divisor only the top qn + 1 divisor limbs (and the
// matching numerator limbs) take part, which can raise the true quotient
// of the truncated operands by up to two units more. So the result is the
// true quotient or above it by at most five units.
#include "div/mu.hpp"

using namespace orvek;

// Approximate Q of N = {np, nn} by D = {dp, dn}: {qp, nn - dn} and the
// returned top limb, never below Q and at most five units above it (when
// that reaches B^qn with a top limb of 1 already, the limbs are all B - 1).
// nn >= dn >= 2, D normalised; N is read only. scratch:
// nxn_mu_divappr_q_itch(nn, dn, 0) limbs.
nx_limb_t nxn_mu_divappr_q(nx_ptr qp, nx_srcptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                           nx_ptr scratch) {
  nx_size_t qn = nn - dn;
  if (qn + 1 < dn) {  // only the top qn + 1 divisor limbs matter
    nx_size_t drop = dn - (qn + 1);
    np += drop;
    nn -= drop;
    dp += drop;
    dn = qn + 1;
  }
  if (qn == 0) return nxn_cmp(np, dp, dn) >= 0;

  nx_size_t in = mu_div_choose_in(qn, dn, 0);
  limb* ip = scratch;
  mu_block_reciprocal(ip, dp, dn, in);
  limb* rp = scratch + in;  // R, over the reciprocal's construction area
  limb* tp = rp + dn;
  limb qh = mu_div_top(rp, np, nn, dp, dn);
  mu_div_blocks(qp, rp, np, nn, dp, dn, ip, in, tp, true);

  // The last block may be short by two units.
  if (nxn_add_1(qp, qp, qn, 3)) {
    if (qh) {
      for (nx_size_t i = 0; i < qn; ++i) qp[i] = limb_max;
    }
    return 1;
  }
  return qh;
}

nx_size_t nxn_mu_divappr_q_itch(nx_size_t nn, nx_size_t dn, int k) {
  nx_size_t qn = nn - dn;
  if (qn + 1 < dn) dn = qn + 1;
  nx_size_t in = mu_div_choose_in(qn, dn, k);
  nx_size_t tn = nxn_mulmod_bnm1_next_size(dn + 1);
  nx_size_t loop = dn + tn + mu_mulmod_itch(tn, dn, in);
  return in + (3 * in + 4 > loop ? 3 * in + 4 : loop);
}
