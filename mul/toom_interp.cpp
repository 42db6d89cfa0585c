// Interpolation of the Toom-Cook products, in place in the result area.
//
// A product of two split operands is a polynomial c_0 + c_1 X + ... + c_d X^d
// in X = B^n whose value at X is the result. The products give its values
// at d + 1 points; interpolation solves for the c_i and adds them at their
// multiples of n limbs. Everything is done with additions, subtractions,
// single-bit halvings, shifts and exact divisions by small odd constants.
//
// Values that may be negative in the middle of a solution are kept as
// residues modulo B^m of their register (m limbs); exact division by an odd
// constant is 2-adic and keeps residues exact. A right shift of a residue
// loses the sign: where a negative value can be shifted, the lost top bits
// are restored (the true value is known to be far smaller than the
// register), and where a halved sum of a residue is formed, the top bit is
// cleared because the true result is known to be below B^m / 2.
//
// The result area is bounded; every carry and borrow of the final
// recomposition is propagated to the end of the area and what would run off
// is dropped, so the area ends up holding the product modulo B^(area size),
// which is the product.
//
// Pair registers (Toom-6h, Toom-8h and the 8-point form): the products at
// +v and -v are folded into one register of 3n + 1 limbs holding O + X E,
// where E and O are the even and odd halves of the product polynomial at v
// (scaled by the pair's fixed shifts). Once P(0) and P(inf) are removed, every
// register is a linear combination of the same unknowns d_j = c_(2j+1) +
// X c_(2j+2), so one sequence of register operations solves the odd and the
// even coefficients at once; the solved d_j are added at X^(2j+1).
#include "mul/toom.hpp"

using namespace orvek;

namespace {

// {rp, m} -= floor({yp, yn} / 2^k), 0 < k < 64, yn >= 1, yn <= m: the low
// limb shifted right, then the other limbs shifted left by 64 - k, which is
// one submul by 2^(64-k) from rp onward. Modulo B^m.
void sub_shifted_right(limb* rp, nx_size_t m, const limb* yp, nx_size_t yn, unsigned k) {
  sub_1_to(rp, m, yp[0] >> k);
  if (yn > 1) {
    limb bw = nxn_submul_1(rp, yp + 1, yn - 1, limb(1) << (64 - k));
    sub_1_to(rp + yn - 1, m - (yn - 1), bw);
  }
}

// {rp, m} -= {yp, yn} * 2^k, 0 <= k < 64, yn <= m. Modulo B^m.
void sub_shifted_left(limb* rp, nx_size_t m, const limb* yp, nx_size_t yn, unsigned k) {
  limb bw = nxn_submul_1(rp, yp, yn, limb(1) << k);
  sub_1_to(rp + yn, m - yn, bw);
}

// {rp, m} -= c * {yp, m}, modulo B^m; rp != yp.
inline void submul_mod(limb* rp, const limb* yp, nx_size_t m, limb c) { nxn_submul_1(rp, yp, m, c); }
inline void addmul_mod(limb* rp, const limb* yp, nx_size_t m, limb c) { nxn_addmul_1(rp, yp, m, c); }

// After dividing a residue by 2^h d with the shift folded into the exact
// division: restores the h lost sign bits when bit 64m - h - 1 shows the
// value is negative.
void restore_sign(limb* rp, nx_size_t m, unsigned h) {
  limb top = rp[m - 1];
  limb mask = ~limb(0) << (63 - h);  // the top h + 1 bits
  if (top & mask) rp[m - 1] = top | (~limb(0) << (64 - h));
}

inline void clear_top_bit(limb* rp, nx_size_t m) { rp[m - 1] &= limb_max >> 1; }

}  // namespace

// ---------------------------------------------------------------------------
// Pair combination. {pp, m} = P(+v), {np, m} = |P(-v)| with sign nsign.
// Afterwards {pp, m + off} = (O >> ps) + B^off (E >> ns); np is destroyed.
// pp has room for m + off limbs; off <= m.
extern "C" void nxn_toom_couple_handling(nx_ptr pp, nx_size_t m, nx_ptr np, int nsign,
                                         nx_size_t off, int ps, int ns) {
  if (nsign)
    nxn_rsh1sub_n(np, pp, np, m);
  else
    nxn_rsh1add_n(np, pp, np, m);
  // np = E = (P(v) + P(-v)) / 2
  if (ps == 1) {
    nxn_rsh1sub_n(pp, pp, np, m);
  } else {
    nxn_sub_n(pp, pp, np, m);
    if (ps > 0) nxn_rshift(pp, pp, m, unsigned(ps));
  }
  // pp = O >> ps with O = (P(v) - P(-v)) / 2
  if (ns > 0) nxn_rshift(np, np, m, unsigned(ns));
  limb cy = nxn_add_n(pp + off, pp + off, np, m - off);
  cy = nxn_add_1(pp + m, np + m - off, off, cy);
  (void)cy;  // zero: the combination fits
}

// ---------------------------------------------------------------------------
// Five points 0, 1, -1, 2, inf (Toom-33, Toom-42). With m = 2k + 1:
// pp[0..2k) = P(0), pp[2k..4k+1) = P(1) (its top limb stands where P(inf)'s
// first limb belongs), pp[4k..4k+twor) = P(inf) with first limb inf0 given
// separately; v2 = P(2) and vm1 = |P(-1)| (sign sa) have m limbs each and are
// destroyed. Area: 4k + twor limbs, twor <= 2k.
//
// Coefficients c0..c4. Steps: v2 = (P(2) - P(-1))/3 = c1 + c2 + 3c3 + 5c4;
// vm1 = (P(1) - P(-1))/2 = c1 + c3; W1 = P(1) - c0; v2 = (v2 - W1)/2 = c3 + 2c4;
// W1 -= vm1 -> c2 + c4; then c1 + c3 goes in at X, v2 -= 2c4 -> c3, and c3 is
// moved from X to X^3 while c4 is taken out of X^2.
extern "C" void nxn_toom_interpolate_5pts(nx_ptr pp, nx_ptr v2, nx_ptr vm1, nx_size_t k,
                                          nx_size_t twor, int sa, nx_limb_t inf0) {
  const nx_size_t m = 2 * k + 1;
  const nx_size_t area = 4 * k + twor;
  limb* const w1 = pp + 2 * k;
  limb* const winf = pp + 4 * k;

  // 1. v2 = (P(2) - P(-1)) / 3
  if (sa)
    nxn_add_n(v2, v2, vm1, m);
  else
    nxn_sub_n(v2, v2, vm1, m);
  divexact_by3_mod(v2, v2, m);
  // 2. vm1 = (P(1) - P(-1)) / 2
  if (sa)
    nxn_rsh1add_n(vm1, w1, vm1, m);
  else
    nxn_rsh1sub_n(vm1, w1, vm1, m);
  // 3. W1 = P(1) - P(0)
  w1[2 * k] -= nxn_sub_n(w1, w1, pp, 2 * k);
  // 4. v2 = (v2 - W1) / 2 = c3 + 2 c4
  nxn_rsh1sub_n(v2, v2, w1, m);
  // 5. W1 = c2 + c4
  nxn_sub_n(w1, w1, vm1, m);
  // 6. c1 + c3 at X; the sum of c0 + X(c1 + c3) + X^2(c2 + c4) fits in 4k + 1 limbs.
  add_to(pp + k, 3 * k + 1, vm1, m);
  // 7. P(inf) complete again; v2 = c3.
  limb w1_top = winf[0];
  winf[0] = inf0;
  limb bw = nxn_sublsh1_n(v2, v2, winf, twor);
  sub_1_to(v2 + twor, m - twor, bw);
  // 8. X^4 part: c4 + high part of c3.
  add_to(winf, twor, v2 + k, k + 1);
  // 9. X^2 part: (c2 + c4) - (c4 + high part of c3); the first limb of the
  //    X^4 part is set aside while W1's top limb goes back.
  bw = nxn_sub_n(w1, w1, winf, twor);
  limb inf_low = winf[0];
  winf[0] = w1_top;
  sub_1_to(w1 + twor, area - 2 * k - twor, bw);
  // 10. Low part of c3: out of X, into X^3; then the set-aside limb.
  sub_to(pp + k, area - k, v2, k);
  add_to(pp + 3 * k, area - 3 * k, v2, k);
  add_1_to(winf, twor, inf_low);
}

// ---------------------------------------------------------------------------
// Six points 0, 1, -1, 2, -2, inf (Toom-43, Toom-52). pp[0..2n) = P(0) (w5),
// pp[2n..4n+1) = P(1) (w3), pp[5n..5n+w0n) = P(inf) (w0); w4 = |P(-1)|,
// w2 = |P(-2)|, w1 = P(2), 2n + 1 limbs each, destroyed. flags bit 0: P(-1)
// negative; bit 1: P(-2) negative. Area 5n + w0n, w0n <= 2n.
extern "C" void nxn_toom_interpolate_6pts(nx_ptr pp, nx_size_t n, int flags, nx_ptr w4,
                                          nx_ptr w2, nx_ptr w1, nx_size_t w0n) {
  const nx_size_t m = 2 * n + 1;
  const nx_size_t area = 5 * n + w0n;
  limb* const w5 = pp;
  limb* const w3 = pp + 2 * n;
  limb* const w0 = pp + 5 * n;

  // 1. w2 = (P(2) - P(-2)) / 4 = c1 + 4c3 + 16c5
  if (flags & 2)
    nxn_add_n(w2, w1, w2, m);
  else
    nxn_sub_n(w2, w1, w2, m);
  nxn_rshift(w2, w2, m, 2);
  // 2. w1 = ((P(2) - c0)/2 - w2) / 2 = c2 + 4c4
  w1[2 * n] -= nxn_sub_n(w1, w1, w5, 2 * n);
  nxn_rshift(w1, w1, m, 1);
  nxn_rsh1sub_n(w1, w1, w2, m);
  // 3. w4 = (P(1) - P(-1)) / 2 = c1 + c3 + c5
  if (flags & 1)
    nxn_rsh1add_n(w4, w3, w4, m);
  else
    nxn_rsh1sub_n(w4, w3, w4, m);
  // 4. w2 = (w2 - w4) / 3 = c3 + 5c5
  nxn_sub_n(w2, w2, w4, m);
  divexact_by3_mod(w2, w2, m);
  // 5. w3 = P(1) - w4 - c0 = c2 + c4
  nxn_sub_n(w3, w3, w4, m);
  w3[2 * n] -= nxn_sub_n(w3, w3, w5, 2 * n);
  // 6. w1 = (w1 - w3) / 3 = c4
  nxn_sub_n(w1, w1, w3, m);
  divexact_by3_mod(w1, w1, m);
  // 7. w2 = c3 + c5; then c1 = w4 - w2, c2 = w3 - w1, c3 = w2 - c5.
  sub_shifted_left(w2, m, w0, w0n, 2);
  // Recomposition: the area holds c0 + X^2 (c2 + c4) + X^5 c5 once the gap
  // between P(1) and P(inf) is cleared; add X w4 + (X^3 - X) w2 +
  // (X^4 - X^2) w1 + (X^5 - X^3) c5 - the last term's X^5 part is in place.
  // c5 is taken out at X^3 first, while the limbs of c5 are still intact.
  nxn_zero(pp + 4 * n + 1, n - 1);
  sub_to(pp + 3 * n, area - 3 * n, w0, w0n);
  add_to(pp + n, area - n, w4, m);
  add_to(pp + 3 * n, area - 3 * n, w2, m);
  sub_to(pp + n, area - n, w2, m);
  add_to(pp + 4 * n, area - 4 * n, w1, m);
  sub_to(pp + 2 * n, area - 2 * n, w1, m);
}

// ---------------------------------------------------------------------------
// Seven points 0, inf, 1, -1, 2, -2, 1/2 (Toom-44, Toom-53, Toom-62).
// pp[0..2n) = P(0) (w0), pp[2n..4n+1) = P(1) (w2), pp[6n..6n+w6n) = P(inf)
// (w6); w1 = |P(-2)|, w3 = |P(-1)|, w4 = P(2), w5 = 64 P(1/2) = sum c_i 2^(6-i),
// 2n + 1 limbs each, destroyed; flags bit 0: P(-2) negative, bit 1: P(-1)
// negative; tp: 2n + 1 limbs of temporary. Area 6n + w6n, w6n <= 2n.
extern "C" void nxn_toom_interpolate_7pts(nx_ptr pp, nx_size_t n, int flags, nx_ptr w1,
                                          nx_ptr w3, nx_ptr w4, nx_ptr w5, nx_size_t w6n,
                                          nx_ptr tp) {
  const nx_size_t m = 2 * n + 1;
  const nx_size_t area = 6 * n + w6n;
  limb* const w0 = pp;
  limb* const w2 = pp + 2 * n;
  limb* const w6 = pp + 6 * n;

  nxn_add_n(w5, w5, w4, m);  // 1.
  if (flags & 1)             // 2. w1 = (P(2) - P(-2)) / 2
    nxn_rsh1add_n(w1, w1, w4, m);
  else
    nxn_rsh1sub_n(w1, w4, w1, m);
  w4[2 * n] -= nxn_sub_n(w4, w4, w0, 2 * n);  // 3.
  nxn_sub_n(w4, w4, w1, m);                    // 4. w4 = (w4 - w1) / 4
  nxn_rshift(w4, w4, m, 2);
  tp[w6n] = nxn_lshift(tp, w6, w6n, 4);  // 5. w4 -= 16 w6 -> c2 + 4c4
  sub_to(w4, m, tp, w6n + 1);
  if (flags & 2)  // 6. w3 = (P(1) - P(-1)) / 2
    nxn_rsh1add_n(w3, w3, w2, m);
  else
    nxn_rsh1sub_n(w3, w2, w3, m);
  nxn_sub_n(w2, w2, w3, m);     // 7. c0 + c2 + c4 + c6
  submul_mod(w5, w2, m, 65);    // 8.
  sub_to(w2, m, w6, w6n);       // 9. c2 + c4
  sub_to(w2, m, w0, 2 * n);
  addmul_mod(w5, w2, m, 45);    // 10. 34c1 + 16c3 + 34c5
  nxn_rshift(w5, w5, m, 1);     // 11.
  nxn_sub_n(w4, w4, w2, m);     // 12. c4
  divexact_by3_mod(w4, w4, m);
  nxn_sub_n(w2, w2, w4, m);     // 13. c2
  nxn_sub_n(w1, w5, w1, m);     // 14. 15c1 - 15c5
  nxn_lshift(tp, w3, m, 3);     // 15. w5 = (w5 - 8 w3) / 9 = c1 + c5
  nxn_sub_n(w5, w5, tp, m);
  divexact_odd_mod<9>(w5, w5, m, 0);
  nxn_sub_n(w3, w3, w5, m);     // 16. c3
  divexact_by15_mod(w1, w1, m); // 17. c1 - c5, then c1
  nxn_rsh1add_n(w1, w1, w5, m);
  clear_top_bit(w1, m);
  nxn_sub_n(w5, w5, w1, m);     // 18. c5

  // 19. Recomposition. c0 and c2 are in place; the gap between c2's top limb
  //     and c6 is filled from the registers c3..c5, which overlap it.
  add_to(pp + n, 3 * n + 1, w1, m);  // c0 + X c1 + X^2 c2 fits in 4n + 1 limbs
  limb cy = nxn_add_n(pp + 3 * n, pp + 3 * n, w3, n);
  incr_u(w3 + n, pp[4 * n] + cy);
  cy = nxn_add_n(pp + 4 * n, w3 + n, w4, n);
  incr_u(w4 + n, w3[2 * n] + cy);
  cy = nxn_add_n(pp + 5 * n, w4 + n, w5, n);
  incr_u(w5 + n, w4[2 * n] + cy);
  add_to(w6, area - 6 * n, w5 + n, n + 1);
}

// ---------------------------------------------------------------------------
// Eight points 0, inf, +-1, +-2, +-4 (Toom-54, Toom-63). pp[0..2n) = P(0),
// pp[7n..7n+spt) = P(inf); pair registers of 3n + 1 limbs: +-2 at pp + 3n,
// +-4 in r3, +-1 in r7 (combined with (ps, ns) = (1, 2), (2, 4), (0, 0)).
// r3 and r7 are destroyed; ws is not needed by this layout. Area 7n + spt,
// spt <= 2n.
//
// After P(0) and P(inf) are removed the registers are d0 + d1 + d2,
// d0 + 4d1 + 16d2 and d0 + 16d1 + 256d2 with d_j = c_(2j+1) + X c_(2j+2).
extern "C" void nxn_toom_interpolate_8pts(nx_ptr pp, nx_size_t n, nx_ptr r3, nx_ptr r7,
                                          nx_size_t spt, nx_ptr ws) {
  (void)ws;
  const nx_size_t m = 3 * n + 1;
  const nx_size_t area = 7 * n + spt;
  limb* const r5 = pp + 3 * n;  // +-2
  const limb* const p0 = pp;
  const limb* const pinf = pp + 7 * n;

  // 1.-3. Remove P(0) from the upper parts and P(inf) from the whole registers.
  sub_shifted_right(r3 + n, m - n, p0, 2 * n, 4);
  sub_shifted_left(r3, m, pinf, spt, 12);
  sub_shifted_right(r5 + n, m - n, p0, 2 * n, 2);
  sub_shifted_left(r5, m, pinf, spt, 6);
  sub_to(r7 + n, m - n, p0, 2 * n);
  sub_to(r7, m, pinf, spt);

  // 4. Solve: r3 = (r3 - r5)/4 = 3d1 + 60d2; r5 -= r7 -> 3d1 + 15d2;
  //    r3 -= r5 -> 45d2, /45; r5 /3 -> d1 + 5d2; r5 -= 4 r3 -> d1 + d2;
  //    then d0 = r7 - r5 and d1 = r5 - r3.
  nxn_sub_n(r3, r3, r5, m);
  nxn_rshift(r3, r3, m, 2);
  nxn_sub_n(r5, r5, r7, m);
  nxn_sub_n(r3, r3, r5, m);
  divexact_odd_mod<45>(r3, r3, m, 0);
  divexact_by3_mod(r5, r5, m);
  sub_shifted_left(r5, m, r3, m, 2);
  nxn_sub_n(r7, r7, r5, m);
  nxn_sub_n(r5, r5, r3, m);

  // 5. Recomposition: c0 + X d0 + X^3 d1 (in place) + X^5 d2 + X^7 c7 (in place).
  nxn_zero(pp + 2 * n, n);
  nxn_zero(pp + 6 * n + 1, n - 1);
  add_to(pp + n, area - n, r7, m);
  add_to(pp + 5 * n, area - 5 * n, r3, m);
}

// ---------------------------------------------------------------------------
// Twelve points (Toom-6h): pair registers of 3n + 1 limbs r1 (+-4), r3 (+-1),
// r5 (+-1/2) given, r2 (+-1/4) at pp + 3n, r4 (+-2) at pp + 7n; P(0) at pp,
// P(inf) (spt limbs) at pp + 11n when half. wsi: a work register of 3n + 1
// limbs. Area (10 + half) n + spt.
extern "C" void nxn_toom_interpolate_12pts(nx_ptr pp, nx_ptr r1, nx_ptr r3, nx_ptr r5,
                                           nx_size_t n, nx_size_t spt, int half, nx_ptr wsi) {
  const nx_size_t m = 3 * n + 1;
  const nx_size_t area = (10 + half) * n + spt;
  limb* const r2 = pp + 3 * n;
  limb* const r4 = pp + 7 * n;
  limb* const w = wsi;
  const limb* const r0 = pp;

  if (half) {  // 1. Remove P(inf), the c11 terms.
    const limb* r6 = pp + 11 * n;
    sub_to(r3, m, r6, spt);
    sub_shifted_left(r4, m, r6, spt, 10);
    sub_shifted_right(r5, m, r6, spt, 2);
    sub_shifted_left(r1, m, r6, spt, 20);
    sub_shifted_right(r2, m, r6, spt, 4);
  }
  // 2. P(0) out of +-1/4 (c0 4^10) and +-4 (c0 / 16).
  sub_shifted_left(r2 + n, m - n, r0, 2 * n, 20);
  sub_shifted_right(r1 + n, m - n, r0, 2 * n, 4);
  // 3.
  nxn_add_n(w, r1, r2, m);
  nxn_sub_n(r2, r2, r1, m);
  // 4. P(0) out of +-1/2 (c0 2^10) and +-2 (c0 / 4).
  sub_shifted_left(r5 + n, m - n, r0, 2 * n, 10);
  sub_shifted_right(r4 + n, m - n, r0, 2 * n, 2);
  // 5.
  nxn_sub_n(r1, r5, r4, m);
  nxn_add_n(r4, r4, r5, m);
  // 6.
  sub_to(r3 + n, m - n, r0, 2 * n);
  // 7. r2 = d3 - d1
  submul_mod(r2, r1, m, 257);
  divexact_odd_mod<2835>(r2, r2, m, 2);
  restore_sign(r2, m, 2);
  // 8. r1 = d0 - d4
  addmul_mod(r1, r2, m, 60);
  divexact_by255_mod(r1, r1, m);
  // 9. w = d0 + d4
  sub_shifted_left(r4, m, r3, m, 5);
  submul_mod(w, r4, m, 100);
  sub_shifted_left(w, m, r3, m, 9);
  divexact_odd_mod<42525>(w, w, m, 0);
  // 10. r4 = d1 + d3
  submul_mod(r4, w, m, 225);
  divexact_odd_mod<9>(r4, r4, m, 2);
  // 11. r3 = d2, r2 = d1, r4 = d3
  nxn_sub_n(r3, r3, r4, m);
  nxn_rsh1sub_n(r2, r4, r2, m);
  clear_top_bit(r2, m);
  nxn_sub_n(r4, r4, r2, m);
  // 12. r1 = d0, w = d4
  nxn_rsh1add_n(r1, r1, w, m);
  clear_top_bit(r1, m);
  nxn_sub_n(r3, r3, w, m);
  nxn_sub_n(w, w, r1, m);

  // 13. Recomposition: c0 + X d0 + X^3 d1 + X^5 d2 + X^7 d3 + X^9 d4 (+ X^11 c11);
  //     d1, d3 and c11 are in place, the gaps between them are cleared.
  nxn_zero(pp + 2 * n, n);
  nxn_zero(pp + 6 * n + 1, n - 1);
  nx_size_t gap_end = half ? 11 * n : area;
  if (gap_end > 10 * n + 1) nxn_zero(pp + 10 * n + 1, gap_end - (10 * n + 1));
  add_to(pp + n, area - n, r1, m);
  add_to(pp + 5 * n, area - 5 * n, r3, m);
  add_to(pp + 9 * n, area - 9 * n, w, m);
}

// ---------------------------------------------------------------------------
// Sixteen points (Toom-8h): pair registers r1 (+-8), r3 (+-2), r5 (+-1/4),
// r7 (+-1/8) given, r2 (+-1/2) at pp + 3n, r4 (+-1) at pp + 7n, r6 (+-4) at
// pp + 11n; P(0) at pp, P(inf) at pp + 15n when half. wsi: a work register of
// 3n + 1 limbs. Area (14 + half) n + spt.
extern "C" void nxn_toom_interpolate_16pts(nx_ptr pp, nx_ptr r1, nx_ptr r3, nx_ptr r5,
                                           nx_ptr r7, nx_size_t n, nx_size_t spt, int half,
                                           nx_ptr wsi) {
  const nx_size_t m = 3 * n + 1;
  const nx_size_t area = (14 + half) * n + spt;
  limb* const r2 = pp + 3 * n;
  limb* const r4 = pp + 7 * n;
  limb* const r6 = pp + 11 * n;
  limb* const w = wsi;
  const limb* const r0 = pp;

  if (half) {  // 1. Remove P(inf), the c15 terms.
    const limb* r8 = pp + 15 * n;
    sub_to(r4, m, r8, spt);
    sub_shifted_left(r3, m, r8, spt, 14);
    sub_shifted_right(r2, m, r8, spt, 2);
    sub_shifted_left(r6, m, r8, spt, 28);
    sub_shifted_right(r5, m, r8, spt, 4);
    sub_shifted_left(r1, m, r8, spt, 42);
    sub_shifted_right(r7, m, r8, spt, 6);
  }
  // 2.
  sub_shifted_left(r5 + n, m - n, r0, 2 * n, 28);
  sub_shifted_right(r6 + n, m - n, r0, 2 * n, 4);
  nxn_sub_n(w, r5, r6, m);
  nxn_add_n(r6, r6, r5, m);
  // 3.
  sub_shifted_left(r2 + n, m - n, r0, 2 * n, 14);
  sub_shifted_right(r3 + n, m - n, r0, 2 * n, 2);
  nxn_add_n(r5, r3, r2, m);
  nxn_sub_n(r2, r2, r3, m);
  // 4.
  sub_shifted_left(r7 + n, m - n, r0, 2 * n, 42);
  sub_shifted_right(r1 + n, m - n, r0, 2 * n, 6);
  nxn_sub_n(r3, r7, r1, m);
  nxn_add_n(r1, r1, r7, m);
  // 5.
  sub_to(r4 + n, m - n, r0, 2 * n);
  // 6. r3 = d0 - d6
  submul_mod(w, r2, m, 1028);
  submul_mod(r3, w, m, 1300);
  submul_mod(r3, r2, m, 1052688);
  divexact_odd_mod<48070897875>(r3, r3, m, 0);
  // 7. w = d4 - d2
  submul_mod(w, r3, m, 12567555);
  divexact_odd_mod<2835>(w, w, m, 6);
  restore_sign(w, m, 6);
  // 8. r2 = d1 - d5
  submul_mod(r2, r3, m, 4095);
  addmul_mod(r2, w, m, 240);
  divexact_odd_mod<255>(r2, r2, m, 2);
  restore_sign(r2, m, 2);
  // 9.
  sub_shifted_left(r5, m, r4, m, 7);
  sub_shifted_left(r6, m, r4, m, 13);
  submul_mod(r6, r5, m, 400);
  // 10. r1 = d0 + d6
  sub_shifted_left(r1, m, r4, m, 19);
  submul_mod(r1, r6, m, 1428);
  submul_mod(r1, r5, m, 112896);
  divexact_odd_mod<46591793325>(r1, r1, m, 0);
  // 11. r6 = d1 + d5
  submul_mod(r6, r1, m, 15181425);
  divexact_odd_mod<42525>(r6, r6, m, 4);
  // 12. r5 = d2 + d4
  submul_mod(r5, r1, m, 3969);
  submul_mod(r5, r6, m, 900);
  divexact_odd_mod<9>(r5, r5, m, 4);
  // 13. r4 = d3
  nxn_sub_n(r4, r4, r1, m);
  nxn_sub_n(r4, r4, r5, m);
  nxn_sub_n(r4, r4, r6, m);
  // 14. r2 = d1, r6 = d5, w = d2, r5 = d4, r3 = d0, r1 = d6
  nxn_rsh1add_n(r2, r6, r2, m);
  clear_top_bit(r2, m);
  nxn_sub_n(r6, r6, r2, m);
  nxn_rsh1sub_n(w, r5, w, m);
  clear_top_bit(w, m);
  nxn_sub_n(r5, r5, w, m);
  nxn_rsh1add_n(r3, r1, r3, m);
  clear_top_bit(r3, m);
  nxn_sub_n(r1, r1, r3, m);

  // 15. Recomposition: c0 + X d0 + X^3 d1 + X^5 d2 + X^7 d3 + X^9 d4 +
  //     X^11 d5 + X^13 d6 (+ X^15 c15); d1, d3, d5 and c15 are in place.
  nxn_zero(pp + 2 * n, n);
  nxn_zero(pp + 6 * n + 1, n - 1);
  nxn_zero(pp + 10 * n + 1, n - 1);
  nx_size_t gap_end = half ? 15 * n : area;
  if (gap_end > 14 * n + 1) nxn_zero(pp + 14 * n + 1, gap_end - (14 * n + 1));
  add_to(pp + n, area - n, r3, m);
  add_to(pp + 5 * n, area - 5 * n, w, m);
  add_to(pp + 9 * n, area - 9 * n, r5, m);
  add_to(pp + 13 * n, area - 13 * n, r1, m);
}
