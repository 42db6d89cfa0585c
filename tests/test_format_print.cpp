// Formatted output: the engine's directives against the C library's printf
// (the same flags on a long) and Python's % on big integers, the argument
// walk through mixed formats, and the four targets.
#include "format_support.hpp"
#include "integer_support.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace orvek::test {
namespace {

struct ZS {  // an integer record set from a long or a decimal text
  nxz_t z;
  explicit ZS(long v) { nxz_init_set_si(z, v); }
  explicit ZS(const std::string& dec) {
    nxz_init(z);
    nxz_set_str(z, dec.c_str(), 10);
  }
  ~ZS() { nxz_clear(z); }
  ZS(const ZS&) = delete;
  ZS& operator=(const ZS&) = delete;
};

std::string vformat(const char* fmt, va_list ap) {
  va_list copy;
  va_copy(copy, ap);
  const int n = onx_vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  EXPECT_GE(n, 0) << fmt;
  std::string out(size_t(n > 0 ? n : 0) + 1, '\0');
  EXPECT_EQ(onx_vsnprintf(out.data(), out.size(), fmt, ap), n) << fmt;
  out.resize(size_t(n > 0 ? n : 0));
  return out;
}

std::string fmt(const char* f, ...) {
  va_list ap;
  va_start(ap, f);
  std::string s = vformat(f, ap);
  va_end(ap);
  return s;
}

TEST(FormatPrint, IntegerDirectives) {
  struct Case {
    const char* format;
    long value;
    const char* want;
  } cases[] = {
      {"%Zd", -42, "-42"},      {"%+Zd", 42, "+42"},         {"% Zd", 42, " 42"},
      {"%08Zd", -42, "-0000042"}, {"%-8Zd|", 42, "42      |"}, {"%8Zd", 42, "      42"},
      {"%#Zx", 255, "0xff"},    {"%#ZX", 255, "0XFF"},       {"%#Zo", 8, "010"},
      {"%#Zx", 0, "0"},         {"%.0Zd", 0, ""},            {"%.5Zd", 42, "00042"},
      {"%Zu", 7, "7"},          {"%Zi", -7, "-7"},           {"%#010Zx", 255, "0x000000ff"},
      {"%+.0Zd", 0, "+"},       {"%Zx", -255, "-ff"},        {"%#Zx", -255, "-0xff"},
      {"%'Zd", 5, "5"},         {"%hZd", 3, "3"},
  };
  for (const Case& c : cases) {
    ZS z(c.value);
    EXPECT_EQ(fmt(c.format, z.z), c.want) << c.format << " of " << c.value;
  }
}

// The flag rules where this engine and the C library's printf part ways.
TEST(FormatPrint, FlagRules) {
  struct Case {
    const char* format;
    long value;
    const char* want;
  } cases[] = {
      // "-" with "0": zeros after the digits would print another number, so
      // a left-justified field is padded with blanks in either flag order.
      {"%-08Zd|", 5, "5       |"}, {"%0-8Zd|", 42, "42      |"},
      {"%-08.3Zd|", 42, "042     |"},
      // "0" keeps its zero fill when a precision is given: the precision's
      // zeros come first, the fill makes up the rest of the width.
      {"%08.3Zd", 42, "00000042"}, {"%08.3Zd", -42, "-0000042"}, {"%08.0Zd", 0, "00000000"},
      {"%#08.3Zx", 255, "0x0000ff"}, {"%+06.4Zd", 7, "+00007"}, {"%08.10Zd", 1, "0000000001"},
      // "+" and " ": the one given last wins.
      {"%+ Zd", 42, " 42"},       {"% +Zd", 42, "+42"},        {"%+ +  Zd", 42, " 42"},
      {"% +Zd", -42, "-42"},      {"%+ 5Zd", 0, "    0"},
      // "#" prefixes a part that is not zero. A zero with precision 0 prints
      // no digits: hex then prints nothing at all, while octal's prefix is the
      // one digit "0" that stands for the zero.
      {"%#.0Zx", 0, ""},          {"%#.0ZX", 0, ""},           {"%#5.0Zx|", 0, "     |"},
      {"%#.0Zo", 0, "0"},         {"%#.3Zo", 0, "000"},        {"%#.0Zx", 1, "0x1"},
      // The octal prefix stays in front of the precision's zeros.
      {"%#.5Zo", 8, "000010"},    {"%#.3Zo", 8, "0010"},       {"%#.2Zo", 8, "010"},
      {"%#08.4Zo", -8, "-0000010"},
      // A "." without digits leaves the precision unset: a zero keeps its digit.
      {"%.Zd", 0, "0"},           {"%.Zx", 255, "ff"},
  };
  for (const Case& c : cases) {
    ZS z(c.value);
    EXPECT_EQ(fmt(c.format, z.z), c.want) << c.format << " of " << c.value;
  }
}

// A "*" precision comes from an int argument; a negative one is precision 0
// (not "no precision"), so a zero prints no digits.
TEST(FormatPrint, NegativeStarPrecisionIsZero) {
  struct Case {
    const char* format;
    int star;
    long value;
    const char* want;
  } cases[] = {
      {"%.*Zd|", -1, 0, "|"},  {"%.*Zd", -5, 42, "42"},   {"%5.*Zd|", -3, 0, "     |"},
      {"%.*Zd", 3, 4, "004"},  {"%#.*Zx|", -2, 0, "|"},   {"%-3.*Zd|", INT32_MIN, 0, "   |"},
  };
  for (const Case& c : cases) {
    ZS z(c.value);
    EXPECT_EQ(fmt(c.format, c.star, z.z), c.want) << c.format << " with " << c.star;
  }
  // Limb vectors and rationals read the precision the same way.
  const nx_limb_t zero[1] = {0};
  EXPECT_EQ(fmt("%.*Nd|", -1, zero, 1), "|");
  nxq_t q;
  nxq_init(q);
  EXPECT_EQ(fmt("%.*Qd|%.*Qd", -7, q, -1, q), "|");
  nxq_clear(q);
}

// The same flags, width and precision on "%Z<conv>" of an integer record and
// on "%l<conv>" of a long through the C library give the same text.
TEST(FormatPrint, FlagsAgainstCLibrary) {
  Rng rng(1501);
  const char flags[] = "-+ #0";
  const char convs[] = "diuxXo";
  const long edge[] = {0, 1, -1, 7, 8, 255, -255, 4096, 1000000007, 2147483647, -2147483648L,
                       (long)0x7fffffffffffffffL};
  for (int iter = 0; iter < 3000; ++iter) {
    const char conv = convs[rng.below(6)];
    const bool is_signed = conv == 'd' || conv == 'i';
    std::string spec;
    for (int k = int(rng.below(4)); k > 0; --k) {
      char f = flags[rng.below(5)];
      if (!is_signed && (f == '+' || f == ' ')) continue;  // unsigned: C drops them
      spec += f;
    }
    const bool star_w = rng.below(4) == 0;
    const bool star_p = rng.below(4) == 0;
    int w = int(rng.below(25)) - (star_w ? 12 : 0);
    int p = int(rng.below(14)) - (star_p ? 3 : 0);
    if (star_w) spec += '*';
    else if (rng.below(2)) spec += std::to_string(w);
    const bool has_p = star_p || rng.below(2);
    if (star_p) spec += ".*";
    else if (has_p) spec += "." + std::to_string(p);
    long v = rng.below(3) ? edge[rng.below(12)] : long(rng.next() >> rng.below(64));
    if (!is_signed && v < 0) v = -(v + 1);
    if (is_signed && rng.below(2)) v = -v;
    ZS z(v);
    // Where the rules part ways (see FlagRules), the C library is asked for
    // the same text: only the last of "+" and " " goes to it, and a negative
    // "*" precision is 0. A zero fill under a precision, and precision zeros
    // after a "#" octal prefix, have no C counterpart: FlagRules covers them.
    const std::string cspec = last_sign_flag_only(spec);
    const int cp = star_p && p < 0 ? 0 : p;
    const bool left = spec.find('-') != std::string::npos || (star_w && w < 0);
    if (has_p && !left && spec.find('0') < spec.find_first_of("123456789*.")) continue;
    if (has_p && conv == 'o' && spec.find('#') != std::string::npos && v != 0 &&
        cp > int(c_formatted("%lo", v).size()))
      continue;
    const std::string ours = "[%" + spec + "Z" + conv + "]";
    const std::string theirs = "[%" + cspec + "l" + conv + "]";
    std::string got, want;
    if (star_w && star_p) {
      got = fmt(ours.c_str(), w, p, z.z);
      want = c_formatted(theirs.c_str(), w, cp, v);
    } else if (star_w) {
      got = fmt(ours.c_str(), w, z.z);
      want = c_formatted(theirs.c_str(), w, v);
    } else if (star_p) {
      got = fmt(ours.c_str(), p, z.z);
      want = c_formatted(theirs.c_str(), cp, v);
    } else {
      got = fmt(ours.c_str(), z.z);
      want = c_formatted(theirs.c_str(), v);
    }
    ASSERT_EQ(got, want) << ours << " w=" << w << " p=" << p << " v=" << v;
  }
}

// Big integers against Python's % operator across flags, widths and bases.
TEST(FormatPrint, BigIntegersAgainstPython) {
  Rng rng(1502);
  const char* specs[] = {"%Zd", "%+Zd", "% Zd", "%-120Zd|", "%0150Zd", "%150Zd", "%.200Zd",
                         "%+0140Zd", "%Zx", "%ZX", "%#Zx", "%#ZX", "%#0130Zx", "%Zo",
                         "%-#90ZX|", "%.130Zo"};
  std::string input;
  std::vector<std::string> got;
  for (int iter = 0; iter < 64; ++iter) {
    Z z;
    const size_t n = 1 + rng.below(8);
    Limbs v = random_normalized(rng, n, Shape::Mixed);
    nx_ptr p = nxz_limbs_write(z, nx_size_t(n));
    for (size_t i = 0; i < n; ++i) p[i] = v[i];
    const bool neg = rng.below(2);
    nxz_limbs_finish(z, neg ? -nx_size_t(n) : nx_size_t(n));
    const char* spec = specs[iter % 16];
    std::string py = spec;
    py.erase(py.find('Z'), 1);
    input += py + " " + hex_of(z) + "\n";
    got.push_back(fmt(spec, z.get()));
  }
  auto want = python(
      "for line in sys.stdin:\n"
      "    f, v = line[:-1].rsplit(' ', 1)\n"
      "    print(f % int(v, 16))\n",
      input);
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "case " << i;
}

TEST(FormatPrint, LimbVectorsAndCounts) {
  const nx_limb_t five[3] = {5, 0, 0};
  EXPECT_EQ(fmt("%Nd", five, 3), "5");
  EXPECT_EQ(fmt("%Nd", five, -1), "-5");
  EXPECT_EQ(fmt("%Nd", five, 0), "0");
  const nx_limb_t two64[2] = {0, 1};
  EXPECT_EQ(fmt("%#Nx", two64, 2), "0x10000000000000000");
  EXPECT_EQ(fmt("%Mx %Mu", (nx_limb_t)~0ul, (nx_limb_t)7), "ffffffffffffffff 7");

  int n_int = -1;
  signed char n_char = -1;
  short n_short = -1;
  long n_long = -1;
  ZS zc(99);
  nx_limb_t limbs[3] = {9, 9, 9};
  EXPECT_EQ(fmt("abc%n%d%hhn%hn|%ln%Zn%Nn", &n_int, 12345, &n_char, &n_short, &n_long, zc.z,
                limbs, (nx_size_t)3),
            "abc12345|");
  EXPECT_EQ(n_int, 3);
  EXPECT_EQ(n_char, 8);
  EXPECT_EQ(n_short, 8);
  EXPECT_EQ(n_long, 9);
  EXPECT_EQ(nxz_cmp_si(zc.z, 9), 0);
  EXPECT_EQ(limbs[0], 9u);
  EXPECT_EQ(limbs[1], 0u);
  EXPECT_EQ(limbs[2], 0u);
}

// Mixtures of standard and library directives, "*" arguments and "%%": the
// argument walk must hand the C library each stretch with its own arguments.
TEST(FormatPrint, MixedFormatsAgainstCLibrary) {
  ZS a(-123456789), b(255), c(0);
  const long av = -123456789, bv = 255, cv = 0;
  EXPECT_EQ(fmt("%d %Zd %s", 7, a.z, "str"), c_formatted("%d %ld %s", 7, av, "str"));
  EXPECT_EQ(fmt("%%%5.2f|%-*Zd|%c%c%%|%*.*Zx|%Lg|%p|%#Zo", 3.14159, 12, a.z, 'x', 'y', 9, 4,
                b.z, (long double)2.5, (void*)&a, c.z),
            c_formatted("%%%5.2f|%-*ld|%c%c%%|%*.*lx|%Lg|%p|%#lo", 3.14159, 12, av, 'x', 'y', 9,
                        4, bv, (long double)2.5, (void*)&a, cv));
  EXPECT_EQ(fmt("%hhd %hd %lld %zu %jd %td %qd %Zd", 300, 70000, 1LL << 40, (size_t)5,
                (long)-6, (long)7, (long long)8, b.z),
            c_formatted("%hhd %hd %lld %zu %jd %td %lld %ld", 300, 70000, 1LL << 40, (size_t)5,
                 (long)-6, (long)7, (long long)8, bv));
  // Many directives in one format.
  std::string ours, theirs;
  for (int i = 0; i < 40; ++i) {
    ours += "%d:%Zx:%*s,";
    theirs += "%d:%lx:%*s,";
  }
  ZS z(0xabcdef);
  EXPECT_EQ(fmt(ours.c_str(), 1, z.z, 3, "a", 2, z.z, 3, "b", 3, z.z, 3, "c", 4, z.z, 3, "d", 5,
                z.z, 3, "e", 6, z.z, 3, "f", 7, z.z, 3, "g", 8, z.z, 3, "h", 9, z.z, 3, "i", 10,
                z.z, 3, "j", 11, z.z, 3, "k", 12, z.z, 3, "l", 13, z.z, 3, "m", 14, z.z, 3, "n",
                15, z.z, 3, "o", 16, z.z, 3, "p", 17, z.z, 3, "q", 18, z.z, 3, "r", 19, z.z, 3,
                "s", 20, z.z, 3, "t", 21, z.z, 3, "u", 22, z.z, 3, "v", 23, z.z, 3, "w", 24, z.z,
                3, "x", 25, z.z, 3, "y", 26, z.z, 3, "z", 27, z.z, 3, "A", 28, z.z, 3, "B", 29,
                z.z, 3, "C", 30, z.z, 3, "D", 31, z.z, 3, "E", 32, z.z, 3, "F", 33, z.z, 3, "G",
                34, z.z, 3, "H", 35, z.z, 3, "I", 36, z.z, 3, "J", 37, z.z, 3, "K", 38, z.z, 3,
                "L", 39, z.z, 3, "M", 40, z.z, 3, "N"),
            c_formatted(theirs.c_str(), 1, 0xabcdefL, 3, "a", 2, 0xabcdefL, 3, "b", 3, 0xabcdefL, 3,
                 "c", 4, 0xabcdefL, 3, "d", 5, 0xabcdefL, 3, "e", 6, 0xabcdefL, 3, "f", 7,
                 0xabcdefL, 3, "g", 8, 0xabcdefL, 3, "h", 9, 0xabcdefL, 3, "i", 10, 0xabcdefL, 3,
                 "j", 11, 0xabcdefL, 3, "k", 12, 0xabcdefL, 3, "l", 13, 0xabcdefL, 3, "m", 14,
                 0xabcdefL, 3, "n", 15, 0xabcdefL, 3, "o", 16, 0xabcdefL, 3, "p", 17, 0xabcdefL,
                 3, "q", 18, 0xabcdefL, 3, "r", 19, 0xabcdefL, 3, "s", 20, 0xabcdefL, 3, "t", 21,
                 0xabcdefL, 3, "u", 22, 0xabcdefL, 3, "v", 23, 0xabcdefL, 3, "w", 24, 0xabcdefL,
                 3, "x", 25, 0xabcdefL, 3, "y", 26, 0xabcdefL, 3, "z", 27, 0xabcdefL, 3, "A", 28,
                 0xabcdefL, 3, "B", 29, 0xabcdefL, 3, "C", 30, 0xabcdefL, 3, "D", 31, 0xabcdefL,
                 3, "E", 32, 0xabcdefL, 3, "F", 33, 0xabcdefL, 3, "G", 34, 0xabcdefL, 3, "H", 35,
                 0xabcdefL, 3, "I", 36, 0xabcdefL, 3, "J", 37, 0xabcdefL, 3, "K", 38, 0xabcdefL,
                 3, "L", 39, 0xabcdefL, 3, "M", 40, 0xabcdefL, 3, "N"));
  // A format ending inside a directive is handed to the C library as it is
  // (which refuses it here), and nothing after its end is read.
  char buf[32];
  const char* lone = "%";
  const char* lone_width = "x%12";
  const int c1 = std::snprintf(buf, sizeof buf, lone);
  const int c2 = std::snprintf(buf, sizeof buf, lone_width);
  EXPECT_EQ(onx_snprintf(buf, sizeof buf, "%Zd%", b.z), c1 < 0 ? -1 : 3 + c1);
  EXPECT_EQ(onx_snprintf(buf, sizeof buf, "%Zd%s%Zdx%12", b.z, "s", b.z), c2 < 0 ? -1 : 7 + c2);
}

// Random formats of twelve pieces, each taking an int, an integer and a
// double in its own way (as width, precision, character or value), against
// the same format with "%l" for "%Z" and longs for the integers: every
// stretch must reach the C library with its own arguments. Signs and flags
// of the number directives are covered above; here the walk is the point.
TEST(FormatPrint, RandomMixturesAgainstCLibrary) {
  const char* pieces[][2] = {
      {"%*Zd|%.3f", "%*ld|%.3f"},       {"%d:%#Zx:%g", "%d:%#lx:%g"},
      {"%c%%%+Zd%%%.1e", "%c%%%+ld%%%.1e"}, {"%-*Zi[%8.2f]", "%-*li[%8.2f]"},
      {"%.*Zd%a", "%.*ld%a"},           {"%hhd%ZX%G", "%hhd%lX%G"},
      {"<%x>%Zo<%E>", "<%x>%lo<%E>"},   {"%%%i %Zu %%%+f", "%%%i %lu %%%+f"},
  };
  Rng rng(1503);
  long v[12];
  int w[12];
  double d[12];
  std::vector<std::unique_ptr<ZS>> z;
  for (int i = 0; i < 12; ++i) {
    v[i] = long(rng.next() >> (1 + rng.below(63)));  // unsigned conversions too: no sign
    w[i] = 33 + int(rng.below(40));
    d[i] = double(long(rng.next() >> 20)) / 1024.0;
    z.push_back(std::make_unique<ZS>(v[i]));
  }
  for (int iter = 0; iter < 300; ++iter) {
    std::string ours, theirs;
    for (int i = 0; i < 12; ++i) {
      const auto& pc = pieces[rng.below(8)];
      ours += pc[0];
      theirs += pc[1];
    }
#define ORVEK_TRIPLES(X) w[0], X(0), d[0], w[1], X(1), d[1], w[2], X(2), d[2], w[3], X(3), d[3], \
      w[4], X(4), d[4], w[5], X(5), d[5], w[6], X(6), d[6], w[7], X(7), d[7], w[8], X(8), d[8], \
      w[9], X(9), d[9], w[10], X(10), d[10], w[11], X(11), d[11]
#define ORVEK_Z(i) z[i]->z
#define ORVEK_V(i) v[i]
    ASSERT_EQ(fmt(ours.c_str(), ORVEK_TRIPLES(ORVEK_Z)),
              c_formatted(theirs.c_str(), ORVEK_TRIPLES(ORVEK_V)))
        << ours;
#undef ORVEK_TRIPLES
#undef ORVEK_Z
#undef ORVEK_V
  }
}

// onx_snprintf truncates as snprintf does, at every size, never writing past
// the buffer, and returns the length the whole output would have had.
TEST(FormatPrint, BoundedBufferTruncation) {
  ZS big("-98765432109876543210987654321");
  const long small = 4242;
  ZS zsmall(small);
  const char* ours = "x%sy%Zdz%-6Zd|%d";
  const std::string want = c_formatted("x%sy%sz%-6ld|%d", "<str>", "-98765432109876543210987654321",
                                small, 77);
  for (size_t size = 0; size <= want.size() + 2; ++size) {
    std::vector<char> buf(size + 8, '#');
    const int r = onx_snprintf(buf.data(), size, ours, "<str>", big.z, zsmall.z, 77);
    ASSERT_EQ(r, int(want.size())) << size;
    if (size > 0) {
      const size_t kept = std::min(size - 1, want.size());
      EXPECT_EQ(std::string(buf.data(), kept), want.substr(0, kept)) << size;
      EXPECT_EQ(buf[kept], '\0') << size;
      for (size_t i = kept + 1; i < buf.size(); ++i) ASSERT_EQ(buf[i], '#') << size;
    } else {
      for (char ch : buf) ASSERT_EQ(ch, '#');
    }
  }
  char four[4];
  ZS z(123456);
  EXPECT_EQ(onx_snprintf(four, 4, "%Zd", z.z), 6);
  EXPECT_STREQ(four, "123");
  // A standard stretch longer than the measuring block of the bounded target.
  std::string longtext(1000, 'q');
  char tiny[2];
  EXPECT_EQ(onx_snprintf(tiny, 2, "%s%Zd", longtext.c_str(), z.z), 1006);
  EXPECT_STREQ(tiny, "q");
}

TEST(FormatPrint, EveryTargetGivesTheSameText) {
  MemoryCheck mem;
  ZS z("-1234567890123456789012345678901234567890");
  const char* f = "[%s|%+30Zd|%#Zx|%5.1f]";
  const std::string want = fmt(f, "abc", z.z, z.z, 2.25);

  char buf[256];
  EXPECT_EQ(onx_sprintf(buf, f, "abc", z.z, z.z, 2.25), int(want.size()));
  EXPECT_EQ(std::string(buf), want);

  char* s = nullptr;
  EXPECT_EQ(onx_asprintf(&s, f, "abc", z.z, z.z, 2.25), int(want.size()));
  EXPECT_EQ(std::string(s), want);
  onx_free_func(s, want.size() + 1);

  // A zero byte from "%c" inside a stretch does not cut the count short.
  ZS small(-12);
  char nul[16];
  EXPECT_EQ(onx_sprintf(nul, "a%cb%Zd", 0, small.z), 6);
  EXPECT_EQ(std::memcmp(nul, "a\0b-12", 7), 0);
  FILE* tmp = std::tmpfile();
  ASSERT_NE(tmp, nullptr);
  EXPECT_EQ(onx_fprintf(tmp, f, "abc", z.z, z.z, 2.25), int(want.size()));
  std::rewind(tmp);
  char back[256] = {};
  EXPECT_EQ(std::fread(back, 1, sizeof back - 1, tmp), want.size());
  EXPECT_EQ(std::string(back), want);
  std::fclose(tmp);
}

// The allocated string has exactly length + 1 bytes (the counting hooks
// check the size of its release), for a number much larger than the first
// block and for long standard stretches.
TEST(FormatPrint, AllocatedStringIsExact) {
  MemoryCheck mem;
  std::string digits(10000, '7');
  digits[0] = '1';
  ZS z(digits);
  char* s = nullptr;
  EXPECT_EQ(onx_asprintf(&s, "%Zd", z.z), 10000);
  EXPECT_EQ(std::string(s), digits);
  onx_free_func(s, 10001);

  std::string pad(3000, 'w');
  EXPECT_EQ(onx_asprintf(&s, "%s%080Zd%s", pad.c_str(), z.z, pad.c_str()), 16000);
  EXPECT_EQ(std::string(s), pad + digits + pad);
  onx_free_func(s, 16001);

  EXPECT_EQ(onx_asprintf(&s, ""), 0);
  EXPECT_STREQ(s, "");
  onx_free_func(s, 1);
}

// A target that fails after a number of characters: the engine returns -1 at
// once, `final` is not called, and nothing leaks.
struct FailingTarget {
  int left;
  int finals = 0;
};
int fail_format(void* st, const char* f, va_list ap) {
  auto* t = static_cast<FailingTarget*>(st);
  char buf[256];
  const int n = std::vsnprintf(buf, sizeof buf, f, ap);
  if (n > t->left) return -1;
  t->left -= n;
  return n;
}
int fail_memory(void* st, const char*, size_t len) {
  auto* t = static_cast<FailingTarget*>(st);
  if (int(len) > t->left) return -1;
  t->left -= int(len);
  return int(len);
}
int fail_reps(void* st, int, int count) {
  auto* t = static_cast<FailingTarget*>(st);
  if (count > t->left) return -1;
  t->left -= count;
  return count;
}
int fail_final(void* st) {
  ++static_cast<FailingTarget*>(st)->finals;
  return 0;
}
int run_target(const onx_print_funs_t* funs, void* st, const char* f, ...) {
  va_list ap;
  va_start(ap, f);
  const int r = onx_doprnt(funs, st, f, ap);
  va_end(ap);
  return r;
}

TEST(FormatPrint, TargetFailureStopsTheEngine) {
  MemoryCheck mem;
  const onx_print_funs_t funs = {fail_format, fail_memory, fail_reps, fail_final};
  ZS z(-31337);
  const char* f = "ab%d|%08Zd|%s";  // 13 + 8 + 4 = 25 characters
  for (int left = 0; left <= 26; ++left) {
    FailingTarget t{left};
    const int r = run_target(&funs, &t, f, 1234567890, z.z, "end");
    if (left >= 25) {
      EXPECT_EQ(r, 25) << left;
      EXPECT_EQ(t.finals, 1);
    } else {
      EXPECT_EQ(r, -1) << left;
      EXPECT_EQ(t.finals, 0);
    }
  }
}

TEST(FormatPrint, EngineUsesHooksOnly) {
  ZS z("123456789012345678901234567890");
  MemoryCheck mem;
  char buf[128];
  onx_snprintf(buf, sizeof buf, "%Zd %Zx %d", z.z, z.z, 5);
  // The working copy of the format and the digit strings come and go.
  EXPECT_GE(mem.allocations(), 3u);
  EXPECT_EQ(mem.live_blocks(), 0u);
}

}  // namespace
}  // namespace orvek::test
