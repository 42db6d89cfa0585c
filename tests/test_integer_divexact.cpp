// Exact division, divisibility and congruence of integers. Exact quotients
// are checked by building n = q d and dividing back, in every aliasing of
// the output with the operands; the predicates against Python's int on a
// pool of signed operands with constructed divisible and congruent cases,
// at divisors that are powers of two, one-limb, one limb after their zero
// bits and general, and across the one-limb remainder kernels' switch.
#include "frame/frame.hpp"
#include "integer_support.hpp"

#include <csignal>
#include <sstream>

using namespace orvek::test;

namespace {

struct Copy : Z {
  explicit Copy(nxz_srcptr v) { nxz_set(z, v); }
};

// Divisors that reach every branch: one limb (1, 3, 5, odd, even, 2^k),
// two limbs whose odd part fits one limb, wide ones, with both signs.
std::vector<std::string> divisor_pool(Rng& rng) {
  std::vector<std::string> v = {"0x1", "0x3", "0x5", "0x6", "0xa", "0x7", "0x2",
                                "0x8000000000000000", "0xffffffffffffffff", "0x18",
                                "0x30000000000000000", "0x50000000000000000000000000000000",
                                "0x10000000000000000", "0x100000000000000000000000000000000"};
  for (int i = 0; i < 8; ++i)
    v.push_back(hex_of_limbs(random_normalized(rng, 1 + rng.below(i < 4 ? 3 : 40), Shape::Mixed),
                             false));
  size_t n = v.size();
  for (size_t i = 0; i < n; ++i) v.push_back("-" + v[i]);
  return v;
}

TEST(IntegerDivexact, QuotientOfAProductInEveryAliasing) {
  Rng rng(0xd1e7);
  auto quots = operand_pool(rng, 12, 60);
  auto divs = divisor_pool(rng);
  using Op = void (*)(nxz_ptr, nxz_srcptr, nxz_srcptr);
  const std::pair<Op, const char*> ops[] = {{nxz_divexact, "divexact"},
                                            {nxz_divexact_gcd, "divexact_gcd"}};
  for (auto& qs : quots)
    for (auto& ds : divs) {
      Z q(qs), d(ds), n;
      nxz_mul(n, q, d);
      for (auto& [op, name] : ops) {
        if (op == nxz_divexact_gcd && ((d)->_nx_size > 0 ? 1 : ((d)->_nx_size < 0 ? -1 : 0)) < 0) continue;  // d > 0 there
        std::string at = std::string(name) + "(" + hex_of(n) + ", " + ds + ")";
        Z junk("-0x123456789abcdef0123456789");
        Copy r(junk), nn(n), dd(d);
        op(r, nn, dd);
        EXPECT_EQ(hex_of(r), hex_of(q)) << at;
        EXPECT_TRUE(well_formed(r)) << at;
        op(nn, nn, dd);
        EXPECT_EQ(hex_of(nn), hex_of(q)) << at << " in place";
        Copy n2(n);
        op(dd, n2, dd);
        EXPECT_EQ(hex_of(dd), hex_of(q)) << at << " over d";
      }
      // Machine-word divisors, through the record's magnitude.
      if (nxz_sizeinbase(d, 2) <= 64) {
        unsigned long w = nxz_getlimbn(d, 0);
        Z want;
        nxz_mul_si(want, q, ((d)->_nx_size > 0 ? 1 : ((d)->_nx_size < 0 ? -1 : 0)));
        Copy r(n);
        nxz_divexact_ui(r, r, w);
        EXPECT_EQ(hex_of(r), hex_of(want)) << "divexact_ui(" << hex_of(n) << ", " << w << ")";
      }
    }
}

TEST(IntegerDivexact, ZeroDivisorIsADivisionByZero) {
  for (int which = 0; which < 2; ++which) {
    auto res = run_in_child([which] {
      Z n("0x6"), d, q;
      if (which == 0) nxz_divexact_ui(q, n, 0);
      else nxz_divexact(q, n, d);
    });
    EXPECT_TRUE(res.signal == SIGFPE || res.signal == SIGABRT) << which << " " << res.err;
  }
}

// One Python line per case: "a c d" in hex, the answer "1" or "0".
const char* const kPredicateOracle =
    "for line in sys.stdin:\n"
    "    a, c, d = (int(t, 16) for t in line.split())\n"
    "    print(int(a == c if d == 0 else (a - c) % d == 0))\n";

TEST(IntegerDivisibility, RecordAndWordFormsAgainstPython) {
  Rng rng(0xd171);
  auto pool = operand_pool(rng, 10, 40);
  auto divs = divisor_pool(rng);
  divs.push_back("0x0");
  // Sizes across the one-limb remainder kernels' switch.
  nx_size_t cut = orvek::modexact_to_mod_1_cutoff();
  for (nx_size_t n : {cut - 1, cut, cut + 3})
    if (n > 0) pool.push_back(hex_of_limbs(random_normalized(rng, size_t(n)), rng.below(2)));
  struct Row {
    std::string a, c, d;
  };
  std::vector<Row> rows;
  for (auto& ds : divs)
    for (size_t i = 0; i < pool.size(); ++i) {
      Z d(ds), a(pool[i]), c(pool[(i * 7 + 3) % pool.size()]), k(pool[(i * 5 + 1) % pool.size()]);
      rows.push_back({pool[i], hex_of(c), ds});         // unrelated: mostly not congruent
      Z t;
      nxz_mul(t, k, d);
      nxz_add(t, t, c);
      rows.push_back({hex_of(t), hex_of(c), ds});       // a = c + k d: congruent
      nxz_sub_ui(t, t, 1 + rng.below(3));
      rows.push_back({hex_of(t), hex_of(c), ds});       // one to three off
      nxz_mul(t, k, d);
      rows.push_back({hex_of(t), "0x0", ds});           // divisible
    }
  std::ostringstream in;
  for (auto& r : rows) in << r.a << ' ' << r.c << ' ' << r.d << '\n';
  auto want = python(kPredicateOracle, in.str());
  ASSERT_EQ(want.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    Z a(rows[i].a), c(rows[i].c), d(rows[i].d);
    int w = want[i] == "1";
    std::string at = rows[i].a + " " + rows[i].c + " " + rows[i].d;
    EXPECT_EQ(!!nxz_congruent_p(a, c, d), w) << "congruent_p " << at;
    EXPECT_EQ(!!nxz_congruent_p(c, a, d), w) << "congruent_p swapped " << at;
    Z nd;
    nxz_neg(nd, d);
    EXPECT_EQ(!!nxz_congruent_p(a, c, nd), w) << "congruent_p, -d " << at;
    if (rows[i].c == "0x0") EXPECT_EQ(!!nxz_divisible_p(a, d), w) << "divisible_p " << at;
    // Word forms: |d| of one limb, c a non-negative word.
    if (nxz_sizeinbase(d, 2) <= 64 && ((c)->_nx_size > 0 ? 1 : ((c)->_nx_size < 0 ? -1 : 0)) >= 0 && nxz_sizeinbase(c, 2) <= 64) {
      unsigned long dw = nxz_getlimbn(d, 0), cw = nxz_getlimbn(c, 0);
      EXPECT_EQ(!!nxz_congruent_ui_p(a, cw, dw), w) << "congruent_ui_p " << at;
      if (cw == 0) EXPECT_EQ(!!nxz_divisible_ui_p(a, dw), w) << "divisible_ui_p " << at;
    }
  }
}

// Word forms with c >= d (c is taken modulo d) and a zero a.
TEST(IntegerDivisibility, WordResidueAboveTheModulus) {
  Z a("0x11"), zero, m("-0x3");
  EXPECT_TRUE(nxz_congruent_ui_p(a, 17 + 5 * 7, 7));
  EXPECT_TRUE(nxz_congruent_ui_p(m, 7, 5));   // -3 == 7 (mod 5)
  EXPECT_FALSE(nxz_congruent_ui_p(m, 3, 5));
  EXPECT_TRUE(nxz_congruent_ui_p(zero, 10, 5));
  EXPECT_FALSE(nxz_congruent_ui_p(zero, 10, 0));
  EXPECT_TRUE(nxz_congruent_ui_p(a, 17, 0));
}

// Powers of two: bit counts at, below and above limb boundaries and past
// the operands' ends, equal and opposite signs, carries through runs of
// B - 1 in the sum of magnitudes.
TEST(IntegerDivisibility, PowersOfTwoAgainstPython) {
  Rng rng(0x2e2e);
  std::vector<std::string> pool = {"0x0", "0x1", "-0x1", "0x10000000000000000",
                                   "-0xffffffffffffffff0000000000000000",
                                   "0x10000000000000000000000000000000000000000000000000",
                                   "-0x10000000000000000000000000000000000000000000000000"};
  for (int i = 0; i < 10; ++i)
    pool.push_back(hex_of_limbs(random_normalized(rng, 1 + rng.below(4), Shape::Mixed), rng.below(2)));
  std::vector<std::string> ops2;
  for (auto& s : pool) {
    ops2.push_back(s);
    Z a(s), t, k;
    // c = -a + j 2^b: congruent modulo 2^b, and with opposite signs.
    nxz_set_ui(k, 1);
    nxz_mul_2exp(k, k, 64 + rng.below(130));
    nxz_sub(t, k, a);
    ops2.push_back(hex_of(t));
    nxz_neg(t, t);
    ops2.push_back(hex_of(t));
  }
  const nx_bits_t bits[] = {0, 1, 5, 63, 64, 65, 127, 128, 129, 200, 400};
  std::ostringstream in;
  struct Row {
    std::string a, c;
    nx_bits_t b;
  };
  std::vector<Row> rows;
  for (size_t i = 0; i < ops2.size(); ++i)
    for (size_t j = 0; j < ops2.size(); j += 1 + (i % 3))
      for (nx_bits_t b : bits) {
        rows.push_back({ops2[i], ops2[j], b});
        Z p("0x1");
        nxz_mul_2exp(p, p, b);
        in << ops2[i] << ' ' << ops2[j] << ' ' << hex_of(p) << '\n';
      }
  auto want = python(kPredicateOracle, in.str());
  ASSERT_EQ(want.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    Z a(rows[i].a), c(rows[i].c);
    int w = want[i] == "1";
    std::string at = rows[i].a + " " + rows[i].c + " b=" + std::to_string(rows[i].b);
    EXPECT_EQ(!!nxz_congruent_2exp_p(a, c, rows[i].b), w) << at;
    if (rows[i].c == "0x0") EXPECT_EQ(!!nxz_divisible_2exp_p(a, rows[i].b), w) << at;
  }
}

}  // namespace
