// Quotient without remainder, nxn_div_q.
//
// When the divisor is much longer than the quotient (dn > qn + 6, qn + 1
// quotient limbs), only the top 2 (qn + 1) + 1 numerator limbs and the top
// qn + 2 divisor limbs matter beyond a unit or so: their approximate
// quotient has one guard limb more than needed, and the left-out limbs can
// move the true quotient by less than a few units of that guard limb. So
// the guard decides: above 4 the approximation, with the guard dropped, is
// the quotient; at 4 or below one product D Q checks it and a decrement
// fixes it.
//
// Otherwise the whole numerator is divided by the quotient-only forms,
// which skip the remainder's low limbs where they can.
#include "div/div.hpp"

using namespace orvek;

namespace {

// The truncated division: dn > qn0 + 6, dn >= 2, qn0 = nn - dn.
void div_q_truncated(limb* qp, const limb* np, nx_size_t nn, const limb* dp, nx_size_t dn,
                     limb* scratch) {
  Scratch tmp;
  nx_size_t qn = nn - dn + 1;  // quotient limbs
  nx_size_t wn = 2 * qn + 1;   // numerator window
  limb* w = scratch == np ? ORVEK_TMP_LIMBS(tmp, wn + 1) : scratch;
  const limb* d;
  bool carry = false;  // the normalising shift spilled a limb on top
  if (dp[dn - 1] >> 63) {
    nxn_copyi(w, np + nn - wn, wn);
    d = dp + dn - (qn + 1);
  } else {
    int c = clz(dp[dn - 1]);
    limb cy = nxn_lshift(w, np + nn - wn, wn, c);
    w[wn] = cy;
    if (cy != 0) {
      carry = true;
      ++wn;
    }
    limb* t = ORVEK_TMP_LIMBS(tmp, qn + 1);
    nxn_lshift(t, dp + dn - (qn + 1), qn + 1, c);
    t[0] |= dp[dn - qn - 2] >> (64 - c);
    d = t;
  }

  // qn + 1 approximate limbs, the lowest a guard.
  limb* tq = ORVEK_TMP_LIMBS(tmp, qn + 1);
  nx_size_t qn0 = qn - 1;
  limb qh;
  if (qn0 == 0) {
    qh = nxn_divrem_2(tq, 0, w, wn, d);
  } else {
    nx_pi1_inverse_t dinv = pi1_inverse(d, qn + 1);
    if (qn0 < div_q_appr_dc_min) {
      qh = nxn_sbpi1_divappr_q(tq, w, wn, d, qn + 1, dinv.inv);
    } else if (qn0 < div_q_appr_mu_min) {
      qh = nxn_dcpi1_divappr_q(tq, w, wn, d, qn + 1, &dinv);
    } else {
      limb* s = ORVEK_TMP_LIMBS(tmp, nxn_mu_divappr_q_itch(wn, qn + 1, 0));
      qh = nxn_mu_divappr_q(tq, w, wn, d, qn + 1, s);
    }
  }
  if (!carry) {
    tq[qn] = qh;
  } else if (qh != 0) {
    // The approximation reached B^(qn + 1); the quotient is below it.
    for (nx_size_t i = 0; i <= qn; ++i) tq[i] = limb_max;
  }
  nxn_copyi(qp, tq + 1, qn);

  if (tq[0] <= 4) {
    // The dropped guard may hide a unit: check Q D against N.
    limb* pp = ORVEK_TMP_LIMBS(tmp, nn + 1);
    nxn_mul(pp, dp, dn, qp, qn);
    if (pp[nn] != 0 || nxn_cmp(pp, np, nn) > 0) nxn_sub_1(qp, qp, qn, 1);
  }
}

}  // namespace

// Q = floor(N / D) in {qp, nn - dn + 1}; nn >= dn >= 1, dp[dn - 1] != 0.
// scratch holds nn + 1 limbs and may be np, which is then destroyed;
// otherwise N is not modified. qp overlaps nothing.
void nxn_div_q(nx_ptr qp, nx_srcptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
               nx_ptr scratch) {
  nx_size_t qn0 = nn - dn;
  if (dn == 1) {
    nxn_divrem_1(qp, 0, np, nn, dp[0]);
    return;
  }
  if (dn > qn0 + div_q_trunc_margin) return div_q_truncated(qp, np, nn, dp, dn, scratch);

  Scratch tmp;
  limb* n2p = scratch;
  nx_size_t nn2 = nn;
  const limb* d = dp;
  bool normalised = dp[dn - 1] >> 63;
  bool carry = false;
  if (normalised) {
    if (scratch != np) nxn_copyi(n2p, np, nn);
  } else {
    int c = clz(dp[dn - 1]);
    limb cy = nxn_lshift(n2p, np, nn, c);
    n2p[nn] = cy;
    if (cy != 0) {
      carry = true;
      ++nn2;
    }
    limb* t = ORVEK_TMP_LIMBS(tmp, dn);
    nxn_lshift(t, dp, dn, c);
    d = t;
  }

  limb qh;
  if (dn == 2) {
    qh = nxn_divrem_2(qp, 0, n2p, nn2, d);
  } else {
    nx_pi1_inverse_t dinv = pi1_inverse(d, dn);
    if (dn < div_q_sb_max || nn2 - dn < div_q_sb_max) {
      qh = nxn_sbpi1_div_q(qp, n2p, nn2, d, dn, dinv.inv);
    } else if (nn >= mu_div_nn_min && !(200.0 * double(nn) + 3600.0 * double(dn) >
                                        double(nn) * double(dn))) {
      // For a normalised D the numerator is N itself, as given.
      const limb* num = normalised ? np : n2p;
      limb* s = ORVEK_TMP_LIMBS(tmp, nxn_mu_div_q_itch(nn2, dn, 0));
      qh = nxn_mu_div_q(qp, num, nn2, d, dn, s);
    } else {
      qh = nxn_dcpi1_div_q(qp, n2p, nn2, d, dn, &dinv);
    }
  }
  // After a spill the quotient already has all its limbs.
  if (!carry) qp[qn0] = qh;
}
