// Side-channel-silent modular power of integers: r = b^e mod |m| for odd
// m and e >= 0, with the instructions and addresses independent of the
// values of b and e for given sizes.
//
// The exponent is passed with all of its limbs' bits (64 en), so that its
// bit length does not show. The sign fix for a negative base (|m| - r for
// odd e and r != 0) is a masked swap, and the result's size is found by a
// masked scan of all n limbs; only that size (and the operand sizes, which
// the records show anyway) can be seen.
#include "integer/integer.hpp"

using namespace orvek;

namespace {

// 1 when x != 0, else 0, without a comparison.
inline limb nonzero(limb x) { return (x | (0 - x)) >> (limb_bits - 1); }

}  // namespace

void nxz_powm_sec(nxz_ptr r, nxz_srcptr b, nxz_srcptr e, nxz_srcptr m) {
  nx_size_t n = z_abs_size(m);
  nx_size_t es = z_size(e);
  if (n == 0 || (z_limbs(m)[0] & 1) == 0 || es < 0) onx_divide_by_zero();
  const limb* mp = z_limbs(m);
  if (es == 0) {
    nxz_set_ui(r, n == 1 && mp[0] == 1 ? 0 : 1);
    return;
  }
  nx_size_t bs = z_size(b), bn = z_abs_size(b);
  if (bn == 0) {
    z_set_size(r, 0);
    return;
  }
  nx_bits_t enb = nx_bits_t(es) * limb_bits;
  Scratch tmp;
  limb* res = ORVEK_TMP_LIMBS(tmp, 2 * n);
  limb* tp = ORVEK_TMP_LIMBS(tmp, nxn_sec_powm_itch(bn, enb, n));
  nxn_sec_powm(res, z_limbs(b), bn, z_limbs(e), enb, mp, n, tp);

  // For b < 0 and odd e, |m| - res unless res = 0; then the masked size.
  limb any = 0;
  for (nx_size_t i = 0; i < n; ++i) any |= res[i];
  limb fix = limb(bs < 0) & z_limbs(e)[0] & nonzero(any);
  limb* alt = res + n;
  nxn_sub_n(alt, mp, res, n);
  nxn_cnd_swap(fix, res, alt, n);
  limb size = 0;
  for (nx_size_t i = 0; i < n; ++i) {
    limb take = 0 - nonzero(res[i]);
    size ^= (size ^ limb(i + 1)) & take;
  }

  limb* rp = z_realloc_if_needed(r, n);
  nxn_copyi(rp, res, n);
  z_set_size(r, nx_size_t(size));
}
