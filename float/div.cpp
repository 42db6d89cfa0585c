// Float quotients: by a float, of a limb by a float, by a limb, and the
// relative difference.
#include "float/float.hpp"

using namespace orvek;

namespace {

// Stores the p + 1 quotient limbs already in r's array: p of them when the
// top one is zero. `e` is the exponent with the top limb counted.
void store_quotient(nxf_ptr r, nx_size_t p, nx_expo_t e, bool neg) {
  if (r->_nx_d[p] == 0) return f_store(r, p, e - 1, neg);
  f_store(r, p + 1, e, neg);
}

}  // namespace

// The dividend is u's top limbs laid out over p + n_v limbs, so that the
// quotient by all of v has exactly p + 1 limbs.
void nxf_div(nxf_ptr r, nxf_srcptr u, nxf_srcptr v) {
  nx_size_t vn = f_abs_size(v), un = f_abs_size(u);
  if (vn == 0) onx_divide_by_zero();
  if (un == 0) return f_set_zero(r);
  nx_size_t p = f_prec(r);
  nx_size_t nn = p + vn;
  Scratch tmp;
  limb* np = ORVEK_TMP_LIMBS(tmp, nn + 1);
  f_place_top(np, nn, u->_nx_d, un);
  const limb* vp = v->_nx_d;
  if (vp == r->_nx_d) {
    limb* c = ORVEK_TMP_LIMBS(tmp, vn);
    nxn_copyi(c, vp, vn);
    vp = c;
  }
  nxn_div_q(r->_nx_d, np, nn, vp, vn, np);
  store_quotient(r, p, f_exp(u) - f_exp(v) + 1, (f_size(u) < 0) != (f_size(v) < 0));
}

// ui B^(n_v + p - 1) over v: p + 1 quotient limbs.
void nxf_ui_div(nxf_ptr r, unsigned long ui, nxf_srcptr v) {
  nx_size_t vn = f_abs_size(v);
  if (vn == 0) onx_divide_by_zero();
  if (ui == 0) return f_set_zero(r);
  nx_size_t p = f_prec(r);
  nx_size_t nn = p + vn;
  Scratch tmp;
  limb* np = ORVEK_TMP_LIMBS(tmp, nn);
  limb* rem = ORVEK_TMP_LIMBS(tmp, vn);
  nxn_zero(np, nn - 1);
  np[nn - 1] = ui;
  const limb* vp = v->_nx_d;
  if (vp == r->_nx_d) {
    limb* c = ORVEK_TMP_LIMBS(tmp, vn);
    nxn_copyi(c, vp, vn);
    vp = c;
  }
  nxn_tdiv_qr(r->_nx_d, rem, 0, np, nn, vp, vn);
  store_quotient(r, p, 2 - f_exp(v), f_size(v) < 0);
}

// u's top p + 1 limbs (zero-padded below) over ui.
void nxf_div_ui(nxf_ptr r, nxf_srcptr u, unsigned long ui) {
  if (ui == 0) onx_divide_by_zero();
  nx_size_t un = f_abs_size(u);
  if (un == 0) return f_set_zero(r);
  nx_size_t p = f_prec(r);
  Scratch tmp;
  limb* np = ORVEK_TMP_LIMBS(tmp, p + 1);
  f_place_top(np, p + 1, u->_nx_d, un);
  nxn_divrem_1(r->_nx_d, 0, np, p + 1, ui);
  store_quotient(r, p, f_exp(u), f_size(u) < 0);
}

// |u - v| / u, the difference formed exactly enough (n_u + p limbs) that
// the quotient's truncation is the only one that matters.
void nxf_reldiff(nxf_ptr r, nxf_srcptr u, nxf_srcptr v) {
  if (f_size(u) == 0) return nxf_set_ui(r, f_size(v) != 0 ? 1 : 0);
  nxf_t d;
  nxf_init2(d, f_bits_from_prec(f_abs_size(u) + f_prec(r)));
  nxf_sub(d, u, v);
  nxf_abs(d, d);
  nxf_div(r, d, u);
  nxf_clear(d);
}
