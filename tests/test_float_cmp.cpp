// Float comparisons, integer parts, machine words, powers and the relative
// difference; the fatal reports of division by zero and invalid doubles.
#include "float_support.hpp"

#include <climits>
#include <cmath>
#include <csignal>
#include <memory>
#include <sstream>

using namespace orvek::test;

namespace {

// Checks float operations on seeded random operands and on tables of edge cases. The randomized
// tests write their operands as text lines while collecting the library's results in got, then
// have Python recompute the answers as exact fractions from those lines; results pair up by
// position, so an input line and its got entry must be added together. Comparison results are
// reduced to -1, 0 or 1 here, because only their sign is compared. Operations that end in a fatal
// signal run in a child process.
int sign(int c) { return (c > 0) - (c < 0); }

}  // namespace

TEST(FloatCmp, AgainstExactValues) {
  Rng rng(5);
  std::ostringstream in;
  std::vector<int> got;
  for (int i = 0; i < 300; ++i) {
    long p = 1 + long(rng.below(4));
    auto u = random_float(rng, p, -1, 2);
    // Two limbs more precision than u, so that the copy and the zero limb appended below both fit.
    auto v = std::make_unique<F>(p + 2);
    // Near neighbours of u as well as unrelated values.
    if (rng.below(2) == 0) {
      nxf_set(*v, *u);
      // Moves the lowest limb by -1, 0 or +1 without carrying: a limb of 0 wraps to B - 1. The
      // neighbour then differs from u in its last limb at most.
      if (rng.below(2)) (*v)->_nx_d[0] += rng.below(3) - 1;
      if (rng.below(3) == 0) {  // trailing zero limbs must not matter
        long n = std::labs((*v)->_nx_size);
        // Runs from the top down so that a limb is read before it is overwritten. The exponent
        // counts from the top limb, so a zero added at the bottom leaves the value as it was.
        for (long k = n; k-- > 0;) (*v)->_nx_d[k + 1] = (*v)->_nx_d[k];
        (*v)->_nx_d[0] = 0;
        (*v)->_nx_size += (*v)->_nx_size < 0 ? -1 : 1;
      }
      // The step of one can turn a one-limb value into 0. A top limb of zero is not a valid form,
      // so such a value is stored as a proper zero.
      if ((*v)->_nx_d[std::labs((*v)->_nx_size) - 1] == 0) nxf_set_ui(*v, 0);
    } else {
      v = random_float(rng, p, -1, 2);
    }
    // Done after v was derived from u, so zero is also compared with values that were near the old
    // u.
    if (rng.below(10) == 0) nxf_set_ui(*u, 0);
    in << "f " << text_of(*u) << " " << text_of(*v) << "\n";
    got.push_back(sign(nxf_cmp(*u, *v)));
    long si = rng.below(2) ? long(rng.next()) : long(rng.below(7)) - 3;
    in << "w " << text_of(*u) << " " << si << "\n";
    got.push_back(sign(nxf_cmp_si(*u, si)));
    in << "w " << text_of(*u) << " " << (unsigned long)si << "\n";
    // The same 64 bits are read as signed above and unsigned here: -3 becomes 2^64 - 3, which
    // reverses the expected order for small u.
    got.push_back(sign(nxf_cmp_ui(*u, (unsigned long)si)));
    // The shift by 11 leaves 53 bits, which a double holds exactly, and ldexp only moves the
    // exponent, to between -100 and 99.
    double d = std::ldexp(double(long(rng.next() >> 11)), int(rng.below(200)) - 100) * (rng.below(2) ? -1 : 1);
    // The double nearest u towards zero: equal to u if u fits in 53 bits, otherwise different only
    // below the double's last bit.
    if (rng.below(4) == 0) d = nxf_get_d(*u);
    in << "d " << text_of(*u) << " " << std::hexfloat << d << std::defaultfloat << "\n";
    got.push_back(sign(nxf_cmp_d(*u, d)));
  }
  auto want = python(std::string(py_float_helpers()) + R"PY(
for line in sys.stdin:
    f = line.split(); a = value(dec(f[1], f[2], f[3]))
    if f[0] == "f": b = value(dec(f[4], f[5], f[6]))
    elif f[0] == "w": b = Fraction(int(f[4]))
    else: b = Fraction(float.fromhex(f[4]))
    print((a > b) - (a < b))
)PY", in.str());
  ASSERT_EQ(want.size(), got.size());
  std::istringstream lines(in.str());
  std::string line;
  for (size_t i = 0; i < got.size(); ++i) {
    std::getline(lines, line);
    EXPECT_EQ(std::to_string(got[i]), want[i]) << line;
  }
  F u(2);
  nxf_set_si(u, -3);
  // Infinities are ordinary operands for this comparison, beyond any finite value; NaN is the
  // fatal case.
  EXPECT_GT(nxf_cmp_d(u, -INFINITY), 0);
  EXPECT_LT(nxf_cmp_d(u, INFINITY), 0);
  nxz_t z;
  nxz_init_set_si(z, -3);
  EXPECT_EQ(nxf_cmp_z(u, z), 0);
  nxz_set_si(z, -4);
  EXPECT_GT(nxf_cmp_z(u, z), 0);
  nxz_clear(z);
}

TEST(FloatCmp, EqualInLeadingBits) {
  const nx_limb_t half = 1ul << 63, quarter = 1ul << 62;
  F a(4), b(4);
  // Limbs are listed lowest first and the exponents count limbs. The bits compared start at the
  // highest set bit, not at the limb's edge: for {1, 5} the 3 bits of 5 and 64 of the lower limb
  // make 67, so 66 bits still see only zeros.
  struct Row { Limbs u; long ue; Limbs v; long ve; bool vneg; nx_bits_t bits; int want; };
  const Row rows[] = {
      {{half, 1}, 1, {half | quarter, 1}, 1, false, 2, 1},   // 1.1 and 1.11: "11"
      {{half, 1}, 1, {half | quarter, 1}, 1, false, 3, 0},   // "110" and "111"
      {{0, 0, 5}, 1, {5}, 1, false, 1000, 1},                // missing limbs are zeros
      {{1, 5}, 1, {5}, 1, false, 64, 1},                     // 5 has 3 bits, then 61 zeros
      {{1, 5}, 1, {5}, 1, false, 66, 1},
      {{1, 5}, 1, {5}, 1, false, 67, 0},                     // reaches the low 1
      {{5}, 1, {5}, 2, false, 1, 0},                         // exponents differ
      {{5}, 1, {5}, 1, true, 1, 0},                          // signs differ
      {{4}, 1, {5}, 1, false, 1, 1},                          // same leading bit
      {{4}, 1, {8}, 1, false, 1, 0},                          // bit lengths differ
  };
  for (const Row& row : rows) {
    a.set(row.u, row.ue, false);
    b.set(row.v, row.ve, row.vneg);
    EXPECT_EQ(nxf_eq(a, b, row.bits) != 0, row.want != 0) << to_hex(row.u) << " " << row.bits;
    // The operands can differ in length, so the shorter one has to be handled in either position.
    EXPECT_EQ(nxf_eq(b, a, row.bits) != 0, row.want != 0) << to_hex(row.u) << " " << row.bits;
  }
  nxf_set_ui(a, 0);
  nxf_set_ui(b, 0);
  EXPECT_TRUE(nxf_eq(a, b, 10));
  nxf_set_ui(b, 1);
  EXPECT_FALSE(nxf_eq(a, b, 10));
}

TEST(FloatIntegers, TruncFloorCeilAgainstExactValues) {
  Rng rng(9);
  std::ostringstream in;
  std::vector<std::string> got;
  for (int i = 0; i < 200; ++i) {
    long p = 1 + long(rng.below(4));
    auto u = random_float(rng, p + 1, -1, p + 1);  // integer part within the window
    // Precision p keeps p + 1 limbs, which is also the largest exponent given to u, so the integer
    // part is not cut off.
    F t(p), c(p), f(p);
    nxf_trunc(t, *u);
    nxf_ceil(c, *u);
    nxf_floor(f, *u);
    EXPECT_TRUE(well_formed(t) && well_formed(c) && well_formed(f));
    in << text_of(*u) << "\n";
    got.push_back(text_of(t) + " " + text_of(c) + " " + text_of(f) + " " +
                  std::to_string(nxf_integer_p(*u)));
  }
  auto want = python(std::string(py_float_helpers()) + R"PY(
import math
def fl(x):
    if x == 0: return "0 0 0"
    s = -1 if x < 0 else 1; M = abs(x); n = limbs(M)
    k = 0
    while M % (1 << 64) == 0: M >>= 64; k += 1
    return out(s, M, n - k, n)
for line in sys.stdin:
    x = value(dec(*line.split()))
    print(fl(math.trunc(x)), fl(math.ceil(x)), fl(math.floor(x)), int(x.denominator == 1))
)PY", in.str());
  ASSERT_EQ(want.size(), got.size());
  // Limbs below the units position may be kept as zeros: compare values.
  auto norm = [](const std::string& s) {
    std::istringstream in(s);
    std::string out, a, b, h;
    for (int k = 0; k < 3; ++k) {
      in >> a >> b >> h;
      // A limb is 16 hex digits, so "2 2 1" followed by 16 zeros becomes "1 2 1": the size shrinks
      // towards zero and the exponent stays. The length test spares the top limb and a plain "0".
      while (h.size() > 16 && h.compare(h.size() - 16, 16, std::string(16, '0')) == 0) {
        h.resize(h.size() - 16);
        long n = std::stol(a);
        a = std::to_string(n < 0 ? n + 1 : n - 1);
      }
      out += a + " " + b + " " + h + " ";
    }
    in >> a;
    return out + a;
  };
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(norm(got[i]), norm(want[i])) << i;

  struct Edge { double x; double ceil, floor, trunc; };
  // -0.0 == 0.0 holds for doubles, so the ceiling of -0.5 passes with either sign of zero.
  const Edge edges[] = {{0.5, 1, 0, 0}, {-0.5, -0.0, -1, 0}, {3.0, 3, 3, 3}, {-2.25, -2, -3, -2}};
  for (const Edge& e : edges) {
    F u(2), r(2);
    nxf_set_d(u, e.x);
    nxf_ceil(r, u);
    EXPECT_EQ(nxf_get_d(r), e.ceil) << e.x;
    nxf_floor(r, u);
    EXPECT_EQ(nxf_get_d(r), e.floor) << e.x;
    nxf_trunc(r, u);
    EXPECT_EQ(nxf_get_d(r), e.trunc) << e.x;
  }
  // Ceiling of B - 1 + 1/2 carries out of the top: one limb 1, exponent 2.
  F u(3), r(3);
  u.set({1ul << 63, ~0ul}, 1, false);
  nxf_ceil(r, u);
  EXPECT_EQ(text_of(r), "1 2 1");
  // More integer limbs than r keeps: the result is truncated, never moved up
  // by one at its lowest kept limb (7 B^3 + 1/B in a 2-limb r).
  // The expected value is trunc's.
  F big(5), small(2), cut(2);
  // Ceiling could move up only for the positive value and floor could move down only for the
  // negative one. Precision 2 keeps the limbs weighing B^3 to B, where a step at the lowest would
  // change the value by B instead of 1.
  for (bool neg : {false, true}) {
    big.set({1, 0, 0, 0, 7}, 4, neg);
    nxf_trunc(cut, big);
    nxf_ceil(small, big);
    EXPECT_EQ(text_of(small), text_of(cut));
    nxf_floor(small, big);
    EXPECT_EQ(text_of(small), text_of(cut));
  }
}

TEST(FloatIntegers, MachineWords) {
  F u(3);
  // The flags expect, in order, whether the value fits unsigned long, long, unsigned int, int,
  // unsigned short and short. Fractions don't count: -7.x fits a short.
  struct Row { Limbs v; long e; bool neg; long si; unsigned long ui; int fl, fsl, fi, fsi, fs, fss; };
  const nx_limb_t top = 1ul << 63;
  const Row rows[] = {
      {{top}, 1, true, LONG_MIN, top, 0, 1, 0, 0, 0, 0},         // -2^63 fits a long
      {{top}, 1, false, 0, top, 1, 0, 0, 0, 0, 0},               // 2^63 does not
      {{top - 1}, 1, false, LONG_MAX, top - 1, 1, 1, 0, 0, 0, 0},
      {{5, 7}, 1, true, -7, 7, 0, 1, 0, 1, 0, 1},                // -7.x: the units limb
      {{1ul << 31}, 1, true, -(1l << 31), 1ul << 31, 0, 1, 0, 1, 0, 0},
      {{0xffffffffu}, 1, false, 0xffffffffl, 0xffffffffu, 1, 1, 1, 0, 0, 0},
      {{0x8000}, 1, true, -0x8000, 0x8000, 0, 1, 0, 1, 0, 1},
      {{3}, 0, false, 0, 0, 1, 1, 1, 1, 1, 1},                   // below 1
      {{3, 1}, 3, false, 0, 0, 0, 0, 0, 0, 0, 0},                // units below the limbs
  };
  for (const Row& r : rows) {
    u.set(r.v, r.e, r.neg);
    SCOPED_TRACE(text_of(u));
    // The getters are checked even where the value does not fit: 2^63 reads as 0 through the
    // signed one, and -7.x reads as 7 through the unsigned one, which drops the sign.
    EXPECT_EQ(nxf_get_si(u), r.si);
    EXPECT_EQ(nxf_get_ui(u), r.ui);
    EXPECT_EQ(nxf_fits_ulong_p(u) != 0, r.fl != 0);
    EXPECT_EQ(nxf_fits_slong_p(u) != 0, r.fsl != 0);
    EXPECT_EQ(nxf_fits_uint_p(u) != 0, r.fi != 0);
    EXPECT_EQ(nxf_fits_sint_p(u) != 0, r.fsi != 0);
    EXPECT_EQ(nxf_fits_ushort_p(u) != 0, r.fs != 0);
    EXPECT_EQ(nxf_fits_sshort_p(u) != 0, r.fss != 0);
  }
  // The two limbs below the point are zero, so the value is the integer 9 although its size still
  // counts three limbs.
  u.set({0, 0, 9}, 1, false);
  EXPECT_TRUE(nxf_integer_p(u));
  EXPECT_EQ(nxf_size(u), 3u);
}

TEST(FloatArith, PowersAndRelativeDifference) {
  Rng rng(13);
  std::ostringstream in;
  std::vector<std::string> got;
  for (long p : {2l, 3l, 10l, 40l}) {
    for (int i = 0; i < 8; ++i) {
      auto u = random_float(rng, p, -1, 2);
      auto v = random_float(rng, p, -1, 2);
      unsigned long k = rng.below(3) ? rng.below(40) : rng.below(300);
      F r(p), d(p);
      nxf_pow_ui(r, *u, k);
      nxf_reldiff(d, *u, *v);
      in << p << " " << k << " " << text_of(*u) << " " << text_of(*v) << " " << text_of(r) << " "
         << text_of(d) << "\n";
      // The last limbs of these results are not fixed exactly, so Python judges the error and
      // answers "ok"; a failure returns the whole input line.
      got.push_back("ok");
      // In place gives the same power.
      F w(p);
      nxf_set(w, *u);
      nxf_pow_ui(w, w, k);
      EXPECT_EQ(text_of(w), text_of(r));
    }
  }
  // The power may be off by 2 and the difference by 4 units of B^(1 - p), relative to the exact
  // value. The difference is |u - v| / u, so it takes u's sign: u = -4, v = 3 gives -7/4. For u =
  // 0 it is 1, or 0 if v is zero too.
  auto want = python(std::string(py_float_helpers()) + R"PY(
def rel_ok(r, exact, p, slack):
    if exact == 0: return r == 0
    return abs(r - exact) <= abs(exact) * slack * Fraction(B) ** (1 - p)
for line in sys.stdin:
    f = line.split(); p = int(f[0]); k = int(f[1])
    u = value(dec(*f[2:5])); v = value(dec(*f[5:8]))
    r = value(dec(*f[8:11])); d = value(dec(*f[11:14]))
    ok = rel_ok(r, u ** k, p, 2)
    ok = ok and rel_ok(d, abs(u - v) / u if u else Fraction(v != 0), p, 4)
    print("ok" if ok else "bad %s" % line.strip())
)PY", in.str());
  EXPECT_EQ(want, got);
  F three(2), r(2);
  nxf_set_ui(three, 3);
  nxf_pow_ui(r, three, 5);
  EXPECT_EQ(text_of(r), "1 1 f3");
  nxf_pow_ui(r, three, 0);
  EXPECT_EQ(text_of(r), "1 1 1");
}

// A fresh F holds zero, which is why z serves as the divisor without being set.
TEST(FloatFatal, DivisionByZeroNegativeRootsAndInvalidDoubles) {
  struct Case { const char* what; std::function<void()> f; };
  const Case cases[] = {
      {"div", [] { F a(2), z(2); nxf_set_ui(a, 1); nxf_div(a, a, z); }},
      {"ui_div", [] { F a(2), z(2); nxf_ui_div(a, 1, z); }},
      {"div_ui", [] { F a(2); nxf_set_ui(a, 1); nxf_div_ui(a, a, 0); }},
      {"cmp_d NaN", [] { F a(2); nxf_cmp_d(a, NAN); }},
      {"set_d inf", [] { F a(2); nxf_set_d(a, INFINITY); }},
      {"sqrt of negative", [] { F a(2); nxf_set_si(a, -4); nxf_sqrt(a, a); }},
  };
  for (const Case& c : cases) {
    auto r = run_in_child([&] {
      // Restores the default action, so that a handler inherited from the parent cannot keep the
      // signal from ending the child.
      std::signal(SIGFPE, SIG_DFL);
      c.f();
    });
    EXPECT_EQ(r.signal, SIGFPE) << c.what;
  }
}
