// Internal declarations of the quotient-and-remainder family (schoolbook,
// divide-and-conquer, the entry points that choose between them and hand the
// largest operands to block division): the fixed size rules and small
// helpers shared by its files.
#pragma once

#include "frame/frame.hpp"
#include "kernels/portable/div1.hpp"

namespace orvek {

// ---------------------------------------------------------------------------
// Size rules (limbs). The schoolbook / divide-and-conquer boundary is
// dc_div_min(), twice the Toom-2 product threshold, read at each decision.
inline nx_size_t dc_div_min() { return 2 * toom22_mul_cutoff(); }

constexpr nx_size_t mu_div_dn_min = 200;        // block division only for larger divisors
constexpr nx_size_t mu_div_nn_min = 4000;       // ... and larger numerators
constexpr nx_size_t mu_div_short_qn_min = 2000; // short quotient of nxn_tdiv_qr
constexpr nx_size_t div_q_sb_max = 200;         // nxn_div_q: schoolbook below (dn or qn)
constexpr nx_size_t div_q_appr_dc_min = 198;    // nxn_div_q, truncated: sbpi1 below
constexpr nx_size_t div_q_appr_mu_min = 1998;   // nxn_div_q, truncated: dcpi1 below
constexpr nx_size_t divappr_q_dc_min = 200;     // nxn_dcpi1_divappr_q short quotient
constexpr nx_size_t divappr_q_n_dc_min = 400;   // nxn_dcpi1_divappr_q_n lower half
constexpr nx_size_t divisible_mu_min = 2000;    // nxn_divisible_p: Hensel block form
constexpr nx_size_t div_q_trunc_margin = 6;     // nxn_div_q truncates when dn > qn + 6

// The block-division rule of the full division: 3600 dn + 200 nn > dn nn,
// in double precision, keeps divide-and-conquer.
inline bool mu_div_not_worth(nx_size_t nn, nx_size_t dn) {
  return 3600.0 * double(dn) + 200.0 * double(nn) > double(dn) * double(nn);
}


// Quotient of (hi B + lo) / d by the processor's 128-by-64-bit division;
// hi < d. The remainder goes to r.
inline limb udiv_hw(limb& r, limb hi, limb lo, limb d) {
#if defined(__x86_64__)
  limb q;
  __asm__("divq %4" : "=a"(q), "=d"(r) : "0"(lo), "1"(hi), "rm"(d));
  return q;
#else
  dlimb n = (dlimb(hi) << 64) | lo;
  r = limb(n % d);
  return limb(n / d);
#endif
}

// The 3/2 inverse record of the normalised divisor {dp, dn}, dn >= 2.
inline nx_pi1_inverse_t pi1_inverse(const limb* dp, nx_size_t dn) {
  nx_pi1_inverse_t inv;
  invert_pi1(inv, dp[dn - 1], dp[dn - 2]);
  return inv;
}

// Divides the top dn + qb limbs {np, dn + qb} of a numerator by the
// normalised {dp, dn}, dn >= 3, 0 <= qb <= dn: qb quotient limbs at qp, the
// top quotient limb returned, the remainder left in {np, dn}. Only the top
// 2 qb limbs and qb divisor limbs go into the division; the low dn - qb
// divisor limbs are folded in with one product. tp holds dn limbs.
limb div_qr_top_block(limb* qp, limb* np, const limb* dp, nx_size_t dn, nx_size_t qb,
                      const nx_pi1_inverse_t* dinv, limb* tp);

}  // namespace orvek
