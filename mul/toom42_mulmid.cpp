// Middle product by the transposed Karatsuba step.
//
// For A of 2n - 1 limbs and B' of n limbs the middle product is
// M = sum_j b_j A_j, A_j the n-limb window of A from limb n - 1 - j (n + 2
// limbs with the carries). Write mid(W, y) for the middle product of a
// (2h - 1)-limb W with an h-limb y. For n = 2h, with B' = b0 + B^h b1 and
// W0, W1, W2 the windows of 2h - 1 limbs at limbs 0, h, 2h of A,
//   M = mid(W0, b1) + mid(W1, b0) + B^h (mid(W1, b1) + mid(W2, b0)),
// and three half-size middle products do:
//   M0 = mid(W0 + W1, b1),  M1 = mid(W1 + W2, b0),  M2 = mid(W1, b0 - b1),
//   M = M0 + M2 + B^h (M1 - M2).
// Here "+" between windows and "-" between the halves of B' are limb by
// limb, without carries, while the code forms the ordinary sums and
// difference. Each carry c out of limb i of a sum (i < 2h - 1) shifts one
// unit between limbs i and i + 1, and its effect on the middle product
// telescopes to two terms: it adds c y_(h-2-i) at B^0 when i <= h - 2 and
// subtracts c y_(2h-2-i) at B^h when i >= h - 1 (the top carry included).
// The error-summing additions return exactly these two sums for the two
// ranges. Likewise for the borrows j out of the limbs of d = |b0 - b1|
// (there is none out of the top limb): mid(W1, d) exceeds mid(W1, b0 - b1)
// or mid(W1, b1 - b0) by B^h sum w_(2h-2-j) - sum w_(h-2-j), w the limbs of
// W1, and the error-summing subtraction returns both sums, reading W1 from
// its limb h - 1 and from the limb below it. All corrections are
// two-limb values added at limbs 0, h and 2h.
//
// For odd n = 2h + 1 the lowest limb of A is set aside: the even step on
// A[1, 4h) with B'[0, 2h) gives every column but the last, without the
// terms of b_(2h); one addmul of A[0, 2h+1) by b_(2h) supplies those terms
// (the last column's included), and a schoolbook middle product of
// A[2h+1, 4h+1) with B'[0, 2h) the rest of the last column.
//
// Everything is added modulo B^(n+2); M fits.
#include "mul/toom_unbalanced.hpp"

using namespace orvek;

namespace {

// mid({ap, 2h - 1}, {bp, h}) into {rp, h + 2}.
void mid_half(limb* rp, const limb* ap, const limb* bp, nx_size_t h, limb* ws) {
  if (h < toom22_mul_cutoff())
    nxn_mulmid_basecase(rp, ap, 2 * h - 1, bp, h);
  else
    nxn_toom42_mulmid(rp, ap, bp, h, ws);
}

// {sp, 2h - 1} = {xp, 2h - 1} + {yp, 2h - 1} mod B^(2h - 1). The carry
// corrections against y = {bp, h}: {lo, 2} sums y_(h-2-i) over the carries
// out of limbs i <= h - 2, {hi, 2} sums y_(2h-2-i) over those of i >= h - 1.
void window_sum(limb* sp, const limb* xp, const limb* yp, const limb* bp, nx_size_t h, limb* lo,
                limb* hi) {
  limb cy = 0;
  lo[0] = lo[1] = 0;
  if (h > 1) cy = nxn_add_err1_n(sp, xp, yp, lo, bp, h - 1, 0);
  nxn_add_err1_n(sp + h - 1, xp + h - 1, yp + h - 1, hi, bp, h, cy);
}

// A signed two-limb term added at limb off of the (n + 2)-limb result.
void add_term(limb* rp, nx_size_t len, nx_size_t off, const limb* v, bool negative) {
  if (negative)
    sub_to(rp + off, len - off, v, 2);
  else
    add_to(rp + off, len - off, v, 2);
}

// n = 2h >= 2; scratch: 2h + 2 limbs, then the recursion's.
void mulmid_even(limb* rp, const limb* ap, const limb* bp, nx_size_t n, limb* ws) {
  const nx_size_t h = n / 2, len = n + 2;
  const limb* w0 = ap;
  const limb* w1 = ap + h;
  const limb* w2 = ap + 2 * h;
  const limb* b0 = bp;
  const limb* b1 = bp + h;
  limb* const sum = ws;         // 2h - 1 limbs; later d (h limbs) ...
  limb* const m2 = ws + h;      // ... and M2 (h + 2 limbs)
  limb* const rec = ws + 2 * h + 2;
  limb g0[4], g1[4], e[4];      // {lo, 2} and {hi, 2} corrections

  window_sum(sum, w0, w1, b1, h, g0, g0 + 2);
  mid_half(rp, sum, b1, h, rec);  // M0 into rp[0, h+2)
  const limb carries[2] = {rp[h], rp[h + 1]};
  window_sum(sum, w1, w2, b0, h, g1, g1 + 2);
  mid_half(rp + h, sum, b0, h, rec);  // M1 into rp[h, 2h+2)
  add_to(rp + h, len - h, carries, 2);

  // d = |b0 - b1|; e[0, 2) = sum of w1_(2h-2-j), e[2, 4) = sum of w1_(h-2-j)
  // over the borrows j.
  limb* const d = ws;
  const bool pos = nxn_cmp(b0, b1, h) >= 0;
  if (pos)
    nxn_sub_err2_n(d, b0, b1, e, w1 + h - 1, w1 - 1, h, 0);
  else
    nxn_sub_err2_n(d, b1, b0, e, w1 + h - 1, w1 - 1, h, 0);
  mid_half(m2, w1, d, h, rec);  // M2 = sign * mid(W1, b0 - b1) + B^h e_hi - e_lo

  // M = M0 + B^h M1 + sign (M2 - B^h M2) + the corrections.
  if (pos) {
    add_to(rp, len, m2, h + 2);
    sub_to(rp + h, len - h, m2, h + 2);
  } else {
    sub_to(rp, len, m2, h + 2);
    add_to(rp + h, len - h, m2, h + 2);
  }
  const bool neg = !pos;
  add_term(rp, len, 0, g0, true);        // - g0_lo
  add_term(rp, len, 0, e + 2, neg);      // + sign e_lo
  add_term(rp, len, h, g0 + 2, false);   // + g0_hi
  add_term(rp, len, h, g1, true);        // - g1_lo
  add_term(rp, len, h, e + 2, pos);      // - sign e_lo
  add_term(rp, len, h, e, pos);          // - sign e_hi
  add_term(rp, len, 2 * h, g1 + 2, false);  // + g1_hi
  add_term(rp, len, 2 * h, e, neg);         // + sign e_hi
}

}  // namespace

// Middle product of {ap, 2n - 1} and {bp, n} into {rp, n + 2}; n >= 1; rp
// overlaps neither operand. scratch: toom42_mulmid_scratch(n) limbs, which
// 3n + 64 covers.
extern "C" void nxn_toom42_mulmid(nx_ptr rp, nx_srcptr ap, nx_srcptr bp, nx_size_t n,
                                  nx_ptr scratch) {
  if (n == 1) return nxn_mulmid_basecase(rp, ap, 1, bp, 1);
  if ((n & 1) == 0) return mulmid_even(rp, ap, bp, n, scratch);
  const nx_size_t k = n - 1;  // 2h
  mulmid_even(rp, ap + 1, bp, k, scratch);
  rp[n + 1] = 0;
  limb last[3];
  nxn_mulmid_basecase(last, ap + n, k, bp, k);  // last column without b_(2h)
  add_to(rp + k, 3, last, 3);
  add_1_to(rp + n, 2, nxn_addmul_1(rp, ap, n, bp[k]));  // the terms of b_(2h)
}

namespace orvek {

nx_size_t toom42_mulmid_scratch(nx_size_t n) {
  if (n == 1) return 0;
  if (n & 1) --n;
  const nx_size_t h = n / 2;
  return 2 * h + 2 + (h < toom22_mul_cutoff() ? 0 : toom42_mulmid_scratch(h));
}

}  // namespace orvek
