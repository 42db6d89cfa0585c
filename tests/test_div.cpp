// The general division entry points: nxn_tdiv_qr, nxn_div_q, nxn_divrem and
// nxn_divisible_p.
//
// Python's divmod is the oracle, over sizes that straddle every selection
// boundary (divisors of 1, 2, 3 limbs, the schoolbook / divide-and-conquer
// boundary 2 * toom22_mul_cutoff read from the running table, the short-
// quotient split at nn = 2 dn, the truncation margin of nxn_div_q, and the
// block-division rules at 200 / 4000 limbs) and over shapes that reach the
// quotient-correction paths (quotient limbs forced to B - 1, remainders of
// D - 1, all-ones divisors, large normalising shifts).
#include "div_support.hpp"

#include <csignal>
#include <cstdio>

using namespace orvek::test;
using namespace orvek::test::div;

namespace {

// Quotient lengths (nn - dn) worth trying against a dn-limb divisor: the
// edges of the short-quotient path and of the block loop.
std::vector<size_t> quotient_sizes(size_t dn) {
  std::vector<size_t> out = {0, 1, 2, 3};
  for (size_t k : Sizes{dn / 2, dn - 1, dn, dn + 1, 2 * dn + 3, 4 * dn + 1})
    if (k > 3) out.push_back(k);
  return out;
}

// Runs nxn_tdiv_qr with separate outputs and again with the remainder in
// place, checks both agree and leave the inputs alone, and queues the result.
void check_tdiv(Oracle& o, const Problem& p, const std::string& what) {
  size_t nn = p.n.size(), dn = p.d.size();
  Limbs n = p.n, d = p.d;
  Guarded q(nn - dn + 1), r(dn);
  nxn_tdiv_qr(q.p(), r.p(), 0, n.data(), nn, d.data(), dn);
  ASSERT_TRUE(q.intact() && r.intact()) << what;
  ASSERT_EQ(n, p.n) << what;
  ASSERT_EQ(d, p.d) << what;

  Guarded q2(nn - dn + 1), inplace(nn);
  nxn_copyi(inplace.p(), p.n.data(), nn);
  nxn_tdiv_qr(q2.p(), inplace.p(), 0, inplace.p(), nn, d.data(), dn);
  ASSERT_TRUE(q2.intact() && inplace.intact()) << what;
  EXPECT_EQ(q2.value(), q.value()) << what << " (rp = np)";
  EXPECT_EQ(Limbs(inplace.p(), inplace.p() + dn), r.value()) << what << " (rp = np)";
  o.qr(hex(p.n), hex(p.d), hex(q.value()), hex(r.value()), what);
}

TEST(TdivQr, AgreesWithPythonAcrossSizesAndShapes) {
  Rng rng(0x7D1F0001);
  Oracle o;
  size_t dc = dc_min();
  std::vector<size_t> divisors = {1, 2, 3, 4, 5, 8, dc - 1, dc, dc + 1, 2 * dc + 5, 100};
  for (size_t dn : divisors)
    for (size_t k : quotient_sizes(dn))
      for (Kind kind : kAllKinds) {
        size_t nn = dn + k;
        check_tdiv(o, make_problem(rng, kind, nn, dn), tag("tdiv_qr", kind, nn, dn));
      }
  o.run();
}

// The normalised top limbs decide between the full and the short division
// (nn + adjust against 2 dn) and whether a shifted-out limb appears.
TEST(TdivQr, TopLimbEdgesAroundTheShortQuotientSplit) {
  Rng rng(0x7D1F0002);
  Oracle o;
  for (size_t dn : Sizes{3, 4, 7, 31, 32, 33, 40})
    for (size_t nn : Sizes{2 * dn - 2, 2 * dn - 1, 2 * dn, 2 * dn + 1})
      for (limb ntop : {limb(1), limb(0x7FFFFFFF), kB1 >> 1, kB1})
        for (limb dtop : {limb(1), limb(0x80000000), kB1 >> 1, limb(1) << 63, kB1}) {
          Problem p{random_limbs(rng, nn), random_limbs(rng, dn)};
          p.n[nn - 1] = ntop;
          p.d[dn - 1] = dtop;
          check_tdiv(o, p, "tdiv_qr edges nn=" + std::to_string(nn) + " dn=" + std::to_string(dn));
        }
  o.run();
}

// Sizes that the rules hand to block division (full division: dn >= 200,
// nn >= 4000 and 3600 dn + 200 nn <= dn nn; short quotient: qn >= 2000),
// with the divide-and-conquer sizes just inside the rules for contrast.
TEST(TdivQr, LargeOperands) {
  Rng rng(0x7D1F0003);
  Oracle o;
  struct Size {
    size_t nn, dn;
  };
  for (Size s : {Size{7200, 400}, Size{7201, 400}, Size{8000, 400}, Size{4150, 2100},
                 Size{3999 + 1999, 3999}})
    for (Kind kind : {Kind::Random, Kind::Normalised, Kind::NearMultiple})
      check_tdiv(o, make_problem(rng, kind, s.nn, s.dn), tag("tdiv_qr", kind, s.nn, s.dn));
  o.run();
}

TEST(TdivQr, NumeratorBelowDivisor) {
  Limbs n = {5, 6, 7}, d = {1, 2, 8};
  Limbs q(1, kB1), r(3);
  nxn_tdiv_qr(q.data(), r.data(), 0, n.data(), 3, d.data(), 3);
  EXPECT_EQ(q[0], 0u);
  EXPECT_EQ(r, n);
  Limbs inplace = n;
  nxn_tdiv_qr(q.data(), inplace.data(), 0, inplace.data(), 3, d.data(), 3);
  EXPECT_EQ(inplace, n);
}

TEST(TdivQr, ScratchIsReleasedWithItsSize) {
  Rng rng(0x7D1F0004);
  MemoryCheck mem;
  Problem p = make_problem(rng, Kind::Random, 12000, 5000);  // heap scratch
  Limbs q(7001), r(5000);
  nxn_tdiv_qr(q.data(), r.data(), 0, p.n.data(), 12000, p.d.data(), 5000);
  EXPECT_GT(mem.allocations(), 0u);
  EXPECT_EQ(mem.live_blocks(), 0u);
}

TEST(TdivQr, FatalPaths) {
  Limbs n = {1, 2, 3}, d = {1}, q(3), r(1);
  // Division by zero: the flag bit, SIGFPE (here to a handler that
  // returns), then abort.
  ChildResult zero = run_in_child([&] {
    std::signal(SIGFPE, [](int) { std::fprintf(stderr, "errno=%d", onx_errno); });
    nxn_tdiv_qr(q.data(), r.data(), 0, n.data(), 3, d.data(), 0);
  });
  EXPECT_EQ(zero.signal, SIGABRT);
  EXPECT_EQ(zero.err, "errno=2");

  ChildResult qxn = run_in_child([&] { nxn_tdiv_qr(q.data(), r.data(), 1, n.data(), 3, d.data(), 1); });
  EXPECT_EQ(qxn.signal, SIGABRT);
  EXPECT_EQ(qxn.err, "tdiv_qr:50: ONX assertion failed: qxn == 0\n");
}

// ---------------------------------------------------------------------------
// nxn_div_q

// Runs nxn_div_q with separate scratch and with scratch = np; queues Q.
void check_div_q(Oracle& o, const Problem& p, const std::string& what) {
  size_t nn = p.n.size(), dn = p.d.size();
  Limbs n = p.n;
  Guarded q(nn - dn + 1), scratch(nn + 1);
  nxn_div_q(q.p(), n.data(), nn, p.d.data(), dn, scratch.p());
  ASSERT_TRUE(q.intact() && scratch.intact()) << what;
  ASSERT_EQ(n, p.n) << what << ": N changed";

  Guarded q2(nn - dn + 1), both(nn + 1);
  nxn_copyi(both.p(), p.n.data(), nn);
  nxn_div_q(q2.p(), both.p(), nn, p.d.data(), dn, both.p());
  ASSERT_TRUE(q2.intact() && both.intact()) << what;
  EXPECT_EQ(q2.value(), q.value()) << what << " (scratch = np)";
  o.q(hex(p.n), hex(p.d), hex(q.value()), what);
}

TEST(DivQ, AgreesWithPythonAroundTheTruncationMargin) {
  Rng rng(0x7D1F0101);
  Oracle o;
  size_t dc = dc_min();
  for (size_t dn : Sizes{1, 2, 3, 5, 8, 9, 10, 16, dc, dc + 1, 70}) {
    std::vector<size_t> qsizes = {0, 1, 2, 3, dn, 2 * dn + 1};
    for (size_t m : Sizes{5, 6, 7, 8})  // dn = qn0 + m: the truncated method above 6
      if (dn >= m) qsizes.push_back(dn - m);
    for (size_t qn0 : qsizes)
      for (Kind kind : kAllKinds) {
        size_t nn = dn + qn0;
        check_div_q(o, make_problem(rng, kind, nn, dn), tag("div_q", kind, nn, dn));
      }
  }
  o.run();
}

// The size rules of nxn_div_q: truncated with the sbpi1 / dcpi1 / block
// forms (qn0 below 198, below 1998, above), plain with sbpi1 (dn or qn below
// 200), dcpi1 and block division.
TEST(DivQ, LargeOperandsOfEveryRule) {
  Rng rng(0x7D1F0102);
  Oracle o;
  struct Size {
    size_t nn, dn;
  };
  for (Size s : {Size{300 + 197, 300}, Size{300 + 198, 300}, Size{2010 + 1997, 2010},
                 Size{2010 + 1998, 2010}, Size{250 + 199, 250}, Size{250 + 200, 250},
                 Size{600, 250}, Size{8000, 400}})
    for (Kind kind : {Kind::Random, Kind::Normalised, Kind::NearMultiple, Kind::Forced})
      check_div_q(o, make_problem(rng, kind, s.nn, s.dn), tag("div_q", kind, s.nn, s.dn));
  o.run();
}

// The truncated approximation's guard limb lands on 0 ... 4 when N is at or
// just off a multiple of D, which forces the check product and, for N just
// below a multiple, the final decrement. X = B^k - 1 gives quotients of that
// form.
TEST(DivQ, NumeratorsAtAndJustOffMultiples) {
  Rng rng(0x7D1F0103);
  Oracle o;
  for (size_t dn : Sizes{9, 12, 40, 250})
    for (size_t xn : Sizes{1, 2, 3, 6})
      for (Shape xs : {Shape::Random, Shape::Ones})
        for (long delta : {-2, -1, 0, 1, 3}) {
          Limbs d = random_normalized(rng, dn, rng.below(2) ? Shape::Runs : Shape::Random);
          if (rng.below(2)) d[dn - 1] |= limb(1) << 63;
          Limbs x = random_normalized(rng, xn, xs);
          Limbs n(dn + xn);
          nxn_mul(n.data(), d.data(), dn, x.data(), xn);
          if (delta < 0) nxn_sub_1(n.data(), n.data(), n.size(), limb(-delta));
          if (delta > 0) nxn_add_1(n.data(), n.data(), n.size(), limb(delta));
          n.resize(orvek::normalized_size(n.data(), n.size()));
          if (n.size() < dn) continue;
          check_div_q(o, Problem{n, d},
                      "div_q multiple dn=" + std::to_string(dn) + " xn=" + std::to_string(xn) +
                          " delta=" + std::to_string(delta));
        }
  o.run();
}

// D just above B^(dn - 1) under N = B^nn - 1, in the truncated method:
// the largest normalising shift spills a limb above the window, and the
// quotient is just below a power of B (its limbs nearly all B - 1).
TEST(DivQ, LargestShiftUnderAllOnes) {
  Oracle o;
  for (size_t dn : Sizes{8, 9, 20, 60})
    for (size_t qn0 : Sizes{0, 1, 2, 4})
      for (limb low : {limb(1), limb(5), kB1}) {
        if (dn <= qn0 + 6) continue;
        Limbs d(dn, 0), n(dn + qn0, kB1);
        d[dn - 1] = 1;
        d[0] = low;
        check_div_q(o, Problem{n, d}, "div_q power nn=" + std::to_string(n.size()) + " dn=" + std::to_string(dn));
      }
  o.run();
}

// N = D X - delta just below B^nn with D X >= B^nn (D = ceil(B^nn / X)):
// when the approximation is one unit high, the check product D X spills
// into limb nn, which alone shows that it exceeds N.
TEST(DivQ, CheckProductSpillingPastN) {
  auto lines = python(R"PY(
import random
random.seed(7)
B = 1 << 64
for _ in range(300):
    xn = random.randint(1, 4)
    dn = random.randint(xn + 7, 40)
    nn = dn + xn - 1
    X = random.randrange(B ** (xn - 1), B ** xn) | 1
    D = -(-B ** nn // X)
    N = D * X - (D * X - B ** nn) - 1 - random.randrange(3)
    if D.bit_length() <= 64 * (dn - 1) or N < D:
        continue
    print('%x %x %d' % (N, D, dn))
)PY");
  Oracle o;
  for (const std::string& line : lines) {
    size_t a = line.find(' '), b = line.rfind(' ');
    size_t dn = std::stoul(line.substr(b + 1));
    std::string nh = line.substr(0, a), dh = line.substr(a + 1, b - a - 1);
    Limbs d = from_hex(dh, dn);
    size_t nn = (nh.size() + 15) / 16;
    check_div_q(o, Problem{from_hex(nh, nn), d}, "div_q spill nn=" + std::to_string(nn) + " dn=" + std::to_string(dn));
  }
  EXPECT_GT(o.size(), 200u);
  o.run();
}

// ---------------------------------------------------------------------------
// nxn_divrem

TEST(Divrem, FractionLimbsAndEverySmallDivisor) {
  Rng rng(0x7D1F0201);
  Oracle o;
  for (size_t dn : Sizes{1, 2, 3, 7, 40})
    for (size_t nn : Sizes{dn, dn + 3, 2 * dn + 5})
      for (size_t qxn : Sizes{0, 1, 2, 5}) {
        Limbs n = random_normalized(rng, nn), d = random_normalized(rng, dn);
        if (dn == 2) d[1] |= limb(1) << 63;  // the legacy two-limb form wants it normalised
        size_t qn = nn + qxn - dn;
        Guarded q(qn);
        Limbs rem = n;
        limb top = nxn_divrem(q.p(), qxn, rem.data(), nn, d.data(), dn);
        ASSERT_TRUE(q.intact());
        Limbs quot = q.value();
        quot.push_back(top);
        std::string scaled = hex(n) + (to_hex(n) == "0" ? "" : std::string(16 * qxn, '0'));
        o.qr(scaled, hex(d), hex(quot), hex(rem.data(), dn),
             "divrem nn=" + std::to_string(nn) + " dn=" + std::to_string(dn) + " qxn=" + std::to_string(qxn));
      }
  o.run();
}

// ---------------------------------------------------------------------------
// nxn_divisible_p

// A = D X + delta for a random X of xn limbs, normalised.
Limbs multiple(Rng& rng, const Limbs& d, size_t xn, limb delta) {
  Limbs x = random_normalized(rng, xn);
  Limbs a(d.size() + xn);
  if (xn >= d.size())
    nxn_mul(a.data(), x.data(), xn, d.data(), d.size());
  else
    nxn_mul(a.data(), d.data(), d.size(), x.data(), xn);
  if (delta) nxn_add_1(a.data(), a.data(), a.size(), delta);
  a.resize(orvek::normalized_size(a.data(), a.size()));
  return a;
}

TEST(DivisibleP, MultiplesAndNearMultiples) {
  Rng rng(0x7D1F0301);
  Oracle o;
  size_t dc = dc_min();
  struct Size {
    size_t dn, xn;
  };
  std::vector<Size> sizes = {{1, 1}, {1, 30}, {2, 1}, {2, 25}, {3, 3}, {5, 40}, {dc - 1, dc + 3},
                             {dc, dc}, {dc + 4, 3 * dc}, {2000, 2 * dc}, {2100, 40}};
  for (Size s : sizes)
    for (size_t zeros : Sizes{0, 2})
      for (unsigned bits : {0u, 1u, 17u, 63u}) {
        Limbs d = random_normalized(rng, s.dn);
        d[0] = (d[0] | 1) << bits;
        if (s.dn >= 3 && bits == 63) d.back() = 1;  // D >> t loses its top limb
        d.insert(d.begin(), zeros, 0);
        for (limb delta : {limb(0), limb(1), limb(1) << bits}) {
          Limbs a = multiple(rng, d, s.xn, delta);
          int got = nxn_divisible_p(a.data(), a.size(), d.data(), d.size());
          o.divisible(hex(a), hex(d), got,
                      "divisible dn=" + std::to_string(d.size()) + " an=" + std::to_string(a.size()) +
                          " bits=" + std::to_string(bits) + " delta=" + std::to_string(delta));
        }
      }
  o.run();
}

TEST(DivisibleP, EdgeCases) {
  Limbs d = {3, 5};
  EXPECT_EQ(nxn_divisible_p(nullptr, 0, d.data(), 2), 1);  // A = 0
  Limbs a1 = {6};
  EXPECT_EQ(nxn_divisible_p(a1.data(), 1, d.data(), 2), 0);  // 0 < A < D by size
  EXPECT_EQ(nxn_divisible_p(d.data(), 2, d.data(), 2), 1);   // A = D

  // D with a low zero limb where A's matching limb is nonzero.
  Limbs dz = {0, 7}, az = {1, 14};
  EXPECT_EQ(nxn_divisible_p(az.data(), 2, dz.data(), 2), 0);
  Limbs az2 = {0, 14};
  EXPECT_EQ(nxn_divisible_p(az2.data(), 2, dz.data(), 2), 1);

  // D = 4 * 3 (two limbs, 4 B + 12): A = 3 * odd lacks the factor 4.
  Limbs d4 = {12, 4}, a4 = {3 * 5, 3 * 1, 0};  // 3 (B + 5) = 3 B + 15
  EXPECT_EQ(nxn_divisible_p(a4.data(), 2, d4.data(), 2), 0);
  Limbs a4ok = {12 * 5, 4 * 5};  // 5 D
  EXPECT_EQ(nxn_divisible_p(a4ok.data(), 2, d4.data(), 2), 1);

  // Same size, A < D after the shift.
  Limbs d3 = {1, 2, 9}, a3 = {1, 2, 8};
  EXPECT_EQ(nxn_divisible_p(a3.data(), 3, d3.data(), 3), 0);
}

}  // namespace
