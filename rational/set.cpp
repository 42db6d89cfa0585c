// Rational records: life cycle, assignment of whole values and of one part,
// sign changes, inversion and canonical form.
#include <cstdarg>

#include "rational/rational.hpp"

using namespace orvek;

namespace {

// Shared read-only limb of every fresh numerator; never read (size 0).
const limb dummy_limb = 0;

// r = x's limbs with the signed size `size` (|size| = |x|'s size).
void copy_part(nxz_ptr r, nxz_srcptr x, nx_size_t size) {
  const nx_size_t n = z_abs_size(x);
  if (r != x) {
    limb* rp = z_realloc_if_needed(r, n);
    nxn_copyi(rp, x->_nx_d, n);
  }
  z_set_size(r, size);
}

// num/den from machine words, stored as given.
template <class Word>
void set_words(nxq_ptr r, Word num, unsigned long den) {
  nxz_ptr rn = q_num(r), rd = q_den(r);
  if (num == 0) {
    z_set_size(rn, 0);
    nxz_set_ui(rd, 1);
    return;
  }
  limb* np = z_realloc_if_needed(rn, 1);
  np[0] = word_magnitude(num);
  z_set_size(rn, word_negative(num) ? -1 : 1);
  nxz_set_ui(rd, den);
}

}  // namespace

void nxq_init(nxq_ptr x) {
  z_init_empty(q_num(x), &dummy_limb);
  nxz_ptr d = q_den(x);
  d->_nx_d = static_cast<limb*>(allocate(sizeof(limb)));
  d->_nx_d[0] = 1;
  d->_nx_cap = 1;
  d->_nx_size = 1;
}

void nxq_inits(nxq_ptr x, ...) {
  va_list ap;
  va_start(ap, x);
  for (; x != nullptr; x = va_arg(ap, nxq_ptr)) nxq_init(x);
  va_end(ap);
}

// Each part is released as an integer record is: only when it owns limbs.
void nxq_clear(nxq_ptr x) {
  nxz_clear(q_num(x));
  nxz_clear(q_den(x));
}

void nxq_clears(nxq_ptr x, ...) {
  va_list ap;
  va_start(ap, x);
  for (; x != nullptr; x = va_arg(ap, nxq_ptr)) nxq_clear(x);
  va_end(ap);
}

void nxq_swap(nxq_ptr a, nxq_ptr b) {
  nxq_struct t = *a;
  *a = *b;
  *b = t;
}

void nxq_set(nxq_ptr r, nxq_srcptr x) {
  nxz_set(q_num(r), q_num(x));
  nxz_set(q_den(r), q_den(x));
}

void nxq_set_z(nxq_ptr r, nxz_srcptr z) {
  nxz_set(q_num(r), z);
  nxz_set_ui(q_den(r), 1);
}

void nxq_set_ui(nxq_ptr r, unsigned long num, unsigned long den) { set_words(r, num, den); }
void nxq_set_si(nxq_ptr r, long num, unsigned long den) { set_words(r, num, den); }
void nxq_set_num(nxq_ptr r, nxz_srcptr z) { nxz_set(q_num(r), z); }
void nxq_set_den(nxq_ptr r, nxz_srcptr z) { nxz_set(q_den(r), z); }
void nxq_get_num(nxz_ptr r, nxq_srcptr x) { nxz_set(r, q_num(x)); }
void nxq_get_den(nxz_ptr r, nxq_srcptr x) { nxz_set(r, q_den(x)); }

void nxq_neg(nxq_ptr r, nxq_srcptr x) {
  copy_part(q_num(r), q_num(x), -z_size(q_num(x)));
  copy_part(q_den(r), q_den(x), z_size(q_den(x)));
}

void nxq_abs(nxq_ptr r, nxq_srcptr x) {
  copy_part(q_num(r), q_num(x), z_abs_size(q_num(x)));
  copy_part(q_den(r), q_den(x), z_size(q_den(x)));
}

// The new numerator takes the old denominator's limbs with the old
// numerator's sign; the new denominator the old numerator's magnitude.
void nxq_inv(nxq_ptr r, nxq_srcptr x) {
  const nx_size_t ns = z_size(q_num(x)), ds = z_size(q_den(x));
  if (ns == 0) onx_divide_by_zero();
  const nx_size_t new_num = ns < 0 ? -ds : ds, new_den = ns < 0 ? -ns : ns;
  nxz_ptr rn = q_num(r), rd = q_den(r);
  if (r == x) {
    limb* p = rn->_nx_d;
    const int cap = rn->_nx_cap;
    rn->_nx_d = rd->_nx_d;
    rn->_nx_cap = rd->_nx_cap;
    rd->_nx_d = p;
    rd->_nx_cap = cap;
  } else {
    nxn_copyi(z_realloc_if_needed(rn, ds), q_den(x)->_nx_d, ds);
    nxn_copyi(z_realloc_if_needed(rd, new_den), q_num(x)->_nx_d, new_den);
  }
  z_set_size(rn, new_num);
  z_set_size(rd, new_den);
}

void nxq_canonicalize(nxq_ptr x) {
  nxz_ptr n = q_num(x), d = q_den(x);
  if (z_size(d) == 0) onx_divide_by_zero();
  if (z_size(d) < 0) {
    z_set_size(n, -z_size(n));
    z_set_size(d, -z_size(d));
  }
  const nx_size_t nn = z_abs_size(n), dn = z_size(d);
  Scratch tmp;
  ORVEK_TMP_Z(tmp, g, (nn > dn ? nn : dn) + 1);
  nxz_gcd(g, n, d);
  if (z_is_one(g)) return;
  nxz_divexact_gcd(n, n, g);
  nxz_divexact_gcd(d, d, g);
}
