// Internal declarations of the Newton reciprocal and the block divisions:
// the fixed size rules, the block-size rule, the scratch size of the
// wrap-around block products, and the pieces shared by the block forms.
#pragma once

#include "div/div.hpp"

namespace orvek {

// Fixed size rules (limbs).
constexpr nx_size_t invert_newton_min = 200;       // schoolbook reciprocal below
constexpr nx_size_t invert_newton_base_max = 397;  // the Newton ladder's last size is at most this
constexpr nx_size_t mu_block_mul_max = 32;         // block products D q: plain product below
constexpr nx_size_t mu_div_short_margin = 100;     // mu_div_qr truncates when qn + 100 < dn

// Block size for a qn-limb quotient by a dn-limb divisor. A quotient longer
// than the divisor goes in nearly equal blocks of at most dn limbs; one of
// at most dn limbs but more than a third of dn in two halves; a shorter one
// in one block. k != 0 asks for k blocks of the shorter size.
inline nx_size_t mu_div_choose_in(nx_size_t qn, nx_size_t dn, int k) {
  if (k != 0) return ((qn < dn ? qn : dn) - 1) / k + 1;
  if (qn > dn) {
    nx_size_t b = (qn - 1) / dn + 1;  // blocks
    return (qn - 1) / b + 1;
  }
  if (3 * qn > dn) return (qn - 1) / 2 + 1;
  return qn;
}

// Scratch of the wrap-around product modulo B^tn - 1 of a dn-limb by an
// in-limb operand: tn + 4, plus tn/2 when the long operand exceeds tn/2,
// or tn when the short one does as well.
inline nx_size_t mu_mulmod_itch(nx_size_t tn, nx_size_t dn, nx_size_t in) {
  nx_size_t half = tn / 2;
  return tn + 4 + (dn > half ? (in > half ? tn : half) : 0);
}

// The in-limb block reciprocal of the normalised {dp, dn}, 1 <= in <= dn,
// into {ip, in}: the reciprocal of the top in + 1 limbs of D increased by
// one (of D B + 1 when in = dn), its lowest limb dropped, so that every
// quotient block estimated with it is at most the true block. ip has room
// for 4 in + 4 limbs; the limbs above the first in are scratch.
void mu_block_reciprocal(limb* ip, const limb* dp, nx_size_t dn, nx_size_t in);

// The block loop of the block divisions. {rp, dn} holds the top dn limbs of
// N = {np, nn} reduced below D; the qn = nn - dn quotient limbs go to qp,
// in blocks of in limbs (fewer for the last) from the top down, each
// estimated from the top of R with {ip, in} and corrected. Afterwards
// {rp, dn} is the remainder. With `appr` the loop stops after the estimate
// of the last block (R is then left unfinished). tp holds
// nxn_mulmod_bnm1_next_size(dn + 1) + mu_mulmod_itch(that, dn, in) limbs.
void mu_div_blocks(limb* qp, limb* rp, const limb* np, nx_size_t nn, const limb* dp,
                   nx_size_t dn, const limb* ip, nx_size_t in, limb* tp, bool appr);

// The top dn limbs of {np, nn} into {rp, dn}, reduced by D when they are
// at least D; returns 1 then, else 0.
inline limb mu_div_top(limb* rp, const limb* np, nx_size_t nn, const limb* dp, nx_size_t dn) {
  const limb* top = np + nn - dn;
  if (nxn_cmp(top, dp, dn) >= 0) {
    nxn_sub_n(rp, top, dp, dn);
    return 1;
  }
  nxn_copyi(rp, top, dn);
  return 0;
}

}  // namespace orvek
