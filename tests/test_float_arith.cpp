// Float records, precision and arithmetic: each operation against Python's
// exact arithmetic on the scaled mantissas, at precisions from 1 to 1000
// limbs, with operands longer and shorter than the window and exponents far
// apart; the cancellation and carry edges; aliasing; fatal paths.
#include "float_support.hpp"

#include <climits>
#include <csignal>
#include <memory>
#include <sstream>

using namespace orvek::test;

namespace {

const long kPrecs[] = {1, 2, 3, 10, 100, 1000};

// A random operand for a destination of precision p: sometimes shorter,
// sometimes longer than the window (its own precision is then larger).
std::unique_ptr<F> random_operand(Rng& rng, long p, long e_span) {
  long own = rng.below(3) == 0 ? 2 * p + 1 : p;
  auto x = std::make_unique<F>(own);
  size_t n = 1 + rng.below(size_t(own) + 1);
  if (rng.below(4) == 0) n = 1 + rng.below(3);
  long e = long(rng.below(2 * e_span + 1)) - e_span;
  x->set(random_normalized(rng, n, Shape::Mixed), e, rng.below(2) == 0);
  return x;
}

// Python oracle for a batch: each input line "op p u v" (u, v as "size exp
// hex", v a plain number for the word forms) gives one output line, the
// expected record or "ok" for the checks that are bounds.
const char* kOracle = R"PY(
def mul(p, u, v):
    su, U, nu, eu = u; sv, V, nv, ev = v
    if nu == 0 or nv == 0: return "0 0 0"
    U, nu = top(U, nu, p); V, nv = top(V, nv, p)
    P = U * V; k = nu + nv; e = eu + ev
    if P >> (64 * (k - 1)) == 0: k -= 1; e -= 1
    P, k = top(P, k, p + 1)
    return out(su * sv, P, k, e)
def quotient(s, Q, p, e):
    return out(s, Q, p, e - 1) if Q >> (64 * p) == 0 else out(s, Q, p + 1, e)
def div(p, u, v):
    su, U, nu, eu = u; sv, V, nv, ev = v
    if nu == 0: return "0 0 0"
    nn = p + nv
    N = U << (64 * (nn - nu)) if nu <= nn else U >> (64 * (nu - nn))
    return quotient(su * sv, N // V, p, eu - ev + 1)
def div_ui(p, u, w):
    su, U, nu, eu = u
    if nu == 0: return "0 0 0"
    N = U << (64 * (p + 1 - nu)) if nu <= p + 1 else U >> (64 * (nu - p - 1))
    return quotient(su, N // w, p, eu)
def ui_div(p, w, v):
    sv, V, nv, ev = v
    if w == 0: return "0 0 0"
    return quotient(sv, (w << (64 * (nv + p - 1))) // V, p, 2 - ev)
def add(p, u, v):
    # equal signs, both non-zero: both cut p limbs below the larger top
    su, U, nu, eu = u; sv, V, nv, ev = v
    if ev > eu: su, U, nu, eu, sv, V, nv, ev = sv, V, nv, ev, su, U, nu, eu
    U, nu = top(U, nu, p); d = eu - ev
    if d >= p: return out(su, U, nu, eu)
    V, nv = top(V, nv, p - d)
    lo = min(eu - nu, ev - nv)
    S = (U << (64 * (eu - nu - lo))) + (V << (64 * (ev - nv - lo))); w = eu - lo
    return out(su, S, w + 1, eu + 1) if S >> (64 * w) else out(su, S, w, eu)
def near(p, exact, r, keep):
    # r within one unit of its p-th limb below its top of the exact value
    sr, R, nr, er = r
    if exact == 0: return "ok" if nr == 0 else "nonzero %s" % str(r)
    if nr == 0: return "zero for %s" % exact
    if nr > keep: return "too long %d" % nr
    if (value(r) > 0) != (exact > 0): return "sign"
    if abs(value(r) - exact) >= Fraction(B) ** (er - p): return "off by %s" % float(abs(value(r) - exact) / Fraction(B) ** (er - p))
    return "ok"
def text(r):
    s, M, n, e = r
    return out(s, M, n, e)
def sub(p, u, v, r):
    # different signs add the magnitudes in the addition window
    if u[1] and v[1] and u[0] != v[0]:
        want = add(p, u, (-v[0],) + v[1:])
        return "ok" if want == text(r) else "add window: want " + want
    return near(p, value(u) - value(v), r, p + 1)
def mul_ui(p, u, w):
    # the exact product of all of u, truncated below u's kept p limbs
    su, U, nu, eu = u
    if w == 0 or nu == 0: return "0 0 0"
    d = max(nu - p, 0)
    P = (U * w) >> (64 * d); k = nu - d
    return out(su, P, k + 1, eu + 1) if P >> (64 * k) else out(su, P, k, eu)
def scale(p, u, n, r, up):
    su, U, nu, eu = u
    if nu == 0: return "ok" if r[2] == 0 else "nonzero"
    Uc, k = top(U, nu, p + 1 if n % 64 == 0 else p)
    exact = value((su, Uc, k, eu)) * (Fraction(2) ** n if up else Fraction(1, 2 ** n))
    return "ok" if value(r) == exact else "scaled %s vs %s" % (value(r), exact)
import math
def sqrt(p, u):
    su, U, nu, eu = u
    if nu == 0: return "0 0 0"
    nn = 2 * p - (eu & 1)
    N = U << (64 * (nn - nu)) if nu <= nn else U >> (64 * (nu - nn))
    return out(1, math.isqrt(N), p, (eu + (eu & 1)) // 2)
def sqrt_ui(p, w):
    if w < 2: return out(1, w, 1, 1)
    return out(1, math.isqrt(w << (64 * (2 * p - 2))), p, 1)
for line in sys.stdin:
    f = line.split(); op = f[0]; p = int(f[1])
    def rec(i): return dec(f[i], f[i + 1], f[i + 2])
    if op in ("mul", "div", "add"): print(globals()[op](p, rec(2), rec(5)))
    elif op == "sqrt": print(sqrt(p, rec(2)))
    elif op == "sqrt_ui": print(sqrt_ui(p, int(f[2])))
    elif op == "div_ui": print(div_ui(p, rec(2), int(f[5])))
    elif op == "ui_div": print(ui_div(p, int(f[2]), rec(3)))
    elif op == "sub": print(sub(p, rec(2), rec(5), rec(8)))
    elif op == "mul_ui": print(mul_ui(p, rec(2), int(f[5])))
    elif op in ("mul_2exp", "div_2exp"): print(scale(p, rec(2), int(f[5]), rec(6), op == "mul_2exp"))
)PY";

std::string oracle_program() { return std::string(py_float_helpers()) + kOracle; }

}  // namespace

TEST(FloatPrecision, BitsToLimbsAndBack) {
  struct Row { nx_bits_t bits; long limbs; nx_bits_t back; };
  const Row rows[] = {{0, 2, 64}, {1, 2, 64}, {53, 2, 64}, {54, 2, 64}, {64, 2, 64},
                      {65, 3, 128}, {128, 3, 128}, {129, 4, 192}, {6400, 101, 6400}};
  for (const Row& row : rows) {
    nxf_t x;
    nxf_init2(x, row.bits);
    EXPECT_EQ(x->_nx_fprec, row.limbs) << row.bits;
    EXPECT_EQ(nxf_get_prec(x), row.back) << row.bits;
    nxf_clear(x);
  }
  nx_bits_t saved = nxf_get_default_prec();
  EXPECT_EQ(saved, 64u);
  nxf_set_default_prec(200);
  EXPECT_EQ(nxf_get_default_prec(), 256u);
  nxf_t d;
  nxf_init(d);
  EXPECT_EQ(d->_nx_fprec, 5);
  EXPECT_EQ(d->_nx_size, 0);
  nxf_clear(d);
  nxf_set_default_prec(saved);
}

TEST(FloatPrecision, StorageGoesThroughTheHooksWithExactSizes) {
  MemoryCheck mem;
  nxf_t a, b, c;
  nxf_inits(a, b, c, (nxf_ptr)nullptr);
  nxf_set_prec(a, 640);  // 11 limbs: 3 -> 12 limbs of storage
  Rng rng(7);
  Limbs v = random_normalized(rng, 12);
  for (int i = 0; i < 12; ++i) a->_nx_d[i] = v[size_t(i)];
  a->_nx_size = -12;
  a->_nx_fexp = 5;
  nxf_set_prec(a, 128);  // 3 limbs: the top 4 limbs move down
  EXPECT_EQ(a->_nx_size, -4);
  EXPECT_EQ(a->_nx_fexp, 5);
  EXPECT_EQ(to_hex(a->_nx_d, 4), to_hex(v.data() + 8, 4));
  nxf_set_prec_raw(a, 64);
  EXPECT_EQ(a->_nx_fprec, 2);
  nxf_set_prec_raw(a, 128);
  nxf_clears(a, b, c, (nxf_ptr)nullptr);
  EXPECT_EQ(mem.live_blocks(), 0u);
  auto sizes = mem.alloc_sizes();
  ASSERT_EQ(sizes.size(), 5u);
  EXPECT_EQ(sizes[0], 24u);
  EXPECT_EQ(sizes[3], 96u);
  EXPECT_EQ(sizes[4], 32u);
}

TEST(FloatAssign, WordsCopiesAndSigns) {
  F a(3), r(2);
  nxf_set_si(a, LONG_MIN);
  EXPECT_EQ(text_of(a), "-1 1 8000000000000000");
  nxf_set_ui(a, 0);
  EXPECT_EQ(text_of(a), "0 0 0");
  Rng rng(3);
  a.set(random_normalized(rng, 4), -2, true);
  nxf_set(r, a);  // the top p + 1 = 3 limbs
  EXPECT_EQ(r->_nx_size, -3);
  EXPECT_EQ(r->_nx_fexp, -2);
  EXPECT_EQ(to_hex(r->_nx_d, 3), to_hex(a->_nx_d + 1, 3));
  nxf_neg(r, r);
  EXPECT_EQ(r->_nx_size, 3);
  nxf_abs(r, a);
  EXPECT_EQ(r->_nx_size, 3);
  nxf_t s;
  nxf_init_set_si(s, -5);
  nxf_swap(s, r);
  EXPECT_EQ(text_of(r), "-1 1 5");
  EXPECT_EQ(s->_nx_size, 3);
  nxf_clear(s);
}

// Every operation against the oracle, at each precision.
TEST(FloatArith, AgainstExactArithmetic) {
  std::ostringstream in;
  std::vector<std::string> got;
  Rng rng(20261221);
  for (long p : kPrecs) {
    int cases = p >= 1000 ? 6 : p >= 100 ? 12 : 40;
    for (int i = 0; i < cases; ++i) {
      long span = rng.below(3) == 0 ? p + 3 : 2;
      auto u = random_operand(rng, p, span), v = random_operand(rng, p, span);
      F r(p);
      auto rec = [&](nxf_srcptr x) { return text_of(x); };
      std::string us = rec(*u), vs = rec(*v);
      nxf_mul(r, *u, *v);
      in << "mul " << p << " " << us << " " << vs << "\n", got.push_back(rec(r));
      nxf_div(r, *u, *v);
      in << "div " << p << " " << us << " " << vs << "\n", got.push_back(rec(r));
      // Equal signs for the addition model; different ones go through sub.
      bool neg = (*u)->_nx_size < 0;
      F w(2 * p + 1);
      nxf_set_prec_raw(w, 64 * nx_bits_t(2 * p + 1) - 64);
      nxf_abs(w, *v);
      if (neg) nxf_neg(w, w);
      nxf_add(r, *u, w);
      in << "add " << p << " " << us << " " << rec(w) << "\n", got.push_back(rec(r));
      nxf_sub(r, *u, *v);
      in << "sub " << p << " " << us << " " << vs << " " << rec(r) << "\n", got.push_back("ok");
      nxf_add(r, *u, *v);  // an addition of different signs is a subtraction
      nxf_neg(w, *v);
      in << "sub " << p << " " << us << " " << rec(w) << " " << rec(r) << "\n", got.push_back("ok");
      unsigned long word = rng.below(2) ? rng.next() : 1 + rng.below(1000);
      nxf_div_ui(r, *u, word);
      in << "div_ui " << p << " " << us << " " << word << "\n", got.push_back(rec(r));
      nxf_abs(w, *u);
      nxf_sqrt(r, w);
      in << "sqrt " << p << " " << rec(w) << "\n", got.push_back(rec(r));
      unsigned long small = rng.below(2) ? word : rng.below(4);
      nxf_sqrt_ui(r, small);
      in << "sqrt_ui " << p << " " << small << "\n", got.push_back(rec(r));
      nxf_ui_div(r, word, *v);
      in << "ui_div " << p << " " << word << " " << vs << "\n", got.push_back(rec(r));
      nxf_mul_ui(r, *u, word);
      in << "mul_ui " << p << " " << us << " " << word << "\n", got.push_back(rec(r));
      nx_bits_t n = rng.below(3) == 0 ? 64 * rng.below(4) : rng.below(300);
      nxf_mul_2exp(r, *u, n);
      in << "mul_2exp " << p << " " << us << " " << n << " " << rec(r) << "\n", got.push_back("ok");
      nxf_div_2exp(r, *u, n);
      in << "div_2exp " << p << " " << us << " " << n << " " << rec(r) << "\n", got.push_back("ok");
    }
  }
  auto want = python(oracle_program(), in.str());
  expect_lines(in.str(), got, want);
}

// Subtraction's cancellation rules and addition's carries, by their limbs.
TEST(FloatArith, CancellationAndCarryEdges) {
  const long p = 4;
  const nx_limb_t M = ~0ul;
  F u(2 * p), v(2 * p), r(p);
  // 1 - (1 - B^-k): the borrow chain keeps full precision, B^-k exactly.
  for (long k = 1; k <= p; ++k) {
    u.set({1}, 1, false);
    v.set(Limbs(size_t(k), M), 0, false);
    nxf_sub(r, u, v);
    EXPECT_EQ(text_of(r), "1 " + std::to_string(1 - k) + " 1") << k;
  }
  // Equal values cancel to a clean zero.
  u.set({5, 6, 7}, 2, true);
  v.set({5, 6, 7}, 2, true);
  nxf_sub(r, u, v);
  EXPECT_EQ(text_of(r), "0 0 0");
  // Leading limbs a+1 over a, then a run of 0 over B - 1: the difference
  // 1 B^3 + (7 8 9) - (3 2 1) starts three limbs down and is exact.
  u.set({9, 8, 7, 0, 0, 4}, 6, false);
  v.set({1, 2, 3, M, M, 3}, 6, false);
  nxf_sub(r, u, v);
  EXPECT_EQ(text_of(r), "4 4 " + to_hex(Limbs{8, 6, 4, 1}));
  nxf_sub(r, v, u);
  EXPECT_EQ(text_of(r), "-4 4 " + to_hex(Limbs{8, 6, 4, 1}));
  // 1 0 over B - 1 one limb down: the same chain from an exponent step.
  u.set({7, 0, 1}, 3, false);
  v.set({5, M}, 2, false);
  nxf_sub(r, u, v);
  EXPECT_EQ(text_of(r), "2 2 " + to_hex(Limbs{2, 1}));
  // Exponents p + 1 apart: the larger operand's top limbs, unchanged.
  u.set({1, 2, 3, 4, 5}, 10, false);
  v.set({M}, 10 - (p + 1), false);
  nxf_sub(r, u, v);
  EXPECT_EQ(text_of(r), "5 10 " + to_hex(Limbs{1, 2, 3, 4, 5}));
  // A carry through every kept limb: one limb 1 above zeros, exponent + 1.
  u.set({M, M, M, M}, 3, false);
  v.set({1}, 0, false);
  nxf_add(r, u, v);
  EXPECT_EQ(text_of(r), "5 4 " + to_hex(Limbs{0, 0, 0, 0, 1}));
  // A tiny addend below the window leaves the larger operand as it was.
  v.set({1}, 3 - p, false);
  nxf_add(r, u, v);
  EXPECT_EQ(text_of(r), "4 3 " + to_hex(Limbs{M, M, M, M}));
}

TEST(FloatArith, ResultMayBeAnOperand) {
  Rng rng(11);
  using Op = void (*)(nxf_ptr, nxf_srcptr, nxf_srcptr);
  const Op ops[] = {nxf_add, nxf_sub, nxf_mul, nxf_div};
  for (Op op : ops)
    for (int i = 0; i < 20; ++i) {
      long p = 1 + long(rng.below(6));
      auto u = random_operand(rng, p, 2), v = random_operand(rng, p, 2);
      F want(p);
      op(want, *u, *v);
      // A destination of precision p on storage large enough for a copy of
      // the operand it stands for.
      auto copy_as_dest = [&](nxf_srcptr x) {
        auto c = std::make_unique<F>(x->_nx_fprec);
        nxf_set(*c, x);
        (*c)->_nx_fprec = int(p);
        return c;
      };
      auto ru = copy_as_dest(*u);
      op(*ru, *ru, *v);
      EXPECT_EQ(text_of(*ru), text_of(want));
      auto rv = copy_as_dest(*v);
      op(*rv, *u, *rv);
      EXPECT_EQ(text_of(*rv), text_of(want));
      // One record as both operands against two equal records.
      F same(p), twin(p);
      auto uc = copy_as_dest(*u);
      (*uc)->_nx_fprec = (*u)->_nx_fprec;
      op(same, *u, *u);
      op(twin, *u, *uc);
      EXPECT_EQ(text_of(same), text_of(twin));
      auto rr = copy_as_dest(*u);
      op(*rr, *rr, *rr);
      EXPECT_EQ(text_of(*rr), text_of(same));
    }
}
