// Float conversions: doubles (against float.hex and float.fromhex), integers,
// digit strings out (exact digits from Python, rounded at the first dropped
// digit) and in, the stream functions and the dump.
#include "float_support.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

using namespace orvek::test;

namespace {

// Converts floats to and from doubles, integers, digit strings and streams, and holds the results
// against exact arithmetic. Random cases go to Python as text lines; where the result is fully
// determined the two sides must agree, and where parsing may lose low bits Python checks an error
// bound and answers "ok". Tables then fix the edge cases, such as rejected strings and the number
// of characters read or written. Doubles travel as hexadecimal text, which loses no bits.
std::string hexfloat(double d) {
  std::ostringstream s;
  s << std::hexfloat << d;
  return s.str();
}

// Python's float() rounds to nearest, so a result larger in magnitude than x is moved one double
// back towards zero. For 1 + 2^-53 + 2^-60 it gives 1 + 2^-52, which is stepped back to 1.
const char* kTruncate = R"PY(
import math
def trunc_double(x):
    # x truncated towards zero to a double (or 0.0 below the subnormals)
    d = float(x)
    if abs(Fraction(d)) > abs(x): d = math.nextafter(d, 0.0)
    return d
)PY";

}  // namespace

TEST(FloatConv, DoublesInExactlyOutTruncated) {
  Rng rng(17);
  std::ostringstream in;
  std::vector<std::string> got;
  for (int i = 0; i < 200; ++i) {
    // Every finite double comes in exactly.
    nx_limb_t bits = rng.next();
    // The mask keeps the sign, the mantissa and at most one low bit of the exponent field, which
    // ends up 0, 1 or 2; 0 makes the double subnormal.
    if (i % 4 == 0) bits &= ~(0x7ffull << 52) | (nx_limb_t(rng.below(3)) << 52);  // subnormal, tiny
    double d;
    std::memcpy(&d, &bits, 8);
    // An exponent field of all ones means infinity or NaN, and converting an infinity is fatal.
    // Skipping before anything is written keeps the input lines and got in step.
    if (!std::isfinite(d)) continue;
    F x(2);
    nxf_set_d(x, d);
    EXPECT_TRUE(well_formed(x));
    EXPECT_EQ(hexfloat(nxf_get_d(x)), hexfloat(d));
    // Longer values go out truncated, with and without the power of two.
    auto u = random_float(rng, 3, -15, 15);  // within the range of doubles and below
    long e2;
    double m = nxf_get_d_2exp(&e2, *u);
    in << text_of(*u) << "\n";
    got.push_back(hexfloat(nxf_get_d(*u)) + " " + hexfloat(m) + " " + std::to_string(e2));
  }
  // The exponent e2 puts the mantissa in [0.5, 1): for the value 1, M = 1 and n = e = 1, so e2 is
  // 1 and m is 0.5.
  auto want = python(std::string(py_float_helpers()) + kTruncate + R"PY(
for line in sys.stdin:
    f = dec(*line.split()); x = value(f)
    s, M, n, e = f
    e2 = 64 * (e - n) + M.bit_length()
    m = trunc_double(x / Fraction(2) ** e2)
    print(trunc_double(x).hex(), m.hex(), e2)
)PY", in.str());
  // Python's hex() and the C library's %a print the same digits differently:
  // compare values.
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i) {
    std::istringstream g(got[i]), w(want[i]);
    std::string g1, g2, w1, w2;
    long ge, we;
    g >> g1 >> g2 >> ge;
    w >> w1 >> w2 >> we;
    EXPECT_EQ(std::strtod(g1.c_str(), nullptr), std::strtod(w1.c_str(), nullptr)) << want[i];
    EXPECT_EQ(std::strtod(g2.c_str(), nullptr), std::strtod(w2.c_str(), nullptr)) << want[i];
    EXPECT_EQ(ge, we);
  }
  F one(2);
  nxf_set_ui(one, 1);
  long e2;
  EXPECT_EQ(nxf_get_d_2exp(&e2, one), 0.5);
  EXPECT_EQ(e2, 1);
  nxf_set_ui(one, 0);
  EXPECT_EQ(nxf_get_d_2exp(&e2, one), 0.0);
  EXPECT_EQ(e2, 0);
}

TEST(FloatConv, IntegersBothWays) {
  Rng rng(19);
  for (int i = 0; i < 100; ++i) {
    long p = 1 + long(rng.below(5));
    auto u = random_float(rng, p, -1, 8);
    nxz_t z;
    nxz_init(z);
    nxz_set_f(z, *u);
    // z is u truncated: its limbs are u's integer limbs, zeros below u's.
    long n = std::labs((*u)->_nx_size), e = (*u)->_nx_fexp;
    Limbs want;
    for (long pos = 0; pos < e; ++pos) {
      // Index in u of the limb weighing B^pos. With e = 5 and n = 3, positions 0 and 1 lie below
      // u's limbs and give zeros; with e = 1 and n = 3, position 0 is limb 2 and the two fraction
      // limbs are dropped.
      long i2 = pos - (e - n);
      want.push_back(i2 >= 0 ? (*u)->_nx_d[i2] : 0);
    }
    long zs = z->_nx_size;
    EXPECT_EQ(std::labs(zs), e > 0 ? e : 0);
    if (e > 0) {
      EXPECT_EQ(to_hex(z->_nx_d, size_t(e)), to_hex(want));
      EXPECT_EQ(zs < 0, (*u)->_nx_size < 0);
    }
    // Back: the top p + 1 limbs of z, exponent its size.
    F r(p);
    nxf_set_z(r, z);
    if (e > 0) {
      long k = std::min(e, p + 1);
      EXPECT_EQ(r->_nx_fexp, e);
      EXPECT_EQ(std::labs(r->_nx_size), k);
      // Low limbs are cut, not rounded, and zeros among those kept still count in the size: e = 8
      // with p = 1 keeps the top two.
      EXPECT_EQ(to_hex(r->_nx_d, size_t(k)), to_hex(want.data() + (e - k), size_t(k)));
    } else {
      EXPECT_EQ(text_of(r), "0 0 0");
    }
    nxz_clear(z);
  }
}

// Digits against exact ones: D = the value scaled to n + 1 digits, rounded
// half up at the last, trailing zeros removed.
TEST(FloatStr, DigitsAgainstExactValues) {
  Rng rng(23);
  std::ostringstream in;
  std::vector<std::string> got;
  const int bases[] = {10, 2, 16, 36, 62, -16, -36, 7};
  const size_t counts[] = {0, 1, 5, 20, 100};
  for (int i = 0; i < 120; ++i) {
    long p = 1 + long(rng.below(12));
    auto u = random_float(rng, p, -p - 3, p + 3);
    int base = bases[i % 8];
    size_t nd = counts[rng.below(5)];
    nx_expo_t e;
    char* s = nxf_get_str(nullptr, &e, base, nd, *u);
    int ab = std::abs(base);
    // The most digits this precision yields, which is also what a count of 0 asks for. The table
    // factor is a fraction scaled by 2^64, so the product needs 128 bits and the shift leaves its
    // integer part; one limb of precision gives 0 + 2 digits.
    size_t max = size_t((__uint128_t(nxn_bases[ab].log_base_2) * (64 * (*u)->_nx_fprec - 64)) >> 64) + 2;
    in << text_of(*u) << " " << base << " " << (nd == 0 || nd > max ? max : nd) << "\n";
    got.push_back(std::string(s) + " " + std::to_string(e));
    std::free(s);  // the default hooks are the C library's
  }
  // The logarithm gives only a first guess for E; the two loops correct it until b^(E-1) <= a <
  // b^E. Rounding up can reach b^nd, one digit too many, which becomes a single 1 with E one
  // higher.
  auto want = python(std::string("import math\n") + py_float_helpers() + R"PY(
lower = "0123456789abcdefghijklmnopqrstuvwxyz"
full = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
for line in sys.stdin:
    f = line.split(); x = value(dec(f[0], f[1], f[2])); base = int(f[3]); nd = int(f[4])
    alpha = lower if 2 <= base <= 36 else full
    b = abs(base); a = abs(x)
    E = int((a.numerator.bit_length() - a.denominator.bit_length()) / math.log2(b))
    while Fraction(b) ** E <= a: E += 1
    while Fraction(b) ** (E - 1) > a: E -= 1
    D = math.floor(a * Fraction(b) ** (nd + 1 - E))
    last = D % b; D //= b
    if 2 * last >= b: D += 1
    if D == b ** nd: D = 1; E += 1
    s = ""
    while D: s = alpha[D % b] + s; D //= b
    s = s.rstrip("0")
    print(("-" if x < 0 else "") + s, E)
)PY", in.str());
  expect_lines(in.str(), got, want);
}

TEST(FloatStr, DigitEdges) {
  F u(2);
  nx_expo_t e;
  char buf[64];
  // One digit of 0.96 rounds 9 up to 10, so the string is "1" and the exponent goes from 0 to 1.
  nxf_set_d(u, 0.96);
  EXPECT_STREQ(nxf_get_str(buf, &e, 10, 1, u), "1");
  EXPECT_EQ(e, 1);
  nxf_set_ui(u, 0);
  EXPECT_STREQ(nxf_get_str(buf, &e, 10, 0, u), "");
  EXPECT_EQ(e, 0);
  nxf_set_si(u, -255);
  EXPECT_STREQ(nxf_get_str(buf, &e, 16, 0, u), "-ff");
  EXPECT_STREQ(nxf_get_str(buf, &e, -16, 0, u), "-FF");
  EXPECT_EQ(e, 2);
  // Base 0 stands for ten. Bases past 62 or below -36 are refused with a null pointer.
  EXPECT_STREQ(nxf_get_str(buf, &e, 0, 0, u), "-255");
  EXPECT_EQ(nxf_get_str(buf, &e, 63, 0, u), nullptr);
  EXPECT_EQ(nxf_get_str(buf, &e, -37, 0, u), nullptr);
  {
    MemoryCheck mem;
    char* s = nxf_get_str(nullptr, &e, 10, 0, u);
    EXPECT_STREQ(s, "-255");
    // The size passed back covers the four characters of "-255" and the terminator.
    onx_free_func(s, 5);
  }
}

// Parsed values against exact ones: the result is the truncated mantissa
// times (or over) the truncated power, within a few units of its last limb;
// values that fit the window with no power are exact.
TEST(FloatStr, ParseAgainstExactValues) {
  Rng rng(29);
  std::ostringstream in;
  std::vector<std::string> got;
  const char* alpha = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Above base 36 case matters: capitals are 10 to 35 and small letters 36 to 61.
  const char* alpha62 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const int bases[] = {10, 2, 16, 36, 62, -16, 0, 7};
  for (int i = 0; i < 150; ++i) {
    long p = 1 + long(rng.below(10));
    int base = bases[i % 8];
    int b = base == 0 ? 10 : std::abs(base);
    std::string s = rng.below(3) == 0 ? "-" : "";
    size_t nd = 1 + rng.below(rng.below(2) ? 20 : 400);
    // May equal nd, a position the loop never reaches, so the string then has no point; 0 puts the
    // point before the first digit.
    size_t point = rng.below(nd + 1);
    for (size_t k = 0; k < nd; ++k) {
      if (k == point && rng.below(2)) s += '.';
      s += (b <= 36 ? alpha : alpha62)[rng.below(size_t(b))];
    }
    long ex = long(rng.below(200)) - 100;
    bool has_exp = rng.below(3) != 0;
    if (has_exp) {
      // Exponent digits are in the mantissa's base only when the base is positive; for zero or
      // negative bases they are decimal.
      int eb = base < 0 || base == 0 ? 10 : b;
      // Above base 10 an "e" could be read as a digit, so only "@" marks the exponent there.
      s += (b <= 10 && rng.below(2)) ? "e" : "@";
      if (ex < 0) s += '-';
      long a = std::labs(ex);
      std::string digits;
      // The loop body runs at least once, so an exponent of 0 is written as "0" rather than left
      // empty.
      do digits.insert(digits.begin(), (eb <= 36 ? alpha : alpha62)[a % eb]), a /= eb; while (a);
      s += digits;
    }
    F r(p);
    ASSERT_EQ(nxf_set_str(r, s.c_str(), base), 0) << s;
    EXPECT_TRUE(well_formed(r)) << s;
    in << p << " " << base << " " << s << " " << text_of(r) << "\n";
    got.push_back("ok");
  }
  // Digits after the point lower the exponent: "12.5e1" becomes D = 125 with E = 0. With E = 0 and
  // D within p + 1 limbs no power is involved, so the result must be exact; otherwise a relative
  // error of 4 B^-p is allowed.
  auto want = python(std::string(py_float_helpers()) + R"PY(
def digit(c, b):
    return int(c, 36) if b <= 36 else "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz".index(c)
for line in sys.stdin:
    f = line.split(); p = int(f[0]); base = int(f[1]); s = f[2]; r = value(dec(*f[3:6]))
    b = 10 if base == 0 else abs(base); eb = 10 if base <= 0 else b
    neg = s.startswith("-"); s = s.lstrip("-")
    m, E = s, 0
    for mark in ("@", "e") if b <= 10 else ("@",):
        if mark in s: m, ex = s.rsplit(mark, 1); break
    else: ex = None
    if ex is not None:
        sg = -1 if ex.startswith("-") else 1; ex = ex.lstrip("-")
        E = 0
        for c in ex: E = E * eb + digit(c, eb)
        E *= sg
    if "." in m:
        a, c = m.split("."); E -= len(c); m = a + c
    D = 0
    for c in m: D = D * b + digit(c, b)
    x = Fraction(D) * Fraction(b) ** E * (-1 if neg else 1)
    if x == 0: ok = r == 0
    elif E == 0 and limbs(D) <= p + 1: ok = r == x
    else: ok = abs(r - x) <= abs(x) * 4 * Fraction(B) ** (-p)
    print("ok" if ok else "bad %s %s" % (float(r), float(x)))
)PY", in.str());
  expect_lines(in.str(), got, want);
}

TEST(FloatStr, ParseEdgesAndErrors) {
  F r(3);
  struct Row { const char* text; int base; const char* want; };  // want as "size exp hex"
  const Row rows[] = {
      {"0.000", 10, "0 0 0"},
      {"1e5", 10, "1 1 186a0"},
      {"1e5", 16, "1 1 1e5"},
      {"1@5", 16, "1 1 100000"},
      {"1@10", -16, "1 1 10000000000"},  // exponent in decimal: 16^10 = 2^40
      {"1 000", 10, "1 1 3e8"},
      {"  -12.5e1", 10, "-1 1 7d"},
      {".5@1", 16, "1 1 5"},
      {"zZ", 62, "1 1 ee9"},              // 61 * 62 + 35
      {"Zz", 36, "1 1 50f"},              // case folds up to 36
  };
  for (const Row& row : rows) {
    ASSERT_EQ(nxf_set_str(r, row.text, row.base), 0) << row.text;
    EXPECT_EQ(text_of(r), row.want) << row.text << " base " << row.base;
  }
  // A quotient by a power keeps p + 1 limbs, zeros included.
  ASSERT_EQ(nxf_set_str(r, "1@-1", 2), 0);
  // One half is 2^63 in the limb just below the point, hence exponent 0, and precision 3 keeps
  // four limbs.
  EXPECT_EQ(text_of(r), "4 0 " + to_hex(Limbs{0, 0, 0, 1ul << 63}));
  const Row bad[] = {{"", 10, ""},     {".", 10, ""},    {"-", 10, ""},     {"+1", 10, ""},
                     {"1.2.3", 10, ""}, {"12x", 10, ""},  {"1e", 10, ""},     {"1e+", 10, ""},
                     {"@5", 16, ""},    {"8", 8, ""},     {"1", 63, ""},      {"1", -63, ""},
                     {"1", 1, ""},      {"1@z", 16, ""},  {"1@1", -2, "ok"}};
  for (const Row& row : bad) {
    // Set again before each string, since a rejected one must leave the old value in place.
    nxf_set_si(r, -7);
    int rc = nxf_set_str(r, row.text, row.base);
    if (row.want[0] == 'o') {
      EXPECT_EQ(rc, 0) << row.text;
      continue;
    }
    EXPECT_EQ(rc, -1) << row.text << " base " << row.base;
    EXPECT_EQ(text_of(r), "-1 1 7") << row.text;
  }
  nxf_t x;
  EXPECT_EQ(nxf_init_set_str(x, "3", 10), 0);
  EXPECT_EQ(nxf_cmp_ui(x, 3), 0);
  nxf_clear(x);
}

TEST(FloatStr, StreamsAndDump) {
  F u(2);
  nxf_set_d(u, 0.5);
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(nxf_out_str(f, 10, 0, u), 5u);
  nxf_set_si(u, -255);
  // Base 16 uses "@" before the exponent, because "e" is a digit there: "-0.ff@2" has 7
  // characters.
  EXPECT_EQ(nxf_out_str(f, 16, 0, u), 7u);
  std::fputs("   12.5e1 next", f);
  std::rewind(f);
  char line[64] = {0};
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "0.5e0-0.ff@2   12.5e1 next");
  std::rewind(f);
  EXPECT_EQ(nxf_inp_str(u, f, 10), 0u);  // "0.5e0-0.ff@2" is no number
  // Skips the 12 characters of the first two outputs, which run together without a blank and so
  // read as a single bad token.
  std::fseek(f, 12, SEEK_SET);
  // The count includes the skipped blanks: 3 and the 6 characters of "12.5e1". The blank that ends
  // the number stays in the stream.
  EXPECT_EQ(nxf_inp_str(u, f, 10), 9u);
  EXPECT_EQ(nxf_cmp_ui(u, 125), 0);
  EXPECT_EQ(std::fgetc(f), ' ');
  EXPECT_EQ(nxf_inp_str(u, f, 10), 0u);
  std::fclose(f);
  // The dump goes to standard output, so it runs in a child whose output is captured.
  auto r = run_in_child([] {
    F a(2);
    nxf_set_si(a, -1234);
    nxf_dump(a);
    nxf_set_ui(a, 0);
    nxf_dump(a);
  });
  EXPECT_EQ(r.out, "-0.1234e4\n0.e0\n");
}
