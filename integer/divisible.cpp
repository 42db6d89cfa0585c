// Divisibility and congruence tests: by a record, by a machine word and by
// a power of two.
//
// a == c (mod d) is d | a - c. The tests avoid forming a - c where they can:
// a power-of-two factor of d is checked on the low limbs alone (the bits
// below d's lowest set bit must agree), and a divisor whose odd part fits
// one limb is handled by one-limb remainders, with c folded in as the
// carry-in of the 2-adic remainder kernel below the size where the plain
// remainder kernel is quicker. With opposite signs the difference is a sum
// of magnitudes, so c is replaced by -c modulo the divisor.
//
// modexact_1c_odd(U, n, w, c) for odd w and c < w returns r in [0, w] with
// r B^n == c - U (mod w): r is 0 or w exactly when w divides U - c.
#include "integer/integer.hpp"

#include <algorithm>
#include <utility>

using namespace orvek;

namespace {

// 1 when the odd w (c < w) divides {up, un} - c.
bool odd_divides_minus(const limb* up, nx_size_t un, limb w, limb c) {
  limb r = nxn_modexact_1c_odd(up, un, w, c);
  return r == 0 || r == w;
}

// (w - c) mod w: the residue of -c for c < w.
inline limb negate_mod(limb c, limb w) { return c == 0 ? 0 : w - c; }

// Whether {up, un} == c (mod d) for a one-limb d != 0 and c < d, by the
// remainder kernel that suits the size. The bits of d below its lowest set
// bit must already be known to agree.
bool congruent_limb(const limb* up, nx_size_t un, limb c, limb d) {
  if (un >= modexact_to_mod_1_cutoff()) return nxn_mod_1(up, un, d) == c;
  int t = ctz(d);
  limb odd = d >> t;
  return odd_divides_minus(up, un, odd, c % odd);
}

}  // namespace

int nxz_divisible_p(nxz_srcptr n, nxz_srcptr d) {
  nx_size_t dn = z_abs_size(d);
  if (dn == 0) return z_size(n) == 0;
  return nxn_divisible_p(z_limbs(n), z_abs_size(n), z_limbs(d), dn);
}

int nxz_divisible_ui_p(nxz_srcptr n, unsigned long d) {
  nx_size_t nn = z_abs_size(n);
  if (d == 0 || nn == 0) return nn == 0;
  const limb* np = z_limbs(n);
  if (nn >= modexact_to_mod_1_cutoff()) return nxn_mod_1(np, nn, d) == 0;
  limb low = (limb(d) & (0 - limb(d))) - 1;  // the bits below d's lowest set bit
  if (np[0] & low) return 0;
  return odd_divides_minus(np, nn, limb(d) >> ctz(d), 0);
}

int nxz_divisible_2exp_p(nxz_srcptr n, nx_bits_t b) {
  nx_size_t nn = z_abs_size(n);
  nx_bits_t whole = b / limb_bits;
  if (whole >= nx_bits_t(nn)) return nn == 0;
  const limb* np = z_limbs(n);
  for (nx_bits_t i = 0; i < whole; ++i)
    if (np[i] != 0) return 0;
  limb mask = (limb(1) << (b % limb_bits)) - 1;
  return (np[whole] & mask) == 0;
}

int nxz_congruent_p(nxz_srcptr a, nxz_srcptr c, nxz_srcptr d) {
  nx_size_t dn = z_abs_size(d);
  if (dn == 0) return nxz_cmp(a, c) == 0;
  if (z_abs_size(a) < z_abs_size(c)) std::swap(a, c);  // x = a has the more limbs
  nx_size_t xn = z_abs_size(a), yn = z_abs_size(c);
  const limb *xp = z_limbs(a), *yp = z_limbs(c), *dp = z_limbs(d);
  if (yn == 0) return nxn_divisible_p(xp, xn, dp, dn);
  bool opposite = (z_size(a) < 0) != (z_size(c) < 0);

  // The bits below d's lowest set bit must vanish in x - y (or x + y).
  limb d0 = dp[0];
  limb low = (d0 & (0 - d0)) - 1;  // all ones when d0 = 0
  limb x0 = xp[0], y0 = yp[0];
  if (((opposite ? 0 - x0 : x0) - y0) & low) return 0;

  // d's odd part fits one limb: w = d >> (its trailing zeros within d0)
  // for a two-limb d, d0 itself for one limb.
  if (yn == 1 && (dn == 1 || (dn == 2 && d0 != 0 && dp[1] <= low))) {
    limb w = dn == 1 ? d0 : (d0 >> ctz(d0)) | (dp[1] << (limb_bits - ctz(d0)));
    limb cy = y0 % w;
    if (opposite) cy = negate_mod(cy, w);
    return congruent_limb(xp, xn, cy, w);
  }

  // General case: the magnitude of x - y, in xn + 1 limbs.
  Scratch tmp;
  limb* t = ORVEK_TMP_LIMBS(tmp, xn + 1);
  nx_size_t tn;
  if (opposite) {
    t[xn] = nxn_add(t, xp, xn, yp, yn);
    tn = xn + 1;
  } else {
    if (xn == yn && nxn_cmp(xp, yp, xn) < 0) std::swap(xp, yp);
    nxn_sub(t, xp, xn, yp, yn);
    tn = xn;
  }
  tn = normalized_size(t, tn);
  return nxn_divisible_p(t, tn, dp, dn);
}

int nxz_congruent_ui_p(nxz_srcptr a, unsigned long c, unsigned long d) {
  if (d == 0) return nxz_cmp_ui(a, c) == 0;
  nx_size_t an = z_abs_size(a);
  limb cr = limb(c) % d;
  if (an == 0) return cr == 0;
  if (z_size(a) < 0) cr = negate_mod(cr, d);  // -a == c  <=>  a == -c
  const limb* ap = z_limbs(a);
  limb low = (limb(d) & (0 - limb(d))) - 1;
  if ((ap[0] - cr) & low) return 0;
  return congruent_limb(ap, an, cr, d);
}

int nxz_congruent_2exp_p(nxz_srcptr a, nxz_srcptr c, nx_bits_t b) {
  nx_size_t an = z_abs_size(a), cn = z_abs_size(c);
  if (an < cn) std::swap(a, c), std::swap(an, cn);
  const limb *ap = z_limbs(a), *cp = z_limbs(c);
  bool opposite = (z_size(a) < 0) != (z_size(c) < 0) && cn > 0;
  nx_bits_t whole = b / limb_bits;
  int part = int(b % limb_bits);
  limb top_mask = (limb(1) << part) - 1;
  // Limb i of each magnitude, zero past its end.
  auto la = [&](nx_bits_t i) { return i < nx_bits_t(an) ? ap[i] : limb(0); };
  auto lc = [&](nx_bits_t i) { return i < nx_bits_t(cn) ? cp[i] : limb(0); };
  // Past both ends every limb pair is (0, 0): stop comparing there.
  nx_bits_t stop = std::min<nx_bits_t>(whole, nx_bits_t(an));
  if (!opposite) {
    for (nx_bits_t i = 0; i < stop; ++i)
      if (la(i) != lc(i)) return 0;
    return whole >= nx_bits_t(an) || ((la(whole) ^ lc(whole)) & top_mask) == 0;
  }
  // |a| + |c| == 0 (mod 2^b): zero limbs in both up to the first nonzero
  // one, whose pair sums to 0 mod B; then complementary pairs (the sum
  // carries one into each of them).
  nx_bits_t i = 0;
  for (; i < stop; ++i) {
    limb x = la(i), y = lc(i);
    if (x == 0 && y == 0) continue;
    if (x + y != 0) return 0;
    break;
  }
  if (i >= whole) {  // no carry reaches the partial limb yet
    if (whole >= nx_bits_t(an) && i >= nx_bits_t(an)) return 1;  // both values' bits are all zero below b
    return ((la(whole) + lc(whole)) & top_mask) == 0;
  }
  // Limb i summed to 0 with a carry out; every limb up to `whole` must
  // complement, the partial limb must sum to 0 with that carry.
  for (++i; i < whole; ++i)
    if ((la(i) ^ lc(i)) != limb_max) return 0;
  return ((la(whole) + lc(whole) + 1) & top_mask) == 0;
}
