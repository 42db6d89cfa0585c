// Formatted output and input of floats: "%F" directives against the C
// library's printf of the same double, the fixed-style rounding, general
// style, hexadecimal layout, and the reader's point, exponents and
// hexadecimal floats.
#include "format_support.hpp"

#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace orvek::test {
namespace {

struct FS {
  nxf_t f;
  explicit FS(double d, nx_bits_t bits = 128) {
    nxf_init2(f, bits);
    nxf_set_d(f, d);
  }
  FS(const char* s, nx_bits_t bits) {
    nxf_init2(f, bits);
    nxf_set_str(f, s, 10);
  }
  ~FS() { nxf_clear(f); }
  FS(const FS&) = delete;
  FS& operator=(const FS&) = delete;
};

TEST(FormatFloat, Directives) {
  struct Case {
    const char* format;
    double value;
    const char* want;
  } cases[] = {
      {"%.3Ff", 2.0625, "2.063"},        {"%.2Ff", 0.001, "0.00"},
      {"%.0Ff", 0.6, "1"},               {"%.0Ff", 0.4, "0"},
      {"%.1Ff", 9.96, "10.0"},           {"%.2Ff", 99.999, "100.00"},
      {"%Fe", 1.5, "1.500000e+00"},      {"%.2FE", 12345, "1.23E+04"},
      {"%Fe", 0, "0.000000e+00"},        {"%Ff", 0, "0.000000"},
      {"%Fg", 0.0001, "0.0001"},         {"%Fg", 0.00001, "1e-05"},
      {"%Fg", 1234567, "1.23457e+06"},   {"%#Fg", 1.5, "1.50000"},
      {"%#Fg", 100, "100.000"},          {"%#.3Fg", 1234567, "1.23e+06"},
      {"%Fa", 1, "0x1p+0"},              {"%FA", 1, "0X1P+0"},
      {"%Fa", 0.5, "0x8p-4"},            {"%.2Fa", 1, "0x1.00p+0"},
      {"%+010.2Ff", 2.5, "+000002.50"},  {"%-10.1Ff|", 2.5, "2.5       |"},
      {"%-010.1Ff|", 2.5, "2.5       |"}, {"% .1Ff", 2.5, " 2.5"},
      {"%#.0Ff", 3, "3."},               {"%#.0Fe", 3, "3.e+00"},
      {"%12.4Fe", -1234.5678, " -1.2346e+03"}, {"%Ff", -1e-7, "-0.000000"},
      {"%Ff", 1e20, "100000000000000000000.000000"},
      {"%.3Fe", 1e-300, "1.000e-300"},
  };
  for (const Case& c : cases) {
    FS f(c.value);
    EXPECT_EQ(formatted(c.format, f.f), c.want) << c.format << " of " << c.value;
  }
  // A negative "*" precision is precision 0.
  FS x(1.75);
  EXPECT_EQ(formatted("%.*Ff|%.*Fe|%.*Fg", -1, x.f, -6, x.f, -1, x.f), "2|2e+00|2");
  FS n(0.0);
  EXPECT_EQ(formatted("abcd%Fn", n.f), "abcd");
  EXPECT_EQ(nxf_cmp_si(n.f, 4), 0);
}

// Flag rules where this layout and the C library's printf part ways.
TEST(FormatFloat, FlagRules) {
  struct Case {
    const char* format;
    double value;
    const char* want;
  } cases[] = {
      // "#" in general style adds trailing zeros until the digit places
      // shown reach the precision, and every place counts: the lone "0" in
      // front of the point of a value below 1 and the zeros that lead its
      // digits after the point. The digits are still rounded to the precision.
      {"%#Fg", 0.0001, "0.00010"},  {"%#Fg", 0.5, "0.50000"},     {"%#Fg", 0, "0.00000"},
      {"%#.3Fg", 0.0001, "0.0001"}, {"%#.2Fg", 0.05, "0.05"},     {"%#.4Fg", 0.25, "0.250"},
      {"%#Fg", 0.123456789, "0.123457"}, {"%#.0Fg", 0.5, "0.5"},  {"%#10Fg|", 0.5, "   0.50000|"},
      {"%#FG", 0.001, "0.00100"},   {"%#Fg", 0.00001, "1.00000e-05"},
      // "+" and " ": the one given last wins.
      {"%+ .1Ff", 2.5, " 2.5"},     {"% +.1Ff", 2.5, "+2.5"},     {"% +.1Fe", -2.5, "-2.5e+00"},
      // "-" with "0" pads with blanks, as for integers.
      {"%0-8.0Ff|", 3, "3       |"},
      // A "." without digits leaves the precision unset: every digit shows.
      {"%.Ff", 2.5, "2.5"},         {"%.Fe", 1.5, "1.5e+00"},
      // Fixed style rounds once, from the value: digits that the string
      // conversion rounded up to a lone half do not round up again.
      {"%.0Ff", 0x1.ff80de39e2bccp-2, "0"}, {"%.4Ff", -0x1.620c47d96a86bp-2, "-0.3457"},
      {"%.0Ff", 0.5, "1"},          {"%.1Ff", 0.25, "0.3"},
  };
  for (const Case& c : cases) {
    FS f(c.value);
    EXPECT_EQ(formatted(c.format, f.f), c.want) << c.format << " of " << c.value;
  }
}

// The same flags, width and precision on "%F<conv>" of a float holding a
// double and on "%<conv>" of that double through the C library.
TEST(FormatFloat, AgainstCLibrary) {
  Rng rng(1541);
  const char flags[] = "-+ #0";
  const char convs[] = "eEfgG";
  for (int iter = 0; iter < 3000; ++iter) {
    const char conv = convs[rng.below(5)];
    std::string spec;
    for (int k = int(rng.below(4)); k > 0; --k) spec += flags[rng.below(5)];
    if (rng.below(2)) spec += std::to_string(rng.below(30));
    int prec = 6;
    if (rng.below(3)) {
      prec = int(rng.below(conv == 'f' ? 20 : 25));
      spec += "." + std::to_string(prec);
    }
    // Random 53-bit mantissas over a wide exponent range, some small integers
    // and exact binary fractions.
    double d;
    switch (rng.below(4)) {
      case 0: d = double(long(rng.below(2000000)) - 1000000); break;
      case 1: d = std::ldexp(double(rng.next() >> 11), int(rng.below(120)) - 100); break;
      default: d = std::ldexp(double(rng.next() >> 11), int(rng.below(200)) - 100); break;
    }
    if (rng.below(2)) d = -d;
    // Exact decimal ties are left out: the C library rounds them to even,
    // this library rounds them up. A tie is a 5 followed by zeros only.
    const bool fixed = conv == 'f';
    const bool general = conv == 'g' || conv == 'G';
    const int digits = general ? (prec > 1 ? prec : 1) - 1 : prec;
    std::string longer = c_formatted(fixed ? "%.*f" : "%.*e", digits + 26, std::fabs(d));
    if (!fixed) longer = longer.substr(0, longer.find('e'));
    if (longer.compare(longer.size() - 26, 26, "5" + std::string(25, '0')) == 0) continue;
    // Only the last of "+" and " " goes to the C library (the one that wins
    // here). "#" in general style on a value below 1 keeps fewer zeros than
    // the C library does: FlagRules covers it.
    if (general && spec.find('#') != std::string::npos && d != 0 && std::fabs(d) < 1) continue;
    const std::string cspec = last_sign_flag_only(spec);
    const std::string ours = "[%" + spec + "F" + conv + "]";
    const std::string theirs = "[%" + cspec + conv + "]";
    FS f(d, 512);  // room for every digit the C library prints of these doubles
    const std::string want = c_formatted(theirs.c_str(), d);
    ASSERT_EQ(formatted(ours.c_str(), f.f), want) << ours << " of " << c_formatted("%.60g", d);
  }
}

// A high-precision value against Python's decimal module.
TEST(FormatFloat, HighPrecisionAgainstPython) {
  const char* pi = "3.14159265358979323846264338327950288419716939937510582097494459230781640628";
  FS f(pi, 400);
  const std::string got = formatted("%.50Ff|%.60Fe|%-70.40Fg|", f.f, f.f, f.f);
  auto want = python(
      "from decimal import Decimal, getcontext, ROUND_HALF_UP\n"
      "getcontext().prec = 200\n"
      "x = Decimal(sys.stdin.read().strip())\n"
      "f = x.quantize(Decimal('1e-50'), rounding=ROUND_HALF_UP)\n"
      "m, ex = '{:.60e}'.format(x).split('e')\n"
      "e = m + 'e' + ('-' if int(ex) < 0 else '+') + '%02d' % abs(int(ex))\n"
      "g = '{:.40g}'.format(x)\n"
      "print(str(f) + '|' + e + '|' + g.ljust(70) + '|')\n",
      pi);
  ASSERT_EQ(want.size(), 1u);
  EXPECT_EQ(got, want[0]);
}

struct FCase {
  const char* input;
  const char* format;
  int result;
  const char* want;  // value as decimal text; "untouched" leaves 7
  int consumed;
};

TEST(FormatFloat, Scanning) {
  const FCase cases[] = {
      {"017", "%Fi", 1, "17", 3},
      {"0x1.8p1", "%Ff", 1, "3", 7},
      {"0X1.8P-1", "%Fg", 1, "0.75", 8},
      {"1.5e2", "%Ff", 1, "150", 5},
      {"  -.5x", "%Fe", 1, "-0.5", 5},
      {"1.5E+3x", "%FE", 1, "1500", 6},
      {"+2.25", "%Ff", 1, "2.25", 5},
      {"1.25", "%3Ff", 1, "1.2", 3},
      {"1e", "%Ff", 0, "7", -1},
      {".e1", "%Ff", 0, "7", -1},
      {"e1", "%Ff", 0, "7", -1},
      {"0x", "%Ff", 0, "7", -1},
      {"-", "%Ff", 0, "7", -1},
      {"", "%Ff", -1, "7", -1},
      {"12.5.5", "%Ff", 1, "12.5", 4},
      {"777", "%Fd", 1, "777", 3},
      {"ff.8x", "%Fx", 1, "255.5", 4},
      {"17.48", "%Fo", 1, "15.5", 4},
  };
  for (const FCase& c : cases) {
    FS f(7.0);
    FS want(c.want, 128);
    int n = -1;
    const std::string fm = std::string(c.format) + "%n";
    EXPECT_EQ(onx_sscanf(c.input, fm.c_str(), f.f, &n), c.result) << c.format << " on " << c.input;
    EXPECT_EQ(nxf_cmp(f.f, want.f), 0) << c.format << " on " << c.input;
    EXPECT_EQ(n, c.consumed) << c.format << " on " << c.input;
  }
  FS f(0.0);
  EXPECT_EQ(onx_sscanf("  1.5 ", " %*Ff %Fn", f.f), 0);
  EXPECT_EQ(nxf_cmp_si(f.f, 6), 0);
}

// Hexadecimal output is exact, so "%Fa" scans back to the same value.
TEST(FormatFloat, HexRoundTrip) {
  Rng rng(1542);
  for (int iter = 0; iter < 100; ++iter) {
    FS f(0.0, 256), back(0.0, 512);
    // A value with more bits than a double: a sum of two scaled doubles.
    const int ea = int(rng.below(400)) - 200;
    FS a(std::ldexp(double(rng.next() >> 11), ea), 256);
    FS b(std::ldexp(double(rng.next() >> 11), ea - int(rng.below(150))), 256);
    nxf_add(f.f, a.f, b.f);
    if (rng.below(2)) nxf_neg(f.f, f.f);
    const std::string s = formatted(iter % 2 ? "%FA" : "%Fa", f.f);
    EXPECT_EQ(onx_sscanf(s.c_str(), "%Fg", back.f), 1) << s;
    EXPECT_EQ(nxf_cmp(f.f, back.f), 0) << s;
  }
}

}  // namespace
}  // namespace orvek::test
