// Integer division: nxz_tdiv_qr of a 2n-limb dividend by an n-limb divisor,
// time per division.
#include "orvek.h"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using orvek::bench::fill_integer;

void BM_nxz_tdiv_qr(benchmark::State& state) {
  nx_size_t n = state.range(0);
  nxz_t a, d, q, r;
  nxz_inits(a, d, q, r, nullptr);
  fill_integer(a, 2 * n, 1);
  fill_integer(d, n, 2);
  nxz_tdiv_qr(q, r, a, d);  // q and r keep their storage from here on
  for (auto _ : state) {
    nxz_tdiv_qr(q, r, a, d);
    benchmark::DoNotOptimize(q->_nx_d);
    benchmark::DoNotOptimize(r->_nx_d);
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(2 * n) + " / " + std::to_string(n) + " limbs");
  nxz_clears(a, d, q, r, nullptr);
}
BENCHMARK(BM_nxz_tdiv_qr)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096);

}  // namespace
