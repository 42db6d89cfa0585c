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
  limb* rp = z_realloc_if_needed(r, x);
  const limb* fp = f->_nx_d;
  if (n >= x) {
    nxn_copyi(rp, fp + (n - x), x);
  } else {
    nxn_zero(rp, x - n);
    nxn_copyi(rp + (x - n), fp, n);
  }
  z_set_size(r, f_size(f) < 0 ? -x : x);
}
