// Internal declarations of the roots family (square roots, k-th roots,
// perfect squares and powers, trial division, factor removal): its size
// rules and the one- and two-limb root helpers shared by its files.
#pragma once

#include "frame/frame.hpp"

namespace orvek {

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
