// Hensel (2-adic) division: the one-limb forms, the schoolbook, divide-and-
// conquer and block-wise Newton quotients, and the size-chosen entries.
//
// Hensel division works from the low end. With dinv = -1/d0 mod B, the
// quotient limb q = n0 * dinv makes n0 + q*D vanish in its lowest limb, so
// adding q*D and stepping one limb up never needs an estimate or a
// correction: after k steps N + Q*D = B^k * (R + cy*B^dn) with Q the k
// quotient limbs (Q = -N/D mod B^k) and R the dn limbs above them. Only the
// one-limb forms use the positive inverse and subtract, giving N/d directly.
//
// Divide and conquer (dcpi1). For a 2n-limb N and an n-limb D, the low half
// of the quotient depends only on the low halves: divide {N, 2*lo} by
// {D, lo}, then add the missing part of the product, (rest of D) * Q_lo, one
// half up; the high half of the quotient comes from the next 2*hi limbs and
// {D, hi} in the same way. Longer quotients are cut into blocks of dn limbs
// from the low end, the odd-sized block first; each block's carry enters
// the numerator one divisor length above the block.
//
// Block-wise Newton (mu). With I = D^-1 mod B^in (nxn_binvert), each block
// of in quotient limbs is the low half of R*I, and the running remainder R
// (dn limbs, N's limbs entering at the top) loses D*q and moves down in
// limbs. The products D*q have known low limbs (R's), so a wrap-around
// product modulo B^t - 1, t about dn, suffices: the limbs that wrapped are
// the residue's low limbs minus R's (bdiv_unwrap_product). The quotient is
// computed positive and negated at the end to keep the library's sign
// convention.

#include "div/hensel.hpp"

namespace orvek {
namespace {

// x += a + c, returning the carry out (0 or 1); c is 0 or 1.
inline limb add_limb_carry(limb& x, limb a, limb c) {
  limb s = x + a;
  limb c1 = s < a;
  limb s2 = s + c;
  limb c2 = s2 < c;
  x = s2;
  return c1 + c2;
}

// Hensel division of {np, 2n} by {dp, n}: n quotient limbs, R at np + n.
// Schoolbook below 2 * toom22_mul_cutoff; tp holds n limbs.
limb bdiv_qr_square(limb* qp, limb* np, const limb* dp, nx_size_t n, limb dinv, limb* tp) {
  if (n < 2 * toom22_mul_cutoff()) return nxn_sbpi1_bdiv_qr(qp, np, 2 * n, dp, n, dinv);
  return nxn_dcpi1_bdiv_qr_n(qp, np, dp, n, dinv, tp);
}

// {tp, dn} = {dp + k, dn - k} * {qp, k} + cy * B^k, 0 < k < dn (fits: the
// product is below B^dn - B^k).
void fold_divisor_rest(limb* tp, const limb* dp, nx_size_t dn, const limb* qp, nx_size_t k,
                       limb cy) {
  if (dn - k >= k)
    nxn_mul(tp, dp + k, dn - k, qp, k);
  else
    nxn_mul(tp, qp, k, dp + k, dn - k);
  nxn_add_1(tp + k, tp + k, dn - k, cy);
}

// n quotient limbs of an n-limb N by the n low limbs of D. N is destroyed;
// tp holds n limbs. Halves while n >= 180: the low half with remainder, the
// high half after adding the low half's product with D's upper limbs, of
// which only the low limbs still matter.
void dcpi1_bdiv_q_n(limb* qp, limb* np, const limb* dp, nx_size_t n, limb dinv, limb* tp) {
  while (n >= bdiv_q_dc_min) {
    nx_size_t lo = n / 2, hi = n - lo;
    limb cy = nxn_dcpi1_bdiv_qr_n(qp, np, dp, lo, dinv, tp);
    nxn_mullo_n(tp, qp, dp + hi, lo);
    nxn_add_n(np + hi, np + hi, tp, lo);
    if (lo < hi) {
      cy += nxn_addmul_1(np + lo, qp, lo, dp[lo]);
      np[n - 1] += cy;  // both carries land in the top limb (mod B^n)
    }
    qp += lo;
    np += lo;
    n = hi;
  }
  nxn_sbpi1_bdiv_q(qp, np, n, dp, n, dinv);
}

// Block size of the Newton forms for a quotient of qn > dn limbs: the
// quotient is cut into ceil(qn/dn) nearly equal blocks.
nx_size_t mu_block_size(nx_size_t qn, nx_size_t dn) {
  nx_size_t blocks = (qn - 1) / dn + 1;
  return (qn - 1) / blocks + 1;
}

// The exact product {P, dn + s} = {dp, dn} * {q, s}, s <= dn: by nxn_mul, or
// when `wrap`, by the wrap-around product modulo B^t - 1, t the next size
// of dn, with the wrapped limbs recovered from {known, s}, the exact
// product's known low limbs. P has room for the product plus its scratch
// (dn + s limbs, or t + mulmod_bnm1_scratch(t, dn, s)).
void block_product(limb* P, const limb* dp, nx_size_t dn, const limb* q, nx_size_t s, bool wrap,
                   const limb* known) {
  if (!wrap) {
    nxn_mul(P, dp, dn, q, s);
    return;
  }
  nx_size_t t = nxn_mulmod_bnm1_next_size(dn);
  nxn_mulmod_bnm1(P, t, dp, dn, q, s, P + t);
  nx_size_t w = dn + s - t;
  if (w > 0) bdiv_unwrap_product(P, t, w, known);
}

// One step of the running remainder of the Newton forms. {P, dn + s} is
// D*q, whose low s limbs equal {r, s}; the new remainder is
// (r - P)/B^s with {nx, avail} - borrow entering above it (avail <= s; the
// limbs that N does not supply are left zero). Returns the borrow out of the
// top, to be subtracted from the next limbs of N. P is overwritten.
limb mu_next_remainder(limb* r, limb* P, nx_size_t dn, nx_size_t s, const limb* nx,
                       nx_size_t avail, limb borrow) {
  limb b1 = dn > s ? nxn_sub_n(P + s, r + s, P + s, dn - s) : 0;
  limb bt = 0;
  if (avail > 0) {
    bt = nxn_sub_n(P + dn, nx, P + dn, avail);
    bt += nxn_sub_1(P + dn, P + dn, avail, b1 + borrow);
  }
  if (avail < s) nxn_zero(P + dn + avail, s - avail);
  nxn_copyi(r, P + s, dn);
  return bt;
}

// Allocates the scratch of nxn_bdiv_qr and calls it.
[[maybe_unused]] limb bdiv_qr_wrap(limb* qp, limb* rp, const limb* np, nx_size_t nn,
                                   const limb* dp, nx_size_t dn) {
  Scratch tmp;
  limb* tp = ORVEK_TMP_LIMBS(tmp, nxn_bdiv_qr_itch(nn, dn));
  return nxn_bdiv_qr(qp, rp, np, nn, dp, dn, tp);
}

}  // namespace

void bdiv_unwrap_product(limb* P, nx_size_t t, nx_size_t w, const limb* known) {
  // P = L + H - c*(B^t - 1), L the exact low t limbs, H the w wrapped limbs,
  // c in {0, 1}. Removing the known low limbs of L leaves L' + H (c = 0) or
  // L' + H + 1 - B^t (c = 1, seen as a borrow), with L' + H < B^t - 1.
  limb bw = nxn_sub(P, P, t, known, w);
  if (bw) nxn_sub_1(P, P, t, 1);
  nxn_copyi(P + t, P, w);
  nxn_copyi(P, known, w);
}

}  // namespace orvek

using namespace orvek;

// ---------------------------------------------------------------------------
// One-limb divisors (positive inverse, subtracting form).

// {qp, n} = ({up, n} >> s) * dinv mod B^n, dinv = 1/d mod B, d odd,
// s in 0..63, n >= 1. qp may equal up.
void nxn_pi1_bdiv_q_1(nx_ptr qp, nx_srcptr up, nx_size_t n, nx_limb_t d, nx_limb_t dinv, int s) {
  limb borrow = 0;
  limb c;
  limb next = 0;
  if (s == 0) {
    c = up[0];
  } else {
    c = up[0] >> s;
    if (n > 1) {
      next = up[1];
      c |= next << (limb_bits - s);
    }
  }
  for (nx_size_t i = 0; i + 1 < n; ++i) {
    limb q = c * dinv;
    limb a;  // shifted limb i + 1, read before qp[i] is stored
    if (s == 0) {
      a = up[i + 1];
    } else {
      a = next >> s;
      if (i + 2 < n) {
        next = up[i + 2];
        a |= next << (limb_bits - s);
      }
    }
    qp[i] = q;
    limb h = umul_hi(q, d);  // at most B - 2, so the two borrows never add up to 2
    limb t = a - borrow;
    limb b1 = a < borrow;
    c = t - h;
    borrow = b1 + (t < h);
  }
  qp[n - 1] = c * dinv;
}

// Any nonzero d: the power of two goes into the shift.
void nxn_bdiv_q_1(nx_ptr qp, nx_srcptr up, nx_size_t n, nx_limb_t d) {
  int s = ctz(d);
  limb odd = d >> s;
  nxn_pi1_bdiv_q_1(qp, up, n, odd, binvert_limb(odd), s);
}

// ---------------------------------------------------------------------------
// Schoolbook.

// nn >= dn >= 1; qp holds nn - dn limbs and overlaps neither operand (qp = np
// also works: each quotient limb lands on the limb it cleared).
nx_limb_t nxn_sbpi1_bdiv_qr(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                            nx_limb_t dinv) {
  limb cy = 0;
  for (nx_size_t i = 0; i < nn - dn; ++i) {
    limb q = np[i] * dinv;
    limb hi = nxn_addmul_1(np + i, dp, dn, q);  // clears np[i]
    cy = add_limb_carry(np[i + dn], hi, cy);
    qp[i] = q;
  }
  return cy;
}

nx_limb_t nxn_sbpi1_bdiv_r(nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn, nx_limb_t dinv) {
  limb cy = 0;
  for (nx_size_t i = 0; i < nn - dn; ++i) {
    limb hi = nxn_addmul_1(np + i, dp, dn, np[i] * dinv);
    cy = add_limb_carry(np[i + dn], hi, cy);
  }
  return cy;
}

// nn >= dn >= 1; nn quotient limbs. Once fewer than dn limbs are left, only
// that many limbs of D still reach the numerator.
void nxn_sbpi1_bdiv_q(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                      nx_limb_t dinv) {
  limb cy = 0;
  nx_size_t i = 0;
  for (; i < nn - dn; ++i) {
    limb q = np[i] * dinv;
    limb hi = nxn_addmul_1(np + i, dp, dn, q);
    cy = add_limb_carry(np[i + dn], hi, cy);
    qp[i] = q;
  }
  // The last carry has weight B^nn: beyond the quotient's reach.
  for (; i < nn - 1; ++i) {
    limb q = np[i] * dinv;
    nxn_addmul_1(np + i, dp, nn - i, q);
    qp[i] = q;
  }
  qp[nn - 1] = np[nn - 1] * dinv;
}

// ---------------------------------------------------------------------------
// Divide and conquer.

nx_size_t nxn_dcpi1_bdiv_qr_n_itch(nx_size_t n) { return n; }

// {np, 2n} by {dp, n}, n >= 1: n quotient limbs, R at np + n; tp holds n
// limbs. qp overlaps neither operand.
nx_limb_t nxn_dcpi1_bdiv_qr_n(nx_ptr qp, nx_ptr np, nx_srcptr dp, nx_size_t n, nx_limb_t dinv,
                              nx_ptr tp) {
  nx_size_t lo = n / 2, hi = n - lo;
  if (lo == 0) return nxn_sbpi1_bdiv_qr(qp, np, 2, dp, 1, dinv);

  limb cy = bdiv_qr_square(qp, np, dp, lo, dinv, tp);
  nxn_mul(tp, dp + lo, hi, qp, lo);
  nxn_add_1(tp + lo, tp + lo, hi, cy);  // no carry out: below B^n
  limb c1 = nxn_add_n(np + lo, np + lo, tp, n);
  c1 = nxn_add_1(np + lo + n, np + lo + n, hi, c1);

  limb cy2 = bdiv_qr_square(qp + lo, np + lo, dp, hi, dinv, tp);
  nxn_mul(tp, qp + lo, hi, dp + hi, lo);
  nxn_add_1(tp + hi, tp + hi, lo, cy2);
  return c1 + nxn_add_n(np + n, np + n, tp, n);
}

// nn >= dn >= 1; nn - dn quotient limbs, R at np + nn - dn; takes dn limbs
// of scratch.
nx_limb_t nxn_dcpi1_bdiv_qr(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                            nx_limb_t dinv) {
  nx_size_t qn = nn - dn;
  if (qn == 0) return 0;
  Scratch tmp;
  limb* tp = ORVEK_TMP_LIMBS(tmp, dn);

  if (qn <= dn) {
    limb cy = bdiv_qr_square(qp, np, dp, qn, dinv, tp);
    if (qn == dn) return cy;
    fold_divisor_rest(tp, dp, dn, qp, qn, cy);
    return nxn_add_n(np + qn, np + qn, tp, dn);
  }

  // qn > dn: an odd-sized first block, then whole blocks of dn limbs.
  nx_size_t b = (qn - 1) % dn + 1;
  limb cy = bdiv_qr_square(qp, np, dp, b, dinv, tp);
  limb out = 0;  // carries that left the numerator's top
  if (b < dn) {
    fold_divisor_rest(tp, dp, dn, qp, b, cy);
    out = nxn_add(np + b, np + b, nn - b, tp, dn);
    cy = 0;
  }
  for (nx_size_t j = b; j < qn; j += dn) {
    out += nxn_add_1(np + j + dn, np + j + dn, qn - j, cy);
    cy = nxn_dcpi1_bdiv_qr_n(qp + j, np + j, dp, dn, dinv, tp);
  }
  return out + cy;
}

// nn quotient limbs; only D's low min(nn, dn) limbs matter. N is destroyed.
void nxn_dcpi1_bdiv_q(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                      nx_limb_t dinv) {
  Scratch tmp;
  if (nn <= dn) {
    if (nn < bdiv_q_dc_min) {
      nxn_sbpi1_bdiv_q(qp, np, nn, dp, nn, dinv);
      return;
    }
    limb* tp = ORVEK_TMP_LIMBS(tmp, nn);
    dcpi1_bdiv_q_n(qp, np, dp, nn, dinv, tp);
    return;
  }

  // The low nn - dn quotient limbs with remainder (the same blocks), then
  // the top dn limbs quotient-only. The returned carry has weight B^nn and
  // drops out.
  nx_size_t qn = nn - dn;
  nxn_dcpi1_bdiv_qr(qp, np, nn, dp, dn, dinv);
  limb* tp = ORVEK_TMP_LIMBS(tmp, dn);
  dcpi1_bdiv_q_n(qp + qn, np + qn, dp, dn, dinv, tp);
}

// ---------------------------------------------------------------------------
// Block-wise Newton.

nx_size_t nxn_mu_bdiv_q_itch(nx_size_t nn, nx_size_t dn) {
  nx_size_t in, main;
  if (nn > dn) {
    in = mu_block_size(nn, dn);
    if (in < bdiv_block_mul_max) {
      main = dn + (in + dn);
    } else {
      nx_size_t t = nxn_mulmod_bnm1_next_size(dn);
      main = dn + t + mulmod_bnm1_scratch(t, dn, in);
    }
  } else {
    in = nn - nn / 2;
    if (in < bdiv_block_mul_max) {
      main = nn + in;
    } else {
      nx_size_t t = nxn_mulmod_bnm1_next_size(nn);
      main = t + mulmod_bnm1_scratch(t, nn, in);
    }
  }
  nx_size_t inv = nxn_binvert_itch(in);
  return in + (main > inv ? main : inv);
}

// nn quotient limbs of N by D, nn, dn >= 1 (D's limbs beyond nn unused); N is
// not modified; qp overlaps neither operand.
// Scratch layout: I (in limbs), then the inverse's scratch, later reused for
// the remainder r (dn limbs, nn > dn only) and the block product.
void nxn_mu_bdiv_q(nx_ptr qp, nx_srcptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                   nx_ptr scratch) {
  limb* q0 = qp;
  if (nn > dn) {
    nx_size_t in = mu_block_size(nn, dn);
    limb* ip = scratch;
    nxn_binvert(ip, dp, in, scratch + in);
    limb* r = scratch + in;
    limb* P = r + dn;
    bool wrap = in >= bdiv_block_mul_max;
    nxn_copyi(r, np, dn);
    const limb* nx = np + dn;  // N's limbs not yet in r
    nx_size_t nleft = nn - dn;
    nx_size_t qn = nn;  // quotient limbs still to produce
    limb borrow = 0;
    while (qn > in) {
      nxn_mullo_n(qp, r, ip, in);
      block_product(P, dp, dn, qp, in, wrap, r);
      nx_size_t avail = nleft < in ? nleft : in;
      borrow = mu_next_remainder(r, P, dn, in, nx, avail, borrow);
      nx += avail;
      nleft -= avail;
      qp += in;
      qn -= in;
    }
    nxn_mullo_n(qp, r, ip, qn);
  } else {
    // Two halves: in = ceil(nn/2) limbs, then floor(nn/2).
    nx_size_t in = nn - nn / 2, hn = nn / 2;
    limb* ip = scratch;
    nxn_binvert(ip, dp, in, scratch + in);
    nxn_mullo_n(qp, np, ip, in);
    if (hn > 0) {
      limb* P = scratch + in;
      if (in < bdiv_block_mul_max) {
        nxn_mul(P, dp, nn, qp, in);
      } else {
        nx_size_t t = nxn_mulmod_bnm1_next_size(nn);
        nxn_mulmod_bnm1(P, t, dp, nn, qp, in, P + t);
        nx_size_t w = nn + in - t;
        if (w > 0) bdiv_unwrap_product(P, t, w, np);
      }
      nxn_sub_n(P + in, np + in, P + in, hn);
      nxn_mullo_n(qp + in, P + in, ip, hn);
    }
  }
  nxn_neg(q0, q0, nn);
}

nx_size_t nxn_mu_bdiv_qr_itch(nx_size_t nn, nx_size_t dn) {
  nx_size_t qn = nn - dn;
  nx_size_t in = qn > dn ? mu_block_size(qn, dn) : qn - qn / 2;
  nx_size_t t, w;
  if (in >= bdiv_block_mul_max) {
    t = nxn_mulmod_bnm1_next_size(dn);
    w = mulmod_bnm1_scratch(t, dn, in);
  } else {
    t = dn + in;
    w = 0;
  }
  nx_size_t inv = nxn_binvert_itch(in);
  return in + (t + w > inv ? t + w : inv);
}

// nn > dn >= 1: nn - dn quotient limbs at qp, R at rp (dn limbs), returns cy;
// N is not modified; qp and rp overlap nothing.
nx_limb_t nxn_mu_bdiv_qr(nx_ptr qp, nx_ptr rp, nx_srcptr np, nx_size_t nn, nx_srcptr dp,
                         nx_size_t dn, nx_ptr scratch) {
  nx_size_t qn = nn - dn;
  bool blocks = qn > dn;
  nx_size_t in = blocks ? mu_block_size(qn, dn) : qn - qn / 2;
  limb* ip = scratch;
  nxn_binvert(ip, dp, in, scratch + in);
  limb* P = scratch + in;

  nxn_copyi(rp, np, dn);
  const limb* nx = np + dn;
  limb* q = qp;
  limb borrow = 0;
  for (nx_size_t left = qn; left > 0;) {
    nx_size_t s = left < in ? left : in;
    nxn_mullo_n(q, rp, ip, s);
    // Long quotients: the block size decides the product for every block;
    // two halves: each half's own size does.
    bool wrap = (blocks ? in : s) >= bdiv_block_mul_max;
    block_product(P, dp, dn, q, s, wrap, rp);
    borrow = mu_next_remainder(rp, P, dn, s, nx, s, borrow);
    nx += s;
    q += s;
    left -= s;
  }
  // N - D*Q' = B^qn * (R - borrow*B^dn) for the positive quotient Q'; with
  // Q = B^qn - Q' the remainder becomes R + D.
  if (nxn_neg(qp, qp, qn) == 0) return 0;
  return nxn_add_n(rp, rp, dp, dn) - borrow;
}

// ---------------------------------------------------------------------------
// Size-chosen entries.

nx_size_t nxn_bdiv_qr_itch(nx_size_t nn, nx_size_t dn) {
  if (dn < bdiv_mu_min) return nn;
  return nxn_mu_bdiv_qr_itch(nn, dn);
}

// nn >= dn >= 1: nn - dn quotient limbs at qp, R at rp (dn limbs), returns
// cy; N is not modified; tp holds nxn_bdiv_qr_itch(nn, dn) limbs.
nx_limb_t nxn_bdiv_qr(nx_ptr qp, nx_ptr rp, nx_srcptr np, nx_size_t nn, nx_srcptr dp,
                      nx_size_t dn, nx_ptr tp) {
  nx_size_t qn = nn - dn;
  nx_size_t dc = 2 * toom22_mul_cutoff();
  limb dinv = bdiv_neg_inverse(dp[0]);
  limb cy;
  if (dn >= dc && qn >= dc) {
    if (dn >= bdiv_mu_min) return nxn_mu_bdiv_qr(qp, rp, np, nn, dp, dn, tp);
    nxn_copyi(tp, np, nn);
    cy = nxn_dcpi1_bdiv_qr(qp, tp, nn, dp, dn, dinv);
  } else {
    nxn_copyi(tp, np, nn);
    cy = nxn_sbpi1_bdiv_qr(qp, tp, nn, dp, dn, dinv);
  }
  nxn_copyi(rp, tp + qn, dn);
  return cy;
}

nx_size_t nxn_bdiv_q_itch(nx_size_t nn, nx_size_t dn) {
  if (dn < bdiv_mu_min) return nn;
  return nxn_mu_bdiv_q_itch(nn, dn);
}

// nn, dn >= 1: nn quotient limbs (only D's low min(nn, dn) limbs matter); N
// is not modified; tp holds nxn_bdiv_q_itch(nn, dn) limbs.
void nxn_bdiv_q(nx_ptr qp, nx_srcptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn, nx_ptr tp) {
  limb dinv = bdiv_neg_inverse(dp[0]);
  if (dn < bdiv_q_dc_min) {
    nxn_copyi(tp, np, nn);
    nxn_sbpi1_bdiv_q(qp, tp, nn, dp, dn < nn ? dn : nn, dinv);
    return;
  }
  if (dn >= bdiv_mu_min) {
    nxn_mu_bdiv_q(qp, np, nn, dp, dn, tp);
    return;
  }
  nxn_copyi(tp, np, nn);
  nxn_dcpi1_bdiv_q(qp, tp, nn, dp, dn, dinv);
}
