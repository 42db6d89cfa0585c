// Float products: by a float, by a limb, by powers of two, and integer
// powers.
#include "float/float.hpp"

using namespace orvek;

// Both operands are cut to their top p limbs; the product of the parts is
// exact and its top p + 1 limbs are kept.
void nxf_mul(nxf_ptr r, nxf_srcptr u, nxf_srcptr v) {
  nx_size_t p = f_prec(r);
  nx_size_t un = f_abs_size(u), vn = f_abs_size(v);
  if (un == 0 || vn == 0) return f_set_zero(r);
  const limb* up = u->_nx_d;
  const limb* vp = v->_nx_d;
  if (un > p) up += un - p, un = p;
  if (vn > p) vp += vn - p, vn = p;
  nx_size_t k = un + vn;
  Scratch tmp;
  limb* t = ORVEK_TMP_LIMBS(tmp, k);
  if (u == v)
    nxn_sqr(t, up, un);
  else if (un >= vn)
    nxn_mul(t, up, un, vp, vn);
  else
    nxn_mul(t, vp, vn, up, un);
  nx_expo_t e = f_exp(u) + f_exp(v);
  if (t[k - 1] == 0) --k, --e;
  f_set_limbs(r, t, k, e, (f_size(u) < 0) != (f_size(v) < 0));
}

// When u is longer than p limbs, the carry that its dropped limbs send into
// the kept ones is found by walking down from the highest dropped limb q:
// position by position, the partial sum there is the low half of its own
// product plus the high half of the next lower limb's product, and what comes
// from further below adds at most 1. So a partial sum other than B - 1 settles
// the carry (a wrap carries, anything else does not), and only a run of
// B - 1 needs the next position. The carry is therefore exact and the result
// is the true product truncated to the kept limbs.
void nxf_mul_ui(nxf_ptr r, nxf_srcptr u, unsigned long ui) {
  nx_size_t p = f_prec(r);
  nx_size_t un = f_abs_size(u);
  if (ui == 0 || un == 0) return f_set_zero(r);
  const limb* up = u->_nx_d;
  limb t = 0;
  if (un > p) {
    nx_size_t dropped = un - p;
    limb c;
    umul(t, c, up[dropped - 1], ui);
    for (nx_size_t i = dropped - 1; i > 0; --i) {
      limb h, l;
      umul(h, l, up[i - 1], ui);
      c += h;
      if (c < h) ++t;
      if (c != limb_max) break;
      c = l;  // the next position down decides
    }
    up += dropped, un = p;
  }
  limb* rp = r->_nx_d;
  if (rp != up) nxn_copyi(rp, up, un);
  limb hi = nxn_mul_1(rp, rp, un, ui);
  hi += nxn_add_1(rp, rp, un, t);
  nx_expo_t e = f_exp(u);
  bool neg = f_size(u) < 0;
  if (hi != 0) rp[un] = hi, ++un, ++e;
  f_store(r, un, e, neg);
}

namespace {

// r = u * 2^n (Up) or u / 2^n: whole limbs move the exponent; a shift by
// s = n mod 64 writes the top p limbs (or all of a shorter u) one limb up,
// the bits pushed out landing in the extra low limb.
template <bool Up>
void scale_2exp(nxf_ptr r, nxf_srcptr u, nx_bits_t n) {
  nx_size_t un = f_abs_size(u);
  if (un == 0) return f_set_zero(r);
  nx_size_t p = f_prec(r);
  bool neg = f_size(u) < 0;
  nx_expo_t q = nx_expo_t(n / 64);
  nx_expo_t e = Up ? f_exp(u) + q : f_exp(u) - q;
  unsigned s = unsigned(n % 64);
  const limb* up = u->_nx_d;
  limb* rp = r->_nx_d;
  if (s == 0) return f_set_limbs(r, up, un, e, neg);
  // Up multiplies by 2^s = B / 2^(64 - s), down by B / 2^s: either way the
  // limbs gain a factor B / 2^c, c the count below.
  unsigned c = Up ? 64 - s : s;
  nx_size_t size;
  limb top;
  if (un > p) {
    // rshift works upward, so rp + 1 may lie below the source.
    up += un - p;
    limb out = nxn_rshift(rp + 1, up, p, c);
    rp[0] = out;
    top = rp[p];
    size = p;
  } else {
    top = nxn_lshift(rp, up, un, 64 - c);
    rp[un] = top;
    size = un;
  }
  // The limbs hold u * B / 2^c. Up: a non-zero top limb is one more limb
  // above the old top; down: a zero top limb leaves the old length one
  // position lower.
  if (top != 0) ++size;
  if (Up && top != 0) ++e;
  if (!Up && top == 0) --e;
  f_store(r, size, e, neg);
}

}  // namespace

void nxf_mul_2exp(nxf_ptr r, nxf_srcptr u, nx_bits_t n) { scale_2exp<true>(r, u, n); }
void nxf_div_2exp(nxf_ptr r, nxf_srcptr u, nx_bits_t n) { scale_2exp<false>(r, u, n); }

// Left-to-right binary powering in a temporary with floor(log2 k) more bits
// than r, so that the truncation of each step stays below r's last limb; the
// last squaring (and the last product for odd k) goes straight into r.
void nxf_pow_ui(nxf_ptr r, nxf_srcptr u, unsigned long k) {
  if (k == 0) return nxf_set_ui(r, 1);
  if (k == 1) return nxf_set(r, u);
  int top = 63 - clz(k);
  nxf_t t, base;
  nxf_init2(t, nxf_get_prec(r) + nx_bits_t(top));
  nxf_set(t, u);
  nxf_srcptr b = u;
  bool copied = (r == u) && (k & 1);
  if (copied) {
    nxf_init2(base, nxf_get_prec(u));
    nxf_set(base, u);
    b = base;
  }
  for (int i = top - 1; i > 0; --i) {
    nxf_mul(t, t, t);
    if ((k >> i) & 1) nxf_mul(t, t, b);
  }
  nxf_mul(r, t, t);
  if (k & 1) nxf_mul(r, r, b);
  if (copied) nxf_clear(base);
  nxf_clear(t);
}
