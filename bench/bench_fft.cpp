// Balanced products in the transform range through the entry point
// nxn_mul_n, and squares through nxn_sqr: time per operation from 4096 to
// 1048576 limbs, with the wrap-around product modulo B^m - 1 that carries
// them at its preferred size beside.
#include "orvek.h"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

namespace {

using orvek::bench::filled;

void BM_mul_n(benchmark::State& state) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), b = filled(n, 2), r = filled(2 * n, 3);
  for (auto _ : state) {
    nxn_mul_n(r.data(), a.data(), b.data(), n);
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
  state.counters["limbs"] = double(n);
}

void BM_sqr(benchmark::State& state) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), r = filled(2 * n, 3);
  for (auto _ : state) {
    nxn_sqr(r.data(), a.data(), n);
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
  state.counters["limbs"] = double(n);
}

// {r, m} = A B mod (B^m - 1) with m = nxn_mulmod_bnm1_next_size(n) and both
// operands of m limbs: the full wrap-around case.
void BM_mulmod_bnm1(benchmark::State& state) {
  const nx_size_t m = nxn_mulmod_bnm1_next_size(state.range(0));
  auto a = filled(m, 1), b = filled(m, 2), r = filled(m, 3), t = filled(2 * m + 4, 4);
  for (auto _ : state) {
    nxn_mulmod_bnm1(r.data(), m, a.data(), m, b.data(), m, t.data());
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
  state.counters["limbs"] = double(m);
}

}  // namespace

BENCHMARK(BM_mul_n)->RangeMultiplier(4)->Range(4096, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sqr)->RangeMultiplier(4)->Range(4096, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mulmod_bnm1)->RangeMultiplier(4)->Range(4096, 1 << 20)->Unit(benchmark::kMillisecond);
