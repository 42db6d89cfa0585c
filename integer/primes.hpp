// Internal helpers shared by the primality files of the integer layer.
#pragma once

#include "integer/integer.hpp"

namespace orvek {

// A residue of {np, nn} (nn >= 1) by the odd limb d > 1 that is 0 or d
// exactly when d divides it: the 2-adic remainder r (r B^nn = -{np, nn}
// mod d) below the dispatch threshold, the plain remainder from it on.
// `negated` tells which one it is.
inline limb odd_residue(const limb* np, nx_size_t nn, limb d, bool& negated) {
  negated = nn < modexact_to_mod_1_cutoff();
  return negated ? nxn_modexact_1c_odd(np, nn, d, 0) : nxn_mod_1(np, nn, d);
}

}  // namespace orvek
