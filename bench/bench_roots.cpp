// Square and k-th roots and the perfect-power test: time per call by input
// size, with the product nxn_mul_n of the input's limb count beside the
// square root, whose cost it is measured against.
#include "orvek.h"


#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Returns n + 1 limbs, the operand proper being the low n; n must be at least 1. The same seed
// gives the same limbs on each run.
std::vector<nx_limb_t> operand(nx_size_t n, unsigned seed) {
  std::vector<nx_limb_t> v(size_t(n) + 1);
  // The xorshift steps below would stay at zero forever from a zero state. The multiplier is odd,
  // so the start is nonzero for the small seeds used here.
  unsigned long x = 0x9E3779B97F4A7C15ul * (seed + 1);
  for (auto& w : v) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    w = x;
  }
  // Sets the top bit of limb n - 1, so the operand has exactly 64n significant bits and no leading
  // zero limb.
  v[size_t(n) - 1] |= 1ul << 63;
  return v;
}

void BM_nxn_sqrtrem(benchmark::State& state) {
  nx_size_t n = state.range(0);
  bool rem = state.range(1) != 0;
  auto u = operand(n, 1);
  // A root of n limbs needs n / 2 limbs rounded up, so n / 2 + 2 leaves room for odd n too: n = 1
  // needs 1 and gets 2.
  std::vector<nx_limb_t> s(size_t(n / 2 + 2)), r(size_t(n + 1));
  for (auto _ : state) {
    // A null remainder pointer selects the root-only case.
    nxn_sqrtrem(s.data(), rem ? r.data() : nullptr, u.data(), n);
    benchmark::DoNotOptimize(s.data());
  }
  state.SetLabel(std::to_string(n) + (rem ? " limbs, with remainder" : " limbs, root only"));
}
BENCHMARK(BM_nxn_sqrtrem)
    ->ArgsProduct({{1, 2, 4, 16, 64, 256, 1024, 4096, 16384, 51906}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_nxn_mul_n(benchmark::State& state) {
  nx_size_t n = state.range(0);
  auto a = operand(n, 2), b = operand(n, 3);
  std::vector<nx_limb_t> r(size_t(2 * n));
  for (auto _ : state) {
    nxn_mul_n(r.data(), a.data(), b.data(), n);
    benchmark::DoNotOptimize(r.data());
  }
  state.SetLabel(std::to_string(n) + " limbs");
}
// These sizes also occur in the BM_nxn_sqrtrem list, so root and product can be compared row by
// row.
BENCHMARK(BM_nxn_mul_n)->Arg(1024)->Arg(16384)->Arg(51906)->Unit(benchmark::kMicrosecond);

void BM_nxn_rootrem(benchmark::State& state) {
  nx_size_t n = state.range(0);
  nx_limb_t k = nx_limb_t(state.range(1));
  auto u = operand(n, 4);
  // The k-th root takes n / k limbs rounded up: for n = 16 and k = 3 that is 6, and 8 are
  // allocated.
  std::vector<nx_limb_t> s(size_t(n / k + 3)), r(size_t(n + 1));
  for (auto _ : state) {
    nxn_rootrem(s.data(), r.data(), u.data(), n, k);
    benchmark::DoNotOptimize(s.data());
  }
  state.SetLabel(std::to_string(n) + " limbs, k = " + std::to_string(k));
}
BENCHMARK(BM_nxn_rootrem)
    ->ArgsProduct({{16, 256, 4096}, {3, 5, 64}})
    ->Unit(benchmark::kMicrosecond);

// A non-power (the common case) and an exact cube.
void BM_nxz_perfect_power_p(benchmark::State& state) {
  nx_size_t n = state.range(0);
  bool cube = state.range(1) != 0;
  nxz_t u;
  nxz_init(u);
  // For a cube only the root is generated, with a third of n limbs rounded up. At n = 4 the root
  // has 2 limbs and its cube 6, which is why the label reads the size from u.
  auto v = operand(cube ? (n + 2) / 3 : n, 5);
  // v.size() - 1 leaves out the spare limb that operand() appends; the copy loop stops at the same
  // count.
  nx_ptr p = nxz_limbs_write(u, nx_size_t(v.size() - 1));
  for (size_t i = 0; i + 1 < v.size(); ++i) p[i] = v[i];
  nxz_limbs_finish(u, nx_size_t(v.size() - 1));
  if (cube) nxz_pow_ui(u, u, 3);
  for (auto _ : state) benchmark::DoNotOptimize(nxz_perfect_power_p(u));
  state.SetLabel(std::to_string(nxz_size(u)) + (cube ? " limbs, a cube" : " limbs, no power"));
  nxz_clear(u);
}
BENCHMARK(BM_nxz_perfect_power_p)
    ->ArgsProduct({{4, 64, 1024}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
