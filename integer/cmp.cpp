// Integer comparisons. Only the sign of each result is promised to callers;
// the magnitudes follow fixed rules (size differences where stated).
#include "integer/integer.hpp"

using namespace orvek;

namespace {
inline int cmp_limb(limb a, limb b) { return (a > b) - (a < b); }
}  // namespace

int nxz_cmp(nxz_srcptr x, nxz_srcptr y) {
  nx_size_t xs = z_size(x), ys = z_size(y);
  if (xs != ys) return xs > ys ? 1 : -1;
  int c = nxn_cmp(x->_nx_d, y->_nx_d, xs < 0 ? -xs : xs);
  return xs < 0 ? -c : c;
}

int nxz_cmp_ui(nxz_srcptr x, unsigned long v) {
  nx_size_t s = z_size(x);
  if (s == 0) return v != 0 ? -1 : 0;
  if (s < 0) return -1;
  if (s >= 2) return 1;
  return cmp_limb(x->_nx_d[0], v);
}

// With s the sign of v: size(x) - s unless both are the same single-limb
// sign, then 0 or +-size(x) from the magnitudes.
int nxz_cmp_si(nxz_srcptr x, long v) {
  int xs = x->_nx_size;
  int s = (v > 0) - (v < 0);
  if (xs == 0 || xs != s) return xs - s;
  int c = cmp_limb(x->_nx_d[0], word_magnitude(v));
  return c * xs;
}

int nxz_cmpabs(nxz_srcptr x, nxz_srcptr y) {
  nx_size_t xn = z_abs_size(x), yn = z_abs_size(y);
  if (xn != yn) return int(xn - yn);
  return nxn_cmp(x->_nx_d, y->_nx_d, xn);
}

int nxz_cmpabs_ui(nxz_srcptr x, unsigned long v) {
  nx_size_t n = z_abs_size(x);
  if (n == 0) return v != 0 ? -1 : 0;
  if (n >= 2) return 1;
  return cmp_limb(x->_nx_d[0], v);
}
