// Processor dispatch: the identification rules, the per-class tables, CPUID,
// the first-use protocol of the 37 forwarders, and the one-limb division
// slots through every implementation.
#include "frame/dispatch.hpp"
#include "kernel_support.hpp"
#include "kernels/portable/div1.hpp"
#include "kernels/portable/mul1.hpp"

#include <cpuid.h>

#include <csignal>
#include <array>
#include <cstring>
#include <functional>
#include <map>

using namespace orvek::test;
using orvek::dispatch::CpuClass;
namespace dispatch = orvek::dispatch;
namespace portable = orvek::portable;

namespace {

// The table as the loader leaves it, captured before any test runs (nothing
// in this program calls a kernel during static initialisation).
const nxn_cpuvec_t load_table = nxn_cpuvec;
// Copied at static initialisation together with load_table. FirstUse.LoadStateIsStubsAndZeros
// checks these copies, not the live variables, because an earlier test in the same process may
// have filled the table already.
const int load_flag = nxn_cpuvec_initialized;

// Back to the load state, for a child process that checks the first use.
void reset_table() {
  // Table and flag go back together. With the flag left at 1, the tests that expect a first call
  // to set it would prove nothing. Callers run this in a child, so the parent keeps its filled
  // table.
  std::memcpy(&nxn_cpuvec, &load_table, sizeof load_table);
  nxn_cpuvec_initialized = 0;
}

// Reads the struct as an array of pointers. This holds while the table begins with slot_count
// function pointers, without gaps, in the order of ORVEK_SLOTS. k is not checked and must lie in 0
// to slot_count - 1.
const void* slot(const nxn_cpuvec_t& t, int k) {
  return reinterpret_cast<const void* const*>(&t)[k];
}
// The five thresholds start right after the pointers. Stepping slot_count elements of nx_size_t
// skips the pointers because a threshold and a pointer have the same size; a narrower nx_size_t
// would land inside the slots.
const nx_size_t* thresholds(const nxn_cpuvec_t& t) {
  return reinterpret_cast<const nx_size_t*>(&t) + dispatch::slot_count;
}

#define ORVEK_NAME(op) #op,
// Expanded from the same list as the table, so slot_names[k] names the member that slot(t, k)
// reads.
const char* const slot_names[] = {ORVEK_SLOTS(ORVEK_NAME)};
#undef ORVEK_NAME

// Exported name of every implementation any class can put in a slot.
const std::map<const void*, std::string>& implementation_names() {
  // Built once, on the first call, by running the lambda. The key is the function address, so a
  // function listed under two slots has one entry, and the name stored last stays.
  static const std::map<const void*, std::string> names = [] {
    std::map<const void*, std::string> m;
// Walks the op##_impls array of one slot; ORVEK_SLOTS repeats the loop for the whole table, so a
// new slot in that list is picked up here without a change.
#define ORVEK_ADD(op) \
  for (const auto& i : orvek::kernels::op##_impls) m[reinterpret_cast<const void*>(i.fn)] = i.name;
    ORVEK_SLOTS(ORVEK_ADD)
#undef ORVEK_ADD
    return m;
  }();
  return names;
}

// An address found in none of the lists becomes "?", which makes the comparison in a test fail
// with a readable mark instead of reading past the end of the map.
std::string name_in_slot(const nxn_cpuvec_t& t, int k) {
  auto it = implementation_names().find(slot(t, k));
  return it == implementation_names().end() ? "?" : it->second;
}

// ---------------------------------------------------------------------------
// Identification.

// Leaf-1 EAX for a family and model as CPUID reports them: base fields up to
// 15, the rest in the extended fields, stepping 3.
uint32_t leaf1(int family, int model) {
  // The base family field has four bits and stops at 15; what is left goes to the extended family
  // field.
  int base = family < 15 ? family : 15;
  // Family 23, model 113 (0x71): base 15 with extended family 8, low model digit 1 with extended
  // model 7, stepping 3, which gives 0x870F13.
  return uint32_t(((family - base) << 20) | ((model >> 4) << 16) | (base << 8) |
                  ((model & 15) << 4) | 3);
}
// Raw fields, for rules that must add the extended fields whatever the base.
uint32_t leaf1_raw(int base_family, int ext_family, int base_model, int ext_model) {
  // leaf1 cannot give a nonzero extended family with a base below 15; this can. leaf1_raw(4, 2,
  // 12, 3) is family 4 + 2 = 6 and model 0x3C = 60. The arguments are not masked, so each must fit
  // its field.
  return uint32_t((ext_family << 20) | (ext_model << 16) | (base_family << 8) | (base_model << 4));
}

constexpr uint32_t lm = 1u << 29;   // leaf 0x80000001 EDX: 64-bit mode
constexpr uint32_t bmi2 = 1u << 8;  // leaf 7 EBX

// Serves both as a row of the selection table and as the processor that fake_cpuid plays. vendor
// must have twelve characters and brand at most sixteen, since both are copied into fixed buffers.
// The tests that fill a table leave want at {}, because they compare text instead.
struct IdCase {
  const char* vendor;
  uint32_t eax, ebx7, edx;
  const char* brand;
  CpuClass want;
};

TEST(Identify, SelectionRules) {
  // Rows that differ in one input show what decides. Model 60 moves from coreihwl to coreisbr when
  // the BMI2 bit is missing. Model 78 with BMI2 still drops to coreisbr for the brand "Pentium(R)
  // G4400", while "Celeron(R)G3930 ", with no space before the G, keeps coreibwl78 on model 85.
  // The rows with ~lm have every bit set except the 64-bit one, so that bit alone makes them
  // unsupported.
  const IdCase cases[] = {
      // Intel: family 15, other families, and family 6 by model.
      {"GenuineIntel", leaf1(15, 2), 0, lm, "", CpuClass::pentium4},
      {"GenuineIntel", leaf1(16, 1), 0, lm, "", CpuClass::generic},
      {"GenuineIntel", leaf1(5, 2), 0, lm, "", CpuClass::generic},
      {"GenuineIntel", leaf1(6, 15), 0, lm, "", CpuClass::core2},
      {"GenuineIntel", leaf1(6, 25), 0, lm, "", CpuClass::core2},
      {"GenuineIntel", leaf1(6, 29), 0, lm, "", CpuClass::core2},
      {"GenuineIntel", leaf1(6, 14), 0, lm, "", CpuClass::generic},
      {"GenuineIntel", leaf1(6, 26), 0, lm, "", CpuClass::coreinhm},
      {"GenuineIntel", leaf1(6, 30), 0, lm, "", CpuClass::coreinhm},
      {"GenuineIntel", leaf1(6, 37), 0, lm, "", CpuClass::coreinhm},
      {"GenuineIntel", leaf1(6, 47), 0, lm, "", CpuClass::coreinhm},
      {"GenuineIntel", leaf1(6, 28), 0, lm, "", CpuClass::atom},
      {"GenuineIntel", leaf1(6, 54), 0, lm, "", CpuClass::atom},
      {"GenuineIntel", leaf1(6, 42), 0, lm, "", CpuClass::coreisbr},
      {"GenuineIntel", leaf1(6, 62), 0, lm, "", CpuClass::coreisbr},
      {"GenuineIntel", leaf1(6, 60), bmi2, lm, "", CpuClass::coreihwl},
      {"GenuineIntel", leaf1(6, 60), 0, lm, "", CpuClass::coreisbr},
      {"GenuineIntel", leaf1(6, 70), bmi2, lm, "", CpuClass::coreihwl},
      {"GenuineIntel", leaf1(6, 61), bmi2, lm, "", CpuClass::coreibwl},
      {"GenuineIntel", leaf1(6, 86), 0, lm, "", CpuClass::coreisbr},
      {"GenuineIntel", leaf1(6, 78), 0, lm, "", CpuClass::coreisbr},
      {"GenuineIntel", leaf1(6, 78), bmi2, lm, "Core(TM) i7-6500", CpuClass::coreibwl78},
      {"GenuineIntel", leaf1(6, 78), bmi2, lm, "Pentium(R) G4400", CpuClass::coreisbr},
      {"GenuineIntel", leaf1(6, 158), bmi2, lm, "tium(R) CPU G456", CpuClass::coreisbr},
      {"GenuineIntel", leaf1(6, 142), bmi2, lm, "Celeron(R) G3930", CpuClass::coreisbr},
      {"GenuineIntel", leaf1(6, 85), bmi2, lm, "Celeron(R)G3930 ", CpuClass::coreibwl78},
      {"GenuineIntel", leaf1(6, 94), bmi2, lm, "", CpuClass::coreibwl78},
      {"GenuineIntel", leaf1(6, 55), 0, lm, "", CpuClass::silvermont},
      {"GenuineIntel", leaf1(6, 90), 0, lm, "", CpuClass::silvermont},
      {"GenuineIntel", leaf1(6, 92), 0, lm, "", CpuClass::goldmont},
      {"GenuineIntel", leaf1(6, 122), 0, lm, "", CpuClass::goldmont},
      {"GenuineIntel", leaf1(6, 48), 0, lm, "", CpuClass::generic},
      {"GenuineIntel", leaf1(6, 200), bmi2, lm, "", CpuClass::generic},
      // The extended fields count whatever the base family: 4 + 2 is 6.
      {"GenuineIntel", leaf1_raw(4, 2, 12, 3), bmi2, lm, "", CpuClass::coreihwl},
      // AMD by family.
      {"AuthenticAMD", leaf1(15, 5), 0, lm, "", CpuClass::k8},
      {"AuthenticAMD", leaf1(17, 3), 0, lm, "", CpuClass::k8},
      {"AuthenticAMD", leaf1(19, 3), 0, lm, "", CpuClass::k8},
      {"AuthenticAMD", leaf1(16, 4), 0, lm, "", CpuClass::k10},
      {"AuthenticAMD", leaf1(18, 1), 0, lm, "", CpuClass::k10},
      {"AuthenticAMD", leaf1(20, 2), 0, lm, "", CpuClass::bt1},
      {"AuthenticAMD", leaf1(21, 2), 0, lm, "", CpuClass::bd1},
      {"AuthenticAMD", leaf1(22, 0), 0, lm, "", CpuClass::bt2},
      {"AuthenticAMD", leaf1(23, 113), 0, lm, "", CpuClass::zen},
      {"AuthenticAMD", leaf1(25, 33), bmi2, lm, "", CpuClass::zen},
      {"AuthenticAMD", leaf1(24, 0), 0, lm, "", CpuClass::generic},
      {"AuthenticAMD", leaf1(26, 0), 0, lm, "", CpuClass::generic},
      {"AuthenticAMD", leaf1(6, 2), 0, lm, "", CpuClass::generic},
      {"AuthenticAMD", leaf1_raw(6, 17, 0, 0), 0, lm, "", CpuClass::zen},
      // Other vendors.
      {"CentaurHauls", leaf1(6, 15), 0, lm, "", CpuClass::nano},
      {"CentaurHauls", leaf1(6, 14), 0, lm, "", CpuClass::generic},
      {"CentaurHauls", leaf1_raw(6, 0, 15, 1), 0, lm, "", CpuClass::nano},
      {"CentaurHauls", leaf1(7, 15), 0, lm, "", CpuClass::generic},
      {"HygonGenuine", leaf1(24, 0), bmi2, lm, "", CpuClass::generic},
      {"  Shanghai  ", leaf1(6, 60), bmi2, lm, "", CpuClass::generic},
      {"GenuineIotel", leaf1(6, 60), bmi2, lm, "", CpuClass::generic},
      // No 64-bit mode, whatever the vendor.
      {"GenuineIntel", leaf1(6, 60), bmi2, ~lm, "", CpuClass::unsupported},
      {"AuthenticAMD", leaf1(25, 33), bmi2, 0, "", CpuClass::unsupported},
  };
  for (const IdCase& c : cases) {
    // The buffer starts as zeros and a short brand leaves them at its end. A brand of sixteen
    // characters fills it completely with no terminator, so identify has to treat it as a fixed
    // array.
    char brand[16] = {};
    std::memcpy(brand, c.brand, std::strlen(c.brand));
    CpuClass got = dispatch::identify(c.vendor, c.eax, c.ebx7, c.edx, brand);
    // Compares names rather than enum values so that a failure prints readable classes. Making one
    // side a std::string compares the text and not two pointers.
    EXPECT_EQ(dispatch::class_name(got), std::string(dispatch::class_name(c.want)))
        << c.vendor << " family " << dispatch::cpu_family(c.eax) << " model "
        << dispatch::cpu_model(c.eax) << " ebx7 " << c.ebx7 << " brand '" << c.brand << "'";
  }
}

TEST(Identify, FamilyAndModelFields) {
  // Base family 15 + extended 10; base model 1 + extended model 2.
  EXPECT_EQ(dispatch::cpu_family(0x00A20F12), 25);
  // In 0x00A20F12 the extended model digit is 2 and the base digit 1, so the model is 2 * 16 + 1 =
  // 33.
  EXPECT_EQ(dispatch::cpu_model(0x00A20F12), 0x21);
  // Base 6 plus extended 3 is 9: the extended family is added even though the base is not 15.
  EXPECT_EQ(dispatch::cpu_family(leaf1_raw(6, 3, 0, 0)), 9);
  // Extended model 9 and base model 14 join as 9 * 16 + 14 = 158, with family 6.
  EXPECT_EQ(dispatch::cpu_model(leaf1_raw(6, 0, 14, 9)), 0x9E);
}

// ---------------------------------------------------------------------------
// A CPUID source for fill_table: a processor described by its facts.

IdCase fake;

// Has the same shape as nxn_cpuid: three registers go to the buffer and EAX is returned. It reads
// the global fake, because the dispatch functions take a plain function pointer and leave no place
// for a context. A leaf without a case gives zeros.
unsigned int fake_cpuid(char buffer[12], unsigned int leaf) {
  uint32_t w[3] = {0, 0, 0};  // EBX, EDX, ECX
  uint32_t eax = 0;
  char brand[16] = {};
  std::memcpy(brand, fake.brand, std::strlen(fake.brand));
  switch (leaf) {
    // The vendor text can be copied in one piece because CPUID spells it in EBX, EDX, ECX, which
    // is also the buffer order. The returned 7 is the highest basic leaf and says that leaf 7 may
    // be read.
    case 0:
      std::memcpy(w, fake.vendor, 12);
      eax = 7;
      break;
    case 1:
      eax = fake.eax;
      break;
    case 7:
      w[0] = fake.ebx7;
      break;
    case 0x80000001u:
      w[1] = fake.edx;
      break;
    // The brand runs through the registers in a different order from the buffer. Bytes 8 to 11
    // belong to ECX, the third word, and bytes 12 to 15 to EDX, the second, so w[2] is written
    // from the earlier bytes.
    case 0x80000003u:  // EAX, EBX, ECX, EDX as text
      std::memcpy(&eax, brand, 4);
      std::memcpy(&w[0], brand + 4, 4);
      std::memcpy(&w[2], brand + 8, 4);
      std::memcpy(&w[1], brand + 12, 4);
      break;
  }
  std::memcpy(buffer, w, 12);
  return eax;
}

// fill_table with the fake processor in a child; reports the class the
// table matches and the thresholds.
std::string fill_in_child(const IdCase& cpu) {
  // Set before the child starts, so that the child inherits it. The filling happens in the child,
  // and the parent's table stays as it was.
  fake = cpu;
  ChildResult r = run_in_child([] {
    reset_table();
    dispatch::fill_table(fake_cpuid);
    std::string which = "none";
    // Compares the whole table, thresholds included. That matters for coreibwl and coreibwl78,
    // whose listed slots are the same and whose third and fifth thresholds differ: 34 and 22
    // against 32 and 20.
    for (int c = 0; c < dispatch::class_count; ++c)
      if (std::memcmp(&nxn_cpuvec, &dispatch::class_table(CpuClass(c)), sizeof nxn_cpuvec) == 0)
        which = dispatch::class_name(CpuClass(c));
    const nx_size_t* t = thresholds(nxn_cpuvec);
    // Gives one line such as "coreisbr 20 65 28 93 30 flag 1": class, five thresholds in table
    // order, then the flag. A table that matches no class prints "none".
    std::printf("%s %ld %ld %ld %ld %ld flag %d", which.c_str(), t[0], t[1], t[2], t[3], t[4],
                nxn_cpuvec_initialized);
  });
  // A child ended by a signal is reported here with its number, before the caller sees the text
  // fail to match.
  EXPECT_TRUE(r.exited) << "signal " << r.signal;
  return r.out;
}

// Takes the selection rules through to the written table. Model 60 without BMI2 gets the coreisbr
// thresholds, the G4400 brand gets the same ones despite BMI2, and AMD family 24 and Centaur model
// 14 end in the generic table.
TEST(FillTable, WritesTheClassOfTheProcessor) {
  EXPECT_EQ(fill_in_child({"GenuineIntel", leaf1(6, 60), 0, lm, "", {}}),
            "coreisbr 20 65 28 93 30 flag 1");
  EXPECT_EQ(fill_in_child({"GenuineIntel", leaf1(6, 78), bmi2, lm, "Pentium(R) G4400", {}}),
            "coreisbr 20 65 28 93 30 flag 1");
  EXPECT_EQ(fill_in_child({"GenuineIntel", leaf1(6, 78), bmi2, lm, "Core(TM) i5-6300", {}}),
            "coreibwl78 26 73 32 117 20 flag 1");
  EXPECT_EQ(fill_in_child({"AuthenticAMD", leaf1(24, 1), bmi2, lm, "", {}}),
            "generic 20 130 30 200 20 flag 1");
  EXPECT_EQ(fill_in_child({"CentaurHauls", leaf1(6, 14), 0, lm, "", {}}),
            "generic 20 130 30 200 20 flag 1");
}

TEST(FillTable, AbortsWithoutSixtyFourBitMode) {
  // ~lm sets all the other bits of the word, so the missing 64-bit mode is the one reason left to
  // abort.
  fake = {"GenuineIntel", leaf1(6, 60), bmi2, ~lm, "", {}};
  ChildResult r = run_in_child([] {
    reset_table();
    dispatch::fill_table(fake_cpuid);
  });
  EXPECT_EQ(r.signal, SIGABRT);
  // The abort has to be silent: a message on the error stream would fail here.
  EXPECT_EQ(r.err, "");
}

// The BMI2/ADX flag the x86_64 multiply bodies branch on: set only when
// leaf 7 reports both, and leaf 7 is read only when leaf 0 says it exists.
unsigned int no_leaf7_cpuid(char buffer[12], unsigned int leaf) {
  // Plays a processor whose highest basic leaf is 6. Leaf 7 then answers with ones in all bits, so
  // a reader that skipped the check of leaf 0 would see both features and report true.
  const unsigned int eax = fake_cpuid(buffer, leaf);
  if (leaf == 0) return 6;
  if (leaf == 7) std::memset(buffer, 0xFF, 12);  // what a stale leaf could hold
  return eax;
}

TEST(FillTable, SetsTheMulxFlagFromLeafSeven) {
  const uint32_t adx = 1u << 19;
  struct Case {
    uint32_t ebx7;
    // Both bits are needed, so either one alone gives 0. The ~0u row shows that the other bits of
    // the word do not disturb the answer.
    int want;
  } const cases[] = {{bmi2 | adx, 1}, {bmi2, 0}, {adx, 0}, {0, 0}, {~0u, 1}};
  for (const Case& c : cases) {
    fake = {"AuthenticAMD", leaf1(26, 2), c.ebx7, lm, "", {}};
    // Asks the predicate in this process first; the child then checks that fill_table stores the
    // same answer in orvek_mulx_adx.
    EXPECT_EQ(dispatch::reports_mulx_adx(fake_cpuid), c.want == 1) << std::hex << c.ebx7;
    ChildResult r = run_in_child([] {
      reset_table();
      // Starts from 7, which is neither answer, so fill_table must write the flag even when the
      // result is 0. Starting from 0 would hide a missing store.
      orvek_mulx_adx = 7;
      dispatch::fill_table(fake_cpuid);
      std::printf("%d", orvek_mulx_adx);
    });
    EXPECT_EQ(r.out, std::to_string(c.want)) << std::hex << c.ebx7;
  }
  // Leaf 7 of this processor has both bits, so the false below comes from leaf 0 reporting 6.
  fake = {"AuthenticAMD", leaf1(26, 2), bmi2 | adx, lm, "", {}};
  EXPECT_FALSE(dispatch::reports_mulx_adx(no_leaf7_cpuid));
}

TEST(FillTable, ReadsTheLeavesInTheirWordOrder) {
  // The extra low bits 5 and 1 make the two feature words differ from each other and from a masked
  // value. The sixteen brand characters are distinct, so swapping two registers changes the text.
  fake = {"GenuineIntel", leaf1(6, 78), bmi2 | 5, lm | 1, "0123456789abcdef", {}};
  dispatch::CpuFacts f = dispatch::read_facts(fake_cpuid);
  // vendor and brand are read with explicit lengths, twelve and sixteen, so no terminator is
  // needed after them.
  EXPECT_EQ(std::string(f.vendor, 12), "GenuineIntel");
  EXPECT_EQ(f.leaf1_eax, fake.eax);
  EXPECT_EQ(f.leaf7_ebx, bmi2 | 5);
  EXPECT_EQ(f.ext1_edx, lm | 1);
  EXPECT_EQ(std::string(f.brand, 16), "0123456789abcdef");
}

// ---------------------------------------------------------------------------
// The class tables.

// Per class: the slots whose implementation differs from generic, grouped by
// the family it comes from.
const std::pair<CpuClass, const char*> class_contents[] = {
    {CpuClass::pentium4,
     "pentium4: add_n, addlsh1_n, addlsh2_n, addmul_1, addmul_2, lshift, lshiftc, mod_34lsub1, "
     "mul_1, mul_basecase, mullo_basecase, redc_1, rshift, sqr_basecase, sub_n, sublsh1_n, "
     "submul_1"},
    {CpuClass::core2,
     "core2: add_n, addlsh1_n, addlsh2_n, addmul_1, com, copyd, copyi, divrem_1, gcd_11, lshift, "
     "lshiftc, mul_basecase, mullo_basecase, preinv_divrem_1, redc_1, rshift, sqr_basecase, "
     "sub_n, sublsh1_n, submul_1"},
    {CpuClass::coreinhm,
     "core2: add_n, addlsh1_n, addlsh2_n, com, copyd, copyi, divrem_1, gcd_11, lshift, lshiftc, "
     "mul_basecase, mullo_basecase, preinv_divrem_1, rshift, sqr_basecase, sub_n, sublsh1_n; "
     "coreinhm: addmul_1, redc_1, submul_1"},
    {CpuClass::atom,
     "atom: add_n, addlsh1_n, addlsh2_n, addmul_1, addmul_2, cnd_add_n, cnd_sub_n, com, copyd, "
     "copyi, divexact_1, lshift, lshiftc, mul_1, redc_1, rshift, sub_n, sublsh1_n, submul_1"},
    {CpuClass::coreisbr,
     "coreisbr: add_n, addlsh1_n, addlsh2_n, addmul_1, addmul_2, cnd_add_n, cnd_sub_n, divrem_1, "
     "gcd_11, lshift, lshiftc, mul_1, mul_basecase, mullo_basecase, redc_1, rshift, "
     "sqr_basecase, sub_n, submul_1; core2: com, copyd, copyi, preinv_divrem_1, sublsh1_n"},
    {CpuClass::coreihwl,
     "coreihwl: add_n, addmul_1, addmul_2, mul_1, mul_basecase, mullo_basecase, redc_1, "
     "sqr_basecase, sub_n, submul_1; coreisbr: addlsh1_n, addlsh2_n, cnd_add_n, cnd_sub_n, "
     "divrem_1, gcd_11, lshift, lshiftc, rshift; core2: com, copyd, copyi, preinv_divrem_1, "
     "sublsh1_n"},
    {CpuClass::coreibwl,
     "coreibwl: addmul_1, mul_1, mul_basecase, mullo_basecase, sqr_basecase; coreihwl: add_n, "
     "addmul_2, redc_1, sub_n, submul_1; coreisbr: addlsh1_n, addlsh2_n, cnd_add_n, cnd_sub_n, "
     "divrem_1, gcd_11, lshift, lshiftc, rshift; core2: com, copyd, copyi, preinv_divrem_1, "
     "sublsh1_n"},
    {CpuClass::coreibwl78,
     "coreibwl: addmul_1, mul_1, mul_basecase, mullo_basecase, sqr_basecase; coreihwl: add_n, "
     "addmul_2, redc_1, sub_n, submul_1; coreisbr: addlsh1_n, addlsh2_n, cnd_add_n, cnd_sub_n, "
     "divrem_1, gcd_11, lshift, lshiftc, rshift; core2: com, copyd, copyi, preinv_divrem_1, "
     "sublsh1_n"},
    {CpuClass::silvermont,
     "silvermont: add_n, addlsh1_n, addlsh2_n, addmul_1, lshift, lshiftc, mul_1, mul_basecase, "
     "mullo_basecase, rshift, sqr_basecase, sub_n, submul_1; atom: addmul_2, cnd_add_n, "
     "cnd_sub_n, com, copyd, copyi, divexact_1, redc_1, sublsh1_n"},
    {CpuClass::goldmont,
     "goldmont: add_n, addmul_1, mul_1, redc_1, sub_n, submul_1; silvermont: addlsh1_n, "
     "addlsh2_n, lshift, lshiftc, mul_basecase, mullo_basecase, rshift, sqr_basecase; atom: "
     "addmul_2, cnd_add_n, cnd_sub_n, com, copyd, copyi, divexact_1, sublsh1_n"},
    {CpuClass::k8, "k8: addmul_2, mul_basecase, mullo_basecase, redc_1, sqr_basecase"},
    {CpuClass::k10,
     "k8: addmul_2, mul_basecase, mullo_basecase, redc_1, sqr_basecase; k10: gcd_11, lshift, "
     "lshiftc, rshift"},
    {CpuClass::bt1,
     "bt1: add_n, addmul_1, copyd, copyi, gcd_11, mul_1, mul_basecase, redc_1, sqr_basecase, "
     "sub_n, submul_1; k8: addmul_2, mullo_basecase; k10: lshift, lshiftc, rshift"},
    {CpuClass::bd1,
     "bd1: add_n, addlsh1_n, addmul_1, addmul_2, com, copyd, copyi, gcd_11, mul_1, mul_basecase, "
     "sub_n, sublsh1_n, submul_1; k10: lshift, lshiftc, rshift; k8: mullo_basecase, redc_1, "
     "sqr_basecase"},
    {CpuClass::bt2,
     "bt1: add_n, addmul_1, mul_1, mul_basecase, redc_1, sqr_basecase, sub_n, submul_1; bt2: "
     "com, copyd, copyi, gcd_11; k8: addmul_2, mullo_basecase; k10: lshift, lshiftc, rshift"},
    {CpuClass::zen,
     "zen: addlsh1_n, addmul_1, com, copyd, copyi, gcd_11, lshift, lshiftc, mul_1, mul_basecase, "
     "mullo_basecase, rshift, sqr_basecase, sublsh1_n, submul_1"},
    {CpuClass::nano, "nano: copyd, copyi, divexact_1, gcd_11"},
};

using Groups = std::map<std::string, std::vector<std::string>>;

// Splits text of the form "family: slot, slot; family: slot" into lists by family. The map sorts
// the families, so their order in the text is free. The slot names keep their order, so they must
// be written in table order to equal what differences_from_generic collects.
Groups parse_groups(const std::string& text) {
  Groups g;
  size_t pos = 0;
  while (pos < text.size()) {
    // Each group needs its ": ", as a missing one is not handled. The last group has no "; " after
    // it and ends with the text.
    size_t colon = text.find(": ", pos), end = text.find("; ", pos);
    if (end == std::string::npos) end = text.size();
    std::string family = text.substr(pos, colon - pos), list = text.substr(colon + 2, end - colon - 2);
    // The bound is inclusive, and p passes it after the last name. For "copyd, copyi", of size 12,
    // p goes 0, 7, 14: the second search finds no comma, takes 12 as the end, and the next p stops
    // the loop.
    for (size_t p = 0; p <= list.size();) {
      size_t comma = list.find(", ", p);
      if (comma == std::string::npos) comma = list.size();
      g[family].push_back(list.substr(p, comma - p));
      p = comma + 2;
    }
    pos = end + 2;
  }
  return g;
}

// Builds, from the real table, the same shape that parse_groups builds from text. Slots equal to
// the generic ones are left out, so a slot that wrongly fell back to generic shows up as a missing
// name.
Groups differences_from_generic(const nxn_cpuvec_t& t) {
  const nxn_cpuvec_t& generic = dispatch::class_table(CpuClass::generic);
  Groups g;
  for (int k = 0; k < dispatch::slot_count; ++k) {
    if (slot(t, k) == slot(generic, k)) continue;
    // For slot mul_1 holding nxn_mul_1_zen the prefix is "nxn_mul_1_", and what remains, "zen", is
    // the family.
    std::string name = name_in_slot(t, k), prefix = std::string("nxn_") + slot_names[k] + "_";
    // rfind with position 0 tests whether the name starts with the prefix. A function that sits in
    // another operation's slot fails this and is filed under "?" and its full name, which no
    // listed family can equal.
    std::string family = name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : "?" + name;
    g[family].push_back(slot_names[k]);
  }
  return g;
}

TEST(ClassTables, GenericUsesTheX86_64KernelsAndTheCompositions) {
  // The eight slots whose generic function ends in _fat. A slot missing from this map is expected
  // to hold the _x86_64 kernel of its own name.
  const std::map<std::string, std::string> compositions = {
      {"addmul_2", "nxn_addmul_2_fat"},         {"mod_1", "nxn_mod_1_fat"},
      {"mul_basecase", "nxn_mul_basecase_fat"}, {"mullo_basecase", "nxn_mullo_basecase_fat"},
      {"preinv_mod_1", "nxn_mod_1_fat"},        {"redc_1", "nxn_redc_1_fat"},
      {"redc_2", "nxn_redc_2_fat"},             {"sqr_basecase", "nxn_sqr_basecase_fat"}};
  const nxn_cpuvec_t& g = dispatch::class_table(CpuClass::generic);
  for (int k = 0; k < dispatch::slot_count; ++k) {
    auto it = compositions.find(slot_names[k]);
    std::string want = it != compositions.end() ? it->second
                                                : std::string("nxn_") + slot_names[k] + "_x86_64";
    EXPECT_EQ(name_in_slot(g, k), want) << "slot " << k;
  }
  // Slots 16 and 29 are mod_1 and preinv_mod_1. One function fills both although preinv_mod_1 is
  // called with one more argument, so the two addresses must be equal.
  EXPECT_EQ(slot(g, 16), slot(g, 29));
  EXPECT_EQ(slot(g, 29), reinterpret_cast<const void*>(&nxn_mod_1_fat));
}

// generic itself has no row, since its difference from itself is empty. A failure prints both
// maps, which shows the slot that moved and the family it moved to.
TEST(ClassTables, EachClassDiffersFromGenericInItsListedSlots) {
  for (const auto& [c, text] : class_contents)
    EXPECT_EQ(differences_from_generic(dispatch::class_table(c)), parse_groups(text))
        << dispatch::class_name(c);
}

TEST(ClassTables, Thresholds) {
  // Each row gives the five thresholds in the order they have in the table. The vectors are
  // compared whole, so two swapped fields fail as well as a wrong number.
  const std::pair<CpuClass, std::vector<nx_size_t>> rows[] = {
      {CpuClass::generic, {20, 130, 30, 200, 20}},  {CpuClass::pentium4, {12, 81, 18, 113, 20}},
      {CpuClass::core2, {24, 65, 28, 102, 26}},     {CpuClass::coreinhm, {18, 59, 28, 98, 17}},
      {CpuClass::atom, {12, 74, 22, 73, 16}},       {CpuClass::coreisbr, {20, 65, 28, 93, 30}},
      {CpuClass::coreihwl, {20, 74, 32, 117, 25}},  {CpuClass::coreibwl, {26, 73, 34, 117, 22}},
      {CpuClass::coreibwl78, {26, 73, 32, 117, 20}}, {CpuClass::silvermont, {19, 66, 24, 97, 16}},
      {CpuClass::goldmont, {23, 65, 30, 113, 19}},  {CpuClass::k8, {28, 81, 34, 114, 16}},
      {CpuClass::k10, {27, 81, 30, 117, 15}},       {CpuClass::bt1, {24, 66, 30, 101, 20}},
      {CpuClass::bd1, {20, 57, 24, 85, 27}},        {CpuClass::bt2, {25, 32, 20, 97, 15}},
      {CpuClass::zen, {16, 107, 32, 114, 22}},      {CpuClass::nano, {27, 38, 52, 73, 22}},
  };
  for (const auto& [c, want] : rows) {
    // Reads exactly five values from the end of the table; a threshold added to the struct needs
    // this count and the rows extended.
    const nx_size_t* t = thresholds(dispatch::class_table(c));
    EXPECT_EQ(std::vector<nx_size_t>(t, t + 5), want) << dispatch::class_name(c);
  }
}

// ---------------------------------------------------------------------------
// This processor.

TEST(ThisProcessor, CpuidMatchesTheInstruction) {
  for (unsigned leaf : {0u, 1u, 0x80000001u}) {
    unsigned a, b, c, d;
    // Subleaf 0 is given explicitly, so ECX holds a known value when the instruction runs.
    __cpuid_count(leaf, 0, a, b, c, d);
    char buf[12];
    EXPECT_EQ(nxn_cpuid(buf, leaf), a) << leaf;
    uint32_t w[3];
    std::memcpy(w, buf, 12);
    EXPECT_EQ(w[0], b);
    // The buffer holds EBX, EDX, ECX, so the second word is compared with d and the third with c.
    EXPECT_EQ(w[1], d);
    EXPECT_EQ(w[2], c);
  }
}

TEST(ThisProcessor, TableHoldsItsClass) {
  // The real processor is read here, so the expected class is worked out at run time: facts from
  // nxn_cpuid, class from identify, then a byte comparison with that class's table.
  nxn_cpuvec_init();
  dispatch::CpuFacts f = dispatch::read_facts(nxn_cpuid);
  CpuClass c = dispatch::identify(f);
  // Must stop the test here, because the next line looks up the table of c and unsupported is not
  // a class to look up.
  ASSERT_TRUE(c != CpuClass::unsupported);
  EXPECT_EQ(std::memcmp(&nxn_cpuvec, &dispatch::class_table(c), sizeof nxn_cpuvec), 0);
  EXPECT_EQ(nxn_cpuvec_initialized, 1);
  const int family = dispatch::cpu_family(f.leaf1_eax);
  // On AMD families 23 and 25 the answer is known in advance, so it is also checked against
  // literal values. This catches an error that identify and class_table would share. The three
  // slots show one zen kernel, one x86_64 kernel and one composition.
  if (std::string(f.vendor, 12) == "AuthenticAMD" && (family == 23 || family == 25)) {
    EXPECT_STREQ(dispatch::class_name(c), "zen");
    const nx_size_t* t = thresholds(nxn_cpuvec);
    EXPECT_EQ(std::vector<nx_size_t>(t, t + 5), (std::vector<nx_size_t>{16, 107, 32, 114, 22}));
    EXPECT_TRUE(nxn_cpuvec.mul_1 == &nxn_mul_1_zen);
    EXPECT_TRUE(nxn_cpuvec.add_n == &nxn_add_n_x86_64);
    EXPECT_TRUE(nxn_cpuvec.addmul_2 == &nxn_addmul_2_fat);
  }
}

TEST(ThisProcessor, SecondInitialisationChangesNothing) {
  nxn_cpuvec_init();
  // The copy is taken after the first call, so the comparison covers the second call alone. The
  // bytes are compared, slots and thresholds together.
  nxn_cpuvec_t before;
  std::memcpy(&before, &nxn_cpuvec, sizeof before);
  nxn_cpuvec_init();
  EXPECT_EQ(std::memcmp(&before, &nxn_cpuvec, sizeof before), 0);
  EXPECT_EQ(nxn_cpuvec_initialized, 1);
}

// ---------------------------------------------------------------------------
// First use.

#define ORVEK_STUB_ADDRESS(op) reinterpret_cast<const void*>(&nxn_##op##_init),
// The addresses of the nxn_..._init stubs in table order, so stubs[k] is what slot k must hold
// before first use.
const void* const stubs[] = {ORVEK_SLOTS(ORVEK_STUB_ADDRESS)};
#undef ORVEK_STUB_ADDRESS

// Three facts make up the load state: the flag is 0, each slot points to its own stub, and the
// five thresholds are 0. reset_table relies on the captured copy having this form.
TEST(FirstUse, LoadStateIsStubsAndZeros) {
  EXPECT_EQ(load_flag, 0);
  for (int k = 0; k < dispatch::slot_count; ++k) EXPECT_EQ(slot(load_table, k), stubs[k]) << k;
  const nx_size_t* t = thresholds(load_table);
  EXPECT_EQ(std::vector<nx_size_t>(t, t + 5), std::vector<nx_size_t>(5, 0));
}

// One call of each public forwarder with fixed operands; the outputs and the
// result, as limbs.
const Limbs U = {0xFFFFFFFFFFFFFFFF, 0x123456789ABCDEF0, 0x8000000000000001, 0x5};
const Limbs V = {0x1, 0xFFFFFFFFFFFFFFFF, 0x3, 0x7777};
const Limbs M = {0xF0E1D2C3B4A59687, 0x1, 0x2, 0x8000000000000000};  // odd

// Appends the returned limb after the output limbs, so a test compares one vector and not an
// output and a carry apart.
Limbs with(Limbs out, limb result) {
  out.push_back(result);
  return out;
}

// -1/M mod B^2 from the two low limbs of M.
std::array<limb, 2> minus_inverse2(const Limbs& m) {
  using dl = unsigned __int128;
  // binvert_limb gives the inverse modulo B, so mm * x is 1 + e with e a multiple of B. This needs
  // an odd low limb in m.
  dl mm = dl(m[0]) | (dl(m[1]) << 64), x = orvek::binvert_limb(m[0]);
  // One Newton step doubles the correct bits from 64 to 128: the new product is (1 + e)(1 - e) = 1
  // - e^2, and e^2 is a multiple of B^2, which the 128-bit type drops.
  x = x * (2 - mm * x);
  // Reduction adds a multiple of M to cancel low limbs, so it needs the negated inverse.
  x = 0 - x;
  return {limb(x), limb(x >> 64)};
}

// Returns the calls in table order, which the first-use test checks by name. Each closure makes
// its own buffers when it runs, so the same call can be made once in the parent and once in a
// child and give comparable results. The functions passed are the public forwarders, so the calls
// go through the table.
std::vector<std::pair<const char*, std::function<Limbs()>>> forwarder_calls() {
  using Fn = std::function<Limbs()>;
  auto bin = [](nx_limb_t (*f)(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t)) -> Fn {
    return [f] {
      Limbs r(4);
      return with(r, f(r.data(), U.data(), V.data(), 4)) ;
    };
  };
  auto mul1 = [](nx_limb_t (*f)(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t)) -> Fn {
    return [f] {
      // The destination starts as V because addmul_1 and submul_1 read it before writing. mul_1
      // shares this helper and overwrites it.
      Limbs r = V;
      return with(r, f(r.data(), U.data(), 4, 0xFEDCBA9876543210));
    };
  };
  auto shift = [](nx_limb_t (*f)(nx_ptr, nx_srcptr, nx_size_t, unsigned)) -> Fn {
    return [f] {
      Limbs r(4);
      return with(r, f(r.data(), U.data(), 4, 5));
    };
  };
  auto copy = [](void (*f)(nx_ptr, nx_srcptr, nx_size_t)) -> Fn {
    return [f] {
      Limbs r(4);
      f(r.data(), U.data(), 4);
      return r;
    };
  };
  // words is the record length: 4, 5 and 7 limbs for the three forms. The list below passes
  // portable record builders, which leaves the remainder function as the first forwarder called.
  // Building the record through a forwarder would fill the table too early.
  auto mod_kp = [](auto cps_fn, auto mod_fn, size_t words) -> Fn {
    return [=] {
      Limbs cps(words);
      cps_fn(cps.data(), 7);  // the record by the forwarder; the remainder below
      // The remainder functions take the divisor with its top bit set. 7 has three bits, so it is
      // shifted by 61; the record builder gets the plain 7.
      return with(cps, mod_fn(U.data(), 4, limb(7) << 61, cps.data()));
    };
  };
  return {
      {"add_n", bin(nxn_add_n)},
      {"addlsh1_n", bin(nxn_addlsh1_n)},
      {"addlsh2_n", bin(nxn_addlsh2_n)},
      {"addmul_1", mul1(nxn_addmul_1)},
      {"addmul_2",
       [] {
         // The destination has n + 1 = 4 limbs for n = 3, and the two multiplier limbs are V[1]
         // and V[2].
         Limbs r = {1, 2, 3, 0};
         return with(r, nxn_addmul_2(r.data(), U.data(), 3, V.data() + 1));
       }},
      {"bdiv_dbm1c",
       [] {
         Limbs q(4);
         return with(q, nxn_bdiv_dbm1c(q.data(), U.data(), 4, 0x5555555555555555, 7));
       }},
      {"cnd_add_n",
       [] {
         Limbs r(4);
         // The condition is 3 here and 1 for cnd_sub_n, so a nonzero value other than 1 is tried
         // as well.
         return with(r, nxn_cnd_add_n(3, r.data(), U.data(), V.data(), 4));
       }},
      {"cnd_sub_n",
       [] {
         Limbs r(4);
         return with(r, nxn_cnd_sub_n(1, r.data(), U.data(), V.data(), 4));
       }},
      {"com", copy(nxn_com)},
      {"copyd", copy(nxn_copyd)},
      {"copyi", copy(nxn_copyi)},
      {"divexact_1",
       [] {
         Limbs u(4), q(4);
         // Multiplying the three low limbs of U by 12 and storing the carry as the fourth gives a
         // dividend that 12 divides exactly, which divexact_1 requires. The portable multiply
         // keeps divexact_1 as the first forwarder called.
         u[3] = portable::mul_1(u.data(), U.data(), 3, 12);  // (U mod B^3) 12
         nxn_divexact_1(q.data(), u.data(), 4, 12);
         return q;
       }},
      {"divrem_1",
       [] {
         // Four quotient limbs for U and one for the extra fraction limb.
         Limbs q(5);
         return with(q, nxn_divrem_1(q.data(), 1, U.data(), 4, 7));
       }},
      {"gcd_11", [] { return Limbs{nxn_gcd_11(0x87654321ul * 15, 0x87654321ul * 9)}; }},
      {"lshift", shift(nxn_lshift)},
      {"lshiftc", shift(nxn_lshiftc)},
      {"mod_1", [] { return Limbs{nxn_mod_1(U.data(), 4, 1000003)}; }},
      {"mod_1_1p", mod_kp(portable::mod_1_1p_cps, nxn_mod_1_1p, 4)},
      {"mod_1_1p_cps",
       [] {
         Limbs cps(4);
         // 12345 has leading zeros, so the 1p record writes its third word too; for a normalised
         // divisor that word is left alone.
         nxn_mod_1_1p_cps(cps.data(), 12345);
         return cps;
       }},
      {"mod_1s_2p", mod_kp(portable::mod_1s_2p_cps, nxn_mod_1s_2p, 5)},
      {"mod_1s_2p_cps",
       [] {
         Limbs cps(5);
         nxn_mod_1s_2p_cps(cps.data(), 12345);
         return cps;
       }},
      {"mod_1s_4p", mod_kp(portable::mod_1s_4p_cps, nxn_mod_1s_4p, 7)},
      {"mod_1s_4p_cps",
       [] {
         Limbs cps(7);
         nxn_mod_1s_4p_cps(cps.data(), 12345);
         return cps;
       }},
      {"mod_34lsub1", [] { return Limbs{nxn_mod_34lsub1(U.data(), 4)}; }},
      {"modexact_1c_odd", [] { return Limbs{nxn_modexact_1c_odd(U.data(), 4, 1000003, 5)}; }},
      {"mul_1", mul1(nxn_mul_1)},
      {"mul_basecase",
       [] {
         Limbs r(7);
         nxn_mul_basecase(r.data(), U.data(), 4, V.data(), 3);
         return r;
       }},
      {"mullo_basecase",
       [] {
         Limbs r(4);
         nxn_mullo_basecase(r.data(), U.data(), V.data(), 4);
         return r;
       }},
      {"preinv_divrem_1",
       [] {
         Limbs q(6);
         // The inverse belongs to the shifted divisor 7 * 2^61, while the call gets the plain 7
         // and the shift 61. The three values must agree.
         limb dinv = orvek::invert_limb(limb(7) << 61);
         return with(q, nxn_preinv_divrem_1(q.data(), 2, U.data(), 4, 7, dinv, 61));
       }},
      {"preinv_mod_1", [] { return Limbs{nxn_preinv_mod_1(U.data(), 4, 1000003, 12345)}; }},
      {"redc_1",
       [] {
         // The reduction works on a writable copy of 2n = 4 limbs, so the shared U stays intact
         // for later calls.
         Limbs u = U, r(2);
         limb minv = 0 - orvek::binvert_limb(M[0]);
         return with(r, nxn_redc_1(r.data(), u.data(), M.data(), 2, minv));
       }},
      {"redc_2",
       [] {
         // Three modulus limbs need a six-limb input, made from the four limbs of U and two of V.
         Limbs u = {U[0], U[1], U[2], U[3], V[0], V[1]}, r(3);
         auto mip = minus_inverse2(M);
         return with(r, nxn_redc_2(r.data(), u.data(), M.data(), 3, mip.data()));
       }},
      {"rshift", shift(nxn_rshift)},
      {"sqr_basecase",
       [] {
         Limbs r(8);
         nxn_sqr_basecase(r.data(), U.data(), 4);
         return r;
       }},
      {"sub_n", bin(nxn_sub_n)},
      {"sublsh1_n", bin(nxn_sublsh1_n)},
      {"submul_1", mul1(nxn_submul_1)},
  };
}

// Runs each slot's first call in a fresh child, since a process has one first use. The result must
// equal that of the filled table, and afterwards the table and the flag must be complete, which
// shows that one call through a stub fills all the slots and not just its own.
TEST(FirstUse, EachForwarderFillsTheTableOnItsFirstCall) {
  auto calls = forwarder_calls();
  ASSERT_EQ(calls.size(), size_t(dispatch::slot_count));
  // Filled in the parent first, so that the expected results and the snapshot come from the
  // finished table.
  nxn_cpuvec_init();
  nxn_cpuvec_t filled;
  std::memcpy(&filled, &nxn_cpuvec, sizeof filled);
  for (int k = 0; k < dispatch::slot_count; ++k) {
    // Ties calls[k] to slot k. Without it a misplaced entry would be tested against another
    // operation's stub.
    ASSERT_STREQ(calls[k].first, slot_names[k]);
    const Limbs want = calls[k].second();
    // The child prints only when something is wrong, so empty output together with a normal exit
    // means success. It captures by reference, and the expected values were computed before it
    // started.
    ChildResult r = run_in_child([&] {
      reset_table();
      if (slot(nxn_cpuvec, k) != stubs[k]) std::printf("slot not at its stub; ");
      Limbs got = calls[k].second();
      if (got != want) std::printf("result %s, want %s; ", to_hex(got).c_str(), to_hex(want).c_str());
      if (std::memcmp(&nxn_cpuvec, &filled, sizeof filled) != 0) std::printf("table not filled; ");
      if (nxn_cpuvec_initialized != 1) std::printf("flag not set; ");
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.out, "") << slot_names[k];
  }
}

TEST(FirstUse, ThresholdReaderFillsTheTable) {
  nxn_cpuvec_init();
  // The load state holds 0 for this threshold. A reader that returned the raw field after the
  // reset would give 0 instead of the class's value.
  const nx_size_t want = nxn_cpuvec.toom33_mul_cutoff;
  ChildResult r = run_in_child([want] {
    reset_table();
    nx_size_t got = orvek::toom33_mul_cutoff();
    if (got != want || nxn_cpuvec_initialized != 1) std::printf("got %ld", got);
  });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.out, "");
}

// ---------------------------------------------------------------------------
// The one-limb division slots, through the forwarder, the portable body and
// every per-class implementation.

const limb divisors[] = {1,
                         3,
                         7,
                         10,
                         1000003,
                         0x8000000000000000,
                         0x8000000000000001,
                         0xFFFFFFFFFFFFFFFF,
                         0xFFFFFFFF00000001,
                         0x00000001FFFFFFFF,
                         0x123456789ABCDEF,
                         0xC0FFEE1234567891};

// The limbs of u run from the least significant up, so {5, 7} is 7B + 5. d must not be zero,
// because the tests count its leading zeros.
struct DivCase {
  Limbs u;
  limb d;
};

// A fixed seed gives the same 138 cases on each run: 8 lengths times 12 divisors, 40 random pairs
// and the two edge cases at the end.
std::vector<DivCase> div_cases(uint64_t seed) {
  Rng rng(seed);
  std::vector<DivCase> cases;
  for (size_t n : {1, 2, 3, 4, 5, 7, 8, 13})
    for (limb d : divisors) cases.push_back({random_limbs(rng, n, Shape::Mixed), d});
  for (int k = 0; k < 40; ++k) {
    // Shifting by a random 0 to 63 spreads the divisor's length from one bit to 64. The shift can
    // leave zero, which the next line replaces with 5.
    limb d = rng.next() >> rng.below(64);
    cases.push_back({random_limbs(rng, 1 + rng.below(20), Shape::Mixed), d ? d : 5});
  }
  // A top limb equal to an unnormalised divisor, and one just below it.
  cases.push_back({{5, 7}, 7});
  // With top limb 7 and divisor 7 the top quotient limb is 1 and nothing is carried down. With 6
  // it is 0 and 6 is carried, and that zero limb must still be written.
  cases.push_back({{5, 6}, 7});
  return cases;
}

// Each reply row has seven fields: quotient and remainder for 0, 1 and 2 fraction limbs, then U
// modulo 2^48 - 1. Field 2 * qxn is a quotient and the one after it its remainder, which is how
// the loops below index the row.
TEST(DivisionSlots, QuotientsAndRemainders) {
  const auto cases = div_cases(2024);
  std::string input;
  for (const DivCase& c : cases)
    input += std::to_string(c.u.size()) + " " + to_hex(c.u) + " " + hex(c.d) + "\n";
  auto rows = python_rows(R"(
B = 1 << 64
for line in sys.stdin:
    n, u, d = line.split(); n = int(n); u = int(u, 16); d = int(d, 16)
    out = []
    for qxn in (0, 1, 2):
        w = u << (64 * qxn)
        out += ['%x' % (w // d), '%x' % (w % d)]
    out.append('%x' % (u % 0xFFFFFFFFFFFF))
    print(' '.join(out))
)",
                          input);
  ASSERT_EQ(rows.size(), cases.size());
  // Puts the forwarder, the portable body and the per-class implementations in one list, so the
  // same loop holds them to the same answers.
  auto divrem = implementations("nxn_divrem_1", &nxn_divrem_1, &portable::divrem_1,
                                orvek::kernels::divrem_1_impls);
  auto preinv = implementations("nxn_preinv_divrem_1", &nxn_preinv_divrem_1,
                                &portable::preinv_divrem_1, orvek::kernels::preinv_divrem_1_impls);
  auto mod1 = implementations("nxn_mod_1", &nxn_mod_1, &portable::mod_1, orvek::kernels::mod_1_impls);
  auto pmod = implementations("nxn_preinv_mod_1", &nxn_preinv_mod_1, &orvek_mod_1_fat_as_preinv_mod_1,
                              orvek::kernels::preinv_mod_1_impls);
  auto m34 = implementations("nxn_mod_34lsub1", &nxn_mod_34lsub1, &portable::mod_34lsub1,
                             orvek::kernels::mod_34lsub1_impls);
  for (size_t i = 0; i < cases.size(); ++i) {
    const DivCase& c = cases[i];
    const nx_size_t n = nx_size_t(c.u.size());
    // The count of leading zeros is undefined for zero, which div_cases does not produce. The
    // shift sets the divisor's top bit, the form invert_limb is given.
    const int shift = __builtin_clzl(c.d);
    const limb dinv = orvek::invert_limb(c.d << shift);
    for (int qxn = 0; qxn <= 2; ++qxn) {
      // Asks for n + qxn limbs, so high zero limbs of the quotient are part of the comparison.
      const Limbs q_want = from_hex(rows[i][2 * qxn], n + qxn);
      const limb r_want = from_hex(rows[i][2 * qxn + 1], 1)[0];
      for (const auto& f : divrem) {
        // A new buffer for each call, so no earlier result can stand in for a limb that was not
        // written; guards_intact checks for writes outside the quotient.
        Guarded q(n + qxn);
        limb r = f.fn(q.p(), qxn, c.u.data(), n, c.d);
        EXPECT_TRUE(q.value() == q_want && r == r_want && q.guards_intact())
            << f.name << " case " << i << " qxn " << qxn;
      }
      for (const auto& f : preinv) {
        Guarded q(n + qxn);
        limb r = f.fn(q.p(), qxn, c.u.data(), n, c.d, dinv, shift);
        EXPECT_TRUE(q.value() == q_want && r == r_want && q.guards_intact())
            << f.name << " case " << i << " qxn " << qxn;
      }
    }
    // The first remainder field, for no fraction limbs, also serves the functions that return a
    // remainder without a quotient.
    const limb r_want = from_hex(rows[i][1], 1)[0];
    for (const auto& f : mod1) EXPECT_EQ(f.fn(c.u.data(), n, c.d), r_want) << f.name << " " << i;
    // Passes the complement of the inverse on purpose, a wrong value. The right remainder must
    // come out all the same, so these implementations may not depend on that argument.
    for (const auto& f : pmod) EXPECT_EQ(f.fn(c.u.data(), n, c.d, ~dinv), r_want) << f.name << " " << i;
    const limb m48 = from_hex(rows[i][6], 1)[0];
    // mod_34lsub1 returns a value congruent to U and not a fully reduced one, so it is reduced
    // modulo 2^48 - 1 before comparing.
    for (const auto& f : m34)
      EXPECT_EQ(f.fn(c.u.data(), n) % 0xFFFFFFFFFFFF, m48) << f.name << " " << i;
  }
  // Zero limbs give remainder 0, and the null pointer shows that no limb is read.
  for (const auto& f : mod1) EXPECT_EQ(f.fn(nullptr, 0, 7), 0u) << f.name;
}

// The functions come in pairs: a _cps function turns a divisor into a record, and a remainder
// function uses it. The records are compared with the portable ones first, then the remainder
// functions all run on the portable records, so a failure points to one half of the pair.
TEST(DivisionSlots, RemaindersWithPrecomputedPowers) {
  const auto cases = div_cases(77);
  std::string input;
  for (const DivCase& c : cases) input += to_hex(c.u) + " " + hex(c.d) + "\n";
  auto rows = python_rows(R"(
for line in sys.stdin:
    u, d = line.split()
    print('%x' % (int(u, 16) % int(d, 16)))
)",
                          input);
  ASSERT_EQ(rows.size(), cases.size());
  auto cps1 = implementations("nxn_mod_1_1p_cps", &nxn_mod_1_1p_cps, &portable::mod_1_1p_cps,
                              orvek::kernels::mod_1_1p_cps_impls);
  auto cps2 = implementations("nxn_mod_1s_2p_cps", &nxn_mod_1s_2p_cps, &portable::mod_1s_2p_cps,
                              orvek::kernels::mod_1s_2p_cps_impls);
  auto cps4 = implementations("nxn_mod_1s_4p_cps", &nxn_mod_1s_4p_cps, &portable::mod_1s_4p_cps,
                              orvek::kernels::mod_1s_4p_cps_impls);
  auto mod1p = implementations("nxn_mod_1_1p", &nxn_mod_1_1p, &portable::mod_1_1p,
                               orvek::kernels::mod_1_1p_impls);
  auto mod2p = implementations("nxn_mod_1s_2p", &nxn_mod_1s_2p, &portable::mod_1s_2p,
                               orvek::kernels::mod_1s_2p_impls);
  auto mod4p = implementations("nxn_mod_1s_4p", &nxn_mod_1s_4p, &portable::mod_1s_4p,
                               orvek::kernels::mod_1s_4p_impls);
  for (size_t i = 0; i < cases.size(); ++i) {
    const DivCase& c = cases[i];
    const nx_size_t n = nx_size_t(c.u.size());
    // bn is the divisor shifted until its top bit is set. The remainder functions take this form
    // while the record builders take c.d, yet the result is the remainder by c.d itself.
    const limb want = from_hex(rows[i][0], 1)[0], bn = c.d << __builtin_clzl(c.d);
    Limbs r1(4), r2(5), r4(7);
    portable::mod_1_1p_cps(r1.data(), c.d);
    portable::mod_1s_2p_cps(r2.data(), c.d);
    portable::mod_1s_4p_cps(r4.data(), c.d);
    // Every record implementation writes the same words (the 1p record
    // leaves its third word alone when the divisor is normalised).
    for (const auto& f : cps1) {
      // Starts from the portable record, so a word that the function leaves alone compares equal.
      Limbs r = r1;
      f.fn(r.data(), c.d);
      EXPECT_EQ(r, r1) << f.name;
    }
    for (const auto& f : cps2) {
      // Starts from zeros, unlike the 1p loop, so a nonzero word that was not written fails.
      Limbs r(5);
      f.fn(r.data(), c.d);
      EXPECT_EQ(r, r2) << f.name;
    }
    for (const auto& f : cps4) {
      Limbs r(7);
      f.fn(r.data(), c.d);
      EXPECT_EQ(r, r4) << f.name;
    }
    // The 1p form is tried from two limbs up; the 2p and 4p forms below also get single-limb
    // operands.
    if (n >= 2) {
      for (const auto& f : mod1p) EXPECT_EQ(f.fn(c.u.data(), n, bn, r1.data()), want) << f.name << " " << i;
    }
    for (const auto& f : mod2p) EXPECT_EQ(f.fn(c.u.data(), n, bn, r2.data()), want) << f.name << " " << i;
    for (const auto& f : mod4p) EXPECT_EQ(f.fn(c.u.data(), n, bn, r4.data()), want) << f.name << " " << i;
  }
}

// Tests the divisions that work from the low limb upwards: modexact with a carry in, bdiv_dbm1c
// with its loop written out in Python, and exact division, where the dividend is built from a
// known quotient.
TEST(DivisionSlots, ExactAndTwoAdicForms) {
  Rng rng(555);
  struct Case {
    Limbs u;
    limb d, c;
  };
  std::vector<Case> cases;
  for (int k = 0; k < 120; ++k) {
    // The low bit is forced on, since an inverse modulo B exists for odd divisors alone.
    limb d = (rng.next() >> rng.below(64)) | 1;
    // About a third of the carries are zero and the others lie below d, which for d = 1 also means
    // zero.
    limb c = rng.below(3) == 0 ? 0 : rng.next() % d;
    cases.push_back({random_limbs(rng, 1 + rng.below(12), Shape::Mixed), d, c});
  }
  cases.push_back({{9}, 3, 0});
  // B is 1 modulo 3, so modexact gives -9 mod 3 = 0 for the case above and -10 mod 3 = 2 here:
  // zero exactly when the division is exact.
  cases.push_back({{10}, 3, 0});
  std::string input;
  for (const Case& c : cases)
    input += std::to_string(c.u.size()) + " " + to_hex(c.u) + " " + hex(c.d) + " " + hex(c.c) + "\n";
  // modexact: r = (c - U) B^-n mod d. bdiv_dbm1c with bd = d, h = c: the loop
  // itself.
  auto rows = python_rows(R"(
B = 1 << 64
for line in sys.stdin:
    n, u, d, c = line.split(); n = int(n); u = int(u, 16); d = int(d, 16); c = int(c, 16)
    r = (c - u) * pow(B ** n, -1, d) % d if d > 1 else 0
    h, q = c, []
    for i in range(n):
        x = (u >> (64 * i)) % B
        p = x * d
        hi, lo = p >> 64, p % B
        q.append((h - lo) % B)
        h = (h - lo - hi - (1 if h < lo else 0)) % B
    print('%x %x %s' % (r, h, ' '.join('%x' % x for x in q)))
)",
                          input);
  ASSERT_EQ(rows.size(), cases.size());
  auto modexact = implementations("nxn_modexact_1c_odd", &nxn_modexact_1c_odd,
                                  &portable::modexact_1c_odd, orvek::kernels::modexact_1c_odd_impls);
  auto dbm1c = implementations("nxn_bdiv_dbm1c", &nxn_bdiv_dbm1c, &portable::bdiv_dbm1c,
                               orvek::kernels::bdiv_dbm1c_impls);
  auto divexact = implementations("nxn_divexact_1", &nxn_divexact_1, &portable::divexact_1,
                                  orvek::kernels::divexact_1_impls);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const nx_size_t n = nx_size_t(c.u.size());
    const limb r_want = from_hex(rows[i][0], 1)[0];
    for (const auto& f : modexact) EXPECT_EQ(f.fn(c.u.data(), n, c.d, c.c), r_want) << f.name << " " << i;
    const limb h_want = from_hex(rows[i][1], 1)[0];
    Limbs q_want(n);
    // The quotient limbs start at field 2, lowest first, one field each.
    for (nx_size_t k = 0; k < n; ++k) q_want[k] = from_hex(rows[i][2 + k], 1)[0];
    for (const auto& f : dbm1c) {
      Guarded q(n);
      // For u = 9, d = 3 and h = 0 the product is 27, so q is B - 27. The subtraction borrows, and
      // the returned h is B - 28.
      limb h = f.fn(q.p(), c.u.data(), n, c.d, c.c);
      EXPECT_TRUE(q.value() == q_want && h == h_want && q.guards_intact()) << f.name << " " << i;
    }
    // Exact division: a quotient of n - 1 limbs times d (even divisors too).
    Limbs quotient = c.u, dividend(n);
    // Clearing the top limb keeps the quotient below B^(n - 1), so its product with a one-limb
    // divisor fits in n limbs and the carry of mul_1 is zero. For n = 1 the quotient is 0.
    quotient[n - 1] = 0;
    // A shift of 0 to 7 gives even divisors too. High bits may fall off, but d is odd, so its
    // lowest bit survives and the divisor cannot become zero.
    const limb d = c.d << rng.below(8);
    portable::mul_1(dividend.data(), quotient.data(), n, d);
    for (const auto& f : divexact) {
      Guarded q(n);
      f.fn(q.p(), dividend.data(), n, d);
      EXPECT_TRUE(q.value() == quotient && q.guards_intact()) << f.name << " " << i;
      // Source and destination may be the same array, so a kernel must not need a source limb that
      // it has already overwritten. The copy leaves dividend unchanged for the next
      // implementation.
      Limbs in_place = dividend;
      f.fn(in_place.data(), in_place.data(), n, d);
      EXPECT_EQ(in_place, quotient) << f.name << " in place " << i;
    }
  }
}

}  // namespace
