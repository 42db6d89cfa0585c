// Modular powers B^E mod M for odd M by Montgomery multiplication with a
// sliding window.
//
// Montgomery form. For x < M let x~ = x B^n mod M. The Montgomery product
// x~ y~ B^-n mod M is (xy)~, and one reduction (redc) of the 2n-limb
// product computes it without dividing: it adds the multiple of M that
// clears the low n limbs and keeps the upper half. The base enters the form
// by one true division (redcify), the result leaves it by one reduction of
// the number itself (x~ B^-n = x).
//
// Range. The one- and two-limb reductions return rp + c B^n with c the
// carry; for operands below B^n the true value is below B^n + M, so one
// subtraction of M on a carry keeps every intermediate below B^n (not
// necessarily below M). The n-limb reduction returns values below M for
// operands below M, which every operand is there. Either way the values
// are congruent to the right ones, and the final comparison with M makes
// the result exact.
//
// Sliding window of w bits. Only odd powers B^1, B^3, ..., B^(2^w - 1) are
// tabulated (2^(w-1) entries): a window is taken to end at a set bit (its
// trailing zeros are given back to the bits still to do), so its value is
// odd; a zero bit between windows costs one squaring. The window size grows
// with the exponent's length, from the bounds below: each bound is where the
// table's cost, 2^(w-1) products, pays for the products it saves.
#include "numtheory/powm.hpp"

#include <iterator>

using namespace orvek;

namespace {

inline int win_size(nx_bits_t ebi) { return window_size(powm_window_bounds, ebi); }

// {rp, n} = U B^n mod M for U = {up, un}, un >= 1, by dividing U B^n by M.
// M = {mp, n} normalised; rp overlaps nothing.
void redcify(limb* rp, const limb* up, nx_size_t un, const limb* mp, nx_size_t n) {
  Scratch tmp;
  limb* t = ORVEK_TMP_LIMBS(tmp, un + n);
  limb* q = ORVEK_TMP_LIMBS(tmp, un + 1);
  nxn_zero(t, n);
  nxn_copyi(t + n, up, un);
  nxn_tdiv_qr(q, rp, 0, t, un + n, mp, n);
}

// Montgomery arithmetic modulo an odd n-limb M, n >= 2, with the reduction
// the size calls for. Products go to the 2n-limb tp; results may be any of
// the operands.
class Mont {
 public:
  // scratch: room for nxn_binvert_itch(n) limbs, used only here.
  Mont(const limb* mp, nx_size_t n, limb* ip, limb* scratch) : mp_(mp), n_(n), ip_(ip) {
    schoolbook_ = n < toom22_mul_cutoff();
    if (n <= powm_redc_1_max) {
      minv_ = 0 - binvert_limb(mp[0]);
    } else if (n <= powm_redc_2_max) {
      neg_binvert_2(minv2_, mp[0], mp[1]);
    } else {
      nxn_binvert(ip_, mp, n, scratch);
    }
  }

  // {rp, n} from the 2n-limb {up, 2n}, which is destroyed.
  void reduce(limb* rp, limb* up) const {
    nx_size_t n = n_;
    if (n <= powm_redc_1_max) {
      if (nxn_redc_1(rp, up, mp_, n, minv_)) nxn_sub_n(rp, rp, mp_, n);
    } else if (n <= powm_redc_2_max) {
      if (nxn_redc_2(rp, up, mp_, n, minv2_)) nxn_sub_n(rp, rp, mp_, n);
    } else {
      nxn_redc_n(rp, up, mp_, n, ip_);
    }
  }
  void mul(limb* rp, const limb* ap, const limb* bp, limb* tp) const {
    if (schoolbook_)
      nxn_mul_basecase(tp, ap, n_, bp, n_);
    else
      nxn_mul_n(tp, ap, bp, n_);
    reduce(rp, tp);
  }
  void sqr(limb* rp, const limb* ap, limb* tp) const {
    if (schoolbook_)
      nxn_sqr_basecase(tp, ap, n_);
    else
      nxn_sqr(tp, ap, n_);
    reduce(rp, tp);
  }
  // rp = x B^-n (mod M) for x = {ap, n}, then fully reduced.
  void leave(limb* rp, const limb* ap, limb* tp) const {
    nxn_copyi(tp, ap, n_);
    nxn_zero(tp + n_, n_);
    reduce(rp, tp);
    if (nxn_cmp(rp, mp_, n_) >= 0) nxn_sub_n(rp, rp, mp_, n_);
  }

 private:
  const limb* mp_;
  nx_size_t n_;
  limb* ip_;
  bool schoolbook_;
  limb minv_ = 0;
  limb minv2_[2] = {0, 0};
};

// Montgomery arithmetic modulo a one-limb odd m, in registers.
class Mont1 {
 public:
  explicit Mont1(limb m) : m_(m), minv_(0 - binvert_limb(m)) {}
  // (a b + q m) / B with q m == -a b (mod B): below B + m for a, b < B,
  // brought below B by one subtraction on the carry.
  limb mul(limb a, limb b) const {
    limb hi, lo, qh, ql;
    umul(hi, lo, a, b);
    umul(qh, ql, lo * minv_, m_);
    dlimb s = dlimb(hi) + qh + (lo != 0);
    limb r = limb(s);
    return (s >> 64) ? r - m_ : r;
  }
  limb leave(limb a) const {
    limb r = mul(a, 1);
    return r >= m_ ? r - m_ : r;
  }

 private:
  limb m_, minv_;
};

void powm_1(limb* rp, const limb* bp, nx_size_t bn, const limb* ep, nx_bits_t ebi, int w,
            limb m) {
  Mont1 mo(m);
  limb pp[1 << (powm_window_max - 1)];
  static_assert(std::size(powm_window_bounds) + 1 == powm_window_max);
  redcify(pp, bp, bn, &m, 1);
  limb b2 = mo.mul(pp[0], pp[0]);
  for (int i = 1; i < (1 << (w - 1)); ++i) pp[i] = mo.mul(pp[i - 1], b2);
  limb r = 0;
  sliding_window(
      ep, ebi, w, [&] { r = mo.mul(r, r); }, [&](limb x) { r = mo.mul(r, x); },
      [&](limb i) { return pp[i]; }, [&](limb x) { r = x; });
  rp[0] = mo.leave(r);
}

}  // namespace

void nxn_powm(nx_ptr rp, nx_srcptr bp, nx_size_t bn, nx_srcptr ep, nx_size_t en, nx_srcptr mp,
              nx_size_t n, nx_ptr tp) {
  nx_bits_t ebi = exponent_length(ep, en);
  int w = win_size(ebi);
  if (n == 1) {
    powm_1(rp, bp, bn, ep, ebi, w, mp[0]);
    return;
  }
  Scratch tmp;
  limb* ip = n > powm_redc_2_max ? ORVEK_TMP_LIMBS(tmp, n) : nullptr;
  Mont mo(mp, n, ip, tp);

  // Odd powers pp[i] = (B^(2i+1))~, from B~ and (B^2)~ (held in rp).
  nx_size_t entries = nx_size_t(1) << (w - 1);
  limb* pp = ORVEK_TMP_LIMBS(tmp, entries * n);
  redcify(pp, bp, bn, mp, n);
  if (entries > 1) {
    mo.sqr(rp, pp, tp);
    for (nx_size_t i = 1; i < entries; ++i) mo.mul(pp + i * n, pp + (i - 1) * n, rp, tp);
  }

  sliding_window(
      ep, ebi, w, [&] { mo.sqr(rp, rp, tp); }, [&](const limb* x) { mo.mul(rp, rp, x, tp); },
      [&](limb i) { return static_cast<const limb*>(pp + i * n); },
      [&](const limb* x) { nxn_copyi(rp, x, n); });
  mo.leave(rp, rp, tp);
}
