// Internal helpers of the float layer: record accessors, precision
// conversions and the shared copy of a window of limbs.
//
// Record discipline (every float function follows it):
//   - the limb array of a record with precision p always has room for p + 1
//     limbs; a value never uses more than p + 1 of them;
//   - a non-zero value has a non-zero top limb; zero has size 0 and
//     (from every ordinary path) exponent 0;
//   - operands are read through their top limbs only: a function first
//     decides its window, then reads limb pointers, and writes the result
//     last, so the result may be any of the operands.
#pragma once

#include "integer/integer.hpp"

namespace orvek {

static_assert(sizeof(nxf_struct) == 24 && offsetof(nxf_struct, _nx_fexp) == 8 &&
              offsetof(nxf_struct, _nx_d) == 16, "float record layout");

// Guard limbs of text output: the value is taken to the limbs that the
// requested digits need plus f_str_guard_limbs, and the powers of the base
// that scale it to f_str_power_extra_limbs more than that.
constexpr nx_size_t f_str_guard_limbs = 2;
constexpr nx_size_t f_str_power_extra_limbs = 3;

// Smallest precision in limbs, and the limb count for a request in bits:
// p = floor((max(53, bits) + 127) / 64).
constexpr nx_size_t f_min_prec = 2;
inline nx_size_t f_prec_from_bits(nx_bits_t bits) {
  if (bits < 53) bits = 53;
  return nx_size_t((bits + 127) / 64);
}
inline nx_bits_t f_bits_from_prec(nx_size_t p) { return nx_bits_t(64 * p - 64); }

inline nx_size_t f_prec(nxf_srcptr x) { return x->_nx_fprec; }
inline nx_size_t f_size(nxf_srcptr x) { return x->_nx_size; }
inline nx_size_t f_abs_size(nxf_srcptr x) { return x->_nx_size < 0 ? -nx_size_t(x->_nx_size) : x->_nx_size; }
inline nx_expo_t f_exp(nxf_srcptr x) { return x->_nx_fexp; }

inline void f_set_zero(nxf_ptr r) {
  r->_nx_size = 0;
  r->_nx_fexp = 0;
}
inline void f_store(nxf_ptr r, nx_size_t n, nx_expo_t e, bool neg) {
  r->_nx_size = int(neg ? -n : n);
  r->_nx_fexp = e;
}

// Limb array allocation of a record of precision p (p + 1 limbs).
inline limb* f_alloc_limbs(nx_size_t p) { return static_cast<limb*>(allocate(size_t(p + 1) * 8)); }

// Copies the top min(n, keep) limbs of {up, n} to rp (rp may equal up, the
// copy runs upward) and returns the count copied.
inline nx_size_t f_copy_top(limb* rp, const limb* up, nx_size_t n, nx_size_t keep) {
  nx_size_t k = n < keep ? n : keep;
  if (rp != up + (n - k)) nxn_copyi(rp, up + (n - k), k);
  return k;
}

// {np, nn} = the top nn limbs of {up, un}, zero-padded below when u is
// shorter; np does not overlap up.
inline void f_place_top(limb* np, nx_size_t nn, const limb* up, nx_size_t un) {
  if (un >= nn) return nxn_copyi(np, up + (un - nn), nn);
  nxn_zero(np, nn - un);
  nxn_copyi(np + (nn - un), up, un);
}

// r = the value {up, n} with exponent e and sign `neg`, cut to r's p + 1
// limbs; up may be r's own limbs.
inline void f_set_limbs(nxf_ptr r, const limb* up, nx_size_t n, nx_expo_t e, bool neg) {
  nx_size_t k = f_copy_top(r->_nx_d, up, n, f_prec(r) + 1);
  f_store(r, k, e, neg);
}

// A float operand taken apart: limbs {p, n} with the top one at position
// e - 1 (limb i sits at position e - n + i), and its sign. Lets the _ui forms
// and the operations that change an operand's sign share one code path.
struct FOperand {
  const limb* p;
  nx_size_t n;
  nx_expo_t e;
  bool neg;
};
inline FOperand f_operand(nxf_srcptr x, bool flip = false) {
  return {x->_nx_d, f_abs_size(x), f_exp(x), (x->_nx_size < 0) != flip};
}

// r = u + v with the windows of addition (equal signs) or subtraction
// (different signs); u is the first operand of the operation. Operands may
// use r's limbs: nothing is written until the result is complete.
void f_add_signed(nxf_ptr r, FOperand u, FOperand v);

}  // namespace orvek
