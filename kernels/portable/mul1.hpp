// Portable bodies of the dispatched multiply kernels: a vector times one
// limb (stored, added or subtracted), times two limbs (added), the schoolbook
// product, square and low half, and Montgomery reduction by one and by two
// limbs at a time.
//
// Each body has exactly the signature of its dispatch-table slot (the _1c
// forms take one more limb, a carry-in at the lowest position), so
// kernels/classes.cpp can instantiate it once per processor family.
//
// Carry bounds, with B = 2^64: for limbs u, v, c, r the value u v + c + r is
// at most (B - 1)^2 + 2 (B - 1) = B^2 - 1, so one double limb holds a step of
// addmul_1 and of addmul_2 without overflow.
#pragma once

#include "frame/frame.hpp"
#include "kernels/portable/linear.hpp"

namespace orvek::portable {

// ---------------------------------------------------------------------------
// One limb. n >= 1, upward; mul_1 may run in place (rp = up), the others need
// rp distinct from up.

// {rp, n} + h B^n = {up, n} v + c; returns h.
inline nx_limb_t mul_1c(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_limb_t v, nx_limb_t c) {
  for (nx_size_t i = 0; i < n; ++i) {
    dlimb t = dlimb(up[i]) * v + c;
    rp[i] = limb(t);
    c = limb(t >> 64);
  }
  return c;
}
inline nx_limb_t mul_1(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_limb_t v) {
  return mul_1c(rp, up, n, v, 0);
}

// {rp, n} + h B^n = {rp, n} + {up, n} v + c; returns h.
inline nx_limb_t addmul_1c(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_limb_t v, nx_limb_t c) {
  for (nx_size_t i = 0; i < n; ++i) {
    dlimb t = dlimb(up[i]) * v + rp[i] + c;
    rp[i] = limb(t);
    c = limb(t >> 64);
  }
  return c;
}
inline nx_limb_t addmul_1(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_limb_t v) {
  return addmul_1c(rp, up, n, v, 0);
}

// {rp, n} - h B^n = {rp, n} - {up, n} v - c; returns h. The borrow of the
// low-limb subtraction joins the high limb of the product, which cannot
// overflow: a high limb of B - 1 forces a low limb of 0.
inline nx_limb_t submul_1c(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_limb_t v, nx_limb_t c) {
  for (nx_size_t i = 0; i < n; ++i) {
    dlimb t = dlimb(up[i]) * v + c;
    limb lo = limb(t), r = rp[i];
    rp[i] = r - lo;
    c = limb(t >> 64) + (r < lo);
  }
  return c;
}
inline nx_limb_t submul_1(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_limb_t v) {
  return submul_1c(rp, up, n, v, 0);
}

// ---------------------------------------------------------------------------
// Two limbs. n >= 1; rp overlaps neither up nor vp.
//
// The running sum keeps two pending limbs: w0 at the position being stored
// and w1 one above it. At position i, up[i] v0 + w0 (+ rp[i]) gives the stored
// limb and a carry; up[i] v1 + w1 + that carry gives the next two pending
// limbs. Both sums stay below B^2 by the bound above.

template <bool Accumulate>
inline nx_limb_t mul_2_body(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_srcptr vp) {
  const limb v0 = vp[0], v1 = vp[1];
  limb w0 = 0, w1 = 0;
  for (nx_size_t i = 0; i < n; ++i) {
    limb u = up[i];
    dlimb t = dlimb(u) * v0 + w0;
    if (Accumulate) t += rp[i];
    rp[i] = limb(t);
    dlimb s = dlimb(u) * v1 + w1 + limb(t >> 64);
    w0 = limb(s);
    w1 = limb(s >> 64);
  }
  rp[n] = w0;
  return w1;
}

// {rp, n + 1} + h B^(n+1) = {up, n} {vp, 2}; returns h.
inline nx_limb_t mul_2(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_srcptr vp) {
  return mul_2_body<false>(rp, up, n, vp);
}
// {rp, n + 1} + h B^(n+1) = {rp, n} + {up, n} {vp, 2}; rp[n] is written, not
// read; returns h.
inline nx_limb_t addmul_2(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_srcptr vp) {
  return mul_2_body<true>(rp, up, n, vp);
}

// ---------------------------------------------------------------------------
// Schoolbook products. The result overlaps no operand.

// {rp, un + vn} = {up, un} {vp, vn}, un >= vn >= 1: the first one or two
// rows stored, the rest added two at a time.
inline void mul_basecase(nx_ptr rp, nx_srcptr up, nx_size_t un, nx_srcptr vp, nx_size_t vn) {
  if (vn == 1) {
    rp[un] = mul_1(rp, up, un, vp[0]);
    return;
  }
  rp[un + 1] = mul_2(rp, up, un, vp);
  for (nx_size_t j = 2; j + 2 <= vn; j += 2) rp[un + j + 1] = addmul_2(rp + j, up, un, vp + j);
  if (vn & 1) rp[un + vn - 1] = addmul_1(rp + vn - 1, up, un, vp[vn - 1]);
}

// {rp, 2n} = {up, n}^2, n >= 1. The off-diagonal sum T of u_i u_j B^(i+j),
// i < j, is built in rp[1 .. 2n - 1) row by row (row i starts at position
// 2i + 1), doubled by a shift, and the squares u_i^2 B^(2i) are added.
inline void sqr_basecase(nx_ptr rp, nx_srcptr up, nx_size_t n) {
  if (n == 1) {
    umul(rp[1], rp[0], up[0], up[0]);
    return;
  }
  rp[n] = mul_1(rp + 1, up + 1, n - 1, up[0]);
  for (nx_size_t i = 1; i < n - 1; ++i)
    rp[n + i] = addmul_1(rp + 2 * i + 1, up + i + 1, n - 1 - i, up[i]);
  rp[2 * n - 1] = lshift(rp + 1, rp + 1, 2 * n - 2, 1);
  rp[0] = 0;
  limb c = 0;
  for (nx_size_t i = 0; i < n; ++i) {
    limb hi, lo;
    umul(hi, lo, up[i], up[i]);
    dlimb t = dlimb(rp[2 * i]) + lo + c;
    rp[2 * i] = limb(t);
    t = dlimb(rp[2 * i + 1]) + hi + limb(t >> 64);
    rp[2 * i + 1] = limb(t);
    c = limb(t >> 64);
  }
}

// {rp, n} = {up, n} {vp, n} mod B^n, n >= 1: row i only needs its low
// n - i limbs.
inline void mullo_basecase(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  mul_1(rp, up, n, vp[0]);
  for (nx_size_t i = 1; i < n; ++i) addmul_1(rp + i, up, n - i, vp[i]);
}

// ---------------------------------------------------------------------------
// Montgomery reduction of the 2n-limb U at up by the n-limb odd M at mp.
// Each step adds q M with q chosen to zero the lowest limb of U, keeps the
// step's carry in that zeroed limb and moves up. At the end the upper n limbs
// plus the n kept carries are rp + c B^n = U B^-n mod M (up to a multiple of
// M); returns c. U is destroyed; rp may equal up or up + n.

// minv = -1/mp[0] mod B.
inline nx_limb_t redc_1(nx_ptr rp, nx_ptr up, nx_srcptr mp, nx_size_t n, nx_limb_t minv) {
  for (nx_size_t i = 0; i < n; ++i) {
    limb q = up[i] * minv;
    up[i] = addmul_1(up + i, mp, n, q);
  }
  return add_n(rp, up + n, up, n);
}

// mip = -1/M mod B^2, two limbs: two limbs per step (one plain step first
// when n is odd). addmul_2 stores the second-highest limb of a step at
// up[n], whose old value is restored after moving it down beside the
// step's top limb.
inline nx_limb_t redc_2(nx_ptr rp, nx_ptr up, nx_srcptr mp, nx_size_t n, nx_srcptr mip) {
  limb* u = up;
  if (n & 1) {
    u[0] = addmul_1(u, mp, n, u[0] * mip[0]);
    ++u;
  }
  for (nx_size_t k = n & 1; k < n; k += 2) {
    limb hi, lo;
    umul(hi, lo, u[0], mip[0]);
    const limb q[2] = {lo, hi + u[0] * mip[1] + u[1] * mip[0]};
    limb t = u[n];
    u[1] = addmul_2(u, mp, n, q);
    u[0] = u[n];
    u[n] = t;
    u += 2;
  }
  return add_n(rp, u, u - n, n);
}

}  // namespace orvek::portable
