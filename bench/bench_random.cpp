// Random integers: nxz_urandomb of 64, 4096 and 10^6 bits and nxz_urandomm
// below a 2048-bit bound, with the Mersenne Twister and with the 128-bit
// linear congruential scheme; time per call and bytes per second.
#include "orvek.h"

#include <benchmark/benchmark.h>

namespace {

enum Gen { twister = 0, lc128 = 1 };

void init(onx_randstate_ptr s, int gen) {
  if (gen == twister) {
    onx_randinit_mt(s);
    onx_randseed_ui(s, 1);
  } else {
    onx_randinit_lc_2exp_size(s, 64);  // the 2^128 scheme
  }
}

const char* name(int gen) { return gen == twister ? "twister" : "lc 2^128"; }

void BM_nxz_urandomb(benchmark::State& state) {
  const nx_bits_t bits = nx_bits_t(state.range(0));
  onx_randstate_t s;
  init(s, int(state.range(1)));
  nxz_t r;
  nxz_init(r);
  for (auto _ : state) {
    nxz_urandomb(r, s, bits);
    benchmark::DoNotOptimize(r->_nx_d);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bits / 8));
  state.SetLabel(std::string(name(int(state.range(1)))) + ", " + std::to_string(bits) + " bits");
  nxz_clear(r);
  onx_randclear(s);
}
BENCHMARK(BM_nxz_urandomb)->ArgsProduct({{64, 4096, 1000000}, {twister, lc128}});

void BM_nxz_urandomm(benchmark::State& state) {
  onx_randstate_t s;
  init(s, int(state.range(0)));
  nxz_t r, n;
  nxz_inits(r, n, nullptr);
  // 2^2047 + 2^2046 + 1: a bound whose tries succeed three times in four.
  nxz_set_ui(n, 3);
  nxz_mul_2exp(n, n, 2046);
  nxz_add_ui(n, n, 1);
  for (auto _ : state) {
    nxz_urandomm(r, s, n);
    benchmark::DoNotOptimize(r->_nx_d);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 256);
  state.SetLabel(std::string(name(int(state.range(0)))) + ", 2048-bit bound");
  nxz_clears(r, n, nullptr);
  onx_randclear(s);
}
BENCHMARK(BM_nxz_urandomm)->Arg(twister)->Arg(lc128);

}  // namespace
