// Internal declarations of the Toom-Cook products: carry helpers shared by
// the evaluation, interpolation and product files, the recursion rules of
// the balanced products, and their scratch needs.
#pragma once

#include "frame/frame.hpp"

namespace orvek {

// ---------------------------------------------------------------------------
// Carry helpers on the result area. The `_to` forms stop at the end of a
// bounded area of n limbs and drop what leaves it: interpolations work
// modulo B^(area size), and the finished product fits, so a carry or borrow
// that runs off the top of the area is part of a cancelling pair.

// {p, n} += v, carry out dropped.
inline void add_1_to(limb* p, nx_size_t n, limb v) {
  for (nx_size_t i = 0; i < n && v; ++i) {
    limb x = p[i] + v;
    v = x < v;
    p[i] = x;
  }
}
// {p, n} -= v, borrow out dropped.
inline void sub_1_to(limb* p, nx_size_t n, limb v) {
  for (nx_size_t i = 0; i < n && v; ++i) {
    limb x = p[i];
    p[i] = x - v;
    v = x < v;
  }
}
// p += v with the carry propagated as far as it goes; the caller knows the
// sum fits in the limbs that exist above p.
inline void incr_u(limb* p, limb v) {
  limb x = p[0] + v;
  p[0] = x;
  if (x < v)
    while (++*++p == 0) {
    }
}
// p -= v with the borrow propagated; the caller knows the result is >= 0.
inline void decr_u(limb* p, limb v) {
  limb x = p[0];
  p[0] = x - v;
  if (x < v)
    while ((*++p)-- == 0) {
    }
}

// {rp, n} += {sp, sn} * 2^0 at an offset inside a bounded area: adds the
// sn limbs at rp (sn <= n), then carries through the rest of the n limbs.
inline void add_to(limb* rp, nx_size_t n, const limb* sp, nx_size_t sn) {
  if (sn > n) sn = n;
  if (sn <= 0) return;
  limb cy = nxn_add_n(rp, rp, sp, sn);
  add_1_to(rp + sn, n - sn, cy);
}
// {rp, n} -= {sp, sn}, likewise bounded.
inline void sub_to(limb* rp, nx_size_t n, const limb* sp, nx_size_t sn) {
  if (sn > n) sn = n;
  if (sn <= 0) return;
  limb bw = nxn_sub_n(rp, rp, sp, sn);
  sub_1_to(rp + sn, n - sn, bw);
}

// 2-adic inverse of an odd limb, at compile time.
constexpr limb binvert_const(limb d) {
  limb x = d;  // 3 correct bits
  for (int i = 0; i < 5; ++i) x *= 2 - d * x;
  return x;
}

// Multipliers of the exact divisions (B - 1)/d for d | B - 1.
constexpr limb dbm1_3 = limb_max / 3;
constexpr limb dbm1_15 = limb_max / 15;
constexpr limb dbm1_255 = limb_max / 255;
static_assert(dbm1_3 == 0x5555555555555555 && dbm1_15 == 0x1111111111111111 &&
              dbm1_255 == 0x0101010101010101);

// {rp, n} = {up, n} / d exactly, d odd, modulo B^n (a value that is the
// residue of a negative multiple of d gives the residue of the quotient).
inline void divexact_by3_mod(limb* rp, const limb* up, nx_size_t n) {
  nxn_bdiv_dbm1c(rp, up, n, dbm1_3, 0);
}
inline void divexact_by15_mod(limb* rp, const limb* up, nx_size_t n) {
  nxn_bdiv_dbm1c(rp, up, n, dbm1_15, 0);
}
inline void divexact_by255_mod(limb* rp, const limb* up, nx_size_t n) {
  nxn_bdiv_dbm1c(rp, up, n, dbm1_255, 0);
}
// {rp, n} = ({up, n} >> shift) / d modulo B^n, d odd, d^-1 computed at compile time.
template <limb D>
inline void divexact_odd_mod(limb* rp, const limb* up, nx_size_t n, unsigned shift) {
  static_assert(D & 1);
  constexpr limb inv = binvert_const(D);
  static_assert(D * inv == 1);
  nxn_pi1_bdiv_q_1(rp, up, n, D, inv, shift);
}

// ---------------------------------------------------------------------------
// Recursion of the balanced products. Each Toom product multiplies its
// evaluated values (n + 1 or n limbs) with the largest method its own rules
// allow; `Top` names that method.
enum class ToomTop { T33, T44, T6h };

// {pp, 2m} = {ap, m} * {bp, m}; ws holds toom_mul_n_scratch<Top>(m) limbs.
template <ToomTop Top>
inline void toom_mul_n_rec(limb* pp, const limb* ap, const limb* bp, nx_size_t m, limb* ws) {
  if (m < toom22_mul_cutoff()) {
    nxn_mul_basecase(pp, ap, m, bp, m);
  } else if (m < toom33_mul_cutoff()) {
    nxn_toom22_mul(pp, ap, m, bp, m, ws);
  } else if (Top == ToomTop::T33 || m < 300) {
    nxn_toom33_mul(pp, ap, m, bp, m, ws);
  } else if (Top == ToomTop::T44 || m < 350) {
    nxn_toom44_mul(pp, ap, m, bp, m, ws);
  } else {
    nxn_toom6h_mul(pp, ap, m, bp, m, ws);
  }
}

// {pp, 2m} = {ap, m}^2 by the squaring rules (schoolbook, Toom-2, Toom-3).
inline void toom_sqr_rec(limb* pp, const limb* ap, nx_size_t m, limb* ws) {
  if (m < toom2_sqr_cutoff())
    nxn_sqr_basecase(pp, ap, m);
  else if (m < toom3_sqr_cutoff())
    nxn_toom2_sqr(pp, ap, m, ws);
  else
    nxn_toom3_sqr(pp, ap, m, ws);
}

// P(inf) from the top pieces: {rp, s + t} = {ap, s} * {bp, t}, the longer
// operand first.
inline void toom_mul_tops(limb* rp, const limb* ap, nx_size_t s, const limb* bp, nx_size_t t) {
  if (s >= t)
    nxn_mul(rp, ap, s, bp, t);
  else
    nxn_mul(rp, bp, t, ap, s);
}

// One point pair of Toom-6h and Toom-8h (see toom_eval.cpp). The values of
// A and B' at +v go to apv, bpv, at -v to amv, bmv (n + 1 limbs each); P(+v)
// is formed in the pair register reg (3n + 1 limbs), |P(-v)| in tmp (2n + 2
// limbs, may coincide with apv/bpv, which are consumed first); ws holds the
// evaluation temporary and the recursion's scratch.
enum class PairPoint { Half, Quarter, Eighth, One, Two, Four, Eight };
struct ToomPairArea {
  limb* reg;
  limb* tmp;
  limb *apv, *amv, *bpv, *bmv;
  limb* ws;
  bool sq;     // a square: B' is A, bpv/bmv unused
  ToomTop top;  // recursion rule of the products
};
// The starting layout of both: values at +v and P(-v) at pp[0, 2m), values
// at -v at pp[2m, 4m) (m = n + 1); the caller sets reg and moves amv/bmv.
inline ToomPairArea toom_pair_area(limb* pp, nx_size_t m, limb* ws, bool sq, ToomTop top) {
  ToomPairArea ar;
  ar.reg = nullptr;
  ar.tmp = pp;
  ar.apv = pp;
  ar.bpv = pp + m;
  ar.amv = pp + 2 * m;
  ar.bmv = pp + 3 * m;
  ar.ws = ws;
  ar.sq = sq;
  ar.top = top;
  return ar;
}
void toom_pair(const ToomPairArea& ar, const limb* ap, unsigned ka, nx_size_t s, const limb* bp,
               unsigned kb, nx_size_t t, nx_size_t n, PairPoint pt, int ps, int ns);

// Scratch need of a balanced product of m limbs under a recursion rule.
nx_size_t toom_mul_n_rec_scratch(ToomTop top, nx_size_t m);
nx_size_t toom_sqr_rec_scratch(nx_size_t m);

// ---------------------------------------------------------------------------
// Scratch needs (limbs) of the products as this library lays them out,
// recursion included. The entry points hand out fixed formulas; these exact
// figures let the tests show that the formulas always suffice.
nx_size_t toom22_mul_scratch(nx_size_t an, nx_size_t bn);
nx_size_t toom33_mul_scratch(nx_size_t an, nx_size_t bn);
nx_size_t toom44_mul_scratch(nx_size_t an, nx_size_t bn);
nx_size_t toom6h_mul_scratch(nx_size_t an, nx_size_t bn);
nx_size_t toom8h_mul_scratch(nx_size_t an, nx_size_t bn);
nx_size_t toom2_sqr_scratch(nx_size_t an);
nx_size_t toom3_sqr_scratch(nx_size_t an);
nx_size_t toom4_sqr_scratch(nx_size_t an);
nx_size_t toom6_sqr_scratch(nx_size_t an);
nx_size_t toom8_sqr_scratch(nx_size_t an);

// Piece size for pa pieces of A and pb of B': from B' when its pieces would
// be the longer ones, else from A.
constexpr nx_size_t toom_piece_size(nx_size_t an, nx_size_t bn, nx_size_t pa, nx_size_t pb) {
  return an * pb < bn * pa ? (bn - 1) / pb + 1 : (an - 1) / pa + 1;
}

// Piece split of Toom-6h and Toom-8h for sizes an >= bn.
struct ToomSplit {
  nx_size_t n;  // piece size
  int p, q;     // pieces of A and of B' after a possible drop
  nx_size_t s, t;
  int half;     // 1 when the product has an even number of coefficients
  int dropped;  // a top piece given up to make the count odd: 0 none, 1 of A, 2 of B'
};
ToomSplit toom6h_split(nx_size_t an, nx_size_t bn);
ToomSplit toom8h_split(nx_size_t an, nx_size_t bn);

// The shared steps of those splits. toom_split_even: k pieces of
// n = ceil(an / k) limbs on both sides (a square, or nearly balanced sizes).
inline ToomSplit toom_split_even(nx_size_t an, nx_size_t bn, int k) {
  ToomSplit sp;
  sp.n = (an - 1) / k + 1;
  sp.p = sp.q = k;
  sp.s = an - (k - 1) * sp.n;
  sp.t = bn - (k - 1) * sp.n;
  sp.half = 0;
  sp.dropped = 0;
  return sp;
}

// p x q pieces of toom_piece_size limbs. With p + q odd the product would
// have an even number of coefficients: an empty top piece is dropped instead
// when there is one, else `half` is set.
inline ToomSplit toom_split_pq(nx_size_t an, nx_size_t bn, int p, int q) {
  ToomSplit sp;
  sp.n = toom_piece_size(an, bn, p, q);
  sp.s = an - (p - 1) * sp.n;
  sp.t = bn - (q - 1) * sp.n;
  sp.half = 0;
  sp.dropped = 0;
  if ((p + q) & 1) {
    if (sp.s < 1) {
      --p;
      sp.s += sp.n;
      sp.dropped = 1;
    } else if (sp.t < 1) {
      --q;
      sp.t += sp.n;
      sp.dropped = 2;
    } else {
      sp.half = 1;
    }
  }
  sp.p = p;
  sp.q = q;
  return sp;
}

// Scratch of Toom-6h/8h: `below` limbs of registers and values at -v under
// the recursion (rec limbs, at least n + 1 for the evaluation temporary),
// and never less than the interpolation's reach `interp`.
inline nx_size_t toom_h_scratch(nx_size_t rec, nx_size_t n, nx_size_t below, nx_size_t interp) {
  nx_size_t r = rec;
  if (r < n + 1) r = n + 1;
  r += below;
  return r > interp ? r : interp;
}

}  // namespace orvek
