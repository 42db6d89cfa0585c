// The shared Toom-Cook machinery on its own: the evaluation routines against
// Python integers, and each interpolation routine driven as the unbalanced
// products use it (values formed with the evaluation routines, products by
// the schoolbook reference), against the reference product.
#include "toom_support.hpp"

#include <sstream>

namespace orvek::test {
namespace {

// ---------------------------------------------------------------------------
// Evaluation

enum class Ev { Pm1, Dgr3Pm1, Pm2, Dgr3Pm2, Pm2exp, Pm2rexp };

struct EvalCase {
  Ev kind;
  unsigned k;        // degree
  nx_size_t n, hn;   // piece size, top piece size
  unsigned param;    // shift of pm2exp, s of pm2rexp
};

int run_eval(const EvalCase& c, const limb* x, limb* xp, limb* xm, limb* tp) {
  switch (c.kind) {
    case Ev::Pm1: return nxn_toom_eval_pm1(xp, xm, c.k, x, c.n, c.hn, tp);
    case Ev::Dgr3Pm1: return nxn_toom_eval_dgr3_pm1(xp, xm, x, c.n, c.hn, tp);
    case Ev::Pm2: return nxn_toom_eval_pm2(xp, xm, c.k, x, c.n, c.hn, tp);
    case Ev::Dgr3Pm2: return nxn_toom_eval_dgr3_pm2(xp, xm, x, c.n, c.hn, tp);
    case Ev::Pm2exp: return nxn_toom_eval_pm2exp(xp, xm, c.k, x, c.n, c.hn, c.param, tp);
    case Ev::Pm2rexp: return nxn_toom_eval_pm2rexp(xp, xm, c.k, x, c.n, c.hn, c.param, tp);
  }
  return 0;
}

TEST(ToomEval, MatchesPython) {
  std::vector<EvalCase> cases;
  for (nx_size_t n : {1, 3, 8})
    for (nx_size_t hn : {nx_size_t(1), (n + 1) / 2, n}) {
      for (unsigned k = 1; k <= 6; ++k) {
        cases.push_back({Ev::Pm1, k, n, hn, 0});
        cases.push_back({Ev::Pm2, k, n, hn, 0});
        cases.push_back({Ev::Pm2exp, k, n, hn, 2});
      }
      for (unsigned k : {7u, 12u}) cases.push_back({Ev::Pm2exp, k, n, hn, 3});
      cases.push_back({Ev::Dgr3Pm1, 3, n, hn, 0});
      cases.push_back({Ev::Dgr3Pm2, 3, n, hn, 0});
      for (unsigned q : {1u, 2u, 3u, 5u, 8u, 12u})
        for (unsigned s : {1u, 2u, 3u}) cases.push_back({Ev::Pm2rexp, q, n, hn, s});
    }
  const char* names[] = {"pm1", "pm1", "pm2", "pm2", "pm2exp", "pm2rexp"};
  Rng rng(31);
  std::string input;
  std::vector<std::string> got;
  size_t idx = 0;
  for (const EvalCase& c : cases) {
    Shape sh = (idx++ % 3 == 0) ? Shape::Ones : Shape::Random;
    Limbs x = random_limbs(rng, c.k * c.n + c.hn, sh);
    Guarded xp(c.n + 1), xm(c.n + 1), tp(c.n + 1);
    int sign = run_eval(c, x.data(), xp.data(), xm.data(), tp.data());
    EXPECT_TRUE(sign == 0 || sign == ~0);
    EXPECT_TRUE(xp.guards_intact() && xm.guards_intact() && tp.guards_intact()) << names[int(c.kind)];
    std::ostringstream line;
    line << names[int(c.kind)] << ' ' << c.k << ' ' << c.n << ' ' << c.param << ' ' << to_hex(x) << '\n';
    input += line.str();
    got.push_back(to_hex(xp.body()) + " " + to_hex(xm.body()) + " " + (sign ? "1" : "0"));
  }
  auto out = python(
      "for line in sys.stdin:\n"
      "    kind, k, n, par, x = line.split()\n"
      "    k, n, par, x = int(k), int(n), int(par), int(x, 16)\n"
      "    w = 64 * n\n"
      "    pcs = [(x >> (w * i)) & ((1 << w) - 1) for i in range(k)] + [x >> (w * k)]\n"
      "    if kind == 'pm2rexp':\n"
      "        wt = [1 << (par * (k - i)) for i in range(k + 1)]\n"
      "    else:\n"
      "        v = {'pm1': 1, 'pm2': 2, 'pm2exp': 1 << par}[kind]\n"
      "        wt = [v ** i for i in range(k + 1)]\n"
      "    e = sum(p * c for i, (p, c) in enumerate(zip(pcs, wt)) if i % 2 == 0)\n"
      "    o = sum(p * c for i, (p, c) in enumerate(zip(pcs, wt)) if i % 2 == 1)\n"
      "    print('%x %x %d' % (e + o, abs(e - o), 1 if e < o else 0))\n",
      input);
  ASSERT_EQ(out.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], out[i]) << "case " << i << ": " << names[int(cases[i].kind)] << " k=" << cases[i].k << " n=" << cases[i].n << " hn=" << cases[i].hn;
}

// ---------------------------------------------------------------------------
// Interpolation, driven as the unbalanced products drive it.

// The value of a split operand at +v and -v (n + 1 limbs each) and the sign.
struct PointValues {
  Limbs plus, minus;
  int sign;
};
PointValues eval_point(const Limbs& x, unsigned k, nx_size_t n, nx_size_t hn, Ev kind, unsigned par = 0) {
  PointValues v{Limbs(n + 1), Limbs(n + 1), 0};
  Limbs tp(n + 1);
  EvalCase c{kind, k, n, hn, par};
  v.sign = run_eval(c, x.data(), v.plus.data(), v.minus.data(), tp.data());
  return v;
}
Limbs prod(const Limbs& a, const Limbs& b) { return ref_mul(a, b); }

struct Shape2 {
  unsigned pa, pb;  // pieces of A and B'
  nx_size_t n, s, t;
};

// The shapes of the splits pa x pb listed, each at a few piece sizes.
std::vector<Shape2> shapes_for(std::initializer_list<std::pair<unsigned, unsigned>> splits) {
  std::vector<Shape2> v;
  for (auto [pa, pb] : splits)
    for (nx_size_t n : {2, 5, 12})
      for (nx_size_t s : {nx_size_t(1), n})
        for (nx_size_t t : {nx_size_t(1), (n + 1) / 2, n}) v.push_back({pa, pb, n, s, t});
  return v;
}

Ev pm1_for(unsigned k) { return k == 3 ? Ev::Dgr3Pm1 : Ev::Pm1; }
Ev pm2_for(unsigned k) { return k == 3 ? Ev::Dgr3Pm2 : Ev::Pm2; }

// Both operands at +-1 and +-2, by the routines the products choose for
// their degrees.
struct Pm1Pm2 {
  PointValues a1, b1, a2, b2;
};
Pm1Pm2 eval_pm1_pm2(const Shape2& sh, const Limbs& a, const Limbs& b) {
  const unsigned ka = sh.pa - 1, kb = sh.pb - 1;
  return {eval_point(a, ka, sh.n, sh.s, pm1_for(ka)), eval_point(b, kb, sh.n, sh.t, pm1_for(kb)),
          eval_point(a, ka, sh.n, sh.s, pm2_for(ka)), eval_point(b, kb, sh.n, sh.t, pm2_for(kb))};
}

// P(0) (2n limbs) to p, P(inf) (s + t limbs) to p + inf_at.
void put_p0_pinf(limb* p, const Shape2& sh, const Limbs& a, const Limbs& b, nx_size_t inf_at) {
  const nx_size_t n = sh.n;
  Limbs p0 = ref_mul(a.data(), n, b.data(), n);
  Limbs pinf = ref_mul(a.data() + (sh.pa - 1) * n, sh.s, b.data() + (sh.pb - 1) * n, sh.t);
  std::copy(p0.begin(), p0.end(), p);
  std::copy(pinf.begin(), pinf.end(), p + inf_at);
}

template <class Body>
void for_each_operands(const std::vector<Shape2>& shapes, uint64_t seed, Body body) {
  Rng rng(seed);
  for (const Shape2& sh : shapes)
    for (Shape fill : {Shape::Random, Shape::Ones, Shape::Mixed}) {
      Limbs a = random_limbs(rng, (sh.pa - 1) * sh.n + sh.s, fill);
      Limbs b = random_limbs(rng, (sh.pb - 1) * sh.n + sh.t, fill);
      std::string what = std::to_string(sh.pa) + "x" + std::to_string(sh.pb) + " n=" +
                         std::to_string(sh.n) + " s=" + std::to_string(sh.s) + " t=" +
                         std::to_string(sh.t) + " fill=" + std::to_string(int(fill));
      body(sh, a, b, what);
    }
}

// Five points, as Toom-42 (4 x 2) and Toom-33 use them.
TEST(ToomInterpolate, FivePoints) {
  for_each_operands(shapes_for({{4, 2}, {3, 3}}), 32, [](const Shape2& sh, const Limbs& a, const Limbs& b, const std::string& what) {
    const nx_size_t n = sh.n;
    const auto [a1, b1, a2, b2] = eval_pm1_pm2(sh, a, b);
    Guarded pp(a.size() + b.size());
    limb* p = pp.data();
    Limbs p1 = prod(a1.plus, b1.plus), vm1 = prod(a1.minus, b1.minus), v2 = prod(a2.plus, b2.plus);
    put_p0_pinf(p, sh, a, b, 4 * n);
    limb inf0 = p[4 * n];
    std::copy(p1.begin(), p1.begin() + 2 * n + 1, p + 2 * n);
    nxn_toom_interpolate_5pts(p, v2.data(), vm1.data(), n, sh.s + sh.t, a1.sign ^ b1.sign, inf0);
    EXPECT_EQ(pp.body(), ref_mul(a, b)) << what;
    EXPECT_TRUE(pp.guards_intact()) << what;
  });
}

// Six points, as Toom-43 and Toom-52 use them.
TEST(ToomInterpolate, SixPoints) {
  for_each_operands(shapes_for({{4, 3}, {5, 2}}), 33, [](const Shape2& sh, const Limbs& a, const Limbs& b, const std::string& what) {
    const nx_size_t n = sh.n;
    const auto [a1, b1, a2, b2] = eval_pm1_pm2(sh, a, b);
    Guarded pp(a.size() + b.size());
    limb* p = pp.data();
    Limbs p1 = prod(a1.plus, b1.plus), w4 = prod(a1.minus, b1.minus);
    Limbs w1 = prod(a2.plus, b2.plus), w2 = prod(a2.minus, b2.minus);
    std::copy(p1.begin(), p1.begin() + 2 * n + 1, p + 2 * n);
    put_p0_pinf(p, sh, a, b, 5 * n);
    int flags = ((a1.sign ^ b1.sign) & 1) | ((a2.sign ^ b2.sign) & 2);
    nxn_toom_interpolate_6pts(p, n, flags, w4.data(), w2.data(), w1.data(), sh.s + sh.t);
    EXPECT_EQ(pp.body(), ref_mul(a, b)) << what;
    EXPECT_TRUE(pp.guards_intact()) << what;
  });
}

// Seven points, as Toom-53 and Toom-62 use them (Toom-44 in the products test).
TEST(ToomInterpolate, SevenPoints) {
  for_each_operands(shapes_for({{5, 3}, {6, 2}}), 34, [](const Shape2& sh, const Limbs& a, const Limbs& b, const std::string& what) {
    const nx_size_t n = sh.n, ka = sh.pa - 1, kb = sh.pb - 1;
    const auto [a1, b1, a2, b2] = eval_pm1_pm2(sh, a, b);
    // 2^ka A(1/2) and 2^kb B'(1/2): their product is 64 P(1/2) since ka + kb = 6
    auto ah = eval_point(a, ka, n, sh.s, Ev::Pm2rexp, 1), bh = eval_point(b, kb, n, sh.t, Ev::Pm2rexp, 1);
    Guarded pp(a.size() + b.size());
    limb* p = pp.data();
    Limbs p1 = prod(a1.plus, b1.plus), w3 = prod(a1.minus, b1.minus);
    Limbs w4 = prod(a2.plus, b2.plus), w1 = prod(a2.minus, b2.minus), w5 = prod(ah.plus, bh.plus);
    std::copy(p1.begin(), p1.begin() + 2 * n + 1, p + 2 * n);
    put_p0_pinf(p, sh, a, b, 6 * n);
    int flags = ((a2.sign ^ b2.sign) & 1) | ((a1.sign ^ b1.sign) & 2);
    Guarded tp(2 * n + 1);
    nxn_toom_interpolate_7pts(p, n, flags, w1.data(), w3.data(), w4.data(), w5.data(), sh.s + sh.t,
                              tp.data());
    EXPECT_EQ(pp.body(), ref_mul(a, b)) << what;
    EXPECT_TRUE(pp.guards_intact() && tp.guards_intact()) << what;
  });
}

// Eight points with pair registers, as Toom-54 and Toom-63 use them.
TEST(ToomInterpolate, EightPointsWithPairRegisters) {
  for_each_operands(shapes_for({{6, 3}, {5, 4}}), 35, [](const Shape2& sh, const Limbs& a, const Limbs& b, const std::string& what) {
    const nx_size_t n = sh.n, ka = sh.pa - 1, kb = sh.pb - 1;
    Guarded pp(a.size() + b.size());
    limb* p = pp.data();
    // One pair: P(+v) in the register (2n + 1 limbs, room for 3n + 1), |P(-v)|
    // in a temporary, combined with the pair's shifts.
    auto pair = [&](limb* reg, Ev ea, Ev eb, unsigned par, int ps, int ns) {
      auto av = eval_point(a, ka, n, sh.s, ea, par), bv = eval_point(b, kb, n, sh.t, eb, par);
      Limbs pl = prod(av.plus, bv.plus), mi = prod(av.minus, bv.minus);
      std::copy(pl.begin(), pl.begin() + 2 * n + 1, reg);
      nxn_toom_couple_handling(reg, 2 * n + 1, mi.data(), av.sign ^ bv.sign, n, ps, ns);
    };
    Guarded r3(3 * n + 1), r7(3 * n + 1), ws(3 * n + 1);
    pair(r3.data(), Ev::Pm2exp, Ev::Pm2exp, 2, 2, 4);      // +-4
    pair(r7.data(), pm1_for(ka), pm1_for(kb), 0, 0, 0);   // +-1
    pair(p + 3 * n, pm2_for(ka), pm2_for(kb), 0, 1, 2);   // +-2
    put_p0_pinf(p, sh, a, b, 7 * n);
    nxn_toom_interpolate_8pts(p, n, r3.data(), r7.data(), sh.s + sh.t, ws.data());
    EXPECT_EQ(pp.body(), ref_mul(a, b)) << what;
    EXPECT_TRUE(pp.guards_intact() && r3.guards_intact() && r7.guards_intact()) << what;
  });
}

TEST(ToomCouple, FoldsBothHalves) {
  // From P(+v) = E + O and |P(-v)| = |E - O| the register must hold
  // (O >> ps) + B^off (E >> ns), for both signs of P(-v).
  Rng rng(36);
  const nx_size_t m = 7, off = 3;
  for (int sign : {0, ~0})
    for (int ps : {0, 1, 2})
      for (int ns : {0, 2}) {
        // E and O with the low ps bits of O zero, E + O and E - O the two values.
        Limbs e = random_limbs(rng, m - 1), o = random_limbs(rng, m - 1);
        e.push_back(0), o.push_back(0);
        if ((nxn_cmp(e.data(), o.data(), m) > 0) == (sign != 0)) std::swap(e, o);  // sign of E - O
        o[0] &= ~limb(0) << ps;
        Limbs plus(m), minus(m);
        nxn_add_n(plus.data(), e.data(), o.data(), m);
        if (sign)
          nxn_sub_n(minus.data(), o.data(), e.data(), m);
        else
          nxn_sub_n(minus.data(), e.data(), o.data(), m);
        Guarded reg(m + off);
        std::copy(plus.begin(), plus.end(), reg.data());
        nxn_toom_couple_handling(reg.data(), m, minus.data(), sign, off, ps, ns);
        Limbs want(m + off, 0), eo(m), es(m);
        if (ps) nxn_rshift(eo.data(), o.data(), m, ps); else eo = o;
        if (ns) nxn_rshift(es.data(), e.data(), m, ns); else es = e;
        std::copy(eo.begin(), eo.end(), want.begin());
        nxn_add(want.data() + off, want.data() + off, m, es.data(), m);
        EXPECT_EQ(reg.body(), want) << "sign=" << sign << " ps=" << ps << " ns=" << ns;
      }
}

}  // namespace
}  // namespace orvek::test
