// Factorials, binomials and Fibonacci numbers: time per call by argument.
#include "orvek.h"

#include <benchmark/benchmark.h>

namespace {

// One r is reused by the whole loop, so its init and clear stay out of the timing. The label is
// built after the loop because its limb count comes from the last result.
void BM_nxz_fac_ui(benchmark::State& state) {
  unsigned long n = (unsigned long)state.range(0);
  nxz_t r;
  nxz_init(r);
  for (auto _ : state) {
    nxz_fac_ui(r, n);
    benchmark::DoNotOptimize(r->_nx_d);
  }
  state.SetLabel(std::to_string(n) + "!, " + std::to_string(nxz_size(r)) + " limbs");
  nxz_clear(r);
}
// 20! is the largest factorial below 2^64 and 34! the largest below 2^128.
BENCHMARK(BM_nxz_fac_ui)->Arg(20)->Arg(34)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)
    ->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_nxz_bin_uiui(benchmark::State& state) {
  unsigned long n = (unsigned long)state.range(0), k = (unsigned long)state.range(1);
  nxz_t r;
  nxz_init(r);
  for (auto _ : state) {
    nxz_bin_uiui(r, n, k);
    benchmark::DoNotOptimize(r->_nx_d);
  }
  state.SetLabel("C(" + std::to_string(n) + ", " + std::to_string(k) + ")");
  nxz_clear(r);
}
// C(67, 33), about 1.42e19, still fits 64 bits, while C(68, 34) does not.
BENCHMARK(BM_nxz_bin_uiui)
    ->Args({67, 33})->Args({100000, 20})->Args({100000, 1000})->Args({2000, 1000})
    ->Args({1000000, 500000})->Args({1000000, 62500})->Args({10000000, 100000})
    ->Unit(benchmark::kMicrosecond);

void BM_nxz_fib_ui(benchmark::State& state) {
  unsigned long n = (unsigned long)state.range(0);
  nxz_t r;
  nxz_init(r);
  for (auto _ : state) {
    nxz_fib_ui(r, n);
    benchmark::DoNotOptimize(r->_nx_d);
  }
  state.SetLabel("F(" + std::to_string(n) + ")");
  nxz_clear(r);
}
// F(93), about 1.22e19, is the largest Fibonacci number below 2^64.
BENCHMARK(BM_nxz_fib_ui)->Arg(93)->Arg(1000)->Arg(100000)->Arg(10000000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
