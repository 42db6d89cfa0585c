// Removal of a factor: the largest e <= cap with V^e dividing U. The powers
// V, V^2, V^4, ... divide one after the other while they can (each exact
// division takes out 2^i more factors); then the same powers, from the
// largest down, take out the rest, each at most once, which writes the
// remaining multiplicity in binary.
#include "numtheory/roots.hpp"

#include <utility>

using namespace orvek;

nx_bits_t nxn_remove(nx_ptr wp, nx_size_t* wn, nx_srcptr up, nx_size_t un, nx_srcptr vp,
                     nx_size_t vn, nx_bits_t cap) {
  Scratch tmp;
  limb* w = ORVEK_TMP_LIMBS(tmp, un + 1);
  limb* q = ORVEK_TMP_LIMBS(tmp, un + 1);
  limb* r = ORVEK_TMP_LIMBS(tmp, un + 1);
  nxn_copyi(w, up, un);
  nx_size_t n = un;
  // pw[i] = V^(2^i); V >= 2 means at most 64 of them fit any record.
  const limb* pw[64];
  nx_size_t pn[64];
  pw[0] = vp;
  pn[0] = vn;
  nx_bits_t e = 0;

  // Divides w by pw[i] when exact; tells whether it did.
  auto divide = [&](int i) {
    if (pn[i] > n) return false;
    nxn_tdiv_qr(q, r, 0, w, n, pw[i], pn[i]);
    if (!nxn_zero_p(r, pn[i])) return false;
    n = normalized_size(q, n - pn[i] + 1);
    std::swap(w, q);
    return true;
  };

  int i = 0;
  for (;;) {
    nx_bits_t unit = nx_bits_t(1) << i;
    if (cap - e < unit || !divide(i)) break;
    e += unit;
    // The next power divides only if it is no longer than the quotient.
    if (i == 62 || 2 * pn[i] - 1 > n) break;
    limb* sq = ORVEK_TMP_LIMBS(tmp, 2 * pn[i]);
    nxn_sqr(sq, pw[i], pn[i]);
    pw[i + 1] = sq;
    pn[i + 1] = normalized_size(sq, 2 * pn[i]);
    ++i;
  }
  for (int j = i; j >= 0; --j) {
    nx_bits_t unit = nx_bits_t(1) << j;
    if (cap - e >= unit && divide(j)) e += unit;
  }
  nxn_copyi(wp, w, n);
  *wn = n;
  return e;
}
