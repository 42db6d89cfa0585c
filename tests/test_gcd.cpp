// GCD on limb vectors and the integer GCD and LCM: differential against
// Python's math.gcd at sizes around every size rule (and with the rules
// lowered, so the half-GCD paths run at small sizes), on shapes that make
// the reduction long or degenerate.
#include "gcd_support.hpp"
#include "integer_support.hpp"

#include <algorithm>
#include <memory>

namespace orvek::test {
namespace {

// Orders a pair for nxn_gcd (more limbs, or equal limbs and not smaller top first).
void order(Limbs& u, Limbs& v) {
  if (u.size() < v.size() || (u.size() == v.size() && u.back() < v.back())) std::swap(u, v);
}

Limbs lib_gcd(Limbs u, Limbs v) {
  order(u, v);
  Limbs g(v.size());
  nx_size_t gn = nxn_gcd(g.data(), u.data(), nx_size_t(u.size()), v.data(), nx_size_t(v.size()));
  g.resize(size_t(gn));
  return g;
}

const char* kGcdOracle = R"(
import math
for line in sys.stdin:
    what, u, v, g = line.split()
    u, v, g = int(u, 16), int(v, 16), int(g, 16)
    if math.gcd(u, v) != g:
        print(what, hex(u)[:40], hex(v)[:40], 'want', hex(math.gcd(u, v))[:40], 'got', hex(g)[:40])
)";

// Runs every pair through nxn_gcd and checks the lot in one oracle call.
void check_gcds(const std::vector<Pair>& pairs) {
  std::string lines;
  for (const Pair& p : pairs) {
    Limbs g = lib_gcd(p.u, p.v);
    EXPECT_TRUE(g.empty() || g.back() != 0) << p.what << ": GCD not normalised";
    lines += p.what + " " + to_hex(p.u) + " " + to_hex(p.v) + " " + to_hex(g) + "\n";
  }
  auto out = python(kGcdOracle, lines);
  for (auto& l : out) ADD_FAILURE() << l;
}

TEST(Gcd, AgainstPythonAcrossTheLehmerSizes) {
  Rng rng(101);
  std::vector<Pair> all;
  for (size_t n : {1, 2, 3, 4, 7, 20, 64, 150}) {
    auto ps = gcd_pairs(rng, n);
    for (auto& p : ps) p.what += "@" + std::to_string(n);
    all.insert(all.end(), ps.begin(), ps.end());
  }
  check_gcds(all);
}

TEST(Gcd, HalfGcdPathsWithLoweredSizes) {
  SmallGcdSizes small;
  Rng rng(102);
  std::vector<Pair> all;
  for (size_t n : {15, 16, 17, 40, 61, 130, 333}) {
    auto ps = gcd_pairs(rng, n);
    for (auto& p : ps) p.what += "@" + std::to_string(n);
    all.insert(all.end(), ps.begin(), ps.end());
  }
  auto [fa, fb] = fibonacci_pair(200);
  all.push_back({fb, fa, "fibonacci"});
  check_gcds(all);
}

TEST(Gcd, RealSizesAroundTheHalfGcdThreshold) {
  Rng rng(103);
  std::vector<Pair> all;
  nx_size_t t = orvek::gcd_sizes.gcd;
  for (nx_size_t n : {t - 1, t, 3 * t}) {
    Limbs g = random_normalized(rng, size_t(n / 4));
    g[0] |= 1;
    all.push_back({random_normalized(rng, size_t(n)), [&] {
                     Limbs x = random_normalized(rng, size_t(n));
                     x[0] |= 1;
                     return x;
                   }(),
                   "random@" + std::to_string(n)});
    all.push_back({product(g, random_normalized(rng, size_t(n - n / 4))),
                   product(g, random_normalized(rng, size_t(n - n / 4 - 1))),
                   "common@" + std::to_string(n)});
  }
  auto [fa, fb] = fibonacci_pair(size_t(t) + 10);
  all.push_back({fb, fa, "fibonacci"});
  check_gcds(all);
}

TEST(Gcd, OneLimbAgainstThousands) {
  Rng rng(104);
  std::vector<Pair> all;
  Limbs big = random_normalized(rng, 3000);
  big[0] |= 1;
  all.push_back({big, {rng.next() | 1}, "odd-limb"});
  all.push_back({big, {(rng.next() | 1) << 5}, "even-limb"});
  Limbs w = {rng.next() | 1};
  all.push_back({product(big, w), w, "multiple"});
  check_gcds(all);
}

TEST(Gcd, OneLimbForm) {
  struct Case {
    Limbs u;
    limb v, want;
  } cases[] = {
      {{12}, 18, 6},
      {{1}, limb(1) << 63, 1},
      {{limb(1) << 63}, limb(1) << 40, limb(1) << 40},
      {{0, 1}, 24, 8},                          // up[0] = 0: the power of two from v alone
      {{0, 3}, limb(3) << 62, limb(3) << 62},   // 3 B = 3 * 2^64
      {{~limb(0)}, 3, 3},
      {{3 * 5 * 7 * 11}, limb(7 * 11) << 30, 7 * 11},  // quotient far above 16 bits
      {{~limb(0), ~limb(0)}, ~limb(0), ~limb(0)},
  };
  for (auto& c : cases)
    EXPECT_EQ(nxn_gcd_1(c.u.data(), nx_size_t(c.u.size()), c.v), c.want) << to_hex(c.u) << " " << c.v;
  // Long operands on both remainders (2-adic below the dispatch threshold, plain above).
  Rng rng(105);
  for (nx_size_t n : {nx_size_t(2), orvek::modexact_to_mod_1_cutoff() + 3}) {
    Limbs w = {(rng.next() >> 3) | 1}, x = random_normalized(rng, size_t(n));
    Limbs u = product(w, x);
    EXPECT_EQ(nxn_gcd_1(u.data(), nx_size_t(u.size()), w[0] * 4), w[0] * (u[0] % 4 == 0 ? 4 : u[0] % 2 == 0 ? 2 : 1));
  }
}

TEST(Gcd, TwoLimbBinaryForm) {
  // gcd(3 B + 5, 5) style cases with known answers, and equal inputs.
  auto g = nxn_gcd_22(0, 15, 0, 21);
  EXPECT_EQ(g.low, 3u);
  EXPECT_EQ(g.high, 0u);
  g = nxn_gcd_22(5, 7, 5, 7);
  EXPECT_EQ(g.low, 7u);
  EXPECT_EQ(g.high, 5u);
  // (B + 1) * 3 against (B + 1) * 5: low limbs equal after one subtraction.
  g = nxn_gcd_22(3, 3, 5, 5);
  EXPECT_EQ(g.low, 1u);
  EXPECT_EQ(g.high, 1u);
}

// ---------------------------------------------------------------------------
// Integer entries.

const char* kIntegerOracle = R"(
import math
for line in sys.stdin:
    op, u, v, r = line.split()
    u, v, r = int(u, 16), int(v, 16), int(r, 16)
    want = math.gcd(u, v) if op == 'gcd' else math.lcm(u, v)
    if want != r:
        print(op, hex(u), hex(v), 'want', hex(want), 'got', hex(r))
)";

std::string signed_hex(nxz_srcptr z) {
  std::string h = hex_of(z);  // "0x..", "-0x.."
  return h[0] == '-' ? "-" + h.substr(3) : h.substr(2);
}

Z* shifted(Rng& rng, size_t limbs, unsigned twos, bool neg) {
  Limbs x = random_normalized(rng, limbs);
  x[0] |= 1;
  Z* z = new Z("0x" + to_hex(x));
  nxz_mul_2exp(*z, *z, twos);
  if (neg) nxz_neg(*z, *z);
  return z;
}

TEST(IntegerGcd, SignsPowersOfTwoAndAliasing) {
  Rng rng(106);
  std::vector<std::unique_ptr<Z>> pool;
  pool.emplace_back(new Z("0x0"));
  pool.emplace_back(new Z("0x1"));
  pool.emplace_back(new Z("-0x6"));
  for (auto [limbs, twos] : {std::pair{1, 0}, {1, 63}, {2, 64}, {3, 130}, {40, 7}, {40, 200}})
    for (bool neg : {false, true}) pool.emplace_back(shifted(rng, limbs, twos, neg));
  // Pairs with a big common factor.
  Z common("0x" + to_hex(random_normalized(rng, 20)));
  for (int i = 0; i < 2; ++i) {
    auto* z = shifted(rng, 25, 70 * i, i == 1);
    nxz_mul(*z, *z, common);
    pool.emplace_back(z);
  }
  std::string lines;
  for (auto& a : pool)
    for (auto& b : pool) {
      Z g, l;
      nxz_gcd(g, *a, *b);
      nxz_lcm(l, *a, *b);
      EXPECT_TRUE(well_formed(g));
      EXPECT_TRUE(well_formed(l));
      EXPECT_GE(g->_nx_size, 0);
      EXPECT_GE(l->_nx_size, 0);
      std::string ua = signed_hex(*a), ub = signed_hex(*b);
      lines += "gcd " + ua + " " + ub + " " + signed_hex(g) + "\n";
      lines += "lcm " + ua + " " + ub + " " + signed_hex(l) + "\n";
      // In place with each operand gives the same.
      Z x, y;
      nxz_set(x, *a);
      nxz_set(y, *b);
      nxz_gcd(x, x, y);
      EXPECT_EQ(nxz_cmp(x, g), 0);
      nxz_set(x, *a);
      nxz_lcm(y, x, y);
      EXPECT_EQ(nxz_cmp(y, l), 0);
    }
  auto out = python(kIntegerOracle, lines);
  for (auto& l : out) ADD_FAILURE() << l;
}

TEST(IntegerGcd, MachineWordForms) {
  Z big("0x" + std::string(40, 'f'));  // 2^160 - 1 = 3 * 5 * 17 * ...
  Z g;
  EXPECT_EQ(nxz_gcd_ui(g, big, 255), 255u);
  EXPECT_EQ(hex_of(g), "0xff");
  EXPECT_EQ(nxz_gcd_ui(nullptr, big, 0), 0u);  // the GCD |big| does not fit a limb
  EXPECT_EQ(nxz_gcd_ui(g, big, 0), 0u);
  EXPECT_EQ(nxz_cmp(g, big), 0);
  Z m("-0x30");
  EXPECT_EQ(nxz_gcd_ui(g, m, 0), 0x30u);
  EXPECT_EQ(hex_of(g), "0x30");
  Z zero("0x0");
  EXPECT_EQ(nxz_gcd_ui(g, zero, 7), 7u);
  EXPECT_EQ(hex_of(g), "0x7");
  EXPECT_EQ(nxz_gcd_ui(g, zero, 0), 0u);
  EXPECT_EQ(hex_of(g), "0x0");
  nxz_lcm_ui(g, m, 18);
  EXPECT_EQ(hex_of(g), "0x90");
  nxz_lcm_ui(g, m, 0);
  EXPECT_EQ(hex_of(g), "0x0");
  nxz_lcm_ui(g, big, ~0ul);  // a carry out of the product
  Z want;
  nxz_set_ui(want, ~0ul);
  nxz_lcm(want, want, big);
  EXPECT_EQ(nxz_cmp(g, want), 0);
}

}  // namespace
}  // namespace orvek::test
