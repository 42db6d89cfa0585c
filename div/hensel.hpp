// Internal declarations of the Hensel (2-adic) division family: the fixed
// size rules shared by its files, the negated limb inverse and the scratch
// of the wrap-around product.
#pragma once

#include "frame/frame.hpp"

namespace orvek {

// Fixed size rules (limbs). The schoolbook/divide-and-conquer boundary of
// the quotient-and-remainder forms is 2 * toom22_mul_cutoff(), read at each
// decision.
constexpr nx_size_t bdiv_q_dc_min = 180;     // quotient-only forms: schoolbook below
constexpr nx_size_t bdiv_mu_min = 2000;      // block-wise Newton from here on
constexpr nx_size_t binvert_newton_min = 300; // nxn_binvert: one Hensel division below
constexpr nx_size_t binvert_ladder_stop = 598; // its ladder ends at the first size up to this
constexpr nx_size_t bdiv_block_mul_max = 32;  // block products: plain product below

// dinv = -1/d mod B for odd d, the multiplier the Hensel quotient limbs use.
inline limb bdiv_neg_inverse(limb d) { return 0 - binvert_limb(d); }

// Scratch of nxn_mulmod_bnm1 modulo B^t - 1 of an x-limb by a y-limb
// operand (which writes only x + y limbs when x + y < t).
inline nx_size_t mulmod_bnm1_scratch(nx_size_t t, nx_size_t x, nx_size_t y) {
  nx_size_t half = t / 2;
  return t + 4 + (half >= x ? 0 : (half < y ? t : half));
}

// Turns P = D*q mod (B^t - 1), the wrap-around residue of an exact product of
// t + w limbs (0 < w <= the number of limbs of q), back into the exact
// product {P, t + w}. {known, w} are the exact product's low w limbs, which
// the caller knows (they equal the running remainder's low limbs). P must
// have room for t + w limbs.
void bdiv_unwrap_product(limb* P, nx_size_t t, nx_size_t w, const limb* known);

}  // namespace orvek
