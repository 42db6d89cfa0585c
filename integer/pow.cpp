// Integer powers.
//
// nxz_n_pow_ui computes ({bp, |bn|} with bn's sign)^e in four steps:
//   1. Factors of two come off the base first: each zero limb contributes e
//      zero limbs to the result, the z trailing zero bits of the first
//      nonzero limb contribute e*z bits, applied at the very end as whole
//      zero limbs plus one final shift of sh = e*z mod 64 bits.
//   2. A one-limb base stays in machine words while it is below 2^32: the
//      accumulator takes the base at every set exponent bit and the base is
//      squared, both without overflow. Once the base reaches 2^32 its square
//      becomes a two-limb base for the remaining exponent v, and the
//      accumulator (one or two limbs) is kept for the end.
//   3. With D the base's bit length, the power needs at most
//      floor(v*D/64) + 1 limbs; w is grown once to that plus the zero limbs
//      plus a small margin for the accumulator and the shift. Left-to-right
//      binary powering squares into the other of two buffers at each bit and,
//      at a 1 bit, multiplies by the base (a two-limb base in place, with the
//      idle buffer as room for the parts, a larger one into the other buffer
//      again). The buffer that takes the first
//      copy of the base is chosen by the parity of the number of buffer
//      changes, so the final value lands in w without a copy.
//   4. The accumulator and the pending shift are applied in place.
#include "integer/integer.hpp"

#include <cstdint>
#include <utility>

using namespace orvek;

namespace {

// Whether {p, n} lies inside z's storage.
bool inside(const limb* p, nx_size_t n, nxz_srcptr z) {
  auto lo = reinterpret_cast<uintptr_t>(z->_nx_d);
  auto hi = lo + uintptr_t(z->_nx_cap) * 8;
  auto a = reinterpret_cast<uintptr_t>(p);
  return a < hi && a + uintptr_t(n) * 8 > lo;
}

// {p, n + 1} + h B^(n+1) = {p, n} * {b, 2}; returns h. The product kernel
// needs its output apart from its input, so the high part of {p, n} moves
// to t first and the low part's product passes through t; t has at least
// floor(n / 2) + 2 limbs.
limb mul_2_in_place(limb* p, nx_size_t n, const limb* b, limb* t) {
  nx_size_t lo = n / 2, hi = n - lo;
  if (lo == 0) {
    const limb x[1] = {p[0]};
    return nxn_mul_2(p, x, 1, b);
  }
  nxn_copyi(t, p + lo, hi);
  limb h = nxn_mul_2(p + lo, t, hi, b);  // {p + lo, hi + 1}
  t[lo + 1] = nxn_mul_2(t, p, lo, b);    // {t, lo + 2}
  nxn_copyi(p, t, lo);
  return h + nxn_add(p + lo, p + lo, hi + 1, t + lo, 2);
}

inline limb checked_mul(limb a, limb b) {
  limb r;
  if (__builtin_mul_overflow(a, b, &r)) z_overflow();
  return r;
}
inline limb checked_add(limb a, limb b) {
  limb r;
  if (__builtin_add_overflow(a, b, &r)) z_overflow();
  return r;
}

}  // namespace

void nxz_n_pow_ui(nxz_ptr w, nx_srcptr bp, nx_size_t bn, unsigned long e) {
  if (e == 0) {
    limb* wp = z_realloc_if_needed(w, 1);
    wp[0] = 1;
    z_set_size(w, 1);
    return;
  }
  if (bn == 0) {
    z_set_size(w, 0);
    return;
  }
  bool neg = bn < 0 && (e & 1) != 0;
  nx_size_t n = bn < 0 ? -bn : bn;

  // 1. Factors of two: Z zero limbs and sh pending bits.
  limb zeros = 0;
  for (; bp[0] == 0; ++bp, --n) zeros = checked_add(zeros, e);
  int z = ctz(bp[0]);
  limb ez = checked_mul(e, limb(z));
  limb big_z = checked_add(zeros, ez / 64);
  unsigned sh = unsigned(ez % 64);
  if (big_z > limb(z_max_limbs)) z_overflow();

  // 2. The base: one limb b, two limbs in b2, or n >= 3 limbs at base.
  Scratch tmp;
  limb b = 0;
  limb b2[2];
  const limb* base = nullptr;
  nx_size_t bsize;
  if (n == 1) {
    b = bp[0] >> z;
    bsize = 1;
  } else if (n == 2) {
    limb lo = bp[0], hi = bp[1];
    if (z != 0) {
      lo = (lo >> z) | (hi << (64 - z));
      hi >>= z;
    }
    b = b2[0] = lo;
    b2[1] = hi;
    base = b2;
    bsize = hi != 0 ? 2 : 1;
  } else {
    if (z != 0 || inside(bp, n, w)) {
      limb* t = ORVEK_TMP_LIMBS(tmp, n);
      if (z != 0) {
        nxn_rshift(t, bp, n, unsigned(z));
        n -= t[n - 1] == 0;
      } else {
        nxn_copyi(t, bp, n);
      }
      bp = t;
    }
    base = bp;
    bsize = n;
  }

  limb acc[2] = {1, 0};
  nx_size_t accn = 1;
  if (bsize == 1) {
    for (; b < (limb(1) << 32); b *= b) {
      if (e & 1) acc[0] *= b;
      e >>= 1;
      if (e == 0) break;
    }
    if (e != 0) {
      if (e & 1) {
        umul(acc[1], acc[0], acc[0], b);
        accn = acc[1] != 0 ? 2 : 1;
      }
      e >>= 1;
      umul(b2[1], b2[0], b, b);
      base = b2;
      bsize = 2;
    }
    // Fold the pending shift into the accumulator when it fits its limbs.
    if (sh != 0 && !(accn == 1 && acc[0] == 1) && (acc[accn - 1] >> (64 - sh)) == 0) {
      if (accn == 2) acc[1] = (acc[1] << sh) | (acc[0] >> (64 - sh));
      acc[0] <<= sh;
      sh = 0;
    }
  }

  // 3. Size the result once.
  limb v = e;
  limb d = bsize == 1 ? 64 - limb(clz(b)) : 64 * limb(bsize - 1) + 64 - limb(clz(base[bsize - 1]));
  limb vd = v == 0 ? 0 : checked_mul(v, d);
  limb room = vd / 64 + 5;
  limb need = checked_add(big_z, room);
  if (need > limb(z_max_limbs)) z_overflow();
  limb* wp = z_realloc_if_needed(w, nx_size_t(need));
  nxn_zero(wp, nx_size_t(big_z));
  limb* rp = wp + big_z;
  nx_size_t rn;
  limb* tp = nullptr;

  if (v == 0) {
    rp[0] = acc[0];
    rp[1] = acc[1];
    rn = accn;
    accn = 0;
  } else {
    nx_size_t tsize = nx_size_t((v & 1) && bsize >= 3 ? room : room / 2);
    tp = ORVEK_TMP_LIMBS(tmp, tsize);
    int bits = 63 - clz(v);  // exponent bits below the top one
    int changes = bits + (bsize >= 3 ? popcount(v) - 1 : 0);
    limb* p = (changes & 1) ? tp : rp;
    limb* q = (changes & 1) ? rp : tp;
    nxn_copyi(p, base, bsize);
    rn = bsize;
    for (int i = bits - 1; i >= 0; --i) {
      nxn_sqr(q, p, rn);
      rn = 2 * rn - (q[2 * rn - 1] == 0);
      std::swap(p, q);
      if ((v >> i) & 1) {
        if (bsize == 2) {
          limb h = mul_2_in_place(p, rn, base, q);
          p[rn + 1] = h;
          rn += 1 + (h != 0);
        } else {
          limb top = nxn_mul(q, p, rn, base, bsize);
          rn += bsize - (top == 0);
          std::swap(p, q);
        }
      }
    }
  }

  // 4. Accumulator and pending shift (accn is 0 when v is 0, so tp exists).
  if (accn == 2) {
    limb h = mul_2_in_place(rp, rn, acc, tp);
    rp[rn + 1] = h;
    rn += 1 + (h != 0);
  } else if (accn == 1 && acc[0] != 1) {
    limb h = nxn_mul_1(rp, rp, rn, acc[0]);
    rp[rn] = h;
    rn += h != 0;
  }
  if (sh != 0) {
    limb h = nxn_lshift(rp, rp, rn, sh);
    rp[rn] = h;
    rn += h != 0;
  }
  rn += nx_size_t(big_z);
  z_set_size(w, neg ? -rn : rn);
}

void nxz_pow_ui(nxz_ptr w, nxz_srcptr b, unsigned long e) {
  if (e == 0) {
    limb* wp = z_realloc_if_needed(w, 1);
    wp[0] = 1;
    z_set_size(w, 1);
  } else if (e == 1) {
    nxz_set(w, b);
  } else if (e == 2) {
    nxz_mul(w, b, b);
  } else {
    nxz_n_pow_ui(w, b->_nx_d, z_size(b), e);
  }
}

void nxz_ui_pow_ui(nxz_ptr w, unsigned long a, unsigned long e) {
  limb base = a;
  nxz_n_pow_ui(w, &base, a != 0 ? 1 : 0, e);
}
