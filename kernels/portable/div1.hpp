// Division by one limb: the limb inverses, the 2/1 and 3/2 division steps
// with a pre-inverse, and the portable bodies of the dispatched one-limb
// division kernels.
//
// A divisor limb d is normalised when its top bit is set. For such a d the
// reciprocal v = floor((B^2 - 1) / d) - B (B = 2^64) turns the division of
// a two-limb value (r, u), r < d, into two multiplications and at most two
// corrections (`div_2by1`). Unnormalised divisors are handled by shifting
// the divisor and, on the fly, the dividend left by the divisor's leading
// zero count cnt; the remainder is shifted back at the end.
//
// The same idea one level up: for a normalised two-limb divisor (d1, d0)
// the 3/2 inverse floor((B^3 - 1) / (d1 B + d0)) - B divides a three-limb
// value by the two-limb divisor (`div_3by2`).
//
// The 2-adic forms (divexact_1, modexact_1c_odd) multiply by the inverse of
// the odd divisor modulo B and never divide.
//
// Every body here has exactly the signature of its dispatch-table slot, so
// the per-class kernels can be instantiated from it.
#pragma once

#include "frame/frame.hpp"

#include <array>
#include <cstdint>

namespace orvek {

// ---------------------------------------------------------------------------
// Tables.

// Entry i = floor((2^19 - 3 * 2^8) / (i + 256)), 2045 down to 1024: an
// 11-bit first approximation of the reciprocal of a normalised limb from
// its top nine bits.
inline constexpr std::array<uint16_t, 256> invert_limb_table = [] {
  std::array<uint16_t, 256> t{};
  for (unsigned i = 0; i < 256; ++i) t[i] = uint16_t(((1u << 19) - 3 * (1u << 8)) / (i + 256));
  return t;
}();
static_assert(invert_limb_table[0] == 2045 && invert_limb_table[255] == 1024);

// Entry i = the inverse of 2i + 1 modulo 256.
inline constexpr std::array<unsigned char, 128> binvert_limb_table8 = [] {
  std::array<unsigned char, 128> t{};
  for (unsigned i = 0; i < 128; ++i) {
    unsigned d = 2 * i + 1, x = 1;
    while (((x * d) & 255) != 1) x += 2;
    t[i] = (unsigned char)x;
  }
  return t;
}();
static_assert(binvert_limb_table8[1] == 171);  // 3 * 171 = 513

// ---------------------------------------------------------------------------
// Inverses.

// floor((B^2 - 1) / d) - B for a normalised d.
inline limb invert_limb(limb d) {
  limb v0 = invert_limb_table[(d >> 55) - 256];
  limb d40 = (d >> 24) + 1;
  limb v1 = (v0 << 11) - ((v0 * v0 * d40) >> 40) - 1;
  limb v2 = (v1 << 13) + ((v1 * ((limb(1) << 60) - v1 * d40)) >> 47);
  limb d0 = d & 1;
  limb d63 = (d >> 1) + d0;
  limb e = ((v2 >> 1) & (0 - d0)) - v2 * d63;
  limb v3 = (v2 << 31) + (umul_hi(v2, e) >> 1);
  dlimb p = dlimb(v3) * d + d;
  return v3 - (limb(p >> 64) + d);
}

// Inverse of an odd limb modulo B: table seed of 8 bits, then three Newton
// steps doubling the precision each time.
inline limb binvert_odd(limb d) {
  limb inv = binvert_limb_table8[(d >> 1) & 127];  // 8 bits
  inv = 2 * inv - inv * inv * d;                   // 16
  inv = 2 * inv - inv * inv * d;                   // 32
  inv = 2 * inv - inv * inv * d;                   // 64
  return inv;
}

// ---------------------------------------------------------------------------
// Division steps.

// The 2/1 step. d normalised, v = invert_limb(d), r < d: returns the
// quotient of (r B + u) / d and leaves the remainder in r.
inline limb div_2by1(limb& r, limb u, limb d, limb v) {
  dlimb q = dlimb(r) * v + ((dlimb(r + 1) << 64) | u);
  limb qh = limb(q >> 64), ql = limb(q);
  limb rem = u - qh * d;
  if (rem > ql) {  // the estimate was one too large
    --qh;
    rem += d;
  }
  if (__builtin_expect(rem >= d, 0)) {  // rare: one too small
    ++qh;
    rem -= d;
  }
  r = rem;
  return qh;
}

// The 3/2 inverse of a normalised two-limb divisor d1 B + d0 (d1 top bit
// set): floor((B^3 - 1) / (d1 B + d0)) - B.
inline limb invert_pi1(limb d1, limb d0) {
  limb v = invert_limb(d1);
  limb p = d1 * v + d0;
  if (p < d0) {  // the addition of d0 carried
    --v;
    if (p >= d1) {
      --v;
      p -= d1;
    }
    p -= d1;
  }
  limb t1, t0;
  umul(t1, t0, d0, v);
  p += t1;
  if (p < t1) {
    --v;
    if (p >= d1 && (p > d1 || t0 >= d0)) --v;
  }
  return v;
}
inline void invert_pi1(nx_pi1_inverse_t& inv, limb d1, limb d0) { inv.inv = invert_pi1(d1, d0); }

// The 3/2 step. (d1, d0) normalised with its 3/2 inverse v, (n2, n1) below
// (d1, d0): returns the quotient of (n2 B^2 + n1 B + n0) / (d1 B + d0) and
// leaves the remainder in (r1, r0).
inline limb div_3by2(limb& r1, limb& r0, limb n2, limb n1, limb n0, limb d1, limb d0, limb v) {
  dlimb qq = dlimb(n2) * v + ((dlimb(n2) << 64) | n1);
  limb q = limb(qq >> 64), q0 = limb(qq);
  limb h1 = n1 - d1 * q;
  dlimb r = (dlimb(h1) << 64) | n0;
  r -= (dlimb(d1) << 64) | d0;
  r -= dlimb(d0) * q;
  ++q;
  limb rh = limb(r >> 64);
  dlimb dd = (dlimb(d1) << 64) | d0;
  if (rh >= q0) {
    --q;
    r += dd;
  }
  if (__builtin_expect(r >= dd, 0)) {
    ++q;
    r -= dd;
  }
  r1 = limb(r >> 64);
  r0 = limb(r);
  return q;
}

// The step of the remainder recurrences by b2 = B^2 mod d (d normalised,
// or d = b' and b2 = B^2 mod b for the 1p kernel): (h, l) = h b2 + (l, u),
// a carry out of B^2 cancelled by subtracting d from h (d B == 0 mod d, and
// after a carry h < b2 <= d, so the result is exact). Returns the carry.
inline limb b2_step(limb& h, limb& l, limb u, limb b2, limb d) {
#if defined(__x86_64__) && !defined(ORVEK_PORTABLE_ONLY)
  // The carry selects h - d by cmov straight from the flag: the chain from
  // h to h is mul, add, adc, cmov.
  limb a = h, dx, t, m, hi = l, lo = u;
  __asm__(
      "mulq %[b2]\n\t"
      "addq %%rax, %[lo]\n\t"
      "adcq %%rdx, %[hi]\n\t"
      "leaq (%[hi],%[negd]), %[t]\n\t"
      "cmovcq %[t], %[hi]\n\t"
      "sbbq %[m], %[m]"
      : [lo] "+&r"(lo), [hi] "+&r"(hi), [t] "=&r"(t), [m] "=&r"(m), "+a"(a), "=&d"(dx)
      : [b2] "r"(b2), [negd] "r"(0 - d)
      : "cc");
  h = hi;
  l = lo;
  return m & 1;
#else
  dlimb x = (dlimb(l) << 64) | u;
  dlimb s = dlimb(h) * b2 + x;
  limb c = s < x;
  h = limb(s >> 64) - (d & (0 - c));
  l = limb(s);
  return c;
#endif
}

// ---------------------------------------------------------------------------
// Shared pieces of the kernels below.

// Quotient limbs of ({up, n} + r B^n) / d, d normalised, r < d, from the top
// down into qp[n-1] ... qp[0]; v = invert_limb(d). qp may equal up.
inline limb div_1n_steps(limb* qp, const limb* up, nx_size_t n, limb r, limb d, limb v) {
  for (nx_size_t i = n - 1; i >= 0; --i) qp[i] = div_2by1(r, up[i], d, v);
  return r;
}

// Quotient limbs of ({up, n} 2^cnt + r B^n) / (d 2^cnt) with the dividend
// shifted on the fly; dn = d << cnt normalised, 0 < cnt, r < dn holding the
// bits shifted out of the top. qp may equal up.
inline limb div_1u_steps(limb* qp, const limb* up, nx_size_t n, limb r, limb dn, limb v, int cnt) {
  limb hi = up[n - 1];
  for (nx_size_t i = n - 1; i > 0; --i) {
    limb lo = up[i - 1];
    qp[i] = div_2by1(r, (hi << cnt) | (lo >> (64 - cnt)), dn, v);
    hi = lo;
  }
  qp[0] = div_2by1(r, hi << cnt, dn, v);
  return r;
}

// The body shared by divrem_1 and preinv_divrem_1: {qp, n + qxn} =
// floor({up, n} B^qxn / d), remainder returned; dn = d << cnt, v its inverse.
inline limb divrem_1_body(limb* qp, nx_size_t qxn, const limb* up, nx_size_t n, limb d, limb dn,
                          limb v, int cnt) {
  limb r = 0;
  if (cnt == 0) {
    if (n > 0) {
      r = up[n - 1];
      limb top = r >= d;
      qp[qxn + n - 1] = top;
      r -= top ? d : 0;
      r = div_1n_steps(qp + qxn, up, n - 1, r, d, v);
    }
    for (nx_size_t i = qxn - 1; i >= 0; --i) qp[i] = div_2by1(r, 0, d, v);
    return r;
  }
  if (n > 0 && up[n - 1] < d) {  // top quotient limb 0, that limb starts the remainder
    r = up[n - 1];
    qp[qxn + n - 1] = 0;
    --n;
    if (n + qxn == 0) return r;
  }
  r <<= cnt;
  if (n > 0) {
    r |= up[n - 1] >> (64 - cnt);
    r = div_1u_steps(qp + qxn, up, n, r, dn, v, cnt);
  }
  for (nx_size_t i = qxn - 1; i >= 0; --i) qp[i] = div_2by1(r, 0, dn, v);
  return r >> cnt;
}

// The finish of the fast remainder kernels: the remainder of any double
// limb (rh, rl) by b, with b' = b 2^cnt normalised, bi its inverse and
// b1 = B mod b as the records store it (in [1, b]; b itself when b is a
// power of two).
inline limb mod_1_finish(limb rh, limb rl, limb bn, limb bi, int cnt, limb b1) {
  if (cnt != 0) {
    // rh B + rl == rh b1 + rl (mod b). That is below (b + 1) B, and below
    // b B after subtracting b B once when the high part reaches b (only
    // possible when b1 = b), so its shift by cnt is below b' B.
    dlimb t = dlimb(rh) * b1 + rl;
    rh = limb(t >> 64);
    rl = limb(t);
    limb b = bn >> cnt;
    if (rh >= b) rh -= b;
    rh = (rh << cnt) | (rl >> (64 - cnt));
    rl <<= cnt;
  } else if (rh >= bn) {
    rh -= bn;
  }
  div_2by1(rh, rl, bn, bi);
  return rh >> cnt;
}

// Adds a double-limb value to the residue (h, l); a carry out of B^2 is
// replaced by b2 = B^2 mod b (below b), which cannot carry twice.
inline void mod_1_acc(limb& h, limb& l, dlimb x, limb b2) {
  dlimb s = ((dlimb(h) << 64) | l) + x;
  if (s < x) s += b2;
  h = limb(s >> 64);
  l = limb(s);
}

}  // namespace orvek

namespace orvek::portable {

// {qp, n + qxn} = floor({up, n} B^qxn / d), d != 0; returns the remainder.
// qp may equal up when qxn = 0.
inline nx_limb_t divrem_1(nx_ptr qp, nx_size_t qxn, nx_srcptr up, nx_size_t n, nx_limb_t d) {
  if (n + qxn == 0) return 0;
  int cnt = clz(d);
  limb dn = d << cnt;
  return divrem_1_body(qp, qxn, up, n, d, dn, invert_limb(dn), cnt);
}

// As divrem_1 with dinv = invert_limb(d << shift) and shift = clz(d); n >= 1.
inline nx_limb_t preinv_divrem_1(nx_ptr qp, nx_size_t qxn, nx_srcptr up, nx_size_t n, nx_limb_t d,
                                 nx_limb_t dinv, int shift) {
  return divrem_1_body(qp, qxn, up, n, d, d << shift, dinv, shift);
}

// {up, n} mod d, d != 0; n = 0 gives 0.
inline nx_limb_t mod_1(nx_srcptr up, nx_size_t n, nx_limb_t d) {
  if (n == 0) return 0;
  limb r = up[n - 1];
  int cnt = clz(d);
  if (cnt == 0) {
    if (r >= d) r -= d;
    if (n == 1) return r;
    limb v = invert_limb(d);
    for (nx_size_t i = n - 2; i >= 0; --i) div_2by1(r, up[i], d, v);
    return r;
  }
  if (r < d) {
    if (n == 1) return r;
    --n;
  } else {
    r = 0;
  }
  limb dn = d << cnt;
  limb v = invert_limb(dn);
  r = (r << cnt) | (up[n - 1] >> (64 - cnt));
  for (nx_size_t i = n - 1; i > 0; --i)
    div_2by1(r, (up[i] << cnt) | (up[i - 1] >> (64 - cnt)), dn, v);
  div_2by1(r, up[0] << cnt, dn, v);
  return r >> cnt;
}

// The 1p record of b != 0: bi, cnt, (B 2^cnt mod b') >> cnt (only when
// cnt != 0), B^2 2^cnt mod b' (unshifted); b' = b 2^cnt.
inline void mod_1_1p_cps(nx_limb_t cps[4], nx_limb_t b) {
  int cnt = clz(b);
  limb bn = b << cnt;
  limb bi = invert_limb(bn);
  cps[0] = bi;
  cps[1] = limb(cnt);
  limb b1 = 0 - bn;  // cnt == 0: B - b'
  if (cnt != 0) {
    b1 = (0 - bn) * ((bi >> (64 - cnt)) | (limb(1) << cnt));
    cps[2] = b1 >> cnt;
  }
  limb r = b1;
  div_2by1(r, 0, bn, bi);
  cps[3] = r;
}

// {up, n} mod b, n >= 2, bn = b 2^cnt, cps from mod_1_1p_cps(cps, b).
inline nx_limb_t mod_1_1p(nx_srcptr up, nx_size_t n, nx_limb_t bn, const nx_limb_t cps[4]) {
  limb bi = cps[0];
  int cnt = int(cps[1]);
  limb b2 = cps[3] >> cnt;  // B^2 mod b
  limb b1 = cnt != 0 ? cps[2] : 0 - bn;
  limb rh = up[n - 1], rl = up[n - 2];
  nx_size_t i = n - 2;
  for (; i > 0; --i) b2_step(rh, rl, up[i - 1], b2, bn);
  return mod_1_finish(rh, rl, bn, bi, cnt, b1);
}

// The records of the k-limb remainder kernels: bi, cnt, then B^1 ... B^(k+1)
// mod b, each computed as B^j 2^cnt mod b' and shifted right by cnt.
template <int K>
inline void mod_1s_cps(nx_limb_t* cps, nx_limb_t b) {
  int cnt = clz(b);
  limb bn = b << cnt;
  limb bi = invert_limb(bn);
  cps[0] = bi;
  cps[1] = limb(cnt);
  limb p = 0 - bn;
  if (cnt != 0) p *= (bi >> (64 - cnt)) | (limb(1) << cnt);
  cps[2] = p >> cnt;
  for (int j = 1; j <= K; ++j) {
    div_2by1(p, 0, bn, bi);
    cps[2 + j] = p >> cnt;
  }
}

// {up, n} mod b, n >= 1, consuming K limbs per step with the record of
// mod_1s_cps<K>. The residue (rh, rl) is a double limb congruent to the
// part consumed so far.
template <int K>
inline limb mod_1s_kp(const limb* up, nx_size_t n, limb bn, const limb* cps) {
  limb bi = cps[0];
  int cnt = int(cps[1]);
  const limb* pw = cps + 2;  // pw[j - 1] = B^j mod b, j = 1 ... K + 1
  limb b2 = pw[1];
  nx_size_t head = n % K;
  if (head == 0) head = K;
  // The residue starts as the top `head` limbs.
  limb rh = 0, rl = up[n - head];
  for (nx_size_t j = 1; j < head; ++j) mod_1_acc(rh, rl, dlimb(up[n - head + j]) * pw[j - 1], b2);
  for (nx_size_t i = n - head - K; i >= 0; i -= K) {
    limb h = 0, l = up[i];
    for (int j = 1; j < K; ++j) mod_1_acc(h, l, dlimb(up[i + j]) * pw[j - 1], b2);
    mod_1_acc(h, l, dlimb(rl) * pw[K - 1], b2);
    mod_1_acc(h, l, dlimb(rh) * pw[K], b2);
    rh = h;
    rl = l;
  }
  return mod_1_finish(rh, rl, bn, bi, cnt, pw[0]);
}

inline void mod_1s_2p_cps(nx_limb_t cps[5], nx_limb_t b) { mod_1s_cps<2>(cps, b); }
inline void mod_1s_4p_cps(nx_limb_t cps[7], nx_limb_t b) { mod_1s_cps<4>(cps, b); }
inline nx_limb_t mod_1s_2p(nx_srcptr up, nx_size_t n, nx_limb_t bn, const nx_limb_t cps[5]) {
  return mod_1s_kp<2>(up, n, bn, cps);
}
inline nx_limb_t mod_1s_4p(nx_srcptr up, nx_size_t n, nx_limb_t bn, const nx_limb_t cps[7]) {
  return mod_1s_kp<4>(up, n, bn, cps);
}

// A limb congruent to {up, n} modulo 2^48 - 1 (B == 2^16), n >= 1.
inline nx_limb_t mod_34lsub1(nx_srcptr up, nx_size_t n) {
  constexpr limb m48 = (limb(1) << 48) - 1, m32 = (limb(1) << 32) - 1, m16 = (limb(1) << 16) - 1;
  if (n == 1) return up[0];
  if (n == 2) {
    limb u0 = up[0], u1 = up[1];
    return (u0 >> 48) + (u0 & m48) + (u1 >> 32) + ((u1 & m32) << 16);
  }
  // a[j] sums limbs 3k + j (weight 2^(16 j)); c[j] counts its carries
  // (weight 2^(16 (j + 1))).
  limb a0 = 0, a1 = 0, a2 = 0, c0 = 0, c1 = 0, c2 = 0;
  nx_size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    a0 += up[i];
    c0 += a0 < up[i];
    a1 += up[i + 1];
    c1 += a1 < up[i + 1];
    a2 += up[i + 2];
    c2 += a2 < up[i + 2];
  }
  if (i < n) {
    a0 += up[i];
    c0 += a0 < up[i];
    if (i + 1 < n) {
      a1 += up[i + 1];
      c1 += a1 < up[i + 1];
    }
  }
  return (a0 & m48) + (a0 >> 48) + ((a1 & m32) << 16) + (a1 >> 32) + ((a2 & m16) << 32) +
         (a2 >> 16) + ((c0 & m32) << 16) + (c0 >> 32) + ((c1 & m16) << 32) + (c1 >> 16) + c2;
}

// {qp, n} = {up, n} / d, d != 0 dividing {up, n} exactly; n >= 1. qp may
// equal up.
inline void divexact_1(nx_ptr qp, nx_srcptr up, nx_size_t n, nx_limb_t d) {
  int s = ctz(d);
  limb dd = d >> s;
  limb inv = binvert_odd(dd);
  limb c = 0, h = 0;
  if (s == 0) {
    for (nx_size_t i = 0; i < n - 1; ++i) {
      limb x = up[i], sub = h + c;  // h < d, so no wrap
      c = x < sub;
      limb q = inv * (x - sub);
      qp[i] = q;
      h = umul_hi(q, dd);
    }
    qp[n - 1] = inv * (up[n - 1] - c - h);
    return;
  }
  limb cur = up[0];
  for (nx_size_t i = 0; i < n - 1; ++i) {
    limb next = up[i + 1];
    limb x = (cur >> s) | (next << (64 - s)), sub = h + c;
    c = x < sub;
    limb q = inv * (x - sub);
    qp[i] = q;
    h = umul_hi(q, dd);
    cur = next;
  }
  qp[n - 1] = inv * ((cur >> s) - c - h);
}

// d odd, n >= 1, c < d: returns r, 0 <= r <= d, with r B^n == c - {up, n}
// (mod d); r = 0 exactly when d divides {up, n} - c.
inline nx_limb_t modexact_1c_odd(nx_srcptr up, nx_size_t n, nx_limb_t d, nx_limb_t c) {
  limb inv = binvert_odd(d);
  limb borrow = 0;
  for (nx_size_t i = 0; i < n; ++i) {
    limb s = up[i], sub = c + borrow;  // c < d, so no wrap
    borrow = s < sub;
    limb q = inv * (s - sub);
    c = umul_hi(q, d);
  }
  return c + borrow;
}

// For each limb from the bottom: (hi, lo) = up[i] bd; qp[i] = h - lo;
// h = h - lo - hi - borrow. Returns the final h. qp may equal up.
inline nx_limb_t bdiv_dbm1c(nx_ptr qp, nx_srcptr up, nx_size_t n, nx_limb_t bd, nx_limb_t h) {
  for (nx_size_t i = 0; i < n; ++i) {
    limb hi, lo;
    umul(hi, lo, up[i], bd);
#if defined(__x86_64__) && !defined(ORVEK_PORTABLE_ONLY)
    // sub then sbb: the borrow stays in the flag, two cycles per limb.
    __asm__("subq %[lo], %[h]\n\t"
            "movq %[h], %[q]\n\t"
            "sbbq %[hi], %[h]"
            : [h] "+r"(h), [q] "=m"(qp[i])
            : [lo] "r"(lo), [hi] "r"(hi)
            : "cc");
#else
    limb b = h < lo;
    h -= lo;
    qp[i] = h;
    h = h - hi - b;
#endif
  }
  return h;
}

}  // namespace orvek::portable
