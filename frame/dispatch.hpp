// Processor identification and the per-class contents of the dispatch table.
//
// Identification is a pure function of five CPUID words and texts, so that
// every selection rule can be checked without the processor it names;
// filling the table takes the CPUID source as a parameter for the same
// reason (nxn_cpuvec_init passes nxn_cpuid).
#pragma once

#include "frame/frame.hpp"

#include <cstdint>

// The 37 kernel slots in table order (slot k at byte offset 8 k).
#define ORVEK_SLOTS(X)                                                                        \
  X(add_n) X(addlsh1_n) X(addlsh2_n) X(addmul_1) X(addmul_2) X(bdiv_dbm1c) X(cnd_add_n)      \
  X(cnd_sub_n) X(com) X(copyd) X(copyi) X(divexact_1) X(divrem_1) X(gcd_11) X(lshift)        \
  X(lshiftc) X(mod_1) X(mod_1_1p) X(mod_1_1p_cps) X(mod_1s_2p) X(mod_1s_2p_cps) X(mod_1s_4p) \
  X(mod_1s_4p_cps) X(mod_34lsub1) X(modexact_1c_odd) X(mul_1) X(mul_basecase)                \
  X(mullo_basecase) X(preinv_divrem_1) X(preinv_mod_1) X(redc_1) X(redc_2) X(rshift)         \
  X(sqr_basecase) X(sub_n) X(sublsh1_n) X(submul_1)

namespace orvek::dispatch {

inline constexpr int slot_count = 37;

// Processor classes; each has one table of 37 kernels and 5 thresholds.
enum class CpuClass : int {
  generic,
  pentium4,
  core2,
  coreinhm,
  atom,
  coreisbr,
  coreihwl,
  coreibwl,
  coreibwl78,
  silvermont,
  goldmont,
  k8,
  k10,
  bt1,
  bd1,
  bt2,
  zen,
  nano,
  // Not a class: the processor does not report 64-bit mode.
  unsupported,
};
inline constexpr int class_count = int(CpuClass::unsupported);

// Lower-case class name ("zen", "coreibwl78", ...; "unsupported").
const char* class_name(CpuClass c);

// The words a class writes into nxn_cpuvec. c must be a class.
const nxn_cpuvec_t& class_table(CpuClass c);

// Family and model from CPUID leaf 1 EAX, extended fields always included.
constexpr int cpu_family(uint32_t eax) { return int(((eax >> 8) & 15) + ((eax >> 20) & 255)); }
constexpr int cpu_model(uint32_t eax) { return int(((eax >> 12) & 0xF0) | ((eax >> 4) & 15)); }

// The CPUID words identification looks at.
struct CpuFacts {
  char vendor[12];     // leaf 0: EBX, EDX, ECX as text
  uint32_t leaf1_eax;  // leaf 1 EAX: family and model
  uint32_t leaf7_ebx;  // leaf 7 EBX: bit 8 is BMI2
  uint32_t ext1_edx;   // leaf 0x80000001 EDX: bit 29 is 64-bit mode
  char brand[16];      // leaf 0x80000003: EAX, EBX, ECX, EDX as text
};

// The class of a processor, or CpuClass::unsupported when bit 29 of
// ext1_edx is clear. leaf7_ebx and brand are only consulted for the Intel
// family-6 models whose rule names them.
CpuClass identify(const char vendor[12], uint32_t leaf1_eax, uint32_t leaf7_ebx,
                  uint32_t ext1_edx, const char brand[16]);
inline CpuClass identify(const CpuFacts& f) {
  return identify(f.vendor, f.leaf1_eax, f.leaf7_ebx, f.ext1_edx, f.brand);
}

// A CPUID source with the contract of nxn_cpuid: EBX, EDX, ECX of the leaf
// stored into the buffer, EAX returned.
using CpuidFn = unsigned int (*)(char buffer[12], unsigned int leaf);

// Reads leaves 0, 1 and 0x80000001, and leaves 7 and 0x80000003 when the
// vendor is GenuineIntel and the family 6 (zero otherwise).
CpuFacts read_facts(CpuidFn cpuid);

// What nxn_cpuvec_init does, with the given CPUID source: identifies the
// processor (abort() when 64-bit mode is not reported), writes the 42 words
// of its class one aligned 8-byte store each, then sets
// nxn_cpuvec_initialized with a release store.
void fill_table(CpuidFn cpuid);

}  // namespace orvek::dispatch

// Nonzero when the processor has BMI2 and ADX (CPUID leaf 7 EBX bits 8 and
// 19): the one-limb multiply bodies of kernels/x86_64/mul.S then take their
// mulx/adcx/adox path. Written by the table fill before the table words,
// 0 until then; tests clear it to run the other path of those bodies.
extern "C" __attribute__((visibility("hidden"))) unsigned char orvek_mulx_adx;

namespace orvek::dispatch {
// Whether the processor behind `cpuid` reports BMI2 and ADX (leaf 7 read
// only when leaf 0 says it exists).
bool reports_mulx_adx(CpuidFn cpuid);
}  // namespace orvek::dispatch

// nxn_mod_1_fat under the type of the preinv_mod_1 slot, whose extra inverse
// argument it ignores: the same symbol, so the slot holds nxn_mod_1_fat
// itself.
extern "C" ORVEK_API nx_limb_t orvek_mod_1_fat_as_preinv_mod_1(nx_srcptr, nx_size_t, nx_limb_t,
                                                               nx_limb_t)
    __asm__("__orvek_onxn_mod_1_fat");
