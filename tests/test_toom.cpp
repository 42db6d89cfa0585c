// Balanced Toom-Cook products and squares against the schoolbook product, at
// the sizes where the product entry points choose them and at their
// boundaries, with the scratch those entry points hand out.
#include "toom_support.hpp"

#include <algorithm>
#include <map>
#include <tuple>

namespace orvek::test {
namespace {

const Shape kShapes[] = {Shape::Random, Shape::Ones, Shape::Runs, Shape::Mixed};

nx_size_t c22() { return orvek::toom22_mul_cutoff(); }
nx_size_t c33() { return orvek::toom33_mul_cutoff(); }
nx_size_t s2() { return orvek::toom2_sqr_cutoff(); }
nx_size_t s3() { return orvek::toom3_sqr_cutoff(); }

// Scratch that the product entry points hand to each algorithm.
size_t mul_n_scratch_22(size_t) { return 386; }
size_t mul_scratch_rule4(size_t vn) { return 9 * vn / 2 + 128; }
size_t scratch_3n64(size_t n) { return 3 * n + 64; }
size_t scratch_6h_n(size_t n) { return 2 * n + 414; }
size_t scratch_6h_mul(size_t un, size_t vn) { return 12 * ((un + vn) / 10) + 426; }
size_t scratch_8h_n(size_t n) { return 15 * n / 8 + 471; }
size_t scratch_8h_mul(size_t un, size_t vn) { return 15 * ((un + vn) / 14) + 486; }

void run_products(MulFn fn, const std::vector<std::pair<size_t, size_t>>& sizes,
                  size_t (*scratch)(size_t, size_t), uint64_t seed, const char* name) {
  Rng rng(seed);
  for (auto [an, bn] : sizes)
    for (Shape sh : kShapes) {
      Limbs a = random_limbs(rng, an, sh), b = random_limbs(rng, bn, sh);
      check_product(fn, a, b, scratch(an, bn), std::string(name) + " " + size_text(an, bn, sh));
    }
}

void run_squares(SqrFn fn, const std::vector<size_t>& sizes, size_t (*scratch)(size_t), uint64_t seed,
                 const char* name) {
  Rng rng(seed);
  for (size_t n : sizes)
    for (Shape sh : kShapes) {
      Limbs a = random_limbs(rng, n, sh);
      check_square(fn, a, scratch(n), std::string(name) + " " + size_text(n, n, sh));
    }
}

// ---------------------------------------------------------------------------
// Toom-22

TEST(Toom22, BalancedAcrossItsRange) {
  std::vector<std::pair<size_t, size_t>> sz;
  for (nx_size_t n : {c22(), c22() + 1, (c22() + c33()) / 2, c33() - 2, c33() - 1}) sz.push_back({n, n});
  run_products(nxn_toom22_mul, sz, [](size_t an, size_t) { return mul_n_scratch_22(an); }, 1, "toom22");
}

TEST(Toom22, UnbalancedFromTheGeneralProduct) {
  // 4un < 5vn with vn below toom33_mul_cutoff: the top pieces differ (s > t)
  // and go to Toom-22 (4s < 5t) or to the unbalanced product.
  std::vector<std::pair<size_t, size_t>> sz;
  for (nx_size_t vn : {c22(), c22() + 3, c33() - 1}) {
    nx_size_t top = (5 * vn - 1) / 4;
    for (nx_size_t un : {vn + 1, (vn + top) / 2, top}) sz.push_back({size_t(un), size_t(vn)});
  }
  run_products(nxn_toom22_mul, sz, [](size_t, size_t vn) { return mul_scratch_rule4(vn); }, 2,
               "toom22");
}

TEST(Toom22, ComparisonPathsOfTheDifferences) {
  Rng rng(3);
  const size_t an = 2 * c22() + 5;  // odd: a1 one limb shorter than a0
  const size_t n = an - an / 2;
  for (int pass = 0; pass < 8; ++pass) {
    Limbs a = random_limbs(rng, an), b = random_limbs(rng, an - 3);
    if (pass & 1) a[n - 1] = 0;                                          // a0's top limb zero
    if (pass & 2) std::fill(b.begin() + (b.size() - n), b.begin() + n, 0);  // b0's upper limbs zero
    if (pass & 4) std::copy(a.begin() + n, a.end(), a.begin());          // a0 low part = a1
    check_product(nxn_toom22_mul, a, b, mul_scratch_rule4(b.size()), "pass " + std::to_string(pass));
  }
}

TEST(Toom22, MiddleTermBorrowOut) {
  // With a1 = b1 = 0 the subtracted P(-1) equals P(0), and when the low and
  // high halves of P(0) carry the subtraction borrows out of the middle term.
  Rng rng(4);
  const size_t n = c22() + 2;
  int borrows = 0;
  for (int pass = 0; pass < 6; ++pass) {
    Limbs a = random_limbs(rng, 2 * n, Shape::TopBit), b = random_limbs(rng, 2 * n, Shape::TopBit);
    std::fill(a.begin() + n, a.end(), 0);
    std::fill(b.begin() + n, b.end(), 0);
    Limbs p0 = ref_mul(a.data(), n, b.data(), n), sum(n);
    borrows += int(nxn_add_n(sum.data(), p0.data(), p0.data() + n, n));  // low + high half carry
    check_product(nxn_toom22_mul, a, b, 386, "pass " + std::to_string(pass));
  }
  EXPECT_GT(borrows, 0);
}

TEST(Toom2Sqr, AcrossItsRange) {
  std::vector<size_t> sz;
  for (nx_size_t n : {s2(), s2() + 1, (s2() + s3()) / 2, s3() - 1}) sz.push_back(n);
  run_squares(nxn_toom2_sqr, sz, [](size_t) -> size_t { return 526; }, 5, "toom2_sqr");
}

// ---------------------------------------------------------------------------
// Toom-33, Toom-44

TEST(Toom33, BalancedAndNearlyBalanced) {
  std::vector<std::pair<size_t, size_t>> sz;
  for (nx_size_t n : {c33(), c33() + 1, c33() + 2, nx_size_t(211), nx_size_t(299)}) sz.push_back({n, n});
  run_products(nxn_toom33_mul, sz, [](size_t an, size_t) { return scratch_3n64(an); }, 6, "toom33");
  // 6un < 7vn from the general product, 4vn + 64 limbs; s > t sends P(inf)
  // to the general product.
  sz.clear();
  for (nx_size_t vn : {c33(), nx_size_t(250)}) {
    nx_size_t top = (7 * vn - 1) / 6;
    for (nx_size_t un : {vn + 1, top}) sz.push_back({size_t(un), size_t(vn)});
  }
  run_products(nxn_toom33_mul, sz, [](size_t, size_t vn) { return 4 * vn + 64; }, 7, "toom33");
}

TEST(Toom3Sqr, AcrossItsRange) {
  run_squares(nxn_toom3_sqr, {size_t(s3()), size_t(s3() + 1), 301, 399}, scratch_3n64, 8, "toom3_sqr");
}

TEST(Toom44, BalancedAndNearlyBalanced) {
  run_products(nxn_toom44_mul, {{300, 300}, {301, 301}, {349, 349}},
               [](size_t an, size_t) { return scratch_3n64(an); }, 9, "toom44");
  // 3un + 12 < 4vn from the general product, 3un + 64 limbs.
  run_products(nxn_toom44_mul, {{301, 300}, {349, 345}, {320, 310}},
               [](size_t un, size_t) { return scratch_3n64(un); }, 10, "toom44");
}

TEST(Toom4Sqr, Squares) {
  run_squares(nxn_toom4_sqr, {300, 301, 302, 303, 349}, scratch_3n64, 11, "toom4_sqr");
}

TEST(Toom33And44, TinyTopPieces) {
  // s = t = 1 (the product of the top pieces is two limbs): 7 limbs split 3+3+1
  // and 13 limbs split 4+4+4+1.
  Rng rng(12);
  for (Shape sh : kShapes) {
    Limbs a = random_limbs(rng, 7, sh), b = random_limbs(rng, 7, sh);
    check_product(nxn_toom33_mul, a, b, toom33_mul_scratch(7, 7), "toom33 7x7");
    check_square(nxn_toom3_sqr, a, toom3_sqr_scratch(7), "toom3_sqr 7");
    Limbs c = random_limbs(rng, 13, sh), d = random_limbs(rng, 13, sh);
    check_product(nxn_toom44_mul, c, d, toom44_mul_scratch(13, 13), "toom44 13x13");
    check_square(nxn_toom4_sqr, c, toom4_sqr_scratch(13), "toom4_sqr 13");
  }
}

// ---------------------------------------------------------------------------
// Toom-6h, Toom-8h

TEST(Toom6h, BalancedAndNearlyBalanced) {
  run_products(nxn_toom6h_mul, {{350, 350}, {351, 351}, {449, 449}},
               [](size_t an, size_t) { return scratch_6h_n(an); }, 13, "toom6h");
  // From the general product: 3un + 12 < 4vn reaches the rows 6x6, 7x6, 7x5.
  run_products(nxn_toom6h_mul, {{360, 350}, {440, 350}, {455, 350}, {590, 449}},
               scratch_6h_mul, 14, "toom6h");
}

TEST(Toom6Sqr, AcrossItsRange) {
  run_squares(nxn_toom6_sqr, {400, 401, 405, 449}, scratch_6h_n, 15, "toom6_sqr");
}

TEST(Toom8h, BalancedAndNearlyBalanced) {
  run_products(nxn_toom8h_mul, {{450, 450}, {451, 451}, {1023, 1023}, {1999, 1999}},
               [](size_t an, size_t) { return scratch_8h_n(an); }, 16, "toom8h");
  run_products(nxn_toom8h_mul, {{470, 450}, {560, 450}, {600, 451}, {1300, 1000}}, scratch_8h_mul, 17,
               "toom8h");
}

TEST(Toom8Sqr, AcrossItsRange) {
  run_squares(nxn_toom8_sqr, {450, 451, 457, 1500, 2999}, scratch_8h_n, 18, "toom8_sqr");
}

// Every row of a split table, with p + q odd kept (half) and with a piece
// dropped from either operand: the first valid size pair found for each.
using SplitFn = ToomSplit (*)(nx_size_t, nx_size_t);
std::vector<std::pair<size_t, size_t>> split_cases(SplitFn split, nx_size_t bn_lo, nx_size_t bn_hi) {
  std::map<std::tuple<int, int, int, int>, std::pair<size_t, size_t>> found;
  for (nx_size_t bn = bn_lo; bn < bn_hi; ++bn)
    for (nx_size_t an = bn; an < 4 * bn; an += 1 + an / 97) {
      ToomSplit sp = split(an, bn);
      if (sp.s < 1 || sp.t < 1 || sp.s > sp.n || sp.t > sp.n) continue;
      auto key = std::make_tuple(sp.p, sp.q, sp.half, sp.dropped);
      if (!found.count(key)) found[key] = {size_t(an), size_t(bn)};
    }
  std::vector<std::pair<size_t, size_t>> v;
  for (auto& [k, ab] : found) v.push_back(ab);
  return v;
}

// The rows split_cases finds for bn in [bn_lo, bn_hi) (at least min_rows of
// them), each product against the reference with exactly its scratch.
void check_every_split_row(SplitFn split, MulFn mul, nx_size_t (*scratch)(nx_size_t, nx_size_t),
                           const char* name, nx_size_t bn_lo, nx_size_t bn_hi, size_t min_rows,
                           uint64_t seed) {
  auto cases = split_cases(split, bn_lo, bn_hi);
  EXPECT_GE(cases.size(), min_rows);
  Rng rng(seed);
  for (auto [an, bn] : cases) {
    ToomSplit sp = split(an, bn);
    Limbs a = random_limbs(rng, an, Shape::Mixed), b = random_limbs(rng, bn, Shape::Mixed);
    check_product(mul, a, b, scratch(an, bn),
                  name + (" " + size_text(an, bn, Shape::Mixed)) + " p=" + std::to_string(sp.p) +
                      " q=" + std::to_string(sp.q) + " half=" + std::to_string(sp.half));
  }
}

TEST(Toom6h, EverySplitRow) {
  check_every_split_row(toom6h_split, nxn_toom6h_mul, toom6h_mul_scratch, "toom6h", 60, 90, 8u, 19);
}

TEST(Toom8h, EverySplitRow) {
  check_every_split_row(toom8h_split, nxn_toom8h_mul, toom8h_mul_scratch, "toom8h", 80, 110, 14u, 20);
}

// ---------------------------------------------------------------------------
// Deep recursion at small sizes: with the thresholds lowered every product
// recurses through the whole family.

TEST(ToomRecursion, LoweredThresholds) {
  SmallCutoffs low(4, 9, 4, 9);
  Rng rng(21);
  // An operand of n limbs splits into k pieces of ceil(n/k) with a top piece >= 1.
  auto splits = [](size_t n, size_t k) { return n > (k - 1) * ((n + k - 1) / k); };
  for (size_t n : {9, 10, 17, 40, 47, 77, 100}) {
    for (Shape sh : {Shape::Random, Shape::Ones}) {
      Limbs a = random_limbs(rng, n, sh), b = random_limbs(rng, n, sh);
      std::string w = size_text(n, n, sh);
      check_product(nxn_toom22_mul, a, b, toom22_mul_scratch(n, n), "toom22 " + w);
      check_square(nxn_toom2_sqr, a, toom2_sqr_scratch(n), "toom2_sqr " + w);
      if (splits(n, 3)) {
        check_product(nxn_toom33_mul, a, b, toom33_mul_scratch(n, n), "toom33 " + w);
        check_square(nxn_toom3_sqr, a, toom3_sqr_scratch(n), "toom3_sqr " + w);
      }
      if (splits(n, 4)) {
        check_product(nxn_toom44_mul, a, b, toom44_mul_scratch(n, n), "toom44 " + w);
        check_square(nxn_toom4_sqr, a, toom4_sqr_scratch(n), "toom4_sqr " + w);
      }
      if (n >= 40 && splits(n, 6)) {
        check_product(nxn_toom6h_mul, a, b, toom6h_mul_scratch(n, n), "toom6h " + w);
        check_square(nxn_toom6_sqr, a, toom6_sqr_scratch(n), "toom6_sqr " + w);
      }
      if (n >= 40 && splits(n, 8)) {
        check_product(nxn_toom8h_mul, a, b, toom8h_mul_scratch(n, n), "toom8h " + w);
        check_square(nxn_toom8_sqr, a, toom8_sqr_scratch(n), "toom8_sqr " + w);
      }
    }
  }
  // Toom-8h pieces above 350 limbs recurse into Toom-6h, whose pieces recurse
  // into Toom-44 above 300.
  Limbs a = random_limbs(rng, 2900), b = random_limbs(rng, 2900);
  check_product(nxn_toom8h_mul, a, b, toom8h_mul_scratch(2900, 2900), "toom8h 2900");
}

// ---------------------------------------------------------------------------
// The scratch the entry points hand out covers every size they use each
// algorithm for, under the thresholds of every processor class.

struct Thresholds {
  nx_size_t t22, t33, s2, s3;
};
const Thresholds kClasses[] = {{20, 130, 30, 200}, {12, 81, 18, 113}, {24, 65, 28, 102}, {18, 59, 28, 98},
                               {12, 74, 22, 73},   {20, 65, 28, 93},  {20, 74, 32, 117}, {26, 73, 34, 117},
                               {26, 73, 32, 117},  {19, 66, 24, 97},  {23, 65, 30, 113}, {28, 81, 34, 114},
                               {27, 81, 30, 117},  {24, 66, 30, 101}, {20, 57, 24, 85},  {25, 32, 20, 97},
                               {16, 107, 32, 114}, {27, 38, 52, 73}};

TEST(ToomScratch, EntryPointAreasSuffice) {
  for (const Thresholds& th : kClasses) {
    SmallCutoffs set(th.t22, th.t33, th.s2, th.s3);
    std::string cls = "cutoffs " + std::to_string(th.t22) + "/" + std::to_string(th.t33);
    for (nx_size_t n = th.t22; n < th.t33; ++n) {
      ASSERT_LE(toom22_mul_scratch(n, n), 386) << cls << " n=" << n;
      for (nx_size_t un = n + 1; 4 * un < 5 * n; ++un)
        ASSERT_LE(toom22_mul_scratch(un, n), 9 * n / 2 + 128) << cls << " un=" << un << " vn=" << n;
    }
    for (nx_size_t n = th.s2; n < th.s3; ++n) ASSERT_LE(toom2_sqr_scratch(n), 526) << cls << " n=" << n;
    for (nx_size_t n = th.t33; n < 300; ++n) {
      ASSERT_LE(toom33_mul_scratch(n, n), 3 * n + 64) << cls << " n=" << n;
      for (nx_size_t un = n + 1; 6 * un < 7 * n; ++un)
        ASSERT_LE(toom33_mul_scratch(un, n), 4 * n + 64) << cls << " un=" << un << " vn=" << n;
    }
    for (nx_size_t n = th.s3; n < 400; ++n) ASSERT_LE(toom3_sqr_scratch(n), 3 * n + 64) << cls << " n=" << n;
    for (nx_size_t n = 300; n < 350; ++n) {
      ASSERT_LE(toom44_mul_scratch(n, n), 3 * n + 64) << cls << " n=" << n;
      ASSERT_LE(toom4_sqr_scratch(n), 3 * n + 64) << cls << " n=" << n;
      for (nx_size_t un = n + 1; 3 * un + 12 < 4 * n; ++un)
        ASSERT_LE(toom44_mul_scratch(un, n), 3 * un + 64) << cls << " un=" << un << " vn=" << n;
    }
    for (nx_size_t n = 350; n < 450; ++n) {
      ASSERT_LE(toom6h_mul_scratch(n, n), 2 * n + 414) << cls << " n=" << n;
      for (nx_size_t un = n + 1; 3 * un + 12 < 4 * n; ++un)
        ASSERT_LE(toom6h_mul_scratch(un, n), 12 * ((un + n) / 10) + 426) << cls << " un=" << un;
    }
    for (nx_size_t n = 400; n < 450; ++n) ASSERT_LE(toom6_sqr_scratch(n), 2 * n + 414) << cls << " n=" << n;
    for (nx_size_t n = 450; n < 3000; ++n) {
      if (n < 2000) {
        ASSERT_LE(toom8h_mul_scratch(n, n), 15 * n / 8 + 471) << cls << " n=" << n;
      }
      ASSERT_LE(toom8_sqr_scratch(n), 15 * n / 8 + 471) << cls << " n=" << n;
    }
    // The general product uses Toom-8h below the transform range.
    for (nx_size_t vn = 450; 3 * vn < 2000 || 2 * vn < 4000; vn += 3)
      for (nx_size_t un = vn + 1; 3 * un + 12 < 4 * vn; un += 5) {
        if (un + vn >= 4000 && 3 * vn >= 2000) break;
        ASSERT_LE(toom8h_mul_scratch(un, vn), 15 * ((un + vn) / 14) + 486) << cls << " un=" << un
                                                                            << " vn=" << vn;
      }
  }
}

// ---------------------------------------------------------------------------
// An independent oracle for a few large products.

TEST(ToomPython, SpotCheck) {
  Rng rng(22);
  struct Case {
    MulFn fn;
    size_t an, bn, scratch;
  };
  std::vector<Case> cases = {{nxn_toom22_mul, 60, 55, mul_scratch_rule4(55)},
                             {nxn_toom33_mul, 280, 270, 4 * 270 + 64},
                             {nxn_toom44_mul, 333, 333, 3 * 333 + 64},
                             {nxn_toom6h_mul, 430, 400, scratch_6h_mul(430, 400)},
                             {nxn_toom8h_mul, 1200, 1100, scratch_8h_mul(1200, 1100)}};
  std::string input;
  std::vector<Limbs> got;
  for (auto& c : cases) {
    Limbs a = random_limbs(rng, c.an), b = random_limbs(rng, c.bn);
    Guarded pp(c.an + c.bn), ws(c.scratch);
    c.fn(pp.data(), a.data(), nx_size_t(c.an), b.data(), nx_size_t(c.bn), ws.data());
    input += to_hex(a) + " " + to_hex(b) + "\n";
    got.push_back(pp.body());
  }
  auto out = python(
      "for line in sys.stdin:\n"
      "    a, b = line.split()\n"
      "    print('%x' % (int(a, 16) * int(b, 16)))\n",
      input);
  ASSERT_EQ(out.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(to_hex(got[i]), out[i]) << "case " << i;
}

}  // namespace
}  // namespace orvek::test
