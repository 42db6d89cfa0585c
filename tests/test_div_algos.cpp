// The division algorithms on normalised divisors, fast forms against the
// schoolbook nxn_sbpi1_div_qr (itself checked against Python through
// nxn_tdiv_qr in test_div): divide-and-conquer quotient and remainder,
// quotient-only and approximate forms, at sizes around the schoolbook /
// divide-and-conquer boundary 2 * toom22_mul_cutoff and the fixed 200 / 400
// limb rules of the approximate forms. Approximate quotients are checked
// against their bounds: never below the true quotient, and at most one
// above it for the guard-limb forms.
#include "div_support.hpp"

using namespace orvek::test;
using namespace orvek::test::div;

namespace {

Problem normalised_problem(Rng& rng, Kind kind, size_t nn, size_t dn) {
  return make_problem(rng, kind, nn, dn, true);
}

nx_pi1_inverse_t inverse_of(const Limbs& d) {
  nx_pi1_inverse_t inv;
  orvek::invert_pi1(inv, d[d.size() - 1], d[d.size() - 2]);
  return inv;
}

struct Exact {
  Limbs q;  // nn - dn + 1 limbs, the top one included
  Limbs r;  // dn limbs
};

Exact schoolbook(const Problem& p) {
  size_t nn = p.n.size(), dn = p.d.size();
  Limbs n = p.n;
  Exact e;
  e.q.assign(nn - dn + 1, 0);
  e.q[nn - dn] = nxn_sbpi1_div_qr(e.q.data(), n.data(), nn, p.d.data(), dn, inverse_of(p.d).inv);
  e.r.assign(n.begin(), n.begin() + dn);
  return e;
}

// appr - exact as a small number, or -1 when appr is below exact or far
// above it.
long excess(const Limbs& appr, const Limbs& exact) {
  Limbs diff(appr.size());
  if (nxn_sub_n(diff.data(), appr.data(), exact.data(), appr.size())) return -1;
  for (size_t i = 1; i < diff.size(); ++i)
    if (diff[i] != 0) return -1;
  return diff[0] > 1000 ? -1 : long(diff[0]);
}

std::vector<size_t> quotient_sizes(size_t dn) {
  std::vector<size_t> out = {0, 1, 2, 3};
  for (size_t k : Sizes{dn - 1, dn, dn + 1, 2 * dn + 1, 3 * dn + 2})
    if (k > 3) out.push_back(k);
  return out;
}

std::vector<size_t> dc_divisors() {
  size_t dc = dc_min();
  return {6, 7, 13, dc - 1, dc, dc + 1, 2 * dc - 1, 2 * dc, 2 * dc + 1, 4 * dc + 3};
}

TEST(DcDivQr, MatchesSchoolbook) {
  Rng rng(0x7D1F1001);
  for (size_t dn : dc_divisors())
    for (size_t k : quotient_sizes(dn))
      for (Kind kind : kAllKinds) {
        size_t nn = dn + k;
        Problem p = normalised_problem(rng, kind, nn, dn);
        Exact e = schoolbook(p);
        Limbs n = p.n;
        Guarded q(nn - dn);
        nx_pi1_inverse_t inv = inverse_of(p.d);
        limb qh = nxn_dcpi1_div_qr(q.p(), n.data(), nn, p.d.data(), dn, &inv);
        ASSERT_TRUE(q.intact());
        Limbs got = q.value();
        got.push_back(qh);
        ASSERT_EQ(got, e.q) << tag("dcpi1_div_qr", kind, nn, dn);
        ASSERT_EQ(Limbs(n.begin(), n.begin() + dn), e.r) << tag("dcpi1_div_qr", kind, nn, dn);
      }
}

TEST(DcDivQrN, MatchesSchoolbook) {
  Rng rng(0x7D1F1002);
  size_t dc = dc_min();
  for (size_t n : Sizes{6, 7, dc - 1, dc, dc + 1, 2 * dc - 1, 2 * dc, 2 * dc + 1, 4 * dc + 3, 200})
    for (Kind kind : kAllKinds) {
      Problem p = normalised_problem(rng, kind, 2 * n, n);
      Exact e = schoolbook(p);
      Limbs num = p.n;
      Guarded q(n), tp(n);
      nx_pi1_inverse_t inv = inverse_of(p.d);
      limb qh = nxn_dcpi1_div_qr_n(q.p(), num.data(), p.d.data(), n, &inv, tp.p());
      ASSERT_TRUE(q.intact() && tp.intact());
      Limbs got = q.value();
      got.push_back(qh);
      ASSERT_EQ(got, e.q) << tag("dcpi1_div_qr_n", kind, 2 * n, n);
      ASSERT_EQ(Limbs(num.begin(), num.begin() + n), e.r) << tag("dcpi1_div_qr_n", kind, 2 * n, n);
    }
}

// The quotient-only forms are exact; the approximate ones stay within their
// bounds. The schoolbook approximation is also checked to be no more than a
// few units high.
TEST(QuotientForms, ExactAndApproximate) {
  Rng rng(0x7D1F1003);
  long worst_sb = 0;
  std::vector<size_t> divisors = dc_divisors();
  divisors.insert(divisors.begin(), {3, 4, 5});
  for (size_t dn : divisors)
    for (size_t k : quotient_sizes(dn))
      for (Kind kind : kAllKinds) {
        size_t nn = dn + k;
        Problem p = normalised_problem(rng, kind, nn, dn);
        Exact e = schoolbook(p);
        nx_pi1_inverse_t inv = inverse_of(p.d);
        std::string what = tag("", kind, nn, dn);

        auto run = [&](auto fn) {
          Limbs n = p.n;
          Guarded q(nn - dn);
          limb qh = fn(q.p(), n.data());
          EXPECT_TRUE(q.intact()) << what;
          Limbs got = q.value();
          got.push_back(qh);
          return got;
        };
        EXPECT_EQ(run([&](limb* q, limb* n) { return nxn_sbpi1_div_q(q, n, nn, p.d.data(), dn, inv.inv); }),
                  e.q) << "sbpi1_div_q" << what;
        long sb = excess(
            run([&](limb* q, limb* n) { return nxn_sbpi1_divappr_q(q, n, nn, p.d.data(), dn, inv.inv); }),
            e.q);
        EXPECT_GE(sb, 0) << "sbpi1_divappr_q" << what;
        worst_sb = std::max(worst_sb, sb);
        if (dn < 6) continue;

        Limbs n = p.n;
        EXPECT_EQ(run([&](limb* q, limb*) { return nxn_dcpi1_div_q(q, n.data(), nn, p.d.data(), dn, &inv); }),
                  e.q) << "dcpi1_div_q" << what;
        EXPECT_EQ(n, p.n) << "dcpi1_div_q changed N" << what;
        long dc = excess(
            run([&](limb* q, limb* n) { return nxn_dcpi1_divappr_q(q, n, nn, p.d.data(), dn, &inv); }),
            e.q);
        EXPECT_TRUE(dc == 0 || dc == 1) << "dcpi1_divappr_q excess " << dc << what;
      }
  EXPECT_LE(worst_sb, 4);
}

// The approximate forms at the sizes where they switch from schoolbook
// (qn 200 in nxn_dcpi1_divappr_q, n 400 in the lower half of
// nxn_dcpi1_divappr_q_n) and with quotients of all ones.
TEST(QuotientForms, LargeApproximations) {
  Rng rng(0x7D1F1004);
  struct Size {
    size_t nn, dn;
  };
  for (Size s : {Size{199 + 300, 300}, Size{200 + 300, 300}, Size{2 * 399, 399}, Size{2 * 400, 400},
                 Size{2 * 401 + 57, 401}, Size{1500, 420}})
    for (Kind kind : {Kind::Random, Kind::Forced, Kind::NearMultiple, Kind::AllOnes}) {
      Problem p = normalised_problem(rng, kind, s.nn, s.dn);
      Exact e = schoolbook(p);
      nx_pi1_inverse_t inv = inverse_of(p.d);
      std::string what = tag("", kind, s.nn, s.dn);
      Limbs n = p.n;
      Limbs q(s.nn - s.dn + 1);
      q[s.nn - s.dn] = nxn_dcpi1_div_q(q.data(), n.data(), s.nn, p.d.data(), s.dn, &inv);
      EXPECT_EQ(q, e.q) << "dcpi1_div_q" << what;
      q[s.nn - s.dn] = nxn_dcpi1_divappr_q(q.data(), n.data(), s.nn, p.d.data(), s.dn, &inv);
      long ex = excess(q, e.q);
      EXPECT_TRUE(ex == 0 || ex == 1) << "dcpi1_divappr_q excess " << ex << what;
    }
}

// nxn_dcpi1_divappr_q_n never reads the numerator's lowest limb: the
// numerator is laid out so that limb is outside the vector (a sanitizer
// build reports any read of it), and the result must not depend on it.
TEST(QuotientForms, HalfApproximationIgnoresTheLowestLimb) {
  Rng rng(0x7D1F1005);
  for (size_t n : Sizes{6, dc_min(), 2 * dc_min() + 1, 399, 400, 450}) {
    Problem p = normalised_problem(rng, Kind::Random, 2 * n, n);
    Exact e = schoolbook(p);
    Limbs above(p.n.begin() + 1, p.n.end());  // limbs 1 ... 2n - 1
    Guarded q(n), tp(n);
    nx_pi1_inverse_t inv = inverse_of(p.d);
    limb qh = nxn_dcpi1_divappr_q_n(q.p(), above.data() - 1, p.d.data(), n, &inv, tp.p());
    ASSERT_TRUE(q.intact() && tp.intact());
    Limbs got = q.value();
    got.push_back(qh);
    long ex = excess(got, e.q);
    EXPECT_GE(ex, 0) << "n=" << n;
    EXPECT_LE(ex, 4) << "n=" << n;
  }
}

}  // namespace
