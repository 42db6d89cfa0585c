// Processor identification and the table contents of each processor class.
//
// identify() applies the selection rules to CPUID words it is given; the
// class tables below are the per-class choice of implementation for each of
// the 37 kernel slots and the five algorithm thresholds. Every class starts
// from the generic table (the x86_64 implementations and the generic
// compositions), or from the table of the class it extends, and replaces the
// slots it has better implementations for.
#include "frame/dispatch.hpp"

#include <cstring>
#include <initializer_list>

namespace orvek::dispatch {
namespace {

// Base of every class table, either directly or through another class. A slot left out here would
// be a null pointer in each class that does not set it itself, and no class replaces redc_2, mod_1
// or preinv_mod_1. The toom33 and toom3_sqr values, 130 and 200, sit exactly on the limits of
// thresholds_within_bounds(), so raising either stops the build.
constexpr nxn_cpuvec_t generic_table = {
    .add_n = nxn_add_n_x86_64,
    .addlsh1_n = nxn_addlsh1_n_x86_64,
    .addlsh2_n = nxn_addlsh2_n_x86_64,
    .addmul_1 = nxn_addmul_1_x86_64,
    .addmul_2 = nxn_addmul_2_fat,
    .bdiv_dbm1c = nxn_bdiv_dbm1c_x86_64,
    .cnd_add_n = nxn_cnd_add_n_x86_64,
    .cnd_sub_n = nxn_cnd_sub_n_x86_64,
    .com = nxn_com_x86_64,
    .copyd = nxn_copyd_x86_64,
    .copyi = nxn_copyi_x86_64,
    .divexact_1 = nxn_divexact_1_x86_64,
    .divrem_1 = nxn_divrem_1_x86_64,
    .gcd_11 = nxn_gcd_11_x86_64,
    .lshift = nxn_lshift_x86_64,
    .lshiftc = nxn_lshiftc_x86_64,
    .mod_1 = nxn_mod_1_fat,
    .mod_1_1p = nxn_mod_1_1p_x86_64,
    .mod_1_1p_cps = nxn_mod_1_1p_cps_x86_64,
    .mod_1s_2p = nxn_mod_1s_2p_x86_64,
    .mod_1s_2p_cps = nxn_mod_1s_2p_cps_x86_64,
    .mod_1s_4p = nxn_mod_1s_4p_x86_64,
    .mod_1s_4p_cps = nxn_mod_1s_4p_cps_x86_64,
    .mod_34lsub1 = nxn_mod_34lsub1_x86_64,
    .modexact_1c_odd = nxn_modexact_1c_odd_x86_64,
    .mul_1 = nxn_mul_1_x86_64,
    .mul_basecase = nxn_mul_basecase_fat,
    .mullo_basecase = nxn_mullo_basecase_fat,
    .preinv_divrem_1 = nxn_preinv_divrem_1_x86_64,
    .preinv_mod_1 = orvek_mod_1_fat_as_preinv_mod_1,
    .redc_1 = nxn_redc_1_fat,
    .redc_2 = nxn_redc_2_fat,
    .rshift = nxn_rshift_x86_64,
    .sqr_basecase = nxn_sqr_basecase_fat,
    .sub_n = nxn_sub_n_x86_64,
    .sublsh1_n = nxn_sublsh1_n_x86_64,
    .submul_1 = nxn_submul_1_x86_64,
    .toom22_mul_cutoff = 20,
    .toom33_mul_cutoff = 130,
    .toom2_sqr_cutoff = 30,
    .toom3_sqr_cutoff = 200,
    .modexact_to_mod_1_cutoff = 20,
};

// All five values have the same type, so swapped arguments compile without complaint; keep the
// order of the parameters. A class that extends another must call this after copying, or it keeps
// the thresholds of its base.
constexpr void set_thresholds(nxn_cpuvec_t& t, nx_size_t toom22, nx_size_t toom33,
                              nx_size_t toom2_sqr, nx_size_t toom3_sqr, nx_size_t modexact) {
  t.toom22_mul_cutoff = toom22;
  t.toom33_mul_cutoff = toom33;
  t.toom2_sqr_cutoff = toom2_sqr;
  t.toom3_sqr_cutoff = toom3_sqr;
  t.modexact_to_mod_1_cutoff = modexact;
}

// Each class: the slots that differ from generic (or, for a class that
// extends an earlier one, from that class), grouped by the family whose
// implementation it takes, then its thresholds.
constexpr nxn_cpuvec_t make_pentium4() {
  // A copy by value, so the assignments below leave generic_table unchanged. Slots not named, such
  // as divrem_1, gcd_11 and the copies, keep their x86_64 kernels.
  nxn_cpuvec_t t = generic_table;
  t.add_n = nxn_add_n_pentium4;
  t.addlsh1_n = nxn_addlsh1_n_pentium4;
  t.addlsh2_n = nxn_addlsh2_n_pentium4;
  t.addmul_1 = nxn_addmul_1_pentium4;
  t.addmul_2 = nxn_addmul_2_pentium4;
  t.lshift = nxn_lshift_pentium4;
  t.lshiftc = nxn_lshiftc_pentium4;
  t.mod_34lsub1 = nxn_mod_34lsub1_pentium4;
  t.mul_1 = nxn_mul_1_pentium4;
  t.mul_basecase = nxn_mul_basecase_pentium4;
  t.mullo_basecase = nxn_mullo_basecase_pentium4;
  t.redc_1 = nxn_redc_1_pentium4;
  t.rshift = nxn_rshift_pentium4;
  t.sqr_basecase = nxn_sqr_basecase_pentium4;
  t.sub_n = nxn_sub_n_pentium4;
  t.sublsh1_n = nxn_sublsh1_n_pentium4;
  t.submul_1 = nxn_submul_1_pentium4;
  set_thresholds(t, 12, 81, 18, 113, 20);
  return t;
}
// addmul_2 and mul_1 stay generic here. make_coreinhm() starts from this table, so a change made
// here reaches that class too; coreisbr names core2 kernels one by one and does not follow.
constexpr nxn_cpuvec_t make_core2() {
  nxn_cpuvec_t t = generic_table;
  t.add_n = nxn_add_n_core2;
  t.addlsh1_n = nxn_addlsh1_n_core2;
  t.addlsh2_n = nxn_addlsh2_n_core2;
  t.addmul_1 = nxn_addmul_1_core2;
  t.com = nxn_com_core2;
  t.copyd = nxn_copyd_core2;
  t.copyi = nxn_copyi_core2;
  t.divrem_1 = nxn_divrem_1_core2;
  t.gcd_11 = nxn_gcd_11_core2;
  t.lshift = nxn_lshift_core2;
  t.lshiftc = nxn_lshiftc_core2;
  t.mul_basecase = nxn_mul_basecase_core2;
  t.mullo_basecase = nxn_mullo_basecase_core2;
  t.preinv_divrem_1 = nxn_preinv_divrem_1_core2;
  t.redc_1 = nxn_redc_1_core2;
  t.rshift = nxn_rshift_core2;
  t.sqr_basecase = nxn_sqr_basecase_core2;
  t.sub_n = nxn_sub_n_core2;
  t.sublsh1_n = nxn_sublsh1_n_core2;
  t.submul_1 = nxn_submul_1_core2;
  set_thresholds(t, 24, 65, 28, 102, 26);
  return t;
}
constexpr nxn_cpuvec_t make_coreinhm() {
  // Everything but the three one-limb multiply and reduction slots below stays as in core2,
  // including the basecase products and the shifts.
  nxn_cpuvec_t t = make_core2();
  t.addmul_1 = nxn_addmul_1_coreinhm;
  t.redc_1 = nxn_redc_1_coreinhm;
  t.submul_1 = nxn_submul_1_coreinhm;
  set_thresholds(t, 18, 59, 28, 98, 17);
  return t;
}
// The three basecase slots (mul, mullo, sqr) are not replaced and stay on the generic fat kernels,
// while addmul_2 and redc_1 do get kernels of their own.
constexpr nxn_cpuvec_t make_atom() {
  nxn_cpuvec_t t = generic_table;
  t.add_n = nxn_add_n_atom;
  t.addlsh1_n = nxn_addlsh1_n_atom;
  t.addlsh2_n = nxn_addlsh2_n_atom;
  t.addmul_1 = nxn_addmul_1_atom;
  t.addmul_2 = nxn_addmul_2_atom;
  t.cnd_add_n = nxn_cnd_add_n_atom;
  t.cnd_sub_n = nxn_cnd_sub_n_atom;
  t.com = nxn_com_atom;
  t.copyd = nxn_copyd_atom;
  t.copyi = nxn_copyi_atom;
  t.divexact_1 = nxn_divexact_1_atom;
  t.lshift = nxn_lshift_atom;
  t.lshiftc = nxn_lshiftc_atom;
  t.mul_1 = nxn_mul_1_atom;
  t.redc_1 = nxn_redc_1_atom;
  t.rshift = nxn_rshift_atom;
  t.sub_n = nxn_sub_n_atom;
  t.sublsh1_n = nxn_sublsh1_n_atom;
  t.submul_1 = nxn_submul_1_atom;
  set_thresholds(t, 12, 74, 22, 73, 16);
  return t;
}
// Also the fallback of intel_family6() for later models that do not report BMI2, so a kernel
// placed here must run without BMI2 instructions. coreihwl, coreibwl and coreibwl78 inherit from
// this table in turn.
constexpr nxn_cpuvec_t make_coreisbr() {
  nxn_cpuvec_t t = generic_table;
  t.add_n = nxn_add_n_coreisbr;
  t.addlsh1_n = nxn_addlsh1_n_coreisbr;
  t.addlsh2_n = nxn_addlsh2_n_coreisbr;
  t.addmul_1 = nxn_addmul_1_coreisbr;
  t.addmul_2 = nxn_addmul_2_coreisbr;
  t.cnd_add_n = nxn_cnd_add_n_coreisbr;
  t.cnd_sub_n = nxn_cnd_sub_n_coreisbr;
  t.divrem_1 = nxn_divrem_1_coreisbr;
  t.gcd_11 = nxn_gcd_11_coreisbr;
  t.lshift = nxn_lshift_coreisbr;
  t.lshiftc = nxn_lshiftc_coreisbr;
  t.mul_1 = nxn_mul_1_coreisbr;
  t.mul_basecase = nxn_mul_basecase_coreisbr;
  t.mullo_basecase = nxn_mullo_basecase_coreisbr;
  t.redc_1 = nxn_redc_1_coreisbr;
  t.rshift = nxn_rshift_coreisbr;
  t.sqr_basecase = nxn_sqr_basecase_coreisbr;
  t.sub_n = nxn_sub_n_coreisbr;
  t.submul_1 = nxn_submul_1_coreisbr;
  // These five slots take core2 kernels by name. The table was started from generic, so replacing
  // a kernel in make_core2() does not change them.
  t.com = nxn_com_core2;
  t.copyd = nxn_copyd_core2;
  t.copyi = nxn_copyi_core2;
  t.preinv_divrem_1 = nxn_preinv_divrem_1_core2;
  t.sublsh1_n = nxn_sublsh1_n_core2;
  set_thresholds(t, 20, 65, 28, 93, 30);
  return t;
}
constexpr nxn_cpuvec_t make_coreihwl() {
  // The chain begins here: slots not replaced below come from coreisbr, and through it com, copyd,
  // copyi, preinv_divrem_1 and sublsh1_n are still core2 kernels. intel_family6() returns this
  // class only when the BMI2 bit is set.
  nxn_cpuvec_t t = make_coreisbr();
  t.add_n = nxn_add_n_coreihwl;
  t.addmul_1 = nxn_addmul_1_coreihwl;
  t.addmul_2 = nxn_addmul_2_coreihwl;
  t.mul_1 = nxn_mul_1_coreihwl;
  t.mul_basecase = nxn_mul_basecase_coreihwl;
  t.mullo_basecase = nxn_mullo_basecase_coreihwl;
  t.redc_1 = nxn_redc_1_coreihwl;
  t.sqr_basecase = nxn_sqr_basecase_coreihwl;
  t.sub_n = nxn_sub_n_coreihwl;
  t.submul_1 = nxn_submul_1_coreihwl;
  set_thresholds(t, 20, 74, 32, 117, 25);
  return t;
}
constexpr nxn_cpuvec_t make_coreibwl() {
  // add_n, sub_n, addmul_2, submul_1 and redc_1 remain the coreihwl kernels; the multiply slots
  // below are the only ones that change.
  nxn_cpuvec_t t = make_coreihwl();
  t.addmul_1 = nxn_addmul_1_coreibwl;
  t.mul_1 = nxn_mul_1_coreibwl;
  t.mul_basecase = nxn_mul_basecase_coreibwl;
  t.mullo_basecase = nxn_mullo_basecase_coreibwl;
  t.sqr_basecase = nxn_sqr_basecase_coreibwl;
  set_thresholds(t, 26, 73, 34, 117, 22);
  return t;
}
constexpr nxn_cpuvec_t make_coreibwl78() {
  nxn_cpuvec_t t = make_coreibwl();
  // The kernels are exactly those of coreibwl. Only two thresholds differ: toom2_sqr goes from 34
  // to 32 and modexact from 22 to 20.
  set_thresholds(t, 26, 73, 32, 117, 20);
  return t;
}
constexpr nxn_cpuvec_t make_silvermont() {
  nxn_cpuvec_t t = generic_table;
  t.add_n = nxn_add_n_silvermont;
  t.addlsh1_n = nxn_addlsh1_n_silvermont;
  t.addlsh2_n = nxn_addlsh2_n_silvermont;
  t.addmul_1 = nxn_addmul_1_silvermont;
  t.lshift = nxn_lshift_silvermont;
  t.lshiftc = nxn_lshiftc_silvermont;
  t.mul_1 = nxn_mul_1_silvermont;
  t.mul_basecase = nxn_mul_basecase_silvermont;
  t.mullo_basecase = nxn_mullo_basecase_silvermont;
  t.rshift = nxn_rshift_silvermont;
  t.sqr_basecase = nxn_sqr_basecase_silvermont;
  t.sub_n = nxn_sub_n_silvermont;
  t.submul_1 = nxn_submul_1_silvermont;
  // From here down the slots take atom kernels by name, so a slot later changed in make_atom()
  // must be changed here as well if both classes are to agree. make_goldmont() inherits these
  // choices, except redc_1, which it replaces.
  t.addmul_2 = nxn_addmul_2_atom;
  t.cnd_add_n = nxn_cnd_add_n_atom;
  t.cnd_sub_n = nxn_cnd_sub_n_atom;
  t.com = nxn_com_atom;
  t.copyd = nxn_copyd_atom;
  t.copyi = nxn_copyi_atom;
  t.divexact_1 = nxn_divexact_1_atom;
  t.redc_1 = nxn_redc_1_atom;
  t.sublsh1_n = nxn_sublsh1_n_atom;
  set_thresholds(t, 19, 66, 24, 97, 16);
  return t;
}
constexpr nxn_cpuvec_t make_goldmont() {
  // Built on silvermont, so the basecase products and shifts are silvermont kernels and addmul_2,
  // the conditional adds and the copies are atom kernels.
  nxn_cpuvec_t t = make_silvermont();
  t.add_n = nxn_add_n_goldmont;
  t.addmul_1 = nxn_addmul_1_goldmont;
  t.mul_1 = nxn_mul_1_goldmont;
  t.redc_1 = nxn_redc_1_goldmont;
  t.sub_n = nxn_sub_n_goldmont;
  t.submul_1 = nxn_submul_1_goldmont;
  set_thresholds(t, 23, 65, 30, 113, 19);
  return t;
}
constexpr nxn_cpuvec_t make_k8() {
  nxn_cpuvec_t t = generic_table;
  t.addmul_2 = nxn_addmul_2_k8;
  t.mul_basecase = nxn_mul_basecase_k8;
  t.mullo_basecase = nxn_mullo_basecase_k8;
  t.redc_1 = nxn_redc_1_k8;
  t.sqr_basecase = nxn_sqr_basecase_k8;
  // The toom22 value 28 is the highest of the class tables, and the build check accepts at most
  // 29.
  set_thresholds(t, 28, 81, 34, 114, 16);
  return t;
}
constexpr nxn_cpuvec_t make_k10() {
  // Keeps the k8 basecase products, addmul_2 and redc_1; only gcd_11 and the three shifts are new.
  nxn_cpuvec_t t = make_k8();
  t.gcd_11 = nxn_gcd_11_k10;
  t.lshift = nxn_lshift_k10;
  t.lshiftc = nxn_lshiftc_k10;
  t.rshift = nxn_rshift_k10;
  set_thresholds(t, 27, 81, 30, 117, 15);
  return t;
}
constexpr nxn_cpuvec_t make_bt1() {
  nxn_cpuvec_t t = generic_table;
  t.add_n = nxn_add_n_bt1;
  t.addmul_1 = nxn_addmul_1_bt1;
  t.copyd = nxn_copyd_bt1;
  t.copyi = nxn_copyi_bt1;
  t.gcd_11 = nxn_gcd_11_bt1;
  t.mul_1 = nxn_mul_1_bt1;
  t.mul_basecase = nxn_mul_basecase_bt1;
  t.redc_1 = nxn_redc_1_bt1;
  t.sqr_basecase = nxn_sqr_basecase_bt1;
  t.sub_n = nxn_sub_n_bt1;
  t.submul_1 = nxn_submul_1_bt1;
  // Kernels borrowed from k8 and k10 by name. Since make_bt2() copies this table, it receives them
  // too.
  t.addmul_2 = nxn_addmul_2_k8;
  t.mullo_basecase = nxn_mullo_basecase_k8;
  t.lshift = nxn_lshift_k10;
  t.lshiftc = nxn_lshiftc_k10;
  t.rshift = nxn_rshift_k10;
  set_thresholds(t, 24, 66, 30, 101, 20);
  return t;
}
constexpr nxn_cpuvec_t make_bd1() {
  nxn_cpuvec_t t = generic_table;
  t.add_n = nxn_add_n_bd1;
  t.addlsh1_n = nxn_addlsh1_n_bd1;
  t.addmul_1 = nxn_addmul_1_bd1;
  t.addmul_2 = nxn_addmul_2_bd1;
  t.com = nxn_com_bd1;
  t.copyd = nxn_copyd_bd1;
  t.copyi = nxn_copyi_bd1;
  t.gcd_11 = nxn_gcd_11_bd1;
  t.mul_1 = nxn_mul_1_bd1;
  t.mul_basecase = nxn_mul_basecase_bd1;
  t.sub_n = nxn_sub_n_bd1;
  t.sublsh1_n = nxn_sublsh1_n_bd1;
  t.submul_1 = nxn_submul_1_bd1;
  // The shifts come from k10 and the remaining basecases and redc_1 from k8, while mul_basecase
  // above is this class's own, so the product and square basecases belong to different families.
  t.lshift = nxn_lshift_k10;
  t.lshiftc = nxn_lshiftc_k10;
  t.rshift = nxn_rshift_k10;
  t.mullo_basecase = nxn_mullo_basecase_k8;
  t.redc_1 = nxn_redc_1_k8;
  t.sqr_basecase = nxn_sqr_basecase_k8;
  set_thresholds(t, 20, 57, 24, 85, 27);
  return t;
}
constexpr nxn_cpuvec_t make_bt2() {
  // Overwrites com, which bt1 left generic, and the copies and gcd_11, which bt1 had set; the last
  // assignment wins. The other slots stay as bt1 chose them.
  nxn_cpuvec_t t = make_bt1();
  t.com = nxn_com_bt2;
  t.copyd = nxn_copyd_bt2;
  t.copyi = nxn_copyi_bt2;
  t.gcd_11 = nxn_gcd_11_bt2;
  set_thresholds(t, 25, 32, 20, 97, 15);
  return t;
}
constexpr nxn_cpuvec_t make_zen() {
  // add_n, sub_n, addmul_2 and redc_1 are not replaced below, so this class runs the generic
  // kernels for them.
  nxn_cpuvec_t t = generic_table;
  t.addlsh1_n = nxn_addlsh1_n_zen;
  t.addmul_1 = nxn_addmul_1_zen;
  t.com = nxn_com_zen;
  t.copyd = nxn_copyd_zen;
  t.copyi = nxn_copyi_zen;
  t.gcd_11 = nxn_gcd_11_zen;
  t.lshift = nxn_lshift_zen;
  t.lshiftc = nxn_lshiftc_zen;
  t.mul_1 = nxn_mul_1_zen;
  t.mul_basecase = nxn_mul_basecase_zen;
  t.mullo_basecase = nxn_mullo_basecase_zen;
  t.rshift = nxn_rshift_zen;
  t.sqr_basecase = nxn_sqr_basecase_zen;
  t.sublsh1_n = nxn_sublsh1_n_zen;
  t.submul_1 = nxn_submul_1_zen;
  set_thresholds(t, 16, 107, 32, 114, 22);
  return t;
}
constexpr nxn_cpuvec_t make_nano() {
  nxn_cpuvec_t t = generic_table;
  t.copyd = nxn_copyd_nano;
  t.copyi = nxn_copyi_nano;
  t.divexact_1 = nxn_divexact_1_nano;
  t.gcd_11 = nxn_gcd_11_nano;
  // The toom2_sqr value 52 is the highest in the tables; thresholds_within_bounds() does not test
  // that field, so it passes.
  set_thresholds(t, 27, 38, 52, 73, 22);
  return t;
}

// Indexed by CpuClass.
constexpr nxn_cpuvec_t class_tables[class_count] = {
    generic_table,     make_pentium4(), make_core2(),      make_coreinhm(), make_atom(),
    make_coreisbr(),   make_coreihwl(), make_coreibwl(),   make_coreibwl78(),
    make_silvermont(), make_goldmont(), make_k8(),         make_k10(),      make_bt1(),
    make_bd1(),        make_bt2(),      make_zen(),        make_nano(),
};

// The largest thresholds bound fixed scratch areas of the product and square
// entry points and the generic squaring kernel's buffer.
constexpr bool thresholds_within_bounds() {
  // Visits every class, so one value over a limit fails the whole check. The limits are inclusive:
  // a toom22 of 29 passes and 30 does not.
  for (const nxn_cpuvec_t& t : class_tables)
    if (t.toom22_mul_cutoff > 29 || t.toom33_mul_cutoff > 130 || t.toom3_sqr_cutoff > 200)
      return false;
  return true;
}
// Evaluated while compiling, so a table with a threshold beyond the scratch areas cannot be built.
// A larger threshold needs those areas enlarged first, then the limit above.
static_assert(thresholds_within_bounds());

// Indexed by the enumerator value, so the order must match CpuClass. The extra last entry gives
// unsupported a name, although it has no table.
constexpr const char* class_names[class_count + 1] = {
    "generic",  "pentium4",   "core2",    "coreinhm", "atom", "coreisbr", "coreihwl",
    "coreibwl", "coreibwl78", "silvermont", "goldmont", "k8", "k10",      "bt1",
    "bd1",      "bt2",        "zen",      "nano",     "unsupported",
};

// Compares exactly 12 bytes because the CPUID vendor text fills its array with no terminating
// zero; a string function would read past it. name must therefore supply at least 12 characters.
bool vendor_is(const char vendor[12], const char* name) { return std::memcmp(vendor, name, 12) == 0; }

// A linear search over a short list; an empty list gives false.
bool model_in(int model, std::initializer_list<int> models) {
  for (int m : models)
    if (m == model) return true;
  return false;
}

// Maps a family-6 model number, in decimal and with the extended bits included, to a class. The
// model sets do not overlap, so the order of the tests does not affect the result, and a new model
// must be added to one set only. Models in no set, including those below 15, get generic.
CpuClass intel_family6(int model, uint32_t leaf7_ebx, const char brand[16]) {
  const bool bmi2 = (leaf7_ebx >> 8) & 1;
  if ((model >= 15 && model <= 25) || model == 29) return CpuClass::core2;
  if (model_in(model, {26, 27, 40, 41, 43, 44, 46, 47}) || (model >= 30 && model <= 37))
    return CpuClass::coreinhm;
  if (model_in(model, {28, 38, 39, 54})) return CpuClass::atom;
  if (model_in(model, {42, 45, 58, 62})) return CpuClass::coreisbr;
  // The coreihwl kernels are chosen only if the processor reports BMI2; the same model without the
  // bit drops back to coreisbr.
  if (model_in(model, {60, 63, 69, 70})) return bmi2 ? CpuClass::coreihwl : CpuClass::coreisbr;
  if (model_in(model, {61, 71, 79, 86})) return bmi2 ? CpuClass::coreibwl : CpuClass::coreisbr;
  if (model_in(model, {78, 85, 94, 142, 158})) {
    if (!bmi2) return CpuClass::coreisbr;
    // The Pentium and Celeron parts of these models (brand texts with a
    // model number beginning G44, G45 or G39) keep the older kernels.
    char text[17];
    // brand is 16 bytes with no terminator, and strstr() needs one, hence the 17th byte. The text
    // is only the middle third of the full brand string: for "Intel(R) Pentium(R) CPU G4400 @
    // 3.30GHz" it is "(R) CPU G4400 @ ", in which " G44" is found, so the result is coreisbr.
    std::memcpy(text, brand, 16);
    text[16] = 0;
    for (const char* tag : {" G44", " G45", " G39"})
      if (std::strstr(text, tag) != nullptr) return CpuClass::coreisbr;
    return CpuClass::coreibwl78;
  }
  if (model_in(model, {55, 74, 76, 77, 90})) return CpuClass::silvermont;
  if (model_in(model, {92, 95, 122})) return CpuClass::goldmont;
  return CpuClass::generic;
}

// family is the sum of base and extended fields, in decimal. With leaf 1 EAX 0x00800F11 the base
// is 15 and the extension 8, giving 23 and so zen. Families not listed fall to generic, whose
// kernels are the common starting point of all classes.
CpuClass amd(int family) {
  switch (family) {
    case 15: case 17: case 19: return CpuClass::k8;
    case 16: case 18: return CpuClass::k10;
    case 20: return CpuClass::bt1;
    case 21: return CpuClass::bd1;
    case 22: return CpuClass::bt2;
    case 23: case 25: return CpuClass::zen;
    default: return CpuClass::generic;
  }
}

}  // namespace

CpuClass identify(const char vendor[12], uint32_t leaf1_eax, uint32_t leaf7_ebx,
                  uint32_t ext1_edx, const char brand[16]) {
  // Tested before the vendor, so a processor without 64-bit mode is unsupported whoever made it;
  // fill_table() then aborts before it touches the table.
  if (((ext1_edx >> 29) & 1) == 0) return CpuClass::unsupported;
  // For leaf 1 EAX 0x000906E9 the family is 6 + 0 = 6 and the model 0x90 | 0x0E = 158, which
  // intel_family6() sends to coreibwl78 when BMI2 is set and no brand tag matches.
  const int family = cpu_family(leaf1_eax), model = cpu_model(leaf1_eax);
  if (vendor_is(vendor, "GenuineIntel")) {
    if (family == 15) return CpuClass::pentium4;
    if (family == 6) return intel_family6(model, leaf7_ebx, brand);
    return CpuClass::generic;
  }
  if (vendor_is(vendor, "AuthenticAMD")) return amd(family);
  // Any other family or model of this vendor, and every unknown vendor, ends at generic rather
  // than unsupported, so the library still runs there.
  if (vendor_is(vendor, "CentaurHauls") && family == 6 && model > 14) return CpuClass::nano;
  return CpuClass::generic;
}

// The tables have static storage, so the reference stays valid for the life of the program.
// CpuClass::unsupported would index one past the last table; fill_table() rules it out before
// calling.
const nxn_cpuvec_t& class_table(CpuClass c) { return class_tables[int(c)]; }

// Accepts unsupported as well, thanks to the extra entry in class_names.
const char* class_name(CpuClass c) { return class_names[int(c)]; }

}  // namespace orvek::dispatch
