// The gcd behind canonical form.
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

}  // namespace orvek
