// Schoolbook division by a normalised divisor of three or more limbs, one
// quotient limb per step from the top, each found with the 3/2 step on the
// top three limbs of the running remainder and the top two divisor limbs.
//
// The 3/2 step gives the quotient of (n2 n1 n0) by (d1 d0) exactly. The
// true quotient limb of the whole window can only be smaller, by one at
// most: the rest of the divisor, multiplied by q, is subtracted from the
// window below (r1 r0) and a borrow out of r1 means q was one too large,
// which one add-back of the divisor repairs. The 3/2 step needs (n2 n1)
// below (d1 d0); when they are equal the quotient limb is B - 1 and the
// subtraction is done directly.
//
// The approximate quotient (sbpi1_divappr_q) saves work at the low end.
// Only the top qn + 1 divisor limbs D' can affect the quotient beyond a few
// units, so the rest is dropped from the start. The last qn' = |D'| - 1
// quotient limbs are produced with a divisor that loses its lowest limb at
// every step: the window of each step ends at the same place, two limbs
// below the top of D'. A quotient limb computed that way is never too small,
// since the dropped products would only have made the window smaller. As
// long as the windows stay exact (the flag `exact`), a forced B - 1 limb
// whose subtraction goes negative is corrected to B - 2; once a forced step
// leaves more than the window can hold, every later limb is B - 1 and the
// flag is cleared.
//
// The exact quotient-only form (sbpi1_div_q) then accounts for what was
// left out: the products of the tail limbs with the divisor limbs they
// dropped, and of the whole quotient with the limbs below D'. They sum to
// less than dn units of the top remainder limb n1, so the work is needed
// only when n1 < dn, and then the quotient is at most one too large.
#include "div/div.hpp"

using namespace orvek;

namespace {

// One full schoolbook step at window w = {w, dn} with the running top limb
// n1 above it: returns the quotient limb and leaves the remainder in
// {w, dn - 1} and n1 (the new top, which stays out of memory). D = {dp, dn},
// dn >= 3, (d1, d0) its top two limbs.
inline limb sb_step(limb* w, limb& n1, const limb* dp, nx_size_t dn, limb d1, limb d0,
                    limb inv) {
  if (__builtin_expect(n1 == d1 && w[dn - 1] == d0, 0)) {
    nxn_submul_1(w, dp, dn, limb_max);
    n1 = w[dn - 1];
    return limb_max;
  }
  limb r1, r0;
  limb q = div_3by2(r1, r0, n1, w[dn - 1], w[dn - 2], d1, d0, inv);
  limb cy = nxn_submul_1(w, dp, dn - 2, q);
  limb b0 = r0 < cy;
  r0 -= cy;
  limb b1 = r1 < b0;
  r1 -= b0;
  w[dn - 2] = r0;
  if (__builtin_expect(b1, 0)) {
    r1 += d1 + nxn_add_n(w, w, dp, dn - 1);
    --q;
  }
  n1 = r1;
  return q;
}

// A tail step of the approximate quotient at window {w, m}, m >= 2, with
// divisor {dk, m} (the top m limbs of D') and the running top limb n1.
inline limb tail_step(limb* w, limb& n1, const limb* dk, nx_size_t m, limb d1, limb d0, limb inv,
                      bool& exact) {
  if (!exact || n1 >= d1) {
    // The quotient limb is forced: B - 1, or B - 2 when that overshoots.
    limb q = limb_max;
    limb cy = nxn_submul_1(w, dk, m, q);
    if (n1 != cy) {
      if (exact && n1 < cy) {
        --q;
        nxn_add_n(w, w, dk, m);
      } else {
        exact = false;
      }
    }
    n1 = w[m - 1];
    return q;
  }
  if (m == 2) {
    limb r1, r0;
    limb q = div_3by2(r1, r0, n1, w[1], w[0], d1, d0, inv);
    w[0] = r0;
    w[1] = r1;
    n1 = r1;
    return q;
  }
  return sb_step(w, n1, dk, m, d1, d0, inv);
}

// Compares the top dn limbs of {np, nn} with D and subtracts D when they are
// not below it; returns the top quotient limb this gives.
inline limb sb_top(limb* np, nx_size_t nn, const limb* dp, nx_size_t dn) {
  limb* top = np + nn - dn;
  if (nxn_cmp(top, dp, dn) < 0) return 0;
  nxn_sub_n(top, top, dp, dn);
  return 1;
}

// The state the approximate quotient leaves for the exact one.
struct ApprState {
  limb qh;        // top quotient limb
  limb n1;        // top remainder limb, at np'[dn2 - 1]
  bool exact;     // the windows stayed exact
  nx_size_t dn2;  // limbs of D' = the top dn2 limbs of D
};

// The approximate quotient of {np, nn} by {dp, dn}, qn = nn - dn >= 1: the
// divisor is cut to its top dn2 = min(dn, qn + 1) limbs and the numerator by
// as many limbs at the bottom, so that np' = np + (dn - dn2) holds qn + dn2
// limbs.
ApprState divappr_body(limb* qp, limb* np, nx_size_t nn, const limb* dp, nx_size_t dn,
                       limb inv) {
  nx_size_t qn = nn - dn;
  nx_size_t dn2 = dn < qn + 1 ? dn : qn + 1;
  np += dn - dn2;
  dp += dn - dn2;
  nn = qn + dn2;

  ApprState st;
  st.dn2 = dn2;
  st.qh = sb_top(np, nn, dp, dn2);
  limb d1 = dp[dn2 - 1], d0 = dp[dn2 - 2];
  limb n1 = np[nn - 1];

  // Quotient limbs qn - 1 ... dn2 - 1 with the whole of D'.
  for (nx_size_t i = qn - 1; i >= dn2 - 1; --i) qp[i] = sb_step(np + i, n1, dp, dn2, d1, d0, inv);

  // Quotient limbs dn2 - 2 ... 0: limb k uses the top k + 2 limbs of D',
  // and every window starts at np'[dn2 - 2].
  bool exact = true;
  limb* w = np + dn2 - 2;
  for (nx_size_t k = dn2 - 2; k >= 0; --k)
    qp[k] = tail_step(w, n1, dp + dn2 - 2 - k, k + 2, d1, d0, inv, exact);

  st.n1 = n1;
  st.exact = exact;
  return st;
}

// Propagates a borrow cy from position `from` of the remainder up to the
// limb below its top (position top - 1), then into the top limb n1 (kept
// out of memory). Returns true when the remainder goes negative.
inline bool take_borrow(limb* np, nx_size_t from, nx_size_t top, limb cy, limb& n1) {
  if (cy != 0 && from < top) cy = nxn_sub_1(np + from, np + from, top - from, cy);
  if (cy == 0) return false;
  if (n1 == 0) return true;
  --n1;
  return false;
}

}  // namespace

// {np, nn} / {dp, dn}, D normalised, dn >= 3, nn >= dn: quotient limbs
// {qp, nn - dn} and the returned top limb; the remainder replaces
// np[0 .. dn - 1]. qp overlaps nothing.
nx_limb_t nxn_sbpi1_div_qr(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                           nx_limb_t dinv) {
  limb qh = sb_top(np, nn, dp, dn);
  limb d1 = dp[dn - 1], d0 = dp[dn - 2];
  limb n1 = np[nn - 1];
  for (nx_size_t i = nn - dn - 1; i >= 0; --i) qp[i] = sb_step(np + i, n1, dp, dn, d1, d0, dinv);
  np[dn - 1] = n1;
  return qh;
}

// Approximate quotient of {np, nn} by {dp, dn} (D normalised, dn >= 3):
// equal to Q or above it by a few units of its lowest limb, never below.
// nn - dn limbs at qp, the top limb returned; N is destroyed.
nx_limb_t nxn_sbpi1_divappr_q(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                              nx_limb_t dinv) {
  if (nn == dn) return sb_top(np, nn, dp, dn);
  ApprState st = divappr_body(qp, np, nn, dp, dn, dinv);
  limb* np2 = np + (dn - st.dn2);  // the numerator the body worked on
  ORVEK_CHECK_LINE("sbpi1_divappr_q", 195, np2[st.dn2 - 1] == st.n1, "np[1] == n1");
  return st.qh;
}

// Exact quotient of {np, nn} by {dp, dn} (D normalised, dn >= 3) without the
// whole remainder: nn - dn limbs at qp, the top limb returned; N is
// destroyed.
nx_limb_t nxn_sbpi1_div_q(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                          nx_limb_t dinv) {
  if (nn == dn) return sb_top(np, nn, dp, dn);
  nx_size_t qn = nn - dn;
  ApprState st = divappr_body(qp, np, nn, dp, dn, dinv);
  nx_size_t dn2 = st.dn2, lown = dn - dn2;
  limb* np2 = np + lown;
  const limb* dp2 = dp + lown;
  limb n1 = st.n1;
  ORVEK_CHECK_LINE("sbpi1_div_q", 197, np2[dn2 - 1] == n1, "np[1] == n1");
  // The remainder is now n1 B^(dn - 1) + {np, dn - 1} less the terms left
  // out, which sum to less than dn B^(dn - 1).
  if (!st.exact || n1 >= limb(dn)) return st.qh;

  // Tail limb i dropped the low dn2 - 2 - i limbs of D'; all these products
  // end just below the two-limb remainder at np2[dn2 - 2].
  for (nx_size_t i = dn2 - 3; i >= 0; --i) {
    limb cy = nxn_submul_1(np2 + i, dp2, dn2 - 2 - i, qp[i]);
    if (take_borrow(np2, dn2 - 2, dn2 - 1, cy, n1)) {
      cy = nxn_sub_1(qp, qp, qn, 1);
      ORVEK_CHECK_LINE("sbpi1_div_q", 248, cy == 0, "cy == 0");
      return st.qh;
    }
  }

  if (lown > 0) {
    // The divisor limbs below D', against the whole quotient.
    bool negative = false;
    if (st.qh) negative = take_borrow(np, qn + lown, dn - 1, nxn_sub_n(np + qn, np + qn, dp, lown), n1);
    for (nx_size_t l = lown - 1; l >= 0 && !negative; --l)
      negative = take_borrow(np, l + qn, dn - 1, nxn_submul_1(np + l, qp, qn, dp[l]), n1);
    if (negative) return st.qh - nxn_sub_1(qp, qp, qn, 1);
  }
  return st.qh;
}

