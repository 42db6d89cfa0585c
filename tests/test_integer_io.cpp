// Integer text and binary I/O: strings, streams, the portable binary form
// and word arrays.
#include "frame/frame.hpp"
#include "integer_support.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

using namespace orvek::test;

namespace {

// Text of x as a std::string, with "<null>" standing for a base that nxz_get_str refuses. Passing
// a null buffer makes the library allocate the result, so the allocation tests can watch its
// requests through this helper.
std::string get_str(nxz_srcptr x, int base) {
  char* s = nxz_get_str(nullptr, base, x);
  if (s == nullptr) return "<null>";
  std::string r = s;
  // The block must go back with its exact size. The library trims it to the text and its
  // terminator, so for "-ff" that is 3 + 1 = 4 bytes.
  orvek::release(s, r.size() + 1);
  return r;
}

std::string hex_bytes(const std::string& b) {
  static const char* h = "0123456789abcdef";
  std::string s;
  // Taking each byte as unsigned keeps c >> 4 within 0..15. A signed char of 0x80 or more would
  // index before the digit table.
  for (unsigned char c : b) {
    s += h[c >> 4];
    s += h[c & 15];
  }
  return s;
}
// Inverse of hex_bytes. The bound i + 1 < size copes with an empty string and drops an odd
// trailing digit; std::stoi throws if a pair does not start with a hex digit.
std::string unhex(const std::string& h) {
  std::string s;
  for (size_t i = 0; i + 1 < h.size(); i += 2) s += char(std::stoi(h.substr(i, 2), nullptr, 16));
  return s;
}

// Writes x to a temporary file and returns the bytes that arrived. Each caller thereby also checks
// that the count nxz_out_raw returned equals the bytes in the file.
std::string raw_of(nxz_srcptr x) {
  FILE* f = std::tmpfile();
  const size_t n = nxz_out_raw(f, x);
  std::string s = contents(f);
  std::fclose(f);
  EXPECT_EQ(n, s.size());
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
TEST(IntegerIoGetStr, BasesSignsAndAlphabets) {
  Z x("-0xff");
  // The sign of the base picks the letter case. Bases 1, 0 and -1 all fall back to decimal, and 63
  // and -37 lie one step outside the accepted range. At the last accepted negative base, 255 = 7 *
  // 36 + 3 gives "73".
  EXPECT_EQ(get_str(x, 16), "-ff");
  EXPECT_EQ(get_str(x, -16), "-FF");
  EXPECT_EQ(get_str(x, 1), "-255");
  EXPECT_EQ(get_str(x, 0), "-255");
  EXPECT_EQ(get_str(x, -1), "-255");
  EXPECT_EQ(get_str(x, 63), "<null>");
  EXPECT_EQ(get_str(x, -37), "<null>");
  EXPECT_EQ(get_str(x, -36), "-73");
  Z a("0x24"), b("0xa");  // 36 and 10
  // Above base 36 the upper-case letters are the digits 10 to 35 and the lower-case ones 36 to 61.
  // So "a" means 36 in base 62 but 10 in base 36.
  EXPECT_EQ(get_str(a, 62), "a");
  EXPECT_EQ(get_str(b, 62), "A");
  EXPECT_EQ(get_str(b, 36), "a");
  EXPECT_EQ(get_str(b, -36), "A");
  Z big("0x123456789abcdef0123456789abcdef");
  EXPECT_EQ(get_str(big, 16), "123456789abcdef0123456789abcdef");
  EXPECT_EQ(get_str(big, -16), "123456789ABCDEF0123456789ABCDEF");
  // A caller's buffer is used as it is.
  char buf[64];
  EXPECT_EQ(nxz_get_str(buf, 10, x), buf);
  EXPECT_STREQ(buf, "-255");
  // A refused base gives null even when the caller supplied a buffer.
  EXPECT_EQ(nxz_get_str(buf, 99, x), nullptr);
}

TEST(IntegerIoGetStr, AllocatesEstimateAndTrimsExactly) {
  MemoryCheck mem;
  Z zero;
  EXPECT_EQ(get_str(zero, 10), "0");
  // One digit and the terminator. The estimate for zero is already exact, so no second request
  // follows.
  EXPECT_EQ(mem.alloc_sizes(), std::vector<size_t>{2});
  // 8 has 4 bits, estimated 2 decimal digits: 3 bytes, trimmed to 2.
  Z eight("0x8");
  // Only requests after this index belong to the conversion; the ones before it include the
  // storage of the record itself.
  size_t before = mem.alloc_sizes().size();
  EXPECT_EQ(get_str(eight, 10), "8");
  std::vector<size_t> sizes = mem.alloc_sizes();
  EXPECT_EQ(std::vector<size_t>(sizes.begin() + long(before), sizes.end()), (std::vector<size_t>{3, 2}));
  // Exact estimates are not reallocated: -15 in hex is "-f", 3 bytes.
  Z m15("-0xf");
  before = mem.alloc_sizes().size();
  EXPECT_EQ(get_str(m15, 16), "-f");
  sizes = mem.alloc_sizes();
  EXPECT_EQ(std::vector<size_t>(sizes.begin() + long(before), sizes.end()), std::vector<size_t>{3});
}

TEST(IntegerIoSizeInBase, IntegerRecords) {
  Z zero, m255("-0xff"), big("0x10000000000000000");
  // Zero counts as one digit, and the sign is never counted. For 2^64 the answers are 65 bits and
  // 20 decimal digits. Outside the power-of-two bases the result may be one too large, as the
  // estimate of 2 for the value 8 shows in the test above.
  EXPECT_EQ(nxz_sizeinbase(zero, 10), 1u);
  EXPECT_EQ(nxz_sizeinbase(m255, 16), 2u);
  EXPECT_EQ(nxz_sizeinbase(m255, 10), 3u);
  EXPECT_EQ(nxz_sizeinbase(big, 2), 65u);
  EXPECT_EQ(nxz_sizeinbase(big, 10), 20u);
}

// ---------------------------------------------------------------------------
TEST(IntegerIoSetStr, TextRules) {
  // White space is skipped before, between and after digits, but not between the minus and the
  // first digit. With base 0 a leading 0 selects octal, which is why "08" fails, while a bare "0x"
  // reads as zero. Letter values follow the base: "Zz" in base 62 is 35 * 62 + 61 = 2231 = 0x8b7,
  // and "zZ" in base 36 is 35 * 36 + 35 = 1295 = 0x50f.
  struct Case {
    const char* text;
    int base;
    int result;
    const char* hex;  // value after success
  } cases[] = {
      {" -0x1A", 0, 0, "-0x1a"},   {"0b101", 0, 0, "0x5"},      {"017", 0, 0, "0xf"},
      {"1 000", 10, 0, "0x3e8"},   {"0x", 0, 0, "0x0"},         {"0X1f", 0, 0, "0x1f"},
      {"0B11", 0, 0, "0x3"},       {"123", 0, 0, "0x7b"},       {"0", 0, 0, "0x0"},
      {"-0", 10, 0, "0x0"},        {"\t\n 12 \n", 10, 0, "0xc"}, {"00000012", 10, 0, "0xc"},
      {"0 0 7", 8, 0, "0x7"},      {"a", 62, 0, "0x24"},        {"A", 62, 0, "0xa"},
      {"a", 36, 0, "0xa"},         {"A", 36, 0, "0xa"},         {"Zz", 62, 0, "0x8b7"},
      {"zZ", 36, 0, "0x50f"},      {"-ff", 16, 0, "-0xff"},     {"11", 2, 0, "0x3"},
      {"0x10", 16, -1, nullptr},   // the prefix is read only with base 0
      {"12a", 10, -1, nullptr},    {"", 10, -1, nullptr},       {"   ", 0, -1, nullptr},
      {"-", 10, -1, nullptr},      {"+5", 10, -1, nullptr},     {"- 5", 10, -1, nullptr},
      {"5", 63, -1, nullptr},      {"z", 35, -1, nullptr},      {"2", 2, -1, nullptr},
      {"0b2", 0, -1, nullptr},     {"08", 0, -1, nullptr},      {"0xg", 0, -1, nullptr},
      {"x1", 0, -1, nullptr},      {"1", 1, -1, nullptr},       {"1", -10, -1, nullptr},
      {"1-2", 10, -1, nullptr},    {"1.5", 10, -1, nullptr},
  };
  MemoryCheck mem;
  for (const auto& c : cases) {
    Z x("0x309");  // 777: must survive every failure
    EXPECT_EQ(nxz_set_str(x, c.text, c.base), c.result) << '"' << c.text << "\" base " << c.base;
    EXPECT_EQ(hex_of(x), c.hex ? c.hex : "0x309") << '"' << c.text << "\" base " << c.base;
    EXPECT_TRUE(well_formed(x));
  }
}

TEST(IntegerIoSetStr, LongBadTextLeaksNothing) {
  MemoryCheck mem;
  std::string s(100000, '7');
  s[99990] = '#';  // the digit buffer is on the heap at this length
  Z x("0x5");
  EXPECT_EQ(nxz_set_str(x, s.c_str(), 10), -1);
  EXPECT_EQ(hex_of(x), "0x5");
  // The same position now holds white space, which is skipped. The remaining 99999 digits must
  // parse, so the expected text is the string with that one character cut out.
  s[99990] = ' ';
  EXPECT_EQ(nxz_set_str(x, s.c_str(), 10), 0);
  EXPECT_EQ(get_str(x, 10), s.substr(0, 99990) + s.substr(99991));
}

TEST(IntegerIoSetStr, GrowsByTheDigitRule) {
  // m digits ask for floor(log2_base_by_8 * m / 2^67) + 2 limbs.
  MemoryCheck mem;
  {
    Z x;
    EXPECT_EQ(nxz_set_str(x, std::string(1000, '9').c_str(), 10), 0);
    // floor(51.9) + 2 = 53, one limb more than the 52 the value occupies.
    EXPECT_EQ(x.z->_nx_cap, 53);  // 1000 * log2(10) / 64 = 51.9
  }
  {
    Z x;
    EXPECT_EQ(nxz_set_str(x, "0x0000ff", 0), 0);  // 2 digits after the zeros
    // Two hex digits are 8 bits, so the quotient by 64 rounds down to 0 and only the constant 2
    // remains.
    EXPECT_EQ(x.z->_nx_cap, 2);
  }
}

TEST(IntegerIoSetStr, InitSetStr) {
  // A bare record, unlike Z, which needs no explicit clear here. nxz_init_set_str does the
  // initialising, so x must be cleared before it is initialised a second time.
  nxz_t x;
  EXPECT_EQ(nxz_init_set_str(x, "-123456789012345678901234567890", 10), 0);
  EXPECT_EQ(hex_of(x), "-0x18ee90ff6c373e0ee4e3f0ad2");
  nxz_clear(x);
  MemoryCheck mem;
  EXPECT_EQ(nxz_init_set_str(x, "12x", 10), -1);
  EXPECT_EQ(x->_nx_size, 0);  // initialised even on failure
  EXPECT_EQ(x->_nx_cap, 0);
  // The bad character is found before any limb storage is requested, and text this short needs no
  // heap buffer for its digits.
  EXPECT_EQ(mem.allocations(), 0u);
  nxz_clear(x);
}

// Writes each pool value in every base from -36 to 62 except -1, 0 and 1, then parses the text
// back. Parsing uses the absolute value because nxz_set_str takes no negative base; up to base 36
// it reads both letter cases alike.
TEST(IntegerIoTextRoundTrip, EveryBaseBothCases) {
  Rng rng(62);
  auto pool = operand_pool(rng, 30, 40);
  for (const auto& h : pool) {
    Z x(h);
    for (int base = -36; base <= 62; ++base) {
      if (base >= -1 && base <= 1) continue;
      const std::string s = get_str(x, base);
      // The minus sign is taken off because nxz_sizeinbase counts digits only. The estimate may be
      // exact or one too large, never too small, since buffers are sized from it.
      const size_t digits = s.size() - (h[0] == '-'), estimate = nxz_sizeinbase(x, std::abs(base));
      ASSERT_TRUE(digits == estimate || digits + 1 == estimate) << s << " base " << base;
      if (base < 0 || base > 36) {
        // Upper case for negative bases, mixed alphabet above 36.
        for (char c : s) ASSERT_FALSE(base < 0 && c >= 'a' && c <= 'z') << s;
      } else {
        for (char c : s) ASSERT_FALSE(c >= 'A' && c <= 'Z') << s;
      }
      Z y;
      ASSERT_EQ(nxz_set_str(y, s.c_str(), std::abs(base)), 0) << s;
      ASSERT_EQ(nxz_cmp(x, y), 0) << h << " base " << base << " text " << s;
      ASSERT_TRUE(well_formed(y));
    }
  }
}

TEST(IntegerIoPython, TextAgainstIntAndFormat) {
  // Python's random integers written in bases 2..36 (by int's own
  // formatting for 2, 8, 10, 16 and by a digit loop otherwise) are parsed;
  // ours are written and parsed back by int(s, base).
  auto out = python(R"(
import random
random.seed(7)
D = '0123456789abcdefghijklmnopqrstuvwxyz'
def text(n, b):
    if b == 10: return str(n)
    if b == 16: return format(n, 'x')
    if b == 8: return format(n, 'o')
    if b == 2: return format(n, 'b')
    s = []
    while n: n, r = divmod(n, b); s.append(D[r])
    return ''.join(reversed(s)) or '0'
for i in range(200):
    n = random.randrange(10 ** random.randrange(1, 2000 if i % 4 else 5000))
    b = random.choice([2, 8, 10, 16, random.randrange(2, 37)])
    neg = random.random() < 0.5 and n != 0
    print(b, ('-' if neg else '') + text(n, b), hex(-n if neg else n))
)");
  ASSERT_EQ(out.size(), 200u);
  std::string back;
  std::vector<std::string> hexes;
  for (const auto& line : out) {
    std::istringstream in(line);
    int b;
    std::string s, hex;
    in >> b >> s >> hex;
    Z x;
    ASSERT_EQ(nxz_set_str(x, s.c_str(), b), 0);
    ASSERT_EQ(hex_of(x), hex) << s.substr(0, 40) << " base " << b;
    // Text equality is stricter than a round trip: it also fixes lower-case letters and the
    // absence of leading zeros.
    ASSERT_EQ(get_str(x, b), s) << "base " << b;
    // And once more through Python's parser in a different base.
    const int b2 = 2 + int(s.size() % 35);
    // b2 = 2 + size % 35 stays within 2..36, the bases that Python's int accepts. The lines are
    // collected so that one Python process checks them all.
    back += std::to_string(b2) + " " + get_str(x, b2) + "\n";
    hexes.push_back(hex);
  }
  auto parsed = python("for l in sys.stdin:\n  b, s = l.split()\n  print(hex(int(s, int(b))))", back);
  ASSERT_EQ(parsed, hexes);
}

// ---------------------------------------------------------------------------
TEST(IntegerIoStreams, OutStr) {
  Z x("-0x1f");
  FILE* f = std::tmpfile();
  // The return value counts the characters written, sign included. The outputs run together in the
  // file as "-1f", "-1F", "-31" and "0", and the refused base 63 adds nothing between them.
  EXPECT_EQ(nxz_out_str(f, 16, x), 3u);
  EXPECT_EQ(nxz_out_str(f, -16, x), 3u);
  EXPECT_EQ(nxz_out_str(f, 0, x), 3u);
  EXPECT_EQ(nxz_out_str(f, 63, x), 0u);
  Z zero;
  EXPECT_EQ(nxz_out_str(f, 2, zero), 1u);
  EXPECT_EQ(contents(f), "-1f-1F-310");
  std::fclose(f);
  // A stream that cannot be written reports 0.
  FILE* ro = std::fopen("/dev/null", "r");
  ASSERT_NE(ro, nullptr);
  EXPECT_EQ(nxz_out_str(ro, 10, x), 0u);
  std::fclose(ro);
  // Standard output when the stream is null.
  auto r = run_in_child([] {
    // Run in a child so that its standard output can be captured and compared.
    Z y("0x7b");
    nxz_out_str(nullptr, 10, y);
  });
  EXPECT_EQ(r.out, "123");
}

TEST(IntegerIoStreams, InpStr) {
  // The result counts every character consumed: "  007x" gives 2 spaces + 3 digits = 5, and a sign
  // or prefix counts too. Unlike in nxz_set_str, white space after a digit ends the number, so "12
  // 34" reads 12 and leaves the space. A failure returns 0 and keeps the old value 0x309. Base 63
  // is refused before anything is read, so '1' is still next.
  struct Case {
    const char* input;
    int base;
    size_t result;
    const char* hex;   // value after the call
    int next;          // next character left in the stream
  } cases[] = {
      {"  007x", 0, 5, "0x7", 'x'},    {"-123abc", 10, 4, "-0x7b", 'a'},
      {"0x1F ", 0, 4, "0x1f", ' '},    {"0b102", 0, 4, "0x2", '2'},
      {"\n\t42", 10, 4, "0x2a", EOF},  {"12 34", 10, 2, "0xc", ' '},
      {"0x", 0, 2, "0x0", EOF},        {"000", 10, 3, "0x0", EOF},
      {"zZ", 62, 2, "0xee9", EOF},     {"zZ", 36, 2, "0x50f", EOF},
      {"", 10, 0, "0x309", EOF},       {"   ", 10, 0, "0x309", EOF},
      {"-", 10, 0, "0x309", EOF},      {"x12", 10, 0, "0x309", 'x'},
      {"12", 63, 0, "0x309", '1'},     {"9", 8, 0, "0x309", '9'},
  };
  MemoryCheck mem;
  for (const auto& c : cases) {
    Z x("0x309");
    FILE* f = stream_of(c.input);
    EXPECT_EQ(nxz_inp_str(x, f, c.base), c.result) << '"' << c.input << '"';
    EXPECT_EQ(hex_of(x), c.hex) << '"' << c.input << '"';
    // The character that ended the number must be back in the stream for the next reader. EOF here
    // means that everything was consumed.
    EXPECT_EQ(std::fgetc(f), c.next) << '"' << c.input << '"';
    std::fclose(f);
  }
}

TEST(IntegerIoStreams, InpStrLongNumberGrowsItsBuffer) {
  MemoryCheck mem;
  Rng rng(5);
  // A leading 9 makes sure that the number really has 5000 significant digits.
  std::string digits = "9";
  for (int i = 0; i < 4999; ++i) digits += char('0' + rng.below(10));
  Z want;
  ASSERT_EQ(nxz_set_str(want, digits.c_str(), 10), 0);
  Z x;
  // The semicolon ends the number before the end of the file, and it must not be counted in the
  // 5000.
  FILE* f = stream_of(digits + ";");
  const size_t before = mem.alloc_sizes().size();
  EXPECT_EQ(nxz_inp_str(x, f, 10), 5000u);
  std::fclose(f);
  EXPECT_EQ(nxz_cmp(x, want), 0);
  // The digit buffer: 100 bytes, then half as much again each time.
  std::vector<size_t> sizes = mem.alloc_sizes();
  // Only the first four requests are compared. Each size is the previous one times 3/2, rounded
  // down, so 225 becomes 337; later growth and the limb storage lie outside this slice.
  std::vector<size_t> buffer(sizes.begin() + long(before), sizes.begin() + long(before) + 4);
  EXPECT_EQ(buffer, (std::vector<size_t>{100, 150, 225, 337}));
}

TEST(IntegerIoStreams, InpStrNowhiteCountsFromTheCaller) {
  // As a continuation after other text: c is already read and counted.
  Z x;
  FILE* f = stream_of("23/");
  // The digit '1' is passed in and already counted among the 5. Reading '2' and '3' makes the
  // total 7 and the value 123 = 0x7b.
  EXPECT_EQ(nxz_inp_str_nowhite(x, f, 10, '1', 5), 7u);
  EXPECT_EQ(hex_of(x), "0x7b");
  EXPECT_EQ(std::fgetc(f), '/');
  std::fclose(f);
}

// ---------------------------------------------------------------------------
TEST(IntegerIoRaw, KnownBytes) {
  Z zero, m1("-0x1"), v256("0x100");
  // The form is a four-byte big-endian count, then that many magnitude bytes, most significant
  // first. The sign of the value is carried by the count, so -1 has the header ffffffff (-1) and
  // the single byte 01. Zero is a header alone.
  EXPECT_EQ(hex_bytes(raw_of(zero)), "00000000");
  EXPECT_EQ(hex_bytes(raw_of(m1)), "ffffffff01");
  EXPECT_EQ(hex_bytes(raw_of(v256)), "000000020100");
  Z x("0x5");
  FILE* f = stream_of(unhex("fffffffe0100"));
  // The header fffffffe is -2: two magnitude bytes and a negative value. The result counts header
  // and magnitude, 4 + 2 = 6.
  EXPECT_EQ(nxz_inp_raw(x, f), 6u);
  EXPECT_EQ(hex_of(x), "-0x100");
  std::fclose(f);
  // Leading zero bytes in the input are accepted and normalised away.
  f = stream_of(unhex("0000000a00000000000000000007"));
  // The ten magnitude bytes span two limbs, but only the lowest byte is nonzero. The upper limb
  // must be dropped from the size, while the returned count still covers all 4 + 10 bytes.
  EXPECT_EQ(nxz_inp_raw(x, f), 14u);
  EXPECT_EQ(hex_of(x), "0x7");
  std::fclose(f);
}

TEST(IntegerIoPython, RawAgainstToBytes) {
  auto out = python(R"(
import random
random.seed(3)
for i in range(120):
    n = random.getrandbits(random.choice([1, 7, 8, 63, 64, 65, 128, 500, 4000]))
    if random.random() < 0.5: n = -n
    m = abs(n).to_bytes((abs(n).bit_length() + 7) // 8, 'big')
    head = (-len(m) if n < 0 else len(m)).to_bytes(4, 'big', signed=True)
    print(hex(n), (head + m).hex())
)");
  ASSERT_EQ(out.size(), 120u);
  MemoryCheck mem;
  for (const auto& line : out) {
    std::istringstream in(line);
    std::string hex, bytes;
    in >> hex >> bytes;
    Z x(hex);
    ASSERT_EQ(hex_bytes(raw_of(x)), bytes) << hex;
    // A nonzero start value shows that reading a zero really overwrites the record.
    Z y("0x11");
    FILE* f = stream_of(unhex(bytes));
    ASSERT_EQ(nxz_inp_raw(y, f), bytes.size() / 2);
    std::fclose(f);
    ASSERT_EQ(hex_of(y), hex);
    ASSERT_TRUE(well_formed(y));
  }
}

TEST(IntegerIoRaw, TruncatedInputKeepsTheRecord) {
  MemoryCheck mem;
  const char* inputs[] = {
      "",                      // no header
      "0000",                  // half a header
      "0000000a0102030405",    // 5 of 10 magnitude bytes
      "fffffff60102030405",    // the same, negative
      "00000001",              // count 1, nothing after
  };
  for (const char* in : inputs) {
    Z x("-0x123456789abcdef0123");
    FILE* f = stream_of(unhex(in));
    // A short header and a short magnitude fail alike, with result 0. The old value must survive
    // even when some magnitude bytes had already been read.
    EXPECT_EQ(nxz_inp_raw(x, f), 0u) << in;
    EXPECT_EQ(hex_of(x), "-0x123456789abcdef0123") << in;
    std::fclose(f);
  }
}

TEST(IntegerIoRaw, HugeDeclaredCountFailsCheaply) {
  // The header claims 2^31 - 1 bytes or -2^31 (whose magnitude does not fit
  // a signed 32-bit count); only a few bytes follow. Storage grows with the
  // bytes that arrive, so nothing near the declared size is allocated.
  MemoryCheck mem;
  // As signed counts these are 2^31 - 1, -2^31 and -(2^31 - 1). Ten bytes follow each header, so
  // every read ends early.
  for (const char* head : {"7fffffff", "80000000", "80000001"}) {
    Z x("0x2a");
    FILE* f = stream_of(unhex(std::string(head) + "0102030405060708090a"));
    EXPECT_EQ(nxz_inp_raw(x, f), 0u);
    EXPECT_EQ(hex_of(x), "0x2a");
    std::fclose(f);
  }
  // The bound of 128 KiB holds for each single request, far below the 2 GiB that the headers
  // declare.
  for (size_t s : mem.alloc_sizes()) EXPECT_LE(s, size_t(1) << 17);
}

TEST(IntegerIoRaw, LongMagnitudeArrivesInSteps) {
  // 300000 bytes: the buffer grows in several steps to exactly the count.
  Rng rng(300000);
  Limbs v = random_normalized(rng, 37500);
  Z x;
  // Builds the value limb by limb: nxz_limbs_write gives room for 37500 limbs, and
  // nxz_limbs_finish then sets the size. The negative size makes the value negative, so the header
  // holds a negative count.
  nx_ptr p = nxz_limbs_write(x, 37500);
  for (size_t i = 0; i < v.size(); ++i) p[i] = v[i];
  nxz_limbs_finish(x, -37500);
  const std::string bytes = raw_of(x);
  // Set up only after x is built, so the requests seen below come from reading y.
  MemoryCheck mem;
  Z y;
  FILE* f = stream_of(bytes);
  EXPECT_EQ(nxz_inp_raw(y, f), bytes.size());
  std::fclose(f);
  EXPECT_EQ(nxz_cmp(x, y), 0);
  size_t largest = 0;
  for (size_t s : mem.alloc_sizes()) largest = std::max(largest, s);
  // The final size is a whole number of limbs, 37500 * 8 = 300000 bytes, so leading zero bytes in
  // the top limb would not change it. A larger request would mean that the growth had overshot the
  // declared count.
  EXPECT_EQ(largest, size_t(37500) * 8);
  EXPECT_GE(mem.allocations(), 4u);
}

TEST(IntegerIoRaw, OutRawRefusesCountsBeyond32Bits) {
  // A read-only view of 2^28 limbs with a full top limb: 2^31 bytes of
  // magnitude, one more than the count field holds. The pages stay virtual.
  const size_t n = size_t(1) << 28;
  // Anonymous pages read as zero and take memory only when touched. MAP_NORESERVE lets the 2 GiB
  // mapping exist without reserving swap for it.
  void* mem = mmap(nullptr, n * 8, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                   -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  limb* p = static_cast<limb*>(mem);
  // Bit 60 lies in the top byte of the limb, so all eight bytes count and the magnitude is exactly
  // 2^28 * 8 = 2^31 bytes.
  p[n - 1] = limb(1) << 60;
  nxz_t view;
  // The view borrows the mapped limbs and does not own them. It is therefore never cleared, and
  // munmap releases the storage.
  nxz_roinit_n(view, p, nx_size_t(n));
  {
    MemoryCheck hooks;
    FILE* f = std::tmpfile();
    EXPECT_EQ(nxz_out_raw(f, view), 0u);
    // Not even a header may be written, and the check below shows that the refusal comes before
    // any buffer is requested.
    EXPECT_EQ(contents(f), "");
    std::fclose(f);
    EXPECT_EQ(hooks.allocations(), 0u);
  }
  munmap(mem, n * 8);
}

TEST(IntegerIoRaw, WriteFailureReportsZero) {
  Z x("0x1234");
  // A stream opened only for reading makes every write fail, without needing a full disk.
  FILE* ro = std::fopen("/dev/null", "r");
  ASSERT_NE(ro, nullptr);
  MemoryCheck mem;
  EXPECT_EQ(nxz_out_raw(ro, x), 0u);
  std::fclose(ro);
}

// ---------------------------------------------------------------------------
TEST(IntegerIoExport, EdgeCases) {
  MemoryCheck mem;
  Z zero;
  size_t count = 99;
  unsigned char buf[32];
  // Zero exports no words. The caller's buffer comes back as it was given, and without one the
  // result is null with nothing allocated. Setting count to 99 beforehand shows that the 0 is
  // really stored.
  EXPECT_EQ(nxz_export(buf, &count, 1, 4, 1, 0, zero), buf);
  EXPECT_EQ(count, 0u);
  count = 99;
  EXPECT_EQ(nxz_export(nullptr, &count, 1, 4, 1, 0, zero), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(mem.allocations(), 0u);

  Z two64("0x10000000000000000");
  void* p = nxz_export(nullptr, &count, 1, 1, 1, 0, two64);
  // 2^64 has 65 bits, so one-byte words need nine: 01 and eight zero bytes, most significant word
  // first. The block has exactly that size and is released with it.
  ASSERT_EQ(count, 9u);
  EXPECT_EQ(mem.alloc_sizes().back(), 9u);
  EXPECT_EQ(hex_bytes(std::string(static_cast<char*>(p), 9)), "010000000000000000");
  orvek::release(p, 9);
  // The sign is not stored; a null count pointer is allowed.
  Z m("-0x102");
  // The fill shows where writing stops. 0x102 fills one two-byte little-endian word, 02 01, and
  // the third byte must still be ee.
  std::memset(buf, 0xEE, sizeof buf);
  nxz_export(buf, nullptr, -1, 2, -1, 0, m);
  EXPECT_EQ(hex_bytes(std::string(reinterpret_cast<char*>(buf), 3)), "0201ee");
}

TEST(IntegerIoImport, EdgeCases) {
  // Read as one little-endian two-byte word this is 0x01ff. With 7 nail bits 9 value bits remain
  // and give 0x1ff; with 8 nail bits only 0xff is left. The result is never negative, whatever x
  // held before.
  const unsigned char w[2] = {0xff, 0x01};
  Z x("-0x5");
  nxz_import(x, 1, 1, 2, -1, 7, w);
  EXPECT_EQ(hex_of(x), "0x1ff");
  nxz_import(x, 1, 1, 2, -1, 8, w);
  EXPECT_EQ(hex_of(x), "0xff");
  // A count of zero reads no words and sets the record to zero.
  nxz_import(x, 0, 1, 2, -1, 0, w);
  EXPECT_EQ(hex_of(x), "0x0");
  const unsigned char zeros[24] = {};
  // Words that are all zero must give a record of size zero, not one with zero limbs on top.
  nxz_import(x, 3, 1, 8, 0, 0, zeros);
  EXPECT_EQ(hex_of(x), "0x0");
  EXPECT_TRUE(well_formed(x));
}

// A word layout without a value bit is the caller's error, reported the
// same way in every build before any arithmetic on the layout.
TEST(IntegerIoWords, LayoutWithoutValueBitsIsInvalid) {
  // In each row the nails take up at least all 8 * size bits. For {4, 40} the difference 32 - 40
  // is negative and would wrap to a huge number in size_t, so it has to be caught before the
  // subtraction is used.
  struct Case {
    size_t size, nails;
  } cases[] = {{1, 8}, {2, 16}, {8, 64}, {4, 40}, {0, 0}, {16, 200}};
  for (const auto& c : cases) {
    for (bool exporting : {true, false}) {
      SCOPED_TRACE(std::to_string(c.size) + "/" + std::to_string(c.nails) + (exporting ? " export" : " import"));
      auto r = run_in_child([&] {
        std::signal(SIGFPE, SIG_DFL);  // not a sanitizer's report
        unsigned char buf[64] = {1, 2, 3};
        Z x("0x123456789abcdef0123");
        if (exporting)
          nxz_export(buf, nullptr, 1, c.size, 1, c.nails, x);
        else
          nxz_import(x, 2, 1, c.size, 1, c.nails, buf);
        // If the call returned, the child would exit normally and the signal check below would
        // fail.
        _exit(0);
      });
      EXPECT_EQ(r.signal, SIGFPE);
      EXPECT_EQ(r.err, "");
    }
  }
}

TEST(IntegerIoPython, ExportImportAgainstBytes) {
  // Every order and byte order, word sizes 1 to 16, nails up to a whole
  // byte less than the word; 8-byte words also at an odd address so both
  // the native paths and the byte path are taken.
  auto out = python(R"(
import random
random.seed(11)
for i in range(400):
    size = random.choice([1, 2, 3, 4, 5, 8, 8, 8, 16])
    nails = 0 if random.random() < 0.5 else random.randrange(0, 8 * size)
    order = random.choice([1, -1]); endian = random.choice([1, -1, 0])
    n = random.getrandbits(random.choice([1, 8, 64, 65, 127, 128, 300, 1000]))
    b = 8 * size - nails
    count = (n.bit_length() + b - 1) // b
    words = [(n >> (j * b)) & ((1 << b) - 1) for j in range(count)]
    if order == 1: words.reverse()
    bo = 'big' if endian == 1 else 'little'
    data = b''.join(w.to_bytes(size, bo) for w in words)
    print(size, nails, order, endian, hex(n), count, data.hex() or '-')
)");
  ASSERT_EQ(out.size(), 400u);
  // 1000 bits in one-bit words of 16 bytes take 16000 bytes. The 16800 bytes here also leave room
  // for the offset of 1 and for the guard byte after the last word.
  std::vector<uint64_t> storage(2100);  // 1000 one-bit words of 16 bytes, aligned
  unsigned char* buf = reinterpret_cast<unsigned char*>(storage.data());
  const size_t buf_size = storage.size() * 8;
  for (const auto& line : out) {
    std::istringstream in(line);
    size_t size, nails, count;
    int order, endian;
    std::string hex, data;
    in >> size >> nails >> order >> endian >> hex >> count >> data;
    // The dash stands for no data, since a zero value has no words and the stream extraction needs
    // a token to read.
    if (data == "-") data.clear();
    Z x(hex);
    for (size_t offset : {size_t(0), size_t(1)}) {
      size_t got = 12345;
      std::memset(buf, 0xEE, buf_size);
      nxz_export(buf + offset, &got, order, size, endian, nails, x);
      // The count is the bit length divided by the value bits per word, rounded up. For example,
      // 65 bits in 3-byte words with 4 nails (20 value bits) need 4 words.
      ASSERT_EQ(got, count) << line;
      ASSERT_EQ(hex_bytes(std::string(reinterpret_cast<char*>(buf + offset), got * size)), data) << line;
      ASSERT_EQ(buf[offset + got * size], 0xEE) << "wrote past the words: " << line;
      const std::string raw = unhex(data);
      std::memcpy(buf + offset, raw.data(), raw.size());
      // A negative start value shows that import replaces both sign and magnitude.
      Z y("-0x77");
      nxz_import(y, count, order, size, endian, nails, buf + offset);
      ASSERT_EQ(hex_of(y), hex) << line;
      ASSERT_TRUE(well_formed(y));
      if (nails > 0) {
        // Set nail bits are ignored on input.
        for (size_t j = 0; j < count; ++j) {
          // The nails are the top bits of each word, so the byte to change is the first one in
          // big-endian words and the last one otherwise. Endian 0 means the host's order; it is
          // handled as little-endian here and in the Python code, so the test expects a
          // little-endian host.
          const size_t top = endian == 1 ? j * size : j * size + size - 1;
          // With 3 nails the shift is 5 and sets the top three bits, 0xe0. With 8 or more the
          // whole top byte is set, and nails in lower bytes stay clear.
          buf[offset + top] |= (unsigned char)(0xff << (8 - std::min<size_t>(nails, 8)));
        }
        Z z;
        nxz_import(z, count, order, size, endian, nails, buf + offset);
        ASSERT_EQ(hex_of(z), hex) << "nails set: " << line;
      }
    }
  }
}

// ---------------------------------------------------------------------------
TEST(IntegerIoDump, PrintsDecimalAndReleasesTheString) {
  auto r = run_in_child([] {
    Z x("-0x1e240");
    Z zero;
    // Created after both records, so any block still live at the end would be a string that
    // nxz_dump did not release.
    MemoryCheck mem;
    nxz_dump(x);
    nxz_dump(zero);
    // The child reports a leak through its standard error, which the parent expects to be empty.
    if (mem.live_blocks() != 0) std::fprintf(stderr, "leak\n");
  });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "-123456\n0\n");
  EXPECT_EQ(r.err, "");
}
