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
