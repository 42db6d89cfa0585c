// The linear limb-vector functions that exist once (the dispatched ones are
// reached through the table): sums and differences of unequal sizes and with
// one limb, negation, the masked swap, the combined sum and difference, the
// shifted and halving forms, the error-accumulating sums, bitwise logic,
// comparisons, bit scans, population counts and the hexadecimal dump.
//
// Unless a contract says otherwise, n >= 1 and an output may be in place
// with any input (equal pointers), no other overlap.
#include "kernels/kernels.hpp"
#include "kernels/portable/linear.hpp"

#include <cstdio>

#include <x86intrin.h>

using namespace orvek;

namespace {

// One limb of a sum (Sub false) or difference (Sub true) with the carry or
// borrow c in and out: the compiler keeps c in the carry flag across the
// limbs of a loop, where a double-limb sum would go through a register.
template <bool Sub>
inline limb aors_limb(limb a, limb b, unsigned char& c) {
  unsigned long long r;
  c = Sub ? _subborrow_u64(c, a, b, &r) : _addcarry_u64(c, a, b, &r);
  return r;
}

// Continues a sum at position i after a carry into it: rp[i] = ap[i] + 1
// while ap[i] was all ones. Returns the carry out of position n - 1, or 0
// after copying the untouched rest of ap (unless in place).
limb carry_walk(limb* rp, const limb* ap, nx_size_t i, nx_size_t n, limb c) {
  for (; c != 0; ++i) {
    if (i >= n) return 1;
    limb a = ap[i];
    rp[i] = a + 1;
    c = (a == limb_max);
  }
  if (rp != ap)
    for (; i < n; ++i) rp[i] = ap[i];
  return 0;
}

// The same for a borrow: rp[i] = ap[i] - 1 while ap[i] was zero.
limb borrow_walk(limb* rp, const limb* ap, nx_size_t i, nx_size_t n, limb b) {
  for (; b != 0; ++i) {
    if (i >= n) return 1;
    limb a = ap[i];
    rp[i] = a - 1;
    b = (a == 0);
  }
  if (rp != ap)
    for (; i < n; ++i) rp[i] = ap[i];
  return 0;
}

// {rp, n} + c B^n = 2^s {vp, n} - {up, n}; c signed, -1 to 2^s - 1.
long rsblsh(limb* rp, const limb* up, const limb* vp, nx_size_t n, unsigned s) {
  limb prev = 0;
  unsigned char b = 0;
  for (nx_size_t i = 0; i < n; ++i) {
    limb v = vp[i];
    rp[i] = aors_limb<true>((v << s) | (prev >> (64 - s)), up[i], b);
    prev = v;
  }
  return long(prev >> (64 - s)) - long(b);
}

// {rp, n} + c B^n = {up, n} + 2^s {vp, n}, s in 1..63; c is 0 to 2^s.
limb addlsh(limb* rp, const limb* up, const limb* vp, nx_size_t n, unsigned s) {
  limb prev = 0;
  unsigned char c = 0;
  for (nx_size_t i = 0; i < n; ++i) {
    limb v = vp[i];
    rp[i] = aors_limb<false>(up[i], (v << s) | (prev >> (64 - s)), c);
    prev = v;
  }
  return (prev >> (64 - s)) + c;
}

// The error-accumulating sum (Sub false) or difference (Sub true) with K
// error vectors: every carry (borrow) out of position i adds y[n - 1 - i] of
// each y into its two-limb sum {ep + 2k, 2}.
template <bool Sub, int K>
limb aors_err(limb* rp, const limb* up, const limb* vp, limb* ep, const limb* const (&y)[K],
              nx_size_t n, limb cy) {
  limb c = cy & 1;
  limb el[K] = {}, eh[K] = {};
  for (nx_size_t i = 0; i < n; ++i) {
    dlimb t = Sub ? dlimb(up[i]) - vp[i] - c : dlimb(up[i]) + vp[i] + c;
    rp[i] = limb(t);
    c = Sub ? limb(0) - limb(t >> 64) : limb(t >> 64);
    const limb mask = limb(0) - c;
    for (int k = 0; k < K; ++k) {
      limb add = y[k][n - 1 - i] & mask;
      el[k] += add;
      eh[k] += el[k] < add;
    }
  }
  for (int k = 0; k < K; ++k) {
    ep[2 * k] = el[k];
    ep[2 * k + 1] = eh[k];
  }
  return c;
}

// The halving sum (Sub false) or difference (Sub true) with carry-in: each
// stored limb takes its low 63 bits from the upper bits of a sum limb and its
// top bit from the next one (for the top limb, the carry or borrow out).
template <bool Sub>
limb rsh1_aors(limb* rp, const limb* up, const limb* vp, nx_size_t n, limb cin) {
  unsigned char c = cin != 0;
  limb low = aors_limb<Sub>(up[0], vp[0], c);
  const limb bit = low & 1;
  for (nx_size_t i = 1; i < n; ++i) {
    limb s = aors_limb<Sub>(up[i], vp[i], c);
    rp[i - 1] = (low >> 1) | (s << 63);
    low = s;
  }
  rp[n - 1] = (low >> 1) | (limb(c) << 63);
  return bit;
}

// Population count steps: 2-bit, then 4-bit field sums; the byte sums and
// their total follow in popcount_bytes.
inline limb popcount_nibbles(limb x) {
  x -= (x >> 1) & 0x5555555555555555;
  return (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
}
inline limb popcount_bytes(limb x) {
  return (((x & 0x0F0F0F0F0F0F0F0F) + ((x >> 4) & 0x0F0F0F0F0F0F0F0F)) * 0x0101010101010101) >> 56;
}

// Sum of the bit counts of f(i) for i < n: an odd limb at the bottom alone,
// then two limbs combined before the byte step (a 4-bit field holds at most
// 8 then, and a byte at most 16).
template <class Limb>
nx_bits_t popcount_of(nx_size_t n, Limb f) {
  nx_bits_t count = 0;
  nx_size_t i = 0;
  if (n & 1) count += popcount_bytes(popcount_nibbles(f(i++)));
  for (; i < n; i += 2) count += popcount_bytes(popcount_nibbles(f(i)) + popcount_nibbles(f(i + 1)));
  return count;
}

template <class Op>
void logic(limb* rp, const limb* up, const limb* vp, nx_size_t n, Op op) {
  for (nx_size_t i = 0; i < n; ++i) rp[i] = op(up[i], vp[i]);
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Sums and differences.

nx_limb_t nxn_add(nx_ptr rp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn) {
  limb c = bn > 0 ? nxn_add_n(rp, ap, bp, bn) : 0;
  return carry_walk(rp, ap, bn, an, c);
}

nx_limb_t nxn_sub(nx_ptr rp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn) {
  limb b = bn > 0 ? nxn_sub_n(rp, ap, bp, bn) : 0;
  return borrow_walk(rp, ap, bn, an, b);
}

nx_limb_t nxn_add_1(nx_ptr rp, nx_srcptr ap, nx_size_t n, nx_limb_t b) {
  limb a = ap[0];
  rp[0] = a + b;
  return carry_walk(rp, ap, 1, n, rp[0] < b);
}

nx_limb_t nxn_sub_1(nx_ptr rp, nx_srcptr ap, nx_size_t n, nx_limb_t b) {
  limb a = ap[0];
  rp[0] = a - b;
  return borrow_walk(rp, ap, 1, n, a < b);
}

// Zeros stay zero up to the lowest nonzero limb, which is negated; every
// limb above it is complemented.
nx_limb_t nxn_neg(nx_ptr rp, nx_srcptr up, nx_size_t n) {
  nx_size_t i = 0;
  for (; up[i] == 0; ++i) {
    rp[i] = 0;
    if (i == n - 1) return 0;
  }
  rp[i] = limb(0) - up[i];
  ++i;
  if (i < n) nxn_com(rp + i, up + i, n - i);
  return 1;
}

void nxn_cnd_swap(nx_limb_t cnd, nx_ptr ap, nx_ptr bp, nx_size_t n) {
  const limb mask = limb(0) - limb(cnd != 0);
  for (nx_size_t i = 0; i < n; ++i) {
    limb a = ap[i], b = bp[i];
    limb x = (a ^ b) & mask;
    ap[i] = a ^ x;
    bp[i] = b ^ x;
  }
}

// Blocks of at most 170 limbs from the bottom. The carry and borrow of the
// previous block are walked into this block's sum and difference, a walk off
// the block's top joining the carry (borrow) handed on. The order of the two
// results inside a block keeps every input limb readable until both are
// formed: the sum first when r1p is no input; the difference first when r1p
// is one and r2p is not; with both in place, the sum goes to a buffer and is
// copied after the difference is stored.
nx_limb_t nxn_add_n_sub_n(nx_ptr r1p, nx_ptr r2p, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  constexpr nx_size_t block = 170;
  const bool r1_in = r1p == up || r1p == vp;
  const bool r2_in = r2p == up || r2p == vp;
  limb buffer[block];
  limb acy = 0, scy = 0;
  for (nx_size_t off = 0; off < n; off += block) {
    const nx_size_t len = n - off < block ? n - off : block;
    limb* sum = r1_in && r2_in ? buffer : r1p + off;
    auto add = [&] {
      limb c = nxn_add_n(sum, up + off, vp + off, len);
      acy = c + (acy ? nxn_add_1(sum, sum, len, 1) : 0);
    };
    auto sub = [&] {
      limb b = nxn_sub_n(r2p + off, up + off, vp + off, len);
      scy = b + (scy ? nxn_sub_1(r2p + off, r2p + off, len, 1) : 0);
    };
    if (r1_in && r2_in) {
      add();
      sub();
      nxn_copyi(r1p + off, buffer, len);
    } else if (r1_in) {
      sub();
      add();
    } else {
      add();
      sub();
    }
  }
  return 2 * acy + scy;
}

// ---------------------------------------------------------------------------
// Shifted, halving and error-accumulating forms.

nx_limb_t nxn_addlsh_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n, unsigned int s) {
  return addlsh(rp, up, vp, n, s);
}
long nxn_rsblsh1_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  return rsblsh(rp, up, vp, n, 1);
}
long nxn_rsblsh2_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  return rsblsh(rp, up, vp, n, 2);
}
long nxn_rsblsh_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n, unsigned int s) {
  return rsblsh(rp, up, vp, n, s);
}

nx_limb_t nxn_rsh1add_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  return rsh1_aors<false>(rp, up, vp, n, 0);
}
nx_limb_t nxn_rsh1add_nc(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n, nx_limb_t cin) {
  return rsh1_aors<false>(rp, up, vp, n, cin);
}
nx_limb_t nxn_rsh1sub_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  return rsh1_aors<true>(rp, up, vp, n, 0);
}
nx_limb_t nxn_rsh1sub_nc(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n, nx_limb_t cin) {
  return rsh1_aors<true>(rp, up, vp, n, cin);
}

nx_limb_t nxn_add_err1_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_ptr ep, nx_srcptr yp,
                         nx_size_t n, nx_limb_t cy) {
  const limb* const y[1] = {yp};
  return aors_err<false, 1>(rp, up, vp, ep, y, n, cy);
}
nx_limb_t nxn_add_err2_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_ptr ep, nx_srcptr y1p,
                         nx_srcptr y2p, nx_size_t n, nx_limb_t cy) {
  const limb* const y[2] = {y1p, y2p};
  return aors_err<false, 2>(rp, up, vp, ep, y, n, cy);
}
nx_limb_t nxn_add_err3_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_ptr ep, nx_srcptr y1p,
                         nx_srcptr y2p, nx_srcptr y3p, nx_size_t n, nx_limb_t cy) {
  const limb* const y[3] = {y1p, y2p, y3p};
  return aors_err<false, 3>(rp, up, vp, ep, y, n, cy);
}
nx_limb_t nxn_sub_err1_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_ptr ep, nx_srcptr yp,
                         nx_size_t n, nx_limb_t cy) {
  const limb* const y[1] = {yp};
  return aors_err<true, 1>(rp, up, vp, ep, y, n, cy);
}
nx_limb_t nxn_sub_err2_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_ptr ep, nx_srcptr y1p,
                         nx_srcptr y2p, nx_size_t n, nx_limb_t cy) {
  const limb* const y[2] = {y1p, y2p};
  return aors_err<true, 2>(rp, up, vp, ep, y, n, cy);
}
nx_limb_t nxn_sub_err3_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_ptr ep, nx_srcptr y1p,
                         nx_srcptr y2p, nx_srcptr y3p, nx_size_t n, nx_limb_t cy) {
  const limb* const y[3] = {y1p, y2p, y3p};
  return aors_err<true, 3>(rp, up, vp, ep, y, n, cy);
}

// ---------------------------------------------------------------------------
// Zero, logic.

void nxn_zero(nx_ptr rp, nx_size_t n) {
  for (nx_size_t i = 0; i < n; ++i) rp[i] = 0;
}

void nxn_and_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  logic(rp, up, vp, n, [](limb u, limb v) { return u & v; });
}
void nxn_andn_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  logic(rp, up, vp, n, [](limb u, limb v) { return u & ~v; });
}
void nxn_nand_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  logic(rp, up, vp, n, [](limb u, limb v) { return ~(u & v); });
}
void nxn_ior_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  logic(rp, up, vp, n, [](limb u, limb v) { return u | v; });
}
void nxn_iorn_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  logic(rp, up, vp, n, [](limb u, limb v) { return u | ~v; });
}
void nxn_nior_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  logic(rp, up, vp, n, [](limb u, limb v) { return ~(u | v); });
}
void nxn_xor_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  logic(rp, up, vp, n, [](limb u, limb v) { return u ^ v; });
}
void nxn_xnor_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  logic(rp, up, vp, n, [](limb u, limb v) { return ~(u ^ v); });
}

// ---------------------------------------------------------------------------
// Queries.

int nxn_cmp(nx_srcptr ap, nx_srcptr bp, nx_size_t n) {
  for (nx_size_t i = n - 1; i >= 0; --i)
    if (ap[i] != bp[i]) return ap[i] > bp[i] ? 1 : -1;
  return 0;
}

int nxn_zero_p(nx_srcptr p, nx_size_t n) {
  for (nx_size_t i = n - 1; i >= 0; --i)
    if (p[i] != 0) return 0;
  return 1;
}

nx_bits_t nxn_scan1(nx_srcptr up, nx_bits_t bit) {
  nx_bits_t i = bit / 64;
  limb x = up[i] & (limb_max << (bit % 64));
  while (x == 0) x = up[++i];
  return 64 * i + nx_bits_t(ctz(x));
}

nx_bits_t nxn_scan0(nx_srcptr up, nx_bits_t bit) {
  nx_bits_t i = bit / 64;
  limb x = ~up[i] & (limb_max << (bit % 64));
  while (x == 0) x = ~up[++i];
  return 64 * i + nx_bits_t(ctz(x));
}

nx_bits_t nxn_popcount(nx_srcptr up, nx_size_t n) {
  return popcount_of(n, [up](nx_size_t i) { return up[i]; });
}

nx_bits_t nxn_hamdist(nx_srcptr up, nx_srcptr vp, nx_size_t n) {
  return popcount_of(n, [up, vp](nx_size_t i) { return up[i] ^ vp[i]; });
}

void nxn_dump(nx_srcptr up, nx_size_t n) {
  while (n > 0 && up[n - 1] == 0) --n;
  if (n == 0) {
    std::printf("0\n");
    return;
  }
  std::printf("%lX", up[n - 1]);
  for (nx_size_t i = n - 2; i >= 0; --i) std::printf("%0*lX", 16, up[i]);
  std::printf("\n");
}

}  // extern "C"
