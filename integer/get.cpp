// Reading integers as machine words, range predicates and direct limb access.
#include "integer/integer.hpp"

using namespace orvek;

namespace {

// 1 when x is 0, or has one limb of at most `pos_max` (positive) or
// `neg_max` (negative).
inline int fits(nxz_srcptr x, limb pos_max, limb neg_max) {
  nx_size_t s = z_size(x);
  if (s == 0) return 1;
  if (s == 1) return x->_nx_d[0] <= pos_max;
  if (s == -1) return x->_nx_d[0] <= neg_max;
  return 0;
}

}  // namespace

unsigned long nxz_get_ui(nxz_srcptr x) { return x->_nx_size != 0 ? x->_nx_d[0] : 0; }

// Exact for values in the range of long; otherwise the low 63 bits of the
// two's complement value's magnitude arrangement, as the sign dictates.
long nxz_get_si(nxz_srcptr x) {
  constexpr limb low63 = (limb(1) << 63) - 1;
  nx_size_t s = z_size(x);
  if (s == 0) return 0;
  limb l = x->_nx_d[0];
  if (s > 0) return long(l & low63);
  return -1 - long((l - 1) & low63);
}

nx_limb_t nxz_getlimbn(nxz_srcptr x, nx_size_t i) {
  return i >= 0 && i < z_abs_size(x) ? x->_nx_d[i] : 0;
}

size_t nxz_size(nxz_srcptr x) { return size_t(z_abs_size(x)); }

int nxz_fits_ulong_p(nxz_srcptr x) { return unsigned(x->_nx_size) <= 1; }
int nxz_fits_slong_p(nxz_srcptr x) { return fits(x, (limb(1) << 63) - 1, limb(1) << 63); }
int nxz_fits_uint_p(nxz_srcptr x) { return fits(x, 0xffffffffu, 0); }
int nxz_fits_ushort_p(nxz_srcptr x) { return fits(x, 0xffffu, 0); }
int nxz_fits_sint_p(nxz_srcptr x) { return fits(x, 0x7fffffffu, 0x80000000u); }
int nxz_fits_sshort_p(nxz_srcptr x) { return fits(x, 0x7fffu, 0x8000u); }

nx_srcptr nxz_limbs_read(nxz_srcptr x) { return x->_nx_d; }
nx_ptr nxz_limbs_write(nxz_ptr x, nx_size_t n) { return z_realloc_if_needed(x, n); }
nx_ptr nxz_limbs_modify(nxz_ptr x, nx_size_t n) { return z_realloc_if_needed(x, n); }

void nxz_limbs_finish(nxz_ptr x, nx_size_t s) { z_finish(x, s < 0 ? -s : s, s < 0); }

nxz_srcptr nxz_roinit_n(nxz_ptr x, nx_srcptr p, nx_size_t s) {
  nx_size_t n = normalized_size(p, s < 0 ? -s : s);
  x->_nx_cap = 0;
  x->_nx_d = const_cast<limb*>(p);
  x->_nx_size = int(s < 0 ? -n : n);
  return x;
}
