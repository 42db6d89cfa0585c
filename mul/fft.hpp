// Internal declarations of the transform product modulo B^pl + 1 and of the
// wrap-around products built on it: the fixed size rules, the transform
// parameters, the residue helpers shared by the files, and the scratch
// sizes of the wrap-around products.
#pragma once

#include "frame/frame.hpp"

namespace orvek {

// ---------------------------------------------------------------------------
// Size rules (limbs).

// Pointwise products of ring size nprime at or above these go through a
// nested transform; below, through nxn_mul_n / nxn_sqr and a reduction.
constexpr nx_size_t fft_modf_mul_min = 400;
constexpr nx_size_t fft_modf_sqr_min = 500;
inline nx_size_t fft_modf_min(bool sqr) { return sqr ? fft_modf_sqr_min : fft_modf_mul_min; }

// Wrap-around products: schoolbook forms below this size (and for odd sizes).
constexpr nx_size_t mulmod_bnm1_min = 16;
// The half modulo B^n + 1 goes through the transform once rn reaches this.
constexpr nx_size_t mulmod_bnm1_fft_min = 800;

// Ring size nprime (limbs) of the transform product of pl limbs with 2^k
// pieces: the smallest multiple of max(64, 2^k) bits above 2M + k + 2,
// M = 64 pl / 2^k, raised to a multiple of the nested transform length when
// the pointwise products will themselves be transforms. pl is a multiple
// of 2^k.
nx_size_t fft_ring_limbs(nx_size_t pl, int k, bool sqr);

// ---------------------------------------------------------------------------
// Residues modulo B^n + 1 held in n + 1 limbs. Canonical form: the top limb
// is 0 or 1, and 1 only for B^n itself (all other limbs zero).

// Canonical form of {r, n} + t B^n, that is of {r, n} - t (mod B^n + 1),
// |t| small. Rewrites {r, n} and returns the top limb (0 or 1).
inline limb modF_settle(limb* r, nx_size_t n, long t) {
  if (t > 0) {
    if (nxn_sub_1(r, r, n, limb(t))) return nxn_add_1(r, r, n, 1);
    return 0;
  }
  if (t < 0) {
    if (nxn_add_1(r, r, n, limb(-t)) && nxn_sub_1(r, r, n, 1)) {
      // {r, n} was B^n - |t|: the value is -1, that is B^n.
      nxn_zero(r, n);
      return 1;
    }
  }
  return 0;
}

// {r, n + 1} with a signed top limb (a small two's complement value, as
// left by n + 1-limb additions and subtractions) made canonical in place.
inline void modF_settle_top(limb* r, nx_size_t n) { r[n] = modF_settle(r, n, long(r[n])); }

// {r, n + 1} = -{r, n + 1} mod (B^n + 1), canonical in and out.
inline void modF_negate(limb* r, nx_size_t n) {
  if (r[n]) {  // -B^n = 1
    r[n] = 0;
    r[0] = 1;
    return;
  }
  if (nxn_zero_p(r, n)) return;
  // B^n + 1 - r = ~r + 2; the carry out leaves exactly B^n (r was 1).
  nxn_com(r, r, n);
  r[n] = nxn_add_1(r, r, n, 2);
}

// ---------------------------------------------------------------------------
// Scratch of the wrap-around products (limbs), for rn >= an >= bn >= 1:
// rn + 4, plus rn/2 when A is longer than rn/2, or rn when B is as well.
inline nx_size_t mulmod_bnm1_itch(nx_size_t rn, nx_size_t an, nx_size_t bn) {
  nx_size_t half = rn / 2;
  return rn + 4 + (an > half ? (bn > half ? rn : half) : 0);
}
// Squares: rn + 3, plus an when A is longer than rn/2.
inline nx_size_t sqrmod_bnm1_itch(nx_size_t rn, nx_size_t an) {
  return rn + 3 + (an > rn / 2 ? an : 0);
}

// The wrap-around product without the clearing of the entry points: when
// an + bn < rn only the an + bn limbs of the product are written, so {rp,
// an + bn} suffices for a full product (a square when sqr). Same scratch
// as nxn_mulmod_bnm1 / nxn_sqrmod_bnm1.
void mulmod_bnm1_unwrapped(limb* rp, nx_size_t rn, const limb* ap, nx_size_t an, const limb* bp,
                           nx_size_t bn, limb* tp, bool sqr) __attribute__((visibility("hidden")));

}  // namespace orvek
