// Float life cycle, precision, assignment, negation and absolute value.
#include "float/float.hpp"

#include <cstdarg>

using namespace orvek;

// Manages float records from allocation to release, and assigns values, signs and precisions to
// them. A record's precision p also determines its allocation of p + 1 limbs, so creation,
// resizing and release all compute the byte count from it. Setters write into the existing array,
// so a record must be initialised first.
int onx_default_fp_limb_precision = int(f_min_prec);

namespace {

void init_prec(nxf_ptr x, nx_size_t p) {
  x->_nx_fprec = int(p);
  x->_nx_d = f_alloc_limbs(p);
  f_set_zero(x);
}

// r = +-u (sign mapped by `Op`: keep, flip or clear), its top p + 1 limbs.
enum class SignOp { Keep, Flip, Clear };
template <SignOp Op>
void set_signed(nxf_ptr r, nxf_srcptr u) {
  nx_size_t s = f_size(u);
  bool neg = Op == SignOp::Keep ? s < 0 : Op == SignOp::Flip ? s > 0 : false;
  // In place, only the sign changes: no limbs are cut, even if the value exceeds the current
  // precision.
  if (r == u) {
    r->_nx_size = int(neg ? -f_abs_size(u) : f_abs_size(u));
    return;
  }
  f_set_limbs(r, u->_nx_d, f_abs_size(u), f_exp(u), neg);
}

template <class Word>
void set_word(nxf_ptr r, Word v) {
  limb m = word_magnitude(v);
  if (m == 0) return f_set_zero(r);
  r->_nx_d[0] = m;
  // Exponent 1 puts the single limb at the units position.
  f_store(r, 1, 1, word_negative(v));
}

}  // namespace

void nxf_init(nxf_ptr x) { init_prec(x, onx_default_fp_limb_precision); }
void nxf_init2(nxf_ptr x, nx_bits_t bits) { init_prec(x, f_prec_from_bits(bits)); }

// The list must end with a null nxf_ptr, which stops the loop.
void nxf_inits(nxf_ptr x, ...) {
  va_list ap;
  va_start(ap, x);
  for (; x != nullptr; x = va_arg(ap, nxf_ptr)) nxf_init(x);
  va_end(ap);
}

void nxf_clear(nxf_ptr x) { release(x->_nx_d, size_t(f_prec(x) + 1) * 8); }

void nxf_clears(nxf_ptr x, ...) {
  va_list ap;
  va_start(ap, x);
  for (; x != nullptr; x = va_arg(ap, nxf_ptr)) nxf_clear(x);
  va_end(ap);
}

// A value longer than the new p' + 1 limbs keeps its top p' + 1, moved to
// the bottom before the array shrinks.
void nxf_set_prec(nxf_ptr x, nx_bits_t bits) {
  nx_size_t p = f_prec(x), q = f_prec_from_bits(bits);
  if (q == p) return;
  nx_size_t n = f_abs_size(x);
  // With five limbs and q = 2, limbs 2 to 4 move to 0 to 2; the exponent stands because the top
  // limb is kept.
  if (n > q + 1) {
    nxn_copyi(x->_nx_d, x->_nx_d + (n - q - 1), q + 1);
    x->_nx_size = int(x->_nx_size < 0 ? -(q + 1) : q + 1);
  }
  x->_nx_d = static_cast<limb*>(reallocate(x->_nx_d, size_t(p + 1) * 8, size_t(q + 1) * 8));
  x->_nx_fprec = int(q);
}

// The array keeps its size, so the allocated precision must be restored before nxf_clear or
// nxf_set_prec, which derive the old size from this field.
void nxf_set_prec_raw(nxf_ptr x, nx_bits_t bits) { x->_nx_fprec = int(f_prec_from_bits(bits)); }
nx_bits_t nxf_get_prec(nxf_srcptr x) { return f_bits_from_prec(f_prec(x)); }
void nxf_set_default_prec(nx_bits_t bits) { onx_default_fp_limb_precision = int(f_prec_from_bits(bits)); }
// Rounding shows here: a default set as 53 bits reads back as 64.
nx_bits_t nxf_get_default_prec() { return f_bits_from_prec(onx_default_fp_limb_precision); }

void nxf_set(nxf_ptr r, nxf_srcptr u) { set_signed<SignOp::Keep>(r, u); }
void nxf_neg(nxf_ptr r, nxf_srcptr u) { set_signed<SignOp::Flip>(r, u); }
void nxf_abs(nxf_ptr r, nxf_srcptr u) { set_signed<SignOp::Clear>(r, u); }
void nxf_set_ui(nxf_ptr r, unsigned long v) { set_word(r, v); }
void nxf_set_si(nxf_ptr r, long v) { set_word(r, v); }

void nxf_swap(nxf_ptr x, nxf_ptr y) {
  nxf_struct t = *x;
  *x = *y;
  *y = t;
}

// r takes the default precision, not u's, so a longer u is truncated.
void nxf_init_set(nxf_ptr r, nxf_srcptr u) {
  nxf_init(r);
  nxf_set(r, u);
}
void nxf_init_set_ui(nxf_ptr r, unsigned long v) {
  nxf_init(r);
  nxf_set_ui(r, v);
}
void nxf_init_set_si(nxf_ptr r, long v) {
  nxf_init(r);
  nxf_set_si(r, v);
}

size_t nxf_size(nxf_srcptr u) { return size_t(f_abs_size(u)); }
