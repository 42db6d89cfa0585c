// Stand-in products for the selection rules whose algorithm is not in the
// library yet (the unbalanced Toom forms, their middle product, and the
// transform product). Each computes exactly what the real one computes, by
// products that exist: nearly balanced pieces through nxn_mul_n, a split in
// halves for the largest balanced sizes, and the schoolbook middle product.
#include "mul/mul.hpp"

namespace orvek::interim {
namespace {

// {pp, an + bn} = {ap, an} * {bp, bn}, an >= bn >= 1: bn-limb pieces of A,
// least significant first, the last one (fewer than bn limbs) through nxn_mul.
void mul_by_pieces(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn) {
  nxn_mul_n(pp, ap, bp, bn);
  if (an == bn) return;
  Scratch tmp;
  limb* t = ORVEK_TMP_LIMBS(tmp, 2 * bn);
  nx_size_t k = bn;
  for (; an - k >= bn; k += bn) {
    nxn_mul_n(t, ap + k, bp, bn);
    accumulate_piece(pp + k, t, bn, 2 * bn);
  }
  if (k < an) {
    nx_size_t r = an - k;
    nxn_mul(t, bp, bn, ap + k, r);
    accumulate_piece(pp + k, t, bn, bn + r);
  }
}

// {dp, lo} = |{ap, lo} - {bp, hi}|, lo - 1 <= hi <= lo; true when negative.
bool abs_diff(limb* dp, const limb* ap, nx_size_t lo, const limb* bp, nx_size_t hi) {
  if (hi < lo) {
    if (ap[hi] != 0 || nxn_cmp(ap, bp, hi) >= 0) {
      nxn_sub(dp, ap, lo, bp, hi);
      return false;
    }
    nxn_sub_n(dp, bp, ap, hi);
    dp[hi] = 0;
    return true;
  }
  if (nxn_cmp(ap, bp, lo) >= 0) {
    nxn_sub_n(dp, ap, bp, lo);
    return false;
  }
  nxn_sub_n(dp, bp, ap, lo);
  return true;
}

// {pp, 2n} = {ap, n} * {bp, n} (a square when `square`, bp ignored), n >= 4,
// with the three half-size products of the subtractive two-way split:
// A0 B1 + A1 B0 = A0 B0 + A1 B1 - (A0 - A1)(B0 - B1).
void mul_halves(limb* pp, const limb* ap, const limb* bp, nx_size_t n, bool square) {
  const nx_size_t hi = n / 2, lo = n - hi;
  Scratch tmp;
  limb* da = ORVEK_TMP_LIMBS(tmp, 6 * lo + 1);
  limb* db = da + lo;
  limb* t = db + lo;
  limb* m = t + 2 * lo;
  bool neg = abs_diff(da, ap, lo, ap + lo, hi);
  if (square) {
    neg = false;  // (A0 - A1)^2 whatever the sign of the difference
    nxn_sqr(pp, ap, lo);
    nxn_sqr(pp + 2 * lo, ap + lo, hi);
    nxn_sqr(t, da, lo);
  } else {
    neg ^= abs_diff(db, bp, lo, bp + lo, hi);
    nxn_mul_n(pp, ap, bp, lo);
    nxn_mul_n(pp + 2 * lo, ap + lo, bp + lo, hi);
    nxn_mul_n(t, da, db, lo);
  }
  // m = A0 B0 + A1 B1 -+ |A0 - A1| |B0 - B1|, the middle coefficient.
  m[2 * lo] = nxn_add(m, pp, 2 * lo, pp + 2 * lo, 2 * hi);
  if (neg)
    m[2 * lo] += nxn_add_n(m, m, t, 2 * lo);
  else
    m[2 * lo] -= nxn_sub_n(m, m, t, 2 * lo);
  nxn_add(pp + lo, pp + lo, 2 * n - lo, m, 2 * lo + 1);
}

}  // namespace

void toom32_mul(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn, limb*) {
  mul_by_pieces(pp, ap, an, bp, bn);
}
void toom42_mul(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn, limb*) {
  mul_by_pieces(pp, ap, an, bp, bn);
}
void toom43_mul(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn, limb*) {
  mul_by_pieces(pp, ap, an, bp, bn);
}
void toom53_mul(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn, limb*) {
  mul_by_pieces(pp, ap, an, bp, bn);
}
void toom63_mul(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn, limb*) {
  mul_by_pieces(pp, ap, an, bp, bn);
}

void toom42_mulmid(limb* rp, const limb* ap, const limb* bp, nx_size_t n, limb*) {
  nxn_mulmid_basecase(rp, ap, 2 * n - 1, bp, n);
}

void nussbaumer_mul(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn) {
  if (an != bn) return mul_by_pieces(pp, ap, an, bp, bn);
  mul_halves(pp, ap, bp, an, ap == bp);
}

}  // namespace orvek::interim
