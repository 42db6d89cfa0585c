// Integer division in its three roundings: differential tests against
// Python's int over every sign combination, zero, +-1, the machine-word
// boundaries and sizes on both sides of the limb division's schoolbook /
// divide-and-conquer / block boundaries; every way the outputs may alias
// the operands; the identity n = q d + r with each rounding's sign rule and
// the exact storage requests at large sizes; division by zero.
#include "frame/frame.hpp"
#include "integer_support.hpp"

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>

using namespace orvek::test;

namespace {

using QrOp = void (*)(nxz_ptr, nxz_ptr, nxz_srcptr, nxz_srcptr);
using WOp = void (*)(nxz_ptr, nxz_srcptr, nxz_srcptr);  // one output: quotient or remainder

// One floor division gives all three roundings: with a nonzero remainder
// the ceiling is one above the floor, and truncation is the ceiling when
// the quotient is negative; then n mod |d| from the floor remainder.
const char* const kRecordOracle =
    "def rounds(n, d):\n"
    "    fq, fr = n // d, n % d\n"
    "    cq = fq + (fr != 0)\n"
    "    tq = cq if (n < 0) != (d < 0) else fq\n"
    "    return [tq, n - tq * d, fq, fr, cq, n - cq * d, fr % abs(d)]\n"
    "for line in sys.stdin:\n"
    "    n, d = (int(t, 16) for t in line.split())\n"
    "    print(' '.join(hex(x) for x in rounds(n, d)))\n";

// Equal value and a well-formed record.
::testing::AssertionResult same(nxz_srcptr got, nxz_srcptr want) {
  auto wf = well_formed(got);
  if (!wf) return wf;
  if (nxz_cmp(got, want) != 0)
    return ::testing::AssertionFailure() << "got " << hex_of(got) << ", want " << hex_of(want);
  return ::testing::AssertionSuccess();
}

void expect_value(nxz_ptr z, const std::string& want, const std::string& what) {
  EXPECT_EQ(hex_of(z), want) << what;
  EXPECT_TRUE(well_formed(z)) << what;
}

// A fresh record holding v.
struct Copy : Z {
  explicit Copy(nxz_srcptr v) { nxz_set(z, v); }
};

// One dividend / divisor pair with the expected results of every rounding
// and a record of unrelated value that separate outputs start from.
struct Case {
  Z a, b, junk, e[7];  // tq tr fq fr cq cr mod
  std::string at(const char* name, const char* what) const {
    return std::string(name) + "(" + hex_of(a.z) + ", " + hex_of(b.z) + ") " + what;
  }
};

// A quotient-and-remainder form, expected (q, r), in every arrangement of
// outputs over inputs; then with the dividend and the divisor one record,
// where q = 1 and r = 0 for every rounding.
void check_qr(QrOp op, const char* name, const Case& c, nxz_srcptr q, nxz_srcptr r) {
  Z one("0x1"), zero;
  struct Arr {
    const char* what;
    int q, r;  // 0: a separate record, 1: the dividend, 2: the divisor
  } arrs[] = {{"separate", 0, 0}, {"q=n", 1, 0},     {"q=d", 2, 0},    {"r=n", 0, 1},
              {"r=d", 0, 2},      {"q=n r=d", 1, 2}, {"q=d r=n", 2, 1}};
  for (auto& ar : arrs) {
    Copy zq(c.junk.z), zr(c.junk.z), n(c.a.z), d(c.b.z);
    nxz_ptr pick[3][2] = {{zq, zr}, {n, n}, {d, d}};
    nxz_ptr oq = pick[ar.q][0], orr = pick[ar.r][1];
    op(oq, orr, n, d);
    EXPECT_TRUE(same(oq, q)) << c.at(name, ar.what) << " q";
    EXPECT_TRUE(same(orr, r)) << c.at(name, ar.what) << " r";
    if (ar.q != 1 && ar.r != 1) EXPECT_TRUE(same(n, c.a.z)) << c.at(name, ar.what);
    if (ar.q != 2 && ar.r != 2) EXPECT_TRUE(same(d, c.b.z)) << c.at(name, ar.what);
  }
  for (int k = 0; k < 3; ++k) {
    Copy zq(c.junk.z), zr(c.junk.z), n(c.b.z);
    nxz_ptr oq = k == 1 ? n.get() : zq.get(), orr = k == 2 ? n.get() : zr.get();
    op(oq, orr, n, n);
    EXPECT_TRUE(same(oq, one)) << c.at(name, "n=d") << " q, arrangement " << k;
    EXPECT_TRUE(same(orr, zero)) << c.at(name, "n=d") << " r, arrangement " << k;
  }
}

// A one-output form: separate, over the dividend, over the divisor, and
// with the dividend and the divisor one record (result `same_value`).
void check_w(WOp op, const char* name, const Case& c, nxz_srcptr want, const char* same_value) {
  {
    Copy w(c.junk.z), n(c.a.z), d(c.b.z);
    op(w, n, d);
    EXPECT_TRUE(same(w, want)) << c.at(name, "separate");
    EXPECT_TRUE(same(n, c.a.z)) << c.at(name, "separate");
    EXPECT_TRUE(same(d, c.b.z)) << c.at(name, "separate");
  }
  {
    Copy n(c.a.z), d(c.b.z);
    op(n, n, d);
    EXPECT_TRUE(same(n, want)) << c.at(name, "w=n");
    EXPECT_TRUE(same(d, c.b.z)) << c.at(name, "w=n");
  }
  {
    Copy n(c.a.z), d(c.b.z);
    op(d, n, d);
    EXPECT_TRUE(same(d, want)) << c.at(name, "w=d");
    EXPECT_TRUE(same(n, c.a.z)) << c.at(name, "w=d");
  }
  {
    Z s(same_value);
    Copy w(c.junk.z), n(c.b.z);
    op(w, n, n);
    EXPECT_TRUE(same(w, s)) << c.at(name, "n=d");
    op(n, n, n);
    EXPECT_TRUE(same(n, s)) << c.at(name, "w=n=d");
  }
}

void check_record_line(const std::string& line, const std::string& expected,
                       const std::string& junk) {
  Case c;
  std::istringstream in(line), exp(expected);
  std::string t;
  in >> t;
  c.a.set(t);
  in >> t;
  c.b.set(t);
  c.junk.set(junk);
  for (auto& x : c.e) {
    exp >> t;
    x.set(t);
  }
  check_qr(nxz_tdiv_qr, "tdiv_qr", c, c.e[0].z, c.e[1].z);
  check_qr(nxz_fdiv_qr, "fdiv_qr", c, c.e[2].z, c.e[3].z);
  check_qr(nxz_cdiv_qr, "cdiv_qr", c, c.e[4].z, c.e[5].z);
  check_w(nxz_tdiv_q, "tdiv_q", c, c.e[0].z, "0x1");
  check_w(nxz_tdiv_r, "tdiv_r", c, c.e[1].z, "0x0");
  check_w(nxz_fdiv_q, "fdiv_q", c, c.e[2].z, "0x1");
  check_w(nxz_fdiv_r, "fdiv_r", c, c.e[3].z, "0x0");
  check_w(nxz_cdiv_q, "cdiv_q", c, c.e[4].z, "0x1");
  check_w(nxz_cdiv_r, "cdiv_r", c, c.e[5].z, "0x0");
  check_w(nxz_mod, "mod", c, c.e[6].z, "0x0");
}

std::string random_signed(Rng& rng, size_t limbs) {
  return hex_of_limbs(random_normalized(rng, limbs, Shape::Mixed), rng.below(2));
}

std::string product_plus(const std::string& a, const std::string& b, long e) {
  Z p, u(a), v(b);
  nxz_mul(p, u, v);
  if (e > 0) nxz_add_ui(p, p, 1);
  if (e < 0) nxz_sub_ui(p, p, 1);
  return hex_of(p);
}

// Every pair of a pool of small operands (signs, zero dividends, +-1, the
// values around 2^63, 2^64, 2^128), and exact multiples d m + {-1, 0, 1}.
TEST(IntegerDiv, SmallOperandsAgainstPython) {
  MemoryCheck mem;
  Rng rng(0xD1F0001);
  auto pool = operand_pool(rng, 16, 6);
  std::vector<std::string> lines;
  for (auto& a : pool)
    for (auto& b : pool)
      if (b != "0x0") lines.push_back(a + " " + b);
  for (int i = 0; i < 150; ++i) {
    const std::string& d = pool[1 + rng.below(pool.size() - 1)];
    const std::string& m = pool[rng.below(pool.size())];
    if (d == "0x0") continue;
    lines.push_back(product_plus(d, m, long(i % 3) - 1) + " " + d);
  }
  auto out = python(kRecordOracle, join_lines(lines));
  ASSERT_EQ(out.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    check_record_line(lines[i], out[i], pool[i % pool.size()]);
    if (HasFailure()) return;
  }
}

// Size pairs around the limb division's algorithm boundaries: 2n by n at
// the schoolbook / divide-and-conquer switch (2 x the Toom-2 threshold),
// short quotients, quotients longer than the divisor, a dividend shorter
// than the divisor, and block division (large dividend and divisor).
TEST(IntegerDiv, LargeOperandsAgainstPython) {
  MemoryCheck mem;
  Rng rng(0xD1F0002);
  size_t dc = size_t(2 * orvek::toom22_mul_cutoff());
  std::vector<std::pair<size_t, size_t>> sizes = {
      {2 * dc - 2, dc - 1}, {2 * dc, dc},         {2 * dc + 2, dc + 1}, {2 * dc + 1, dc},
      {dc + 3, dc},         {3 * dc, dc},         {4 * dc + 1, 2 * dc}, {dc, dc},
      {dc - 1, dc + 1},     {300, 7},             {400, 3},             {1000, 999},
      {2100, 1000},         {5000, 1000},         {4500, 2200}};
  std::vector<std::string> lines;
  for (auto [nn, dn] : sizes) {
    for (int rep = 0; rep < 2; ++rep) {
      std::string n = random_signed(rng, nn), d = random_signed(rng, dn);
      lines.push_back(n + " " + d);
    }
    if (nn > dn) {  // an exact multiple and its neighbours
      std::string d = random_signed(rng, dn), m = random_signed(rng, nn - dn);
      for (long e : {-1L, 0L, 1L}) lines.push_back(product_plus(d, m, e) + " " + d);
    }
  }
  auto out = python(kRecordOracle, join_lines(lines));
  ASSERT_EQ(out.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    check_record_line(lines[i], out[i], i % 2 ? "0x0" : "-0x123456789abcdef0123");
    if (HasFailure()) return;
  }
}

int sgn(long s) { return (s > 0) - (s < 0); }

// The defining identity at random sizes up to a few thousand limbs, with
// the library's own product and sum: n = q d + r, |r| < |d|, r's sign by
// the rounding; the one-output forms agree with the two-output ones; and
// fresh records receive exactly the limbs the truncating forms ask for.
TEST(IntegerDiv, IdentityAndExactGrowth) {
  MemoryCheck mem;
  Rng rng(0xD1F0003);
  QrOp qr[3] = {nxz_tdiv_qr, nxz_fdiv_qr, nxz_cdiv_qr};
  WOp qs[3] = {nxz_tdiv_q, nxz_fdiv_q, nxz_cdiv_q};
  WOp rs[3] = {nxz_tdiv_r, nxz_fdiv_r, nxz_cdiv_r};
  for (int iter = 0; iter < 60; ++iter) {
    size_t nn = 1 + rng.below(iter < 40 ? 300 : 3000);
    size_t dn = 1 + rng.below(nn + 4);
    Z n(random_signed(rng, nn)), d(random_signed(rng, dn));
    int sn = sgn(n->_nx_size), sd = sgn(d->_nx_size);
    for (int k = 0; k < 3; ++k) {
      Z q, r, q1, r1, back;
      qr[k](q, r, n, d);
      if (k == 0) {  // exact growth from an empty record
        EXPECT_EQ(r->_nx_cap, long(dn));
        EXPECT_EQ(q->_nx_cap, nn >= dn ? long(nn - dn + 1) : 0L);
        Z q2;
        nxz_tdiv_q(q2, n, d);
        EXPECT_EQ(q2->_nx_cap, nn >= dn ? long(nn - dn + 1) : 0L);
      }
      nxz_mul(back, q, d);
      nxz_add(back, back, r);
      EXPECT_EQ(nxz_cmp(back, n), 0) << "rounding " << k << " sizes " << nn << "/" << dn;
      EXPECT_LT(nxz_cmpabs(r, d), 0);
      int want = k == 0 ? sn : k == 1 ? sd : -sd;
      int sr = sgn(r->_nx_size);
      EXPECT_TRUE(sr == 0 || sr == want) << "rounding " << k;
      qs[k](q1, n, d);
      rs[k](r1, n, d);
      EXPECT_EQ(nxz_cmp(q1, q), 0);
      EXPECT_EQ(nxz_cmp(r1, r), 0);
      if (k == 1 && sd > 0) {
        nxz_mod(r1, n, d);
        EXPECT_EQ(nxz_cmp(r1, r), 0);
      }
    }
    if (HasFailure()) return;
  }
}

// Single-limb divisors: all twelve forms, their returned |r|, the signs of
// the stored remainders, and the outputs over the dividend.
TEST(IntegerDiv, SingleLimbAgainstPython) {
  MemoryCheck mem;
  Rng rng(0xD1F0004);
  auto pool = operand_pool(rng, 16, 8);
  for (size_t n : {40, 200}) pool.push_back(random_signed(rng, n));
  std::vector<limb> divs = {1,           2,           3,           7,
                            10,          0xffffffff,  1ul << 32,   (1ul << 32) + 1,
                            (1ul << 63) - 1, 1ul << 63, (1ul << 63) + 1, ~0ul};
  for (int i = 0; i < 4; ++i) divs.push_back(rng.next() >> rng.below(64));
  std::vector<std::string> lines;
  for (auto& a : pool)
    for (limb v : divs)
      if (v != 0) lines.push_back(a + " " + std::to_string(v));
  auto out = python(
      "for line in sys.stdin:\n"
      "    t = line.split()\n"
      "    n, a = int(t[0], 16), int(t[1])\n"
      "    fq, fr = divmod(n, a)\n"
      "    tq = abs(n) // a * (1 if n >= 0 else -1)\n"
      "    cq = -((-n) // a)\n"
      "    print(' '.join(hex(x) for x in [tq, n - tq * a, fq, fr, cq, n - cq * a]))\n",
      join_lines(lines));
  ASSERT_EQ(out.size(), lines.size());
  using QrUi = unsigned long (*)(nxz_ptr, nxz_ptr, nxz_srcptr, unsigned long);
  using WUi = unsigned long (*)(nxz_ptr, nxz_srcptr, unsigned long);
  using NUi = unsigned long (*)(nxz_srcptr, unsigned long);
  struct Family {
    const char* name;
    QrUi qr;
    WUi q, r;
    NUi none;
  } fams[3] = {
      {"tdiv", nxz_tdiv_qr_ui, nxz_tdiv_q_ui, nxz_tdiv_r_ui, nxz_tdiv_ui},
      {"fdiv", nxz_fdiv_qr_ui, nxz_fdiv_q_ui, nxz_fdiv_r_ui, nxz_fdiv_ui},
      {"cdiv", nxz_cdiv_qr_ui, nxz_cdiv_q_ui, nxz_cdiv_r_ui, nxz_cdiv_ui},
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream in(lines[i]), exp(out[i]);
    std::string a, av, e[6];
    in >> a >> av;
    unsigned long v = std::stoul(av);
    for (auto& x : e) exp >> x;
    const std::string& junk = pool[i % pool.size()];
    for (int k = 0; k < 3; ++k) {
      const Family& f = fams[k];
      const std::string& q = e[2 * k];
      const std::string& r = e[2 * k + 1];
      Z want_r(r);
      unsigned long mag = want_r->_nx_size != 0 ? want_r->_nx_d[0] : 0;
      std::string at = std::string(f.name) + " " + a + " / " + av;
      {
        Z zq(junk), zr(junk), n(a);
        EXPECT_EQ(f.qr(zq, zr, n, v), mag) << at;
        expect_value(zq, q, at + " qr q");
        expect_value(zr, r, at + " qr r");
        EXPECT_EQ(hex_of(n), a);
      }
      {
        Z zr(junk), n(a);
        EXPECT_EQ(f.qr(n, zr, n, v), mag) << at;
        expect_value(n, q, at + " qr q=n");
        expect_value(zr, r, at + " qr q=n, r");
      }
      {
        Z zq(junk), n(a);
        EXPECT_EQ(f.qr(zq, n, n, v), mag) << at;
        expect_value(zq, q, at + " qr r=n, q");
        expect_value(n, r, at + " qr r=n");
      }
      {
        Z w(junk), n(a);
        EXPECT_EQ(f.q(w, n, v), mag) << at;
        expect_value(w, q, at + " q");
        EXPECT_EQ(f.q(n, n, v), mag) << at;
        expect_value(n, q, at + " q in place");
      }
      {
        Z w(junk), n(a);
        EXPECT_EQ(f.r(w, n, v), mag) << at;
        expect_value(w, r, at + " r");
        EXPECT_EQ(f.r(n, n, v), mag) << at;
        expect_value(n, r, at + " r in place");
      }
      {
        Z n(a);
        EXPECT_EQ(f.none(n, v), mag) << at;
      }
    }
    if (HasFailure()) return;
  }
  // Exact growth: a fresh quotient takes |n| limbs, a fresh remainder one.
  Z n("-0x123456789abcdef0123456789abcdef"), q, r;
  nxz_fdiv_qr_ui(q, r, n, 3);
  EXPECT_EQ(q->_nx_cap, 2);
  EXPECT_EQ(r->_nx_cap, 1);
}

// Powers of two: shifts by whole limbs and bits, k covering all of n or
// beyond, in place and not.
TEST(IntegerDiv, PowerOfTwoAgainstPython) {
  MemoryCheck mem;
  Rng rng(0xD1F0005);
  auto pool = operand_pool(rng, 14, 6);
  for (size_t n : {20, 70}) pool.push_back(random_signed(rng, n));
  std::vector<std::string> lines;
  for (auto& a : pool) {
    Z z(a);
    nx_bits_t bits = 64 * nx_bits_t(nxz_size(z));
    std::vector<nx_bits_t> ks = {0, 1, 2, 63, 64, 65, 100, 127, 128, 129, 192, 1000};
    for (nx_bits_t k : {bits - 65, bits - 64, bits - 63, bits - 1, bits, bits + 1, bits + 64})
      if (k < bits + 100) ks.push_back(k);  // skip wrapped values for small n
    ks.push_back(rng.below(bits + 130));
    for (nx_bits_t k : ks) lines.push_back(a + " " + std::to_string(k));
  }
  auto out = python(
      "for line in sys.stdin:\n"
      "    t = line.split()\n"
      "    n, k = int(t[0], 16), int(t[1])\n"
      "    s = -1 if n < 0 else 1\n"
      "    tq = s * (abs(n) >> k)\n"
      "    fq = n >> k\n"
      "    cq = -((-n) >> k)\n"
      "    print(' '.join(hex(x) for x in [tq, n - (tq << k), fq, n - (fq << k), cq, n - (cq << k)]))\n",
      join_lines(lines));
  ASSERT_EQ(out.size(), lines.size());
  using Op = void (*)(nxz_ptr, nxz_srcptr, nx_bits_t);
  struct Named {
    const char* name;
    Op op;
  } ops[6] = {{"tdiv_q_2exp", nxz_tdiv_q_2exp}, {"tdiv_r_2exp", nxz_tdiv_r_2exp},
              {"fdiv_q_2exp", nxz_fdiv_q_2exp}, {"fdiv_r_2exp", nxz_fdiv_r_2exp},
              {"cdiv_q_2exp", nxz_cdiv_q_2exp}, {"cdiv_r_2exp", nxz_cdiv_r_2exp}};
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream in(lines[i]), exp(out[i]);
    std::string a, ks;
    in >> a >> ks;
    nx_bits_t k = std::stoul(ks);
    for (int j = 0; j < 6; ++j) {
      std::string want;
      exp >> want;
      std::string at = std::string(ops[j].name) + "(" + a + ", " + ks + ")";
      Z w(pool[i % pool.size()]), n(a);
      ops[j].op(w, n, k);
      expect_value(w, want, at);
      EXPECT_EQ(hex_of(n), a) << at;
      ops[j].op(n, n, k);
      expect_value(n, want, at + " in place");
    }
    if (HasFailure()) return;
  }
  // Exact growth from empty records (|n| = 4 limbs, s = 1 and 3): |n| - s
  // quotient limbs for truncation, one more for the rounded forms; s + 1
  // for a remainder rounded away.
  Z n("-0x1000000000000000100000000000000000000000000000001"), q, qf, rc;
  nxz_tdiv_q_2exp(q, n, 65);
  nxz_fdiv_q_2exp(qf, n, 65);
  nxz_fdiv_r_2exp(rc, n, 200);
  EXPECT_EQ(q->_nx_cap, 3);
  EXPECT_EQ(qf->_nx_cap, 4);
  EXPECT_EQ(rc->_nx_cap, 4);
}

// Division by zero: the flag bit and SIGFPE before any output is written,
// also when the zero divisor is itself an output.
struct Snapshot {
  nxz_ptr z;
  int cap, size;
  limb* d;
  limb low;
};
Snapshot g_watch[3];
int g_watched = 0;

Snapshot snap(nxz_ptr z) { return {z, z->_nx_cap, z->_nx_size, z->_nx_d, z->_nx_d[0]}; }

void check_untouched(int) {
  bool same = true;
  for (int i = 0; i < g_watched; ++i) {
    const Snapshot& s = g_watch[i];
    same = same && s.z->_nx_cap == s.cap && s.z->_nx_size == s.size && s.z->_nx_d == s.d &&
           s.z->_nx_d[0] == s.low;
  }
  char msg[48];
  int len = std::snprintf(msg, sizeof msg, "%s errno=%d", same ? "untouched" : "touched", onx_errno);
  (void)!write(2, msg, size_t(len));
  _exit(0);
}

TEST(IntegerDiv, DivisionByZero) {
  using Call = std::function<void(nxz_ptr, nxz_ptr, nxz_ptr, nxz_ptr)>;  // q, r, n, zero
  struct Case {
    const char* what;
    Call f;
  } cases[] = {
      {"tdiv_qr", [](nxz_ptr q, nxz_ptr r, nxz_ptr n, nxz_ptr z) { nxz_tdiv_qr(q, r, n, z); }},
      {"fdiv_qr", [](nxz_ptr q, nxz_ptr r, nxz_ptr n, nxz_ptr z) { nxz_fdiv_qr(q, r, n, z); }},
      {"cdiv_qr r=d", [](nxz_ptr q, nxz_ptr, nxz_ptr n, nxz_ptr z) { nxz_cdiv_qr(q, z, n, z); }},
      {"tdiv_q", [](nxz_ptr q, nxz_ptr, nxz_ptr n, nxz_ptr z) { nxz_tdiv_q(q, n, z); }},
      {"fdiv_q q=d", [](nxz_ptr, nxz_ptr, nxz_ptr n, nxz_ptr z) { nxz_fdiv_q(z, n, z); }},
      {"cdiv_q", [](nxz_ptr q, nxz_ptr, nxz_ptr n, nxz_ptr z) { nxz_cdiv_q(q, n, z); }},
      {"tdiv_r", [](nxz_ptr, nxz_ptr r, nxz_ptr n, nxz_ptr z) { nxz_tdiv_r(r, n, z); }},
      {"fdiv_r", [](nxz_ptr, nxz_ptr r, nxz_ptr n, nxz_ptr z) { nxz_fdiv_r(r, n, z); }},
      {"cdiv_r r=n", [](nxz_ptr, nxz_ptr, nxz_ptr n, nxz_ptr z) { nxz_cdiv_r(n, n, z); }},
      {"mod", [](nxz_ptr, nxz_ptr r, nxz_ptr n, nxz_ptr z) { nxz_mod(r, n, z); }},
      {"mod of 0", [](nxz_ptr, nxz_ptr r, nxz_ptr, nxz_ptr z) { nxz_mod(r, z, z); }},
      {"tdiv_qr_ui", [](nxz_ptr q, nxz_ptr r, nxz_ptr n, nxz_ptr) { nxz_tdiv_qr_ui(q, r, n, 0); }},
      {"fdiv_qr_ui", [](nxz_ptr q, nxz_ptr r, nxz_ptr n, nxz_ptr) { nxz_fdiv_qr_ui(q, r, n, 0); }},
      {"cdiv_qr_ui", [](nxz_ptr q, nxz_ptr r, nxz_ptr n, nxz_ptr) { nxz_cdiv_qr_ui(q, r, n, 0); }},
      {"tdiv_q_ui", [](nxz_ptr q, nxz_ptr, nxz_ptr n, nxz_ptr) { nxz_tdiv_q_ui(q, n, 0); }},
      {"fdiv_q_ui", [](nxz_ptr q, nxz_ptr, nxz_ptr n, nxz_ptr) { nxz_fdiv_q_ui(q, n, 0); }},
      {"cdiv_q_ui n=0", [](nxz_ptr q, nxz_ptr, nxz_ptr, nxz_ptr z) { nxz_cdiv_q_ui(q, z, 0); }},
      {"tdiv_r_ui", [](nxz_ptr, nxz_ptr r, nxz_ptr n, nxz_ptr) { nxz_tdiv_r_ui(r, n, 0); }},
      {"fdiv_r_ui", [](nxz_ptr, nxz_ptr r, nxz_ptr n, nxz_ptr) { nxz_fdiv_r_ui(r, n, 0); }},
      {"cdiv_r_ui", [](nxz_ptr, nxz_ptr r, nxz_ptr n, nxz_ptr) { nxz_cdiv_r_ui(r, n, 0); }},
      {"tdiv_ui", [](nxz_ptr, nxz_ptr, nxz_ptr n, nxz_ptr) { nxz_tdiv_ui(n, 0); }},
      {"fdiv_ui", [](nxz_ptr, nxz_ptr, nxz_ptr n, nxz_ptr) { nxz_fdiv_ui(n, 0); }},
      {"cdiv_ui", [](nxz_ptr, nxz_ptr, nxz_ptr n, nxz_ptr) { nxz_cdiv_ui(n, 0); }},
  };
  for (auto& c : cases) {
    // With a handler: it sees the outputs (an empty record, a one-limb one,
    // the dividend and the zero divisor) exactly as they were.
    auto r = run_in_child([&] {
      Z q, r("0x5"), n("-0x1234567890abcdef1234567890abcdef"), zero;
      nxz_realloc(zero, 3);
      g_watch[0] = snap(q);
      g_watch[1] = snap(r);
      g_watch[2] = snap(n);
      g_watched = 3;
      std::signal(SIGFPE, check_untouched);
      c.f(q, r, n, zero);
      std::fprintf(stderr, "returned");
    });
    EXPECT_EQ(r.err, "untouched errno=2") << c.what;
    // Without one, the process dies by the signal.
    r = run_in_child([&] {
      std::signal(SIGFPE, SIG_DFL);
      Z q, rr, n("0x7"), zero;
      c.f(q, rr, n, zero);
    });
    EXPECT_EQ(r.signal, SIGFPE) << c.what;
  }
}

}  // namespace
