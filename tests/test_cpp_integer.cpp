// The C++ integer type: value semantics, exact conversions from and to every
// built-in integer type, operators with built-ins on either side against
// Python, comparisons that are mathematical where the built-in rules are
// not, streams against the built-in formatting, and the heap blocks that
// expressions cost.
#include "orvek.hpp"
#include "support/support.hpp"

#include <csignal>
#include <iomanip>
#include <sstream>
#include <unordered_set>

using namespace orvek::test;
using orvek::integer;
using namespace orvek::literals;

namespace {

#ifdef __SIZEOF_INT128__
using i128 = __int128;
using u128 = unsigned __int128;

// Digits come off the low end and each goes in at the front, so 120 builds "0", "20", "120". The
// do-while emits one digit even for zero, giving "0" instead of an empty string.
std::string text_of(u128 v, bool neg) {
  std::string s;
  do {
    s.insert(s.begin(), char('0' + int(v % 10)));
    v /= 10;
  } while (v != 0);
  return neg ? "-" + s : s;
}
#endif

template <class T>
std::string text_of(T v) {
#ifdef __SIZEOF_INT128__
  // Negating inside u128 gives the magnitude modulo 2^128, which also holds for a type's minimum,
  // where -v in T could overflow: for -128, u128(v) is 2^128 - 128 and the subtraction yields 128.
  if (orvek::detail::is_signed_v<T> && v < 0) return text_of(u128(0) - u128(v), true);
  return text_of(u128(v), false);
#else
  return std::to_string(v);
#endif
}

// Each built-in type at 0, 1, -1, its minimum and its maximum: the value
// converts exactly, fits, and converts back; one past each end does not fit.
template <class T>
void check_edges() {
  using L = std::numeric_limits<T>;
  // For an unsigned T, T(-1) repeats the maximum and L::min() repeats zero, so the same list
  // serves both signednesses.
  const T vals[] = {T(0), T(1), T(L::max()), T(L::min()), T(-1)};
  for (T v : vals) {
    integer z = v;
    EXPECT_EQ(z.str(), text_of(v));
    EXPECT_TRUE(z.template fits<T>());
    EXPECT_TRUE(z.template to<T>() == v);
    EXPECT_TRUE(z == v && v == z && !(z != v) && !(z < v) && z <= v);
  }
  // The step past each end is taken in integer, since T could not hold the result. For signed char
  // this gives 128 and -129; for an unsigned type the lower neighbour is -1.
  integer above = integer(L::max()) + 1;
  integer below = integer(L::min()) - 1;
  EXPECT_FALSE(above.template fits<T>());
  EXPECT_FALSE(below.template fits<T>());
  EXPECT_THROW((void)above.template to<T>(), std::overflow_error);
  EXPECT_THROW((void)below.template to<T>(), std::overflow_error);
  EXPECT_TRUE(above > L::max() && below < L::min());
}

// long and long long are distinct types even where their widths agree, so each needs its own
// instantiation to prove that conversions and operators resolve for it.
TEST(CppInteger, EveryBuiltinTypeConvertsExactly) {
  check_edges<signed char>();
  check_edges<unsigned char>();
  check_edges<short>();
  check_edges<unsigned short>();
  check_edges<int>();
  check_edges<unsigned>();
  check_edges<long>();
  check_edges<unsigned long>();
  check_edges<long long>();
  check_edges<unsigned long long>();
#ifdef __SIZEOF_INT128__
  check_edges<i128>();
  check_edges<u128>();
#endif
  // Conversion from double truncates toward zero, where a floor would give -3.
  EXPECT_EQ(integer(-2.75).str(), "-2");
  // 1e30 has no exact double; the digits expected here are those of the nearest one, so a
  // conversion that went through rounded decimal text would fail.
  EXPECT_EQ(integer(1e30).str(), "1000000000000000019884624838656");
}

TEST(CppInteger, ValueSemanticsAndMoves) {
  // Declared ahead of the integers so that it is destroyed after them; its destructor fails the
  // test on blocks that are still live.
  MemoryCheck mem;
  integer a("123456789012345678901234567890");
  integer b = a;
  EXPECT_EQ(a, b);
  b += 1;
  EXPECT_NE(a, b);
  // Counted after the copy and the addition, whose blocks are legitimate, so only the two moves
  // below are measured.
  const size_t before = mem.allocations();
  integer c = std::move(b);  // no block is taken for either side
  EXPECT_EQ(mem.allocations(), before);
  // A moved-from integer must stay usable and read as zero, not merely be destructible.
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(b);
  EXPECT_TRUE(c);
  b = std::move(c);
  EXPECT_EQ(mem.allocations(), before);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(b, a + 1);
  // self is another name for b, so source and destination coincide in both assignments. A move
  // that emptied its source last would leave zero here.
  integer& self = b;
  b = self;  // self-assignment keeps the value
  EXPECT_EQ(b, a + 1);
  b = std::move(self);  // and so does self-move
  EXPECT_EQ(b, a + 1);
  // a takes the larger value, the old a + 1, and b the old a, hence the difference of 1.
  swap(a, b);
  EXPECT_EQ(a - b, 1);
  c = b;
  c += c;  // aliased compound forms
  EXPECT_EQ(c, b * 2);
  c *= c;
  EXPECT_EQ(c, b * b * 4);
}

// Every operator with an integer, a built-in of each width and sign, and a
// second integer, in every order, against Python. / and % truncate as the
// built-ins do; the logic operators mean two's complement.
TEST(CppInteger, OperatorsAgainstPython) {
  // The values include 2^64 and -(2^128 + 1), which lie just past the 64-bit and 128-bit ranges,
  // so carries and sign handling cross word boundaries.
  const std::vector<integer> zs = {integer(0), integer(7), integer(-7), integer("18446744073709551616"),
                                   integer("-340282366920938463463374607431768211457"),
                                   integer("98765432109876543210987654321098765432109876543210")};
  std::ostringstream in;
  std::vector<std::string> got;
  // y stays a deduced type so that each call reaches the operators for that exact built-in. The
  // order in which results are pushed must match the list built by the Python program, because
  // whole lines are compared.
  auto run = [&](const integer& x, auto y) {
    // The integer copy gives y a decimal form for the request; a signed char would otherwise print
    // as a character.
    const integer yz = y;
    in << x << ' ' << yz << '\n';
    std::vector<integer> r = {x + y, x - y, x * y, y + x, y - x, y * x, x & y, x | y, x ^ y, y & x, y | x, y ^ x};
    // A zero divisor raises SIGFPE, so the quotient and remainder are left out. The Python side
    // skips them under the same conditions, which keeps the columns aligned.
    if (yz != 0) {
      r.push_back(x / y);
      r.push_back(x % y);
    }
    if (x != 0) {
      r.push_back(y / x);
      r.push_back(y % x);
    }
    // The compound forms chain to (x + y - y) * y, so the final value equals x * y, the last entry
    // Python appends.
    integer c = x;
    c += y;
    c -= y;
    c *= y;
    r.push_back(c);
    std::string line;
    for (auto& v : r) line += v.str() + ' ';
    got.push_back(line);
  };
  for (const auto& x : zs) {
    run(x, 3);
    run(x, -3);
    run(x, 0u);
    run(x, (signed char)-128);
    run(x, (unsigned short)65535);
    run(x, std::numeric_limits<long>::min());
    run(x, std::numeric_limits<unsigned long>::max());
    run(x, std::numeric_limits<long long>::max());
#ifdef __SIZEOF_INT128__
    run(x, ~u128(0));
    run(x, i128(-1) << 100);
#endif
    // Every built-in type at 0, -1 (its all-ones value when unsigned), its
    // minimum and its maximum.
    auto edges = [&](auto zero) {
      using T = decltype(zero);
      for (T v : {T(0), T(-1), std::numeric_limits<T>::min(), std::numeric_limits<T>::max()}) run(x, v);
    };
    // Only the type of the argument matters; the lambda derives its four values from that type.
    edges((signed char)0);
    edges((unsigned char)0);
    edges(short(0));
    edges((unsigned short)0);
    edges(0);
    edges(0u);
    edges(0l);
    edges(0ul);
    edges(0ll);
    edges(0ull);
#ifdef __SIZEOF_INT128__
    edges(i128(0));
    edges(u128(0));
#endif
    // y is passed by value, so even when x and y are equal they are separate objects. Aliased
    // operands are covered by other tests.
    for (const auto& y : zs) run(x, y);
  }
  // Python's // floors, so tdiv divides magnitudes and restores the sign: for -7 and 3 it gives
  // -2, not -3. The remainder x - y * tdiv(x, y) is then -1, taking the sign of the dividend.
  auto lines = python(R"(
def tdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q
for line in sys.stdin:
    x, y = map(int, line.split())
    r = [x + y, x - y, x * y, y + x, y - x, y * x, x & y, x | y, x ^ y, y & x, y | x, y ^ x]
    if y != 0: r += [tdiv(x, y), x - y * tdiv(x, y)]
    if x != 0: r += [tdiv(y, x), y - x * tdiv(y, x)]
    r.append(x * y)
    print(' '.join(map(str, r)) + ' ')
)",
                      in.str());
  // Must stop the test on a mismatch, because the loop indexes lines by got's size and python()
  // returns an empty vector on failure.
  ASSERT_EQ(lines.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], lines[i]) << "case " << i;
}

TEST(CppInteger, ShiftsRoundingsAndFunctions) {
  integer m = -17;
  EXPECT_EQ(m >> 2, -5);  // the floor, as arithmetic shifts of built-ins give
  EXPECT_EQ(m << 70, integer("-20070057552195992158208"));
  EXPECT_EQ(m / 5, -3);
  EXPECT_EQ(m % 5, -2);
  // The exact quotient is -3.4, so the floor is -4 and the ceiling -3. The floor remainder is -17
  // - 5 * (-4) = 3 and takes the divisor's sign, as the -5 case shows: 17 - (-5) * (-4) = -3.
  EXPECT_EQ(floor_div(m, integer(5)), -4);
  EXPECT_EQ(ceil_div(m, integer(5)), -3);
  EXPECT_EQ(floor_mod(m, integer(5)), 3);
  EXPECT_EQ(floor_mod(integer(17), integer(-5)), -3);
  EXPECT_EQ(~m, 16);
  EXPECT_EQ(-m, 17);
  EXPECT_EQ(abs(m), 17);
  EXPECT_EQ(pow(m, 3), -4913);
  EXPECT_EQ(bit_length(integer(0)), 0u);
  // The length is that of the magnitude: 17 is 10001 in binary, and the sign adds nothing.
  EXPECT_EQ(bit_length(m), 5u);
  EXPECT_EQ(popcount(integer(255)), 8u);
  EXPECT_EQ(to_string(integer(255), 16), "ff");
  // The sign of the base selects upper-case digits; the minus in the text comes from the value
  // alone.
  EXPECT_EQ(to_string(integer(-255), -16), "-FF");
  integer i = 5;
  EXPECT_EQ(i++, 5);
  EXPECT_EQ(++i, 7);
  EXPECT_EQ(i--, 7);
  EXPECT_EQ(--i, 5);
}

// The built-in comparison rules convert -1 to a huge unsigned value; these
// compare the mathematical values.
TEST(CppInteger, MixedSignComparisonsAreMathematical) {
  integer minus_one = -1;
  EXPECT_TRUE(minus_one < 0u);
  EXPECT_TRUE(minus_one < std::numeric_limits<unsigned long>::max());
  EXPECT_TRUE(0u > minus_one);
  // Under the built-in conversion these two would be equal, which makes this the sharpest case for
  // equality.
  EXPECT_FALSE(minus_one == std::numeric_limits<unsigned>::max());
  integer big = std::numeric_limits<unsigned long>::max();
  EXPECT_TRUE(big > -1);
  EXPECT_TRUE(big > std::numeric_limits<long>::max());
  EXPECT_TRUE(-1 < big);
#if __cplusplus >= 202002L
  EXPECT_TRUE((minus_one <=> 0u) < 0);
  EXPECT_TRUE((big <=> integer(-1)) > 0);
  EXPECT_TRUE((integer(3) <=> 3) == 0);
#endif
}

// Stream output against the built-in formatting of the same value, for
// every base, prefix, case, sign and adjustment flag.
TEST(CppInteger, StreamOutputMatchesBuiltins) {
  const long values[] = {0, 1, 255, 123456789, std::numeric_limits<long>::max(), -1, -255,
                         std::numeric_limits<long>::min()};
  using F = std::ios_base;
  const F::fmtflags bases[] = {F::dec, F::hex, F::oct};
  const F::fmtflags adjusts[] = {F::right, F::left, F::internal};
  for (long v : values)
    for (auto base : bases)
      for (int extra = 0; extra < 8; ++extra)
        for (auto adjust : adjusts)
          for (int width : {0, 3, 30}) {
            // The three bits of extra switch showbase, uppercase and showpos independently, so 0
            // to 7 covers every combination.
            if (v < 0 && base != F::dec) continue;  // built-ins show negative hex as a bit pattern
            std::ostringstream want, got;
            // Both streams are set up identically, width included, because a stream's width falls
            // back to zero after one formatted output.
            for (auto* os : {&want, &got}) {
              os->setf(base, F::basefield);
              os->setf(adjust, F::adjustfield);
              if (extra & 1) *os << std::showbase;
              if (extra & 2) *os << std::uppercase;
              if (extra & 4) *os << std::showpos;
              *os << std::setw(width) << std::setfill('*');
            }
            want << v;
            got << integer(v);
            EXPECT_EQ(got.str(), want.str()) << v << " flags " << extra << " width " << width;
          }
  std::ostringstream os;
  // Negative hex has no built-in counterpart to compare with, so the expected form is spelled out:
  // sign, prefix, then magnitude.
  os << std::hex << std::showbase << integer("-0x123456789abcdef0123456789");
  EXPECT_EQ(os.str(), "-0x123456789abcdef0123456789");
}

TEST(CppInteger, StreamInput) {
  std::istringstream in("  12345678901234567890123 -0x1F 0b101 017 +9 junk");
  integer a, b, c, d, e, f = 42;
  in >> a >> std::hex >> b;
  // std::hex stays in force after b is read, and would make 017 read as 23 instead of the octal
  // 15.
  in.unsetf(std::ios_base::basefield);  // the C prefixes choose the base
  in >> c >> d >> e;
  EXPECT_EQ(a, integer("12345678901234567890123"));
  EXPECT_EQ(b, -31);
  EXPECT_EQ(c, 5);
  EXPECT_EQ(d, 15);
  EXPECT_EQ(e, 9);
  // Reading +9 stops at the following space, so the end of input has not been touched yet.
  EXPECT_TRUE(in.good());
  in >> f;
  EXPECT_TRUE(in.fail());
  EXPECT_EQ(f, 42);  // untouched on failure
  std::istringstream last("77");
  last >> std::dec >> f;
  EXPECT_EQ(f, 77);
  // The digits run to the end of the text, which sets eofbit, yet the value was read and failbit
  // must stay clear.
  EXPECT_TRUE(last.eof() && !last.fail());
}

TEST(CppInteger, TextLiteralsAndErrors) {
  EXPECT_EQ(123_z, 123);
  EXPECT_EQ(0x1f_z, 31);
  EXPECT_EQ(340282366920938463463374607431768211456_z, integer(1) << 128);
  EXPECT_EQ("0x1f"_z, 31);
  // Each z is 35, so the value is 35 * 36 + 35 = 1295.
  EXPECT_EQ(integer("zz", 36), 36 * 36 - 1);
  try {
    integer bad("12x4");
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"12x4\""), std::string::npos) << e.what();
  }
  EXPECT_THROW(integer("", 10), std::invalid_argument);
}

TEST(CppInteger, HashFollowsValue) {
  std::unordered_set<integer> set;
  set.insert(integer("1000000000000000000000"));
  // The same 10^21 reached by multiplication instead of parsing. It must hash and compare equal to
  // the first entry, leaving three elements with -5 and 5 kept apart.
  set.insert(integer(10) * integer("100000000000000000000"));
  set.insert(integer(-5));
  set.insert(integer(5));
  EXPECT_EQ(set.size(), 3u);
  EXPECT_EQ(set.count(integer(-5)), 1u);
}

TEST(CppInteger, DivisionByZeroIsTheCLayers) {
  // The signal ends the process, so the division runs in a child. Restoring the default action
  // there keeps an inherited handler from changing how the child ends.
  auto r = run_in_child([] {
    std::signal(SIGFPE, SIG_DFL);
    integer a = 5, z;
    integer q = a / z;
    (void)q;
  });
  EXPECT_EQ(r.signal, SIGFPE);
  r = run_in_child([] {
    std::signal(SIGFPE, SIG_DFL);
    integer a = 5;
    a %= 0;
  });
  EXPECT_EQ(r.signal, SIGFPE);
}

// The statements a careful C programmer writes with the C calls take no
// heap block when the destination has room; the C++ forms take no more.
TEST(CppInteger, ExpressionsTakeNoMoreBlocksThanTheCCalls) {
  MemoryCheck mem;
  integer b("0x123456789abcdef0123456789abcdef0123456789abcdef");
  integer c("-0xfedcba9876543210fedcba9876543210");
  integer d("0x55555555555555555555555555555555555555555555555555555");
  integer want;
  // The reference value b * c + d comes from the C calls, independent of the C++ expressions under
  // test.
  nxz_mul(want.get(), b.get(), c.get());
  nxz_add(want.get(), want.get(), d.get());

  {
    // These work out to b * c - d and d - b * c. They are built before the count is taken, so
    // their blocks are not charged to the statements below.
    const integer minus_d = want - d - d, d_minus = d + d - want;
    integer a = integer(1) << 1000;  // room for every result below
    integer x = integer(1) << 1000;
    // Everything up to the matching check counts, including the comparisons inside EXPECT_EQ, so
    // those must not allocate either.
    const size_t before = mem.allocations();
    a = b * c + d;
    EXPECT_EQ(a, want);
    a = d + b * c;
    EXPECT_EQ(a, want);
    a = b * c - d;
    EXPECT_EQ(a, minus_d);
    a = d - b * c;
    EXPECT_EQ(a, d_minus);
    a = b * c;
    a += d;
    EXPECT_EQ(a, want);
    a -= b * c;
    EXPECT_EQ(a, d);
    a += b * c;
    EXPECT_EQ(a, want);
    a = b + d;
    a = b - d;
    // Ten additions to 2^1000 leave it at 1001 bits, so repeated += has no reason to grow the
    // block.
    for (int i = 0; i < 10; ++i) x += d;
    EXPECT_EQ(mem.allocations(), before);
  }

  // Every operand the destination itself, in each position.
  integer r = 7;
  // The destination is also the addend, so writing the product into r before the addend is read
  // would give 98 instead of 56.
  r = r * r + r;
  EXPECT_EQ(r, 56);
  r = r * c - r;
  EXPECT_EQ(r, integer(56) * c - 56);
  r = 9;
  r = c * r - r;
  EXPECT_EQ(r, c * 9 - 9);
  r = 9;
  r = r - r * r;
  EXPECT_EQ(r, -72);
  r = 9;
  r = r - c * b;
  EXPECT_EQ(r, 9 - c * b);
}

}  // namespace

namespace {

TEST(CppInteger, NumberTheoryFunctions) {
  const integer p("170141183460469231731687303715884105727");  // 2^127 - 1
  EXPECT_TRUE(is_prime(p));
  EXPECT_FALSE(is_prime(p * 3));
  EXPECT_EQ(next_prime(integer(90)), 97);
  EXPECT_EQ(gcd(integer(84), integer(-36)), 12);
  EXPECT_EQ(lcm(integer(4), integer(6)), 12);
  EXPECT_EQ(invert(integer(3), integer(7)), integer(5));
  // 6 and 9 share the factor 3, so no inverse exists and the result is an empty optional.
  EXPECT_FALSE(invert(integer(6), integer(9)).has_value());
  EXPECT_EQ(powm(integer(4), integer(13), integer(497)), 445);
  // A negative exponent goes through the modular inverse: 3 * 5 = 15, which is 1 modulo 7.
  EXPECT_EQ(powm(integer(3), integer(-1), integer(7)), 5);
  EXPECT_EQ(sqrt(integer(1) << 200), integer(1) << 100);
  // One below a perfect square must round down to the previous root; a rounded floating-point
  // estimate would give 2^100.
  EXPECT_EQ(sqrt((integer(1) << 200) - 1), (integer(1) << 100) - 1);
  EXPECT_EQ(root(integer(-125), 3), -5);
  EXPECT_TRUE(is_square(integer(144)));
  EXPECT_FALSE(is_square(integer(145)));
  // Qualified because a plain int argument gives argument-dependent lookup no namespace to search;
  // the calls that take an integer are found without it.
  EXPECT_EQ(orvek::factorial(25), integer("15511210043330985984000000"));
  EXPECT_EQ(binomial(integer(52), 5), 2598960);
  // For negative n the falling product still applies: (-5)(-6)(-7) / 3! = -35.
  EXPECT_EQ(binomial(integer(-5), 3), -35);
  EXPECT_EQ(orvek::fibonacci(100), integer("354224848179261915075"));
}

}  // namespace
