// Modular powers and inverses of integers: nxz_powm, nxz_powm_sec and
// nxz_invert with base, exponent and odd modulus of 1024, 2048 and 4096
// bits, time per operation; nxn_powm beside them at the limb level, and
// the Montgomery cycles per limb product (two n x n products per step).
#include "orvek.h"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using orvek::bench::fill_integer;

// b, e and an odd m of `bits` bits each, the top bit set.
struct Operands {
  nxz_t b, e, m, r;
  explicit Operands(nx_size_t bits) {
    nxz_inits(b, e, m, r, nullptr);
    nx_size_t n = bits / 64;
    fill_integer(b, n, 11);
    fill_integer(e, n, 12);
    fill_integer(m, n, 13);
    for (nxz_ptr z : {b, e, m}) nxz_setbit(z, nx_bits_t(bits) - 1);
    nxz_setbit(m, 0);
  }
  ~Operands() { nxz_clears(b, e, m, r, nullptr); }
};

template <void (*Pow)(nxz_ptr, nxz_srcptr, nxz_srcptr, nxz_srcptr)>
void BM_pow(benchmark::State& state) {
  Operands o(state.range(0));
  Pow(o.r, o.b, o.e, o.m);
  for (auto _ : state) {
    Pow(o.r, o.b, o.e, o.m);
    benchmark::DoNotOptimize(o.r->_nx_d);
  }
  // About 1.2 Montgomery steps per exponent bit, 2 n^2 limb products each.
  double n = double(state.range(0) / 64);
  orvek::bench::report_cycles(state, 1.2 * double(state.range(0)) * 2 * n * n, "cycles/limb-product");
  state.SetLabel(std::to_string(state.range(0)) + " bits");
}
BENCHMARK_TEMPLATE(BM_pow, nxz_powm)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_pow, nxz_powm_sec)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_nxz_invert(benchmark::State& state) {
  Operands o(state.range(0));
  nxz_t g;  // a base prime to m
  nxz_init(g);
  for (nxz_gcd(g, o.b, o.m); nxz_cmp_ui(g, 1) != 0; nxz_gcd(g, o.b, o.m)) nxz_add_ui(o.b, o.b, 1);
  nxz_clear(g);
  for (auto _ : state) {
    benchmark::DoNotOptimize(nxz_invert(o.r, o.b, o.m));
  }
  state.SetLabel(std::to_string(state.range(0)) + " bits");
}
BENCHMARK(BM_nxz_invert)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMicrosecond);

// The limb-level power at sizes around the reduction switches.
void BM_nxn_powm(benchmark::State& state) {
  nx_size_t n = state.range(0);
  auto b = orvek::bench::filled(size_t(n), 1), e = orvek::bench::filled(size_t(n), 2);
  auto m = orvek::bench::filled(size_t(n), 3);
  m[0] |= 1;
  m[size_t(n) - 1] |= nx_limb_t(1) << 63;
  e[size_t(n) - 1] |= 1;
  std::vector<nx_limb_t> r(static_cast<size_t>(n));
  std::vector<nx_limb_t> t(static_cast<size_t>(std::max(2 * n, nxn_binvert_itch(n))));
  for (auto _ : state) {
    nxn_powm(r.data(), b.data(), n, e.data(), n, m.data(), n, t.data());
    benchmark::DoNotOptimize(r.data());
  }
  state.SetLabel(std::to_string(n) + " limbs");
}
BENCHMARK(BM_nxn_powm)->Arg(1)->Arg(2)->Arg(8)->Arg(14)->Arg(15)->Arg(99)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
