// Jacobi, Legendre and Kronecker symbols against a small Python routine
// built on quadratic reciprocity: the integer entries on a pool of signs,
// powers of two and word boundaries, large operands through the half-GCD
// path (real and lowered size rules), common factors at every size; the
// one-limb form's edge cases and the transition table's consistency.
#include "gcd_support.hpp"
#include "integer_support.hpp"

#include <climits>
#include <memory>

namespace orvek::test {
namespace {

// Prints a line only for a mismatch, so no output means success. kron takes the sign and the twos
// out of b, then hands an odd positive b to jacobi. Python's % gives a residue from 0 up for a
// negative a, so a = -3 with b = 2 has -3 % 8 = 5 and the symbol is -1.
const char* kKronecker = R"(
def jacobi(a, n):
    a %= n
    r = 1
    while a:
        t = (a & -a).bit_length() - 1
        a >>= t
        if t & 1 and n % 8 in (3, 5):
            r = -r
        a, n = n, a
        if a % 4 == 3 and n % 4 == 3:
            r = -r
        a %= n
    return r if n == 1 else 0

def kron(a, b):
    if b == 0:
        return 1 if abs(a) == 1 else 0
    r = 1
    if b < 0:
        b = -b
        if a < 0:
            r = -r
    while b % 2 == 0:
        b //= 2
        if a % 2 == 0:
            return 0
        if a % 8 in (3, 5):
            r = -r
    return r * jacobi(a, b)

for line in sys.stdin:
    what, a, b, got = line.split()
    a, b, got = int(a, 16), int(b, 16), int(got)
    if kron(a, b) != got:
        print(what, hex(a)[:50], hex(b)[:50], 'want', kron(a, b), 'got', got)
)";

// Drops the prefix but keeps the sign, so -0x3 becomes -3: three characters go in the negative
// case, two otherwise.
std::string shex(nxz_srcptr z) {
  std::string h = hex_of(z);
  return h[0] == '-' ? "-" + h.substr(3) : h.substr(2);
}

std::string wordhex(long v) {
  char buf[40];
  // Subtracting in unsigned arithmetic gives the magnitude even of LONG_MIN, which has no positive
  // long; it prints as -8000000000000000.
  if (v < 0)
    snprintf(buf, sizeof buf, "-%lx", (unsigned long)0 - (unsigned long)v);
  else
    snprintf(buf, sizeof buf, "%lx", (unsigned long)v);
  return buf;
}

std::vector<std::unique_ptr<Z>> symbol_pool(Rng& rng) {
  std::vector<std::unique_ptr<Z>> pool;
  for (const char* h : {"0x0", "0x1", "-0x1", "0x2", "-0x3", "0x7", "0x8000000000000000",
                        "0x10000000000000000", "-0x30000000000000000", "0x8000000000000000" "0000000000000000"})
    pool.emplace_back(new Z(h));
  for (auto [n, twos] : {std::pair{1, 0}, {1, 5}, {2, 0}, {2, 64}, {3, 1}, {5, 130}, {12, 0}})
    for (bool neg : {false, true}) {
      Limbs x = random_normalized(rng, size_t(n));
      // An odd start makes 2^twos the exact power of two in the value: 64 leaves one zero limb at
      // the bottom, 130 leaves two and two more zero bits.
      x[0] |= 1;
      auto* z = new Z(std::string(neg ? "-0x" : "0x") + to_hex(x));
      nxz_mul_2exp(*z, *z, twos);
      pool.emplace_back(z);
    }
  return pool;
}

TEST(Jacobi, IntegerSymbolsOnThePool) {
  Rng rng(401);
  auto pool = symbol_pool(rng);
  std::string lines;
  for (auto& a : pool)
    for (auto& b : pool) {
      // The pool also holds zero, even and negative denominators, and the script applies the
      // Kronecker rules to them, so nxz_jacobi must follow those rules and nxz_legendre must
      // return the same value.
      int j = nxz_jacobi(*a, *b);
      EXPECT_EQ(nxz_legendre(*a, *b), j);
      lines += "jacobi " + shex(*a) + " " + shex(*b) + " " + std::to_string(j) + "\n";
    }
  auto out = python(kKronecker, lines);
  for (auto& l : out) ADD_FAILURE() << l;
}

TEST(Jacobi, MachineWordForms) {
  Rng rng(402);
  auto pool = symbol_pool(rng);
  const long words[] = {0, 1, -1, 2, -2, 3, 5, -7, 12, 1L << 40, LONG_MAX, LONG_MIN, LONG_MIN + 1};
  // Half of these exceed LONG_MAX, so reading the word as signed would change the operand.
  const unsigned long uwords[] = {0, 1, 2, 9, 1ul << 63, ~0ul, (1ul << 63) + 2, 3ul << 62};
  // b = 2^63 B^z and 2^63 times a larger odd number as integer denominators.
  pool.emplace_back(new Z("0x8000000000000000" "0000000000000000" "0000000000000000"));
  pool.emplace_back(new Z("0x38000000000000000"));
  std::string lines;
  for (auto& z : pool) {
    for (long w : words) {
      // The numerator comes first: the word is the denominator here and the numerator in the next
      // line. The symbol is not symmetric, so both orders are needed.
      lines += "kron_si " + shex(*z) + " " + wordhex(w) + " " + std::to_string(nxz_kronecker_si(*z, w)) + "\n";
      lines += "si_kron " + wordhex(w) + " " + shex(*z) + " " + std::to_string(nxz_si_kronecker(w, *z)) + "\n";
    }
    for (unsigned long w : uwords) {
      char buf[24];
      snprintf(buf, sizeof buf, "%lx", w);
      lines += "kron_ui " + shex(*z) + " " + buf + " " + std::to_string(nxz_kronecker_ui(*z, w)) + "\n";
      lines += "ui_kron " + std::string(buf) + " " + shex(*z) + " " + std::to_string(nxz_ui_kronecker(w, *z)) + "\n";
    }
  }
  auto out = python(kKronecker, lines);
  for (auto& l : out) ADD_FAILURE() << l;
}

// Large symbols: random pairs, pairs with a common factor (symbol 0), and
// unequal sizes, through the Lehmer and half-GCD paths.
void check_large(Rng& rng, std::initializer_list<size_t> sizes, const std::string& tag) {
  std::string lines;
  for (size_t n : sizes) {
    Limbs a = random_normalized(rng, n), b = random_normalized(rng, n);
    b[0] |= 1;
    Limbs g = random_normalized(rng, std::max<size_t>(1, n / 5));
    // With b odd as well, gb is odd, so the zero symbol of that pair comes from the shared g and
    // not from two even operands.
    g[0] |= 1;
    Limbs ga = product(g, random_normalized(rng, n)), gb = product(g, b);
    Limbs c = random_normalized(rng, n + n / 2 + 3);
    // Consecutive Fibonacci numbers only where the oracle's Euclid stays quick.
    auto fb = fibonacci_pair(n <= 300 ? n : 2);
    // c is about half as long again as b, 78 limbs against 50. It stands on both sides, and as a
    // denominator it may be even, since its low bit is left as drawn.
    std::pair<const Limbs*, const Limbs*> pairs[] = {{&a, &b}, {&ga, &gb}, {&c, &b}, {&b, &c}, {&fb.first, &fb.second}};
    int i = 0;
    for (auto [x, y] : pairs) {
      Z zx("0x" + to_hex(*x)), zy("0x" + to_hex(*y));
      int j = nxz_jacobi(zx, zy);
      lines += tag + std::to_string(n) + "." + std::to_string(i++) + " " + to_hex(*x) + " " +
               to_hex(*y) + " " + std::to_string(j) + "\n";
    }
  }
  auto out = python(kKronecker, lines);
  for (auto& l : out) ADD_FAILURE() << l;
}

TEST(Jacobi, LargeOperandsWithLoweredSizes) {
  // Must be constructed before the first symbol is computed and stay alive until check_large
  // returns.
  SmallGcdSizes small;
  Rng rng(403);
  check_large(rng, {2, 3, 4, 15, 16, 17, 50, 200}, "small@");
}

TEST(Jacobi, LargeOperandsAtRealSizes) {
  Rng rng(404);
  // Read at run time, so the larger case stays one limb above the size rule whatever its value is.
  nx_size_t t = orvek::gcd_sizes.jacobi;
  check_large(rng, {20, size_t(t + 1)}, "real@");
}

TEST(Jacobi, OneLimbForm) {
  // bit carries a sign into the call: 1 over 7 is 1 with bit 0 and -1 with bit 2. The denominators
  // are odd, while a may be even, larger than b or a multiple of it; 10 over 7 reduces to 3 over
  // 7, which is -1.
  struct Case {
    limb a, b;
    int bit, want;
  } cases[] = {
      {0, 1, 0, 0},       {0, 7, 0, 0},    {1, 7, 0, 1},  {1, 7, 2, -1}, {2, 7, 0, 1},
      {3, 7, 0, -1},      {10, 7, 0, -1},  {14, 7, 0, 0}, {21, 7, 0, 0}, {~limb(0), 3, 0, 0},
      {~limb(0) - 1, 3, 0, -1}, {5, 9, 2, -1},
  };
  for (auto c : cases) EXPECT_EQ(nxn_jacobi_base(c.a, c.b, c.bit), c.want) << c.a << "/" << c.b;
}

TEST(Jacobi, TableKeepsItsMeaningWhenAQuotientIsSplit) {
  // A quotient q applied at once, or as 1 followed by q - 1, gives the same state.
  for (unsigned t = 0; t < 26; ++t)
    for (int d = 0; d < 2; ++d)
      for (limb q = 1; q < 8; ++q) {
        // An entry is itself a state, so it can be scaled by 8 and used as a row again. For q = 6
        // the direct step reads column 2, while the split reads column 1 and then column 5 mod 4 =
        // 1 of the new row. With q = 1 the second step reads column 0, so a zero quotient must
        // leave that state as it is.
        unsigned whole = onx_jacobi_table[8 * t + 4 * d + (q & 3)];
        unsigned one = onx_jacobi_table[8 * t + 4 * d + 1];
        unsigned split = onx_jacobi_table[8 * one + 4 * d + ((q - 1) & 3)];
        EXPECT_EQ(whole, split) << "state " << t << " d " << d << " q " << q;
      }
}

}  // namespace
}  // namespace orvek::test
