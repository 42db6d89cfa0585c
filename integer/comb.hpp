// Internal declarations of the combinatorial functions (factorials,
// binomials): the compile-time tables behind the exported ones, the size
// rules that choose the methods, and the shared helpers.
#pragma once

#include "integer/integer.hpp"
#include "numtheory/roots.hpp"

namespace orvek {

// ---------------------------------------------------------------------------
// Size rules.
constexpr unsigned long fac_table_max = 20;      // n! from the table
constexpr unsigned long fac_limbs_max = 34;      // n! from limbs of 20! and n's factors
constexpr unsigned long oddfac_table_max = 25;   // exact entries of onx_oddfac_table
constexpr unsigned long oddfac_two_limb_max = 34;  // odd part of n! as two table limbs
constexpr unsigned long odd2fac_table_max = 33;  // (2i + 1)!! from the table
constexpr unsigned long fac2cnt_max = 81;        // exponent of two of n! from the table
constexpr unsigned long odd2fac_limbs_max = 799;  // odd n!!: products of odd numbers below
constexpr unsigned long oddfac_base_below = 400;  // swing ladder: halve n to below this
constexpr limb oddfac_base_limit = 0xa3d70a3d70a3d7;  // (B - 1) / 400, doubled per level
constexpr unsigned long bin_table_max = 67;       // C(n, k) in one limb from the tables
constexpr unsigned long bin_small_k_max = 25;     // products of k factors over k!
constexpr unsigned long bin_halves_k_max = 70;    // C(n, k/2) C(n-k/2, k-k/2) / C(k, k/2)
constexpr unsigned long bin_halves_recurse = 51;  // ... the first half by halves again above
constexpr unsigned long bin_primes_k_min = 512;   // C(n, k) by prime exponents from here,
constexpr unsigned long bin_primes_n_per_k = 16;  // ... when k > n / 16
constexpr unsigned long bin_bdiv_den_start = 25;  // 2-adic method: odd part of 25! first
constexpr nx_size_t bin_bdiv_den_limbs = 20;      // ... denominators grown to this size
constexpr nx_size_t bin_halves_tmp_limbs = 38;    // C(n - h, k - h) of the halves method
constexpr unsigned long fib_table_max = 93;       // F(n) from the table
constexpr unsigned long lucnum_table_max = 92;    // L(n) from the table

static_assert(bin_halves_recurse / 2 == bin_small_k_max && bin_halves_k_max / 2 < 38,
              "the halves method needs one level of halving above 51 and fits its temporary");

// ---------------------------------------------------------------------------
// Tables, computed at compile time.
struct CombTables {
  limb fib[96];       // F(i - 1)
  limb oddfac[68];    // odd part of i! mod B
  limb odd2fac[18];   // (2i + 1)!!
  unsigned char fac2cnt[40];  // exponent of 2 in (2i + 2)!
  limb limbroots[8];  // largest x with x^(i+1) < B
  limb facinv[64];    // inverse of the odd part of (i + 2)! mod B
  limb bin2kk[23];    // odd part of C(2k, k), k = i + 13
  limb bin2kkinv[23];  // its inverse mod B
  unsigned char fac2bin[23];  // popcount(k): the exponent of 2 in C(2k, k)
  constexpr CombTables();
};

constexpr limb comb_binvert(limb d) {
  limb x = (3 * d) ^ 2;
  for (int i = 0; i < 4; ++i) x *= 2 - d * x;
  return x;
}

constexpr CombTables::CombTables()
    : fib(), oddfac(), odd2fac(), fac2cnt(), limbroots(), facinv(), bin2kk(), bin2kkinv(),
      fac2bin() {
  fib[0] = 1;  // F(-1)
  fib[1] = 0;
  for (int i = 2; i < 95; ++i) fib[i] = fib[i - 1] + fib[i - 2];
  limb o = 1;
  for (int i = 0; i < 68; ++i) {
    if (i > 0) {
      limb v = limb(i);
      while ((v & 1) == 0) v >>= 1;
      o *= v;
    }
    oddfac[i] = o;
    if (i >= 2 && i - 2 < 64) facinv[i - 2] = comb_binvert(o);
  }
  limb d = 1;
  for (int i = 0; i < 17; ++i) {
    d *= limb(2 * i + 1);
    odd2fac[i] = d;
  }
  for (int i = 0; i < 40; ++i) {
    limb m = limb(2 * i + 2);
    fac2cnt[i] = (unsigned char)(m - limb(__builtin_popcountl(m)));
  }
  for (int k = 1; k <= 8; ++k) {
    // Largest x with x^k <= B - 1, by bisection with overflow checks.
    limb lo = 1, hi = k == 1 ? ~limb(0) : (limb(1) << (64 / k + 1));
    while (lo < hi) {
      limb mid = lo + (hi - lo + 1) / 2;
      unsigned __int128 p = 1;
      bool over = false;
      for (int j = 0; j < k && !over; ++j) {
        p *= mid;
        if (p >> 64) over = true;
      }
      if (over) hi = mid - 1;
      else lo = mid;
    }
    limbroots[k - 1] = lo;
  }
  for (int i = 0; i < 23; ++i) {
    int k = i + 13;
    unsigned __int128 c = 1;
    for (int j = 1; j <= k; ++j) c = c * unsigned(k + j) / unsigned(j);
    while ((c & 1) == 0) c >>= 1;
    bin2kk[i] = limb(c);
    bin2kkinv[i] = comb_binvert(limb(c));
    fac2bin[i] = (unsigned char)__builtin_popcount(unsigned(k));
  }
}

inline constexpr CombTables comb_tables{};

static_assert(comb_tables.fib[94] == 12200160415121876738ul);
static_assert(comb_tables.odd2fac[16] == 6332659870762850625ul);
static_assert(comb_tables.oddfac[25] == 0x335281867ec241eful);
static_assert(comb_tables.limbroots[1] == 0xffffffff && comb_tables.limbroots[2] == 2642245 &&
              comb_tables.limbroots[7] == 255);
static_assert(comb_tables.fac2cnt[0] == 1 && comb_tables.fac2cnt[3] == 7);

// ---------------------------------------------------------------------------
// Helpers.

// Stores the one-limb value v (zero allowed) in r.
inline void set_limb(nxz_ptr r, limb v) {
  limb* p = z_realloc_if_needed(r, 1);
  p[0] = v;
  z_set_size(r, v != 0);
}

// A list of limb factors, each below `limit`, multiplied together as they
// come while the product stays below the limit, with the full limbs kept for
// nxz_prodlimbs. The list lives in a Scratch of the caller.
struct FactorList {
  limb* v;
  nx_size_t n = 0;
  limb acc = 1;
  limb limit;
  void push(limb f) {
    limb p;
    if (__builtin_mul_overflow(acc, f, &p) || p > limit) {
      v[n++] = acc;
      acc = f;
    } else {
      acc = p;
    }
  }
  // r = the product of everything pushed, times 2^shift.
  void finish(nxz_ptr r, nx_bits_t shift);
};

// Bit of the largest candidate p <= x (x >= 5) in a sieve of
// onx_primesieve, whose bit i stands for 3i + 5 - (i & 1).
inline nx_bits_t sieve_bit(unsigned long x) { return ((x - 5) | 1) / 3; }
inline limb sieve_prime(nx_bits_t i) { return 3 * i + 5 - (i & 1); }
inline bool sieve_composite(const limb* sieve, nx_bits_t i) { return (sieve[i / 64] >> (i % 64)) & 1; }
// Limbs of the sieve of the numbers up to n >= 5.
inline nx_size_t sieve_limbs(unsigned long n) { return nx_size_t(((n - 5) | 1) / 192 + 1); }

}  // namespace orvek
