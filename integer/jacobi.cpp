// Integer Jacobi, Legendre and Kronecker symbols.
//
// Signs and factors of two are settled here, as flips of one sign bit
// (bit 1 of `bit`) computed from low limbs: K(a/2) = (2/a) for odd a is
// bit 1 of a ^ (a >> 1); reciprocity of odd x, y is bit 1 of x & y;
// (-1/y) is bit 1 of y. Only the parity of a count of twos matters, and
// a whole zero limb (2^64) never changes the symbol. What is left is a
// Jacobi symbol of an odd denominator, which goes to the natural-number
// layer: one limb after a one-limb remainder, larger ones after one
// division to equal sizes.
#include "integer/integer.hpp"

#include <utility>

using namespace orvek;

namespace {

inline unsigned two_flip(limb x) { return unsigned(x ^ (x >> 1)) & 2; }

// {xp, xn} mod the odd y > 1 as an argument of nxn_jacobi_base: the 2-adic
// remainder r satisfies r B^xn = -x (mod y), so its sign is fixed by
// (-1/y); B^xn is an even power of two. r may equal y.
limb rem_for_symbol(const limb* xp, nx_size_t xn, limb y, unsigned& bit) {
  if (xn == 1) return xp[0];
  if (xn < modexact_to_mod_1_cutoff()) {
    bit ^= unsigned(y) & 2;
    return nxn_modexact_1c_odd(xp, xn, y, 0);
  }
  return nxn_mod_1(xp, xn, y);
}

// The odd part of {xp, xn} (xp[0] odd after skipping zero limbs is not
// required: xp[0] != 0) shifted into dst; returns its size.
nx_size_t shift_out_twos(limb* dst, const limb* xp, nx_size_t xn, int c) {
  if (c)
    nxn_rshift(dst, xp, xn, unsigned(c));
  else
    nxn_copyi(dst, xp, xn);
  return normalized_size(dst, xn);
}

}  // namespace

int nxz_jacobi(nxz_srcptr a, nxz_srcptr b) {
  nx_size_t as = z_size(a), bs = z_size(b);
  nx_size_t an = z_abs_size(a), bn = z_abs_size(b);
  const limb* ap = z_limbs(a);
  const limb* bp = z_limbs(b);
  if (bn == 0) return an == 1 && ap[0] == 1;
  if (an == 0) return bn == 1 && bp[0] == 1;
  if (((ap[0] | bp[0]) & 1) == 0) return 0;
  unsigned bit = (as < 0 && bs < 0) ? 2 : 0;

  while (bp[0] == 0) ++bp, --bn;
  int kb = ctz(bp[0]);
  // b' = b / 2^kb: its low limb and size.
  limb b0 = kb ? (bp[0] >> kb) | (bn > 1 ? bp[1] << (64 - kb) : 0) : bp[0];
  nx_size_t bn1 = (bn > 1 && kb && (bp[bn - 1] >> kb) == 0) ? bn - 1 : bn;
  if (as < 0) bit ^= unsigned(b0) & 2;
  while (ap[0] == 0) ++ap, --an;

  // Numerator {np, nn} (stored, twos included) over the odd denominator
  // {dp, dn} >> k (its odd part y has yn limbs and low limb y0).
  const limb* np;
  const limb* dp;
  nx_size_t nn, dn, yn;
  int k;
  limb x, y0;
  if (an < bn1) {
    int ka = ctz(ap[0]);
    limb a0 = ka ? (ap[0] >> ka) | (an > 1 ? ap[1] << (64 - ka) : 0) : ap[0];
    yn = (an > 1 && ka && (ap[an - 1] >> ka) == 0) ? an - 1 : an;
    bit ^= unsigned(a0 & b0) & 2;
    np = bp, nn = bn, dp = ap, dn = an, k = ka, x = b0, y0 = a0;
  } else {
    np = ap, nn = an, dp = bp, dn = bn, yn = bn1, k = kb, x = ap[0], y0 = b0;
  }
  if (k & 1) bit ^= two_flip(x);

  if (yn == 1) {
    if (y0 == 1) return 1 - int(bit & 2);
    limb r = rem_for_symbol(np, nn, y0, bit);
    return nxn_jacobi_base(r, y0, int(bit));
  }

  // Equal sizes: the remainder by the stored denominator (a multiple of
  // y) and y itself, both dn limbs.
  Scratch tmp;
  limb* rp = ORVEK_TMP_LIMBS(tmp, 2 * dn);
  limb* yp = rp + dn;
  if (nn > dn) {
    limb* q = ORVEK_TMP_LIMBS(tmp, nn - dn + 1);
    nxn_tdiv_qr(q, rp, 0, np, nn, dp, dn);
  } else {
    nxn_copyi(rp, np, nn);
    nxn_zero(rp + nn, dn - nn);
  }
  shift_out_twos(yp, dp, dn, k);
  nx_size_t size = dn;
  if ((rp[size - 1] | yp[size - 1]) == 0) --size;
  unsigned state = 4 * unsigned(rp[0] & 3) + unsigned(y0 & 2) + ((bit >> 1) & 1);
  return nxn_jacobi_n(rp, yp, size, state);
}

int nxz_legendre(nxz_srcptr a, nxz_srcptr p) { return nxz_jacobi(a, p); }

namespace {

// K(a/b) for an integer a and a machine-word b.
template <typename W>
int kronecker_word_den(nxz_srcptr a, W b) {
  nx_size_t as = z_size(a), an = z_abs_size(a);
  const limb* ap = z_limbs(a);
  limb bm = word_magnitude(b);
  if (an == 0) return bm == 1;
  unsigned bit = (as < 0 && word_negative(b)) ? 2 : 0;
  if (!(bm & 1)) {
    if (bm == 0) return an == 1 && ap[0] == 1;
    if (!(ap[0] & 1)) return 0;
    int c = ctz(bm);
    bm >>= c;
    if (c & 1) bit ^= two_flip(ap[0]);
  }
  if (bm == 1) return 1 - int(bit & 2);
  if (as < 0) bit ^= unsigned(bm) & 2;
  limb r = rem_for_symbol(ap, an, bm, bit);
  return nxn_jacobi_base(r, bm, int(bit));
}

// K(a/b) for a machine-word a and an integer b.
template <typename W>
int kronecker_word_num(W a, nxz_srcptr b) {
  nx_size_t bs = z_size(b), bn = z_abs_size(b);
  const limb* bp = z_limbs(b);
  limb am = word_magnitude(a);
  bool aneg = word_negative(a);
  if (bn == 0) return am == 1;
  unsigned bit = (aneg && bs < 0) ? 2 : 0;
  limb b0;  // low limb of b's odd part
  if (bp[0] & 1) {
    b0 = bp[0];
    if (aneg) bit ^= unsigned(b0) & 2;
    if (am == 0) return bn == 1 && bp[0] == 1;
    int c = ctz(am);
    am >>= c;
    if (c & 1) bit ^= two_flip(b0);
    if (am == 1) return 1 - int(bit & 2);
  } else {
    if (!(am & 1)) return 0;
    while (bp[0] == 0) ++bp, --bn;
    if (bp[0] == limb(1) << 63 && bn == 1) {
      // b = 2^(63 + 64 z): an odd count of twos.
      bit ^= two_flip(am);
      return 1 - int(bit & 2);
    }
    // The twos of b stay in it: the reduction of b below accounts for them.
    int c = ctz(bp[0]);
    b0 = c ? (bp[0] >> c) | (bn > 1 ? bp[1] << (64 - c) : 0) : bp[0];
    if (aneg) bit ^= unsigned(b0) & 2;
    if (am == 1) return 1 - int(bit & 2);
  }
  limb r = rem_for_symbol(bp, bn, am, bit);
  bit ^= unsigned(b0 & am) & 2;
  return nxn_jacobi_base(r, am, int(bit));
}

}  // namespace

int nxz_kronecker_si(nxz_srcptr a, long b) { return kronecker_word_den(a, b); }
int nxz_kronecker_ui(nxz_srcptr a, unsigned long b) { return kronecker_word_den(a, b); }
int nxz_si_kronecker(long a, nxz_srcptr b) { return kronecker_word_num(a, b); }
int nxz_ui_kronecker(unsigned long a, nxz_srcptr b) { return kronecker_word_num(a, b); }
