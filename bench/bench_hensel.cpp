// Hensel division: nxn_bdiv_q with an n-limb numerator and an n-limb odd
// divisor (time per operation; schoolbook at 100 limbs, divide and conquer
// at 1000).
#include "orvek.h"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using orvek::bench::filled;

void BM_bdiv_q(benchmark::State& state) {
  const nx_size_t n = state.range(0);
  auto np = filled(n, 1), dp = filled(n, 2), qp = filled(n, 3);
  dp[0] |= 1;
  std::vector<nx_limb_t> tp(nxn_bdiv_q_itch(n, n));
  for (auto _ : state) {
    nxn_bdiv_q(qp.data(), np.data(), n, dp.data(), n, tp.data());
    benchmark::DoNotOptimize(qp.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_bdiv_q)->Arg(100)->Arg(1000);

}  // namespace
