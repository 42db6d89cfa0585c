// Product entry points: nxn_mul, nxn_mul_n, nxn_sqr, the low products, the
// middle products and the non-dispatched schoolbook kernels.
//
// Every case is checked against a plain double-loop product written here
// (independent of the library's kernels), at sizes on both sides of every
// selection boundary; a batch goes to Python's int as a second oracle. The
// thresholds of the running processor class decide most boundaries; one test
// rewrites them to other classes' values so that the fixed stack areas are
// exercised at the largest thresholds the table can hold.
#include "frame/frame.hpp"
#include "support/support.hpp"

#include <algorithm>
#include <sstream>

using namespace orvek::test;
using orvek::dlimb;

namespace {

constexpr limb kGuard = 0x5EC7A1D5EC7A1D00ull;

// {a} * {b} by the textbook double loop.
Limbs ref_mul(const Limbs& a, const Limbs& b) {
  Limbs r(a.size() + b.size(), 0);
  for (size_t j = 0; j < b.size(); ++j) {
    limb c = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      dlimb t = dlimb(a[i]) * b[j] + r[i + j] + c;
      r[i + j] = limb(t);
      c = limb(t >> 64);
    }
    r[a.size() + j] = c;
  }
  return r;
}

// Middle product: sum over i < bn of b_i times the window of a from limb
// bn - 1 - i, rn = an - bn + 1 limbs wide, in rn + 2 limbs.
Limbs ref_mulmid(const Limbs& a, const Limbs& b) {
  const size_t bn = b.size(), rn = a.size() - bn + 1;
  Limbs r(rn + 2, 0);
  for (size_t i = 0; i < bn; ++i) {
    const limb* w = a.data() + bn - 1 - i;
    limb c = 0;
    for (size_t k = 0; k < rn; ++k) {
      dlimb t = dlimb(w[k]) * b[i] + r[k] + c;
      r[k] = limb(t);
      c = limb(t >> 64);
    }
    dlimb t = dlimb(r[rn]) + c;
    r[rn] = limb(t);
    r[rn + 1] += limb(t >> 64);
  }
  return r;
}

Limbs low(Limbs v, size_t n) {
  v.resize(n);
  return v;
}

// Output buffer of n limbs with guard limbs behind it.
struct Out {
  explicit Out(size_t n) : n(n), v(n + 2, kGuard) {}
  limb* p() { return v.data(); }
  Limbs value() const { return Limbs(v.begin(), v.begin() + n); }
  bool guards_intact() const { return v[n] == kGuard && v[n + 1] == kGuard; }
  size_t n;
  Limbs v;
};

std::string sizes(const char* what, long a, long b = -1) {
  std::ostringstream s;
  s << what << " " << a;
  if (b >= 0) s << " x " << b;
  return s.str();
}

nx_size_t t22() { return orvek::toom22_mul_cutoff(); }
nx_size_t t33() { return orvek::toom33_mul_cutoff(); }
nx_size_t t2s() { return orvek::toom2_sqr_cutoff(); }
nx_size_t t3s() { return orvek::toom3_sqr_cutoff(); }

// nxn_mul of fresh operands against the reference: product, returned limb,
// no write past the product, operands unchanged.
void check_mul(Rng& rng, long un, long vn, Shape shape = Shape::Mixed) {
  SCOPED_TRACE(sizes("mul", un, vn));
  const Limbs a = random_limbs(rng, un, shape), b = random_limbs(rng, vn, shape);
  Limbs a0 = a, b0 = b;
  Out r(un + vn);
  limb top = nxn_mul(r.p(), a.data(), un, b.data(), vn);
  Limbs want = ref_mul(a, b);
  ASSERT_EQ(r.value(), want);
  EXPECT_EQ(top, want.back());
  EXPECT_TRUE(r.guards_intact());
  EXPECT_TRUE(a == a0 && b == b0);
}

void check_mul_n(Rng& rng, long n, Shape shape = Shape::Mixed) {
  SCOPED_TRACE(sizes("mul_n", n));
  const Limbs a = random_limbs(rng, n, shape), b = random_limbs(rng, n, shape);
  Out r(2 * n);
  nxn_mul_n(r.p(), a.data(), b.data(), n);
  ASSERT_EQ(r.value(), ref_mul(a, b));
  EXPECT_TRUE(r.guards_intact());
}

void check_sqr(Rng& rng, long n, Shape shape = Shape::Mixed) {
  SCOPED_TRACE(sizes("sqr", n));
  const Limbs a = random_limbs(rng, n, shape);
  Out r(2 * n);
  nxn_sqr(r.p(), a.data(), n);
  ASSERT_EQ(r.value(), ref_mul(a, a));
  EXPECT_TRUE(r.guards_intact());
}

// nxn_mullo_n and nxn_sqrlo: the low n limbs of the full product.
void check_low(Rng& rng, long n, Shape shape = Shape::Mixed) {
  SCOPED_TRACE(sizes("mullo/sqrlo", n));
  const Limbs a = random_limbs(rng, n, shape), b = random_limbs(rng, n, shape);
  Out r(n), s(n);
  nxn_mullo_n(r.p(), a.data(), b.data(), n);
  nxn_sqrlo(s.p(), a.data(), n);
  ASSERT_EQ(r.value(), low(ref_mul(a, b), n));
  ASSERT_EQ(s.value(), low(ref_mul(a, a), n));
  EXPECT_TRUE(r.guards_intact() && s.guards_intact());
}

void check_mulmid(Rng& rng, long an, long bn, Shape shape = Shape::Mixed) {
  SCOPED_TRACE(sizes("mulmid", an, bn));
  const Limbs a = random_limbs(rng, an, shape), b = random_limbs(rng, bn, shape);
  Out r(an - bn + 3);
  nxn_mulmid(r.p(), a.data(), an, b.data(), bn);
  ASSERT_EQ(r.value(), ref_mulmid(a, b));
  EXPECT_TRUE(r.guards_intact());
}

// Sizes m with 4m < 5vn, 4m >= 7vn etc. at both sides of k*vn/d.
long below(long k, long vn, long d) { return (k * vn + d - 1) / d - 1; }  // largest m, d m < k vn
long at(long k, long vn, long d) { return below(k, vn, d) + 1; }          // smallest m, d m >= k vn

// ---------------------------------------------------------------------------

TEST(Mul, AllSmallSizePairs) {
  Rng rng(1);
  const long top = 2 * t22() + 6;
  for (long un = 1; un <= top; ++un)
    for (long vn = 1; vn <= un; ++vn) check_mul(rng, un, vn);
}

TEST(Mul, ReturnsTopLimbEvenWhenZero) {
  limb one = 1, r[2] = {9, 9}, m = ~limb(0);
  EXPECT_EQ(nxn_mul(r, &one, 1, &one, 1), 0u);
  EXPECT_EQ(r[0], 1u);
  EXPECT_EQ(nxn_mul(r, &m, 1, &m, 1), ~limb(1));  // (B-1)^2 = (B-2) B + 1
  EXPECT_EQ(r[0], 1u);
}

// A short operand against a long one: 500-limb pieces, the overlap saved and
// added back. All-ones operands make every piece's carry ripple to its top.
TEST(Mul, ShortOperandInPieces) {
  Rng rng(2);
  for (long vn : {1L, 2L, 3L, t22() - 1})
    for (long un : {499L, 500L, 501L, 999L, 1000L, 1001L, 1501L, 2347L})
      for (Shape s : {Shape::Ones, Shape::Runs, Shape::Random}) check_mul(rng, un, vn, s);
  check_mul(rng, 4321, 2, Shape::Ones);  // one kernel call, however long
}

// Toom-2 range: the three-way choice by ratio, and pieces of 2 vn from 3 vn on.
TEST(Mul, ToomTwoRangeRatiosAndPieces) {
  Rng rng(3);
  for (long vn : {t22(), t22() + 1, (t22() + t33()) / 2, t33() - 1}) {
    for (long un : {vn + 1, below(5, vn, 4), at(5, vn, 4), below(7, vn, 4), at(7, vn, 4), 3 * vn - 1,
                    3 * vn, 3 * vn + 1, 5 * vn - 1, 5 * vn, 5 * vn + 1, 7 * vn + vn / 2, 9 * vn + 3})
      if (un > vn) check_mul(rng, un, vn);
    check_mul(rng, 5 * vn + 1, vn, Shape::Ones);
  }
}

// From the Toom-3 threshold on: each ratio rule at both sides of its bound,
// with the 100 and 110 limb switches, and pieces of 2 vn for long operands.
TEST(Mul, LargeRangeRatioRules) {
  Rng rng(4);
  for (long vn : {99L, 100L, 109L, 110L, 150L, t33(), t33() + 1}) {
    if (vn < t33()) continue;
    for (long un : {vn + 1, below(7, vn, 6), at(7, vn, 6), below(3, vn, 2), at(3, vn, 2), below(7, vn, 4),
                    at(7, vn, 4), below(11, vn, 6), at(11, vn, 6), below(5, vn, 2), at(5, vn, 2),
                    4 * vn + vn / 2 - 1, 4 * vn + vn / 2, 7 * vn + 1})
      if (un > vn) check_mul(rng, un, vn);
  }
}

// Nearly balanced products of 300 limbs and more: Toom-44, 6h, 8h, on both
// sides of 3un + 12 < 4vn.
TEST(Mul, NearlyBalancedHighOrder) {
  Rng rng(5);
  for (long vn : {299L, 300L, 349L, 350L, 449L, 450L, 777L}) {
    const long edge = (4 * vn - 13) / 3;  // largest un with 3un + 12 < 4vn
    for (long un : {vn + 1, edge, edge + 1}) check_mul(rng, un, vn);
  }
}

// Transform range: un + vn >= 4000 and 3vn >= 2000; one product below
// un = 8vn, pieces of 3 vn from there, the rest shorter or longer than vn.
TEST(Mul, TransformRange) {
  Rng rng(6);
  const std::pair<long, long> cases[] = {
      {3334, 666},  // 3vn < 2000
      {3332, 667},  // un + vn < 4000
      {3333, 667},  // one product
      {5335, 667},  // un = 8vn - 1
      {5336, 667},  // un = 8vn: pieces, rest 2 vn + 2
      {6430, 670},  // three pieces, rest 400 < vn
      {6364, 670},  // two pieces, rest just below 3.5 vn
  };
  for (auto [un, vn] : cases) check_mul(rng, un, vn);
}

TEST(MulN, AtEveryThreshold) {
  Rng rng(7);
  for (long n : {1L, t22() - 1, t22(), t33() - 1, t33(), 299L, 300L, 349L, 350L, 449L, 450L, 1999L, 2000L})
    check_mul_n(rng, n);
  check_mul_n(rng, 2001, Shape::Ones);
  check_mul_n(rng, t33() - 1, Shape::Ones);
}

// nxn_mul with equal sizes is nxn_mul_n; operands may be the same vector.
TEST(MulN, SameOperandTwiceIsTheSquare) {
  Rng rng(8);
  for (long n : {t33() + 1, 2003L}) {
    SCOPED_TRACE(n);
    Limbs a = random_limbs(rng, n, Shape::Runs);
    Out r(2 * n), s(2 * n);
    nxn_mul(r.p(), a.data(), n, a.data(), n);
    nxn_sqr(s.p(), a.data(), n);
    EXPECT_EQ(r.value(), s.value());
    EXPECT_EQ(r.value(), ref_mul(a, a));
  }
}

TEST(Sqr, AtEveryThreshold) {
  Rng rng(9);
  for (long n : {1L, 2L, t2s() - 1, t2s(), t3s() - 1, t3s(), 399L, 400L, 449L, 450L, 2999L, 3000L})
    check_sqr(rng, n);
  check_sqr(rng, 3001, Shape::Ones);
  check_sqr(rng, t3s() - 1, Shape::Ones);
}

// Low products at the schoolbook bound, at every step of the split size,
// and at the switch to the full transform product.
TEST(MulloSqrlo, AtEveryStep) {
  Rng rng(10);
  for (long n = 1; n <= 2 * t22() + 3; ++n) check_low(rng, n);
  std::vector<long> ns = {386, 387, 499, 500, 515, 516, 3999, 4000};
  for (long c : {t22(), t33(), t2s(), t3s()})
    for (long n : {36 * c / 25 - 1, 36 * c / 25}) ns.push_back(n);
  for (long n : ns)
    if (n > 0) check_low(rng, n);
  check_low(rng, 777, Shape::Ones);
}

// The split form tolerates its result in its own scratch.
TEST(MulloSqrlo, SplitFormResultInScratch) {
  Rng rng(11);
  for (long n : {2 * t22(), 150L, 501L}) {
    SCOPED_TRACE(n);
    Limbs a = random_limbs(rng, n), b = random_limbs(rng, n);
    Limbs tp(2 * n);
    nxn_dc_mullo_n(tp.data(), a.data(), b.data(), n, tp.data());
    EXPECT_EQ(low(tp, n), low(ref_mul(a, b), n));
  }
}

// The split form called directly at sizes too small to split, below the
// sizes where the entry point would choose it, and at the first recursion.
TEST(MulloSqrlo, SplitFormAtEverySmallSize) {
  {
    const limb u = 0x1c, v = 0x554ac5;
    limb r[1], tp[2];
    nxn_dc_mullo_n(r, &u, &v, 1, tp);
    EXPECT_EQ(r[0], 0x9542d8cu);
  }
  Rng rng(17);
  std::vector<long> ns = {1, 2, 3, 4, 5, 2 * t22() - 1, 2 * t22(), 4 * t22(), 4 * t22() + 1};
  for (long n : ns) {
    SCOPED_TRACE(n);
    Limbs a = random_limbs(rng, n, Shape::Mixed), b = random_limbs(rng, n, Shape::Mixed);
    Out r(n);
    Limbs tp(2 * n);
    nxn_dc_mullo_n(r.p(), a.data(), b.data(), n, tp.data());
    EXPECT_EQ(r.value(), low(ref_mul(a, b), n));
    EXPECT_TRUE(r.guards_intact());
  }
}

TEST(SchoolbookKernels, SqrloBasecaseAllSizes) {
  Rng rng(12);
  for (long n = 1; n < 2 * t22(); ++n)
    for (Shape s : {Shape::Random, Shape::Ones, Shape::Runs}) {
      SCOPED_TRACE(sizes("sqrlo_basecase", n));
      Limbs a = random_limbs(rng, n, s);
      Out r(n);
      nxn_sqrlo_basecase(r.p(), a.data(), n);
      ASSERT_EQ(r.value(), low(ref_mul(a, a), n));
      EXPECT_TRUE(r.guards_intact());
    }
}

// Diagonal squares plus twice the off-diagonal sum is the square.
TEST(SchoolbookKernels, SqrDiagAddlsh1ClosesASquare) {
  Rng rng(13);
  for (long n : {1L, 2L, 3L, 8L, 31L})
    for (Shape s : {Shape::Random, Shape::Ones}) {
      SCOPED_TRACE(n);
      Limbs u = random_limbs(rng, n, s);
      Limbs t(2 * n, 0);  // sum of u_i u_j B^(i+j-1), i < j
      for (long i = 0; i + 1 < n; ++i) {
        Limbs row = ref_mul(Limbs(u.begin() + i + 1, u.end()), Limbs{u[i]});
        limb c = 0;
        for (size_t k = 0; k < row.size(); ++k) {
          dlimb x = dlimb(t[2 * i + k]) + row[k] + c;
          t[2 * i + k] = limb(x);
          c = limb(x >> 64);
        }
      }
      Out r(2 * n);
      nxn_sqr_diag_addlsh1(r.p(), t.data(), u.data(), n);
      EXPECT_EQ(r.value(), ref_mul(u, u));
    }
}

TEST(Mulmid, BasecaseAllSmallPairs) {
  Rng rng(14);
  for (long an = 1; an <= 24; ++an)
    for (long bn = 1; bn <= an; ++bn)
      for (Shape s : {Shape::Random, Shape::Ones}) {
        SCOPED_TRACE(sizes("mulmid_basecase", an, bn));
        Limbs a = random_limbs(rng, an, s), b = random_limbs(rng, bn, s);
        Out r(an - bn + 3);
        nxn_mulmid_basecase(r.p(), a.data(), an, b.data(), bn);
        ASSERT_EQ(r.value(), ref_mulmid(a, b));
      }
}

// The four ways of cutting a middle product into blocks, at their block
// boundaries; all-ones inputs make the saved carry limbs ripple far.
TEST(Mulmid, EveryBlocking) {
  Rng rng(15);
  const long c = t22(), k = t22() + 200;
  const std::pair<long, long> cases[] = {
      // short B': blocks of K limbs of A, E = K - bn + 1 output limbs each
      {k - 1, 3}, {k, 3}, {2 * k - 3, 3}, {2 * k - 4, 3}, {3 * k + 17, c - 1}, {2 * k - c + 1, c - 1},
      // narrow output, tall B': blocks of K limbs of B'
      {k + 4, k}, {k + c - 2, k - 1}, {3 * k + 5, 3 * k}, {2 * k + 7 + c - 2, 2 * k + 7},
      // wide output: blocks of bn output limbs, partial last block
      {2 * c - 1, c}, {3 * c - 1, c}, {3 * c + 4, c}, {5 * c + 2, 2 * c + 1},
      // output narrower than B': blocks of rn limbs of B'
      {3 * c - 1, 2 * c}, {4 * c + 2, 3 * c + 1}, {7 * c, 5 * c}, {300, 200},
  };
  for (auto [an, bn] : cases)
    for (Shape s : {Shape::Ones, Shape::Mixed}) check_mulmid(rng, an, bn, s);
}

// B' = 1 + B (then zeros) makes output limb k the sum of two neighbouring
// limbs of A. Below position p every such sum is exactly B, so a carry of 1
// leaves each block; from p on every sum is B - 1, so a carry arriving at p
// ripples through all the rest of the output.
TEST(Mulmid, SavedCarryRipplesAcrossBlocks) {
  const long c = t22(), k = t22() + 200;
  struct Case {
    long an, bn, p;  // p: the block boundary where the ripple starts
  };
  const Case cases[] = {
      {3 * k, 2, k - 1},                  // short B': first block boundary, E = K - 1
      {3 * k, c - 1, 2 * (k - c + 2)},    // second boundary, E = K - bn + 1
      {4 * c + 6, c, c},                  // wide output: first block of bn limbs
      {4 * c + 6, c, 3 * c},              // the partial last block
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(sizes("mulmid ripple", t.an, t.bn));
    Limbs a(t.an), b(t.bn, 0);
    b[0] = b[1] = 1;
    const long off = t.bn - 2;  // output k = a[k + off] + a[k + off + 1]
    for (long m = 0; m < t.an; ++m)
      a[m] = m <= t.p + off ? limb(1) << 63 : (m - t.p - off) % 2 ? (limb(1) << 63) - 1 : limb(1) << 63;
    Out r(t.an - t.bn + 3);
    nxn_mulmid(r.p(), a.data(), t.an, b.data(), t.bn);
    Limbs want = ref_mulmid(a, b);
    ASSERT_EQ(want[t.p + 1], 0u);  // the ripple has passed this limb
    EXPECT_EQ(r.value(), want);
  }
}

TEST(Mulmid, SquareFormMatchesGeneral) {
  Rng rng(16);
  for (long n : {1L, t22() - 1, t22(), 2 * t22() + 1, 150L}) {
    SCOPED_TRACE(n);
    Limbs a = random_limbs(rng, 2 * n - 1, Shape::Mixed), b = random_limbs(rng, n, Shape::Mixed);
    Out r(n + 2);
    nxn_mulmid_n(r.p(), a.data(), b.data(), n);
    EXPECT_EQ(r.value(), ref_mulmid(a, b));
    EXPECT_TRUE(r.guards_intact());
  }
}

// A second, independent oracle over a spread of sizes and entry points.
TEST(Oracle, PythonAgrees) {
  Rng rng(17);
  std::ostringstream in;
  int cases = 0;
  auto add = [&](const char* op, const Limbs& a, const Limbs& b, const Limbs& r) {
    in << op << " " << a.size() << " " << b.size() << " " << to_hex(a) << " " << to_hex(b) << " "
       << to_hex(r) << "\n";
    ++cases;
  };
  const std::pair<long, long> muls[] = {
      {501, 3},   {1200, t22() - 1}, {3 * t22(), t22()}, {3 * t33(), t33() - 1}, {400, 301},
      {500, 449}, {700, 451},        {2 * t33() + 1, t33()}, {2000, 2000},       {5336, 667}};
  for (auto [un, vn] : muls) {
    Limbs a = random_limbs(rng, un, Shape::Mixed), b = random_limbs(rng, vn, Shape::Mixed);
    Limbs r(un + vn);
    nxn_mul(r.data(), a.data(), un, b.data(), vn);
    add("mul", a, b, r);
  }
  for (long n : {t3s() - 1, 450L, 3000L}) {
    Limbs a = random_limbs(rng, n, Shape::Mixed), r(2 * n);
    nxn_sqr(r.data(), a.data(), n);
    add("mul", a, a, r);
  }
  for (long n : {2 * t22(), 387L, 500L, 4000L}) {
    Limbs a = random_limbs(rng, n, Shape::Mixed), b = random_limbs(rng, n, Shape::Mixed), r(n), s(n);
    nxn_mullo_n(r.data(), a.data(), b.data(), n);
    nxn_sqrlo(s.data(), a.data(), n);
    add("lo", a, b, r);
    add("lo", a, a, s);
  }
  for (auto [an, bn] : {std::pair<long, long>{3 * (t22() + 200), 5}, {600, 250}, {500, 100}}) {
    Limbs a = random_limbs(rng, an, Shape::Mixed), b = random_limbs(rng, bn, Shape::Mixed);
    Limbs r(an - bn + 3);
    nxn_mulmid(r.data(), a.data(), an, b.data(), bn);
    add("mid", a, b, r);
  }
  const char* prog = R"(
bad = 0
for i, line in enumerate(sys.stdin):
    op, an, bn, a, b, r = line.split()
    an, bn, a, b, r = int(an), int(bn), int(a, 16), int(b, 16), int(r, 16)
    if op == "mul":
        want = a * b
    elif op == "lo":
        want = (a * b) % (1 << (64 * an))
    else:
        rn = an - bn + 1
        want = sum(((b >> (64 * i)) & (2**64 - 1)) * ((a >> (64 * (bn - 1 - i))) % (1 << (64 * rn)))
                   for i in range(bn))
    if want != r:
        print("case", i, op, an, bn)
        bad += 1
print("checked", i + 1, "bad", bad)
)";
  std::vector<std::string> out = python(prog, in.str());
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), "checked " + std::to_string(cases) + " bad 0");
  for (size_t i = 0; i + 1 < out.size(); ++i) ADD_FAILURE() << out[i];
}

// The thresholds of other processor classes, written into the table: the
// same entry points at their new boundaries, including the largest values
// the table can hold (the fixed stack areas are sized for them). The square
// kernel's own bound stays at most the running class's value.
TEST(Thresholds, OtherClassValues) {
  struct Set {
    nx_size_t t22, t33, t2s, t3s;
  };
  const Set sets[] = {
      {12, 81, 18, 113}, {20, 130, 30, 200}, {28, 81, 34, 114}, {25, 32, 20, 97}, {27, 38, 52, 73}};
  const nxn_cpuvec_t saved = orvek::cpuvec();
  Rng rng(18);
  for (const Set& s : sets) {
    nxn_cpuvec.toom22_mul_cutoff = s.t22;
    nxn_cpuvec.toom33_mul_cutoff = s.t33;
    nxn_cpuvec.toom2_sqr_cutoff = std::min(s.t2s, saved.toom2_sqr_cutoff);
    nxn_cpuvec.toom3_sqr_cutoff = s.t3s;
    SCOPED_TRACE(sizes("toom22/toom33 cutoffs", s.t22, s.t33));
    for (long un : {501L, 1001L}) check_mul(rng, un, t22() - 1, Shape::Ones);
    for (long un : {t22() + 1, 3 * t22(), 3 * t33() - 3, 2 * t33() + 5}) check_mul(rng, un, t22());
    for (long un : {t33() + 1, 3 * t33() - 1}) check_mul(rng, un, t33() - 1);
    for (long un : {below(7, t33(), 6), at(3, t33(), 2), at(11, t33(), 6), at(5, t33(), 2)})
      check_mul(rng, un, t33());
    for (long vn : {99L, 100L, 109L, 110L})
      if (vn >= t33())
        for (long un : {at(3, vn, 2) - 1, at(7, vn, 4), at(11, vn, 6), at(5, vn, 2)}) check_mul(rng, un, vn);
    for (long n : {t22() - 1, t22(), t33() - 1, t33()}) check_mul_n(rng, n);
    for (long n : {t2s() - 1, t2s(), t3s() - 1, t3s()}) check_sqr(rng, n);
    for (long n : {2 * t22() - 1, 2 * t22(), 36 * t22() / 25, 36 * t33() / 25 - 1, 36 * t33() / 25,
                   36 * t3s() / 25 - 1, 36 * t3s() / 25})
      check_low(rng, n);
    for (auto [an, bn] : {std::pair<long, long>{2 * (t22() + 200) - 2, t22() - 1}, {t22() + 205, t22() + 200},
                          {4 * t22(), t22()}, {5 * t22(), 3 * t22()}})
      check_mulmid(rng, an, bn, Shape::Ones);
  }
  nxn_cpuvec = saved;
}

// Scratch: nothing from the heap for the small products, whose areas are
// in the frame; every heap block of the large ones released with its size.
TEST(Scratch, SmallOnStackLargeReleased) {
  Rng rng(19);
  Limbs a = random_limbs(rng, 5000), b = random_limbs(rng, 5000), r(10000);
  {
    MemoryCheck mem;
    nxn_mul_n(r.data(), a.data(), b.data(), t33() - 1);
    nxn_sqr(r.data(), a.data(), t3s() - 1);
    nxn_mul(r.data(), a.data(), 4000, b.data(), t22() - 1);
    EXPECT_EQ(mem.allocations(), 0u);
  }
  MemoryCheck mem;
  nxn_mul(r.data(), a.data(), 5000, b.data(), 700);
  nxn_mullo_n(r.data(), a.data(), b.data(), 4000);
  nxn_sqrlo(r.data(), a.data(), 3999);
  EXPECT_GT(mem.allocations(), 0u);
  EXPECT_EQ(mem.live_blocks(), 0u);
}

}  // namespace
