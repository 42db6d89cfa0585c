// Single-bit access, scans and population counts of integers as infinite
// two's complement strings.
//
// For x < 0 with L the index of the lowest nonzero limb of |x|, limb j of
// the string is 0 below L, -|x|[L] at L, NOT |x|[j] above L, and all ones
// beyond the magnitude. Bit operations on negative numbers therefore act on
// the magnitude with a borrow or carry near limb L and plainly above it.
#include "integer/integer.hpp"

#include <utility>

using namespace orvek;

namespace {

constexpr nx_bits_t none = ~nx_bits_t(0);

// Index of the lowest nonzero limb of {p, n}; p holds a nonzero value.
inline nx_size_t lowest_nonzero(const limb* p) {
  nx_size_t j = 0;
  while (p[j] == 0) ++j;
  return j;
}

// Limb j (< n) of the two's complement string of a negative number whose
// lowest nonzero magnitude limb is `low`.
inline limb negative_limb(const limb* p, nx_size_t j, nx_size_t low) {
  return j < low ? 0 : j == low ? limb(0) - p[j] : ~p[j];
}

// Adds mask B^i to the n-limb magnitude of x, i >= n: the limbs between
// become zero and the size is i + 1, negative when `neg`.
void extend_to_bit(nxz_ptr x, nx_size_t n, nx_bits_t i, limb mask, bool neg) {
  if (i >= nx_bits_t(z_max_limbs)) z_overflow();
  const nx_size_t k = nx_size_t(i);
  limb* p = z_realloc_if_needed(x, k + 1);
  nxn_zero(p + n, k - n);
  p[k] = mask;
  z_set_size(x, neg ? -(k + 1) : k + 1);
}

// First bit equal to `One` at or above `start`.
template <bool One>
nx_bits_t scan(nxz_srcptr x, nx_bits_t start) {
  nx_size_t xs = z_size(x);
  nx_size_t n = xs < 0 ? -xs : xs;
  const bool neg = xs < 0;
  const bool in_tail = neg == One;  // bits above the magnitude are all `neg`
  nx_bits_t i = start / 64;
  if (i >= nx_bits_t(n)) return in_tail ? start : none;
  const limb* p = x->_nx_d;
  nx_size_t low = neg ? lowest_nonzero(p) : 0;
  auto word = [&](nx_size_t j) {
    limb t = neg ? negative_limb(p, j, low) : p[j];
    return One ? t : ~t;
  };
  nx_size_t j = nx_size_t(i);
  limb w = word(j) & (limb_max << (start % 64));
  while (w == 0) {
    if (++j == n) return in_tail ? nx_bits_t(64) * nx_bits_t(n) : none;
    w = word(j);
  }
  return nx_bits_t(j) * 64 + nx_bits_t(ctz(w));
}

}  // namespace

int nxz_tstbit(nxz_srcptr x, nx_bits_t bit) {
  nx_size_t xs = z_size(x);
  nx_size_t n = xs < 0 ? -xs : xs;
  nx_bits_t i = bit / 64;
  if (i >= nx_bits_t(n)) return xs < 0;
  const limb* p = x->_nx_d;
  limb l = p[i];
  if (xs < 0) l = negative_limb(p, nx_size_t(i), lowest_nonzero(p));
  return int((l >> (bit % 64)) & 1);
}

// x |= 2^bit.
void nxz_setbit(nxz_ptr x, nx_bits_t bit) {
  nx_size_t xs = z_size(x);
  nx_size_t n = xs < 0 ? -xs : xs;
  nx_bits_t i = bit / 64;
  limb mask = limb(1) << (bit % 64);
  if (xs >= 0) {
    if (i < nx_bits_t(n)) {
      x->_nx_d[i] |= mask;
    } else {
      extend_to_bit(x, n, i, mask, false);
    }
    return;
  }
  if (i >= nx_bits_t(n)) return;  // already one
  limb* p = x->_nx_d;
  nx_size_t j = nx_size_t(i), low = lowest_nonzero(p);
  if (j > low)
    p[j] &= ~mask;
  else if (j < low)
    nxn_sub_1(p + j, p + j, n - j, mask);
  else
    p[j] = (~mask & (p[j] - 1)) + 1;
  z_finish(x, n, true);
}

// x &= ~2^bit.
void nxz_clrbit(nxz_ptr x, nx_bits_t bit) {
  nx_size_t xs = z_size(x);
  nx_size_t n = xs < 0 ? -xs : xs;
  nx_bits_t i = bit / 64;
  limb mask = limb(1) << (bit % 64);
  if (xs >= 0) {
    if (i < nx_bits_t(n)) {
      x->_nx_d[i] &= ~mask;
      z_finish(x, n, false);
    }
    return;
  }
  if (i >= nx_bits_t(n)) {  // clearing a bit of the ones above: |x| + 2^bit
    extend_to_bit(x, n, i, mask, true);
    return;
  }
  limb* p = x->_nx_d;
  nx_size_t j = nx_size_t(i), low = lowest_nonzero(p);
  if (j > low) {
    p[j] |= mask;
  } else if (j == low) {
    p[j] = (mask | (p[j] - 1)) + 1;
    if (p[j] == 0) {  // carry out of the lowest nonzero limb
      limb c = j + 1 < n ? nxn_add_1(p + j + 1, p + j + 1, n - j - 1, 1) : 1;
      if (c != 0) {
        p = z_realloc_if_needed(x, n + 1);
        p[n] = 1;
        z_set_size(x, -(n + 1));
      }
    }
  }
}

// x ^= 2^bit.
void nxz_combit(nxz_ptr x, nx_bits_t bit) {
  if (nxz_tstbit(x, bit))
    nxz_clrbit(x, bit);
  else
    nxz_setbit(x, bit);
}

nx_bits_t nxz_scan0(nxz_srcptr x, nx_bits_t start) { return scan<false>(x, start); }
nx_bits_t nxz_scan1(nxz_srcptr x, nx_bits_t start) { return scan<true>(x, start); }

nx_bits_t nxz_popcount(nxz_srcptr x) {
  nx_size_t xs = z_size(x);
  if (xs < 0) return none;
  return xs == 0 ? 0 : nxn_popcount(x->_nx_d, xs);
}

// Number of differing bits; infinite (none) when the signs differ. Two
// negative operands compare |x| - 1 with |y| - 1, decremented on the fly.
nx_bits_t nxz_hamdist(nxz_srcptr x, nxz_srcptr y) {
  nx_size_t xs = z_size(x), ys = z_size(y);
  if ((xs < 0) != (ys < 0)) return none;
  nx_size_t xn = xs < 0 ? -xs : xs, yn = ys < 0 ? -ys : ys;
  const limb* xp = x->_nx_d;
  const limb* yp = y->_nx_d;
  nx_bits_t count = 0;
  nx_size_t k = 0;  // limbs below k are counted
  if (xs < 0) {
    // Below the first nonzero limb of either, both decrements are all ones.
    nx_size_t xl = lowest_nonzero(xp), yl = lowest_nonzero(yp);
    if (xl > yl) {
      std::swap(xp, yp);
      std::swap(xn, yn);
      std::swap(xl, yl);
    }
    // |x| - 1 is x[xl] - 1 at xl and x above; |y| - 1 is all ones from xl
    // up to yl, y[yl] - 1 at yl and y above.
    auto mx = [&](nx_size_t j) { return j >= xn ? limb(0) : j == xl ? xp[j] - 1 : xp[j]; };
    for (k = xl; k < yl; ++k) count += nx_bits_t(popcount(~mx(k)));
    count += nx_bits_t(popcount(mx(yl) ^ (yp[yl] - 1)));
    k = yl + 1;
  }
  if (xn < yn) {
    std::swap(xp, yp);
    std::swap(xn, yn);
  }
  if (yn > k) count += nxn_hamdist(xp + k, yp + k, yn - k);
  nx_size_t rest = yn > k ? yn : k;
  if (xn > rest) count += nxn_popcount(xp + rest, xn - rest);
  return count;
}
