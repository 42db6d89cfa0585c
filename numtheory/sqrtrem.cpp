// Integer square roots with remainder.
//
// One limb. For a normalised limb a (one of its top two bits set) the
// table gives 9 bits of x0 ~ 2^8 / sqrt(a / 2^64) from a's top 9 bits. One
// division-free Newton step for the inverse square root brings x1 to about
// 24 bits, and one step of the coupled iteration s = a x1 + x1 (a - (a
// x1)^2) / 2 turns it into a 32-bit root estimate that is never above the
// true root and at most one below; a single comparison fixes it. The
// intermediate differences are small signed values that come out right in
// 64-bit wrap-around arithmetic.
//
// Two limbs, and the recursion above them, use the Karatsuba square root:
// write N = N' b^2 + a1 b + a0 with N' normalised (b = 2^32 for two limbs,
// B^l above). With (s', r') the root and remainder of N', divide
// r' b + a1 = q (2 s') + u; then s = s' b + q and r = u b + a0 - q^2. The
// candidate s is never too small and at most one too large: when r is
// negative, s - 1 is the root and r + 2 s - 1 the remainder. Since
// r' <= 2 s' and 2 s' >= b, q <= b, so the quotient has at most one bit
// beyond the low part's limbs.
//
// Dividing by s' instead of 2 s' keeps the divisor normalised: the quotient
// Q' of (r' b + a1) by s' gives q = Q' / 2, and an odd Q' adds s' to the
// remainder. A remainder r' with its carry bit set is first reduced by s',
// which moves one unit of b into the quotient's top.
//
// Any size. The input is copied and shifted left by an even count 2c so
// that its top limb is normalised, with a zero limb in front when its size
// is odd; the root S' of the padded number N 4^k (k = c, plus 32 for the
// zero limb) gives s = S' >> k, and with s0 = S' mod 2^k the remainder is
// (R' + s0 (2 S' - s0)) / 4^k: one limb times the root, no square.

#include "numtheory/roots.hpp"

using namespace orvek;

namespace {

// round(2^8 sqrt(512 / (i + 128.5))) - 256, the largest m with
// (2m - 1)^2 (2i + 257) <= 2^28, less 256.
constexpr unsigned char invsqrt_entry(int i) {
  uint64_t d = 2 * uint64_t(i) + 257;
  uint64_t m = 256;
  while ((2 * (m + 1) - 1) * (2 * (m + 1) - 1) * d <= (uint64_t(1) << 28)) ++m;
  return (unsigned char)(m - 256);
}

struct InvSqrtTable {
  unsigned char v[384];
  constexpr InvSqrtTable() : v() {
    for (int i = 0; i < 384; ++i) v[i] = invsqrt_entry(i);
  }
};
constexpr InvSqrtTable invsqrttab;
static_assert(invsqrttab.v[0] == 255 && invsqrttab.v[383] == 0);

}  // namespace

namespace orvek {

limb sqrtrem_norm1(limb& r, limb a) {
  limb x0 = limb(invsqrttab.v[(a >> 55) - 128]) + 256;
  int64_t e0 = int64_t((limb(1) << 49) - (limb(3) << 16)) - int64_t(x0 * x0 * (a >> 31));
  int64_t x1 = (((e0 >> 16) * int64_t(x0)) >> 18) + int64_t(x0 << 16);
  limb t = limb(x1) * (a >> 24);
  limb u = t >> 25;
  int64_t e1 = int64_t((a << 14) - u * u - (limb(1) << 40)) >> 24;
  limb s = (t + limb((x1 * e1) >> 15)) >> 32;
  if (a - 1 >= s * s + 2 * s) ++s;
  r = a - s * s;
  return s;
}

limb sqrtrem_norm2(limb r[2], limb hi, limb lo) {
  limb r1;
  limb s1 = sqrtrem_norm1(r1, hi);  // s1 >= 2^31, r1 <= 2 s1
  dlimb num = (dlimb(r1) << 32) | (lo >> 32);
  limb q = limb(num / (2 * s1));  // q <= 2^32
  dlimb u = num % (2 * s1);
  dlimb s = (dlimb(s1) << 32) + q;
  // r = u 2^32 + a0 - q^2, kept as a signed 128-bit value.
  __int128 rr = __int128(u << 32) + __int128(lo & 0xffffffff) - __int128(dlimb(q) * q);
  if (rr < 0) {
    rr += __int128(2 * s) - 1;
    s -= 1;
  }
  r[0] = limb(rr);
  r[1] = limb(dlimb(rr) >> 64);
  return limb(s);
}

limb sqrt_limb(limb a) {
  if (a == 0) return 0;
  int c = clz(a) / 2;
  limb r;
  return sqrtrem_norm1(r, a << (2 * c)) >> c;
}

}  // namespace orvek

namespace {

// Root of {np, 2n}, n >= 1, np[2n - 1] >= 2^62: {sp, n} = S and the
// remainder {np, n} + c B^n = N - S^2 (returned c is 0 or 1); the upper
// limbs of np are destroyed. scratch holds n / 2 + 1 limbs.
limb dc_sqrtrem(limb* sp, limb* np, nx_size_t n, limb* scratch) {
  if (n == 1) {
    limb r[2];
    sp[0] = sqrtrem_norm2(r, np[1], np[0]);
    np[0] = r[0];
    return r[1];
  }
  nx_size_t l = n / 2, h = n - l;
  // High half: root s' in {sp + l, h}, remainder r' in {np + 2l, h} + q B^h.
  limb q = dc_sqrtrem(sp + l, np + 2 * l, h, scratch);
  if (q != 0) nxn_sub_n(np + 2 * l, np + 2 * l, sp + l, h);  // no borrow: r' <= 2 s'
  // Q' = (r' B^l + a1) / s': l + 1 limbs, plus the unit moved out of r'.
  nxn_tdiv_qr(scratch, np + l, 0, np + l, n, sp + l, h);
  q += scratch[l];
  limb odd = scratch[0] & 1;
  nxn_rshift(sp, scratch, l, 1);
  sp[l - 1] |= q << 63;
  q >>= 1;  // q = 1 exactly when the low root part is B^l
  limb c = 0;
  if (odd) c = nxn_add_n(np + l, np + l, sp + l, h);
  // r = u B^l + a0 - s0^2: the square goes to the consumed limbs above n.
  nxn_sqr(np + n, sp, l);
  limb b = q + nxn_sub_n(np, np, np + n, 2 * l);
  if (h > l) b = nxn_sub_1(np + 2 * l, np + 2 * l, 1, b);
  int64_t cc = int64_t(c) - int64_t(b);
  if (cc < 0) {
    // s -= 1, r += 2 s - 1 with s = {sp, n} + q B^n.
    q = nxn_add_1(sp + l, sp + l, h, q);
    cc += int64_t(nxn_addlsh1_n(np, np, sp, n)) + 2 * int64_t(q);
    cc -= int64_t(nxn_sub_1(np, np, n, 1));
    nxn_sub_1(sp, sp, n, 1);
  }
  return limb(cc);
}

}  // namespace

nx_size_t nxn_sqrtrem(nx_ptr sp, nx_ptr rp, nx_srcptr np, nx_size_t nn) {
  limb top = np[nn - 1];
  int c = clz(top) / 2;
  if (nn == 1) {
    limb r;
    limb s = sqrtrem_norm1(r, top << (2 * c)) >> c;
    r = top - s * s;
    sp[0] = s;
    if (rp) rp[0] = r;
    return r != 0;
  }
  if (nn == 2) {
    limb hi = np[1], lo = np[0];
    if (c != 0) {
      hi = (hi << (2 * c)) | (lo >> (64 - 2 * c));
      lo <<= 2 * c;
    }
    limb r2[2];
    limb s = sqrtrem_norm2(r2, hi, lo) >> c;
    sp[0] = s;
    dlimb r = ((dlimb(np[1]) << 64) | np[0]) - dlimb(s) * s;
    if (rp) {
      rp[0] = limb(r);
      rp[1] = limb(r >> 64);
      return rp[1] != 0 ? 2 : rp[0] != 0;
    }
    return r != 0;
  }

  nx_size_t tn = (nn + 1) / 2;  // root limbs
  bool odd = nn & 1;
  Scratch tmp;

  limb* tp = ORVEK_TMP_LIMBS(tmp, 2 * tn);
  limb* scratch = ORVEK_TMP_LIMBS(tmp, tn / 2 + 2);
  if (odd) tp[0] = 0;
  if (c) nxn_lshift(tp + odd, np, nn, 2 * c);
  else nxn_copyi(tp + odd, np, nn);
  int k = c + (odd ? 32 : 0);
  limb rc = dc_sqrtrem(sp, tp, tn, scratch);

  if (k == 0) {
    if (rp == nullptr) return rc != 0 || !nxn_zero_p(tp, tn);
    nxn_copyi(rp, tp, tn);
    rp[tn] = rc;
    return normalized_size(rp, tn + 1);
  }
  // W = R' + s0 (2 S' - s0) = (N - s^2) 4^k, then W >> 2k.
  limb s0 = sp[0] & ((limb(1) << k) - 1);
  if (rp == nullptr) {
    // W = 0 exactly when R' = 0 and s0 = 0: both terms are nonnegative.
    bool rem = rc != 0 || s0 != 0 || !nxn_zero_p(tp, tn);
    nxn_rshift(sp, sp, tn, k);
    return rem;
  }
  limb* w = ORVEK_TMP_LIMBS(tmp, tn + 3);
  limb* d = ORVEK_TMP_LIMBS(tmp, tn + 1);
  d[tn] = nxn_lshift(d, sp, tn, 1);
  nxn_sub_1(d, d, tn + 1, s0);
  w[tn + 1] = nxn_mul_1(w, d, tn + 1, s0);
  w[tn + 2] = 0;
  tp[tn] = rc;
  nxn_add(w, w, tn + 2, tp, tn + 1);
  nxn_rshift(sp, sp, tn, k);
  limb* wr = w;
  nx_size_t wn = tn + 2;
  int sh = 2 * k;
  if (sh >= 64) {
    ++wr;
    --wn;
    sh -= 64;
  }
  if (sh) nxn_rshift(wr, wr, wn, sh);
  wn = normalized_size(wr, wn);
  nxn_copyi(rp, wr, wn);
  return wn;
}
