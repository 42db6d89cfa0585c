// Side-channel-silent modular power B^E mod M, M odd, for cryptographic
// use: the sequence of instructions and memory accesses depends on the
// sizes (bn, enb, n) alone, never on the base or the exponent.
//
// Fixed windows. The exponent's enb bits are cut from the top into windows
// of w bits (the last one shorter when w does not divide enb); each costs w
// squarings and one product with the table entry for its value, also when
// the value is 0. The table holds all 2^w powers B^0 .. B^(2^w - 1) in
// Montgomery form, and the entry is fetched by nxn_sec_tabselect, which
// reads the whole table. The window sizes are smaller than those of
// nxn_powm, as the table now has all 2^w entries and every lookup reads all
// of them.
//
// Only the schoolbook kernels, the one- and two-limb Montgomery reductions
// and linear kernels run; each reduction is followed by a masked
// subtraction of M under its carry, and the final "subtract M when the
// result is not below it" is a masked subtraction too. The base enters
// Montgomery form through the silent division.
#include "numtheory/powm.hpp"

using namespace orvek;

namespace {

inline int win_size(nx_bits_t enb) { return window_size(sec_powm_window_bounds, enb); }

// Montgomery steps modulo the odd n-limb M with masked carry corrections;
// products in the 2n-limb tp, results may be operands.
class SecMont {
 public:
  SecMont(const limb* mp, nx_size_t n) : mp_(mp), n_(n) {
    if (n < sec_powm_redc_2_min) {
      minv_ = 0 - binvert_limb(mp[0]);
    } else {
      neg_binvert_2(minv2_, mp[0], mp[1]);
    }
    sqr_kernel_ = n < toom2_sqr_cutoff();
  }
  void reduce(limb* rp, limb* up) const {
    limb cy = n_ < sec_powm_redc_2_min ? nxn_redc_1(rp, up, mp_, n_, minv_)
                                       : nxn_redc_2(rp, up, mp_, n_, minv2_);
    nxn_cnd_sub_n(cy, rp, rp, mp_, n_);
  }
  void mul(limb* rp, const limb* ap, const limb* bp, limb* tp) const {
    nxn_mul_basecase(tp, ap, n_, bp, n_);
    reduce(rp, tp);
  }
  void sqr(limb* rp, const limb* ap, limb* tp) const {
    if (sqr_kernel_)
      nxn_sqr_basecase(tp, ap, n_);
    else
      nxn_mul_basecase(tp, ap, n_, ap, n_);
    reduce(rp, tp);
  }

 private:
  const limb* mp_;
  nx_size_t n_;
  limb minv_ = 0;
  limb minv2_[2] = {0, 0};
  bool sqr_kernel_;
};

}  // namespace

void nxn_sec_powm(nx_ptr rp, nx_srcptr bp, nx_size_t bn, nx_srcptr ep, nx_bits_t enb,
                  nx_srcptr mp, nx_size_t n, nx_ptr tp) {
  int w = win_size(enb);
  SecMont mo(mp, n);
  nx_size_t entries = nx_size_t(1) << w;
  limb* table = tp;
  limb* work = tp + entries * n;

  // Entry 0 = B^n mod M (the Montgomery one), entry 1 = B B^n mod M, both by
  // the silent division, in scratch past the first two entries.
  {
    limb* num = tp + 2 * n;
    limb* dtp = num + n + bn;
    nxn_zero(num, n);
    num[n] = 1;
    nxn_sec_div_r(num, n + 1, mp, n, dtp);
    nxn_copyi(table, num, n);
    nxn_zero(num, n);
    nxn_copyi(num + n, bp, bn);
    nxn_sec_div_r(num, n + bn, mp, n, dtp);
    nxn_copyi(table + n, num, n);
  }
  for (nx_size_t j = 1; j < entries / 2; ++j) {
    mo.sqr(table + 2 * j * n, table + j * n, work);
    mo.mul(table + (2 * j + 1) * n, table + 2 * j * n, table + n, work);
  }

  ORVEK_CHECK_LINE("sec_powm", 298, enb >= nx_bits_t(w), "enb >= windowsize");
  nxn_sec_tabselect(rp, table, n, entries, exponent_bits(ep, enb, w));
  limb* entry = work + 2 * n;
  nx_bits_t e = enb - nx_bits_t(w);
  while (e > 0) {
    int k = int(std::min<nx_bits_t>(e, nx_bits_t(w)));
    limb bits = exponent_bits(ep, e, k);
    for (int j = 0; j < k; ++j) mo.sqr(rp, rp, work);
    nxn_sec_tabselect(entry, table, n, entries, bits);
    mo.mul(rp, rp, entry, work);
    e -= nx_bits_t(k);
  }

  // Leave Montgomery form, then subtract M once more unless that borrows.
  nxn_copyi(work, rp, n);
  nxn_zero(work + n, n);
  mo.reduce(rp, work);
  limb bw = nxn_sub_n(work, rp, mp, n);
  nxn_cnd_sub_n(1 - bw, rp, rp, mp, n);
}

nx_size_t nxn_sec_powm_itch(nx_size_t bn, nx_bits_t enb, nx_size_t n) {
  int w = win_size(enb);
  return std::max(2 * bn + 6 * n + 2, (n << w) + 4 * n);
}
