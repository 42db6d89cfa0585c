// Every per-class implementation of the multiply kernels against the
// portable body, over many lengths: 1 to 300 and a few thousand limbs,
// random and extreme data, operands one limb off 16-byte alignment, guard
// limbs around every output, and the overlaps the contracts allow. The
// assembly bodies are run where the processor has their instructions
// (runs_here in kernel_support.hpp).
#include "kernel_support.hpp"
#include "kernels/portable/mul1.hpp"

#include <cstring>

using namespace orvek::test;
namespace portable = orvek::portable;
namespace kernels = orvek::kernels;

namespace {

// Lengths: every one up to 300 (each block remainder and entry point, one
// and several passes), then a few long ones.
std::vector<size_t> linear_lengths() {
  std::vector<size_t> n;
  for (size_t i = 1; i <= 300; ++i) n.push_back(i);
  for (size_t i : {511, 1024, 2047, 3001}) n.push_back(i);
  return n;
}

// A shape per case: mostly random, with all-zero, all-ones, runs of 0 and
// B - 1, and top-bit limbs in turn.
Shape shape_for(size_t k) {
  static const Shape shapes[] = {Shape::Random, Shape::Ones,   Shape::Random, Shape::Runs,
                                 Shape::Zeros,  Shape::TopBit, Shape::Sparse, Shape::Random};
  return shapes[k % 8];
}
limb multiplier_for(Rng& rng, size_t k) {
  switch (k % 5) {
    case 0: return ~limb(0);
    case 1: return rng.next() | (limb(1) << 63);
    case 2: return 1 + rng.below(2);
    default: return rng.next();
  }
}

// Output buffer with guards; the operand start is offset by `off` limbs
// from a 16-byte boundary.
struct Out {
  Out(size_t n, size_t off) : g(n + off, 3), off(off) {}
  limb* p() { return g.p() + off; }
  Limbs value() const {
    Limbs v = g.value();
    return Limbs(v.begin() + long(off), v.end());
  }
  void set(const Limbs& x) { std::copy(x.begin(), x.end(), p()); }
  Guarded g;
  size_t off;
};
// An input copy at the same offset.
struct In {
  In(const Limbs& x, size_t off) : v(x.size() + off + 1), off(off) {
    std::copy(x.begin(), x.end(), v.begin() + long(off));
  }
  const limb* p() const { return v.data() + off; }
  Limbs v;
  size_t off;
};

using Failures = FailureLog<10>;

// The BMI2/ADX flag of the x86_64 bodies set to `on` for a scope (and to
// what the table fill found on this processor afterwards).
class MulxFlag {
 public:
  explicit MulxFlag(bool on) {
    nxn_cpuvec_init();
    saved_ = orvek_mulx_adx;
    orvek_mulx_adx = on && saved_ ? 1 : 0;
  }
  ~MulxFlag() { orvek_mulx_adx = saved_; }
  MulxFlag(const MulxFlag&) = delete;
  MulxFlag& operator=(const MulxFlag&) = delete;

 private:
  unsigned char saved_;
};

// mul_1, addmul_1, submul_1 and their carry-in forms; mul_1 also in place.
void one_limb_sweep() {
  using Fn = kernels::mul_1_fn;
  using FnC = kernels::mul_1c_fn;
  struct Op {
    const char* name;
    std::vector<Named<Fn>> plain;
    std::vector<Named<FnC>> carry;
    Fn ref;
    FnC refc;
    bool accumulate;
  };
  const Op ops[] = {
      {"mul_1", implementations(kernels::mul_1_impls),
       implementations(kernels::mul_1c_impls), &portable::mul_1, &portable::mul_1c, false},
      {"addmul_1", implementations(kernels::addmul_1_impls),
       implementations(kernels::addmul_1c_impls), &portable::addmul_1, &portable::addmul_1c, true},
      {"submul_1", implementations(kernels::submul_1_impls),
       implementations(kernels::submul_1c_impls), &portable::submul_1, &portable::submul_1c, true},
  };
  Rng rng(0x5a17);
  Failures f;
  size_t k = 0;
  for (size_t n : linear_lengths()) {
    ++k;
    const size_t off = k & 1;
    const Limbs u = random_limbs(rng, n, shape_for(k)), r0 = random_limbs(rng, n, shape_for(k + 3));
    const limb v = multiplier_for(rng, k), c = k % 3 ? rng.next() : ~limb(0);
    const In up(u, off);
    const std::string ctx = " n=" + std::to_string(n) + " off=" + std::to_string(off);
    for (const Op& op : ops) {
      Limbs want = r0, want_c = r0;
      const limb h = op.ref(want.data(), u.data(), nx_size_t(n), v);
      const limb h_c = op.refc(want_c.data(), u.data(), nx_size_t(n), v, c);
      for (const auto& i : op.plain) {
        Out r(n, off);
        if (op.accumulate) r.set(r0);
        const limb got = i.fn(r.p(), up.p(), nx_size_t(n), v);
        f.check(got == h && r.value() == want && r.g.guards_intact(), i.name + ctx);
        if (!op.accumulate) {
          Out w(n, off);
          w.set(u);
          f.check(i.fn(w.p(), w.p(), nx_size_t(n), v) == h && w.value() == want, i.name + " in place" + ctx);
        }
      }
      for (const auto& i : op.carry) {
        Out r(n, off);
        if (op.accumulate) r.set(r0);
        const limb got = i.fn(r.p(), up.p(), nx_size_t(n), v, c);
        f.check(got == h_c && r.value() == want_c && r.g.guards_intact(), i.name + ctx);
      }
    }
  }
}

// The x86_64 bodies take their mulx/adcx/adox path where the processor has
// BMI2 and ADX, and the base-instruction path where it lacks either.
TEST(MulKernelSweep, OneLimbMultipliers) {
  MulxFlag as_filled(true);
  one_limb_sweep();
}
TEST(MulKernelSweep, OneLimbMultipliersWithoutMulx) {
  MulxFlag cleared(false);
  one_limb_sweep();
}

// addmul_2: rp[n] is written and never read, whatever it held.
TEST(MulKernelSweep, AddmulTwo) {
  auto impls = implementations(kernels::addmul_2_impls);
  Rng rng(0xadd2);
  Failures f;
  size_t k = 0;
  for (size_t n : linear_lengths()) {
    ++k;
    const size_t off = k & 1;
    const Limbs u = random_limbs(rng, n, shape_for(k)), r0 = random_limbs(rng, n, shape_for(k + 1));
    const Limbs v = {multiplier_for(rng, k), multiplier_for(rng, k + 2)};
    Limbs want = r0;
    want.push_back(0);
    const limb h = portable::addmul_2(want.data(), u.data(), nx_size_t(n), v.data());
    const In up(u, off);
    for (const auto& i : impls) {
      Out r(n + 1, off);
      r.set(r0);
      r.p()[n] = ~limb(0);
      const limb got = i.fn(r.p(), up.p(), nx_size_t(n), v.data());
      f.check(got == h && r.value() == want && r.g.guards_intact(), i.name + " n=" + std::to_string(n));
    }
  }
}

// The schoolbook product over every un <= 40 with several vn, a band of
// larger sizes, and a long unbalanced one; the square and the low half
// for every n <= 70 and a few larger.
TEST(MulKernelSweep, Schoolbook) {
  auto mul = implementations(kernels::mul_basecase_impls);
  auto sqr = implementations(kernels::sqr_basecase_impls);
  auto mullo = implementations(kernels::mullo_basecase_impls);
  Rng rng(0xb45e);
  Failures f;
  std::vector<std::pair<size_t, size_t>> sizes;
  for (size_t un = 1; un <= 40; ++un)
    for (size_t vn : {size_t(1), size_t(2), size_t(3), un / 3 + 1, un / 2 + 1, un - 1, un})
      if (vn >= 1 && vn <= un) sizes.push_back({un, vn});
  for (size_t un : {63, 64, 65, 100, 150}) sizes.push_back({un, un}), sizes.push_back({un, un / 2 + 3});
  sizes.push_back({1500, 7});
  size_t k = 0;
  for (auto [un, vn] : sizes) {
    ++k;
    const size_t off = k & 1;
    const Limbs u = random_limbs(rng, un, shape_for(k)), v = random_limbs(rng, vn, shape_for(k + 5));
    Limbs want(un + vn);
    portable::mul_basecase(want.data(), u.data(), nx_size_t(un), v.data(), nx_size_t(vn));
    const In up(u, off), vp(v, off ^ 1);
    for (const auto& i : mul) {
      Out r(un + vn, off);
      i.fn(r.p(), up.p(), nx_size_t(un), vp.p(), nx_size_t(vn));
      f.check(r.value() == want && r.g.guards_intact(),
              i.name + " un=" + std::to_string(un) + " vn=" + std::to_string(vn));
    }
  }
  std::vector<size_t> square_sizes;
  for (size_t n = 1; n <= 70; ++n) square_sizes.push_back(n);
  for (size_t n : {100, 127, 200}) square_sizes.push_back(n);
  for (size_t n : square_sizes) {
    ++k;
    const size_t off = k & 1;
    const Limbs u = random_limbs(rng, n, shape_for(k)), v = random_limbs(rng, n, shape_for(k + 2));
    Limbs want(2 * n), low(2 * n);
    portable::mul_basecase(want.data(), u.data(), nx_size_t(n), u.data(), nx_size_t(n));
    portable::mul_basecase(low.data(), u.data(), nx_size_t(n), v.data(), nx_size_t(n));
    low.resize(n);
    const In up(u, off), vp(v, off);
    for (const auto& i : sqr) {
      Out r(2 * n, off);
      i.fn(r.p(), up.p(), nx_size_t(n));
      f.check(r.value() == want && r.g.guards_intact(), i.name + " n=" + std::to_string(n));
    }
    for (const auto& i : mullo) {
      Out r(n, off ^ 1);
      i.fn(r.p(), up.p(), vp.p(), nx_size_t(n));
      f.check(r.value() == low && r.g.guards_intact(), i.name + " n=" + std::to_string(n));
    }
  }
}

// Montgomery reduction: the value rp + c B^n is unique, so every
// implementation must match the portable one exactly, with rp apart from
// up, rp = up and rp = up + n.
TEST(MulKernelSweep, MontgomeryReduction) {
  auto redc_1 = implementations(kernels::redc_1_impls);
  Rng rng(0x4edc);
  Failures f;
  std::vector<size_t> sizes;
  for (size_t n = 1; n <= 48; ++n) sizes.push_back(n);
  for (size_t n : {99, 100, 255}) sizes.push_back(n);
  size_t k = 0;
  for (size_t n : sizes) {
    ++k;
    Limbs m = random_normalized(rng, n, shape_for(k));
    m[0] |= 1;
    const Limbs u = random_limbs(rng, 2 * n, shape_for(k + 1));
    const limb minv = 0 - orvek::binvert_limb(m[0]);
    Limbs want(n), scratch = u;
    const limb c = portable::redc_1(want.data(), scratch.data(), m.data(), nx_size_t(n), minv);
    const std::string ctx = " n=" + std::to_string(n);
    for (const auto& i : redc_1) {
      Out r(n, k & 1);
      Limbs w = u;
      f.check(i.fn(r.p(), w.data(), m.data(), nx_size_t(n), minv) == c && r.value() == want &&
                  r.g.guards_intact(),
              i.name + ctx);
      w = u;
      f.check(i.fn(w.data(), w.data(), m.data(), nx_size_t(n), minv) == c &&
                  Limbs(w.begin(), w.begin() + long(n)) == want,
              i.name + " rp=up" + ctx);
      w = u;
      f.check(i.fn(w.data() + n, w.data(), m.data(), nx_size_t(n), minv) == c &&
                  Limbs(w.begin() + long(n), w.end()) == want,
              i.name + " rp=up+n" + ctx);
    }
  }
}

// The generic class's table, as on a processor the class tables do not
// list: the compositions then run on the x86_64 one-limb bodies, on both
// of their paths. Products, squares (below the generic toom2_sqr_cutoff,
// 30), low halves and nxn_mul_2 against the portable bodies.
TEST(MulKernelSweep, GenericClassCompositions) {
  Rng rng(0x9e4e);
  Failures f;
  for (bool mulx : {true, false}) {
    MulxFlag flag(mulx);
    const nxn_cpuvec_t filled = nxn_cpuvec;
    std::memcpy(&nxn_cpuvec, &orvek::dispatch::class_table(orvek::dispatch::CpuClass::generic),
                sizeof nxn_cpuvec);
    for (size_t n = 1; n <= 40; ++n) {
      const std::string ctx = std::string(mulx ? " mulx" : " base") + " n=" + std::to_string(n);
      const Limbs u = random_limbs(rng, n, shape_for(n)), v = random_limbs(rng, n, shape_for(n + 1));
      for (size_t vn : {size_t(1), size_t(2), n / 2 + 1, n}) {
        if (vn > n) continue;
        Limbs want(n + vn);
        portable::mul_basecase(want.data(), u.data(), nx_size_t(n), v.data(), nx_size_t(vn));
        Out r(n + vn, n & 1);
        nxn_mul_basecase(r.p(), u.data(), nx_size_t(n), v.data(), nx_size_t(vn));
        f.check(r.value() == want && r.g.guards_intact(), "mul_basecase vn=" + std::to_string(vn) + ctx);
      }
      const Limbs v2 = {rng.next(), ~limb(0) - rng.below(2)};
      Limbs want2(n + 1);
      const limb h2 = portable::mul_2(want2.data(), u.data(), nx_size_t(n), v2.data());
      Out r2(n + 1, 1);
      f.check(nxn_mul_2(r2.p(), u.data(), nx_size_t(n), v2.data()) == h2 && r2.value() == want2 &&
                  r2.g.guards_intact(),
              "mul_2" + ctx);
      if (n < 30) {
        Limbs want(2 * n);
        portable::mul_basecase(want.data(), u.data(), nx_size_t(n), u.data(), nx_size_t(n));
        Out r(2 * n, 1);
        nxn_sqr_basecase(r.p(), u.data(), nx_size_t(n));
        f.check(r.value() == want && r.g.guards_intact(), "sqr_basecase" + ctx);
      }
      Limbs low(2 * n);
      portable::mul_basecase(low.data(), u.data(), nx_size_t(n), v.data(), nx_size_t(n));
      low.resize(n);
      Out r(n, 0);
      nxn_mullo_basecase(r.p(), u.data(), v.data(), nx_size_t(n));
      f.check(r.value() == low && r.g.guards_intact(), "mullo_basecase" + ctx);
    }
    std::memcpy(&nxn_cpuvec, &filled, sizeof nxn_cpuvec);
  }
}

}  // namespace
