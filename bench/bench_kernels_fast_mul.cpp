// The multiply kernels with assembly bodies, side by side with the portable
// body: core cycles per limb (mul_1, addmul_1, submul_1), per limb product
// (addmul_2: 2n; the schoolbook kernels and redc_1: n^2, also for the
// square and the low half, so the figures compare with mul_basecase).
//
// "fwd" is the public forwarder (whatever the dispatch table chose on this
// processor), "portable" the reference body, and the per-class names are
// called directly; the coreihwl and coreibwl bodies need BMI2 (and ADX for
// coreibwl), so they are registered only where the processor has them.
// "generic-fwd" is the forwarder with the generic class's table installed,
// as on a processor the class tables do not list, and "generic-base" the
// same with the BMI2/ADX path of the x86_64 bodies turned off; "x86_64" and
// "x86_64-base" call those bodies by name with the flag as found and off.
#include "frame/dispatch.hpp"
#include "frame/frame.hpp"
#include "kernels/kernels.hpp"
#include "kernels/portable/mul1.hpp"

#include "cycles.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using orvek::bench::filled;
namespace portable = orvek::portable;

bool has_bmi2_adx() { return __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("adx"); }

// The table and flag a run uses, installed for the run and refilled after.
enum class Table { filled, generic, base };
class TableScope {
 public:
  explicit TableScope(Table t) {
    nxn_cpuvec_init();
    if (t == Table::generic || t == Table::base)
      std::memcpy(&nxn_cpuvec, &orvek::dispatch::class_table(orvek::dispatch::CpuClass::generic),
                  sizeof nxn_cpuvec);
    if (t == Table::base) orvek_mulx_adx = 0;
  }
  ~TableScope() { nxn_cpuvec_init(); }
  TableScope(const TableScope&) = delete;
  TableScope& operator=(const TableScope&) = delete;
};

using Vnl = nx_limb_t (*)(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
using Am2 = nx_limb_t (*)(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr);
using Mb = void (*)(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);
using Sq = void (*)(nx_ptr, nx_srcptr, nx_size_t);
using Ml = void (*)(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
using Rd = nx_limb_t (*)(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);

void vnl(benchmark::State& state, Vnl f, Table table = Table::filled) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), r = filled(n, 3);
  const nx_limb_t v = filled(1, 4)[0];
  TableScope scope(table);
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(r.data(), a.data(), n, v));
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n));
}

void am2(benchmark::State& state, Am2 f, Table table = Table::filled) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), r = filled(n + 1, 3), v = filled(2, 4);
  TableScope scope(table);
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(r.data(), a.data(), n, v.data()));
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, 2.0 * double(n), "cycles/product");
}

void mb(benchmark::State& state, Mb f, Table table = Table::filled) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), b = filled(n, 2), r = filled(2 * n, 3);
  TableScope scope(table);
  for (auto _ : state) {
    f(r.data(), a.data(), n, b.data(), n);
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n) * double(n), "cycles/product");
}

void sq(benchmark::State& state, Sq f, Table table = Table::filled) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), r = filled(2 * n, 3);
  TableScope scope(table);
  for (auto _ : state) {
    f(r.data(), a.data(), n);
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n) * double(n), "cycles/product");
}

void ml(benchmark::State& state, Ml f, Table table = Table::filled) {
  const nx_size_t n = state.range(0);
  auto a = filled(n, 1), b = filled(n, 2), r = filled(n, 3);
  TableScope scope(table);
  for (auto _ : state) {
    f(r.data(), a.data(), b.data(), n);
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n) * double(n), "cycles/product");
}

// The reduction destroys its input, so each run starts from a fresh copy;
// the copy (2n limbs) is part of the figure.
void rd(benchmark::State& state, Rd f, Table table = Table::filled) {
  const nx_size_t n = state.range(0);
  auto u = filled(2 * n, 1), m = filled(n, 2), r = filled(n, 3), w = u;
  m[0] |= 1;
  const nx_limb_t minv = 0 - orvek::binvert_limb(m[0]);
  TableScope scope(table);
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
void add(const std::string& name, Run run, Fn f, std::initializer_list<long> sizes,
         Table table = Table::filled) {
  auto* b = benchmark::RegisterBenchmark(name.c_str(), run, f, table);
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
  // The fixed cost of the flag test: small n, the x86_64 body beside the
  // zen one it jumps to.
  const auto lin_small = {1L, 2L, 3L, 4L, 8L, 64L, 1000L, 10000L};
  add("mul_1/x86_64", vnl, Vnl(&nxn_mul_1_x86_64), lin_small);
  add("mul_1/x86_64-base", vnl, Vnl(&nxn_mul_1_x86_64), lin, Table::base);
  add("addmul_1/x86_64", vnl, Vnl(&nxn_addmul_1_x86_64), lin_small);
  add("addmul_1/x86_64-base", vnl, Vnl(&nxn_addmul_1_x86_64), lin, Table::base);
  add("submul_1/x86_64", vnl, Vnl(&nxn_submul_1_x86_64), lin_small);
  add("submul_1/x86_64-base", vnl, Vnl(&nxn_submul_1_x86_64), lin, Table::base);
  add("mul_1/generic-fwd", vnl, Vnl(&nxn_mul_1), lin, Table::generic);
  add("addmul_1/generic-fwd", vnl, Vnl(&nxn_addmul_1), lin, Table::generic);
  add("submul_1/generic-fwd", vnl, Vnl(&nxn_submul_1), lin, Table::generic);
  add("addmul_2/generic-fwd", am2, Am2(&nxn_addmul_2), lin, Table::generic);
  add("mul_basecase/generic-fwd", mb, Mb(&nxn_mul_basecase), sq_sizes, Table::generic);
  add("mul_basecase/generic-base", mb, Mb(&nxn_mul_basecase), sq_sizes, Table::base);
  // The generic square and low half take n below toom2_sqr_cutoff (30) and
  // 2 toom22_mul_cutoff (40) there.
  add("sqr_basecase/generic-fwd", sq, Sq(&nxn_sqr_basecase), {4L, 8L, 16L}, Table::generic);
  add("mullo_basecase/generic-fwd", ml, Ml(&nxn_mullo_basecase), {4L, 8L, 16L, 32L}, Table::generic);
  add("redc_1/generic-fwd", rd, Rd(&nxn_redc_1), sq_sizes, Table::generic);
  if (fast) {
    add("mul_1/zen", vnl, Vnl(&nxn_mul_1_zen), lin_small);
    add("addmul_1/zen", vnl, Vnl(&nxn_addmul_1_zen), lin_small);
    add("submul_1/zen", vnl, Vnl(&nxn_submul_1_zen), lin_small);
    add("mul_basecase/zen", mb, Mb(&nxn_mul_basecase_zen), sq_sizes);
    add("sqr_basecase/zen", sq, Sq(&nxn_sqr_basecase_zen), sq_sizes);
    add("mullo_basecase/zen", ml, Ml(&nxn_mullo_basecase_zen), sq_sizes);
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
