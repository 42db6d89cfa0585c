// Rationals to and from doubles, and to integers.
//
// To a double: the quotient is truncated twice, and both truncations are
// harmless. Dropping the numerator's limbs below its top dn + 2 (dn the
// denominator's size) and taking the floor of the division gives
// floor(N / (D 2^k)) exactly, since floor(floor(N / 2^k) / D) =
// floor(N / (2^k D)). That quotient has at least 65 significant bits (its
// dividend is at least B^(dn + 1) and D < B^dn), so cutting it to the 53
// bits of a double, which never rounds up, loses only whole units above
// the fraction the floor removed: the double is the exact quotient
// truncated towards zero.
#include <cstring>

#include "rational/rational.hpp"

using namespace orvek;

double nxq_get_d(nxq_srcptr x) {
  nxz_srcptr num = q_num(x), den = q_den(x);
  const nx_size_t ns = z_size(num);
  if (ns == 0) return 0.0;
  const nx_size_t nn = z_abs_size(num), dn = z_size(den);
  const nx_size_t un = dn + 2;
  Scratch tmp;
  limb* u = ORVEK_TMP_LIMBS(tmp, un + 1);  // the dividend, then the division's scratch
  if (nn >= un) {
    nxn_copyi(u, num->_nx_d + (nn - un), un);
  } else {
    nxn_zero(u, un - nn);
    nxn_copyi(u + (un - nn), num->_nx_d, nn);
  }
  limb q[3];
  nxn_div_q(q, u, un, den->_nx_d, dn, u);
  const nx_size_t qn = q[2] == 0 ? 2 : 3;
  return nxn_get_d(q, qn, ns, 64 * long(nn - dn - 2));
}

void nxq_set_d(nxq_ptr r, double d) {
  limb bits;
  std::memcpy(&bits, &d, sizeof bits);
  if (((bits >> 52) & 0x7ff) == 0x7ff) onx_invalid_operation();
  const bool neg = (bits >> 63) != 0;
  nxz_ptr num = q_num(r), den = q_den(r);
  limb t[2];
  const nx_size_t e = onx_extract_double(t, d);  // |d| = (t[1] B + t[0]) B^(e - 2)
  if (e > 1) {
    limb* np = z_realloc_if_needed(num, e);
    nxn_zero(np, e - 2);
    np[e - 2] = t[0];
    np[e - 1] = t[1];
    z_finish(num, e, neg);
    nxz_set_ui(den, 1);
    return;
  }
  if (d == 0) {
    nxq_set_ui(r, 0, 1);
    return;
  }
  // A fraction: the significand limbs over B^(m - e).
  const nx_size_t m = t[0] != 0 ? 2 : 1;
  limb* np = z_realloc_if_needed(num, m);
  if (m == 2) {
    np[0] = t[0];
    np[1] = t[1];
  } else {
    np[0] = t[1];
  }
  nx_size_t k = m;
  const nx_size_t f = m - e;  // fraction limbs, >= 1 unless e = m = 1
  if (f == 0) {
    z_set_size(num, neg ? -k : k);
    nxz_set_ui(den, 1);
    return;
  }
  // Cancel the numerator's factors of two against the power of two below.
  const int s = ctz(np[0]);
  limb* dp = z_realloc_if_needed(den, f + 1);
  nxn_zero(dp, f + 1);
  if (s == 0) {
    dp[f] = 1;
    z_set_size(den, f + 1);
  } else {
    nxn_rshift(np, np, k, unsigned(s));
    if (np[k - 1] == 0) --k;
    dp[f - 1] = limb(1) << (64 - s);
    z_set_size(den, f);
  }
  z_set_size(num, neg ? -k : k);
}

void nxz_set_q(nxz_ptr r, nxq_srcptr q) { nxz_tdiv_q(r, q_num(q), q_den(q)); }
