// Rational addition and subtraction without a full reduction.
//
// For p1/q1 +- p2/q2 in lowest terms, let g = gcd(q1, q2), a = q2/g and
// b = q1/g. Then p1/q1 +- p2/q2 = (p1 a +- p2 b) / (q1 a), and q1 a = q2 b
// is the least common multiple of the denominators. A prime dividing both
// t = p1 a +- p2 b and q1 a must divide g: a prime of a (or of b) alone
// divides exactly one of the two terms of t (p1 and q1 are coprime, a and b
// are coprime), so it does not divide t. Hence gcd(t, q1 a) = gcd(t, g),
// and that small gcd is the only one taken of the sum. With g = 1 the
// result p1 q2 +- p2 q1 over q1 q2 is already in lowest terms.
#include "rational/rational.hpp"

using namespace orvek;

namespace {

using z_op = void (*)(nxz_ptr, nxz_srcptr, nxz_srcptr);

inline nx_size_t max_size(nx_size_t a, nx_size_t b) { return a > b ? a : b; }

template <z_op Op>
void aors(nxq_ptr r, nxq_srcptr x, nxq_srcptr y) {
  nxz_srcptr p1 = q_num(x), q1 = q_den(x), p2 = q_num(y), q2 = q_den(y);
  const nx_size_t p1n = z_abs_size(p1), q1n = z_size(q1);
  const nx_size_t p2n = z_abs_size(p2), q2n = z_size(q2);
  Scratch tmp;
  ORVEK_TMP_Z(tmp, g, max_size(q1n, q2n) + 1);
  nxz_gcd(g, q1, q2);

  if (z_is_one(g)) {
    ORVEK_TMP_Z(tmp, t1, p1n + q2n);
    ORVEK_TMP_Z(tmp, t2, p2n + q1n);
    nxz_mul(t1, p1, q2);
    nxz_mul(t2, p2, q1);
    Op(q_num(r), t1, t2);
    nxz_mul(q_den(r), q1, q2);
    return;
  }

  ORVEK_TMP_Z(tmp, a, q2n);
  ORVEK_TMP_Z(tmp, b, q1n);
  nxz_divexact_gcd(a, q2, g);
  nxz_divexact_gcd(b, q1, g);
  const nx_size_t t1n = p1n + z_size(a), t2n = p2n + z_size(b);
  ORVEK_TMP_Z(tmp, t1, t1n);
  ORVEK_TMP_Z(tmp, t2, t2n);
  nxz_mul(t1, p1, a);
  nxz_mul(t2, p2, b);
  const nx_size_t tn = max_size(t1n, t2n) + 1;
  ORVEK_TMP_Z(tmp, t, tn);
  Op(t, t1, t2);
  ORVEK_TMP_Z(tmp, g2, max_size(tn, z_size(g)) + 1);
  nxz_gcd(g2, t, g);

  if (z_is_one(g2)) {
    nxz_set(q_num(r), t);
    nxz_mul(q_den(r), q2, b);
    return;
  }
  nxz_divexact_gcd(t, t, g2);
  ORVEK_TMP_Z(tmp, c, q2n);
  nxz_divexact_gcd(c, q2, g2);
  nxz_set(q_num(r), t);
  nxz_mul(q_den(r), c, b);
}

}  // namespace

void nxq_add(nxq_ptr r, nxq_srcptr x, nxq_srcptr y) { aors<nxz_add>(r, x, y); }
void nxq_sub(nxq_ptr r, nxq_srcptr x, nxq_srcptr y) { aors<nxz_sub>(r, x, y); }
