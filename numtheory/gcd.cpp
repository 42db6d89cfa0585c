// GCD of limb vectors: one limb against many (nxn_gcd_1), two odd double
// limbs (nxn_gcd_22), and any sizes (nxn_gcd).
//
// nxn_gcd first divides once so that both numbers have the same size. From
// gcd_sizes.gcd limbs it reduces the pair with half-GCDs of its top third
// (p = 2n/3): each one takes the pair from n to about n - (n - p)/2 limbs
// at the cost of a few products of (n - p)/4-limb matrices with the low
// limbs. Below that, Lehmer steps: the double-limb step nxn_hgcd2 on the
// top 128 bits finds a one-limb matrix, which is applied to the whole pair
// in one linear pass; when it cannot move (a quotient too large for one
// limb, or tops too close), one exact subtraction-and-division step does.
// Two-limb remainders finish in binary form.
#include "numtheory/numtheory.hpp"

#include <utility>

using namespace orvek;

namespace {

// The plain GCD's hook: a GCD report stores it, a quotient report stores
// the size 0, which the final GCD report overwrites.
void gcd_hook(void* p, const limb* gp, nx_size_t gn, const limb*, nx_size_t, int) {
  auto* ctx = static_cast<nx_gcd_ctx_t*>(p);
  if (gp) nxn_copyi(ctx->gp, gp, gn);
  ctx->gn = gp ? gn : 0;
}

nx_size_t matrix_limbs(nx_size_t n) { return 4 * ((n + 1) / 2 + 1); }

}  // namespace

nx_limb_pair_t nxn_gcd_22(limb u1, limb u0, limb v1, limb v0) {
  for (;;) {
    if ((u1 | v1) == 0) return {nxn_gcd_11(u0, v0), 0};
    if (u1 == v1 && u0 == v0) return {u0, u1};
    limb t1, t0;
    if (dl_greater(u1, u0, v1, v0)) {
      t0 = u0 - v0;
      t1 = u1 - v1 - (u0 < v0);
    } else {
      t0 = v0 - u0;
      t1 = v1 - u1 - (v0 < u0);
      v1 = u1;
      v0 = u0;
    }
    if (t0 == 0) {  // the difference is (high difference) B
      t0 = t1 >> ctz(t1);
      t1 = 0;
    } else if (int c = ctz(t0)) {
      t0 = (t0 >> c) | (t1 << (64 - c));
      t1 >>= c;
    }
    u1 = t1;
    u0 = t0;
  }
}

limb nxn_gcd_1(const limb* up, nx_size_t n, limb v) {
  int zv = ctz(v);
  int common = zv;
  if (up[0] != 0 && ctz(up[0]) < zv) common = ctz(up[0]);
  v >>= zv;
  if (n == 1) {
    limb u = up[0] >> ctz(up[0]);
    limb small = u < v ? u : v, big = u < v ? v : u;
    if (small < (big >> gcd_1_divide_bits)) {
      big %= small;
      if (big == 0) return small << common;
      big >>= ctz(big);
    }
    return nxn_gcd_11(big, small) << common;
  }
  limb r = n < modexact_to_mod_1_cutoff() ? nxn_modexact_1c_odd(up, n, v, 0) : nxn_mod_1(up, n, v);
  if (r == 0) return v << common;
  return nxn_gcd_11(r >> ctz(r), v) << common;
}

nx_size_t nxn_gcd(limb* gp, limb* up, nx_size_t un, limb* vp, nx_size_t vn) {
  Scratch tmp;
  nx_size_t need = un - vn + 1 > vn ? un - vn + 1 : vn;
  if (vn >= gcd_sizes.gcd) {
    nx_size_t r = vn - 2 * vn / 3;
    nx_size_t a = nxn_hgcd_itch(r), b = vn + 2 * vn / 3 - 1;
    nx_size_t h = (a > b ? a : b) + matrix_limbs(r);
    if (h > need) need = h;
  }
  limb* tp = ORVEK_TMP_LIMBS(tmp, need);

  if (un > vn) {
    nxn_tdiv_qr(tp, up, 0, up, un, vp, vn);
    if (strip(up, vn) == 0) {
      nxn_copyi(gp, vp, vn);
      return vn;
    }
  }
  nx_size_t n = vn;
  nx_gcd_ctx_t ctx{gp, 0};

  while (n >= gcd_sizes.gcd) {
    nx_size_t p = 2 * n / 3;
    nx_hgcd_matrix_t M;
    nxn_hgcd_matrix_init(&M, n - p, tp);
    limb* t2 = tp + matrix_limbs(n - p);
    nx_size_t r = nxn_hgcd(up + p, vp + p, n - p, &M, t2);
    if (r) {
      n = nxn_hgcd_matrix_adjust(&M, p + r, up, vp, p, t2);
    } else {
      n = nxn_gcd_subdiv_step(up, vp, n, 0, gcd_hook, &ctx, tp);
      if (n == 0) return ctx.gn;
    }
  }

  while (n >= 3) {
    limb ah, al, bh, bl;
    two_limb_tops(up, vp, n, false, ah, al, bh, bl);
    nx_hgcd_matrix1_t M1;
    if (nxn_hgcd2(ah, al, bh, bl, &M1)) {
      n = nxn_matrix22_mul1_inverse_vector(&M1, tp, up, vp, n);
      std::swap(up, tp);
    } else {
      n = nxn_gcd_subdiv_step(up, vp, n, 0, gcd_hook, &ctx, tp);
      if (n == 0) return ctx.gn;
    }
  }

  // Both numbers are nonzero; one is odd, because the GCD is.
  limb* xp = up;
  limb* yp = vp;
  if (!(xp[0] & 1)) std::swap(xp, yp);
  if (n == 1) {
    gp[0] = nxn_gcd_11(xp[0], yp[0] >> ctz(yp[0]));
    return 1;
  }
  limb y0 = yp[0], y1 = yp[1];
  if (y0 == 0) {
    y0 = y1 >> ctz(y1);
    y1 = 0;
  } else if (int c = ctz(y0)) {
    y0 = (y0 >> c) | (y1 << (64 - c));
    y1 >>= c;
  }
  nx_limb_pair_t g = nxn_gcd_22(xp[1], xp[0], y1, y0);
  gp[0] = g.low;
  gp[1] = g.high;
  return g.high ? 2 : 1;
}
