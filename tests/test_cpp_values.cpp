// The C++ rational and float types: canonical results against Python's
// fractions, mixed operands, comparisons, text and streams, moves that
// take no block, and float precision rules.
#include "orvek.hpp"
#include "support/support.hpp"

#include <csignal>
#include <iomanip>
#include <sstream>
#include <unordered_set>

using namespace orvek::test;
using orvek::floating;
using orvek::integer;
using orvek::rational;
using namespace orvek::literals;

namespace {

// Pairs the seven values in both orders, 49 cases, and sends the same operands as text to Python.
// Operands and results are appended in one loop, so line i of the script's output belongs to
// got[i].
TEST(CppRational, ArithmeticAgainstFractions) {
  // The integer(-97) denominator makes the sign move to the numerator, 0.375 has to become exactly
  // 3/8, and the last denominator is 2^64, one more than a 64-bit limb can hold.
  const std::vector<rational> qs = {rational(0), rational(1), rational(-7, 3), "355/113"_q,
                                    rational(integer("123456789012345678901234567890"), integer(-97)),
                                    rational(0.375), "-1/18446744073709551616"_q};
  std::ostringstream in;
  std::vector<std::string> got;
  for (const auto& a : qs)
    for (const auto& b : qs) {
      in << a << ' ' << b << '\n';
      std::string line = (a + b).str() + ' ' + (a - b).str() + ' ' + (a * b).str() + ' ';
      // A zero divisor is found through the bool conversion and gives "-" on both sides, since
      // dividing by it would raise SIGFPE.
      line += b ? (a / b).str() : "-";
      line += ' ' + std::to_string(a < b) + std::to_string(a == b) + std::to_string(a >= b);
      got.push_back(line);
    }
  auto lines = python(R"(
from fractions import Fraction as F
for line in sys.stdin:
    a, b = map(F, line.split())
    s = lambda q: str(q.numerator) if q.denominator == 1 else '%d/%d' % (q.numerator, q.denominator)
    r = [s(a + b), s(a - b), s(a * b), s(a / b) if b else '-']
    print(' '.join(r) + ' ' + str(int(a < b)) + str(int(a == b)) + str(int(a >= b)))
)",
                      in.str());
  // Stops here on a short reply, because the loop below indexes lines with got's size.
  ASSERT_EQ(lines.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], lines[i]) << "case " << i;
}

TEST(CppRational, MixedOperandsAndParts) {
  rational h(1, 2);
  EXPECT_EQ(h + 1, rational(3, 2));
  EXPECT_EQ(2 * h, 1);
  EXPECT_EQ(1 - h, h);
  EXPECT_EQ(h / integer(5), rational(1, 10));
  EXPECT_TRUE(h < 1u && h > -1 && h != 0 && 0 < h && integer(0) < h);
  EXPECT_TRUE(rational(-1, 2) < 0u);  // mathematical, not the built-in conversion
  EXPECT_EQ(rational(6, -4).numerator(), -3);
  EXPECT_EQ(rational(6, -4).denominator(), 2);
  EXPECT_EQ(abs(rational(-2, 3)), rational(2, 3));
  EXPECT_EQ(inverse(rational(-2, 3)), rational(-3, 2));
  EXPECT_EQ(-h, rational(-1, 2));
  EXPECT_DOUBLE_EQ(rational(1, 3).to_double(), 1.0 / 3.0);
  // Traced: 1/2 + 1/2 = 1, times 3 = 3, minus 1/4 = 11/4, divided by 11 = 1/4.
  rational x = h;
  x += h;
  x *= 3;
  x -= rational(1, 4);
  x /= 11;
  EXPECT_EQ(x, rational(1, 4));
#if __cplusplus >= 202002L
  EXPECT_TRUE((h <=> rational(2, 4)) == 0);
  EXPECT_TRUE((h <=> 1) < 0);
#endif
}

TEST(CppRational, TextStreamsAndErrors) {
  EXPECT_EQ("-6/4"_q, rational(-3, 2));
  EXPECT_EQ(rational("ff/3", 16), rational(85));
  EXPECT_EQ(rational(85).str(), "85");
  EXPECT_EQ(rational(1, 255).str(16), "1/ff");
  std::ostringstream os;
  // The width holds for one value and pads "-3/4" to eight characters, while std::hex stays set
  // and prints 10/3 as a/3.
  os << std::setw(8) << rational(-3, 4) << '|' << std::hex << rational(10, 3);
  EXPECT_EQ(os.str(), "    -3/4|a/3");
  std::istringstream is("22/7 -5 3/0x");
  // c starts at 9 so that a failed read which stored something would show.
  rational a, b, c = 9;
  is >> a >> b;
  EXPECT_EQ(a, rational(22, 7));
  EXPECT_EQ(b, -5);
  is >> c;
  EXPECT_TRUE(is.fail());
  EXPECT_EQ(c, 9);
  EXPECT_THROW(rational("1/x"), std::invalid_argument);
  // 2/4 reduces to 1/2, so equality and hash agree and two elements remain.
  std::unordered_set<rational> set = {rational(1, 2), rational(2, 4), rational(-1, 2)};
  EXPECT_EQ(set.size(), 2u);
}

TEST(CppRational, ZeroAndMovesTakeNoBlock) {
  MemoryCheck mem;
  {
    rational z;
    EXPECT_EQ(z, 0);
    EXPECT_EQ(z.denominator(), 1);
    rational q(integer(10), integer(4));
    // Counted once q owns its memory; the two moves and the empty rational up to the check must
    // add nothing.
    const size_t before = mem.allocations();
    rational moved = std::move(q);
    rational empty;
    q = std::move(moved);
    EXPECT_EQ(mem.allocations(), before);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(q, rational(5, 2));
    moved += q;  // a moved-from value is a working zero
    EXPECT_EQ(moved, rational(5, 2));
    empty = rational(7, 9);
    EXPECT_EQ(empty * 9, 7);
  }
  EXPECT_EQ(mem.live_blocks(), 0u);
}

TEST(CppRational, DivisionByZeroIsTheCLayers) {
  auto r = run_in_child([] {
    // With the default action the signal ends the child and reaches r.signal. An inherited handler
    // could hide it.
    std::signal(SIGFPE, SIG_DFL);
    rational q = rational(1) / rational(0);
    (void)q;
  });
  EXPECT_EQ(r.signal, SIGFPE);
}

TEST(CppFloating, PrecisionAndArithmetic) {
  floating third(1, 256);
  third /= 3;
  EXPECT_GE(third.precision(), 256u);
  EXPECT_EQ(third.str(10, 20), "0.33333333333333333333e0");
  floating x = third * 3;  // truncation leaves it just below 1
  EXPECT_LT(x, 1);
  EXPECT_GT(x, 0.999999);
  EXPECT_EQ((x + third).precision(), third.precision());
  floating wide(2, 1024);
  EXPECT_EQ((wide + third).precision(), wide.precision());  // the larger one
  EXPECT_EQ(floating(7) - 10, -3);
  EXPECT_EQ(2.5 * floating(4), 10);
  EXPECT_EQ(floor(floating(-2.5)), -3);
  EXPECT_EQ(ceil(floating(-2.5)), -2);
  EXPECT_EQ(trunc(floating(-2.5)), -2);
  // 3^40 needs 64 bits, more than a double's 53, so a detour through double would fail here.
  EXPECT_EQ(pow(floating(3), 40), integer("12157665459056928801"));
  EXPECT_EQ(floating(integer(1) << 200), integer(1) << 200);
  EXPECT_DOUBLE_EQ(floating(0.1).to_double(), 0.1);
  EXPECT_TRUE(floating(5).is_integer());
  EXPECT_FALSE(floating(0.5).is_integer());
  // Text output puts the first digit after the point: 1500 is 0.15 times 10^4.
  EXPECT_EQ(floating("1.5e3").str(), "0.15e4");
  EXPECT_EQ(floating("-ff.8", 16).to_double(), -255.5);
  EXPECT_THROW(floating("1.2.3"), std::invalid_argument);
}

TEST(CppFloating, MovesCopiesAndStreams) {
  MemoryCheck mem;
  {
    floating a(1.25, 200);
    const size_t before = mem.allocations();
    floating b = std::move(a);  // takes a's block; a keeps no block
    EXPECT_EQ(mem.allocations(), before);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(a.precision(), b.precision());
    a += 2;  // a moved-from value is a working zero of its precision
    EXPECT_EQ(a, 2);
    floating c(3, 64);
    c = b;  // copies value and precision
    EXPECT_EQ(c, 1.25);
    EXPECT_EQ(c.precision(), b.precision());
    c = std::move(a);
    EXPECT_EQ(c, 2);
    std::ostringstream os;
    // "-0.5e0" fills exactly six columns, so the width adds no padding.
    os << std::setprecision(12) << floating(2, 128) / 3 << ' ' << std::setw(6) << floating(-0.5);
    EXPECT_EQ(os.str(), "0.666666666667e0 -0.5e0");  // the last digit rounded
  }
  EXPECT_EQ(mem.live_blocks(), 0u);
}

}  // namespace

namespace {

TEST(CppFloating, RationalsAndRoots) {
  floating third(rational(1, 3), 128);
  EXPECT_EQ(third.str(10, 10), "0.3333333333e0");
  // The root goes on as ...2420 97, so the thirtieth digit is rounded up from 0 to 1.
  EXPECT_EQ(sqrt(floating(2, 256)).str(10, 30), "0.141421356237309504880168872421e1");
  // An even power of two has an exact root, 2^300 giving 2^150, so plain equality is right.
  EXPECT_EQ(sqrt(floating(integer(1) << 300)), integer(1) << 150);
}

}  // namespace
