// The linear and one-limb division kernels: the body this processor's class
// selects (through the public forwarder, "chosen") beside the portable
// reference body ("portable"), in core cycles per limb at n = 8, 64, 1000
// and 10000 (L1-resident operands up to 1000 limbs). gcd_11 is reported per
// call. Names read <slot>[ <case>]/<body>/<n>.
#include "cycles.hpp"
#include "kernels/portable/div1.hpp"
#include "kernels/portable/linear.hpp"
#include "orvek.h"

#include <string>
#include <vector>

namespace {

namespace p = orvek::portable;
using orvek::bench::filled;
using limb = nx_limb_t;

// Working set of one run: the kernels read a and b and write r, so the sources stay the same from
// one iteration to the next. d is the divisor as given, bn the same divisor shifted to its top
// bit, and cps the precomputed constants; all three stay zero unless a setup fills them.
struct Bufs {
  std::vector<limb> a, b, r;
  limb d, bn, cps[8];
};
using Call = void (*)(Bufs&, nx_size_t);
using Setup = void (*)(Bufs&);

// Each run builds its own buffers, with 8 limbs to spare beyond n. The dispatch table is filled
// and the setup applied before the loop, so neither is timed. Chosen and portable bodies are both
// reached through a Call pointer and so bear the same call overhead.
void run(benchmark::State& state, Call call, Setup setup) {
  const nx_size_t n = state.range(0);
  Bufs bufs{filled(size_t(n) + 8, 1), filled(size_t(n) + 8, 2), filled(size_t(n) + 8, 3), 0, 0, {}};
  nxn_cpuvec_init();
  if (setup) setup(bufs);
  for (auto _ : state) {
    call(bufs, n);
    benchmark::ClobberMemory();
  }
  orvek::bench::report_cycles(state, double(n));
}

// Registers name/chosen and (when there is one) name/portable at the four sizes.
void add(const std::string& name, Call chosen, Call portable, Setup setup = nullptr) {
  // A null portable pointer means there is no reference body to compare with, and that entry is
  // skipped.
  for (auto [body, call] : {std::pair<const char*, Call>{"chosen", chosen}, {"portable", portable}}) {
    if (!call) continue;
    // The lambda runs long after add has returned, so it captures both pointers by value.
    auto* b = benchmark::RegisterBenchmark((name + "/" + body).c_str(),
                                           [call, setup](benchmark::State& s) { run(s, call, setup); });
    for (long n : {8, 64, 1000, 10000}) b->Arg(n);
  }
}

// The operation name supplies the label and both functions: SUM(add_n) registers "add_n/chosen"
// for nxn_add_n and "add_n/portable" for p::add_n.
#define SUM(op)                                                                                     \
  add(#op, [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(nxn_##op(x.r.data(), x.a.data(), x.b.data(), n)); }, \
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(p::op(x.r.data(), x.a.data(), x.b.data(), n)); })
// The shift count is fixed at 13, inside the range 1 to 63 that a shift within 64-bit limbs needs.
#define SHIFT(op)                                                                                   \
  add(#op, [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(nxn_##op(x.r.data(), x.a.data(), n, 13)); }, \
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(p::op(x.r.data(), x.a.data(), n, 13)); })
// These results are not passed to DoNotOptimize; the ClobberMemory in run makes the stores count
// as used.
#define COPY(op)                                                                                    \
  add(#op, [](Bufs& x, nx_size_t n) { nxn_##op(x.r.data(), x.a.data(), n); },                       \
      [](Bufs& x, nx_size_t n) { p::op(x.r.data(), x.a.data(), n); })

// Divisors: a normalised one, one of 44 bits (shifted by 20), and for the
// remainder kernels with precomputed powers one of 62 bits as well.
constexpr limb kNorm = 0xD83C94FB6D2AC34Bul, kSmall = 0x00000F3A5C2B9E17ul, kMid = 0x2C3B9A0F5E6D7C81ul;

// Setup is a bare function pointer and cannot carry a divisor, so D is a template parameter and
// each divisor gets its own function. For kSmall the shift is 20 and bn becomes
// 0xF3A5C2B9E1700000; for kNorm bn equals d. D must be nonzero.
template <limb D>
void set_d(Bufs& x) {
  x.d = D;
  x.bn = D << orvek::clz(D);
}
// The constants are computed from the unshifted D, although the kernel itself is later given bn.
template <limb D>
void set_1p(Bufs& x) {
  set_d<D>(x);
  nxn_mod_1_1p_cps(x.cps, D);
}
// Fills the same cps array as set_1p but with the constants of the 4p kernel, so a benchmark must
// be paired with the setup of its own kernel.
template <limb D>
void set_4p(Bufs& x) {
  set_d<D>(x);
  nxn_mod_1s_4p_cps(x.cps, D);
}

// Registers the one-limb division kernels for one divisor, with c as the case in the name, as in
// "divrem_1 44-bit". The division kernels and mod_1 take x.d, while the two with precomputed
// constants take x.bn and x.cps, hence the different setups.
template <limb D>
void add_div(const std::string& c) {
  add("divrem_1 " + c,
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(nxn_divrem_1(x.r.data(), 0, x.a.data(), n, x.d)); },
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(p::divrem_1(x.r.data(), 0, x.a.data(), n, x.d)); },
      set_d<D>);
  add("mod_1_1p " + c,
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(nxn_mod_1_1p(x.a.data(), n, x.bn, x.cps)); },
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(p::mod_1_1p(x.a.data(), n, x.bn, x.cps)); },
      set_1p<D>);
  add("mod_1s_4p " + c,
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(nxn_mod_1s_4p(x.a.data(), n, x.bn, x.cps)); },
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(p::mod_1s_4p(x.a.data(), n, x.bn, x.cps)); },
      set_4p<D>);
  add("mod_1 " + c, [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(nxn_mod_1(x.a.data(), n, x.d)); },
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(p::mod_1(x.a.data(), n, x.d)); }, set_d<D>);
  // Registered without a portable body, so only the chosen line appears.
  add("div_qr_1 " + c,
      [](Bufs& x, nx_size_t n) {
        limb qh;
        benchmark::DoNotOptimize(nxn_div_qr_1(x.r.data(), &qh, x.a.data(), n, x.d));
      },
      nullptr, set_d<D>);
}

// Odd pairs from a pool too large for a branch predictor to learn.
void gcd_bench(benchmark::State& state, nx_limb_t (*fn)(nx_limb_t, nx_limb_t)) {
  // 2^17 limbs make 65536 pairs, 1 MiB of data. The size must stay a power of two for the index
  // mask below.
  constexpr size_t pool = size_t(1) << 17;
  auto v = filled(pool, 7);
  for (auto& x : v) x |= 1;
  nxn_cpuvec_init();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(v[i], v[i + 1]));
    // The index stays even and wraps without a branch: from 131070 the next value is 131072 &
    // 131071 = 0, so v[i + 1] is always inside the pool.
    i = (i + 2) & (pool - 1);
  }
  orvek::bench::report_cycles(state, 1, "cycles/call");
}

int register_all() {
  SUM(add_n);
  SUM(sub_n);
  SUM(addlsh1_n);
  SUM(addlsh2_n);
  SUM(sublsh1_n);
  // The condition is passed as 1, so the addition really takes effect.
  add("cnd_add_n",
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(nxn_cnd_add_n(1, x.r.data(), x.a.data(), x.b.data(), n)); },
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(p::cnd_add_n(1, x.r.data(), x.a.data(), x.b.data(), n)); });
  add("cnd_sub_n",
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(nxn_cnd_sub_n(1, x.r.data(), x.a.data(), x.b.data(), n)); },
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(p::cnd_sub_n(1, x.r.data(), x.a.data(), x.b.data(), n)); });
  SHIFT(lshift);
  SHIFT(lshiftc);
  SHIFT(rshift);
  COPY(com);
  COPY(copyi);
  COPY(copyd);
  add_div<kNorm>("normalised");
  add_div<kSmall>("44-bit");
  // The 62-bit divisor is used with this kernel alone, so it is added directly instead of through
  // add_div.
  add("mod_1s_4p 62-bit",
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(nxn_mod_1s_4p(x.a.data(), n, x.bn, x.cps)); },
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(p::mod_1s_4p(x.a.data(), n, x.bn, x.cps)); },
      set_4p<kMid>);
  add("preinv_divrem_1 44-bit",
      [](Bufs& x, nx_size_t n) {
        benchmark::DoNotOptimize(nxn_preinv_divrem_1(x.r.data(), 0, x.a.data(), n, x.d, x.cps[0], int(x.cps[1])));
      },
      [](Bufs& x, nx_size_t n) {
        benchmark::DoNotOptimize(p::preinv_divrem_1(x.r.data(), 0, x.a.data(), n, x.d, x.cps[0], int(x.cps[1])));
      },
      set_1p<kSmall>);  // the 1p record starts with the inverse and the shift
  // The divisors come from the setup, so that the portable body (inlined
  // here) cannot fold its inverse at compile time.
  add("modexact_1c_odd",
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(nxn_modexact_1c_odd(x.a.data(), n, x.d, 0)); },
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(p::modexact_1c_odd(x.a.data(), n, x.d, 0)); },
      set_d<kNorm>);
  add("divexact_1 odd", [](Bufs& x, nx_size_t n) { nxn_divexact_1(x.r.data(), x.a.data(), n, x.d); },
      [](Bufs& x, nx_size_t n) { p::divexact_1(x.r.data(), x.a.data(), n, x.d); }, set_d<kNorm>);
  // Subtracting 1 from the odd kNorm clears its lowest bit and gives an even divisor with one
  // trailing zero bit.
  add("divexact_1 even", [](Bufs& x, nx_size_t n) { nxn_divexact_1(x.r.data(), x.a.data(), n, x.d); },
      [](Bufs& x, nx_size_t n) { p::divexact_1(x.r.data(), x.a.data(), n, x.d); }, set_d<kNorm - 1>);
  // The multiplier is (2^64 - 1) / 3 = 0x5555555555555555, which is exact because 2^64 leaves
  // remainder 1 modulo 3.
  add("bdiv_dbm1c",
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(nxn_bdiv_dbm1c(x.r.data(), x.a.data(), n, x.d, 0)); },
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(p::bdiv_dbm1c(x.r.data(), x.a.data(), n, x.d, 0)); },
      set_d<~limb(0) / 3>);
  add("mod_34lsub1", [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(nxn_mod_34lsub1(x.a.data(), n)); },
      [](Bufs& x, nx_size_t n) { benchmark::DoNotOptimize(p::mod_34lsub1(x.a.data(), n)); });
  // gcd_11 works on two single limbs, so it bypasses add and Bufs and has no size argument.
  benchmark::RegisterBenchmark("gcd_11/chosen", [](benchmark::State& s) { gcd_bench(s, &nxn_gcd_11); });
  benchmark::RegisterBenchmark("gcd_11/portable", [](benchmark::State& s) { gcd_bench(s, &p::gcd_11); });
  return 0;
}

// Initialising this constant calls register_all during static initialisation, so the benchmarks
// are registered before main runs them. The value itself carries no meaning.
const int registered = register_all();

}  // namespace
