// Conversions between limb vectors and doubles, and the integer functions
// built on them.
//
// A finite double is a 53-bit significand times a power of two, so it spans
// at most two limbs once placed on a limb boundary: onx_extract_double gives
// those two limbs and the position of the upper one. The way back,
// nxn_get_d, truncates: it keeps the top 53 bits of the top two limbs and
// never rounds up, so a conversion never exceeds the exact value's magnitude.
#include "integer/integer.hpp"

#include <climits>

using namespace orvek;

namespace {

constexpr limb sign_bit = limb(1) << 63;
constexpr limb frac_mask = (limb(1) << 52) - 1;

inline limb bits_of(double d) {
  limb b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}
inline double double_of(limb b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}
inline bool all_exponent_bits(limb b) { return ((b >> 52) & 0x7ff) == 0x7ff; }
inline bool is_nan(limb b) { return all_exponent_bits(b) && (b & frac_mask) != 0; }

// Compares {xp, n} (n >= 1, normalised) with the finite ad > 0: -1, 0 or 1.
int cmpabs_limbs_double(const limb* xp, nx_size_t n, double ad) {
  if (ad < 1.0) return 1;
  limb t[2];
  nx_size_t e = onx_extract_double(t, ad);
  if (n != e) return n < e ? -1 : 1;
  limb top = xp[n - 1];
  if (top != t[1]) return top > t[1] ? 1 : -1;
  if (n == 1) return t[0] != 0 ? -1 : 0;
  limb next = xp[n - 2];
  if (next != t[0]) return next > t[0] ? 1 : -1;
  for (nx_size_t i = n - 2; i-- > 0;)
    if (xp[i] != 0) return 1;
  return 0;
}

}  // namespace

// |d| = rp[1] B^(e-1) + rp[0] B^(e-2); the significand is first brought to
// a full 64-bit word with its leading one at bit 63 (subnormals included),
// then split at the limb boundary that its binary exponent falls on.
int onx_extract_double(nx_ptr rp, double d) {
  if (d == 0) {
    rp[0] = rp[1] = 0;
    return 0;
  }
  limb b = bits_of(d);
  long x = long((b >> 52) & 0x7ff);
  limb m = ((b & frac_mask) << 11) | sign_bit;
  if (x == 0) {  // subnormal: the forced top bit is not part of the value
    x = 1;
    bool below;
    do {
      below = (m >> 62) & 1;
      x -= 1;
      m <<= 1;
    } while (!below);
  }
  long e = x + 3074;  // positive for every finite double
  int sc = int(e % 64);
  long q = e / 64;
  if (sc != 0) {
    rp[1] = m >> (64 - sc);
    rp[0] = m << sc;
    return int(q - 63);
  }
  rp[1] = m;
  rp[0] = 0;
  return int(q - 64);
}

// +-{up, n} * 2^e2, truncated towards zero; n >= 0, up[n - 1] != 0 if n > 0.
double nxn_get_d(nx_srcptr up, nx_size_t n, nx_size_t sign, long e2) {
  if (n == 0) return 0.0;
  limb s = sign < 0 ? sign_bit : 0;
  constexpr limb infinity = limb(0x7ff) << 52;
  if (limb(64) * limb(n) > limb(LONG_MAX) - limb(e2)) return double_of(s | infinity);
  limb c = up[n - 1];
  int z = clz(c);
  c <<= z;
  long E = e2 + 64 * n - z - 1;  // power of two of the leading bit
  if (n >= 2 && 64 - z <= 52) c |= up[n - 2] >> (64 - z);
  if (E > 1023) return double_of(s | infinity);
  if (E >= -1022) return double_of(s | (limb(E + 1023) << 52) | ((c >> 11) & frac_mask));
  if (E >= -1074) return double_of(s | ((c >> 11) >> (-1022 - E)));
  return 0.0;
}

void nxz_set_d(nxz_ptr r, double d) {
  limb b = bits_of(d);
  if (all_exponent_bits(b)) onx_invalid_operation();
  limb t[2];
  nx_size_t e = onx_extract_double(t, d);
  nx_size_t k = e > 0 ? e : 0;
  limb* rp = z_realloc_if_needed(r, k);
  if (e == 1) {
    rp[0] = t[1];
  } else if (e >= 2) {
    nxn_zero(rp, e - 2);
    rp[e - 2] = t[0];
    rp[e - 1] = t[1];
  }
  z_set_size(r, (b & sign_bit) ? -k : k);
}

void nxz_init_set_d(nxz_ptr r, double d) {
  static const limb dummy_limb = 0;
  z_init_empty(r, &dummy_limb);
  nxz_set_d(r, d);
}

double nxz_get_d(nxz_srcptr x) { return nxn_get_d(x->_nx_d, z_abs_size(x), z_size(x), 0); }

// x = result * 2^e with the result's magnitude in [0.5, 1).
double nxz_get_d_2exp(long* e, nxz_srcptr x) {
  nx_size_t n = z_abs_size(x);
  if (n == 0) {
    *e = 0;
    return 0.0;
  }
  long bits = 64 * n - clz(x->_nx_d[n - 1]);
  *e = bits;
  return nxn_get_d(x->_nx_d, n, z_size(x), -bits);
}

int nxz_cmp_d(nxz_srcptr x, double d) {
  limb b = bits_of(d);
  if (all_exponent_bits(b)) {
    if (is_nan(b)) onx_invalid_operation();
    return (b & sign_bit) ? 1 : -1;
  }
  nx_size_t xs = z_size(x);
  if (d == 0) return int(xs);
  if (xs == 0) return d < 0 ? 1 : -1;
  if ((xs < 0) != (d < 0)) return xs < 0 ? -1 : 1;
  int c = cmpabs_limbs_double(x->_nx_d, z_abs_size(x), d < 0 ? -d : d);
  return xs < 0 ? -c : c;
}

int nxz_cmpabs_d(nxz_srcptr x, double d) {
  limb b = bits_of(d);
  if (all_exponent_bits(b)) {
    if (is_nan(b)) onx_invalid_operation();
    return -1;
  }
  nx_size_t n = z_abs_size(x);
  if (d == 0) return n != 0;
  if (n == 0) return -1;
  return cmpabs_limbs_double(x->_nx_d, n, d < 0 ? -d : d);
}
