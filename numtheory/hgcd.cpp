// The half-GCD: nxn_hgcd, its approximate form, the reduction of a full
// pair by the half-GCD of its top part, the single reduction step, the
// application of a matrix to the low limbs (adjust) or to a whole pair
// (wrap-around products), and the Jacobi form of the recursion.
//
// Why the top half suffices. Let a, b have n limbs and take the quotients
// of the top n - p limbs only, stopping while both remainders of the top
// part keep more than half of its limbs (plus one). Those quotients are
// exactly the first quotients of the full pair: the cut-off low limbs move
// every remainder of the top part by less than the margin that the stop
// rule keeps, so no quotient of the truncated sequence can differ from the
// full one. The recursion runs this twice: on the top half of the n limbs
// (p = n/2), which brings the pair to about 3n/4 limbs, and again on what
// is above 2s - nn + 1 of the reduced pair, which brings it to just above
// s = n/2 + 1 limbs. Each half result is a matrix of about a quarter of n
// limbs; applying it to the low limbs (nxn_hgcd_matrix_adjust) and
// multiplying the two matrices are products, so the whole costs
// O(M(n) log n).
//
// From gcd_sizes.hgcd_reduce limbs the first half is computed on copies of
// the top limbs by the approximate form, which never adjusts the low limbs
// of its own inputs, and its matrix is then applied to the full pair with
// products modulo B^k - 1: the reduced numbers are known to fit m limbs
// (m from the sizes of the inputs and entries), so a wrap-around product of
// about m limbs gives them exactly, at about half the cost of the full
// products. The approximate matrix is a prefix of the exact one: it stops
// somewhat early (by up to a bit per limb dropped in its truncating steps
// and a limb or so per level of its recursion), never late, and the single
// steps that follow in nxn_hgcd make up the difference on the full pair.
//
// Scratch. nxn_hgcd_itch(n) is 20 ceil(n/4) + 22 k + (threshold), k the bit
// length of (n - 1)/(threshold - 1), the depth of the recursion: each level
// keeps one matrix of about n limbs in all and hands the rest down.
#include "numtheory/numtheory.hpp"

#include <algorithm>
#include <utility>

using namespace orvek;

namespace orvek {
GcdSizes gcd_sizes;
}

namespace {

// The hook of the half-GCD step: the quotient goes into the matrix. The
// scratch of the update follows the quotient in the step's scratch.
void hgcd_hook(void* ctx, const limb* gp, nx_size_t, const limb* qp, nx_size_t qn, int d) {
  ORVEK_CHECK_AT("hgcd", gp == nullptr, "no GCD inside the half-GCD");
  qn = strip(qp, qn);
  if (qn == 0) return;
  nxn_hgcd_matrix_update_q(static_cast<nx_hgcd_matrix_t*>(ctx), qp, qn, d,
                           const_cast<limb*>(qp) + qn);
}

// The hook of the Jacobi form: the quotient goes into the matrix and its
// low bits into the Jacobi state.
void hgcd_jacobi_hook(void* p, const limb* gp, nx_size_t, const limb* qp, nx_size_t qn, int d) {
  ORVEK_CHECK_AT("hgcd_jacobi", gp == nullptr, "no GCD inside the half-GCD");
  auto* ctx = static_cast<nx_hgcd_jacobi_ctx_t*>(p);
  qn = strip(qp, qn);
  if (qn == 0) return;
  nxn_hgcd_matrix_update_q(ctx->matrix, qp, qn, d, const_cast<limb*>(qp) + qn);
  *ctx->bitsp = jacobi_update(*ctx->bitsp, d, qp[0]);
}

// One step, plain (bitsp null) or with the Jacobi state.
// n > s, {ap, n}, {bp, n}; returns the new size or 0. tp holds n limbs
// plus what a division quotient and its matrix update need (2 n).
nx_size_t step(nx_size_t n, limb* ap, limb* bp, nx_size_t s, nx_hgcd_matrix_t* M,
               unsigned* bitsp, limb* tp) {
  limb mask = ap[n - 1] | bp[n - 1];
  if (n > s + 1 || mask >= 4) {
    limb ah, al, bh, bl;
    two_limb_tops(ap, bp, n, n == s + 1, ah, al, bh, bl);
    nx_hgcd_matrix1_t M1;
    if (hgcd2_body(ah, al, bh, bl, &M1, bitsp)) {
      nxn_hgcd_matrix_mul_1(M, &M1, tp);
      nxn_copyi(tp, ap, n);
      return nxn_matrix22_mul1_inverse_vector(&M1, ap, tp, bp, n);
    }
  }
  if (bitsp) {
    nx_hgcd_jacobi_ctx_t ctx{M, bitsp};
    return nxn_gcd_subdiv_step(ap, bp, n, s, hgcd_jacobi_hook, &ctx, tp);
  }
  return nxn_gcd_subdiv_step(ap, bp, n, s, hgcd_hook, M, tp);
}

nx_size_t matrix_limbs(nx_size_t n) { return 4 * ((n + 1) / 2 + 1); }

// Single steps while nn is above `bound`; false when one fails first.
bool steps_down_to(nx_size_t& nn, nx_size_t bound, limb* ap, limb* bp, nx_size_t s,
                   nx_hgcd_matrix_t* M, unsigned* bitsp, limb* tp, bool& progress) {
  while (nn > bound) {
    nx_size_t r = step(nn, ap, bp, s, M, bitsp, tp);
    if (!r) return false;
    nn = r;
    progress = true;
  }
  return true;
}

// Single steps from size nn until one fails; returns the last size, or 0
// when no step (and no earlier progress) reduced anything.
nx_size_t steps_until_stuck(nx_size_t nn, limb* ap, limb* bp, nx_size_t s, nx_hgcd_matrix_t* M,
                            unsigned* bitsp, limb* tp, bool progress) {
  for (;;) {
    nx_size_t r = step(nn, ap, bp, s, M, bitsp, tp);
    if (!r) return progress ? nn : 0;
    nn = r;
    progress = true;
  }
}

// The recursion of nxn_hgcd and nxn_hgcd_jacobi (bitsp set). The Jacobi
// form reduces its first half by a direct recursive call and adjust; the
// plain form goes through nxn_hgcd_reduce.
nx_size_t hgcd_body(limb* ap, limb* bp, nx_size_t n, nx_hgcd_matrix_t* M, unsigned* bitsp,
                    limb* tp) {
  nx_size_t s = n / 2 + 1;
  if (s >= n) return 0;
  bool progress = false;
  nx_size_t nn = n;
  if (n >= gcd_sizes.hgcd) {
    nx_size_t p = n / 2, r;
    if (bitsp) {
      r = hgcd_body(ap + p, bp + p, n - p, M, bitsp, tp);
      if (r) r = nxn_hgcd_matrix_adjust(M, p + r, ap, bp, p, tp);
    } else {
      r = nxn_hgcd_reduce(M, ap, bp, n, p, tp);
    }
    if (r) {
      nn = r;
      progress = true;
    }
    if (!steps_down_to(nn, 3 * n / 4 + 1, ap, bp, s, M, bitsp, tp, progress))
      return progress ? nn : 0;
    if (nn > n / 2 + 3) {
      nx_size_t p2 = 2 * s - nn + 1;
      nx_hgcd_matrix_t M1;
      nxn_hgcd_matrix_init(&M1, nn - p2, tp);
      limb* t2 = tp + matrix_limbs(nn - p2);
      r = hgcd_body(ap + p2, bp + p2, nn - p2, &M1, bitsp, t2);
      if (r) {
        nn = nxn_hgcd_matrix_adjust(&M1, r + p2, ap, bp, p2, t2);
        nxn_hgcd_matrix_mul(M, &M1, t2);
        progress = true;
      }
    }
  }
  return steps_until_stuck(nn, ap, bp, s, M, bitsp, tp, progress);
}

// {rp, rn} -= {ap, an} {bp, bn}, the difference known to be nonnegative;
// returns its size with high zero limbs removed, but not below an.
nx_size_t submul(limb* rp, nx_size_t rn, const limb* ap, nx_size_t an, const limb* bp,
                 nx_size_t bn) {
  Scratch tmp;
  limb* t = ORVEK_TMP_LIMBS(tmp, an + bn);
  mul_any(t, ap, an, bp, bn);
  nx_size_t tn = an + bn;
  if (tn > rn) {
    ORVEK_CHECK_AT("hgcd", t[tn - 1] == 0 && tn - 1 == rn, "product fits");
    tn = rn;
  }
  limb borrow = nxn_sub(rp, rp, rn, t, tn);
  ORVEK_CHECK_AT("hgcd", borrow == 0, "nonnegative difference");
  return strip(rp, rn, an);
}

// {rp, k} = {xp, xn} mod (B^k - 1) for xn limbs, rp may equal xp.
void fold_bnm1(limb* rp, const limb* xp, nx_size_t xn, nx_size_t k) {
  if (xn <= k) {
    if (rp != xp) nxn_copyi(rp, xp, xn);
    nxn_zero(rp + xn, k - xn);
    return;
  }
  if (rp != xp) nxn_copyi(rp, xp, k);
  limb carry = 0;
  for (nx_size_t i = k; i < xn; i += k) {
    nx_size_t len = xn - i < k ? xn - i : k;
    carry += nxn_add(rp, rp, k, xp + i, len);
  }
  while (carry) carry = nxn_add_1(rp, rp, k, carry);
}

// a, b = M^-1 (a, b) for the full n-limb pair, by products modulo B^k - 1.
nx_size_t hgcd_matrix_apply(const nx_hgcd_matrix_t* M, limb* ap, limb* bp, nx_size_t n) {
  nx_size_t an = strip(ap, n), bn = strip(bp, n);
  nx_size_t ms = M->size;
  nx_size_t s00 = strip(M->entry[0][0], ms), s01 = strip(M->entry[0][1], ms);
  nx_size_t s10 = strip(M->entry[1][0], ms), s11 = strip(M->entry[1][1], ms);
  if (s01 == 0) {  // M = [[1, 0], [M10, 1]]: b -= M10 a
    bn = submul(bp, bn, ap, an, M->entry[1][0], s10);
    return an > bn ? an : bn;
  }
  if (s10 == 0) {  // M = [[1, M01], [0, 1]]: a -= M01 b
    an = submul(ap, an, bp, bn, M->entry[0][1], s01);
    return an > bn ? an : bn;
  }
  // New a <= min(a / M00, b / M10) and new b <= min(a / M01, b / M11).
  nx_size_t ma = std::min(an - s00, bn - s10), mb = std::min(an - s01, bn - s11);
  nx_size_t m = 1 + std::max(ma, mb);
  nx_size_t k = nxn_mulmod_bnm1_next_size(m + 1);
  Scratch tmp;
  limb* t = ORVEK_TMP_LIMBS(tmp, 6 * k);
  limb* t0 = t;
  limb* t1 = t + k;
  limb* t2 = t + 2 * k;
  limb* t3 = t + 3 * k;
  const limb* xa = ap;
  const limb* xb = bp;
  nx_size_t xan = an, xbn = bn;
  if (an > k) {  // fold the numbers modulo B^k - 1
    fold_bnm1(t + 4 * k, ap, an, k);
    xa = t + 4 * k, xan = strip(xa, k);
  }
  if (bn > k) {
    fold_bnm1(t + 5 * k, bp, bn, k);
    xb = t + 5 * k, xbn = strip(xb, k);
  }
  Scratch mtmp;
  limb* mp = ORVEK_TMP_LIMBS(mtmp, 2 * k + 4);
  auto prod = [&](limb* r, const limb* x, nx_size_t xn, const limb* e, nx_size_t en) {
    if (xn == 0 || en == 0) return nxn_zero(r, k);
    if (xn >= en)
      nxn_mulmod_bnm1(r, k, x, xn, e, en, mp);
    else
      nxn_mulmod_bnm1(r, k, e, en, x, xn, mp);
  };
  prod(t0, xa, xan, M->entry[1][1], s11);
  prod(t1, xb, xbn, M->entry[0][1], s01);
  prod(t2, xb, xbn, M->entry[0][0], s00);
  prod(t3, xa, xan, M->entry[1][0], s10);
  // Differences modulo B^k - 1, the borrow wrapped around.
  if (nxn_sub_n(t0, t0, t1, k)) nxn_sub_1(t0, t0, k, 1);
  if (nxn_sub_n(t2, t2, t3, k)) nxn_sub_1(t2, t2, k, 1);
  nxn_copyi(ap, t0, m);
  nxn_copyi(bp, t2, m);
  if (n > m) {
    nxn_zero(ap + m, n - m);
    nxn_zero(bp + m, n - m);
  }
  nx_size_t ra = strip(ap, m), rb = strip(bp, m);
  return ra > rb ? ra : rb;
}

// The approximate form below the recursion size: single steps on numbers
// that lose low limbs as they shrink. Only the top of the pair decides the
// next quotient, so once the size nn has come down to about s, limbs of
// the bottom carry nothing the remaining steps need: they are dropped, and
// s moves down with them. The cut is made in whole limbs but the margin
// that the stop rule needs is counted in bits: e (0 ... 63) is the number
// of bits of precision the pair holds beyond the plain limb bound s. The
// first cut crosses a limb boundary, takes s one limb up and starts e at
// 63; each later cut spends one bit of it. That cut is taken only when
// both numbers still have a nonzero limb above s, or moving s up could
// make a number smaller than the bound. At the end the spare e bits are
// brought back into view: both numbers move one limb down and left by e
// bits (their low limb filled from the shifted-out bits, the limb below
// the window being scratch that was dropped), and the last steps run
// there. The matrix reduces the input pair approximately as far as the
// exact half-GCD would; the destroyed numbers are not the reduced pair.
// n >= 3, tp as for nxn_hgcd(n); returns 1 when M is not the identity.
int hgcd_appr_steps(limb* ap, limb* bp, nx_size_t n, nx_hgcd_matrix_t* M, limb* tp) {
  nx_size_t s = n / 2 + 1;
  nx_size_t nn = step(n, ap, bp, s, M, nullptr, tp);
  if (!nn) return 0;
  unsigned e = 0;
  nx_size_t dropped = 0;
  for (;;) {
    if (64 * nn + 2 * e + 64 <= 128 * s) {
      nx_size_t d = 0;
      if (e > 0) {
        d = ((2 * s - nn) * 64 - 2 * e) / 64;
        --e;
        s -= d;
      } else if (strip(ap + s + 1, nn - s - 1) && strip(bp + s + 1, nn - s - 1)) {
        d = 2 * s - nn;
        s = s + 1 - d;
        e = 63;
      }
      ap += d;
      bp += d;
      nn -= d;
      dropped += d;
    }
    if (nn <= 2) break;
    nx_size_t r = step(nn, ap, bp, s, M, nullptr, tp);
    if (!r) break;
    nn = r;
  }
  if (e > 0) {
    ORVEK_CHECK_AT("hgcd", dropped > 0, "a limb below the window");
    --ap;
    --bp;
    ap[0] = nxn_rshift(ap + 1, ap + 1, nn, 64 - e);
    bp[0] = nxn_rshift(bp + 1, bp + 1, nn, 64 - e);
    nn += (ap[nn] | bp[nn]) != 0;
    while (nn > 2) {
      nx_size_t r = step(nn, ap, bp, s, M, nullptr, tp);
      if (!r) return 1;
      nn = r;
    }
  }
  if (nn == 2) {
    nx_hgcd_matrix1_t M1;
    if (nxn_hgcd2(ap[1], ap[0], bp[1], bp[0], &M1)) nxn_hgcd_matrix_mul_1(M, &M1, tp);
  }
  return 1;
}

}  // namespace

nx_size_t nxn_hgcd_itch(nx_size_t n) {
  nx_size_t thr = gcd_sizes.hgcd;
  if (n < thr) return n;
  limb q = limb((n - 1) / (thr - 1));
  nx_size_t k = 64 - clz(q);
  return 20 * ((n + 3) / 4) + 22 * k + thr;
}

nx_size_t nxn_hgcd_appr_itch(nx_size_t n) { return nxn_hgcd_itch(n); }

nx_size_t nxn_hgcd_reduce_itch(nx_size_t n, nx_size_t p) {
  if (n >= gcd_sizes.hgcd_reduce) return nxn_hgcd_itch(n - p) + 2 * (n - p);
  nx_size_t a = nxn_hgcd_itch(n - p), b = n + p - 1;
  return a > b ? a : b;
}

nx_size_t nxn_hgcd(limb* ap, limb* bp, nx_size_t n, nx_hgcd_matrix_t* M, limb* tp) {
  return hgcd_body(ap, bp, n, M, nullptr, tp);
}

nx_size_t nxn_hgcd_jacobi(limb* ap, limb* bp, nx_size_t n, nx_hgcd_matrix_t* M,
                          unsigned* bitsp, limb* tp) {
  return hgcd_body(ap, bp, n, M, bitsp, tp);
}

nx_size_t nxn_hgcd_step(nx_size_t n, limb* ap, limb* bp, nx_size_t s, nx_hgcd_matrix_t* M,
                        limb* tp) {
  return step(n, ap, bp, s, M, nullptr, tp);
}

nx_size_t nxn_hgcd_reduce(nx_hgcd_matrix_t* M, limb* ap, limb* bp, nx_size_t n, nx_size_t p,
                          limb* tp) {
  nx_size_t m = n - p;
  if (n < gcd_sizes.hgcd_reduce) {
    nx_size_t r = nxn_hgcd(ap + p, bp + p, m, M, tp);
    return r ? nxn_hgcd_matrix_adjust(M, p + r, ap, bp, p, tp) : 0;
  }
  nxn_copyi(tp, ap + p, m);
  nxn_copyi(tp + m, bp + p, m);
  if (nxn_hgcd_appr(tp, tp + m, m, M, tp + 2 * m)) return hgcd_matrix_apply(M, ap, bp, n);
  return 0;
}

// The approximate form: from the recursion size the two halves as in
// nxn_hgcd, except that the second half is itself approximate and its
// matrix is taken without adjusting the low limbs; below it the truncating
// single steps above.
int nxn_hgcd_appr(limb* ap, limb* bp, nx_size_t n, nx_hgcd_matrix_t* M, limb* tp) {
  if (n < 3) return 0;
  nx_size_t s = n / 2 + 1;
  if (n < gcd_sizes.hgcd) return hgcd_appr_steps(ap, bp, n, M, tp);
  bool progress = false;
  nx_size_t nn = nxn_hgcd_reduce(M, ap, bp, n, n / 2, tp);
  if (nn)
    progress = true;
  else
    nn = n;
  if (!steps_down_to(nn, 3 * n / 4 + 1, ap, bp, s, M, nullptr, tp, progress)) return progress;
  if (nn > n / 2 + 3) {
    nx_size_t p2 = 2 * s - nn + 1;
    nx_hgcd_matrix_t M1;
    nxn_hgcd_matrix_init(&M1, nn - p2, tp);
    limb* t2 = tp + matrix_limbs(nn - p2);
    if (nxn_hgcd_appr(ap + p2, bp + p2, nn - p2, &M1, t2)) {
      nxn_hgcd_matrix_mul(M, &M1, t2);
      return 1;
    }
  }
  return steps_until_stuck(nn, ap, bp, s, M, nullptr, tp, progress) != 0;
}

// a = (top a) B^p + M11 a0 - M01 b0 and b = (top b) B^p + M00 b0 - M10 a0,
// where the tops {ap + p, nn - p}, {bp + p, nn - p} are already reduced and
// a0, b0 are the low p limbs of the inputs. tp holds 2 (p + M's entry size)
// limbs: M10 a0 is kept while a0 is overwritten.
nx_size_t nxn_hgcd_matrix_adjust(const nx_hgcd_matrix_t* M, nx_size_t nn, limb* ap, limb* bp,
                                 nx_size_t p, limb* tp) {
  nx_size_t ms = M->size;
  nx_size_t s00 = strip(M->entry[0][0], ms), s01 = strip(M->entry[0][1], ms);
  nx_size_t s10 = strip(M->entry[1][0], ms), s11 = strip(M->entry[1][1], ms);
  limb* t1 = tp;           // M10 a0, p + s10 limbs
  limb* t0 = tp + p + s10; // the other products in turn
  nx_size_t t1n = 0;
  if (s10) {
    mul_any(t1, ap, p, M->entry[1][0], s10);
    t1n = p + s10;
  }
  // a: M11 a0 (M11 >= 1), its low p limbs over a0 and its high part added.
  mul_any(t0, ap, p, M->entry[1][1], s11);
  nxn_copyi(ap, t0, p);
  limb ca = nxn_add(ap + p, ap + p, nn - p, t0 + p, s11);
  limb ba = 0;
  if (s01) {
    mul_any(t0, bp, p, M->entry[0][1], s01);
    ba = nxn_sub(ap, ap, nn, t0, p + s01);
  }
  // b: M00 b0 (M00 >= 1), then minus M10 a0.
  mul_any(t0, bp, p, M->entry[0][0], s00);
  nxn_copyi(bp, t0, p);
  limb cb = nxn_add(bp + p, bp + p, nn - p, t0 + p, s00);
  limb bb = 0;
  if (t1n) bb = nxn_sub(bp, bp, nn, t1, t1n);
  ca -= ba;
  cb -= bb;
  if (ca | cb) {
    ap[nn] = ca;
    bp[nn] = cb;
    ++nn;
  } else if ((ap[nn - 1] | bp[nn - 1]) == 0) {
    --nn;
  }
  return nn;
}
