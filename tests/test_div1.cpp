// Division by one or two limbs: inverses, the 2/1 and 3/2 steps, one-limb
// quotients and remainders, the precomputed-power remainders, the 2-adic
// forms and the two-limb quotients.
//
// Every dispatched operation is checked through a list of implementations
// (the portable body, the public entry point and each per-class kernel that
// is exported), all against the same oracle. Oracles: Python's int for
// random cases, and quotients built as Q d + r for cases whose quotient has
// long runs of B - 1 (where quotient carries ripple).
#include "kernels/kernels.hpp"
#include "kernels/portable/div1.hpp"
#include "support/support.hpp"

#include <cstdio>
#include <sstream>

using namespace orvek::test;
using orvek::dlimb;

namespace {

// With B = 2^64, kMax is B - 1 and kHigh is B/2, the smallest normalised limb. OR-ing kHigh into a
// random limb therefore yields a normalised divisor.
constexpr limb kMax = ~limb(0);
constexpr limb kHigh = limb(1) << 63;

namespace k = orvek::kernels;
using k::Impl;

// Implementation lists per slot: the portable body, the public entry point,
// then every exported implementation of the slot.
template <class Fn, size_t N>
std::vector<Impl<Fn>> impls(std::initializer_list<Impl<Fn>> first, const Impl<Fn> (&table)[N]) {
  std::vector<Impl<Fn>> v(first);
  v.insert(v.end(), table, table + N);
  return v;
}

auto divrem_1_impls() {
  return impls<k::divrem_1_fn>(
      {{"portable", orvek::portable::divrem_1}, {"nxn_divrem_1", nxn_divrem_1}}, k::divrem_1_impls);
}
auto preinv_divrem_1_impls() {
  return impls<k::preinv_divrem_1_fn>({{"portable", orvek::portable::preinv_divrem_1},
                                       {"nxn_preinv_divrem_1", nxn_preinv_divrem_1}},
                                      k::preinv_divrem_1_impls);
}
auto mod_1_impls() {
  return impls<k::mod_1_fn>({{"portable", orvek::portable::mod_1}, {"nxn_mod_1", nxn_mod_1}},
                            k::mod_1_impls);
}
// This list starts at the public entry point and has no portable entry. The functions take an
// extra inverse argument, which Mod1AgainstPython fills with arbitrary values.
auto preinv_mod_1_impls() {
  return impls<k::preinv_mod_1_fn>({{"nxn_preinv_mod_1", nxn_preinv_mod_1}},
                                   k::preinv_mod_1_impls);
}
auto divexact_1_impls() {
  return impls<k::divexact_1_fn>(
      {{"portable", orvek::portable::divexact_1}, {"nxn_divexact_1", nxn_divexact_1}},
      k::divexact_1_impls);
}
auto modexact_impls() {
  return impls<k::modexact_1c_odd_fn>({{"portable", orvek::portable::modexact_1c_odd},
                                       {"nxn_modexact_1c_odd", nxn_modexact_1c_odd}},
                                      k::modexact_1c_odd_impls);
}
auto dbm1c_impls() {
  return impls<k::bdiv_dbm1c_fn>(
      {{"portable", orvek::portable::bdiv_dbm1c}, {"nxn_bdiv_dbm1c", nxn_bdiv_dbm1c}},
      k::bdiv_dbm1c_impls);
}
auto mod34_impls() {
  return impls<k::mod_34lsub1_fn>(
      {{"portable", orvek::portable::mod_34lsub1}, {"nxn_mod_34lsub1", nxn_mod_34lsub1}},
      k::mod_34lsub1_impls);
}

// One record-based remainder kernel: record size, cps filler, remainder,
// the smallest n it takes.
using CpsFn = void (*)(nx_limb_t*, nx_limb_t);
using Mod1pFn = nx_limb_t (*)(nx_srcptr, nx_size_t, nx_limb_t, const nx_limb_t*);
// One filler and remainder pair to test. `words` is the record length in limbs, and it also tells
// the Python check in PrecomputedPowers which layout to expect: 4 selects the 1p layout, other
// lengths hold the powers B^1 to B^(words - 2) from word 2 on.
struct PowImpl {
  std::string name;
  int words;
  CpsFn cps;
  Mod1pFn mod;
  nx_size_t min_n;
};

// These wrappers give the portable bodies plain functions of exactly the CpsFn and Mod1pFn types,
// so that they can sit in the same list as the public entry points.
template <int K>
void portable_cps(nx_limb_t* cps, nx_limb_t b) {
  orvek::portable::mod_1s_cps<K>(cps, b);
}
template <int K>
nx_limb_t portable_kp(nx_srcptr up, nx_size_t n, nx_limb_t b, const nx_limb_t* cps) {
  return orvek::portable::mod_1s_kp<K>(up, n, b, cps);
}
void portable_1p_cps(nx_limb_t* cps, nx_limb_t b) { orvek::portable::mod_1_1p_cps(cps, b); }
nx_limb_t portable_1p(nx_srcptr up, nx_size_t n, nx_limb_t b, const nx_limb_t* cps) {
  return orvek::portable::mod_1_1p(up, n, b, cps);
}

// The record fillers and remainders are paired by position in their tables.
template <size_t N, size_t M, class C, class R>
void add_pow(std::vector<PowImpl>& v, int words, nx_size_t min_n, const Impl<C> (&cps)[N],
             const Impl<R> (&mod)[M]) {
  // Equal lengths are all the compiler can check here. The order matters as well: entry i of the
  // filler table must write the record that entry i of the remainder table reads.
  static_assert(N == M);
  // The casts bring both tables to the common pointer types, which switches off signature
  // checking. A table passed here must hold functions that can be called with exactly the
  // parameters of CpsFn and Mod1pFn.
  for (size_t i = 0; i < N; ++i)
    v.push_back({std::string(mod[i].name) + " + " + cps[i].name, words,
                 reinterpret_cast<CpsFn>(cps[i].fn), reinterpret_cast<Mod1pFn>(mod[i].fn), min_n});
}

std::vector<PowImpl> pow_impls() {
  // Each row gives name, record words, filler, remainder and smallest n. The 2p, 3p and 4p records
  // take 5, 6 and 7 words, while 1p takes 4 and needs at least two limbs. The 3p form appears only
  // through its public entry point.
  std::vector<PowImpl> v{
      {"portable 1p", 4, portable_1p_cps, portable_1p, 2},
      {"portable 2p", 5, portable_cps<2>, portable_kp<2>, 1},
      {"portable 4p", 7, portable_cps<4>, portable_kp<4>, 1},
      {"nxn_mod_1s_3p", 6, nxn_mod_1s_3p_cps, nxn_mod_1s_3p, 1},
      {"nxn_mod_1_1p", 4, nxn_mod_1_1p_cps, nxn_mod_1_1p, 2},
      {"nxn_mod_1s_2p", 5, nxn_mod_1s_2p_cps, nxn_mod_1s_2p, 1},
      {"nxn_mod_1s_4p", 7, nxn_mod_1s_4p_cps, nxn_mod_1s_4p, 1},
  };
  add_pow(v, 4, 2, k::mod_1_1p_cps_impls, k::mod_1_1p_impls);
  add_pow(v, 5, 1, k::mod_1s_2p_cps_impls, k::mod_1s_2p_impls);
  add_pow(v, 7, 1, k::mod_1s_4p_cps_impls, k::mod_1s_4p_impls);
  return v;
}

// ---------------------------------------------------------------------------
// Operands.

// Divisors that stress normalisation and the corrections: small, powers of
// two, around 2^32, 2^63 and B, the radix constants, random of every size.
std::vector<limb> divisors(Rng& rng) {
  std::vector<limb> d{1,
                      2,
                      3,
                      5,
                      7,
                      10,
                      12,
                      255,
                      0xFFFFFFFFul,
                      0x100000001ul,
                      limb(1) << 32,
                      limb(1) << 62,
                      kHigh - 1,
                      kHigh,
                      kHigh + 1,
                      kMax,
                      kMax - 1,
                      kMax / 3,
                      kMax / 5 + 1,
                      10000000000000000000ul,
                      7450580596923828125ul};
  // Four normalised divisors, then six odd ones of varied bit length. The | 1 keeps them nonzero
  // even when the shift is 63 and leaves just one bit, and it supplies extra odd divisors for
  // Modexact1cOdd.
  for (int i = 0; i < 4; ++i) d.push_back(rng.next() | kHigh);
  for (int i = 0; i < 6; ++i) d.push_back((rng.next() >> rng.below(64)) | 1);
  return d;
}

// Cycles through the shapes by case index. Random is listed twice, so a third of consecutive
// indices get it.
Shape shape_for(size_t i) {
  static const Shape shapes[] = {Shape::Random, Shape::Ones, Shape::Runs, Shape::TopBit,
                                 Shape::Sparse, Shape::Random};
  return shapes[i % 6];
}

// Lower-case hex without leading zeros, the same text as Python's '%x', because the tests compare
// results with the oracle as strings. The buffer has room for the 16 digits of a limb and the
// terminator.
std::string hx(limb x) {
  char b[24];
  std::snprintf(b, sizeof b, "%lx", x);
  return b;
}
std::string hx(const Limbs& v) { return to_hex(v); }

// {q, n} d + r as n + 1 limbs.
Limbs times_plus(const Limbs& q, limb d, limb r) {
  // Schoolbook multiplication by one limb with r as the incoming carry. If r < d, every carry
  // stays below d, since (B - 1) d + (d - 1) = B d - 1. The top limb is then below d, and dividing
  // the result by d gives q with a zero limb on top.
  Limbs u(q.size() + 1);
  limb c = r;
  for (size_t i = 0; i < q.size(); ++i) {
    // This cannot overflow 128 bits: the largest value is (B - 1)(B - 1) + (B - 1) = B (B - 1),
    // which is below B^2.
    dlimb p = dlimb(q[i]) * d + c;
    u[i] = limb(p);
    c = limb(p >> 64);
  }
  u[q.size()] = c;
  return u;
}

// Quotients with long runs of B - 1 and 0, so quotient carries ripple.
Limbs ripple_quotient(Rng& rng, size_t n) {
  // On top of the runs from the shape, about one limb in five is forced to B - 1, so that a carry
  // into such a limb passes on to the next one.
  Limbs q = random_limbs(rng, n, Shape::Runs);
  for (size_t i = 0; i < n; ++i)
    if (rng.below(5) == 0) q[i] = kMax;
  return q;
}

// ---------------------------------------------------------------------------
// Inverses and the division steps.

TEST(Div1Inverse, InvertLimbEdgesAndRandom) {
  // The two ends of the range by hand: for d = B/2, floor((B^2 - 1) / d) is 2 B - 1, which leaves
  // B - 1 after subtracting B; for d = B - 1 the quotient is exactly B + 1, which leaves 1.
  EXPECT_EQ(nxn_invert_limb(kHigh), kMax);
  EXPECT_EQ(nxn_invert_limb(kMax), 1u);
  Rng rng(101);
  for (int i = 0; i < 200000; ++i) {
    limb d = rng.next() | kHigh;
    // The first 1000 rounds walk up from B/2, the next 1000 walk down from B - 1, and 600 more
    // clear up to 59 low bits. The remaining rounds keep the random divisor.
    if (i < 1000) d = kHigh + limb(i);
    else if (i < 2000) d = kMax - limb(i - 1000);
    else if (i < 2600) d = (d >> (i % 60)) << (i % 60) | kHigh;  // low zero bits
    // For a normalised d the 128-bit quotient lies between B + 1 and 2 B - 1, so cutting it to one
    // limb is the same as subtracting B.
    limb want = limb(~dlimb(0) / d);  // floor((B^2 - 1) / d) - B, mod B
    ASSERT_EQ(nxn_invert_limb(d), want) << std::hex << d;
  }
}

// Entry i of the table belongs to the odd number 2 i + 1 and is its inverse modulo 256, which the
// 128 entries cover completely. The second loop checks the full inverse modulo B, where the
// wrapped product must be 1.
TEST(Div1Inverse, BinvertTable) {
  for (unsigned i = 0; i < 128; ++i)
    EXPECT_EQ(((2 * i + 1) * onx_binvert_limb_table[i]) & 255, 1u) << i;
  Rng rng(102);
  for (int i = 0; i < 10000; ++i) {
    limb d = rng.next() | 1;
    ASSERT_EQ(d * orvek::binvert_odd(d), 1u);
  }
}

TEST(Div1Inverse, Pi1InverseAgainstPython) {
  Rng rng(103);
  std::vector<std::pair<limb, limb>> cases{{kHigh, 0},     {kHigh, kMax}, {kMax, kMax},
                                           {kMax, 0},      {kHigh, 1},    {kHigh + 1, kMax},
                                           {kMax - 1, kMax}};
  for (int i = 0; i < 3000; ++i) {
    limb d1 = rng.next() | kHigh, d0 = rng.next();
    // A quarter of the cases put d0 within 3 of B - 1 and another quarter do the same for d1, next
    // to the fixed extremes listed above.
    if (i % 4 == 1) d0 = kMax - rng.below(4);
    if (i % 4 == 2) d1 = kMax - rng.below(4);
    cases.push_back({d1, d0});
  }
  std::string in;
  for (auto [d1, d0] : cases) in += hx(d1) + " " + hx(d0) + "\n";
  auto out = python(
      "B = 1 << 64\n"
      "for line in sys.stdin:\n"
      "    d1, d0 = (int(x, 16) for x in line.split())\n"
      "    print('%x' % ((B**3 - 1) // (d1 * B + d0) - B))\n",
      in);
  ASSERT_EQ(out.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    auto [d1, d0] = cases[i];
    // This form of invert_pi1 fills a record. The other tests use the form that returns the
    // inverse as a limb.
    nx_pi1_inverse_t inv;
    orvek::invert_pi1(inv, d1, d0);
    ASSERT_EQ(hx(inv.inv), out[i]) << std::hex << d1 << " " << d0;
  }
}

// The 2/1 step against 128-bit division, with r at its extremes.
TEST(Div1Steps, TwoByOne) {
  Rng rng(104);
  for (int i = 0; i < 300000; ++i) {
    limb d = rng.next() | kHigh;
    if (i % 7 == 0) d = kHigh;
    if (i % 7 == 1) d = kMax;
    // The step requires r < d, otherwise the quotient would not fit one limb. That is why d gets
    // its final value first and r is reduced by it, or set to d - 1, afterwards.
    limb r = rng.next() % d, u = rng.next();
    if (i % 5 == 0) r = d - 1;
    if (i % 5 == 1) u = kMax;
    if (i % 5 == 2) u = 0;
    dlimb n = (dlimb(r) << 64) | u;
    // rem goes in as the high limb of the dividend and comes back as the remainder, so r itself
    // stays available for the 128-bit reference n.
    limb rem = r;
    limb q = orvek::div_2by1(rem, u, d, orvek::invert_limb(d));
    ASSERT_EQ(q, limb(n / d));
    ASSERT_EQ(rem, limb(n % d));
  }
}

// The 3/2 step: q (d1 B + d0) + r == n and r < d, checked in 192 bits.
TEST(Div1Steps, ThreeByTwo) {
  Rng rng(105);
  for (int i = 0; i < 200000; ++i) {
    limb d1 = rng.next() | kHigh, d0 = rng.next();
    if (i % 9 == 0) d0 = 0;
    if (i % 9 == 1) d0 = kMax;
    if (i % 9 == 2) d1 = kHigh;
    if (i % 9 == 3) d1 = kMax;
    dlimb d = (dlimb(d1) << 64) | d0;
    // The two high limbs are reduced modulo d because the step needs (n2, n1) < (d1, d0) for a
    // one-limb quotient. Setting them to d - 1 tests the upper end of that range.
    dlimb top = ((dlimb(rng.next()) << 64) | rng.next()) % d;
    if (i % 5 == 0) top = d - 1;
    limb n2 = limb(top >> 64), n1 = limb(top), n0 = rng.next();
    if (i % 3 == 0) n0 = kMax;
    limb v = orvek::invert_pi1(d1, d0);
    limb r1, r0;
    limb q = orvek::div_3by2(r1, r0, n2, n1, n0, d1, d0, v);
    dlimb r = (dlimb(r1) << 64) | r0;
    ASSERT_LT(r, d);
    // q d + r as three limbs: low part and the carry into the top limb.
    dlimb lo = dlimb(q) * d0;
    // q d1 plus a carry below B still fits 128 bits, by the same bound as in times_plus.
    dlimb mid = dlimb(q) * d1 + (lo >> 64);
    limb t0 = limb(lo), t1 = limb(mid), t2 = limb(mid >> 64);
    dlimb s0 = dlimb(t0) + r0;
    dlimb s1 = dlimb(t1) + r1 + (s0 >> 64);
    // No carry is lost here: with r < d, q d + r is at most (B - 1) d + d - 1 = B d - 1, which is
    // below B^3. Equality in all three limbs together with r < d therefore fixes both q and r.
    limb s2 = t2 + limb(s1 >> 64);
    ASSERT_EQ(limb(s0), n0);
    ASSERT_EQ(limb(s1), n1);
    ASSERT_EQ(s2, n2);
  }
}

// ---------------------------------------------------------------------------
// One-limb quotients.

struct QrCase {
  Limbs u;
  limb d;
  // Number of fraction limbs. The dividend is taken as U B^qxn, so the full quotient has n + qxn
  // limbs.
  nx_size_t qxn;
};

// Python: floor(U B^qxn / d) and the remainder, in hex.
std::vector<std::string> qr_oracle(const std::vector<QrCase>& cases) {
  // All cases go to one Python process, one line each, and the answers come back in the same order
  // as "quotient remainder". Callers check the line count before they index the result.
  std::string in;
  for (auto& c : cases) in += hx(c.u) + " " + hx(c.d) + " " + std::to_string(c.qxn) + "\n";
  return python(
      "for line in sys.stdin:\n"
      "    u, d, qxn = line.split()\n"
      "    u = int(u, 16) << (64 * int(qxn)); d = int(d, 16)\n"
      "    print('%x %x' % (u // d, u % d))\n",
      in);
}

std::vector<QrCase> qr_cases(uint64_t seed, bool with_qxn, nx_size_t min_n) {
  Rng rng(seed);
  std::vector<QrCase> cases;
  const nx_size_t sizes[] = {0, 1, 2, 3, 4, 5, 8, 17, 40};
  size_t k = 0;
  for (limb d : divisors(rng))
    for (nx_size_t n : sizes) {
      // min_n drops the empty dividend for routines that need at least one limb.
      if (n < min_n) continue;
      for (nx_size_t qxn : {0, 1, 3}) {
        if (!with_qxn && qxn) continue;
        // k is advanced here, so the shape uses the old value and the top-limb choice below uses
        // the new one. When the new k is a multiple of 4, the top limb stays as generated.
        Limbs u = random_limbs(rng, size_t(n), shape_for(k++));
        // The top limb below, equal to and just above d.
        if (n > 0 && k % 4 == 1) u[n - 1] = d;
        if (n > 0 && k % 4 == 2) u[n - 1] = d - 1;
        // d + 1 would wrap to 0 for d = B - 1, so that divisor is left out. For d = 1 the choice d
        // - 1 above gives a zero top limb, which means dividends with a leading zero limb are also
        // covered.
        if (n > 0 && k % 4 == 3 && d != kMax) u[n - 1] = d + 1;
        cases.push_back({u, d, qxn});
      }
    }
  return cases;
}

// Runs each implementation on the same cases, with 0 to 40 dividend limbs and 0, 1 or 3 fraction
// limbs. The in-place rerun is limited to qxn = 0, where quotient and dividend have the same
// length.
TEST(Div1Quotient, Divrem1AgainstPython) {
  auto cases = qr_cases(201, true, 0);
  auto want = qr_oracle(cases);
  ASSERT_EQ(want.size(), cases.size());
  for (auto& impl : divrem_1_impls())
    for (size_t i = 0; i < cases.size(); ++i) {
      auto& c = cases[i];
      nx_size_t n = nx_size_t(c.u.size());
      // One limb more than the quotient needs. The extra limb holds a marker that must survive the
      // call, and it is removed before the comparison.
      Limbs q(size_t(n + c.qxn) + 1, 0xDEADu);
      limb r = impl.fn(q.data(), c.qxn, c.u.data(), n, c.d);
      ASSERT_EQ(q.back(), 0xDEADu) << impl.name;  // nothing beyond n + qxn
      q.pop_back();
      ASSERT_EQ(hx(q) + " " + hx(r), want[i]) << impl.name << " case " << i << " d=" << hx(c.d)
                                               << " n=" << n << " qxn=" << c.qxn;
      if (c.qxn == 0 && n > 0) {  // in place
        Limbs u = c.u;
        ASSERT_EQ(impl.fn(u.data(), 0, u.data(), n, c.d), r) << impl.name;
        ASSERT_EQ(u, q) << impl.name << " in place, case " << i;
      }
    }
}

TEST(Div1Quotient, Divrem1FractionLimbsOfOneThird) {
  // B^2 / 3 has the quotient limbs 0, 0x5555..., 0x5555... from the top down. The remainder is 1
  // because B leaves 1 when divided by 3, and so does B^2.
  for (auto& impl : divrem_1_impls()) {
    limb u = 1, q[3];
    EXPECT_EQ(impl.fn(q, 2, &u, 1, 3), 1u) << impl.name;
    EXPECT_EQ(q[0], 0x5555555555555555u) << impl.name;
    EXPECT_EQ(q[1], 0x5555555555555555u) << impl.name;
    EXPECT_EQ(q[2], 0u) << impl.name;
    limb untouched = 7;
    EXPECT_EQ(impl.fn(&untouched, 0, &u, 0, 3), 0u) << impl.name;  // n + qxn = 0
    EXPECT_EQ(untouched, 7u);
  }
}

TEST(Div1Quotient, PreinvDivrem1AndDivmod1AgainstPython) {
  auto cases = qr_cases(202, true, 1);
  auto want = qr_oracle(cases);
  ASSERT_EQ(want.size(), cases.size());
  for (auto& impl : preinv_divrem_1_impls())
    for (size_t i = 0; i < cases.size(); ++i) {
      auto& c = cases[i];
      nx_size_t n = nx_size_t(c.u.size());
      int shift = orvek::clz(c.d);
      // The inverse belongs to the shifted, normalised divisor, but the call below still passes d
      // itself along with the shift count. Mixing these up would break the contract of the
      // routine.
      limb dinv = nxn_invert_limb(c.d << shift);
      Limbs q(size_t(n + c.qxn));
      limb r = impl.fn(q.data(), c.qxn, c.u.data(), n, c.d, dinv, shift);
      ASSERT_EQ(hx(q) + " " + hx(r), want[i]) << impl.name << " case " << i;
    }
  for (size_t i = 0; i < cases.size(); ++i) {
    auto& c = cases[i];
    // nxn_divmod_1 has no parameter for fraction limbs, so only the qxn = 0 cases apply to it.
    if (c.qxn) continue;
    Limbs q(c.u.size());
    limb r = nxn_divmod_1(q.data(), c.u.data(), nx_size_t(c.u.size()), c.d);
    ASSERT_EQ(hx(q) + " " + hx(r), want[i]) << "divmod_1 case " << i;
  }
}

// div_qr_1 covers its four routes: normalised or not, hardware division for
// n <= 2 (3 when normalised) and the pre-inverted loop above.
TEST(Div1Quotient, DivQr1AgainstPython) {
  auto cases = qr_cases(203, false, 1);
  auto want = qr_oracle(cases);
  ASSERT_EQ(want.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    auto& c = cases[i];
    nx_size_t n = nx_size_t(c.u.size());
    // The routine stores n - 1 quotient limbs and returns the top one through qh. The last element
    // is therefore a marker first and takes qh afterwards, which completes the n-limb quotient.
    // For n = 1 nothing may be written to q at all.
    Limbs q(size_t(n), 0xDEADu);
    limb qh = 0xBEEF;
    limb r = nxn_div_qr_1(q.data(), &qh, c.u.data(), n, c.d);
    ASSERT_EQ(q.back(), 0xDEADu);
    q.back() = qh;
    ASSERT_EQ(hx(q) + " " + hx(r), want[i]) << "case " << i << " d=" << hx(c.d) << " n=" << n;
  }
}

TEST(Div1Quotient, DivQr1nPi1AgainstPython) {
  Rng rng(204);
  struct C {
    Limbs u;
    limb u1, d;
  };
  std::vector<C> cases;
  for (int i = 0; i < 1500; ++i) {
    limb d = rng.next() | kHigh;
    if (i % 5 == 0) d = kHigh + rng.below(3);
    if (i % 5 == 1) d = kMax - rng.below(3);
    // Every third case stays within 6 limbs so that short lengths come up often; the others go up
    // to 60.
    nx_size_t n = 1 + nx_size_t(rng.below(i % 3 == 0 ? 6 : 60));
    Limbs u = random_limbs(rng, size_t(n), shape_for(size_t(i)));
    // u1 is the limb above the n limbs of U and has to be below d, so that the quotient fits n
    // limbs. The lines below add both ends of the range, d - 1 and 0.
    limb u1 = rng.next() % d;
    if (i % 7 == 0) u1 = d - 1;
    if (i % 7 == 1) u1 = 0;
    cases.push_back({u, u1, d});
  }
  std::string in;
  // The limb count is sent along because hex text drops leading zero limbs, and Python needs n to
  // place u1 at B^n.
  for (auto& c : cases) in += hx(c.u) + " " + hx(c.u1) + " " + hx(c.d) + " " + std::to_string(c.u.size()) + "\n";
  auto want = python(
      "for line in sys.stdin:\n"
      "    u, u1, d, n = line.split()\n"
      "    u = int(u, 16) + (int(u1, 16) << (64 * int(n))); d = int(d, 16)\n"
      "    print('%x %x' % (u // d, u % d))\n",
      in);
  ASSERT_EQ(want.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    auto& c = cases[i];
    nx_size_t n = nx_size_t(c.u.size());
    limb dinv = nxn_invert_limb(c.d);
    Limbs q(c.u.size());
    limb r = nxn_div_qr_1n_pi1(q.data(), c.u.data(), n, c.u1, c.d, dinv);
    ASSERT_EQ(hx(q) + " " + hx(r), want[i]) << "case " << i;
    Limbs u = c.u;  // in place
    ASSERT_EQ(nxn_div_qr_1n_pi1(u.data(), u.data(), n, c.u1, c.d, dinv), r);
    ASSERT_EQ(u, q);
  }
  // n = 0: no quotient limb, u1 is the remainder, nothing is read or written.
  Limbs guard = {7, 7, 7};
  EXPECT_EQ(nxn_div_qr_1n_pi1(guard.data() + 2, guard.data() + 2, 0, kHigh - 1, kMax,
                              nxn_invert_limb(kMax)),
            kHigh - 1);
  EXPECT_EQ(guard, (Limbs{7, 7, 7}));
}

// Dividends Q d + r whose quotient Q has runs of B - 1: the quotient
// carries of every quotient routine ripple through them.
TEST(Div1Quotient, RipplingQuotients) {
  Rng rng(205);
  auto dlist = divisors(rng);
  for (int i = 0; i < 600; ++i) {
    limb d = dlist[size_t(i) % dlist.size()];
    size_t n = 1 + rng.below(50);
    Limbs q = ripple_quotient(rng, n);
    limb r = rng.next() % d;
    if (i % 3 == 0) r = d - 1;
    Limbs u = times_plus(q, d, r);  // n + 1 limbs, top limb below d
    size_t un = u.size();
    Limbs qq(un);
    // The top limb of the dividend is below d, so the expected n + 1 limb quotient is q with a
    // zero on top.
    Limbs want = q;
    want.push_back(0);
    for (auto& impl : divrem_1_impls()) {
      ASSERT_EQ(impl.fn(qq.data(), 0, u.data(), nx_size_t(un), d), r) << impl.name;
      ASSERT_EQ(qq, want) << impl.name << " d=" << hx(d);
    }
    limb qh;
    // For n + 1 dividend limbs this writes n quotient limbs, and the top one arrives in qh, which
    // has to be 0 here.
    ASSERT_EQ(nxn_div_qr_1(qq.data(), &qh, u.data(), nx_size_t(un), d), r);
    ASSERT_EQ(qh, 0u);
    ASSERT_EQ(Limbs(qq.begin(), qq.begin() + nx_size_t(n)), q);
    // The pi1 form accepts only normalised divisors. The top dividend limb u[n] is passed as its
    // separate high limb, which is valid because it is below d.
    if (d >= kHigh) {
      ASSERT_EQ(nxn_div_qr_1n_pi1(qq.data(), u.data(), nx_size_t(n), u[n], d, nxn_invert_limb(d)), r);
      ASSERT_EQ(Limbs(qq.begin(), qq.begin() + nx_size_t(n)), q);
    }
    if (r == 0 || i % 2 == 0) {
      // Exact division needs a dividend without remainder, so it is rebuilt from the same quotient
      // with r = 0.
      Limbs e = times_plus(q, d, 0);
      for (auto& impl : divexact_1_impls()) {
        impl.fn(qq.data(), e.data(), nx_size_t(un), d);
        ASSERT_EQ(qq, want) << impl.name << " d=" << hx(d);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Remainders.

TEST(Div1Remainder, Mod1AgainstPython) {
  auto cases = qr_cases(301, false, 0);
  auto want = qr_oracle(cases);
  ASSERT_EQ(want.size(), cases.size());
  for (auto& impl : mod_1_impls())
    for (size_t i = 0; i < cases.size(); ++i) {
      auto& c = cases[i];
      limb r = impl.fn(c.u.data(), nx_size_t(c.u.size()), c.d);
      // The oracle line reads "quotient remainder"; only the part after the space matters here.
      std::string w = want[i].substr(want[i].find(' ') + 1);
      ASSERT_EQ(hx(r), w) << impl.name << " case " << i << " d=" << hx(c.d);
    }
  for (auto& impl : preinv_mod_1_impls())  // the inverse argument is ignored
    for (size_t i = 0; i < cases.size(); ++i) {
      auto& c = cases[i];
      limb r = impl.fn(c.u.data(), nx_size_t(c.u.size()), c.d, 0x1234567 * i);
      ASSERT_EQ(hx(r), want[i].substr(want[i].find(' ') + 1)) << impl.name << " case " << i;
    }
  // A top limb equal to an unnormalised d starts from remainder 0.
  limb u[2] = {5, 7};
  for (auto& impl : mod_1_impls()) EXPECT_EQ(impl.fn(u, 2, 7), 5u) << impl.name;
}

// The records are checked word by word (bi, cnt and the reduced powers of
// B; B mod b may be stored unreduced as b itself), and the remainders.
TEST(Div1Remainder, PrecomputedPowers) {
  Rng rng(302);
  auto dlist = divisors(rng);
  // For a power of two b, every power of B is 0 modulo b. The first power must then be stored as
  // b, since the check below refuses a zero in that word.
  for (int k = 0; k < 6; ++k) dlist.push_back(limb(1) << rng.below(64));
  // Divisors between about B/9 and B/2, which have at most three leading zero bits and so exercise
  // small shift counts.
  for (int k = 0; k < 6; ++k) dlist.push_back(kMax / (2 + rng.below(8)) + rng.below(100));
  auto impls = pow_impls();
  struct C {
    // Points into the local list of implementations, which must not grow or be destroyed while the
    // cases are in use.
    const PowImpl* impl;
    limb b;
    Limbs cps;
    Limbs u;
    limb r;
  };
  std::vector<C> cases;
  for (auto& impl : impls)
    for (limb b : dlist) {
      // The filler value lets the Python check notice an untouched word: with cnt = 0 the
      // four-word record must leave word 2 as it was.
      Limbs cps(size_t(impl.words), 0xC0FFEEu);
      impl.cps(cps.data(), b);
      int cnt = orvek::clz(b);
      // Takes each length from min_n to 7, then 9, 11 and 13.
      for (nx_size_t n = impl.min_n; n <= 14; n += 1 + (n > 6)) {
        for (int rep = 0; rep < 2; ++rep) {
          Limbs u = random_limbs(rng, size_t(n), shape_for(size_t(n + rep)));
          // The filler gets the plain divisor but the remainder function gets it shifted left by
          // cnt. The result is still U mod b, not a shifted remainder.
          limb r = impl.mod(u.data(), n, b << cnt, cps.data());
          cases.push_back({&impl, b, cps, u, r});
        }
      }
    }
  std::string in;
  for (auto& c : cases) {
    in += std::to_string(c.impl->words) + " " + hx(c.b) + " " + hx(c.u) + " " + hx(c.r);
    for (limb w : c.cps) in += " " + hx(w);
    in += "\n";
  }
  // The layouts differ in scaling. The four-word record keeps B^2 mod b shifted left by cnt,
  // whereas the longer ones keep B^j mod b unshifted. All of them hold the inverse of the shifted
  // divisor in word 0 and the shift count in word 1.
  auto out = python(
      "B = 1 << 64\n"
      "for line in sys.stdin:\n"
      "    f = line.split(); words = int(f[0]); b, u, r = (int(x, 16) for x in f[1:4])\n"
      "    cps = [int(x, 16) for x in f[4:]]\n"
      "    cnt = 64 - b.bit_length(); bn = b << cnt\n"
      "    bad = []\n"
      "    if cps[0] != (B * B - 1) // bn - B: bad.append('bi')\n"
      "    if cps[1] != cnt: bad.append('cnt')\n"
      "    if words == 4:\n"
      "        if cnt == 0 and cps[2] != 0xc0ffee: bad.append('B1 written')\n"
      "        if cnt and not (0 < cps[2] <= b and cps[2] % b == B % b): bad.append('B1')\n"
      "        if cps[3] != (B * B << cnt) % bn: bad.append('B2')\n"
      "    else:\n"
      "        if not (0 < cps[2] <= b and cps[2] % b == B % b): bad.append('B1')\n"
      "        for j in range(2, words - 1):\n"
      "            if cps[j + 1] != pow(B, j, b): bad.append('B%d' % j)\n"
      "    if r != u % b: bad.append('remainder')\n"
      "    print(' '.join(bad) if bad else 'ok')\n",
      in);
  ASSERT_EQ(out.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i)
    ASSERT_EQ(out[i], "ok") << cases[i].impl->name << " b=" << hx(cases[i].b)
                            << " n=" << cases[i].u.size() << " u=" << hx(cases[i].u);
}

// The result need only be congruent to U modulo 2^48 - 1; it does not have to be fully reduced.
// Since B^3 = (2^48)^4 is 1 to that modulus, limbs three places apart have equal weight, and the
// lengths 1 to 40 cover every remainder of n by 3.
TEST(Div1Remainder, Mod34lsub1) {
  Rng rng(303);
  std::vector<Limbs> cases{{limb(1) << 48}, {kMax}, {kMax, kMax}, {0, limb(1) << 63}};
  for (size_t n = 1; n <= 40; ++n)
    for (Shape s : {Shape::Random, Shape::Ones, Shape::TopBit}) cases.push_back(random_limbs(rng, n, s));
  cases.push_back(Limbs(30000, kMax));  // every accumulator carries many times
  cases.push_back(random_limbs(rng, 30001, Shape::TopBit));
  for (auto& impl : mod34_impls()) {
    // 2^48 is congruent to 1, yet the one-limb result is expected to be 2^48 itself, so this pins
    // the exact value returned and not just its residue.
    EXPECT_EQ(impl.fn(cases[0].data(), 1), limb(1) << 48) << impl.name;
    std::string in;
    for (auto& u : cases) in += hx(u) + " " + hx(impl.fn(u.data(), nx_size_t(u.size()))) + "\n";
    auto out = python(
        "M = (1 << 48) - 1\n"
        "for line in sys.stdin:\n"
        "    u, r = (int(x, 16) for x in line.split())\n"
        "    print('ok' if (u - r) % M == 0 else 'bad')\n",
        in);
    ASSERT_EQ(out.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
      ASSERT_EQ(out[i], "ok") << impl.name << " n=" << cases[i].size();
  }
}

// ---------------------------------------------------------------------------
// 2-adic forms.

TEST(Div1Exact, Divexact1) {
  Rng rng(401);
  auto dlist = divisors(rng);
  // Odd values shifted left by up to 39 bits give divisors with a known run of trailing zeros.
  for (int k = 0; k < 8; ++k) dlist.push_back((rng.next() | 1) << rng.below(40));
  for (auto& impl : divexact_1_impls()) {
    // 36 / 12 = 3 is a small even divisor worked by hand, with a zero top limb that must give a
    // zero quotient limb.
    limb u[2] = {36, 0}, q[2];
    impl.fn(q, u, 2, 12);
    EXPECT_EQ(q[0], 3u) << impl.name;
    EXPECT_EQ(q[1], 0u) << impl.name;
    for (limb d : dlist)
      for (size_t n : {1, 2, 3, 7, 30}) {
        Limbs want = random_limbs(rng, n, shape_for(n));
        Limbs full = times_plus(want, d, 0);  // Q d, n + 1 limbs
        Limbs q2(full.size());
        impl.fn(q2.data(), full.data(), nx_size_t(full.size()), d);
        Limbs w2 = want;
        w2.push_back(0);
        ASSERT_EQ(q2, w2) << impl.name << " d=" << hx(d) << " n=" << n;
        impl.fn(full.data(), full.data(), nx_size_t(full.size()), d);  // in place
        ASSERT_EQ(full, w2) << impl.name << " in place";
      }
  }
}

TEST(Div1Exact, Modexact1cOdd) {
  Rng rng(402);
  std::vector<limb> odd;
  for (limb d : divisors(rng))
    if (d & 1) odd.push_back(d);
  struct C {
    Limbs u;
    limb d, c;
  };
  std::vector<C> cases;
  for (limb d : odd)
    for (size_t n : {1, 2, 3, 5, 9, 20}) {
      for (int rep = 0; rep < 3; ++rep) {
        Limbs u = random_limbs(rng, n, rep == 1 ? Shape::Sparse : shape_for(n + size_t(rep)));
        // The incoming carry must be below d. The first repetition uses 0, the other two a random
        // value in range.
        limb c = rep == 0 ? 0 : rng.next() % d;
        if (rep == 2) {  // make d divide U - c
          Limbs q = random_limbs(rng, n, Shape::Random);
          // With the top limb of q at zero, q d + c fits n limbs. The extra limb from times_plus
          // is then 0 and can be dropped without changing U. For n = 1 this leaves U = c.
          q.back() = 0;
          u = times_plus(q, d, c);
          u.pop_back();
          u.resize(n);
        }
        cases.push_back({u, d, c});
      }
    }
  for (auto& impl : modexact_impls()) {
    limb nine = 9, ten = 10;
    EXPECT_EQ(impl.fn(&nine, 1, 3, 0), 0u) << impl.name;
    // For U = 10 and d = 3 the result r satisfies r B = -10 modulo 3, so it is congruent to 2. It
    // is not the ordinary remainder 1, which is why just zero or nonzero is tested here.
    EXPECT_NE(impl.fn(&ten, 1, 3, 0), 0u) << impl.name;
    std::string in;
    for (auto& c : cases)
      in += hx(c.u) + " " + hx(c.u.size()) + " " + hx(c.d) + " " + hx(c.c) + " " +
            hx(impl.fn(c.u.data(), nx_size_t(c.u.size()), c.d, c.c)) + "\n";
    // r must satisfy r B^n = c - U modulo d and be 0 exactly when d divides U - c. A result of d
    // in place of 0 is inside the accepted range but fails the second condition. Every field is
    // read as hex, including the limb count.
    auto out = python(
        "for line in sys.stdin:\n"
        "    u, n, d, c, r = (int(x, 16) for x in line.split())\n"
        "    ok = 0 <= r <= d and (r * (1 << (64 * n)) - (c - u)) % d == 0\n"
        "    ok = ok and ((r == 0) == ((u - c) % d == 0))\n"
        "    print('ok' if ok else 'bad')\n",
        in);
    ASSERT_EQ(out.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
      ASSERT_EQ(out[i], "ok") << impl.name << " d=" << hx(cases[i].d) << " u=" << hx(cases[i].u)
                              << " c=" << hx(cases[i].c);
  }
}

// bdiv_dbm1c with bd = (B - 1)/k divides exactly by each k dividing B - 1.
TEST(Div1Exact, BdivDbm1cExactDivisors) {
  Rng rng(403);
  for (auto& impl : dbm1c_impls())
    for (limb k : {3ul, 5ul, 15ul, 17ul, 255ul, 257ul, 65535ul, 641ul, 6700417ul, kMax}) {
      for (size_t n : {1, 2, 5, 20}) {
        Limbs q = random_limbs(rng, n, shape_for(n));
        Limbs u = times_plus(q, k, 0);
        // Dropping the top limb leaves q k modulo B^n. Each k is odd and so has an inverse modulo
        // B^n, which means the n-limb quotient is still exactly q even when the dropped limb was
        // nonzero.
        u.pop_back();
        Limbs got(n);
        impl.fn(got.data(), u.data(), nx_size_t(n), kMax / k, 0);
        ASSERT_EQ(got, q) << impl.name << " k=" << k << " n=" << n;
      }
    }
}

TEST(Div1Exact, DivexactBy3c) {
  limb seven = 7, six = 6, q;
  // 7 is not a multiple of 3, so the quotient is the one modulo B: 3 q = 7 + 2 B, and the 2 is
  // returned as the carry. Multiplying 7 by the inverse of 3 modulo B gives the same q.
  EXPECT_EQ(nxn_divexact_by3(&q, &seven, 1), 2u);
  EXPECT_EQ(q, 7 * 0xAAAAAAAAAAAAAAABul);
  EXPECT_EQ(nxn_divexact_by3(&q, &six, 1), 0u);
  EXPECT_EQ(q, 2u);
  Rng rng(404);
  struct C {
    Limbs u, q;
    limb c, r;
  };
  std::vector<C> cases;
  for (int i = 0; i < 400; ++i) {
    size_t n = 1 + rng.below(12);
    Limbs u = random_limbs(rng, n, shape_for(size_t(i)));
    limb c = rng.below(3);
    Limbs q(n);
    // For a carry c from 0 to 2 the contract checked below is 3 q = U - c modulo B^n, with a
    // return value of (c - U) mod 3. The return value is 0 only if 3 divides U - c.
    limb r = nxn_divexact_by3c(q.data(), u.data(), nx_size_t(n), c);
    cases.push_back({u, q, c, r});
  }
  std::string in;
  for (auto& c : cases)
    in += hx(c.u) + " " + hx(c.q) + " " + hx(c.u.size()) + " " + hx(c.c) + " " + hx(c.r) + "\n";
  auto out = python(
      "for line in sys.stdin:\n"
      "    u, q, n, c, r = (int(x, 16) for x in line.split())\n"
      "    ok = (3 * q - (u - c)) % (1 << (64 * n)) == 0 and r == (c - u) % 3\n"
      "    print('ok' if ok else 'bad')\n",
      in);
  ASSERT_EQ(out.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) ASSERT_EQ(out[i], "ok") << "u=" << hx(cases[i].u);
}

// ---------------------------------------------------------------------------
// Two-limb divisors.

struct Qr2Case {
  Limbs n;
  limb d1, d0;
  nx_size_t qxn;
};

std::vector<Qr2Case> qr2_cases(uint64_t seed, bool normalised, bool with_qxn) {
  Rng rng(seed);
  std::vector<std::pair<limb, limb>> ds{{kHigh, 0}, {kMax, kMax}, {kHigh, kMax}, {kMax, 0}};
  if (!normalised) {
    ds = {{1, 0}, {1, kMax}, {kHigh - 1, kMax}, {3, 1}, {0xFFFFFFFF, 0}};
    // The shift is at least 1, so d1 always has its top bit clear, and | 1 keeps it from becoming
    // zero. These divisors are thus never normalised.
    for (int i = 0; i < 12; ++i) ds.push_back({(rng.next() >> (1 + rng.below(63))) | 1, rng.next()});
  } else {
    for (int i = 0; i < 12; ++i) ds.push_back({rng.next() | kHigh, rng.next()});
  }
  std::vector<Qr2Case> cases;
  size_t k = 0;
  for (auto [d1, d0] : ds)
    for (nx_size_t nn : {2, 3, 4, 7, 20})
      for (nx_size_t qxn : {0, 1, 3}) {
        if (!with_qxn && qxn) continue;
        Limbs n = random_limbs(rng, size_t(nn), shape_for(k++));
        // When k is a multiple of 3, the top two limbs equal D, which makes the leading quotient
        // limb 1. One case later only the top limb matches d1, so the next limb decides the
        // comparison with D.
        if (k % 3 == 0) {
          n[nn - 1] = d1;
          n[nn - 2] = d0;
        }
        if (k % 3 == 1) n[nn - 1] = d1;
        cases.push_back({n, d1, d0, qxn});
      }
  return cases;
}

std::vector<std::string> qr2_oracle(const std::vector<Qr2Case>& cases) {
  std::string in;
  // d1 and d0 travel as separate fields because hex text drops the leading zeros of d0, and
  // joining the two strings would put d1 in the wrong place.
  for (auto& c : cases)
    in += hx(c.n) + " " + hx(c.d1) + " " + hx(c.d0) + " " + std::to_string(c.qxn) + "\n";
  return python(
      "for line in sys.stdin:\n"
      "    n, d1, d0, qxn = line.split()\n"
      "    n = int(n, 16) << (64 * int(qxn)); d = (int(d1, 16) << 64) + int(d0, 16)\n"
      "    print('%x %x' % (n // d, n % d))\n",
      in);
}

// Puts the separately returned top limb above the stored quotient limbs and orders the remainder
// low limb first, so that the text matches a qr2_oracle line.
std::string qr2_result(const Limbs& q, limb top, limb r1, limb r0) {
  Limbs qq = q;
  qq.push_back(top);
  Limbs r{r0, r1};
  return hx(qq) + " " + hx(r);
}

TEST(Div1TwoLimb, Divrem2) {
  auto cases = qr2_cases(501, true, true);
  auto want = qr2_oracle(cases);
  ASSERT_EQ(want.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    // A copy, because nxn_divrem_2 works on the dividend in place and leaves the remainder in its
    // two low limbs, which are read below.
    auto c = cases[i];
    nx_size_t nn = nx_size_t(c.n.size());
    Limbs q(size_t(nn - 2 + c.qxn));
    limb dp[2] = {c.d0, c.d1};
    limb top = nxn_divrem_2(q.data(), c.qxn, c.n.data(), nn, dp);
    // A normalised D is at least B^2 / 2, so the top two limbs of N contain it at most once.
    ASSERT_LE(top, 1u);
    ASSERT_EQ(qr2_result(q, top, c.n[1], c.n[0]), want[i]) << "case " << i;
  }
}

TEST(Div1TwoLimb, DivQr2AndPi1Forms) {
  for (bool normalised : {true, false}) {
    auto cases = qr2_cases(normalised ? 502 : 503, normalised, false);
    auto want = qr2_oracle(cases);
    ASSERT_EQ(want.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
      auto& c = cases[i];
      nx_size_t nn = nx_size_t(c.n.size());
      // The quotient has nn - 2 stored limbs plus the returned top limb. The additional element is
      // a marker that must not be overwritten; for nn = 2 it is the only element.
      Limbs q(size_t(nn - 2) + 1, 0xDEADu);
      limb dp[2] = {c.d0, c.d1}, r[2];
      limb top = nxn_div_qr_2(q.data(), r, c.n.data(), nn, dp);
      ASSERT_EQ(q.back(), 0xDEADu);
      q.pop_back();
      ASSERT_EQ(qr2_result(q, top, r[1], r[0]), want[i]) << "div_qr_2 case " << i;
      int cnt = orvek::clz(c.d1);
      // The case cnt = 0 is kept apart because d0 >> 64 would be undefined for a 64-bit limb.
      limb d1 = cnt ? (c.d1 << cnt) | (c.d0 >> (64 - cnt)) : c.d1, d0 = c.d0 << cnt;
      limb inv = orvek::invert_pi1(d1, d0);
      Limbs q2(size_t(nn - 2));
      // The 2u form takes the shifted divisor with the shift count, the 2n form a divisor that was
      // normalised from the start. Both get the unshifted N and must return the unshifted
      // remainder. N is reused from the nxn_div_qr_2 call above, so this also relies on that call
      // leaving it unchanged.
      limb top2 = cnt ? nxn_div_qr_2u_pi1(q2.data(), r, c.n.data(), nn, d1, d0, cnt, inv)
                      : nxn_div_qr_2n_pi1(q2.data(), r, c.n.data(), nn, d1, d0, inv);
      ASSERT_EQ(qr2_result(q2, top2, r[1], r[0]), want[i]) << "pi1 case " << i;
    }
  }
}

}  // namespace
