// Internal declarations of the roots family (square roots, k-th roots,
// perfect squares and powers, trial division, factor removal, the prime
// sieves): its size rules and the helpers shared by its files.
#pragma once

#include "frame/frame.hpp"

namespace orvek {

// ---------------------------------------------------------------------------
// Size rules.

// The perfect-power test's trial-division budget by operand size (limbs):
// 100 primes up to this size, 500 up to the next, 1000 beyond.
constexpr nx_size_t perfpow_trial_small_max = 20;
constexpr nx_size_t perfpow_trial_medium_max = 100;

// The bit sieve works in blocks of this many limbs once it has at least
// twice as many; below that it is one block.
constexpr nx_size_t sieve_block_limbs = 2048;

// ---------------------------------------------------------------------------
// Square roots of one and two limbs.

// floor(sqrt(a)) for a normalised limb: a >= 2^62. The remainder a - s^2
// (at most 2s) goes to r.
limb sqrtrem_norm1(limb& r, limb a);

// floor(sqrt(hi B + lo)) for hi >= 2^62: one limb. The remainder, at most
// 2s < 2B, is {r, 2} with r[1] <= 1.
limb sqrtrem_norm2(limb r[2], limb hi, limb lo);

// floor(sqrt(a)) of any limb.
limb sqrt_limb(limb a);

// Bit length of {p, n}, n >= 1, p[n - 1] != 0.
inline nx_bits_t bit_length(const limb* p, nx_size_t n) {
  return nx_bits_t(64 * n - clz(p[n - 1]));
}

}  // namespace orvek
