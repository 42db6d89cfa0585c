// Integer products: by an integer, by a machine word, by a power of two.
#include "integer/integer.hpp"

#include <utility>

using namespace orvek;

namespace {

// w = u * v for everything the fast path of nxz_mul leaves: a factor of at
// most two limbs, a result record too small, or one that shares limbs with a
// factor. a has n limbs, b has k, n >= k >= 1; `neg` is the product's sign.
//   k <= 2: linear kernels into w, grown to n + k limbs;
//   k > 2, w too small: w gets a fresh block of n + k limbs (its old
//     contents are dead, so nothing is copied). An old block that holds a
//     factor is released after the product, any other one before;
//   k > 2, w large enough but sharing limbs with a factor: that factor is
//     copied to scratch first.
[[gnu::noinline]] void mul_general(nxz_ptr w, nxz_srcptr a, nx_size_t n, nxz_srcptr b,
                                   nx_size_t k, bool neg) {
  nx_size_t rn = n + k;
  Scratch tmp;
  limb* wp;
  const limb* ap;
  const limb* bp;
  limb top;

  if (k <= 2) {
    wp = z_realloc_if_needed(w, rn);
    ap = a->_nx_d;
    bp = b->_nx_d;
    if (k == 1) {
      top = z_kernels().mul_1(wp, ap, n, bp[0]);
      wp[n] = top;
    } else {
      const limb b2[2] = {bp[0], bp[1]};
      if (wp == ap) {
        limb* t = ORVEK_TMP_LIMBS(tmp, n);
        nxn_copyi(t, ap, n);
        ap = t;
      }
      top = nxn_mul_2(wp, ap, n, b2);
      wp[n + 1] = top;
    }
  } else {
    wp = w->_nx_d;
    ap = a->_nx_d;
    bp = b->_nx_d;
    limb* old = nullptr;
    size_t old_bytes = 0;
    if (w->_nx_cap < rn) {
      if (rn > z_max_limbs) z_overflow();
      if (w->_nx_cap != 0) {
        if (wp == ap || wp == bp) {
          old = wp;
          old_bytes = size_t(w->_nx_cap) * 8;
        } else {
          release(wp, size_t(w->_nx_cap) * 8);
        }
      }
      wp = static_cast<limb*>(allocate(size_t(rn) * 8));
      w->_nx_d = wp;
      w->_nx_cap = int(rn);
    } else if (wp == ap) {
      limb* t = ORVEK_TMP_LIMBS(tmp, n);
      nxn_copyi(t, ap, n);
      if (bp == ap) bp = t;
      ap = t;
    } else if (wp == bp) {
      limb* t = ORVEK_TMP_LIMBS(tmp, k);
      nxn_copyi(t, bp, k);
      bp = t;
    }
    if (ap == bp && n == k) {
      nxn_sqr(wp, ap, n);
      top = wp[rn - 1];
    } else {
      top = nxn_mul(wp, ap, n, bp, k);
    }
    if (old != nullptr) release(old, old_bytes);
  }
  rn -= top == 0;
  z_set_size(w, neg ? -rn : rn);
}

}  // namespace

// w = u * v; a number times itself (one limb array) is squared.
//
// The common case comes first and does only what the result needs: both
// factors above two limbs, w large enough and apart from them. Its size is
// stored before the product as if the top limb were nonzero and lowered by
// one after it when that limb is zero, so that only w lives across the
// call; below the Toom thresholds the schoolbook kernel is called through
// its slot directly. Everything else is mul_general's.
void nxz_mul(nxz_ptr w, nxz_srcptr u, nxz_srcptr v) {
  const int us = u->_nx_size, vs = v->_nx_size;
  nx_size_t n = us < 0 ? -nx_size_t(us) : us, k = vs < 0 ? -nx_size_t(vs) : vs;
  nxz_srcptr a = u, b = v;
  if (n < k) {
    std::swap(n, k);
    std::swap(a, b);
  }
  const limb* ap = a->_nx_d;
  const limb* bp = b->_nx_d;
  limb* wp = w->_nx_d;
  const nx_size_t rn = n + k;
  if (__builtin_expect(k > 2 && rn <= w->_nx_cap && wp != ap && wp != bp, 1)) {
    const nxn_cpuvec_t& kv = z_kernels();
    w->_nx_size = (us ^ vs) < 0 ? -int(rn) : int(rn);
    if (ap == bp && n == k) {
      if (n < kv.toom2_sqr_cutoff)
        kv.sqr_basecase(wp, ap, n);
      else
        nxn_sqr(wp, ap, n);
    } else if (n < kv.toom22_mul_cutoff) {
      kv.mul_basecase(wp, ap, n, bp, k);
    } else {
      nxn_mul(wp, ap, n, bp, k);
    }
    const int s = w->_nx_size, sign = s >> 31;  // sign: 0 or -1
    if (w->_nx_d[(s ^ sign) - sign - 1] == 0) w->_nx_size = s - (sign | 1);
    return;
  }
  if (k == 0) {
    z_set_size(w, 0);
    return;
  }
  mul_general(w, a, n, b, k, (us ^ vs) < 0);
}

namespace {

// w = u * a for a machine word a; w grows to |u| + 1 limbs.
template <class Word>
void mul_word(nxz_ptr w, nxz_srcptr u, Word a) {
  nx_size_t us = z_size(u);
  nx_size_t un = us < 0 ? -us : us;
  if (un == 0 || a == 0) {
    z_set_size(w, 0);
    return;
  }
  limb* wp = z_realloc_if_needed(w, un + 1);
  limb cy = nxn_mul_1(wp, u->_nx_d, un, word_magnitude(a));
  wp[un] = cy;
  nx_size_t wn = un + (cy != 0);
  z_set_size(w, (us < 0) != word_negative(a) ? -wn : wn);
}

}  // namespace

void nxz_mul_ui(nxz_ptr w, nxz_srcptr u, unsigned long a) { mul_word(w, u, a); }
void nxz_mul_si(nxz_ptr w, nxz_srcptr u, long a) { mul_word(w, u, a); }

// w = u * 2^k: the magnitude moves up by k / 64 whole limbs and k % 64 bits;
// w grows to |u| + k / 64 + 1 limbs. Shifts and copies run from the top, so
// w may be u.
void nxz_mul_2exp(nxz_ptr w, nxz_srcptr u, nx_bits_t k) {
  nx_size_t us = z_size(u);
  nx_size_t un = us < 0 ? -us : us;
  if (un == 0) {
    z_set_size(w, 0);
    return;
  }
  nx_size_t q = nx_size_t(k / 64);
  unsigned r = unsigned(k % 64);
  limb* wp = z_realloc_if_needed(w, un + q + 1);
  const limb* up = u->_nx_d;
  nx_size_t wn = un + q;
  if (r != 0) {
    limb out = nxn_lshift(wp + q, up, un, r);
    wp[wn] = out;
    wn += out != 0;
  } else {
    nxn_copyd(wp + q, up, un);
  }
  nxn_zero(wp, q);
  z_set_size(w, us < 0 ? -wn : wn);
}
