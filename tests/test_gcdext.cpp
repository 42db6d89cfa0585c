// Extended GCD of limb vectors and the integer extended GCD and inverse:
// G = gcd(U, V) against Python, S U = G (mod V), |S| within its bound, at
// sizes around the half-GCD threshold (lowered and real) and on the
// degenerate shapes.
#include "gcd_support.hpp"
#include "integer_support.hpp"

namespace orvek::test {
namespace {

const char* kGcdextOracle = R"(
import math
for line in sys.stdin:
    what, u, v, g, s = line.split()
    u, v, g, s = int(u, 16), int(v, 16), int(g, 16), int(s, 16)
    if g != math.gcd(u, v):
        print(what, 'gcd wrong')
    elif (s * u - g) % v != 0:
        print(what, 'S U != G mod V')
    elif v != g and abs(s) > v // (2 * g):
        print(what, '|S| above V / 2G:', abs(s).bit_length(), (v // g).bit_length())
)";

void check_gcdexts(const std::vector<Pair>& pairs) {
  std::string lines;
  for (const Pair& p : pairs) {
    Limbs u = p.u, v = p.v;
    if (u.size() < v.size()) std::swap(u, v);
    Limbs g(v.size()), s(v.size() + 1), uc = u, vc = v;
    nx_size_t sn;
    nx_size_t gn = nxn_gcdext(g.data(), s.data(), &sn, uc.data(), nx_size_t(u.size()), vc.data(),
                              nx_size_t(v.size()));
    Limbs gl(g.begin(), g.begin() + gn);
    Limbs sl(s.begin(), s.begin() + (sn < 0 ? -sn : sn));
    EXPECT_TRUE(sl.empty() || sl.back() != 0) << p.what << ": cofactor not normalised";
    lines += p.what + " " + to_hex(u) + " " + to_hex(v) + " " + to_hex(gl) + " " +
             (sn < 0 ? "-" : "") + to_hex(sl) + "\n";
  }
  auto out = python(kGcdextOracle, lines);
  for (auto& l : out) ADD_FAILURE() << l;
}

std::vector<Pair> sized_pairs(Rng& rng, std::initializer_list<size_t> sizes) {
  std::vector<Pair> all;
  for (size_t n : sizes) {
    auto ps = gcd_pairs(rng, n);
    for (auto& p : ps) p.what += "@" + std::to_string(n);
    all.insert(all.end(), ps.begin(), ps.end());
  }
  return all;
}

TEST(Gcdext, AgainstPythonLehmerSizes) {
  Rng rng(301);
  auto all = sized_pairs(rng, {1, 2, 3, 5, 30, 120});
  all.push_back({{12}, {12}, "equal-limb"});
  all.push_back({{7, 7}, {1, 1}, "multiple"});
  // U mod V = 0x3ffff leaves V's top limb over a zero one, and the first
  // quotient has two limbs: its product with the cofactor row must be
  // stripped before the carry is stored.
  all.push_back({{~limb(0), ~limb(0), ~limb(0), ~limb(0)}, {256, limb(1) << 63}, "short-remainder"});
  check_gcdexts(all);
}

TEST(Gcdext, HalfGcdPathsWithLoweredSizes) {
  SmallGcdSizes small;
  Rng rng(302);
  auto all = sized_pairs(rng, {11, 12, 13, 37, 100, 260});
  auto [fa, fb] = fibonacci_pair(150);
  all.push_back({fb, fa, "fibonacci"});
  check_gcdexts(all);
}

TEST(Gcdext, RealSizesAroundTheHalfGcdThreshold) {
  Rng rng(303);
  nx_size_t t = orvek::gcd_sizes.gcdext;
  std::vector<Pair> all;
  for (nx_size_t n : {t - 1, t, 2 * t + 7}) {
    Limbs g = random_normalized(rng, size_t(n / 3));
    all.push_back({random_normalized(rng, size_t(n)), random_normalized(rng, size_t(n)),
                   "random@" + std::to_string(n)});
    all.push_back({product(g, random_normalized(rng, size_t(n - n / 3))),
                   product(g, random_normalized(rng, size_t(n - n / 3 - 1))),
                   "common@" + std::to_string(n)});
  }
  check_gcdexts(all);
}

TEST(Gcdext, EqualInputsAndMultiplesGiveTheZeroCofactor) {
  // U = V: the GCD is U, and of the cofactors 0 and 1 the smaller is taken
  // (the tie rule: -u0 when u1 > u0). V dividing U: S = 0 as well.
  Rng rng(305);
  for (size_t n : {1, 3, 700}) {
    Limbs u = random_normalized(rng, n), v = u, g(n), s(n + 1);
    nx_size_t sn = 7;
    nx_size_t gn = nxn_gcdext(g.data(), s.data(), &sn, u.data(), nx_size_t(n), v.data(), nx_size_t(n));
    EXPECT_EQ(gn, nx_size_t(n));
    EXPECT_EQ(sn, 0) << n;
    Limbs w = random_normalized(rng, n), big = product(w, random_normalized(rng, 2)), wc = w;
    sn = 7;
    gn = nxn_gcdext(g.data(), s.data(), &sn, big.data(), nx_size_t(big.size()), wc.data(), nx_size_t(n));
    EXPECT_EQ(gn, nx_size_t(n));
    EXPECT_EQ(Limbs(g.begin(), g.begin() + gn), w);
    EXPECT_EQ(sn, 0) << n;
  }
}

TEST(Gcdext, OneLimbEuclid) {
  struct Case {
    limb a, b, g;
  } cases[] = {{12, 12, 12}, {3, 12, 3}, {12, 3, 3}, {240, 46, 2}, {~limb(0), 1, 1},
               {1, ~limb(0), 1}, {~limb(0), ~limb(0) - 1, 1}, {limb(1) << 63, (limb(1) << 63) - 1, 1}};
  for (auto c : cases) {
    long s, t;
    limb g = nxn_gcdext_1(&s, &t, c.a, c.b);
    EXPECT_EQ(g, c.g) << c.a << " " << c.b;
    // s a + t b = g in wrapping arithmetic, and |s| <= b, |t| <= a.
    EXPECT_EQ(limb(s) * c.a + limb(t) * c.b, g) << c.a << " " << c.b;
    EXPECT_LE(limb(s < 0 ? -s : s), c.b);
    EXPECT_LE(limb(t < 0 ? -t : t), c.a);
  }
}

// ---------------------------------------------------------------------------
// Integer entries.

const char* kZOracle = R"(
import math
for line in sys.stdin:
    op, a, b, g, s, t = line.split()
    a, b, g, s, t = (int(x, 16) for x in (a, b, g, s, t))
    if op == 'gcdext':
        if g != math.gcd(a, b) or a * s + b * t != g:
            print('gcdext', hex(a), hex(b), hex(g), hex(s), hex(t))
    else:
        ok = s == 1
        m = abs(b)
        want_ok = math.gcd(a, m) == 1
        if ok != want_ok or (ok and not (0 <= g < max(m, 1) or m == 0) ) or (ok and m > 1 and (g * a) % m != 1):
            print('invert', hex(a), hex(b), 'ok', ok, hex(g))
)";

std::string shex(nxz_srcptr z) {
  std::string h = hex_of(z);
  return h[0] == '-' ? "-" + h.substr(3) : h.substr(2);
}

TEST(IntegerGcdext, CofactorsSignsAndAliasing) {
  Rng rng(304);
  std::vector<std::unique_ptr<Z>> pool;
  for (const char* h : {"0x0", "0x1", "-0x1", "0x6", "-0x9"}) pool.emplace_back(new Z(h));
  for (size_t n : {1, 2, 7, 30})
    for (bool neg : {false, true}) {
      Limbs x = random_normalized(rng, n);
      pool.emplace_back(new Z(std::string(neg ? "-0x" : "0x") + to_hex(x)));
    }
  std::string lines;
  for (auto& a : pool)
    for (auto& b : pool) {
      Z g, s, t;
      nxz_gcdext(g, s, t, *a, *b);
      EXPECT_TRUE(well_formed(g) && well_formed(s) && well_formed(t));
      lines += "gcdext " + shex(*a) + " " + shex(*b) + " " + shex(g) + " " + shex(s) + " " + shex(t) + "\n";
      // Absent outputs, and each output in place with an operand.
      Z g2, s2;
      nxz_gcdext(g2, nullptr, nullptr, *a, *b);
      EXPECT_EQ(nxz_cmp(g2, g), 0);
      nxz_gcdext(nullptr, s2, nullptr, *a, *b);
      EXPECT_EQ(nxz_cmp(s2, s), 0);
      Z x, y;
      nxz_set(x, *a);
      nxz_set(y, *b);
      nxz_gcdext(x, y, nullptr, x, y);
      EXPECT_EQ(nxz_cmp(x, g), 0);
      EXPECT_EQ(nxz_cmp(y, s), 0);
      // The inverse, in place with the operand.
      Z r("0x2a");
      nxz_set(x, *a);
      int ok = nxz_invert(x, x, *b);
      if (!ok) EXPECT_EQ(nxz_cmp(x, *a), 0) << "r changed on failure";
      lines += "invert " + shex(*a) + " " + shex(*b) + " " + shex(x) + " " + std::to_string(ok) + " 0\n";
    }
  auto out = python(kZOracle, lines);
  for (auto& l : out) ADD_FAILURE() << l;
}

TEST(IntegerGcdext, ZeroOperandsAndTheInverseEdges) {
  Z a("-0x1234567890abcdef1234"), zero("0x0"), g, s, t;
  nxz_gcdext(g, s, t, a, zero);  // s = sign(a), t = 0
  EXPECT_EQ(hex_of(g), "0x1234567890abcdef1234");
  EXPECT_EQ(hex_of(s), "-0x1");
  EXPECT_EQ(hex_of(t), "0x0");
  nxz_gcdext(g, s, t, zero, a);
  EXPECT_EQ(hex_of(s), "0x0");
  EXPECT_EQ(hex_of(t), "-0x1");
  nxz_gcdext(g, s, t, zero, zero);
  EXPECT_EQ(hex_of(g), "0x0");
  EXPECT_EQ(hex_of(s), "0x0");
  EXPECT_EQ(hex_of(t), "0x0");
  // Inverse of 0, of a non-invertible element (r unchanged), with a negative modulus.
  Z r("0x2a"), m("-0x35"), x("0x5"), six("0x6"), nine("0x9");
  EXPECT_EQ(nxz_invert(r, zero, m), 0);
  EXPECT_EQ(nxz_invert(r, six, nine), 0);
  EXPECT_EQ(hex_of(r), "0x2a");
  EXPECT_EQ(nxz_invert(r, x, m), 1);
  EXPECT_EQ(hex_of(r), "0x20");  // 5 * 32 = 3 * 53 + 1
  Z prod;
  nxz_mul(prod, r, x);
  EXPECT_EQ(nxz_tdiv_ui(prod, 53), 1u);
}

}  // namespace
}  // namespace orvek::test
