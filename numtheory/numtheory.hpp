// Internal declarations of the GCD, half-GCD and Jacobi family: the size
// rules in one place, and the small helpers their files share.
#pragma once

#include "frame/frame.hpp"

namespace orvek {

// ---------------------------------------------------------------------------
// Size rules (limbs). They live in one record so that the tests can lower
// them for the lifetime of a scope and reach the recursive paths at small
// sizes; the library only reads them.
struct GcdSizes {
  nx_size_t hgcd = 400;         // nxn_hgcd, nxn_hgcd_appr: recursion from here
  nx_size_t hgcd_reduce = 1000; // nxn_hgcd_reduce: approximate matrix, wrap-around products
  nx_size_t gcd = 1000;         // nxn_gcd: half-GCD reduction from here
  nx_size_t gcdext = 600;       // nxn_gcdext: half-GCD reduction from here
  nx_size_t jacobi = 1000;      // nxn_jacobi_n: half-GCD reduction from here
  nx_size_t matrix22 = 30;      // nxn_matrix22_mul: seven products from here (both sizes)
};
extern GcdSizes gcd_sizes __attribute__((visibility("hidden")));

// nxn_gcd_1 divides first when the larger limb exceeds the smaller by more
// than this many bits.
constexpr int gcd_1_divide_bits = 16;
// nxn_gcdext's fixed scratch floor for its half-GCD phase.
constexpr nx_size_t gcdext_scratch_min = 4203;

// Strips high zero limbs, but never below `floor`.
inline nx_size_t strip(const limb* p, nx_size_t n, nx_size_t floor = 0) {
  while (n > floor && p[n - 1] == 0) --n;
  return n;
}

// {rp, an + bn} = {ap, an} {bp, bn} for either order of the sizes (both >= 1).
inline void mul_any(limb* rp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn) {
  if (an >= bn)
    nxn_mul(rp, ap, an, bp, bn);
  else
    nxn_mul(rp, bp, bn, ap, an);
}

// Two-limb value compare: (ah, al) against (bh, bl).
inline bool dl_greater(limb ah, limb al, limb bh, limb bl) { return ah > bh || (ah == bh && al > bl); }

// {ap, n} against {bp, n} compared from the top, n >= 0.
inline int cmp_n(const limb* ap, const limb* bp, nx_size_t n) {
  while (--n >= 0)
    if (ap[n] != bp[n]) return ap[n] > bp[n] ? 1 : -1;
  return 0;
}

// The top two limbs of {ap, n}, {bp, n} (n >= 3 unless `exact`) at a common
// alignment: shifted left by the leading zero count of the OR of the top
// limbs, with bits from the third limb when that count is nonzero. With
// `exact` (or a top bit already set) limbs n-1 and n-2 are taken as they are.
inline void two_limb_tops(const limb* ap, const limb* bp, nx_size_t n, bool exact, limb& ah,
                          limb& al, limb& bh, limb& bl) {
  limb mask = ap[n - 1] | bp[n - 1];
  if ((mask >> 63) || exact) {
    ah = ap[n - 1];
    al = ap[n - 2];
    bh = bp[n - 1];
    bl = bp[n - 2];
  } else {
    int c = clz(mask);
    ah = (ap[n - 1] << c) | (ap[n - 2] >> (64 - c));
    al = (ap[n - 2] << c) | (ap[n - 3] >> (64 - c));
    bh = (bp[n - 1] << c) | (bp[n - 2] >> (64 - c));
    bl = (bp[n - 2] << c) | (bp[n - 3] >> (64 - c));
  }
}

// The Jacobi transition of one quotient q taken on side d (1: a reduced,
// 0: b reduced) from state `bits`.
inline unsigned jacobi_update(unsigned bits, int d, limb q) {
  return onx_jacobi_table[8 * bits + 4 * unsigned(d) + unsigned(q & 3)];
}

// nxn_hgcd2 and nxn_hgcd2_jacobi: one body; `bitsp` null for the plain form.
int hgcd2_body(limb ah, limb al, limb bh, limb bl, nx_hgcd_matrix1_t* M, unsigned* bitsp)
    __attribute__((visibility("hidden")));

}  // namespace orvek
