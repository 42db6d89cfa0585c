// Factorials, double and multiple factorials, and the balanced product of
// a list of limbs that they and the binomials end with.
//
// The odd part of n! obeys o(n) = o(floor(n/2))^2 s(n), where s(n), the odd
// part of the swing n! / (floor(n/2)!)^2, is a product of odd primes: p
// appears once for every odd quotient in floor(n/p), floor(n/p^2), ...
// (the exponent of p in the swing is the sum over i of
// floor(n/p^i) - 2 floor(n/(2 p^i)), each term the parity of floor(n/p^i)).
// So above sqrt(n) a prime is taken once when floor(n/p) is odd: always in
// (n/2, n], never in (n/3, n/2]. Halving n down to the table's range and
// squaring back up costs squares of the growing result and one product by
// each swing, a number of about 2n bits made of limb-sized prime powers
// with a product tree. The factors of two never enter: n! is o(n) shifted
// left by n - popcount(n).
//
// The odd double factorial follows from the same ladder: for odd n,
// n! = n!! (n - 1)!! and (n - 1)!! = 2^((n-1)/2) ((n-1)/2)!, so the odd n!!
// is o(floor(n/2)) s(n), the last step without its square.
#include "integer/comb.hpp"

#include <numeric>

using namespace orvek;

#define ORVEK_T4(a, i) a[i], a[i + 1], a[i + 2], a[i + 3]
#define ORVEK_T8(a, i) ORVEK_T4(a, i), ORVEK_T4(a, i + 4)
#define ORVEK_T16(a, i) ORVEK_T8(a, i), ORVEK_T8(a, i + 8)
constinit const nx_limb_t onx_oddfac_table[68] = {
    ORVEK_T16(comb_tables.oddfac, 0), ORVEK_T16(comb_tables.oddfac, 16),
    ORVEK_T16(comb_tables.oddfac, 32), ORVEK_T16(comb_tables.oddfac, 48),
    ORVEK_T4(comb_tables.oddfac, 64)};
constinit const nx_limb_t onx_odd2fac_table[18] = {ORVEK_T16(comb_tables.odd2fac, 0),
                                                   comb_tables.odd2fac[16], 0};
constinit const unsigned char onx_fac2cnt_table[40] = {
    ORVEK_T16(comb_tables.fac2cnt, 0), ORVEK_T16(comb_tables.fac2cnt, 16),
    ORVEK_T8(comb_tables.fac2cnt, 32)};
constinit const nx_limb_t onx_limbroots_table[8] = {ORVEK_T8(comb_tables.limbroots, 0)};
#undef ORVEK_T16
#undef ORVEK_T8
#undef ORVEK_T4

namespace {

// Exponent of two in n!.
nx_bits_t fac2cnt(unsigned long n) {
  if (n < 2) return 0;
  if (n <= fac2cnt_max) return onx_fac2cnt_table[n / 2 - 1];
  return n - nx_bits_t(popcount(n));
}

}  // namespace

nx_size_t nxz_prodlimbs(nxz_ptr x, nx_ptr factors, nx_size_t j) {
  if (j < 2 || j < toom22_mul_cutoff()) {
    // Schoolbook: the product grows in place in the list (after i factors
    // it has at most i limbs, so it never reaches an unread factor).
    nx_size_t size = 1;
    for (nx_size_t i = 1; i < j - 1; ++i) {
      limb c = nxn_mul_1(factors, factors, size, factors[i]);
      factors[size] = c;
      size += c != 0;
    }
    if (j == 1) {
      set_limb(x, factors[0]);
      return 1;
    }
    limb* rp = z_realloc_if_needed(x, size + 1);
    rp[size] = nxn_mul_1(rp, factors, size, factors[j - 1]);
    size += rp[size] != 0;
    z_set_size(x, size);
    return size;
  }
  // Balanced halves, then one product of similar sizes.
  nx_size_t lo = j / 2;
  nxz_t a, b;
  nxz_init(a);
  nxz_init(b);
  nxz_prodlimbs(a, factors + lo, j - lo);
  nxz_prodlimbs(b, factors, lo);
  nxz_mul(x, a, b);
  nxz_clear(a);
  nxz_clear(b);
  return z_size(x);
}

void FactorList::finish(nxz_ptr r, nx_bits_t shift) {
  if (n == 0) {
    set_limb(r, acc);
  } else {
    v[n++] = acc;
    nxz_prodlimbs(r, v, n);
  }
  if (shift) nxz_mul_2exp(r, r, shift);
}

namespace orvek {

void oddfac_swing(nxz_ptr r, unsigned long n, bool odd_double) {
  // Levels n, n/2, n/4, ... down to the last above the table's range.
  int levels = 0;
  while ((n >> levels) > oddfac_table_max) ++levels;
  Scratch tmp;
  limb* sieve = ORVEK_TMP_LIMBS(tmp, ((n - 5) | 1) / 192 + 1);
  onx_primesieve(sieve, n);
  // At most one factor limb per prime up to n, plus one.
  nx_size_t max_factors = nx_size_t(n / 3 + 4);
  limb* list = ORVEK_TMP_LIMBS(tmp, max_factors);
  set_limb(r, onx_oddfac_table[n >> levels]);
  nxz_t s;
  nxz_init(s);
  for (int lv = levels - 1; lv >= 0; --lv) {
    unsigned long v = n >> lv;
    FactorList f{list, 0, 1, limb_max / (v - 1)};
    limb root = sqrt_limb(v);
    // 3 by its own quotient loop, then the sieve's primes from 5.
    {
      limb pe = 1;
      for (unsigned long q = v / 3; q; q /= 3)
        if (q & 1) pe *= 3;
      if (pe > 1) f.push(pe);
    }
    nx_bits_t last = ((v - 5) | 1) / 3;  // bit of the largest candidate <= v
    for (nx_bits_t i = 0; i <= last; ++i) {
      if ((sieve[i / 64] >> (i % 64)) & 1) continue;
      limb p = 3 * i + 5 - (i & 1);
      if (p > v) break;
      if (p <= root) {
        limb pe = 1;
        for (unsigned long q = v / p; q; q /= p)
          if (q & 1) pe *= p;
        if (pe > 1) f.push(pe);
      } else if ((v / p) & 1) {
        f.push(p);
      }
    }
    f.finish(s, 0);
    if (lv == 0 && odd_double) {
      nxz_mul(r, r, s);
    } else {
      nxz_mul(r, r, r);
      nxz_mul(r, r, s);
    }
  }
  nxz_clear(s);
}

}  // namespace orvek

void nxz_oddfac_1(nxz_ptr r, unsigned long n, unsigned flag) {
  if (flag && n <= odd2fac_table_max) {
    set_limb(r, onx_odd2fac_table[n / 2]);
    return;
  }
  if (!flag && n <= oddfac_table_max) {
    set_limb(r, onx_oddfac_table[n]);
    return;
  }
  if (!flag && n <= oddfac_two_limb_max) {
    // (odd numbers up to n) times the odd part of floor(n/2)!.
    limb* p = z_realloc_if_needed(r, 2);
    umul(p[1], p[0], onx_odd2fac_table[(n - 1) / 2], onx_oddfac_table[n / 2]);
    z_set_size(r, p[1] ? 2 : 1);
    return;
  }
  oddfac_swing(r, n, flag != 0);
}

void nxz_fac_ui(nxz_ptr r, unsigned long n) {
  if (n <= fac_table_max) {
    limb f = 1;
    for (unsigned long i = 2; i <= n; ++i) f *= i;
    set_limb(r, f);
    return;
  }
  if (n <= fac_limbs_max) {
    limb list[16];
    FactorList f{list, 0, 0x21c3677c82b40000, 0x750750750750751};  // 20!
    for (unsigned long i = fac_table_max + 1; i <= n; ++i) f.push(i);
    f.finish(r, 0);
    return;
  }
  nxz_oddfac_1(r, n, 0);
  nxz_mul_2exp(r, r, fac2cnt(n));
}

void nxz_2fac_ui(nxz_ptr r, unsigned long n) {
  if ((n & 1) == 0) {
    // n!! = 2^(n/2) (n/2)!.
    nxz_oddfac_1(r, n / 2, 0);
    nxz_mul_2exp(r, r, n / 2 + fac2cnt(n / 2));
    return;
  }
  if (n <= odd2fac_table_max) {
    set_limb(r, onx_odd2fac_table[n / 2]);
    return;
  }
  if (n <= odd2fac_limbs_max) {
    // 383 odd factors below 800, at least five to a limb below the limit.
    limb list[128];
    FactorList f{list, 0, onx_odd2fac_table[16], 0x51eb851eb851ec};
    for (unsigned long i = n; i > odd2fac_table_max; i -= 2) f.push(i);
    f.finish(r, 0);
    return;
  }
  nxz_oddfac_1(r, n, 1);
}

void nxz_mfac_uiui(nxz_ptr r, unsigned long n, unsigned long m) {
  // m = 0 would repeat n forever: taken as the single term n.
  if (n < 3 || n - 2 < m || m == 0) {
    set_limb(r, n + (n == 0));
    return;
  }
  unsigned long g = std::gcd(n, m);
  if (g > 1) {
    n /= g;
    m /= g;
  }
  if (m <= 2) {
    // g^k times the factorial or double factorial of n / g, k the count of
    // factors.
    unsigned long count = m == 1 ? n : (n + 1) / 2;
    if (m == 1 && g == 2) {
      nxz_2fac_ui(r, 2 * n);
      return;
    }
    if (m == 1) nxz_fac_ui(r, n);
    else nxz_2fac_ui(r, n);
    if (g > 1) {
      nxz_t t;
      nxz_init(t);
      nxz_ui_pow_ui(t, g, count);
      nxz_mul(r, r, t);
      nxz_clear(t);
    }
    return;
  }
  Scratch tmp;
  nx_size_t count = nx_size_t(n / m + 1);
  limb* list = ORVEK_TMP_LIMBS(tmp, count + 1);
  FactorList f{list, 0, 1, limb_max / (n - m)};
  for (unsigned long i = n;; i -= m) {
    f.push(i);
    if (i <= m) break;
  }
  f.finish(r, 0);
  if (g > 1) {
    nxz_t t;
    nxz_init(t);
    nxz_ui_pow_ui(t, g, n / m + 1 - (n % m == 0));
    nxz_mul(r, r, t);
    nxz_clear(t);
  }
}
