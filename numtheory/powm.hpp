// Internal declarations of the modular powers and the side-channel-silent
// family: the size switch points of their reductions and products, and the
// exponent-window helpers shared by the power loops.
#pragma once

#include "frame/frame.hpp"

#include <algorithm>

namespace orvek {

// ---------------------------------------------------------------------------
// Size rules (limbs). Products below toom22_mul_cutoff() call the schoolbook
// kernels directly (nxn_powm); squares of the silent family below
// toom2_sqr_cutoff() use the squaring kernel.
constexpr nx_size_t powm_redc_1_max = 14;  // nxn_powm: one-limb Montgomery steps up to here
constexpr nx_size_t powm_redc_2_max = 99;  // ... two-limb steps up to here, n-limb above
constexpr nx_size_t sec_powm_redc_2_min = 15;  // nxn_sec_powm: two-limb steps from here on

// Window bounds: the window size for an exponent of `bits` bits is the
// smallest k >= 1 with bits <= bounds[k - 1], one more than the count of
// bounds when bits is above them all.
template <size_t N>
inline int window_size(const nx_bits_t (&bounds)[N], nx_bits_t bits) {
  int k = 1;
  while (size_t(k) <= N && bits > bounds[k - 1]) ++k;
  return k;
}

// minv2 = -1/M mod B^2 from M's two low limbs m0 (odd), m1, the multiplier
// of the two-limb Montgomery reduction. With x0 = 1/m0 mod B, m0 x0 =
// 1 + c B, and x1 = -x0 (c + m1 x0) completes x = 1/M mod B^2; then
// -x = (-x0, ~x1), as x0 != 0.
inline void neg_binvert_2(limb minv2[2], limb m0, limb m1) {
  limb x0 = binvert_limb(m0);
  limb x1 = 0 - x0 * (umul_hi(m0, x0) + m1 * x0);
  minv2[0] = 0 - x0;
  minv2[1] = ~x1;
}

// Window bounds of the sliding-window powers (nxn_powm, nxn_powlo) and of
// the fixed-window silent power.
inline constexpr nx_bits_t powm_window_bounds[] = {7, 25, 81, 241, 673, 1793, 4609, 11521, 28161};
inline constexpr nx_bits_t sec_powm_window_bounds[] = {2, 130, 524, 2578};
constexpr int powm_window_max = 10;
constexpr int sec_powm_window_max = 5;

// Bits [pos - k, pos) of the exponent {ep, .} (bits [0, pos) when pos < k),
// 1 <= k < 64; the limbs holding them must exist.
inline limb exponent_bits(const limb* ep, nx_bits_t pos, int k) {
  if (pos < nx_bits_t(k)) return ep[0] & ((limb(1) << pos) - 1);
  nx_bits_t lo = pos - nx_bits_t(k);
  nx_size_t i = nx_size_t(lo / limb_bits);
  int s = int(lo % limb_bits);
  limb r = ep[i] >> s;
  if (s + k > limb_bits) r |= ep[i + 1] << (limb_bits - s);
  return r & ((limb(1) << k) - 1);
}

// Bit `pos` of the exponent.
inline limb exponent_bit(const limb* ep, nx_bits_t pos) {
  return (ep[pos / limb_bits] >> (pos % limb_bits)) & 1;
}

// Bit length of a normalised exponent {ep, en}, en >= 1.
inline nx_bits_t exponent_length(const limb* ep, nx_size_t en) {
  return nx_bits_t(en) * limb_bits - nx_bits_t(clz(ep[en - 1]));
}

// The sliding-window loop over an exponent of ebi >= 1 bits at ep with
// window size w, for any arithmetic: set(entry(i)) makes the running result
// the tabulated odd power pp[i] = X^(2i+1), sqr() squares it, mul(entry(i))
// multiplies it by pp[i]. Windows end at a set bit, so only odd powers are
// looked up.
template <class Sqr, class Mul, class Entry, class Set>
void sliding_window(const limb* ep, nx_bits_t ebi, int w, Sqr sqr, Mul mul, Entry entry,
                    Set set) {
  int k = int(std::min<nx_bits_t>(ebi, nx_bits_t(w)));
  limb win = exponent_bits(ep, ebi, k);
  int c = ctz(win);
  nx_bits_t e = ebi - nx_bits_t(k) + nx_bits_t(c);
  set(entry((win >> c) >> 1));
  while (e > 0) {
    if (exponent_bit(ep, e - 1) == 0) {
      sqr();
      --e;
      continue;
    }
    k = int(std::min<nx_bits_t>(e, nx_bits_t(w)));
    win = exponent_bits(ep, e, k);
    c = ctz(win);
    for (int j = 0; j < k - c; ++j) sqr();
    mul(entry((win >> c) >> 1));
    e = e - nx_bits_t(k) + nx_bits_t(c);
  }
}

}  // namespace orvek
