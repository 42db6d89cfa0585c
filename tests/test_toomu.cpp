// Unbalanced Toom-Cook products and the Toom-2 middle product against the
// schoolbook forms: at the size pairs where the general product hands work
// to each of them (with exactly the scratch it hands out), at their smallest
// splits with pieces chosen to drive every sign of the evaluations, and
// through deep recursion with lowered thresholds.
#include "mul/toom_unbalanced.hpp"
#include "toom_support.hpp"

#include <algorithm>
#include <map>

namespace orvek::test {
namespace {

nx_size_t c22() { return orvek::toom22_mul_cutoff(); }
nx_size_t c33() { return orvek::toom33_mul_cutoff(); }

struct Product {
  const char* name;
  MulFn fn;
  nx_size_t pa, pb;  // pieces of A and of B'
  nx_size_t (*itch)(nx_size_t, nx_size_t);
};
const Product kProducts[] = {
    {"toom32", nxn_toom32_mul, 3, 2, toom32_mul_scratch}, {"toom42", nxn_toom42_mul, 4, 2, toom42_mul_scratch},
    {"toom52", nxn_toom52_mul, 5, 2, toom52_mul_scratch}, {"toom62", nxn_toom62_mul, 6, 2, toom62_mul_scratch},
    {"toom43", nxn_toom43_mul, 4, 3, toom43_mul_scratch}, {"toom53", nxn_toom53_mul, 5, 3, toom53_mul_scratch},
    {"toom54", nxn_toom54_mul, 5, 4, toom54_mul_scratch}, {"toom63", nxn_toom63_mul, 6, 3, toom63_mul_scratch},
};
const Product& product(const char* name) {
  for (const Product& p : kProducts)
    if (std::string(p.name) == name) return p;
  return kProducts[0];
}

// The split of (an, bn) is usable: both top pieces have 1 to n limbs.
bool splits(const Product& p, nx_size_t an, nx_size_t bn) {
  const nx_size_t n = toom_piece_size(an, bn, p.pa, p.pb);
  const nx_size_t s = an - (p.pa - 1) * n, t = bn - (p.pb - 1) * n;
  return s >= 1 && s <= n && t >= 1 && t <= n;
}

// The unbalanced product that nxn_mul gives the pair (un, vn), un > vn, when
// it gives it one directly (nullptr otherwise: schoolbook, Toom-22, Toom-33,
// the balanced high-order forms, pieces, transform), and the scratch it
// hands over. Pieces of 2 vn limbs of a longer operand go to the product
// chosen here for (2 vn, vn).
struct Pick {
  const Product* p;
  size_t scratch;
};
Pick pick(nx_size_t un, nx_size_t vn) {
  if (vn < c22() || un == vn) return {nullptr, 0};
  if (vn < c33()) {
    const size_t ws = 9 * vn / 2 + 128;
    if (un >= 3 * vn || 4 * un < 5 * vn) return {nullptr, 0};
    return {&product(4 * un >= 7 * vn ? "toom42" : "toom32"), ws};
  }
  if (un + vn >= 4000 && 3 * vn >= 2000) return {nullptr, 0};
  if (vn >= 300 && 3 * un + 12 < 4 * vn) return {nullptr, 0};
  const size_t ws = 4 * vn + 64;
  const char* name = nullptr;
  if (2 * un >= 5 * vn || 6 * un < 7 * vn)
    name = nullptr;
  else if (2 * un < 3 * vn)
    name = vn < 100 ? "toom32" : "toom43";
  else if (6 * un >= 11 * vn)
    name = vn < 110 ? "toom42" : "toom63";
  else if (4 * un >= 7 * vn)
    name = vn < 100 ? "toom42" : "toom53";
  else
    name = vn < 110 ? "toom32" : "toom53";
  return {name ? &product(name) : nullptr, ws};
}

// First, middle and last un of every run of one product for this vn, and
// the 2 vn-limb piece.
std::vector<std::pair<nx_size_t, Pick>> boundary_cases(nx_size_t vn) {
  std::vector<std::pair<nx_size_t, Pick>> v;
  const Product* run = nullptr;
  nx_size_t start = 0;
  auto close = [&](nx_size_t end) {  // run covers [start, end)
    if (!run) return;
    for (nx_size_t un : {start, (start + end) / 2, end - 1}) {
      if (!v.empty() && v.back().first == un) continue;
      v.push_back({un, pick(un, vn)});
    }
  };
  for (nx_size_t un = vn + 1; un <= 3 * vn; ++un) {
    const Product* p = un < 3 * vn ? pick(un, vn).p : nullptr;
    if (p != run) {
      close(un);
      run = p, start = un;
    }
  }
  if (pick(2 * vn, vn).p) v.push_back({2 * vn, pick(2 * vn, vn)});
  return v;
}

// ---------------------------------------------------------------------------

TEST(ToomU, EachProductWhereTheGeneralProductSelectsIt) {
  Rng rng(1);
  std::vector<nx_size_t> vns = {c22(), c22() + 1, (c22() + c33()) / 2, c33() - 1, c33(), c33() + 1,
                                99, 100, 109, 110, 111, 200, 301, 450, 701, 1201};
  std::map<std::string, int> seen;
  for (nx_size_t vn : vns)
    for (auto [un, pk] : boundary_cases(vn)) {
      ASSERT_TRUE(splits(*pk.p, un, vn)) << pk.p->name << " " << un << "x" << vn;
      ASSERT_LE(size_t(pk.p->itch(un, vn)), pk.scratch) << pk.p->name << " " << un << "x" << vn;
      ++seen[pk.p->name];
      for (Shape sh : {Shape::Random, Shape::Ones, Shape::Mixed}) {
        Limbs a = random_limbs(rng, un, sh), b = random_limbs(rng, vn, sh);
        check_product(pk.p->fn, a, b, pk.scratch, std::string(pk.p->name) + " " + size_text(un, vn, sh));
      }
    }
  for (const char* name : {"toom32", "toom42", "toom43", "toom53", "toom63"}) EXPECT_GT(seen[name], 0) << name;
}

// The products that no size rule selects, over their natural ratios.
TEST(ToomU, UnselectedFormsOverTheirRatios) {
  Rng rng(2);
  const std::pair<const char*, std::vector<std::pair<nx_size_t, nx_size_t>>> cases[] = {
      {"toom52", {{241, 100}, {250, 100}, {301, 121}, {400, 130}}},
      {"toom62", {{291, 100}, {300, 100}, {400, 120}, {500, 170}}},
      {"toom54", {{121, 100}, {125, 100}, {200, 150}, {251, 199}}},
  };
  for (auto& [name, sizes] : cases)
    for (auto [an, bn] : sizes) {
      const Product& p = product(name);
      ASSERT_TRUE(splits(p, an, bn)) << name << " " << an << "x" << bn;
      for (Shape sh : {Shape::Random, Shape::Ones}) {
        Limbs a = random_limbs(rng, an, sh), b = random_limbs(rng, bn, sh);
        check_product(p.fn, a, b, p.itch(an, bn), std::string(name) + " " + size_text(an, bn, sh));
      }
    }
}

// Every product at its smallest splits (n up to 8, top pieces of 1 and of n
// limbs), with exactly its own scratch figure. Each piece is zero, all ones,
// one low limb or random, so the values at the negative points take both
// signs and zero, and the evaluation carries run the full piece length.
TEST(ToomU, SmallSplitsWithEverySign) {
  Rng rng(3);
  auto fill = [&](Limbs& x, nx_size_t n, nx_size_t pieces, unsigned pattern) {
    for (nx_size_t i = 0; i < pieces; ++i) {
      const size_t lo = i * n, hi = std::min(x.size(), size_t((i + 1) * n));
      const unsigned kind = (pattern >> (2 * i)) & 3;
      for (size_t j = lo; j < hi; ++j)
        x[j] = kind == 0 ? 0 : kind == 1 ? ~limb(0) : kind == 2 ? (j == lo ? rng.next() >> 60 : 0) : rng.next();
    }
  };
  for (const Product& p : kProducts) {
    int runs = 0;
    for (nx_size_t n : {1, 2, 3, 5, 8})
      for (nx_size_t s : {nx_size_t(1), n})
        for (nx_size_t t : {nx_size_t(1), n}) {
          const nx_size_t an = (p.pa - 1) * n + s, bn = (p.pb - 1) * n + t;
          if (an < bn || toom_piece_size(an, bn, p.pa, p.pb) != n) continue;
          ++runs;
          for (unsigned pat = 0; pat < 24; ++pat) {
            Limbs a(an), b(bn);
            fill(a, n, p.pa, unsigned(rng.next()));
            fill(b, n, p.pb, unsigned(rng.next()));
            check_product(p.fn, a, b, p.itch(an, bn),
                          std::string(p.name) + " n=" + std::to_string(n) + " " + size_text(an, bn, Shape::Mixed));
          }
        }
    EXPECT_GT(runs, 2) << p.name;
  }
}

// Toom-32's own interpolation: A(-1) and B'(-1) of equal and of opposite
// signs, a0 - a1 + a2 = 0, b0 = b1, and b0's upper limbs zero under a
// shorter b1.
TEST(ToomU, Toom32SignCases) {
  Rng rng(4);
  const nx_size_t n = 9;
  for (nx_size_t s : {nx_size_t(1), nx_size_t(4), n})
    for (nx_size_t t : {nx_size_t(1), nx_size_t(6), n})
      for (int c = 0; c < 6; ++c) {
        const nx_size_t an = 2 * n + s, bn = n + t;
        if (toom_piece_size(an, bn, 3, 2) != n) continue;
        Limbs a = random_limbs(rng, an), b = random_limbs(rng, bn);
        limb* a0 = a.data();
        limb* a1 = a.data() + n;
        limb* a2 = a.data() + 2 * n;
        if (c & 1) std::fill(a1, a1 + n, ~limb(0));  // A(-1) < 0 (unless a2 wraps it)
        if (c == 4) {  // a1 = a0 + a2 exactly: A(-1) = 0
          for (nx_size_t i = 0; i < n; ++i) a0[i] >>= 1;
          for (nx_size_t i = 0; i < s; ++i) a2[i] >>= 1;
          nxn_add(a1, a0, n, a2, s);
        }
        if (c & 2) {  // B'(-1) < 0: b0 below b1
          std::fill(b.begin() + t, b.begin() + n, 0);
          for (nx_size_t i = 0; i < t; ++i) b[i] = b[n + i] >> 1;
        }
        if (c == 5 && t == n) std::copy(b.begin() + n, b.end(), b.begin());  // b0 = b1
        check_product(nxn_toom32_mul, a, b, toom32_mul_scratch(an, bn),
                      "toom32 case " + std::to_string(c) + " " + size_text(an, bn, Shape::Random));
      }
}

// Toom-22 hands its top pieces to Toom-32 when 4s >= 5t; the scratch it
// reports then includes Toom-32's.
TEST(ToomU, Toom22TopPiecesThroughToom32) {
  Rng rng(5);
  int through = 0;
  for (nx_size_t vn : {c22() * 2, c33() - 1})
    for (nx_size_t un = vn + 1; 4 * un < 5 * vn; un += 1 + vn / 16) {
      const nx_size_t s = un / 2, n = un - s, t = vn - n;
      if (s <= t || t < c22() || 4 * s < 5 * t) continue;
      ++through;
      Limbs a = random_limbs(rng, un, Shape::Mixed), b = random_limbs(rng, vn, Shape::Mixed);
      check_product(nxn_toom22_mul, a, b, toom22_mul_scratch(un, vn), "toom22 " + size_text(un, vn, Shape::Mixed));
    }
  EXPECT_GT(through, 0);
}

// With the thresholds lowered, the general product recurses through every
// unbalanced form at small sizes (the 100 and 110 limb switches stay). The
// ratio rules need a few limbs in the smaller operand to leave every form a
// top piece: from 10 limbs on in the Toom-2 range, 12 above it.
TEST(ToomU, DeepRecursionThroughTheGeneralProduct) {
  SmallCutoffs low(10, 16, 4, 9);
  for (nx_size_t vn = 10; vn < 300; ++vn)
    for (nx_size_t un = vn + 1; un <= 3 * vn; ++un) {
      const nx_size_t m = un == 3 * vn ? 2 * vn : un;
      Pick pk = pick(m, vn);
      if (pk.p) ASSERT_TRUE(splits(*pk.p, m, vn)) << pk.p->name << " " << m << "x" << vn;
    }
  Rng rng(6);
  for (int i = 0; i < 150; ++i) {
    const nx_size_t vn = 10 + nx_size_t(rng.below(i < 100 ? 100 : 200));
    const nx_size_t un = vn + 1 + nx_size_t(rng.below(3 * vn));
    Limbs a = random_limbs(rng, un, Shape::Mixed), b = random_limbs(rng, vn, Shape::Mixed);
    Guarded r(un + vn);
    nxn_mul(r.data(), a.data(), un, b.data(), vn);
    ASSERT_EQ(r.body(), ref_mul(a, b)) << size_text(un, vn, Shape::Mixed);
    ASSERT_TRUE(r.guards_intact());
  }
  // The forms directly, their sub-products recursing under the low thresholds.
  for (const Product& p : kProducts)
    for (nx_size_t bn : {40, 61})
      for (nx_size_t an = bn; an < 3 * bn; an += 7) {
        if (!splits(p, an, bn)) continue;
        Limbs a = random_limbs(rng, an, Shape::Mixed), b = random_limbs(rng, bn, Shape::Mixed);
        check_product(p.fn, a, b, p.itch(an, bn), std::string(p.name) + " " + size_text(an, bn, Shape::Mixed));
      }
}

// ---------------------------------------------------------------------------
// Scratch: what the general product hands out covers every size at which it
// calls each form, under the thresholds of every processor class.

struct Thresholds {
  nx_size_t t22, t33;
};
const Thresholds kClasses[] = {{20, 130}, {12, 81}, {24, 65}, {18, 59}, {12, 74}, {20, 65}, {20, 74},
                               {26, 73}, {19, 66}, {23, 65}, {28, 81}, {27, 81}, {24, 66}, {20, 57},
                               {25, 32}, {16, 107}, {27, 38}};

TEST(ToomUScratch, EntryPointAreasSuffice) {
  for (const Thresholds& th : kClasses) {
    SmallCutoffs set(th.t22, th.t33, 30, 100);
    const std::string cls = "cutoffs " + std::to_string(th.t22) + "/" + std::to_string(th.t33);
    for (nx_size_t vn = th.t22; vn < 1400; vn += vn < 400 ? 1 : 7) {
      for (nx_size_t un = vn + 1; un <= 3 * vn; un += vn < 400 ? 1 : 5) {
        const nx_size_t m = un == 3 * vn ? 2 * vn : un;  // 3 vn: the 2 vn-limb piece
        Pick pk = pick(m, vn);
        if (!pk.p) continue;
        ASSERT_TRUE(splits(*pk.p, m, vn)) << cls << " " << pk.p->name << " " << m << "x" << vn;
        ASSERT_LE(size_t(pk.p->itch(m, vn)), pk.scratch) << cls << " " << pk.p->name << " " << m << "x" << vn;
      }
    }
    // The middle product gets 3n + 64 limbs (4rn + 66 with the block result
    // in front, which leaves the same).
    for (nx_size_t n = th.t22; n < 6000; n += n < 600 ? 1 : 13)
      ASSERT_LE(toom42_mulmid_scratch(n), 3 * n + 64) << cls << " n=" << n;
  }
}

// ---------------------------------------------------------------------------
// Middle product

Limbs mid_ref(const Limbs& a, const Limbs& b) {
  Limbs r(a.size() - b.size() + 3);
  nxn_mulmid_basecase(r.data(), a.data(), nx_size_t(a.size()), b.data(), nx_size_t(b.size()));
  return r;
}

void check_mulmid(const Limbs& a, const Limbs& b, size_t scratch_n, const std::string& what) {
  const nx_size_t n = nx_size_t(b.size());
  Guarded r(n + 2), ws(scratch_n);
  nxn_toom42_mulmid(r.data(), a.data(), b.data(), n, ws.data());
  EXPECT_EQ(r.body(), mid_ref(a, b)) << what;
  EXPECT_TRUE(r.guards_intact()) << what << ": result guards";
  EXPECT_TRUE(ws.guards_intact()) << what << ": scratch guards (" << scratch_n << " limbs)";
}

TEST(ToomMulmid, AgainstTheSchoolbookForm) {
  Rng rng(7);
  for (nx_size_t n : {c22(), c22() + 1, 2 * c22(), 2 * c22() + 1, nx_size_t(101), nx_size_t(256),
                      nx_size_t(301), nx_size_t(777)})
    for (Shape sh : {Shape::Random, Shape::Ones, Shape::Runs, Shape::Mixed}) {
      Limbs a = random_limbs(rng, 2 * n - 1, sh), b = random_limbs(rng, n, sh);
      check_mulmid(a, b, 3 * n + 64, "n=" + std::to_string(n) + " shape=" + std::to_string(int(sh)));
    }
}

// All sizes from 1 with the thresholds lowered: every level recurses, odd
// and even, with exactly the scratch the function reports; all-ones inputs
// make every window sum carry and every correction term large.
TEST(ToomMulmid, EverySmallSizeDeepRecursion) {
  SmallCutoffs low(4, 9, 4, 9);
  Rng rng(8);
  for (nx_size_t n = 1; n <= 70; ++n)
    for (Shape sh : {Shape::Ones, Shape::Random, Shape::Mixed}) {
      Limbs a = random_limbs(rng, 2 * n - 1, sh), b = random_limbs(rng, n, sh);
      check_mulmid(a, b, toom42_mulmid_scratch(n), "n=" + std::to_string(n) + " shape=" + std::to_string(int(sh)));
    }
  // |b0 - b1| with a borrow out of every limb but the top one, for b0 > b1
  // (b0 = B^(h-1), b1 = 1) and b0 < b1 (swapped).
  for (nx_size_t n : {16, 17, 40, 41})
    for (int c = 0; c < 2; ++c) {
      Limbs a = random_limbs(rng, 2 * n - 1, Shape::Ones), b(n, 0);
      const nx_size_t h = n / 2;
      b[c ? 0 : h - 1] = 1;
      b[c ? 2 * h - 1 : h] = 1;
      check_mulmid(a, b, toom42_mulmid_scratch(n), "borrow n=" + std::to_string(n) + " c=" + std::to_string(c));
    }
}

// ---------------------------------------------------------------------------
// An independent oracle for a few products at realistic sizes.

TEST(ToomUPython, SpotCheck) {
  Rng rng(9);
  struct Case {
    const char* name;
    nx_size_t an, bn;
  };
  const Case cases[] = {{"toom32", 150, 100}, {"toom42", 230, 100}, {"toom43", 420, 300}, {"toom53", 480, 300},
                        {"toom63", 2000, 1000}, {"toom52", 601, 250}, {"toom62", 700, 240}, {"toom54", 501, 400}};
  std::string input;
  std::vector<std::string> got;
  for (const Case& c : cases) {
    const Product& p = product(c.name);
    ASSERT_TRUE(splits(p, c.an, c.bn)) << c.name;
    Limbs a = random_limbs(rng, c.an), b = random_limbs(rng, c.bn);
    Guarded pp(c.an + c.bn), ws(p.itch(c.an, c.bn));
    p.fn(pp.data(), a.data(), c.an, b.data(), c.bn, ws.data());
    input += "mul " + to_hex(a) + " " + to_hex(b) + " 0\n";
    got.push_back(to_hex(pp.body()));
  }
  for (nx_size_t n : {nx_size_t(300), nx_size_t(513)}) {
    Limbs a = random_limbs(rng, 2 * n - 1), b = random_limbs(rng, n);
    Guarded r(n + 2), ws(3 * n + 64);
    nxn_toom42_mulmid(r.data(), a.data(), b.data(), n, ws.data());
    input += "mid " + to_hex(a) + " " + to_hex(b) + " " + std::to_string(n) + "\n";
    got.push_back(to_hex(r.body()));
  }
  auto out = python(
      "for line in sys.stdin:\n"
      "    op, a, b, n = line.split()\n"
      "    a, b, n = int(a, 16), int(b, 16), int(n)\n"
      "    if op == 'mul':\n"
      "        print('%x' % (a * b))\n"
      "    else:\n"
      "        w = 64 * n\n"
      "        m = sum(((b >> (64 * j)) & (2**64 - 1)) * ((a >> (64 * (n - 1 - j))) % 2**w) for j in range(n))\n"
      "        print('%x' % m)\n",
      input);
  ASSERT_EQ(out.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], out[i]) << "case " << i;
}

}  // namespace
}  // namespace orvek::test
