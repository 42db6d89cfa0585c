// Integer products: nxz_mul of two n-limb operands, time per product.
#include "orvek.h"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using orvek::bench::fill_integer;

void BM_nxz_mul(benchmark::State& state) {
  nx_size_t n = state.range(0);
  nxz_t a, b, r;
  nxz_inits(a, b, r, nullptr);
  fill_integer(a, n, 1);
  fill_integer(b, n, 2);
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
