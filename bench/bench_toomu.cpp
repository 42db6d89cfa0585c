// Unbalanced products: nxn_mul at size pairs whose ratio selects each
// unbalanced Toom form (or cuts the long operand into pieces for them), each
// form called directly with its own scratch, and the middle product
// nxn_mulmid_n. Time per operation; the cycle figure is per limb product
// (un * vn).
#include "mul/mul.hpp"
#include "mul/toom_unbalanced.hpp"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using orvek::bench::filled;

// nxn_mul(un, vn): the path the entry point picks for the pair.
void BM_mul(benchmark::State& state) {
  const nx_size_t un = state.range(0), vn = state.range(1);
  auto a = filled(un, 1), b = filled(vn, 2), r = filled(un + vn, 3);
  for (auto _ : state) {
    nxn_mul(r.data(), a.data(), un, b.data(), vn);
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(un) * double(vn), "cycles/limb-product");
}

// The same product by bn-limb pieces of A through nxn_mul_n, accumulated:
// what the unbalanced forms are measured against.
void BM_balanced_pieces(benchmark::State& state) {
  const nx_size_t un = state.range(0), vn = state.range(1);
  auto a = filled(un, 1), b = filled(vn, 2), r = filled(un + vn, 3), t = filled(2 * vn, 4);
  for (auto _ : state) {
    nxn_mul_n(r.data(), a.data(), b.data(), vn);
    nx_size_t k = vn;
    for (; un - k >= vn; k += vn) {
      nxn_mul_n(t.data(), a.data() + k, b.data(), vn);
      orvek::accumulate_piece(r.data() + k, t.data(), vn, 2 * vn);
    }
    if (k < un) {
      nxn_mul(t.data(), b.data(), vn, a.data() + k, un - k);
      orvek::accumulate_piece(r.data() + k, t.data(), vn, vn + un - k);
    }
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(un) * double(vn), "cycles/limb-product");
}

// The schoolbook middle product at the same size, for the ratio.
void BM_mulmid_basecase(benchmark::State& state) {
  const nx_size_t n = state.range(0);
  auto a = filled(2 * n - 1, 1), b = filled(n, 2), r = filled(n + 2, 3);
  for (auto _ : state) {
    nxn_mulmid_basecase(r.data(), a.data(), 2 * n - 1, b.data(), n);
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n) * double(n), "cycles/limb-product");
}

using MulFn = void (*)(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t, nx_ptr);

// One unbalanced form called directly.
template <MulFn F, nx_size_t (*Itch)(nx_size_t, nx_size_t)>
void BM_toom(benchmark::State& state) {
  const nx_size_t un = state.range(0), vn = state.range(1);
  auto a = filled(un, 1), b = filled(vn, 2), r = filled(un + vn, 3), ws = filled(Itch(un, vn), 4);
  for (auto _ : state) {
    F(r.data(), a.data(), un, b.data(), vn, ws.data());
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(un) * double(vn), "cycles/limb-product");
}

// nxn_mulmid_n(n): (2n - 1) x n limbs, n + 2 limbs of result.
void BM_mulmid_n(benchmark::State& state) {
  const nx_size_t n = state.range(0);
  auto a = filled(2 * n - 1, 1), b = filled(n, 2), r = filled(n + 2, 3);
  for (auto _ : state) {
    nxn_mulmid_n(r.data(), a.data(), b.data(), n);
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n) * double(n), "cycles/limb-product");
}

// Ratios (with the default thresholds, toom33_mul_cutoff <= 130): 150x100
// Toom-32 (vn < 100 gives Toom-32 too: 140x90), 140x100 Toom-43, 180x90
// Toom-42, 180x100 Toom-53, 190x120 Toom-63, 240x80 Toom-42 (Toom-2
// range when vn < toom33_mul_cutoff), then the pieces of 2 vn by Toom-63 and
// the large pairs.
BENCHMARK(BM_mul)
    ->Args({140, 90})
    ->Args({150, 100})
    ->Args({140, 100})
    ->Args({180, 90})
    ->Args({180, 100})
    ->Args({190, 120})
    ->Args({240, 80})
    ->Args({420, 300})
    ->Args({480, 300})
    ->Args({600, 200})
    ->Args({900, 300})
    ->Args({1000, 400})
    ->Args({2000, 1000});
using namespace orvek;
BENCHMARK(BM_toom<nxn_toom32_mul, toom32_mul_scratch>)->Args({150, 100})->Args({450, 300});
BENCHMARK(BM_toom<nxn_toom42_mul, toom42_mul_scratch>)->Args({200, 100})->Args({400, 200});
BENCHMARK(BM_toom<nxn_toom43_mul, toom43_mul_scratch>)->Args({140, 100})->Args({420, 300});
BENCHMARK(BM_toom<nxn_toom53_mul, toom53_mul_scratch>)->Args({170, 100})->Args({500, 300});
BENCHMARK(BM_toom<nxn_toom63_mul, toom63_mul_scratch>)->Args({400, 200})->Args({2000, 1000});
BENCHMARK(BM_toom<nxn_toom52_mul, toom52_mul_scratch>)->Args({250, 100})->Args({750, 300});
BENCHMARK(BM_toom<nxn_toom62_mul, toom62_mul_scratch>)->Args({300, 100})->Args({900, 300});
BENCHMARK(BM_toom<nxn_toom54_mul, toom54_mul_scratch>)->Args({125, 100})->Args({375, 300});
BENCHMARK(BM_balanced_pieces)
    ->Args({150, 100})
    ->Args({450, 300})
    ->Args({200, 100})
    ->Args({400, 200})
    ->Args({140, 100})
    ->Args({420, 300})
    ->Args({170, 100})
    ->Args({500, 300})
    ->Args({600, 200})
    ->Args({900, 300})
    ->Args({1000, 400})
    ->Args({2000, 1000});
BENCHMARK(BM_mulmid_n)->Arg(40)->Arg(100)->Arg(300)->Arg(1000);
BENCHMARK(BM_mulmid_basecase)->Arg(40)->Arg(100)->Arg(300)->Arg(1000);

}  // namespace
