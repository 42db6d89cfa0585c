// Float products, quotients and square roots at 10^3 .. 10^6 decimal digits
// of precision, and the text conversions at the same sizes: time per
// operation on operands that fill the whole precision.
#include "orvek.h"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using orvek::bench::fill_integer;

// Bits for d decimal digits.
nx_bits_t bits_for_digits(long d) { return nx_bits_t(double(d) * 3.3219280948873623) + 64; }

// x = a random value in [1, 2^64) with every limb of the precision used.
void fill_float(nxf_ptr x, unsigned seed) {
  nxz_t z;
  nxz_init(z);
  fill_integer(z, x->_nx_fprec + 1, seed);
  nxf_set_z(x, z);
  x->_nx_fexp = 1;
  nxz_clear(z);
}

template <int Op>
void BM_float(benchmark::State& state) {
  long d = long(state.range(0));
  nxf_t a, b, r;
  nxf_init2(a, bits_for_digits(d));
  nxf_init2(b, bits_for_digits(d));
  nxf_init2(r, bits_for_digits(d));
  fill_float(a, 1);
  fill_float(b, 2);
  for (auto _ : state) {
    if (Op == 0) nxf_mul(r, a, b);
    if (Op == 1) nxf_div(r, a, b);
    if (Op == 2) nxf_sqrt(r, a);
    benchmark::DoNotOptimize(r->_nx_d);
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(d) + " digits, " + std::to_string(r->_nx_fprec) + " limbs");
  nxf_clear(a);
  nxf_clear(b);
  nxf_clear(r);
}

void BM_nxf_mul(benchmark::State& s) { BM_float<0>(s); }
void BM_nxf_div(benchmark::State& s) { BM_float<1>(s); }
void BM_nxf_sqrt(benchmark::State& s) { BM_float<2>(s); }
#define FLOAT_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_nxf_mul) FLOAT_SIZES;
BENCHMARK(BM_nxf_div) FLOAT_SIZES;
BENCHMARK(BM_nxf_sqrt) FLOAT_SIZES;

// Decimal text out and back in.
void BM_nxf_get_str(benchmark::State& state) {
  long d = long(state.range(0));
  nxf_t a;
  nxf_init2(a, bits_for_digits(d));
  fill_float(a, 3);
  std::string buf(size_t(d) + 16, '\0');
  nx_expo_t e;
  for (auto _ : state) benchmark::DoNotOptimize(nxf_get_str(buf.data(), &e, 10, size_t(d), a));
  nxf_clear(a);
}
void BM_nxf_set_str(benchmark::State& state) {
  long d = long(state.range(0));
  nxf_t a;
  nxf_init2(a, bits_for_digits(d));
  std::string text = "0." + std::string(size_t(d), '7') + "e12345";
  for (auto _ : state) benchmark::DoNotOptimize(nxf_set_str(a, text.c_str(), 10));
  nxf_clear(a);
}
BENCHMARK(BM_nxf_get_str) FLOAT_SIZES;
BENCHMARK(BM_nxf_set_str) FLOAT_SIZES;

}  // namespace
