// Modular powers of integers against Python's pow(b, e, |m|): signed bases
// (zero, b >= m, negative with odd and even e), exponents 0, 1, small,
// several limbs, negative (through the inverse), moduli 1, 2, odd of one to three limbs, even with the power
// of two below, at and above one limb, pure powers of two and unnormalised
// moduli for the word-exponent form around its switch to the general one;
// every aliasing of the result with an operand; division by zero.
#include "frame/frame.hpp"
#include "integer_support.hpp"

#include <csignal>
#include <sstream>

using namespace orvek::test;

namespace {

// "none" where a negative exponent meets a base without an inverse.
const char* const kPowOracle =
    "for line in sys.stdin:\n"
    "    b, e, m = (int(t, 16) for t in line.split())\n"
    "    try:\n"
    "        print(hex(pow(b, e, abs(m))))\n"
    "    except ValueError:\n"
    "        print('none')\n";

struct Copy : Z {
  explicit Copy(nxz_srcptr v) { nxz_set(z, v); }
};

std::vector<std::string> moduli(Rng& rng, bool odd_only) {
  std::vector<std::string> v = {"0x1", "0x3", "0xffffffffffffffff", "0x8000000000000001",
                                "-0x7", "0x10000000000000001"};
  if (!odd_only)
    for (const char* s : {"0x2", "0x6", "0x8000000000000000", "0x10000000000000000",
                          "0x30000000000000000", "0x500000000000000000000000000000000",
                          "-0xa", "0x100000000000000000000000000000000"})
      v.push_back(s);
  for (size_t n : {1, 2, 3, 5}) {
    Limbs m = random_normalized(rng, n);
    m[0] |= 1;
    v.push_back(hex_of_limbs(m, false));
    if (!odd_only) {
      // An even modulus 2^k Mo with k below, at and above one limb.
      Z t(hex_of_limbs(m, false));
      nxz_mul_2exp(t, t, 1 + rng.below(150));
      v.push_back(hex_of(t));
    }
  }
  return v;
}

std::vector<std::string> exponents(Rng& rng) {
  std::vector<std::string> v = {"0x0", "0x1", "0x2", "0x3", "0x13", "0x14", "0x41", "-0x1", "-0x2",
                                "-0x7"};
  v.push_back(hex_of_limbs(random_normalized(rng, 1), false));
  v.push_back(hex_of_limbs(random_normalized(rng, 2, Shape::Sparse), false));
  v.push_back(hex_of_limbs(random_normalized(rng, 2), true));
  return v;
}

using PowOp = void (*)(nxz_ptr, nxz_srcptr, nxz_srcptr, nxz_srcptr);

void check_pow(PowOp op, const char* name, bool odd_only, uint64_t seed) {
  Rng rng(seed);
  auto bases = operand_pool(rng, 6, 6);
  auto ms = moduli(rng, odd_only);
  auto es = exponents(rng);
  struct Row {
    std::string b, e, m;
  };
  std::vector<Row> rows;
  std::ostringstream in;
  for (auto& m : ms)
    for (auto& e : es)
      for (size_t i = 0; i < bases.size(); i += 1 + (e.size() % 3)) {
        rows.push_back({bases[i], e, m});
        in << bases[i] << ' ' << e << ' ' << m << '\n';
      }
  auto want = python(kPowOracle, in.str());
  ASSERT_EQ(want.size(), rows.size());
  size_t inverted = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (want[i] == "none") continue;  // division by zero: see below
    inverted += rows[i].e[0] == '-';
    Z b(rows[i].b), e(rows[i].e), m(rows[i].m), junk("-0x1234567890abcdef1234567890abcdef"), r;
    nxz_set(r, junk);
    std::string at = std::string(name) + "(" + rows[i].b + ", " + rows[i].e + ", " + rows[i].m + ")";
    op(r, b, e, m);
    EXPECT_EQ(hex_of(r), want[i]) << at;
    EXPECT_TRUE(well_formed(r)) << at;
    EXPECT_EQ(hex_of(b), rows[i].b) << at;
    EXPECT_EQ(hex_of(m), rows[i].m) << at;
    if (i % 5 == 0) {  // results over each operand
      Copy b2(b), e2(e), m2(m);
      op(b2, b2, e, m);
      EXPECT_EQ(hex_of(b2), want[i]) << at << " r=b";
      op(e2, b, e2, m);
      EXPECT_EQ(hex_of(e2), want[i]) << at << " r=e";
      op(m2, b, e, m2);
      EXPECT_EQ(hex_of(m2), want[i]) << at << " r=m";
    }
    // The word-exponent form on the same rows.
    if (op == nxz_powm && rows[i].e[0] != '-' && nxz_sizeinbase(e, 2) <= 64) {
      Z r2;
      nxz_powm_ui(r2, b, nxz_getlimbn(e, 0), m);
      EXPECT_EQ(hex_of(r2), want[i]) << "powm_ui " << at;
    }
  }
  EXPECT_GT(inverted, 50u) << "negative exponents with an inverse";
}

TEST(IntegerPowm, AnyModulusAgainstPython) { check_pow(nxz_powm, "powm", false, 0x90a1); }

// Word exponents 0 .. 21 (the binary-powering range and the switch to the
// general form) with bases longer than the modulus, which is reduced first.
TEST(IntegerPowm, WordExponentsAroundTheSwitch) {
  Rng rng(0x4e19);
  auto ms = moduli(rng, false);
  std::vector<std::string> bases = {"0x0", "-0x5", "0x10000000000000000"};
  for (size_t n : {1, 3, 9}) bases.push_back(hex_of_limbs(random_normalized(rng, n), rng.below(2)));
  std::ostringstream in;
  struct Row {
    std::string b, m;
    unsigned long e;
  };
  std::vector<Row> rows;
  for (auto& m : ms)
    for (auto& b : bases)
      for (unsigned long e = 0; e <= 21; ++e) {
        rows.push_back({b, m, e});
        in << b << ' ' << std::hex << e << std::dec << ' ' << m << '\n';
      }
  auto want = python(kPowOracle, in.str());
  ASSERT_EQ(want.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    Z b(rows[i].b), m(rows[i].m), r;
    nxz_powm_ui(r, b, rows[i].e, m);
    std::string at = "powm_ui(" + rows[i].b + ", " + std::to_string(rows[i].e) + ", " + rows[i].m + ")";
    EXPECT_EQ(hex_of(r), want[i]) << at;
    EXPECT_TRUE(well_formed(r)) << at;
    Copy b2(b);
    nxz_powm_ui(b2, b2, rows[i].e, m);
    EXPECT_EQ(hex_of(b2), want[i]) << at << " r=b";
  }
}

TEST(IntegerPowm, ZeroModulusOrNoInverseIsADivisionByZero) {
  std::function<void()> calls[] = {
      [] { Z r, b("0x3"), e("0x5"), m; nxz_powm(r, b, e, m); },
      [] { Z r, b("0x3"), m; nxz_powm_ui(r, b, 5, m); },
      [] { Z r, b("0x3"), m; nxz_powm_ui(r, b, 50, m); },
      // Negative exponents of bases without an inverse.
      [] { Z r, b("0x6"), e("-0x1"), m("0x9"); nxz_powm(r, b, e, m); },
      [] { Z r, b, e("-0x3"), m("0x7"); nxz_powm(r, b, e, m); },
      [] { Z r, b("0x4"), e("-0x2"), m("-0x10000000000000000"); nxz_powm(r, b, e, m); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) {
    auto res = run_in_child(calls[i]);
    EXPECT_EQ(res.signal, SIGFPE) << "call " << i << ": " << res.err;
  }
}

}  // namespace
