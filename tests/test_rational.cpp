// Rationals against Python's fractions.Fraction: canonical form after every
// operation, every operation with the result in place of each operand, the
// comparisons, the conversions to and from doubles, text, streams and the
// fatal paths.
#include "frame/frame.hpp"
#include "integer_support.hpp"

#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>

using namespace orvek::test;

namespace {

// Owns one rational record: the constructors initialise it and the destructor clears it. Copying
// is deleted because two wrappers around the same limbs would both clear them. The conversion to
// nxq_ptr lets a Q be passed straight to the nxq_ calls, while tests that look at the stored parts
// go through q.
struct Q {
  nxq_t q;
  Q() { nxq_init(q); }
  // The text is stored without reduction, so "3/6" stays 3/6 until nxq_canonicalize runs. A parse
  // failure is reported with EXPECT because the fatal ASSERT macros return from the enclosing
  // function and cannot be used in a constructor.
  explicit Q(const std::string& text) {
    nxq_init(q);
    EXPECT_EQ(nxq_set_str(q, text.c_str(), 10), 0) << text;
  }
  Q(const Q&) = delete;
  Q& operator=(const Q&) = delete;
  ~Q() { nxq_clear(q); }
  operator nxq_ptr() { return q; }
};

// Passing nullptr makes nxq_get_str allocate the text, which is copied and then released here. An
// unsupported base yields a null pointer, turned into "<null>" so that tests can compare it like
// other text.
std::string str(nxq_srcptr x, int base = 10) {
  char* s = nxq_get_str(nullptr, base, x);
  if (s == nullptr) return "<null>";
  std::string r = s;
  // The release call takes the block size, so the terminating zero has to be counted as well:
  // "-3/4" is released as 5 bytes.
  orvek::release(s, r.size() + 1);
  return r;
}

// Positive denominator, zero as 0/1, both parts well formed; lowest terms
// are checked by comparing the text with Fraction's, which is reduced.
::testing::AssertionResult canonical(nxq_srcptr x) {
  // Both parts are checked for form first, because the tests below read the size and the first
  // limb of the denominator.
  auto r = well_formed(&x->_nx_numer);
  if (!r) return r;
  if (!(r = well_formed(&x->_nx_denom))) return r;
  // The sign of an integer is carried by its size field, so one test against 1 rejects both a zero
  // and a negative denominator.
  if (x->_nx_denom._nx_size < 1) return ::testing::AssertionFailure() << "denominator size " << x->_nx_denom._nx_size;
  if (x->_nx_numer._nx_size == 0 && (x->_nx_denom._nx_size != 1 || x->_nx_denom._nx_d[0] != 1))
    return ::testing::AssertionFailure() << "zero not stored as 0/1";
  return ::testing::AssertionSuccess();
}

// Fractions whose denominators share factors with each other in varied
// amounts, so that every branch of the gcd-saving algorithms is taken:
// shared is a random factor common to many of them, and small primes and
// powers of two come in on both sides.
std::vector<std::string> fraction_pool(Rng& rng, size_t randoms, size_t max_limbs) {
  // The fixed entries are written in lowest terms, since check_against_fraction later compares
  // each operand's printed text with its pool entry. The long ones sit at limb edges:
  // 18446744073709551615/18446744073709551616 is (2^64 - 1)/2^64, a one-limb numerator over a
  // two-limb denominator.
  std::vector<std::string> pool = {"0", "1", "-1", "1/2", "-1/2", "1/3", "1/6", "-5/6", "2/3",
                                   "3/4", "18446744073709551615/18446744073709551616",
                                   "-18446744073709551616/3", "340282366920938463463374607431768211455/2"};
  // Gives the decimal text of a random non-negative integer of n limbs. Decimal is used because
  // the lines sent to Python are parsed with plain int().
  auto number = [&](size_t n) {
    Z z(hex_of_limbs(random_normalized(rng, n, Shape::Mixed), false));
    char* s = nxz_get_str(nullptr, 10, z);
    std::string r = s;
    orvek::release(s, r.size() + 1);
    return r;
  };
  std::vector<std::string> shared = {number(1), number(2), "12", "9", "1024"};
  std::vector<std::string> texts;
  for (size_t i = 0; i < randoms; ++i) {
    size_t nn = 1 + rng.below(max_limbs), dn = 1 + rng.below(max_limbs);
    std::string num = number(nn), den = number(dn);
    const std::string& f = shared[rng.below(shared.size())];
    // Five fields per line: numerator, denominator, shared factor, its power k from 0 to 2, and a
    // sign flag. With 5, 7, 12 and k = 2 Python forms 60/1008 and prints 5/84, so the factor
    // cancels once and still remains in the denominator.
    texts.push_back(num + " " + den + " " + f + " " + std::to_string(rng.below(3)) + " " +
                    std::to_string(rng.below(2)));
  }
  // Python builds each fraction as (+-num [* f]) / (den [* f] [* f]) and
  // prints it reduced.
  auto out = python(
      "from fractions import Fraction\n"
      "for line in sys.stdin:\n"
      "    n, d, f, k, s = line.split()\n"
      "    n, d, f = int(n), int(d), int(f)\n"
      "    d *= f ** int(k)\n"
      "    if int(k) == 2: n *= f\n"
      "    print(Fraction(-n if s == '1' else n, d))\n",
      join_lines(texts));
  // What Python prints is already reduced, so the random entries meet the same lowest-terms rule
  // as the fixed ones.
  for (auto& s : out) pool.push_back(s);
  return pool;
}

// Every operation over the pairs, checked against Fraction, with the
// result separate and in place of each operand and of both.
void check_against_fraction(const std::vector<std::string>& pool,
                            const std::vector<std::pair<size_t, size_t>>& pairs) {
  std::string input;
  for (auto& p : pairs) input += pool[p.first] + " " + pool[p.second] + "\n";
  // Each row holds ten columns, and got below must be built in the same order with single blanks.
  // For 1/2 and 1/3 the row is "5/6 1/6 1/6 3/2 -1/2 1/2 2 1 0 0". A dash stands where a zero
  // divisor leaves no value, and int(a) truncates towards zero, so -5/6 gives 0.
  auto want = python(
      "from fractions import Fraction as F\n"
      "for line in sys.stdin:\n"
      "    a, b = map(F, line.split())\n"
      "    c = lambda v: (v > 0) - (v < 0)\n"
      "    print(a + b, a - b, a * b, a / b if b else '-', -a, abs(a), 1 / a if a else '-',\n"
      "          c(a - b), int(a == b), int(a))\n",
      input);
  // Fatal, because the loop indexes want by pair number and a short answer would be read past its
  // end.
  ASSERT_EQ(want.size(), pairs.size());

  using Op = void (*)(nxq_ptr, nxq_srcptr, nxq_srcptr);
  // The order matches the first four Python columns, and index 3 must stay division for the zero
  // test in the loop.
  const Op binary[] = {nxq_add, nxq_sub, nxq_mul, nxq_div};
  for (size_t i = 0; i < pairs.size(); ++i) {
    const std::string &ta = pool[pairs[i].first], &tb = pool[pairs[i].second];
    Q a(ta), b(tb);
    std::string got;
    for (int op = 0; op < 4; ++op) {
      // Dividing by zero raises SIGFPE and would end the whole run, so the column gets the same
      // dash that Python prints.
      if (op == 3 && b.q->_nx_numer._nx_size == 0) {
        got += "- ";
        continue;
      }
      // Fresh records for each operation: ra, rb and rr are rebuilt from the text and overwritten,
      // which leaves a and b intact as the operands of the next operation and for the check that
      // they did not change.
      Q r, ra(ta), rb(tb), rr(ta);
      binary[op](r, a, b);
      ASSERT_TRUE(canonical(r)) << ta << " op" << op << " " << tb;
      binary[op](ra, ra, b);
      binary[op](rb, a, rb);
      EXPECT_EQ(str(ra), str(r)) << "result in place of the first operand, op" << op << ": " << ta << ", " << tb;
      EXPECT_EQ(str(rb), str(r)) << "result in place of the second operand, op" << op << ": " << ta << ", " << tb;
      // Only a pair with equal indices has the same value on both sides, so only then can one
      // record serve as result and both operands and still be compared with r.
      if (pairs[i].first == pairs[i].second) {
        binary[op](rr, rr, rr);
        EXPECT_EQ(str(rr), str(r)) << "all three the same record, op" << op << ": " << ta;
      }
      got += str(r) + " ";
    }
    EXPECT_EQ(str(a), ta) << "operand changed";
    EXPECT_EQ(str(b), tb) << "operand changed";
    Q n, m, v(ta);
    nxq_neg(n, a);
    nxq_abs(m, a);
    got += str(n) + " " + str(m) + " ";
    // Zero has no inverse and nxq_inv would raise SIGFPE. For other values v, still equal to a, is
    // inverted in place and compared with the separate result.
    if (a.q->_nx_numer._nx_size != 0) {
      Q inv;
      nxq_inv(inv, a);
      ASSERT_TRUE(canonical(inv));
      nxq_inv(v, v);
      EXPECT_EQ(str(v), str(inv)) << "inversion in place of " << ta;
      got += str(inv) + " ";
    } else {
      got += "- ";
    }
    // Only the sign of the comparison result is relied on, so it is reduced to -1, 0 or 1.
    // nxq_equal is printed as it comes and must therefore return exactly 0 or 1.
    int c = nxq_cmp(a, b);
    got += std::to_string((c > 0) - (c < 0)) + " " + std::to_string(nxq_equal(a, b)) + " ";
    // The conversion to an integer fills the last column. No blank follows it, because the Python
    // row has none at its end.
    Z t;
    nxz_set_q(t, a);
    char* ts = nxz_get_str(nullptr, 10, t);
    got += ts;
    orvek::release(ts, std::strlen(ts) + 1);
    EXPECT_EQ(got, want[i]) << ta << " and " << tb;
  }
}

}  // namespace

TEST(Rational, ArithmeticAgainstFraction) {
  Rng rng(20261221);
  auto pool = fraction_pool(rng, 60, 6);
  std::vector<std::pair<size_t, size_t>> pairs;
  // The diagonal pairs guarantee that each pool entry meets itself, which is what triggers the
  // case with all three arguments the same record. Random pairs alone would rarely do so.
  for (size_t i = 0; i < pool.size(); ++i) pairs.push_back({i, i});
  for (int k = 0; k < 700; ++k) pairs.push_back({rng.below(pool.size()), rng.below(pool.size())});
  check_against_fraction(pool, pairs);
}

// Parts of thousands of limbs, checked through inverse identities: products
// and gcds beyond the sub-quadratic thresholds, and temporaries too large
// for the stack part of scratch.
TEST(Rational, LargeFractions) {
  Rng rng(31);
  auto part = [&](size_t n, bool neg) { return hex_of_limbs(random_normalized(rng, n, Shape::Mixed), neg); };
  for (int round = 0; round < 3; ++round) {
    Z g(part(300 + rng.below(300), false));
    Q a, b, s, t;
    // The loop variable points at the records inside a and b, so the body fills the two operands
    // themselves.
    for (nxq_ptr x : {a.q, b.q}) {
      Z n(part(1500 + rng.below(1200), rng.below(2))), d(part(1500 + rng.below(1200), false));
      nxz_mul(d, d, g);  // denominators with a large common factor
      // The two setters store their part unchanged and do not look at the other one. Since both
      // denominators are multiples of g, and the numerators are unrelated random values, the
      // fraction must be canonicalized before it is used as an operand.
      nxq_set_num(x, n);
      nxq_set_den(x, d);
      nxq_canonicalize(x);
      ASSERT_TRUE(canonical(x));
    }
    nxq_add(s, a, b);
    EXPECT_TRUE(canonical(s));
    // Adding b makes the sum exceed a exactly when b is positive, so both sides of this check must
    // agree. Comparing b with 0/1 yields its sign.
    EXPECT_EQ(nxq_cmp(s, a) > 0, nxq_cmp_si(b, 0, 1) > 0);
    nxq_sub(t, s, b);
    EXPECT_TRUE(nxq_equal(t, a)) << "(a + b) - b, round " << round;
    nxq_mul(s, a, b);
    EXPECT_TRUE(canonical(s));
    nxq_div(t, s, b);
    EXPECT_TRUE(nxq_equal(t, a)) << "(a b) / b, round " << round;
    nxq_div(s, a, b);
    nxq_mul(t, s, b);
    EXPECT_TRUE(nxq_equal(t, a)) << "(a / b) b, round " << round;
    nxq_sub(s, a, a);
    EXPECT_EQ(str(s), "0");
    EXPECT_EQ(nxq_cmp(a, a), 0);
  }
}

TEST(Rational, CanonicalizeAndStoringAssignments) {
  // stored is the text right after nxq_set_si and canonical the text after reduction. A zero
  // numerator prints as "0" at once, even over a denominator of 0 or 7. LONG_MIN has magnitude
  // 2^63, which does not fit in a long, so its rows check that the sign is split off correctly:
  // -2^63/2 gives -2^62.
  struct Case {
    long num;
    unsigned long den;
    const char* stored;
    const char* canonical;
  } cases[] = {
      {6, 4, "6/4", "3/2"},         {-6, 4, "-6/4", "-3/2"},   {0, 0, "0", "0"},
      {0, 7, "0", "0"},             {12, 1, "12", "12"},       {7, 7, "7/7", "1"},
      {LONG_MIN, 2, "-9223372036854775808/2", "-4611686018427387904"},
      {LONG_MIN, 6, "-9223372036854775808/6", "-4611686018427387904/3"},
  };
  for (auto& c : cases) {
    Q x;
    nxq_set_si(x, c.num, c.den);
    EXPECT_EQ(str(x), c.stored) << c.num << "/" << c.den;
    nxq_canonicalize(x);
    EXPECT_TRUE(canonical(x));
    EXPECT_EQ(str(x), c.canonical) << c.num << "/" << c.den;
  }
  Q u;
  // These are 2^64 - 1 and 2^64 - 3. Both are odd and differ by 2, so a common divisor could only
  // be 1.
  nxq_set_ui(u, ~0ul, ~0ul - 2);  // coprime: stays as it is
  nxq_canonicalize(u);
  EXPECT_EQ(str(u), "18446744073709551615/18446744073709551613");

  // A negative denominator moves its sign to the numerator.
  Q x("10/1");
  // 10/-4 has to become -5/2: the common factor 2 goes and the sign changes sides.
  Z d("-0x4");
  nxq_set_den(x, d);
  nxq_canonicalize(x);
  EXPECT_EQ(str(x), "-5/2");
  // The numerator becomes -4 over the old denominator 2, so x is deliberately not in lowest terms
  // here, and nxq_get_num and nxq_get_den must return the parts as they stand.
  nxq_set_num(x, d);
  EXPECT_EQ(str(x), "-4/2") << "set_num leaves the denominator";
  Z n, m;
  nxq_get_num(n, x);
  nxq_get_den(m, x);
  EXPECT_EQ(hex_of(n), "-0x4");
  EXPECT_EQ(hex_of(m), "0x2");
  // Unlike nxq_set_num, assigning an integer also resets the denominator, so the result is -4 and
  // not -4/2.
  nxq_set_z(x, d);
  EXPECT_EQ(str(x), "-4");

  // Large parts with a large common factor, against Fraction.
  Rng rng(7);
  std::string input;
  std::vector<std::pair<std::string, std::string>> parts;
  for (int i = 0; i < 12; ++i) {
    Z a(hex_of_limbs(random_normalized(rng, 1 + rng.below(30), Shape::Mixed), rng.below(2)));
    Z b(hex_of_limbs(random_normalized(rng, 1 + rng.below(30), Shape::Mixed), false));
    Z g(hex_of_limbs(random_normalized(rng, 1 + rng.below(20), Shape::Mixed), false));
    nxz_mul(a, a, g);
    nxz_mul(b, b, g);
    // Rounds 0, 3, 6 and 9 get a negative denominator, so the sign has to move while a large
    // common factor is being removed.
    if (i % 3 == 0) nxz_neg(b, b);
    // The unreduced parts are kept as hexadecimal text, so the second loop rebuilds exactly the
    // values that Python was given.
    parts.push_back({hex_of(a), hex_of(b)});
    input += hex_of(a) + " " + hex_of(b) + "\n";
  }
  auto want = python(
      "from fractions import Fraction\n"
      "for line in sys.stdin:\n"
      "    a, b = (int(t, 16) for t in line.split())\n"
      "    print(Fraction(a, b))\n",
      input);
  ASSERT_EQ(want.size(), parts.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    Q x;
    Z a(parts[i].first), b(parts[i].second);
    nxq_set_num(x, a);
    nxq_set_den(x, b);
    nxq_canonicalize(x);
    EXPECT_TRUE(canonical(x));
    EXPECT_EQ(str(x), want[i]);
  }
}

TEST(Rational, PowersOfTwo) {
  // A power of two first cancels against twos on the other side, and only the rest is shifted in.
  // 3/8 times 2^5 loses three twos from the denominator and shifts the numerator by the remaining
  // two, giving 12. Likewise 2^130 in a denominator against 2^200 leaves 2^70.
  struct Case {
    const char* x;
    bool mul;
    unsigned long n;
    const char* want;
  } cases[] = {
      {"3/8", true, 2, "3/2"},
      {"3/8", true, 5, "12"},
      {"3/8", true, 3, "3"},
      {"12", false, 3, "3/2"},
      {"0", false, 100, "0"},
      {"0", true, 100, "0"},
      {"5", true, 0, "5"},
      {"-7/3", false, 130, "-7/4083388403051261561560495289181218537472"},
      // 2^130 below: whole zero limbs are skipped, then a partial shift.
      {"1/1361129467683753853853498429727072845824", true, 129, "1/2"},
      {"1/1361129467683753853853498429727072845824", true, 200, "1180591620717411303424"},
      {"-1361129467683753853853498429727072845824/3", false, 128, "-4/3"},
      {"-1361129467683753853853498429727072845824/3", false, 131, "-1/6"},
  };
  for (auto& c : cases) {
    Q x(c.x), r, in(c.x);
    (c.mul ? nxq_mul_2exp : nxq_div_2exp)(r, x, c.n);
    EXPECT_TRUE(canonical(r));
    EXPECT_EQ(str(r), c.want) << c.x << (c.mul ? " * 2^" : " / 2^") << c.n;
    (c.mul ? nxq_mul_2exp : nxq_div_2exp)(in, in, c.n);
    EXPECT_EQ(str(in), c.want) << "in place: " << c.x;
  }

  Rng rng(99);
  auto pool = fraction_pool(rng, 20, 4);
  std::string input;
  std::vector<std::pair<size_t, unsigned long>> runs;
  for (size_t i = 0; i < pool.size(); ++i) {
    // About one count in four is 0, 64, 128 or 192, a shift by whole limbs with no bits left over.
    // The others lie between 0 and 299.
    unsigned long n = rng.below(4) == 0 ? 64 * rng.below(4) : rng.below(300);
    runs.push_back({i, n});
    input += pool[i] + " " + std::to_string(n) + "\n";
  }
  auto want = python(
      "from fractions import Fraction as F\n"
      "for line in sys.stdin:\n"
      "    a, n = line.split()\n"
      "    print(F(a) * 2 ** int(n), F(a) / 2 ** int(n))\n",
      input);
  ASSERT_EQ(want.size(), runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    Q x(pool[runs[i].first]), m, d;
    nxq_mul_2exp(m, x, runs[i].second);
    nxq_div_2exp(d, x, runs[i].second);
    EXPECT_TRUE(canonical(m));
    EXPECT_TRUE(canonical(d));
    EXPECT_EQ(str(m) + " " + str(d), want[i]) << pool[runs[i].first] << ", n = " << runs[i].second;
  }
}

// Pairs chosen to reach each rule of the comparison: opposite signs, two
// integers, limb counts that decide, bit counts that decide, and close
// values that need the cross products.
TEST(Rational, Comparisons) {
  // want is the sign of a - b. Only the sign of the returned value is tested, not its size.
  struct Case {
    const char* a;
    const char* b;
    int want;
  } cases[] = {
      {"-1/2", "1/3", -1},
      {"1/3", "-1/2", 1},
      {"0", "-1/2", 1},
      {"0", "0", 0},
      {"-3", "-2", -1},
      {"18446744073709551616", "18446744073709551615", 1},
      {"1/3", "1/3", 0},
      {"1/3", "2/7", 1},
      {"-1/3", "-2/7", -1},
      // One limb apart in size, decided by bits.
      {"36893488147419103232/3", "1/1", 1},
      {"1/36893488147419103232", "1/18446744073709551616", -1},
      // Close: equal sizes and bit counts.
      {"340282366920938463463374607431768211455/340282366920938463463374607431768211456",
       "340282366920938463463374607431768211454/340282366920938463463374607431768211455", 1},
      {"18446744073709551615/18446744073709551616", "1", -1},
      {"18446744073709551617/18446744073709551616", "1", 1},
  };
  for (auto& c : cases) {
    Q a(c.a), b(c.b);
    int got = nxq_cmp(a, b);
    EXPECT_EQ((got > 0) - (got < 0), c.want) << c.a << " vs " << c.b;
    EXPECT_EQ(nxq_equal(a, b), c.want == 0 ? 1 : 0);
  }

  // Against integers and machine-word fractions (not in lowest terms).
  struct Word {
    // The fraction num/den may be unreduced: 2/4 must equal 1/2. The row comparing 5 with -1/0
    // shows that opposite signs decide before the denominator matters, whereas -1 against -1/0
    // raises SIGFPE in FatalPaths. The rows with 4611686018427387904/3 and 4611686018427387903/3
    // are 2^63/6 and (2^63 - 2)/6, one sixth above and below the word fraction.
    const char* a;
    long num;
    unsigned long den;
    int want;
  } words[] = {
      {"1/2", 2, 4, 0},     {"1/2", 1, 3, 1},    {"-1/2", -2, 4, 0},  {"-1/2", -1, 3, -1},
      {"0", 0, 5, 0},       {"0", -1, 5, 1},     {"0", 1, 5, -1},     {"-1/2", 0, 1, -1},
      {"5", -1, 0, 1},      {"3/7", -1, 2, 1},   {"-7/3", 7, 3, -1},
      {"36893488147419103232/3", 1, 1, 1},       {"1/36893488147419103232", 1, 1, -1},
      {"18446744073709551615/2", LONG_MAX, 1, 1},
      {"-9223372036854775808", LONG_MIN, 1, 0},  {"-9223372036854775807", LONG_MIN, 1, 1},
      {"4611686018427387904/3", 9223372036854775807L, 6, 1},
      {"4611686018427387903/3", 9223372036854775807L, 6, -1},
  };
  for (auto& w : words) {
    Q a(w.a);
    int got = nxq_cmp_si(a, w.num, w.den);
    EXPECT_EQ((got > 0) - (got < 0), w.want) << w.a << " vs " << w.num << "/" << w.den;
    // Rows with a non-negative numerator run through the unsigned comparison too. A negative one
    // would wrap to a huge value in the cast and the expected sign would no longer hold.
    if (w.num >= 0) {
      got = nxq_cmp_ui(a, (unsigned long)w.num, w.den);
      EXPECT_EQ((got > 0) - (got < 0), w.want) << w.a << " vs " << w.num << "/" << w.den << " (ui)";
    }
  }
  Q big("18446744073709551615/1");
  EXPECT_EQ(nxq_cmp_ui(big, ~0ul, 1), 0);
  // The word fraction is (2^64 - 1)/(2^64 - 2), barely above one, so the large integer is greater
  // even though the numerators are equal.
  EXPECT_GT(nxq_cmp_ui(big, ~0ul, ~0ul - 1), 0);
  Q near("18446744073709551616/18446744073709551615");
  // The left side is 1 + 1/(2^64 - 1) and the right side 1 + 1/(2^64 - 2). The right one is larger
  // by a tiny amount, which a comparison by size alone cannot tell.
  EXPECT_LT(nxq_cmp_ui(near, ~0ul, ~0ul - 1), 0) << "both just above one";

  Rng rng(5);
  auto pool = fraction_pool(rng, 40, 3);
  std::string input;
  std::vector<std::pair<size_t, size_t>> pairs;
  for (int k = 0; k < 400; ++k) {
    pairs.push_back({rng.below(pool.size()), rng.below(pool.size())});
    input += pool[pairs.back().first] + " " + pool[pairs.back().second] + "\n";
  }
  // Three signs per row: a against b, against the numerator of b, and against a one-word fraction
  // made from the low 64 bits of b's parts. In Python % binds tighter than |, so the final 1 is
  // set in the reduced denominator and it can never be zero.
  auto want = python(
      "from fractions import Fraction as F\n"
      "c = lambda v: (v > 0) - (v < 0)\n"
      "for line in sys.stdin:\n"
      "    a, b = map(F, line.split())\n"
      "    print(c(a - b), c(a - b.numerator), c(a - F(b.numerator % 2**64, b.denominator % 2**64 | 1)))\n",
      input);
  ASSERT_EQ(want.size(), pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    Q a(pool[pairs[i].first]), b(pool[pairs[i].second]);
    Z num;
    nxq_get_num(num, b);
    // Limbs hold the magnitude, so a numerator of -1 has low limb 1, while Python's -1 % 2**64 is
    // 2^64 - 1. The negation below bridges that difference. The forced low bit matches the
    // denominator used on the Python side.
    unsigned long n2 = nxz_getlimbn(num, 0), d2 = nxz_getlimbn(&b.q->_nx_denom, 0) | 1;
    if (num->_nx_size < 0) n2 = 0 - n2;  // Python's % gives the two's complement limb
    auto sgn = [](int v) { return std::to_string((v > 0) - (v < 0)); };
    std::string got = sgn(nxq_cmp(a, b)) + " " + sgn(nxq_cmp_z(a, num)) + " " + sgn(nxq_cmp_ui(a, n2, d2));
    EXPECT_EQ(got, want[i]) << pool[pairs[i].first] << " vs " << pool[pairs[i].second];
  }
}

namespace {
// Returns the raw bit pattern, so comparisons are exact and tell -0.0 from 0.0, which == on
// doubles does not.
uint64_t bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, 8);
  return b;
}
}  // namespace

// nxq_get_d truncates towards zero, exactly; nxq_set_d is exact.
TEST(Rational, Doubles) {
  // The double nearest to 1/10 is 3602879701896397/2^55. Ten times that numerator is
  // 36028797018963970, above 2^55 = 36028797018963968, so the nearest double is too large and
  // truncation must pick the one below it.
  Q tenth("1/10");
  EXPECT_EQ(nxq_get_d(tenth), std::nextafter(0.1, 0.0)) << "1/10 truncated, one unit below the nearest";
  // The value is 10^-330, while the smallest subnormal double is 2^-1074, about 4.9e-324.
  Q tiny("1/" + std::string("1") + std::string(330, '0'));
  EXPECT_EQ(nxq_get_d(tiny), 0.0) << "below the smallest subnormal";
  Q zero;
  EXPECT_EQ(nxq_get_d(zero), 0.0);

  // A finite double is an integer times a power of two, so it has an exact fraction, which must
  // come out reduced: 6 * 2^-64 is stored as 3/2^63. The rows for 2^-1074 and -DBL_MIN cover the
  // subnormal limit and the smallest normal value.
  struct SetCase {
    double d;
    const char* want;
  } sets[] = {
      {0.375, "3/8"},
      {std::ldexp(1.0, 70), "1180591620717411303424"},
      {-0.0, "0"},
      {0.0, "0"},
      {-2.5, "-5/2"},
      {1.0, "1"},
      {0.1, "3602879701896397/36028797018963968"},
      {std::ldexp(1.0, -1074), "1/202402253307310618352495346718917307049556649764142118356901358027430339567995346891960383701437124495187077864316811911389808737385793476867013399940738509921517424276566361364466907742093216341239767678472745068562007483424692698618103355649159556340810056512358769552333414615230502532186327508646006263307707741093494784"},
      {std::ldexp(3.0, 100), "3802951800684688204490109616128"},
      {std::ldexp(5.0, -64), "5/18446744073709551616"},
      {std::ldexp(6.0, -64), "3/9223372036854775808"},
      {-DBL_MIN, "-1/44942328371557897693232629769725618340449424473557664318357520289433168951375240783177119330601884005280028469967848339414697442203604155623211857659868531094441973356216371319075554900311523529863270738021251442209537670585615720368478277635206809290837627671146574559986811484619929076208839082406056034304"},
  };
  for (auto& s : sets) {
    Q x;
    nxq_set_d(x, s.d);
    EXPECT_TRUE(canonical(x)) << s.d;
    EXPECT_EQ(str(x), s.want) << s.d;
    // A rational has no negative zero, so -0.0 reads back as +0.0. The test s.d == 0 holds for
    // both zeros and sets the expected bits accordingly.
    EXPECT_EQ(bits(nxq_get_d(x)), bits(s.d == 0 ? 0.0 : s.d)) << "round trip of " << s.d;
  }

  // Random doubles of every magnitude both ways, and random fractions to
  // doubles, against Python (truncation: the nearest double, moved one step
  // towards zero when it lies beyond the exact value).
  Rng rng(11);
  std::vector<double> ds;
  for (int i = 0; i < 300; ++i) {
    uint64_t b = rng.next();
    // An exponent field of all ones means infinity or NaN, for which nxq_set_d raises SIGFPE.
    // Skipping them can leave fewer than 300 values, so later code uses ds.size().
    if (((b >> 52) & 0x7ff) == 0x7ff) continue;
    double d;
    std::memcpy(&d, &b, 8);
    ds.push_back(d);
  }
  auto pool = fraction_pool(rng, 80, 5);
  std::string input;
  // Doubles travel as the decimal value of their bit pattern, so no digits are lost in printing
  // and parsing.
  for (double d : ds) input += "d " + std::to_string(bits(d)) + "\n";
  for (auto& f : pool) input += "q " + f + "\n";
  // For "d" lines Python prints the exact fraction, for "q" lines the bits of the truncated
  // double. float() rounds to nearest, so a result beyond x in magnitude is moved one step towards
  // zero. An overflow becomes infinity first, and the same step turns it into the largest finite
  // double.
  auto want = python(
      "import struct, math\n"
      "from fractions import Fraction as F\n"
      "tobits = lambda f: struct.unpack('<Q', struct.pack('<d', f))[0]\n"
      "for line in sys.stdin:\n"
      "    k, v = line.split()\n"
      "    if k == 'd':\n"
      "        print(F(struct.unpack('<d', struct.pack('<Q', int(v)))[0]))\n"
      "    else:\n"
      "        x = F(v)\n"
      "        try: f = float(x)\n"
      "        except OverflowError: f = math.copysign(math.inf, x)\n"
      "        if abs(F(f)) > abs(x) if math.isfinite(f) else True: f = math.nextafter(f, 0.0)\n"
      "        print(tobits(f))\n",
      input);
  ASSERT_EQ(want.size(), ds.size() + pool.size());
  for (size_t i = 0; i < ds.size(); ++i) {
    Q x;
    nxq_set_d(x, ds[i]);
    EXPECT_TRUE(canonical(x));
    EXPECT_EQ(str(x), want[i]) << ds[i];
  }
  for (size_t i = 0; i < pool.size(); ++i) {
    Q x(pool[i]);
    // The answers for the fractions follow those for the doubles, hence the offset.
    EXPECT_EQ(std::to_string(bits(nxq_get_d(x))), want[ds.size() + i]) << pool[i];
  }
}

namespace {
// The parts as stored, which need not be canonical: "n" or "n/d".
std::string parts(nxq_srcptr x) {
  // Each part is printed on its own, so what is seen is the stored numerator and denominator,
  // independent of how nxq_get_str joins them.
  char* a = nxz_get_str(nullptr, 10, &x->_nx_numer);
  char* b = nxz_get_str(nullptr, 10, &x->_nx_denom);
  std::string r = std::string(a) + (std::strcmp(b, "1") == 0 ? "" : "/" + std::string(b));
  orvek::release(a, std::strlen(a) + 1);
  orvek::release(b, std::strlen(b) + 1);
  return r;
}
}  // namespace

TEST(Rational, TextAndStreams) {
  Q x("-3/4"), n("255/16"), i("42");
  EXPECT_EQ(str(x), "-3/4");
  EXPECT_EQ(str(i), "42") << "an integer prints without a denominator";
  EXPECT_EQ(str(n, 16), "ff/10");
  EXPECT_EQ(str(n, -16), "FF/10");
  EXPECT_EQ(str(n, 2), "11111111/10000");
  // Base 62 uses 0-9, then upper case, then lower case: 255 is 4 * 62 + 7, giving "47", and 16 is
  // "G".
  EXPECT_EQ(str(n, 62), "47/G");
  EXPECT_EQ(str(n, 0), "255/16");
  EXPECT_EQ(str(n, 63), "<null>");
  EXPECT_EQ(str(n, -37), "<null>");
  char buf[32];
  // With a caller's buffer that same pointer is returned and nothing needs releasing.
  EXPECT_EQ(nxq_get_str(buf, 10, x), buf);
  EXPECT_STREQ(buf, "-3/4");
  {
    MemoryCheck mem;  // the returned block is released with strlen + 1 bytes
    Q big("-123456789012345678901234567890/98765432109876543210987654321");
    EXPECT_EQ(str(big), "-123456789012345678901234567890/98765432109876543210987654321");
  }

  // after is the stored value: a failed parse must leave the previous 7/9 untouched. A successful
  // one stores the parts as written, so 3/6, 255/-10 and even 5/0 are accepted without reduction.
  // In base 0 each part has its own prefix: 0x10/0b11 is 16/3.
  struct SetCase {
    const char* text;
    int base;
    int ret;
    const char* after;
  } sets[] = {
      {"3/6", 10, 0, "3/6"},      {"3/x", 10, -1, "7/9"},   {"x/3", 10, -1, "7/9"},
      {"ff/-a", 16, 0, "255/-10"}, {"-12", 10, 0, "-12"},   {"0x10/0b11", 0, 0, "16/3"},
      {"5/0", 10, 0, "5/0"},      {"", 10, -1, "7/9"},      {"1/2/3", 10, -1, "7/9"},
  };
  MemoryCheck mem;  // the text and stream readers release what they take, at its size
  for (auto& s : sets) {
    Q y("7/9");
    EXPECT_EQ(nxq_set_str(y, s.text, s.base), s.ret) << s.text;
    EXPECT_EQ(parts(y), s.after) << s.text;
  }

  // count includes skipped leading blanks, so "  -7/12x" gives 2 + 5 = 7. On failure it is 0, and
  // the value depends on where reading stopped: "abc" leaves the old 5/6, while a missing
  // denominator after the slash leaves 0.
  struct InpCase {
    const char* input;
    size_t count;
    const char* value;
    int next;  // the character left in the stream, or EOF
  } inps[] = {
      {"3 /4", 1, "3", ' '},   {"3/ 4", 0, "0", ' '},    {"  -7/12x", 7, "-7/12", 'x'},
      {"10/4", 4, "10/4", EOF}, {"abc", 0, "5/6", 'a'}, {"3/", 0, "0", EOF},
  };
  for (auto& c : inps) {
    Q y("5/6");
    FILE* f = stream_of(c.input);
    EXPECT_EQ(nxq_inp_str(y, f, 10), c.count) << c.input;
    EXPECT_EQ(parts(y), c.value) << c.input;
    EXPECT_EQ(std::fgetc(f), c.next) << c.input;
    std::fclose(f);
  }

  FILE* f = std::tmpfile();
  // The return value is the number of characters written. No separator is added, so the three
  // results run together in the file.
  EXPECT_EQ(nxq_out_str(f, 10, x), 4u);
  EXPECT_EQ(nxq_out_str(f, -16, n), 5u);
  EXPECT_EQ(nxq_out_str(f, 10, i), 2u);
  EXPECT_EQ(contents(f), "-3/4FF/1042");
  std::fclose(f);
  // The stream is opened for reading only, so the write fails.
  FILE* ro = std::fopen("/dev/null", "r");
  EXPECT_EQ(nxq_out_str(ro, 10, x), 0u) << "a stream error gives 0";
  std::fclose(ro);
}

TEST(Rational, RecordsAndMemory) {
  {
    HookLog log;
    nxq_t x;
    nxq_init(x);
    EXPECT_EQ(x->_nx_numer._nx_cap, 0);
    EXPECT_EQ(x->_nx_numer._nx_size, 0);
    EXPECT_EQ(x->_nx_denom._nx_cap, 1);
    EXPECT_EQ(x->_nx_denom._nx_size, 1);
    EXPECT_EQ(x->_nx_denom._nx_d[0], 1u);
    nxq_clear(x);
    EXPECT_EQ(log.take(), (Log{"a8", "f8"})) << "a fresh record owns only its denominator limb";
  }
  MemoryCheck mem;
  nxq_t a, b, c;
  // The null pointer ends the argument list, and nxq_clears takes the same form.
  nxq_inits(a, b, c, (nxq_ptr)nullptr);
  EXPECT_EQ(nxq_set_str(a, "-1234567890123456789012345678901/7", 10), 0);
  nxq_set_ui(b, 5, 3);
  // The limb addresses are remembered to show that values move by exchanging pointers. After the
  // swap a is 5/3 and b holds the long fraction.
  const nx_limb_t *an = a->_nx_numer._nx_d, *bn = b->_nx_numer._nx_d;
  size_t before = mem.allocations();
  nxq_swap(a, b);
  EXPECT_EQ(a->_nx_numer._nx_d, bn);
  EXPECT_EQ(b->_nx_numer._nx_d, an);
  nxq_inv(b, b);  // in place: the parts exchange their limbs
  EXPECT_EQ(b->_nx_denom._nx_d, an);
  EXPECT_EQ(mem.allocations(), before) << "swap and in-place inversion allocate nothing";
  EXPECT_EQ(str(b), "-7/1234567890123456789012345678901");
  // c serves as both result and first operand throughout, so its limbs must grow and be reused in
  // place. The division is valid because b is nonzero.
  for (int k = 0; k < 20; ++k) {
    nxq_add(c, c, b);
    nxq_mul(c, c, a);
    nxq_sub(c, c, a);
    nxq_div(c, c, b);
  }
  EXPECT_TRUE(canonical(c));
  // nxq_t has no destructor, so the records must be cleared by hand before mem goes out of scope.
  nxq_clears(a, b, c, (nxq_ptr)nullptr);
}

// Division by zero and invalid doubles raise SIGFPE.
TEST(Rational, FatalPaths) {
  // The function pointer takes lambdas without captures, so each one builds its own operands
  // inside the child process.
  struct Case {
    const char* what;
    void (*f)();
    int sig;
  } cases[] = {
      {"x / 0", [] { Q x("1/2"), z; nxq_div(x, x, z); }, SIGFPE},
      {"0 / 0 in place", [] { Q z; nxq_div(z, z, z); }, SIGFPE},
      {"1 / 0", [] { Q z, r; nxq_inv(r, z); }, SIGFPE},
      {"zero denominator", [] { Q x; nxq_set_si(x, 5, 0); nxq_canonicalize(x); }, SIGFPE},
      {"cmp_ui with den 0", [] { Q x; nxq_cmp_ui(x, 0, 0); }, SIGFPE},
      {"cmp_si with den 0", [] { Q x("-1"); nxq_cmp_si(x, -1, 0); }, SIGFPE},
      {"NaN", [] { Q x; nxq_set_d(x, std::numeric_limits<double>::quiet_NaN()); }, SIGFPE},
      {"infinity", [] { Q x; nxq_set_d(x, -std::numeric_limits<double>::infinity()); }, SIGFPE},
  };
  for (auto& c : cases) {
    auto r = run_in_child([&] {
      // Restoring the default action makes the signal terminate the child, so the parent can read
      // it from r.signal instead of an inherited handler catching it.
      std::signal(SIGFPE, SIG_DFL);
      c.f();
    });
    EXPECT_EQ(r.signal, c.sig) << c.what;
  }
}
