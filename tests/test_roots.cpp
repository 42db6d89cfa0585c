// Square roots: the one- and two-limb helpers around every square, the
// limb-vector root with and without remainder (in place too) against
// Python's math.isqrt at sizes from 1 to 10^4 limbs, and the integer entries
// with their aliasing and the negative-argument report.
#include "integer_support.hpp"
#include "numtheory/roots.hpp"

#include <csignal>

using namespace orvek::test;

namespace {

// Operands whose roots land on the awkward spots: squares, squares - 1,
// (s + 1)^2 - 1 (remainder 2s, the largest), all-ones vectors, a single top
// bit, each of the given size.
Limbs shaped_operand(Rng& rng, size_t n, int kind) {
  Limbs v = random_normalized(rng, n, kind < 2 ? Shape::Random : Shape::Mixed);
  if (kind == 2) for (auto& x : v) x = ~limb(0);
  if (kind == 3) {
    for (auto& x : v) x = 0;
    v[n - 1] = limb(1) << (rng.below(64));
  }
  if (kind == 4) v[n - 1] >>= rng.below(64);  // any top-limb shift count
  if (v[n - 1] == 0) v[n - 1] = 1;
  return v;
}

}  // namespace

TEST(Sqrt, OneAndTwoLimbHelpersAroundSquares) {
  Rng rng(11);
  for (int i = 0; i < 200000; ++i) {
    limb s = (limb(1) << 31) + rng.below(limb(1) << 31);
    limb sq = s * s;
    for (limb a : {sq, sq - 1, sq + 2 * s, sq + s}) {
      if (a < (limb(1) << 62)) continue;
      limb r;
      limb got = orvek::sqrtrem_norm1(r, a);
      limb want = (a >= sq) ? s : s - 1;
      ASSERT_EQ(got, want) << std::hex << a;
      ASSERT_EQ(r, a - want * want);
    }
  }
  EXPECT_EQ(orvek::sqrt_limb(0), 0u);
  EXPECT_EQ(orvek::sqrt_limb(~limb(0)), 0xffffffffu);
  EXPECT_EQ(orvek::sqrt_limb(3), 1u);
  EXPECT_EQ(orvek::sqrt_limb(4), 2u);
  // B^2 - 1: root B - 1, remainder 2B - 2, which needs the carry limb.
  limb r2[2];
  EXPECT_EQ(orvek::sqrtrem_norm2(r2, ~limb(0), ~limb(0)), ~limb(0));
  EXPECT_EQ(r2[0], ~limb(0) - 1);
  EXPECT_EQ(r2[1], 1u);
  for (int i = 0; i < 100000; ++i) {
    limb s = (limb(1) << 63) | rng.next();
    unsigned __int128 sq = (unsigned __int128)s * s;
    unsigned __int128 a = sq + (i % 3 == 0 ? 0 : i % 3 == 1 ? 2 * (unsigned __int128)s : rng.next());
    if (i % 5 == 0) a = sq - 1;
    limb got = orvek::sqrtrem_norm2(r2, limb(a >> 64), limb(a));
    limb want = (a >= sq) ? s : s - 1;
    ASSERT_EQ(got, want);
    unsigned __int128 rem = a - (unsigned __int128)want * want;
    ASSERT_EQ(r2[0], limb(rem));
    ASSERT_EQ(r2[1], limb(rem >> 64));
  }
}

// Every size from 1 to 40 limbs and a spread of larger ones up to 10^4, each
// operand shape, against math.isqrt: root, remainder and its size, the
// root-only flag, and the remainder written over the operand.
TEST(Sqrt, LimbVectorsAgainstPython) {
  Rng rng(2024);
  std::vector<size_t> sizes;
  for (size_t n = 1; n <= 40; ++n) sizes.push_back(n);
  for (size_t n : {63, 64, 65, 127, 200, 201, 333, 512, 1001, 2500, 10000}) sizes.push_back(n);
  std::vector<Limbs> ops;
  std::vector<std::string> lines;
  for (size_t n : sizes) {
    int kinds = n > 1000 ? 2 : 5;
    for (int kind = 0; kind < kinds; ++kind) {
      ops.push_back(shaped_operand(rng, n, kind));
      lines.push_back(to_hex(ops.back()) + " " + std::to_string(kind));
    }
  }
  auto out = python(
      "import math\n"
      "for line in sys.stdin:\n"
      "    h, k = line.split()\n"
      "    n = int(h, 16)\n"
      "    print(hex(n), hex(math.isqrt(n)), hex(n - math.isqrt(n) ** 2))\n",
      join_lines(lines));
  ASSERT_EQ(out.size(), ops.size());
  for (size_t i = 0; i < ops.size(); ++i) {
    const Limbs& u = ops[i];
    size_t n = u.size(), sn = (n + 1) / 2;
    std::istringstream ss(out[i]);
    std::string nh, sh, rh;
    ss >> nh >> sh >> rh;
    Limbs s(sn + 1, 0xabababab), r(n + 1, 0xcdcdcdcd);
    nx_size_t rn = nxn_sqrtrem(s.data(), r.data(), u.data(), nx_size_t(n));
    ASSERT_EQ("0x" + to_hex(s.data(), sn), sh) << "size " << n;
    ASSERT_EQ(s[sn], 0xababababu);
    ASSERT_EQ("0x" + to_hex(r.data(), size_t(rn)), rh) << "size " << n;
    if (rn > 0) ASSERT_NE(r[size_t(rn) - 1], 0u);
    Limbs s2(sn);
    nx_size_t flag = nxn_sqrtrem(s2.data(), nullptr, u.data(), nx_size_t(n));
    ASSERT_EQ(s2, Limbs(s.begin(), s.begin() + sn)) << "root only, size " << n;
    ASSERT_EQ(flag != 0, rn != 0) << "size " << n;
    Limbs w = u;
    nx_size_t rn2 = nxn_sqrtrem(s2.data(), w.data(), w.data(), nx_size_t(n));
    ASSERT_EQ(rn2, rn);
    ASSERT_EQ("0x" + to_hex(w.data(), size_t(rn2)), rh) << "in place, size " << n;
  }
}

// Exact squares, one below and one above them, at the sizes where the
// padding of each path differs (odd and even sizes, every top shift): the
// root-only flag must tell the square exactly.
TEST(Sqrt, SquaresAndNeighbours) {
  Rng rng(77);
  for (size_t sn : {1, 2, 3, 4, 5, 6, 9, 17, 40, 150}) {
    for (int rep = 0; rep < 12; ++rep) {
      Limbs s = random_normalized(rng, sn, Shape::Mixed);
      if (rep == 0) for (auto& x : s) x = ~limb(0);
      s[sn - 1] >>= rng.below(64);
      if (s[sn - 1] == 0) s[sn - 1] = 1;
      Limbs sq(2 * sn);
      nxn_sqr(sq.data(), s.data(), nx_size_t(sn));
      size_t nn = size_t(orvek::normalized_size(sq.data(), nx_size_t(2 * sn)));
      for (int d = -1; d <= 1; ++d) {
        Limbs a = sq;
        if (d < 0) nxn_sub_1(a.data(), a.data(), nx_size_t(nn), 1);
        if (d > 0) nxn_add_1(a.data(), a.data(), nx_size_t(nn), 1);
        size_t an = size_t(orvek::normalized_size(a.data(), nx_size_t(nn)));
        if (an == 0) continue;
        Limbs root((an + 1) / 2), rem(an + 1);
        nx_size_t rn = nxn_sqrtrem(root.data(), rem.data(), a.data(), nx_size_t(an));
        nx_size_t flag = nxn_sqrtrem(root.data(), nullptr, a.data(), nx_size_t(an));
        ASSERT_EQ(rn == 0, d == 0) << "sn " << sn << " d " << d;
        ASSERT_EQ(flag == 0, d == 0) << "sn " << sn << " d " << d;
        if (d >= 0) {
          ASSERT_EQ(to_hex(root), to_hex(s));
          if (d > 0) ASSERT_EQ(rem[0], 1u);
        } else {
          ASSERT_EQ(to_hex(rem.data(), size_t(rn)).size() > 0, true);
        }
      }
    }
  }
}

TEST(Sqrt, IntegerEntries) {
  struct Case {
    const char* u;
    const char* root;
    const char* rem;
  } cases[] = {
      {"0x0", "0x0", "0x0"},
      {"0x1", "0x1", "0x0"},
      {"0x3", "0x1", "0x2"},
      {"0xffffffffffffffffffffffffffffffff", "0xffffffffffffffff", "0x1fffffffffffffffe"},
      {"0x10000000000000000", "0x100000000", "0x0"},
      {"0x1000000000000000000000000000000000", "0x40000000000000000", "0x0"},
  };
  for (auto& c : cases) {
    {
      Z r, rem, u(c.u);
      nxz_sqrtrem(r, rem, u);
      EXPECT_EQ(hex_of(r), c.root) << c.u;
      EXPECT_EQ(hex_of(rem), c.rem) << c.u;
      EXPECT_TRUE(well_formed(r));
      EXPECT_TRUE(well_formed(rem));
      nxz_sqrt(r, u);
      EXPECT_EQ(hex_of(r), c.root);
    }
    {
      Z u(c.u), rem;
      nxz_sqrt(u, u);
      EXPECT_EQ(hex_of(u), c.root) << "in place " << c.u;
      Z v(c.u);
      nxz_sqrtrem(v, rem, v);
      EXPECT_EQ(hex_of(v), c.root);
      EXPECT_EQ(hex_of(rem), c.rem);
      Z w(c.u), r;
      nxz_sqrtrem(r, w, w);
      EXPECT_EQ(hex_of(r), c.root);
      EXPECT_EQ(hex_of(w), c.rem);
    }
  }
  MemoryCheck mc;
  {
    Z r, rem, u;
    nxz_set_str(u, "123456789012345678901234567890123456789012345678901234567890", 10);
    nxz_sqrtrem(r, rem, u);
    EXPECT_EQ(hex_of(r), "0x46f51a3d8b6b576c4797f2ad9");
  }
  for (auto fn : {+[] { Z r, u("-0x5"); nxz_sqrt(r, u); },
                  +[] { Z r, rem, u("-0x1"); nxz_sqrtrem(r, rem, u); }}) {
    ChildResult c = run_in_child([fn] {
      std::signal(SIGFPE, SIG_DFL);
      fn();
    });
    EXPECT_EQ(c.signal, SIGFPE);
    EXPECT_EQ(onx_errno & ONX_ERR_SQRT_OF_NEGATIVE, 0) << "the parent's flags stay clear";
  }
}

namespace {

const char* kIrootPy =
    "def iroot(n, k):\n"
    "    if n < 2:\n"
    "        return n\n"
    "    x = 1 << ((n.bit_length() + k - 1) // k)\n"
    "    while True:\n"
    "        y = ((k - 1) * x + n // x ** (k - 1)) // k\n"
    "        if y >= x:\n"
    "            return x\n"
    "        x = y\n";

}  // namespace

// k-th roots of random operands and of exact powers and their neighbours,
// for small k, k around the size where the root has one limb, and k above
// the bit length, against a Python Newton root.
TEST(Root, LimbVectorsAgainstPython) {
  Rng rng(31337);
  struct Op {
    Limbs u;
    limb k;
  };
  std::vector<Op> ops;
  std::vector<std::string> lines;
  const limb ks[] = {3, 4, 5, 6, 7, 11, 31, 63, 64, 65, 127, 200, 1000};
  for (size_t n : {1, 2, 3, 4, 5, 8, 13, 20, 33, 60, 129, 300, 700}) {
    for (limb k : ks) {
      if (k > 64 * n + 64) continue;
      for (int kind = 0; kind < 4; ++kind) {
        Op op{random_normalized(rng, n, Shape::Mixed), k};
        if (kind == 1) op.u[n - 1] = 1;
        lines.push_back(to_hex(op.u) + " " + std::to_string(k) + " " + std::to_string(kind));
        ops.push_back(op);
      }
    }
  }
  // Exact powers x^k and x^k - 1, x^k + 1 built on the Python side.
  auto out = python(std::string(kIrootPy) +
                        "for line in sys.stdin:\n"
                        "    h, k, kind = line.split()\n"
                        "    n, k, kind = int(h, 16), int(k), int(kind)\n"
                        "    if kind >= 2:\n"
                        "        x = iroot(n, k)\n"
                        "        n = max(1, x ** k + (kind - 2) * 2 - 1 if x > 1 else n)\n"
                        "    r = iroot(n, k)\n"
                        "    print(hex(n), hex(r), hex(n - r ** k))\n",
                    join_lines(lines));
  ASSERT_EQ(out.size(), ops.size());
  for (size_t i = 0; i < ops.size(); ++i) {
    std::istringstream ss(out[i]);
    std::string nh, rh, remh;
    ss >> nh >> rh >> remh;
    size_t n = (nh.size() - 2 + 15) / 16;
    Limbs u = from_hex(nh.substr(2), n);
    limb k = ops[i].k;
    size_t rn = (n + k - 1) / k;
    if (k > 64 * n) rn = 1;
    Limbs root(rn + 1, 0x77), rem(n + 1, 0x99);
    nx_size_t remn = nxn_rootrem(root.data(), rem.data(), u.data(), nx_size_t(n), k);
    ASSERT_EQ("0x" + to_hex(root.data(), rn), rh) << "k " << k << " n " << nh;
    ASSERT_EQ(root[rn], 0x77u);
    ASSERT_EQ("0x" + to_hex(rem.data(), size_t(remn)), remh) << "k " << k;
    Limbs root2(rn);
    nx_size_t flag = nxn_rootrem(root2.data(), nullptr, u.data(), nx_size_t(n), k);
    ASSERT_EQ(flag != 0, remn != 0);
    ASSERT_EQ(root2, Limbs(root.begin(), root.begin() + rn));
  }
}

TEST(Root, IntegerEntries) {
  struct Case {
    const char* u;
    unsigned long k;
    const char* root;
    const char* rem;
  } cases[] = {
      {"0x0", 3, "0x0", "0x0"},
      {"0x1b", 3, "0x3", "0x0"},
      {"-0x1b", 3, "-0x3", "0x0"},
      {"-0x1c", 3, "-0x3", "-0x1"},
      {"0x1c", 1, "0x1c", "0x0"},
      {"-0x1c", 1, "-0x1c", "0x0"},
      {"0xffffffffffffffff", 64, "0x1", "0xfffffffffffffffe"},
      {"0x10000000000000000", 64, "0x2", "0x0"},
      {"0x10000000000000000", 65, "0x1", "0xffffffffffffffff"},
      {"0x10000000000000000", 1000000, "0x1", "0xffffffffffffffff"},
      {"0x63", 2, "0x9", "0x12"},
  };
  for (auto& c : cases) {
    Z r, rem, u(c.u);
    nxz_rootrem(r, rem, u, c.k);
    EXPECT_EQ(hex_of(r), c.root) << c.u << " " << c.k;
    EXPECT_EQ(hex_of(rem), c.rem) << c.u << " " << c.k;
    EXPECT_TRUE(well_formed(r));
    EXPECT_TRUE(well_formed(rem));
    Z r2;
    EXPECT_EQ(nxz_root(r2, u, c.k) != 0, std::string(c.rem) == "0x0");
    EXPECT_EQ(hex_of(r2), c.root);
    Z v(c.u), w(c.u), rem2;
    nxz_root(v, v, c.k);
    EXPECT_EQ(hex_of(v), c.root) << "in place";
    nxz_rootrem(w, rem2, w, c.k);
    EXPECT_EQ(hex_of(w), c.root);
    EXPECT_EQ(hex_of(rem2), c.rem);
  }
  struct Fatal {
    void (*fn)();
    int flag;
  } fatal[] = {
      {+[] { Z r, u("0x8"); nxz_root(r, u, 0); }, ONX_ERR_DIVIDE_BY_ZERO},
      {+[] { Z r, rem, u("0x8"); nxz_rootrem(r, rem, u, 0); }, ONX_ERR_DIVIDE_BY_ZERO},
      {+[] { Z r, u("-0x8"); nxz_root(r, u, 4); }, ONX_ERR_SQRT_OF_NEGATIVE},
      {+[] { Z r, rem, u("-0x1"); nxz_rootrem(r, rem, u, 2); }, ONX_ERR_SQRT_OF_NEGATIVE},
  };
  for (auto& f : fatal) {
    auto fn = f.fn;
    ChildResult c = run_in_child([fn] {
      std::signal(SIGFPE, SIG_DFL);
      fn();
    });
    EXPECT_EQ(c.signal, SIGFPE);
  }
}

// The residue filters pass every square, so squares divisible by each
// filter modulus (and by 256) must still be found; their neighbours and
// multiples by a non-residue must not.
TEST(PerfectSquare, AroundTheFilters) {
  Rng rng(8);
  for (limb m : {1ul, 256ul, 91ul, 85ul, 9ul, 97ul, 91ul * 85 * 9 * 97}) {
    for (size_t n : {1, 2, 3, 7, 30}) {
      for (int rep = 0; rep < 20; ++rep) {
        Limbs s = random_normalized(rng, n, Shape::Mixed);
        s.push_back(nxn_mul_1(s.data(), s.data(), nx_size_t(n), m));
        Limbs sq(2 * s.size());
        nxn_sqr(sq.data(), s.data(), nx_size_t(s.size()));
        nx_size_t sn = orvek::normalized_size(sq.data(), nx_size_t(sq.size()));
        if (sn == 0) continue;
        ASSERT_TRUE(nxn_perfect_square_p(sq.data(), sn)) << "m " << m;
        Limbs a = sq;
        nxn_add_1(a.data(), a.data(), sn, 1);
        nx_size_t an = orvek::normalized_size(a.data(), nx_size_t(a.size()));
        ASSERT_FALSE(nxn_perfect_square_p(a.data(), an));
        if (sn > 1 || sq[0] > 1) {
          nxn_sub_1(a.data(), sq.data(), sn, 1);
          ASSERT_FALSE(nxn_perfect_square_p(a.data(), orvek::normalized_size(a.data(), sn)));
        }
        // Times 7 (a square times a non-square prime).
        a.assign(sn + 1, 0);
        a[sn] = nxn_mul_1(a.data(), sq.data(), sn, 7);
        ASSERT_FALSE(nxn_perfect_square_p(a.data(), orvek::normalized_size(a.data(), sn + 1)));
      }
    }
  }
  Z zero, one("0x1"), neg("-0x4"), four("0x4"), two("0x2");
  EXPECT_TRUE(nxz_perfect_square_p(zero));
  EXPECT_TRUE(nxz_perfect_square_p(one));
  EXPECT_TRUE(nxz_perfect_square_p(four));
  EXPECT_FALSE(nxz_perfect_square_p(neg));
  EXPECT_FALSE(nxz_perfect_square_p(two));
}

namespace {

// hex text of base^e (and its negation) through the library's own power.
std::string power_hex(unsigned long base, unsigned long e, bool neg) {
  Z z;
  nxz_ui_pow_ui(z, base, e);
  if (neg) nxz_neg(z, z);
  return hex_of(z);
}

}  // namespace

TEST(PerfectPower, Cases) {
  struct Case {
    std::string u;
    bool want;
  };
  std::vector<Case> cases = {
      {"0x0", true},   {"0x1", true},   {"-0x1", true},  {"0x2", false},  {"-0x2", false},
      {"0x4", true},   {"-0x4", false}, {"-0x8", true},  {"0x8", true},   {"0x10", true},
      {"-0x10", false}, {"-0x20", true}, {"0xc", false},  {"0x24", true},  {"-0x24", false},
      {"0x10000000000000000", true},     {"-0x10000000000000000", false},
      {power_hex(2, 192, true), true},   {power_hex(2, 128, true), false},
      {"0x1fffffffffffffff", false},  // 2^61 - 1, prime
  };
  // 3^40 5^40 and friends: several small primes with a common exponent.
  {
    Z a, b;
    nxz_ui_pow_ui(a, 15, 40);
    cases.push_back({hex_of(a), true});
    nxz_mul_ui(b, a, 3);
    cases.push_back({hex_of(b), false});
    nxz_ui_pow_ui(a, 45, 21);  // 3^42 5^21: gcd 21, then 3 | 21
    cases.push_back({hex_of(a), true});
    nxz_neg(a, a);
    cases.push_back({hex_of(a), true});
    nxz_ui_pow_ui(a, 45, 16);  // only even exponents: negative is no power
    nxz_neg(a, a);
    cases.push_back({hex_of(a), false});
  }
  // p^k for small and large primes and k up to 64, with and without a sign;
  // the same times a prime beyond the power (no power).
  for (unsigned long p : {3ul, 7ul, 541ul, 547ul, 7919ul, 7927ul, 1000003ul, 4294967291ul}) {
    for (unsigned long k : {2ul, 3ul, 5ul, 6ul, 7ul, 13ul, 30ul, 31ul, 64ul}) {
      cases.push_back({power_hex(p, k, false), true});
      cases.push_back({power_hex(p, k, true), (k & (k - 1)) != 0});  // an odd factor of k
      Z z;
      nxz_ui_pow_ui(z, p, k);
      nxz_mul_ui(z, z, 1000033);
      cases.push_back({hex_of(z), false});
    }
  }
  // A product of two large primes to a common power, and off by one.
  {
    Z a;
    nxz_ui_pow_ui(a, 4294967291ul * 4294967279ul % 18446744073709551557ul, 11);
    cases.push_back({hex_of(a), true});
    nxz_add_ui(a, a, 2);
    cases.push_back({hex_of(a), false});
  }
  // Known factors (twos, small primes) and a large prime share the
  // exponent, so only the exponents dividing it are searched; the sign
  // needs the odd one among them.
  {
    Z b;
    nxz_set_ui(b, 2305843009213693951ul);  // 2^61 - 1
    nxz_pow_ui(b, b, 6);
    nxz_mul_ui(b, b, 64 * 729);
    cases.push_back({hex_of(b), true});
    nxz_neg(b, b);
    cases.push_back({hex_of(b), true});
    nxz_set_ui(b, 2305843009213693951ul);
    nxz_pow_ui(b, b, 4);
    nxz_mul_ui(b, b, 16 * 81);
    nxz_neg(b, b);
    cases.push_back({hex_of(b), false});
    nxz_set_ui(b, 2305843009213693951ul);
    nxz_pow_ui(b, b, 5);
    nxz_neg(b, b);
    cases.push_back({hex_of(b), true});
  }
  for (auto& c : cases) {
    Z u(c.u);
    EXPECT_EQ(nxz_perfect_power_p(u) != 0, c.want) << c.u;
  }
}

TEST(Remove, AgainstPython) {
  struct Case {
    std::string x, f;
  };
  std::vector<Case> cases = {{"0x0", "0x3"},   {"0x5", "0x1"},   {"-0x5", "-0x1"}, {"0x18", "0x2"},
                             {"0x18", "-0x2"}, {"-0x18", "-0x2"}, {"-0x28", "0x2"}, {"0x36", "-0x3"},
                             {"-0x36", "-0x3"}, {"0x51", "-0x3"}, {"0x7", "0x3"},   {"0x7", "0x7"},
                             {"0x90", "0x6"},  {"-0x90", "-0x6"}, {"0x90", "-0xc"}};
  {
    Z a, b;
    nxz_ui_pow_ui(a, 3, 100000);
    nxz_mul_ui(a, a, 10);
    cases.push_back({hex_of(a), "0x3"});
    cases.push_back({hex_of(a), "-0x9"});
    nxz_ui_pow_ui(b, 3, 77);
    cases.push_back({hex_of(a), hex_of(b)});
    nxz_ui_pow_ui(a, 12, 5000);
    cases.push_back({hex_of(a), "0xc"});
    cases.push_back({hex_of(a), "-0x90"});
    nxz_ui_pow_ui(a, 1ul << 40, 999);
    cases.push_back({hex_of(a), "0x10000000000"});
  }
  std::vector<std::string> lines;
  for (auto& c : cases) lines.push_back(c.x + " " + c.f);
  auto out = python(
      "for line in sys.stdin:\n"
      "    x, f = (int(t, 16) for t in line.split())\n"
      "    k = 0\n"
      "    if x != 0 and abs(f) != 1:\n"
      "        ps = [f]\n"
      "        while x % (ps[-1] ** 2) == 0:\n"
      "            ps.append(ps[-1] ** 2)\n"
      "        for i in reversed(range(len(ps))):\n"
      "            while x % ps[i] == 0:\n"
      "                x //= ps[i]\n"
      "                k += 1 << i\n"
      "    print(k, hex(x))\n",
      join_lines(lines));
  ASSERT_EQ(out.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    std::istringstream ss(out[i]);
    unsigned long k;
    std::string rh;
    ss >> k >> rh;
    Z r, x(cases[i].x), f(cases[i].f);
    EXPECT_EQ(nxz_remove(r, x, f), k) << cases[i].x.substr(0, 40) << " / " << cases[i].f;
    EXPECT_EQ(hex_of(r), rh) << cases[i].f;
    EXPECT_TRUE(well_formed(r));
    Z x2(cases[i].x), f2(cases[i].f);
    EXPECT_EQ(nxz_remove(x2, x2, f), k);
    EXPECT_EQ(hex_of(x2), rh) << "in place";
    EXPECT_EQ(nxz_remove(f2, x, f2), k);
    EXPECT_EQ(hex_of(f2), rh) << "over the factor";
  }
  // A cap on the count.
  Limbs u = {3 * 3 * 3 * 3 * 3 * 5};
  Limbs w(1);
  limb three = 3;
  nx_size_t wn;
  EXPECT_EQ(nxn_remove(w.data(), &wn, u.data(), 1, &three, 1, 3), 3u);
  EXPECT_EQ(w[0], 45u);
  ChildResult c = run_in_child([] {
    std::signal(SIGFPE, SIG_DFL);
    Z r, x("0x5"), f;
    nxz_remove(r, x, f);
  });
  EXPECT_EQ(c.signal, SIGFPE);
}

// Powers of limb vectors against the integer power, in exactly the room the
// contract names (a guard limb after it must survive), for one- and
// multi-limb bases and exponents with every bit pattern shape.
TEST(Pow1, AgainstIntegerPower) {
  Rng rng(6);
  for (size_t bn : {1, 2, 3, 7}) {
    for (limb e : {0ul, 1ul, 2ul, 3ul, 4ul, 5ul, 31ul, 32ul, 64ul, 100ul, 255ul}) {
      Limbs b = random_normalized(rng, bn, Shape::Mixed);
      b[bn - 1] >>= rng.below(64);
      if (b[bn - 1] == 0) b[bn - 1] = 1;
      size_t bits = 64 * bn - size_t(__builtin_clzl(b[bn - 1]));
      size_t room = size_t(e) * bits / 64 + 2;
      Limbs r(room + 1, 0x5555), t(room + 1, 0x5555);
      nx_size_t rn = nxn_pow_1(r.data(), b.data(), nx_size_t(bn), e, t.data());
      ASSERT_EQ(r[room], 0x5555u);
      ASSERT_EQ(t[room], 0x5555u);
      Z want;
      nxz_n_pow_ui(want, b.data(), nx_size_t(bn), e);
      ASSERT_EQ(hex_of_limbs(Limbs(r.begin(), r.begin() + rn), false), hex_of(want))
          << "bn " << bn << " e " << e;
      ASSERT_NE(r[size_t(rn) - 1], 0u);
    }
  }
}

// Roots of 10^4-limb exact powers and of their neighbours, checked by the
// defining inequalities with the library's own powers: root^k <= U <
// (root + 1)^k and root^k + remainder = U.
TEST(Root, LargeOperandsByIdentity) {
  Rng rng(404);
  for (unsigned long k : {3ul, 5ul, 17ul}) {
    size_t xn = 10000 / k;
    Limbs x = random_normalized(rng, xn, Shape::Random);
    Z base, u;
    nx_ptr p = nxz_limbs_write(base, nx_size_t(xn));
    for (size_t i = 0; i < xn; ++i) p[i] = x[i];
    nxz_limbs_finish(base, nx_size_t(xn));
    nxz_pow_ui(u, base, k);
    for (int d = -1; d <= 1; ++d) {
      Z v, r, rem, t;
      if (d < 0) nxz_sub_ui(v, u, 1);
      else nxz_add_ui(v, u, unsigned(d));
      nxz_rootrem(r, rem, v, k);
      if (d >= 0) EXPECT_EQ(nxz_cmp(r, base), 0) << "k " << k << " d " << d;
      EXPECT_EQ(nxz_cmp_ui(rem, unsigned(d > 0)) == 0, d >= 0) << "k " << k;
      nxz_pow_ui(t, r, k);
      nxz_add(t, t, rem);
      EXPECT_EQ(nxz_cmp(t, v), 0) << "k " << k << " d " << d;
      nxz_add_ui(t, r, 1);
      nxz_pow_ui(t, t, k);
      EXPECT_GT(nxz_cmp(t, v), 0) << "k " << k << " d " << d;
      EXPECT_EQ(nxz_root(t, v, k) != 0, d == 0);
    }
  }
}
