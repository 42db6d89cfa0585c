// Multiply kernels through their public entry points: core cycles per limb of
// mul_1, addmul_1, submul_1 and addmul_2 (per limb of the vector operand; an
// addmul_2 limb is two limb products).
#include "frame/frame.hpp"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using orvek::bench::filled;

template <class Call>
void run(benchmark::State& state, Call call) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), r = filled(n + 1, 3), v = filled(2, 4);
  nxn_cpuvec_init();
  for (auto _ : state) {
    benchmark::DoNotOptimize(call(r.data(), a.data(), n, v.data()));
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n));
}

void BM_mul_1(benchmark::State& s) {
  run(s, [](nx_ptr r, nx_srcptr a, nx_size_t n, nx_srcptr v) { return nxn_mul_1(r, a, n, v[0]); });
}
void BM_addmul_1(benchmark::State& s) {
  run(s, [](nx_ptr r, nx_srcptr a, nx_size_t n, nx_srcptr v) { return nxn_addmul_1(r, a, n, v[0]); });
}
void BM_submul_1(benchmark::State& s) {
  run(s, [](nx_ptr r, nx_srcptr a, nx_size_t n, nx_srcptr v) { return nxn_submul_1(r, a, n, v[0]); });
}
void BM_addmul_2(benchmark::State& s) {
  run(s, [](nx_ptr r, nx_srcptr a, nx_size_t n, nx_srcptr v) { return nxn_addmul_2(r, a, n, v); });
}

#define ORVEK_SIZES ->Arg(8)->Arg(64)->Arg(1024)
BENCHMARK(BM_mul_1) ORVEK_SIZES;
BENCHMARK(BM_addmul_1) ORVEK_SIZES;
BENCHMARK(BM_submul_1) ORVEK_SIZES;
BENCHMARK(BM_addmul_2) ORVEK_SIZES;

}  // namespace
