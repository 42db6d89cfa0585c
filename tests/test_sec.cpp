// Results of the side-channel-silent family against Python's int: powers at
// both reductions and at the window bounds, with zero windows, bases 0 and
// M - 1 and longer than M; divisions with and without quotient for
// normalised and unnormalised divisors, d1 = B - 1 and dividends that make
// every quotient limb 0 or B - 1; inverses of 1, M - 1 and non-units; the
// table lookup at both ends; one-limb sums over all limbs. The integer
// form against pow(b, e, |m|) and its division-by-zero cases. (That the
// family's traces do not depend on the secrets is test_sec_silence.)
#include "frame/frame.hpp"
#include "integer_support.hpp"
#include "numtheory/powm.hpp"

#include <csignal>
#include <sstream>

using namespace orvek::test;

namespace {

// Forcing bit 0 cannot clear the top limb, so the modulus keeps its n limbs. The tests below also
// rely on the oddness: m ^ 1 is then exactly M - 1, with no borrow to carry.
Limbs odd_modulus(Rng& rng, size_t n, Shape s = Shape::Random) {
  Limbs m = random_normalized(rng, n, s);
  m[0] |= 1;
  return m;
}

// All cases go to a single Python run, one line each, and the answers come back in the same order.
// Answer i belongs to cs[i], so a case must never be added to the list without its input line,
// which the size check guards.
TEST(SecPowm, AgainstPython) {
  Rng rng(0x5ec0);
  struct C {
    Limbs b, e, m;
    nx_bits_t enb;
  };
  std::vector<C> cs;
  for (size_t n : {size_t(1), size_t(2), size_t(5), size_t(orvek::sec_powm_redc_2_min - 1),
                   size_t(orvek::sec_powm_redc_2_min), size_t(33)}) {
    std::vector<nx_bits_t> enbs = {1, 2, 3, 130, 131, 200};
    if (n <= 2) enbs.insert(enbs.end(), {524, 525, 2578, 2579});
    for (nx_bits_t enb : enbs) {
      // The parity of enb picks the shape, so each size meets both an Ones and a Random modulus
      // without another loop.
      Limbs m = odd_modulus(rng, n, enb % 2 ? Shape::Ones : Shape::Random);
      // Rounds up to whole limbs: enb = 130 gives (130 + 63) / 64 = 3 limbs, of which the top one
      // contributes only 2 bits.
      size_t en = size_t((enb + 63) / 64);
      Limbs mm1 = m;
      mm1[0] ^= 1;
      Limbs ones(en, ~limb(0)), zeros(en, 0), sparse = random_limbs(rng, en, Shape::Sparse);
      // The exponent is all ones over whole limbs, past bit enb too. With enb = 130 the library
      // gets 192 set bits and must act on 130 of them.
      cs.push_back({random_normalized(rng, n), ones, m, enb});
      // M - 1 is -1 mod M, so the result is 1 for an even exponent and M - 1 for an odd one.
      cs.push_back({mm1, sparse, m, enb});
      cs.push_back({Limbs(n, 0), random_limbs(rng, en), m, enb});          // base 0
      cs.push_back({random_limbs(rng, n + 2), zeros, m, enb});             // E = 0
      cs.push_back({random_limbs(rng, 1), random_limbs(rng, en), m, enb}); // short base
    }
  }
  std::ostringstream in;
  for (auto& c : cs) {
    Limbs e = c.e;  // only the low enb bits count
    // For enb = 130 the mask is (1 << 2) - 1 = 3 on the top limb. A multiple of 64 has to skip
    // this, as the mask would be 0 and would wipe a top limb that counts in full. The library
    // still receives the unmasked c.e.
    if (c.enb % 64) e.back() &= (limb(1) << (c.enb % 64)) - 1;
    in << to_hex(c.b) << ' ' << to_hex(e) << ' ' << to_hex(c.m) << '\n';
  }
  auto want = python(
      "for line in sys.stdin:\n"
      "    b, e, m = (int(t, 16) for t in line.split())\n"
      "    print(format(pow(b, e, m), 'x'))\n",
      in.str());
  ASSERT_EQ(want.size(), cs.size());
  for (size_t i = 0; i < cs.size(); ++i) {
    auto& c = cs[i];
    nx_size_t n = nx_size_t(c.m.size()), bn = nx_size_t(c.b.size());
    // One limb more than the itch is allocated; it holds the marker and is not part of the scratch
    // the call may use.
    Limbs r(static_cast<size_t>(n)), tp(static_cast<size_t>(nxn_sec_powm_itch(bn, c.enb, n)) + 1, 0);
    tp.back() = 0x5a5a;  // the scratch size is what _itch says
    nxn_sec_powm(r.data(), c.b.data(), bn, c.e.data(), c.enb, c.m.data(), n, tp.data());
    EXPECT_EQ(to_hex(r), want[i]) << "n=" << n << " bn=" << bn << " enb=" << c.enb;
    EXPECT_EQ(tp.back(), 0x5a5au) << "scratch overrun, n=" << n << " enb=" << c.enb;
  }
}

TEST(SecDiv, QuotientAndRemainderAgainstPython) {
  Rng rng(0xd1d1);
  struct C {
    Limbs n, d;
  };
  std::vector<C> cs;
  // extra is nn - dn. At 0 the quotient consists of just the limb that the division returns.
  for (size_t dn : {1, 2, 3, 8})
    for (size_t extra : {0, 1, 4}) {
      size_t nn = dn + extra;
      Limbs dn_norm = random_normalized(rng, dn);
      dn_norm.back() |= limb(1) << 63;
      Limbs d_ones(dn, ~limb(0));  // d1 = B - 1
      Limbs d_half(dn, 0);
      d_half.back() = limb(1) << 63;
      Limbs d_small = random_normalized(rng, dn);
      // The shift is at least 1, so the top bit is clear and the divisor is unnormalised. A shift
      // of up to 62 may leave 0, hence the low bit set next, which keeps the top limb nonzero.
      d_small.back() >>= 1 + rng.below(62);
      d_small.back() |= 1;
      for (auto& d : {dn_norm, d_ones, d_half, d_small}) {
        cs.push_back({random_limbs(rng, nn), d});
        cs.push_back({Limbs(nn, ~limb(0)), d});  // quotient limbs B - 1
        cs.push_back({Limbs(nn, 0), d});         // quotient 0
        Limbs below = d;                         // N = D - 1 padded: quotient 0
        below[0] -= 1;
        below.resize(nn, 0);
        cs.push_back({below, d});
      }
    }
  std::ostringstream in;
  for (auto& c : cs) in << to_hex(c.n) << ' ' << to_hex(c.d) << '\n';
  auto want = python(
      "for line in sys.stdin:\n"
      "    n, d = (int(t, 16) for t in line.split())\n"
      "    print(format(n // d, 'x'), format(n % d, 'x'))\n",
      in.str());
  ASSERT_EQ(want.size(), cs.size());
  for (size_t i = 0; i < cs.size(); ++i) {
    auto& c = cs[i];
    nx_size_t nn = nx_size_t(c.n.size()), dn = nx_size_t(c.d.size());
    std::string at = to_hex(c.n) + " / " + to_hex(c.d);
    Limbs np = c.n, q(static_cast<size_t>(nn - dn + 1)), tp(static_cast<size_t>(nxn_sec_div_qr_itch(nn, dn)));
    // The low nn - dn quotient limbs go to q and the highest is the return value, so storing it at
    // index nn - dn completes the number. The remainder replaces the low dn limbs of the dividend,
    // which is why each division below starts from a fresh copy of c.n.
    q[size_t(nn - dn)] = nxn_sec_div_qr(q.data(), np.data(), nn, c.d.data(), dn, tp.data());
    Limbs r(np.begin(), np.begin() + dn);
    EXPECT_EQ(to_hex(q) + " " + to_hex(r), want[i]) << "div_qr " << at;
    Limbs np2 = c.n, tp2(static_cast<size_t>(nxn_sec_div_r_itch(nn, dn)));
    nxn_sec_div_r(np2.data(), nn, c.d.data(), dn, tp2.data());
    EXPECT_EQ(to_hex(np2.data(), size_t(dn)), to_hex(r)) << "div_r " << at;
    if (c.d.back() >> 63) {  // the pi1 forms take the normalised divisor directly
      limb d1 = c.d.back();
      // The inverse is taken of d1 + 1. For d1 = B - 1 that sum would wrap to 0, so d1 itself is
      // used there; d1 = 2^63 gives 2^63 + 1.
      limb dinv = nxn_invert_limb(d1 == ~limb(0) ? d1 : d1 + 1);
      // For dn = 3 and nn = 7 the scratch is 3 + 1 + 2 * 4 = 12 limbs. Both pi1 calls share it, so
      // the second must cope with what the first left behind.
      Limbs np3 = c.n, q3(static_cast<size_t>(nn - dn + 1)), tp3(static_cast<size_t>(dn + 1 + 2 * (nn - dn)));
      q3[size_t(nn - dn)] =
          nxn_sec_pi1_div_qr(q3.data(), np3.data(), nn, c.d.data(), dn, dinv, tp3.data());
      EXPECT_EQ(to_hex(q3) + " " + to_hex(np3.data(), size_t(dn)), want[i]) << "pi1_div_qr " << at;
      Limbs np4 = c.n;
      nxn_sec_pi1_div_r(np4.data(), nn, c.d.data(), dn, dinv, tp3.data());
      EXPECT_EQ(to_hex(np4.data(), size_t(dn)), to_hex(r)) << "pi1_div_r " << at;
    }
  }
}

TEST(SecInvert, UnitsAndNonUnits) {
  Rng rng(0x1a7e);
  std::ostringstream in;
  struct C {
    Limbs a, m;
  };
  std::vector<C> cs;
  for (size_t n : {1, 2, 4, 9}) {
    Limbs m = odd_modulus(rng, n);
    Limbs one(n, 0), mm1 = m;
    one[0] = 1;
    mm1[0] ^= 1;
    cs.push_back({one, m});
    cs.push_back({mm1, m});
    cs.push_back({random_limbs(rng, n), m});
    cs.push_back({Limbs(n, 0), m});  // 0: no inverse
    // A sharing the factor 3 with M = 3 M'.
    Limbs m3(n + 1), a3(n + 1);
    // The carry of the tripling becomes limb n. It is 0 when M is below a third of B^n; the
    // product then has a zero top limb and the case is dropped. a3 is simply 3 padded to n + 1
    // limbs, so its gcd with 3M is 3.
    m3[n] = nxn_mul_1(m3.data(), m.data(), nx_size_t(n), 3);
    a3[n] = nxn_mul_1(a3.data(), one.data(), nx_size_t(n), 3);
    if (m3[n] != 0) cs.push_back({a3, m3});
  }
  for (auto& c : cs) in << to_hex(c.a) << ' ' << to_hex(c.m) << '\n';
  auto want = python(
      "import math\n"
      "for line in sys.stdin:\n"
      "    a, m = (int(t, 16) for t in line.split())\n"
      "    print(format(pow(a, -1, m), 'x') if math.gcd(a, m) == 1 else '-')\n",
      in.str());
  ASSERT_EQ(want.size(), cs.size());
  for (size_t i = 0; i < cs.size(); ++i) {
    nx_size_t n = nx_size_t(cs[i].m.size());
    Limbs a = cs[i].a, r(static_cast<size_t>(n)), tp(static_cast<size_t>(nxn_sec_invert_itch(n)));
    // The bit count is the full width of A and M together, 256 for n = 2. The call works on a copy
    // of A, so the message built afterwards still shows the operand as it was given.
    int ok = nxn_sec_invert(r.data(), a.data(), cs[i].m.data(), n, nx_bits_t(2 * n * 64), tp.data());
    std::string at = to_hex(cs[i].a) + " mod " + to_hex(cs[i].m);
    // The comparison is with a bool, so success has to be exactly 1, not just nonzero. r is looked
    // at only on success.
    EXPECT_EQ(ok, want[i] != "-") << at;
    if (ok) EXPECT_EQ(to_hex(r), want[i]) << at;
  }
}

TEST(SecTabselect, EveryEntryOfOddWidths) {
  for (nx_size_t n : {1, 2, 3, 5, 7, 8}) {
    nx_size_t count = 9;
    Limbs tab(static_cast<size_t>(n * count));
    // Each limb is unique and names its place: with n = 3, index 7 is entry 2, limb 1, and holds
    // 0x2002. A wrong entry or a shifted limb therefore shows up in the value. The 0xdead
    // prefilled in r below occurs nowhere in the table.
    for (size_t k = 0; k < tab.size(); ++k) tab[k] = 0x1000 * (k / size_t(n)) + k % size_t(n) + 1;
    for (nx_size_t which = 0; which < count; ++which) {
      Limbs r(static_cast<size_t>(n), 0xdead);
      nxn_sec_tabselect(r.data(), tab.data(), n, count, which);
      Limbs want(tab.begin() + which * n, tab.begin() + (which + 1) * n);
      EXPECT_EQ(r, want) << "n=" << n << " which=" << which;
    }
  }
}

TEST(SecAddSub1, CarryThroughEveryLimb) {
  const nx_size_t n = 4;
  // The scratch is sized by the add's itch and reused by the subtractions, so they must fit in it
  // as well.
  Limbs ones(n, ~limb(0)), zeros(n, 0), tp(static_cast<size_t>(nxn_sec_add_1_itch(n))), r(n);
  EXPECT_EQ(nxn_sec_add_1(r.data(), ones.data(), n, 1, tp.data()), 1u);
  EXPECT_EQ(r, zeros);
  EXPECT_EQ(nxn_sec_sub_1(r.data(), zeros.data(), n, 1, tp.data()), 1u);
  EXPECT_EQ(r, ones);
  Limbs a = {5, 0, 0, 7};
  EXPECT_EQ(nxn_sec_add_1(r.data(), a.data(), n, 3, tp.data()), 0u);
  EXPECT_EQ(r, (Limbs{8, 0, 0, 7}));
  // 5 - 6 borrows through both zero limbs and stops at the 7, so the top limb becomes 6 and no
  // borrow is returned.
  EXPECT_EQ(nxn_sec_sub_1(r.data(), a.data(), n, 6, tp.data()), 0u);
  EXPECT_EQ(r, (Limbs{~limb(0), ~limb(0), ~limb(0), 6}));
}

TEST(SecMulSqr, MatchTheGeneralProduct) {
  Rng rng(0x5e55);
  for (size_t an : {1, 3, 20})
    for (size_t bn : {size_t(1), an}) {
      Limbs a = random_limbs(rng, an, Shape::Mixed), b = random_limbs(rng, bn, Shape::Mixed);
      Limbs r(an + bn), want(an + bn), s(2 * an), ws(2 * an);
      // Passing a null scratch pointer is valid only while the itch functions report 0, which the
      // two checks after the loop pin down for sample sizes.
      nxn_sec_mul(r.data(), a.data(), nx_size_t(an), b.data(), nx_size_t(bn), nullptr);
      nxn_mul(want.data(), a.data(), nx_size_t(an), b.data(), nx_size_t(bn));
      EXPECT_EQ(r, want) << an << "x" << bn;
      nxn_sec_sqr(s.data(), a.data(), nx_size_t(an), nullptr);
      nxn_sqr(ws.data(), a.data(), nx_size_t(an));
      EXPECT_EQ(s, ws) << an;
    }
  EXPECT_EQ(nxn_sec_mul_itch(5, 3), 0);
  EXPECT_EQ(nxn_sec_sqr_itch(5), 0);
}

TEST(IntegerPowmSec, AgainstPython) {
  Rng rng(0x5ecb);
  std::vector<std::string> bases = {"0x0", "0x1", "-0x1", "-0x2", "0x10000000000000000"};
  for (size_t n : {1, 2, 4}) bases.push_back(hex_of_limbs(random_normalized(rng, n), rng.below(2)));
  std::vector<std::string> es = {"0x0", "0x1", "0x2", "0x3",
                                 hex_of_limbs(random_normalized(rng, 2), false)};
  std::vector<std::string> ms = {"0x1", "-0x1", "0x3", "-0xffffffffffffffff"};
  for (size_t n : {1, 2, 3}) ms.push_back(hex_of_limbs(odd_modulus(rng, n), false));
  std::ostringstream in;
  struct Row {
    std::string b, e, m;
  };
  std::vector<Row> rows;
  for (auto& m : ms)
    for (auto& e : es)
      for (auto& b : bases) {
        rows.push_back({b, e, m});
        in << b << ' ' << e << ' ' << m << '\n';
      }
  // Python's result lies in [0, |m|) even for a negative base: -2 to the power 1 mod 3 is 1. For m
  // = 1 or -1 it is 0, also with exponent 0.
  auto want = python(
      "for line in sys.stdin:\n"
      "    b, e, m = (int(t, 16) for t in line.split())\n"
      "    print(hex(pow(b, e, abs(m))))\n",
      in.str());
  ASSERT_EQ(want.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    // r starts out nonzero, so a result of 0 has to be written rather than left over.
    Z b(rows[i].b), e(rows[i].e), m(rows[i].m), r("0x77");
    std::string at = "powm_sec(" + rows[i].b + ", " + rows[i].e + ", " + rows[i].m + ")";
    nxz_powm_sec(r, b, e, m);
    EXPECT_EQ(hex_of(r), want[i]) << at;
    EXPECT_TRUE(well_formed(r)) << at;
    // With the result over the base, b must be fully read before it is overwritten; e and m still
    // hold their values from the first call.
    nxz_powm_sec(b, b, e, m);
    EXPECT_EQ(hex_of(b), want[i]) << at << " r=b";
  }
}

TEST(IntegerPowmSec, EvenOrZeroModulusAndNegativeExponent) {
  // Each call has a single cause: the first two pair a valid exponent with modulus 0 or 16, the
  // third pairs the odd modulus 17 with a negative exponent. SIGFPE ends the process, so each runs
  // in a child.
  std::function<void()> calls[] = {
      [] { Z r, b("0x3"), e("0x5"), m; nxz_powm_sec(r, b, e, m); },
      [] { Z r, b("0x3"), e("0x5"), m("0x10"); nxz_powm_sec(r, b, e, m); },
      [] { Z r, b("0x3"), e("-0x5"), m("0x11"); nxz_powm_sec(r, b, e, m); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) {
    auto res = run_in_child(calls[i]);
    EXPECT_EQ(res.signal, SIGFPE) << "call " << i << ": " << res.err;
  }
}

}  // namespace
