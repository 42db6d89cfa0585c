// Integer assignment from integers and machine words; absolute value and
// negation.
#include "integer/integer.hpp"

using namespace orvek;

namespace {

// Limb 0 = |v|, size = sign of v; r already has at least one limb.
template <class Word>
inline void store_word(nxz_ptr r, Word v) {
  r->_nx_d[0] = word_magnitude(v);
  r->_nx_size = v == 0 ? 0 : word_negative(v) ? -1 : 1;
}

template <class Word>
void set_word(nxz_ptr r, Word v) {
  z_realloc_if_needed(r, 1);
  store_word(r, v);
}

template <class Word>
void init_set_word(nxz_ptr r, Word v) {
  r->_nx_d = static_cast<limb*>(allocate(8));
  r->_nx_cap = 1;
  store_word(r, v);
}

// r = x with the size mapped by `Neg` (|size| or -size).
template <bool Neg>
void set_signed(nxz_ptr r, nxz_srcptr x) {
  nx_size_t s = z_size(x);
  nx_size_t out = Neg ? -s : (s < 0 ? -s : s);
  if (r != x) {
    nx_size_t n = z_abs_size(x);
    limb* rp = z_realloc_if_needed(r, n);
    nxn_copyi(rp, x->_nx_d, n);
  }
  z_set_size(r, out);
}

}  // namespace

void nxz_set(nxz_ptr r, nxz_srcptr x) {
  if (r == x) return;
  nx_size_t n = z_abs_size(x);
  limb* rp = z_realloc_if_needed(r, n);
  nxn_copyi(rp, x->_nx_d, n);
  r->_nx_size = x->_nx_size;
}

void nxz_set_ui(nxz_ptr r, unsigned long v) { set_word(r, v); }
void nxz_set_si(nxz_ptr r, long v) { set_word(r, v); }

void nxz_init_set(nxz_ptr r, nxz_srcptr x) {
  nx_size_t n = z_abs_size(x);
  nx_size_t cap = n < 1 ? 1 : n;
  r->_nx_d = static_cast<limb*>(allocate(size_t(cap) * 8));
  r->_nx_cap = int(cap);
  nxn_copyi(r->_nx_d, x->_nx_d, n);
  r->_nx_size = x->_nx_size;
}

void nxz_init_set_ui(nxz_ptr r, unsigned long v) { init_set_word(r, v); }
void nxz_init_set_si(nxz_ptr r, long v) { init_set_word(r, v); }

void nxz_abs(nxz_ptr r, nxz_srcptr x) { set_signed<false>(r, x); }
void nxz_neg(nxz_ptr r, nxz_srcptr x) { set_signed<true>(r, x); }
