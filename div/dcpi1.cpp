// Divide-and-conquer division by a normalised divisor.
//
// The core is the 2n-by-n division (dcpi1_div_qr_n). Split D into a high
// part of hi = n - floor(n/2) limbs and a low part of lo limbs. The top hi
// quotient limbs are the quotient of the top 2 hi numerator limbs by D's
// high part, found recursively; that quotient ignores D's low part, so
// q * D_low is then subtracted from the partial remainder. Because D is
// normalised the estimate is at most two units too large, and each unit is
// repaired by adding D back. The lower lo quotient limbs follow the same
// way from the new remainder. The two products are balanced-ish (hi by lo)
// and cost what a product costs, which makes the whole division cost a
// small multiple of one n-limb product.
//
// A numerator longer than 2 dn is divided in blocks of dn quotient limbs
// from the top, each one 2dn-by-dn division of the running remainder with
// the next dn numerator limbs. The first block takes the odd limbs left
// over (between 1 and dn of them) and uses only as many divisor limbs as it
// has quotient limbs before folding in the rest with one product.
//
// The approximate forms drop work at the bottom. dcpi1_divappr_q_n divides
// its lower half only approximately (never below the true quotient), and
// dcpi1_divappr_q develops its quotient as if the numerator had one more
// zero limb at the bottom: the quotient gains a guard limb, which absorbs
// the few units of error and is thrown away, so that the result is the true
// quotient or one more. dcpi1_div_q checks that one unit with a product
// only when the guard limb is 0, the only case where it can be wrong.
#include "div/div.hpp"

using namespace orvek;

namespace {

// {np, 2n} by {dp, n}: n quotient limbs at qp, remainder in {np, n}, top
// quotient limb returned; schoolbook below the divide-and-conquer size.
inline limb div_qr_2n_by_n(limb* qp, limb* np, const limb* dp, nx_size_t n,
                           const nx_pi1_inverse_t* dinv, limb* tp) {
  if (n < dc_div_min()) return nxn_sbpi1_div_qr(qp, np, 2 * n, dp, n, dinv->inv);
  return nxn_dcpi1_div_qr_n(qp, np, dp, n, dinv, tp);
}

// The upper half of the 2n-by-n division: hi = n - lo quotient limbs at
// qp + lo from {np + 2 lo, 2 hi} and D's top hi limbs, then D's low lo limbs
// folded in; the remainder is left in {np + lo, n}. Returns the top
// quotient limb.
limb upper_half(limb* qp, limb* np, const limb* dp, nx_size_t n, nx_size_t lo,
                const nx_pi1_inverse_t* dinv, limb* tp) {
  nx_size_t hi = n - lo;
  limb qh = div_qr_2n_by_n(qp + lo, np + 2 * lo, dp + lo, hi, dinv, tp);
  nxn_mul(tp, qp + lo, hi, dp, lo);
  limb cy = nxn_sub_n(np + lo, np + lo, tp, n);
  if (qh) cy += nxn_sub_n(np + n, np + n, dp, lo);
  while (cy != 0) {  // at most twice
    qh -= nxn_sub_1(qp + lo, qp + lo, hi, 1);
    cy -= nxn_add_n(np + lo, np + lo, dp, n);
  }
  return qh;
}

}  // namespace

// Divides {np, dn + qb} by the normalised {dp, dn}, 0 <= qb <= dn, into qb
// quotient limbs at qp and the returned top limb; remainder in {np, dn}.
limb orvek::div_qr_top_block(limb* qp, limb* np, const limb* dp, nx_size_t dn, nx_size_t qb,
                             const nx_pi1_inverse_t* dinv, limb* tp) {
  if (qb == 0) {
    if (nxn_cmp(np, dp, dn) < 0) return 0;
    nxn_sub_n(np, np, dp, dn);
    return 1;
  }
  // One limb: one schoolbook step with the whole divisor.
  if (qb == 1) return nxn_sbpi1_div_qr(qp, np, dn + 1, dp, dn, dinv->inv);

  // The top 2 qb limbs by the top qb divisor limbs.
  limb* w = np + dn - qb;
  limb qh;
  if (qb == 2)
    qh = nxn_divrem_2(qp, 0, w, 4, dp + dn - 2);
  else
    qh = div_qr_2n_by_n(qp, w, dp + dn - qb, qb, dinv, tp);
  if (qb == dn) return qh;

  // Fold in the low dn - qb divisor limbs: the block's quotient times them,
  // subtracted from the dn-limb window; each borrow costs one add-back.
  nx_size_t lown = dn - qb;
  if (qb >= lown)
    nxn_mul(tp, qp, qb, dp, lown);
  else
    nxn_mul(tp, dp, lown, qp, qb);
  limb cy = nxn_sub_n(np, np, tp, dn);
  if (qh) cy += nxn_sub_n(np + qb, np + qb, dp, lown);
  while (cy != 0) {
    qh -= nxn_sub_1(qp, qp, qb, 1);
    cy -= nxn_add_n(np, np, dp, dn);
  }
  return qh;
}

// {np, 2n} by the normalised {dp, n}, n >= 6: n quotient limbs at qp and the
// returned top limb, remainder in {np, n}; tp holds n limbs.
nx_limb_t nxn_dcpi1_div_qr_n(nx_ptr qp, nx_ptr np, nx_srcptr dp, nx_size_t n,
                             const nx_pi1_inverse_t* dinv, nx_ptr tp) {
  nx_size_t lo = n / 2, hi = n - lo;
  limb qh = upper_half(qp, np, dp, n, lo, dinv, tp);

  // The lower half from the remainder {np + lo, n}.
  limb ql = div_qr_2n_by_n(qp, np + hi, dp + hi, lo, dinv, tp);
  nxn_mul(tp, dp, hi, qp, lo);
  limb cy = nxn_sub_n(np, np, tp, n);
  if (ql) cy += nxn_sub_n(np + lo, np + lo, dp, hi);
  while (cy != 0) {
    nxn_sub_1(qp, qp, lo, 1);
    cy -= nxn_add_n(np, np, dp, n);
  }
  return qh;
}

// {np, nn} by the normalised {dp, dn}, dn >= 6, nn >= dn: nn - dn quotient
// limbs at qp and the returned top limb, remainder in {np, dn}.
nx_limb_t nxn_dcpi1_div_qr(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                           const nx_pi1_inverse_t* dinv) {
  Scratch tmp;
  limb* tp = ORVEK_TMP_LIMBS(tmp, dn);
  nx_size_t qn = nn - dn;
  if (qn <= dn) return div_qr_top_block(qp, np, dp, dn, qn, dinv, tp);

  // Blocks of dn quotient limbs from the top; the first takes the rest.
  nx_size_t qb = (qn - 1) % dn + 1;
  nx_size_t pos = qn - qb;
  limb qh = div_qr_top_block(qp + pos, np + pos, dp, dn, qb, dinv, tp);
  for (pos -= dn; pos >= 0; pos -= dn) nxn_dcpi1_div_qr_n(qp + pos, np + pos, dp, dn, dinv, tp);
  return qh;
}

// Approximate n-limb quotient of {np, 2n} by the normalised {dp, n}, n >= 6:
// the upper half exact, the lower half never below the true one; the result
// never exceeds B^n - 1 beyond the returned top limb. np[0] is not read; tp
// holds n limbs. N is destroyed.
nx_limb_t nxn_dcpi1_divappr_q_n(nx_ptr qp, nx_ptr np, nx_srcptr dp, nx_size_t n,
                                const nx_pi1_inverse_t* dinv, nx_ptr tp) {
  nx_size_t lo = n / 2, hi = n - lo;
  limb qh = upper_half(qp, np, dp, n, lo, dinv, tp);

  limb ql;
  if (n < divappr_q_n_dc_min)
    ql = nxn_sbpi1_divappr_q(qp, np + hi, 2 * lo, dp + hi, lo, dinv->inv);
  else
    ql = nxn_dcpi1_divappr_q_n(qp, np + hi, dp + hi, lo, dinv, tp);
  // The true lower quotient is below B^lo: an overshoot stops there.
  if (ql) {
    for (nx_size_t i = 0; i < lo; ++i) qp[i] = limb_max;
  }
  return qh;
}

// Approximate quotient of {np, nn} by the normalised {dp, dn}, dn >= 6:
// nn - dn limbs at qp and the returned top limb, equal to Q or Q + 1. N is
// destroyed.
nx_limb_t nxn_dcpi1_divappr_q(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                              const nx_pi1_inverse_t* dinv) {
  nx_size_t qn = nn - dn;
  // Too short for a guard limb to pay: the exact quotient.
  if (qn < 2) return nxn_sbpi1_div_qr(qp, np, nn, dp, dn, dinv->inv);

  Scratch tmp;
  // The quotient of N B by D has qn + 1 limbs, the lowest being the guard.
  // The guard numerator limb below np[0] is never read, so the numerator of
  // N B is addressed as np - 1 without being formed.
  if (qn < dn) {
    // The top 2 (qn + 1) limbs of N B by the top qn + 1 limbs of D.
    nx_size_t m = qn + 1;
    limb* w = np + (nn - 2 * m);  // np - 1 when qn = dn - 1
    const limb* d = dp + (dn - m);
    limb* tq = ORVEK_TMP_LIMBS(tmp, m);
    limb qh;
    if (qn < divappr_q_dc_min) {
      qh = nxn_sbpi1_divappr_q(tq, w, 2 * m, d, m, dinv->inv);
    } else {
      limb* tp = ORVEK_TMP_LIMBS(tmp, m);
      qh = nxn_dcpi1_divappr_q_n(tq, w, d, m, dinv, tp);
    }
    nxn_copyi(qp, tq + 1, qn);
    return qh;
  }

  // Blocks from the top as in the exact division, on N B: quotient limb j of
  // N B goes to qp[j - 1], numerator limb k of N B is np[k - 1].
  limb* tp = ORVEK_TMP_LIMBS(tmp, dn);
  limb* qg = qp - 1;
  limb* ng = np - 1;
  nx_size_t qb = qn % dn + 1;
  nx_size_t pos = qn + 1 - qb;
  limb qh = div_qr_top_block(qg + pos, ng + pos, dp, dn, qb, dinv, tp);
  for (pos -= dn; pos > 0; pos -= dn) nxn_dcpi1_div_qr_n(qg + pos, ng + pos, dp, dn, dinv, tp);

  // The last block holds the guard. It is computed one limb up, into
  // qp[0 .. dn - 1], over the lowest limb of the block above (saved), and
  // moved down, which drops the guard.
  limb saved = qp[dn - 1];
  nxn_dcpi1_divappr_q_n(qp, ng, dp, dn, dinv, tp);
  nxn_copyi(qp, qp + 1, dn - 1);
  qp[dn - 1] = saved;
  return qh;
}

// Exact quotient of {np, nn} by the normalised {dp, dn}, dn >= 6: nn - dn
// limbs at qp and the returned top limb. N is not modified.
nx_limb_t nxn_dcpi1_div_q(nx_ptr qp, nx_srcptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                          const nx_pi1_inverse_t* dinv) {
  nx_size_t qn = nn - dn;
  if (qn == 0) return nxn_cmp(np, dp, dn) >= 0;

  Scratch tmp;
  // N B, and its approximate quotient: Q B + (guard), at most one unit high.
  limb* tp = ORVEK_TMP_LIMBS(tmp, nn + 1);
  limb* wp = ORVEK_TMP_LIMBS(tmp, qn + 1);
  tp[0] = 0;
  nxn_copyi(tp + 1, np, nn);
  limb qh = nxn_dcpi1_divappr_q(wp, tp, nn + 1, dp, dn, dinv);

  // A guard limb above 0 survives a one-unit excess: {wp + 1, qn} is Q.
  if (wp[0] != 0) {
    nxn_copyi(qp, wp + 1, qn);
    return qh;
  }
  // Otherwise the candidate may be one too large: compare its product with N.
  if (qn >= dn)
    nxn_mul(tp, wp + 1, qn, dp, dn);
  else
    nxn_mul(tp, dp, dn, wp + 1, qn);
  limb cy = qh ? nxn_add_n(tp + qn, tp + qn, dp, dn) : 0;
  if (cy || nxn_cmp(tp, np, nn) > 0) {
    qh -= nxn_sub_1(qp, wp + 1, qn, 1);
  } else {
    nxn_copyi(qp, wp + 1, qn);
  }
  return qh;
}
