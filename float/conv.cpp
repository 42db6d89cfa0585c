// Float conversions to and from doubles and integers.
#include "float/float.hpp"

using namespace orvek;

namespace {
inline bool not_finite(double d) {
  limb b;
  std::memcpy(&b, &d, sizeof b);
  return ((b >> 52) & 0x7ff) == 0x7ff;
}
}  // namespace

// Exact: a double spans at most two limbs, which every record has room for.
void nxf_set_d(nxf_ptr r, double d) {
  if (not_finite(d)) onx_invalid_operation();
  if (d == 0) return f_set_zero(r);
  nx_expo_t e = onx_extract_double(r->_nx_d, d < 0 ? -d : d);
  f_store(r, 2, e, d < 0);
}

void nxf_init_set_d(nxf_ptr r, double d) {
  nxf_init(r);
  nxf_set_d(r, d);
}

double nxf_get_d(nxf_srcptr u) {
  nx_size_t n = f_abs_size(u);
  if (n == 0) return 0.0;
  return nxn_get_d(u->_nx_d, n, f_size(u), long(64 * (f_exp(u) - n)));
}

double nxf_get_d_2exp(long* exp2, nxf_srcptr u) {
  nx_size_t n = f_abs_size(u);
  if (n == 0) {
    *exp2 = 0;
    return 0.0;
  }
  int c = clz(u->_nx_d[n - 1]);
  *exp2 = long(64 * f_exp(u) - c);
  return nxn_get_d(u->_nx_d, n, f_size(u), long(c) - 64 * long(n));
}

void nxf_set_z(nxf_ptr r, nxz_srcptr z) {
  nx_size_t n = z_abs_size(z);
  if (n == 0) return f_set_zero(r);
  f_set_limbs(r, z->_nx_d, n, n, z->_nx_size < 0);
}

// r = f truncated towards zero: the x integer limbs, zeros below the
// float's limbs when it has fewer.
void nxz_set_f(nxz_ptr r, nxf_srcptr f) {
  nx_expo_t x = f_exp(f);
  nx_size_t n = f_abs_size(f);
  if (x < 1 || n == 0) return void(r->_nx_size = 0);
  if (x > z_max_limbs) z_overflow();
  f_place_top(z_realloc_if_needed(r, x), x, f->_nx_d, n);
  z_set_size(r, f_size(f) < 0 ? -x : x);
}

// The numerator's top limbs laid out over n_d + p limbs, so that the
// quotient by the whole denominator has p + 1 limbs.
void nxf_set_q(nxf_ptr r, nxq_srcptr q) {
  nxz_srcptr num = &q->_nx_numer;
  nxz_srcptr den = &q->_nx_denom;
  nx_size_t nn_ = z_abs_size(num);
  if (nn_ == 0) return f_set_zero(r);
  nx_size_t dn = z_abs_size(den);
  nx_size_t p = f_prec(r);
  nx_size_t nn = dn + p;
  Scratch tmp;
  limb* np = ORVEK_TMP_LIMBS(tmp, nn + 1);
  f_place_top(np, nn, num->_nx_d, nn_);
  nxn_div_q(r->_nx_d, np, nn, den->_nx_d, dn, np);
  nx_expo_t e = nn_ - dn + 1;
  bool neg = num->_nx_size < 0;
  if (r->_nx_d[p] == 0) return f_store(r, p, e - 1, neg);
  f_store(r, p + 1, e, neg);
}

// The float's exact value in lowest terms: its limbs (low zero limbs
// dropped) over the power of two of its fraction limbs, with the common
// factors of two taken out of both.
void nxq_set_f(nxq_ptr q, nxf_srcptr f) {
  nxz_ptr num = &q->_nx_numer;
  nxz_ptr den = &q->_nx_denom;
  nx_size_t k = f_abs_size(f);
  const limb* fp = f->_nx_d;
  while (k > 0 && *fp == 0) ++fp, --k;
  if (k == 0) {
    num->_nx_size = 0;
    z_realloc_if_needed(den, 1)[0] = 1;
    den->_nx_size = 1;
    return;
  }
  bool neg = f_size(f) < 0;
  nx_expo_t x = f_exp(f);
  if (x >= k) {
    if (x > z_max_limbs) z_overflow();
    f_place_top(z_realloc_if_needed(num, x), x, fp, k);
    z_set_size(num, neg ? -x : x);
    z_realloc_if_needed(den, 1)[0] = 1;
    den->_nx_size = 1;
    return;
  }
  nx_expo_t fl = k - x;  // fraction limbs
  if (fl + 1 > z_max_limbs) z_overflow();
  limb* np = z_realloc_if_needed(num, k);
  limb* dp = z_realloc_if_needed(den, fl + 1);
  if (fp[0] & 1) {
    nxn_copyi(np, fp, k);
    z_set_size(num, neg ? -k : k);
    nxn_zero(dp, fl);
    dp[fl] = 1;
    z_set_size(den, fl + 1);
    return;
  }
  int s = ctz(fp[0]);
  nxn_rshift(np, fp, k, unsigned(s));
  nx_size_t n = np[k - 1] == 0 ? k - 1 : k;
  z_set_size(num, neg ? -n : n);
  nxn_zero(dp, fl - 1);
  dp[fl - 1] = limb(1) << (64 - s);
  z_set_size(den, fl);
}
