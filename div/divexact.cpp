// Exact division of limb vectors by the Hensel quotient: when D divides N,
// N/D is the negation of the 2-adic quotient -N/D mod B^qn, so only the low
// qn = nn - dn + 1 limbs of N and the low min(qn, dn) limbs of D are read.
// Powers of two in D are removed first, whole zero limbs by moving both
// operands, the remaining bits by shifting copies of their low limbs.

#include "div/hensel.hpp"

using namespace orvek;

// {qp, nn - dn + 1} = N / D, D dividing N exactly, nn >= dn >= 1,
// dp[dn - 1] != 0. qp overlaps neither operand.
void nxn_divexact(nx_ptr qp, nx_srcptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn) {
  while (dp[0] == 0) {
    ++dp;
    ++np;
    --nn;
    --dn;
  }
  if (dn == 1) {
    nxn_divexact_1(qp, np, nn, dp[0]);
    return;
  }

  nx_size_t qn = nn - dn + 1;  // nn >= qn + 1 as dn >= 2
  nx_size_t dq = qn < dn ? qn : dn;
  Scratch tmp;
  if ((dp[0] & 1) == 0) {
    int s = ctz(dp[0]);
    // One limb more than is used, so that the used limbs are whole.
    nx_size_t dl = qn + 1 < dn ? qn + 1 : dn;
    limb* td = ORVEK_TMP_LIMBS(tmp, dl);
    nxn_rshift(td, dp, dl, s);
    limb* tn = ORVEK_TMP_LIMBS(tmp, qn + 1);
    nxn_rshift(tn, np, qn + 1, s);
    dp = td;
    np = tn;
  }
  limb* tp = ORVEK_TMP_LIMBS(tmp, nxn_bdiv_q_itch(qn, dq));
  nxn_bdiv_q(qp, np, qn, dp, dq, tp);
  nxn_neg(qp, qp, qn);
}
