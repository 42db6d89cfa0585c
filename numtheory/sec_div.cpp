// Side-channel-silent division: quotient and remainder, or remainder
// alone, of N = {np, nn} by D = {dp, dn}, dp[dn - 1] != 0, with the same
// instructions and memory accesses for every N of the given sizes.
//
// Quotient limbs without a correction loop. The usual schoolbook step
// estimates a quotient limb that may be up to two too large and fixes it
// with a data-dependent loop. Here the inverse v is that of d1 + 1 (or of
// d1 when d1 = B - 1), an underestimate of 1/d1, so estimates never exceed
// the truth; and each quotient limb is found in two half-limb steps, so the
// shortfall of each estimate is small enough to be absorbed by the next:
//
//   - with h the running top limb above the (dn + 1)-limb window, the top
//     64 bits of (h, next limb) taken 32 bits down, x, give q1 = x + hi(x v),
//     and q1 D 2^32 is taken from the window;
//   - the window's new top limb h gives q0 = h + hi(h v), and q0 D is taken
//     from the dn low limbs of the window, the borrow out of h.
//
// The estimates q1 (high halves, shifted by 32) and q0 (low halves) are
// kept in two arrays and added at the end. What remains after the last
// step is below 4D or so: one masked subtraction of D for a nonzero h and
// two rounds of "subtract D, add it back under the borrow" bring it below
// D, each adding its unit to the lowest quotient limb.
//
// An unnormalised D is shifted up by its leading zero count (a property of
// the divisor, which may steer shifts) and N with it, one limb longer; the
// remainder is shifted back at the end.
#include "frame/frame.hpp"

using namespace orvek;

namespace {

constexpr int half_bits = limb_bits / 2;

// The inverse the quotient estimates use for a normalised top limb d1.
inline limb sec_dinv(limb d1) { return nxn_invert_limb(d1 == limb_max ? d1 : d1 + 1); }

// 1 when x != 0, else 0, without a comparison.
inline limb nonzero(limb x) { return (x | (0 - x)) >> (limb_bits - 1); }

// The shared body. D normalised, nn > dn. tp holds dn + 1 limbs, plus
// 2 (nn - dn) when qp is not null (the two quotient arrays). Remainder in
// {np, dn}; with qp, nn - dn quotient limbs at qp and the top one returned.
// qp may be np + dn.
limb pi1_body(limb* qp, limb* np, nx_size_t nn, const limb* dp, nx_size_t dn, limb dinv,
              limb* tp) {
  limb* ds = tp;  // D 2^32, dn + 1 limbs
  ds[dn] = nxn_lshift(ds, dp, dn, half_bits);
  nx_size_t qn = nn - dn;
  limb* qlo = qp != nullptr ? tp + dn + 1 : nullptr;
  limb* qhi = qp != nullptr ? qlo + qn : nullptr;

  limb h = 0;
  for (nx_size_t i = qn; i-- > 0;) {
    limb* w = np + i;  // the window {w, dn + 1}, h above it
    limb x = (h << half_bits) | (w[dn] >> half_bits);
    limb q1 = x + umul_hi(x, dinv);
    nxn_submul_1(w, ds, dn + 1, q1);
    h = w[dn];
    limb q0 = h + umul_hi(h, dinv);
    h -= nxn_submul_1(w, dp, dn, q0);
    if (qp != nullptr) {
      qhi[i] = q1;
      qlo[i] = q0;
    }
  }

  // Bring the remainder below D.
  limb c = nonzero(h);
  nxn_cnd_sub_n(c, np, np, dp, dn);
  limb units = c;
  for (int round = 0; round < 2; ++round) {
    limb bw = nxn_sub_n(np, np, dp, dn);
    units += 1 - bw;
    nxn_cnd_add_n(bw, np, np, dp, dn);
  }
  if (qp == nullptr) return 0;
  qlo[0] += units;  // the low halves are far from overflowing a limb
  limb qh = nxn_lshift(qp, qhi, qn, half_bits);
  qh += nxn_add_n(qp, qp, qlo, qn);
  return qh;
}

// nn == dn: at most one subtraction; returns the quotient (0 or 1).
limb pi1_equal(limb* np, const limb* dp, nx_size_t n) {
  limb bw = nxn_sub_n(np, np, dp, n);
  nxn_cnd_add_n(bw, np, np, dp, n);
  return 1 - bw;
}

// Division by any D (dp[dn - 1] != 0), qp null for the remainder alone.
// tp: shifted D (dn), shifted N (nn + 1), then the body's scratch.
limb div_any(limb* qp, limb* np, nx_size_t nn, const limb* dp, nx_size_t dn, limb* tp) {
  int c = clz(dp[dn - 1]);
  if (c == 0) {
    limb dinv = sec_dinv(dp[dn - 1]);
    if (nn == dn) {
      limb q = pi1_equal(np, dp, dn);
      return qp != nullptr ? q : 0;
    }
    return pi1_body(qp, np, nn, dp, dn, dinv, tp);
  }
  limb* ds = tp;
  nxn_lshift(ds, dp, dn, unsigned(c));
  limb* ns = tp + dn;
  ns[nn] = nxn_lshift(ns, np, nn, unsigned(c));
  limb dinv = sec_dinv(ds[dn - 1]);
  limb* qs = qp != nullptr ? ns + dn : nullptr;  // the quotient over the numerator's top
  pi1_body(qs, ns, nn + 1, ds, dn, dinv, ns + nn + 1);
  nxn_rshift(np, ns, dn, unsigned(c));
  if (qp == nullptr) return 0;
  nx_size_t qn = nn - dn;
  nxn_copyi(qp, qs, qn);
  return qs[qn];
}

}  // namespace

nx_limb_t nxn_sec_pi1_div_qr(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                             nx_limb_t dinv, nx_ptr tp) {
  if (nn == dn) return pi1_equal(np, dp, dn);
  return pi1_body(qp, np, nn, dp, dn, dinv, tp);
}

void nxn_sec_pi1_div_r(nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn, nx_limb_t dinv,
                       nx_ptr tp) {
  if (nn == dn) {
    pi1_equal(np, dp, dn);
    return;
  }
  pi1_body(nullptr, np, nn, dp, dn, dinv, tp);
}

nx_limb_t nxn_sec_div_qr(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                         nx_ptr tp) {
  return div_any(qp, np, nn, dp, dn, tp);
}

nx_size_t nxn_sec_div_qr_itch(nx_size_t nn, nx_size_t) { return 3 * nn + 4; }

void nxn_sec_div_r(nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn, nx_ptr tp) {
  div_any(nullptr, np, nn, dp, dn, tp);
}

nx_size_t nxn_sec_div_r_itch(nx_size_t nn, nx_size_t dn) { return nn + 2 * dn + 2; }
