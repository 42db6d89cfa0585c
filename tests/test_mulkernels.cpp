// Limb-by-vector multiply kernels and the dispatched schoolbook and
// Montgomery kernels built on them: every implementation of each slot (the
// public forwarder, the portable body, the per-class names and the generic
// compositions) against Python's int.
#include "kernel_support.hpp"
#include "kernels/portable/mul1.hpp"

using namespace orvek::test;
namespace portable = orvek::portable;
namespace kernels = orvek::kernels;

namespace {

constexpr limb ones = ~limb(0);

using Failures = FailureLog<12>;

// A limb of one of the shapes that stress the carry logic.
limb edge_limb(Rng& rng) {
  // Four of the five equally weighted draws sit at a boundary: B - 1, the lone top bit, 1 to 3, or
  // B - 3 to B - 1. The fifth is an unshaped random limb.
  switch (rng.below(5)) {
    case 0: return ones;
    case 1: return limb(1) << 63;
    case 2: return 1 + rng.below(3);
    case 3: return ones - rng.below(3);
    default: return rng.next();
  }
}

TEST(MulKernels, EdgeCases) {
  // (B^2 - 1)(B - 1) = (B - 2) B^2 + (B - 1) B + 1, so the returned limb is ones - 1 and the
  // stored limbs, low first, are 1 and ones.
  Limbs r(2), u = {ones, ones};
  EXPECT_EQ(nxn_mul_1(r.data(), u.data(), 2, ones), ones - 1);
  EXPECT_EQ(r, (Limbs{1, ones}));
  Limbs rp = {ones}, up = {ones};
  // ones + ones * ones = (B - 1) B: the low limb cancels to 0 and the whole value moves into the
  // returned limb.
  EXPECT_EQ(nxn_addmul_1(rp.data(), up.data(), 1, ones), ones);
  EXPECT_EQ(rp[0], 0u);
  rp = {0};
  up = {1};
  // 0 - 1 * 1 wraps to B - 1 in the limb, and the borrow comes back as 1.
  EXPECT_EQ(nxn_submul_1(rp.data(), up.data(), 1, 1), 1u);
  EXPECT_EQ(rp[0], ones);
  // addmul_2 with n = 1 reads rp[0] only and writes rp[0], rp[1].
  Guarded g(2);
  g[0] = 5;
  const Limbs v = {ones, 2};
  up = {3};
  EXPECT_EQ(nxn_addmul_2(g.p(), up.data(), 1, v.data()), 0u);  // 5 + 3 (B - 1 + 2 B) = 2 + 9 B
  EXPECT_EQ(g.value(), (Limbs{2, 9}));
  EXPECT_TRUE(g.guards_intact());
  const Limbs a = {ones};
  // The largest multiplier with a clear top bit. Two of them sum to B - 2, and (B - 2)(B - 1) = (B
  // - 3) B + 2 gives the high limb ones - 2 and the low limb 2.
  const limb m = (limb(1) << 63) - 1;
  EXPECT_EQ(nxn_addaddmul_1msb0(r.data(), a.data(), a.data(), 1, m, m), ones - 2);
  EXPECT_EQ(r[0], 2u);
}

// mul_1, addmul_1 and submul_1, their carry-in forms, mul_1 in place.
TEST(MulKernels, OneLimbMultipliersAgainstPython) {
  Rng rng(1111);
  struct Case {
    Limbs u, r;
    limb v, c;
  };
  std::vector<Case> cases;
  // Lengths 1 to 9 cover every remainder modulo 2, 4 and 8, so a kernel that handles limbs in such
  // groups meets each possible tail.
  for (size_t n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 33, 100})
    for (int k = 0; k < 5; ++k)
      cases.push_back({random_limbs(rng, n, Shape::Mixed), random_limbs(rng, n, Shape::Mixed),
                       edge_limb(rng), edge_limb(rng)});
  std::string input;
  for (const Case& c : cases)
    input += std::to_string(c.u.size()) + " " + to_hex(c.u) + " " + to_hex(c.r) + " " + hex(c.v) + " " +
             hex(c.c) + "\n";
  // Each row holds six pairs, the low n limbs and then the limb the kernel returns. Python's shift
  // rounds down, so a negative difference has a negative high part, and its negation is the
  // borrow: with n = 1, r = 0 and u = v = 1, x = -1 prints as B - 1 and 1.
  auto rows = python_rows(R"(
for line in sys.stdin:
    n, u, r, v, c = line.split(); n = int(n); u, r, v, c = (int(x, 16) for x in (u, r, v, c))
    N = 64 * n; M = 1 << N
    out = []
    for x, neg in ((u * v, 0), (u * v + c, 0), (r + u * v, 0), (r + u * v + c, 0), (r - u * v, 1), (r - u * v - c, 1)):
        out += ['%x' % (x % M), '%x' % (-(x >> N) if neg else x >> N)]
    print(' '.join(out))
)",
                          input);
  // The loops below index rows by case number, so a short reply from Python has to end the test
  // here.
  ASSERT_EQ(rows.size(), cases.size());
  using Fn = kernels::mul_1_fn;
  using FnC = kernels::mul_1c_fn;
  struct Op {
    std::vector<Named<Fn>> plain;
    std::vector<Named<FnC>> carry;
    // True when rp is an input as well as the output, so that it must be loaded with the case's r
    // before the call.
    bool accumulate;
  };
  // The order must follow the tuple in the Python script: entry o reads columns 4o to 4o + 3, the
  // plain pair first and then the carry-in pair. For addmul_1, o = 1, these are columns 4 to 7.
  const Op ops[] = {
      {implementations("nxn_mul_1", &nxn_mul_1, &portable::mul_1, kernels::mul_1_impls),
       implementations(kernels::mul_1c_impls), false},
      {implementations("nxn_addmul_1", &nxn_addmul_1, &portable::addmul_1, kernels::addmul_1_impls),
       implementations(kernels::addmul_1c_impls), true},
      {implementations("nxn_submul_1", &nxn_submul_1, &portable::submul_1, kernels::submul_1_impls),
       implementations(kernels::submul_1c_impls), true},
  };
  Failures f;
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const nx_size_t n = nx_size_t(c.u.size());
    const std::string ctx = " case " + std::to_string(k) + " n=" + std::to_string(n);
    for (int o = 0; o < 3; ++o) {
      const Limbs want = from_hex(rows[k][4 * o], n), want_c = from_hex(rows[k][4 * o + 2], n);
      const limb h = from_hex(rows[k][4 * o + 1], 1)[0], h_c = from_hex(rows[k][4 * o + 3], 1)[0];
      for (const auto& i : ops[o].plain) {
        Guarded r(n);
        if (ops[o].accumulate) r.set(c.r);
        f.check(i.fn(r.p(), c.u.data(), n, c.v) == h && r.value() == want && r.guards_intact(), i.name + ctx);
        if (!ops[o].accumulate) {
          // The in-place run works on a copy because c.u is still needed by the implementations
          // that follow.
          Limbs w = c.u;
          f.check(i.fn(w.data(), w.data(), n, c.v) == h && w == want, i.name + " in place" + ctx);
        }
      }
      for (const auto& i : ops[o].carry) {
        Guarded r(n);
        if (ops[o].accumulate) r.set(c.r);
        // A full carry-in limb still leaves a one-limb result: (B^n - 1) + (B^n - 1)(B - 1) + (B -
        // 1) = B^(n+1) - 1. The borrow of the subtracting form is likewise at most B - 1.
        f.check(i.fn(r.p(), c.u.data(), n, c.v, c.c) == h_c && r.value() == want_c && r.guards_intact(),
                i.name + ctx);
      }
    }
  }
}

// addmul_2 (every implementation, the composition included), mul_2 and
// addaddmul_1msb0.
TEST(MulKernels, TwoLimbMultipliersAgainstPython) {
  Rng rng(2222);
  struct Case {
    Limbs u, w, r;
    // a and b are drawn shifted right by one, so both are below B/2. That keeps u a + w b below
    // B^(n+1), and the part above n limbs fits the single returned limb.
    limb v0, v1, a, b;
  };
  std::vector<Case> cases;
  for (size_t n : {1, 2, 3, 4, 5, 7, 8, 15, 16, 33, 64})
    for (int k = 0; k < 5; ++k)
      cases.push_back({random_limbs(rng, n, Shape::Mixed), random_limbs(rng, n, Shape::Mixed),
                       random_limbs(rng, n, Shape::Mixed), edge_limb(rng), edge_limb(rng),
                       edge_limb(rng) >> 1, edge_limb(rng) >> 1});
  std::string input;
  for (const Case& c : cases)
    input += std::to_string(c.u.size()) + " " + to_hex(c.u) + " " + to_hex(c.w) + " " + to_hex(c.r) + " " +
             hex(c.v0) + " " + hex(c.v1) + " " + hex(c.a) + " " + hex(c.b) + "\n";
  // The first two results are split after n + 1 limbs, because the two-limb multipliers store that
  // many and return the next one. The last, u a + w b, is split after n limbs.
  auto rows = python_rows(R"(
for line in sys.stdin:
    f = line.split(); n = int(f[0]); u, w, r, v0, v1, a, b = (int(x, 16) for x in f[1:])
    N = 64 * (n + 1); V = v0 + (v1 << 64)
    x, y, z = r % (1 << (64 * n)) + u * V, u * V, u * a + w * b
    print('%x %x %x %x %x %x' % (x % (1 << N), x >> N, y % (1 << N), y >> N, z % (1 << (64 * n)), z >> (64 * n)))
)",
                          input);
  ASSERT_EQ(rows.size(), cases.size());
  auto addmul_2 = implementations("nxn_addmul_2", &nxn_addmul_2, &portable::addmul_2, kernels::addmul_2_impls);
  Failures f;
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const nx_size_t n = nx_size_t(c.u.size());
    const Limbs v = {c.v0, c.v1};
    const std::string ctx = " case " + std::to_string(k) + " n=" + std::to_string(n);
    const Limbs sum = from_hex(rows[k][0], n + 1), prod = from_hex(rows[k][2], n + 1),
                mix = from_hex(rows[k][4], n);
    const limb sum_h = from_hex(rows[k][1], 1)[0], prod_h = from_hex(rows[k][3], 1)[0],
               mix_h = from_hex(rows[k][5], 1)[0];
    for (const auto& i : addmul_2) {
      Guarded r(n + 1);
      r.set(c.r);
      // r.set filled only the low n limbs. The expected sum leaves this limb out, so a kernel that
      // added its old content would be off by 0x5EED B^n.
      r[n] = 0x5EED;  // written, never read
      f.check(i.fn(r.p(), c.u.data(), n, v.data()) == sum_h && r.value() == sum && r.guards_intact(),
              i.name + ctx);
    }
    Guarded r(n + 1);
    f.check(nxn_mul_2(r.p(), c.u.data(), n, v.data()) == prod_h && r.value() == prod && r.guards_intact(),
            "nxn_mul_2" + ctx);
    Guarded m(n);
    f.check(nxn_addaddmul_1msb0(m.p(), c.u.data(), c.w.data(), n, c.a, c.b) == mix_h && m.value() == mix &&
                m.guards_intact(),
            "nxn_addaddmul_1msb0" + ctx);
    // One copy for each overlap, since each call overwrites its own operand: the first replaces u
    // and reads w from the case, the second does the reverse.
    Limbs ua = c.u, wb = c.w;
    f.check(nxn_addaddmul_1msb0(ua.data(), ua.data(), c.w.data(), n, c.a, c.b) == mix_h && ua == mix,
            "nxn_addaddmul_1msb0 rp=ap" + ctx);
    f.check(nxn_addaddmul_1msb0(wb.data(), c.u.data(), wb.data(), n, c.a, c.b) == mix_h && wb == mix,
            "nxn_addaddmul_1msb0 rp=bp" + ctx);
  }
}

// The schoolbook product, square and low half, every implementation.
TEST(SchoolbookKernels, EveryImplementationAgainstPython) {
  Rng rng(3333);
  struct Case {
    Limbs u, v;
  };
  std::vector<Case> cases;
  for (size_t un = 1; un <= 28; ++un)
    for (size_t vn : {size_t(1), size_t(2), size_t(3), un / 2 + 1, un}) {
      // The kernels are called with the longer operand first. Small un makes some list entries too
      // long or equal: un = 1 keeps vn = 1 three times, and un = 4 tries 3 twice, which only
      // repeats work.
      if (vn > un) continue;
      Shape s = (un + vn) % 4 == 0 ? Shape::Ones : Shape::Mixed;
      cases.push_back({random_limbs(rng, un, s), random_limbs(rng, vn, s)});
    }
  // With vn neither 1 nor un, this larger case reaches only the product kernels, not the square or
  // low-half checks below.
  cases.push_back({random_limbs(rng, 47, Shape::TopBit), random_limbs(rng, 31, Shape::Random)});
  std::string input;
  for (const Case& c : cases) input += std::to_string(c.u.size()) + " " + to_hex(c.u) + " " + to_hex(c.v) + "\n";
  auto rows = python_rows(R"(
for line in sys.stdin:
    n, u, v = line.split(); n = int(n); u = int(u, 16); v = int(v, 16)
    print('%x %x %x' % (u * v, u * u, u * v % (1 << (64 * n))))
)",
                          input);
  ASSERT_EQ(rows.size(), cases.size());
  auto mul = implementations("nxn_mul_basecase", &nxn_mul_basecase, &portable::mul_basecase,
                             kernels::mul_basecase_impls);
  auto sqr = implementations("nxn_sqr_basecase", &nxn_sqr_basecase, &portable::sqr_basecase,
                             kernels::sqr_basecase_impls);
  auto mullo = implementations("nxn_mullo_basecase", &nxn_mullo_basecase, &portable::mullo_basecase,
                               kernels::mullo_basecase_impls);
  Failures f;
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const nx_size_t un = nx_size_t(c.u.size()), vn = nx_size_t(c.v.size());
    const std::string ctx = " un=" + std::to_string(un) + " vn=" + std::to_string(vn);
    const Limbs prod = from_hex(rows[k][0], un + vn), square = from_hex(rows[k][1], 2 * un);
    for (const auto& i : mul) {
      Guarded r(un + vn);
      i.fn(r.p(), c.u.data(), un, c.v.data(), vn);
      f.check(r.value() == prod && r.guards_intact(), i.name + ctx);
    }
    // The low-half kernel takes one length for both operands, so only the balanced cases apply.
    // The third column is the product modulo B^un.
    if (vn == un) {
      const Limbs low = from_hex(rows[k][2], un);
      for (const auto& i : mullo) {
        Guarded r(un);
        i.fn(r.p(), c.u.data(), c.v.data(), un);
        f.check(r.value() == low && r.guards_intact(), i.name + ctx);
      }
    }
    // The square depends on u alone, and vn = 1 occurs for every un from 1 to 28, so this
    // condition covers each length without repeating it for the other vn.
    if (vn == 1)
      for (const auto& i : sqr) {
        Guarded r(2 * un);
        i.fn(r.p(), c.u.data(), un);
        f.check(r.value() == square && r.guards_intact(), i.name + ctx);
      }
  }
}

// Montgomery reduction by one and two limbs at a time: rp + c B^n must be
// exactly (U + Q M) / B^n for the Q < B^n that makes U + Q M divisible.
TEST(MontgomeryKernels, EveryImplementationAgainstPython) {
  Rng rng(4444);
  struct Case {
    Limbs u, m;
  };
  std::vector<Case> cases;
  for (size_t n : {1, 2, 3, 4, 5, 6, 7, 8, 11, 16, 17, 30})
    for (int k = 0; k < 4; ++k) {
      Limbs m = random_normalized(rng, n, k == 3 ? Shape::Ones : Shape::Mixed);
      // Montgomery reduction needs an odd M: otherwise M has no inverse modulo B^n, and both the
      // constants below and Python's pow(m, -1, R) would fail.
      m[0] |= 1;
      if (k == 1) m[n - 1] |= limb(1) << 63;
      // U < B^(2n) and Q < B^n give (U + Q M) / B^n < B^n + M < 2 B^n, so the expected carry is 0
      // or 1. Large U and M are what bring the carry out.
      cases.push_back({random_limbs(rng, 2 * n, k == 2 ? Shape::Ones : Shape::Mixed), m});
    }
  std::string input;
  for (const Case& c : cases) input += std::to_string(c.m.size()) + " " + to_hex(c.u) + " " + to_hex(c.m) + "\n";
  // The quotient is left unreduced modulo m, since the kernels return this exact value. In
  // miniature, with R = 10, u = 7 and m = 3: the inverse of 3 is 7, q = -49 mod 10 = 1, and x = (7
  // + 3) / 10 = 1.
  auto rows = python_rows(R"(
for line in sys.stdin:
    n, u, m = line.split(); n = int(n); u = int(u, 16); m = int(m, 16); R = 1 << (64 * n)
    q = -u * pow(m, -1, R) % R
    x = (u + q * m) // R
    print('%x %x' % (x % R, x // R))
)",
                          input);
  ASSERT_EQ(rows.size(), cases.size());
  auto redc_1 = implementations("nxn_redc_1", &nxn_redc_1, &portable::redc_1, kernels::redc_1_impls);
  auto redc_2 = implementations("nxn_redc_2", &nxn_redc_2, &portable::redc_2, kernels::redc_2_impls);
  Failures f;
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const nx_size_t n = nx_size_t(c.m.size());
    const Limbs want = from_hex(rows[k][0], n);
    const limb want_c = from_hex(rows[k][1], 1)[0];
    const std::string ctx = " n=" + std::to_string(n) + " case " + std::to_string(k);
    // minv M = -1 modulo B. For m[0] = 3 the inverse is 0xAAAAAAAAAAAAAAAB and minv is
    // 0x5555555555555555, whose product with 3 is B - 1.
    const limb minv = 0 - orvek::binvert_limb(c.m[0]);
    // The test on n keeps a one-limb modulus from being read past its end; its second limb counts
    // as 0.
    unsigned __int128 m2 = c.m[0] | (n > 1 ? (unsigned __int128)c.m[1] << 64 : 0), x = orvek::binvert_limb(c.m[0]);
    // One Newton step doubles the correct bits. If m2 x = 1 + e with e a multiple of B, the new
    // product is (1 + e)(1 - e) = 1 - e^2, and e^2 vanishes modulo B^2.
    x = 0 - x * (2 - m2 * x);  // -1/M mod B^2 (the top half is unused when n = 1)
    const Limbs mip = {limb(x), limb(x >> 64)};
    for (const auto& i : redc_1) {
      Guarded r(n);
      Limbs u = c.u;
      f.check(i.fn(r.p(), u.data(), c.m.data(), n, minv) == want_c && r.value() == want && r.guards_intact(),
              i.name + ctx);
      // U is restored before the second call because nothing here establishes what the first one
      // left in it.
      u = c.u;
      // With rp = up the result lands in the low n limbs of U. The upper half is not compared, so
      // its final content is no part of what is tested.
      f.check(i.fn(u.data(), u.data(), c.m.data(), n, minv) == want_c && Limbs(u.begin(), u.begin() + n) == want,
              i.name + " rp=up" + ctx);
    }
    // Q is unique modulo B^n, so two-limb steps must give the same result and carry as one-limb
    // steps. Odd n, 1 included, is run too, where the limbs do not pair up evenly.
    for (const auto& i : redc_2) {
      Guarded r(n);
      Limbs u = c.u;
      f.check(i.fn(r.p(), u.data(), c.m.data(), n, mip.data()) == want_c && r.value() == want && r.guards_intact(),
              i.name + ctx);
      u = c.u;
      f.check(i.fn(u.data(), u.data(), c.m.data(), n, mip.data()) == want_c && Limbs(u.begin(), u.begin() + n) == want,
              i.name + " rp=up" + ctx);
    }
  }
}

}  // namespace
