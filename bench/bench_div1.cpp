// Cycles per limb of the one- and two-limb division kernels at n = 1024,
// through their public entry points (the dispatched implementation of this
// processor), with a normalised (top bit set) and an unnormalised divisor.
#include "cycles.hpp"
#include "orvek.h"

#include <vector>

namespace {

constexpr nx_size_t kN = 1024;

// Fills the vector from a xorshift generator with a fixed seed, so each benchmark and each run
// divides the same number. The xorshift steps are invertible and the seed is nonzero, so no limb
// comes out zero, the top one included.
std::vector<nx_limb_t> operand(nx_size_t n) {
  std::vector<nx_limb_t> v(static_cast<size_t>(n));
  nx_limb_t x = 0x243F6A8885A308D3ul;
  for (auto& l : v) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    l = x;
  }
  return v;
}

// Argument 0: 1 for a normalised divisor, 0 for an unnormalised one.
nx_limb_t divisor(const benchmark::State& state) {
  // The first constant has no leading zero bits. The second has 20, which leaves 44 significant
  // bits.
  return state.range(0) ? 0xD83C94FB6D2AC34Aul : 0x00000F3A5C2B9E17ul;
}

// Only d is passed, so anything the kernel derives from it is paid for inside the timed call,
// unlike in BM_preinv_divrem_1.
void BM_divrem_1(benchmark::State& state) {
  auto u = operand(kN);
  std::vector<nx_limb_t> q(kN);
  nx_limb_t d = divisor(state);
  for (auto _ : state) benchmark::DoNotOptimize(nxn_divrem_1(q.data(), 0, u.data(), kN, d));
  orvek::bench::report_cycles(state, kN);
}
BENCHMARK(BM_divrem_1)->Arg(1)->Arg(0);

void BM_preinv_divrem_1(benchmark::State& state) {
  auto u = operand(kN);
  std::vector<nx_limb_t> q(kN);
  nx_limb_t d = divisor(state);
  // The count is 0 or 20 for the two divisors; __builtin_clzl is undefined for zero, so d must be
  // nonzero.
  int shift = __builtin_clzl(d);
  // The inverse belongs to the shifted divisor, while the call below takes d unshifted together
  // with the shift. All three must come from the same d.
  nx_limb_t dinv = nxn_invert_limb(d << shift);
  for (auto _ : state)
    benchmark::DoNotOptimize(nxn_preinv_divrem_1(q.data(), 0, u.data(), kN, d, dinv, shift));
  orvek::bench::report_cycles(state, kN);
}
BENCHMARK(BM_preinv_divrem_1)->Arg(1)->Arg(0);

void BM_div_qr_1(benchmark::State& state) {
  auto u = operand(kN);
  std::vector<nx_limb_t> q(kN);
  // qh is an output of the call, passed by address beside the quotient array.
  nx_limb_t d = divisor(state), qh;
  for (auto _ : state) benchmark::DoNotOptimize(nxn_div_qr_1(q.data(), &qh, u.data(), kN, d));
  orvek::bench::report_cycles(state, kN);
}
BENCHMARK(BM_div_qr_1)->Arg(1)->Arg(0);

void BM_mod_1(benchmark::State& state) {
  auto u = operand(kN);
  nx_limb_t d = divisor(state);
  for (auto _ : state) benchmark::DoNotOptimize(nxn_mod_1(u.data(), kN, d));
  orvek::bench::report_cycles(state, kN);
}
BENCHMARK(BM_mod_1)->Arg(1)->Arg(0);

// The remainder kernels with precomputed constants: Cps constants from Prep,
// the divisor passed shifted to its top bit.
template <size_t Cps, void (*Prep)(nx_limb_t*, nx_limb_t),
          nx_limb_t (*Mod)(nx_srcptr, nx_size_t, nx_limb_t, const nx_limb_t*)>
void bench_mod_1_cps(benchmark::State& state) {
  // Prep runs once before the loop, so its cost is not in the figure. It takes d as it is, whereas
  // Mod takes the shifted d with the constants made from that same d. Cps has to cover what Prep
  // writes, since cps is a plain stack array.
  auto u = operand(kN);
  nx_limb_t d = divisor(state), cps[Cps];
  Prep(cps, d);
  for (auto _ : state) benchmark::DoNotOptimize(Mod(u.data(), kN, d << __builtin_clzl(d), cps));
  orvek::bench::report_cycles(state, kN);
}

// The array holds 4 constants here and one more for each following variant: 5 for 2p, 6 for 3p and
// 7 for 4p.
void BM_mod_1_1p(benchmark::State& state) {
  bench_mod_1_cps<4, nxn_mod_1_1p_cps, nxn_mod_1_1p>(state);
}
BENCHMARK(BM_mod_1_1p)->Arg(1)->Arg(0);

void BM_mod_1s_2p(benchmark::State& state) {
  bench_mod_1_cps<5, nxn_mod_1s_2p_cps, nxn_mod_1s_2p>(state);
}
BENCHMARK(BM_mod_1s_2p)->Arg(1)->Arg(0);

void BM_mod_1s_3p(benchmark::State& state) {
  bench_mod_1_cps<6, nxn_mod_1s_3p_cps, nxn_mod_1s_3p>(state);
}
BENCHMARK(BM_mod_1s_3p)->Arg(1)->Arg(0);

void BM_mod_1s_4p(benchmark::State& state) {
  bench_mod_1_cps<7, nxn_mod_1s_4p_cps, nxn_mod_1s_4p>(state);
}
BENCHMARK(BM_mod_1s_4p)->Arg(1)->Arg(0);

// Here argument 1 means odd and 0 means even, not normalised or unnormalised. Both divisors have
// the top bit set, and the even one ends in binary 1010, so it has a single trailing zero bit.
void BM_divexact_1(benchmark::State& state) {
  auto u = operand(kN);
  std::vector<nx_limb_t> q(kN);
  // Odd divisor, and an even one (the dividend shifted on the fly).
  nx_limb_t d = state.range(0) ? 0xD83C94FB6D2AC34Bul : 0xD83C94FB6D2AC34Aul;
  for (auto _ : state) {
    nxn_divexact_1(q.data(), u.data(), kN, d);
    benchmark::DoNotOptimize(q.data());
  }
  orvek::bench::report_cycles(state, kN);
}
BENCHMARK(BM_divexact_1)->Arg(1)->Arg(0);

// The divisor is a fixed odd constant, so there is no argument to register.
void BM_modexact_1c_odd(benchmark::State& state) {
  auto u = operand(kN);
  for (auto _ : state)
    benchmark::DoNotOptimize(nxn_modexact_1c_odd(u.data(), kN, 0xD83C94FB6D2AC34Bul, 0));
  orvek::bench::report_cycles(state, kN);
}
BENCHMARK(BM_modexact_1c_odd);

void BM_divexact_by3(benchmark::State& state) {
  auto u = operand(kN);
  std::vector<nx_limb_t> q(kN);
  for (auto _ : state) benchmark::DoNotOptimize(nxn_divexact_by3(q.data(), u.data(), kN));
  orvek::bench::report_cycles(state, kN);
}
BENCHMARK(BM_divexact_by3);

void BM_mod_34lsub1(benchmark::State& state) {
  auto u = operand(kN);
  for (auto _ : state) benchmark::DoNotOptimize(nxn_mod_34lsub1(u.data(), kN));
  orvek::bench::report_cycles(state, kN);
}
BENCHMARK(BM_mod_34lsub1);

void BM_div_qr_2(benchmark::State& state) {
  auto u = operand(kN);
  std::vector<nx_limb_t> q(kN);
  // Limbs are stored low first, so the value from divisor() is the high limb and alone decides
  // whether the two-limb divisor is normalised. rp takes the two-limb remainder.
  nx_limb_t dp[2] = {0x9E3779B97F4A7C15ul, divisor(state)}, rp[2];
  for (auto _ : state) benchmark::DoNotOptimize(nxn_div_qr_2(q.data(), rp, u.data(), kN, dp));
  orvek::bench::report_cycles(state, kN);
}
BENCHMARK(BM_div_qr_2)->Arg(1)->Arg(0);

}  // namespace
