/* orvek — exact arithmetic on natural numbers, integers, rationals and floats.
 *
 * This is the only header a program includes. It is plain C99 and also
 * compiles as C++. Every public name is a macro for its exported symbol:
 * `nxz_add` is `__orvek_onxz_add`, `onx_printf` is `__orvek_onx_printf`.
 *
 * Conventions: a limb is a 64-bit word; {p, n} is the number
 * p[0] + p[1]*B + ... + p[n-1]*B^(n-1) with B = 2^64. Natural-number
 * functions never allocate their outputs; the caller supplies them.
 */
#ifndef ORVEK_H
#define ORVEK_H

#include <stddef.h>
#include <stdio.h>
#include <stdarg.h>

#if defined(__GNUC__)
#define ORVEK_API __attribute__((visibility("default")))
#define ORVEK_NORETURN __attribute__((noreturn))
#else
#define ORVEK_API
#define ORVEK_NORETURN
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------
 * Basic types
 * ---------------------------------------------------------------------- */
typedef unsigned long nx_limb_t;     /* one 64-bit limb */
typedef long nx_size_t;              /* signed count of limbs */
typedef unsigned long nx_bits_t;     /* count or index of bits */
typedef long nx_expo_t;              /* float exponent, in limbs */

typedef nx_limb_t *nx_ptr;
typedef const nx_limb_t *nx_srcptr;

#define ONX_LIMB_BITS 64
#define ONX_LIMB_BYTES 8

/* ========================================================================
 * Runtime frame: memory hooks, scratch space, failure reporting
 * ====================================================================== */
#define onx_allocate_func __orvek_onx_allocate_func
#define onx_reallocate_func __orvek_onx_reallocate_func
#define onx_free_func __orvek_onx_free_func
#define onx_errno __orvek_onx_errno
#define onx_bits_per_limb __orvek_onx_bits_per_limb
#define onx_0 __orvek_onx_0
#define onx_junk __orvek_onx_junk
#define onx_version __orvek_onx_version
#define onx_set_memory_functions __orvek_onx_set_memory_functions
#define onx_get_memory_functions __orvek_onx_get_memory_functions
#define onx_default_allocate __orvek_onx_default_allocate
#define onx_default_reallocate __orvek_onx_default_reallocate
#define onx_default_free __orvek_onx_default_free
#define onx_tmp_reentrant_alloc __orvek_onx_tmp_reentrant_alloc
#define onx_tmp_reentrant_free __orvek_onx_tmp_reentrant_free
#define onx_exception __orvek_onx_exception
#define onx_divide_by_zero __orvek_onx_divide_by_zero
#define onx_sqrt_of_negative __orvek_onx_sqrt_of_negative
#define onx_invalid_operation __orvek_onx_invalid_operation
#define onx_assert_header __orvek_onx_assert_header
#define onx_assert_fail __orvek_onx_assert_fail

typedef void *(*onx_allocate_fn)(size_t size);
typedef void *(*onx_reallocate_fn)(void *ptr, size_t old_size, size_t new_size);
typedef void (*onx_free_fn)(void *ptr, size_t size);

enum {
  ONX_ERR_NONE = 0,
  ONX_ERR_UNSUPPORTED = 1,
  ONX_ERR_DIVIDE_BY_ZERO = 2,
  ONX_ERR_SQRT_OF_NEGATIVE = 4,
  ONX_ERR_INVALID = 8
};

/* Requests up to this many bytes of scratch space come from the stack. */
#define ONX_SCRATCH_STACK_LIMIT 32512

/* Header of a heap scratch block; the caller's area follows it. */
typedef struct onx_scratch_block {
  struct onx_scratch_block *link; /* previous head of the chain */
  size_t size;                    /* whole block in bytes, header included */
} onx_scratch_block;

ORVEK_API extern onx_allocate_fn onx_allocate_func;
ORVEK_API extern onx_reallocate_fn onx_reallocate_func;
ORVEK_API extern onx_free_fn onx_free_func;
ORVEK_API extern int onx_errno;
ORVEK_API extern const int onx_bits_per_limb;
ORVEK_API extern const int onx_0;
ORVEK_API extern int onx_junk;
ORVEK_API extern const char *const onx_version;

ORVEK_API void onx_set_memory_functions(onx_allocate_fn, onx_reallocate_fn, onx_free_fn);
ORVEK_API void onx_get_memory_functions(onx_allocate_fn *, onx_reallocate_fn *, onx_free_fn *);
ORVEK_API void *onx_default_allocate(size_t size);
ORVEK_API void *onx_default_reallocate(void *ptr, size_t old_size, size_t new_size);
ORVEK_API void onx_default_free(void *ptr, size_t size);

ORVEK_API void *onx_tmp_reentrant_alloc(onx_scratch_block **chain, size_t size);
ORVEK_API void onx_tmp_reentrant_free(onx_scratch_block *chain);

ORVEK_API ORVEK_NORETURN void onx_exception(int bits);
ORVEK_API ORVEK_NORETURN void onx_divide_by_zero(void);
ORVEK_API ORVEK_NORETURN void onx_sqrt_of_negative(void);
ORVEK_API ORVEK_NORETURN void onx_invalid_operation(void);
ORVEK_API void onx_assert_header(const char *file, int line);
ORVEK_API ORVEK_NORETURN void onx_assert_fail(const char *file, int line, const char *text);

/* ========================================================================
 * Processor dispatch
 *
 * The table of 37 kernel slots and five thresholds. Each public kernel
 * entry point jumps through its slot; the slots start out at first-use
 * stubs that fill the whole table.
 * ====================================================================== */
#define nxn_cpuvec __orvek_onxn_cpuvec
#define nxn_cpuvec_initialized __orvek_onxn_cpuvec_initialized
#define nxn_cpuvec_init __orvek_onxn_cpuvec_init
#define nxn_cpuid __orvek_onxn_cpuid

struct nxn_cpuvec_t {
  nx_limb_t (*add_n)(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);                 /* 0 */
  nx_limb_t (*addlsh1_n)(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);             /* 1 */
  nx_limb_t (*addlsh2_n)(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);             /* 2 */
  nx_limb_t (*addmul_1)(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);              /* 3 */
  nx_limb_t (*addmul_2)(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr);              /* 4 */
  nx_limb_t (*bdiv_dbm1c)(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t); /* 5 */
  nx_limb_t (*cnd_add_n)(nx_limb_t, nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);  /* 6 */
  nx_limb_t (*cnd_sub_n)(nx_limb_t, nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);  /* 7 */
  void (*com)(nx_ptr, nx_srcptr, nx_size_t);                                   /* 8 */
  void (*copyd)(nx_ptr, nx_srcptr, nx_size_t);                                 /* 9 */
  void (*copyi)(nx_ptr, nx_srcptr, nx_size_t);                                 /* 10 */
  void (*divexact_1)(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);                 /* 11 */
  nx_limb_t (*divrem_1)(nx_ptr, nx_size_t, nx_srcptr, nx_size_t, nx_limb_t);   /* 12 */
  nx_limb_t (*gcd_11)(nx_limb_t, nx_limb_t);                                   /* 13 */
  nx_limb_t (*lshift)(nx_ptr, nx_srcptr, nx_size_t, unsigned int);             /* 14 */
  nx_limb_t (*lshiftc)(nx_ptr, nx_srcptr, nx_size_t, unsigned int);            /* 15 */
  nx_limb_t (*mod_1)(nx_srcptr, nx_size_t, nx_limb_t);                         /* 16 */
  nx_limb_t (*mod_1_1p)(nx_srcptr, nx_size_t, nx_limb_t, const nx_limb_t[4]);  /* 17 */
  void (*mod_1_1p_cps)(nx_limb_t[4], nx_limb_t);                               /* 18 */
  nx_limb_t (*mod_1s_2p)(nx_srcptr, nx_size_t, nx_limb_t, const nx_limb_t[5]); /* 19 */
  void (*mod_1s_2p_cps)(nx_limb_t[5], nx_limb_t);                              /* 20 */
  nx_limb_t (*mod_1s_4p)(nx_srcptr, nx_size_t, nx_limb_t, const nx_limb_t[7]); /* 21 */
  void (*mod_1s_4p_cps)(nx_limb_t[7], nx_limb_t);                              /* 22 */
  nx_limb_t (*mod_34lsub1)(nx_srcptr, nx_size_t);                              /* 23 */
  nx_limb_t (*modexact_1c_odd)(nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);    /* 24 */
  nx_limb_t (*mul_1)(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);                 /* 25 */
  void (*mul_basecase)(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);    /* 26 */
  void (*mullo_basecase)(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);             /* 27 */
  nx_limb_t (*preinv_divrem_1)(nx_ptr, nx_size_t, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t,
                               int);                                           /* 28 */
  nx_limb_t (*preinv_mod_1)(nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);       /* 29 */
  nx_limb_t (*redc_1)(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);        /* 30 */
  nx_limb_t (*redc_2)(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_srcptr);        /* 31 */
  nx_limb_t (*rshift)(nx_ptr, nx_srcptr, nx_size_t, unsigned int);             /* 32 */
  void (*sqr_basecase)(nx_ptr, nx_srcptr, nx_size_t);                          /* 33 */
  nx_limb_t (*sub_n)(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);                 /* 34 */
  nx_limb_t (*sublsh1_n)(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);             /* 35 */
  nx_limb_t (*submul_1)(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);              /* 36 */
  nx_size_t toom22_mul_cutoff;                                                 /* 37 */
  nx_size_t toom33_mul_cutoff;                                                 /* 38 */
  nx_size_t toom2_sqr_cutoff;                                                  /* 39 */
  nx_size_t toom3_sqr_cutoff;                                                  /* 40 */
  nx_size_t modexact_to_mod_1_cutoff;                                          /* 41 */
};

ORVEK_API extern struct nxn_cpuvec_t nxn_cpuvec;
ORVEK_API extern int nxn_cpuvec_initialized;
ORVEK_API void nxn_cpuvec_init(void);
ORVEK_API unsigned int nxn_cpuid(char buffer[12], unsigned int leaf);

/* @@DISPATCH-SECTION@@ (per-class kernels and stubs: see the dispatch code) */

/* ========================================================================
 * Linear limb-vector primitives
 * ====================================================================== */
/* @@LINEAR-SECTION@@ */

/* ========================================================================
 * Limb-by-vector multiply kernels
 * ====================================================================== */
/* @@MULKERNEL-SECTION@@ */

/* ========================================================================
 * Division by one or two limbs
 * ====================================================================== */
/* @@DIV1-SECTION@@ */

/* ========================================================================
 * Multiplication: entry points, base cases, Toom-Cook products
 * ====================================================================== */
/* @@MUL-SECTION@@ */
/* @@TOOM-SECTION@@ */

/* ========================================================================
 * Division: schoolbook, divide-and-conquer, Hensel
 * ====================================================================== */
/* @@DIV-SECTION@@ */
/* @@HENSEL-SECTION@@ */

/* ========================================================================
 * Radix conversion
 * ====================================================================== */
/* @@RADIX-SECTION@@ */

/* ========================================================================
 * Integers
 * ====================================================================== */
/* @@INTEGER-SECTION@@ */

/* @@INTEGER-ARITH-SECTION@@ */

/* @@INTEGER-DIV-SECTION@@ */

/* @@INTEGER-BITS-SECTION@@ */

/* @@INTEGER-IO-SECTION@@ */

#ifdef __cplusplus
}
#endif

#endif /* ORVEK_H */
