// The per-family implementations of the dispatched kernels, as instances
// of the portable bodies: one exported function per (operation,
// family) pair of the lists in kernels/kernels.hpp, plus the carry-in entry
// points of add_n, sub_n, mul_1, addmul_1 and submul_1.
//
// Each instance is its own function with its own exported name, so that a
// family's body can be replaced (by an assembly file of that family) without
// touching the others: take the pair out of its instantiation line here.
#include "kernels/kernels.hpp"
#include "kernels/portable/div1.hpp"
#include "kernels/portable/linear.hpp"
#include "kernels/portable/mul1.hpp"

namespace p = orvek::portable;

// One macro per slot signature: defines nxn_<op>_<fam> as the portable body.
#define ORVEK_VVN(op, fam)                                                        \
  nx_limb_t nxn_##op##_##fam(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) { \
    return p::op(rp, up, vp, n);                                                  \
  }
// Pasting c onto the operation name picks both the exported name and the body: (add_n, zen)
// defines nxn_add_nc_zen, which calls p::add_nc. The operation passed in must therefore be the
// plain name, without the c.
#define ORVEK_VVN_CARRY(op, fam)                                                   \
  nx_limb_t nxn_##op##c_##fam(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n, \
                              nx_limb_t cin) {                                     \
    return p::op##c(rp, up, vp, n, cin);                                           \
  }
// The size comes before the limb v here, while the vector forms end with the size. Both are
// integer types that convert to each other silently, so a body with the two swapped would still
// compile and give wrong results.
#define ORVEK_VNL(op, fam)                                                       \
  nx_limb_t nxn_##op##_##fam(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_limb_t v) { \
    return p::op(rp, up, n, v);                                                  \
  }
#define ORVEK_VNL_CARRY(op, fam)                                                              \
  nx_limb_t nxn_##op##c_##fam(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_limb_t v, nx_limb_t c) { \
    return p::op##c(rp, up, n, v, c);                                                        \
  }
#define ORVEK_ADDMUL_2(op, fam)                                                  \
  nx_limb_t nxn_##op##_##fam(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_srcptr vp) { \
    return p::op(rp, up, n, vp);                                                 \
  }
// The condition comes first and reaches the body as given; it is not reduced to 0 or 1 on the way.
#define ORVEK_CND(op, fam)                                                                    \
  nx_limb_t nxn_##op##_##fam(nx_limb_t cnd, nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) { \
    return p::op(cnd, rp, up, vp, n);                                                         \
  }
#define ORVEK_COPY(op, fam) \
  void nxn_##op##_##fam(nx_ptr rp, nx_srcptr up, nx_size_t n) { p::op(rp, up, n); }
// The count is passed on without a range check. nxz_powm_ui, for one, calls the shifts only when
// its count c is nonzero, and stores the limb returned by the left shift as the new top limb.
#define ORVEK_SHIFT(op, fam)                                                          \
  nx_limb_t nxn_##op##_##fam(nx_ptr rp, nx_srcptr up, nx_size_t n, unsigned int cnt) { \
    return p::op(rp, up, n, cnt);                                                     \
  }
#define ORVEK_GCD_11(op, fam) \
  nx_limb_t nxn_##op##_##fam(nx_limb_t u, nx_limb_t v) { return p::op(u, v); }
#define ORVEK_MUL_BASECASE(op, fam)                                                          \
  void nxn_##op##_##fam(nx_ptr rp, nx_srcptr up, nx_size_t un, nx_srcptr vp, nx_size_t vn) { \
    p::op(rp, up, un, vp, vn);                                                               \
  }
#define ORVEK_SQR_BASECASE(op, fam) \
  void nxn_##op##_##fam(nx_ptr rp, nx_srcptr up, nx_size_t n) { p::op(rp, up, n); }
#define ORVEK_MULLO_BASECASE(op, fam)                                             \
  void nxn_##op##_##fam(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n) { \
    p::op(rp, up, vp, n);                                                         \
  }
// Unlike the other operands, up is a writable pointer: the body may use it as work space, so a
// caller must not count on its limbs afterwards.
#define ORVEK_REDC_1(op, fam)                                                                     \
  nx_limb_t nxn_##op##_##fam(nx_ptr rp, nx_ptr up, nx_srcptr mp, nx_size_t n, nx_limb_t minv) { \
    return p::op(rp, up, mp, n, minv);                                                          \
  }
// Nothing is returned, so a caller gets no sign of a remainder and has to know beforehand that d
// divides the operand.
#define ORVEK_DIVEXACT_1(op, fam)                                              \
  void nxn_##op##_##fam(nx_ptr qp, nx_srcptr up, nx_size_t n, nx_limb_t d) { \
    p::op(qp, up, n, d);                                                       \
  }
#define ORVEK_DIVREM_1(op, fam)                                                         \
  nx_limb_t nxn_##op##_##fam(nx_ptr qp, nx_size_t qxn, nx_srcptr up, nx_size_t n, \
                             nx_limb_t d) {                                          \
    return p::op(qp, qxn, up, n, d);                                                 \
  }
// dinv and shift are taken from the caller and forwarded unchecked, so they must have been derived
// from the same d that is passed with them.
#define ORVEK_PREINV_DIVREM_1(op, fam)                                                  \
  nx_limb_t nxn_##op##_##fam(nx_ptr qp, nx_size_t qxn, nx_srcptr up, nx_size_t n, \
                             nx_limb_t d, nx_limb_t dinv, int shift) {               \
    return p::op(qp, qxn, up, n, d, dinv, shift);                                    \
  }
#define ORVEK_MOD_34LSUB1(op, fam) \
  nx_limb_t nxn_##op##_##fam(nx_srcptr up, nx_size_t n) { return p::op(up, n); }
#define ORVEK_BDIV_DBM1C(op, fam)                                                            \
  nx_limb_t nxn_##op##_##fam(nx_ptr qp, nx_srcptr up, nx_size_t n, nx_limb_t bd, nx_limb_t h) { \
    return p::op(qp, up, n, bd, h);                                                          \
  }
// k only records how many constants the body expects. An array parameter is really a pointer, so
// the compiler does not reject a shorter table, and the caller must supply all k limbs.
#define ORVEK_MOD_KP(op, fam, k)                                                                \
  nx_limb_t nxn_##op##_##fam(nx_srcptr up, nx_size_t n, nx_limb_t b, const nx_limb_t cps[k]) { \
    return p::op(up, n, b, cps);                                                               \
  }
// The result comes back only through cps, which must have room for k limbs. This is the table that
// the remainder kernel of the same variant later takes as its last argument.
#define ORVEK_MOD_KP_CPS(op, fam, k) \
  void nxn_##op##_##fam(nx_limb_t cps[k], nx_limb_t b) { p::op(cps, b); }
// These wrappers fix k, because the family lists hand over only an operation and a family. Each k
// must equal the one in the matching CPS wrapper below (4, 5 and 7), or the declared table sizes
// of the two halves disagree.
#define ORVEK_MOD_1_1P(op, fam) ORVEK_MOD_KP(op, fam, 4)
#define ORVEK_MOD_1S_2P(op, fam) ORVEK_MOD_KP(op, fam, 5)
#define ORVEK_MOD_1S_4P(op, fam) ORVEK_MOD_KP(op, fam, 7)
#define ORVEK_MOD_1_1P_CPS(op, fam) ORVEK_MOD_KP_CPS(op, fam, 4)
#define ORVEK_MOD_1S_2P_CPS(op, fam) ORVEK_MOD_KP_CPS(op, fam, 5)
#define ORVEK_MOD_1S_4P_CPS(op, fam) ORVEK_MOD_KP_CPS(op, fam, 7)
// The result is not the ordinary remainder. odd_residue calls this operation with c = 0 and treats
// a result of 0 or d as "d divides", which a replacement body has to preserve.
#define ORVEK_MODEXACT_1C_ODD(op, fam)                                                      \
  nx_limb_t nxn_##op##_##fam(nx_srcptr up, nx_size_t n, nx_limb_t d, nx_limb_t c) { \
    return p::op(up, n, d, c);                                                       \
  }

// Pairs whose body is assembly (kernels/<family>/*.S) are marked
// ORVEK_ASM_<operation>_<family> (as "~, 1") and skipped by the instantiation
// lines that go through ORVEK_PORTABLE; the portable-only build leaves the
// assembly out and instantiates every pair. A marked add_n, sub_n, mul_1,
// addmul_1 or submul_1 pair also takes its carry-in entry point from the
// assembly.
#ifndef ORVEK_PORTABLE_ONLY
#define ORVEK_ASM_add_n_x86_64 ~, 1
// A marker and its assembly symbol must come and go together. A marker without the symbol leaves
// the name undefined at link time, and the symbol without a marker defines it twice. For this pair
// that concerns both nxn_sub_n_x86_64 and nxn_sub_nc_x86_64.
#define ORVEK_ASM_sub_n_x86_64 ~, 1
#define ORVEK_ASM_addlsh1_n_x86_64 ~, 1
#define ORVEK_ASM_addlsh2_n_x86_64 ~, 1
#define ORVEK_ASM_sublsh1_n_x86_64 ~, 1
#define ORVEK_ASM_cnd_add_n_x86_64 ~, 1
#define ORVEK_ASM_cnd_sub_n_x86_64 ~, 1
#define ORVEK_ASM_com_x86_64 ~, 1
#define ORVEK_ASM_copyi_x86_64 ~, 1
#define ORVEK_ASM_copyd_x86_64 ~, 1
#define ORVEK_ASM_lshift_x86_64 ~, 1
#define ORVEK_ASM_lshiftc_x86_64 ~, 1
#define ORVEK_ASM_rshift_x86_64 ~, 1
#define ORVEK_ASM_gcd_11_x86_64 ~, 1
#define ORVEK_ASM_divrem_1_x86_64 ~, 1
#define ORVEK_ASM_preinv_divrem_1_x86_64 ~, 1
// Only the remainder kernels are marked here and on the next line. Their _cps partners are
// instantiated without the marker test and stay portable, so the assembly has to read the
// constants in exactly the layout that the portable p::mod_1_1p_cps and p::mod_1s_4p_cps write.
#define ORVEK_ASM_mod_1_1p_x86_64 ~, 1
#define ORVEK_ASM_mod_1s_4p_x86_64 ~, 1
#define ORVEK_ASM_modexact_1c_odd_x86_64 ~, 1
#define ORVEK_ASM_divexact_1_x86_64 ~, 1
#define ORVEK_ASM_bdiv_dbm1c_x86_64 ~, 1
#define ORVEK_ASM_mod_34lsub1_x86_64 ~, 1
// One-limb multiply kernels in kernels/x86_64/mul.S.
#define ORVEK_ASM_mul_1_x86_64 ~, 1
#define ORVEK_ASM_addmul_1_x86_64 ~, 1
#define ORVEK_ASM_submul_1_x86_64 ~, 1
#define ORVEK_ASM_addlsh1_n_zen ~, 1
#define ORVEK_ASM_sublsh1_n_zen ~, 1
#define ORVEK_ASM_com_zen ~, 1
#define ORVEK_ASM_copyi_zen ~, 1
#define ORVEK_ASM_copyd_zen ~, 1
#define ORVEK_ASM_lshift_zen ~, 1
#define ORVEK_ASM_lshiftc_zen ~, 1
#define ORVEK_ASM_rshift_zen ~, 1
#define ORVEK_ASM_gcd_11_zen ~, 1
// Multiply kernels in kernels/{zen,coreihwl,coreibwl}/mul.S.
#define ORVEK_ASM_mul_1_zen ~, 1
#define ORVEK_ASM_mul_1_coreihwl ~, 1
#define ORVEK_ASM_mul_1_coreibwl ~, 1
#define ORVEK_ASM_addmul_1_zen ~, 1
// Markers match on the exact family name, so one for coreihwl does nothing for coreibwl; a body
// shared by two families needs a marker for each.
#define ORVEK_ASM_addmul_1_coreihwl ~, 1
#define ORVEK_ASM_addmul_1_coreibwl ~, 1
#define ORVEK_ASM_submul_1_zen ~, 1
// There is no such marker for coreibwl, so if the family list names that pair, it gets the
// portable body.
#define ORVEK_ASM_submul_1_coreihwl ~, 1
#define ORVEK_ASM_addmul_2_coreihwl ~, 1
#define ORVEK_ASM_mul_basecase_zen ~, 1
#define ORVEK_ASM_mul_basecase_coreihwl ~, 1
#define ORVEK_ASM_mul_basecase_coreibwl ~, 1
#define ORVEK_ASM_sqr_basecase_zen ~, 1
#define ORVEK_ASM_sqr_basecase_coreihwl ~, 1
#define ORVEK_ASM_sqr_basecase_coreibwl ~, 1
#define ORVEK_ASM_mullo_basecase_zen ~, 1
#define ORVEK_ASM_mullo_basecase_coreihwl ~, 1
#define ORVEK_ASM_mullo_basecase_coreibwl ~, 1
#define ORVEK_ASM_redc_1_coreihwl ~, 1
#endif

// ORVEK_PORTABLE(m, op, fam) is m(op, fam) unless the pair is marked.
#define ORVEK_SECOND_(a, b, ...) b
// The extra level lets the marker expand before the arguments are counted. Its comma then splits
// it in two and pushes the default 0 from second place to third.
#define ORVEK_SECOND(...) ORVEK_SECOND_(__VA_ARGS__)
// The ## operator pastes its operands unexpanded. ORVEK_CAT goes through this helper so that
// ORVEK_SECOND has already become 0 or 1 when the paste takes place.
#define ORVEK_CAT_(a, b) a##b
#define ORVEK_CAT(a, b) ORVEK_CAT_(a, b)
#define ORVEK_PORTABLE_0(m, op, fam) m(op, fam)
// This is the marked case: it expands to nothing, so the name is left for the assembly to define.
#define ORVEK_PORTABLE_1(m, op, fam)
// For (add_n, x86_64) with its marker, the argument list becomes ~, 1, 0, ~; the second item is 1
// and nothing is emitted. For (addlsh2_n, zen), which has no marker, the unexpanded name stays
// first and 0 second, so ORVEK_PORTABLE_0 emits the function. The closing ~ keeps the variable
// part of ORVEK_SECOND_ from being empty in that case.
#define ORVEK_PORTABLE(m, op, fam) \
  ORVEK_CAT(ORVEK_PORTABLE_, ORVEK_SECOND(ORVEK_ASM_##op##_##fam, 0, ~))(m, op, fam)
// Operation and family names are macro-expanded on their way through these wrappers, so no
// included header may define a macro with such a name, or both the marker lookup and the exported
// name would change.
#define ORVEK_VVN_P(op, fam) ORVEK_PORTABLE(ORVEK_VVN, op, fam)
// The marker is looked up under the plain name, such as add_n and not add_nc, which is why one
// marker removes both the basic and the carry-in function.
#define ORVEK_VVN_CARRY_P(op, fam) ORVEK_PORTABLE(ORVEK_VVN_CARRY, op, fam)
#define ORVEK_CND_P(op, fam) ORVEK_PORTABLE(ORVEK_CND, op, fam)
#define ORVEK_COPY_P(op, fam) ORVEK_PORTABLE(ORVEK_COPY, op, fam)
#define ORVEK_SHIFT_P(op, fam) ORVEK_PORTABLE(ORVEK_SHIFT, op, fam)
#define ORVEK_GCD_11_P(op, fam) ORVEK_PORTABLE(ORVEK_GCD_11, op, fam)
#define ORVEK_DIVEXACT_1_P(op, fam) ORVEK_PORTABLE(ORVEK_DIVEXACT_1, op, fam)
#define ORVEK_DIVREM_1_P(op, fam) ORVEK_PORTABLE(ORVEK_DIVREM_1, op, fam)
#define ORVEK_PREINV_DIVREM_1_P(op, fam) ORVEK_PORTABLE(ORVEK_PREINV_DIVREM_1, op, fam)
#define ORVEK_MOD_34LSUB1_P(op, fam) ORVEK_PORTABLE(ORVEK_MOD_34LSUB1, op, fam)
#define ORVEK_BDIV_DBM1C_P(op, fam) ORVEK_PORTABLE(ORVEK_BDIV_DBM1C, op, fam)
#define ORVEK_MOD_1_1P_P(op, fam) ORVEK_PORTABLE(ORVEK_MOD_1_1P, op, fam)
#define ORVEK_MOD_1S_4P_P(op, fam) ORVEK_PORTABLE(ORVEK_MOD_1S_4P, op, fam)
#define ORVEK_MODEXACT_1C_ODD_P(op, fam) ORVEK_PORTABLE(ORVEK_MODEXACT_1C_ODD, op, fam)
#define ORVEK_VNL_P(op, fam) ORVEK_PORTABLE(ORVEK_VNL, op, fam)
#define ORVEK_VNL_CARRY_P(op, fam) ORVEK_PORTABLE(ORVEK_VNL_CARRY, op, fam)
#define ORVEK_ADDMUL_2_P(op, fam) ORVEK_PORTABLE(ORVEK_ADDMUL_2, op, fam)
#define ORVEK_MUL_BASECASE_P(op, fam) ORVEK_PORTABLE(ORVEK_MUL_BASECASE, op, fam)
#define ORVEK_SQR_BASECASE_P(op, fam) ORVEK_PORTABLE(ORVEK_SQR_BASECASE, op, fam)
#define ORVEK_MULLO_BASECASE_P(op, fam) ORVEK_PORTABLE(ORVEK_MULLO_BASECASE, op, fam)
#define ORVEK_REDC_1_P(op, fam) ORVEK_PORTABLE(ORVEK_REDC_1, op, fam)

extern "C" {

// Each list applies the macro it is given to its (operation, family) pairs. The lists with a
// carry-in form are run twice, once for each entry point. C linkage keeps the names unmangled, so
// that an assembly body can stand in for a portable one under the same symbol. An operation whose
// line names a macro without the _P ending ignores markers, so that line must change before
// assembly can replace one of its pairs.
ORVEK_FAMILIES_add_n(ORVEK_VVN_P)
ORVEK_FAMILIES_add_n(ORVEK_VVN_CARRY_P)
ORVEK_FAMILIES_sub_n(ORVEK_VVN_P)
ORVEK_FAMILIES_sub_n(ORVEK_VVN_CARRY_P)
ORVEK_FAMILIES_addlsh1_n(ORVEK_VVN_P)
ORVEK_FAMILIES_addlsh2_n(ORVEK_VVN_P)
ORVEK_FAMILIES_sublsh1_n(ORVEK_VVN_P)
ORVEK_FAMILIES_cnd_add_n(ORVEK_CND_P)
ORVEK_FAMILIES_cnd_sub_n(ORVEK_CND_P)
ORVEK_FAMILIES_com(ORVEK_COPY_P)
ORVEK_FAMILIES_copyi(ORVEK_COPY_P)
ORVEK_FAMILIES_copyd(ORVEK_COPY_P)
ORVEK_FAMILIES_lshift(ORVEK_SHIFT_P)
ORVEK_FAMILIES_lshiftc(ORVEK_SHIFT_P)
ORVEK_FAMILIES_rshift(ORVEK_SHIFT_P)
ORVEK_FAMILIES_gcd_11(ORVEK_GCD_11_P)

ORVEK_FAMILIES_mul_1(ORVEK_VNL_P)
ORVEK_FAMILIES_mul_1(ORVEK_VNL_CARRY_P)
ORVEK_FAMILIES_addmul_1(ORVEK_VNL_P)
ORVEK_FAMILIES_addmul_1(ORVEK_VNL_CARRY_P)
ORVEK_FAMILIES_submul_1(ORVEK_VNL_P)
ORVEK_FAMILIES_submul_1(ORVEK_VNL_CARRY_P)
ORVEK_FAMILIES_addmul_2(ORVEK_ADDMUL_2_P)
ORVEK_FAMILIES_mul_basecase(ORVEK_MUL_BASECASE_P)
ORVEK_FAMILIES_sqr_basecase(ORVEK_SQR_BASECASE_P)
ORVEK_FAMILIES_mullo_basecase(ORVEK_MULLO_BASECASE_P)
ORVEK_FAMILIES_redc_1(ORVEK_REDC_1_P)

ORVEK_FAMILIES_divexact_1(ORVEK_DIVEXACT_1_P)
ORVEK_FAMILIES_divrem_1(ORVEK_DIVREM_1_P)
ORVEK_FAMILIES_preinv_divrem_1(ORVEK_PREINV_DIVREM_1_P)
ORVEK_FAMILIES_mod_34lsub1(ORVEK_MOD_34LSUB1_P)
ORVEK_FAMILIES_bdiv_dbm1c(ORVEK_BDIV_DBM1C_P)
ORVEK_FAMILIES_mod_1_1p(ORVEK_MOD_1_1P_P)
ORVEK_FAMILIES_mod_1_1p_cps(ORVEK_MOD_1_1P_CPS)
ORVEK_FAMILIES_mod_1s_2p(ORVEK_MOD_1S_2P)
ORVEK_FAMILIES_mod_1s_2p_cps(ORVEK_MOD_1S_2P_CPS)
ORVEK_FAMILIES_mod_1s_4p(ORVEK_MOD_1S_4P_P)
ORVEK_FAMILIES_mod_1s_4p_cps(ORVEK_MOD_1S_4P_CPS)
ORVEK_FAMILIES_modexact_1c_odd(ORVEK_MODEXACT_1C_ODD_P)

}  // extern "C"
