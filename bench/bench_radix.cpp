// Radix conversion: an integer of 10^3 .. 10^6 decimal digits to its decimal
// string and back, time per conversion. bench/radix_vs_python.py runs the
// same conversions in Python and prints the ratios.
#include <benchmark/benchmark.h>

#include "orvek.h"

#include "cycles.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using orvek::bench::decimal_text;

void BM_IntegerToDecimal(benchmark::State& state) {
  const size_t digits = size_t(state.range(0));
  nxz_t x;
  nxz_init_set_str(x, decimal_text(digits).c_str(), 10);
  std::vector<char> buf(digits + 2);
  for (auto _ : state) {
    nxz_get_str(buf.data(), 10, x);
    benchmark::DoNotOptimize(buf.data());
  }
  state.counters["digits"] = double(digits);
  nxz_clear(x);
}

void BM_DecimalToInteger(benchmark::State& state) {
  const size_t digits = size_t(state.range(0));
  const std::string s = decimal_text(digits);
  nxz_t x;
  nxz_init(x);
  for (auto _ : state) {
    nxz_set_str(x, s.c_str(), 10);
    benchmark::DoNotOptimize(x->_nx_d);
  }
  state.counters["digits"] = double(digits);
  nxz_clear(x);
}

}  // namespace

BENCHMARK(BM_IntegerToDecimal)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecimalToInteger)->Arg(100)->Arg(300)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
