// Newton reciprocals and block division.
//
// Reciprocals against Python's floor((B^2n - 1) / D) - B^n, the approximate
// ones against I <= X <= I + 1, at the sizes where the Newton ladder gains a
// step. Block division against Python's divmod over the block-size rule's
// cases (one block, two halves, several blocks, a shorter last block,
// blocks below and above the 32-limb product rule, the truncated short
// quotient on either side of qn + 100 = dn), and against the divide-and-
// conquer division at the sizes where the general entry points hand over.
// Every call gets exactly its _itch scratch between guard limbs, and N must
// come back unchanged.
#include "div_support.hpp"

#include "div/mu.hpp"

#include <algorithm>

using namespace orvek::test;
using namespace orvek::test::div;

namespace {

Problem normalised_problem(Rng& rng, Kind kind, size_t nn, size_t dn) {
  return make_problem(rng, kind, nn, dn, true);
}

// Q as qn + 1 limbs: the stored ones and the returned top limb.
Limbs with_top(const Guarded& q, limb qh) {
  Limbs v = q.value();
  v.push_back(qh);
  return v;
}

// ---------------------------------------------------------------------------
// Reciprocals.

// Checks of reciprocals, one Python run: "x D I" holds when I is the
// reciprocal X of D; "a D I z" when I <= X <= I + 1, with I = X if z is 0.
class RecipOracle {
 public:
  void exact(const Limbs& d, const Limbs& i, const std::string& what) {
    add("x " + hex(d) + " " + hex(i), what);
  }
  void appr(const Limbs& d, const Limbs& i, int z, const std::string& what) {
    add("a " + hex(d) + " " + hex(i) + " " + std::to_string(z), what);
  }
  void run() {
    auto out = python(R"PY(
for line in sys.stdin:
    f = line.split()
    D, I = int(f[1], 16), int(f[2], 16)
    n = (D.bit_length() + 63) // 64
    # X is the largest with (B^n + X) D < B^2n; checked by products.
    top, one = 1 << (128 * n), 1 << (64 * n)
    exact = (one + I) * D < top <= (one + I + 1) * D
    near = (one + I) * D < top <= (one + I + 2) * D
    ok = exact if f[0] == 'x' else (near and (f[3] == '1' or exact))
    print(1 if ok else 0)
)PY",
                      input_);
    ASSERT_EQ(out.size(), what_.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], "1") << what_[i];
  }

 private:
  void add(const std::string& line, const std::string& what) {
    input_ += line + "\n";
    what_.push_back(what);
  }
  std::string input_;
  std::vector<std::string> what_;
};

enum class DShape { Random, Half, AllOnes, TopRuns, AlmostHalf };

Limbs divisor(Rng& rng, DShape s, size_t n) {
  Limbs d;
  switch (s) {
    case DShape::Random:
      d = random_limbs(rng, n);
      break;
    case DShape::Half:  // B^n / 2: X = B^n - 1
      d.assign(n, 0);
      break;
    case DShape::AllOnes:  // B^n - 1: X = 1
      d.assign(n, kB1);
      break;
    case DShape::TopRuns:
      d = random_limbs(rng, n, Shape::Runs);
      break;
    case DShape::AlmostHalf:  // B^n / 2 + small: X just below B^n - 1
      d.assign(n, 0);
      d[0] = 1 + rng.below(3);
      break;
  }
  d[n - 1] |= limb(1) << 63;
  return d;
}

using InvertFn = int (*)(nx_ptr, nx_srcptr, nx_size_t, nx_ptr);

// Runs fn with exactly 2n limbs of scratch between guards.
int run_invert(InvertFn fn, Limbs& out, const Limbs& d) {
  size_t n = d.size();
  Guarded ip(n), scratch(2 * n);
  int z = fn(ip.p(), d.data(), n, scratch.p());
  EXPECT_TRUE(ip.intact() && scratch.intact()) << "n=" << n;
  out = ip.value();
  return z;
}

int invert_exact(nx_ptr ip, nx_srcptr dp, nx_size_t n, nx_ptr scratch) {
  nxn_invert(ip, dp, n, scratch);
  return 0;
}

// Sizes around the schoolbook / Newton switch and where the ladder gains a
// step (s -> s / 2 + 1 down to at most 397 limbs).
TEST(Reciprocal, AgainstPython) {
  Rng rng(0x4D550001);
  RecipOracle o;
  Sizes sizes = {1, 2, 3, 4, 5, 17, 199, 200, 201, 397, 398, 399, 793, 794, 1585, 1586, 3170};
  for (size_t n : sizes)
    for (DShape s : {DShape::Random, DShape::Random, DShape::Half, DShape::AllOnes,
                     DShape::TopRuns, DShape::AlmostHalf}) {
      Limbs d = divisor(rng, s, n), x, i;
      std::string what = "n=" + std::to_string(n) + " shape=" + std::to_string(int(s));
      run_invert(invert_exact, x, d);
      o.exact(d, x, "invert " + what);
      int z = run_invert(nxn_invertappr, i, d);
      o.appr(d, i, z, "invertappr " + what);
      if (s == DShape::Half) {
        EXPECT_EQ(x, Limbs(n, kB1)) << what;
      }
      if (s == DShape::AllOnes) {
        Limbs one(n, 0);
        one[0] = 1;
        EXPECT_EQ(x, one) << what;
      }
    }
  o.run();
}

// The Newton form itself below its threshold (few-limb steps) and the two
// forms agreeing to within one at many random sizes.
TEST(Reciprocal, NewtonAtSmallSizesAndAgreement) {
  Rng rng(0x4D550002);
  RecipOracle o;
  for (size_t n : Sizes{5, 6, 7, 16, 31, 64, 150})
    for (DShape s : {DShape::Random, DShape::TopRuns, DShape::Half, DShape::AllOnes}) {
      Limbs d = divisor(rng, s, n), i;
      int z = run_invert(nxn_ni_invertappr, i, d);
      o.appr(d, i, z, "ni_invertappr n=" + std::to_string(n));
    }
  o.run();
  for (int t = 0; t < 40; ++t) {
    size_t n = 200 + rng.below(1500);
    Limbs d = divisor(rng, t % 3 ? DShape::Random : DShape::TopRuns, n), x, i;
    run_invert(invert_exact, x, d);
    int z = run_invert(nxn_invertappr, i, d);
    Limbs diff(n);
    ASSERT_EQ(nxn_sub_n(diff.data(), x.data(), i.data(), n), 0u) << "n=" << n;
    EXPECT_TRUE(diff[0] <= 1 && orvek::normalized_size(diff.data(), n) <= 1) << "n=" << n;
    if (z == 0) {
      EXPECT_EQ(x, i) << "n=" << n;
    }
  }
}

// Many sizes and divisors, checked locally by products: the exact X has
// (B^n + X) D < B^2n <= (B^n + X + 1) D, and the approximate I is X or
// X - 1, and X whenever it says so.
TEST(Reciprocal, ProductBoundsAtManySizes) {
  Rng rng(0x4D55000A);
  for (int t = 0; t < 300; ++t) {
    size_t n = 200 + rng.below(t < 250 ? 600 : 2500);
    Limbs d = divisor(rng, t % 4 ? DShape::Random : DShape::TopRuns, n), x, i;
    run_invert(invert_exact, x, d);
    int z = run_invert(nxn_invertappr, i, d);
    // p = (B^n + X) D, 2n + 1 limbs; below B^2n, and adding D reaches it.
    Limbs p(2 * n + 1);
    nxn_mul_n(p.data(), x.data(), d.data(), n);
    p[2 * n] = nxn_add_n(p.data() + n, p.data() + n, d.data(), n);
    ASSERT_EQ(p[2 * n], 0u) << "X too large, n=" << n;
    nxn_add(p.data(), p.data(), 2 * n + 1, d.data(), n);
    ASSERT_EQ(p[2 * n], 1u) << "X too small, n=" << n;
    Limbs diff(n);
    ASSERT_EQ(nxn_sub_n(diff.data(), x.data(), i.data(), n), 0u) << "I above X, n=" << n;
    ASSERT_TRUE(diff[0] <= 1 && orvek::normalized_size(diff.data() + 1, n - 1) == 0) << "n=" << n;
    if (z == 0) ASSERT_EQ(x, i) << "n=" << n;
  }
}

// ---------------------------------------------------------------------------
// Block division.

struct QR {
  Limbs q;  // qn + 1 limbs
  Limbs r;
};

// nxn_mu_div_qr with exactly its scratch; N and D must be left alone.
QR mu_div_qr(const Problem& p, const std::string& what) {
  size_t nn = p.n.size(), dn = p.d.size();
  Guarded q(nn - dn), r(dn), s(nxn_mu_div_qr_itch(nn, dn, 0));
  limb qh = nxn_mu_div_qr(q.p(), r.p(), p.n.data(), nn, p.d.data(), dn, s.p());
  EXPECT_TRUE(q.intact() && r.intact() && s.intact()) << what;
  return {with_top(q, qh), r.value()};
}

QR dc_div_qr(const Problem& p) {
  size_t nn = p.n.size(), dn = p.d.size();
  Limbs n = p.n, q(nn - dn + 1);
  nx_pi1_inverse_t inv;
  orvek::invert_pi1(inv, p.d[dn - 1], p.d[dn - 2]);
  q[nn - dn] = nxn_dcpi1_div_qr(q.data(), n.data(), nn, p.d.data(), dn, &inv);
  return {q, Limbs(n.begin(), n.begin() + dn)};
}

struct Size {
  size_t nn, dn;
};

// Cases of the block-size rule and of the block products: one block
// (3 qn <= dn), two halves, several equal blocks, a shorter last block,
// in = dn, blocks under and over 32 limbs (wrap-around products with and
// without limbs wrapped), and the truncated method from qn + 101 = dn.
TEST(MuDivQr, AgainstPython) {
  Rng rng(0x4D550003);
  Oracle o;
  std::vector<Size> sizes = {{3, 2},     {9, 2},     {12, 5},     {40, 9},    {60, 20},
                             {61, 40},   {130, 40},  {300, 150},  {400, 200}, {351, 150},
                             {460, 150}, {1000, 100}, {1001, 999}, {400, 300}, {499, 300},
                             {500, 300}, {501, 300}, {348, 300},  {700, 600}, {501, 250}};
  for (Size s : sizes)
    for (Kind kind : kAllKinds) {
      Problem p = normalised_problem(rng, kind, s.nn, s.dn);
      std::string what = tag("mu_div_qr", kind, s.nn, s.dn);
      QR got = mu_div_qr(p, what);
      o.qr(hex(p.n), hex(p.d), hex(got.q), hex(got.r), what);
    }
  o.run();
}

// Against the divide-and-conquer division at the sizes where nxn_tdiv_qr
// chooses block division: full divisions of 4000+ limbs by 200+ and
// 2000+-limb quotients of the short-quotient path.
TEST(MuDivQr, MatchesDivideAndConquerWhereSelected) {
  Rng rng(0x4D550004);
  for (Size s : {Size{8000, 400}, Size{4002, 2001}, Size{4000, 2000}, Size{9000, 2600}})
    for (Kind kind : {Kind::Random, Kind::AllOnes, Kind::Forced, Kind::TailFix}) {
      Problem p = normalised_problem(rng, kind, s.nn, s.dn);
      std::string what = tag("mu_div_qr", kind, s.nn, s.dn);
      QR got = mu_div_qr(p, what), want = dc_div_qr(p);
      EXPECT_EQ(got.q, want.q) << what;
      EXPECT_EQ(got.r, want.r) << what;
    }
}

// A given block reciprocal of any block size; and the reciprocal of a
// divisor whose top in + 1 limbs are all ones, which is 0.
TEST(MuDivQr, PreinvWithChosenBlockSizes) {
  Rng rng(0x4D550005);
  for (Kind kind : {Kind::Random, Kind::AllOnes, Kind::Runs}) {
    size_t nn = 700, dn = 150, qn = nn - dn;
    Problem p = normalised_problem(rng, kind, nn, dn);
    QR want = mu_div_qr(p, "reference");
    for (size_t in : Sizes{1, 7, 31, 32, 100, 150}) {
      Limbs ip(4 * in + 4);
      orvek::mu_block_reciprocal(ip.data(), p.d.data(), dn, in);
      if (kind == Kind::AllOnes) EXPECT_EQ(orvek::normalized_size(ip.data(), in), 0) << "in=" << in;
      Guarded q(qn), r(dn), s(nxn_preinv_mu_div_qr_itch(nn, dn, in));
      limb qh = nxn_preinv_mu_div_qr(q.p(), r.p(), p.n.data(), nn, p.d.data(), dn, ip.data(), in,
                                     s.p());
      std::string what = tag("preinv_mu_div_qr", kind, nn, dn) + " in=" + std::to_string(in);
      EXPECT_TRUE(q.intact() && r.intact() && s.intact()) << what;
      EXPECT_EQ(with_top(q, qh), want.q) << what;
      EXPECT_EQ(r.value(), want.r) << what;
    }
  }
}

// ---------------------------------------------------------------------------
// Quotient-only forms.

Limbs mu_divappr_q(const Problem& p, const std::string& what) {
  size_t nn = p.n.size(), dn = p.d.size();
  Guarded q(nn - dn), s(nxn_mu_divappr_q_itch(nn, dn, 0));
  limb qh = nxn_mu_divappr_q(q.p(), p.n.data(), nn, p.d.data(), dn, s.p());
  EXPECT_TRUE(q.intact() && s.intact()) << what;
  return with_top(q, qh);
}

Limbs mu_div_q(const Problem& p, const std::string& what) {
  size_t nn = p.n.size(), dn = p.d.size();
  Guarded q(nn - dn), s(nxn_mu_div_q_itch(nn, dn, 0));
  limb qh = nxn_mu_div_q(q.p(), p.n.data(), nn, p.d.data(), dn, s.p());
  EXPECT_TRUE(q.intact() && s.intact()) << what;
  return with_top(q, qh);
}

// The approximate quotient is never below Q and at most five units above;
// the exact one is Q. Sizes cover the truncated divisor (qn + 1 < dn),
// qn = 0, and the two branches of nxn_mu_div_q (qn < dn, qn >= dn).
TEST(MuQuotient, ApproximateAndExactAgainstPython) {
  Rng rng(0x4D550006);
  Oracle o;
  std::vector<Size> sizes = {{2, 2},     {3, 2},     {7, 2},     {300, 300}, {301, 300},
                             {305, 300}, {450, 300}, {599, 300}, {600, 300}, {601, 300},
                             {1300, 300}, {40, 9},   {4001, 2001}, {4001, 2000}};
  for (Size s : sizes)
    for (Kind kind : kAllKinds) {
      Problem p = normalised_problem(rng, kind, s.nn, s.dn);
      o.appr(hex(p.n), hex(p.d), hex(mu_divappr_q(p, tag("mu_divappr_q", kind, s.nn, s.dn))), 5,
             tag("mu_divappr_q", kind, s.nn, s.dn));
      if (s.nn > s.dn)
        o.q(hex(p.n), hex(p.d), hex(mu_div_q(p, tag("mu_div_q", kind, s.nn, s.dn))),
            tag("mu_div_q", kind, s.nn, s.dn));
    }
  o.run();
}

// Quotients of all ones make the final +3 carry out of the qn limbs. With
// a top limb of 0 (N = D B^qn - 1, Q = B^qn - 1) the result is B^qn plus a
// little; with a top limb of 1 (D = B^dn / 2, N = B^nn - 1, Q = 2 B^qn - 1)
// it saturates at all ones, which is then exactly Q.
TEST(MuQuotient, ApproximationCarryingOutOfItsLimbs) {
  Rng rng(0x4D550007);
  for (Size s : {Size{600, 300}, Size{450, 300}, Size{1000, 200}, Size{301, 300}})
    for (limb top : {limb(0), limb(1)}) {
      size_t qn = s.nn - s.dn;
      Limbs d(s.dn, 0), n(s.nn, kB1);
      d[s.dn - 1] = limb(1) << 63;
      if (!top) {
        d = random_limbs(rng, s.dn);
        d[s.dn - 1] |= limb(1) << 63;
        n.assign(s.nn, 0);
        std::copy(d.begin(), d.end(), n.begin() + qn);
        nxn_sub_1(n.data(), n.data(), s.nn, 1);
      }
      Limbs qv(qn + 1, kB1);
      qv[qn] = top;
      Problem p{n, d};
      std::string what = "nn=" + std::to_string(s.nn) + " top=" + std::to_string(top);
      Limbs got = mu_divappr_q(p, what);
      if (top) {
        EXPECT_EQ(got, qv) << what;
      } else {
        EXPECT_EQ(got[qn], 1u) << what;
        EXPECT_LE(got[0], 4u) << what;
        EXPECT_EQ(orvek::normalized_size(got.data() + 1, qn - 1), 0) << what;
      }
      EXPECT_EQ(mu_div_q(p, what), qv) << what;
    }
}

// N = D Q + R with R near g D / B puts the guard limb of nxn_mu_div_q's
// approximation at g or a few above it: g = 0 ... 8 crosses the check
// thresholds 5 and 7 of both branches, and g = 0 with R = 0 (exact
// division) or R = D - 1 needs the decrement or must refuse it.
TEST(MuQuotient, ExactAroundTheGuardLimbThresholds) {
  Rng rng(0x4D550008);
  Oracle o;
  for (Size s : {Size{700, 300}, Size{560, 300}, Size{1100, 500}, Size{900, 450},
                 Size{801, 401}})
    for (int g = 0; g <= 8; ++g)
      for (int rep = 0; rep < 3; ++rep) {
        size_t qn = s.nn - s.dn;
        Limbs d = random_normalized(rng, s.dn, rep == 2 ? Shape::Runs : Shape::Random);
        d[s.dn - 1] |= limb(1) << 63;
        Limbs q = random_limbs(rng, qn, rep == 1 ? Shape::Ones : Shape::Random);
        // R = floor(g D / B) + rep (R = D - 1 for rep 2 at g = 8).
        Limbs r(s.dn + 1, 0);
        r[s.dn] = nxn_mul_1(r.data(), d.data(), s.dn, limb(g));
        Limbs rr(r.begin() + 1, r.end());
        if (rep == 1) nxn_add_1(rr.data(), rr.data(), s.dn, 1);
        if (rep == 2 && g == 8) {
          rr = d;
          nxn_sub_1(rr.data(), rr.data(), s.dn, 1);
        }
        Limbs n(s.nn + 1, 0);
        if (qn >= s.dn)
          nxn_mul(n.data(), q.data(), qn, d.data(), s.dn);
        else
          nxn_mul(n.data(), d.data(), s.dn, q.data(), qn);
        nxn_add(n.data(), n.data(), s.nn + 1, rr.data(), s.dn);
        if (n[s.nn] != 0) continue;
        n.resize(s.nn);
        Problem p{n, d};
        std::string what = tag("mu_div_q guard", Kind::Random, s.nn, s.dn) + " g=" +
                           std::to_string(g) + " rep=" + std::to_string(rep);
        o.q(hex(n), hex(d), hex(mu_div_q(p, what)), what);
      }
  o.run();
}

// ---------------------------------------------------------------------------
// The general entry points at the sizes where they hand over to block
// division, and just inside the divide-and-conquer rules.

TEST(MuDivision, EntryPointsAtTheirBoundaries) {
  Rng rng(0x4D550009);
  Oracle o;
  struct Case {
    size_t nn, dn;
  };
  // Full division: 4000 by 2000 stays divide-and-conquer, 4002 by 2001 is
  // block division. Short quotient: 1999 and 2000 quotient limbs.
  for (Case c : {Case{4000, 2000}, Case{4002, 2001}, Case{2600 + 1999, 2600},
                 Case{2600 + 2000, 2600}})
    for (Kind kind : {Kind::Random, Kind::SmallTop, Kind::NearMultiple}) {
      Problem p = make_problem(rng, kind, c.nn, c.dn);
      Guarded q(c.nn - c.dn + 1), r(c.dn);
      nxn_tdiv_qr(q.p(), r.p(), 0, p.n.data(), c.nn, p.d.data(), c.dn);
      std::string what = tag("tdiv_qr", kind, c.nn, c.dn);
      EXPECT_TRUE(q.intact() && r.intact()) << what;
      o.qr(hex(p.n), hex(p.d), hex(q.value()), hex(r.value()), what);
    }
  // nxn_div_q: truncated with 1997 / 1998 quotient limbs beyond the guard,
  // plain at nn = 4000 on either side of the product rule.
  for (Case c : {Case{2010 + 1997, 2010}, Case{2010 + 1998, 2010}, Case{4000, 2000},
                 Case{4001, 2001}, Case{4000, 400}})
    for (Kind kind : {Kind::Random, Kind::SmallTop, Kind::Forced, Kind::NearMultiple}) {
      Problem p = make_problem(rng, kind, c.nn, c.dn);
      Guarded q(c.nn - c.dn + 1), s(c.nn + 1);
      nxn_div_q(q.p(), p.n.data(), c.nn, p.d.data(), c.dn, s.p());
      std::string what = tag("div_q", kind, c.nn, c.dn);
      EXPECT_TRUE(q.intact() && s.intact()) << what;
      o.q(hex(p.n), hex(p.d), hex(q.value()), what);
    }
  o.run();
}

}  // namespace
