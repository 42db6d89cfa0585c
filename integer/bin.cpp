// Binomial coefficients.
//
// C(n, k) for machine words goes by size, with k replaced by min(k, n - k).
// n <= 67 is one limb, exact because the result fits: the odd part of n!
// times the inverses (modulo B) of the odd parts of k! and (n - k)!, shifted
// by the difference of their exponents of two.
//
// k <= 25 multiplies the k factors n - k + 1 ... n in groups that fit a limb
// (the mul_j kernels below form j consecutive factors with a few twos
// dropped) and divides by the odd part of k!, exact in a limb, in one 2-adic
// pass that also shifts out the twos still left. When all k factors fit one
// limb that is a single multiply by the inverse of k!'s odd part.
//
// 25 < k <= 70 halves: with h = floor(k/2) and j = k - h,
// C(n, k) = C(n, h) C(n - h, j) / C(k, h), and C(k, h) is C(2j, j) for even
// k and half of it for odd k, whose odd part is one limb from a table.
//
// Large k relative to n goes by prime exponents (Kummer): the exponent of p
// in C(n, k) is the number of borrows when k is subtracted from n in base p,
// so a prime above sqrt(n) appears at most once, exactly when
// n mod p < k mod p, which is never for p in (n/2, n - k] and always above.
//
// Everything else divides as it goes: the numerator factors n - k + i and
// the denominator factors i, stripped of their twos, are gathered until the
// denominator has 20 limbs, and the running numerator (the odd part of
// C(n - k + i, i) times the new numerator factors) is divided exactly by
// that denominator with a schoolbook Hensel division. The quotient stays
// below 2^n, so the numerator never needs more than n/64 + 22 limbs, nor
// more than one limb per factor. The twos come back at the end as one shift
// by popcount(k) + popcount(n - k) - popcount(n).
#include "integer/comb.hpp"

#include <algorithm>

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

// Exponent of two in n!, 2 <= n <= 81.
nx_bits_t fac2cnt_small(unsigned long n) { return onx_fac2cnt_table[n / 2 - 1]; }

// Exponent of two in C(n, k): the carries of k + (n - k) in base 2.
nx_bits_t bin2cnt(unsigned long n, unsigned long k) {
  return nx_bits_t(popcount(k) + popcount(n - k) - popcount(n));
}

// The largest j <= 8 for which j factors up to x multiply within a limb.
int factors_per_limb(limb x) {
  int m = 8;
  while (onx_limbroots_table[m - 1] < x) --m;
  return m;
}

// C(n, k) in one limb for 2 <= k, n - k and n <= 67.
limb bin_table(unsigned long n, unsigned long k) {
  const CombTables& t = comb_tables;
  limb v = t.facinv[k - 2] * onx_oddfac_table[n] * t.facinv[n - k - 2];
  return v << (fac2cnt_small(n) - fac2cnt_small(k) - fac2cnt_small(n - k));
}

// Limbs that hold C(n, k) and the product of its k factors, k <= 70: the
// product is below n^k, one limb more for the carry of the last multiply.
nx_size_t bin_small_room(unsigned long n, unsigned long k) {
  return nx_size_t(k * nx_bits_t(64 - clz(n)) / 64 + 3);
}
static_assert((bin_halves_k_max - bin_halves_k_max / 2) + 3 <= bin_halves_tmp_limbs,
              "the second half of the halves method fits its stack temporary");

// {rp, returned size} = C(n, k): 2 <= k <= 25, k <= n - k, n > 67, and k
// factors up to n do not fit one limb; rp has bin_small_room(n, k) limbs.
// The factors go in groups of m, the most that fit a limb, and the odd part
// of k! out in one 2-adic pass.
nx_size_t smallk_limbs(limb* rp, unsigned long n, unsigned long k) {
  const int m = factors_per_limb(n);
  const nx_bits_t k2 = fac2cnt_small(k);
  rp[0] = mulfunc[m - 1](n - k + 1);
  nx_size_t size = 1;
  nx_bits_t twos = tcnttab[m - 1];
  for (unsigned long x = n - k + 1 + m, left = k - m; left;) {
    const unsigned long g = std::min<unsigned long>(left, m);
    rp[size] = nxn_mul_1(rp, rp, size, mulfunc[g - 1](x));
    size += rp[size] != 0;
    twos += tcnttab[g - 1];
    x += g;
    left -= g;
  }
  // The product is C(n, k) times the odd part of k! times 2^(k2 - twos).
  nxn_pi1_bdiv_q_1(rp, rp, size, onx_oddfac_table[k], comb_tables.facinv[k - 2],
                   int(k2 - twos));
  return normalized_size(rp, size);
}

// {rp, returned size} = C(n, k): 25 < k <= 70, k <= n - k, n > 67; rp has
// bin_small_room(n, k) limbs. C(n, h) C(n - h, j) / C(k, h), h = floor(k/2),
// j = k - h; each half by this method again when its k exceeds 25.
nx_size_t smallkdc_limbs(limb* rp, unsigned long n, unsigned long k) {
  const unsigned long h = k / 2, j = k - h;
  nx_size_t size = (h > bin_small_k_max ? smallkdc_limbs : smallk_limbs)(rp, n, h);
  if (n - h > bin_table_max) {
    limb t[bin_halves_tmp_limbs], p[2 * bin_halves_tmp_limbs];
    nx_size_t tn = (j > bin_small_k_max ? smallkdc_limbs : smallk_limbs)(t, n - h, j);
    if (size >= tn) nxn_mul(p, rp, size, t, tn);
    else nxn_mul(p, t, tn, rp, size);
    size += tn;
    nxn_copyi(rp, p, size);
  } else {
    rp[size] = nxn_mul_1(rp, rp, size, bin_table(n - h, j));
    ++size;
  }
  // Exact division by C(k, h): C(2j, j), or half of it for odd k.
  const int i = int(j) - 13;
  nxn_pi1_bdiv_q_1(rp, rp, size, comb_tables.bin2kk[i], comb_tables.bin2kkinv[i],
                   comb_tables.fac2bin[i] - int(k & 1));
  return normalized_size(rp, size);
}

void nxz_smallk_bin_uiui(nxz_ptr r, unsigned long n, unsigned long k) {
  if (int(k) <= factors_per_limb(n)) {
    // One limb: the product of the k factors times the inverse of k!'s odd
    // part, less the twos the kernel kept.
    limb v = mulfunc[k - 1](n - k + 1) * comb_tables.facinv[k - 2];
    return set_limb(r, v >> (fac2cnt_small(k) - tcnttab[k - 1]));
  }
  limb* rp = z_realloc_if_needed(r, bin_small_room(n, k));
  z_set_size(r, smallk_limbs(rp, n, k));
}

void nxz_smallkdc_bin_uiui(nxz_ptr r, unsigned long n, unsigned long k) {
  limb* rp = z_realloc_if_needed(r, bin_small_room(n, k));
  z_set_size(r, smallkdc_limbs(rp, n, k));
}

// r = C(n, k) by prime exponents, 2 <= k <= n - k; the sieve runs to n.
void nxz_goetgheluck_bin_uiui(nxz_ptr r, unsigned long n, unsigned long k) {
  Scratch tmp;
  limb* sieve = ORVEK_TMP_LIMBS(tmp, sieve_limbs(n));
  onx_primesieve(sieve, n);
  // One limb per prime at most, the power of two and the accumulator.
  limb* list = ORVEK_TMP_LIMBS(tmp, nx_size_t(n / 3 + 5));
  FactorList f{list, 0, 1, limb_max / n};
  const limb two = limb(1) << bin2cnt(n, k);
  if (two > f.limit) list[f.n++] = two;
  else f.acc = two;
  auto borrows = [n, k](limb p) {
    limb pe = 1;
    bool borrow = false;
    for (unsigned long a = n, b = k; a; a /= p, b /= p) {
      borrow = a % p < b % p + borrow;
      if (borrow) pe *= p;
    }
    return pe;
  };
  if (limb pe = borrows(3); pe > 1) f.push(pe);
  const limb root = sqrt_limb(n);
  const nx_bits_t last = sieve_bit(n);
  nx_bits_t i = 0;
  // p <= sqrt(n): every digit may borrow.
  for (; i <= last && sieve_prime(i) <= root; ++i)
    if (!sieve_composite(sieve, i))
      if (limb pe = borrows(sieve_prime(i)); pe > 1) f.push(pe);
  // sqrt(n) < p <= n/2: two digits, the low one decides.
  for (; i <= last && sieve_prime(i) <= n / 2; ++i) {
    const limb p = sieve_prime(i);
    if (!sieve_composite(sieve, i) && n % p < k % p) f.push(p);
  }
  // n - k < p <= n: always once.
  for (i = std::max(i, sieve_bit(n - k) + 1); i <= last; ++i)
    if (!sieve_composite(sieve, i)) f.push(sieve_prime(i));
  f.finish(r, 0);
}

// The negated 2-adic inverse -1/d mod B of an odd limb: 8 bits from the
// table, two Newton steps to 32, and a last step that also negates.
limb bdiv_dinv(limb d) {
  limb v = onx_binvert_limb_table[(d >> 1) & 127];
  v = 2 * v - v * v * d;
  v = 2 * v - v * v * d;
  return v * (d * v - 2);
}

// {np, size} *= f, the carry stored above; the vector has room for it.
void mul_into(limb* np, nx_size_t& size, limb f) {
  np[size] = nxn_mul_1(np, np, size, f);
  size += np[size] != 0;
}

// r = C(n, k), 70 < k <= n - k, by exact 2-adic divisions of the running
// numerator by denominators of 20 limbs.
void nxz_bdiv_bin_uiui(nxz_ptr r, unsigned long n, unsigned long k) {
  const nx_size_t c = n < 832 ? 39 : nx_size_t((3 * (n / 64) + 3) / 2 + 19);
  const nx_size_t room = std::min(nx_size_t(k), c) + 22;
  Scratch tmp;
  limb* num = ORVEK_TMP_LIMBS(tmp, room);
  limb* quo = ORVEK_TMP_LIMBS(tmp, room);
  limb den[bin_bdiv_den_limbs + 1];
  const int mk = factors_per_limb(k), mn = factors_per_limb(n);
  num[0] = 1;
  nx_size_t nn = 1;
  den[0] = onx_oddfac_table[bin_bdiv_den_start];
  nx_size_t dn = 1;
  unsigned long taken = bin_bdiv_den_start;  // denominator factors of this round
  unsigned long i = bin_bdiv_den_start + 1, x = n - k + 1;  // next factors
  for (;;) {
    while (dn < bin_bdiv_den_limbs && i <= k) {
      const unsigned long g = std::min<unsigned long>(mk, k - i + 1);
      const limb f = mulfunc[g - 1](i);
      mul_into(den, dn, f >> ctz(f));
      i += g;
      taken += g;
    }
    // The numerator takes as many factors as the denominator.
    while (taken) {
      const unsigned long g = std::min<unsigned long>(mn, taken);
      const limb f = mulfunc[g - 1](x);
      ORVEK_CHECK_AT("bin", nn < room, "nn < room");
      mul_into(num, nn, f >> ctz(f));
      x += g;
      taken -= g;
    }
    // The quotient is an odd integer below B^(nn - dn + 1).
    const nx_size_t qn = nn - dn + 1;
    nxn_sbpi1_bdiv_q(quo, num, qn, den, std::min(dn, qn), bdiv_dinv(den[0]));
    nxn_neg(quo, quo, qn);
    nn = normalized_size(quo, qn);
    std::swap(num, quo);
    if (i > k) break;
    den[0] = 1;
    dn = 1;
  }
  const nx_bits_t shift = bin2cnt(n, k);
  limb* rp = z_realloc_if_needed(r, nn + 1);
  if (shift) {
    rp[nn] = nxn_lshift(rp, num, nn, unsigned(shift));
    ++nn;
  } else {
    nxn_copyi(rp, num, nn);
  }
  z_finish(r, nn, false);
}

// r = (base + 1)(base + 2) ... (base + k) for base >= 0, k >= 2, by pairs:
// (base + i)(base + k + 1 - i) = m + i (k + 1 - i) with
// m = base (base + k + 1), multiplied in a balanced tree; the middle factor
// of an odd k comes last.
class RisingPairs {
 public:
  RisingPairs(nxz_srcptr base, unsigned long k) : k_(k) {
    nxz_init(m_);
    nxz_add_ui(m_, base, k);
    nxz_add_ui(m_, m_, 1);
    nxz_mul(m_, m_, base);
  }
  ~RisingPairs() { nxz_clear(m_); }
  RisingPairs(const RisingPairs&) = delete;
  RisingPairs& operator=(const RisingPairs&) = delete;

  // r = the product of the pairs first ... first + count - 1 (from 1).
  void product(nxz_ptr r, unsigned long first, unsigned long count) const {
    if (count == 1) {
      pair(r, first);
      return;
    }
    nxz_t a;
    nxz_init(a);
    product(a, first, count / 2);
    product(r, first + count / 2, count - count / 2);
    nxz_mul(r, r, a);
    nxz_clear(a);
  }

 private:
  void pair(nxz_ptr r, unsigned long i) const {
    const dlimb c = dlimb(i) * (k_ + 1 - i);
    if (limb(c >> 64) == 0) {
      nxz_add_ui(r, m_, limb(c));
      return;
    }
    nxz_set_ui(r, limb(c >> 64));
    nxz_mul_2exp(r, r, 64);
    nxz_add_ui(r, r, limb(c));
    nxz_add(r, r, m_);
  }
  nxz_t m_;
  unsigned long k_;
};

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
  // One limb, exact, from the tables.
  if (n <= bin_table_max) return set_limb(r, bin_table(n, k));
  // Few factors: their product over the odd part of k!, one limb.
  if (k <= bin_small_k_max) return nxz_smallk_bin_uiui(r, n, k);
  // Up to 70: two halves and a central binomial of one limb.
  if (k <= bin_halves_k_max) return nxz_smallkdc_bin_uiui(r, n, k);
  // Dense: most primes up to n take part, each once or a few times.
  if (k >= bin_primes_k_min && k > n / bin_primes_n_per_k)
    return nxz_goetgheluck_bin_uiui(r, n, k);
  // Sparse: chunked exact division.
  nxz_bdiv_bin_uiui(r, n, k);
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
  if (ns <= 1) return nxz_bin_uiui(r, ns ? z_limbs(n)[0] : 0, k);
  // n >= B > k. With base = n - k: C(base + k, k) = C(base + k, base), so
  // the smaller of the two counts the factors.
  nxz_t base;
  nxz_init(base);
  nxz_sub_ui(base, n, k);
  if (nxz_cmp_ui(base, k) < 0) {
    const unsigned long small = nxz_get_ui(base);
    nxz_set_ui(base, k);
    k = small;
  }
  if (k < 2) {
    if (k == 0) set_limb(r, 1);
    else nxz_add_ui(r, base, 1);
    nxz_clear(base);
    return;
  }
  // The rising product is C(n, k) k!: shift out the twos of k!, then divide
  // exactly by its odd part.
  nxz_t odd;
  nxz_init(odd);
  {
    RisingPairs pairs(base, k);
    pairs.product(r, 1, k / 2);
  }
  if (k & 1) {
    nxz_add_ui(base, base, k / 2 + 1);
    nxz_mul(r, r, base);
  }
  nxz_tdiv_q_2exp(r, r, k - nx_bits_t(popcount(k)));
  nxz_oddfac_1(odd, k, 0);
  nxz_divexact(r, r, odd);
  nxz_clear(odd);
  nxz_clear(base);
}
