// Extended GCD: one cofactor S with S U = G (mod V).
//
// Only the second row (u0, u1) of the accumulated reduction matrix is
// kept: with (U, V) = M (A, B), A = u1 U and B = -u0 U modulo V, so a GCD
// found as A has the cofactor u1 and one found as B the cofactor -u0. The
// Lehmer steps update the row with each one-limb matrix, the subdivision
// steps through nxn_gcdext_hook by each quotient, the half-GCD steps by one
// product with the half-GCD's matrix.
//
// Large operands are first reduced by half-GCDs (from gcd_sizes.gcdext
// limbs), then the remaining pair (A, B) goes to the Lehmer form, which
// starts from the identity: it returns G = S' A + T' B, and only S' is
// known. T' is recovered by one exact division, T' = (G - S' A) / B, and
// then S = S' u1 - T' u0, whose two terms never have opposite signs
// because S' and T' do.
#include "numtheory/numtheory.hpp"

#include <algorithm>
#include <utility>

using namespace orvek;

namespace {

nx_size_t matrix_limbs(nx_size_t n) { return 4 * ((n + 1) / 2 + 1); }

// Stores the signed cofactor {xp, xn} (negated when neg) at sp and *sn.
void store_cofactor(limb* sp, nx_size_t* sn, const limb* xp, nx_size_t xn, bool neg) {
  xn = strip(xp, xn);
  if (sp != xp) nxn_copyi(sp, xp, xn);
  *sn = neg ? -xn : xn;
}

// The cofactor when the pair ended equal: -u0 when u1 > u0, else u1.
void store_tie(limb* sp, nx_size_t* sn, const limb* u0, const limb* u1, nx_size_t un) {
  if (cmp_n(u1, u0, un) > 0)
    store_cofactor(sp, sn, u0, un, true);
  else
    store_cofactor(sp, sn, u1, un, false);
}

// {rp, k} = x {ap, n} + y {bp, n} for limbs x, y; returns k (n + 2 at most).
nx_size_t combine_1(limb* rp, const limb* ap, limb x, const limb* bp, limb y, nx_size_t n) {
  limb c1 = nxn_mul_1(rp, ap, n, x);
  limb c2 = nxn_addmul_1(rp, bp, n, y);
  // Only limbs of the value are written: the caller's room ends there.
  limb top = c1 + c2;
  if (top < c1) {
    rp[n] = top;
    rp[n + 1] = 1;
    return n + 2;
  }
  if (top) rp[n] = top;
  return top ? n + 1 : strip(rp, n);
}

}  // namespace

nx_limb_t nxn_gcdext_1(long* s, long* t, limb a, limb b) {
  // Cofactor pairs of the two running values, in wrapping arithmetic: the
  // returned pair is bounded by the inputs, the others are not used.
  limb s0 = 1, t0 = 0, s1 = 0, t1 = 1;
  // x -= q y for the quotient q, with x's cofactors following.
  auto reduce = [](limb& x, limb y, limb& sx, limb& tx, limb sy, limb ty) {
    limb q = x / y;
    x -= q * y;
    sx -= q * sy;
    tx -= q * ty;
  };
  if (a < b) {
    reduce(b, a, s1, t1, s0, t0);
    if (b == 0) {
      *s = long(s0), *t = long(t0);
      return a;
    }
  }
  for (;;) {
    reduce(a, b, s0, t0, s1, t1);
    if (a == 0) {
      *s = long(s1), *t = long(t1);
      return b;
    }
    reduce(b, a, s1, t1, s0, t0);
    if (b == 0) {
      *s = long(s0), *t = long(t0);
      return a;
    }
  }
}

void nxn_gcdext_hook(void* p, const limb* gp, nx_size_t gn, const limb* qp, nx_size_t qn, int d) {
  auto* ctx = static_cast<nx_gcdext_ctx_t*>(p);
  nx_size_t un = ctx->un;
  if (gp) {
    nxn_copyi(ctx->gp, gp, gn);
    ctx->gn = gn;
    if (d == -1) d = cmp_n(ctx->u1, ctx->u0, un) > 0 ? 1 : 0;
    if (d == 0)
      store_cofactor(ctx->up, ctx->usize, ctx->u1, un, false);
    else
      store_cofactor(ctx->up, ctx->usize, ctx->u0, un, true);
    return;
  }
  if (qn > 0 && qp[qn - 1] == 0) --qn;
  limb* target = d ? ctx->u1 : ctx->u0;
  const limb* other = d ? ctx->u0 : ctx->u1;
  nx_size_t on = strip(other, un);
  if (on == 0 || qn == 0) return;
  limb c;
  if (qn == 1) {
    c = qp[0] == 1 ? nxn_add_n(target, target, other, un) : nxn_addmul_1(target, other, un, qp[0]);
  } else {
    // target += q other; target is zero above un.
    // The product's top limb may be zero; unstripped, pn could reach the
    // row's last limb and the carry store below would land past it.
    mul_any(ctx->tp, other, on, qp, qn);
    nx_size_t pn = strip(ctx->tp, on + qn);
    if (pn >= un) {
      c = nxn_add(target, ctx->tp, pn, target, un);
      un = pn;
    } else {
      c = nxn_add(target, target, un, ctx->tp, pn);
    }
  }
  target[un] = c;
  ctx->un = un + (c != 0);
}

nx_size_t nxn_gcdext_lehmer_n(limb* gp, limb* sp, nx_size_t* sn, limb* ap, limb* bp,
                              nx_size_t n, limb* tp) {
  limb* u0 = tp;
  limb* u1 = tp + n + 1;
  limb* u2 = tp + 2 * (n + 1);
  limb* t = tp + 3 * (n + 1);  // the new first number of a matrix step
  nxn_zero(tp, 3 * (n + 1));
  u1[0] = 1;
  nx_size_t un = 1;
  nx_gcdext_ctx_t ctx{gp, 0, sp, sn, 0, nullptr, nullptr, nullptr};

  while (n >= 2) {
    limb ah, al, bh, bl;
    if (n == 2) {
      limb mask = ap[1] | bp[1];
      int c = mask >> 63 ? 0 : clz(mask);
      ah = c ? (ap[1] << c) | (ap[0] >> (64 - c)) : ap[1];
      al = ap[0] << c;
      bh = c ? (bp[1] << c) | (bp[0] >> (64 - c)) : bp[1];
      bl = bp[0] << c;
    } else {
      two_limb_tops(ap, bp, n, false, ah, al, bh, bl);
    }
    nx_hgcd_matrix1_t M1;
    if (nxn_hgcd2(ah, al, bh, bl, &M1)) {
      n = nxn_matrix22_mul1_inverse_vector(&M1, t, ap, bp, n);
      std::swap(ap, t);
      un = nxn_hgcd_mul_matrix1_vector(&M1, u2, u0, u1, un);
      std::swap(u0, u2);
    } else {
      ctx.un = un;
      ctx.u0 = u0;
      ctx.u1 = u1;
      ctx.tp = u2;
      n = nxn_gcd_subdiv_step(ap, bp, n, 0, nxn_gcdext_hook, &ctx, t);
      if (n == 0) return ctx.gn;
      un = ctx.un;
    }
  }

  limb a = ap[0], b = bp[0];
  ORVEK_CHECK_LINE("gcdext_lehmer", 249, a > 0, "ap[0] > 0");
  ORVEK_CHECK_LINE("gcdext_lehmer", 250, b > 0, "bp[0] > 0");
  if (a == b) {
    gp[0] = a;
    store_tie(sp, sn, u0, u1, un);
    return 1;
  }
  long s, tt;
  gp[0] = nxn_gcdext_1(&s, &tt, a, b);
  if (s == 0) {
    store_cofactor(sp, sn, u0, un, true);
  } else if (tt == 0) {
    store_cofactor(sp, sn, u1, un, false);
  } else {
    // S = s u1 - t u0 with s, t of opposite signs: |s| u1 + |t| u0.
    limb as = s < 0 ? limb(0) - limb(s) : limb(s), at = tt < 0 ? limb(0) - limb(tt) : limb(tt);
    nx_size_t k = combine_1(sp, u1, as, u0, at, un);
    *sn = s < 0 ? -k : k;
  }
  return 1;
}

nx_size_t nxn_gcdext(limb* gp, limb* sp, nx_size_t* sn, limb* up, nx_size_t un, limb* vp,
                     nx_size_t vn) {
  Scratch tmp;
  nx_size_t lehmer = 4 * vn + 3;
  limb* tp = ORVEK_TMP_LIMBS(tmp, (un - vn + 1 > lehmer ? un - vn + 1 : lehmer));
  if (un > vn) {
    nxn_tdiv_qr(tp, up, 0, up, un, vp, vn);
    if (strip(up, vn) == 0) {
      nxn_copyi(gp, vp, vn);
      *sn = 0;
      return vn;
    }
  }
  if (vn < gcd_sizes.gcdext) return nxn_gcdext_lehmer_n(gp, sp, sn, up, vp, vn, tp);

  // Half-GCD phase. The cofactor row (u0, u1), vn + 1 limbs each (and one
  // more for carries), and a work area for the matrices and products.
  nx_size_t n = vn;
  nx_size_t rows = vn + 3;
  limb* u0 = ORVEK_TMP_LIMBS(tmp, 2 * rows);
  limb* u1 = u0 + rows;
  nxn_zero(u0, 2 * rows);
  nx_size_t work = matrix_limbs(n) + nxn_hgcd_itch(n) + 8 * n + 16;
  limb* w = ORVEK_TMP_LIMBS(tmp, work);
  nx_gcdext_ctx_t ctx{gp, 0, sp, sn, 0, u0, u1, w};
  nx_size_t us;

  // The row starts as that of the identity, (0, 1). The first half-GCD
  // takes the top half, later ones the top two thirds.
  u1[0] = 1;
  us = 1;
  for (bool first = true; first || n >= gcd_sizes.gcdext; first = false) {
    nx_size_t p = first ? n / 2 : n / 3;
    nx_hgcd_matrix_t M;
    nxn_hgcd_matrix_init(&M, n - p, w);
    limb* t2 = w + matrix_limbs(n - p);
    nx_size_t r = nxn_hgcd(up + p, vp + p, n - p, &M, t2);
    if (r) {
      n = nxn_hgcd_matrix_adjust(&M, p + r, up, vp, p, t2);
      // (u0, u1) = (u0 M00 + u1 M10, u0 M01 + u1 M11), via t2.
      nx_size_t ms = M.size, pn = us + ms;
      limb* x = t2;
      limb* z = x + pn;
      limb* y0 = z + pn;
      limb* y1 = y0 + pn + 1;
      auto row = [&](limb* out, const limb* e0, const limb* e1) {
        mul_any(x, u0, us, e0, ms);
        mul_any(z, u1, us, e1, ms);
        out[pn] = nxn_add_n(out, x, z, pn);
      };
      row(y0, M.entry[0][0], M.entry[1][0]);
      row(y1, M.entry[0][1], M.entry[1][1]);
      us = pn + 1;
      while (us > 1 && (y0[us - 1] | y1[us - 1]) == 0) --us;
      nxn_copyi(u0, y0, us);
      nxn_copyi(u1, y1, us);
    } else {
      ctx.un = us;
      ctx.tp = w;
      n = nxn_gcd_subdiv_step(up, vp, n, 0, nxn_gcdext_hook, &ctx, w + 2 * rows);
      if (n == 0) return ctx.gn;
      us = ctx.un;
    }
  }

  if (cmp_n(up, vp, n) == 0) {
    nxn_copyi(gp, up, n);
    store_tie(sp, sn, u0, u1, us);
    return n;
  }
  if (us == 1 && u0[0] == 0) return nxn_gcdext_lehmer_n(gp, sp, sn, up, vp, n, w);

  // The Lehmer form on copies of the reduced pair (A is needed again).
  limb* ca = ORVEK_TMP_LIMBS(tmp, 2 * n + (n + 1) + 4 * n + 3);
  limb* cb = ca + n;
  limb* s1 = cb + n;
  limb* lt = s1 + n + 1;
  nxn_copyi(ca, up, n);
  nxn_copyi(cb, vp, n);
  nx_size_t s1n;
  nx_size_t gn = nxn_gcdext_lehmer_n(gp, s1, &s1n, ca, cb, n, lt);
  if (s1n == 0) {
    store_cofactor(sp, sn, u0, us, true);
    return gn;
  }
  bool neg = s1n < 0;
  nx_size_t sa = neg ? -s1n : s1n;
  // |T'| = (|S'| A + G) / B when S' < 0, (|S'| A - G) / B otherwise.
  nx_size_t an = strip(up, n), bn = strip(vp, n);
  nx_size_t tn = sa + an + 1;
  limb* num = ORVEK_TMP_LIMBS(tmp, tn);
  mul_any(num, up, an, s1, sa);
  num[sa + an] = 0;
  if (neg)
    nxn_add(num, num, tn, gp, gn);
  else
    nxn_sub(num, num, tn, gp, gn);
  tn = strip(num, tn);
  limb* tq = ORVEK_TMP_LIMBS(tmp, tn >= bn ? tn - bn + 1 : 1);
  nx_size_t tqn = 0;
  if (tn >= bn) {
    nxn_divexact(tq, num, tn, vp, bn);
    tqn = strip(tq, tn - bn + 1);
  }
  // |S| = |S'| u1 + |T'| u0.
  nx_size_t k1 = sa + us, k2 = tqn ? us + tqn : 0;
  nx_size_t k = std::max(k1, k2) + 1;
  limb* acc = ORVEK_TMP_LIMBS(tmp, k);
  mul_any(acc, u1, us, s1, sa);
  nxn_zero(acc + k1, k - k1);
  if (tqn) {
    limb* acc2 = ORVEK_TMP_LIMBS(tmp, k2);
    mul_any(acc2, u0, us, tq, tqn);
    nxn_add(acc, acc, k, acc2, k2);
  }
  store_cofactor(sp, sn, acc, k, neg);
  return gn;
}
