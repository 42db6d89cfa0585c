// Internal helpers shared by the primality files of the integer layer.
#pragma once

#include "integer/integer.hpp"

namespace orvek {

// Switch points of the primality code, all in one place.
// Absolute values up to this are decided by trial division alone.
constexpr unsigned long pp_trial_only_limit = 1000000;
// Below this many limbs the remainder by the odd-primes product is the
// pre-inverted one.
constexpr nx_size_t pp_preinv_limbs = 10;
// Bit lengths from which trial division goes on past 53.
constexpr nx_bits_t pp_trial_from_bits = 60;
// Baillie-PSW is conclusive (result 2) below this bound: 31 * 2^46.
constexpr limb pp_bpsw_proven_below = 31ul << 46;
// Repetitions asked for up to this count add no random rounds.
constexpr int pp_free_reps = 24;
// Fibonacci pairs modulo odd moduli below this many limbs take their
// doubling steps in Montgomery form (schoolbook reduction); larger and even
// moduli by division.
constexpr nx_size_t fib2m_redc_limit = 100;
// Next prime: at most this many small sieving primes, and the offsets
// covered by one set of their residues.
constexpr int nextprime_max_sieve_primes = 166;
constexpr unsigned nextprime_sieve_span = 65536;

// A residue of {np, nn} (nn >= 1) by the odd limb d > 1 that is 0 or d
// exactly when d divides it: the 2-adic remainder r (r B^nn = -{np, nn}
// mod d) below the dispatch threshold, the plain remainder from it on.
// `negated` tells which one it is.
inline limb odd_residue(const limb* np, nx_size_t nn, limb d, bool& negated) {
  negated = nn < modexact_to_mod_1_cutoff();
  return negated ? nxn_modexact_1c_odd(np, nn, d, 0) : nxn_mod_1(np, nn, d);
}

}  // namespace orvek
