// Modular powers of integers: r = b^e mod |m| for any nonzero modulus.
//
// Montgomery powering needs an odd modulus, so M = |m| is split as
// M = 2^k Mo with Mo odd. The power is found modulo Mo (nxn_powm) and
// modulo 2^k (nxn_powlo over the limbs that hold 2^k, or 0 outright when b
// is even and the power certainly has k factors 2), then joined by the
// Chinese remainder theorem: with r1 = b^e mod Mo and r2 = b^e mod 2^k,
// t = (r2 - r1) Mo^-1 mod 2^k makes r1 + Mo t the residue modulo M, and it
// is below Mo 2^k = M. Mo^-1 mod 2^k comes from the 2-adic inverse.
//
// A negative base: (-b)^e = b^e for even e, -(b^e) for odd e, taken as
// M - r when r != 0.
#include "integer/integer.hpp"

#include <algorithm>

using namespace orvek;

namespace {

// Stores {p, n} (normalised here) into r, which shares no limbs with p.
void store(nxz_ptr r, const limb* p, nx_size_t n) {
  n = normalized_size(p, n);
  limb* rp = z_realloc_if_needed(r, n);
  nxn_copyi(rp, p, n);
  z_set_size(r, n);
}

// {rp, n} = M - {rp, n} for 0 < {rp, n} < M.
inline void negate_mod(limb* rp, const limb* mp, nx_size_t n) { nxn_sub_n(rp, mp, rp, n); }

// Trailing zero bits of a limb, at most 3, indexed by its low three bits
// (odd entries are never read): a lower bound of the power of two in b.
constexpr unsigned char low_twos[8] = {3, 0, 1, 0, 2, 0, 1, 0};

// r = b^E mod |m| for E = {ep, en} > 0 (en >= 1, normalised), m != 0.
void powm_positive(nxz_ptr r, nxz_srcptr b, const limb* ep, nx_size_t en, nxz_srcptr m) {
  nx_size_t n = z_abs_size(m);
  const limb* mp = z_limbs(m);
  nx_size_t bs = z_size(b), bn = z_abs_size(b);
  if (bn == 0) {
    z_set_size(r, 0);
    return;
  }
  const limb* bp = z_limbs(b);
  bool negate = bs < 0 && (ep[0] & 1);

  Scratch tmp;
  limb* res = ORVEK_TMP_LIMBS(tmp, n);
  if (en == 1 && ep[0] == 1) {  // |b| mod M
    if (bn < n) {
      nxn_copyi(res, bp, bn);
      nxn_zero(res + bn, n - bn);
    } else {
      limb* q = ORVEK_TMP_LIMBS(tmp, bn - n + 1);
      nxn_tdiv_qr(q, res, 0, bp, bn, mp, n);
    }
  } else {
    // M = 2^k Mo: j whole zero limbs, then the bits of the next one.
    nx_size_t j = 0;
    while (mp[j] == 0) ++j;
    int kb = ctz(mp[j]);
    nx_bits_t k = nx_bits_t(j) * limb_bits + nx_bits_t(kb);
    nx_size_t no = n - j;
    limb* mo = const_cast<limb*>(mp + j);
    if (kb != 0) {
      mo = ORVEK_TMP_LIMBS(tmp, no);
      nxn_rshift(mo, mp + j, no, kb);
      if (mo[no - 1] == 0) --no;
    }
    nx_size_t e2 = j + (kb != 0);  // limbs of 2^k
    nx_size_t tn = std::max(2 * n, nxn_binvert_itch(std::max(no, e2)));
    limb* tp = ORVEK_TMP_LIMBS(tmp, tn);

    // r1 = |b|^E mod Mo, no limbs (0 when Mo = 1).
    limb* r1 = ORVEK_TMP_LIMBS(tmp, no);
    if (no == 1 && mo[0] == 1)
      r1[0] = 0;
    else
      nxn_powm(r1, bp, bn, ep, en, mo, no, tp);

    if (k == 0) {
      nxn_copyi(res, r1, n);
    } else {
      // r2 = |b|^E mod 2^k in e2 limbs.
      limb* r2 = ORVEK_TMP_LIMBS(tmp, e2);
      limb b0 = bp[0];
      // E t >= k for t = min(twos of b, 3) makes the power vanish modulo
      // 2^k; every E of more than one limb or of 2^40 or more does (k < 2^37).
      bool vanishes = (b0 & 1) == 0 && (en > 1 || ep[0] >= (limb(1) << 40) ||
                                        nx_bits_t(ep[0]) * low_twos[b0 & 7] >= k);
      if (vanishes) {
        nxn_zero(r2, e2);
      } else {
        limb* bl = ORVEK_TMP_LIMBS(tmp, e2);
        nx_size_t c = std::min(bn, e2);
        nxn_copyi(bl, bp, c);
        nxn_zero(bl + c, e2 - c);
        nxn_powlo(r2, bl, ep, en, e2, tp);
      }
      limb top_mask = kb == 0 ? limb_max : (limb(1) << kb) - 1;
      r2[e2 - 1] &= top_mask;

      // t = (r2 - r1) Mo^-1 mod 2^k.
      limb* mpad = ORVEK_TMP_LIMBS(tmp, e2);
      nx_size_t c = std::min(no, e2);
      nxn_copyi(mpad, mo, c);
      nxn_zero(mpad + c, e2 - c);
      limb* inv = ORVEK_TMP_LIMBS(tmp, e2);
      nxn_binvert(inv, mpad, e2, tp);
      limb* t = ORVEK_TMP_LIMBS(tmp, e2);
      nxn_copyi(mpad, r1, c);  // r1 truncated or padded to e2 limbs
      nxn_zero(mpad + c, e2 - c);
      nxn_sub_n(t, r2, mpad, e2);
      nxn_mullo_n(mpad, inv, t, e2);
      mpad[e2 - 1] &= top_mask;

      // res = r1 + Mo t < M.
      limb* prod = ORVEK_TMP_LIMBS(tmp, n + 1);  // no + e2 <= n + 1
      nxn_zero(prod, n + 1);
      if (no >= e2)
        nxn_mul(prod, mo, no, mpad, e2);
      else
        nxn_mul(prod, mpad, e2, mo, no);
      nxn_add(prod, prod, no + e2, r1, no);
      nxn_copyi(res, prod, n);  // the limbs above n are zero
    }
  }
  nx_size_t rn = normalized_size(res, n);
  if (negate && rn != 0) negate_mod(res, mp, n);
  store(r, res, n);
}

}  // namespace

void nxz_powm(nxz_ptr r, nxz_srcptr b, nxz_srcptr e, nxz_srcptr m) {
  nx_size_t n = z_abs_size(m);
  if (n == 0) onx_divide_by_zero();
  nx_size_t es = z_size(e);
  if (es == 0) {  // b^0 = 1, which is 0 modulo 1
    nxz_set_ui(r, n == 1 && z_limbs(m)[0] == 1 ? 0 : 1);
    return;
  }
  if (es < 0) onx_divide_by_zero();  // no inverse route here
  powm_positive(r, b, z_limbs(e), es, m);
}
