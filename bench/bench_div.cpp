// General division: nxn_tdiv_qr of a 2n-limb numerator by an n-limb
// divisor, time per division, with an n-limb product beside it for the
// ratio (divide-and-conquer division costs a small multiple of a product).
#include "orvek.h"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using orvek::bench::filled;

void BM_tdiv_qr_2n_by_n(benchmark::State& state) {
  nx_size_t n = state.range(0);
  auto np = filled(2 * n, 1), dp = filled(n, 2);
  dp[n - 1] >>= 3;  // unnormalised, as most divisors are
  dp[n - 1] |= 1;
  std::vector<nx_limb_t> qp(n + 1), rp(n);
  for (auto _ : state) {
    nxn_tdiv_qr(qp.data(), rp.data(), 0, np.data(), 2 * n, dp.data(), n);
    benchmark::DoNotOptimize(qp.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(2 * n) + " / " + std::to_string(n) + " limbs");
}
BENCHMARK(BM_tdiv_qr_2n_by_n)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096);

void BM_mul_n(benchmark::State& state) {
  nx_size_t n = state.range(0);
  auto ap = filled(n, 3), bp = filled(n, 4);
  std::vector<nx_limb_t> rp(2 * n);
  for (auto _ : state) {
    nxn_mul_n(rp.data(), ap.data(), bp.data(), n);
    benchmark::DoNotOptimize(rp.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(n) + " x " + std::to_string(n) + " limbs");
}
BENCHMARK(BM_mul_n)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096);

}  // namespace
