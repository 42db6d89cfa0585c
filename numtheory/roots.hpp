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

}  // namespace orvek
