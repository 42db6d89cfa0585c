// Fused multiply-add and multiply-subtract: w = w +- u * v.
//
// `sub` is a word whose sign bit means "subtract". Folding the signs of the
// factors and of w into it leaves one question per call: do the magnitudes
// of w and of the product add, or does the smaller come off the larger?
#include "integer/integer.hpp"

#include <utility>

using namespace orvek;

namespace {

// {rp, xn + yn} = {xp, xn} * {yp, yn}, xn >= yn; returns the top limb. One
// limb array twice is a square.
limb product(limb* rp, const limb* xp, nx_size_t xn, const limb* yp, nx_size_t yn) {
  if (xp == yp && xn == yn) {
    nxn_sqr(rp, xp, xn);
    return rp[2 * xn - 1];
  }
  return nxn_mul(rp, xp, xn, yp, yn);
}

// w = w + x * a when sub >= 0, w - x * a when sub < 0 (a one limb).
// Growth: max(|w|, |x|) + 1 limbs, or |x| + 1 when w = 0.
void aorsmul_1(nxz_ptr w, nxz_srcptr x, limb a, nx_size_t sub) {
  nx_size_t xs = z_size(x);
  nx_size_t xn = xs < 0 ? -xs : xs;
  if (a == 0 || xn == 0) return;
  nx_size_t ws = z_size(w);
  nx_size_t wn = ws < 0 ? -ws : ws;

  if (wn == 0) {
    limb* wp = z_realloc_if_needed(w, xn + 1);
    limb cy = nxn_mul_1(wp, x->_nx_d, xn, a);
    wp[xn] = cy;
    nx_size_t n = xn + (cy != 0);
    z_set_size(w, ((xs ^ sub) < 0) ? -n : n);
    return;
  }

  limb* wp = z_realloc_if_needed(w, (wn > xn ? wn : xn) + 1);
  const limb* xp = x->_nx_d;
  Scratch tmp;
  if (xp == wp) {  // w += w * a: the kernels need x apart from w
    limb* t = ORVEK_TMP_LIMBS(tmp, xn);
    nxn_copyi(t, xp, xn);
    xp = t;
  }
  nx_size_t common = wn < xn ? wn : xn;
  bool flip = false;  // the result's sign is the opposite of w's
  nx_size_t n;
  if ((xs ^ ws ^ sub) >= 0) {
    limb cy = nxn_addmul_1(wp, xp, common, a);
    if (xn > wn) {
      limb hi = nxn_mul_1(wp + wn, xp + wn, xn - wn, a);
      hi += nxn_add_1(wp + wn, wp + wn, xn - wn, cy);
      wp[xn] = hi;
      n = xn + 1;
    } else {
      if (wn > xn) cy = nxn_add_1(wp + xn, wp + xn, wn - xn, cy);
      wp[wn] = cy;
      n = wn + 1;
    }
  } else {
    limb cy = nxn_submul_1(wp, xp, common, a);
    if (xn > wn) {
      // |x| a > |w|: {w, wn} - (cy + (high part of x) a) B^wn is negative.
      // Its magnitude is the two's complement of the low limbs below the
      // high product plus cy, less the borrow of that complement.
      limb b = nxn_neg(wp, wp, wn);
      limb hi = nxn_mul_1(wp + wn, xp + wn, xn - wn, a);
      if (cy >= b)
        hi += nxn_add_1(wp + wn, wp + wn, xn - wn, cy - b);
      else
        hi -= nxn_sub_1(wp + wn, wp + wn, xn - wn, 1);
      wp[xn] = hi;
      n = xn + 1;
      flip = true;
    } else {
      if (wn > xn) cy = nxn_sub_1(wp + xn, wp + xn, wn - xn, cy);
      n = wn;
      if (cy != 0) {  // borrow out of the top: negate in two's complement
        limb b = nxn_neg(wp, wp, wn);
        wp[wn] = cy - b;
        n = wn + 1;
        flip = true;
      }
    }
  }
  n = normalized_size(wp, n);
  z_set_size(w, ((ws < 0) != flip) ? -n : n);
}

// w = w + x * y when sub >= 0, w - x * y when sub < 0.
// Growth: max(|w|, |x| + |y|) + 1 limbs for products of at least 2 x 2 limbs.
void aorsmul(nxz_ptr w, nxz_srcptr x, nxz_srcptr y, nx_size_t sub) {
  nx_size_t xs = z_size(x), ys = z_size(y);
  nx_size_t xn = xs < 0 ? -xs : xs, yn = ys < 0 ? -ys : ys;
  if (xn == 0 || yn == 0) return;
  if (xn < yn) {
    std::swap(x, y);
    std::swap(xs, ys);
    std::swap(xn, yn);
  }
  sub ^= ys;
  if (yn == 1) {
    aorsmul_1(w, x, y->_nx_d[0], sub);
    return;
  }
  nx_size_t ws = z_size(w);
  nx_size_t wn = ws < 0 ? -ws : ws;
  sub ^= xs ^ ws;
  nx_size_t pn = xn + yn;
  limb* wp = z_realloc_if_needed(w, (wn > pn ? wn : pn) + 1);
  const limb* xp = x->_nx_d;
  const limb* yp = y->_nx_d;

  if (wn == 0) {
    limb top = product(wp, xp, xn, yp, yn);
    pn -= top == 0;
    z_set_size(w, sub < 0 ? -pn : pn);
    return;
  }

  Scratch tmp;
  limb* tp = ORVEK_TMP_LIMBS(tmp, pn);
  limb top = product(tp, xp, xn, yp, yn);
  nx_size_t tn = pn - (top == 0);
  nx_size_t n;
  bool flip = false;
  if (sub >= 0) {
    limb cy;
    if (wn >= tn) {
      cy = nxn_add(wp, wp, wn, tp, tn);
      n = wn;
    } else {
      cy = nxn_add(wp, tp, tn, wp, wn);
      n = tn;
    }
    wp[n] = cy;
    n += nx_size_t(cy);
  } else {
    int c = wn != tn ? (wn > tn ? 1 : -1) : nxn_cmp(wp, tp, wn);
    if (c >= 0) {
      nxn_sub(wp, wp, wn, tp, tn);
      n = normalized_size(wp, wn);
    } else {
      nxn_sub(wp, tp, tn, wp, wn);
      n = normalized_size(wp, tn);
      flip = true;
    }
  }
  z_set_size(w, ((ws < 0) != flip) ? -n : n);
}

}  // namespace

void nxz_addmul(nxz_ptr w, nxz_srcptr u, nxz_srcptr v) { aorsmul(w, u, v, 0); }
void nxz_submul(nxz_ptr w, nxz_srcptr u, nxz_srcptr v) { aorsmul(w, u, v, -1); }
void nxz_addmul_ui(nxz_ptr w, nxz_srcptr u, unsigned long a) { aorsmul_1(w, u, a, 0); }
void nxz_submul_ui(nxz_ptr w, nxz_srcptr u, unsigned long a) { aorsmul_1(w, u, a, -1); }
