// Rational products, quotients and powers of two, with the common factors
// cancelled crosswise before anything is multiplied: for p1/q1 and p2/q2 in
// lowest terms, p1 p2 / (q1 q2) has gcd(p1, q2) gcd(p2, q1) as its gcd, so
// dividing those two out first leaves products that are already reduced and
// no larger than the result.
#include "rational/rational.hpp"

using namespace orvek;

namespace {

inline nx_size_t max_size(nx_size_t a, nx_size_t b) { return a > b ? a : b; }

// r = (a / gcd(a, d1)) (b / gcd(b, d2)) over (d1 / gcd(a, d1)) (d2 / gcd(b, d2)):
// the numerator from a and b, the denominator from d1 and d2, where a is
// coprime to d2 and b to d1 already. The denominator is made positive.
void cross_cancel(nxq_ptr r, nxz_srcptr a, nxz_srcptr d1, nxz_srcptr b, nxz_srcptr d2) {
  const nx_size_t an = z_abs_size(a), bn = z_abs_size(b);
  const nx_size_t d1n = z_abs_size(d1), d2n = z_abs_size(d2);
  Scratch tmp;
  ORVEK_TMP_Z(tmp, g1, max_size(an, d1n) + 1);
  ORVEK_TMP_Z(tmp, g2, max_size(bn, d2n) + 1);
  nxz_gcd(g1, a, d1);
  nxz_gcd(g2, b, d2);
  ORVEK_TMP_Z(tmp, a1, an);
  ORVEK_TMP_Z(tmp, b1, bn);
  ORVEK_TMP_Z(tmp, c1, d1n);
  ORVEK_TMP_Z(tmp, c2, d2n);
  nxz_srcptr na = a, nb = b, nd1 = d1, nd2 = d2;
  if (!z_is_one(g1)) {
    nxz_divexact_gcd(a1, a, g1);
    nxz_divexact_gcd(c1, d1, g1);
    na = a1;
    nd1 = c1;
  }
  if (!z_is_one(g2)) {
    nxz_divexact_gcd(b1, b, g2);
    nxz_divexact_gcd(c2, d2, g2);
    nb = b1;
    nd2 = c2;
  }
  // Both products into scratch first: r's parts may be any of the inputs.
  ORVEK_TMP_Z(tmp, num, z_abs_size(na) + z_abs_size(nb));
  nxz_mul(num, na, nb);
  ORVEK_TMP_Z(tmp, den, z_abs_size(nd1) + z_abs_size(nd2));
  nxz_mul(den, nd1, nd2);
  const bool flip = z_size(den) < 0;
  nxz_set(q_num(r), num);
  nxz_set(q_den(r), den);
  if (flip) {
    z_set_size(q_num(r), -z_size(q_num(r)));
    z_set_size(q_den(r), -z_size(q_den(r)));
  }
}

// Moves the factor 2^n: the stripped pair (sd from ss) loses factors of two
// as far as ss has them, and the multiplied pair (md from ms) gains what is
// left of n. Canonical input gives canonical output, since only an odd ss
// or an exhausted n sends anything to the multiplied part.
void mord_2exp(nxz_ptr md, nxz_srcptr ms, nxz_ptr sd, nxz_srcptr ss, nx_bits_t n) {
  const limb* p = ss->_nx_d;
  nx_size_t k = z_abs_size(ss);
  const bool neg = z_size(ss) < 0;
  while (n >= 64 && p[0] == 0) {
    ++p;
    --k;
    n -= 64;
  }
  // In place (sd == ss) there is room already, so p stays valid.
  limb* dp = z_realloc_if_needed(sd, k);
  if (n == 0 || (p[0] & 1) != 0) {
    if (dp != p) nxn_copyi(dp, p, k);
  } else {
    // n < 64 when the limb is 0; otherwise at most its trailing zeros.
    const nx_bits_t tz = p[0] == 0 ? n : nx_bits_t(ctz(p[0]));
    const unsigned s = unsigned(tz < n ? tz : n);
    nxn_rshift(dp, p, k, s);
    if (dp[k - 1] == 0) --k;
    n -= s;
  }
  z_set_size(sd, neg ? -k : k);
  if (n != 0)
    nxz_mul_2exp(md, ms, n);
  else
    nxz_set(md, ms);
}

}  // namespace

void nxq_mul(nxq_ptr r, nxq_srcptr x, nxq_srcptr y) {
  if (x == y) {
    nxz_mul(q_num(r), q_num(x), q_num(x));
    nxz_mul(q_den(r), q_den(x), q_den(x));
    return;
  }
  if (z_size(q_num(x)) == 0 || z_size(q_num(y)) == 0) {
    nxq_set_ui(r, 0, 1);
    return;
  }
  cross_cancel(r, q_num(x), q_den(y), q_num(y), q_den(x));
}

void nxq_div(nxq_ptr r, nxq_srcptr x, nxq_srcptr y) {
  if (z_size(q_num(y)) == 0) onx_divide_by_zero();
  if (r == y) {
    if (x == y) {
      nxq_set_ui(r, 1, 1);
      return;
    }
    nxq_inv(r, r);
    nxq_mul(r, r, x);
    return;
  }
  if (z_size(q_num(x)) == 0) {
    nxq_set_ui(r, 0, 1);
    return;
  }
  // (p1/q1) / (p2/q2) = p1 q2 / (q1 p2): numerator from p1 and q2, the
  // denominator from p2 and q1.
  cross_cancel(r, q_num(x), q_num(y), q_den(y), q_den(x));
}

void nxq_mul_2exp(nxq_ptr r, nxq_srcptr x, nx_bits_t n) {
  mord_2exp(q_num(r), q_num(x), q_den(r), q_den(x), n);
}

void nxq_div_2exp(nxq_ptr r, nxq_srcptr x, nx_bits_t n) {
  if (z_size(q_num(x)) == 0) {
    nxq_set_ui(r, 0, 1);
    return;
  }
  mord_2exp(q_den(r), q_den(x), q_num(r), q_num(x), n);
}
