// Removal of every factor f from an integer: the count and the quotient.
// A factor of +-2 is the trailing zero count and one shift; any other goes
// to the limb-vector removal. The quotient's sign follows from the signs:
// x / f^k is negative when exactly one of "x < 0" and "f < 0 with k odd"
// holds.
#include "integer/integer.hpp"

using namespace orvek;

nx_bits_t nxz_remove(nxz_ptr r, nxz_srcptr x, nxz_srcptr f) {
  nx_size_t fs = z_size(f), xs = z_size(x);
  nx_size_t fn = fs < 0 ? -fs : fs, xn = xs < 0 ? -xs : xs;
  if (fn == 0) onx_divide_by_zero();
  bool unit = fn == 1 && z_limbs(f)[0] == 1;
  if (xn == 0 || unit) {
    if (r != x) nxz_set(r, x);
    return 0;
  }
  if (fn == 1 && z_limbs(f)[0] == 2) {
    nx_bits_t k = nxn_scan1(z_limbs(x), 0);
    nxz_tdiv_q_2exp(r, x, k);
    if (fs < 0 && (k & 1)) nxz_neg(r, r);
    return k;
  }
  Scratch tmp;
  const limb* fp = z_limbs(f);
  if (r == f) {
    limb* t = ORVEK_TMP_LIMBS(tmp, fn);
    nxn_copyi(t, fp, fn);
    fp = t;
  }
  limb* wp = z_realloc_if_needed(r, xn);
  nx_size_t wn;
  nx_bits_t k = nxn_remove(wp, &wn, z_limbs(x), xn, fp, fn, ~nx_bits_t(0));
  bool neg = (xs < 0) != (fs < 0 && (k & 1));
  z_set_size(r, neg ? -wn : wn);
  return k;
}
