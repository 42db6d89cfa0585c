// Float comparisons, integer tests and conversions to machine words.
#include "float/float.hpp"

#include <climits>

using namespace orvek;

namespace {

// Trailing zero limbs of a normalised non-zero vector do not count.
inline nx_size_t skip_low_zeros(const limb*& p, nx_size_t n) {
  while (n > 0 && *p == 0) ++p, --n;
  return n;
}

// Compares two operands given as limbs, exponent and sign.
int cmp_operands(FOperand a, FOperand b) {
  if (a.n == 0) return b.n == 0 ? 0 : b.neg ? 1 : -1;
  if (b.n == 0) return a.neg ? -1 : 1;
  if (a.neg != b.neg) return a.neg ? -1 : 1;
  int s = a.neg ? -1 : 1;
  if (a.e != b.e) return a.e > b.e ? s : -s;
  a.n = skip_low_zeros(a.p, a.n);
  b.n = skip_low_zeros(b.p, b.n);
  nx_size_t k = a.n < b.n ? a.n : b.n;
  for (nx_size_t i = 1; i <= k; ++i) {
    limb x = a.p[a.n - i], y = b.p[b.n - i];
    if (x != y) return x > y ? s : -s;
  }
  if (a.n == b.n) return 0;
  return a.n > b.n ? s : -s;
}

// |u| against the word m: u non-zero.
int cmpabs_word(nxf_srcptr u, limb m) {
  nx_expo_t e = f_exp(u);
  if (e > 1) return 1;
  if (e < 1) return m == 0 ? 1 : -1;
  nx_size_t n = f_abs_size(u);
  const limb* up = u->_nx_d;
  limb top = up[n - 1];
  if (top != m) return top > m ? 1 : -1;
  for (nx_size_t i = n - 1; i-- > 0;)
    if (up[i] != 0) return 1;
  return 0;
}

// The units limb of u (0 when u < 1 or when the units position lies below
// u's limbs).
inline limb units_limb(nxf_srcptr u) {
  nx_expo_t e = f_exp(u);
  nx_size_t n = f_abs_size(u);
  if (e <= 0 || n < e) return 0;
  return u->_nx_d[n - e];
}

// The fits tests: u truncates to a value in [-neg_max, pos_max].
bool fits(nxf_srcptr u, limb pos_max, limb neg_max) {
  nx_expo_t e = f_exp(u);
  if (e <= 0) return true;
  if (e > 1) return false;
  limb top = u->_nx_d[f_abs_size(u) - 1];
  return top <= (f_size(u) < 0 ? neg_max : pos_max);
}

}  // namespace

int nxf_cmp(nxf_srcptr u, nxf_srcptr v) { return cmp_operands(f_operand(u), f_operand(v)); }

int nxf_cmp_z(nxf_srcptr u, nxz_srcptr z) {
  nx_size_t n = z_abs_size(z);
  return cmp_operands(f_operand(u), FOperand{z->_nx_d, n, n, z->_nx_size < 0});
}

int nxf_cmp_d(nxf_srcptr u, double d) {
  if (d != d) onx_invalid_operation();
  if (d > __DBL_MAX__) return -1;
  if (d < -__DBL_MAX__) return 1;
  if (d == 0) return f_size(u) > 0 ? 1 : f_size(u) < 0 ? -1 : 0;
  limb t[2];
  nx_expo_t e = onx_extract_double(t, d < 0 ? -d : d);
  return cmp_operands(f_operand(u), FOperand{t, 2, e, d < 0});
}

int nxf_cmp_ui(nxf_srcptr u, unsigned long ui) {
  if (f_size(u) < 0) return -1;
  if (f_size(u) == 0) return ui == 0 ? 0 : -1;
  return cmpabs_word(u, ui);
}

int nxf_cmp_si(nxf_srcptr u, long si) {
  nx_size_t s = f_size(u);
  int us = s > 0 ? 1 : s < 0 ? -1 : 0;
  int vs = si > 0 ? 1 : si < 0 ? -1 : 0;
  if (us != vs) return us > vs ? 1 : -1;
  if (us == 0) return 0;
  int c = cmpabs_word(u, word_magnitude(si));
  return us < 0 ? -c : c;
}

// The first `bits` bits from each leading one bit.
int nxf_eq(nxf_srcptr u, nxf_srcptr v, nx_bits_t bits) {
  nx_size_t us = f_size(u), vs = f_size(v);
  if (us == 0 || vs == 0) return us == 0 && vs == 0;
  if ((us < 0) != (vs < 0)) return 0;
  if (f_exp(u) != f_exp(v)) return 0;
  nx_size_t un = f_abs_size(u), vn = f_abs_size(v);
  const limb* up = u->_nx_d;
  const limb* vp = v->_nx_d;
  int c = clz(up[un - 1]);
  if (c != clz(vp[vn - 1])) return 0;
  // Bits counted from the top of the top limb, and the limbs they cover.
  nx_bits_t total = bits + nx_bits_t(c);
  nx_size_t limbs = nx_size_t((total + 63) / 64);
  for (nx_size_t i = 1; i <= limbs; ++i) {
    limb x = i <= un ? up[un - i] : 0;
    limb y = i <= vn ? vp[vn - i] : 0;
    if (i == limbs && total % 64 != 0) {
      unsigned drop = unsigned(64 - total % 64);
      x >>= drop, y >>= drop;
    }
    if (x != y) return 0;
    if (i >= un && i >= vn) break;  // both ran out: the rest is zero
  }
  return 1;
}

int nxf_integer_p(nxf_srcptr u) {
  nx_size_t n = f_abs_size(u);
  if (f_exp(u) <= 0) return n == 0;
  const limb* up = u->_nx_d;
  n = skip_low_zeros(up, n);
  return n <= f_exp(u);
}

unsigned long nxf_get_ui(nxf_srcptr u) { return units_limb(u); }

long nxf_get_si(nxf_srcptr u) {
  limb l = units_limb(u);
  constexpr limb low63 = ~limb(0) >> 1;
  if (f_size(u) >= 0) return long(l & low63);
  return long(~((l - 1) & low63));
}

int nxf_fits_ulong_p(nxf_srcptr u) { return f_size(u) >= 0 ? fits(u, ULONG_MAX, 0) : f_exp(u) <= 0; }
int nxf_fits_uint_p(nxf_srcptr u) { return f_size(u) >= 0 ? fits(u, UINT_MAX, 0) : f_exp(u) <= 0; }
int nxf_fits_ushort_p(nxf_srcptr u) { return f_size(u) >= 0 ? fits(u, USHRT_MAX, 0) : f_exp(u) <= 0; }
int nxf_fits_slong_p(nxf_srcptr u) { return fits(u, LONG_MAX, limb(LONG_MAX) + 1); }
int nxf_fits_sint_p(nxf_srcptr u) { return fits(u, INT_MAX, limb(INT_MAX) + 1); }
int nxf_fits_sshort_p(nxf_srcptr u) { return fits(u, SHRT_MAX, limb(SHRT_MAX) + 1); }
