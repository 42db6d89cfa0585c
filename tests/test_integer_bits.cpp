// Integer bit operations against Python's int, whose bitwise operators on
// negative numbers are exactly the infinite two's complement semantics.
#include "integer/integer.hpp"
#include "integer_support.hpp"

using namespace orvek::test;

namespace {

// The all-ones value 2^64 - 1, equal to NONE in the Python helpers below, so a scan that finds
// nothing or an infinite count compares as a plain number on both sides.
constexpr nx_bits_t kNone = ~nx_bits_t(0);

// Python helpers: scans return 2^64 - 1 for "none", counts for "infinite".
const char* kBitsPy =
    "NONE = 2 ** 64 - 1\n"
    "def scan1(x, s):\n"
    "    y = x >> s\n"
    "    return NONE if y == 0 else s + (y & -y).bit_length() - 1\n"
    "def scan0(x, s): return scan1(~x, s)\n"
    "def popcount(x): return NONE if x < 0 else bin(x).count('1')\n"
    "def hamdist(x, y): return NONE if (x < 0) != (y < 0) else bin(x ^ y).count('1')\n";

using BinOp = void (*)(nxz_ptr, nxz_srcptr, nxz_srcptr);

// Every ordered pair from the pool goes to one Python run, so both operand orders are covered and
// out[i] answers lines[i].
TEST(IntegerBits, LogicAgainstPython) {
  Rng rng(0xB175B175);
  auto pool = operand_pool(rng, 16, 7);
  std::vector<std::string> lines;
  for (auto& a : pool)
    for (auto& b : pool) lines.push_back(a + " " + b);
  auto out = python(std::string(kBitsPy) +
                        "for line in sys.stdin:\n"
                        "    a, b = (int(t, 16) for t in line.split())\n"
                        "    r = [a & b, a | b, a ^ b, ~a]\n"
                        "    print(' '.join(hex(x) for x in r), hamdist(a, b))\n",
                    join_lines(lines));
  // Has to stop the test on a mismatch, because the loop below indexes out by the positions of
  // lines.
  ASSERT_EQ(out.size(), lines.size());
  const std::pair<const char*, BinOp> ops[] = {{"and", nxz_and}, {"ior", nxz_ior}, {"xor", nxz_xor}};
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream in(lines[i]), exp(out[i]);
    std::string a, b, e[4];
    nx_bits_t ham;
    in >> a >> b;
    // e[0] to e[2] follow the order of ops and e[3] is ~a, so the Python list and ops must change
    // together.
    for (auto& x : e) exp >> x;
    exp >> ham;
    for (int k = 0; k < 3; ++k) {
      auto [name, op] = ops[k];
      // w starts with an unrelated pool value, so stale limbs or a stale sign would show in the
      // result. wu, wv and self are the records that serve as both operand and result.
      Z w(pool[i % pool.size()]), u(a), v(b), wu(a), wv(b), self(a), ww;
      op(w, u, v);
      EXPECT_EQ(hex_of(w), e[k]) << name << " " << lines[i];
      EXPECT_TRUE(well_formed(w));
      EXPECT_EQ(hex_of(u), a);
      EXPECT_EQ(hex_of(v), b);
      op(wu, wu, v);
      EXPECT_EQ(hex_of(wu), e[k]) << name << "(w=u) " << lines[i];
      op(wv, u, wv);
      EXPECT_EQ(hex_of(wv), e[k]) << name << "(w=v) " << lines[i];
      op(ww, u, u);
      op(self, self, self);
      // x & x and x | x give x back, while x ^ x (k == 2) is zero. Comparing with the text a
      // relies on the pool strings being spelled as hex_of prints them.
      EXPECT_EQ(hex_of(ww), k == 2 ? "0x0" : a) << name << "(u=v) " << a;
      EXPECT_EQ(hex_of(self), hex_of(ww)) << name << "(w=u=v) " << a;
    }
    Z u(a), v(b), c, inplace(a);
    nxz_com(c, u);
    nxz_com(inplace, inplace);
    EXPECT_EQ(hex_of(c), e[3]) << "com " << a;
    EXPECT_EQ(hex_of(inplace), e[3]) << "com in place " << a;
    EXPECT_EQ(nxz_hamdist(u, v), ham) << "hamdist " << lines[i];
    if (HasFailure()) return;
  }
}

// Bit positions around the interesting places of each value: limb
// boundaries, its lowest set bit, its top, and far beyond.
std::vector<nx_bits_t> positions(nxz_ptr z) {
  nx_bits_t n = nxz_size(z);
  std::vector<nx_bits_t> p = {0, 1, 62, 63, 64, 65, 127, 128, 64 * n, 64 * n + 1, 64 * n + 100};
  if (n > 0) {
    // low - d wraps around when d > low, and the bound on q then drops it: for -2^64, low is 64,
    // so d = 65 gives 2^64 - 1, far above 64 * 2 + 200.
    nx_bits_t low = nxz_scan1(z, 0);  // of |z| and z alike
    for (nx_bits_t d : {0, 1, 2, 63, 64, 65})
      for (nx_bits_t q : {low + d, low - d})
        if (q < 64 * n + 200) p.push_back(q);
    // The top bit of the top limb. It stays under n > 0 because for zero it would wrap to 2^64 -
    // 1, a shift Python could not carry out.
    p.push_back(64 * n - 1);
  }
  return p;
}

TEST(IntegerBits, SingleBitsScansAndCountsAgainstPython) {
  Rng rng(0xB175B176);
  auto pool = operand_pool(rng, 16, 5);
  // Negative values at limb boundaries, where one bit changes the length of the magnitude: setting
  // bit 0 of -2^64 gives -(2^64 - 1), one limb fewer, and clearing bit 63 of -2^63 gives -2^64,
  // one limb more.
  for (const char* s : {"-0x10000000000000000", "-0x100000000000000000000000000000000",
                        "-0x8000000000000000", "-0x10000000000000000ffffffffffffffff"})
    pool.push_back(s);
  std::vector<std::string> lines;
  for (auto& a : pool) {
    Z z(a);
    for (nx_bits_t b : positions(z)) lines.push_back(a + " " + std::to_string(b));
  }
  auto out = python(std::string(kBitsPy) +
                        "for line in sys.stdin:\n"
                        "    t = line.split()\n"
                        "    x, b = int(t[0], 16), int(t[1])\n"
                        "    m = 1 << b\n"
                        "    print(hex(x | m), hex(x & ~m), hex(x ^ m), (x >> b) & 1,\n"
                        "          scan0(x, b), scan1(x, b), popcount(x))\n",
                    join_lines(lines));
  ASSERT_EQ(out.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream in(lines[i]), exp(out[i]);
    std::string a, set, clr, flip;
    nx_bits_t b, s0, s1, pop;
    int tst;
    in >> a >> b;
    exp >> set >> clr >> flip >> tst >> s0 >> s1 >> pop;
    // The three modifying calls work in place on their own copies, so z keeps the original value
    // for the queries below.
    Z z(a), zs(a), zc(a), zf(a);
    nxz_setbit(zs, b);
    nxz_clrbit(zc, b);
    nxz_combit(zf, b);
    EXPECT_EQ(hex_of(zs), set) << "setbit " << lines[i];
    EXPECT_EQ(hex_of(zc), clr) << "clrbit " << lines[i];
    EXPECT_EQ(hex_of(zf), flip) << "combit " << lines[i];
    EXPECT_TRUE(well_formed(zs));
    EXPECT_TRUE(well_formed(zc));
    EXPECT_TRUE(well_formed(zf));
    // Python prints 0 or 1 here, so a merely nonzero answer for a set bit would fail.
    EXPECT_EQ(nxz_tstbit(z, b), tst) << "tstbit " << lines[i];
    EXPECT_EQ(nxz_scan0(z, b), s0) << "scan0 " << lines[i];
    EXPECT_EQ(nxz_scan1(z, b), s1) << "scan1 " << lines[i];
    EXPECT_EQ(nxz_popcount(z), pop) << "popcount " << a;
    if (HasFailure()) return;
  }
}

TEST(IntegerBits, EdgeCases) {
  auto logic = [](BinOp op, const char* x, const char* y) {
    Z r, a(x), b(y);
    op(r, a, b);
    return hex_of(r);
  };
  // In two's complement -5 ends in ...1011 and 3 is ...0011: the and is 3, the ior ...1011 is -5
  // again, and the xor ...1000 is -8.
  EXPECT_EQ(logic(nxz_and, "-0x5", "0x3"), "0x3");
  EXPECT_EQ(logic(nxz_ior, "-0x5", "0x3"), "-0x5");
  EXPECT_EQ(logic(nxz_xor, "-0x5", "0x3"), "-0x8");
  // ...1010 and ...1100 share only ...1000, so the magnitude grows to 8 from 6 and 4.
  EXPECT_EQ(logic(nxz_and, "-0x6", "-0x4"), "-0x8");
  EXPECT_EQ(logic(nxz_and, "-0x1", "0x123456789abcdef0123"), "0x123456789abcdef0123");
  EXPECT_EQ(logic(nxz_ior, "-0x1", "0x123456789abcdef0123"), "-0x1");

  auto bit = [](void (*op)(nxz_ptr, nx_bits_t), const char* x, nx_bits_t b) {
    Z r(x);
    op(r, b);
    return hex_of(r);
  };
  EXPECT_EQ(bit(nxz_setbit, "-0x8", 1), "-0x6");
  // Clearing a one in the infinite sign extension subtracts 2^100, giving -(2^100 + 1), so a
  // single-limb value grows to two limbs.
  EXPECT_EQ(bit(nxz_clrbit, "-0x1", 100), "-0x10000000000000000000000001");
  EXPECT_EQ(bit(nxz_combit, "0x0", 64), "0x10000000000000000");

  Z m1("-0x1"), zero, m4("-0x4"), seven("0x7"), m3("-0x3"), one("0x1");
  EXPECT_EQ(nxz_tstbit(m1, 1000), 1);
  EXPECT_EQ(nxz_tstbit(zero, 1000), 0);
  EXPECT_EQ(nxz_scan1(zero, 0), kNone);
  EXPECT_EQ(nxz_scan0(m1, 0), kNone);
  EXPECT_EQ(nxz_scan1(m4, 0), 2u);
  EXPECT_EQ(nxz_scan0(seven, 0), 3u);
  EXPECT_EQ(nxz_popcount(m3), kNone);
  // ...1111 and ...1100 differ in the two low bits only; with opposite signs, as in the next line,
  // they differ in infinitely many.
  EXPECT_EQ(nxz_hamdist(m1, m4), 2u);
  EXPECT_EQ(nxz_hamdist(one, m1), kNone);
}

// Growth is by the limbs a result needs, through the hooks.
TEST(IntegerBits, Storage) {
  HookLog log;
  {
    Z z;
    nxz_setbit(z, 200);  // bit 200 lives in limb 3
    EXPECT_EQ(hex_of(z), "0x100000000000000000000000000000000000000000000000000");
  }
  // Four limbs of 8 bytes, requested once. The inner block ends before this check so that the
  // release of z is in the log too.
  EXPECT_EQ(log.take(), (Log{"a32", "f32"}));
  {
    Z z("-0x1");
    // Empties the log of what building z recorded, leaving only the growth made by the next call.
    log.take();
    nxz_clrbit(z, 130);  // -1 - 2^130: three limbs
    EXPECT_EQ(log.take(), Log{"r8>24"});
    Z c, ones("0xffffffffffffffff");
    log.take();
    nxz_com(c, ones);  // -2^64: one limb more than its operand
    EXPECT_EQ(hex_of(c), "-0x10000000000000000");
    EXPECT_EQ(log.take(), Log{"a16"});
    nxz_setbit(z, 1000);  // already one in a negative number: nothing to do
    nxz_combit(c, 64);    // -2^64 xor 2^64 = -2^65, still two limbs
    EXPECT_EQ(hex_of(c), "-0x20000000000000000");
    EXPECT_EQ(log.take(), Log{});
    // The magnitude is 2^128 - 2^64, with a zero low limb and an all-ones high one. Flipping bit
    // 64, which is set, subtracts 2^64 and gives -2^128.
    Z d("-0xffffffffffffffff0000000000000000");
    log.take();
    nxz_combit(d, 64);  // its lowest set bit: the magnitude carries into a third limb
    EXPECT_EQ(hex_of(d), "-0x100000000000000000000000000000000");
    EXPECT_EQ(log.take(), Log{"r16>24"});
  }
  MemoryCheck mem;
  Rng rng(0xB175B177);
  auto pool = operand_pool(rng, 8, 700);  // heap scratch for the decrements
  // Only memory use is checked here, not values. Results feed later calls and some are written
  // over an operand, so large records are both grown and reused; i + 1 keeps the second operand
  // inside the pool.
  for (size_t i = 0; i + 1 < pool.size(); ++i) {
    Z a(pool[i]), b(pool[i + 1]), r;
    nxz_and(r, a, b);
    nxz_ior(r, r, a);
    nxz_xor(b, a, b);
    nxz_com(a, b);
  }
}

}  // namespace
