// Portable bodies of the dispatched linear kernels: sums and differences
// with carries, with a shifted operand and under a condition mask; shifts,
// copies and complement; and the binary GCD of two odd limbs.
//
// Each body has exactly the signature of its dispatch-table slot (the carry-in
// forms add one trailing carry limb), so kernels/classes.cpp can instantiate
// it once per processor family. All are single passes; the arithmetic uses
// the double limb for carries and leaves instruction selection to the
// compiler.
//
// Overlaps: an output may be in place with any input (equal pointers). The
// shifts and copies also accept the overlaps their direction of work allows:
// lshift, lshiftc and copyd work downward (rp at or above up), rshift and
// copyi upward (rp at or below up).
#pragma once

#include "frame/frame.hpp"

namespace orvek::portable {

// ---------------------------------------------------------------------------
// Sums and differences.

// {rp, n} + c B^n = {up, n} + {vp, n} + cin, n >= 1; returns c (at most 2,
// and 0 or 1 when cin is).
inline nx_limb_t add_nc(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n, nx_limb_t cin) {
  limb c = cin;
  for (nx_size_t i = 0; i < n; ++i) {
    dlimb t = dlimb(up[i]) + vp[i] + c;
    rp[i] = limb(t);
    c = limb(t >> 64);
  }
  return c;
}
inline nx_limb_t add_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  return add_nc(rp, up, vp, n, 0);
}

// {rp, n} - c B^n = {up, n} - {vp, n} - cin, n >= 1; returns the borrow c.
inline nx_limb_t sub_nc(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n, nx_limb_t cin) {
  limb c = cin;
  for (nx_size_t i = 0; i < n; ++i) {
    dlimb t = dlimb(up[i]) - vp[i] - c;
    rp[i] = limb(t);
    c = limb(0) - limb(t >> 64);  // the high half is minus the borrow
  }
  return c;
}
inline nx_limb_t sub_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  return sub_nc(rp, up, vp, n, 0);
}

// {rp, n} + c B^n = {up, n} + 2^s {vp, n}, n >= 1, s in 1..63; returns c,
// the bits shifted out of vp plus the carry (0 to 2^s).
inline nx_limb_t addlsh_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n, unsigned s) {
  limb prev = 0, c = 0;
  for (nx_size_t i = 0; i < n; ++i) {
    limb v = vp[i];
    dlimb t = dlimb(up[i]) + ((v << s) | (prev >> (64 - s))) + c;
    prev = v;
    rp[i] = limb(t);
    c = limb(t >> 64);
  }
  return (prev >> (64 - s)) + c;
}

// {rp, n} - c B^n = {up, n} - 2^s {vp, n}, n >= 1, s in 1..63; returns c,
// the bits shifted out of vp plus the borrow (0 to 2^s).
inline nx_limb_t sublsh_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n, unsigned s) {
  limb prev = 0, c = 0;
  for (nx_size_t i = 0; i < n; ++i) {
    limb v = vp[i];
    dlimb t = dlimb(up[i]) - ((v << s) | (prev >> (64 - s))) - c;
    prev = v;
    rp[i] = limb(t);
    c = limb(0) - limb(t >> 64);
  }
  return (prev >> (64 - s)) + c;
}

inline nx_limb_t addlsh1_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  return addlsh_n(rp, up, vp, n, 1);
}
inline nx_limb_t addlsh2_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  return addlsh_n(rp, up, vp, n, 2);
}
inline nx_limb_t sublsh1_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  return sublsh_n(rp, up, vp, n, 1);
}

// {up, n} +- ({vp, n} AND mask), mask all ones when cnd != 0 and zero
// otherwise. The loop is the same whatever cnd is: no branch depends on it.
inline nx_limb_t cnd_add_n(nx_limb_t cnd, nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  const limb mask = limb(0) - limb(cnd != 0);
  limb c = 0;
  for (nx_size_t i = 0; i < n; ++i) {
    dlimb t = dlimb(up[i]) + (vp[i] & mask) + c;
    rp[i] = limb(t);
    c = limb(t >> 64);
  }
  return c;
}
inline nx_limb_t cnd_sub_n(nx_limb_t cnd, nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  const limb mask = limb(0) - limb(cnd != 0);
  limb c = 0;
  for (nx_size_t i = 0; i < n; ++i) {
    dlimb t = dlimb(up[i]) - (vp[i] & mask) - c;
    rp[i] = limb(t);
    c = limb(0) - limb(t >> 64);
  }
  return c;
}

// ---------------------------------------------------------------------------
// Shifts, cnt in 1..63, n >= 1.

// {rp, n} = {up, n} 2^cnt mod B^n, stored complemented when Complement;
// returns the bits shifted out (not complemented) in the low bits. Works from
// the top limb down: each limb of up is read before any store can reach it
// when rp >= up.
template <bool Complement>
inline nx_limb_t lshift_body(nx_ptr rp, nx_srcptr up, nx_size_t n, unsigned cnt) {
  const unsigned tnc = 64 - cnt;
  limb high = up[n - 1];
  const limb out = high >> tnc;
  for (nx_size_t i = n - 1; i > 0; --i) {
    limb low = up[i - 1];
    limb r = (high << cnt) | (low >> tnc);
    rp[i] = Complement ? ~r : r;
    high = low;
  }
  rp[0] = Complement ? ~(high << cnt) : high << cnt;
  return out;
}
inline nx_limb_t lshift(nx_ptr rp, nx_srcptr up, nx_size_t n, unsigned int cnt) {
  return lshift_body<false>(rp, up, n, cnt);
}
inline nx_limb_t lshiftc(nx_ptr rp, nx_srcptr up, nx_size_t n, unsigned int cnt) {
  return lshift_body<true>(rp, up, n, cnt);
}

// {rp, n} = {up, n} >> cnt; returns the bits shifted out in the high bits.
// Works from the bottom limb up (rp <= up).
inline nx_limb_t rshift(nx_ptr rp, nx_srcptr up, nx_size_t n, unsigned int cnt) {
  const unsigned tnc = 64 - cnt;
  limb low = up[0];
  const limb out = low << tnc;
  for (nx_size_t i = 0; i < n - 1; ++i) {
    limb high = up[i + 1];
    rp[i] = (low >> cnt) | (high << tnc);
    low = high;
  }
  rp[n - 1] = low >> cnt;
  return out;
}

// ---------------------------------------------------------------------------
// Copies and complement.

// n >= 1.
inline void com(nx_ptr rp, nx_srcptr up, nx_size_t n) {
  for (nx_size_t i = 0; i < n; ++i) rp[i] = ~up[i];
}
// n >= 0, increasing addresses (rp <= up when they overlap).
inline void copyi(nx_ptr rp, nx_srcptr up, nx_size_t n) {
  for (nx_size_t i = 0; i < n; ++i) rp[i] = up[i];
}
// n >= 0, decreasing addresses (rp >= up when they overlap).
inline void copyd(nx_ptr rp, nx_srcptr up, nx_size_t n) {
  for (nx_size_t i = n - 1; i >= 0; --i) rp[i] = up[i];
}

// ---------------------------------------------------------------------------
// GCD of two odd nonzero limbs: while they differ, the larger is replaced by
// the difference with its trailing zero bits removed (the difference of two
// odd numbers is even and nonzero, and halving keeps the odd GCD).
inline nx_limb_t gcd_11(nx_limb_t u, nx_limb_t v) {
  while (u != v) {
    if (u > v) {
      u -= v;
      u >>= ctz(u);
    } else {
      v -= u;
      v >>= ctz(v);
    }
  }
  return u;
}

}  // namespace orvek::portable
