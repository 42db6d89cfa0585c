// Random floats: uniform in [0, 1) from a caller's state, and run patterns
// with a random exponent from the process-wide state.
#include "float/float.hpp"
#include "random/random.hpp"

using namespace orvek;

// k = ceil(bits / 64) limbs of random bits placed at the top of the
// fraction (a bit count beyond the p + 1 limbs, or zero, draws all of them);
// leading zero limbs lower the exponent from 0.
void nxf_urandomb(nxf_ptr r, onx_randstate_ptr state, nx_bits_t bits) {
  nx_size_t keep = f_prec(r) + 1;
  nx_size_t k = nx_size_t((bits + 63) / 64);
  if (bits == 0 || k > keep) k = keep, bits = nx_bits_t(64 * keep);
  limb* rp = r->_nx_d;
  rand_get(state, rp, bits);
  if (bits % 64 != 0) nxn_lshift(rp, rp, k, unsigned(64 - bits % 64));
  nx_expo_t e = 0;
  while (k > 0 && rp[k - 1] == 0) --k, --e;
  if (k == 0) return f_set_zero(r);
  f_store(r, k, e, false);
}

// min(|max_size|, p + 1) limbs of long runs of ones and zeros, an exponent
// uniform-ish in [-|max_exp|, |max_exp|] from one 64-bit draw of onx_rands,
// and the sign of max_size.
void nxf_random2(nxf_ptr r, nx_size_t max_size, nx_expo_t max_exp) {
  if (max_size == 0) return f_set_zero(r);
  limb n = max_size < 0 ? limb(0) - limb(max_size) : limb(max_size);
  limb keep = limb(f_prec(r) + 1);
  if (n > keep) n = keep;
  nxn_random2(r->_nx_d, nx_size_t(n));
  limb x;
  rand_get(global_rands(), &x, 64);
  limb m = max_exp < 0 ? limb(0) - limb(max_exp) : limb(max_exp);
  limb span = 2 * m + 1;  // wraps to 0 only for |max_exp| >= 2^63
  nx_expo_t e = span != 0 ? nx_expo_t(x % span) - nx_expo_t(m) : nx_expo_t(x);
  f_store(r, nx_size_t(n), e, max_size < 0);
}
