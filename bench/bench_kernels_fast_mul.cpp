// The multiply kernels with assembly bodies, side by side with the portable
// body: core cycles per limb (mul_1, addmul_1, submul_1), per limb product
// (addmul_2: 2n; the schoolbook kernels and redc_1: n^2, also for the
// square and the low half, so the figures compare with mul_basecase).
//
// "fwd" is the public forwarder (whatever the dispatch table chose on this
// processor), "portable" the reference body, and the per-class names are
// called directly; the coreihwl and coreibwl bodies need BMI2 (and ADX for
// coreibwl), so they are registered only where the processor has them.
#include "frame/frame.hpp"
#include "kernels/kernels.hpp"
#include "kernels/portable/mul1.hpp"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using orvek::bench::filled;
namespace portable = orvek::portable;

bool has_bmi2_adx() { return __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("adx"); }

using Vnl = nx_limb_t (*)(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
using Am2 = nx_limb_t (*)(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr);
using Mb = void (*)(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);
using Sq = void (*)(nx_ptr, nx_srcptr, nx_size_t);
using Ml = void (*)(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
using Rd = nx_limb_t (*)(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);

void vnl(benchmark::State& state, Vnl f) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), r = filled(n, 3);
  const nx_limb_t v = filled(1, 4)[0];
  nxn_cpuvec_init();
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(r.data(), a.data(), n, v));
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n));
}

void am2(benchmark::State& state, Am2 f) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), r = filled(n + 1, 3), v = filled(2, 4);
  nxn_cpuvec_init();
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(r.data(), a.data(), n, v.data()));
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, 2.0 * double(n), "cycles/product");
}

void mb(benchmark::State& state, Mb f) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), b = filled(n, 2), r = filled(2 * n, 3);
  nxn_cpuvec_init();
  for (auto _ : state) {
    f(r.data(), a.data(), n, b.data(), n);
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n) * double(n), "cycles/product");
}

void sq(benchmark::State& state, Sq f) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), r = filled(2 * n, 3);
  nxn_cpuvec_init();
  for (auto _ : state) {
    f(r.data(), a.data(), n);
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n) * double(n), "cycles/product");
}

void ml(benchmark::State& state, Ml f) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), b = filled(n, 2), r = filled(n, 3);
  nxn_cpuvec_init();
  for (auto _ : state) {
    f(r.data(), a.data(), b.data(), n);
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n) * double(n), "cycles/product");
}

// The reduction destroys its input, so each run starts from a fresh copy;
// the copy (2n limbs) is part of the figure.
void rd(benchmark::State& state, Rd f) {
  const nx_size_t n = state.range(0);
  auto u = filled(2 * n, 1), m = filled(n, 2), r = filled(n, 3), w = u;
  m[0] |= 1;
  const nx_limb_t minv = 0 - orvek::binvert_limb(m[0]);
  nxn_cpuvec_init();
  for (auto _ : state) {
    std::copy(u.begin(), u.end(), w.begin());
    benchmark::DoNotOptimize(f(r.data(), w.data(), m.data(), n, minv));
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n) * double(n), "cycles/product");
}

// With --benchmark_repetitions, "_min" is the best run: on a shared core
// the noise only ever adds cycles.
template <class Fn, class Run>
void add(const std::string& name, Run run, Fn f, std::initializer_list<long> sizes) {
  auto* b = benchmark::RegisterBenchmark(name.c_str(), run, f);
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
  for (long n : sizes) b->Arg(n);
}

int register_all() {
  const bool fast = has_bmi2_adx();
  const auto lin = {8L, 64L, 1000L, 10000L};
  const auto sq_sizes = {4L, 8L, 16L, 32L, 64L};
  add("mul_1/fwd", vnl, Vnl(&nxn_mul_1), lin);
  add("mul_1/portable", vnl, Vnl(&portable::mul_1), lin);
  add("addmul_1/fwd", vnl, Vnl(&nxn_addmul_1), lin);
  add("addmul_1/portable", vnl, Vnl(&portable::addmul_1), lin);
  add("submul_1/fwd", vnl, Vnl(&nxn_submul_1), lin);
  add("submul_1/portable", vnl, Vnl(&portable::submul_1), lin);
  add("addmul_2/fwd", am2, Am2(&nxn_addmul_2), lin);
  add("addmul_2/portable", am2, Am2(&portable::addmul_2), lin);
  add("mul_basecase/fwd", mb, Mb(&nxn_mul_basecase), sq_sizes);
  add("mul_basecase/portable", mb, Mb(&portable::mul_basecase), sq_sizes);
  add("sqr_basecase/fwd", sq, Sq(&nxn_sqr_basecase), sq_sizes);
  add("sqr_basecase/portable", sq, Sq(&portable::sqr_basecase), sq_sizes);
  add("mullo_basecase/fwd", ml, Ml(&nxn_mullo_basecase), sq_sizes);
  add("mullo_basecase/portable", ml, Ml(&portable::mullo_basecase), sq_sizes);
  add("redc_1/fwd", rd, Rd(&nxn_redc_1), sq_sizes);
  add("redc_1/portable", rd, Rd(&portable::redc_1), sq_sizes);
  if (fast) {
    add("mul_1/coreihwl", vnl, Vnl(&nxn_mul_1_coreihwl), lin);
    add("mul_1/coreibwl", vnl, Vnl(&nxn_mul_1_coreibwl), lin);
    add("addmul_1/coreihwl", vnl, Vnl(&nxn_addmul_1_coreihwl), lin);
    add("addmul_1/coreibwl", vnl, Vnl(&nxn_addmul_1_coreibwl), lin);
    add("submul_1/coreihwl", vnl, Vnl(&nxn_submul_1_coreihwl), lin);
    add("addmul_2/coreihwl", am2, Am2(&nxn_addmul_2_coreihwl), lin);
    add("mul_basecase/coreihwl", mb, Mb(&nxn_mul_basecase_coreihwl), sq_sizes);
    add("mul_basecase/coreibwl", mb, Mb(&nxn_mul_basecase_coreibwl), sq_sizes);
    add("sqr_basecase/coreihwl", sq, Sq(&nxn_sqr_basecase_coreihwl), sq_sizes);
    add("sqr_basecase/coreibwl", sq, Sq(&nxn_sqr_basecase_coreibwl), sq_sizes);
    add("mullo_basecase/coreihwl", ml, Ml(&nxn_mullo_basecase_coreihwl), sq_sizes);
    add("mullo_basecase/coreibwl", ml, Ml(&nxn_mullo_basecase_coreibwl), sq_sizes);
    add("redc_1/coreihwl", rd, Rd(&nxn_redc_1_coreihwl), sq_sizes);
  }
  return 0;
}
const int registered = register_all();

}  // namespace
