// Prime sieves and tables: the iterator and the bit sieve against a plain
// sieve of Eratosthenes (across the iterator's block ends and the bit
// sieve's block boundaries), the trial-division tables against their
// definition and the remainder kernel's own record, and trial division with
// its resume index and prime budget.
#include "support/support.hpp"

#include <algorithm>
#include <vector>

using namespace orvek::test;

namespace {

std::vector<bool> plain_sieve(unsigned long n) {
  std::vector<bool> prime(n + 1, true);
  prime[0] = false;
  if (n >= 1) prime[1] = false;
  for (unsigned long i = 2; i * i <= n; ++i)
    if (prime[i])
      for (unsigned long j = i * i; j <= n; j += i) prime[j] = false;
  return prime;
}

unsigned long number_of(unsigned long i) { return 3 * i + 5 - (i & 1); }

}  // namespace

TEST(PrimeSieve, IteratorYieldsEveryPrimeInOrder) {
  const unsigned long limit = 3000000;
  auto prime = plain_sieve(limit);
  onx_sieve_state_t ps;
  onx_init_primesieve(&ps);
  EXPECT_EQ(ps.next_index, 512);
  EXPECT_EQ(ps.block_base, 0u);
  unsigned long p = 0;
  for (unsigned long q = 2; q <= limit; ++q) {
    if (!prime[q]) continue;
    p = onx_nextprime(&ps);
    ASSERT_EQ(p, q);
  }
  // 1021 ends the first block, 1031 starts the second.
  onx_init_primesieve(&ps);
  while ((p = onx_nextprime(&ps)) < 1021) {
  }
  EXPECT_EQ(p, 1021u);
  EXPECT_EQ(onx_nextprime(&ps), 1031u);
}

// Every bit against the plain sieve, for limits that end a limb, start a
// limb, sit at the single-block limit of 4096 limbs and need several
// 2048-limb blocks after a first block of odd length.
TEST(PrimeSieve, BitSieveMatchesPlainSieve) {
  const unsigned long big = 4000000;
  auto prime = plain_sieve(big);
  std::vector<unsigned long> limits = {5, 6, 7, 11, 12, 100, 193, 194, 197, 199, 210, 211, 1000};
  for (unsigned long n : {786432ul, 786433ul, 786437ul, 786625ul, 1572869ul, big}) limits.push_back(n);
  Rng rng(5);
  for (int i = 0; i < 20; ++i) limits.push_back(5 + rng.below(200000));
  for (unsigned long n : limits) {
    size_t L = ((n - 5) | 1) / 192 + 1;
    std::vector<limb> bits(L + 1, 0x5a5a5a5a5a5a5a5a);
    unsigned long count = onx_primesieve(bits.data(), n);
    ASSERT_EQ(bits[L], 0x5a5a5a5a5a5a5a5au) << "wrote past the sieve, n " << n;
    unsigned long want = 0;
    for (size_t i = 0; i < 64 * L; ++i) {
      unsigned long m = number_of(i);
      bool composite = (bits[i / 64] >> (i % 64)) & 1;
      bool is_prime = m <= n && prime[m];
      want += is_prime;
      ASSERT_EQ(!composite, is_prime) << "n " << n << " number " << m;
    }
    ASSERT_EQ(count, want) << "n " << n;
  }
  limb first[1];
  EXPECT_EQ(onx_primesieve(first, 193), 42u);
  EXPECT_EQ(first[0], 0x3294c9e069128480u);
  limb b100[1];
  EXPECT_EQ(onx_primesieve(b100, 100), 23u);
}

// The groups are consecutive odd primes from 3, each as long as its product
// fits a limb; the records agree with the remainder kernel's own.
TEST(PrimeTables, GroupsAndRecords) {
  auto prime = plain_sieve(10000);
  unsigned long q = 3;
  unsigned idx = 0;
  for (int i = 0; i < ONX_PRIMES_PTAB_ENTRIES; ++i) {
    const onx_primes_ptab_t& g = onx_primes_ptab[i];
    ASSERT_EQ(g.idx, idx);
    unsigned __int128 prod = 1;
    for (unsigned j = 0; j < g.np; ++j, ++q) {
      while (!prime[q]) ++q;
      prod *= q;
      const onx_primes_dtab_t& d = onx_primes_dtab[idx + j];
      ASSERT_EQ(d.binv * q, 1u);
      ASSERT_EQ(d.lim, ~limb(0) / q);
    }
    ASSERT_EQ(limb(prod >> 64), 0u);
    ASSERT_EQ(limb(prod), g.ppp);
    unsigned long next = q;
    while (!prime[next]) ++next;
    ASSERT_NE(limb((prod * next) >> 64), 0u) << "group " << i << " could take " << next;
    limb cps[7];
    nxn_mod_1s_4p_cps(cps, g.ppp);
    for (int k = 0; k < 7; ++k) ASSERT_EQ(cps[k], g.cps[k]) << "group " << i;
    idx += g.np;
  }
  EXPECT_EQ(idx, unsigned(ONX_PRIMES_DTAB_ENTRIES));
  EXPECT_EQ(onx_primes_ptab[0].ppp, 0xe221f97c30e94e1du);
  EXPECT_EQ(onx_primes_ptab[0].cps[0], 0x21cfe6cfc938b36bu);
}

// Products of table primes (and of a large cofactor) give their primes back
// in increasing order when the search resumes from the returned group; a
// budget stops the search at the group boundary it reaches.
TEST(PrimeTables, TrialDivision) {
  std::vector<limb> primes;
  for (int i = 0; i < ONX_PRIMES_DTAB_ENTRIES; ++i) {
    limb b = onx_primes_dtab[i].binv, x = b;  // p = 1 / binv mod B
    for (int k = 0; k < 6; ++k) x *= 2 - b * x;
    primes.push_back(x);
  }
  Rng rng(99);
  for (int rep = 0; rep < 200; ++rep) {
    std::vector<limb> chosen;
    for (int k = 0; k < 1 + int(rng.below(5)); ++k) chosen.push_back(primes[rng.below(primes.size())]);
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    // T = product * (2^127 - 1, a prime beyond the tables) * 2^k, n limbs.
    Limbs t = {~limb(0), (limb(1) << 63) - 1, 0, 0, 0, 0, 0, 0};
    size_t n = 2;
    for (limb p : chosen) {
      t[n] = nxn_mul_1(t.data(), t.data(), nx_size_t(n), p);
      if (t[n]) ++n;
    }
    int where = 0;
    for (limb p : chosen) {
      limb got = nxn_trialdiv(t.data(), nx_size_t(n), 2000, &where);
      ASSERT_EQ(got, p);
      nxn_divexact_1(t.data(), t.data(), nx_size_t(n), p);
      while (t[n - 1] == 0) --n;
    }
    ASSERT_EQ(nxn_trialdiv(t.data(), nx_size_t(n), 2000, &where), 0u);
  }
  // The budget counts whole groups: 3 * 8221 (the last table prime) is found
  // with every group allowed, not with a budget of the first group only.
  limb v[1] = {5 * limb(8221)};
  int where = 1;
  EXPECT_EQ(nxn_trialdiv(v, 1, 15, &where), 0u);
  where = 1;
  EXPECT_EQ(nxn_trialdiv(v, 1, 2000, &where), 8221u);
  EXPECT_EQ(where, ONX_PRIMES_PTAB_ENTRIES - 1);
  where = 0;
  EXPECT_EQ(nxn_trialdiv(v, 1, 1, &where), 5u);
}
