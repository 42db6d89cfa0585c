// Integer sums, products, fused multiply-add and powers: differential tests
// against Python's int over every sign combination and every way the result
// may alias the operands, plus the exact storage requests.
#include "integer/integer.hpp"
#include "integer_support.hpp"

#include <climits>
#include <csignal>

using namespace orvek::test;

namespace {

using BinOp = void (*)(nxz_ptr, nxz_srcptr, nxz_srcptr);

// Runs op on (a, b) in the aliasing arrangements and checks each against
// the expected hex texts: `ab` for op(a, b), `aa` for op(a, a). `junk`
// prefills the separate result record.
void check_aliasing(BinOp op, const char* name, const std::string& a, const std::string& b,
                    const std::string& ab, const std::string& aa, const std::string& junk) {
  {
    Z w(junk), u(a), v(b);
    op(w, u, v);
    EXPECT_EQ(hex_of(w), ab) << name << "(" << a << ", " << b << ")";
    EXPECT_TRUE(well_formed(w));
    EXPECT_EQ(hex_of(u), a);
    EXPECT_EQ(hex_of(v), b);
  }
  {
    Z u(a), v(b);
    op(u, u, v);
    EXPECT_EQ(hex_of(u), ab) << name << "(w=u) " << a << ", " << b;
    EXPECT_TRUE(well_formed(u));
  }
  {
    Z u(a), v(b);
    op(v, u, v);
    EXPECT_EQ(hex_of(v), ab) << name << "(w=v) " << a << ", " << b;
    EXPECT_TRUE(well_formed(v));
  }
  {
    Z w(junk), u(a);
    op(w, u, u);
    EXPECT_EQ(hex_of(w), aa) << name << "(u=v) " << a;
  }
  {
    Z u(a);
    op(u, u, u);
    EXPECT_EQ(hex_of(u), aa) << name << "(w=u=v) " << a;
  }
  // The same in place with room to spare, so no fresh storage is taken.
  {
    Z u(a), v(b);
    nxz_realloc(u, 2 * nx_size_t(nxz_size(u) + nxz_size(v)) + 2);
    op(u, u, v);
    EXPECT_EQ(hex_of(u), ab) << name << "(w=u, roomy) " << a << ", " << b;
  }
  {
    Z u(a), v(b);
    nxz_realloc(v, 2 * nx_size_t(nxz_size(u) + nxz_size(v)) + 2);
    op(v, u, v);
    EXPECT_EQ(hex_of(v), ab) << name << "(w=v, roomy) " << a << ", " << b;
  }
  {
    Z u(a);
    nxz_realloc(u, 4 * nx_size_t(nxz_size(u)) + 2);
    op(u, u, u);
    EXPECT_EQ(hex_of(u), aa) << name << "(w=u=v, roomy) " << a;
  }
}

TEST(IntegerArith, AddSubMulAgainstPython) {
  Rng rng(0xA11CE001);
  auto pool = operand_pool(rng, 14, 10);
  // Large operands take the multiplication entry points past the schoolbook
  // range and force heap scratch for the aliased copies.
  for (size_t n : {40, 90, 300})
    pool.push_back(hex_of_limbs(random_normalized(rng, n, Shape::Mixed), rng.below(2)));
  std::vector<std::string> lines;
  for (auto& a : pool)
    for (auto& b : pool) lines.push_back(a + " " + b);
  auto out = python(
      "for line in sys.stdin:\n"
      "    a, b = (int(t, 16) for t in line.split())\n"
      "    print(hex(a + b), hex(a - b), hex(a * b), hex(a + a), hex(a * a))\n",
      join_lines(lines));
  ASSERT_EQ(out.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream in(lines[i]), exp(out[i]);
    std::string a, b, sum, diff, prod, twice, square;
    in >> a >> b;
    exp >> sum >> diff >> prod >> twice >> square;
    const std::string& junk = pool[i % pool.size()];
    check_aliasing(nxz_add, "add", a, b, sum, twice, junk);
    check_aliasing(nxz_sub, "sub", a, b, diff, "0x0", junk);
    check_aliasing(nxz_mul, "mul", a, b, prod, square, junk);
    if (HasFailure()) return;
  }
}

// addmul / submul in the arrangements the records allow: separate, w = u,
// w = v, u = v and all three one record; with w = u v + {0, 1, -1} among
// the cases so that cancellation and sign flips occur.
TEST(IntegerArith, FusedMultiplyAddAgainstPython) {
  Rng rng(0xA11CE002);
  auto pool = operand_pool(rng, 10, 8);
  std::vector<std::string> lines;
  for (size_t i = 0; i < 900; ++i) {
    const std::string& u = pool[rng.below(pool.size())];
    const std::string& v = pool[rng.below(pool.size())];
    std::string c = pool[rng.below(pool.size())];
    if (i % 4 == 0) {  // c = u v + d, d in {-1, 0, 1}
      Z p, zu(u), zv(v);
      nxz_mul(p, zu, zv);
      if (i % 3 == 1) nxz_add_ui(p, p, 1);
      if (i % 3 == 2) nxz_sub_ui(p, p, 1);
      c = hex_of(p);
    }
    lines.push_back(c + " " + u + " " + v);
  }
  auto out = python(
      "for line in sys.stdin:\n"
      "    c, u, v = (int(t, 16) for t in line.split())\n"
      "    r = []\n"
      "    for s in (1, -1):\n"
      "        r += [c + s*u*v, u + s*u*v, v + s*u*v, c + s*u*u, u + s*u*u]\n"
      "    print(' '.join(hex(x) for x in r))\n",
      join_lines(lines));
  ASSERT_EQ(out.size(), lines.size());
  BinOp ops[2] = {nxz_addmul, nxz_submul};
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream in(lines[i]), exp(out[i]);
    std::string c, u, v, e[10];
    in >> c >> u >> v;
    for (auto& x : e) exp >> x;
    for (int s = 0; s < 2; ++s) {
      const std::string* want = e + 5 * s;
      const char* name = s ? "submul" : "addmul";
      {
        Z w(c), zu(u), zv(v);
        ops[s](w, zu, zv);
        EXPECT_EQ(hex_of(w), want[0]) << name << " " << lines[i];
        EXPECT_TRUE(well_formed(w));
        EXPECT_EQ(hex_of(zu), u);
      }
      {
        Z zu(u), zv(v);
        ops[s](zu, zu, zv);
        EXPECT_EQ(hex_of(zu), want[1]) << name << "(w=u) " << lines[i];
      }
      {
        Z zu(u), zv(v);
        ops[s](zv, zu, zv);
        EXPECT_EQ(hex_of(zv), want[2]) << name << "(w=v) " << lines[i];
      }
      {
        Z w(c), zu(u);
        ops[s](w, zu, zu);
        EXPECT_EQ(hex_of(w), want[3]) << name << "(u=v) " << lines[i];
      }
      {
        Z zu(u);
        ops[s](zu, zu, zu);
        EXPECT_EQ(hex_of(zu), want[4]) << name << "(w=u=v) " << lines[i];
        EXPECT_TRUE(well_formed(zu));
      }
    }
    if (HasFailure()) return;
  }
}

// The machine-word families, separate and in place.
TEST(IntegerArith, WordOperandsAgainstPython) {
  Rng rng(0xA11CE003);
  auto pool = operand_pool(rng, 12, 6);
  std::vector<unsigned long> words = {0, 1, 2, 3, 1ul << 32, 1ul << 63, ~0ul, ~0ul - 1};
  std::vector<long> swords = {0, 1, -1, LONG_MIN, LONG_MAX, -7, LONG_MIN + 1};
  for (int i = 0; i < 3; ++i) {
    words.push_back(rng.next());
    swords.push_back(long(rng.next()));
  }
  std::vector<std::string> lines;
  for (size_t i = 0; i < pool.size(); ++i)
    for (size_t j = 0; j < words.size(); ++j)
      lines.push_back(pool[i] + " " + std::to_string(words[j]) + " " +
                      std::to_string(swords[j % swords.size()]) + " " +
                      pool[(i * 7 + j) % pool.size()]);
  auto out = python(
      "for line in sys.stdin:\n"
      "    t = line.split()\n"
      "    u, a, s, c = int(t[0], 16), int(t[1]), int(t[2]), int(t[3], 16)\n"
      "    r = [u + a, u - a, a - u, u * a, u * s, c + u * a, c - u * a, u + u * a, u - u * a]\n"
      "    print(' '.join(hex(x) for x in r))\n",
      join_lines(lines));
  ASSERT_EQ(out.size(), lines.size());
  using WordOp = void (*)(nxz_ptr, nxz_srcptr, unsigned long);
  const std::pair<const char*, WordOp> unary[] = {
      {"add_ui", nxz_add_ui}, {"sub_ui", nxz_sub_ui}, {"ui_sub", nullptr}, {"mul_ui", nxz_mul_ui}};
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream in(lines[i]), exp(out[i]);
    std::string u, c, e[9];
    unsigned long a;
    long s;
    in >> u >> a >> s >> c;
    for (auto& x : e) exp >> x;
    for (int k = 0; k < 4; ++k) {
      Z w(c), zu(u), inplace(u);
      if (unary[k].second) {
        unary[k].second(w, zu, a);
        unary[k].second(inplace, inplace, a);
      } else {
        nxz_ui_sub(w, a, zu);
        nxz_ui_sub(inplace, a, inplace);
      }
      EXPECT_EQ(hex_of(w), e[k]) << unary[k].first << " " << lines[i];
      EXPECT_EQ(hex_of(inplace), e[k]) << unary[k].first << " in place " << lines[i];
      EXPECT_TRUE(well_formed(w));
    }
    {
      Z w(c), zu(u), inplace(u);
      nxz_mul_si(w, zu, s);
      nxz_mul_si(inplace, inplace, s);
      EXPECT_EQ(hex_of(w), e[4]) << "mul_si " << lines[i];
      EXPECT_EQ(hex_of(inplace), e[4]) << "mul_si in place " << lines[i];
    }
    WordOp fused[2] = {nxz_addmul_ui, nxz_submul_ui};
    for (int k = 0; k < 2; ++k) {
      Z w(c), zu(u), inplace(u);
      fused[k](w, zu, a);
      fused[k](inplace, inplace, a);
      EXPECT_EQ(hex_of(w), e[5 + k]) << (k ? "submul_ui " : "addmul_ui ") << lines[i];
      EXPECT_EQ(hex_of(inplace), e[7 + k]) << (k ? "submul_ui" : "addmul_ui") << " w=u " << lines[i];
      EXPECT_TRUE(well_formed(w));
      EXPECT_TRUE(well_formed(inplace));
    }
    if (HasFailure()) return;
  }
}

TEST(IntegerArith, MulTwoExpAgainstPython) {
  Rng rng(0xA11CE004);
  auto pool = operand_pool(rng, 8, 5);
  const nx_bits_t shifts[] = {0, 1, 63, 64, 65, 127, 128, 129, 1000};
  std::vector<std::string> lines;
  for (auto& u : pool)
    for (nx_bits_t k : shifts) lines.push_back(u + " " + std::to_string(k));
  auto out = python(
      "for line in sys.stdin:\n"
      "    u, k = line.split()\n"
      "    print(hex(int(u, 16) << int(k)))\n",
      join_lines(lines));
  ASSERT_EQ(out.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream in(lines[i]);
    std::string u;
    nx_bits_t k;
    in >> u >> k;
    Z w, zu(u), inplace(u);
    nxz_mul_2exp(w, zu, k);
    nxz_mul_2exp(inplace, inplace, k);
    EXPECT_EQ(hex_of(w), out[i]) << lines[i];
    EXPECT_EQ(hex_of(inplace), out[i]) << "in place " << lines[i];
    EXPECT_TRUE(well_formed(w));
  }
}

// Powers: integer bases of every shape (with zero low limbs and factors of
// two, one, two and many limbs), word bases around 2^32 where the
// machine-word stage hands over, and the base given as the result's own
// limbs.
TEST(IntegerArith, PowersAgainstPython) {
  Rng rng(0xA11CE005);
  auto pool = operand_pool(rng, 6, 4);
  // Factors of two in whole limbs and in bits; two-limb bases that stay two
  // limbs or drop to one once the bits are shifted out.
  for (const char* s : {"0xc0000000000000000000", "-0x40000000000000000", "0x600000000",
                        "0x1000000000000000000000000000000000000000000000000",
                        "0x300000000000000000000000000000000000000000000000000000000000000000",
                        "0x18000000000000000", "-0x3000000000000000000000000000000a",
                        "0x50000000000000000000000000000000000000000000000c"})
    pool.push_back(s);
  const unsigned long exps[] = {0, 1, 2, 3, 4, 5, 7, 8, 13, 31, 32, 33, 64, 65};
  const unsigned long words[] = {0, 1, 2, 3, 6, 10, 255, 65535, 65536, 0xffffffff, 0x100000000,
                                 0x100000001, 3ul << 40, 1ul << 63, ~0ul, 0x123456789abcdefu};
  std::vector<std::string> lines;
  for (auto& b : pool)
    for (unsigned long e : exps) lines.push_back("z " + b + " " + std::to_string(e));
  for (unsigned long a : words)
    for (unsigned long e : {0ul, 1ul, 2ul, 3ul, 5ul, 9ul, 17ul, 31ul, 40ul, 63ul, 64ul, 100ul, 257ul})
      lines.push_back("u " + std::to_string(a) + " " + std::to_string(e));
  auto out = python(
      "for line in sys.stdin:\n"
      "    k, b, e = line.split()\n"
      "    b = int(b, 16) if k == 'z' else int(b)\n"
      "    print(hex(b ** int(e)))\n",
      join_lines(lines));
  ASSERT_EQ(out.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream in(lines[i]);
    std::string kind, b;
    unsigned long e;
    in >> kind >> b >> e;
    if (kind == "u") {
      Z w;
      nxz_ui_pow_ui(w, std::stoul(b), e);
      EXPECT_EQ(hex_of(w), out[i]) << "ui_pow_ui " << lines[i];
      EXPECT_TRUE(well_formed(w));
      continue;
    }
    Z w, zb(b), self(b), raw;
    nxz_pow_ui(w, zb, e);
    EXPECT_EQ(hex_of(w), out[i]) << "pow_ui " << lines[i];
    EXPECT_TRUE(well_formed(w));
    nxz_pow_ui(self, self, e);
    EXPECT_EQ(hex_of(self), out[i]) << "pow_ui in place " << lines[i];
    nxz_n_pow_ui(raw, zb->_nx_d, zb->_nx_size, e);
    EXPECT_EQ(hex_of(raw), out[i]) << "n_pow_ui " << lines[i];
    Z own(b);
    nxz_n_pow_ui(own, own->_nx_d, own->_nx_size, e);
    EXPECT_EQ(hex_of(own), out[i]) << "n_pow_ui of its own limbs " << lines[i];
    if (HasFailure()) return;
  }
}

TEST(IntegerArith, EdgeCases) {
  struct Case {
    const char* what;
    std::string got, want;
  };
  std::vector<Case> cases;
  auto run = [](auto f) {
    Z w;
    f(w.get());
    EXPECT_TRUE(well_formed(w));
    return hex_of(w);
  };
  Z max1("0xffffffffffffffff"), mb("-0x10000000000000000");
  cases.push_back({"(2^64-1) + 1", run([&](nxz_ptr w) { nxz_add_ui(w, max1, 1); }), "0x10000000000000000"});
  cases.push_back({"-(2^64) + (2^64-1)", run([&](nxz_ptr w) { nxz_add(w, mb, max1); }), "-0x1"});
  Z seven("0x7"), mseven("-0x7"), zero;
  cases.push_back({"5 - 7", run([&](nxz_ptr w) { nxz_ui_sub(w, 5, seven); }), "-0x2"});
  cases.push_back({"5 - (-7)", run([&](nxz_ptr w) { nxz_ui_sub(w, 5, mseven); }), "0xc"});
  cases.push_back({"0^0", run([&](nxz_ptr w) { nxz_pow_ui(w, zero, 0); }), "0x1"});
  const limb m2 = 2, b64[2] = {0, 1};
  cases.push_back({"(-2)^3", run([&](nxz_ptr w) { nxz_n_pow_ui(w, &m2, -1, 3); }), "-0x8"});
  cases.push_back({"(2^64)^2", run([&](nxz_ptr w) { nxz_n_pow_ui(w, b64, 2, 2); }),
                   "0x100000000000000000000000000000000"});
  cases.push_back({"0^5", run([&](nxz_ptr w) { nxz_ui_pow_ui(w, 0, 5); }), "0x0"});
  cases.push_back({"3^40", run([&](nxz_ptr w) { nxz_ui_pow_ui(w, 3, 40); }), "0xa8b8b452291fe821"});
  cases.push_back({"10^20", run([&](nxz_ptr w) { nxz_ui_pow_ui(w, 10, 20); }), "0x56bc75e2d63100000"});
  for (auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

  Z w("0x5");
  nxz_sub(w, w, w);
  EXPECT_EQ(w->_nx_size, 0);
}

// ---------------------------------------------------------------------------
// Storage: the exact requests, and the fresh block of a product.

// A record of n limbs, all ones, with the given sign.
void ones(nxz_ptr z, nx_size_t n, bool neg = false) {
  nx_ptr p = nxz_limbs_write(z, n);
  for (nx_size_t i = 0; i < n; ++i) p[i] = ~limb(0);
  nxz_limbs_finish(z, neg ? -n : n);
}

TEST(IntegerArithStorage, ExactGrowthRequests) {
  HookLog log;
  Z u3, u5, u2, u1, w;
  ones(u3, 3);
  ones(u5, 5);
  ones(u2, 2);
  ones(u1, 1);
  log.take();
  auto fresh = [&](auto f) {
    {
      Z r;
      f(r.get());
    }
    return log.take();
  };
  EXPECT_EQ(fresh([&](nxz_ptr r) { nxz_add(r, u3, u5); }), (Log{"a48", "f48"}));
  EXPECT_EQ(fresh([&](nxz_ptr r) { nxz_sub(r, u5, u5); }), (Log{"a48", "f48"}));
  EXPECT_EQ(fresh([&](nxz_ptr r) { nxz_add_ui(r, r, 0); }), (Log{"a8", "f8"}));
  EXPECT_EQ(fresh([&](nxz_ptr r) { nxz_sub_ui(r, u2, 1); }), (Log{"a24", "f24"}));
  EXPECT_EQ(fresh([&](nxz_ptr r) { nxz_ui_sub(r, 1, u1); }), (Log{"a8", "f8"}));
  Z neg2;
  ones(neg2, 2, true);
  log.take();
  EXPECT_EQ(fresh([&](nxz_ptr r) { nxz_ui_sub(r, 1, neg2); }), (Log{"a24", "f24"}));
  EXPECT_EQ(fresh([&](nxz_ptr r) { nxz_ui_sub(r, 1, u3); }), (Log{"a24", "f24"}));
  EXPECT_EQ(fresh([&](nxz_ptr r) { nxz_mul(r, u5, u2); }), (Log{"a56", "f56"}));
  EXPECT_EQ(fresh([&](nxz_ptr r) { nxz_mul_ui(r, u3, 3); }), (Log{"a32", "f32"}));
  EXPECT_EQ(fresh([&](nxz_ptr r) { nxz_mul_si(r, u3, 0); }), Log{});
  EXPECT_EQ(fresh([&](nxz_ptr r) { nxz_mul_2exp(r, u2, 130); }), (Log{"a40", "f40"}));
  EXPECT_EQ(fresh([&](nxz_ptr r) { nxz_addmul_ui(r, u3, 7); }), (Log{"a32", "f32"}));
  EXPECT_EQ(fresh([&](nxz_ptr r) { nxz_addmul(r, u3, u2); }), (Log{"a48", "f48"}));
  // An existing one-limb w: addmul grows to max(1, 3 + 2) + 1 limbs,
  // addmul_ui to max(5, 2) + 1.
  nxz_set_ui(w, 1);
  nxz_addmul(w, u3, u2);
  EXPECT_EQ(log.take(), (Log{"a8", "r8>48"}));
  Z w5;
  ones(w5, 5);
  nxz_submul_ui(w5, u2, 3);
  EXPECT_EQ(log.take(), (Log{"a40", "r40>48"}));
  // Powers size the result once: 3^1000 ends with the two-limb base 3^64
  // (102 bits) and 15 exponent bits left, so floor(15 * 102 / 64) + 5 limbs.
  EXPECT_EQ(fresh([&](nxz_ptr r) { nxz_ui_pow_ui(r, 3, 1000); }), (Log{"a224", "f224"}));
  // {0, 0, 5}^3: six zero limbs plus 0 + 5.
  const limb base[3] = {0, 0, 5};
  EXPECT_EQ(fresh([&](nxz_ptr r) {
              nxz_n_pow_ui(r, base, 3, 3);
              EXPECT_EQ(r->_nx_size, 7);
              EXPECT_EQ(r->_nx_d[6], 125u);
            }),
            (Log{"a88", "f88"}));
}

// nxz_mul of at least 3 x 3 limbs into a too small record takes a fresh
// block (no reallocation): an old block that is a factor's goes after the
// product, any other before. With room to spare nothing is allocated.
TEST(IntegerArithStorage, ProductTakesFreshBlock) {
  HookLog log;
  Z u, v;
  ones(u, 4);
  ones(v, 3);
  Z expect;
  nxz_mul(expect, u, v);
  std::string want = hex_of(expect);
  log.take();

  {
    Z w;
    nxz_set_ui(w, 9);
    log.take();
    nxz_mul(w, u, v);
    EXPECT_EQ(log.take(), (Log{"f8", "a56"}));
    EXPECT_EQ(hex_of(w), want);
  }
  log.take();
  {
    Z a, b;
    ones(a, 4);
    ones(b, 3);
    log.take();
    nxz_mul(a, a, b);  // a's own 4-limb block holds the factor
    EXPECT_EQ(log.take(), (Log{"a56", "f32"}));
    EXPECT_EQ(hex_of(a), want);
  }
  log.take();
  {
    Z a, b;
    nxz_init2(a, 64 * 7);
    nxz_init2(b, 64 * 7);
    ones(a, 4);
    ones(b, 3);
    log.take();
    nxz_mul(a, a, b);  // room for 7 limbs: the factor is copied to scratch
    EXPECT_EQ(hex_of(a), want);
    ones(a, 4);
    nxz_mul(b, a, b);
    EXPECT_EQ(hex_of(b), want);
    EXPECT_EQ(log.take(), Log{});
  }
  {
    // Squares by identity of the limb array, in place with room to spare.
    Z a, sq;
    nxz_init2(a, 64 * 8);
    ones(a, 4);
    nxz_mul(sq, a, a);
    log.take();
    nxz_mul(a, a, a);
    EXPECT_EQ(log.take(), Log{});
    EXPECT_EQ(hex_of(a), hex_of(sq));
  }
}

TEST(IntegerArithStorage, NoLeaksOrSizeMismatches) {
  MemoryCheck mem;
  Rng rng(0xA11CE006);
  auto pool = operand_pool(rng, 6, 600);  // large enough for heap scratch
  for (size_t i = 0; i < pool.size(); ++i) {
    Z a(pool[i]), b(pool[(i * 5 + 1) % pool.size()]), w;
    nxz_mul(w, a, b);
    nxz_mul(a, a, a);
    nxz_addmul(w, a, b);
    nxz_submul(b, b, a);
    nxz_pow_ui(w, b, 3);
  }
}

// The size limit of powers.
TEST(IntegerArithStorage, PowerOverflowIsFatal) {
  const limb four = 4;
  struct Case {
    const char* what;
    std::function<void()> f;
  } cases[] = {
      {"e * z overflows", [&] { Z w; nxz_n_pow_ui(w, &four, 1, 1ul << 63); }},
      {"v * D overflows", [] { const limb b[3] = {1, 1, 1}; Z w; nxz_n_pow_ui(w, b, 3, 1ul << 60); }},
      {"result above 2^31 - 1 limbs", [] { Z w; nxz_ui_pow_ui(w, 3, 1ul << 40); }},
      {"zero limbs above the limit", [] { const limb b[2] = {0, 1}; Z w; nxz_n_pow_ui(w, b, 2, 1ul << 31); }},
  };
  for (auto& c : cases) {
    auto r = run_in_child(c.f);
    EXPECT_EQ(r.signal, SIGABRT) << c.what;
    EXPECT_EQ(r.err, "onx: overflow in nxz type\n") << c.what;
  }
}

}  // namespace
