// Linear kernels through their public entry points: core cycles per limb of
// add_n, sub_n, lshift, rshift, com and copyi from 1 to 16384 limbs (the
// short sizes show the call and loop overhead, the long ones the loop).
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
  auto a = filled(n, 1), b = filled(n, 2), r = filled(n, 3);
  nxn_cpuvec_init();
  for (auto _ : state) {
    benchmark::DoNotOptimize(call(r.data(), a.data(), b.data(), n));
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n));
}

void BM_add_n(benchmark::State& s) {
  run(s, [](nx_ptr r, nx_srcptr a, nx_srcptr b, nx_size_t n) { return nxn_add_n(r, a, b, n); });
}
void BM_sub_n(benchmark::State& s) {
  run(s, [](nx_ptr r, nx_srcptr a, nx_srcptr b, nx_size_t n) { return nxn_sub_n(r, a, b, n); });
}
void BM_lshift(benchmark::State& s) {
  run(s, [](nx_ptr r, nx_srcptr a, nx_srcptr, nx_size_t n) { return nxn_lshift(r, a, n, 13); });
}
void BM_rshift(benchmark::State& s) {
  run(s, [](nx_ptr r, nx_srcptr a, nx_srcptr, nx_size_t n) { return nxn_rshift(r, a, n, 13); });
}
void BM_com(benchmark::State& s) {
  run(s, [](nx_ptr r, nx_srcptr a, nx_srcptr, nx_size_t n) {
    nxn_com(r, a, n);
    return 0;
  });
}
void BM_copyi(benchmark::State& s) {
  run(s, [](nx_ptr r, nx_srcptr a, nx_srcptr, nx_size_t n) {
    nxn_copyi(r, a, n);
    return 0;
  });
}

#define ORVEK_SIZES ->Arg(1)->Arg(8)->Arg(64)->Arg(1024)->Arg(16384)
BENCHMARK(BM_add_n) ORVEK_SIZES;
BENCHMARK(BM_sub_n) ORVEK_SIZES;
BENCHMARK(BM_lshift) ORVEK_SIZES;
BENCHMARK(BM_rshift) ORVEK_SIZES;
BENCHMARK(BM_com) ORVEK_SIZES;
BENCHMARK(BM_copyi) ORVEK_SIZES;

}  // namespace
