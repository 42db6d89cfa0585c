// Prime sieves: the byte iterator that hands out primes one at a time and
// the bit sieve of the numbers coprime to 6.
//
// The iterator sieves 512 odd numbers at a time. A new block is cleared,
// the odd multiples of 3, 5 and 7 are marked, then those of every h >= 11
// coprime to 210 up to the square root of the block's last number (some h
// are composite; their multiples are composite too, so marking them costs
// a little time and no correctness). The prime itself is never marked. The
// very first call answers 2 and parks block_base so that the next refill
// lands on 3.
//
// The bit sieve keeps one bit per number coprime to 6: bit i is
// n(i) = 3i + 5 - (i mod 2), so bits 0, 1, 2, ... are 5, 7, 11, 13, 17, 19,
// ..., and the bit of any m >= 5 is b(m) = ((m - 5) | 1) / 3 (for m not
// coprime to 6, the bit of the largest such number below m). The multiples
// p q of a prime p with q >= p coprime to 6 form two arithmetic progressions
// in bit index, both of step 2p (q advancing by 6 moves p q by 6p, that is
// 2p bits): one from b(p^2), one from b(p q') with q' the number coprime to
// 6 after p. The multiples of 5, 7, 11 and 13 are laid down by periodic
// patterns instead: in bit index those of 5 and 11 repeat every 110 bits,
// those of 7 and 13 every 182. Large sieves go in blocks of 2048 limbs, so
// each block's marking stays in cache, reading the primes from the blocks
// already finished.
#include "numtheory/roots.hpp"

#include <initializer_list>

using namespace orvek;

namespace {

constexpr limb bit_of(limb m) { return ((m - 5) | 1) / 3; }
constexpr limb number_of(limb i) { return 3 * i + 5 - (i & 1); }

// The gaps between consecutive numbers coprime to 210 from 11 on (48 of
// them, summing to 210).
struct AddTab {
  unsigned char v[48];
  constexpr AddTab() : v() {
    int k = 0, prev = 11;
    for (int m = 12; k < 48; ++m) {
      if (m % 2 && m % 3 && m % 5 && m % 7) {
        v[k++] = (unsigned char)(m - prev);
        prev = m;
      }
    }
  }
};
constexpr AddTab addtab;

constexpr limb isqrt_small(limb a) {
  limb s = 0;
  while ((s + 1) * (s + 1) <= a) ++s;
  return s;
}

// Marks the odd multiples of p in the iterator's block, from the first at
// or above the block's base, skipping p itself.
void mark_block(onx_sieve_state_t* ps, unsigned long p) {
  unsigned long base = ps->block_base;
  unsigned long m = (base + p - 1) / p * p;  // first multiple >= base
  if ((m & 1) == 0) m += p;
  if (m == p) m += 2 * p;
  if (m < base) return;  // wrapped
  for (unsigned long i = (m - base) / 2; i < 512; i += p) ps->marks[i] = 1;
}

// Patterns of the multiples of 5 or 11 (period 110 bits) and of 7 or 13
// (period 182 bits) over the bit index, as bit strings from bit 0.
template <int Period, int P1, int P2>
struct Pattern {
  limb w[(Period + 63) / 64 + 4];
  constexpr Pattern() : w() {
    // Enough copies of the period to read any 64-bit window at offset < Period.
    for (int i = 0; i < Period + 192; ++i) {
      limb m = number_of(limb(i));
      if (m % P1 == 0 || m % P2 == 0) w[i / 64] |= limb(1) << (i % 64);
    }
  }
  // 64 bits of the pattern from bit offset o (o < Period).
  constexpr limb at(int o) const {
    int q = o / 64, r = o % 64;
    return r ? (w[q] >> r) | (w[q + 1] << (64 - r)) : w[q];
  }
};
constexpr Pattern<110, 5, 11> pat_5_11;
constexpr Pattern<182, 7, 13> pat_7_13;

constexpr limb first_sieve_limb = 0x3294c9e069128480;

// Fills limbs [from, to), from >= 1, of the bit sieve with the multiples of
// 5, 7, 11 and 13 (limb 0, which holds those primes, is a constant).
void fill_patterns(limb* bits, nx_size_t from, nx_size_t to) {
  for (nx_size_t i = from; i < to; ++i) {
    limb o = limb(i) * 64;
    bits[i] = pat_5_11.at(int(o % 110)) | pat_7_13.at(int(o % 182));
  }
}

// Sets, inside bits [lo, hi) of the sieve, the bits of p q for every q >= p
// coprime to 6, p = n(h) >= 17 (its bit h is clear).
inline void cross_off(limb* bits, limb h, limb lo, limb hi) {
  limb p = number_of(h);
  limb step = 2 * p;
  limb q2 = p + ((p % 6 == 5) ? 2 : 4);
  for (limb s : {bit_of(p * p), bit_of(p * q2)}) {
    if (s < lo) s += (lo - s + step - 1) / step * step;
    for (; s < hi; s += step) bits[s / 64] |= limb(1) << (s % 64);
  }
}

}  // namespace

void onx_init_primesieve(onx_sieve_state_t* ps) {
  ps->next_index = 512;
  ps->block_base = 0;
  ps->root_bound = 0;
  ps->marks[512] = 0;
}

unsigned long onx_nextprime(onx_sieve_state_t* ps) {
  for (;;) {
    long i = ps->next_index;
    while (ps->marks[i] != 0) ++i;
    if (i < 512) {
      ps->next_index = i + 1;
      return ps->block_base + 2 * (unsigned long)i;
    }
    if (ps->block_base <= 2) {
      ps->block_base = 3 - 1024ul;
      return 2;
    }
    std::memset(ps->marks, 0, 512);
    ps->block_base += 1024;
    long root = long(sqrt_limb(ps->block_base + 1023));
    if (root > ps->root_bound) ps->root_bound = root;
    mark_block(ps, 3);
    mark_block(ps, 5);
    mark_block(ps, 7);
    unsigned long h = 11;
    for (int k = 0; long(h) <= ps->root_bound; k = (k + 1) % 48) {
      mark_block(ps, h);
      h += addtab.v[k];
    }
    ps->next_index = 0;
  }
}

unsigned long onx_primesieve(nx_limb_t* bits, unsigned long n) {
  limb last = bit_of(n);
  nx_size_t L = nx_size_t(last / 64) + 1;
  // The first block ends on a block boundary for the rest.
  nx_size_t first = L < 2 * sieve_block_limbs ? L : L % sieve_block_limbs + sieve_block_limbs;
  for (nx_size_t from = 0; from < L;) {
    nx_size_t to = from == 0 ? first : from + sieve_block_limbs;
    limb lo = limb(from) * 64, hi = limb(to) * 64;
    if (hi > last + 1) hi = last + 1;
    fill_patterns(bits, from == 0 ? 1 : from, to);
    if (from == 0) bits[0] = first_sieve_limb;
    // Primes from 17 (bit 4) whose square lies below the block's end; the
    // first block finds them in its own finished lower part.
    for (limb h = 4;; ++h) {
      if ((bits[h / 64] >> (h % 64)) & 1) continue;
      limb p = number_of(h);
      if (bit_of(p * p) >= hi) break;
      cross_off(bits, h, lo, hi);
    }
    from = to;
  }
  // Numbers above n count as composite.
  limb top = last % 64;
  if (top != 63) bits[L - 1] |= ~limb(0) << (top + 1);
  return limb(L) * 64 - nxn_popcount(bits, L);
}

static_assert(isqrt_small(1026) == 32);
