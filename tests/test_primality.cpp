// Primality testing and prime generation: every number below 10^5 against
// a sieve, pseudoprimes of every published kind, large primes and their
// neighbours against a Python oracle, the Lucas and Fibonacci pieces
// against direct computations, next primes and primorials.
#include "integer_support.hpp"

#include <set>
#include <sstream>

namespace orvek::test {
namespace {

// A Python primality oracle: trial division, then strong rounds to the
// first 20 prime bases (deterministic below 3.3 10^24, and far beyond any
// chance of error above).
const char* const oracle = R"(
SMALL = [p for p in range(2, 1000) if all(p % q for q in range(2, p))]
def isprime(n):
    if n < 2: return False
    B = SMALL[:20]
    for p in SMALL:
        if n % p == 0: return n == p
    d, s = n - 1, 0
    while d % 2 == 0: d //= 2; s += 1
    for a in B:
        x = pow(a, d, n)
        if x in (1, n - 1): continue
        for _ in range(s - 1):
            x = x * x % n
            if x == n - 1: break
        else: return False
    return True
def nextprime(n):
    n = max(n, 1) + 1
    while not isprime(n): n += 1
    return n
)";

std::vector<char> composite_table(int n) {
  std::vector<char> comp(n + 1);
  comp[0] = comp[1] = 1;
  for (int i = 2; i * i <= n; ++i)
    if (!comp[i])
      for (int j = i * i; j <= n; j += i) comp[j] = 1;
  return comp;
}

size_t normalized(const Limbs& v) {
  size_t n = v.size();
  while (n > 0 && v[n - 1] == 0) --n;
  return n;
}

std::string dec(nxz_srcptr z) {
  char* s = nxz_get_str(nullptr, 10, z);
  std::string r = s;
  onx_free_func(s, r.size() + 1);
  return r;
}

TEST(ProbabPrime, EveryNumberBelow1e5) {
  constexpr int limit = 100000;
  auto comp = composite_table(limit);
  Z n, V, Qk;
  for (int i = -limit; i <= limit; ++i) {
    nxz_set_si(n, i);
    const int a = i < 0 ? -i : i;
    ASSERT_EQ(nxz_probab_prime_p(n, 25), comp[a] ? 0 : 2) << i;
  }
  // Baillie-PSW alone, without the trial division in front of it, is exact
  // at this size: it must tell every odd number right.
  for (int i = 3; i <= limit; i += 2) {
    nxz_set_ui(n, i);
    ASSERT_EQ(nxz_millerrabin(n, 25), comp[i] ? 0 : 2) << i;
  }
}

// The composites that pass the strong Lucas test with Selfridge's D are,
// below 10^5, exactly the published strong Lucas pseudoprimes.
TEST(StrongLucas, PseudoprimesBelow1e5) {
  constexpr int limit = 100000;
  auto comp = composite_table(limit);
  Z n, V, Qk;
  std::set<int> passed;
  for (int i = 3; i <= limit; i += 2) {
    nxz_set_ui(n, i);
    const int r = nxz_stronglucas(n, V, Qk);
    if (!comp[i]) ASSERT_EQ(r, 1) << i;
    if (comp[i] && r) passed.insert(i);
  }
  const std::set<int> published = {5459,  5777,  10877, 16109, 18971, 22499,
                                   24569, 25199, 40309, 58519, 75077, 97439};
  EXPECT_EQ(passed, published);
  // A square has no D with (D/n) = -1 and is rejected before the search.
  nxz_set_ui(n, 1000003);
  nxz_mul(n, n, n);
  EXPECT_EQ(nxz_stronglucas(n, V, Qk), 0);
}

TEST(ProbabPrime, EdgeCases) {
  const struct {
    const char* n;
    int want;
  } cases[] = {
      {"0", 0}, {"1", 0}, {"-1", 0}, {"2", 2}, {"-2", 2}, {"-7", 2}, {"999983", 2},
      {"1000003", 2},                  // past the trial-division limit
      {"1000001", 0},                  // 101 * 9901
      {"562949953421381", 2},          // a 50-bit prime: conclusive
      {"576460752303423619", 1},       // a 60-bit prime: probable
      {"18446744073709551557", 1},     // 2^64 - 59, the largest one-limb prime
      {"18446744073709551629", 1},     // 2^64 + 13
      {"18446744073709551617", 0},     // 2^64 + 1 = 274177 * 67280421310721
      {"2181431069507583", 0},         // 31 * 2^46 - 1 = 3 * 727143689835861
      {"340282366920938463463374607431768211297", 1},  // 2^128 - 159
      // all ones, so n + 1 = 2^k with d = 1: Mersenne primes and a composite
      {"2305843009213693951", 1}, {"170141183460469231731687303715884105727", 1},
      {"147573952589676412927", 0},
  };
  for (const auto& c : cases) {
    Z n;
    nxz_set_str(n, c.n, 10);
    EXPECT_EQ(nxz_probab_prime_p(n, 25), c.want) << c.n;
    EXPECT_EQ(nxz_probab_prime_p(n, 10), c.want) << c.n;
  }
}

// Composites built to fool weaker tests.
TEST(ProbabPrime, PseudoprimesAreComposite) {
  const char* const numbers[] = {
      // strong pseudoprimes to base 2, and to the bases 2..7, 2..13, 2..23, 2..37, 2..41
      "2047", "3277", "4033", "1373653", "25326001", "3215031751", "2152302898747",
      "3474749660383", "341550071728321", "3825123056546413051",
      "318665857834031151167461", "3317044064679887385961981",
      // Carmichael numbers, small and of Chernick's form (6k+1)(12k+1)(18k+1)
      "561", "1105", "1729", "41041", "825265", "56052361", "118901521", "172947529",
      "216821881", "228842209",
      // Lucas pseudoprimes (Selfridge's D), Fibonacci pseudoprimes (F_(n - (5/n)) = 0 mod n)
      "323", "377", "1159", "1829", "1891", "3827", "4181", "5777", "6601", "6721", "8149",
      "10877",
      // a square of a prime above the trial limit, and a product of two large primes
      "1000006000009", "340282366920938463463374607431768211297000000000000000000000000000000000000001"};
  Z n;
  for (const char* s : numbers) {
    nxz_set_str(n, s, 10);
    EXPECT_EQ(nxz_probab_prime_p(n, 25), 0) << s;
  }
  // Above the trial-division limit: the composites that the strong Lucas
  // test lets through are caught by the base-2 round.
  constexpr int from = 1000001, span = 200000;
  std::vector<char> comp = composite_table(from + span);
  Z V, Qk;
  int lucas_liars = 0;
  for (int i = from; i < from + span; i += 2) {
    nxz_set_ui(n, i);
    if (!comp[i] || !nxz_stronglucas(n, V, Qk)) continue;
    ++lucas_liars;
    EXPECT_EQ(nxz_probab_prime_p(n, 25), 0) << i;
  }
  EXPECT_GT(lucas_liars, 0);

  // Chernick numbers with prime factors far above a limb: composite.
  auto lines = python(std::string(oracle) + R"(
k, found = 2**70, 0
while found < 3:
    k += 1
    a, b, c = 6*k + 1, 12*k + 1, 18*k + 1
    if isprime(a) and isprime(b) and isprime(c):
        print(a * b * c); found += 1
)");
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& s : lines) {
    nxz_set_str(n, s.c_str(), 10);
    EXPECT_EQ(nxz_probab_prime_p(n, 30), 0) << s;
  }
}

// A 3072-bit prime (20 strong rounds said so when this table was made).
const char* const prime3072 =
    "95e02485ee174ce5d2efc7985d4c4e137946b2fd19730e1eb90e27c72e8227c4e24b4b6223ec95b245c48edd8b0c7272"
    "69d8f3ffe879007035d31a48cc2253a7972049640d45cde0efae1c84a231f196c02ffdeb13430990c9c3633953f50868"
    "047fe1f842cb196f1c60539dbcc440c91763f2d072cf64cfa6b91ca3e9d2cc4cd8af6ceb2b28694b7db66750f9a5fc38"
    "ac732739b243f890ec9f4b011d63a4844482246905e935169c6edd3524ca7fe124a6603bf04ec6314665684f2117e21c"
    "b85860664afa0fa2f6052a0912095bcc6ed54f0d0b2621e78806092b4e4b551ea1e8e72bfe7ea94f1d3f64a42fa32cd8"
    "d0f5d718997bd71ffeaa6935525c20a11ef776147c890d7b82b4396c7424d72f260dac1e0a7083a4740a5b10d18a7efd"
    "a5fe1025e7bacff707d557a014377195f95e80ef40e699b7657df95dfa38617c8c99378eef9277fd4c028674deb456bc"
    "d2d5c0d3142437ddbd3dd11d90dc56c8a073c191ff3707962289d70d3b08ba3b8fdeec871bdc721961e322913ff37083";

// A 1344-bit prime (21 limbs, past the 2-adic remainder's threshold) for
// which none of 5, -7, -11, 13, -15, 17 serves as D: the search goes on
// with plain remainders.
const char* const prime1344_searched =
    "e7ff7f496ac43a13f652dcf77c1644956a822e10bb5ed99681c39655b1c7bf41100e120a3a1e25de9c8e8d02bffbf19d"
    "50a3961a657d9b4114fee11a1238de23bc972ff1d9805c91b97b9a12633cfcd7bd6da6840f55fc5123a2deaa562a60ad"
    "24d1665d199690f33ecd9cafe27c9956b53f6482505a269ab42dd10b6bf19874af0bd475111c72202ce45b6577d98721"
    "07d01f0763b670e55bc6769e679b9d1acdd16a11fd7e5d1d";

// Primes of 200, 1024 and 3072 bits and the odd numbers around them, with
// 200-bit primes for each way of finding D (5, -7, -11, 13, -15, 17 and
// the search past 17), against the oracle.
TEST(ProbabPrime, LargePrimesAndNeighbours) {
  auto primes = python(std::string(oracle) + R"(
import random
rng = random.Random(20261221)
def qr(n, p): return pow(n % p, (p - 1) // 2, p) == 1
def kind(n):
    if n % 5 in (2, 3): return 0
    if not qr(n, 7): return 1
    if not qr(n, 11): return 2
    if not qr(n, 13): return 3
    if n % 3 == 2: return 4
    if not qr(n, 17): return 5
    return 6
want = set(range(7))
while want:
    p = nextprime(rng.getrandbits(200) | 1 << 199)
    if kind(p) in want:
        want.discard(kind(p)); print(p)
print(nextprime(rng.getrandbits(1024) | 1 << 1023))
)");
  ASSERT_EQ(primes.size(), 8u);
  Z n;
  for (const auto& p : primes) {
    nxz_set_str(n, p.c_str(), 10);
    EXPECT_EQ(nxz_probab_prime_p(n, 25), 1) << p;
  }
  for (const char* p : {prime3072, prime1344_searched}) {
    nxz_set_str(n, p, 16);
    EXPECT_EQ(nxz_probab_prime_p(n, 25), 1);
    primes.push_back(dec(n));
  }
  // Small factors from 59 up to the bit length, in the first, a middle and
  // the last, still open group of trial divisors.
  Z m;
  for (unsigned long q : {59ul, 61ul, 67ul, 113ul, 1013ul, 2999ul, 3083ul}) {
    nxz_set_str(n, prime3072, 16);
    nxz_mul_ui(m, n, q);
    EXPECT_EQ(nxz_probab_prime_p(m, 25), 0) << q;
  }

  // The odd neighbours of each, and products of two such primes.
  std::string script;
  for (const auto& p : primes) script += p + "\n";
  auto verdicts = python(std::string(oracle) + R"(
ps = [int(line) for line in sys.stdin]
for i, p in enumerate(ps):
    xs = [p - 2, p + 2, p + 4]
    if p.bit_length() < 2000: xs.append(p * ps[(i + 1) % len(ps)])
    for x in xs:
        print(x, int(isprime(x)))
)",
                         script);
  ASSERT_EQ(verdicts.size(), 4 * primes.size() - 1);  // no product for 3072 bits
  for (const auto& v : verdicts) {
    std::istringstream in(v);
    std::string num;
    int prime;
    in >> num >> prime;
    nxz_set_str(n, num.c_str(), 10);
    EXPECT_EQ(nxz_probab_prime_p(n, 25) != 0, prime == 1) << num;
  }
}

// reps >= 25 runs extra rounds from a default random state (one 2504-byte
// Twister block), with bases that are the same on every call.
TEST(ProbabPrime, ExtraRoundsFromOneDefaultState) {
  Z p;
  nxz_set_str(p, "340282366920938463463374607431768211297", 10);
  for (auto [reps, blocks] : {std::pair{10, 0}, {24, 0}, {25, 1}, {30, 1}}) {
    MemoryCheck mem;
    EXPECT_EQ(nxz_probab_prime_p(p, reps), 1);
    auto sizes = mem.alloc_sizes();
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 2504u), blocks) << reps;
  }
}

// nxz_lucas_mod against the sequences computed directly (2 x 2 matrix
// powers) for random odd n and several Q: V_d and, for k >= 2, Q^d.
TEST(StrongLucas, LucasModMatchesTheSequences) {
  auto lines = python(R"(
import random
rng = random.Random(7)
def seq(Q, d, n):
    # (U_(j+1), U_j) = M^j (1, 0) with M = [[1, -Q], [1, 0]]
    def mul(A, B):
        return [[(A[0][0]*B[0][0] + A[0][1]*B[1][0]) % n, (A[0][0]*B[0][1] + A[0][1]*B[1][1]) % n],
                [(A[1][0]*B[0][0] + A[1][1]*B[1][0]) % n, (A[1][0]*B[0][1] + A[1][1]*B[1][1]) % n]]
    R, M = [[1, 0], [0, 1]], [[1, -Q % n], [1, 0]]
    while d:
        if d & 1: R = mul(R, M)
        M = mul(M, M); d >>= 1
    u, u1 = R[1][0], R[0][0]
    return u, (2 * u1 - u) % n
for i in range(60):
    bits = rng.choice((20, 64, 65, 130, 200))
    n = rng.getrandbits(bits) | 1 | 1 << (bits - 1)
    if i % 3 == 0: n |= 7                # several trailing ones
    Q = rng.choice((-1, 2, -2, 3, -4, 5, -9))
    k = 0
    while n >> k & 1: k += 1
    d = (n >> k) + 1
    u, v = seq(Q, d, n)
    print(n, Q, k, u, v, pow(Q, d, n))
)");
  ASSERT_EQ(lines.size(), 60u);
  Z n, V, Qk, T1, T2, u, v, q, t;
  for (const auto& line : lines) {
    std::istringstream in(line);
    std::string sn, su, sv, sq;
    long Q;
    nx_bits_t k;
    in >> sn >> Q >> k >> su >> sv >> sq;
    nxz_set_str(n, sn.c_str(), 10);
    nxz_set_str(u, su.c_str(), 10);
    nxz_set_str(v, sv.c_str(), 10);
    nxz_set_str(q, sq.c_str(), 10);
    const int r = nxz_lucas_mod(V, Qk, Q, k, n, T1, T2);
    const bool zero = nxz_size(u) == 0 || nxz_size(v) == 0;
    EXPECT_EQ(r == 1, zero) << line;
    if (r == 1) continue;
    nxz_mod(t, V, n);
    EXPECT_EQ(nxz_cmp(t, v), 0) << line;
    if (k >= 2) {
      nxz_mod(t, Qk, n);
      EXPECT_EQ(nxz_cmp(t, q), 0) << line;
    }
  }
}

// F(e) and F(e - 1) modulo m, up to the sign and flag of the contract, for
// odd moduli (Montgomery steps) and even and very long ones (division).
TEST(StrongFibo, Fib2mMatchesPython) {
  auto lines = python(R"(
import random
rng = random.Random(11)
def fib(e, m):
    a, b = 0, 1          # F(0), F(1)
    for bit in bin(e)[2:]:
        a, b = (a * (2 * b - a)) % m, (a * a + b * b) % m
        if bit == '1': a, b = b, (a + b) % m
    return a, (b - a) % m    # F(e), F(e - 1)
for i in range(42):
    e = rng.getrandbits(rng.choice((1, 7, 64, 100, 190)) ) | 1
    m = rng.getrandbits(rng.choice((2, 64, 65, 128, 300))) | 1 << 1
    if i >= 40: m = rng.getrandbits(6500) | 1 << 6499 | 1   # odd, past Montgomery's limit
    f, f1 = fib(e, m)
    print('%x %x %x %x' % (e, m, f, f1))
)");
  ASSERT_EQ(lines.size(), 42u);
  for (const auto& line : lines) {
    std::istringstream in(line);
    std::string se, sm, sf, sf1;
    in >> se >> sm >> sf >> sf1;
    Z e("0x" + se), m("0x" + sm), f("0x" + sf), f1("0x" + sf1), got, got1, t;
    const nx_size_t mn = nx_size_t(nxz_size(m));
    Limbs fp(mn), f1p(mn);
    const int flag = nxn_fib2m(fp.data(), f1p.data(), e->_nx_d, nx_size_t(nxz_size(e)), m->_nx_d, mn);
    nxz_roinit_n(got, fp.data(), nx_size_t(normalized(fp)));
    nxz_roinit_n(got1, f1p.data(), nx_size_t(normalized(f1p)));
    EXPECT_LT(nxz_cmp(got, m), 0) << line;
    EXPECT_LT(nxz_cmp(got1, m), 0) << line;
    // s = +1 or -1 from f1p; then fp = s (-1)^flag F(e).
    nxz_sub(t, m, got1);
    const bool neg = nxz_cmp(got1, f1) != 0;
    if (neg) EXPECT_EQ(nxz_cmp(t, f1) == 0 || nxz_size(f1) == 0, true) << line;
    nxz_sub(t, m, got);
    const bool flip = neg != (flag != 0);
    if (nxz_size(f) != 0) EXPECT_EQ(nxz_cmp(flip ? t : got, f), 0) << line;
  }
}

TEST(NextPrime, TableAndGaps) {
  const std::pair<const char*, const char*> cases[] = {
      {"-5", "2"}, {"0", "2"}, {"1", "2"}, {"2", "3"}, {"3", "5"}, {"4", "5"}, {"7", "11"}, {"24", "29"},
      {"1327", "1361"},                                // gap 34
      {"370261", "370373"},                            // gap 112
      {"1693182318746371", "1693182318747503"},        // gap 1132
      {"18446744073709551557", "18446744073709551629"},  // across 2^64
      {"18446744073709551615", "18446744073709551629"},
      {"18446744073709551616", "18446744073709551629"},
  };
  Z x, r;
  for (auto [from, to] : cases) {
    nxz_set_str(x, from, 10);
    nxz_nextprime(r, x);
    EXPECT_EQ(dec(r), to) << from;
    nxz_nextprime(x, x);  // in place
    EXPECT_EQ(dec(x), to) << from;
  }
  // From random numbers of 100 and 1024 bits, against the oracle.
  auto lines = python(std::string(oracle) + R"(
import random
rng = random.Random(5)
for bits in (100, 100, 1024):
    x = rng.getrandbits(bits)
    print(x, nextprime(x))
)");
  for (const auto& line : lines) {
    std::istringstream in(line);
    std::string a, b;
    in >> a >> b;
    nxz_set_str(x, a.c_str(), 10);
    nxz_nextprime(r, x);
    EXPECT_EQ(dec(r), b) << a;
  }
}

TEST(Primorial, SmallAndLarge) {
  MemoryCheck mem;
  Z r;
  for (auto [n, want] : {std::pair{0ul, 1ul}, {1ul, 1ul}, {2ul, 2ul}, {3ul, 6ul}, {4ul, 6ul}, {5ul, 30ul},
                         {6ul, 30ul}, {7ul, 210ul}, {10ul, 210ul}, {13ul, 30030ul}, {52ul, 614889782588491410ul}}) {
    nxz_primorial_ui(r, n);
    EXPECT_EQ(nxz_get_ui(r), want) << n;
    EXPECT_EQ(nxz_size(r), 1u) << n;
  }
  std::string input;
  const unsigned long ns[] = {53, 54, 97, 100, 1000, 1021, 5000, 100000};
  for (unsigned long n : ns) input += std::to_string(n) + "\n";
  auto lines = python(R"(
for line in sys.stdin:
    n = int(line)
    s = bytearray([1]) * (n + 1); s[0:2] = b'\0\0'
    for i in range(2, int(n ** 0.5) + 1):
        if s[i]: s[i*i::i] = bytearray(len(s[i*i::i]))
    r = 1
    for i in range(n + 1):
        if s[i]: r *= i
    print('%x' % r)
)",
                      input);
  ASSERT_EQ(lines.size(), std::size(ns));
  for (size_t i = 0; i < lines.size(); ++i) {
    nxz_primorial_ui(r, ns[i]);
    EXPECT_TRUE(well_formed(r));
    EXPECT_EQ(hex_of(r), "0x" + lines[i]) << ns[i];
  }
}

}  // namespace
}  // namespace orvek::test
