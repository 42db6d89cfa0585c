// Products: core cycles per limb product (n^2) of the schoolbook kernels,
// time per operation of the entry points, and how much the Toom-Cook
// selection gains over the schoolbook kernel at 1024 limbs.
#include "frame/frame.hpp"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using orvek::bench::filled;

// Cycles are divided by n * n because the kernel forms one limb product for each pair of limbs: at
// n = 32 a call counts as 1024 products. The result of an n by n product fills 2n limbs, hence the
// size of r.
void BM_mul_basecase(benchmark::State& state) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), b = filled(n, 2), r = filled(2 * n, 3);
  for (auto _ : state) {
    nxn_mul_basecase(r.data(), a.data(), n, b.data(), n);
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n) * double(n), "cycles/limb-product");
}
BENCHMARK(BM_mul_basecase)->Arg(4)->Arg(8)->Arg(16)->Arg(32);

void BM_sqr_basecase(benchmark::State& state) {
  const nx_size_t n = state.range(0);
  // The squaring kernel is only called up to this cutoff, so larger sizes are skipped.
  // SkipWithError does not leave the function; the return keeps the kernel and the report from
  // being reached.
  if (n > orvek::toom2_sqr_cutoff()) {
    state.SkipWithError("above this class's squaring kernel bound");
    return;
  }
  auto a = filled(n, 1), r = filled(2 * n, 3);
  for (auto _ : state) {
    nxn_sqr_basecase(r.data(), a.data(), n);
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
  // Divided by the full n * n, although a square has repeated cross products, so the figure
  // compares directly with BM_mul_basecase at the same n.
  orvek::bench::report_cycles(state, double(n) * double(n), "cycles/limb-product");
}
BENCHMARK(BM_sqr_basecase)->Arg(4)->Arg(8)->Arg(16)->Arg(32);

void BM_mul_n(benchmark::State& state) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), b = filled(n, 2), r = filled(2 * n, 3);
  for (auto _ : state) {
    nxn_mul_n(r.data(), a.data(), b.data(), n);
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
}

void BM_sqr(benchmark::State& state) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), r = filled(2 * n, 3);
  for (auto _ : state) {
    nxn_sqr(r.data(), a.data(), n);
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
}

// Shared by BM_mul_n and BM_sqr so that product and square appear at the same sizes and in the
// same unit.
void entry_sizes(benchmark::internal::Benchmark* b) {
  for (long n : {16, 32, 64, 128, 256, 512, 1024, 1999}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_mul_n)->Apply(entry_sizes);
BENCHMARK(BM_sqr)->Apply(entry_sizes);

// nxn_mul_n against the schoolbook kernel on the same 1024-limb operands,
// alternating within each iteration; "ratio" is basecase time / mul_n time.
void BM_mul_n_gain_1024(benchmark::State& state) {
  constexpr nx_size_t n = 1024;
  auto a = filled(n, 1), b = filled(n, 2), r = filled(2 * n, 3);
  using clock = std::chrono::steady_clock;
  // Running totals in microseconds over all iterations, kept apart because the benchmark's own
  // time covers both products together.
  double fast = 0, slow = 0;
  for (auto _ : state) {
    auto t0 = clock::now();
    nxn_mul_n(r.data(), a.data(), b.data(), n);
    // A compiler barrier, so that the stores of this product are not moved past the clock read
    // that ends it.
    benchmark::ClobberMemory();
    // t1 ends the first interval and starts the second, so three clock reads time both products.
    auto t1 = clock::now();
    nxn_mul_basecase(r.data(), a.data(), n, b.data(), n);
    benchmark::ClobberMemory();
    auto t2 = clock::now();
    fast += std::chrono::duration<double, std::micro>(t1 - t0).count();
    slow += std::chrono::duration<double, std::micro>(t2 - t1).count();
  }
  // The totals become means per call. The ratio needs no such division, as the iteration count
  // cancels: totals of 300 and 600 over 3 iterations give 100, 200 and a ratio of 2.
  const double it = double(state.iterations());
  state.counters["mul_n_us"] = fast / it;
  state.counters["basecase_us"] = slow / it;
  state.counters["ratio"] = slow / fast;
}
BENCHMARK(BM_mul_n_gain_1024)->Unit(benchmark::kMicrosecond);

}  // namespace
