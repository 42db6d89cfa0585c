// Float integer parts: truncation, ceiling and floor.
#include "float/float.hpp"

using namespace orvek;

namespace {

// Ceiling (dir = +1) or floor (dir = -1): the integer limbs as for trunc
// (at most p + 1), plus one at the units limb when the direction points away
// from zero and anything non-zero lies below it. When the integer limbs do
// not all fit, the kept ones end above the units limb and the result is the
// truncation, as for trunc: adding there would move it by a whole B^(e - k).
void round_to_integer(nxf_ptr r, nxf_srcptr u, int dir) {
  nx_size_t n = f_abs_size(u);
  if (n == 0) return f_set_zero(r);
  bool neg = f_size(u) < 0;
  bool away = (dir > 0) != neg;
  nx_expo_t e = f_exp(u);
  if (e <= 0) {
    if (!away) return f_set_zero(r);
    r->_nx_d[0] = 1;
    return f_store(r, 1, 1, neg);
  }
  nx_size_t keep = f_prec(r) + 1;
  bool whole = e <= keep;  // every integer limb is kept
  if (e < keep) keep = e;
  nx_size_t k = n < keep ? n : keep;
  const limb* up = u->_nx_d;
  bool below = away && whole && !nxn_zero_p(up, n - k);
  limb* rp = r->_nx_d;
  if (rp != up + (n - k)) nxn_copyi(rp, up + (n - k), k);
  if (below && nxn_add_1(rp, rp, k, 1) != 0) {
    rp[0] = 1;
    return f_store(r, 1, e + 1, neg);
  }
  f_store(r, k, e, neg);
}

}  // namespace

void nxf_trunc(nxf_ptr r, nxf_srcptr u) {
  nx_size_t n = f_abs_size(u);
  nx_expo_t e = f_exp(u);
  if (n == 0 || e <= 0) return f_set_zero(r);
  nx_size_t keep = f_prec(r) + 1;
  if (e < keep) keep = e;
  f_store(r, f_copy_top(r->_nx_d, u->_nx_d, n, keep), e, f_size(u) < 0);
}

void nxf_ceil(nxf_ptr r, nxf_srcptr u) { round_to_integer(r, u, 1); }
void nxf_floor(nxf_ptr r, nxf_srcptr u) { round_to_integer(r, u, -1); }
