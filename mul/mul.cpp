// The product entry points: nxn_mul for any two sizes, nxn_mul_n for equal
// ones. The algorithm is chosen from the sizes alone.
//
// nxn_mul keeps three regimes apart. A short operand (below the Toom-2
// threshold) against a long one is the schoolbook kernel, cut into 500-limb
// pieces of the long operand so that the running part of the result stays
// small; only the vn limbs where consecutive pieces overlap are saved and
// added. Above that, a long operand is cut into nearly balanced pieces (2 vn,
// or 3 vn in the transform range) whose products are accumulated: only the
// low vn limbs of each piece's product need an addition, the rest is copied
// above them. Nearly balanced pairs go straight to one Toom product chosen by
// the size ratio.
#include "mul/mul.hpp"

using namespace orvek;

namespace {

// Pieces of the long operand in the short-operand schoolbook product.
constexpr nx_size_t kBasecasePiece = 500;
// Room for the overlap of two consecutive pieces: vn < toom22_mul_cutoff,
// which the dispatch table keeps at 29 or below.
constexpr nx_size_t kOverlapLimbs = 28;

// vn < toom22_mul_cutoff <= un, un > vn.
void mul_short(limb* rp, const limb* up, nx_size_t un, const limb* vp, nx_size_t vn) {
  // Few limbs in all, or a one- or two-limb multiplier: one kernel call.
  if (un <= kBasecasePiece || vn <= 2) return nxn_mul_basecase(rp, up, un, vp, vn);

  limb saved[kOverlapLimbs];
  nxn_mul_basecase(rp, up, kBasecasePiece, vp, vn);
  rp += kBasecasePiece, up += kBasecasePiece, un -= kBasecasePiece;
  while (un > kBasecasePiece) {
    nxn_copyi(saved, rp, vn);
    nxn_mul_basecase(rp, up, kBasecasePiece, vp, vn);
    if (nxn_add_n(rp, rp, saved, vn)) nxn_add_1(rp + vn, rp + vn, kBasecasePiece, 1);
    rp += kBasecasePiece, up += kBasecasePiece, un -= kBasecasePiece;
  }
  // Last piece, 1 to 500 limbs: the kernel wants the longer operand first.
  nxn_copyi(saved, rp, vn);
  if (un >= vn)
    nxn_mul_basecase(rp, up, un, vp, vn);
  else
    nxn_mul_basecase(rp, vp, vn, up, un);
  if (nxn_add_n(rp, rp, saved, vn)) nxn_add_1(rp + vn, rp + vn, un, 1);
}

// Toom-2 range, vn <= m < 3 vn: the form that fits the ratio.
void toom2_by_ratio(limb* rp, const limb* up, nx_size_t m, const limb* vp, nx_size_t vn, limb* ws) {
  if (4 * m < 5 * vn) return nxn_toom22_mul(rp, up, m, vp, vn, ws);
  if (4 * m >= 7 * vn) return nxn_toom42_mul(rp, up, m, vp, vn, ws);
  return nxn_toom32_mul(rp, up, m, vp, vn, ws);
}

// The general product of the rest of U, vn/2 <= un, with V, larger operand
// first.
void mul_rest(limb* rp, const limb* up, nx_size_t un, const limb* vp, nx_size_t vn) {
  if (un >= vn)
    nxn_mul(rp, up, un, vp, vn);
  else
    nxn_mul(rp, vp, vn, up, un);
}

// U cut into pieces of p limbs, least significant first: the first piece's
// product goes straight to rp, each further one (while twice the rest of U is
// at least `twice_rest` limbs) into buf and is accumulated; the rest of U,
// then fewer than twice_rest / 2 limbs, is multiplied by `rest` into buf and
// accumulated the same way. buf holds the largest of these products.
template <class PieceMul, class RestMul>
void mul_in_pieces(limb* rp, const limb* up, nx_size_t un, nx_size_t vn, nx_size_t p,
                   nx_size_t twice_rest, limb* buf, PieceMul piece, RestMul rest) {
  piece(rp, up);
  rp += p, up += p, un -= p;
  while (2 * un >= twice_rest) {
    piece(buf, up);
    accumulate_piece(rp, buf, vn, p + vn);
    rp += p, up += p, un -= p;
  }
  rest(buf, up, un);
  accumulate_piece(rp, buf, vn, un + vn);
}

// toom22_mul_cutoff <= vn < toom33_mul_cutoff, un > vn.
void mul_toom2_range(limb* rp, const limb* up, nx_size_t un, const limb* vp, nx_size_t vn) {
  Scratch tmp;
  limb* ws = ORVEK_TMP_LIMBS(tmp, 9 * vn / 2 + 128);
  if (un < 3 * vn) return toom2_by_ratio(rp, up, un, vp, vn, ws);

  // 2 vn-limb pieces by Toom-42 while at least 3 vn limbs remain; the rest,
  // vn to 3 vn limbs, by the form that fits its ratio.
  limb* buf = ORVEK_TMP_LIMBS(tmp, 4 * vn);
  mul_in_pieces(
      rp, up, un, vn, 2 * vn, 6 * vn, buf,
      [&](limb* pp, const limb* ap) { nxn_toom42_mul(pp, ap, 2 * vn, vp, vn, ws); },
      [&](limb* pp, const limb* ap, nx_size_t an) { toom2_by_ratio(pp, ap, an, vp, vn, ws); });
}

// Transform range with un >= 8 vn: 3 vn-limb pieces while twice the rest is
// at least 7 vn; the rest, vn/2 to 3.5 vn limbs, by the general product.
void mul_fft_pieces(limb* rp, const limb* up, nx_size_t un, const limb* vp, nx_size_t vn) {
  Scratch tmp;
  limb* buf = ORVEK_TMP_LIMBS(tmp, 9 * vn / 2);
  mul_in_pieces(
      rp, up, un, vn, 3 * vn, 7 * vn, buf,
      [&](limb* pp, const limb* ap) { nxn_nussbaumer_mul(pp, ap, 3 * vn, vp, vn); },
      [&](limb* pp, const limb* ap, nx_size_t an) { mul_rest(pp, ap, an, vp, vn); });
}

// The unbalanced forms above the Toom-3 threshold switch to a higher split
// once V has `cut` (100 or 110) limbs.
using ToomMul = void (*)(limb*, const limb*, nx_size_t, const limb*, nx_size_t, limb*);
void toom_by_vn(nx_size_t cut, ToomMul below, ToomMul from, limb* rp, const limb* up,
                nx_size_t un, const limb* vp, nx_size_t vn, limb* ws) {
  (vn < cut ? below : from)(rp, up, un, vp, vn, ws);
}
void toom42_or_63(limb* rp, const limb* up, nx_size_t un, const limb* vp, nx_size_t vn, limb* ws) {
  toom_by_vn(110, nxn_toom42_mul, nxn_toom63_mul, rp, up, un, vp, vn, ws);
}

// 2 un >= 5 vn above the Toom-3 threshold: 2 vn-limb pieces while twice the
// rest is at least 5 vn; the rest, vn/2 to 2.5 vn limbs, by the general product.
void mul_toom_pieces(limb* rp, const limb* up, nx_size_t un, const limb* vp, nx_size_t vn, limb* ws) {
  Scratch tmp;
  limb* buf = ORVEK_TMP_LIMBS(tmp, 7 * vn / 2);
  mul_in_pieces(
      rp, up, un, vn, 2 * vn, 5 * vn, buf,
      [&](limb* pp, const limb* ap) { toom42_or_63(pp, ap, 2 * vn, vp, vn, ws); },
      [&](limb* pp, const limb* ap, nx_size_t an) { mul_rest(pp, ap, an, vp, vn); });
}

// vn >= toom33_mul_cutoff, un > vn.
void mul_large(limb* rp, const limb* up, nx_size_t un, const limb* vp, nx_size_t vn) {
  Scratch tmp;
  // Transform range: one transform product, or 3 vn-limb pieces when long.
  if (un + vn >= 4000 && 3 * vn >= 2000) {
    if (un < 8 * vn) return nxn_nussbaumer_mul(rp, up, un, vp, vn);
    return mul_fft_pieces(rp, up, un, vp, vn);
  }
  // Nearly balanced and large: one high-order Toom product.
  if (vn >= 300 && 3 * un + 12 < 4 * vn) {
    if (vn < 350) {
      limb* ws = ORVEK_TMP_LIMBS(tmp, 3 * un + 64);
      return nxn_toom44_mul(rp, up, un, vp, vn, ws);
    }
    if (vn < 450) {
      limb* ws = ORVEK_TMP_LIMBS(tmp, 12 * ((un + vn) / 10) + 426);
      return nxn_toom6h_mul(rp, up, un, vp, vn, ws);
    }
    limb* ws = ORVEK_TMP_LIMBS(tmp, 15 * ((un + vn) / 14) + 486);
    return nxn_toom8h_mul(rp, up, un, vp, vn, ws);
  }
  limb* ws = ORVEK_TMP_LIMBS(tmp, 4 * vn + 64);
  if (2 * un >= 5 * vn) return mul_toom_pieces(rp, up, un, vp, vn, ws);  // long: pieces
  if (6 * un < 7 * vn) return nxn_toom33_mul(rp, up, un, vp, vn, ws);    // ratio < 7/6
  if (2 * un < 3 * vn)  // ratio < 3/2
    return toom_by_vn(100, nxn_toom32_mul, nxn_toom43_mul, rp, up, un, vp, vn, ws);
  if (6 * un >= 11 * vn) return toom42_or_63(rp, up, un, vp, vn, ws);  // ratio >= 11/6
  if (4 * un >= 7 * vn)  // ratio >= 7/4
    return toom_by_vn(100, nxn_toom42_mul, nxn_toom53_mul, rp, up, un, vp, vn, ws);
  return toom_by_vn(110, nxn_toom32_mul, nxn_toom53_mul, rp, up, un, vp, vn, ws);
}

// un >= toom22_mul_cutoff (the both-small case is nxn_mul's own first arm).
// Out of line, so that nxn_mul sets up no frame for the small products.
[[gnu::noinline]] void mul_select(limb* rp, const limb* up, nx_size_t un, const limb* vp,
                                  nx_size_t vn) {
  if (un == vn) return nxn_mul_n(rp, up, vp, un);                            // balanced
  if (vn < toom22_mul_cutoff()) return mul_short(rp, up, un, vp, vn);        // only un large
  if (vn < toom33_mul_cutoff()) return mul_toom2_range(rp, up, un, vp, vn);
  return mul_large(rp, up, un, vp, vn);
}

}  // namespace

// {rp, un + vn} = {up, un} * {vp, vn}; un >= vn >= 1; rp overlaps neither
// operand. Returns the top limb of the product, which may be zero.
nx_limb_t nxn_mul(nx_ptr rp, nx_srcptr up, nx_size_t un, nx_srcptr vp, nx_size_t vn) {
  // Both small: the schoolbook kernel through its slot, nothing else first.
  if (un < toom22_mul_cutoff())
    nxn_cpuvec.mul_basecase(rp, up, un, vp, vn);
  else
    mul_select(rp, up, un, vp, vn);
  return rp[un + vn - 1];
}

// {rp, 2n} = {up, n} * {vp, n}; n >= 1; rp overlaps neither operand.
void nxn_mul_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  if (n < toom22_mul_cutoff()) return nxn_cpuvec.mul_basecase(rp, up, n, vp, n);
  if (n < toom33_mul_cutoff()) {
    // toom33_mul_cutoff never exceeds 130; this area serves every n below it.
    limb ws[386];
    return nxn_toom22_mul(rp, up, n, vp, n, ws);
  }
  Scratch tmp;
  if (n < 300) {
    limb* ws = ORVEK_TMP_LIMBS(tmp, 3 * n + 64);
    return nxn_toom33_mul(rp, up, n, vp, n, ws);
  }
  if (n < 350) {
    limb* ws = ORVEK_TMP_LIMBS(tmp, 3 * n + 64);
    return nxn_toom44_mul(rp, up, n, vp, n, ws);
  }
  if (n < 450) {
    limb* ws = ORVEK_TMP_LIMBS(tmp, 2 * n + 414);
    return nxn_toom6h_mul(rp, up, n, vp, n, ws);
  }
  if (n < 2000) {
    limb* ws = ORVEK_TMP_LIMBS(tmp, 15 * n / 8 + 471);
    return nxn_toom8h_mul(rp, up, n, vp, n, ws);
  }
  return nxn_nussbaumer_mul(rp, up, n, vp, n);
}
