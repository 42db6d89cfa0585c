// Products modulo B^rn - 1 (wrap-around products).
//
// For even rn = 2n, B^rn - 1 = (B^n - 1)(B^n + 1) with coprime factors, so
// the residue R of A*B is put together from xm = A*B mod (B^n - 1), a
// wrap-around product of half the size (recursively), and xp = A*B mod
// (B^n + 1), a transform product (or a plain product reduced). With
// h = (xm + xp)/2 mod (B^n - 1),
//
//   R = h + B^n (h - xp)
//
// is congruent to 2h - xp = xm modulo B^n - 1 (B^n = 1) and to xp modulo
// B^n + 1 (B^n = -1). Halving modulo the odd B^n - 1 is a right rotation by
// one bit of the n-limb residue, 2^(64n - 1) being the inverse of 2. When
// h - xp is negative, its n-limb two's complement stands for it plus B^n,
// which puts B^2n = 1 too much into R: one is subtracted at the bottom.
//
// Odd and small sizes use one full product folded once. When an + bn < rn
// the product does not wrap and R is the product itself; the internal forms
// write only its an + bn limbs, and the entry points clear the limbs above
// it, so that {rp, rn} always holds the residue.
#include "mul/fft.hpp"

using namespace orvek;

namespace {

// {rp, rn} = A * B mod (B^rn - 1) folded from the full product {tp, tn},
// rn < tn <= 2 rn; rp may equal tp.
void fold_bnm1(limb* rp, nx_size_t rn, const limb* tp, nx_size_t tn) {
  limb cy = nxn_add(rp, tp, rn, tp + rn, tn - rn);
  nxn_add_1(rp, rp, rn, cy);  // the end-around carry cannot carry again
}

// {rp, n + 1} = {ap, an} mod (B^n + 1) for n < an <= 2n, canonical.
void reduce_bnp1(limb* rp, const limb* ap, nx_size_t an, nx_size_t n) {
  limb bw = nxn_sub(rp, ap, n, ap + n, an - n);
  rp[n] = modF_settle(rp, n, -long(bw));
}

// {xp, n + 1} = A * B mod (B^n + 1), canonical, for residues or short
// operands {ap, an}, {bp, bn} of at most n + 1 limbs (a top limb n is 0 or
// 1, and 1 only with the others zero). xp holds 2n + 2 limbs and overlaps
// neither operand.
template <bool Sqr>
void mul_bnp1(limb* xp, nx_size_t n, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn,
              nx_size_t rn) {
  // A top limb of zero is no limb.
  if (an == n + 1 && ap[n] == 0) an = n;
  if (!Sqr && bn == n + 1 && bp[n] == 0) bn = n;
  if (rn >= mulmod_bnm1_fft_min) {
    int k = nxn_fft_best_k(n, Sqr);
    while (n & ((nx_size_t(1) << k) - 1)) --k;
    // A factor of two in n too few makes the ring no smaller than n; the
    // transform would not pay (and its size rule forbids it).
    if (fft_ring_limbs(n, k, Sqr) < n) {
      xp[n] = Sqr ? nxn_mul_fft(xp, n, ap, an, ap, an, k) : nxn_mul_fft(xp, n, ap, an, bp, bn, k);
      return;
    }
  }
  nx_size_t tn;
  if (Sqr) {
    nxn_sqr(xp, ap, an);
    tn = 2 * an;
  } else {
    if (an >= bn) nxn_mul(xp, ap, an, bp, bn);
    else nxn_mul(xp, bp, bn, ap, an);
    tn = an + bn;
  }
  if (tn <= n) {
    nxn_zero(xp + tn, n + 1 - tn);
    return;
  }
  // The product is at most B^2n: its part from limb n on has at most n + 1
  // limbs, the top one at most 1. low - high, B^n = -1.
  nx_size_t hn = tn - n;
  limb top = 0;
  if (hn > n) {
    top = xp[2 * n];
    hn = n;
  }
  limb bw = nxn_sub(xp, xp, n, xp + n, hn);
  xp[n] = modF_settle(xp, n, -long(bw) - long(top));
}

// Schoolbook forms, rn < 16 or rn odd.
template <bool Sqr>
void mulmod_small(limb* rp, nx_size_t rn, const limb* ap, nx_size_t an, const limb* bp,
                  nx_size_t bn, limb* tp) {
  if (bn >= rn) {  // an = bn = rn
    if (Sqr) {
      nxn_sqr(tp, ap, rn);
      fold_bnm1(rp, rn, tp, 2 * rn);
    } else {
      nxn_bc_mulmod_bnm1(rp, ap, bp, rn, tp);
    }
    return;
  }
  limb* dst = an + bn <= rn ? rp : tp;
  if (Sqr) nxn_sqr(dst, ap, an);
  else nxn_mul(dst, ap, an, bp, bn);
  if (an + bn > rn) fold_bnm1(rp, rn, tp, an + bn);
}

template <bool Sqr>
void mulmod_bnm1(limb* rp, nx_size_t rn, const limb* ap, nx_size_t an, const limb* bp,
                 nx_size_t bn, limb* tp) {
  if (Sqr) bp = ap, bn = an;
  if (rn < mulmod_bnm1_min || (rn & 1)) return mulmod_small<Sqr>(rp, rn, ap, an, bp, bn, tp);
  const nx_size_t n = rn / 2;
  const nx_size_t pn = an + bn;  // limbs of the product
  if (pn <= n) {  // no wrap in either half: the plain product
    if (Sqr) nxn_sqr(rp, ap, an);
    else nxn_mul(rp, ap, an, bp, bn);
    return;
  }

  // xm = A B mod (B^n - 1) into rp[0..n): operands longer than n folded.
  const limb *am = ap, *bm = bp;
  nx_size_t amn = an, bmn = bn;
  limb* so = tp;
  if (an > n) {
    fold_bnm1(so, n, ap, an);
    am = so, amn = n, so += n;
  }
  if (!Sqr && bn > n) {
    fold_bnm1(so, n, bp, bn);
    bm = so, bmn = n, so += n;
  }
  if (Sqr) mulmod_bnm1<true>(rp, n, am, amn, am, amn, so);
  else mulmod_bnm1<false>(rp, n, am, amn, bm, bmn, so);
  if (amn + (Sqr ? amn : bmn) < n) {
    nx_size_t w = amn + (Sqr ? amn : bmn);
    nxn_zero(rp + w, n - w);
  }

  // xp = A B mod (B^n + 1): operands longer than n reduced to n + 1 limbs.
  const limb *a1 = ap, *b1 = bp;
  nx_size_t a1n = an, b1n = bn;
  limb* xp = tp;
  if (an > n) {
    reduce_bnp1(xp, ap, an, n);
    a1 = xp, a1n = n + 1, xp += n + 1;
  }
  if (!Sqr && bn > n) {
    reduce_bnp1(xp, bp, bn, n);
    b1 = xp, b1n = n + 1, xp += n + 1;
  }
  mul_bnp1<Sqr>(xp, n, a1, a1n, b1, b1n, rn);

  // h = (xm + xp)/2 mod (B^n - 1) in rp[0..n).
  limb c = nxn_add_n(rp, rp, xp, n) + xp[n];
  while (c) c = nxn_add_1(rp, rp, n, c);
  rp[n - 1] |= nxn_rshift(rp, rp, n, 1);

  // rp[n..) = h - xp; a borrow (h < xp) is taken back at the bottom.
  if (pn >= rn) {
    limb bw = nxn_sub_n(rp + n, rp, xp, n) + xp[n];
    if (bw && nxn_sub_1(rp, rp, rn, 1)) nxn_sub_1(rp, rp, rn, 1);
    return;
  }
  // No wrap: R is the product, whose limbs from pn on are zero, so only
  // those below pn are kept (the borrow then cannot run off the top).
  limb* hp = xp + n + 1;
  limb bw = nxn_sub_n(hp, rp, xp, n) + xp[n];
  nxn_copyi(rp + n, hp, pn - n);
  if (bw) nxn_sub_1(rp, rp, pn, 1);
}

}  // namespace

void nxn_bc_mulmod_bnm1(nx_ptr rp, nx_srcptr ap, nx_srcptr bp, nx_size_t rn, nx_ptr tp) {
  nxn_mul_n(tp, ap, bp, rn);
  fold_bnm1(rp, rn, tp, 2 * rn);
}

void orvek::mulmod_bnm1_unwrapped(limb* rp, nx_size_t rn, const limb* ap, nx_size_t an,
                                  const limb* bp, nx_size_t bn, limb* tp, bool sqr) {
  if (sqr)
    mulmod_bnm1<true>(rp, rn, ap, an, ap, an, tp);
  else
    mulmod_bnm1<false>(rp, rn, ap, an, bp, bn, tp);
}

void nxn_mulmod_bnm1(nx_ptr rp, nx_size_t rn, nx_srcptr ap, nx_size_t an, nx_srcptr bp,
                     nx_size_t bn, nx_ptr tp) {
  mulmod_bnm1<false>(rp, rn, ap, an, bp, bn, tp);
  if (an + bn < rn) nxn_zero(rp + an + bn, rn - an - bn);
}

void nxn_sqrmod_bnm1(nx_ptr rp, nx_size_t rn, nx_srcptr ap, nx_size_t an, nx_ptr tp) {
  mulmod_bnm1<true>(rp, rn, ap, an, ap, an, tp);
  if (2 * an < rn) nxn_zero(rp + 2 * an, rn - 2 * an);
}

namespace {

// Sizes at which the wrap-around product splits well: small multiples of
// 2, 4, 8 up to `step8_max`, then twice a transform size.
nx_size_t bnm1_next_size(nx_size_t n, nx_size_t step8_max, bool sqr) {
  if (n < mulmod_bnm1_min) return n;
  if (n <= 60) return (n + 1) & -2;
  if (n <= 120) return (n + 3) & -4;
  if (n <= step8_max) return (n + 7) & -8;
  nx_size_t h = (n + 1) / 2;
  return 2 * nxn_fft_next_size(h, nxn_fft_best_k(h, sqr));
}

}  // namespace

nx_size_t nxn_mulmod_bnm1_next_size(nx_size_t n) { return bnm1_next_size(n, 798, false); }
nx_size_t nxn_sqrmod_bnm1_next_size(nx_size_t n) { return bnm1_next_size(n, 998, true); }
