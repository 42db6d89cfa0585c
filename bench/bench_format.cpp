// Formatted I/O overhead: onx_snprintf("%Zd") beside nxz_get_str and
// onx_sscanf("%Zd") beside nxz_set_str on the same integer of 10^3 and 10^6
// decimal digits. The difference is the engine's own cost: the format walk,
// the layout, the copy into the caller's buffer, and for scanning the
// character-by-character reader and its text buffer.
#include <benchmark/benchmark.h>

#include "orvek.h"

#include "cycles.hpp"

#include <string>
#include <vector>

namespace {

using orvek::bench::decimal_text;

void BM_GetStr(benchmark::State& state) {
  const size_t digits = size_t(state.range(0));
  nxz_t x;
  nxz_init_set_str(x, decimal_text(digits).c_str(), 10);
  std::vector<char> buf(digits + 2);
  for (auto _ : state) {
    nxz_get_str(buf.data(), 10, x);
    benchmark::DoNotOptimize(buf.data());
  }
  nxz_clear(x);
}

void BM_SnprintfZd(benchmark::State& state) {
  const size_t digits = size_t(state.range(0));
  nxz_t x;
  nxz_init_set_str(x, decimal_text(digits).c_str(), 10);
  std::vector<char> buf(digits + 2);
  for (auto _ : state) {
    onx_snprintf(buf.data(), buf.size(), "%Zd", x);
    benchmark::DoNotOptimize(buf.data());
  }
  nxz_clear(x);
}

void BM_SetStr(benchmark::State& state) {
  const std::string s = decimal_text(size_t(state.range(0)));
  nxz_t x;
  nxz_init(x);
  for (auto _ : state) {
    nxz_set_str(x, s.c_str(), 10);
    benchmark::DoNotOptimize(x->_nx_d);
  }
  nxz_clear(x);
}

void BM_SscanfZd(benchmark::State& state) {
  const std::string s = decimal_text(size_t(state.range(0)));
  nxz_t x;
  nxz_init(x);
  for (auto _ : state) {
    onx_sscanf(s.c_str(), "%Zd", x);
    benchmark::DoNotOptimize(x->_nx_d);
  }
  nxz_clear(x);
}

// A short mixed format: the fixed cost of one call with a small number.
void BM_SnprintfMixedSmall(benchmark::State& state) {
  nxz_t x;
  nxz_init_set_si(x, -123456789);
  char buf[128];
  for (auto _ : state) {
    onx_snprintf(buf, sizeof buf, "n=%d z=%+12Zd h=%#Zx", 42, x, x);
    benchmark::DoNotOptimize(buf);
  }
  nxz_clear(x);
}

}  // namespace

BENCHMARK(BM_GetStr)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnprintfZd)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetStr)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SscanfZd)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnprintfMixedSmall)->Unit(benchmark::kNanosecond);
