// Internal declarations of the kernels folder.
//
// The per-family implementations of the dispatched kernels are
// listed here once, as X-macro lists of (operation, family) pairs: one list
// per slot, naming the exported functions nxn_<operation>_<family>. The
// generic compositions (suffix _fat) are not in the lists; they are built
// from other slots in kernels/fat.cpp and, for mod_1, with the one-limb
// division.
//
//   * kernels/classes.cpp instantiates the portable body of each listed pair
//     (plus the _nc and _1c carry-in entry points of add_n, sub_n, mul_1,
//     addmul_1 and submul_1). A pair that gets an assembly body of its own
//     is taken out of the instantiation there, not out of these lists.
//   * The tables at the end (`<operation>_impls`) give every implementation
//     of a slot by name, fat ones included, so that tests can run the same
//     cases over all of them.
#pragma once

#include "frame/dispatch.hpp"
#include "frame/frame.hpp"

// Families with their own implementation of each slot (slots held only by a
// generic composition have no list).
#define ORVEK_FAMILIES_add_n(X) \
   X(add_n, x86_64) X(add_n, bd1) X(add_n, bt1) X(add_n, pentium4) X(add_n, core2) \
   X(add_n, coreisbr) X(add_n, coreihwl) X(add_n, atom) X(add_n, silvermont) X(add_n, goldmont)
#define ORVEK_FAMILIES_addlsh1_n(X) \
   X(addlsh1_n, x86_64) X(addlsh1_n, bd1) X(addlsh1_n, zen) X(addlsh1_n, pentium4) \
   X(addlsh1_n, core2) X(addlsh1_n, coreisbr) X(addlsh1_n, atom) X(addlsh1_n, silvermont)
#define ORVEK_FAMILIES_addlsh2_n(X) \
   X(addlsh2_n, x86_64) X(addlsh2_n, pentium4) X(addlsh2_n, core2) X(addlsh2_n, coreisbr) \
   X(addlsh2_n, atom) X(addlsh2_n, silvermont)
#define ORVEK_FAMILIES_addmul_1(X) \
   X(addmul_1, x86_64) X(addmul_1, bd1) X(addmul_1, bt1) X(addmul_1, zen) X(addmul_1, pentium4) \
   X(addmul_1, core2) X(addmul_1, coreinhm) X(addmul_1, coreisbr) X(addmul_1, coreihwl) \
   X(addmul_1, coreibwl) X(addmul_1, atom) X(addmul_1, silvermont) X(addmul_1, goldmont)
#define ORVEK_FAMILIES_addmul_2(X) \
   X(addmul_2, k8) X(addmul_2, bd1) X(addmul_2, pentium4) X(addmul_2, coreisbr) \
   X(addmul_2, coreihwl) X(addmul_2, atom)
#define ORVEK_FAMILIES_bdiv_dbm1c(X) X(bdiv_dbm1c, x86_64)
#define ORVEK_FAMILIES_cnd_add_n(X) X(cnd_add_n, x86_64) X(cnd_add_n, coreisbr) X(cnd_add_n, atom)
#define ORVEK_FAMILIES_cnd_sub_n(X) X(cnd_sub_n, x86_64) X(cnd_sub_n, coreisbr) X(cnd_sub_n, atom)
#define ORVEK_FAMILIES_com(X) \
   X(com, x86_64) X(com, bd1) X(com, bt2) X(com, zen) X(com, core2) X(com, atom)
#define ORVEK_FAMILIES_copyd(X) \
   X(copyd, x86_64) X(copyd, bd1) X(copyd, bt1) X(copyd, bt2) X(copyd, zen) X(copyd, core2) \
   X(copyd, atom) X(copyd, nano)
#define ORVEK_FAMILIES_copyi(X) \
   X(copyi, x86_64) X(copyi, bd1) X(copyi, bt1) X(copyi, bt2) X(copyi, zen) X(copyi, core2) \
   X(copyi, atom) X(copyi, nano)
#define ORVEK_FAMILIES_divexact_1(X) X(divexact_1, x86_64) X(divexact_1, atom) X(divexact_1, nano)
#define ORVEK_FAMILIES_divrem_1(X) X(divrem_1, x86_64) X(divrem_1, core2) X(divrem_1, coreisbr)
#define ORVEK_FAMILIES_gcd_11(X) \
   X(gcd_11, x86_64) X(gcd_11, k10) X(gcd_11, bd1) X(gcd_11, bt1) X(gcd_11, bt2) X(gcd_11, zen) \
   X(gcd_11, core2) X(gcd_11, coreisbr) X(gcd_11, nano)
#define ORVEK_FAMILIES_lshift(X) \
   X(lshift, x86_64) X(lshift, k10) X(lshift, zen) X(lshift, pentium4) X(lshift, core2) \
   X(lshift, coreisbr) X(lshift, atom) X(lshift, silvermont)
#define ORVEK_FAMILIES_lshiftc(X) \
   X(lshiftc, x86_64) X(lshiftc, k10) X(lshiftc, zen) X(lshiftc, pentium4) X(lshiftc, core2) \
   X(lshiftc, coreisbr) X(lshiftc, atom) X(lshiftc, silvermont)
#define ORVEK_FAMILIES_mod_1_1p(X) X(mod_1_1p, x86_64)
#define ORVEK_FAMILIES_mod_1_1p_cps(X) X(mod_1_1p_cps, x86_64)
#define ORVEK_FAMILIES_mod_1s_2p(X) X(mod_1s_2p, x86_64)
#define ORVEK_FAMILIES_mod_1s_2p_cps(X) X(mod_1s_2p_cps, x86_64)
#define ORVEK_FAMILIES_mod_1s_4p(X) X(mod_1s_4p, x86_64)
#define ORVEK_FAMILIES_mod_1s_4p_cps(X) X(mod_1s_4p_cps, x86_64)
#define ORVEK_FAMILIES_mod_34lsub1(X) X(mod_34lsub1, x86_64) X(mod_34lsub1, pentium4)
#define ORVEK_FAMILIES_modexact_1c_odd(X) X(modexact_1c_odd, x86_64)
#define ORVEK_FAMILIES_mul_1(X) \
   X(mul_1, x86_64) X(mul_1, bd1) X(mul_1, bt1) X(mul_1, zen) X(mul_1, pentium4) \
   X(mul_1, coreisbr) X(mul_1, coreihwl) X(mul_1, coreibwl) X(mul_1, atom) X(mul_1, silvermont) \
   X(mul_1, goldmont)
#define ORVEK_FAMILIES_mul_basecase(X) \
   X(mul_basecase, k8) X(mul_basecase, bd1) X(mul_basecase, bt1) X(mul_basecase, zen) \
   X(mul_basecase, pentium4) X(mul_basecase, core2) X(mul_basecase, coreisbr) \
   X(mul_basecase, coreihwl) X(mul_basecase, coreibwl) X(mul_basecase, silvermont)
#define ORVEK_FAMILIES_mullo_basecase(X) \
   X(mullo_basecase, k8) X(mullo_basecase, zen) X(mullo_basecase, pentium4) \
   X(mullo_basecase, core2) X(mullo_basecase, coreisbr) X(mullo_basecase, coreihwl) \
   X(mullo_basecase, coreibwl) X(mullo_basecase, silvermont)
#define ORVEK_FAMILIES_preinv_divrem_1(X) X(preinv_divrem_1, x86_64) X(preinv_divrem_1, core2)
#define ORVEK_FAMILIES_redc_1(X) \
   X(redc_1, k8) X(redc_1, bt1) X(redc_1, pentium4) X(redc_1, core2) X(redc_1, coreinhm) \
   X(redc_1, coreisbr) X(redc_1, coreihwl) X(redc_1, atom) X(redc_1, goldmont)
#define ORVEK_FAMILIES_rshift(X) \
   X(rshift, x86_64) X(rshift, k10) X(rshift, zen) X(rshift, pentium4) X(rshift, core2) \
   X(rshift, coreisbr) X(rshift, atom) X(rshift, silvermont)
#define ORVEK_FAMILIES_sqr_basecase(X) \
   X(sqr_basecase, k8) X(sqr_basecase, bt1) X(sqr_basecase, zen) X(sqr_basecase, pentium4) \
   X(sqr_basecase, core2) X(sqr_basecase, coreisbr) X(sqr_basecase, coreihwl) \
   X(sqr_basecase, coreibwl) X(sqr_basecase, silvermont)
#define ORVEK_FAMILIES_sub_n(X) \
   X(sub_n, x86_64) X(sub_n, bd1) X(sub_n, bt1) X(sub_n, pentium4) X(sub_n, core2) \
   X(sub_n, coreisbr) X(sub_n, coreihwl) X(sub_n, atom) X(sub_n, silvermont) X(sub_n, goldmont)
#define ORVEK_FAMILIES_sublsh1_n(X) \
   X(sublsh1_n, x86_64) X(sublsh1_n, bd1) X(sublsh1_n, zen) X(sublsh1_n, pentium4) \
   X(sublsh1_n, core2) X(sublsh1_n, atom)
#define ORVEK_FAMILIES_submul_1(X) \
   X(submul_1, x86_64) X(submul_1, bd1) X(submul_1, bt1) X(submul_1, zen) X(submul_1, pentium4) \
   X(submul_1, core2) X(submul_1, coreinhm) X(submul_1, coreisbr) X(submul_1, coreihwl) \
   X(submul_1, atom) X(submul_1, silvermont) X(submul_1, goldmont)

namespace orvek::kernels {

// One implementation of a slot: its exported name and address.
template <class Fn>
struct Impl {
  const char* name;
  Fn fn;
};

#define ORVEK_IMPL_ENTRY(op, fam) {"nxn_" #op "_" #fam, &nxn_##op##_##fam},
#define ORVEK_CARRY_ENTRY(op, fam) {"nxn_" #op "c_" #fam, &nxn_##op##c_##fam},
#define ORVEK_SLOT_TYPE(op) using op##_fn = decltype(nxn_cpuvec_t::op);
ORVEK_SLOTS(ORVEK_SLOT_TYPE)
#undef ORVEK_SLOT_TYPE

// Every implementation of each slot, generic compositions first.
#define ORVEK_IMPL_TABLE(op, ...) \
  inline constexpr Impl<op##_fn> op##_impls[] = {__VA_ARGS__ ORVEK_FAMILIES_##op(ORVEK_IMPL_ENTRY)};
ORVEK_IMPL_TABLE(add_n)
ORVEK_IMPL_TABLE(addlsh1_n)
ORVEK_IMPL_TABLE(addlsh2_n)
ORVEK_IMPL_TABLE(addmul_1)
ORVEK_IMPL_TABLE(addmul_2, {"nxn_addmul_2_fat", &nxn_addmul_2_fat},)
ORVEK_IMPL_TABLE(bdiv_dbm1c)
ORVEK_IMPL_TABLE(cnd_add_n)
ORVEK_IMPL_TABLE(cnd_sub_n)
ORVEK_IMPL_TABLE(com)
ORVEK_IMPL_TABLE(copyd)
ORVEK_IMPL_TABLE(copyi)
ORVEK_IMPL_TABLE(divexact_1)
ORVEK_IMPL_TABLE(divrem_1)
ORVEK_IMPL_TABLE(gcd_11)
ORVEK_IMPL_TABLE(lshift)
ORVEK_IMPL_TABLE(lshiftc)
inline constexpr Impl<mod_1_fn> mod_1_impls[] = {{"nxn_mod_1_fat", &nxn_mod_1_fat}};
ORVEK_IMPL_TABLE(mod_1_1p)
ORVEK_IMPL_TABLE(mod_1_1p_cps)
ORVEK_IMPL_TABLE(mod_1s_2p)
ORVEK_IMPL_TABLE(mod_1s_2p_cps)
ORVEK_IMPL_TABLE(mod_1s_4p)
ORVEK_IMPL_TABLE(mod_1s_4p_cps)
ORVEK_IMPL_TABLE(mod_34lsub1)
ORVEK_IMPL_TABLE(modexact_1c_odd)
ORVEK_IMPL_TABLE(mul_1)
ORVEK_IMPL_TABLE(mul_basecase, {"nxn_mul_basecase_fat", &nxn_mul_basecase_fat},)
ORVEK_IMPL_TABLE(mullo_basecase, {"nxn_mullo_basecase_fat", &nxn_mullo_basecase_fat},)
ORVEK_IMPL_TABLE(preinv_divrem_1)
inline constexpr Impl<preinv_mod_1_fn> preinv_mod_1_impls[] = {
    {"nxn_mod_1_fat", &orvek_mod_1_fat_as_preinv_mod_1}};
ORVEK_IMPL_TABLE(redc_1, {"nxn_redc_1_fat", &nxn_redc_1_fat},)
inline constexpr Impl<redc_2_fn> redc_2_impls[] = {{"nxn_redc_2_fat", &nxn_redc_2_fat}};
ORVEK_IMPL_TABLE(rshift)
ORVEK_IMPL_TABLE(sqr_basecase, {"nxn_sqr_basecase_fat", &nxn_sqr_basecase_fat},)
ORVEK_IMPL_TABLE(sub_n)
ORVEK_IMPL_TABLE(sublsh1_n)
ORVEK_IMPL_TABLE(submul_1)
#undef ORVEK_IMPL_TABLE

// The carry-in entry points: a trailing carry limb added (subtracted for
// sub_nc and submul_1c) at the lowest position.
using add_nc_fn = nx_limb_t (*)(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
using mul_1c_fn = nx_limb_t (*)(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
inline constexpr Impl<add_nc_fn> add_nc_impls[] = {ORVEK_FAMILIES_add_n(ORVEK_CARRY_ENTRY)};
inline constexpr Impl<add_nc_fn> sub_nc_impls[] = {ORVEK_FAMILIES_sub_n(ORVEK_CARRY_ENTRY)};
inline constexpr Impl<mul_1c_fn> mul_1c_impls[] = {ORVEK_FAMILIES_mul_1(ORVEK_CARRY_ENTRY)};
inline constexpr Impl<mul_1c_fn> addmul_1c_impls[] = {ORVEK_FAMILIES_addmul_1(ORVEK_CARRY_ENTRY)};
inline constexpr Impl<mul_1c_fn> submul_1c_impls[] = {ORVEK_FAMILIES_submul_1(ORVEK_CARRY_ENTRY)};

#undef ORVEK_IMPL_ENTRY
#undef ORVEK_CARRY_ENTRY

}  // namespace orvek::kernels
