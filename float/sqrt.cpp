// Float square roots.
#include "float/float.hpp"

using namespace orvek;

namespace {

// r = the root of the radicand {np, nn} (nn = 2p or 2p - 1, top limb
// non-zero): p limbs, the top one non-zero, exponent e.
void store_root(nxf_ptr r, const limb* np, nx_size_t nn, nx_expo_t e) {
  nxn_sqrtrem(r->_nx_d, nullptr, np, nn);
  f_store(r, f_prec(r), e, false);
}

}  // namespace

// The radicand is 2p limbs from u's top, one fewer for an odd exponent, so
// that its root has p limbs and lands on a whole-limb exponent ceil(e / 2).
void nxf_sqrt(nxf_ptr r, nxf_srcptr u) {
  nx_size_t s = f_size(u);
  if (s < 0) onx_sqrt_of_negative();
  if (s == 0) return f_set_zero(r);
  nx_size_t p = f_prec(r);
  nx_expo_t e = f_exp(u);
  nx_size_t odd = nx_size_t(e & 1);
  nx_size_t nn = 2 * p - odd;
  Scratch tmp;
  limb* np = ORVEK_TMP_LIMBS(tmp, nn);
  f_place_top(np, nn, u->_nx_d, s);
  store_root(r, np, nn, (e + odd) / 2);
}

void nxf_sqrt_ui(nxf_ptr r, unsigned long ui) {
  if (ui < 2) return nxf_set_ui(r, ui);
  nx_size_t nn = 2 * f_prec(r) - 1;
  Scratch tmp;
  limb* np = ORVEK_TMP_LIMBS(tmp, nn);
  nxn_zero(np, nn - 1);
  np[nn - 1] = ui;
  store_root(r, np, nn, 1);
}
