// The C++ value types against the same work in C calls: a = b * c + d and a
// loop of x += y, time per statement at 4, 64 and 4096 limbs.
#include "orvek.hpp"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

namespace {

using orvek::bench::fill_integer;

// The addend d gets 2n limbs to match the length of the product b * c, so the addition runs over
// the full result.
void BM_c_mul_add(benchmark::State& state) {
  const nx_size_t n = state.range(0);
  nxz_t a, b, c, d;
  nxz_inits(a, b, c, d, nullptr);
  fill_integer(b, n, 1);
  fill_integer(c, n, 2);
  fill_integer(d, 2 * n, 3);
  for (auto _ : state) {
    nxz_mul(a, b, c);
    nxz_add(a, a, d);
    benchmark::DoNotOptimize(a->_nx_d);
    benchmark::ClobberMemory();
  }
  nxz_clears(a, b, c, d, nullptr);
}

// Seeds and sizes repeat those of BM_c_mul_add, so both time the same values; changing one side
// alone would spoil the comparison.
void BM_cpp_mul_add(benchmark::State& state) {
  const nx_size_t n = state.range(0);
  orvek::integer a, b, c, d;
  fill_integer(b.get(), n, 1);
  fill_integer(c.get(), n, 2);
  fill_integer(d.get(), 2 * n, 3);
  for (auto _ : state) {
    a = b * c + d;
    benchmark::DoNotOptimize(a.get()->_nx_d);
    benchmark::ClobberMemory();
  }
}

// x is never reset, so it keeps growing by y. After k additions it is still below (k + 1) B^n, so
// for any practical k it gains at most one limb.
void BM_c_add_loop(benchmark::State& state) {
  const nx_size_t n = state.range(0);
  nxz_t x, y;
  nxz_inits(x, y, nullptr);
  fill_integer(x, n, 4);
  fill_integer(y, n, 5);
  for (auto _ : state) {
    // One timed iteration holds 16 additions, so divide its time by 16 for a single one.
    for (int i = 0; i < 16; ++i) nxz_add(x, x, y);
    benchmark::DoNotOptimize(x->_nx_d);
    benchmark::ClobberMemory();
  }
  nxz_clears(x, y, nullptr);
}

// Start values and the inner count of 16 must stay equal to those in BM_c_add_loop.
void BM_cpp_add_loop(benchmark::State& state) {
  const nx_size_t n = state.range(0);
  orvek::integer x, y;
  fill_integer(x.get(), n, 4);
  fill_integer(y.get(), n, 5);
  for (auto _ : state) {
    for (int i = 0; i < 16; ++i) x += y;
    benchmark::DoNotOptimize(x.get()->_nx_d);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_c_mul_add)->Arg(4)->Arg(64)->Arg(4096);
BENCHMARK(BM_cpp_mul_add)->Arg(4)->Arg(64)->Arg(4096);
BENCHMARK(BM_c_add_loop)->Arg(4)->Arg(64)->Arg(4096);
BENCHMARK(BM_cpp_add_loop)->Arg(4)->Arg(64)->Arg(4096);

}  // namespace
