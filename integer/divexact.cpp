// Exact division of integers: by a record, by a machine word, and the form
// for divisors that are known GCDs (quick when they fit one limb).
//
// The quotient of an exact division has nn - dn + 1 limbs at most and the
// sign of the product of the signs. The limb work is the 2-adic exact
// division, which reads the dividend from the bottom and never needs a
// remainder; it must not write over its operands, so a quotient record
// that is also an operand is computed in scratch first.
#include "integer/integer.hpp"

using namespace orvek;

namespace {

// Stores {p, n} (normalised here) with sign `neg` in q, which shares no
// limbs with p.
void store(nxz_ptr q, const limb* p, nx_size_t n, bool neg) {
  n = normalized_size(p, n);
  limb* qp = z_realloc_if_needed(q, n);
  nxn_copyi(qp, p, n);
  z_set_size(q, neg ? -n : n);
}

// q = a / w for a one-limb w dividing a exactly, w != 0, sign of a; q may
// be a. Divisors 3 and 5 use the multiply-by-(B - 1)/w kernel, which needs
// no inverse.
void divexact_limb(nxz_ptr q, nxz_srcptr a, limb w) {
  nx_size_t as = z_size(a), an = z_abs_size(a);
  if (an == 0) {
    z_set_size(q, 0);
    return;
  }
  limb* qp = z_realloc_if_needed(q, an);
  const limb* ap = z_limbs(a);
  if (w == 1) {
    if (qp != ap) nxn_copyi(qp, ap, an);
  } else if (w == 3) {
    nxn_bdiv_dbm1c(qp, ap, an, limb_max / 3, 0);
  } else if (w == 5) {
    nxn_bdiv_dbm1c(qp, ap, an, limb_max / 5, 0);
  } else {
    nxn_divexact_1(qp, ap, an, w);
  }
  z_finish(q, an, as < 0);
}

}  // namespace

void nxz_divexact(nxz_ptr q, nxz_srcptr n, nxz_srcptr d) {
  nx_size_t ns = z_size(n), ds = z_size(d);
  nx_size_t nn = z_abs_size(n), dn = z_abs_size(d);
  if (dn == 0) onx_divide_by_zero();
  if (nn < dn) {  // only n = 0 divides exactly here
    z_set_size(q, 0);
    return;
  }
  nx_size_t qn = nn - dn + 1;
  bool neg = (ns < 0) != (ds < 0);
  if (q == n || q == d) {
    Scratch tmp;
    limb* t = ORVEK_TMP_LIMBS(tmp, qn);
    nxn_divexact(t, z_limbs(n), nn, z_limbs(d), dn);
    store(q, t, qn, neg);
    return;
  }
  limb* qp = z_realloc_if_needed(q, qn);
  nxn_divexact(qp, z_limbs(n), nn, z_limbs(d), dn);
  z_finish(q, qn, neg);
}

void nxz_divexact_ui(nxz_ptr q, nxz_srcptr n, unsigned long d) {
  if (d == 0) onx_divide_by_zero();
  nx_size_t ns = z_size(n), nn = z_abs_size(n);
  if (nn == 0) {
    z_set_size(q, 0);
    return;
  }
  limb* qp = z_realloc_if_needed(q, nn);  // keeps n's value when q is n
  nxn_divexact_1(qp, z_limbs(n), nn, d);
  z_finish(q, nn, ns < 0);
}

void nxz_divexact_gcd(nxz_ptr q, nxz_srcptr a, nxz_srcptr d) {
  if (z_size(a) == 0) {
    z_set_size(q, 0);
    return;
  }
  if (z_size(d) != 1) {
    nxz_divexact(q, a, d);
    return;
  }
  limb w = z_limbs(d)[0];
  if ((w & 1) == 0) {  // take the power of two off first, by a shift
    int s = ctz(w);
    nxz_tdiv_q_2exp(q, a, nx_bits_t(s));
    a = q;
    w >>= s;
  }
  divexact_limb(q, a, w);
}
