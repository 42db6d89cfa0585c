// Factorials, multifactorials, binomials, Fibonacci and Lucas numbers
// against Python (math.factorial, math.comb and a few lines for the rest)
// at every table and method boundary and at n = 10^4 and 10^5, the exported
// tables against their definitions, and the limb-product tree across its
// schoolbook threshold.
#include "integer_support.hpp"

#include <functional>

using namespace orvek::test;

namespace {

const char* kCombPy =
    "import math\n"
    "def mfac(n, m):\n"
    "    r = 1\n"
    "    while n > 0:\n"
    "        r *= n\n"
    "        n -= m\n"
    "    return r\n"
    "def fib2(n):\n"
    "    a, b = 0, 1\n"  // F(k), F(k+1) by doubling from the top bit
    "    for bit in bin(n)[2:]:\n"
    "        a, b = a * (2 * b - a), a * a + b * b\n"
    "        if bit == '1':\n"
    "            a, b = b, a + b\n"
    "    return a, b - a\n"  // F(n), F(n-1)
    "def binom(n, k):\n"
    "    if n >= 0:\n"
    "        return math.comb(n, k)\n"
    "    return (-1) ** k * math.comb(-n - 1 + k, k)\n"
    "for line in sys.stdin:\n"
    "    t = line.split()\n"
    "    op, a = t[0], [int(x, 0) for x in t[1:]]\n"
    "    if op == 'fac': v = [math.factorial(a[0])]\n"
    "    elif op == '2fac': v = [mfac(a[0], 2) if a[0] else 1]\n"
    "    elif op == 'mfac': v = [mfac(a[0], a[1]) if a[0] else 1]\n"
    "    elif op == 'oddfac':\n"
    "        x = math.factorial(a[0]) if a[1] == 0 else mfac(a[0], 2)\n"
    "        v = [x >> ((x & -x).bit_length() - 1)]\n"
    "    elif op == 'bin': v = [binom(a[0], a[1])]\n"
    "    elif op == 'fib': v = [fib2(a[0])[0]]\n"
    "    elif op == 'fib2': v = list(fib2(a[0]))\n"
    "    elif op == 'luc':\n"
    "        f, f1 = fib2(a[0])\n"
    "        v = [f + 2 * f1, 2 * f - f1]\n"
    "    print(' '.join(hex(x) for x in v))\n";

struct Check {
  std::string line;  // the Python request
  std::function<std::string()> run;
};

void run_checks(const std::vector<Check>& checks) {
  std::vector<std::string> lines;
  for (auto& c : checks) lines.push_back(c.line);
  auto out = python(kCombPy, join_lines(lines));
  ASSERT_EQ(out.size(), checks.size());
  for (size_t i = 0; i < checks.size(); ++i) {
    std::string got = checks[i].run();
    ASSERT_EQ(got, out[i]) << checks[i].line;
  }
}

std::string hex1(void (*f)(nxz_ptr, unsigned long), unsigned long n) {
  Z r("0x123456789abcdef0123456789");  // junk in the result record
  f(r, n);
  EXPECT_TRUE(well_formed(r));
  return hex_of(r);
}

}  // namespace

TEST(Factorial, AgainstPython) {
  std::vector<Check> checks;
  std::vector<unsigned long> ns;
  for (unsigned long n = 0; n <= 120; ++n) ns.push_back(n);
  for (unsigned long n : {399ul, 400ul, 401ul, 799ul, 800ul, 801ul, 802ul, 1000ul, 1023ul, 1599ul,
                          1600ul, 1601ul, 4097ul, 10000ul, 100000ul})
    ns.push_back(n);
  for (unsigned long n : ns) {
    checks.push_back({"fac " + std::to_string(n), [n] { return hex1(nxz_fac_ui, n); }});
    checks.push_back({"2fac " + std::to_string(n), [n] { return hex1(nxz_2fac_ui, n); }});
    for (unsigned flag : {0u, 1u}) {
      checks.push_back({"oddfac " + std::to_string(n) + " " + std::to_string(flag), [n, flag] {
                          Z r;
                          nxz_oddfac_1(r, n, flag);
                          return hex_of(r);
                        }});
    }
  }
  run_checks(checks);
  Z r;
  nxz_fac_ui(r, 20);
  EXPECT_EQ(nxz_get_ui(r), 2432902008176640000u);
  nxz_2fac_ui(r, 33);
  EXPECT_EQ(nxz_get_ui(r), 6332659870762850625u);
}

TEST(Factorial, Multifactorials) {
  std::vector<Check> checks;
  struct NM {
    unsigned long n, m;
  } cases[] = {{10, 3},  {12, 4},  {5, 7},   {0, 3},     {1, 1},    {2, 5},    {7, 5},
               {8, 6},   {9, 7},   {30, 1},  {30, 2},    {30, 15},  {60, 2},   {60, 4},
               {61, 2},  {90, 3},  {100, 10}, {1000, 1}, {1000, 2}, {1000, 3}, {1001, 7},
               {999, 1}, {4000, 8}, {5000, 1000}, {5, 0}, {0, 0}};
  std::vector<NM> all(std::begin(cases), std::end(cases));
  Rng rng(4);
  for (int i = 0; i < 40; ++i) all.push_back({rng.below(3000), 1 + rng.below(40)});
  for (auto c : all) {
    if (c.m == 0) continue;
    checks.push_back({"mfac " + std::to_string(c.n) + " " + std::to_string(c.m), [c] {
                        Z r;
                        nxz_mfac_uiui(r, c.n, c.m);
                        return hex_of(r);
                      }});
  }
  run_checks(checks);
  Z r;
  nxz_mfac_uiui(r, 10, 3);
  EXPECT_EQ(nxz_get_ui(r), 280u);
  nxz_mfac_uiui(r, 12, 4);
  EXPECT_EQ(nxz_get_ui(r), 384u);
  nxz_mfac_uiui(r, 7, 0);
  EXPECT_EQ(nxz_get_ui(r), 7u);
}

TEST(Binomial, AgainstPython) {
  std::vector<Check> checks;
  auto add = [&](unsigned long n, unsigned long k) {
    checks.push_back({"bin " + std::to_string(n) + " " + std::to_string(k), [n, k] {
                        Z r("-0x77");
                        nxz_bin_uiui(r, n, k);
                        EXPECT_TRUE(well_formed(r));
                        return hex_of(r);
                      }});
  };
  for (unsigned long n = 0; n <= 70; ++n)
    for (unsigned long k = 0; k <= n + 1; ++k) add(n, k);
  struct NK {
    unsigned long n, k;
  } cases[] = {{67, 33},       {68, 20},     {68, 34},       {2000, 1000},    {1000, 400},
               {100000, 1000}, {5, 7},       {1024, 512},    {1024, 511},     {8191, 512},
               {8193, 512},    {10000, 5000}, {100000, 50000}, {100000, 6251}, {100000, 6249},
               {~0ul, 2},      {~0ul, 3},    {~0ul - 1, 25}, {1ul << 40, 70}, {12345678901ul, 300},
               {1000000, 26},  {1000000000, 51}, {1000000000, 52}, {~0ul, 69},  {100, 45},
               {140, 70},      {141, 71}};
  for (auto c : cases) add(c.n, c.k);
  // Around each one-limb boundary n^k < B of the small-k kernels.
  const unsigned long roots[8] = {~0ul, 0xffffffff, 2642245, 65535, 7131, 1625, 565, 255};
  for (unsigned long k = 2; k <= 8; ++k)
    for (unsigned long n : {roots[k - 1] - 1, roots[k - 1], roots[k - 1] + 1, roots[k - 1] + 2})
      for (unsigned long kk : {k, k + 1}) add(n, kk);
  Rng rng(12);
  for (int i = 0; i < 60; ++i) {
    unsigned long n = 70 + rng.below(20000);
    add(n, rng.below(n + 1));
  }
  // Integer n of any sign, including n beyond a machine word.
  struct SK {
    const char* n;
    unsigned long k;
  } scases[] = {{"-0x5", 3},  {"-0x1", 0},  {"-0x1", 1},  {"-0x1", 2},  {"-0x1", 7},
                {"0x5", 0},   {"0x0", 0},   {"0x0", 3},   {"-0x64", 30}, {"0x123456789abcdef0123", 0},
                {"0x123456789abcdef0123", 1}, {"0x123456789abcdef0123", 5},
                {"-0x123456789abcdef0123", 40}, {"0x10000000000000000", 64},
                // n - k below k: counted by n - k
                {"0x10000000000000000", 0xfffffffffffffffful},
                {"0x10000000000000001", 0xfffffffffffffffful},
                {"0x10000000000000005", 0xfffffffffffffffful},
                {"0x10000000000000000", 0xfffffffffffffff0ul},
                {"-0x10000000000000000", 3}, {"0x1000000000000000000000000", 101}};
  for (auto c : scases) {
    checks.push_back({"bin " + std::string(c.n) + " " + std::to_string(c.k), [c] {
                        Z r, n(c.n);
                        nxz_bin_ui(r, n, c.k);
                        EXPECT_TRUE(well_formed(r));
                        Z m(c.n);
                        nxz_bin_ui(m, m, c.k);
                        EXPECT_EQ(hex_of(m), hex_of(r)) << "in place";
                        return hex_of(r);
                      }});
  }
  run_checks(checks);
  Z r;
  nxz_bin_uiui(r, 67, 33);
  EXPECT_EQ(nxz_get_ui(r), 14226520737620288370u);
}

// Each method of nxz_bin_uiui on both sides of the switches that choose it
// and of the limits inside it, with the counting hooks watching the scratch
// and record growth: k <= 25 products over k! (one limb while the factors
// fit), k <= 70 halves (the second half from the one-limb table while
// n - k/2 <= 67, halves again above 51), prime exponents for k >= 512 and
// k > n/16, and the chunked 2-adic division everywhere else (its numerator
// room changes at n = 832; a few cases run many 20-limb rounds or take the
// room from the heap).
TEST(Binomial, EachMethodAroundItsSwitchPoints) {
  MemoryCheck mem;
  std::vector<Check> checks;
  struct NK {
    unsigned long n, k;
  } cases[] = {
      // small k: one limb against a vector, k = 25 against the halves at 26
      {68, 8},        {68, 9},        {68, 20},       {68, 25},       {1ul << 40, 25},
      {~0ul, 25},     {~0ul, 26},     {1000, 24},     {1000, 25},     {1000, 26},
      // halves: second half from the table up to n - h = 67, then computed
      {68, 26},       {68, 34},       {80, 26},       {81, 26},       {93, 26},
      {94, 26},       {102, 51},      {103, 51},      {104, 52},      {135, 52},
      {136, 52},      {139, 69},      {140, 70},      {141, 70},      {1ul << 33, 51},
      {1ul << 33, 52}, {~0ul, 70},    {~0ul - 7, 61},
      // halves against the 2-adic method at 70 / 71
      {142, 71},      {100000, 70},   {100000, 71},   {~0ul, 71},
      // prime exponents from k = 512 while k > n / 16
      {1023, 511},    {1024, 511},    {1024, 512},    {8191, 512},    {8192, 512},
      {8193, 512},    {16001, 1000},  {16015, 1000},  {16016, 1000},  {2000, 1000},
      {1521, 512} /* n - k = 1009 prime */, {1000000, 62500}, {1000000, 62501},
      // 2-adic division: numerator room at n = 832, many rounds, huge n
      {831, 200},     {832, 200},     {833, 200},     {831, 415},     {832, 416},
      {1000, 400},    {100000, 1000}, {10000000, 5000}, {1ul << 40, 300}, {~0ul, 511},
      {~0ul - 1, 400}, {12345678901ul, 150},
  };
  for (auto c : cases)
    checks.push_back({"bin " + std::to_string(c.n) + " " + std::to_string(c.k), [c] {
                        Z r;
                        nxz_bin_uiui(r, c.n, c.k);
                        EXPECT_TRUE(well_formed(r));
                        Z s;  // the symmetric argument reaches the same method
                        nxz_bin_uiui(s, c.n, c.n - c.k);
                        EXPECT_EQ(hex_of(s), hex_of(r)) << "C(n, n - k)";
                        return hex_of(r);
                      }});
  run_checks(checks);
}

// Table answers, the one-limb small-k product and the single-limb odd
// factorials need no memory beyond a record that has a limb.
TEST(Binomial, SmallArgumentsDoNotAllocate) {
  Z r("0x1234");
  MemoryCheck mem;
  for (unsigned long n : {0ul, 1ul, 20ul, 67ul})
    for (unsigned long k = 0; k <= n; ++k) nxz_bin_uiui(r, n, k);
  nxz_bin_uiui(r, 1000, 6);
  nxz_bin_uiui(r, 0xffffffff, 2);
  nxz_oddfac_1(r, 25, 0);
  nxz_oddfac_1(r, 33, 1);
  nxz_fib_ui(r, 93);
  EXPECT_EQ(mem.allocations(), 0u);
}

TEST(Fibonacci, AgainstPython) {
  std::vector<Check> checks;
  std::vector<unsigned long> ns;
  for (unsigned long n = 0; n <= 200; ++n) ns.push_back(n);
  for (unsigned long n : {371ul, 372ul, 373ul, 375ul, 1000ul, 1001ul, 4096ul, 10000ul, 10001ul,
                          100000ul, 100001ul})
    ns.push_back(n);
  for (unsigned long n : ns) {
    checks.push_back({"fib " + std::to_string(n), [n] { return hex1(nxz_fib_ui, n); }});
    checks.push_back({"fib2 " + std::to_string(n), [n] {
                        Z f, f1;
                        nxz_fib2_ui(f, f1, n);
                        EXPECT_TRUE(well_formed(f1));
                        return hex_of(f) + " " + hex_of(f1);
                      }});
    checks.push_back({"luc " + std::to_string(n), [n] {
                        Z l, l1, l2;
                        nxz_lucnum2_ui(l, l1, n);
                        nxz_lucnum_ui(l2, n);
                        EXPECT_EQ(hex_of(l2), hex_of(l));
                        EXPECT_TRUE(well_formed(l1));
                        return hex_of(l) + " " + hex_of(l1);
                      }});
  }
  run_checks(checks);
  // The limb form: F(n - 1) shares F(n)'s size, possibly with a zero top.
  std::vector<limb> f(40), f1(40);
  nx_size_t s = nxn_fib2_ui(f.data(), f1.data(), 94);
  EXPECT_EQ(s, 2);
  EXPECT_EQ(f1[0], 12200160415121876738u);
  EXPECT_EQ(f1[1], 0u);
}

TEST(CombTables, Definitions) {
  // F(i - 1), odd parts of i! modulo B, (2i + 1)!!, twos of (2i + 2)!,
  // and the largest k-th roots below B.
  limb a = 1, b = 0;  // F(-1), F(0)
  for (int i = 0; i < 95; ++i) {
    ASSERT_EQ(onx_fib_table[i], a) << i;
    limb c = a + b;
    a = b;
    b = c;
  }
  EXPECT_EQ(onx_fib_table[95], 0u);
  limb o = 1;
  for (int i = 0; i < 68; ++i) {
    if (i > 1) o *= limb(i) >> __builtin_ctzl(limb(i));
    ASSERT_EQ(onx_oddfac_table[i], o) << i;
  }
  limb d = 1;
  for (int i = 0; i < 17; ++i) {
    d *= limb(2 * i + 1);
    ASSERT_EQ(onx_odd2fac_table[i], d);
  }
  EXPECT_EQ(onx_odd2fac_table[17], 0u);
  for (int i = 0; i < 40; ++i) {
    int e = 0;
    for (int j = 2; j <= 2 * i + 2; ++j) e += __builtin_ctz(unsigned(j));
    ASSERT_EQ(onx_fac2cnt_table[i], e);
  }
  const limb roots[8] = {~limb(0), 0xffffffff, 2642245, 65535, 7131, 1625, 565, 255};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(onx_limbroots_table[i], roots[i]);
}

// Products of limb lists below, at and above the schoolbook threshold,
// against the running product with the library's own multiply.
TEST(ProdLimbs, AcrossTheThreshold) {
  Rng rng(3);
  nx_size_t cut = nxn_cpuvec_initialized ? nxn_cpuvec.toom22_mul_cutoff : 0;
  if (cut == 0) {
    nxn_cpuvec_init();
    cut = nxn_cpuvec.toom22_mul_cutoff;
  }
  for (nx_size_t j : {nx_size_t(1), nx_size_t(2), nx_size_t(3), cut - 1, cut, cut + 1, 2 * cut + 3,
                      nx_size_t(500)}) {
    if (j < 1) continue;
    std::vector<limb> list(static_cast<size_t>(j));
    for (auto& x : list) x = rng.next() | 1;
    Z want("0x1"), got;
    for (limb x : list) nxz_mul_ui(want, want, x);
    nx_size_t s = nxz_prodlimbs(got, list.data(), j);
    EXPECT_EQ(s, nxz_size(want));
    EXPECT_EQ(hex_of(got), hex_of(want)) << "j " << j;
  }
}
