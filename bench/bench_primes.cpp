// Primality: nxz_probab_prime_p(n, 25) of primes of 256 to 3072 bits (one
// strong base-2 round, a strong Lucas test and one extra round), of a
// composite with no small factor, and nxz_nextprime from a random
// 1024-bit number; time per call.
#include "orvek.h"

#include <benchmark/benchmark.h>

namespace {

// A prime of about `bits` bits from a fixed random start.
void prime_of(nxz_ptr p, nx_bits_t bits, unsigned long seed) {
  onx_randstate_t s;
  onx_randinit_mt(s);
  onx_randseed_ui(s, seed);
  nxz_urandomb(p, s, bits);
  nxz_setbit(p, bits - 1);
  nxz_nextprime(p, p);
  onx_randclear(s);
}

void BM_nxz_probab_prime_p(benchmark::State& state) {
  nxz_t p;
  nxz_init(p);
  prime_of(p, nx_bits_t(state.range(0)), 1);
  for (auto _ : state) benchmark::DoNotOptimize(nxz_probab_prime_p(p, 25));
  state.SetLabel(std::to_string(state.range(0)) + "-bit prime");
  nxz_clear(p);
}
BENCHMARK(BM_nxz_probab_prime_p)->Arg(256)->Arg(1024)->Arg(2048)->Arg(3072)->Unit(benchmark::kMicrosecond);

// p q with both factors above the trial-division bound: the base-2 round
// decides.
void BM_nxz_probab_prime_p_composite(benchmark::State& state) {
  nxz_t p, q;
  nxz_inits(p, q, nullptr);
  prime_of(p, 1024, 2);
  prime_of(q, 1024, 3);
  nxz_mul(p, p, q);
  for (auto _ : state) benchmark::DoNotOptimize(nxz_probab_prime_p(p, 25));
  state.SetLabel("2048-bit product of two primes");
  nxz_clears(p, q, nullptr);
}
BENCHMARK(BM_nxz_probab_prime_p_composite)->Unit(benchmark::kMicrosecond);

void BM_nxz_nextprime(benchmark::State& state) {
  onx_randstate_t s;
  onx_randinit_mt(s);
  nxz_t x, r;
  nxz_inits(x, r, nullptr);
  nxz_urandomb(x, s, nx_bits_t(state.range(0)));
  for (auto _ : state) {
    nxz_nextprime(r, x);
    benchmark::DoNotOptimize(r->_nx_d);
  }
  state.SetLabel("from a random " + std::to_string(state.range(0)) + "-bit number");
  nxz_clears(x, r, nullptr);
  onx_randclear(s);
}
BENCHMARK(BM_nxz_nextprime)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
