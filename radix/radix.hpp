// Radix conversion: limb vectors to and from strings of digit values.
//
// A digit string here holds one digit value (0 .. base-1) per byte, most
// significant first; characters, signs and prefixes belong to the callers.
// Bases that are powers of two move bits; the others use a quadratic
// schoolbook method for short operands and a divide-and-conquer method over
// a table of powers of the base for long ones.
#pragma once

#include "frame/frame.hpp"

namespace orvek {

// Switch-over sizes. Fixed numbers, the same on every processor.
constexpr nx_size_t get_str_dc_limbs = 35;   // nxn_get_str: below, schoolbook
constexpr nx_size_t get_str_bc_limbs = 17;   // inside the recursion: at or below, schoolbook
constexpr size_t set_str_dc_digits = 2000;   // nxn_set_str: below, schoolbook
constexpr size_t set_str_bc_digits = 750;    // inside the recursion: below, schoolbook

inline bool is_pow2_base(int base) { return (base & (base - 1)) == 0; }

// Limbs that a value of `digits` digits in `base` can need, by the rule the
// integer layer uses to size results: floor(log2_base_by_8 * digits / 2^67) + 2.
inline nx_size_t set_str_room(size_t digits, int base) {
  return nx_size_t((dlimb(nxn_bases[base].log2_base_by_8) * digits) >> 67) + 2;
}

// Digits of a value of `bits` bits (bits >= 1): exact for powers of two,
// exact or one more otherwise.
inline size_t digits_for_bits(nx_bits_t bits, int base) {
  const nxn_bases_t& b = nxn_bases[base];
  if (is_pow2_base(base)) return size_t((bits + b.limb_base - 1) / b.limb_base);
  return size_t(umul_hi(b.log_base_2 + 1, bits)) + 1;
}

// Schoolbook conversion to digits. {up, n} with n >= 0 (normalised when
// n > 0) is left unchanged; base is not a power of two. Writes exactly
// max(len, digit count) digits at str (len = 0: no leading zeros; n = 0 and
// len = 0 writes nothing) and returns the end of them.
unsigned char* bc_get_str(unsigned char* str, size_t len, const limb* up, nx_size_t n, int base);

// Divide-and-conquer conversion to digits with the table entries
// powtab[0 .. top]. {up, n} normalised (or n = 0 with len > 0) is destroyed;
// tmp holds get_str_scratch_limbs(n) limbs. Same output rule as bc_get_str.
unsigned char* dc_get_str(unsigned char* str, size_t len, limb* up, nx_size_t n,
                          const nx_powers_t* powtab, nx_size_t top, limb* tmp);

// Schoolbook conversion from digits: len >= 0 digit values below base (not
// a power of two). Writes the normalised value to rp, which has room for
// set_str_room(len, base) limbs, and returns its size.
nx_size_t bc_set_str(limb* rp, const unsigned char* str, size_t len, int base);

// Divide-and-conquer conversion from digits with the entries powtab[0 .. top];
// rp has room for set_str_room(len, base) limbs, tmp for
// set_str_scratch_limbs(len, base). Returns the normalised size.
nx_size_t dc_set_str(limb* rp, const unsigned char* str, size_t len, const nx_powers_t* powtab,
                     nx_size_t top, limb* tmp);

// Power table sizing for un digit groups: limbs for the powers themselves.
inline nx_size_t powtab_storage_limbs(nx_size_t un) { return un + 3 * 64 + 8; }
// Entries the table can need (the halving chain of un has at most 64).
constexpr int powtab_max_entries = 66;

// Scratch for dc_get_str of n limbs: the quotients along one recursion path
// (each at most about half of its dividend) stack up to n limbs plus a few
// per level.
inline nx_size_t get_str_scratch_limbs(nx_size_t n) { return n + 3 * 64 + 8; }
// Scratch for dc_set_str of len digits: a result area per level of one
// recursion path; a leading part that only just exceeds a power is followed
// by a trailing part of nearly its size, so the areas add up to less than
// twice the room of the whole.
inline nx_size_t set_str_scratch_limbs(size_t len, int base) {
  return 2 * set_str_room(len, base) + 4 * 64 + 8;
}

// Digit-group count for the power table of an n-limb number (to digits).
inline nx_size_t get_str_groups(nx_size_t n, int base) {
  const nxn_bases_t& b = nxn_bases[base];
  return nx_size_t(umul_hi(b.log_base_2, limb(64) * limb(n)) / limb(b.digits_per_limb)) + 1;
}

}  // namespace orvek
