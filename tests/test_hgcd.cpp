// The half-GCD family: the reporting protocol of the subdivision step on
// hand-computed cases, the double-limb step's stopping rules, the reduction
// identity M (a', b') = (a, b) with det M = 1 at sizes around every size
// rule (lowered and real), and the seven-product matrix product against the
// eight-product one.
#include "gcd_support.hpp"

namespace orvek::test {
namespace {

// What the hook saw: the GCD (hex, empty when absent), the quotient, d.
struct Report {
  std::string g, q;
  int d;
  bool operator==(const Report&) const = default;
};
void record_hook(void* ctx, nx_srcptr gp, nx_size_t gn, nx_srcptr qp, nx_size_t qn, int d) {
  auto* v = static_cast<std::vector<Report>*>(ctx);
  v->push_back({gp ? to_hex(gp, size_t(gn)) : "", qp ? to_hex(qp, size_t(qn)) : "", d});
}

struct Step {
  Limbs a, b;
  nx_size_t s;
  nx_size_t want_n;
  std::vector<Report> want;
  Limbs want_a, want_b;
};

TEST(SubdivStep, ReportsQuotientsAndTheGcd) {
  const limb B1 = 1;  // one in the second limb: B
  Step cases[] = {
      // 10, 3: subtract once (q 1 on a), then 7 = 2 * 3 + 1.
      {{10}, {3}, 0, 1, {{"", "1", 1}, {"", "2", 1}}, {1}, {3}},
      // 1, 3: 3 - 1 = 2 on b, then 2 = 2 * 1: the GCD is a, reported with the quotient.
      {{1}, {3}, 0, 0, {{"", "1", 0}, {"1", "2", 0}}, {1}, {0}},
      // Equal numbers: the GCD with d = -1.
      {{6, 5}, {6, 5}, 0, 0, {{"50000000000000006", "", -1}}, {6, 5}, {6, 5}},
      // b = 0: a is the GCD (d = 0); a = 0: b is (d = 1).
      {{9}, {0}, 0, 0, {{"9", "", 0}}, {9}, {0}},
      {{0}, {9}, 0, 0, {{"9", "", 1}}, {0}, {9}},
      // 8, 4: 8 - 4 = 4 = b: the GCD is b after the subtraction.
      {{8}, {4}, 0, 0, {{"4", "", 1}}, {4}, {4}},
      // s > 0: a step that would leave s limbs is not taken and nothing is reported.
      {{5, B1}, {7, 0}, 1, 0, {}, {5, B1}, {7, 0}},
      // s = 1: a = 3B + 5, b = B + 1: a - b = 2B + 4 keeps two limbs; the division
      // 2B + 4 = 2 (B + 1) + 2 would leave one limb, so it backs off to quotient 1.
      {{5, 3}, {1, 1}, 1, 2, {{"", "1", 1}, {"", "1", 1}}, {3, 1}, {1, 1}},
  };
  for (auto& c : cases) {
    Limbs a = c.a, b = c.b, tp(a.size() + 4);
    std::vector<Report> seen;
    nx_size_t n = nxn_gcd_subdiv_step(a.data(), b.data(), nx_size_t(a.size()), c.s, record_hook,
                                      &seen, tp.data());
    std::string what = to_hex(c.a) + ", " + to_hex(c.b) + " s=" + std::to_string(c.s);
    EXPECT_EQ(n, c.want_n) << what;
    EXPECT_EQ(seen, c.want) << what;
    if (n > 0 || c.s > 0) {
      EXPECT_EQ(to_hex(a), to_hex(c.want_a)) << what;
      EXPECT_EQ(to_hex(b), to_hex(c.want_b)) << what;
    }
  }
}

TEST(Hgcd2, StoppingRules) {
  nx_hgcd_matrix1_t M;
  // A high limb below 2 in either input: nothing.
  EXPECT_EQ(nxn_hgcd2(1, ~limb(0), 5, 0, &M), 0);
  EXPECT_EQ(nxn_hgcd2(7, 0, 0, 9, &M), 0);
  // The first subtraction would leave a high limb below 2.
  EXPECT_EQ(nxn_hgcd2(5, 0, 4, 0, &M), 0);
  // Equal high limbs after the first subtraction: exactly one quotient.
  ASSERT_EQ(nxn_hgcd2(20, 3, 10, 1, &M), 1);
  EXPECT_EQ(M.entry[0][0], 1u);
  EXPECT_EQ(M.entry[0][1], 1u);
  EXPECT_EQ(M.entry[1][0], 0u);
  EXPECT_EQ(M.entry[1][1], 1u);
  // The Jacobi form leaves the state alone when it fails and moves it on success.
  unsigned bits = 5;
  EXPECT_EQ(nxn_hgcd2_jacobi(1, 0, 5, 0, &M, &bits), 0);
  EXPECT_EQ(bits, 5u);
}

// The reduction identity, checked in Python for a batch of cases.
const char* kMatrixOracle = R"(
B = 1 << 64
for line in sys.stdin:
    what, n, nn, a, b, ra, rb, m00, m01, m10, m11 = line.split()
    n, nn = int(n), int(nn)
    a, b, ra, rb, m00, m01, m10, m11 = (int(x, 16) for x in (a, b, ra, rb, m00, m01, m10, m11))
    s = n // 2 + 1
    if nn == 0:
        if (ra, rb, m00, m01, m10, m11) != (a, b, 1, 0, 0, 1):
            print(what, 'no reduction, but changed')
        continue
    if m00 * ra + m01 * rb != a or m10 * ra + m11 * rb != b:
        print(what, 'M (a\', b\') != (a, b)')
    if m00 * m11 - m01 * m10 != 1:
        print(what, 'det != 1')
    if ra < B ** s or rb < B ** s:
        print(what, 'reduced below s + 1 limbs')
    if max(ra, rb) >= B ** nn or max(ra, rb) < B ** (nn - 1):
        print(what, 'size', nn, 'wrong')
)";

void check_hgcd_batch(const std::vector<std::pair<Limbs, Limbs>>& pairs, const std::string& tag) {
  std::string lines;
  for (size_t i = 0; i < pairs.size(); ++i) {
    Limbs a = pairs[i].first, b = pairs[i].second;
    size_t n = a.size();
    b.resize(n);
    Limbs mem(4 * ((n + 1) / 2 + 1));
    nx_hgcd_matrix_t M;
    nxn_hgcd_matrix_init(&M, nx_size_t(n), mem.data());
    // Exactly the promised scratch, with a guard zone behind it.
    size_t itch = size_t(nxn_hgcd_itch(nx_size_t(n)));
    Limbs tp(itch + 8, 0x5a5a5a5a5a5a5a5a);
    Limbs ra = a, rb = b;
    nx_size_t nn = nxn_hgcd(ra.data(), rb.data(), nx_size_t(n), &M, tp.data());
    for (size_t k = itch; k < itch + 8; ++k) ASSERT_EQ(tp[k], 0x5a5a5a5a5a5a5a5au) << "scratch overrun n=" << n;
    std::string what = tag + "#" + std::to_string(i) + "@" + std::to_string(n);
    auto e = [&](int r, int c) { return to_hex(M.entry[r][c], size_t(M.size)); };
    lines += what + " " + std::to_string(n) + " " + std::to_string(nn) + " " + to_hex(a) + " " +
             to_hex(b) + " " + to_hex(ra.data(), size_t(nn ? nn : n)) + " " +
             to_hex(rb.data(), size_t(nn ? nn : n)) + " " + e(0, 0) + " " + e(0, 1) + " " + e(1, 0) +
             " " + e(1, 1) + "\n";
  }
  auto out = python(kMatrixOracle, lines);
  for (auto& l : out) ADD_FAILURE() << l;
}

std::vector<std::pair<Limbs, Limbs>> hgcd_pairs(Rng& rng, std::initializer_list<size_t> sizes) {
  std::vector<std::pair<Limbs, Limbs>> v;
  for (size_t n : sizes) {
    v.push_back({random_normalized(rng, n), random_limbs(rng, n)});
    v.push_back({random_normalized(rng, n, Shape::Runs), random_normalized(rng, n, Shape::Ones)});
    auto [f0, f1] = fibonacci_pair(n);
    v.push_back({f1, f0});
  }
  return v;
}

TEST(Hgcd, ReductionIdentityWithLoweredSizes) {
  SmallGcdSizes small;
  Rng rng(201);
  check_hgcd_batch(hgcd_pairs(rng, {1, 2, 3, 7, 8, 9, 19, 20, 21, 45, 90, 257}), "small");
}

TEST(Hgcd, ReductionIdentityAtRealSizes) {
  Rng rng(202);
  nx_size_t h = orvek::gcd_sizes.hgcd, r = orvek::gcd_sizes.hgcd_reduce;
  check_hgcd_batch(hgcd_pairs(rng, {size_t(h - 1), size_t(h), size_t(r + 1)}), "real");
}

TEST(Hgcd, EqualNumbersDoNotReduce) {
  Rng rng(203);
  Limbs a = random_normalized(rng, 30), b = a;
  Limbs mem(4 * 16), tp(size_t(nxn_hgcd_itch(30)));
  nx_hgcd_matrix_t M;
  nxn_hgcd_matrix_init(&M, 30, mem.data());
  EXPECT_EQ(nxn_hgcd(a.data(), b.data(), 30, &M, tp.data()), 0);
  EXPECT_EQ(a, b);
}

TEST(Matrix22, SevenProductsMatchEight) {
  Rng rng(204);
  for (auto [rn, mn] : {std::pair<size_t, size_t>{3, 3}, {5, 40}, {31, 29}, {64, 33}}) {
    Limbs r[4], m[4];
    for (auto& x : r) {
      x = random_limbs(rng, rn, Shape::Mixed);
      x.resize(rn + mn + 1);
    }
    for (auto& x : m) x = random_limbs(rng, mn, Shape::Mixed);
    Limbs r8[4] = {r[0], r[1], r[2], r[3]};
    Limbs tp(size_t(3 * rn + 3 * mn + 5));
    {
      GcdSizes saved = orvek::gcd_sizes;
      orvek::gcd_sizes.matrix22 = 1 << 20;
      nxn_matrix22_mul(r8[0].data(), r8[1].data(), r8[2].data(), r8[3].data(), nx_size_t(rn),
                       m[0].data(), m[1].data(), m[2].data(), m[3].data(), nx_size_t(mn), tp.data());
      orvek::gcd_sizes.matrix22 = 1;
      nxn_matrix22_mul(r[0].data(), r[1].data(), r[2].data(), r[3].data(), nx_size_t(rn),
                       m[0].data(), m[1].data(), m[2].data(), m[3].data(), nx_size_t(mn), tp.data());
      orvek::gcd_sizes = saved;
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r[i], r8[i]) << "entry " << i << " rn=" << rn << " mn=" << mn;
  }
}

}  // namespace
}  // namespace orvek::test
