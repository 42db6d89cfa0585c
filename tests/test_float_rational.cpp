// Floats from rationals and back, and random floats: quotients against
// Python's exact division, exact canonical fractions against
// fractions.Fraction, random bits against the state's own generator.
#include "float_support.hpp"

#include <cstdlib>
#include <memory>
#include <sstream>

using namespace orvek::test;

namespace {

// Turns rationals into hexadecimal text, the form in which they reach Python and are compared. The
// first test converts floats to fractions and back, and divides long fractions at small precision
// against a Python model of the same limb arithmetic. The random-float tests need no Python: one
// replays the generator from a copied state, the other checks sizes, signs and exponent bounds.
std::string text_of_q(nxq_srcptr q) {
  char* s = nxq_get_str(nullptr, 16, q);
  std::string t(s);
  std::free(s);
  return t;
}

}  // namespace

TEST(FloatRational, BothWaysAgainstExactValues) {
  Rng rng(31);
  std::ostringstream in;
  std::vector<std::string> got;
  for (int i = 0; i < 150; ++i) {
    long p = 1 + long(rng.below(8));
    auto u = random_float(rng, p, -4, p + 4);
    nxq_t q;
    nxq_init(q);
    nxq_set_f(q, *u);
    // Back at a precision that holds every limb: the same value.
    F back(p + 1);
    nxf_set_q(back, q);
    EXPECT_EQ(nxf_cmp(back, *u), 0) << text_of(*u) << " " << text_of_q(q);
    // A fraction with a long denominator at a small precision.
    nxq_t w;
    nxq_init(w);
    std::string num = to_hex(random_normalized(rng, 1 + rng.below(12)));
    std::string den = to_hex(random_normalized(rng, 1 + rng.below(12)));
    std::string text = (rng.below(2) ? "-" : "") + num + "/" + den;
    ASSERT_EQ(nxq_set_str(w, text.c_str(), 16), 0);
    // The limbs kept by the quotient depend on the sizes of numerator and denominator, so the
    // fraction is reduced first and Python gets that same reduced text.
    nxq_canonicalize(w);
    F r(p);
    nxf_set_q(r, w);
    in << p << " " << text_of(*u) << " " << text_of_q(w) << "\n";
    got.push_back(text_of_q(q) + " " + text_of(r));
    nxq_clear(q);
    nxq_clear(w);
  }
  // The numerator is shifted or cut to dn + p limbs, so the quotient has p or p + 1 limbs. With p
  // = 1, 1/3 gives B // 3, one limb and exponent 0, while 3/1 gives 3B, two limbs and exponent 1.
  auto want = python(std::string(py_float_helpers()) + R"PY(
def hq(x):
    s = ("-" if x < 0 else "") + "%x" % abs(x.numerator)
    return s + ("/%x" % x.denominator if x.denominator != 1 else "")
for line in sys.stdin:
    f = line.split(); p = int(f[0]); u = value(dec(*f[1:4]))
    a = f[4]; neg = a.startswith("-"); a = a.lstrip("-")
    n, d = (a.split("/") + ["1"])[:2]
    N = int(n, 16); D = int(d, 16)
    nn, dn = limbs(N), limbs(D)
    w = nn and dn + p
    X = (N << (64 * (w - nn)) if nn <= w else N >> (64 * (nn - w))) if nn else 0
    Q = X // D
    if nn == 0: r = "0 0 0"
    elif Q >> (64 * p): r = out(-1 if neg else 1, Q, p + 1, nn - dn + 1)
    else: r = out(-1 if neg else 1, Q, p, nn - dn)
    print(hq(u), r)
)PY", in.str());
  expect_lines(in.str(), got, want);
  nxq_t q;
  nxq_init(q);
  F z(2);
  nxq_set_f(q, z);
  EXPECT_EQ(text_of_q(q), "0");
  // Zero is kept as 0/1, so the denominator still has one limb.
  EXPECT_EQ(q->_nx_denom._nx_size, 1);
  nxf_set_q(z, q);
  EXPECT_EQ(text_of(z), "0 0 0");
  nxq_clear(q);
}

TEST(FloatRandom, UniformBitsComeFromTheState) {
  for (long p : {1l, 2l, 5l}) {
    for (nx_bits_t bits : {nx_bits_t(0), nx_bits_t(1), nx_bits_t(64), nx_bits_t(100),
                           nx_bits_t(64 * (p + 1)), nx_bits_t(64 * (p + 1) + 1)}) {
      onx_randstate_t s, copy;
      onx_randinit_mt(s);
      onx_randseed_ui(s, 12345 + bits);
      // Copied before the draw, so that the copy yields the same bits as the call under test.
      onx_randinit_set(copy, s);
      F r(p);
      nxf_urandomb(r, s, bits);
      // A count of 0, or one above the p + 1 limbs r can hold, means filling those limbs.
      nx_bits_t drawn = bits == 0 || bits > nx_bits_t(64 * (p + 1)) ? 64 * (p + 1) : bits;
      size_t k = (drawn + 63) / 64;
      Limbs want(k + 1, 0);
      copy->_nx_funcs->get(copy, want.data(), drawn);
      // Moves the drawn bits up against the point: 100 bits take two limbs and shift left by 28.
      if (drawn % 64) nxn_lshift(want.data(), want.data(), nx_size_t(k), unsigned(64 - drawn % 64));
      // The value is a fraction below 1, so its exponent starts at 0 and drops by one for each
      // zero limb removed from the top.
      long e = 0;
      while (k > 0 && want[k - 1] == 0) --k, --e;
      want.resize(k);
      EXPECT_TRUE(well_formed(r));
      EXPECT_EQ(text_of(r), k ? std::to_string(k) + " " + std::to_string(e) + " " + to_hex(want) : "0 0 0")
          << p << " " << bits;
      EXPECT_LE(r->_nx_fexp, 0);
      onx_randclear(s);
      onx_randclear(copy);
    }
  }
}

TEST(FloatRandom, RunPatternsWithinTheirBounds) {
  F r(4);
  nxf_random2(r, 0, 10);
  EXPECT_EQ(text_of(r), "0 0 0");
  long lo = 0, hi = 0;
  for (int i = 0; i < 200; ++i) {
    // Sizes run from 1 to 9 with alternating sign; precision 4 keeps five limbs, so larger
    // requests are capped there.
    long size = (i % 2 ? 1 : -1) * (1 + i % 9);
    nxf_random2(r, size, 7);
    ASSERT_TRUE(well_formed(r));
    EXPECT_EQ(std::labs(r->_nx_size), std::min(std::labs(size), 5l));
    EXPECT_EQ(r->_nx_size < 0, size < 0);
    EXPECT_LE(std::labs(r->_nx_fexp), 7);
    lo = std::min(lo, long(r->_nx_fexp));
    hi = std::max(hi, long(r->_nx_fexp));
  }
  // Both ends must turn up in the 200 draws, so an exponent range that is too narrow fails as well
  // as one too wide.
  EXPECT_EQ(lo, -7);
  EXPECT_EQ(hi, 7);
}
