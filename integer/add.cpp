// Integer sums and differences, with integer and single-limb operands.
#include "integer/integer.hpp"

#include <utility>

using namespace orvek;

namespace {

// w = u + v, or u - v when Sub. Let a be the operand with more limbs (u on a
// tie) and b the other: equal signs add magnitudes (a's sign); different
// signs subtract the smaller magnitude from the larger, whose sign the
// result takes. w grows to max(|u|, |v|) + 1 limbs first.
template <bool Sub>
void add_sub(nxz_ptr w, nxz_srcptr u, nxz_srcptr v) {
  nx_size_t as = z_size(u), bs = Sub ? -z_size(v) : z_size(v);
  nxz_srcptr a = u, b = v;
  nx_size_t an = as < 0 ? -as : as, bn = bs < 0 ? -bs : bs;
  if (an < bn) {
    std::swap(a, b);
    std::swap(as, bs);
    std::swap(an, bn);
  }
  limb* wp = z_realloc_if_needed(w, an + 1);
  const limb* ap = a->_nx_d;
  const limb* bp = b->_nx_d;
  nx_size_t wn;
  bool neg = as < 0;
  if ((as ^ bs) >= 0) {
    if (an == 0) {
      wn = 0;
    } else {
      limb cy = nxn_add(wp, ap, an, bp, bn);
      wp[an] = cy;
      wn = an + nx_size_t(cy);
    }
  } else if (an != bn) {
    nxn_sub(wp, ap, an, bp, bn);
    wn = normalized_size(wp, an);
  } else {
    int c = nxn_cmp(ap, bp, an);
    if (c >= 0) {
      nxn_sub_n(wp, ap, bp, an);
    } else {
      nxn_sub_n(wp, bp, ap, an);
      neg = !neg;
    }
    wn = normalized_size(wp, an);
  }
  z_set_size(w, neg ? -wn : wn);
}

// w = u + a (Sub clear) or u - a (Sub set), computed as s * (s * u + a) with
// s = -1 for Sub. w grows to |u| + 1 limbs, or 1 when u = 0.
template <bool Sub>
void add_sub_ui(nxz_ptr w, nxz_srcptr u, limb a) {
  nx_size_t us = Sub ? -z_size(u) : z_size(u);
  nx_size_t un = us < 0 ? -us : us;
  limb* wp = z_realloc_if_needed(w, un + 1);
  const limb* up = u->_nx_d;
  nx_size_t wn;
  bool neg = false;
  if (un == 0) {
    wp[0] = a;
    wn = a != 0;
  } else if (us > 0) {
    limb cy = nxn_add_1(wp, up, un, a);
    wp[un] = cy;
    wn = un + nx_size_t(cy);
  } else if (un == 1 && up[0] < a) {
    wp[0] = a - up[0];
    wn = 1;
  } else {
    nxn_sub_1(wp, up, un, a);
    wn = normalized_size(wp, un);
    neg = true;
  }
  z_set_size(w, neg != Sub ? -wn : wn);
}

}  // namespace

void nxz_add(nxz_ptr w, nxz_srcptr u, nxz_srcptr v) { add_sub<false>(w, u, v); }
void nxz_sub(nxz_ptr w, nxz_srcptr u, nxz_srcptr v) { add_sub<true>(w, u, v); }
void nxz_add_ui(nxz_ptr w, nxz_srcptr u, unsigned long a) { add_sub_ui<false>(w, u, a); }
void nxz_sub_ui(nxz_ptr w, nxz_srcptr u, unsigned long a) { add_sub_ui<true>(w, u, a); }

// w = a - u. Growth: 1 limb when u >= 0 has at most one limb, |u| + 1 when
// u < 0, |u| when u > 0 has two or more limbs.
void nxz_ui_sub(nxz_ptr w, unsigned long a, nxz_srcptr u) {
  nx_size_t us = z_size(u);
  nx_size_t un = us < 0 ? -us : us;
  if (us >= 0 && un <= 1) {
    limb* wp = z_realloc_if_needed(w, 1);
    limb ul = un != 0 ? u->_nx_d[0] : 0;
    if (a >= ul) {
      wp[0] = a - ul;
      z_set_size(w, a != ul);
    } else {
      wp[0] = ul - a;
      z_set_size(w, -1);
    }
  } else if (us < 0) {
    limb* wp = z_realloc_if_needed(w, un + 1);
    limb cy = nxn_add_1(wp, u->_nx_d, un, a);
    wp[un] = cy;
    z_set_size(w, un + nx_size_t(cy));
  } else {
    limb* wp = z_realloc_if_needed(w, un);
    nxn_sub_1(wp, u->_nx_d, un, a);
    z_set_size(w, -normalized_size(wp, un));
  }
}
