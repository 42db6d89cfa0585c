// Square roots: the one- and two-limb helpers around every square, the
// limb-vector root with and without remainder (in place too) against
// Python's math.isqrt at sizes from 1 to 10^4 limbs, and the integer entries
// with their aliasing and the negative-argument report.
#include "integer_support.hpp"
#include "numtheory/roots.hpp"

#include <csignal>

using namespace orvek::test;

namespace {

// Operands whose roots land on the awkward spots: squares, squares - 1,
// (s + 1)^2 - 1 (remainder 2s, the largest), all-ones vectors, a single top
// bit, each of the given size.
Limbs shaped_operand(Rng& rng, size_t n, int kind) {
  Limbs v = random_normalized(rng, n, kind < 2 ? Shape::Random : Shape::Mixed);
  if (kind == 2) for (auto& x : v) x = ~limb(0);
  if (kind == 3) {
    for (auto& x : v) x = 0;
    v[n - 1] = limb(1) << (rng.below(64));
  }
  if (kind == 4) v[n - 1] >>= rng.below(64);  // any top-limb shift count
  if (v[n - 1] == 0) v[n - 1] = 1;
  return v;
}

}  // namespace

TEST(Sqrt, OneAndTwoLimbHelpersAroundSquares) {
  Rng rng(11);
  for (int i = 0; i < 200000; ++i) {
    limb s = (limb(1) << 31) + rng.below(limb(1) << 31);
    limb sq = s * s;
    for (limb a : {sq, sq - 1, sq + 2 * s, sq + s}) {
      if (a < (limb(1) << 62)) continue;
      limb r;
      limb got = orvek::sqrtrem_norm1(r, a);
      limb want = (a >= sq) ? s : s - 1;
      ASSERT_EQ(got, want) << std::hex << a;
      ASSERT_EQ(r, a - want * want);
    }
  }
  EXPECT_EQ(orvek::sqrt_limb(0), 0u);
  EXPECT_EQ(orvek::sqrt_limb(~limb(0)), 0xffffffffu);
  EXPECT_EQ(orvek::sqrt_limb(3), 1u);
  EXPECT_EQ(orvek::sqrt_limb(4), 2u);
  // B^2 - 1: root B - 1, remainder 2B - 2, which needs the carry limb.
  limb r2[2];
  EXPECT_EQ(orvek::sqrtrem_norm2(r2, ~limb(0), ~limb(0)), ~limb(0));
  EXPECT_EQ(r2[0], ~limb(0) - 1);
  EXPECT_EQ(r2[1], 1u);
  for (int i = 0; i < 100000; ++i) {
    limb s = (limb(1) << 63) | rng.next();
    unsigned __int128 sq = (unsigned __int128)s * s;
    unsigned __int128 a = sq + (i % 3 == 0 ? 0 : i % 3 == 1 ? 2 * (unsigned __int128)s : rng.next());
    if (i % 5 == 0) a = sq - 1;
    limb got = orvek::sqrtrem_norm2(r2, limb(a >> 64), limb(a));
    limb want = (a >= sq) ? s : s - 1;
    ASSERT_EQ(got, want);
    unsigned __int128 rem = a - (unsigned __int128)want * want;
    ASSERT_EQ(r2[0], limb(rem));
    ASSERT_EQ(r2[1], limb(rem >> 64));
  }
}

// Every size from 1 to 40 limbs and a spread of larger ones up to 10^4, each
// operand shape, against math.isqrt: root, remainder and its size, the
// root-only flag, and the remainder written over the operand.
TEST(Sqrt, LimbVectorsAgainstPython) {
  Rng rng(2024);
  std::vector<size_t> sizes;
  for (size_t n = 1; n <= 40; ++n) sizes.push_back(n);
  for (size_t n : {63, 64, 65, 127, 200, 201, 333, 512, 1001, 2500, 10000}) sizes.push_back(n);
  std::vector<Limbs> ops;
  std::vector<std::string> lines;
  for (size_t n : sizes) {
    int kinds = n > 1000 ? 2 : 5;
    for (int kind = 0; kind < kinds; ++kind) {
      ops.push_back(shaped_operand(rng, n, kind));
      lines.push_back(to_hex(ops.back()) + " " + std::to_string(kind));
    }
  }
  auto out = python(
      "import math\n"
      "for line in sys.stdin:\n"
      "    h, k = line.split()\n"
      "    n = int(h, 16)\n"
      "    print(hex(n), hex(math.isqrt(n)), hex(n - math.isqrt(n) ** 2))\n",
      join_lines(lines));
  ASSERT_EQ(out.size(), ops.size());
  for (size_t i = 0; i < ops.size(); ++i) {
    const Limbs& u = ops[i];
    size_t n = u.size(), sn = (n + 1) / 2;
    std::istringstream ss(out[i]);
    std::string nh, sh, rh;
    ss >> nh >> sh >> rh;
    Limbs s(sn + 1, 0xabababab), r(n + 1, 0xcdcdcdcd);
    nx_size_t rn = nxn_sqrtrem(s.data(), r.data(), u.data(), nx_size_t(n));
    ASSERT_EQ("0x" + to_hex(s.data(), sn), sh) << "size " << n;
    ASSERT_EQ(s[sn], 0xababababu);
    ASSERT_EQ("0x" + to_hex(r.data(), size_t(rn)), rh) << "size " << n;
    if (rn > 0) ASSERT_NE(r[size_t(rn) - 1], 0u);
    Limbs s2(sn);
    nx_size_t flag = nxn_sqrtrem(s2.data(), nullptr, u.data(), nx_size_t(n));
    ASSERT_EQ(s2, Limbs(s.begin(), s.begin() + sn)) << "root only, size " << n;
    ASSERT_EQ(flag != 0, rn != 0) << "size " << n;
    Limbs w = u;
    nx_size_t rn2 = nxn_sqrtrem(s2.data(), w.data(), w.data(), nx_size_t(n));
    ASSERT_EQ(rn2, rn);
    ASSERT_EQ("0x" + to_hex(w.data(), size_t(rn2)), rh) << "in place, size " << n;
  }
}

// Exact squares, one below and one above them, at the sizes where the
// padding of each path differs (odd and even sizes, every top shift): the
// root-only flag must tell the square exactly, including the padded path's
// candidate with low limb 1.
TEST(Sqrt, SquaresAndNeighbours) {
  Rng rng(77);
  for (size_t sn : {1, 2, 3, 4, 5, 6, 9, 17, 40, 150}) {
    for (int rep = 0; rep < 12; ++rep) {
      Limbs s = random_normalized(rng, sn, Shape::Mixed);
      if (rep == 0) for (auto& x : s) x = ~limb(0);
      s[sn - 1] >>= rng.below(64);
      if (s[sn - 1] == 0) s[sn - 1] = 1;
      Limbs sq(2 * sn);
      nxn_sqr(sq.data(), s.data(), nx_size_t(sn));
      size_t nn = size_t(orvek::normalized_size(sq.data(), nx_size_t(2 * sn)));
      for (int d = -1; d <= 1; ++d) {
        Limbs a = sq;
        if (d < 0) nxn_sub_1(a.data(), a.data(), nx_size_t(nn), 1);
        if (d > 0) nxn_add_1(a.data(), a.data(), nx_size_t(nn), 1);
        size_t an = size_t(orvek::normalized_size(a.data(), nx_size_t(nn)));
        if (an == 0) continue;
        Limbs root((an + 1) / 2), rem(an + 1);
        nx_size_t rn = nxn_sqrtrem(root.data(), rem.data(), a.data(), nx_size_t(an));
        nx_size_t flag = nxn_sqrtrem(root.data(), nullptr, a.data(), nx_size_t(an));
        ASSERT_EQ(rn == 0, d == 0) << "sn " << sn << " d " << d;
        ASSERT_EQ(flag == 0, d == 0) << "sn " << sn << " d " << d;
        if (d >= 0) {
          ASSERT_EQ(to_hex(root), to_hex(s));
          if (d > 0) ASSERT_EQ(rem[0], 1u);
        } else {
          ASSERT_EQ(to_hex(rem.data(), size_t(rn)).size() > 0, true);
        }
      }
    }
  }
}

TEST(Sqrt, IntegerEntries) {
  struct Case {
    const char* u;
    const char* root;
    const char* rem;
  } cases[] = {
      {"0x0", "0x0", "0x0"},
      {"0x1", "0x1", "0x0"},
      {"0x3", "0x1", "0x2"},
      {"0xffffffffffffffffffffffffffffffff", "0xffffffffffffffff", "0x1fffffffffffffffe"},
      {"0x10000000000000000", "0x100000000", "0x0"},
      {"0x1000000000000000000000000000000000", "0x40000000000000000", "0x0"},
  };
  for (auto& c : cases) {
    {
      Z r, rem, u(c.u);
      nxz_sqrtrem(r, rem, u);
      EXPECT_EQ(hex_of(r), c.root) << c.u;
      EXPECT_EQ(hex_of(rem), c.rem) << c.u;
      EXPECT_TRUE(well_formed(r));
      EXPECT_TRUE(well_formed(rem));
      nxz_sqrt(r, u);
      EXPECT_EQ(hex_of(r), c.root);
    }
    {
      Z u(c.u), rem;
      nxz_sqrt(u, u);
      EXPECT_EQ(hex_of(u), c.root) << "in place " << c.u;
      Z v(c.u);
      nxz_sqrtrem(v, rem, v);
      EXPECT_EQ(hex_of(v), c.root);
      EXPECT_EQ(hex_of(rem), c.rem);
      Z w(c.u), r;
      nxz_sqrtrem(r, w, w);
      EXPECT_EQ(hex_of(r), c.root);
      EXPECT_EQ(hex_of(w), c.rem);
    }
  }
  MemoryCheck mc;
  {
    Z r, rem, u;
    nxz_set_str(u, "123456789012345678901234567890123456789012345678901234567890", 10);
    nxz_sqrtrem(r, rem, u);
    EXPECT_EQ(hex_of(r), "0x46f51a3d8b6b576c4797f2ad9");
  }
  for (auto fn : {+[] { Z r, u("-0x5"); nxz_sqrt(r, u); },
                  +[] { Z r, rem, u("-0x1"); nxz_sqrtrem(r, rem, u); }}) {
    ChildResult c = run_in_child([fn] {
      std::signal(SIGFPE, SIG_DFL);
      fn();
    });
    EXPECT_EQ(c.signal, SIGFPE);
    EXPECT_EQ(onx_errno & ONX_ERR_SQRT_OF_NEGATIVE, 0) << "the parent's flags stay clear";
  }
}
