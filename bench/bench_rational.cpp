// Rational sums and products: nxq_add and nxq_mul of two fractions whose
// numerators and denominators have d decimal digits, time per operation.
// The operands are random fractions in lowest terms (their denominators
// share only small factors, as random numbers do), and a pair over one
// common denominator, where the gcd-saving path divides it out.
#include "orvek.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

// A canonical fraction of two random d-digit parts.
void random_fraction(nxq_ptr q, size_t digits, std::mt19937_64& rng) {
  std::string num, den;
  for (size_t i = 0; i < digits; ++i) {
    num += char('0' + (i == 0 ? 1 + rng() % 9 : rng() % 10));
    den += char('0' + (i == 0 ? 1 + rng() % 9 : rng() % 10));
  }
  std::string text = num + "/" + den;
  nxq_set_str(q, text.c_str(), 10);
  nxq_canonicalize(q);
}

template <void (*Op)(nxq_ptr, nxq_srcptr, nxq_srcptr)>
void BM_rational(benchmark::State& state) {
  const size_t digits = size_t(state.range(0));
  const bool common = state.range(1) != 0;
  std::mt19937_64 rng(digits);
  nxq_t a, b, r;
  nxq_inits(a, b, r, (nxq_ptr)nullptr);
  random_fraction(a, digits, rng);
  random_fraction(b, digits, rng);
  if (common) {  // b over a's denominator
    nxz_set(&b->_nx_denom, &a->_nx_denom);
    nxq_canonicalize(b);
  }
  Op(r, a, b);
  for (auto _ : state) {
    Op(r, a, b);
    benchmark::DoNotOptimize(r->_nx_numer._nx_d);
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(digits) + "-digit terms" + (common ? ", one denominator" : ""));
  nxq_clears(a, b, r, (nxq_ptr)nullptr);
}

void BM_nxq_add(benchmark::State& state) { BM_rational<nxq_add>(state); }
void BM_nxq_mul(benchmark::State& state) { BM_rational<nxq_mul>(state); }
BENCHMARK(BM_nxq_add)->Args({100, 0})->Args({10000, 0})->Args({100, 1})->Args({10000, 1});
BENCHMARK(BM_nxq_mul)->Args({100, 0})->Args({10000, 0});

}  // namespace
