// Integer products: nxz_mul of two n-limb operands and of one by itself,
// time per product. The sizes 1 to 16 show the fixed cost of the entry
// point in front of the schoolbook kernels.
#include "orvek.h"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using orvek::bench::fill_integer;

// n x n limbs; the square when `square`.
void run_mul(benchmark::State& state, bool square) {
  nx_size_t n = state.range(0);
  nxz_t a, b, r;
  nxz_inits(a, b, r, nullptr);
  fill_integer(a, n, 1);
  fill_integer(b, n, 2);
  nxz_srcptr v = square ? a : b;
  nxz_mul(r, a, v);  // r keeps its storage from here on
  for (auto _ : state) {
    nxz_mul(r, a, v);
    benchmark::DoNotOptimize(r->_nx_d);
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(n) + (square ? "^2" : " x " + std::to_string(n)) + " limbs");
  nxz_clears(a, b, r, nullptr);
}

void BM_nxz_mul(benchmark::State& state) { run_mul(state, false); }
void BM_nxz_mul_square(benchmark::State& state) { run_mul(state, true); }
BENCHMARK(BM_nxz_mul)->DenseRange(1, 8)->Arg(12)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096);
BENCHMARK(BM_nxz_mul_square)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(1024);

}  // namespace
