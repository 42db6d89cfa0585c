// Formatted input: the number reader on integers (prefixes, widths, signs,
// invalid text), round trips of printed values, standard directives against
// the C library's sscanf, the return-value rules and both sources.
#include "integer_support.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orvek::test {
namespace {

std::string dec(nxz_srcptr z) {
  char* s = nxz_get_str(nullptr, 10, z);
  std::string r(s);
  onx_free_func(s, r.size() + 1);
  return r;
}

// Reads one integer with `format` (which may end in "%n") from `input`.
struct ZCase {
  const char* input;
  const char* format;
  int result;        // onx_sscanf's return value
  const char* want;  // the integer afterwards ("untouched" keeps 777)
  int consumed;      // characters used, from a "%n" appended to the format
};

TEST(FormatScan, IntegerDirectives) {
  const ZCase cases[] = {
      {"  -0012abc", "%Zd", 1, "-12", 7},
      {"0x1F", "%Zi", 1, "31", 4},
      {"0X1f", "%Zi", 1, "31", 4},
      {"017", "%Zi", 1, "15", 3},
      {"09", "%Zi", 1, "0", 1},
      {"-0x10", "%Zi", 1, "-16", 5},
      {"0xg", "%Zi", 0, "777", -1},
      {"12345", "%3Zd", 1, "123", 3},
      {"+42", "%Zd", 1, "42", 3},
      {"-", "%Zd", 0, "777", -1},
      {"+ 5", "%Zd", 0, "777", -1},
      {"-5", "%1Zd", 0, "777", -1},
      {"0x5", "%1Zi", 1, "0", 1},
      {"ff", "%Zx", 1, "255", 2},
      {"0xff", "%Zx", 1, "0", 1},
      {"778", "%Zo", 1, "63", 2},
      {"\n\t 99 ", "%Zu", 1, "99", 5},
      {"", "%Zd", -1, "777", -1},
      {"   ", "%Zd", -1, "777", -1},
      {"abc", "%Zd", 0, "777", -1},
      {"123456789012345678901234567890123456789x", "%Zd", 1,
       "123456789012345678901234567890123456789", 39},
  };
  for (const ZCase& c : cases) {
    Z z;
    nxz_set_si(z, 777);
    int n = -1;
    const std::string f = std::string(c.format) + "%n";
    EXPECT_EQ(onx_sscanf(c.input, f.c_str(), z.get(), &n), c.result)
        << c.format << " on " << c.input;
    EXPECT_EQ(dec(z), c.want) << c.format << " on " << c.input;
    EXPECT_EQ(n, c.consumed) << c.format << " on " << c.input;
  }
}

// What a directive leaves unread: the next directive sees it.
TEST(FormatScan, PositionAfterANumber) {
  Z a, b;
  char rest[16] = {};
  EXPECT_EQ(onx_sscanf("09", "%Zi%Zd", a.get(), b.get()), 2);
  EXPECT_EQ(dec(a), "0");
  EXPECT_EQ(dec(b), "9");
  EXPECT_EQ(onx_sscanf("0xg", "%Zi%s", a.get(), rest), 0);
  EXPECT_EQ(onx_sscanf("12345", "%3Zd%s", a.get(), rest), 2);
  EXPECT_STREQ(rest, "45");
  EXPECT_EQ(onx_sscanf("  -0012abc", "%Zd%s", a.get(), rest), 2);
  EXPECT_STREQ(rest, "abc");
  // A suppressed number takes no pointer and is not counted.
  nxz_set_si(b, 0);
  EXPECT_EQ(onx_sscanf("1 2", "%*Zd%Zd", b.get()), 1);
  EXPECT_EQ(dec(b), "2");
  EXPECT_EQ(onx_sscanf("1 x", "%*Zd %Zd", b.get()), 0);
  // A width that ends just after a float's exponent letter or a rational's
  // "/" leaves no number: nothing assigned, the value untouched.
  nxq_t q;
  nxf_t f;
  nxq_init(q);
  nxf_init(f);
  nxq_set_si(q, 7, 1);
  nxf_set_si(f, 7);
  EXPECT_EQ(onx_sscanf("5/3", "%2Qd", q), 0);
  EXPECT_EQ(onx_sscanf("12e5", "%3Ff", f), 0);
  EXPECT_EQ(onx_sscanf("12e+5", "%4Fe", f), 0);
  EXPECT_EQ(nxq_cmp_si(q, 7, 1), 0);
  EXPECT_EQ(nxf_cmp_si(f, 7), 0);
  EXPECT_EQ(onx_sscanf("5/3", "%3Qd", q), 1);
  EXPECT_EQ(onx_sscanf("12e5", "%4Ff", f), 1);
  EXPECT_EQ(nxq_cmp_si(q, 5, 3), 0);
  EXPECT_EQ(nxf_cmp_si(f, 1200000), 0);
  nxq_clear(q);
  nxf_clear(f);
}

TEST(FormatScan, ReturnValueRules) {
  Z a, b;
  int i = 0;
  EXPECT_EQ(onx_sscanf("anything", ""), 0);
  EXPECT_EQ(onx_sscanf("", "%Zd", a.get()), -1);
  EXPECT_EQ(onx_sscanf("5", "%Zd %Zd", a.get(), b.get()), 1);
  EXPECT_EQ(onx_sscanf("5", "%Zd,", a.get()), 1);
  EXPECT_EQ(onx_sscanf("", "x%Zd", a.get()), -1);
  EXPECT_EQ(onx_sscanf("y", "x%Zd", a.get()), 0);
  EXPECT_EQ(onx_sscanf("", "%d", &i), -1);
  EXPECT_EQ(onx_sscanf("7", "%*Zd%Zd", a.get()), -1);  // nothing assigned before the end
  EXPECT_EQ(onx_sscanf("7 ", "%d%Zd", &i, a.get()), 1);
  // Literals and "%%".
  EXPECT_EQ(onx_sscanf("x%y3", "x%%y%Zd", a.get()), 1);
  EXPECT_EQ(dec(a), "3");
  EXPECT_EQ(onx_sscanf("x %y3", "x%%y%Zd", a.get()), 0);
  // Literal bytes above 127 (here UTF-8) match themselves.
  EXPECT_EQ(onx_sscanf("\xc3\xa9=8", "\xc3\xa9=%Zd", a.get()), 1);
  EXPECT_EQ(dec(a), "8");
  // An unknown directive is dropped; a format ending inside one stops.
  EXPECT_EQ(onx_sscanf("4", "%k%Zd", a.get()), 1);
  EXPECT_EQ(onx_sscanf("4", "%Zd%5", a.get()), 1);
  EXPECT_EQ(onx_sscanf("ab", "%[ab", nullptr), 0);
}

TEST(FormatScan, CountStores) {
  Z a, zc;
  signed char c = -1;
  short h = -1;
  long l = -1, ll = -1;
  int n = -1;
  EXPECT_EQ(onx_sscanf(" 12 345", "%Zd%hhn %n%*Zd%hn%ln%lln%Zn", a.get(), &c, &n, &h, &l, &ll,
                       zc.get()),
            1);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(h, 7);
  EXPECT_EQ(l, 7);
  EXPECT_EQ(ll, 7);
  EXPECT_EQ(dec(zc), "7");
  n = -1;
  EXPECT_EQ(onx_sscanf("5", "%*n%Zd", a.get()), 1);  // a suppressed "%n" takes no pointer
}

// Printed values scan back to themselves in every base.
TEST(FormatScan, RoundTrips) {
  Rng rng(1521);
  const char* pairs[][2] = {{"%Zd", "%Zd"}, {"%Zx", "%Zx"}, {"%ZX", "%Zx"}, {"%Zo", "%Zo"},
                            {"%#Zx", "%Zi"}, {"%#Zo", "%Zi"}, {"%Zd", "%Zi"}, {"%+Zd", "%Zd"}};
  for (int iter = 0; iter < 200; ++iter) {
    Z z, back;
    const size_t n = rng.below(40);
    Limbs v = n ? random_normalized(rng, n, Shape::Mixed) : Limbs{};
    nx_ptr p = nxz_limbs_write(z, nx_size_t(n));
    for (size_t i = 0; i < n; ++i) p[i] = v[i];
    nxz_limbs_finish(z, rng.below(2) ? -nx_size_t(n) : nx_size_t(n));
    const auto& pr = pairs[iter % 8];
    char* text = nullptr;
    const int len = onx_asprintf(&text, (std::string(" ") + pr[0] + " tail").c_str(), z.get());
    char tail[8] = {};
    int used = 0;
    EXPECT_EQ(onx_sscanf(text, (std::string(pr[1]) + "%n %4s").c_str(), back.get(), &used, tail),
              2)
        << text;
    EXPECT_EQ(nxz_cmp(z, back), 0) << pr[0] << " " << pr[1] << " " << text;
    EXPECT_EQ(used, len - 5);
    EXPECT_STREQ(tail, "tail");
    onx_free_func(text, size_t(len) + 1);
  }
}

// Standard directives go to the C library: the same format and input give
// the same result, the same values and the same position.
TEST(FormatScan, StandardDirectivesAgainstCLibrary) {
  struct Fields {
    int i = 0;
    long l = 0;
    double d = 0;
    char s[32] = {};
    char c = 0;
    char set[32] = {};
    unsigned x = 0;
    short h = 0;
    int n = -1;
  };
  const char* inputs[] = {"12 345 2.5e3 word Q abcxyz ff 77 rest",
                          "-1 -2 -0.5 w  Z aaa 0x1f -3",
                          "  7\t8\n9.25 longerwordhere  c bbb 10 32000",
                          "5 x",
                          "1 2 3.0 s c [ ff",
                          ""};
  const char* format = "%d %ld %lf %31s %c %31[a-c]%*[^ ] %x %hd%n";
  for (const char* in : inputs) {
    Fields a, b;
    const int ra = onx_sscanf(in, format, &a.i, &a.l, &a.d, a.s, &a.c, a.set, &a.x, &a.h, &a.n);
    const int rb = std::sscanf(in, format, &b.i, &b.l, &b.d, b.s, &b.c, b.set, &b.x, &b.h, &b.n);
    EXPECT_EQ(ra, rb) << in;
    EXPECT_EQ(a.i, b.i) << in;
    EXPECT_EQ(a.l, b.l) << in;
    EXPECT_EQ(a.d, b.d) << in;
    EXPECT_STREQ(a.s, b.s) << in;
    EXPECT_EQ(a.c, b.c) << in;
    EXPECT_STREQ(a.set, b.set) << in;
    EXPECT_EQ(a.x, b.x) << in;
    EXPECT_EQ(a.h, b.h) << in;
    EXPECT_EQ(a.n, b.n) << in;
  }
  // Mixed with the library's numbers: positions move by what the C library used.
  Z z1, z2;
  int i = 0, n = 0;
  char word[16] = {};
  double d = 0;
  EXPECT_EQ(onx_sscanf("  -17 123456789012345678901234567890 hello 0x2p3 -0x7fz",
                       "%d%Zd %15s%lf%Zi%n", &i, z1.get(), word, &d, z2.get(), &n),
            5);
  EXPECT_EQ(i, -17);
  EXPECT_EQ(dec(z1), "123456789012345678901234567890");
  EXPECT_STREQ(word, "hello");
  EXPECT_EQ(d, 16.0);
  EXPECT_EQ(dec(z2), "-127");
  EXPECT_EQ(n, 54);
}

// The stream source: characters after the field are left in the stream.
TEST(FormatScan, StreamSource) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fputs(" 0x1234abcd9876543210fedcba 42 -7 ; rest of line\n", f);
  std::rewind(f);
  Z a, b;
  int i = 0, n = 0;
  EXPECT_EQ(onx_fscanf(f, "%Zi %d%Zd %n", a.get(), &i, b.get(), &n), 3);
  EXPECT_EQ(dec(a), "5634405636641338688947543226");
  EXPECT_EQ(i, 42);
  EXPECT_EQ(dec(b), "-7");
  EXPECT_EQ(n, 34);
  char line[64] = {};
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "; rest of line\n");
  EXPECT_EQ(onx_fscanf(f, "%Zd", a.get()), -1);
  std::fclose(f);
}

// A huge number grows the text buffer and the record through the hooks and
// leaks nothing, also when the number turns out invalid or is suppressed.
TEST(FormatScan, LongInputUsesHooksOnly) {
  std::string digits(50000, '3');
  digits[0] = '9';
  MemoryCheck mem;
  {
    Z z, want;
    EXPECT_EQ(onx_sscanf(digits.c_str(), "%Zd", z.get()), 1);
    EXPECT_EQ(onx_sscanf((digits + "q").c_str(), "%*Zd%Zd", z.get()), 0);
    EXPECT_EQ(onx_sscanf(("0x" + digits).c_str(), "%Zi", z.get()), 1);
    EXPECT_EQ(onx_sscanf("-", "%Zd", z.get()), 0);
    nxz_set_str(want, ("0x" + digits).c_str(), 0);
    EXPECT_EQ(nxz_cmp(z, want), 0);
    // A width that cuts a long run of digits past a growth step of the text.
    int n = 0;
    EXPECT_EQ(onx_sscanf(digits.c_str(), "%600Zd%n", z.get(), &n), 1);
    nxz_set_str(want, digits.substr(0, 600).c_str(), 10);
    EXPECT_EQ(nxz_cmp(z, want), 0);
    EXPECT_EQ(n, 600);
    // The same number from a stream, which is read one character at a time.
    FILE* f = std::tmpfile();
    std::fputs(("-" + digits + "!").c_str(), f);
    std::rewind(f);
    EXPECT_EQ(onx_fscanf(f, "%Zd%n", z.get(), &n), 1);
    EXPECT_EQ(n, int(digits.size()) + 1);
    EXPECT_EQ(std::fgetc(f), '!');
    std::fclose(f);
    nxz_set_str(want, ("-" + digits).c_str(), 10);
    EXPECT_EQ(nxz_cmp(z, want), 0);
  }
  // The text buffer grew by 512-byte steps through the reallocation hook.
  EXPECT_GE(mem.allocations(), digits.size() / 512);
  EXPECT_EQ(mem.live_blocks(), 0u);
}

// onx_scanf reads the standard input and onx_printf writes the standard
// output (in a child, whose standard input is a file).
TEST(FormatScan, StandardStreams) {
  auto r = run_in_child([] {
    FILE* in = std::tmpfile();
    std::fputs("  123456789012345678901234567890 ff rest\n", in);
    std::rewind(in);
    dup2(fileno(in), 0);
    Z a, b;
    const int got = onx_scanf("%Zd %Zx", a.get(), b.get());
    onx_printf("%d|%Zd|%#Zx|%s\n", got, a.get(), b.get(), "end");
    char rest[8] = {};
    std::scanf("%7s", rest);
    std::printf("%s\n", rest);
    std::fflush(stdout);
    std::exit(0);
  });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.out, "2|123456789012345678901234567890|0xff|end\nrest\n");
}

}  // namespace
}  // namespace orvek::test
