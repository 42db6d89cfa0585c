// Integer products: nxz_mul of two n-limb operands, time per product.
#include "orvek.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void fill(nxz_ptr z, nx_size_t n, uint64_t seed) {
  nx_ptr p = nxz_limbs_write(z, n);
  for (nx_size_t i = 0; i < n; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    p[i] = seed ^ (seed >> 29);
  }
  p[n - 1] |= 1;
  nxz_limbs_finish(z, n);
}

void BM_nxz_mul(benchmark::State& state) {
  nx_size_t n = state.range(0);
  nxz_t a, b, r;
  nxz_inits(a, b, r, nullptr);
  fill(a, n, 1);
  fill(b, n, 2);
  nxz_mul(r, a, b);  // r keeps its storage from here on
  for (auto _ : state) {
    nxz_mul(r, a, b);
    benchmark::DoNotOptimize(r->_nx_d);
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(n) + " x " + std::to_string(n) + " limbs");
  nxz_clears(a, b, r, nullptr);
}
BENCHMARK(BM_nxz_mul)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096);

}  // namespace
