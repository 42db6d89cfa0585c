// Binomial coefficients.
//
// C(n, k) for machine words goes by size: with k replaced by min(k, n - k),
// n <= 67 is one limb, exact because the result fits: the odd part of n!
// times the inverses (modulo B) of the odd parts of k! and (n - k)!, shifted
// by the difference of their exponents of two. The same trick serves a
// small k whose k factors multiply within a limb: their product, less the
// twos the product kernel drops, times the inverse of k!'s odd part. A k up
// to 70 halves into two smaller binomials and one division by a one-limb
// central binomial. Large k relative to n goes by
// prime exponents (Kummer): the exponent of p in C(n, k) is the number of
// borrows when k is subtracted from n in base p, so a prime above sqrt(n)
// appears at most once, exactly when n mod p < k mod p. Everything else is
// one exact division: the product of the k factors n - k + 1 ... n, each
// stripped of its twos, divided by the odd part of k!, then shifted by the
// exponent of two, popcount(k) + popcount(n - k) - popcount(n).
#include "integer/comb.hpp"

using namespace orvek;

namespace {

// The product kernels: mul_k(x) = x (x + 1) ... (x + k - 1) / 2^tcnttab[k-1]
// in one limb, the callers keeping the product below B. Each pairs factors
// into quadratics so that every intermediate stays below the result.
limb mul1(limb x) { return x; }
limb mul2(limb x) { return (x | 1) * ((x + 1) >> 1); }
limb mul3(limb x) { return (x * (x + 1) >> 1) * (x + 2); }
limb mul4(limb x) {
  limb b = x * (x + 3) >> 1;  // (x+1)(x+2) = b + 1 after halving both
  return b * (b + 1);
}
limb mul5(limb x) {
  limb b = x * (x + 3) >> 1;
  return b * (x + 4) * (b + 1);
}
limb mul6(limb x) {
  limb a = x * (x + 5), c = a + 5;  // (x+1)(x+4) (x+2)(x+3) = c^2 - 1
  return (c * c >> 3) * (a >> 1);
}
limb mul7(limb x) {
  limb a = x * (x + 5), c = a + 5;
  return (c * c >> 3) * (a * (x + 6) >> 1);
}
limb mul8(limb x) {
  limb a = x * (x + 7), b = a * (a + 10) >> 3;
  return b * (a + b + 9);
}
constexpr limb (*mulfunc[8])(limb) = {mul1, mul2, mul3, mul4, mul5, mul6, mul7, mul8};
constexpr unsigned char tcnttab[8] = {0, 1, 1, 2, 2, 4, 4, 6};

nx_bits_t fac2(unsigned long n) { return n < 2 ? 0 : n - nx_bits_t(popcount(n)); }

limb odd_part(limb x) { return x >> ctz(x); }

// C(n, k), 2 <= k <= n - k, by prime exponents; the sieve runs to n.
void bin_prime_exponents(nxz_ptr r, unsigned long n, unsigned long k) {
  Scratch tmp;
  limb* sieve = ORVEK_TMP_LIMBS(tmp, ((n - 5) | 1) / 192 + 1);
  onx_primesieve(sieve, n);
  limb* list = ORVEK_TMP_LIMBS(tmp, nx_size_t(n / 3 + 4));
  FactorList f{list, 0, 1, limb_max / n};
  limb root = sqrt_limb(n);
  auto borrows = [&](limb p) {
    limb pe = 1;
    unsigned long a = n, b = k, carry = 0;
    while (a) {
      unsigned long da = a % p, db = b % p + carry;
      carry = da < db;
      if (carry) pe *= p;
      a /= p;
      b /= p;
    }
    return pe;
  };
  limb pe3 = borrows(3);
  if (pe3 > 1) f.push(pe3);
  nx_bits_t last = ((n - 5) | 1) / 3;
  for (nx_bits_t i = 0; i <= last; ++i) {
    if ((sieve[i / 64] >> (i % 64)) & 1) continue;
    limb p = 3 * i + 5 - (i & 1);
    if (p <= root) {
      limb pe = borrows(p);
      if (pe > 1) f.push(pe);
    } else if (n % p < k % p) {
      f.push(p);
    }
  }
  f.finish(r, nx_bits_t(popcount(k) + popcount(n - k) - popcount(n)));
}

// C(n, k), 2 <= k <= n - k, as one exact division.
void bin_divexact(nxz_ptr r, unsigned long n, unsigned long k) {
  Scratch tmp;
  limb* list = ORVEK_TMP_LIMBS(tmp, nx_size_t(k) + 1);
  FactorList f{list, 0, 1, limb_max};
  for (unsigned long i = n - k + 1; i <= n && i != 0; ++i) f.push(odd_part(i));
  nxz_t num, den;
  nxz_init(num);
  nxz_init(den);
  f.finish(num, 0);
  nxz_oddfac_1(den, k, 0);
  nx_size_t nn = z_size(num), dn = z_size(den);
  nx_size_t qn = nn - dn + 1;
  limb* q = z_realloc_if_needed(r, qn);
  nxn_divexact(q, z_limbs(num), nn, z_limbs(den), dn);
  z_finish(r, qn, false);
  nxz_clear(num);
  nxz_clear(den);
  nxz_mul_2exp(r, r, nx_bits_t(popcount(k) + popcount(n - k) - popcount(n)));
}

// C(n, k), 25 < k <= 70, n > 67, from the halves h = floor(k/2) and
// j = k - h: C(n, k) = C(n, h) C(n - h, j) / C(k, h), where C(k, h) is
// C(2j, j) for even k and half of it for odd k; its odd part and inverse
// come from the tables, and its twos go out in the same 2-adic division.
void bin_halves(nxz_ptr r, unsigned long n, unsigned long k) {
  unsigned long h = k / 2, j = k - h;
  nxz_t a, b;
  nxz_init(a);
  nxz_init(b);
  nxz_bin_uiui(a, n, h);
  nxz_bin_uiui(b, n - h, j);
  nxz_mul(a, a, b);
  nx_size_t an = z_size(a);
  int i = int(j) - 13;
  int twos = comb_tables.fac2bin[i] - int(k & 1);
  limb* q = z_realloc_if_needed(r, an);
  nxn_pi1_bdiv_q_1(q, z_limbs(a), an, comb_tables.bin2kk[i], comb_tables.bin2kkinv[i], twos);
  z_finish(r, an, false);
  nxz_clear(a);
  nxz_clear(b);
}

// r = (lo + 1)(lo + 2) ... (lo + m) for an integer lo >= 0, m >= 1, as a
// product tree.
void rising(nxz_ptr r, nxz_srcptr lo, unsigned long first, unsigned long m) {
  if (m == 1) {
    nxz_add_ui(r, lo, first + 1);
    return;
  }
  nxz_t a;
  nxz_init(a);
  rising(a, lo, first, m / 2);
  rising(r, lo, first + m / 2, m - m / 2);
  nxz_mul(r, r, a);
  nxz_clear(a);
}

}  // namespace

void nxz_bin_uiui(nxz_ptr r, unsigned long n, unsigned long k) {
  if (k > n) {
    z_set_size(r, 0);
    return;
  }
  if (k > n - k) k = n - k;
  if (k < 2) {
    set_limb(r, k == 0 ? 1 : n);
    return;
  }
  if (n <= bin_table_max) {
    const CombTables& t = comb_tables;
    limb v = t.facinv[k - 2] * t.oddfac[n] * t.facinv[n - k - 2];
    set_limb(r, v << (fac2(n) - fac2(k) - fac2(n - k)));
    return;
  }
  if (k <= bin_small_k_max) {
    // All k factors in one limb when n^k < B.
    int m = 8;
    while (onx_limbroots_table[m - 1] < n) --m;
    if (int(k) <= m) {
      limb v = mulfunc[k - 1](n - k + 1) * comb_tables.facinv[k - 2];
      set_limb(r, v >> (fac2(k) - tcnttab[k - 1]));
      return;
    }
  }
  if (k > bin_small_k_max && k <= bin_halves_k_max) {
    bin_halves(r, n, k);
    return;
  }
  if (k >= bin_primes_k_min && k > n / bin_primes_n_per_k) {
    bin_prime_exponents(r, n, k);
    return;
  }
  bin_divexact(r, n, k);
}

void nxz_bin_ui(nxz_ptr r, nxz_srcptr n, unsigned long k) {
  nx_size_t ns = z_size(n);
  if (ns < 0) {
    // C(n, k) = (-1)^k C(-n - 1 + k, k).
    nxz_t m;
    nxz_init(m);
    nxz_neg(m, n);
    nxz_sub_ui(m, m, 1);
    nxz_add_ui(m, m, k);
    nxz_bin_ui(r, m, k);
    if (k & 1) nxz_neg(r, r);
    nxz_clear(m);
    return;
  }
  if (ns <= 1) {
    nxz_bin_uiui(r, ns ? z_limbs(n)[0] : 0, k);
    return;
  }
  // n >= B > k: the rising product (n - k + 1) ... n over k!.
  if (k == 0) {
    set_limb(r, 1);
    return;
  }
  nxz_t lo, num, den;
  nxz_init(lo);
  nxz_init(num);
  nxz_init(den);
  nxz_sub_ui(lo, n, k);
  rising(num, lo, 0, k);
  nxz_fac_ui(den, k);
  nx_size_t nn = z_size(num), dn = z_size(den);
  nx_size_t qn = nn - dn + 1;
  limb* q = z_realloc_if_needed(r, qn);
  nxn_divexact(q, z_limbs(num), nn, z_limbs(den), dn);
  z_finish(r, qn, false);
  nxz_clear(lo);
  nxz_clear(num);
  nxz_clear(den);
}
