// Internal helpers shared by the integer layer: record accessors, exact
// growth and the size limit.
//
// Record discipline (every integer function follows it):
//   - |_nx_size| <= _nx_cap whenever _nx_cap > 0; the magnitude is normalised
//     (zero has size 0); _nx_d is never null.
//   - Growth is exact: before writing a result of up to m limbs, call
//     z_realloc_if_needed(z, m). It never enlarges the request and never
//     shrinks storage. Re-read every operand's limb pointer after it, since an
//     operand may be the result record itself.
//   - A record never holds more than z_max_limbs limbs; z_overflow() is the
//     fatal report for anything larger.
#pragma once

#include "frame/frame.hpp"

// The dispatch table under its hidden alias (frame/cpuvec.cpp), addressed
// PC-relative where the exported name would cost a load of its address.
extern "C" nxn_cpuvec_t __orvek_cpuvec_local __attribute__((visibility("hidden")));

namespace orvek {

// Largest limb count of a record (its capacity is a 32-bit int).
constexpr nx_size_t z_max_limbs = 0x7fffffff;

// Signed size, limb count, limbs, capacity.
inline nx_size_t z_size(nxz_srcptr z) { return z->_nx_size; }
inline nx_size_t z_abs_size(nxz_srcptr z) { return z->_nx_size < 0 ? -nx_size_t(z->_nx_size) : z->_nx_size; }
inline limb* z_limbs(nxz_ptr z) { return z->_nx_d; }
inline const limb* z_limbs(nxz_srcptr z) { return z->_nx_d; }
inline nx_size_t z_cap(nxz_srcptr z) { return z->_nx_cap; }

// Makes z an empty record without storage that points at `placeholder`,
// the read-only limb of its initialising function.
inline void z_init_empty(nxz_ptr z, const limb* placeholder) {
  z->_nx_cap = 0;
  z->_nx_size = 0;
  z->_nx_d = const_cast<limb*>(placeholder);
}

// Stores a signed size; |s| must not exceed the capacity (or be 0).
inline void z_set_size(nxz_ptr z, nx_size_t s) { z->_nx_size = int(s); }

// Sets z's size to that of its first n limbs with high zero limbs dropped,
// negative when `neg`.
inline void z_finish(nxz_ptr z, nx_size_t n, bool neg) {
  n = normalized_size(z->_nx_d, n);
  z->_nx_size = int(neg ? -n : n);
}

// Exact growth: ensures room for n limbs (keeping the value) and returns the
// limb pointer, which may have moved.
inline limb* z_realloc_if_needed(nxz_ptr z, nx_size_t n) {
  if (z->_nx_cap < n) return nxz_realloc(z, n);
  return z->_nx_d;
}

// Machine-word operands of the _ui / _si families: magnitude and sign.
// The most negative long has magnitude 2^63.
inline limb word_magnitude(unsigned long v) { return v; }
inline limb word_magnitude(long v) { return v < 0 ? limb(0) - limb(v) : limb(v); }
inline bool word_negative(unsigned long) { return false; }
inline bool word_negative(long v) { return v < 0; }

// The dispatch table for calls straight into its slots, without the fill
// check: an unfilled slot holds the stub that fills the table and goes on,
// and an unfilled threshold reads 0, so "n below the threshold" is false
// until the table is filled and the caller takes its general path.
inline const nxn_cpuvec_t& z_kernels() { return __orvek_cpuvec_local; }

// Prints "onx: overflow in nxz type\n" to stderr and aborts.
[[noreturn]] void z_overflow();

}  // namespace orvek
