// Balanced Toom-Cook products and squares called directly at sizes of their
// ranges, with the schoolbook kernel at the same sizes for the ratio: time
// per operation and core cycles per limb product (n^2).
#include "mul/toom.hpp"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using orvek::bench::filled;

using MulFn = void (*)(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t, nx_ptr);
using SqrFn = void (*)(nx_ptr, nx_srcptr, nx_size_t, nx_ptr);

// F is paired at registration with the function that gives its scratch size, and the two must
// belong together, since F gets ws without a length.
template <MulFn F, nx_size_t (*Itch)(nx_size_t, nx_size_t)>
void BM_toom_mul(benchmark::State& state) {
  const nx_size_t n = state.range(0);
  // Scratch is allocated once, before the loop, so the timing covers the product itself and not
  // the allocation. Itch takes both operand sizes, equal here because only balanced products are
  // run.
  auto a = filled(n, 1), b = filled(n, 2), r = filled(2 * n, 3), ws = filled(Itch(n, n), 4);
  for (auto _ : state) {
    F(r.data(), a.data(), n, b.data(), n, ws.data());
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n) * double(n), "cycles/limb-product");
}

// The squaring counterpart: one operand, and a scratch size that depends on n alone.
template <SqrFn F, nx_size_t (*Itch)(nx_size_t)>
void BM_toom_sqr(benchmark::State& state) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), r = filled(2 * n, 3), ws = filled(Itch(n), 4);
  for (auto _ : state) {
    F(r.data(), a.data(), n, ws.data());
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
  // Squares are also counted as n * n limb products, so their figures stand beside those of the
  // products: at n = 300 both divide by 90000.
  orvek::bench::report_cycles(state, double(n) * double(n), "cycles/limb-product");
}

// The baseline for the ratios. It uses the same seeds, sizes and divisor as BM_toom_mul, but its
// kernel takes no scratch.
void BM_schoolbook(benchmark::State& state) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), b = filled(n, 2), r = filled(2 * n, 3);
  for (auto _ : state) {
    nxn_mul_basecase(r.data(), a.data(), n, b.data(), n);
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n) * double(n), "cycles/limb-product");
}

using orvek::toom22_mul_scratch, orvek::toom33_mul_scratch, orvek::toom44_mul_scratch,
    orvek::toom6h_mul_scratch, orvek::toom8h_mul_scratch, orvek::toom2_sqr_scratch,
    orvek::toom3_sqr_scratch, orvek::toom4_sqr_scratch, orvek::toom6_sqr_scratch,
    orvek::toom8_sqr_scratch;

// This list holds every size used by the Toom rows below, so each of them has a schoolbook row to
// be divided by.
BENCHMARK(BM_schoolbook)->Arg(32)->Arg(64)->Arg(128)->Arg(300)->Arg(400)->Arg(1000);
// Neighbouring product schemes share at least one size, which lets them be compared where one may
// take over from the next: toom22 and toom33 meet at 64 and 128, toom6h and toom8h at 400.
BENCHMARK(BM_toom_mul<nxn_toom22_mul, toom22_mul_scratch>)->Arg(32)->Arg(64)->Arg(128);
BENCHMARK(BM_toom_mul<nxn_toom33_mul, toom33_mul_scratch>)->Arg(64)->Arg(128)->Arg(300);
BENCHMARK(BM_toom_mul<nxn_toom44_mul, toom44_mul_scratch>)->Arg(128)->Arg(300);
BENCHMARK(BM_toom_mul<nxn_toom6h_mul, toom6h_mul_scratch>)->Arg(300)->Arg(400);
BENCHMARK(BM_toom_mul<nxn_toom8h_mul, toom8h_mul_scratch>)->Arg(400)->Arg(1000);
// The squares overlap less: toom2 and toom3 meet at 128, toom3 and toom4 at 300, toom6 and toom8
// at 400, while toom4 and toom6 have no size in common.
BENCHMARK(BM_toom_sqr<nxn_toom2_sqr, toom2_sqr_scratch>)->Arg(64)->Arg(128);
BENCHMARK(BM_toom_sqr<nxn_toom3_sqr, toom3_sqr_scratch>)->Arg(128)->Arg(300);
BENCHMARK(BM_toom_sqr<nxn_toom4_sqr, toom4_sqr_scratch>)->Arg(300);
BENCHMARK(BM_toom_sqr<nxn_toom6_sqr, toom6_sqr_scratch>)->Arg(400);
BENCHMARK(BM_toom_sqr<nxn_toom8_sqr, toom8_sqr_scratch>)->Arg(400)->Arg(1000);

}  // namespace
