// The gcd and exact division behind canonical form.
#include "rational/rational.hpp"

namespace orvek {

// Euclid's algorithm on two scratch records, each step one remainder.
void q_gcd(nxz_ptr g, nxz_srcptr a, nxz_srcptr b) {
  const nx_size_t an = z_abs_size(a), bn = z_abs_size(b);
  const nx_size_t room = (an > bn ? an : bn) + 1;
  Scratch tmp;
  ORVEK_TMP_Z(tmp, x, room);
  ORVEK_TMP_Z(tmp, y, room);
  nxz_abs(x, a);
  nxz_abs(y, b);
  while (z_size(y) != 0) {
    nxz_tdiv_r(x, x, y);
    nxz_struct t = *x;
    *x = *y;
    *y = t;
  }
  nxz_set(g, x);
}

void q_divexact(nxz_ptr q, nxz_srcptr a, nxz_srcptr d) {
  const nx_size_t an = z_abs_size(a), dn = z_size(d);
  const bool neg = z_size(a) < 0;
  if (an == 0) {
    z_set_size(q, 0);
    return;
  }
  if (z_is_one(d)) {
    nxz_set(q, a);
    return;
  }
  const nx_size_t qn = an - dn + 1;
  Scratch tmp;
  if (q == a) {
    limb* t = ORVEK_TMP_LIMBS(tmp, qn);
    nxn_divexact(t, a->_nx_d, an, d->_nx_d, dn);
    nxn_copyi(q->_nx_d, t, qn);
  } else {
    limb* qp = z_realloc_if_needed(q, qn);
    nxn_divexact(qp, a->_nx_d, an, d->_nx_d, dn);
  }
  z_finish(q, qn, neg);
}

}  // namespace orvek
