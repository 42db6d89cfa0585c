// Factorials, double and multiple factorials, and the balanced product of
// a list of limbs that they and the binomials end with.
//
// The odd part of n! obeys o(n) = o(floor(n/2))^2 s(n), where s(n), the odd
// part of the swing n! / (floor(n/2)!)^2, is a product of odd primes: p
// appears once for every odd quotient in floor(n/p), floor(n/p^2), ...
// (the exponent of p in the swing is the sum over i of
// floor(n/p^i) - 2 floor(n/(2 p^i)), each term the parity of floor(n/p^i)).
// So above sqrt(n) a prime is taken once when floor(n/p) is odd: always in
// (n/2, n], never in (n/3, n/2]. The ladder halves n until it is below 400
// and starts from the odd part of that c!, which is the product of the odd
// numbers up to c, c/2, c/4, ... (each odd number below c appears once per
// level it survives): a few hundred small factors packed into limbs. Each
// step back up costs a square of the growing result and one product by the
// swing, a number of about 2n bits made of limb-sized prime powers with a
// product tree. The factors of two never enter: n! is o(n) shifted left by
// n - popcount(n).
//
// The odd double factorial follows from the same ladder: for odd n,
// n! = n!! (n - 1)!! and (n - 1)!! = 2^((n-1)/2) ((n-1)/2)!, so the odd n!!
// is o(floor(n/2)) s(n), the last step without its square; below 400 it is
// the first level of the base alone.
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

namespace {

// Pushes p^e for every prime p <= v into f, e the exponent of p in the
// odd part of the swing v! / (floor(v/2)!)^2: one p for every odd quotient
// among floor(v/p), floor(v/p^2), ... . `sieve` covers the primes up to v
// at least; v >= 35.
void push_swing(FactorList& f, const limb* sieve, unsigned long v) {
  auto odd_quotients = [v](limb p) {
    limb pe = 1;
    for (unsigned long q = v / p; q; q /= p)
      if (q & 1) pe *= p;
    return pe;
  };
  if (limb pe = odd_quotients(3); pe > 1) f.push(pe);
  const limb root = sqrt_limb(v);
  const nx_bits_t last = sieve_bit(v);
  nx_bits_t i = 0;
  // p <= sqrt(v): every power of p may count.
  for (; i <= last && sieve_prime(i) <= root; ++i)
    if (!sieve_composite(sieve, i))
      if (limb pe = odd_quotients(sieve_prime(i)); pe > 1) f.push(pe);
  // sqrt(v) < p <= v/3: p once when floor(v/p) is odd.
  for (; i <= last && sieve_prime(i) <= v / 3; ++i)
    if (!sieve_composite(sieve, i) && ((v / sieve_prime(i)) & 1)) f.push(sieve_prime(i));
  // v/3 < p <= v/2: floor(v/p) = 2, never. v/2 < p <= v: always once.
  for (i = sieve_bit(v / 2) + 1; i <= last; ++i)
    if (!sieve_composite(sieve, i)) f.push(sieve_prime(i));
}

// r = the odd part of c!, or, when `one_level`, the product of the odd
// numbers up to c, for 35 <= c < 400: the products of the odd numbers up to
// c, c/2, c/4, ... .
void oddfac_base(nxz_ptr r, unsigned long c, bool one_level) {
  // Per level at most 33!!, one limb per odd number from 35 and the
  // accumulator; then two table limbs.
  limb list[oddfac_base_below + 16];
  FactorList f{list, 0, 1, oddfac_base_limit};
  unsigned long level = c;
  // A level's factors are below 400 >> (levels so far), so the limit may
  // double per level.
  for (; level > odd2fac_table_max; level >>= 1, f.limit <<= 1) {
    list[f.n++] = onx_odd2fac_table[odd2fac_table_max / 2];
    for (unsigned long i = odd2fac_table_max + 2; i <= level; i += 2) f.push(i);
    if (one_level) break;
  }
  if (!one_level) {
    // level <= 33: its odd numbers from the table, the rest in one entry.
    if (level > oddfac_table_max) {
      list[f.n++] = onx_odd2fac_table[(level - 1) / 2];
      level >>= 1;
    }
    list[f.n++] = onx_oddfac_table[level];
  }
  f.finish(r, 0);
}

// r = the odd part of n! (odd_double false), or of n!! for odd n, n >= 35.
void oddfac_swing(nxz_ptr r, unsigned long n, bool odd_double) {
  int halvings = 0;
  unsigned long c = n;
  while (c >= oddfac_base_below) {
    c >>= 1;
    ++halvings;
  }
  oddfac_base(r, c, odd_double && halvings == 0);
  if (halvings == 0) return;
  Scratch tmp;
  limb* sieve = ORVEK_TMP_LIMBS(tmp, sieve_limbs(n));
  onx_primesieve(sieve, n);
  // At most one factor limb per prime up to n, plus the accumulator.
  limb* list = ORVEK_TMP_LIMBS(tmp, nx_size_t(n / 3 + 4));
  nxz_t s;
  nxz_init(s);
  for (int h = halvings - 1; h >= 0; --h) {
    const unsigned long v = n >> h;
    FactorList f{list, 0, 1, limb_max / (v - 1)};
    push_swing(f, sieve, v);
    f.finish(s, 0);
    // o(v) = o(floor(v/2))^2 s(v); the odd v!! is o(floor(v/2)) s(v).
    if (h != 0 || !odd_double) nxz_mul(r, r, r);
    nxz_mul(r, r, s);
  }
  nxz_clear(s);
}

}  // namespace

void nxz_oddfac_1(nxz_ptr r, unsigned long n, unsigned flag) {
  // For even n, n!! = 2^(n/2) (n/2)!: its odd part is that of (n/2)!.
  if (flag && (n & 1) == 0) {
    n /= 2;
    flag = 0;
  }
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
