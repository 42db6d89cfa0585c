// Powers modulo B^n: B^E mod B^n by a sliding window over low-half
// products (nxn_sqrlo, nxn_mullo_n), which compute only the n limbs that
// survive the modulus. The window is that of nxn_powm (see powm.cpp). The
// running value alternates between rp and tp, each product writing into
// the other buffer, so no step copies; one copy at the end brings the value
// home when it finished in tp.
#include "numtheory/powm.hpp"

using namespace orvek;

namespace {

inline int win_size(nx_bits_t ebi) { return window_size(powm_window_bounds, ebi); }

}  // namespace

void nxn_powlo(nx_ptr rp, nx_srcptr bp, nx_srcptr ep, nx_size_t en, nx_size_t n, nx_ptr tp) {
  nx_bits_t ebi = exponent_length(ep, en);
  int w = win_size(ebi);
  Scratch tmp;
  nx_size_t entries = nx_size_t(1) << (w - 1);
  // Odd powers pp[i] = B^(2i+1) mod B^n; pp[0] is B itself.
  const limb* pp = bp;
  if (entries > 1) {
    limb* t = ORVEK_TMP_LIMBS(tmp, (entries + 1) * n);
    limb* b2 = t + entries * n;
    nxn_copyi(t, bp, n);
    nxn_sqrlo(b2, bp, n);
    for (nx_size_t i = 1; i < entries; ++i) nxn_mullo_n(t + i * n, t + (i - 1) * n, b2, n);
    pp = t;
  }
  limb* cur = rp;
  limb* other = tp;
  sliding_window(
      ep, ebi, w,
      [&] {
        nxn_sqrlo(other, cur, n);
        std::swap(cur, other);
      },
      [&](const limb* x) {
        nxn_mullo_n(other, cur, x, n);
        std::swap(cur, other);
      },
      [&](limb i) { return pp + i * n; }, [&](const limb* x) { nxn_copyi(cur, x, n); });
  if (cur != rp) nxn_copyi(rp, cur, n);
}
