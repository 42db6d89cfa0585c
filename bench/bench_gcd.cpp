// GCD and extended GCD of two random n-limb numbers, time per operation
// (the copies of the operands that the destructive calls need are included
// in the time), with an n-limb product beside them for the ratio: the
// half-GCD makes a GCD cost O(log n) products.
#include "orvek.h"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using orvek::bench::filled;

void BM_gcd(benchmark::State& state) {
  nx_size_t n = state.range(0);
  auto ap = filled(n, 11), bp = filled(n, 12);
  ap[0] |= 1;
  ap[n - 1] |= 1, bp[n - 1] |= 1;
  std::vector<nx_limb_t> u(n), v(n), g(n);
  for (auto _ : state) {
    nxn_copyi(u.data(), ap.data(), n);
    nxn_copyi(v.data(), bp.data(), n);
    benchmark::DoNotOptimize(nxn_gcd(g.data(), u.data(), n, v.data(), n));
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(n) + " limbs");
}
BENCHMARK(BM_gcd)->RangeMultiplier(4)->Range(16, 65536)->Unit(benchmark::kMicrosecond);

void BM_gcdext(benchmark::State& state) {
  nx_size_t n = state.range(0);
  auto ap = filled(n, 13), bp = filled(n, 14);
  ap[n - 1] |= 1, bp[n - 1] |= 1;
  std::vector<nx_limb_t> u(n), v(n), g(n), s(n + 1);
  for (auto _ : state) {
    nxn_copyi(u.data(), ap.data(), n);
    nxn_copyi(v.data(), bp.data(), n);
    nx_size_t sn;
    benchmark::DoNotOptimize(nxn_gcdext(g.data(), s.data(), &sn, u.data(), n, v.data(), n));
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(n) + " limbs");
}
BENCHMARK(BM_gcdext)->RangeMultiplier(4)->Range(16, 65536)->Unit(benchmark::kMicrosecond);

// Both cofactors: the integer extended GCD.
void BM_gcdext_both(benchmark::State& state) {
  nx_size_t n = state.range(0);
  nxz_t a, b, g, s, t;
  nxz_init(a), nxz_init(b), nxz_init(g), nxz_init(s), nxz_init(t);
  orvek::bench::fill_integer(a, n, 15);
  orvek::bench::fill_integer(b, n, 16);
  for (auto _ : state) {
    nxz_gcdext(g, s, t, a, b);
    benchmark::ClobberMemory();
  }
  nxz_clear(a), nxz_clear(b), nxz_clear(g), nxz_clear(s), nxz_clear(t);
  state.SetLabel(std::to_string(n) + " limbs");
}
BENCHMARK(BM_gcdext_both)->RangeMultiplier(4)->Range(16, 65536)->Unit(benchmark::kMicrosecond);

// The product the ratios are taken against.
void BM_gcd_product_ref(benchmark::State& state) {
  nx_size_t n = state.range(0);
  auto ap = filled(n, 17), bp = filled(n, 18);
  std::vector<nx_limb_t> rp(2 * n);
  for (auto _ : state) {
    nxn_mul_n(rp.data(), ap.data(), bp.data(), n);
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(n) + " x " + std::to_string(n) + " limbs");
}
BENCHMARK(BM_gcd_product_ref)->Arg(1024)->Arg(4096)->Arg(16384)->Arg(65536)->Unit(benchmark::kMicrosecond);

}  // namespace
