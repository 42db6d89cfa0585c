// Integer square and k-th roots and the perfect-square and perfect-power
// tests: signs, sizes and storage around the natural-number roots.
#include "integer/integer.hpp"

using namespace orvek;

namespace {

// The limbs of u: its own, or their copy in t when t is given (an output
// record is u itself).
const limb* operand(limb* t, nxz_srcptr u, nx_size_t n) {
  if (t == nullptr) return z_limbs(u);
  nxn_copyi(t, z_limbs(u), n);
  return t;
}

}  // namespace

void nxz_sqrt(nxz_ptr r, nxz_srcptr u) {
  nx_size_t un = z_size(u);
  if (un < 0) onx_sqrt_of_negative();
  if (un == 0) {
    z_set_size(r, 0);
    return;
  }
  nx_size_t rn = (un + 1) / 2;
  Scratch tmp;
  const limb* up = operand(r == u ? ORVEK_TMP_LIMBS(tmp, un) : nullptr, u, un);
  limb* rp = z_realloc_if_needed(r, rn);
  nxn_sqrtrem(rp, nullptr, up, un);
  z_set_size(r, rn);
}

void nxz_sqrtrem(nxz_ptr r, nxz_ptr rem, nxz_srcptr u) {
  nx_size_t un = z_size(u);
  if (un < 0) onx_sqrt_of_negative();
  if (un == 0) {
    z_set_size(r, 0);
    z_set_size(rem, 0);
    return;
  }
  nx_size_t rn = (un + 1) / 2;
  Scratch tmp;
  const limb* up = operand(r == u || rem == u ? ORVEK_TMP_LIMBS(tmp, un) : nullptr, u, un);
  limb* remp = z_realloc_if_needed(rem, un);
  limb* rp = z_realloc_if_needed(r, rn);
  nx_size_t remn = nxn_sqrtrem(rp, remp, up, un);
  z_set_size(r, rn);
  z_set_size(rem, remn);
}

namespace {

// The root of u (nonzero, k >= 2 checked by the callers) into r and, when
// rem is given, the remainder; returns whether the root is exact.
bool root_into(nxz_ptr r, nxz_ptr rem, nxz_srcptr u, unsigned long k) {
  nx_size_t us = z_size(u);
  bool neg = us < 0;
  nx_size_t un = neg ? -us : us;
  nx_size_t rn = k > limb(un) * 64 ? 1 : (un + nx_size_t(k) - 1) / nx_size_t(k);
  Scratch tmp;
  const limb* up = operand(r == u || rem == u ? ORVEK_TMP_LIMBS(tmp, un) : nullptr, u, un);
  limb* remp = rem ? z_realloc_if_needed(rem, un) : nullptr;
  limb* rp = z_realloc_if_needed(r, rn);
  nx_size_t remn = nxn_rootrem(rp, remp, up, un, k);
  z_finish(r, rn, neg);
  if (rem) z_set_size(rem, neg ? -remn : remn);
  return remn == 0;
}

}  // namespace

int nxz_root(nxz_ptr r, nxz_srcptr u, unsigned long k) {
  if (k == 0) onx_divide_by_zero();
  if (z_size(u) < 0 && k % 2 == 0) onx_sqrt_of_negative();
  if (z_size(u) == 0) {
    z_set_size(r, 0);
    return 1;
  }
  if (k == 1) {
    nxz_set(r, u);
    return 1;
  }
  return root_into(r, nullptr, u, k);
}

void nxz_rootrem(nxz_ptr r, nxz_ptr rem, nxz_srcptr u, unsigned long k) {
  if (k == 0) onx_divide_by_zero();
  if (z_size(u) < 0 && k % 2 == 0) onx_sqrt_of_negative();
  if (z_size(u) == 0 || k == 1) {
    nxz_set(r, u);
    z_set_size(rem, 0);
    return;
  }
  root_into(r, rem, u, k);
}

int nxz_perfect_square_p(nxz_srcptr u) {
  nx_size_t n = z_size(u);
  if (n < 0) return 0;
  if (n == 0) return 1;
  return nxn_perfect_square_p(z_limbs(u), n);
}

int nxz_perfect_power_p(nxz_srcptr u) { return nxn_perfect_power_p(z_limbs(u), z_size(u)); }
