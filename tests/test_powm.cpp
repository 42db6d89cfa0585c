// Modular powers of limb vectors: nxn_powm against Python's pow(b, e, m) at
// moduli on both sides of each reduction switch (one-limb, two-limb and
// n-limb Montgomery steps, schoolbook and general products) and exponents
// at each window-size bound and one above it; nxn_powlo against
// pow(b, e, B^n); the n-limb reduction on its own.
#include "frame/frame.hpp"
#include "numtheory/powm.hpp"
#include "support/support.hpp"

#include <sstream>

using namespace orvek::test;

namespace {

const char* const kPowOracle =
    "for line in sys.stdin:\n"
    "    b, e, m = (int(t, 16) for t in line.split())\n"
    "    print(format(pow(b, e, m), 'x'))\n";

// An exponent of exactly `bits` bits, with runs of zeros (zero windows) when
// sparse.
Limbs exponent(Rng& rng, nx_bits_t bits, bool sparse) {
  size_t en = size_t((bits + 63) / 64);
  Limbs e = random_limbs(rng, en, sparse ? Shape::Sparse : Shape::Random);
  int top = int((bits - 1) % 64);
  e[en - 1] &= top == 63 ? ~limb(0) : (limb(2) << top) - 1;
  e[en - 1] |= limb(1) << top;
  return e;
}

struct PowCase {
  Limbs b, e, m;
  std::string what;
};

void check_against_python(const std::vector<PowCase>& cases, bool low) {
  std::ostringstream in;
  for (auto& c : cases) {
    in << to_hex(c.b) << ' ' << to_hex(c.e) << ' ';
    if (low) in << "1" << std::string(16 * c.m.size(), '0') << '\n';
    else in << to_hex(c.m) << '\n';
  }
  auto want = python(kPowOracle, in.str());
  ASSERT_EQ(want.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    auto& c = cases[i];
    size_t n = c.m.size();
    Limbs r(n, 0xdeadbeef), t;
    Limbs b = c.b, e = c.e;
    if (low) {
      t.assign(n, 0);
      nxn_powlo(r.data(), b.data(), e.data(), nx_size_t(e.size()), nx_size_t(n), t.data());
    } else {
      t.assign(size_t(std::max<nx_size_t>(2 * nx_size_t(n), nxn_binvert_itch(nx_size_t(n)))), 0);
      nxn_powm(r.data(), b.data(), nx_size_t(b.size()), e.data(), nx_size_t(e.size()), c.m.data(),
               nx_size_t(n), t.data());
    }
    EXPECT_EQ(to_hex(r), want[i]) << c.what << " n=" << n << " bn=" << b.size()
                                  << " ebits=" << e.size() * 64;
    EXPECT_EQ(b, c.b) << c.what << ": base changed";
    EXPECT_EQ(e, c.e) << c.what << ": exponent changed";
  }
}

nx_bits_t exponent_bits_for(size_t n) {  // keeps the big sizes quick
  return n >= 90 ? 70 : n >= 14 ? 300 : 2000;
}

TEST(Powm, ReductionSwitchesAgainstPython) {
  Rng rng(0x90e1);
  std::vector<PowCase> cases;
  nx_size_t t22 = orvek::toom22_mul_cutoff();
  std::vector<size_t> sizes = {1, 2, 3, 13, orvek::powm_redc_1_max, orvek::powm_redc_1_max + 1,
                               size_t(t22 - 1), size_t(t22), 40, orvek::powm_redc_2_max,
                               orvek::powm_redc_2_max + 1, 101, 137};
  for (size_t n : sizes) {
    for (int k = 0; k < 3; ++k) {
      Limbs m = random_normalized(rng, n, k == 2 ? Shape::Ones : Shape::Random);
      m[0] |= 1;
      nx_bits_t bits = exponent_bits_for(n);
      // Base shorter than, as long as, and longer than M.
      for (size_t bn : {size_t(1), n, n + 3}) {
        Limbs b = random_normalized(rng, bn, Shape::Mixed);
        cases.push_back({b, exponent(rng, 1 + rng.below(bits), k == 1), m, "random"});
      }
      Limbs mm1 = m;
      mm1[0] -= 1;  // M - 1: its powers are +-1
      cases.push_back({mm1, exponent(rng, 1 + rng.below(bits), false), m, "M-1"});
      cases.push_back({m, exponent(rng, 40, false), m, "b = M"});
      cases.push_back({random_normalized(rng, n), Limbs{1}, m, "E = 1"});
      // A multiple of M with more limbs than M: the result is 0.
      Limbs mult(n + 1, 0);
      mult[n] = nxn_mul_1(mult.data(), m.data(), nx_size_t(n), ~limb(0) - 12344);
      cases.push_back({mult, exponent(rng, 9, false), m, "multiple of M"});
    }
  }
  check_against_python(cases, false);
}

TEST(Powm, WindowBoundsAgainstPython) {
  Rng rng(0x71d0);
  std::vector<PowCase> cases;
  for (nx_bits_t bound : orvek::powm_window_bounds)
    for (nx_bits_t bits : {bound, bound + 1})
      for (size_t n : {size_t(1), size_t(3)}) {
        if (n == 3 && bits > 5000) continue;
        Limbs m = random_normalized(rng, n);
        m[0] |= 1;
        cases.push_back({random_normalized(rng, n), exponent(rng, bits, bits % 2 == 0), m,
                         "window bound " + std::to_string(bound)});
      }
  Limbs m = random_normalized(rng, 20);
  m[0] |= 1;
  cases.push_back({random_normalized(rng, 20), exponent(rng, 1, false), m, "E = 1, n = 20"});
  cases.push_back({random_normalized(rng, 20), exponent(rng, 2, false), m, "E = 2 or 3"});
  check_against_python(cases, false);
}

TEST(Powlo, WindowsAndSizesAgainstPython) {
  Rng rng(0x1010);
  std::vector<PowCase> cases;
  for (size_t n : {size_t(1), size_t(2), size_t(5), size_t(31)})
    for (nx_bits_t bits : {nx_bits_t(1), nx_bits_t(2), nx_bits_t(7), nx_bits_t(8), nx_bits_t(26),
                           nx_bits_t(81), nx_bits_t(82), nx_bits_t(700)}) {
      for (Shape s : {Shape::Random, Shape::Ones}) {
        Limbs b = random_limbs(rng, n, s);
        b[0] |= rng.below(2);  // odd and even bases
        cases.push_back({b, exponent(rng, bits, bits > 80), Limbs(n, 1), "powlo"});
      }
    }
  check_against_python(cases, true);
}

// The n-limb reduction for U < M B^n, against U B^-n mod M, with U kept.
TEST(RedcN, AgainstPython) {
  Rng rng(0x4edc);
  std::ostringstream in;
  struct C {
    Limbs u, m;
  };
  std::vector<C> cs;
  for (size_t n : {size_t(100), size_t(129), size_t(250)})
    for (int k = 0; k < 3; ++k) {
      Limbs m = random_normalized(rng, n, k == 1 ? Shape::Ones : Shape::Random);
      m[0] |= 1;
      Limbs u = random_limbs(rng, 2 * n, k == 2 ? Shape::Zeros : Shape::Random);
      u[2 * n - 1] = m[n - 1] - 1;  // below M B^n
      cs.push_back({u, m});
      in << to_hex(u) << ' ' << to_hex(m) << ' ' << n << '\n';
    }
  auto want = python(
      "for line in sys.stdin:\n"
      "    u, m, n = line.split()\n"
      "    u, m, n = int(u, 16), int(m, 16), int(n)\n"
      "    print(format(u * pow(2**(64*n), -1, m) % m, 'x'))\n",
      in.str());
  ASSERT_EQ(want.size(), cs.size());
  for (size_t i = 0; i < cs.size(); ++i) {
    size_t n = cs[i].m.size();
    Limbs ip(n), r(n);
    Limbs t(static_cast<size_t>(nxn_binvert_itch(nx_size_t(n))));
    nxn_binvert(ip.data(), cs[i].m.data(), nx_size_t(n), t.data());
    Limbs u = cs[i].u;
    nxn_redc_n(r.data(), u.data(), cs[i].m.data(), nx_size_t(n), ip.data());
    EXPECT_EQ(to_hex(r), want[i]) << "n=" << n;
    EXPECT_EQ(u, cs[i].u) << "U changed";
  }
}

}  // namespace
