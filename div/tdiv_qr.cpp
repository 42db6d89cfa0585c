// The general division nxn_tdiv_qr, for any divisor (normalised or not), and
// the legacy nxn_divrem on top of it.
//
// One- and two-limb divisors go to their kernels. Longer ones split on the
// quotient's size. When it has at least dn limbs (nn >= 2 dn, counting the
// extra top limb a large top numerator limb needs) the numerator and
// divisor are normalised into copies and divided in full.
//
// A shorter quotient, qn < dn limbs, is decided by far fewer limbs: the top
// 2 qn limbs of N by the top qn limbs of D (both normalised) give a
// quotient that is the true one or one more, and the in = dn - qn low
// divisor limbs are folded in afterwards with one qn-by-in product.
// Before that product, a look-ahead with the next divisor limb catches the
// common case of a too-large quotient cheaply, and when D was shifted one
// limb of the shift is undone so that the product uses D's own limbs. After
// the product, a borrow out of the remainder means the quotient is still
// one too large, which one add-back of D repairs.
#include "div/div.hpp"

using namespace orvek;

namespace {

// The full division: nn + adjust >= 2 dn, dn >= 3. qp[nn - dn] is already 0.
void tdiv_full(limb* qp, limb* rp, const limb* np, nx_size_t nn, const limb* dp, nx_size_t dn,
               bool adjust) {
  Scratch tmp;
  limb* n2p = ORVEK_TMP_LIMBS(tmp, nn + 1);
  const limb* d2p = dp;
  int c = 0;
  if (dp[dn - 1] >> 63) {
    nxn_copyi(n2p, np, nn);
    n2p[nn] = 0;
  } else {
    c = clz(dp[dn - 1]);
    limb* t = ORVEK_TMP_LIMBS(tmp, dn);
    nxn_lshift(t, dp, dn, c);
    d2p = t;
    n2p[nn] = nxn_lshift(n2p, np, nn, c);  // 0 when adjust is 0
  }
  // The top dn limbs of the numerator used are below the divisor: the
  // quotient fits its limbs and the returned top limb is 0.
  nx_size_t nn2 = nn + adjust;
  nx_pi1_inverse_t dinv = pi1_inverse(d2p, dn);
  limb* r2p = n2p;
  if (dn < dc_div_min()) {
    nxn_sbpi1_div_qr(qp, n2p, nn2, d2p, dn, dinv.inv);
  } else if (dn < mu_div_dn_min || nn2 < mu_div_nn_min || mu_div_not_worth(nn2, dn)) {
    nxn_dcpi1_div_qr(qp, n2p, nn2, d2p, dn, &dinv);
  } else {
    limb* scratch = ORVEK_TMP_LIMBS(tmp, nxn_mu_div_qr_itch(nn2, dn, 0));
    nxn_mu_div_qr(qp, rp, n2p, nn2, d2p, dn, scratch);
    r2p = rp;
  }
  if (c != 0)
    nxn_rshift(rp, r2p, dn, c);
  else if (r2p != rp)
    nxn_copyi(rp, r2p, dn);
}

// The short-quotient division: nn + adjust < 2 dn, dn >= 3, qn = nn - dn +
// adjust limbs (fewer than dn). qp[nn - dn] is already 0. rp may equal np.
void tdiv_short(limb* qp, limb* rp, const limb* np, nx_size_t nn, const limb* dp, nx_size_t dn,
                bool adjust) {
  nx_size_t qn = nn - dn + adjust;
  if (qn == 0) {  // N < D
    if (rp != np) nxn_copyi(rp, np, dn);
    return;
  }
  Scratch tmp;
  nx_size_t in = dn - qn;  // low divisor limbs left out of the division
  limb* n2p = ORVEK_TMP_LIMBS(tmp, 2 * qn + 1);
  limb* w;  // the 2 qn-limb window: normalised numerator limbs in ... in + 2 qn - 1
  const limb* d2p;
  int c = 0;
  if (dp[dn - 1] >> 63) {
    d2p = dp + in;
    nxn_copyi(n2p, np + nn - 2 * qn, 2 * qn);
    n2p[2 * qn] = 0;
    w = n2p + adjust;
  } else {
    c = clz(dp[dn - 1]);
    limb* t = ORVEK_TMP_LIMBS(tmp, qn);
    nxn_lshift(t, dp + in, qn, c);
    t[0] |= dp[in - 1] >> (64 - c);
    d2p = t;
    limb cy = nxn_lshift(n2p, np + nn - 2 * qn, 2 * qn, c);
    if (adjust) {
      n2p[2 * qn] = cy;
      w = n2p + 1;
    } else {
      n2p[0] |= np[nn - 2 * qn - 1] >> (64 - c);
      w = n2p;
    }
  }

  // Divide the window by the top qn divisor limbs; the partial remainder
  // replaces the window's low qn limbs.
  if (qn == 1) {
    limb r;
    qp[0] = udiv_hw(r, w[1], w[0], d2p[0]);
    w[0] = r;
  } else if (qn == 2) {
    nxn_divrem_2(qp, 0, w, 4, d2p);
  } else {
    nx_pi1_inverse_t dinv = pi1_inverse(d2p, qn);
    if (qn < dc_div_min()) {
      nxn_sbpi1_div_qr(qp, w, 2 * qn, d2p, qn, dinv.inv);
    } else if (qn < mu_div_short_qn_min) {
      nxn_dcpi1_div_qr(qp, w, 2 * qn, d2p, qn, &dinv);
    } else {
      // Kept clear of N's low limbs, which are still needed.
      limb* r2p = rp == np ? rp + (nn - qn) : rp;
      limb* scratch = ORVEK_TMP_LIMBS(tmp, nxn_mu_div_qr_itch(2 * qn, qn, 0));
      nxn_mu_div_qr(qp, r2p, w, 2 * qn, d2p, qn, scratch);
      nxn_copyi(w, r2p, qn);
    }
  }
  nx_size_t rn = qn;

  // Look-ahead with the next normalised divisor limb x: when the partial
  // remainder's top limb is below the high limb of x q_top, Q is certainly
  // one too large.
  limb x = dp[in - 1] << c;
  if (c != 0 && in >= 2) x |= dp[in - 2] >> (64 - c);
  if (w[qn - 1] < umul_hi(x, qp[qn - 1])) {
    nxn_sub_1(qp, qp, qn, 1);
    limb cy = nxn_add_n(w, w, d2p, qn);
    if (cy) {
      w[qn] = cy;
      rn = qn + 1;
    }
  }

  bool too_large = false;
  if (c != 0) {
    // Undo the shift by one limb: the remainder then holds D's own limbs
    // from dp[in - 1] up, and the product below needs one limb fewer.
    limb mask = limb_max >> c;  // the low 64 - c bits
    limb cy1 = nxn_lshift(w, w, rn, 64 - c);
    w[0] |= np[in - 1] & mask;
    limb cy2 = nxn_submul_1(w, qp, qn, dp[in - 1] & mask);
    if (rn == qn) {
      too_large = cy1 < cy2;
      w[qn] = cy1 - cy2;
      rn = qn + 1;
    } else {
      ORVEK_CHECK_LINE("tdiv_qr", 340, w[qn] >= cy2, "n2p[qn] >= cy2");
      w[qn] -= cy2;
    }
    --in;
  }

  if (in == 0) {
    nxn_copyi(rp, w, rn);
    ORVEK_CHECK_LINE("tdiv_qr", 361, rn == dn, "rn == dn");
  } else {
    // Fold in the low divisor limbs {dp, in} with one product.
    limb* tp = ORVEK_TMP_LIMBS(tmp, dn);
    if (in >= qn)
      nxn_mul(tp, dp, in, qp, qn);
    else
      nxn_mul(tp, qp, qn, dp, in);
    limb cy = nxn_sub_n(w, w, tp + in, qn);
    if (cy && rn > qn) cy = nxn_sub_1(w + qn, w + qn, rn - qn, cy);
    too_large |= cy != 0;
    nxn_copyi(rp + in, w, dn - in);
    cy = nxn_sub_n(rp, np, tp, in);
    if (cy && in < dn) cy = nxn_sub_1(rp + in, rp + in, dn - in, cy);
    too_large |= cy != 0;
  }
  if (too_large) {
    nxn_sub_1(qp, qp, qn, 1);
    nxn_add_n(rp, rp, dp, dn);
  }
}

}  // namespace

// Q = floor(N / D) in {qp, nn - dn + 1} and R = N - Q D in {rp, dn}; qxn must
// be 0; nn >= dn >= 1, dp[dn - 1] != 0, D need not be normalised. rp may be
// np; qp overlaps nothing, and neither output overlaps D.
void nxn_tdiv_qr(nx_ptr qp, nx_ptr rp, nx_size_t qxn, nx_srcptr np, nx_size_t nn, nx_srcptr dp,
                 nx_size_t dn) {
  ORVEK_CHECK_LINE("tdiv_qr", 50, qxn == 0, "qxn == 0");
  switch (dn) {
    case 0:
      onx_divide_by_zero();
    case 1:
      rp[0] = nxn_divrem_1(qp, 0, np, nn, dp[0]);
      return;
    case 2: {
      // A normalised divisor divides a copy of N as it is (nn limbs); the
      // shifted numerator of the other case needs one limb more.
      Scratch tmp;
      bool normalised = dp[1] >> 63;
      limb* n2p = ORVEK_TMP_LIMBS(tmp, normalised ? nn : nn + 1);
      if (normalised) {
        nxn_copyi(n2p, np, nn);
        qp[nn - 2] = nxn_divrem_2(qp, 0, n2p, nn, dp);
        rp[0] = n2p[0];
        rp[1] = n2p[1];
        return;
      }
      int c = clz(dp[1]);
      limb d2[2] = {dp[0] << c, (dp[1] << c) | (dp[0] >> (64 - c))};
      limb cy = nxn_lshift(n2p, np, nn, c);
      n2p[nn] = cy;
      limb top = nxn_divrem_2(qp, 0, n2p, nn + (cy != 0), d2);
      if (cy == 0) qp[nn - 2] = top;
      rp[0] = (n2p[0] >> c) | (n2p[1] << (64 - c));
      rp[1] = n2p[1] >> c;
      return;
    }
    default: {
      qp[nn - dn] = 0;
      bool adjust = np[nn - 1] >= dp[dn - 1];
      if (nn + adjust >= 2 * dn)
        tdiv_full(qp, rp, np, nn, dp, dn, adjust);
      else
        tdiv_short(qp, rp, np, nn, dp, dn, adjust);
    }
  }
}

// Legacy division: Q = floor(N B^qxn / D), its low nn + qxn - dn limbs at qp
// and the top one returned; R replaces np[0 .. dn - 1]. nn >= dn >= 1; a
// two-limb D must be normalised.
nx_limb_t nxn_divrem(nx_ptr qp, nx_size_t qxn, nx_ptr np, nx_size_t nn, nx_srcptr dp,
                     nx_size_t dn) {
  if (dn == 2) return nxn_divrem_2(qp, qxn, np, nn, dp);
  Scratch tmp;
  nx_size_t qn = nn + qxn - dn;  // low quotient limbs
  if (dn == 1) {
    limb* q2p = ORVEK_TMP_LIMBS(tmp, nn + qxn);
    np[0] = nxn_divrem_1(q2p, qxn, np, nn, dp[0]);
    nxn_copyi(qp, q2p, qn);
    return q2p[qn];
  }
  limb* q2p;
  if (qxn > 0) {
    // N B^qxn, with the quotient's room behind it.
    limb* n2p = ORVEK_TMP_LIMBS(tmp, nn + qxn + qn + 1);
    nxn_zero(n2p, qxn);
    nxn_copyi(n2p + qxn, np, nn);
    q2p = n2p + nn + qxn;
    nxn_tdiv_qr(q2p, np, 0, n2p, nn + qxn, dp, dn);
  } else {
    q2p = ORVEK_TMP_LIMBS(tmp, qn + 1);
    nxn_tdiv_qr(q2p, np, 0, np, nn, dp, dn);
  }
  nxn_copyi(qp, q2p, qn);
  return q2p[qn];
}
