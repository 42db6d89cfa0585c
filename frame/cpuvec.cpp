// The dispatch table, its first-use stubs, CPUID, and the table fill.
//
// The table is constant-initialised: at load every kernel slot holds the stub
// of its own operation and the thresholds are 0. A stub fills the whole table
// and then continues through its slot with the arguments it was given, so the
// first call of any kernel behaves like every later one. The fill writes each
// word with one aligned 8-byte store and sets the flag last with a release
// store; concurrent fills write identical values, so no lock is needed.
//
// The public forwarders (frame/forward.S) jump through the table by a
// PC-relative address, which needs a name bound inside the library:
// __orvek_cpuvec_local, a hidden alias of the table. If a program linked to
// the shared library refers to nxn_cpuvec itself and the dynamic linker gives
// it a copy of the table, the two differ; the fill then writes both.
#include "frame/dispatch.hpp"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>

#define ORVEK_STUB_ENTRY(op) .op = nxn_##op##_init,

extern "C" {

alignas(64) nxn_cpuvec_t nxn_cpuvec = {
    ORVEK_SLOTS(ORVEK_STUB_ENTRY)
    .toom22_mul_cutoff = 0,
    .toom33_mul_cutoff = 0,
    .toom2_sqr_cutoff = 0,
    .toom3_sqr_cutoff = 0,
    .modexact_to_mod_1_cutoff = 0,
};
int nxn_cpuvec_initialized = 0;
unsigned char orvek_mulx_adx = 0;

extern nxn_cpuvec_t __orvek_cpuvec_local
    __attribute__((alias("__orvek_onxn_cpuvec"), visibility("hidden")));

}  // extern "C"

#undef ORVEK_STUB_ENTRY

namespace {

#define ORVEK_SLOT_OFFSET(op) offsetof(nxn_cpuvec_t, op),
constexpr size_t slot_offsets[] = {ORVEK_SLOTS(ORVEK_SLOT_OFFSET)};
#undef ORVEK_SLOT_OFFSET

// The forwarders address slot k at byte 8 k and the thresholds follow.
constexpr bool slots_in_order() {
  for (size_t k = 0; k < std::size(slot_offsets); ++k)
    if (slot_offsets[k] != 8 * k) return false;
  return offsetof(nxn_cpuvec_t, toom22_mul_cutoff) == 8 * 37 &&
         offsetof(nxn_cpuvec_t, modexact_to_mod_1_cutoff) == 8 * 41;
}
static_assert(std::size(slot_offsets) == orvek::dispatch::slot_count && slots_in_order());
static_assert(sizeof(nxn_cpuvec_t) == 42 * 8);

using word = uint64_t __attribute__((may_alias));

void store_words(nxn_cpuvec_t* dst, const nxn_cpuvec_t& src) {
  const word* from = reinterpret_cast<const word*>(&src);
  word* to = reinterpret_cast<word*>(dst);
  for (int i = 0; i < 42; ++i) __atomic_store_n(&to[i], from[i], __ATOMIC_RELAXED);
}

}  // namespace

// ---------------------------------------------------------------------------
// First-use stubs: fill the table, then continue through the slot.

#define ORVEK_STUB(op, ret, params, args) \
  ret nxn_##op##_init params {            \
    nxn_cpuvec_init();                    \
    return nxn_cpuvec.op args;            \
  }

extern "C" {

ORVEK_STUB(add_n, nx_limb_t, (nx_ptr r, nx_srcptr u, nx_srcptr v, nx_size_t n), (r, u, v, n))
ORVEK_STUB(addlsh1_n, nx_limb_t, (nx_ptr r, nx_srcptr u, nx_srcptr v, nx_size_t n), (r, u, v, n))
ORVEK_STUB(addlsh2_n, nx_limb_t, (nx_ptr r, nx_srcptr u, nx_srcptr v, nx_size_t n), (r, u, v, n))
ORVEK_STUB(addmul_1, nx_limb_t, (nx_ptr r, nx_srcptr u, nx_size_t n, nx_limb_t v), (r, u, n, v))
ORVEK_STUB(addmul_2, nx_limb_t, (nx_ptr r, nx_srcptr u, nx_size_t n, nx_srcptr v), (r, u, n, v))
ORVEK_STUB(bdiv_dbm1c, nx_limb_t, (nx_ptr q, nx_srcptr u, nx_size_t n, nx_limb_t b, nx_limb_t h),
           (q, u, n, b, h))
ORVEK_STUB(cnd_add_n, nx_limb_t, (nx_limb_t c, nx_ptr r, nx_srcptr u, nx_srcptr v, nx_size_t n),
           (c, r, u, v, n))
ORVEK_STUB(cnd_sub_n, nx_limb_t, (nx_limb_t c, nx_ptr r, nx_srcptr u, nx_srcptr v, nx_size_t n),
           (c, r, u, v, n))
ORVEK_STUB(com, void, (nx_ptr r, nx_srcptr u, nx_size_t n), (r, u, n))
ORVEK_STUB(copyd, void, (nx_ptr r, nx_srcptr u, nx_size_t n), (r, u, n))
ORVEK_STUB(copyi, void, (nx_ptr r, nx_srcptr u, nx_size_t n), (r, u, n))
ORVEK_STUB(divexact_1, void, (nx_ptr q, nx_srcptr u, nx_size_t n, nx_limb_t d), (q, u, n, d))
ORVEK_STUB(divrem_1, nx_limb_t, (nx_ptr q, nx_size_t x, nx_srcptr u, nx_size_t n, nx_limb_t d),
           (q, x, u, n, d))
ORVEK_STUB(gcd_11, nx_limb_t, (nx_limb_t u, nx_limb_t v), (u, v))
ORVEK_STUB(lshift, nx_limb_t, (nx_ptr r, nx_srcptr u, nx_size_t n, unsigned int c), (r, u, n, c))
ORVEK_STUB(lshiftc, nx_limb_t, (nx_ptr r, nx_srcptr u, nx_size_t n, unsigned int c), (r, u, n, c))
ORVEK_STUB(mod_1, nx_limb_t, (nx_srcptr u, nx_size_t n, nx_limb_t d), (u, n, d))
ORVEK_STUB(mod_1_1p, nx_limb_t, (nx_srcptr u, nx_size_t n, nx_limb_t b, const nx_limb_t c[4]),
           (u, n, b, c))
ORVEK_STUB(mod_1_1p_cps, void, (nx_limb_t c[4], nx_limb_t b), (c, b))
ORVEK_STUB(mod_1s_2p, nx_limb_t, (nx_srcptr u, nx_size_t n, nx_limb_t b, const nx_limb_t c[5]),
           (u, n, b, c))
ORVEK_STUB(mod_1s_2p_cps, void, (nx_limb_t c[5], nx_limb_t b), (c, b))
ORVEK_STUB(mod_1s_4p, nx_limb_t, (nx_srcptr u, nx_size_t n, nx_limb_t b, const nx_limb_t c[7]),
           (u, n, b, c))
ORVEK_STUB(mod_1s_4p_cps, void, (nx_limb_t c[7], nx_limb_t b), (c, b))
ORVEK_STUB(mod_34lsub1, nx_limb_t, (nx_srcptr u, nx_size_t n), (u, n))
ORVEK_STUB(modexact_1c_odd, nx_limb_t, (nx_srcptr u, nx_size_t n, nx_limb_t d, nx_limb_t c),
           (u, n, d, c))
ORVEK_STUB(mul_1, nx_limb_t, (nx_ptr r, nx_srcptr u, nx_size_t n, nx_limb_t v), (r, u, n, v))
ORVEK_STUB(mul_basecase, void, (nx_ptr r, nx_srcptr u, nx_size_t un, nx_srcptr v, nx_size_t vn),
           (r, u, un, v, vn))
ORVEK_STUB(mullo_basecase, void, (nx_ptr r, nx_srcptr u, nx_srcptr v, nx_size_t n), (r, u, v, n))
ORVEK_STUB(preinv_divrem_1, nx_limb_t,
           (nx_ptr q, nx_size_t x, nx_srcptr u, nx_size_t n, nx_limb_t d, nx_limb_t i, int s),
           (q, x, u, n, d, i, s))
ORVEK_STUB(preinv_mod_1, nx_limb_t, (nx_srcptr u, nx_size_t n, nx_limb_t d, nx_limb_t i),
           (u, n, d, i))
ORVEK_STUB(redc_1, nx_limb_t, (nx_ptr r, nx_ptr u, nx_srcptr m, nx_size_t n, nx_limb_t i),
           (r, u, m, n, i))
ORVEK_STUB(redc_2, nx_limb_t, (nx_ptr r, nx_ptr u, nx_srcptr m, nx_size_t n, nx_srcptr i),
           (r, u, m, n, i))
ORVEK_STUB(rshift, nx_limb_t, (nx_ptr r, nx_srcptr u, nx_size_t n, unsigned int c), (r, u, n, c))
ORVEK_STUB(sqr_basecase, void, (nx_ptr r, nx_srcptr u, nx_size_t n), (r, u, n))
ORVEK_STUB(sub_n, nx_limb_t, (nx_ptr r, nx_srcptr u, nx_srcptr v, nx_size_t n), (r, u, v, n))
ORVEK_STUB(sublsh1_n, nx_limb_t, (nx_ptr r, nx_srcptr u, nx_srcptr v, nx_size_t n), (r, u, v, n))
ORVEK_STUB(submul_1, nx_limb_t, (nx_ptr r, nx_srcptr u, nx_size_t n, nx_limb_t v), (r, u, n, v))

// ---------------------------------------------------------------------------
// CPUID with EAX = leaf and ECX = 0: EBX, EDX, ECX into the buffer, EAX
// returned.
unsigned int nxn_cpuid(char buffer[12], unsigned int leaf) {
  unsigned int a, b, c, d;
  __asm__ volatile("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "a"(leaf), "c"(0u));
  std::memcpy(buffer, &b, 4);
  std::memcpy(buffer + 4, &d, 4);
  std::memcpy(buffer + 8, &c, 4);
  return a;
}

void nxn_cpuvec_init(void) { orvek::dispatch::fill_table(nxn_cpuid); }

}  // extern "C"

#undef ORVEK_STUB

namespace orvek::dispatch {

CpuFacts read_facts(CpuidFn cpuid) {
  CpuFacts f{};
  char buf[12];
  cpuid(f.vendor, 0);
  f.leaf1_eax = cpuid(buf, 1);
  cpuid(buf, 0x80000001u);
  std::memcpy(&f.ext1_edx, buf + 4, 4);
  if (std::memcmp(f.vendor, "GenuineIntel", 12) == 0 && cpu_family(f.leaf1_eax) == 6) {
    cpuid(buf, 7);
    std::memcpy(&f.leaf7_ebx, buf, 4);
    uint32_t a = cpuid(buf, 0x80000003u);
    std::memcpy(f.brand, &a, 4);
    std::memcpy(f.brand + 4, buf, 4);       // EBX
    std::memcpy(f.brand + 8, buf + 8, 4);   // ECX
    std::memcpy(f.brand + 12, buf + 4, 4);  // EDX
  }
  return f;
}

bool reports_mulx_adx(CpuidFn cpuid) {
  char buf[12];
  if (cpuid(buf, 0) < 7) return false;
  cpuid(buf, 7);
  uint32_t ebx;
  std::memcpy(&ebx, buf, 4);
  constexpr uint32_t bmi2 = 1u << 8, adx = 1u << 19;
  return (ebx & (bmi2 | adx)) == (bmi2 | adx);
}

void fill_table(CpuidFn cpuid) {
  const CpuClass c = identify(read_facts(cpuid));
  if (c == CpuClass::unsupported) std::abort();
  // Before the table words, so that a kernel reached through a filled slot
  // finds the flag final (either value gives the same results).
  __atomic_store_n(&orvek_mulx_adx, reports_mulx_adx(cpuid) ? 1 : 0, __ATOMIC_RELAXED);
  const nxn_cpuvec_t& src = class_table(c);
  store_words(&nxn_cpuvec, src);
  nxn_cpuvec_t* local = &__orvek_cpuvec_local;
  __asm__("" : "+r"(local));  // the compiler may not assume the two names are one object
  if (local != &nxn_cpuvec) store_words(local, src);
  __atomic_store_n(&nxn_cpuvec_initialized, 1, __ATOMIC_RELEASE);
}

}  // namespace orvek::dispatch
