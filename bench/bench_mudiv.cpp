// Block division: nxn_tdiv_qr of a 2n-limb numerator by an n-limb divisor at
// the sizes where it hands over to block division with a Newton
// reciprocal, beside the divide-and-conquer division of the same normalised
// operands (what the entry point used before) and one n-limb product for
// the ratio. Time per operation. By the size rule 4000 / 2000 limbs is
// still divide-and-conquer and 4002 / 2001 the first 2n / n block division.
#include "kernels/portable/div1.hpp"
#include "orvek.h"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using orvek::bench::filled;

constexpr nx_size_t kSizes[] = {2000, 2001, 8000, 32000, 128000};

void sizes(benchmark::internal::Benchmark* b) {
  for (nx_size_t n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

void label(benchmark::State& state, nx_size_t n) {
  state.SetLabel(std::to_string(2 * n) + " / " + std::to_string(n) + " limbs");
}

void BM_tdiv_qr_2n_by_n(benchmark::State& state) {
  nx_size_t n = state.range(0);
  auto np = filled(2 * n, 1), dp = filled(n, 2);
  dp[n - 1] >>= 3;  // unnormalised
  dp[n - 1] |= 1;
  std::vector<nx_limb_t> qp(n + 1), rp(n);
  for (auto _ : state) {
    nxn_tdiv_qr(qp.data(), rp.data(), 0, np.data(), 2 * n, dp.data(), n);
    benchmark::DoNotOptimize(qp.data());
    benchmark::ClobberMemory();
  }
  label(state, n);
}
BENCHMARK(BM_tdiv_qr_2n_by_n)->Apply(sizes);

// The same division by divide-and-conquer: normalised copies of N (with its
// spilled top limb) and D, then nxn_dcpi1_div_qr.
void BM_dcpi1_div_qr_2n_by_n(benchmark::State& state) {
  nx_size_t n = state.range(0);
  auto np = filled(2 * n, 1), dp = filled(n, 2);
  dp[n - 1] >>= 3;
  dp[n - 1] |= 1;
  std::vector<nx_limb_t> n2(2 * n + 1), d2(n), qp(n + 2);
  for (auto _ : state) {
    int c = __builtin_clzl(dp[n - 1]);
    nxn_lshift(d2.data(), dp.data(), n, c);
    n2[2 * n] = nxn_lshift(n2.data(), np.data(), 2 * n, c);
    nx_pi1_inverse_t inv;
    orvek::invert_pi1(inv, d2[n - 1], d2[n - 2]);
    nxn_dcpi1_div_qr(qp.data(), n2.data(), 2 * n + 1, d2.data(), n, &inv);
    benchmark::DoNotOptimize(qp.data());
    benchmark::ClobberMemory();
  }
  label(state, n);
}
BENCHMARK(BM_dcpi1_div_qr_2n_by_n)->Apply(sizes);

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
BENCHMARK(BM_mul_n)->Apply(sizes);

}  // namespace
