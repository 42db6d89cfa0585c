// The transform product modulo B^pl + 1, the wrap-around products modulo
// B^rn - 1 and the full products built on them, against products that stay
// below the transform range (Toom and schoolbook leaves under a test-side
// Karatsuba split) reduced in the test, and against Python for a few cases.
#include "mul/fft.hpp"
#include "support/support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace orvek::test {
namespace {

// ---------------------------------------------------------------------------
// Reference products: Karatsuba halves whose leaves are nxn_mul_n below
// 2000 limbs (the Toom range), unbalanced operands in balanced pieces.

Limbs ref_mul(const limb* a, size_t an, const limb* b, size_t bn);

Limbs ref_mul_n(const limb* a, const limb* b, size_t n) {
  Limbs r(2 * n);
  if (n < 2000) {
    nxn_mul_n(r.data(), a, b, n);
    return r;
  }
  const size_t lo = n - n / 2, hi = n / 2;
  Limbs sa(lo + 1), sb(lo + 1);
  sa[lo] = nxn_add(sa.data(), a, lo, a + lo, hi);
  sb[lo] = nxn_add(sb.data(), b, lo, b + lo, hi);
  Limbs p0 = ref_mul_n(a, b, lo), p2 = ref_mul_n(a + lo, b + lo, hi);
  Limbs p1 = ref_mul(sa.data(), lo + 1, sb.data(), lo + 1);  // (a0 + a1)(b0 + b1)
  nxn_sub(p1.data(), p1.data(), p1.size(), p0.data(), p0.size());
  nxn_sub(p1.data(), p1.data(), p1.size(), p2.data(), p2.size());
  std::copy(p0.begin(), p0.end(), r.begin());
  std::copy(p2.begin(), p2.end(), r.begin() + 2 * lo);
  size_t m = std::min(p1.size(), 2 * n - lo);
  nxn_add(r.data() + lo, r.data() + lo, 2 * n - lo, p1.data(), m);
  return r;
}

Limbs ref_mul(const limb* a, size_t an, const limb* b, size_t bn) {
  if (an < bn) std::swap(a, b), std::swap(an, bn);
  if (an == bn) return ref_mul_n(a, b, an);
  Limbs r(an + bn, 0);
  for (size_t off = 0; off < an; off += bn) {
    size_t len = std::min(bn, an - off);
    Limbs p = ref_mul(a + off, len, b, bn);
    nxn_add(r.data() + off, r.data() + off, an + bn - off, p.data(), p.size());
  }
  return r;
}
Limbs ref_mul(const Limbs& a, const Limbs& b) { return ref_mul(a.data(), a.size(), b.data(), b.size()); }

// x mod (B^pl + 1) in pl + 1 limbs, canonical: x0 - (x1 mod F), recursively.
Limbs ref_mod_bnp1(const limb* x, size_t xn, size_t pl) {
  Limbs r(pl + 1, 0);
  if (xn <= pl) {
    std::copy(x, x + xn, r.begin());
    return r;
  }
  Limbs y = ref_mod_bnp1(x + pl, xn - pl, pl);  // the high part's residue
  std::copy(x, x + pl, r.begin());
  if (nxn_cmp(r.data(), y.data(), pl + 1) < 0) {  // add F = B^pl + 1 first
    r[pl] = 1;
    nxn_add_1(r.data(), r.data(), pl + 1, 1);
  }
  nxn_sub_n(r.data(), r.data(), y.data(), pl + 1);
  return r;
}

// x mod (B^rn - 1) in rn limbs, with B^rn - 1 itself mapped to 0.
Limbs ref_mod_bnm1(const Limbs& x, size_t rn) {
  Limbs r(rn, 0);
  for (size_t off = 0; off < x.size(); off += rn) {
    size_t len = std::min(rn, x.size() - off);
    limb c = nxn_add(r.data(), r.data(), rn, x.data() + off, len);
    while (c) c = nxn_add_1(r.data(), r.data(), rn, c);
  }
  if (std::all_of(r.begin(), r.end(), [](limb v) { return v == ~limb(0); })) std::fill(r.begin(), r.end(), 0);
  return r;
}

std::string sizes(size_t a, size_t b, size_t c) {
  std::ostringstream s;
  s << a << " " << b << " " << c;
  return s.str();
}

// ---------------------------------------------------------------------------
// Size rules.

TEST(FftSizes, TransformLengthAndNextSizes) {
  // best_k: 4 below the first limit, one more per limit reached, and one
  // more again from four times the last limit.
  const std::tuple<nx_size_t, int, int> k_cases[] = {
      {1, 0, 4},       {463, 0, 4},       {464, 0, 5},       {40959, 0, 9},
      {40960, 0, 10},  {163839, 0, 10},   {163840, 0, 11},   {527, 1, 4},
      {528, 1, 5},     {14335, 1, 8},     {14336, 1, 9},     {40960, 1, 10},
      {163840, 1, 11}, {1 << 24, 1, 11}};
  for (auto [n, sqr, k] : k_cases) EXPECT_EQ(nxn_fft_best_k(n, sqr), k) << n << " sqr " << sqr;

  EXPECT_EQ(nxn_fft_next_size(1, 4), 16);
  EXPECT_EQ(nxn_fft_next_size(16, 4), 16);
  EXPECT_EQ(nxn_fft_next_size(17, 4), 32);
  EXPECT_EQ(nxn_fft_next_size(1000, 0), 1000);

  const std::pair<nx_size_t, nx_size_t> m_cases[] = {
      {1, 1},     {15, 15},   {16, 16},   {17, 18},   {60, 60},     {61, 64},
      {120, 120}, {121, 128}, {798, 800}, {799, 800}, {929, 960},   {4000, 4096},
      {8001, 8192}};
  // 799: half 400 at k = 4 gives 2 * 400; 929: half 465 at k = 5 gives
  // 2 * 480; 8001: half 4001 at k = 8 gives 2 * 4096.
  for (auto [n, m] : m_cases) EXPECT_EQ(nxn_mulmod_bnm1_next_size(n), m) << n;
  EXPECT_EQ(nxn_sqrmod_bnm1_next_size(798), 800);
  EXPECT_EQ(nxn_sqrmod_bnm1_next_size(998), 1000);
  EXPECT_EQ(nxn_sqrmod_bnm1_next_size(999), 1024);  // half 500 at k = 4 -> 512
  // Every next size is a size the product handles: at least n, and even
  // from 16 on.
  for (nx_size_t n = 16; n < 200000; n += n / 7 + 1) {
    nx_size_t m = nxn_mulmod_bnm1_next_size(n);
    EXPECT_GE(m, n);
    EXPECT_EQ(m % 2, 0) << n;
  }
}

// ---------------------------------------------------------------------------
// The transform product modulo B^pl + 1.

// {op, pl} + top B^pl against the reduced reference product.
void check_mul_fft(const Limbs& a, const Limbs& b, size_t pl, int k, bool square,
                   const std::string& what) {
  Limbs op(pl + 2, 0x5A5A);
  limb top = square ? nxn_mul_fft(op.data(), pl, a.data(), a.size(), a.data(), a.size(), k)
                    : nxn_mul_fft(op.data(), pl, a.data(), a.size(), b.data(), b.size(), k);
  op[pl] = top;
  Limbs full = square ? ref_mul(a, a) : ref_mul(a, b);
  Limbs want = ref_mod_bnp1(full.data(), full.size(), pl);
  EXPECT_EQ(op[pl + 1], 0x5A5Au) << what << ": wrote past pl limbs";
  op.resize(pl + 1);
  EXPECT_TRUE(op == want) << what;
}

TEST(MulFft, AgainstReducedProducts) {
  Rng rng(11);
  // (pl, k, an, bn): one level (nprime < 400), nested transforms (pl 4096
  // at k = 4 has nprime 544), operands shorter than pl, longer than pl
  // (reduced before the split), and of several pl.
  const std::tuple<size_t, int, size_t, size_t> cases[] = {
      {64, 4, 64, 64},       {96, 5, 96, 50},       {400, 4, 400, 400},   {464, 4, 300, 7},
      {1024, 6, 1500, 1024}, {2048, 7, 5000, 3000}, {4096, 4, 4096, 4096}, {4096, 8, 4096, 4096},
      {3072, 4, 1, 3072},    {8192, 6, 8192, 8192}};
  for (auto [pl, k, an, bn] : cases)
    for (Shape sh : {Shape::Random, Shape::Ones, Shape::Runs}) {
      Limbs a = random_limbs(rng, an, sh), b = random_limbs(rng, bn, sh);
      check_mul_fft(a, b, pl, k, false, "mul " + sizes(pl, an, bn));
      check_mul_fft(a, a, pl, k, true, "sqr " + sizes(pl, an, an));
    }
}

TEST(MulFft, EdgeResidues) {
  Rng rng(12);
  for (auto [pl, k] : {std::pair<size_t, int>{256, 4}, {4096, 4}}) {
    Limbs half(pl, 0);
    half[pl / 2] = 1;  // B^(pl/2): its square is B^pl = -1, the top-limb residue
    Limbs got(pl);
    EXPECT_EQ(nxn_mul_fft(got.data(), pl, half.data(), pl, half.data(), pl, k), 1u) << pl;
    EXPECT_TRUE(nxn_zero_p(got.data(), pl)) << pl;
    Limbs half2 = half;  // the same as a product of two operands
    EXPECT_EQ(nxn_mul_fft(got.data(), pl, half.data(), pl, half2.data(), pl, k), 1u) << pl;

    Limbs minus1(pl + 1, 0);  // B^pl, one limb longer than pl
    minus1[pl] = 1;
    Limbs x = random_limbs(rng, pl);
    check_mul_fft(minus1, x, pl, k, false, "B^pl times x");
    check_mul_fft(minus1, minus1, pl, k, true, "B^pl squared");

    Limbs f = minus1;  // B^pl + 1 = 0
    f[0] = 1;
    EXPECT_EQ(nxn_mul_fft(got.data(), pl, f.data(), pl + 1, x.data(), pl, k), 0u);
    EXPECT_TRUE(nxn_zero_p(got.data(), pl));
    Limbs ones(3 * pl, ~limb(0));  // chunks that cancel but for the sign
    check_mul_fft(ones, x, pl, k, false, "all-ones 3 pl");
    check_mul_fft(ones, ones, pl, k, true, "all-ones 3 pl squared");
  }
}

TEST(MulFft, ConsistencyChecks) {
  Limbs a(642, 1), r(643);
  auto res = run_in_child([&] { nxn_mul_fft(r.data(), 100, a.data(), 100, a.data(), 100, 4); });
  EXPECT_EQ(res.signal, SIGABRT);
  EXPECT_EQ(res.err, "mul_fft:872: ONX assertion failed: __orvek_onxn_fft_next_size (pl, k) == pl\n");
  // Two pieces: the ring has more limbs than pl.
  res = run_in_child([&] { nxn_mul_fft(r.data(), 642, a.data(), 642, a.data(), 642, 1); });
  EXPECT_EQ(res.signal, SIGABRT);
  EXPECT_NE(res.err.find("ONX assertion failed: nprime < pl\n"), std::string::npos) << res.err;
  EXPECT_EQ(res.err.rfind("mul_fft:", 0), 0u) << res.err;
}

// ---------------------------------------------------------------------------
// Wrap-around products modulo B^rn - 1.

// Runs nxn_mulmod_bnm1 (or the square) with exactly the documented scratch
// on a result area filled with a sentinel, and checks the residue over all
// rn limbs (zero above a product shorter than rn) and that nothing past rn
// limbs is written.
void check_mulmod(const Limbs& a, const Limbs& b, size_t rn, bool square, const std::string& what) {
  const size_t an = a.size(), bn = square ? an : b.size();
  const size_t keep = std::min(rn, an + bn);
  Limbs rp(rn + 1, 0x77);
  const size_t itch = square ? sqrmod_bnm1_itch(rn, an) : mulmod_bnm1_itch(rn, an, bn);
  Limbs tp(itch + 1, 0x99);  // one guard limb; exact under ASan anyway
  if (square)
    nxn_sqrmod_bnm1(rp.data(), rn, a.data(), an, tp.data());
  else
    nxn_mulmod_bnm1(rp.data(), rn, a.data(), an, b.data(), bn, tp.data());
  ASSERT_EQ(tp[itch], 0x99u) << what << ": scratch overrun";
  ASSERT_EQ(rp[rn], 0x77u) << what << ": limb rn written";
  for (size_t i = keep; i < rn; ++i) ASSERT_EQ(rp[i], 0u) << what << ": stale limb " << i << " above the product";
  rp.resize(rn);
  Limbs want = ref_mod_bnm1(square ? ref_mul(a, a) : ref_mul(a, b), rn);
  if (an + bn < rn)
    EXPECT_TRUE(rp == want) << what << ": the unwrapped product itself";
  else
    EXPECT_TRUE(ref_mod_bnm1(rp, rn) == want) << what;
}

TEST(MulmodBnm1, AgainstReducedProducts) {
  Rng rng(21);
  // (rn, an, bn): odd and small sizes (one folded product), no wrap at all,
  // operands shorter and longer than rn/2, the transform half from 800 on
  // (also with halves of few factors of two: 1284 = 4 * 321), and sizes
  // from the next-size rule with several recursion levels.
  const std::tuple<size_t, size_t, size_t> cases[] = {
      {1, 1, 1},        {15, 15, 15},      {15, 9, 3},        {15, 6, 5},       {33, 20, 20},
      {16, 16, 16},     {16, 5, 3},        {16, 12, 3},       {40, 25, 10},     {64, 64, 64},
      {64, 30, 30},     {64, 33, 31},      {792, 792, 792},   {792, 500, 300},  {800, 800, 800},
      {800, 800, 1},    {800, 600, 150},   {800, 399, 399},   {1284, 1284, 1284}, {1284, 700, 600},
      {1600, 1600, 1600}, {1600, 1000, 200}, {4096, 4096, 4096}, {4096, 2100, 2000}, {4096, 3000, 900},
      {8064, 8064, 5000}};
  for (auto [rn, an, bn] : cases)
    for (Shape sh : {Shape::Random, Shape::Ones, Shape::Mixed}) {
      Limbs a = random_limbs(rng, an, sh), b = random_limbs(rng, bn, sh);
      check_mulmod(a, b, rn, false, "mul " + sizes(rn, an, bn));
      check_mulmod(a, a, rn, true, "sqr " + sizes(rn, an, an));
    }
}

TEST(MulmodBnm1, ZeroResidues) {
  Rng rng(22);
  for (size_t rn : {size_t(15), size_t(64), size_t(1600), size_t(4096)}) {
    const size_t n = rn / 2;
    Limbs ones(rn, ~limb(0));  // B^rn - 1 = 0
    Limbs x = random_limbs(rng, rn);
    check_mulmod(ones, x, rn, false, "B^rn - 1 times x");
    check_mulmod(ones, ones, rn, true, "(B^rn - 1)^2");
    // Halves that fold to B^n - 1 (zero modulo B^n - 1 but not modulo B^n + 1).
    Limbs fold(rn, 0);
    std::fill(fold.begin(), fold.begin() + n, ~limb(0));
    fold[0] -= 5;
    fold[n] = 5;
    check_mulmod(fold, x, rn, false, "folds to B^n - 1");
    check_mulmod(fold, fold, rn, true, "folds to B^n - 1, squared");
    // A = B^n + 1: zero modulo B^n + 1.
    Limbs plus(rn, 0);
    plus[0] = 1;
    plus[n] = 1;
    check_mulmod(plus, x, rn, false, "B^n + 1 times x");
    Limbs zero(rn, 0);
    check_mulmod(x, zero, rn, false, "times zero");
  }
}

TEST(MulmodBnm1, SchoolbookForm) {
  Rng rng(23);
  for (size_t rn : {1, 7, 16, 31}) {
    Limbs a = random_limbs(rng, rn, Shape::Mixed), b = random_limbs(rng, rn, Shape::Mixed);
    Limbs rp(rn), tp(2 * rn);
    nxn_bc_mulmod_bnm1(rp.data(), a.data(), b.data(), rn, tp.data());
    EXPECT_TRUE(ref_mod_bnm1(rp, rn) == ref_mod_bnm1(ref_mul(a, b), rn)) << rn;
    nxn_bc_mulmod_bnm1(tp.data(), a.data(), b.data(), rn, tp.data());  // rp = tp
    tp.resize(rn);
    EXPECT_TRUE(tp == rp) << rn;
  }
}

// ---------------------------------------------------------------------------
// Full products through the wrap-around product, directly and from the
// entry points at the sizes where they choose it.

void check_full(const Limbs& a, const Limbs& b, const std::string& what) {
  Limbs got(a.size() + b.size() + 1, 0x33);
  nxn_nussbaumer_mul(got.data(), a.data(), a.size(), b.data(), b.size());
  EXPECT_EQ(got.back(), 0x33u) << what;
  got.pop_back();
  EXPECT_TRUE(got == ref_mul(a, b)) << what;
}

TEST(Nussbaumer, FullProductsAndSquares) {
  Rng rng(31);
  const std::pair<size_t, size_t> cases[] = {{2000, 2000}, {2001, 2001}, {3000, 3000},
                                             {2001, 667},  {4000, 700},  {6000, 5999},
                                             {9000, 1000}, {16384, 16384}};
  for (auto [an, bn] : cases)
    for (Shape sh : {Shape::Random, Shape::Ones}) {
      Limbs a = random_limbs(rng, an, sh), b = random_limbs(rng, bn, sh);
      check_full(a, b, "mul " + sizes(an, bn, 0));
      check_full(a, a, "sqr " + sizes(an, an, 0));  // same pointer and size: a square
    }
}

TEST(Nussbaumer, LargeProducts) {
  MemoryCheck mem;  // the transform's scratch comes from the heap here
  Rng rng(32);
  Limbs a = random_limbs(rng, 100000), b = random_limbs(rng, 60000);
  check_full(a, b, "100000 x 60000");
  Limbs c = random_limbs(rng, 70000, Shape::Runs), sq(140000);
  nxn_nussbaumer_mul(sq.data(), c.data(), 70000, c.data(), 70000);
  EXPECT_TRUE(sq == ref_mul(c, c)) << "70000 squared";
  EXPECT_GT(mem.allocations(), 0u);
}

TEST(Nussbaumer, EntryPointsAtTheirBoundaries) {
  Rng rng(33);
  // nxn_mul_n from 2000, nxn_sqr from 3000, nxn_mullo_n / nxn_sqrlo from
  // 4000, nxn_mul from un + vn = 4000 with 3 vn >= 2000 (pieces of 3 vn
  // from un >= 8 vn).
  for (size_t n : {1999, 2000, 2999, 3000}) {
    Limbs a = random_limbs(rng, n), b = random_limbs(rng, n), r(2 * n);
    nxn_mul_n(r.data(), a.data(), b.data(), n);
    EXPECT_TRUE(r == ref_mul(a, b)) << "mul_n " << n;
    nxn_sqr(r.data(), a.data(), n);
    EXPECT_TRUE(r == ref_mul(a, a)) << "sqr " << n;
  }
  for (size_t n : {3999, 4000}) {
    Limbs a = random_limbs(rng, n), b = random_limbs(rng, n), r(n);
    Limbs full = ref_mul(a, b);
    nxn_mullo_n(r.data(), a.data(), b.data(), n);
    EXPECT_TRUE(std::equal(r.begin(), r.end(), full.begin())) << "mullo " << n;
    Limbs sq = ref_mul(a, a);
    nxn_sqrlo(r.data(), a.data(), n);
    EXPECT_TRUE(std::equal(r.begin(), r.end(), sq.begin())) << "sqrlo " << n;
  }
  const std::pair<size_t, size_t> mul_cases[] = {{3333, 667}, {3334, 666}, {3000, 1000},
                                                 {5336, 667}, {5337, 667}, {12000, 700}};
  for (auto [un, vn] : mul_cases) {
    Limbs a = random_limbs(rng, un, Shape::Mixed), b = random_limbs(rng, vn, Shape::Mixed);
    Limbs r(un + vn);
    limb top = nxn_mul(r.data(), a.data(), un, b.data(), vn);
    EXPECT_TRUE(r == ref_mul(a, b)) << "mul " << un << " x " << vn;
    EXPECT_EQ(top, r.back());
  }
}

// ---------------------------------------------------------------------------
// Python as an independent oracle.

TEST(FftPython, SpotCheck) {
  Rng rng(41);
  struct Case {
    char kind;  // 'f' mod B^pl + 1, 'm' mod B^rn - 1, 'p' full product
    size_t size, an, bn;
  };
  const Case cases[] = {{'f', 4096, 4096, 4096}, {'f', 2048, 5000, 3000}, {'m', 1600, 1600, 1000},
                        {'m', 4096, 4096, 4096}, {'p', 0, 5000, 3000},    {'p', 0, 2500, 2500}};
  std::string input;
  std::vector<std::string> got;
  for (const Case& c : cases) {
    Limbs a = random_limbs(rng, c.an), b = random_limbs(rng, c.bn);
    Limbs r;
    if (c.kind == 'f') {
      r.assign(c.size + 1, 0);
      r[c.size] = nxn_mul_fft(r.data(), c.size, a.data(), c.an, b.data(), c.bn, 7);
    } else if (c.kind == 'm') {
      r.assign(c.size, 0);
      Limbs tp(mulmod_bnm1_itch(c.size, c.an, c.bn));
      nxn_mulmod_bnm1(r.data(), c.size, a.data(), c.an, b.data(), c.bn, tp.data());
      r = ref_mod_bnm1(r, c.size);  // B^rn - 1 stands for zero too
    } else {
      r.assign(c.an + c.bn, 0);
      nxn_nussbaumer_mul(r.data(), a.data(), c.an, b.data(), c.bn);
    }
    input += std::string(1, c.kind) + " " + std::to_string(c.size) + " " + to_hex(a) + " " + to_hex(b) + "\n";
    got.push_back(to_hex(r));
  }
  auto lines = python(R"(
for line in sys.stdin:
    kind, size, a, b = line.split()
    a, b, size = int(a, 16), int(b, 16), int(size)
    p = a * b
    if kind == 'f':
        p %= (1 << (64 * size)) + 1
    elif kind == 'm':
        p %= (1 << (64 * size)) - 1
    print(format(p, 'x'))
)",
                      input);
  ASSERT_EQ(lines.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(lines[i], got[i]) << "case " << i;
}

}  // namespace
}  // namespace orvek::test
