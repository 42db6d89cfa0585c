// Formatted output and input of rationals: "%Q" directives against Python's
// Fraction, prefixes on both parts, padding of the whole fraction, and the
// reader's two parts (each with its own prefix under "%Qi", never reduced).
#include "format_support.hpp"
#include "integer_support.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace orvek::test {
namespace {

// Ties a rational record to a scope, so a test that leaves early through an ASSERT still clears
// it. Copying is deleted because a copied record would be cleared twice.
struct QS {
  nxq_t q;
  QS() { nxq_init(q); }
  // Values built here are in lowest terms: 6 and 4 would become 3/2.
  QS(long num, unsigned long den) {
    nxq_init(q);
    nxq_set_si(q, num, den);
    nxq_canonicalize(q);
  }
  ~QS() { nxq_clear(q); }
  QS(const QS&) = delete;
  QS& operator=(const QS&) = delete;
};

// Prints both stored parts without reducing them, so it shows 6/4 as read and 12/1 where "%Qd"
// would drop the denominator. Each string is released with its length plus one, counting the
// terminator.
std::string parts(nxq_srcptr q) {
  char* n = nxz_get_str(nullptr, 10, &q->_nx_numer);
  char* d = nxz_get_str(nullptr, 10, &q->_nx_denom);
  std::string r = std::string(n) + "/" + d;
  onx_free_func(n, std::strlen(n) + 1);
  onx_free_func(d, std::strlen(d) + 1);
  return r;
}

// Width and precision cover the whole fraction, with the zeros placed before the numerator.
// "%.5Qd" of 3/4 has three characters, so two zeros give "003/4". Prefixes are outside the
// precision: "%#.6Qo" of 8/9 pads the five characters "10/11" to "010/11", then prefixes each part
// to give "0010/011".
TEST(FormatRational, Directives) {
  struct Case {
    const char* format;
    long num;
    unsigned long den;
    const char* want;
  } cases[] = {
      {"%Qd", 3, 4, "3/4"},          {"%#Qx", 255, 16, "0xff/0x10"}, {"%Qd", 5, 1, "5"},
      {"%Qd", -3, 4, "-3/4"},        {"%#QX", -255, 16, "-0XFF/0X10"}, {"%#Qo", 8, 9, "010/011"},
      {"%08Qd", -3, 4, "-00003/4"},  {"%-8Qd|", 3, 4, "3/4     |"}, {"%+8Qd", 3, 4, "    +3/4"},
      {"%#Qx", 0, 1, "0"},           {"%.5Qd", 3, 4, "003/4"},     {"%#Qx", 1, 255, "0x1/0xff"},
      {"%#010Qx", 1, 2, "0x0001/0x2"},
      // The zero fill stays on under a precision; the octal prefixes stay in
      // front of the precision's zeros and of the denominator.
      {"%08.5Qd", 3, 4, "000003/4"}, {"%#.6Qo", 8, 9, "0010/011"},
  };
  for (const Case& c : cases) {
    QS q(c.num, c.den);
    EXPECT_EQ(formatted(c.format, q.q), c.want) << c.format << " of " << c.num << "/" << c.den;
  }
  QS n;
  // "%Qn" prints nothing and stores the count so far, 3, as the rational 3/1.
  EXPECT_EQ(formatted("abc%Qn", n.q), "abc");
  EXPECT_EQ(parts(n.q), "3/1");
}

TEST(FormatRational, AgainstPythonFraction) {
  Rng rng(1531);
  const char* formats[] = {"%Qd", "%+Qd", "%Qx", "%#QX", "%60Qd", "%-60Qd|", "%Qo", "%#Qo"};
  std::string input;
  std::vector<std::string> got;
  for (int iter = 0; iter < 64; ++iter) {
    Z num, den;
    const size_t nn = 1 + rng.below(5), dn = 1 + rng.below(4);
    Limbs a = random_normalized(rng, nn, Shape::Mixed), b = random_normalized(rng, dn);
    nx_ptr p = nxz_limbs_write(num, nx_size_t(nn));
    for (size_t i = 0; i < nn; ++i) p[i] = a[i];
    // The sign travels in the size, and the cast comes before the minus because nn is unsigned.
    nxz_limbs_finish(num, rng.below(2) ? -nx_size_t(nn) : nx_size_t(nn));
    p = nxz_limbs_write(den, nx_size_t(dn));
    for (size_t i = 0; i < dn; ++i) p[i] = b[i];
    nxz_limbs_finish(den, nx_size_t(dn));
    // Nine is one more than the eight formats, so the eight forced denominators of 1 (iterations
    // 0, 9, ... 63) meet each format once.
    if (iter % 9 == 0) nxz_set_si(den, 1);
    QS q;
    nxq_set_num(q.q, num);
    nxq_set_den(q.q, den);
    nxq_canonicalize(q.q);
    const char* f = formats[iter % 8];
    got.push_back(formatted(f, q.q));
    // Python gets the pair as drawn and reduces it itself, which also checks nxq_canonicalize.
    input += std::string(f) + " " + hex_of(num) + " " + hex_of(den) + "\n";
  }
  // The script splits on whitespace, so a format containing a blank would break its parsing.
  auto want = python(
      "from fractions import Fraction\n"
      "def part(v, conv, alt):\n"
      "    s = format(v, conv)\n"
      "    return ('0x' if conv == 'x' else '0X' if conv == 'X' else '0') + s if alt and v else s\n"
      "for line in sys.stdin:\n"
      "    f, n, d = line.split()\n"
      "    q = Fraction(int(n, 16), int(d, 16))\n"
      "    conv = f.rstrip('|')[-1]\n"
      "    conv = 'd' if conv == 'd' else conv\n"
      "    alt = '#' in f\n"
      "    s = ('-' if q < 0 else '+' if '+' in f else '') + part(abs(q.numerator), conv, alt)\n"
      "    if q.denominator != 1: s += '/' + part(q.denominator, conv, alt)\n"
      "    if '60' in f: s = s.ljust(60) + '|' if '-' in f else s.rjust(60)\n"
      "    print(s)\n",
      input);
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << formats[i % 8];
}

TEST(FormatRational, Scanning) {
  struct Case {
    const char* input;
    const char* format;
    int result;
    const char* want;  // numerator/denominator as stored ("untouched": 7/9)
    int consumed;
  } cases[] = {
      {"6/4", "%Qd", 1, "6/4", 3},
      {"0x10/010", "%Qi", 1, "16/8", 8},
      {"-0x10/0x3 ", "%Qi", 1, "-16/3", 9},
      {"3/ 4", "%Qd", 0, "7/9", -1},
      {"/4", "%Qd", 0, "7/9", -1},
      {"12", "%Qd", 1, "12/1", 2},
      {"ff/A", "%Qx", 1, "255/10", 4},
      {"123/456", "%5Qd", 1, "123/4", 5},
      {"", "%Qd", -1, "7/9", -1},
  };
  for (const Case& c : cases) {
    QS q;
    // A preset 7/9 shows whether a failed read left the record alone.
    nxq_set_si(q.q, 7, 9);
    // Stays -1 when scanning stops before the appended "%n".
    int n = -1;
    const std::string f = std::string(c.format) + "%n";
    EXPECT_EQ(onx_sscanf(c.input, f.c_str(), q.q, &n), c.result) << c.input;
    EXPECT_EQ(parts(q.q), c.want) << c.input;
    EXPECT_EQ(n, c.consumed) << c.input;
  }
  // "3/" is consumed by the invalid number; the blank is next.
  QS q;
  const char* pos = "3/ 4";
  EXPECT_EQ(scan_at(&pos, "%Qd", q.q), 0);
  EXPECT_STREQ(pos, " 4");
  // The suppressed "1/2" and the "%Qn" both leave the result at 0, yet the six characters consumed
  // are stored as 6/1.
  EXPECT_EQ(onx_sscanf("ab 1/2", "ab %*Qd%Qn", q.q), 0);
  EXPECT_EQ(parts(q.q), "6/1");
}

TEST(FormatRational, RoundTrips) {
  Rng rng(1532);
  // "%Qi" finds the base from each part's prefix, so it is paired with "#" output; unprefixed text
  // needs a reader with a fixed base.
  const char* pairs[][2] = {{"%Qd", "%Qd"}, {"%#Qx", "%Qi"}, {"%QX", "%Qx"}, {"%#Qo", "%Qi"},
                            {"%Qo", "%Qo"}};
  for (int iter = 0; iter < 60; ++iter) {
    QS q, back;
    // The shift leaves room for the sign, and the set low bit keeps the denominator from being
    // zero.
    nxq_set_si(q.q, long(rng.next() >> 2) * (rng.below(2) ? -1 : 1), rng.next() | 1);
    nxq_canonicalize(q.q);
    const auto& pr = pairs[iter % 5];
    const std::string s = formatted(pr[0], q.q);
    EXPECT_EQ(onx_sscanf(s.c_str(), pr[1], back.q), 1) << s;
    EXPECT_TRUE(nxq_equal(q.q, back.q)) << pr[0] << " " << s;
  }
}

}  // namespace
}  // namespace orvek::test
