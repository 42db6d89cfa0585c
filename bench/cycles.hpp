// Core-cycle figures for Google Benchmark.
//
// The clock rate is measured once by timing a chain of dependent additions,
// each of which takes exactly one core cycle, so the figures are core cycles
// (not reference TSC ticks) at whatever frequency the core runs under load.
// Below them, the operand fixtures the benchmarks share.
#pragma once

#include "orvek.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace orvek::bench {

inline double measure_core_hz() {
  constexpr long kRounds = 2000000;  // 100 adds each
  auto run = [] {
    uint64_t x = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < kRounds; ++i) {
      asm volatile(
          ".rept 100\n\t"
          "add $1, %0\n\t"
          ".endr"
          : "+r"(x));
    }
    auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(x);
    return std::chrono::duration<double>(t1 - t0).count();
  };
  run();  // warm up the core to its running frequency
  double best = 1e9;
  for (int k = 0; k < 5; ++k) {
    double s = run();
    if (s < best) best = s;
  }
  return double(kRounds) * 100 / best;
}

inline double core_hz() {
  static double hz = measure_core_hz();
  return hz;
}

// Reports "cycles/<unit>" for `units` units of work per iteration
// (limbs for linear kernels, limb products for base cases).
inline void report_cycles(benchmark::State& state, double units, const char* name = "cycles/limb") {
  state.counters[name] = benchmark::Counter(units * double(state.iterations()) / core_hz(),
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// n pseudo-random limbs, the same for the same seed.
inline std::vector<nx_limb_t> filled(size_t n, uint64_t seed) {
  std::vector<nx_limb_t> v(n);
  for (auto& x : v) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    x = seed ^ (seed >> 29);
  }
  return v;
}

// z = an n-limb integer of the same limbs as filled(n, seed), the top one
// made odd so that z has exactly n limbs.
inline void fill_integer(nxz_ptr z, nx_size_t n, uint64_t seed) {
  nx_ptr p = nxz_limbs_write(z, n);
  for (nx_size_t i = 0; i < n; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    p[i] = seed ^ (seed >> 29);
  }
  p[n - 1] |= 1;
  nxz_limbs_finish(z, n);
}

// A fixed pseudo-random decimal string of `digits` digits, leading digit
// nonzero, the same in every benchmark that reads or writes text.
inline std::string decimal_text(size_t digits) {
  std::string s(digits, '0');
  uint64_t x = 0x9E3779B97F4A7C15ull ^ digits;
  for (auto& c : s) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    c = char('0' + x % 10);
  }
  if (s[0] == '0') s[0] = '7';
  return s;
}

}  // namespace orvek::bench
