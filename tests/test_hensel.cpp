// Hensel (2-adic) division, exact division, the 2-adic inverse and roots.
//
// Python's int is the oracle for the 2-adic results (each checked by
// multiplying back modulo the power of B, or against pow(d, -1, B^k)); the
// schoolbook Hensel division is the reference for the divide-and-conquer,
// block-wise Newton and size-chosen forms, which must agree with it exactly
// (the 2-adic quotient and its remainder are unique). Sizes straddle every
// selection boundary: 2 * toom22_mul_cutoff (read from the running table),
// 180, 300, 598 and 2000 limbs, and the 32-limb block-product switch.
#include "frame/frame.hpp"
#include "support/support.hpp"

#include <functional>
#include <sstream>

using namespace orvek::test;

namespace {

constexpr limb kGuard = 0xB1D1F00DB1D1F00Dull;
constexpr limb kB1 = ~limb(0);

nx_size_t c2() { return 2 * orvek::toom22_mul_cutoff(); }

limb neg_inverse(limb d) { return 0 - orvek::binvert_limb(d); }

Limbs odd(Limbs v) {
  v[0] |= 1;
  return v;
}

Limbs slice(const Limbs& v, size_t from, size_t n) {
  return Limbs(v.begin() + from, v.begin() + from + n);
}

// Scratch or output of n limbs followed by guard limbs.
struct Guarded {
  explicit Guarded(size_t n) : n(n), v(n + 4, kGuard) {}
  limb* p() { return v.data(); }
  Limbs value() const { return Limbs(v.begin(), v.begin() + n); }
  bool intact() const {
    for (size_t i = n; i < v.size(); ++i)
      if (v[i] != kGuard) return false;
    return true;
  }
  size_t n;
  Limbs v;
};

// Batches checks for one Python run; each line is a check that prints 1 or 0.
class Oracle {
 public:
  void add(const std::string& line, const std::string& what) {
    input_ += line + "\n";
    what_.push_back(what);
  }
  void run() {
    if (what_.empty()) return;
    auto out = python(kProgram, input_);
    ASSERT_EQ(out.size(), what_.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], "1") << what_[i];
  }

 private:
  static constexpr const char* kProgram = R"PY(
B = 1 << 64
def h(s): return int(s, 16)
for line in sys.stdin:
    f = line.split()
    k = f[0]
    if k == 'qr':  # N D Q R cy qn dn: N + Q*D = B^qn (R + cy B^dn), Q = -N/D
        N, D, Q, R = (h(x) for x in f[1:5]); cy, qn, dn = map(int, f[5:8])
        M = B ** qn
        ok = Q == (-N * pow(D, -1, M)) % M and N + Q * D == M * (R + cy * B ** dn)
    elif k == 'q':  # N D Q qn: Q = -N/D mod B^qn
        N, D, Q = (h(x) for x in f[1:4]); M = B ** int(f[4])
        ok = Q == (-N * pow(D, -1, M)) % M
    elif k == 'q1':  # U d Q n: Q = (U >> s)/d' mod B^n, d = 2^s d'
        U, d, Q = (h(x) for x in f[1:4]); M = B ** int(f[4])
        s = (d & -d).bit_length() - 1
        ok = Q == (U >> s) * pow(d >> s, -1, M) % M
    elif k == 'inv':  # U R n: R U = 1 mod B^n
        U, R = h(f[1]), h(f[2]); M = B ** int(f[3])
        ok = R * U % M == 1
    elif k in ('root', 'rootinv', 'invm1'):  # A R k n
        A, R = h(f[1]), h(f[2]); e = int(f[3]); M = B ** int(f[4])
        if k == 'root': ok = pow(R, e, M) == A % M
        elif k == 'rootinv': ok = pow(R, e, M) * A % M == 1
        else: ok = pow(R, e, M) * pow(A, e - 1, M) % M == 1
    elif k == 'sqrtinv':  # Y R bits: Y R^2 = 1 mod 2^bits
        Y, R = h(f[1]), h(f[2]); M = 1 << int(f[3])
        ok = Y * R * R % M == 1
    elif k == 'sqrt':  # A R n: R^2 = A mod B^n
        A, R = h(f[1]), h(f[2]); M = B ** int(f[3])
        ok = R * R % M == A % M
    print(1 if ok else 0)
)PY";
  std::string input_;
  std::vector<std::string> what_;
};

std::string hex(const Limbs& v) { return to_hex(v); }

std::string label(const char* form, size_t nn, size_t dn, uint64_t seed) {
  std::ostringstream s;
  s << form << " nn=" << nn << " dn=" << dn << " seed=" << seed;
  return s.str();
}

// ---------------------------------------------------------------------------
// The quotient-and-remainder forms behind one interface.

struct QR {
  Limbs q, r;
  limb cy;
  bool operator==(const QR&) const = default;
};

enum class QrForm { Schoolbook, DivideConquer, Newton, Entry };
const char* name(QrForm f) {
  switch (f) {
    case QrForm::Schoolbook: return "sbpi1_bdiv_qr";
    case QrForm::DivideConquer: return "dcpi1_bdiv_qr";
    case QrForm::Newton: return "mu_bdiv_qr";
    case QrForm::Entry: return "bdiv_qr";
  }
  return "";
}

QR run_qr(QrForm form, const Limbs& n, const Limbs& d) {
  const size_t nn = n.size(), dn = d.size(), qn = nn - dn;
  QR out{Limbs(qn), Limbs(dn), 0};
  limb dinv = neg_inverse(d[0]);
  if (form == QrForm::Schoolbook || form == QrForm::DivideConquer) {
    Limbs t = n;
    out.cy = form == QrForm::Schoolbook
                 ? nxn_sbpi1_bdiv_qr(out.q.data(), t.data(), nn, d.data(), dn, dinv)
                 : nxn_dcpi1_bdiv_qr(out.q.data(), t.data(), nn, d.data(), dn, dinv);
    out.r = slice(t, qn, dn);
    return out;
  }
  const Limbs n0 = n;
  Guarded scratch(form == QrForm::Newton ? nxn_mu_bdiv_qr_itch(nn, dn) : nxn_bdiv_qr_itch(nn, dn));
  Guarded q(qn), r(dn);
  out.cy = form == QrForm::Newton
               ? nxn_mu_bdiv_qr(q.p(), r.p(), n.data(), nn, d.data(), dn, scratch.p())
               : nxn_bdiv_qr(q.p(), r.p(), n.data(), nn, d.data(), dn, scratch.p());
  EXPECT_TRUE(scratch.intact() && q.intact() && r.intact()) << name(form) << " wrote past its area";
  EXPECT_EQ(n, n0) << name(form) << " modified N";
  out.q = q.value();
  out.r = r.value();
  return out;
}

enum class QForm { Schoolbook, DivideConquer, Newton, Entry };
const char* name(QForm f) {
  switch (f) {
    case QForm::Schoolbook: return "sbpi1_bdiv_q";
    case QForm::DivideConquer: return "dcpi1_bdiv_q";
    case QForm::Newton: return "mu_bdiv_q";
    case QForm::Entry: return "bdiv_q";
  }
  return "";
}

// nn quotient limbs; the schoolbook form reads D's low min(nn, dn) limbs.
Limbs run_q(QForm form, const Limbs& n, const Limbs& d) {
  const size_t nn = n.size(), dn = d.size();
  limb dinv = neg_inverse(d[0]);
  if (form == QForm::Schoolbook || form == QForm::DivideConquer) {
    Limbs t = n, q(nn);
    if (form == QForm::Schoolbook)
      nxn_sbpi1_bdiv_q(q.data(), t.data(), nn, d.data(), std::min(nn, dn), dinv);
    else
      nxn_dcpi1_bdiv_q(q.data(), t.data(), nn, d.data(), dn, dinv);
    return q;
  }
  const Limbs n0 = n;
  Guarded scratch(form == QForm::Newton ? nxn_mu_bdiv_q_itch(nn, dn) : nxn_bdiv_q_itch(nn, dn));
  Guarded q(nn);
  if (form == QForm::Newton)
    nxn_mu_bdiv_q(q.p(), n.data(), nn, d.data(), dn, scratch.p());
  else
    nxn_bdiv_q(q.p(), n.data(), nn, d.data(), dn, scratch.p());
  EXPECT_TRUE(scratch.intact() && q.intact()) << name(form) << " wrote past its area";
  EXPECT_EQ(n, n0) << name(form) << " modified N";
  return q.value();
}

// ---------------------------------------------------------------------------

TEST(HenselOneLimb, QuotientMatchesPython) {
  Rng rng(0x1);
  Oracle py;
  std::vector<limb> divisors = {1, 3, 2, limb(1) << 63, kB1, 0x8e38e38e38e38e39ull, 12};
  for (int i = 0; i < 3; ++i) {
    divisors.push_back(rng.next() | 1);
    divisors.push_back((rng.next() | 1) << (1 + rng.below(62)));
  }
  for (size_t n : {1, 2, 3, 9, 40}) {
    for (limb d : divisors) {
      Limbs u = random_limbs(rng, n, Shape::Mixed), q(n);
      nxn_bdiv_q_1(q.data(), u.data(), n, d);
      std::string what = label("bdiv_q_1", n, 1, rng.seed()) + " d=" + std::to_string(d);
      py.add("q1 " + hex(u) + " " + to_hex(&d, 1) + " " + hex(q) + " " + std::to_string(n), what);
      // The explicit-inverse form, in place.
      int s = orvek::ctz(d);
      Limbs inplace = u;
      nxn_pi1_bdiv_q_1(inplace.data(), inplace.data(), n, d >> s,
                       orvek::binvert_limb(d >> s), s);
      EXPECT_EQ(inplace, q) << what;
    }
  }
  py.run();
}

// N = D*X gives back X; the one-limb form with an even divisor and n = 1.
TEST(HenselOneLimb, ExactQuotients) {
  limb u36[] = {36, 0}, q[2];
  nxn_bdiv_q_1(q, u36, 2, 12);
  EXPECT_EQ(q[0], 3u);
  EXPECT_EQ(q[1], 0u);
  limb u = 40, q1;
  nxn_bdiv_q_1(&q1, &u, 1, 8);
  EXPECT_EQ(q1, 5u);
  nxn_bdiv_q_1(&q1, &u, 1, 5);
  EXPECT_EQ(q1, 8u);
  // 9 * (B - 1) = 8*B + (B - 9).
  limb u9[] = {limb(0) - 9, 8}, q9[2];
  nxn_pi1_bdiv_q_1(q9, u9, 2, 9, 0x8e38e38e38e38e39ull, 0);
  EXPECT_EQ(q9[0], kB1);
  EXPECT_EQ(q9[1], 0u);
}

TEST(HenselSchoolbook, QuotientAndRemainderMatchPython) {
  Rng rng(0x2);
  Oracle py;
  for (size_t dn : {1, 2, 3, 7, 40}) {
    for (size_t qn : {0, 1, 2, 5, 33}) {
      uint64_t seed = rng.seed();
      Limbs d = odd(random_limbs(rng, dn, Shape::Mixed));
      Limbs n = random_limbs(rng, dn + qn, Shape::Mixed);
      QR sb = run_qr(QrForm::Schoolbook, n, d);
      std::string what = label("sbpi1_bdiv_qr", dn + qn, dn, seed);
      py.add("qr " + hex(n) + " " + hex(d) + " " + hex(sb.q) + " " + hex(sb.r) + " " +
                 std::to_string(sb.cy) + " " + std::to_string(qn) + " " + std::to_string(dn),
             what);
      Limbs t = n;
      limb cy = nxn_sbpi1_bdiv_r(t.data(), dn + qn, d.data(), dn, neg_inverse(d[0]));
      EXPECT_EQ(cy, sb.cy) << what;
      EXPECT_EQ(slice(t, qn, dn), sb.r) << what;

      // Quotient only, nn = dn + qn limbs (dn <= nn).
      Limbs q = run_q(QForm::Schoolbook, n, d);
      py.add("q " + hex(n) + " " + hex(d) + " " + hex(q) + " " + std::to_string(dn + qn),
             label("sbpi1_bdiv_q", dn + qn, dn, seed));
    }
  }
  py.run();
}

// N = D*X: cy = 0 and R = D; N = B^qn * Y (a zero quotient): R = Y; N = 0:
// all zero. Every remainder form, at sizes where each is chosen.
TEST(HenselForms, ExactAndZeroQuotients) {
  Rng rng(0x3);
  const nx_size_t c = c2();
  struct Case {
    size_t xn, dn;
  };
  const Case cases[] = {{1, 1}, {3, 2}, {size_t(c), size_t(c)}, {size_t(c) + 5, size_t(2 * c + 1)},
                        {80, 70}, {2 * size_t(c) + 3, size_t(c) + 1}};
  for (auto [xn, dn] : cases) {
    Limbs d = odd(random_normalized(rng, dn));
    Limbs x = random_normalized(rng, xn);
    Limbs n(xn + dn);
    if (xn >= dn)
      nxn_mul(n.data(), x.data(), xn, d.data(), dn);
    else
      nxn_mul(n.data(), d.data(), dn, x.data(), xn);
    Limbs y = random_limbs(rng, dn);
    Limbs shifted(xn, 0);
    shifted.insert(shifted.end(), y.begin(), y.end());
    for (QrForm f : {QrForm::Schoolbook, QrForm::DivideConquer, QrForm::Newton, QrForm::Entry}) {
      std::string what = label(name(f), xn + dn, dn, 0);
      QR e = run_qr(f, n, d);
      EXPECT_EQ(e.cy, 0u) << what;
      EXPECT_EQ(e.r, d) << what;
      QR z = run_qr(f, shifted, d);
      EXPECT_EQ(z.cy, 0u) << what;
      EXPECT_EQ(z.q, Limbs(xn, 0)) << what;
      EXPECT_EQ(z.r, y) << what;
      QR zero = run_qr(f, Limbs(xn + dn, 0), d);
      EXPECT_EQ(zero, (QR{Limbs(xn, 0), Limbs(dn, 0), 0})) << what;
    }
  }
}

// Divide and conquer against schoolbook around 2 * toom22_mul_cutoff, with
// quotients shorter than, equal to and longer than the divisor (odd-sized
// first block, or whole blocks only).
TEST(HenselDivideAndConquer, RemainderFormsMatchSchoolbook) {
  Rng rng(0x4);
  const size_t c = size_t(c2());
  for (size_t n : {c - 1, c, c + 1, 2 * c, 2 * c + 1, 4 * c + 3}) {
    Limbs d = odd(random_limbs(rng, n, Shape::Mixed));
    Limbs num = random_limbs(rng, 2 * n, Shape::Mixed);
    QR sb = run_qr(QrForm::Schoolbook, num, d);
    Limbs t = num, q(n), tp(nxn_dcpi1_bdiv_qr_n_itch(n));
    limb cy = nxn_dcpi1_bdiv_qr_n(q.data(), t.data(), d.data(), n, neg_inverse(d[0]), tp.data());
    EXPECT_EQ((QR{q, slice(t, n, n), cy}), sb) << label("dcpi1_bdiv_qr_n", 2 * n, n, 0);
  }
  struct Case {
    size_t qn, dn;
  };
  const Case cases[] = {{c, c},         {c + 1, 3 * c},   {3 * c + 2, c},  {4 * c, 2 * c},
                        {5 * c, c + 7}, {2 * c + 9, 2},   {c + 3, 1},      {7 * c / 2, 2 * c - 1}};
  for (auto [qn, dn] : cases) {
    for (Shape shape : {Shape::Random, Shape::Ones, Shape::Mixed}) {
      Limbs d = odd(random_limbs(rng, dn, shape));
      Limbs n = random_limbs(rng, qn + dn, shape);
      EXPECT_EQ(run_qr(QrForm::DivideConquer, n, d), run_qr(QrForm::Schoolbook, n, d))
          << label("dcpi1_bdiv_qr", qn + dn, dn, 0);
    }
  }
}

// Quotient-only divide and conquer around 180 limbs (halving of the
// quotient-only recursion, odd sizes giving unequal halves), for nn <= dn
// and nn > dn.
TEST(HenselDivideAndConquer, QuotientFormMatchesSchoolbook) {
  Rng rng(0x5);
  struct Case {
    size_t nn, dn;
  };
  const Case cases[] = {{179, 179}, {180, 180}, {181, 200}, {361, 361}, {723, 900},
                        {400, 180}, {1000, 190}, {361, 200}, {200, 1}, {250, 3}, {500, 2 * size_t(c2()) + 1}};
  for (auto [nn, dn] : cases) {
    Limbs d = odd(random_limbs(rng, dn, Shape::Mixed));
    Limbs n = random_limbs(rng, nn, Shape::Mixed);
    EXPECT_EQ(run_q(QForm::DivideConquer, n, d), run_q(QForm::Schoolbook, n, d))
        << label("dcpi1_bdiv_q", nn, dn, 0);
  }
}

// Block-wise Newton forms at small sizes, called directly: block products
// plain (block size below 32) and through the wrap-around product, with
// whole and partial last blocks, and the two-halves split of short quotients
// on both sides of its 32- and 64-limb switches. Scratch is exactly the
// _itch size.
TEST(HenselNewton, MatchesSchoolbook) {
  Rng rng(0x6);
  struct Case {
    size_t nn, dn;
  };
  const Case q_cases[] = {{100, 20}, {300, 100}, {301, 100}, {250, 40}, {63, 100}, {62, 62},
                          {64, 64},  {200, 200}, {1, 5},     {2, 2},    {50, 1},   {700, 33}};
  for (auto [nn, dn] : q_cases) {
    Limbs d = odd(random_limbs(rng, dn, Shape::Mixed));
    Limbs n = random_limbs(rng, nn, Shape::Mixed);
    EXPECT_EQ(run_q(QForm::Newton, n, d), run_q(QForm::Schoolbook, n, d))
        << label("mu_bdiv_q", nn, dn, 0);
  }
  const Case qr_cases[] = {{63 + 100, 100}, {64 + 100, 100}, {62 + 70, 70}, {1 + 9, 9},
                           {2 + 2, 2},      {400, 100},      {290, 40},     {120, 20},
                           {51, 1},         {33 + 40, 40},   {700, 33}};
  for (auto [nn, dn] : qr_cases) {
    for (Shape shape : {Shape::Random, Shape::Ones}) {
      Limbs d = odd(random_limbs(rng, dn, shape));
      Limbs n = random_limbs(rng, nn, shape);
      EXPECT_EQ(run_qr(QrForm::Newton, n, d), run_qr(QrForm::Schoolbook, n, d))
          << label("mu_bdiv_qr", nn, dn, 0);
    }
  }
}

// Block products whose wrap-around residue carried out of the top: with
// D = -q^-1 mod B^t the exact product D*q has low t limbs B^t - 1, so the
// residue modulo B^t - 1 is just the wrapped part. q is made the first block
// quotient by N = D*q (truncated), for each wrapped product of the Newton
// forms (t = dn = 64 with 48-limb blocks; the two-halves split at nn = 64).
TEST(HenselNewton, WrappedProductCarryingOut) {
  Rng rng(0xC);
  const size_t t = 64;
  for (size_t in : {48, 32}) {
    Limbs q = odd(random_limbs(rng, in)), qinv(t), scratch(nxn_binvert_itch(t));
    q.resize(t, 0);
    nxn_binvert(qinv.data(), q.data(), t, scratch.data());
    Limbs d(t);
    nxn_neg(d.data(), qinv.data(), t);
    Limbs prod(2 * t);
    nxn_mul(prod.data(), d.data(), t, q.data(), in);
    prod.resize(t + in);
    ASSERT_EQ(slice(prod, 0, t), Limbs(t, kB1));
    if (in == 48) {
      Limbs n = slice(prod, 0, 96);  // nn = 96: two blocks of 48
      EXPECT_EQ(run_q(QForm::Newton, n, d), run_q(QForm::Schoolbook, n, d)) << "mu_bdiv_q in=48";
      Limbs n2 = prod;
      n2.resize(t + 96, 0);  // qn = 96: two blocks of 48
      EXPECT_EQ(run_qr(QrForm::Newton, n2, d), run_qr(QrForm::Schoolbook, n2, d))
          << "mu_bdiv_qr in=48";
    } else {
      Limbs n = slice(prod, 0, t);  // nn = dn = 64: halves of 32
      EXPECT_EQ(run_q(QForm::Newton, n, d), run_q(QForm::Schoolbook, n, d)) << "mu_bdiv_q in=32";
    }
  }
}

// The size-chosen entries at their switches (180 and 2000 for the quotient,
// 2 * toom22_mul_cutoff and 2000 for the remainder form), against schoolbook
// and, for a few, Python.
TEST(HenselEntries, SelectionBoundaries) {
  MemoryCheck mem;
  Rng rng(0x7);
  Oracle py;
  const size_t c = size_t(c2());
  struct Case {
    size_t nn, dn;
  };
  const Case q_cases[] = {{179, 179}, {260, 180}, {1999, 1999}, {2000, 2000}, {2100, 2000}, {100, 2001}};
  for (auto [nn, dn] : q_cases) {
    Limbs d = odd(random_limbs(rng, dn, Shape::Mixed));
    Limbs n = random_limbs(rng, nn, Shape::Mixed);
    Limbs q = run_q(QForm::Entry, n, d);
    EXPECT_EQ(q, run_q(QForm::Schoolbook, n, d)) << label("bdiv_q", nn, dn, 0);
    if (nn < 300) py.add("q " + hex(n) + " " + hex(d) + " " + hex(q) + " " + std::to_string(nn),
                         label("bdiv_q", nn, dn, 0));
  }
  const Case qr_cases[] = {{2 * c - 1, c - 1}, {2 * c, c},     {2 * c - 1, c},  {3 * c, 2 * c},
                           {2000 + c, 2000},   {1999 + c, 1999}, {2000 + c - 1, 2000}};
  for (auto [nn, dn] : qr_cases) {
    Limbs d = odd(random_limbs(rng, dn, Shape::Mixed));
    Limbs n = random_limbs(rng, nn, Shape::Mixed);
    QR e = run_qr(QrForm::Entry, n, d);
    EXPECT_EQ(e, run_qr(QrForm::Schoolbook, n, d)) << label("bdiv_qr", nn, dn, 0);
    if (dn < 300)
      py.add("qr " + hex(n) + " " + hex(d) + " " + hex(e.q) + " " + hex(e.r) + " " +
                 std::to_string(e.cy) + " " + std::to_string(nn - dn) + " " + std::to_string(dn),
             label("bdiv_qr", nn, dn, 0));
  }
  py.run();
}

// N = Q*D with D having low zero limbs, an even low limb, one limb, and with
// one-limb quotients; sizes reach each quotient form of nxn_bdiv_q.
TEST(HenselDivexact, RecoversTheFactor) {
  MemoryCheck mem;
  Rng rng(0x8);
  struct Case {
    size_t qn, dn, zero_limbs;
    int shift;
  };
  const Case cases[] = {{5, 1, 0, 0},     {5, 1, 2, 3},    {1, 4, 0, 0},    {1, 4, 1, 7},
                        {30, 30, 0, 0},   {30, 30, 0, 63}, {30, 7, 3, 1},   {7, 30, 0, 5},
                        {300, 200, 0, 0}, {200, 300, 2, 9}, {50, 2100, 0, 0}, {2100, 300, 0, 0}};
  for (auto [qn, dn, zl, shift] : cases) {
    Limbs q = random_normalized(rng, qn, Shape::Mixed);
    Limbs d = odd(random_normalized(rng, dn, Shape::Mixed));
    if (shift) {  // d = odd * 2^shift, one limb more when the top overflows
      d.push_back(0);
      nxn_lshift(d.data(), d.data(), dn + 1, shift);
      if (d.back() == 0) d.pop_back();
    }
    d.insert(d.begin(), zl, 0);
    Limbs n(qn + d.size());
    if (qn >= d.size())
      nxn_mul(n.data(), q.data(), qn, d.data(), d.size());
    else
      nxn_mul(n.data(), d.data(), d.size(), q.data(), qn);
    size_t nn = orvek::normalized_size(n.data(), n.size());
    Guarded out(nn - d.size() + 1);
    nxn_divexact(out.p(), n.data(), nn, d.data(), d.size());
    Limbs want = q;
    want.resize(out.n, 0);
    std::ostringstream what;
    what << "divexact qn=" << qn << " dn=" << d.size() << " zero limbs=" << zl << " shift=" << shift;
    EXPECT_EQ(out.value(), want) << what.str();
    EXPECT_TRUE(out.intact()) << what.str();
  }
}

// R*U = 1 mod B^n at the ladder boundaries (299/300, 598/599) and around the
// base division's 180-limb switch; scratch is exactly the _itch size.
TEST(HenselBinvert, InverseMatchesPython) {
  Rng rng(0x9);
  Oracle py;
  for (size_t n : {1, 2, 3, 179, 180, 299, 300, 301, 598, 599, 1200, 2401}) {
    Limbs u = odd(random_limbs(rng, n, Shape::Mixed));
    Guarded r(n), scratch(nxn_binvert_itch(n));
    nxn_binvert(r.p(), u.data(), n, scratch.p());
    EXPECT_TRUE(r.intact() && scratch.intact()) << "binvert n=" << n;
    py.add("inv " + hex(u) + " " + hex(r.value()) + " " + std::to_string(n),
           label("binvert", n, n, 0));
  }
  py.run();
}

// k-th roots for odd k: k = 1, small, large and B - 1; R^k = A, Y*R^k = 1,
// R^k * A^(k-1) = 1 modulo B^n.
TEST(HenselRoots, OddRootsMatchPython) {
  Rng rng(0xA);
  Oracle py;
  const limb ks[] = {1, 3, 5, 7, 101, 65537, (limb(1) << 63) + 1, kB1};
  for (size_t n : {1, 2, 3, 5, 16, 33}) {
    for (limb k : ks) {
      Limbs a = odd(random_limbs(rng, n, Shape::Mixed));
      std::string tail = " " + std::to_string(k) + " " + std::to_string(n);
      std::string what = label("roots", n, 0, 0) + " k=" + std::to_string(k);
      Limbs r(n), rinv(n), rm1(n);
      nxn_broot(r.data(), a.data(), n, k);
      py.add("root " + hex(a) + " " + hex(r) + tail, "broot " + what);
      Guarded tp(3 * n + 2);
      nxn_brootinv(rinv.data(), a.data(), n, k, tp.p());
      EXPECT_TRUE(tp.intact()) << what;
      py.add("rootinv " + hex(a) + " " + hex(rinv) + tail, "brootinv " + what);
      nxn_broot_invm1(rm1.data(), a.data(), n, k);
      py.add("invm1 " + hex(a) + " " + hex(rm1) + tail, "broot_invm1 " + what);
    }
  }
  py.run();
}

// Inverse square roots exist exactly for Y = 1 mod 8 (mod 4 at one bit).
TEST(HenselSqrt, InverseRootAndRoot) {
  Rng rng(0xB);
  Oracle py;
  for (nx_bits_t bits : {1, 2, 3, 4, 5, 63, 64, 65, 127, 128, 129, 200, 1000, 4097}) {
    size_t c = bits / 64 + 1;
    Limbs y = random_limbs(rng, c, Shape::Mixed);
    y[0] = (y[0] & ~limb(7)) | 1;
    Guarded r(c), tp(2 * c);
    ASSERT_EQ(nxn_bsqrtinv(r.p(), y.data(), bits, tp.p()), 1) << "bits=" << bits;
    EXPECT_TRUE(r.intact() && tp.intact()) << "bits=" << bits;
    py.add("sqrtinv " + hex(y) + " " + hex(r.value()) + " " + std::to_string(bits),
           "bsqrtinv bits=" + std::to_string(bits));
    if (bits >= 64) {
      size_t n = bits / 64;
      Guarded root(n), tp3(3 * c);
      nxn_bsqrt(root.p(), y.data(), bits, tp3.p());
      EXPECT_TRUE(root.intact() && tp3.intact()) << "bits=" << bits;
      py.add("sqrt " + hex(y) + " " + hex(root.value()) + " " + std::to_string(n),
             "bsqrt bits=" + std::to_string(bits));
    }
  }
  py.run();

  struct Case {
    limb y0;
    nx_bits_t bits;
    int ok;
  };
  const Case cases[] = {{5, 3, 0}, {5, 100, 0}, {3, 2, 0}, {7, 64, 0},
                        {3, 1, 0}, {5, 1, 1},   {9, 2, 1}, {13, 1, 1}};
  for (auto [y0, bits, ok] : cases) {
    limb y[3] = {y0, 0, 0}, r[3], tp[6];
    EXPECT_EQ(nxn_bsqrtinv(r, y, bits, tp), ok) << "y=" << y0 << " bits=" << bits;
  }
}

}  // namespace
