// Radix conversion of limb vectors: tables, digit counts, the schoolbook and
// divide-and-conquer forms in both directions, power-of-two bases.
#include "radix/radix.hpp"
#include "support/support.hpp"

#include <chrono>
#include <sstream>

using namespace orvek::test;
using Digits = std::vector<unsigned char>;

namespace {

// Covers digit values 0 to 35 only, so text() is usable up to base 36. Index 36 is already the
// terminating null.
const char kAlpha[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// nxn_get_str on a copy (it may destroy its input); checks the count
// against the estimate.
Digits get_digits(const Limbs& v, int base) {
  // n ends as the count of significant limbs. A zero value, whether an empty vector or all zero
  // limbs, gives n = 0.
  nx_size_t n = nx_size_t(v.size());
  while (n > 0 && v[n - 1] == 0) --n;
  Limbs copy(v.begin(), v.begin() + n);
  // The spare limb means data() points at real storage even when n is 0.
  copy.push_back(0);
  const size_t est = nxn_sizeinbase(copy.data(), n, base);
  // One byte more than the estimate, so out[m] can still be read when m equals est. The count may
  // also be one below the estimate, never further off.
  Digits out(est + 1, 0xEE);
  const size_t m = nxn_get_str(out.data(), base, copy.data(), n);
  EXPECT_TRUE(m == est || m + 1 == est) << "base " << base << " n " << n;
  EXPECT_EQ(out[m], 0xEE) << "wrote past the count";
  out.resize(m);
  return out;
}

// The result is cut to the returned count and not normalised, so a high zero limb that nxn_set_str
// counted stays visible. Tests that care only about the value pass the result through trimmed().
Limbs set_digits(const Digits& d, int base) {
  Limbs r(size_t(orvek::set_str_room(d.size(), base)) + 1, 0xABABABABABABABABul);
  const nx_size_t n = nxn_set_str(r.data(), d.data(), d.size(), base);
  r.resize(size_t(n));
  return r;
}

Limbs trimmed(Limbs v) {
  while (!v.empty() && v.back() == 0) v.pop_back();
  return v;
}

std::string text(const Digits& d) {
  std::string s;
  for (unsigned char c : d) s += kAlpha[c];
  return s;
}

// A leading 0 becomes 1, because nxn_get_str gives no leading zeros back and a round trip could
// not reproduce them. With leading_nonzero false the string may start with zeros.
Digits random_digits(Rng& rng, size_t len, int base, bool leading_nonzero = true) {
  Digits d(len);
  for (auto& c : d) c = (unsigned char)rng.below(uint64_t(base));
  if (leading_nonzero && len > 0 && d[0] == 0) d[0] = 1;
  return d;
}

// Value of a digit string modulo p, and of limbs modulo p.
uint64_t digits_mod(const Digits& d, int base, uint64_t p) {
  // Horner's rule from the leading digit. r stays below p, hence below 2^64, so with a base of at
  // most 256 the intermediate value stays below 2^72.
  unsigned __int128 r = 0;
  for (unsigned char c : d) r = (r * unsigned(base) + c) % p;
  return uint64_t(r);
}
uint64_t limbs_mod(const Limbs& v, uint64_t p) {
  // The same rule in base 2^64, starting at the highest limb. Since r is below 2^64, the shifted
  // sum still fits 128 bits.
  unsigned __int128 r = 0;
  for (size_t i = v.size(); i-- > 0;) r = ((r << 64) + v[i]) % p;
  return uint64_t(r);
}

Limbs mul_limb(Limbs v, limb m) {
  limb c = 0;
  for (auto& x : v) {
    // Cannot overflow: (2^64 - 1)^2 + (2^64 - 1) is below 2^128, so the upper half is a valid
    // carry into the next limb.
    unsigned __int128 p = (unsigned __int128)x * m + c;
    x = limb(p);
    c = limb(p >> 64);
  }
  v.push_back(c);
  return trimmed(v);
}

// A full power table for un groups, with its storage.
struct PowTab {
  nx_powers_t tab[orvek::powtab_max_entries];
  Limbs store;
  // Index of the last entry, not a count: the table holds top + 1 powers, the smallest first.
  nx_size_t top;
  PowTab(nx_size_t un, int base) : store(size_t(orvek::powtab_storage_limbs(un))) {
    top = nxn_compute_powtab(tab, store.data(), un, base);
  }
};

}  // namespace

// ---------------------------------------------------------------------------
TEST(RadixTables, BasesMatchExactArithmetic) {
  // The model recomputes each row exactly. For bases that are not powers of two the logarithms are
  // irrational, so ceil(x) - 1 is plain rounding down. For powers of two limb_base holds the bits
  // per digit and the inverse is 0: base 16 gives 16 digits per limb and limb_base 4. Base 10
  // gives 19 digits and 10^19. The inverse is the reciprocal of limb_base shifted up to a full
  // limb, without its top bit 2^64.
  auto rows = python(R"(
from decimal import Decimal, getcontext
import math
getcontext().prec = 120
L2 = Decimal(2).ln()
def ceil(x):
    i = int(x)
    return i + 1 if Decimal(i) < x else i
for b in range(2, 257):
    k = b.bit_length() - 1
    if b == 1 << k:
        dpl, lb2, l2b8, lb, inv = 64 // k, -(-2**64 // k) - 1, 2**61 * k - 1, k, 0
    else:
        lg = Decimal(b).ln() / L2
        lb2, l2b8 = ceil(Decimal(2**64) / lg) - 1, ceil(Decimal(2**61) * lg) - 1
        dpl = 0
        while b ** (dpl + 1) < 2**64: dpl += 1
        lb = b ** dpl
        inv = (2**128 - 1) // (lb << (64 - lb.bit_length())) - 2**64
    if b == 135: l2b8 -= 1
    print(b, dpl, lb2, l2b8, lb, inv)
)");
  ASSERT_EQ(rows.size(), 255u);
  for (const auto& row : rows) {
    std::istringstream in(row);
    int b, dpl;
    unsigned long lb2, l2b8, lb, inv;
    in >> b >> dpl >> lb2 >> l2b8 >> lb >> inv;
    const auto& e = nxn_bases[b];
    EXPECT_EQ(e.digits_per_limb, dpl) << b;
    EXPECT_EQ(e.log_base_2, lb2) << b;
    EXPECT_EQ(e.log2_base_by_8, l2b8) << b;
    EXPECT_EQ(e.limb_base, lb) << b;
    EXPECT_EQ(e.limb_base_inverse, inv) << b;
  }
  for (int b : {0, 1, 257}) {
    const auto& e = nxn_bases[b];
    // The OR is zero only if all five fields are zero, so one check covers the whole row.
    EXPECT_EQ(e.digits_per_limb | e.log_base_2 | e.log2_base_by_8 | e.limb_base | e.limb_base_inverse, 0u);
  }
  EXPECT_EQ(nxn_bases[135].log2_base_by_8, 0xe27545fba4fe385aul);
}

TEST(RadixTables, DigitValues) {
  // Two views share one table of 464 entries: at offset 0 letters have the same value in either
  // case, at offset 208 lower case continues from 36. They overlap in entries 208 to 255, which
  // are high characters for the first view and characters below '0' for the second. That works
  // because neither view has a digit there.
  const unsigned char* t = onx_digit_value_tab;
  EXPECT_EQ(t['a'], 10);
  EXPECT_EQ(t['A'], 10);
  EXPECT_EQ(t['Z'], 35);
  EXPECT_EQ(t[208 + 'a'], 36);
  EXPECT_EQ(t[208 + 'A'], 10);
  EXPECT_EQ(t[208 + 'z'], 61);
  EXPECT_EQ(t['7'], 7);
  EXPECT_EQ(t[208 + '7'], 7);
  int digits_low = 0, digits_high = 0;
  for (int i = 0; i < 464; ++i) {
    if (t[i] == 255) continue;
    (i < 208 ? digits_low : digits_high)++;
    // The first 256 entries are all that a character can reach in the case-blind view, so no value
    // above 35 may appear among them.
    if (i < 256) EXPECT_LT(t[i], 36) << i;
  }
  // 0-9, A-Z, a-z in each half; no other entry is a digit.
  EXPECT_EQ(digits_low, 62);
  EXPECT_EQ(digits_high, 62);
  // Includes the direct neighbours of each digit range: '/' and ':' around 0-9, '@' and '[' around
  // A-Z, '`' and '{' around a-z.
  for (int c : {int(' '), int('-'), int('+'), int('/'), int(':'), int('@'), int('['), int('`'), int('{'), 0, 255}) {
    EXPECT_EQ(t[c], 255) << c;
    EXPECT_EQ(t[208 + c], 255) << c;
  }
}

TEST(RadixSizeInBase, Edges) {
  const limb one = 1, max = ~limb(0), ff = 255;
  EXPECT_EQ(nxn_sizeinbase(&one, 1, 10), 1u);
  EXPECT_EQ(nxn_sizeinbase(&max, 1, 10), 20u);
  EXPECT_EQ(nxn_sizeinbase(&ff, 1, 16), 2u);
  EXPECT_EQ(nxn_sizeinbase(&ff, 1, 2), 8u);
  // 255 has 8 bits, and at 3 bits per digit that rounds up to 3 digits.
  EXPECT_EQ(nxn_sizeinbase(&ff, 1, 8), 3u);
  // With a length of 0 the limb is not counted and the answer is 1, the room for a single zero
  // digit.
  EXPECT_EQ(nxn_sizeinbase(&one, 0, 10), 1u);
  const Limbs two64 = {0, 1};
  EXPECT_EQ(nxn_sizeinbase(two64.data(), 2, 32), 13u);  // 65 bits, 5 per digit
  EXPECT_EQ(nxn_sizeinbase(two64.data(), 2, 256), 9u);
}

TEST(RadixGetStr, EdgeValues) {
  EXPECT_EQ(get_digits({}, 10), Digits{0});
  EXPECT_EQ(get_digits({}, 2), Digits{0});
  EXPECT_EQ(get_digits({~limb(0)}, 10),
            (Digits{1, 8, 4, 4, 6, 7, 4, 4, 0, 7, 3, 7, 0, 9, 5, 5, 1, 6, 1, 5}));
  EXPECT_EQ(get_digits({0, 1}, 16), (Digits{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(get_digits({0, 1}, 8).size(), 22u);  // 2^64 = 2 * 8^21
  EXPECT_EQ(get_digits({0, 1}, 8)[0], 2);
  // The top limb 0x1ff has 9 bits, so it gives the two digits 1 and 0xff without padding, while
  // the lower limb must give all eight of its bytes.
  EXPECT_EQ(get_digits({0x0102030405060708ul, 0x1ff}, 256),
            (Digits{1, 0xff, 1, 2, 3, 4, 5, 6, 7, 8}));
  // A remainder of limb_base - 1 (all top digits) and of 0 in every base:
  // exercises both ends of the fraction-limb digit extraction.
  for (int b = 3; b <= 256; ++b) {
    // For powers of two limb_base is a bit count, not a power of the base, so the construction
    // below would make no sense.
    if (orvek::is_pow2_base(b)) continue;
    const limb lb = nxn_bases[b].limb_base;
    const size_t dpl = size_t(nxn_bases[b].digits_per_limb);
    // v = (2 lb - 1) lb: digit 1, then dpl top digits, then dpl zeros.
    const unsigned __int128 hi = (unsigned __int128)lb * 2 - 1;
    // The product equals lb^2 + (lb - 1) * lb. In base 10 that is a 1, nineteen 9s and nineteen
    // 0s, 39 digits in all. The factor 2 lb - 1 can exceed one limb, so it is passed as two, and
    // mul_limb trims any zero limb left on top.
    Limbs v = mul_limb({limb(hi), limb(hi >> 64)}, lb);
    Digits d = get_digits(v, b);
    ASSERT_EQ(d.size(), 2 * dpl + 1) << b;
    EXPECT_EQ(d[0], 1) << b;
    for (size_t i = 1; i <= dpl; ++i) EXPECT_EQ(d[i], b - 1) << b;
    for (size_t i = dpl + 1; i <= 2 * dpl; ++i) EXPECT_EQ(d[i], 0) << b;
  }
}

TEST(RadixSetStr, PowerOfTwoBasesCountEveryTouchedLimb) {
  Digits d = {0, 0, 1};
  EXPECT_EQ(set_digits(d, 16), Limbs{1});
  // 16 leading zero digits fill a whole zero limb, which is counted.
  Digits z(32, 0);
  // 32 digits of 4 bits fill exactly two limbs, so the upper one is counted although it is zero.
  z[31] = 7;
  EXPECT_EQ(set_digits(z, 16), (Limbs{7, 0}));
  // A partial top limb of zeros is not.
  Digits z17(17, 0);
  // 17 digits are 68 bits: the last 4 zero bits would start a second limb, but that limb is not
  // counted.
  z17[16] = 3;
  EXPECT_EQ(set_digits(z17, 16), Limbs{3});
  // Digits that straddle limbs: base 8 (3 bits) and base 32 (5 bits).
  for (int b : {2, 4, 8, 32, 64, 128, 256}) {
    Rng rng(7 + b);
    for (size_t n : {1, 2, 3, 7, 40}) {
      Limbs v = random_normalized(rng, n, Shape::Mixed);
      EXPECT_EQ(trimmed(set_digits(get_digits(v, b), b)), v) << b << " " << n;
    }
  }
}

TEST(RadixSetStr, ZerosAndCarries) {
  for (int b : {3, 10, 36, 62, 255}) {
    // Unlike the power-of-two bases, these return no limbs at all for a zero value, however many
    // zero digits are given.
    EXPECT_EQ(set_digits(Digits(5, 0), b).size(), 0u);
    EXPECT_EQ(set_digits(Digits(2500, 0), b).size(), 0u);
    EXPECT_EQ(set_digits(Digits{}, b).size(), 0u);
    // All top digits: base^len - 1, checked by adding one.
    for (size_t len : {size_t(1), size_t(19), size_t(20), size_t(2000), size_t(6001)}) {
      Limbs v = set_digits(Digits(len, (unsigned char)(b - 1)), b);
      // Room for the carry. If every limb is all ones, the increment loop still stops here, where
      // 0 becomes 1.
      v.push_back(0);
      size_t i = 0;
      while (++v[i] == 0) ++i;
      // base^len written out: a 1 followed by len zeros.
      Digits one(len + 1, 0);
      one[0] = 1;
      EXPECT_EQ(trimmed(v), set_digits(one, b)) << b << " " << len;
    }
  }
}

// ---------------------------------------------------------------------------
TEST(RadixRoundTrip, EveryBaseAcrossSwitchOvers) {
  Rng rng(2024);
  for (int b = 2; b <= 256; ++b) {
    for (size_t n : {1, 2, 3, 17, 18, 34, 35, 36, 70}) {
      Limbs v = random_normalized(rng, n, Shape::Mixed);
      Digits d = get_digits(v, b);
      ASSERT_FALSE(d.empty());
      // Parsing ignores leading zeros, so the round trip alone would not notice one. The range
      // check below is needed for the same reason: as a weighted sum in base 10, {1, 10} equals
      // {2, 0}.
      ASSERT_NE(d[0], 0) << "leading zero, base " << b << " n " << n;
      for (unsigned char c : d) ASSERT_LT(c, b);
      ASSERT_EQ(trimmed(set_digits(d, b)), v) << "base " << b << " n " << n;
    }
  }
}

TEST(RadixPython, DigitsParseBackWithIntBase) {
  // Random values of 1 to about 5000 decimal digits, text in bases 2..36.
  Rng rng(0x5eed);
  std::string input;
  std::vector<Limbs> values;
  for (int i = 0; i < 160; ++i) {
    // The first 80 cases stay within 40 limbs; later ones go up to 260, at about 19.3 decimal
    // digits each.
    const size_t n = 1 + rng.below(i < 80 ? 40 : 260);
    values.push_back(random_normalized(rng, n, Shape::Mixed));
    const int b = 2 + int(rng.below(35));
    input += std::to_string(b) + " " + text(get_digits(values.back(), b)) + "\n";
  }
  auto out = python("for line in sys.stdin:\n  b, s = line.split()\n  print(format(int(s, int(b)), 'x'))",
                    input);
  ASSERT_EQ(out.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(out[i], to_hex(values[i])) << "case " << i;
}

TEST(RadixPython, DecimalBothWays) {
  // Python writes random decimals of 1..5000 digits and their hex; we parse
  // the text and print the limbs back.
  auto out = python(R"(
import random
random.seed(99)
for i in range(150):
    n = random.randrange(1, 10 ** random.randrange(1, 5000))
    z = '0' * random.choice([0, 0, 0, 1, 40])
    print(z + str(n), format(n, 'x'), str(n))
)");
  ASSERT_EQ(out.size(), 150u);
  for (const auto& line : out) {
    std::istringstream in(line);
    std::string s, hex, plain;
    in >> s >> hex >> plain;
    // s can start with 1 or 40 extra zeros. 40 is more than two whole groups of 19 digits, so
    // entire groups can be zero and must not add limbs.
    Digits d;
    for (char c : s) d.push_back((unsigned char)(c - '0'));
    Limbs v = set_digits(d, 10);
    ASSERT_EQ(to_hex(v), hex) << s.size() << " digits";
    ASSERT_EQ(text(get_digits(v, 10)), plain) << s.size() << " digits";
  }
}

// ---------------------------------------------------------------------------
TEST(RadixDivideAndConquer, PowerTableHoldsTheHalvingChain) {
  std::string input;
  std::vector<std::pair<int, nx_size_t>> cases;
  for (int b : {3, 10, 36, 62, 100, 255})
    for (nx_size_t un : {1, 2, 3, 4, 5, 7, 8, 9, 33, 100, 257}) cases.push_back({b, un});
  std::vector<std::string> want;
  for (auto [b, un] : cases) {
    PowTab pt(un, b);
    // Expected digit counts: dpl * ceil chain of ceil(un / 2).
    std::vector<size_t> chain;
    // For un = 9 the chain is 5, 3, 2, 1, so top is 3. The table runs the other way: in base 10
    // entry 0 is 10^19 and entry 3 is 10^95.
    nx_size_t g = (un + 1) / 2;
    chain.push_back(size_t(g));
    while (g > 1) chain.push_back(size_t(g = (g + 1) / 2));
    ASSERT_EQ(size_t(pt.top + 1), chain.size()) << b << " " << un;
    for (nx_size_t i = 0; i <= pt.top; ++i) {
      const nx_powers_t& e = pt.tab[i];
      const size_t dc = size_t(nxn_bases[b].digits_per_limb) * chain[chain.size() - 1 - size_t(i)];
      ASSERT_EQ(e.digit_count, dc);
      ASSERT_EQ(e.base, b);
      ASSERT_NE(e.limbs[e.size - 1], 0u);
      ASSERT_NE(e.limbs[0], 0u) << "low zero limbs must be split off";
      // An entry stands for limbs * 2^(64 * zero_limbs). 10^95 contains 2^95, so one low zero limb
      // is split off and 31 factors of two stay in limbs.
      input += std::to_string(b) + " " + std::to_string(dc) + " " + std::to_string(e.zero_limbs) +
               " " + to_hex(e.limbs, size_t(e.size)) + "\n";
    }
  }
  auto out = python(R"(
for line in sys.stdin:
    b, d, z, h = line.split()
    print('ok' if int(b) ** int(d) == int(h, 16) << (64 * int(z)) else 'bad ' + line.strip())
)",
                    input);
  for (const auto& l : out) EXPECT_EQ(l, "ok");
}

TEST(RadixDivideAndConquer, GetStrAgainstSchoolbook) {
  Rng rng(31337);
  std::vector<nx_size_t> sizes = {17, 18, 19, 34, 35, 36, 37, 64, 100, 211, 400};
  for (int i = 0; i < 6; ++i) sizes.push_back(35 + nx_size_t(rng.below(600)));
  for (int b : {3, 7, 10, 12, 36, 62, 255}) {
    for (nx_size_t n : sizes) {
      Limbs v = random_normalized(rng, size_t(n), n % 3 ? Shape::Random : Shape::Mixed);
      Digits slow(nxn_sizeinbase(v.data(), n, b));
      // A length of 0 asks for no padding. The function returns the end of the digits, so the
      // difference is their count.
      const size_t m = size_t(orvek::bc_get_str(slow.data(), 0, v.data(), n, b) - slow.data());
      slow.resize(m);
      ASSERT_EQ(get_digits(v, b), slow) << "base " << b << " n " << n;
    }
  }
  // An exact length pads with zero digits in front; inside the recursion
  // this is what keeps a remainder's leading zeros.
  Limbs v = random_normalized(rng, 60, Shape::Runs);
  PowTab pt(orvek::get_str_groups(60, 10), 10);
  Limbs work(size_t(orvek::get_str_scratch_limbs(60)));
  // The conversion works on a copy because v is converted again afterwards for comparison.
  Limbs copy = v;
  const size_t plain = get_digits(v, 10).size();
  Digits padded(plain + 7);
  unsigned char* end =
      orvek::dc_get_str(padded.data(), plain + 7, copy.data(), 60, pt.tab, pt.top, work.data());
  ASSERT_EQ(size_t(end - padded.data()), plain + 7);
  EXPECT_EQ(Digits(padded.begin(), padded.begin() + 7), Digits(7, 0));
  EXPECT_EQ(Digits(padded.begin() + 7, padded.end()), get_digits(v, 10));
}

TEST(RadixDivideAndConquer, GetStrKeepsInnerZeroRuns) {
  // Values with long runs of zero digits make remainders with leading
  // zeros, and numbers just above and below the table powers.
  for (int b : {10, 3, 61}) {
    for (size_t len : {size_t(700), size_t(1400), size_t(3001)}) {
      // A 1, a 2 in the middle and a 1 at the end. For 700 digits the zero runs are 349 and 348
      // long.
      Digits d(len, 0);
      d[0] = 1;
      d[len / 2] = 2;
      d[len - 1] = 1;
      ASSERT_EQ(get_digits(set_digits(d, b), b), d) << b << " " << len;
      // b^len - 1: divided by any smaller power of b, both quotient and remainder again consist of
      // top digits only, the largest values they can take.
      Digits nines(len, (unsigned char)(b - 1));
      ASSERT_EQ(get_digits(set_digits(nines, b), b), nines) << b << " " << len;
    }
  }
}

TEST(RadixDivideAndConquer, SetStrAgainstSchoolbook) {
  Rng rng(4242);
  std::vector<size_t> lens = {1999, 2000, 2001, 2047, 3000, 4000, 9999};
  for (int i = 0; i < 5; ++i) lens.push_back(2000 + rng.below(30000));
  for (int b : {3, 10, 36, 62, 255}) {
    for (size_t len : lens) {
      // Odd lengths may start with zero digits, even lengths never do.
      Digits d = random_digits(rng, len, b, len % 2 == 0);
      Limbs slow(size_t(orvek::set_str_room(len, b)));
      slow.resize(size_t(orvek::bc_set_str(slow.data(), d.data(), len, b)));
      // Compared without trimming, so the two methods must agree on the limb count as well as the
      // value.
      ASSERT_EQ(set_digits(d, b), slow) << "base " << b << " len " << len;
    }
  }
}

TEST(RadixDivideAndConquer, SetStrInnerSwitchOver) {
  // Inside the recursion, parts shorter than 750 digits go to the schoolbook
  // method; call the recursion directly around that size.
  Rng rng(750);
  for (int b : {10, 7, 62}) {
    for (size_t len = 740; len <= 760; ++len) {
      Digits d = random_digits(rng, len, b);
      // Whole groups plus one for a partial group: 750 digits in base 10 give 39 + 1 = 40.
      const nx_size_t un = nx_size_t(len / size_t(nxn_bases[b].digits_per_limb)) + 1;
      PowTab pt(un, b);
      Limbs fast(size_t(orvek::set_str_room(len, b)));
      Limbs work(size_t(orvek::set_str_scratch_limbs(len, b)));
      fast.resize(size_t(orvek::dc_set_str(fast.data(), d.data(), len, pt.tab, pt.top, work.data())));
      Limbs slow(size_t(orvek::set_str_room(len, b)));
      slow.resize(size_t(orvek::bc_set_str(slow.data(), d.data(), len, b)));
      ASSERT_EQ(fast, slow) << "base " << b << " len " << len;
    }
  }
}

TEST(RadixDivideAndConquer, MillionDecimalDigitsAndBack) {
  Rng rng(1000000);
  Digits d = random_digits(rng, 1000000, 10);
  // The clock covers the two conversions only, not making the digits or the residue checks.
  const auto t0 = std::chrono::steady_clock::now();
  Limbs v = set_digits(d, 10);
  Digits back = get_digits(v, 10);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // 10^6 digits need 51906 limbs (log2(10) * 10^6 / 64 = 51905.9...).
  EXPECT_EQ(v.size(), 51906u);
  // The round trip could hide errors that cancel out. The residues check the limbs by themselves,
  // using only the plain loops above.
  for (uint64_t p : {0xffffffffffffffc5ull, 0xfffffffffffffe95ull, 1000000007ull})
    EXPECT_EQ(limbs_mod(v, p), digits_mod(d, 10, p)) << p;
  EXPECT_TRUE(back == d);
  // A quadratic method needs minutes here.
  EXPECT_LT(secs, 20.0);
}
