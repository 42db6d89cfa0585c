// Rational comparisons. p1/q1 against p2/q2 is the sign of p1 q2 - p2 q1;
// the cross products are formed only when the signs, the limb counts and
// then the bit counts of the two sides leave the answer open.
#include "rational/rational.hpp"

using namespace orvek;

namespace {

inline nx_bits_t bit_count(const limb* p, nx_size_t n) { return nx_bits_t(n) * 64 - nx_bits_t(clz(p[n - 1])); }

// Sign of {a, an} - {b, bn}, both normalised.
int cmp_vectors(const limb* a, nx_size_t an, const limb* b, nx_size_t bn) {
  if (an != bn) return an > bn ? 1 : -1;
  return nxn_cmp(a, b, an);
}

// x against num2/den2 (den2 > 0).
int cmp_numden(nxq_srcptr x, nxz_srcptr num2, nxz_srcptr den2) {
  nxz_srcptr p1 = q_num(x), q1 = q_den(x);
  const nx_size_t s1 = z_size(p1), s2 = z_size(num2);
  if (s1 == 0) return -s2 > 0 ? 1 : -s2 < 0 ? -1 : 0;
  if (s2 == 0) return s1 > 0 ? 1 : -1;
  if ((s1 ^ s2) < 0) return s1 > 0 ? 1 : -1;
  const int sign = s1 > 0 ? 1 : -1;
  const nx_size_t n1 = z_abs_size(p1), n2 = z_abs_size(num2);
  const nx_size_t d1 = z_size(q1), d2 = z_size(den2);
  const bool one1 = z_is_one(q1), one2 = z_is_one(den2);

  if (one1 && one2) {  // two integers
    const int c = cmp_vectors(p1->_nx_d, n1, num2->_nx_d, n2);
    return sign * c;
  }
  // |p1| den2 has a - 1 or a limbs (exactly a - 1 when den2 is 1), and
  // |num2| q1 has b - 1 or b.
  const nx_size_t a = n1 + d2, b = n2 + d1;
  if (a > b + 1) return sign;
  if (b + (one2 ? 1 : 0) > a + 1) return -sign;
  const nx_bits_t A = bit_count(p1->_nx_d, n1) + bit_count(den2->_nx_d, d2);
  const nx_bits_t B = bit_count(num2->_nx_d, n2) + bit_count(q1->_nx_d, d1);
  if (A > B + 1) return sign;
  if (B + (one2 ? 1 : 0) > A + 1) return -sign;

  Scratch tmp;
  limb* P1 = ORVEK_TMP_LIMBS(tmp, a + b);
  limb* P2 = P1 + a;
  nx_size_t m1 = n1;
  if (one2) {
    nxn_copyi(P1, p1->_nx_d, n1);
  } else {
    if (n1 >= d2)
      nxn_mul(P1, p1->_nx_d, n1, den2->_nx_d, d2);
    else
      nxn_mul(P1, den2->_nx_d, d2, p1->_nx_d, n1);
    m1 = normalized_size(P1, a);
  }
  if (n2 >= d1)
    nxn_mul(P2, num2->_nx_d, n2, q1->_nx_d, d1);
  else
    nxn_mul(P2, q1->_nx_d, d1, num2->_nx_d, n2);
  const nx_size_t m2 = normalized_size(P2, b);
  return sign * cmp_vectors(P1, m1, P2, m2);
}

}  // namespace

int nxq_cmp(nxq_srcptr x, nxq_srcptr y) { return cmp_numden(x, q_num(y), q_den(y)); }

int nxq_cmp_z(nxq_srcptr x, nxz_srcptr z) {
  static const limb one = 1;
  const nxz_struct den = {1, 1, const_cast<limb*>(&one)};
  return cmp_numden(x, z, &den);
}

int nxq_cmp_ui(nxq_srcptr x, unsigned long num2, unsigned long den2) {
  if (den2 == 0) onx_divide_by_zero();
  nxz_srcptr p1 = q_num(x), q1 = q_den(x);
  const nx_size_t s1 = z_size(p1);
  if (num2 == 0) return s1 > 0 ? 1 : s1 < 0 ? -1 : 0;
  if (s1 <= 0) return -1;
  const nx_size_t k1 = z_size(q1);
  // Against 1 first: x > 1 >= num2/den2 or x < 1 <= num2/den2 by size alone.
  if (s1 > k1 + (den2 < num2 ? 1 : 0)) return 1;
  if (s1 + (num2 < den2 ? 1 : 0) < k1) return -1;
  Scratch tmp;
  limb* P1 = ORVEK_TMP_LIMBS(tmp, s1 + k1 + 2);
  limb* P2 = P1 + s1 + 1;
  P1[s1] = nxn_mul_1(P1, p1->_nx_d, s1, den2);
  P2[k1] = nxn_mul_1(P2, q1->_nx_d, k1, num2);
  return cmp_vectors(P1, normalized_size(P1, s1 + 1), P2, normalized_size(P2, k1 + 1));
}

int nxq_cmp_si(nxq_srcptr x, long num2, unsigned long den2) {
  if (num2 >= 0) return nxq_cmp_ui(x, (unsigned long)num2, den2);
  if (z_size(q_num(x)) >= 0) return 1;
  // -x against |num2|/den2, on a copy of the record that shares x's limbs.
  nxq_struct negx = *x;
  negx._nx_numer._nx_size = -negx._nx_numer._nx_size;
  return -nxq_cmp_ui(&negx, word_magnitude(num2), den2);
}

int nxq_equal(nxq_srcptr x, nxq_srcptr y) {
  nxz_srcptr xn = q_num(x), yn = q_num(y), xd = q_den(x), yd = q_den(y);
  if (z_size(xn) != z_size(yn) || z_size(xd) != z_size(yd)) return 0;
  return nxn_cmp(xn->_nx_d, yn->_nx_d, z_abs_size(xn)) == 0 && nxn_cmp(xd->_nx_d, yd->_nx_d, z_size(xd)) == 0;
}
