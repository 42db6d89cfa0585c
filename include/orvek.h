/* orvek — exact arithmetic on natural numbers, integers, rationals and floats.
 *
 * This is the only header a program includes. It is plain C99 and also
 * compiles as C++. Every public name is a macro for its exported symbol:
 * `nxz_add` is `__orvek_onxz_add`, `nxn_add_n` is `__orvek_onxn_add_n`.
 *
 * Reading order: the integer API first (records, assignment, arithmetic,
 * division, bits, text and binary I/O), then the sections of the other
 * number types, then the natural-number layer, and last the dispatch
 * internals and per-processor kernel names, which programs do not call.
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
 * Integers
 * ====================================================================== */
/* The integer record: capacity and signed size (whose sign is the number's
 * sign) in limbs, then the magnitude, least significant limb first. A record
 * with _nx_cap 0 owns no storage and points at a read-only placeholder. */
typedef struct nxz_struct {
  int _nx_cap;       /* limbs allocated at _nx_d; 0: owns nothing */
  int _nx_size;      /* limbs in use, negative for negative numbers */
  nx_limb_t *_nx_d;  /* the magnitude, normalised */
} nxz_struct;
typedef nxz_struct nxz_t[1];
typedef nxz_struct *nxz_ptr;
typedef const nxz_struct *nxz_srcptr;

#define nxz_init __orvek_onxz_init
#define nxz_inits __orvek_onxz_inits
#define nxz_init2 __orvek_onxz_init2
#define nxz_clear __orvek_onxz_clear
#define nxz_clears __orvek_onxz_clears
#define nxz_realloc __orvek_onxz_realloc
#define nxz_realloc2 __orvek_onxz_realloc2
#define nxz_array_init __orvek_onxz_array_init
#define nxz_swap __orvek_onxz_swap
#define nxz_set __orvek_onxz_set
#define nxz_set_ui __orvek_onxz_set_ui
#define nxz_set_si __orvek_onxz_set_si
#define nxz_set_d __orvek_onxz_set_d
#define nxz_init_set __orvek_onxz_init_set
#define nxz_init_set_ui __orvek_onxz_init_set_ui
#define nxz_init_set_si __orvek_onxz_init_set_si
#define nxz_init_set_d __orvek_onxz_init_set_d
#define nxz_abs __orvek_onxz_abs
#define nxz_neg __orvek_onxz_neg
#define nxz_get_ui __orvek_onxz_get_ui
#define nxz_get_si __orvek_onxz_get_si
#define nxz_get_d __orvek_onxz_get_d
#define nxz_get_d_2exp __orvek_onxz_get_d_2exp
#define nxz_getlimbn __orvek_onxz_getlimbn
#define nxz_size __orvek_onxz_size
#define nxz_fits_ulong_p __orvek_onxz_fits_ulong_p
#define nxz_fits_slong_p __orvek_onxz_fits_slong_p
#define nxz_fits_uint_p __orvek_onxz_fits_uint_p
#define nxz_fits_sint_p __orvek_onxz_fits_sint_p
#define nxz_fits_ushort_p __orvek_onxz_fits_ushort_p
#define nxz_fits_sshort_p __orvek_onxz_fits_sshort_p
#define nxz_limbs_read __orvek_onxz_limbs_read
#define nxz_limbs_write __orvek_onxz_limbs_write
#define nxz_limbs_modify __orvek_onxz_limbs_modify
#define nxz_limbs_finish __orvek_onxz_limbs_finish
#define nxz_roinit_n __orvek_onxz_roinit_n
#define nxz_cmp __orvek_onxz_cmp
#define nxz_cmp_ui __orvek_onxz_cmp_ui
#define nxz_cmp_si __orvek_onxz_cmp_si
#define nxz_cmpabs __orvek_onxz_cmpabs
#define nxz_cmpabs_ui __orvek_onxz_cmpabs_ui
#define nxz_cmp_d __orvek_onxz_cmp_d
#define nxz_cmpabs_d __orvek_onxz_cmpabs_d
#define onx_extract_double __orvek_onx_extract_double
#define nxn_get_d __orvek_onxn_get_d

/* Storage. nxz_init gives 0 without allocating. nxz_inits and nxz_clears
 * take a list of records ended by a null pointer:
 * nxz_inits(a, b, c, (nxz_ptr)0). Clear every record exactly once. */
ORVEK_API void nxz_init(nxz_ptr);
ORVEK_API void nxz_inits(nxz_ptr, ...);
ORVEK_API void nxz_init2(nxz_ptr, nx_bits_t);
ORVEK_API void nxz_clear(nxz_ptr);
ORVEK_API void nxz_clears(nxz_ptr, ...);
ORVEK_API nx_ptr nxz_realloc(nxz_ptr, nx_size_t);
ORVEK_API void nxz_realloc2(nxz_ptr, nx_bits_t);
/* nxz_array_init(a, count, nbits): count records sharing one block of
 * count (nbits / 64 + 2) limbs from the allocation hook, each with room for
 * values of nbits bits; they are never grown or cleared one by one: the
 * caller frees the block (at a[0]._nx_d) with that size in bytes. */
ORVEK_API void nxz_array_init(nxz_ptr, nx_size_t, nx_size_t);
ORVEK_API void nxz_swap(nxz_ptr, nxz_ptr);

/* Assignment. */
ORVEK_API void nxz_set(nxz_ptr, nxz_srcptr);
ORVEK_API void nxz_set_ui(nxz_ptr, unsigned long);
ORVEK_API void nxz_set_si(nxz_ptr, long);
ORVEK_API void nxz_set_d(nxz_ptr, double);
ORVEK_API void nxz_init_set(nxz_ptr, nxz_srcptr);
ORVEK_API void nxz_init_set_ui(nxz_ptr, unsigned long);
ORVEK_API void nxz_init_set_si(nxz_ptr, long);
ORVEK_API void nxz_init_set_d(nxz_ptr, double);
ORVEK_API void nxz_abs(nxz_ptr, nxz_srcptr);
ORVEK_API void nxz_neg(nxz_ptr, nxz_srcptr);

/* Reading. */
ORVEK_API unsigned long nxz_get_ui(nxz_srcptr);
ORVEK_API long nxz_get_si(nxz_srcptr);
ORVEK_API double nxz_get_d(nxz_srcptr);
ORVEK_API double nxz_get_d_2exp(long *, nxz_srcptr);
ORVEK_API nx_limb_t nxz_getlimbn(nxz_srcptr, nx_size_t);
ORVEK_API size_t nxz_size(nxz_srcptr);
ORVEK_API int nxz_fits_ulong_p(nxz_srcptr);
ORVEK_API int nxz_fits_slong_p(nxz_srcptr);
ORVEK_API int nxz_fits_uint_p(nxz_srcptr);
ORVEK_API int nxz_fits_sint_p(nxz_srcptr);
ORVEK_API int nxz_fits_ushort_p(nxz_srcptr);
ORVEK_API int nxz_fits_sshort_p(nxz_srcptr);

/* Direct limb access. */
ORVEK_API nx_srcptr nxz_limbs_read(nxz_srcptr);
ORVEK_API nx_ptr nxz_limbs_write(nxz_ptr, nx_size_t);
ORVEK_API nx_ptr nxz_limbs_modify(nxz_ptr, nx_size_t);
ORVEK_API void nxz_limbs_finish(nxz_ptr, nx_size_t);
ORVEK_API nxz_srcptr nxz_roinit_n(nxz_ptr, nx_srcptr, nx_size_t);

/* Comparisons: the sign of the result is the answer. */
ORVEK_API int nxz_cmp(nxz_srcptr, nxz_srcptr);
ORVEK_API int nxz_cmp_ui(nxz_srcptr, unsigned long);
ORVEK_API int nxz_cmp_si(nxz_srcptr, long);
ORVEK_API int nxz_cmpabs(nxz_srcptr, nxz_srcptr);
ORVEK_API int nxz_cmpabs_ui(nxz_srcptr, unsigned long);
ORVEK_API int nxz_cmp_d(nxz_srcptr, double);
ORVEK_API int nxz_cmpabs_d(nxz_srcptr, double);

/* Doubles and limb vectors: |d| = rp[1]*B^(e-1) + rp[0]*B^(e-2) for the
 * returned e; nxn_get_d gives +-{up, n}*2^e2 truncated towards zero. */
ORVEK_API int onx_extract_double(nx_ptr, double);
ORVEK_API double nxn_get_d(nx_srcptr, nx_size_t, nx_size_t, long);

#define nxz_add __orvek_onxz_add
#define nxz_sub __orvek_onxz_sub
#define nxz_add_ui __orvek_onxz_add_ui
#define nxz_sub_ui __orvek_onxz_sub_ui
#define nxz_ui_sub __orvek_onxz_ui_sub
#define nxz_mul __orvek_onxz_mul
#define nxz_mul_ui __orvek_onxz_mul_ui
#define nxz_mul_si __orvek_onxz_mul_si
#define nxz_mul_2exp __orvek_onxz_mul_2exp
#define nxz_addmul __orvek_onxz_addmul
#define nxz_submul __orvek_onxz_submul
#define nxz_addmul_ui __orvek_onxz_addmul_ui
#define nxz_submul_ui __orvek_onxz_submul_ui
#define nxz_pow_ui __orvek_onxz_pow_ui
#define nxz_ui_pow_ui __orvek_onxz_ui_pow_ui
#define nxz_n_pow_ui __orvek_onxz_n_pow_ui

ORVEK_API void nxz_add(nxz_ptr, nxz_srcptr, nxz_srcptr);
ORVEK_API void nxz_sub(nxz_ptr, nxz_srcptr, nxz_srcptr);
ORVEK_API void nxz_add_ui(nxz_ptr, nxz_srcptr, unsigned long);
ORVEK_API void nxz_sub_ui(nxz_ptr, nxz_srcptr, unsigned long);
ORVEK_API void nxz_ui_sub(nxz_ptr, unsigned long, nxz_srcptr);
ORVEK_API void nxz_mul(nxz_ptr, nxz_srcptr, nxz_srcptr);
ORVEK_API void nxz_mul_ui(nxz_ptr, nxz_srcptr, unsigned long);
ORVEK_API void nxz_mul_si(nxz_ptr, nxz_srcptr, long);
ORVEK_API void nxz_mul_2exp(nxz_ptr, nxz_srcptr, nx_bits_t);
ORVEK_API void nxz_addmul(nxz_ptr, nxz_srcptr, nxz_srcptr);
ORVEK_API void nxz_submul(nxz_ptr, nxz_srcptr, nxz_srcptr);
ORVEK_API void nxz_addmul_ui(nxz_ptr, nxz_srcptr, unsigned long);
ORVEK_API void nxz_submul_ui(nxz_ptr, nxz_srcptr, unsigned long);
ORVEK_API void nxz_pow_ui(nxz_ptr, nxz_srcptr, unsigned long);
ORVEK_API void nxz_ui_pow_ui(nxz_ptr, unsigned long, unsigned long);
ORVEK_API void nxz_n_pow_ui(nxz_ptr, nx_srcptr, nx_size_t, unsigned long);

/* Division with three roundings of the quotient: tdiv toward zero (the
 * remainder has the dividend's sign), fdiv toward minus infinity (the
 * divisor's sign), cdiv toward plus infinity (the sign opposite to the
 * divisor's). Always n = q d + r with |r| < |d|. Any output may be any
 * input; q and r must be different records. Division by zero raises SIGFPE
 * before any output is written. The _ui forms return |r|. */
#define nxz_tdiv_qr __orvek_onxz_tdiv_qr
#define nxz_fdiv_qr __orvek_onxz_fdiv_qr
#define nxz_cdiv_qr __orvek_onxz_cdiv_qr
#define nxz_tdiv_q __orvek_onxz_tdiv_q
#define nxz_fdiv_q __orvek_onxz_fdiv_q
#define nxz_cdiv_q __orvek_onxz_cdiv_q
#define nxz_tdiv_r __orvek_onxz_tdiv_r
#define nxz_fdiv_r __orvek_onxz_fdiv_r
#define nxz_cdiv_r __orvek_onxz_cdiv_r
#define nxz_mod __orvek_onxz_mod
#define nxz_tdiv_qr_ui __orvek_onxz_tdiv_qr_ui
#define nxz_fdiv_qr_ui __orvek_onxz_fdiv_qr_ui
#define nxz_cdiv_qr_ui __orvek_onxz_cdiv_qr_ui
#define nxz_tdiv_q_ui __orvek_onxz_tdiv_q_ui
#define nxz_fdiv_q_ui __orvek_onxz_fdiv_q_ui
#define nxz_cdiv_q_ui __orvek_onxz_cdiv_q_ui
#define nxz_tdiv_r_ui __orvek_onxz_tdiv_r_ui
#define nxz_fdiv_r_ui __orvek_onxz_fdiv_r_ui
#define nxz_cdiv_r_ui __orvek_onxz_cdiv_r_ui
#define nxz_tdiv_ui __orvek_onxz_tdiv_ui
#define nxz_fdiv_ui __orvek_onxz_fdiv_ui
#define nxz_cdiv_ui __orvek_onxz_cdiv_ui
#define nxz_tdiv_q_2exp __orvek_onxz_tdiv_q_2exp
#define nxz_fdiv_q_2exp __orvek_onxz_fdiv_q_2exp
#define nxz_cdiv_q_2exp __orvek_onxz_cdiv_q_2exp
#define nxz_tdiv_r_2exp __orvek_onxz_tdiv_r_2exp
#define nxz_fdiv_r_2exp __orvek_onxz_fdiv_r_2exp
#define nxz_cdiv_r_2exp __orvek_onxz_cdiv_r_2exp

ORVEK_API void nxz_tdiv_qr(nxz_ptr, nxz_ptr, nxz_srcptr, nxz_srcptr);
ORVEK_API void nxz_fdiv_qr(nxz_ptr, nxz_ptr, nxz_srcptr, nxz_srcptr);
ORVEK_API void nxz_cdiv_qr(nxz_ptr, nxz_ptr, nxz_srcptr, nxz_srcptr);
ORVEK_API void nxz_tdiv_q(nxz_ptr, nxz_srcptr, nxz_srcptr);
ORVEK_API void nxz_fdiv_q(nxz_ptr, nxz_srcptr, nxz_srcptr);
ORVEK_API void nxz_cdiv_q(nxz_ptr, nxz_srcptr, nxz_srcptr);
ORVEK_API void nxz_tdiv_r(nxz_ptr, nxz_srcptr, nxz_srcptr);
ORVEK_API void nxz_fdiv_r(nxz_ptr, nxz_srcptr, nxz_srcptr);
ORVEK_API void nxz_cdiv_r(nxz_ptr, nxz_srcptr, nxz_srcptr);
/* r = n mod |d|, in [0, |d|). */
ORVEK_API void nxz_mod(nxz_ptr, nxz_srcptr, nxz_srcptr);

ORVEK_API unsigned long nxz_tdiv_qr_ui(nxz_ptr, nxz_ptr, nxz_srcptr, unsigned long);
ORVEK_API unsigned long nxz_fdiv_qr_ui(nxz_ptr, nxz_ptr, nxz_srcptr, unsigned long);
ORVEK_API unsigned long nxz_cdiv_qr_ui(nxz_ptr, nxz_ptr, nxz_srcptr, unsigned long);
ORVEK_API unsigned long nxz_tdiv_q_ui(nxz_ptr, nxz_srcptr, unsigned long);
ORVEK_API unsigned long nxz_fdiv_q_ui(nxz_ptr, nxz_srcptr, unsigned long);
ORVEK_API unsigned long nxz_cdiv_q_ui(nxz_ptr, nxz_srcptr, unsigned long);
ORVEK_API unsigned long nxz_tdiv_r_ui(nxz_ptr, nxz_srcptr, unsigned long);
ORVEK_API unsigned long nxz_fdiv_r_ui(nxz_ptr, nxz_srcptr, unsigned long);
ORVEK_API unsigned long nxz_cdiv_r_ui(nxz_ptr, nxz_srcptr, unsigned long);
ORVEK_API unsigned long nxz_tdiv_ui(nxz_srcptr, unsigned long);
ORVEK_API unsigned long nxz_fdiv_ui(nxz_srcptr, unsigned long);
ORVEK_API unsigned long nxz_cdiv_ui(nxz_srcptr, unsigned long);

/* Division by 2^k: tdiv_q gives sign(n) floor(|n| / 2^k), tdiv_r
 * sign(n) (|n| mod 2^k); fdiv and cdiv round as above. */
ORVEK_API void nxz_tdiv_q_2exp(nxz_ptr, nxz_srcptr, nx_bits_t);
ORVEK_API void nxz_fdiv_q_2exp(nxz_ptr, nxz_srcptr, nx_bits_t);
ORVEK_API void nxz_cdiv_q_2exp(nxz_ptr, nxz_srcptr, nx_bits_t);
ORVEK_API void nxz_tdiv_r_2exp(nxz_ptr, nxz_srcptr, nx_bits_t);
ORVEK_API void nxz_fdiv_r_2exp(nxz_ptr, nxz_srcptr, nx_bits_t);
ORVEK_API void nxz_cdiv_r_2exp(nxz_ptr, nxz_srcptr, nx_bits_t);

/* Bit operations see integers as infinite two's complement strings. Scans
 * and counts return ~(nx_bits_t) 0 for "none" and "infinite". */
#define nxz_and __orvek_onxz_and
#define nxz_ior __orvek_onxz_ior
#define nxz_xor __orvek_onxz_xor
#define nxz_com __orvek_onxz_com
#define nxz_setbit __orvek_onxz_setbit
#define nxz_clrbit __orvek_onxz_clrbit
#define nxz_combit __orvek_onxz_combit
#define nxz_tstbit __orvek_onxz_tstbit
#define nxz_scan0 __orvek_onxz_scan0
#define nxz_scan1 __orvek_onxz_scan1
#define nxz_popcount __orvek_onxz_popcount
#define nxz_hamdist __orvek_onxz_hamdist

ORVEK_API void nxz_and(nxz_ptr, nxz_srcptr, nxz_srcptr);
ORVEK_API void nxz_ior(nxz_ptr, nxz_srcptr, nxz_srcptr);
ORVEK_API void nxz_xor(nxz_ptr, nxz_srcptr, nxz_srcptr);
ORVEK_API void nxz_com(nxz_ptr, nxz_srcptr);
ORVEK_API void nxz_setbit(nxz_ptr, nx_bits_t);
ORVEK_API void nxz_clrbit(nxz_ptr, nx_bits_t);
ORVEK_API void nxz_combit(nxz_ptr, nx_bits_t);
ORVEK_API int nxz_tstbit(nxz_srcptr, nx_bits_t);
ORVEK_API nx_bits_t nxz_scan0(nxz_srcptr, nx_bits_t);
ORVEK_API nx_bits_t nxz_scan1(nxz_srcptr, nx_bits_t);
ORVEK_API nx_bits_t nxz_popcount(nxz_srcptr);
ORVEK_API nx_bits_t nxz_hamdist(nxz_srcptr, nxz_srcptr);

#define nxz_get_str __orvek_onxz_get_str
#define nxz_set_str __orvek_onxz_set_str
#define nxz_init_set_str __orvek_onxz_init_set_str
#define nxz_sizeinbase __orvek_onxz_sizeinbase
#define nxz_out_str __orvek_onxz_out_str
#define nxz_inp_str __orvek_onxz_inp_str
#define nxz_inp_str_nowhite __orvek_onxz_inp_str_nowhite
#define nxz_out_raw __orvek_onxz_out_raw
#define nxz_inp_raw __orvek_onxz_inp_raw
#define nxz_export __orvek_onxz_export
#define nxz_import __orvek_onxz_import
#define nxz_dump __orvek_onxz_dump

/* Text in bases 2..62; a negative base -2..-36 writes upper-case letters,
 * bases -1, 0, 1 write decimal. On input base 0 reads a 0x, 0b or 0 prefix.
 *
 * nxz_get_str with a null str allocates strlen + 1 bytes through the
 * allocation hook; release the string through the free hook with that size:
 *   void (*f)(void *, size_t); onx_get_memory_functions(0, 0, &f);
 *   f(s, strlen(s) + 1);
 * With a buffer it writes there (nxz_sizeinbase + 2 bytes suffice) and
 * returns it. Both return a null pointer for a base outside -36..62.
 * nxz_set_str returns 0, or -1 when the text is not a number in the base
 * (white space is allowed anywhere); then x is left unchanged.
 * nxz_inp_str skips leading white space, reads as many digits as match and
 * pushes the next character back; it returns the count of characters read,
 * or 0 with x unchanged when no number starts there.
 * nxz_out_str returns the count of characters written, 0 on a stream error.
 * nxz_sizeinbase gives the digit count of |x|, exact in power-of-two bases
 * and possibly one too large in the others; 1 for 0. */
ORVEK_API char *nxz_get_str(char *str, int base, nxz_srcptr x);
ORVEK_API int nxz_set_str(nxz_ptr x, const char *str, int base);
ORVEK_API int nxz_init_set_str(nxz_ptr x, const char *str, int base);
ORVEK_API size_t nxz_sizeinbase(nxz_srcptr x, int base);
ORVEK_API size_t nxz_out_str(FILE *stream, int base, nxz_srcptr x);
ORVEK_API size_t nxz_inp_str(nxz_ptr x, FILE *stream, int base);
ORVEK_API size_t nxz_inp_str_nowhite(nxz_ptr x, FILE *stream, int base, int c, size_t nread);
/* Portable binary form: 4-byte big-endian signed byte count, then the
 * magnitude big-endian. Both return the bytes moved; nxz_out_raw 0 on a
 * stream error, nxz_inp_raw 0 on short input, with x unchanged. */
ORVEK_API size_t nxz_out_raw(FILE *stream, nxz_srcptr x);
ORVEK_API size_t nxz_inp_raw(nxz_ptr x, FILE *stream);
/* Word arrays: order 1 most significant word first, -1 least; endian 1, -1
 * or 0 (host); the top `nails` bits of every word are unused. A word must
 * keep a value bit (size >= 1, nails < 8 size): otherwise both calls report
 * an invalid operation (SIGFPE, then abort). */
ORVEK_API void *nxz_export(void *rop, size_t *countp, int order, size_t size, int endian,
                           size_t nails, nxz_srcptr x);
ORVEK_API void nxz_import(nxz_ptr x, size_t count, int order, size_t size, int endian,
                          size_t nails, const void *op);
ORVEK_API void nxz_dump(nxz_srcptr x);

/* ========================================================================
 * Integer GCD, extended GCD, inverse and least common multiple
 * ====================================================================== */
#define nxz_gcd __orvek_onxz_gcd
#define nxz_gcd_ui __orvek_onxz_gcd_ui
#define nxz_lcm __orvek_onxz_lcm
#define nxz_lcm_ui __orvek_onxz_lcm_ui
#define nxz_gcdext __orvek_onxz_gcdext
#define nxz_invert __orvek_onxz_invert
/* g = gcd(u, v) >= 0; gcd(0, v) = |v|. */
ORVEK_API void nxz_gcd(nxz_ptr g, nxz_srcptr u, nxz_srcptr v);
/* gcd(u, v), also stored in g unless g is null; returns 0 when it does not
 * fit one limb (v = 0 and |u| >= 2^64). */
ORVEK_API unsigned long nxz_gcd_ui(nxz_ptr g, nxz_srcptr u, unsigned long v);
/* g = gcd(a, b) = a s + b t; g, s and t may each be null. */
ORVEK_API void nxz_gcdext(nxz_ptr g, nxz_ptr s, nxz_ptr t, nxz_srcptr a, nxz_srcptr b);
/* r = x^-1 mod |m| in [0, |m|) and 1 when gcd(x, m) = 1; else 0, r unchanged. */
ORVEK_API int nxz_invert(nxz_ptr r, nxz_srcptr x, nxz_srcptr m);
/* r = lcm(u, v) >= 0; 0 when either operand is 0. */
ORVEK_API void nxz_lcm(nxz_ptr r, nxz_srcptr u, nxz_srcptr v);
ORVEK_API void nxz_lcm_ui(nxz_ptr r, nxz_srcptr u, unsigned long v);

/* ========================================================================
 * Integer exact division, divisibility, congruences and modular powers
 * ====================================================================== */
#define nxz_divexact __orvek_onxz_divexact
#define nxz_divexact_ui __orvek_onxz_divexact_ui
#define nxz_divexact_gcd __orvek_onxz_divexact_gcd
#define nxz_divisible_p __orvek_onxz_divisible_p
#define nxz_divisible_ui_p __orvek_onxz_divisible_ui_p
#define nxz_divisible_2exp_p __orvek_onxz_divisible_2exp_p
#define nxz_congruent_p __orvek_onxz_congruent_p
#define nxz_congruent_ui_p __orvek_onxz_congruent_ui_p
#define nxz_congruent_2exp_p __orvek_onxz_congruent_2exp_p
#define nxz_powm __orvek_onxz_powm
#define nxz_powm_ui __orvek_onxz_powm_ui
#define nxz_powm_sec __orvek_onxz_powm_sec

/* q = n / d for d dividing n exactly (d != 0; a zero d is reported as a
 * division by zero, an inexact division gives an unspecified q). The _gcd
 * form takes d > 0 and is quick for one-limb divisors. */
ORVEK_API void nxz_divexact(nxz_ptr q, nxz_srcptr n, nxz_srcptr d);
ORVEK_API void nxz_divexact_ui(nxz_ptr q, nxz_srcptr n, unsigned long d);
ORVEK_API void nxz_divexact_gcd(nxz_ptr q, nxz_srcptr a, nxz_srcptr d);
/* 1 when d (2^b) divides n; 0 divides only 0. */
ORVEK_API int nxz_divisible_p(nxz_srcptr n, nxz_srcptr d);
ORVEK_API int nxz_divisible_ui_p(nxz_srcptr n, unsigned long d);
ORVEK_API int nxz_divisible_2exp_p(nxz_srcptr n, nx_bits_t b);
/* 1 when a == c modulo d (2^b); modulo 0 means equal. */
ORVEK_API int nxz_congruent_p(nxz_srcptr a, nxz_srcptr c, nxz_srcptr d);
ORVEK_API int nxz_congruent_ui_p(nxz_srcptr a, unsigned long c, unsigned long d);
ORVEK_API int nxz_congruent_2exp_p(nxz_srcptr a, nxz_srcptr c, nx_bits_t b);
/* r = b^e mod |m| in [0, |m|); m = 0 is a division by zero, and so is e < 0
 * when b has no inverse modulo m. The _sec form runs in time and memory
 * pattern independent of b and e; it needs m odd and e >= 0. */
ORVEK_API void nxz_powm(nxz_ptr r, nxz_srcptr b, nxz_srcptr e, nxz_srcptr m);
ORVEK_API void nxz_powm_ui(nxz_ptr r, nxz_srcptr b, unsigned long e, nxz_srcptr m);
ORVEK_API void nxz_powm_sec(nxz_ptr r, nxz_srcptr b, nxz_srcptr e, nxz_srcptr m);

/* ========================================================================
 * Integer Jacobi, Legendre and Kronecker symbols
 * ====================================================================== */
#define nxz_jacobi __orvek_onxz_jacobi
#define nxz_legendre __orvek_onxz_legendre
#define nxz_kronecker_si __orvek_onxz_kronecker_si
#define nxz_kronecker_ui __orvek_onxz_kronecker_ui
#define nxz_si_kronecker __orvek_onxz_si_kronecker
#define nxz_ui_kronecker __orvek_onxz_ui_kronecker
/* The Kronecker symbol K(a/b) of any two integers (-1, 0 or 1); it is the
 * Jacobi symbol for odd b > 0 and the Legendre symbol for an odd prime b,
 * which nxz_legendre does not check. */
ORVEK_API int nxz_jacobi(nxz_srcptr a, nxz_srcptr b);
ORVEK_API int nxz_legendre(nxz_srcptr a, nxz_srcptr p);
ORVEK_API int nxz_kronecker_si(nxz_srcptr a, long b);
ORVEK_API int nxz_kronecker_ui(nxz_srcptr a, unsigned long b);
ORVEK_API int nxz_si_kronecker(long a, nxz_srcptr b);
ORVEK_API int nxz_ui_kronecker(unsigned long a, nxz_srcptr b);

/* ========================================================================
 * Integer roots, perfect powers and factor removal
 * ====================================================================== */
#define nxz_sqrt __orvek_onxz_sqrt
#define nxz_sqrtrem __orvek_onxz_sqrtrem
#define nxz_root __orvek_onxz_root
#define nxz_rootrem __orvek_onxz_rootrem
#define nxz_perfect_square_p __orvek_onxz_perfect_square_p
#define nxz_perfect_power_p __orvek_onxz_perfect_power_p
#define nxz_remove __orvek_onxz_remove

/* r = floor(sqrt(u)); rem = u - r^2. A negative u is reported as the square
 * root of a negative number. */
ORVEK_API void nxz_sqrt(nxz_ptr r, nxz_srcptr u);
ORVEK_API void nxz_sqrtrem(nxz_ptr r, nxz_ptr rem, nxz_srcptr u);
/* r = the k-th root of u truncated toward zero (u < 0 needs an odd k);
 * nxz_root returns nonzero iff it is exact, nxz_rootrem gives the remainder
 * u - r^k (of u's sign). k = 0 is reported as a division by zero. */
ORVEK_API int nxz_root(nxz_ptr r, nxz_srcptr u, unsigned long k);
ORVEK_API void nxz_rootrem(nxz_ptr r, nxz_ptr rem, nxz_srcptr u, unsigned long k);
/* Nonzero iff u = x^2 (u >= 0), iff u = x^k for some k >= 2 (for u < 0, some
 * odd k); 0 and 1 count as both. */
ORVEK_API int nxz_perfect_square_p(nxz_srcptr u);
ORVEK_API int nxz_perfect_power_p(nxz_srcptr u);
/* r = x / f^k with k maximal, returned; f = 0 is a division by zero, f = +-1
 * and x = 0 give k = 0, r = x. */
ORVEK_API nx_bits_t nxz_remove(nxz_ptr r, nxz_srcptr x, nxz_srcptr f);

/* ========================================================================
 * Prime sieve, prime iterator and prime tables
 * ====================================================================== */
#define onx_primesieve __orvek_onx_primesieve
#define onx_init_primesieve __orvek_onx_init_primesieve
#define onx_nextprime __orvek_onx_nextprime
#define onx_primes_ptab __orvek_onx_primes_ptab
#define onx_primes_dtab __orvek_onx_primes_dtab

/* Prime iterator: a sieve of 512 odd numbers at a time. Byte i of marks
 * stands for block_base + 2i (nonzero: composite); marks[512] stays 0. */
typedef struct {
  long next_index;           /* where the search for the next prime goes on */
  unsigned long block_base;  /* the odd number of marks[0] */
  long root_bound;           /* floor(sqrt(block_base + 1023)) */
  unsigned char marks[513];
} onx_sieve_state_t;

/* A fresh iterator; onx_nextprime then yields 2, 3, 5, 7, ... */
ORVEK_API void onx_init_primesieve(onx_sieve_state_t *ps);
ORVEK_API unsigned long onx_nextprime(onx_sieve_state_t *ps);

/* Bit sieve of the numbers coprime to 6 from 5 to n (n >= 5): bit i stands
 * for 3i + 5 - (i mod 2) and is set for composites and for numbers above n.
 * bits holds ((n - 5) | 1) / 192 + 1 limbs; returns the count of primes p,
 * 5 <= p <= n. */
ORVEK_API unsigned long onx_primesieve(nx_limb_t *bits, unsigned long n);

/* Trial-division tables: groups of consecutive odd primes from 3 whose
 * product fits a limb. A group holds the product, the record of
 * nxn_mod_1s_4p_cps for it, the index of its first prime in
 * onx_primes_dtab and its prime count; per prime, its inverse modulo B and
 * floor((B - 1) / p), so that p divides r exactly when r * binv <= lim. */
#define ONX_PRIMES_PTAB_ENTRIES 199
#define ONX_PRIMES_DTAB_ENTRIES 1030
typedef struct {
  nx_limb_t ppp;
  nx_limb_t cps[7];
  unsigned int idx;
  unsigned int np;
} onx_primes_ptab_t;
typedef struct {
  nx_limb_t binv;
  nx_limb_t lim;
} onx_primes_dtab_t;
ORVEK_API extern const onx_primes_ptab_t onx_primes_ptab[ONX_PRIMES_PTAB_ENTRIES];
ORVEK_API extern const onx_primes_dtab_t onx_primes_dtab[ONX_PRIMES_DTAB_ENTRIES];

/* ========================================================================
 * Integer primality testing and prime generation
 * ====================================================================== */
#define nxz_probab_prime_p __orvek_onxz_probab_prime_p
#define nxz_millerrabin __orvek_onxz_millerrabin
#define nxz_stronglucas __orvek_onxz_stronglucas
#define nxz_lucas_mod __orvek_onxz_lucas_mod
#define nxn_strongfibo __orvek_onxn_strongfibo
#define nxn_fib2m __orvek_onxn_fib2m
#define nxz_nextprime __orvek_onxz_nextprime
#define nxz_primorial_ui __orvek_onxz_primorial_ui

/* 2 when |n| is prime, 1 when it is probably prime, 0 when it is composite.
 * Baillie-PSW (a strong base-2 round and a strong Lucas test) after trial
 * division, conclusive below 31 * 2^46; reps >= 25 adds reps - 24 strong
 * rounds to bases that are the same on every call. */
ORVEK_API int nxz_probab_prime_p(nxz_srcptr n, int reps);
/* The Baillie-PSW part of it for odd n > 1 without small factors. */
ORVEK_API int nxz_millerrabin(nxz_srcptr n, int reps);
/* Strong Lucas probable-prime test (1, or 0 for composite) of odd n > 1,
 * with D the first of 5, -7, -11, 13, ... with (D/n) = -1; V and Qk are
 * work records. */
ORVEK_API int nxz_stronglucas(nxz_srcptr n, nxz_ptr V, nxz_ptr Qk);
/* The Lucas sequences of P = 1 and Q modulo odd n at d = (n >> k) + 1, for
 * k the count of trailing one bits of n: 1 when U_d or V_d is 0 mod n;
 * else 0, with V = V_d and (for k >= 2) Qk = Q^d mod n. T1, T2: work. */
ORVEK_API int nxz_lucas_mod(nxz_ptr V, nxz_ptr Qk, long Q, nx_bits_t k, nxz_srcptr n,
                            nxz_ptr T1, nxz_ptr T2);
/* Strong Lucas test with P = 1, Q = -1 (D = 5) of odd {np, nn} > 1 through
 * Fibonacci numbers; sp holds nn limbs of work. */
ORVEK_API int nxn_strongfibo(nx_srcptr np, nx_size_t nn, nx_ptr sp);
/* fp = s (-1)^flag F(e), f1p = s F(e - 1) modulo {mp, mn} (normalised, >= 2),
 * each below m in mn limbs, for a sign s = +-1; returns flag. e >= 1 in en
 * limbs, normalised. */
ORVEK_API int nxn_fib2m(nx_ptr fp, nx_ptr f1p, nx_srcptr ep, nx_size_t en, nx_srcptr mp,
                        nx_size_t mn);
/* r = the smallest (probable) prime above op; 2 for op < 2. */
ORVEK_API void nxz_nextprime(nxz_ptr r, nxz_srcptr op);
/* r = the product of the primes <= n. */
ORVEK_API void nxz_primorial_ui(nxz_ptr r, unsigned long n);

/* ========================================================================
 * Factorials, binomials, Fibonacci and Lucas numbers
 * ====================================================================== */
#define nxz_fac_ui __orvek_onxz_fac_ui
#define nxz_2fac_ui __orvek_onxz_2fac_ui
#define nxz_mfac_uiui __orvek_onxz_mfac_uiui
#define nxz_oddfac_1 __orvek_onxz_oddfac_1
#define nxz_prodlimbs __orvek_onxz_prodlimbs
#define nxz_bin_uiui __orvek_onxz_bin_uiui
#define nxz_bin_ui __orvek_onxz_bin_ui
#define nxz_fib_ui __orvek_onxz_fib_ui
#define nxz_fib2_ui __orvek_onxz_fib2_ui
#define nxn_fib2_ui __orvek_onxn_fib2_ui
#define nxz_lucnum_ui __orvek_onxz_lucnum_ui
#define nxz_lucnum2_ui __orvek_onxz_lucnum2_ui
#define onx_fib_table __orvek_onx_fib_table
#define onx_oddfac_table __orvek_onx_oddfac_table
#define onx_odd2fac_table __orvek_onx_odd2fac_table
#define onx_fac2cnt_table __orvek_onx_fac2cnt_table
#define onx_limbroots_table __orvek_onx_limbroots_table

/* r = n!, n!!, and n (n - m) (n - 2m) ... (the product of the positive terms;
 * 1 for n = 0). */
ORVEK_API void nxz_fac_ui(nxz_ptr r, unsigned long n);
ORVEK_API void nxz_2fac_ui(nxz_ptr r, unsigned long n);
ORVEK_API void nxz_mfac_uiui(nxz_ptr r, unsigned long n, unsigned long m);
/* r = the odd part of n! (flag 0), or of n!! for odd n (flag 1). */
ORVEK_API void nxz_oddfac_1(nxz_ptr r, unsigned long n, unsigned flag);
/* r = factors[0] * ... * factors[j - 1], j >= 1 nonzero limbs; returns the
 * size of r. The list is workspace and is destroyed. */
ORVEK_API nx_size_t nxz_prodlimbs(nxz_ptr r, nx_ptr factors, nx_size_t j);
/* r = C(n, k); nxz_bin_ui takes n of any sign, C(n, k) = (-1)^k C(k - n - 1, k)
 * for n < 0. */
ORVEK_API void nxz_bin_uiui(nxz_ptr r, unsigned long n, unsigned long k);
ORVEK_API void nxz_bin_ui(nxz_ptr r, nxz_srcptr n, unsigned long k);
/* Fibonacci F(n) (F(0) = 0, F(1) = 1) and Lucas L(n) (L(0) = 2, L(1) = 1)
 * numbers; the pair forms also give F(n - 1) and L(n - 1) (F(-1) = 1,
 * L(-1) = -1). */
ORVEK_API void nxz_fib_ui(nxz_ptr f, unsigned long n);
ORVEK_API void nxz_fib2_ui(nxz_ptr f, nxz_ptr f1, unsigned long n);
ORVEK_API void nxz_lucnum_ui(nxz_ptr l, unsigned long n);
ORVEK_API void nxz_lucnum2_ui(nxz_ptr l, nxz_ptr l1, unsigned long n);
/* {fp, result} = F(n), {f1p, result} = F(n - 1) (its top limb may be zero);
 * each has room for the result plus one limb. */
ORVEK_API nx_size_t nxn_fib2_ui(nx_ptr fp, nx_ptr f1p, unsigned long n);

/* onx_fib_table[i] = F(i - 1) for i = 0 ... 94 (F(-1) = 1 to F(93)), then 0.
 * onx_oddfac_table[i] = the odd part of i! modulo B (exact for i <= 25).
 * onx_odd2fac_table[i] = (2i + 1)!! for i = 0 ... 16, then 0.
 * onx_fac2cnt_table[i] = the exponent of 2 in (2i + 2)! for i = 0 ... 39.
 * onx_limbroots_table[k - 1] = the largest x with x^k < B, k = 1 ... 8. */
ORVEK_API extern const nx_limb_t onx_fib_table[96];
ORVEK_API extern const nx_limb_t onx_oddfac_table[68];
ORVEK_API extern const nx_limb_t onx_odd2fac_table[18];
ORVEK_API extern const unsigned char onx_fac2cnt_table[40];
ORVEK_API extern const nx_limb_t onx_limbroots_table[8];

/* ========================================================================
 * Random states and generators
 * ====================================================================== */
#define onx_randinit __orvek_onx_randinit
#define onx_randinit_default __orvek_onx_randinit_default
#define onx_randinit_mt __orvek_onx_randinit_mt
#define onx_randinit_mt_noseed __orvek_onx_randinit_mt_noseed
#define onx_randinit_lc_2exp __orvek_onx_randinit_lc_2exp
#define onx_randinit_lc_2exp_size __orvek_onx_randinit_lc_2exp_size
#define onx_randinit_set __orvek_onx_randinit_set
#define onx_randclear __orvek_onx_randclear
#define onx_randseed __orvek_onx_randseed
#define onx_randseed_ui __orvek_onx_randseed_ui
#define onx_urandomb_ui __orvek_onx_urandomb_ui
#define onx_urandomm_ui __orvek_onx_urandomm_ui
#define onx_mt_recalc_buffer __orvek_onx_mt_recalc_buffer
#define onx_randget_mt __orvek_onx_randget_mt
#define onx_randclear_mt __orvek_onx_randclear_mt
#define onx_randiset_mt __orvek_onx_randiset_mt
#define onx_rands __orvek_onx_rands
#define onx_rands_initialized __orvek_onx_rands_initialized

/* A random state: the generator's data block (at _nx_gen._nx_d; for the
 * Mersenne Twister _nx_gen._nx_cap is its size in limbs, 313), a tag the
 * library never touches, and the generator's function table. A state serves
 * one thread at a time. */
struct onx_randstate_struct;
typedef struct onx_rand_funcs_t {
  void (*seed)(struct onx_randstate_struct *, nxz_srcptr);           /* null: unseedable */
  void (*get)(struct onx_randstate_struct *, nx_ptr, nx_bits_t);     /* bits, low first */
  void (*clear)(struct onx_randstate_struct *);
  void (*iset)(struct onx_randstate_struct *, const struct onx_randstate_struct *);
} onx_rand_funcs_t;
typedef struct onx_randstate_struct {
  nxz_struct _nx_gen;
  int _nx_tag;
  const onx_rand_funcs_t *_nx_funcs;
} onx_randstate_struct;
typedef onx_randstate_struct onx_randstate_t[1];
typedef onx_randstate_struct *onx_randstate_ptr;
typedef const onx_randstate_struct *onx_randstate_srcptr;

/* The process-wide state of nxz_random, nxz_random2, nxn_random and
 * nxn_random2: an unseeded Mersenne Twister set up on first use (an unlocked
 * test and set of the flag; make the first such call from one thread). */
ORVEK_API extern onx_randstate_t onx_rands;
ORVEK_API extern unsigned char onx_rands_initialized;

/* onx_randinit(s, 0, size) is onx_randinit_lc_2exp_size(s, size); when that
 * fails it sets ONX_ERR_INVALID in onx_errno, and any other algorithm sets
 * ONX_ERR_UNSUPPORTED, both leaving s untouched. */
ORVEK_API void onx_randinit(onx_randstate_ptr, int, ...);
/* The default generator, the Mersenne Twister. The _noseed form makes a
 * state that onx_randseed leaves as it is. */
ORVEK_API void onx_randinit_default(onx_randstate_ptr);
ORVEK_API void onx_randinit_mt(onx_randstate_ptr);
ORVEK_API void onx_randinit_mt_noseed(onx_randstate_ptr);
/* X <- (a X + c) mod 2^m2exp from X = 1 (m2exp >= 1); each step hands out
 * the bits of X from floor(m2exp / 2) upward. */
ORVEK_API void onx_randinit_lc_2exp(onx_randstate_ptr, nxz_srcptr a, unsigned long c,
                                    nx_bits_t m2exp);
/* A built-in scheme of at least 2 * size bits: 1, or 0 for a size above 128
 * (state untouched). */
ORVEK_API int onx_randinit_lc_2exp_size(onx_randstate_ptr, nx_bits_t size);
/* dst becomes an independent copy of src; initialise nothing before. */
ORVEK_API void onx_randinit_set(onx_randstate_ptr dst, onx_randstate_srcptr src);
ORVEK_API void onx_randclear(onx_randstate_ptr);
/* Same seed, same sequence, on every machine and in every release. */
ORVEK_API void onx_randseed(onx_randstate_ptr, nxz_srcptr);
ORVEK_API void onx_randseed_ui(onx_randstate_ptr, unsigned long);
/* min(n, 64) random bits; a value below n (n = 0 is a division by zero). */
ORVEK_API unsigned long onx_urandomb_ui(onx_randstate_ptr, unsigned long n);
ORVEK_API unsigned long onx_urandomm_ui(onx_randstate_ptr, unsigned long n);
/* The Mersenne Twister: one regeneration of its 624 words, and the table
 * functions of its generator. */
ORVEK_API void onx_mt_recalc_buffer(unsigned int *words);
ORVEK_API void onx_randget_mt(onx_randstate_ptr, nx_ptr, nx_bits_t);
ORVEK_API void onx_randclear_mt(onx_randstate_ptr);
ORVEK_API void onx_randiset_mt(onx_randstate_ptr dst, onx_randstate_srcptr src);

/* ========================================================================
 * Random integers
 * ====================================================================== */
#define nxz_urandomb __orvek_onxz_urandomb
#define nxz_urandomm __orvek_onxz_urandomm
#define nxz_rrandomb __orvek_onxz_rrandomb
#define nxz_random __orvek_onxz_random
#define nxz_random2 __orvek_onxz_random2
#define nxn_random __orvek_onxn_random
#define nxn_random2 __orvek_onxn_random2

/* r uniform in 0 .. 2^nbits - 1; r uniform in 0 .. |n| - 1 (n = 0 is a
 * division by zero; r may be n). */
ORVEK_API void nxz_urandomb(nxz_ptr r, onx_randstate_ptr, nx_bits_t nbits);
ORVEK_API void nxz_urandomm(nxz_ptr r, onx_randstate_ptr, nxz_srcptr n);
/* An nbits-bit number (0 for nbits = 0) of random runs of ones and zeros,
 * good at finding carry and borrow faults. */
ORVEK_API void nxz_rrandomb(nxz_ptr r, onx_randstate_ptr, nx_bits_t nbits);
/* Older forms on onx_rands. nxz_random: uniform below 2^(64|size|), sign of
 * size; nxz_random2: a run pattern of exactly |size| limbs, sign of size;
 * nxn_random: n uniform limbs, top limb nonzero; nxn_random2: a run pattern
 * of exactly n >= 1 limbs. */
ORVEK_API void nxz_random(nxz_ptr, nx_size_t size);
ORVEK_API void nxz_random2(nxz_ptr, nx_size_t size);
ORVEK_API void nxn_random(nx_ptr, nx_size_t n);
ORVEK_API void nxn_random2(nx_ptr, nx_size_t n);

/* ========================================================================
 * Rationals
 * ====================================================================== */
/* A fraction as two integer records: the numerator carries the sign, the
 * denominator is positive, the two have no common factor, and 0 is 0/1.
 * Arithmetic and comparison take canonical operands and give canonical
 * results; any operand may be the result record. The storing functions
 * (nxq_set_ui, nxq_set_si, nxq_set_num, nxq_set_den, nxq_set_str,
 * nxq_inp_str) keep the parts as given: call nxq_canonicalize after them
 * unless the parts are known to be in lowest terms. Division by zero (in
 * nxq_div, nxq_inv, nxq_canonicalize, nxq_cmp_ui with den2 = 0) raises
 * SIGFPE and aborts. */
typedef struct {
  nxz_struct _nx_numer;
  nxz_struct _nx_denom;
} nxq_struct;
typedef nxq_struct nxq_t[1];
typedef nxq_struct *nxq_ptr;
typedef const nxq_struct *nxq_srcptr;

#define nxq_init __orvek_onxq_init
#define nxq_inits __orvek_onxq_inits
#define nxq_clear __orvek_onxq_clear
#define nxq_clears __orvek_onxq_clears
#define nxq_set __orvek_onxq_set
#define nxq_set_z __orvek_onxq_set_z
#define nxq_set_ui __orvek_onxq_set_ui
#define nxq_set_si __orvek_onxq_set_si
#define nxq_set_num __orvek_onxq_set_num
#define nxq_set_den __orvek_onxq_set_den
#define nxq_get_num __orvek_onxq_get_num
#define nxq_get_den __orvek_onxq_get_den
#define nxq_swap __orvek_onxq_swap
#define nxq_neg __orvek_onxq_neg
#define nxq_abs __orvek_onxq_abs
#define nxq_inv __orvek_onxq_inv
#define nxq_canonicalize __orvek_onxq_canonicalize
#define nxq_add __orvek_onxq_add
#define nxq_sub __orvek_onxq_sub
#define nxq_mul __orvek_onxq_mul
#define nxq_div __orvek_onxq_div
#define nxq_mul_2exp __orvek_onxq_mul_2exp
#define nxq_div_2exp __orvek_onxq_div_2exp
#define nxq_cmp __orvek_onxq_cmp
#define nxq_cmp_z __orvek_onxq_cmp_z
#define nxq_cmp_ui __orvek_onxq_cmp_ui
#define nxq_cmp_si __orvek_onxq_cmp_si
#define nxq_equal __orvek_onxq_equal
#define nxq_get_d __orvek_onxq_get_d
#define nxq_set_d __orvek_onxq_set_d
#define nxq_get_str __orvek_onxq_get_str
#define nxq_set_str __orvek_onxq_set_str
#define nxq_inp_str __orvek_onxq_inp_str
#define nxq_out_str __orvek_onxq_out_str
#define nxz_set_q __orvek_onxz_set_q

/* Storage: nxq_init gives 0/1; the lists of nxq_inits and nxq_clears end
 * with a null pointer. */
ORVEK_API void nxq_init(nxq_ptr);
ORVEK_API void nxq_inits(nxq_ptr, ...);
ORVEK_API void nxq_clear(nxq_ptr);
ORVEK_API void nxq_clears(nxq_ptr, ...);
ORVEK_API void nxq_swap(nxq_ptr, nxq_ptr);

/* Assignment. nxq_set_ui and nxq_set_si store num/den as given (a zero
 * numerator stores 0/1, a zero den a zero denominator). */
ORVEK_API void nxq_set(nxq_ptr, nxq_srcptr);
ORVEK_API void nxq_set_z(nxq_ptr, nxz_srcptr);
ORVEK_API void nxq_set_ui(nxq_ptr, unsigned long num, unsigned long den);
ORVEK_API void nxq_set_si(nxq_ptr, long num, unsigned long den);
ORVEK_API void nxq_set_num(nxq_ptr, nxz_srcptr);
ORVEK_API void nxq_set_den(nxq_ptr, nxz_srcptr);
ORVEK_API void nxq_get_num(nxz_ptr, nxq_srcptr);
ORVEK_API void nxq_get_den(nxz_ptr, nxq_srcptr);
ORVEK_API void nxq_canonicalize(nxq_ptr);
/* The exact value of a finite double, canonical; NaN and infinities raise
 * SIGFPE. nxq_get_d truncates towards zero. nxz_set_q truncates the
 * quotient towards zero. */
ORVEK_API void nxq_set_d(nxq_ptr, double);
ORVEK_API double nxq_get_d(nxq_srcptr);
ORVEK_API void nxz_set_q(nxz_ptr, nxq_srcptr);

/* Arithmetic, cancelling common factors before multiplying. */
ORVEK_API void nxq_neg(nxq_ptr, nxq_srcptr);
ORVEK_API void nxq_abs(nxq_ptr, nxq_srcptr);
ORVEK_API void nxq_inv(nxq_ptr, nxq_srcptr);
ORVEK_API void nxq_add(nxq_ptr, nxq_srcptr, nxq_srcptr);
ORVEK_API void nxq_sub(nxq_ptr, nxq_srcptr, nxq_srcptr);
ORVEK_API void nxq_mul(nxq_ptr, nxq_srcptr, nxq_srcptr);
ORVEK_API void nxq_div(nxq_ptr, nxq_srcptr, nxq_srcptr);
ORVEK_API void nxq_mul_2exp(nxq_ptr, nxq_srcptr, nx_bits_t);
ORVEK_API void nxq_div_2exp(nxq_ptr, nxq_srcptr, nx_bits_t);

/* Comparisons: the sign of the result is the answer. nxq_cmp_ui and
 * nxq_cmp_si compare with num2/den2, which need not be in lowest terms. */
ORVEK_API int nxq_cmp(nxq_srcptr, nxq_srcptr);
ORVEK_API int nxq_cmp_z(nxq_srcptr, nxz_srcptr);
ORVEK_API int nxq_cmp_ui(nxq_srcptr, unsigned long num2, unsigned long den2);
ORVEK_API int nxq_cmp_si(nxq_srcptr, long num2, unsigned long den2);
/* 1 when equal, else 0. */
ORVEK_API int nxq_equal(nxq_srcptr, nxq_srcptr);

/* Text: the numerator, then "/" and the denominator unless it is 1, in the
 * bases of nxz_get_str. nxq_get_str with a null str allocates strlen + 1
 * bytes (release them through the free hook with that size), and returns
 * null for a base outside -36..62. nxq_set_str returns 0, or -1 with x
 * unchanged when a part is not a number. nxq_inp_str reads a numerator and
 * an optional "/" and denominator (no white space after the "/"); it
 * returns the characters read, or 0: x unchanged when no numerator starts
 * there, x = 0/1 when the denominator does not parse. nxq_out_str returns
 * the characters written, 0 on a stream error. Null streams are standard
 * input and output. */
ORVEK_API char *nxq_get_str(char *str, int base, nxq_srcptr x);
ORVEK_API int nxq_set_str(nxq_ptr x, const char *str, int base);
ORVEK_API size_t nxq_inp_str(nxq_ptr x, FILE *stream, int base);
ORVEK_API size_t nxq_out_str(FILE *stream, int base, nxq_srcptr x);


/* ========================================================================
 * Floats
 * ====================================================================== */
/* The float record: precision p in limbs (the limb array holds p + 1),
 * signed size (its sign is the number's sign, 0 the value zero), exponent
 * e in limbs and the limbs, least significant first. The value is
 * sign * sum(d[i] * B^(e - n + i)), n = |size|, so 1 is d[0] = 1, size 1,
 * e = 1. Every operation truncates its operands and its result to the
 * destination's precision; nothing rounds. */
typedef struct nxf_struct {
  int _nx_fprec;        /* precision in limbs */
  int _nx_size;         /* limbs in use, negative for negative numbers */
  nx_expo_t _nx_fexp;   /* exponent in limbs */
  nx_limb_t *_nx_d;     /* p + 1 limbs, the top one non-zero when size != 0 */
} nxf_struct;
typedef nxf_struct nxf_t[1];
typedef nxf_struct *nxf_ptr;
typedef const nxf_struct *nxf_srcptr;

#define onx_default_fp_limb_precision __orvek_onx_default_fp_limb_precision
#define nxf_init __orvek_onxf_init
#define nxf_init2 __orvek_onxf_init2
#define nxf_inits __orvek_onxf_inits
#define nxf_clear __orvek_onxf_clear
#define nxf_clears __orvek_onxf_clears
#define nxf_set_prec __orvek_onxf_set_prec
#define nxf_set_prec_raw __orvek_onxf_set_prec_raw
#define nxf_get_prec __orvek_onxf_get_prec
#define nxf_set_default_prec __orvek_onxf_set_default_prec
#define nxf_get_default_prec __orvek_onxf_get_default_prec
#define nxf_set __orvek_onxf_set
#define nxf_set_ui __orvek_onxf_set_ui
#define nxf_set_si __orvek_onxf_set_si
#define nxf_swap __orvek_onxf_swap
#define nxf_init_set __orvek_onxf_init_set
#define nxf_init_set_ui __orvek_onxf_init_set_ui
#define nxf_init_set_si __orvek_onxf_init_set_si
#define nxf_add __orvek_onxf_add
#define nxf_sub __orvek_onxf_sub
#define nxf_mul __orvek_onxf_mul
#define nxf_div __orvek_onxf_div
#define nxf_add_ui __orvek_onxf_add_ui
#define nxf_sub_ui __orvek_onxf_sub_ui
#define nxf_mul_ui __orvek_onxf_mul_ui
#define nxf_div_ui __orvek_onxf_div_ui
#define nxf_ui_sub __orvek_onxf_ui_sub
#define nxf_ui_div __orvek_onxf_ui_div
#define nxf_pow_ui __orvek_onxf_pow_ui
#define nxf_sqrt __orvek_onxf_sqrt
#define nxf_sqrt_ui __orvek_onxf_sqrt_ui
#define nxf_mul_2exp __orvek_onxf_mul_2exp
#define nxf_div_2exp __orvek_onxf_div_2exp
#define nxf_neg __orvek_onxf_neg
#define nxf_abs __orvek_onxf_abs
#define nxf_reldiff __orvek_onxf_reldiff
#define nxf_cmp __orvek_onxf_cmp
#define nxf_cmp_z __orvek_onxf_cmp_z
#define nxf_cmp_d __orvek_onxf_cmp_d
#define nxf_cmp_ui __orvek_onxf_cmp_ui
#define nxf_cmp_si __orvek_onxf_cmp_si
#define nxf_eq __orvek_onxf_eq
#define nxf_ceil __orvek_onxf_ceil
#define nxf_floor __orvek_onxf_floor
#define nxf_trunc __orvek_onxf_trunc
#define nxf_integer_p __orvek_onxf_integer_p
#define nxf_fits_ulong_p __orvek_onxf_fits_ulong_p
#define nxf_fits_slong_p __orvek_onxf_fits_slong_p
#define nxf_fits_uint_p __orvek_onxf_fits_uint_p
#define nxf_fits_sint_p __orvek_onxf_fits_sint_p
#define nxf_fits_ushort_p __orvek_onxf_fits_ushort_p
#define nxf_fits_sshort_p __orvek_onxf_fits_sshort_p
#define nxf_get_si __orvek_onxf_get_si
#define nxf_get_ui __orvek_onxf_get_ui
#define nxf_size __orvek_onxf_size
#define nxf_set_d __orvek_onxf_set_d
#define nxf_init_set_d __orvek_onxf_init_set_d
#define nxf_get_d __orvek_onxf_get_d
#define nxf_get_d_2exp __orvek_onxf_get_d_2exp
#define nxf_set_z __orvek_onxf_set_z
#define nxf_set_q __orvek_onxf_set_q
#define nxf_urandomb __orvek_onxf_urandomb
#define nxf_random2 __orvek_onxf_random2
#define nxf_set_str __orvek_onxf_set_str
#define nxf_init_set_str __orvek_onxf_init_set_str
#define nxf_get_str __orvek_onxf_get_str
#define nxf_out_str __orvek_onxf_out_str
#define nxf_inp_str __orvek_onxf_inp_str
#define nxf_dump __orvek_onxf_dump
/* The integer and the rational from a float sit here, beside the float
 * conversions: nxz_set_f truncates towards zero, nxq_set_f is exact and in
 * lowest terms. */
#define nxz_set_f __orvek_onxz_set_f
#define nxq_set_f __orvek_onxq_set_f

/* Default precision of nxf_init, in limbs (initially 2). */
ORVEK_API extern int onx_default_fp_limb_precision;

/* Life cycle and precision; bits b give p = floor((max(53, b) + 127) / 64)
 * limbs and a precision is reported back as 64 p - 64 bits. */
ORVEK_API void nxf_init(nxf_ptr);
ORVEK_API void nxf_init2(nxf_ptr, nx_bits_t);
ORVEK_API void nxf_inits(nxf_ptr, ...);
ORVEK_API void nxf_clear(nxf_ptr);
ORVEK_API void nxf_clears(nxf_ptr, ...);
ORVEK_API void nxf_set_prec(nxf_ptr, nx_bits_t);
ORVEK_API void nxf_set_prec_raw(nxf_ptr, nx_bits_t);
ORVEK_API nx_bits_t nxf_get_prec(nxf_srcptr);
ORVEK_API void nxf_set_default_prec(nx_bits_t);
ORVEK_API nx_bits_t nxf_get_default_prec(void);

/* Assignment. */
ORVEK_API void nxf_set(nxf_ptr, nxf_srcptr);
ORVEK_API void nxf_set_ui(nxf_ptr, unsigned long);
ORVEK_API void nxf_set_si(nxf_ptr, long);
ORVEK_API void nxf_swap(nxf_ptr, nxf_ptr);
ORVEK_API void nxf_init_set(nxf_ptr, nxf_srcptr);
ORVEK_API void nxf_init_set_ui(nxf_ptr, unsigned long);
ORVEK_API void nxf_init_set_si(nxf_ptr, long);

/* Arithmetic, truncated to the destination's precision; the result may be
 * any operand. */
ORVEK_API void nxf_add(nxf_ptr, nxf_srcptr, nxf_srcptr);
ORVEK_API void nxf_sub(nxf_ptr, nxf_srcptr, nxf_srcptr);
ORVEK_API void nxf_mul(nxf_ptr, nxf_srcptr, nxf_srcptr);
ORVEK_API void nxf_div(nxf_ptr, nxf_srcptr, nxf_srcptr);
ORVEK_API void nxf_add_ui(nxf_ptr, nxf_srcptr, unsigned long);
ORVEK_API void nxf_sub_ui(nxf_ptr, nxf_srcptr, unsigned long);
ORVEK_API void nxf_mul_ui(nxf_ptr, nxf_srcptr, unsigned long);
ORVEK_API void nxf_div_ui(nxf_ptr, nxf_srcptr, unsigned long);
ORVEK_API void nxf_ui_sub(nxf_ptr, unsigned long, nxf_srcptr);
ORVEK_API void nxf_ui_div(nxf_ptr, unsigned long, nxf_srcptr);
ORVEK_API void nxf_pow_ui(nxf_ptr, nxf_srcptr, unsigned long);
ORVEK_API void nxf_sqrt(nxf_ptr, nxf_srcptr);
ORVEK_API void nxf_sqrt_ui(nxf_ptr, unsigned long);
ORVEK_API void nxf_mul_2exp(nxf_ptr, nxf_srcptr, nx_bits_t);
ORVEK_API void nxf_div_2exp(nxf_ptr, nxf_srcptr, nx_bits_t);
ORVEK_API void nxf_neg(nxf_ptr, nxf_srcptr);
ORVEK_API void nxf_abs(nxf_ptr, nxf_srcptr);
ORVEK_API void nxf_reldiff(nxf_ptr, nxf_srcptr, nxf_srcptr);

/* Comparison: negative, 0 or positive; nxf_eq is non-zero when the two
 * agree in their first `bits` bits. */
ORVEK_API int nxf_cmp(nxf_srcptr, nxf_srcptr);
ORVEK_API int nxf_cmp_z(nxf_srcptr, nxz_srcptr);
ORVEK_API int nxf_cmp_d(nxf_srcptr, double);
ORVEK_API int nxf_cmp_ui(nxf_srcptr, unsigned long);
ORVEK_API int nxf_cmp_si(nxf_srcptr, long);
ORVEK_API int nxf_eq(nxf_srcptr, nxf_srcptr, nx_bits_t);

/* Integer parts and machine words. */
ORVEK_API void nxf_ceil(nxf_ptr, nxf_srcptr);
ORVEK_API void nxf_floor(nxf_ptr, nxf_srcptr);
ORVEK_API void nxf_trunc(nxf_ptr, nxf_srcptr);
ORVEK_API int nxf_integer_p(nxf_srcptr);
ORVEK_API int nxf_fits_ulong_p(nxf_srcptr);
ORVEK_API int nxf_fits_slong_p(nxf_srcptr);
ORVEK_API int nxf_fits_uint_p(nxf_srcptr);
ORVEK_API int nxf_fits_sint_p(nxf_srcptr);
ORVEK_API int nxf_fits_ushort_p(nxf_srcptr);
ORVEK_API int nxf_fits_sshort_p(nxf_srcptr);
ORVEK_API long nxf_get_si(nxf_srcptr);
ORVEK_API unsigned long nxf_get_ui(nxf_srcptr);
ORVEK_API size_t nxf_size(nxf_srcptr);

/* Conversions. Doubles come in exactly and go out truncated; nxf_get_d_2exp
 * gives a magnitude in [0.5, 1) and its power of two. */
ORVEK_API void nxf_set_d(nxf_ptr, double);
ORVEK_API void nxf_init_set_d(nxf_ptr, double);
ORVEK_API double nxf_get_d(nxf_srcptr);
ORVEK_API double nxf_get_d_2exp(long *, nxf_srcptr);
ORVEK_API void nxf_set_z(nxf_ptr, nxz_srcptr);
ORVEK_API void nxf_set_q(nxf_ptr, nxq_srcptr);
ORVEK_API void nxz_set_f(nxz_ptr, nxf_srcptr);
ORVEK_API void nxq_set_f(nxq_ptr, nxf_srcptr);

/* Random floats. nxf_urandomb: uniform in [0, 1) with min(bits, 64 (p + 1))
 * random bits (bits = 0: all of them) from the state; nxf_random2: up to
 * |max_size| limbs of long runs of ones and zeros, sign of max_size, exponent
 * in [-|max_exp|, |max_exp|], from the process-wide state onx_rands. */
ORVEK_API void nxf_urandomb(nxf_ptr, onx_randstate_ptr, nx_bits_t);
ORVEK_API void nxf_random2(nxf_ptr, nx_size_t, nx_expo_t);

/* Text in bases 2 .. 62: "[-]digits[.digits][@exp]" ("e" too up to base 10),
 * negative bases read the exponent in decimal; 0 on success, -1 on bad text
 * or base. nxf_get_str gives digits D and exponent E meaning 0.D * base^E,
 * the last digit rounded; n_digits 0 asks for all the precision holds; a
 * null buf gets a block from the allocation hook (strlen + 1 bytes). */
ORVEK_API int nxf_set_str(nxf_ptr, const char *, int);
ORVEK_API int nxf_init_set_str(nxf_ptr, const char *, int);
ORVEK_API char *nxf_get_str(char *, nx_expo_t *, int, size_t, nxf_srcptr);
ORVEK_API size_t nxf_out_str(FILE *, int, size_t, nxf_srcptr);
ORVEK_API size_t nxf_inp_str(nxf_ptr, FILE *, int);
ORVEK_API void nxf_dump(nxf_srcptr);

/* ========================================================================
 * Formatted output
 * ====================================================================== */
#define onx_printf __orvek_onx_printf
#define onx_vprintf __orvek_onx_vprintf
#define onx_fprintf __orvek_onx_fprintf
#define onx_vfprintf __orvek_onx_vfprintf
#define onx_sprintf __orvek_onx_sprintf
#define onx_vsprintf __orvek_onx_vsprintf
#define onx_snprintf __orvek_onx_snprintf
#define onx_vsnprintf __orvek_onx_vsnprintf
#define onx_asprintf __orvek_onx_asprintf
#define onx_vasprintf __orvek_onx_vasprintf
#define onx_doprnt __orvek_onx_doprnt
#define onx_doprnt_integer __orvek_onx_doprnt_integer
#define onx_doprnt_nxf2 __orvek_onx_doprnt_nxf2
#define onx_asprintf_memory __orvek_onx_asprintf_memory
#define onx_asprintf_reps __orvek_onx_asprintf_reps
#define onx_asprintf_final __orvek_onx_asprintf_final
#define onx_fprintf_funs __orvek_onx_fprintf_funs
#define onx_sprintf_funs __orvek_onx_sprintf_funs
#define onx_snprintf_funs __orvek_onx_snprintf_funs
#define onx_asprintf_funs __orvek_onx_asprintf_funs

/* printf-style output with directives for the library's numbers: the type
 * letters Z (nxz_t *), Q (nxq_t *), F (nxf_t *), N (limb pointer, then an int
 * size whose sign is the number's) and M (one limb) before a conversion
 * letter, as in "%#Zx" or "%.10Fe". Standard directives go to the C library.
 * Every function returns the number of characters produced, or -1. */

/* An output target: four functions taking the target's state first; each
 * returns the characters it accounts for, or -1. `final` may be null. */
typedef int (*onx_doprnt_format_t)(void *state, const char *fmt, va_list ap);
typedef int (*onx_doprnt_memory_t)(void *state, const char *bytes, size_t len);
typedef int (*onx_doprnt_reps_t)(void *state, int c, int count);
typedef int (*onx_doprnt_final_t)(void *state);
typedef struct onx_print_funs {
  onx_doprnt_format_t format; /* a stretch of standard directives */
  onx_doprnt_memory_t memory; /* len bytes */
  onx_doprnt_reps_t reps;     /* c, count times */
  onx_doprnt_final_t final;   /* once after success, or null */
} onx_print_funs_t;

/* The state of a bounded buffer: write position and bytes left there,
 * including the one kept for the terminator. */
typedef struct onx_snprintf_state {
  char *pos;
  size_t room;
} onx_snprintf_state_t;

/* The state of an allocated string: where the finished pointer goes, the
 * text so far (from the allocation hook), bytes used and allocated. */
typedef struct onx_asprintf_state {
  char **dest;
  char *text;
  size_t used;
  size_t capacity;
} onx_asprintf_state_t;

/* The layout of one directive, as the engine parsed it. */
typedef struct onx_print_params {
  int base;                 /* output base; negative for upper-case digits */
  int style;                /* floats: 1 fixed, 2 scientific, 3 general */
  const char *exp_template; /* printf template of the exponent: sign char, long */
  int exp_in_bits;          /* the exponent is a power of two */
  char fill_char;           /* padding character */
  int justify;              /* 0 none, 1 left, 2 right, 3 internal */
  int precision;            /* -1 for none */
  int base_prefix;          /* 1 always, 2 never, 3 for a nonzero part */
  int force_point;          /* print the point with no digits after it */
  int keep_trailing;        /* pad the fraction with zeros to the precision */
  char sign_char;           /* sign of a non-negative value: 0, ' ' or '+' */
  int width;                /* minimum field width */
} onx_print_params_t;

ORVEK_API extern const onx_print_funs_t onx_fprintf_funs;  /* state: the FILE * */
ORVEK_API extern const onx_print_funs_t onx_sprintf_funs;  /* state: char ** position */
ORVEK_API extern const onx_print_funs_t onx_snprintf_funs; /* state: onx_snprintf_state_t * */
ORVEK_API extern const onx_print_funs_t onx_asprintf_funs; /* state: onx_asprintf_state_t * */

ORVEK_API int onx_printf(const char *fmt, ...);
ORVEK_API int onx_vprintf(const char *fmt, va_list ap);
ORVEK_API int onx_fprintf(FILE *stream, const char *fmt, ...);
ORVEK_API int onx_vfprintf(FILE *stream, const char *fmt, va_list ap);
ORVEK_API int onx_sprintf(char *buf, const char *fmt, ...);
ORVEK_API int onx_vsprintf(char *buf, const char *fmt, va_list ap);
ORVEK_API int onx_snprintf(char *buf, size_t size, const char *fmt, ...);
ORVEK_API int onx_vsnprintf(char *buf, size_t size, const char *fmt, va_list ap);
/* *result receives a string from the allocation hook; release it with the
 * release hook and its length + 1. */
ORVEK_API int onx_asprintf(char **result, const char *fmt, ...);
ORVEK_API int onx_vasprintf(char **result, const char *fmt, va_list ap);

ORVEK_API int onx_doprnt(const onx_print_funs_t *funs, void *state, const char *fmt, va_list ap);
/* Lays out an integer or rational digit string ("-" and "/" allowed). */
ORVEK_API int onx_doprnt_integer(const onx_print_funs_t *funs, void *state,
                                 const onx_print_params_t *p, const char *digits);
/* Lays out a float with the given decimal-point string. */
ORVEK_API int onx_doprnt_nxf2(const onx_print_funs_t *funs, void *state,
                              const onx_print_params_t *p, const char *point, nxf_srcptr f);
ORVEK_API int onx_asprintf_memory(onx_asprintf_state_t *d, const char *bytes, size_t len);
ORVEK_API int onx_asprintf_reps(onx_asprintf_state_t *d, int c, int count);
ORVEK_API int onx_asprintf_final(onx_asprintf_state_t *d);


/* ========================================================================
 * Formatted input
 * ====================================================================== */
#define onx_scanf __orvek_onx_scanf
#define onx_vscanf __orvek_onx_vscanf
#define onx_fscanf __orvek_onx_fscanf
#define onx_vfscanf __orvek_onx_vfscanf
#define onx_sscanf __orvek_onx_sscanf
#define onx_vsscanf __orvek_onx_vsscanf
#define onx_doscan __orvek_onx_doscan
#define onx_fscanf_funs __orvek_onx_fscanf_funs
#define onx_sscanf_funs __orvek_onx_sscanf_funs

/* scanf-style input with the type letters Z, Q and F for the library's
 * numbers ("%Zd", "%Qi", "%Ff", "%*Zx", "%10Zd", "%Zn"). Every function
 * returns the number of directives that assigned a value, or -1 when the end
 * of input came before the first assignment. */

/* An input source. `scan` runs one standard directive (followed by "%n")
 * with two pointers; `step` accounts for the characters it consumed; `get`
 * reads one character (0..255 or EOF); `unget` pushes the last one back. */
typedef int (*onx_doscan_scan_t)(void *state, const char *fmt, void *p1, void *p2);
typedef void (*onx_doscan_step_t)(void *state, int count);
typedef int (*onx_doscan_get_t)(void *state);
typedef void (*onx_doscan_unget_t)(int c, void *state);
typedef struct onx_scan_funs {
  onx_doscan_scan_t scan;
  onx_doscan_step_t step;
  onx_doscan_get_t get;
  onx_doscan_unget_t unget;
} onx_scan_funs_t;

ORVEK_API extern const onx_scan_funs_t onx_fscanf_funs; /* state: the FILE * */
ORVEK_API extern const onx_scan_funs_t onx_sscanf_funs; /* state: const char ** position */

ORVEK_API int onx_scanf(const char *fmt, ...);
ORVEK_API int onx_vscanf(const char *fmt, va_list ap);
ORVEK_API int onx_fscanf(FILE *stream, const char *fmt, ...);
ORVEK_API int onx_vfscanf(FILE *stream, const char *fmt, va_list ap);
ORVEK_API int onx_sscanf(const char *str, const char *fmt, ...);
ORVEK_API int onx_vsscanf(const char *str, const char *fmt, va_list ap);
ORVEK_API int onx_doscan(const onx_scan_funs_t *funs, void *state, const char *fmt, va_list ap);


/* ========================================================================
 * The natural-number layer
 *
 * Functions on caller-owned limb vectors. The dispatched kernels below jump
 * through their slots of the dispatch table (see the end of this header).
 * ====================================================================== */
/* Dispatched kernels whose contracts sit with their operations (one-limb
 * division, schoolbook products, Montgomery reduction, the GCD of two odd
 * limbs); the linear and multiply kernels are declared in their sections.
 * Each public name jumps through its slot of nxn_cpuvec. */
#define nxn_bdiv_dbm1c __orvek_onxn_bdiv_dbm1c
#define nxn_divexact_1 __orvek_onxn_divexact_1
#define nxn_divrem_1 __orvek_onxn_divrem_1
#define nxn_gcd_11 __orvek_onxn_gcd_11
#define nxn_mod_1 __orvek_onxn_mod_1
#define nxn_mod_1_1p __orvek_onxn_mod_1_1p
#define nxn_mod_1_1p_cps __orvek_onxn_mod_1_1p_cps
#define nxn_mod_1s_2p __orvek_onxn_mod_1s_2p
#define nxn_mod_1s_2p_cps __orvek_onxn_mod_1s_2p_cps
#define nxn_mod_1s_4p __orvek_onxn_mod_1s_4p
#define nxn_mod_1s_4p_cps __orvek_onxn_mod_1s_4p_cps
#define nxn_mod_34lsub1 __orvek_onxn_mod_34lsub1
#define nxn_modexact_1c_odd __orvek_onxn_modexact_1c_odd
#define nxn_mul_basecase __orvek_onxn_mul_basecase
#define nxn_mullo_basecase __orvek_onxn_mullo_basecase
#define nxn_preinv_divrem_1 __orvek_onxn_preinv_divrem_1
#define nxn_preinv_mod_1 __orvek_onxn_preinv_mod_1
#define nxn_redc_1 __orvek_onxn_redc_1
#define nxn_redc_2 __orvek_onxn_redc_2
#define nxn_sqr_basecase __orvek_onxn_sqr_basecase
ORVEK_API nx_limb_t nxn_bdiv_dbm1c(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API void nxn_divexact_1(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_divrem_1(nx_ptr, nx_size_t, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_gcd_11(nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mod_1(nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mod_1_1p(nx_srcptr, nx_size_t, nx_limb_t, const nx_limb_t[4]);
ORVEK_API void nxn_mod_1_1p_cps(nx_limb_t[4], nx_limb_t);
ORVEK_API nx_limb_t nxn_mod_1s_2p(nx_srcptr, nx_size_t, nx_limb_t, const nx_limb_t[5]);
ORVEK_API void nxn_mod_1s_2p_cps(nx_limb_t[5], nx_limb_t);
ORVEK_API nx_limb_t nxn_mod_1s_4p(nx_srcptr, nx_size_t, nx_limb_t, const nx_limb_t[7]);
ORVEK_API void nxn_mod_1s_4p_cps(nx_limb_t[7], nx_limb_t);
ORVEK_API nx_limb_t nxn_mod_34lsub1(nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_modexact_1c_odd(nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API void nxn_mul_basecase(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mullo_basecase(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_preinv_divrem_1(nx_ptr, nx_size_t, nx_srcptr, nx_size_t, nx_limb_t,
                                        nx_limb_t, int);
ORVEK_API nx_limb_t nxn_preinv_mod_1(nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_redc_1(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_redc_2(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_srcptr);
ORVEK_API void nxn_sqr_basecase(nx_ptr, nx_srcptr, nx_size_t);


/* ========================================================================
 * Linear limb-vector primitives
 * ====================================================================== */
#define nxn_add_n __orvek_onxn_add_n
#define nxn_sub_n __orvek_onxn_sub_n
#define nxn_add __orvek_onxn_add
#define nxn_sub __orvek_onxn_sub
#define nxn_add_1 __orvek_onxn_add_1
#define nxn_sub_1 __orvek_onxn_sub_1
#define nxn_neg __orvek_onxn_neg
#define nxn_cnd_add_n __orvek_onxn_cnd_add_n
#define nxn_cnd_sub_n __orvek_onxn_cnd_sub_n
#define nxn_cnd_swap __orvek_onxn_cnd_swap
#define nxn_add_n_sub_n __orvek_onxn_add_n_sub_n
#define nxn_addlsh1_n __orvek_onxn_addlsh1_n
#define nxn_addlsh2_n __orvek_onxn_addlsh2_n
#define nxn_addlsh_n __orvek_onxn_addlsh_n
#define nxn_sublsh1_n __orvek_onxn_sublsh1_n
#define nxn_rsblsh1_n __orvek_onxn_rsblsh1_n
#define nxn_rsblsh2_n __orvek_onxn_rsblsh2_n
#define nxn_rsblsh_n __orvek_onxn_rsblsh_n
#define nxn_rsh1add_n __orvek_onxn_rsh1add_n
#define nxn_rsh1add_nc __orvek_onxn_rsh1add_nc
#define nxn_rsh1sub_n __orvek_onxn_rsh1sub_n
#define nxn_rsh1sub_nc __orvek_onxn_rsh1sub_nc
#define nxn_add_err1_n __orvek_onxn_add_err1_n
#define nxn_add_err2_n __orvek_onxn_add_err2_n
#define nxn_add_err3_n __orvek_onxn_add_err3_n
#define nxn_sub_err1_n __orvek_onxn_sub_err1_n
#define nxn_sub_err2_n __orvek_onxn_sub_err2_n
#define nxn_sub_err3_n __orvek_onxn_sub_err3_n
#define nxn_lshift __orvek_onxn_lshift
#define nxn_lshiftc __orvek_onxn_lshiftc
#define nxn_rshift __orvek_onxn_rshift
#define nxn_com __orvek_onxn_com
#define nxn_copyi __orvek_onxn_copyi
#define nxn_copyd __orvek_onxn_copyd
#define nxn_zero __orvek_onxn_zero
#define nxn_and_n __orvek_onxn_and_n
#define nxn_andn_n __orvek_onxn_andn_n
#define nxn_nand_n __orvek_onxn_nand_n
#define nxn_ior_n __orvek_onxn_ior_n
#define nxn_iorn_n __orvek_onxn_iorn_n
#define nxn_nior_n __orvek_onxn_nior_n
#define nxn_xor_n __orvek_onxn_xor_n
#define nxn_xnor_n __orvek_onxn_xnor_n
#define nxn_cmp __orvek_onxn_cmp
#define nxn_zero_p __orvek_onxn_zero_p
#define nxn_scan1 __orvek_onxn_scan1
#define nxn_scan0 __orvek_onxn_scan0
#define nxn_popcount __orvek_onxn_popcount
#define nxn_hamdist __orvek_onxn_hamdist
#define nxn_dump __orvek_onxn_dump

/* Unless a line says otherwise: n >= 1, and an output may be in place with
 * any input (equal pointers) but must not overlap it otherwise. Carries and
 * borrows are returned as limbs. */

/* {rp, n} + c B^n = {up, n} + {vp, n}; returns c. Dispatched. */
ORVEK_API nx_limb_t nxn_add_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
/* {rp, n} - c B^n = {up, n} - {vp, n}; returns the borrow c. Dispatched. */
ORVEK_API nx_limb_t nxn_sub_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
/* an >= bn >= 0: {rp, an} + c B^an = {ap, an} + {bp, bn}; returns c. */
ORVEK_API nx_limb_t nxn_add(nx_ptr rp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn);
/* an >= bn >= 0: {rp, an} - c B^an = {ap, an} - {bp, bn}; returns the borrow. */
ORVEK_API nx_limb_t nxn_sub(nx_ptr rp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn);
/* {rp, n} +- c B^n = {ap, n} +- b; returns the carry or borrow c. */
ORVEK_API nx_limb_t nxn_add_1(nx_ptr rp, nx_srcptr ap, nx_size_t n, nx_limb_t b);
ORVEK_API nx_limb_t nxn_sub_1(nx_ptr rp, nx_srcptr ap, nx_size_t n, nx_limb_t b);
/* {rp, n} = (B^n - {up, n}) mod B^n; returns 0 when {up, n} is zero, else 1. */
ORVEK_API nx_limb_t nxn_neg(nx_ptr rp, nx_srcptr up, nx_size_t n);
/* {up, n} +- {vp, n} when cnd != 0, else {up, n} +- 0; returns the carry or
 * borrow. The instructions and memory accesses do not depend on cnd.
 * Dispatched. */
ORVEK_API nx_limb_t nxn_cnd_add_n(nx_limb_t cnd, nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
ORVEK_API nx_limb_t nxn_cnd_sub_n(nx_limb_t cnd, nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
/* n >= 0: exchanges {ap, n} and {bp, n} when cnd != 0, without branching on cnd. */
ORVEK_API void nxn_cnd_swap(nx_limb_t cnd, nx_ptr ap, nx_ptr bp, nx_size_t n);
/* {r1p, n} = {up, n} + {vp, n} and {r2p, n} = {up, n} - {vp, n}, both mod
 * B^n; returns 2 carry + borrow. r1p and r2p may each be in place with up or
 * vp, in any combination. */
ORVEK_API nx_limb_t nxn_add_n_sub_n(nx_ptr r1p, nx_ptr r2p, nx_srcptr up, nx_srcptr vp, nx_size_t n);

/* Sums with a shifted operand; s in 1..63. {rp, n} + c B^n = {up, n} + 2^s
 * {vp, n}; returns c, 0 to 2^s. addlsh1_n and addlsh2_n are dispatched. */
ORVEK_API nx_limb_t nxn_addlsh1_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
ORVEK_API nx_limb_t nxn_addlsh2_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
ORVEK_API nx_limb_t nxn_addlsh_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n, unsigned int s);
/* {rp, n} - c B^n = {up, n} - 2 {vp, n}; returns c, 0 to 2. Dispatched. */
ORVEK_API nx_limb_t nxn_sublsh1_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
/* {rp, n} + c B^n = 2^s {vp, n} - {up, n}; returns c as a signed word,
 * -1 to 2^s - 1. */
ORVEK_API long nxn_rsblsh1_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
ORVEK_API long nxn_rsblsh2_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
ORVEK_API long nxn_rsblsh_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n, unsigned int s);

/* Halving sum and difference: with S = {up, n} + {vp, n} (+ 1 when cin != 0),
 * an n 64 + 1 bit value, {rp, n} = S >> 1; returns S mod 2. The sub forms
 * use the two's complement difference, whose sign bit lands in the top bit. */
ORVEK_API nx_limb_t nxn_rsh1add_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
ORVEK_API nx_limb_t nxn_rsh1add_nc(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n, nx_limb_t cin);
ORVEK_API nx_limb_t nxn_rsh1sub_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
ORVEK_API nx_limb_t nxn_rsh1sub_nc(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n, nx_limb_t cin);

/* {rp, n} = {up, n} +- {vp, n} +- (cy & 1) mod B^n; each {ep + 2k, 2} gets the
 * sum of c(i) y[n - 1 - i] over the carries (borrows) c(i) out of position i,
 * for y = yp, y1p, y2p, y3p in turn; returns the final carry (borrow). */
ORVEK_API nx_limb_t nxn_add_err1_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_ptr ep, nx_srcptr yp,
                                   nx_size_t n, nx_limb_t cy);
ORVEK_API nx_limb_t nxn_add_err2_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_ptr ep, nx_srcptr y1p,
                                   nx_srcptr y2p, nx_size_t n, nx_limb_t cy);
ORVEK_API nx_limb_t nxn_add_err3_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_ptr ep, nx_srcptr y1p,
                                   nx_srcptr y2p, nx_srcptr y3p, nx_size_t n, nx_limb_t cy);
ORVEK_API nx_limb_t nxn_sub_err1_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_ptr ep, nx_srcptr yp,
                                   nx_size_t n, nx_limb_t cy);
ORVEK_API nx_limb_t nxn_sub_err2_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_ptr ep, nx_srcptr y1p,
                                   nx_srcptr y2p, nx_size_t n, nx_limb_t cy);
ORVEK_API nx_limb_t nxn_sub_err3_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_ptr ep, nx_srcptr y1p,
                                   nx_srcptr y2p, nx_srcptr y3p, nx_size_t n, nx_limb_t cy);

/* Shifts, cnt in 1..63. lshift: {rp, n} = {up, n} 2^cnt mod B^n, returns the
 * bits shifted out (low bits); works downward, so rp may also lie above up.
 * lshiftc stores every limb complemented. rshift: {rp, n} = {up, n} >> cnt,
 * returns the bits shifted out (high bits); works upward, so rp may also lie
 * below up. All three are dispatched. */
ORVEK_API nx_limb_t nxn_lshift(nx_ptr rp, nx_srcptr up, nx_size_t n, unsigned int cnt);
ORVEK_API nx_limb_t nxn_lshiftc(nx_ptr rp, nx_srcptr up, nx_size_t n, unsigned int cnt);
ORVEK_API nx_limb_t nxn_rshift(nx_ptr rp, nx_srcptr up, nx_size_t n, unsigned int cnt);
/* rp[i] = NOT up[i]. Dispatched. */
ORVEK_API void nxn_com(nx_ptr rp, nx_srcptr up, nx_size_t n);
/* n >= 0. copyi copies upward (rp may lie below up), copyd downward (rp may
 * lie above up). Dispatched. */
ORVEK_API void nxn_copyi(nx_ptr rp, nx_srcptr up, nx_size_t n);
ORVEK_API void nxn_copyd(nx_ptr rp, nx_srcptr up, nx_size_t n);
/* n >= 0: n zero limbs. */
ORVEK_API void nxn_zero(nx_ptr rp, nx_size_t n);

/* Limb-by-limb logic on {up, n} and {vp, n}. */
ORVEK_API void nxn_and_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
ORVEK_API void nxn_andn_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
ORVEK_API void nxn_nand_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
ORVEK_API void nxn_ior_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
ORVEK_API void nxn_iorn_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
ORVEK_API void nxn_nior_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
ORVEK_API void nxn_xor_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
ORVEK_API void nxn_xnor_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);

/* 1, 0 or -1 as {ap, n} is above, equal to or below {bp, n}; n <= 0 gives 0. */
ORVEK_API int nxn_cmp(nx_srcptr ap, nx_srcptr bp, nx_size_t n);
/* 1 when all n >= 1 limbs are zero, else 0. */
ORVEK_API int nxn_zero_p(nx_srcptr p, nx_size_t n);
/* Index of the lowest 1 (0) bit at or above `bit`; one must exist. */
ORVEK_API nx_bits_t nxn_scan1(nx_srcptr up, nx_bits_t bit);
ORVEK_API nx_bits_t nxn_scan0(nx_srcptr up, nx_bits_t bit);
/* Number of 1 bits of {up, n}, and of {up, n} XOR {vp, n}. */
ORVEK_API nx_bits_t nxn_popcount(nx_srcptr up, nx_size_t n);
ORVEK_API nx_bits_t nxn_hamdist(nx_srcptr up, nx_srcptr vp, nx_size_t n);
/* Prints {up, n} in hexadecimal and a newline to standard output. */
ORVEK_API void nxn_dump(nx_srcptr up, nx_size_t n);

/* ========================================================================
 * Limb-by-vector multiply kernels
 * ====================================================================== */
#define nxn_mul_1 __orvek_onxn_mul_1
#define nxn_addmul_1 __orvek_onxn_addmul_1
#define nxn_submul_1 __orvek_onxn_submul_1
#define nxn_addmul_2 __orvek_onxn_addmul_2
#define nxn_mul_2 __orvek_onxn_mul_2
#define nxn_addaddmul_1msb0 __orvek_onxn_addaddmul_1msb0

/* n >= 1, working upward. mul_1: {rp, n} + h B^n = {up, n} v, rp may equal
 * up. addmul_1: {rp, n} + h B^n = {rp, n} + {up, n} v. submul_1: {rp, n} -
 * h B^n = {rp, n} - {up, n} v. Each returns h; rp must not overlap up
 * otherwise. Dispatched. */
ORVEK_API nx_limb_t nxn_mul_1(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_limb_t v);
ORVEK_API nx_limb_t nxn_addmul_1(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_limb_t v);
ORVEK_API nx_limb_t nxn_submul_1(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_limb_t v);
/* {rp, n + 1} + h B^(n+1) = {rp, n} + {up, n} {vp, 2}; rp[n] is written, not
 * read; returns h. rp overlaps neither up nor vp. Dispatched. */
ORVEK_API nx_limb_t nxn_addmul_2(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_srcptr vp);
/* {rp, n + 1} + h B^(n+1) = {up, n} {vp, 2}; returns h. rp overlaps neither
 * up nor vp. */
ORVEK_API nx_limb_t nxn_mul_2(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_srcptr vp);
/* {rp, n} + h B^n = {ap, n} u + {bp, n} v with u, v < 2^63; returns h. rp may
 * equal ap or bp. */
ORVEK_API nx_limb_t nxn_addaddmul_1msb0(nx_ptr rp, nx_srcptr ap, nx_srcptr bp, nx_size_t n,
                                        nx_limb_t u, nx_limb_t v);

/* ========================================================================
 * Division by one or two limbs
 * ====================================================================== */
#define onx_binvert_limb_table __orvek_onx_binvert_limb_table
#define nxn_invert_limb __orvek_onxn_invert_limb
#define nxn_divmod_1 __orvek_onxn_divmod_1
#define nxn_div_qr_1 __orvek_onxn_div_qr_1
#define nxn_div_qr_1n_pi1 __orvek_onxn_div_qr_1n_pi1
#define nxn_divrem_2 __orvek_onxn_divrem_2
#define nxn_div_qr_2 __orvek_onxn_div_qr_2
#define nxn_div_qr_2n_pi1 __orvek_onxn_div_qr_2n_pi1
#define nxn_div_qr_2u_pi1 __orvek_onxn_div_qr_2u_pi1
#define nxn_mod_1s_3p __orvek_onxn_mod_1s_3p
#define nxn_mod_1s_3p_cps __orvek_onxn_mod_1s_3p_cps
#define nxn_divexact_by3c __orvek_onxn_divexact_by3c
#define nxn_divexact_by3 __orvek_onxn_divexact_by3
#define nxn_mod_1_fat __orvek_onxn_mod_1_fat

/* The 3/2 inverse of a normalised two-limb divisor d1 B + d0 (top bit of d1
 * set): inv = floor((B^3 - 1) / (d1 B + d0)) - B. */
typedef struct {
  nx_limb_t inv;
} nx_pi1_inverse_t;

/* Entry i: the inverse of 2i + 1 modulo 256. */
ORVEK_API extern const unsigned char onx_binvert_limb_table[128];

/* floor((B^2 - 1) / d) - B for d with its top bit set. */
ORVEK_API nx_limb_t nxn_invert_limb(nx_limb_t d);
/* One-limb quotients, d != 0, written from the top; qp must not overlap up
 * except where stated. */
ORVEK_API nx_limb_t nxn_divmod_1(nx_ptr qp, nx_srcptr up, nx_size_t n, nx_limb_t d);
/* n >= 1: {qp, n - 1} and *qh are the quotient of {up, n} by d; returns the
 * remainder. */
ORVEK_API nx_limb_t nxn_div_qr_1(nx_ptr qp, nx_limb_t *qh, nx_srcptr up, nx_size_t n, nx_limb_t d);
/* d normalised, u1 < d, dinv = nxn_invert_limb(d): {qp, n} =
 * floor(({up, n} + u1 B^n) / d); returns the remainder. qp may equal up. */
ORVEK_API nx_limb_t nxn_div_qr_1n_pi1(nx_ptr qp, nx_srcptr up, nx_size_t n, nx_limb_t u1,
                                      nx_limb_t d, nx_limb_t dinv);
/* Two-limb divisors (dp[1] != 0). divrem_2: {dp, 2} normalised, nn >= 2;
 * {qp, nn - 2 + qxn} gets the low quotient limbs of {np, nn} B^qxn / {dp, 2},
 * the top quotient limb (0 or 1) is returned and the remainder left in
 * np[0], np[1]. */
ORVEK_API nx_limb_t nxn_divrem_2(nx_ptr qp, nx_size_t qxn, nx_ptr np, nx_size_t nn, nx_srcptr dp);
/* nn >= 2: quotient {qp, nn - 2} plus the returned top limb, remainder {rp, 2}. */
ORVEK_API nx_limb_t nxn_div_qr_2(nx_ptr qp, nx_ptr rp, nx_srcptr np, nx_size_t nn, nx_srcptr dp);
ORVEK_API nx_limb_t nxn_div_qr_2n_pi1(nx_ptr qp, nx_ptr rp, nx_srcptr np, nx_size_t nn,
                                      nx_limb_t d1, nx_limb_t d0, nx_limb_t dinv);
/* d1, d0: the divisor shifted left by shift (normalised), dinv their 3/2
 * inverse; the dividend is shifted on the fly and the remainder back. */
ORVEK_API nx_limb_t nxn_div_qr_2u_pi1(nx_ptr qp, nx_ptr rp, nx_srcptr np, nx_size_t nn,
                                      nx_limb_t d1, nx_limb_t d0, int shift, nx_limb_t dinv);
/* Three limbs per step remainder: cps = bi, cnt, B^1 ... B^4 mod b; n >= 1. */
ORVEK_API nx_limb_t nxn_mod_1s_3p(nx_srcptr up, nx_size_t n, nx_limb_t bshifted,
                                  const nx_limb_t cps[6]);
ORVEK_API void nxn_mod_1s_3p_cps(nx_limb_t cps[6], nx_limb_t b);
/* c in 0..2: {qp, n} 3 == {up, n} - c (mod B^n); returns (c - {up, n}) mod 3. */
ORVEK_API nx_limb_t nxn_divexact_by3c(nx_ptr qp, nx_srcptr up, nx_size_t n, nx_limb_t c);
ORVEK_API nx_limb_t nxn_divexact_by3(nx_ptr qp, nx_srcptr up, nx_size_t n);
/* {up, n} mod d, d != 0; n = 0 gives 0. Held by the mod_1 and preinv_mod_1
 * slots in every processor class. */
ORVEK_API nx_limb_t nxn_mod_1_fat(nx_srcptr up, nx_size_t n, nx_limb_t d);

/* ========================================================================
 * Multiplication: entry points, base cases, Toom-Cook products
 * ====================================================================== */
#define nxn_mul __orvek_onxn_mul
#define nxn_mul_n __orvek_onxn_mul_n
#define nxn_sqr __orvek_onxn_sqr
#define nxn_mullo_n __orvek_onxn_mullo_n
#define nxn_dc_mullo_n __orvek_onxn_dc_mullo_n
#define nxn_sqrlo __orvek_onxn_sqrlo
#define nxn_sqrlo_basecase __orvek_onxn_sqrlo_basecase
#define nxn_sqr_diag_addlsh1 __orvek_onxn_sqr_diag_addlsh1
#define nxn_mulmid_basecase __orvek_onxn_mulmid_basecase
#define nxn_mulmid __orvek_onxn_mulmid
#define nxn_mulmid_n __orvek_onxn_mulmid_n

/* {rp, un + vn} = {up, un} * {vp, vn}, un >= vn >= 1; returns rp[un + vn - 1]. */
ORVEK_API nx_limb_t nxn_mul(nx_ptr rp, nx_srcptr up, nx_size_t un, nx_srcptr vp, nx_size_t vn);
/* {rp, 2n} = {up, n} * {vp, n}, n >= 1. */
ORVEK_API void nxn_mul_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
/* {rp, 2n} = {up, n}^2, n >= 1. */
ORVEK_API void nxn_sqr(nx_ptr rp, nx_srcptr up, nx_size_t n);
/* {rp, n} = {up, n} * {vp, n} mod B^n, n >= 1. */
ORVEK_API void nxn_mullo_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n);
/* The same by splitting, tp of 2n limbs (rp may equal tp). */
ORVEK_API void nxn_dc_mullo_n(nx_ptr rp, nx_srcptr up, nx_srcptr vp, nx_size_t n, nx_ptr tp);
/* {rp, n} = {up, n}^2 mod B^n, n >= 1; the basecase form for n < 2 * toom22_mul_cutoff. */
ORVEK_API void nxn_sqrlo(nx_ptr rp, nx_srcptr up, nx_size_t n);
ORVEK_API void nxn_sqrlo_basecase(nx_ptr rp, nx_srcptr up, nx_size_t n);
/* {rp, 2n} = sum of up[i]^2 B^(2i) + 2 {tp, 2n - 2} B, n >= 1. */
ORVEK_API void nxn_sqr_diag_addlsh1(nx_ptr rp, nx_srcptr tp, nx_srcptr up, nx_size_t n);
/* Middle products, an >= bn >= 1, an - bn + 3 limbs at rp. */
ORVEK_API void nxn_mulmid_basecase(nx_ptr rp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn);
ORVEK_API void nxn_mulmid(nx_ptr rp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn);
/* {ap, 2n - 1} by {bp, n}: n + 2 limbs at rp. */
ORVEK_API void nxn_mulmid_n(nx_ptr rp, nx_srcptr ap, nx_srcptr bp, nx_size_t n);
#define nxn_toom22_mul __orvek_onxn_toom22_mul
#define nxn_toom33_mul __orvek_onxn_toom33_mul
#define nxn_toom44_mul __orvek_onxn_toom44_mul
#define nxn_toom6h_mul __orvek_onxn_toom6h_mul
#define nxn_toom8h_mul __orvek_onxn_toom8h_mul
#define nxn_toom2_sqr __orvek_onxn_toom2_sqr
#define nxn_toom3_sqr __orvek_onxn_toom3_sqr
#define nxn_toom4_sqr __orvek_onxn_toom4_sqr
#define nxn_toom6_sqr __orvek_onxn_toom6_sqr
#define nxn_toom8_sqr __orvek_onxn_toom8_sqr
#define nxn_toom_eval_pm1 __orvek_onxn_toom_eval_pm1
#define nxn_toom_eval_dgr3_pm1 __orvek_onxn_toom_eval_dgr3_pm1
#define nxn_toom_eval_pm2 __orvek_onxn_toom_eval_pm2
#define nxn_toom_eval_dgr3_pm2 __orvek_onxn_toom_eval_dgr3_pm2
#define nxn_toom_eval_pm2exp __orvek_onxn_toom_eval_pm2exp
#define nxn_toom_eval_pm2rexp __orvek_onxn_toom_eval_pm2rexp
#define nxn_toom_couple_handling __orvek_onxn_toom_couple_handling
#define nxn_toom_interpolate_5pts __orvek_onxn_toom_interpolate_5pts
#define nxn_toom_interpolate_6pts __orvek_onxn_toom_interpolate_6pts
#define nxn_toom_interpolate_7pts __orvek_onxn_toom_interpolate_7pts
#define nxn_toom_interpolate_8pts __orvek_onxn_toom_interpolate_8pts
#define nxn_toom_interpolate_12pts __orvek_onxn_toom_interpolate_12pts
#define nxn_toom_interpolate_16pts __orvek_onxn_toom_interpolate_16pts
/* Balanced Toom-Cook products: {pp, an + bn} = {ap, an} * {bp, bn}, an >= bn,
 * pp overlapping neither operand; scratch as the product entry points size it. */
ORVEK_API void nxn_toom22_mul(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t, nx_ptr);
ORVEK_API void nxn_toom33_mul(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t, nx_ptr);
ORVEK_API void nxn_toom44_mul(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t, nx_ptr);
ORVEK_API void nxn_toom6h_mul(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t, nx_ptr);
ORVEK_API void nxn_toom8h_mul(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t, nx_ptr);
/* Toom-Cook squares: {pp, 2 an} = {ap, an}^2. */
ORVEK_API void nxn_toom2_sqr(nx_ptr, nx_srcptr, nx_size_t, nx_ptr);
ORVEK_API void nxn_toom3_sqr(nx_ptr, nx_srcptr, nx_size_t, nx_ptr);
ORVEK_API void nxn_toom4_sqr(nx_ptr, nx_srcptr, nx_size_t, nx_ptr);
ORVEK_API void nxn_toom6_sqr(nx_ptr, nx_srcptr, nx_size_t, nx_ptr);
ORVEK_API void nxn_toom8_sqr(nx_ptr, nx_srcptr, nx_size_t, nx_ptr);
/* Evaluation at point pairs; each returns the sign of the value at the
 * negative point, 0 or ~0 (all ones), and stores its absolute value. */
ORVEK_API int nxn_toom_eval_pm1(nx_ptr xp1, nx_ptr xm1, unsigned int k, nx_srcptr xp, nx_size_t n,
                                nx_size_t hn, nx_ptr tp);
ORVEK_API int nxn_toom_eval_dgr3_pm1(nx_ptr xp1, nx_ptr xm1, nx_srcptr xp, nx_size_t n,
                                     nx_size_t x3n, nx_ptr tp);
ORVEK_API int nxn_toom_eval_pm2(nx_ptr xp2, nx_ptr xm2, unsigned int k, nx_srcptr xp, nx_size_t n,
                                nx_size_t hn, nx_ptr tp);
ORVEK_API int nxn_toom_eval_dgr3_pm2(nx_ptr xp2, nx_ptr xm2, nx_srcptr xp, nx_size_t n,
                                     nx_size_t x3n, nx_ptr tp);
ORVEK_API int nxn_toom_eval_pm2exp(nx_ptr xp2, nx_ptr xm2, unsigned int k, nx_srcptr xp,
                                   nx_size_t n, nx_size_t hn, unsigned int shift, nx_ptr tp);
ORVEK_API int nxn_toom_eval_pm2rexp(nx_ptr rp, nx_ptr rm, unsigned int q, nx_srcptr ap,
                                    nx_size_t n, nx_size_t t, unsigned int s, nx_ptr ws);
/* Combination of the products at a point pair +-v into O/2^ps + B^off * (E >> ns). */
ORVEK_API void nxn_toom_couple_handling(nx_ptr pp, nx_size_t m, nx_ptr np, int nsign,
                                        nx_size_t off, int ps, int ns);
/* Interpolation in place in the result area. */
ORVEK_API void nxn_toom_interpolate_5pts(nx_ptr pp, nx_ptr v2, nx_ptr vm1, nx_size_t k,
                                         nx_size_t twor, int sa, nx_limb_t vinf0);
ORVEK_API void nxn_toom_interpolate_6pts(nx_ptr pp, nx_size_t n, int flags, nx_ptr w4,
                                         nx_ptr w2, nx_ptr w1, nx_size_t w0n);
ORVEK_API void nxn_toom_interpolate_7pts(nx_ptr pp, nx_size_t n, int flags, nx_ptr w1,
                                         nx_ptr w3, nx_ptr w4, nx_ptr w5, nx_size_t w6n,
                                         nx_ptr tp);
ORVEK_API void nxn_toom_interpolate_8pts(nx_ptr pp, nx_size_t n, nx_ptr r3, nx_ptr r7,
                                         nx_size_t spt, nx_ptr ws);
ORVEK_API void nxn_toom_interpolate_12pts(nx_ptr pp, nx_ptr r1, nx_ptr r3, nx_ptr r5,
                                          nx_size_t n, nx_size_t spt, int half, nx_ptr wsi);
ORVEK_API void nxn_toom_interpolate_16pts(nx_ptr pp, nx_ptr r1, nx_ptr r3, nx_ptr r5,
                                          nx_ptr r7, nx_size_t n, nx_size_t spt, int half,
                                          nx_ptr wsi);
#define nxn_toom32_mul __orvek_onxn_toom32_mul
#define nxn_toom42_mul __orvek_onxn_toom42_mul
#define nxn_toom52_mul __orvek_onxn_toom52_mul
#define nxn_toom62_mul __orvek_onxn_toom62_mul
#define nxn_toom43_mul __orvek_onxn_toom43_mul
#define nxn_toom53_mul __orvek_onxn_toom53_mul
#define nxn_toom54_mul __orvek_onxn_toom54_mul
#define nxn_toom63_mul __orvek_onxn_toom63_mul
#define nxn_toom42_mulmid __orvek_onxn_toom42_mulmid
/* Unbalanced Toom-Cook products: {pp, an + bn} = {ap, an} * {bp, bn}, an >= bn,
 * A cut into more pieces than B' (Toom-pq: p pieces of A, q of B'), both top
 * pieces at least one limb; pp overlapping neither operand; scratch as the
 * product entry points size it. */
ORVEK_API void nxn_toom32_mul(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t, nx_ptr);
ORVEK_API void nxn_toom42_mul(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t, nx_ptr);
ORVEK_API void nxn_toom52_mul(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t, nx_ptr);
ORVEK_API void nxn_toom62_mul(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t, nx_ptr);
ORVEK_API void nxn_toom43_mul(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t, nx_ptr);
ORVEK_API void nxn_toom53_mul(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t, nx_ptr);
ORVEK_API void nxn_toom54_mul(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t, nx_ptr);
ORVEK_API void nxn_toom63_mul(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t, nx_ptr);
/* Middle product of {ap, 2n - 1} and {bp, n} into {rp, n + 2}, n >= 1, by the
 * transposed Toom-2 step; scratch of 3n + 64 limbs. */
ORVEK_API void nxn_toom42_mulmid(nx_ptr rp, nx_srcptr ap, nx_srcptr bp, nx_size_t n,
                                 nx_ptr scratch);

#define nxn_fft_best_k __orvek_onxn_fft_best_k
#define nxn_fft_next_size __orvek_onxn_fft_next_size
#define nxn_mul_fft __orvek_onxn_mul_fft
#define nxn_mulmod_bnm1 __orvek_onxn_mulmod_bnm1
#define nxn_sqrmod_bnm1 __orvek_onxn_sqrmod_bnm1
#define nxn_mulmod_bnm1_next_size __orvek_onxn_mulmod_bnm1_next_size
#define nxn_sqrmod_bnm1_next_size __orvek_onxn_sqrmod_bnm1_next_size
#define nxn_bc_mulmod_bnm1 __orvek_onxn_bc_mulmod_bnm1
#define nxn_nussbaumer_mul __orvek_onxn_nussbaumer_mul
/* Transform length 2^k for the product (sqr = 0) or square of n-limb operands. */
ORVEK_API int nxn_fft_best_k(nx_size_t n, int sqr);
/* The smallest multiple of 2^k not below pl. */
ORVEK_API nx_size_t nxn_fft_next_size(nx_size_t pl, int k);
/* {op, pl} = {ap, an} * {bp, bn} mod (B^pl + 1), pl a multiple of 2^k; returns the
 * top limb (0 or 1) of the residue, which is 1 only for B^pl. A square when
 * ap == bp and an == bn. op overlaps neither operand. */
ORVEK_API nx_limb_t nxn_mul_fft(nx_ptr op, nx_size_t pl, nx_srcptr ap, nx_size_t an,
                                nx_srcptr bp, nx_size_t bn, int k);
/* {rp, rn} = {ap, an} * {bp, bn} mod (B^rn - 1), 0 < bn <= an <= rn; when
 * an + bn < rn only the an + bn limbs of the (then unwrapped) product are
 * written. A zero residue may come out as B^rn - 1 when an + bn > rn. tp holds
 * rn + 4 limbs, plus rn/2 when an > rn/2, or rn when also bn > rn/2. rp overlaps
 * neither the operands nor tp. */
ORVEK_API void nxn_mulmod_bnm1(nx_ptr rp, nx_size_t rn, nx_srcptr ap, nx_size_t an,
                               nx_srcptr bp, nx_size_t bn, nx_ptr tp);
/* The square {ap, an}^2 mod (B^rn - 1), 0 < an <= rn, with the same conventions;
 * tp holds rn + 3 limbs, plus an when an > rn/2. */
ORVEK_API void nxn_sqrmod_bnm1(nx_ptr rp, nx_size_t rn, nx_srcptr ap, nx_size_t an, nx_ptr tp);
/* A size m >= n at which the wrap-around product (square) is efficient. */
ORVEK_API nx_size_t nxn_mulmod_bnm1_next_size(nx_size_t n);
ORVEK_API nx_size_t nxn_sqrmod_bnm1_next_size(nx_size_t n);
/* {rp, rn} = {ap, rn} * {bp, rn} mod (B^rn - 1) by one full product into tp
 * (2 rn limbs); rp may equal tp but overlaps neither operand. */
ORVEK_API void nxn_bc_mulmod_bnm1(nx_ptr rp, nx_srcptr ap, nx_srcptr bp, nx_size_t rn, nx_ptr tp);
/* {pp, an + bn} = {ap, an} * {bp, bn}, an >= bn >= 1, through a wrap-around
 * product large enough not to wrap (a square when ap == bp and an == bn); pp
 * overlaps neither operand. */
ORVEK_API void nxn_nussbaumer_mul(nx_ptr pp, nx_srcptr ap, nx_size_t an, nx_srcptr bp,
                                  nx_size_t bn);

/* ========================================================================
 * Division: schoolbook, divide-and-conquer, Hensel
 * ====================================================================== */
/* Quotient Q = floor(N / D) and remainder R = N - Q D of N = {np, nn} by
 * D = {dp, dn}, nn >= dn >= 1, dp[dn - 1] != 0. The sbpi1 (schoolbook) and
 * dcpi1 (divide-and-conquer) forms need a normalised D (top bit set) and the
 * 3/2 inverse of its top two limbs (dn >= 3); they store nn - dn quotient
 * limbs, return the top one (0 or 1) and overwrite N unless stated. */
#define nxn_tdiv_qr __orvek_onxn_tdiv_qr
#define nxn_div_q __orvek_onxn_div_q
#define nxn_divrem __orvek_onxn_divrem
#define nxn_divisible_p __orvek_onxn_divisible_p
#define nxn_sbpi1_div_qr __orvek_onxn_sbpi1_div_qr
#define nxn_sbpi1_div_q __orvek_onxn_sbpi1_div_q
#define nxn_sbpi1_divappr_q __orvek_onxn_sbpi1_divappr_q
#define nxn_dcpi1_div_qr_n __orvek_onxn_dcpi1_div_qr_n
#define nxn_dcpi1_div_qr __orvek_onxn_dcpi1_div_qr
#define nxn_dcpi1_div_q __orvek_onxn_dcpi1_div_q
#define nxn_dcpi1_divappr_q __orvek_onxn_dcpi1_divappr_q
#define nxn_dcpi1_divappr_q_n __orvek_onxn_dcpi1_divappr_q_n

/* {qp, nn - dn + 1} = Q, {rp, dn} = R; qxn must be 0; D need not be
 * normalised. rp may equal np; qp overlaps nothing. */
ORVEK_API void nxn_tdiv_qr(nx_ptr qp, nx_ptr rp, nx_size_t qxn, nx_srcptr np, nx_size_t nn,
                           nx_srcptr dp, nx_size_t dn);
/* {qp, nn - dn + 1} = Q; scratch holds nn + 1 limbs and may equal np (N is
 * then destroyed). */
ORVEK_API void nxn_div_q(nx_ptr qp, nx_srcptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                         nx_ptr scratch);
/* Q = floor(N B^qxn / D): the low nn + qxn - dn limbs at qp, the top one
 * returned; R in np[0 .. dn - 1]. A two-limb D must be normalised. */
ORVEK_API nx_limb_t nxn_divrem(nx_ptr qp, nx_size_t qxn, nx_ptr np, nx_size_t nn, nx_srcptr dp,
                               nx_size_t dn);
/* 1 when D divides A = {ap, an} (an >= 0, normalised), else 0. */
ORVEK_API int nxn_divisible_p(nx_srcptr ap, nx_size_t an, nx_srcptr dp, nx_size_t dn);
/* Schoolbook: R in np[0 .. dn - 1]. */
ORVEK_API nx_limb_t nxn_sbpi1_div_qr(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp,
                                     nx_size_t dn, nx_limb_t dinv);
/* Schoolbook quotient only; N is destroyed. */
ORVEK_API nx_limb_t nxn_sbpi1_div_q(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp,
                                    nx_size_t dn, nx_limb_t dinv);
/* Approximate quotient: never below Q, above it by a few units at most. */
ORVEK_API nx_limb_t nxn_sbpi1_divappr_q(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp,
                                        nx_size_t dn, nx_limb_t dinv);
/* {np, 2n} by {dp, n}: n quotient limbs, R in np[0 .. n - 1]; tp holds n
 * limbs. n >= 6. */
ORVEK_API nx_limb_t nxn_dcpi1_div_qr_n(nx_ptr qp, nx_ptr np, nx_srcptr dp, nx_size_t n,
                                       const nx_pi1_inverse_t *dinv, nx_ptr tp);
/* Divide-and-conquer quotient and remainder (R in np[0 .. dn - 1]); dn >= 6. */
ORVEK_API nx_limb_t nxn_dcpi1_div_qr(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp,
                                     nx_size_t dn, const nx_pi1_inverse_t *dinv);
/* Divide-and-conquer quotient only; N is not modified; dn >= 6. */
ORVEK_API nx_limb_t nxn_dcpi1_div_q(nx_ptr qp, nx_srcptr np, nx_size_t nn, nx_srcptr dp,
                                    nx_size_t dn, const nx_pi1_inverse_t *dinv);
/* Divide-and-conquer approximate quotient (at most one unit above Q); dn >= 6. */
ORVEK_API nx_limb_t nxn_dcpi1_divappr_q(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp,
                                        nx_size_t dn, const nx_pi1_inverse_t *dinv);
/* Approximate n-limb quotient of {np, 2n} by {dp, n}; np[0] is never read;
 * tp holds n limbs; n >= 6. */
ORVEK_API nx_limb_t nxn_dcpi1_divappr_q_n(nx_ptr qp, nx_ptr np, nx_srcptr dp, nx_size_t n,
                                          const nx_pi1_inverse_t *dinv, nx_ptr tp);
/* Newton reciprocal and block division. D = {dp, dn} is normalised. The
 * reciprocal of an n-limb D is X = floor((B^2n - 1) / D) - B^n (n limbs, the
 * leading one implicit). The block divisions store qn = nn - dn quotient
 * limbs, return the top one (0 or 1), leave N unchanged and take scratch of
 * the size their _itch function gives (k = 0 in every caller). */
#define nxn_invertappr __orvek_onxn_invertappr
#define nxn_ni_invertappr __orvek_onxn_ni_invertappr
#define nxn_invert __orvek_onxn_invert
#define nxn_mu_div_qr __orvek_onxn_mu_div_qr
#define nxn_mu_div_qr_itch __orvek_onxn_mu_div_qr_itch
#define nxn_preinv_mu_div_qr __orvek_onxn_preinv_mu_div_qr
#define nxn_preinv_mu_div_qr_itch __orvek_onxn_preinv_mu_div_qr_itch
#define nxn_mu_divappr_q __orvek_onxn_mu_divappr_q
#define nxn_mu_divappr_q_itch __orvek_onxn_mu_divappr_q_itch
#define nxn_mu_div_q __orvek_onxn_mu_div_q
#define nxn_mu_div_q_itch __orvek_onxn_mu_div_q_itch

/* {ip, n} = I with I <= X <= I + 1; returns 0 only when I = X for certain.
 * n >= 1; scratch holds 2n limbs. ni_ is the Newton form (n >= 200). */
ORVEK_API int nxn_invertappr(nx_ptr ip, nx_srcptr dp, nx_size_t n, nx_ptr scratch);
ORVEK_API int nxn_ni_invertappr(nx_ptr ip, nx_srcptr dp, nx_size_t n, nx_ptr scratch);
/* {ip, n} = X exactly; n >= 1; scratch holds 2n limbs. */
ORVEK_API void nxn_invert(nx_ptr ip, nx_srcptr dp, nx_size_t n, nx_ptr scratch);
/* Q in {qp, nn - dn} and the returned limb, R in {rp, dn}; nn > dn >= 2. */
ORVEK_API nx_limb_t nxn_mu_div_qr(nx_ptr qp, nx_ptr rp, nx_srcptr np, nx_size_t nn, nx_srcptr dp,
                                  nx_size_t dn, nx_ptr scratch);
ORVEK_API nx_size_t nxn_mu_div_qr_itch(nx_size_t nn, nx_size_t dn, int k);
/* As nxn_mu_div_qr with the in-limb block reciprocal {ip, in} given. */
ORVEK_API nx_limb_t nxn_preinv_mu_div_qr(nx_ptr qp, nx_ptr rp, nx_srcptr np, nx_size_t nn,
                                         nx_srcptr dp, nx_size_t dn, nx_srcptr ip, nx_size_t in,
                                         nx_ptr scratch);
ORVEK_API nx_size_t nxn_preinv_mu_div_qr_itch(nx_size_t nn, nx_size_t dn, nx_size_t in);
/* Approximate quotient: never below Q, above it by a few units at most;
 * nn >= dn >= 2. */
ORVEK_API nx_limb_t nxn_mu_divappr_q(nx_ptr qp, nx_srcptr np, nx_size_t nn, nx_srcptr dp,
                                     nx_size_t dn, nx_ptr scratch);
ORVEK_API nx_size_t nxn_mu_divappr_q_itch(nx_size_t nn, nx_size_t dn, int k);
/* Exact quotient; nn > dn >= 2. */
ORVEK_API nx_limb_t nxn_mu_div_q(nx_ptr qp, nx_srcptr np, nx_size_t nn, nx_srcptr dp,
                                 nx_size_t dn, nx_ptr scratch);
ORVEK_API nx_size_t nxn_mu_div_q_itch(nx_size_t nn, nx_size_t dn, int k);
/* Hensel (2-adic) division. The forms taking dinv = -1/dp[0] mod B produce
 * the negated quotient Q = -N/D mod B^k, so that N + Q*D = 0 (mod B^k); the
 * remainder forms leave R with N + Q*D = B^qn * (R + cy*B^dn), qn = nn - dn,
 * and return cy. D is odd throughout. */
#define nxn_bdiv_q_1 __orvek_onxn_bdiv_q_1
#define nxn_pi1_bdiv_q_1 __orvek_onxn_pi1_bdiv_q_1
#define nxn_sbpi1_bdiv_qr __orvek_onxn_sbpi1_bdiv_qr
#define nxn_sbpi1_bdiv_q __orvek_onxn_sbpi1_bdiv_q
#define nxn_sbpi1_bdiv_r __orvek_onxn_sbpi1_bdiv_r
#define nxn_dcpi1_bdiv_qr_n __orvek_onxn_dcpi1_bdiv_qr_n
#define nxn_dcpi1_bdiv_qr_n_itch __orvek_onxn_dcpi1_bdiv_qr_n_itch
#define nxn_dcpi1_bdiv_qr __orvek_onxn_dcpi1_bdiv_qr
#define nxn_dcpi1_bdiv_q __orvek_onxn_dcpi1_bdiv_q
#define nxn_mu_bdiv_qr __orvek_onxn_mu_bdiv_qr
#define nxn_mu_bdiv_qr_itch __orvek_onxn_mu_bdiv_qr_itch
#define nxn_mu_bdiv_q __orvek_onxn_mu_bdiv_q
#define nxn_mu_bdiv_q_itch __orvek_onxn_mu_bdiv_q_itch
#define nxn_bdiv_qr __orvek_onxn_bdiv_qr
#define nxn_bdiv_qr_itch __orvek_onxn_bdiv_qr_itch
#define nxn_bdiv_q __orvek_onxn_bdiv_q
#define nxn_bdiv_q_itch __orvek_onxn_bdiv_q_itch
#define nxn_divexact __orvek_onxn_divexact
#define nxn_binvert __orvek_onxn_binvert
#define nxn_binvert_itch __orvek_onxn_binvert_itch
#define nxn_broot_invm1 __orvek_onxn_broot_invm1
#define nxn_broot __orvek_onxn_broot
#define nxn_brootinv __orvek_onxn_brootinv
#define nxn_bsqrtinv __orvek_onxn_bsqrtinv
#define nxn_bsqrt __orvek_onxn_bsqrt

/* {qp, n} = (U >> s) / d' mod B^n where d = 2^s * d' != 0; qp may equal up. */
ORVEK_API void nxn_bdiv_q_1(nx_ptr qp, nx_srcptr up, nx_size_t n, nx_limb_t d);
/* The same for odd d with dinv = 1/d mod B and the shift s (0..63) given. */
ORVEK_API void nxn_pi1_bdiv_q_1(nx_ptr qp, nx_srcptr up, nx_size_t n, nx_limb_t d,
                                nx_limb_t dinv, int s);
/* nn - dn quotient limbs at qp, R at np + nn - dn; N is overwritten. */
ORVEK_API nx_limb_t nxn_sbpi1_bdiv_qr(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp,
                                      nx_size_t dn, nx_limb_t dinv);
/* nn quotient limbs, 1 <= dn <= nn; N is destroyed. */
ORVEK_API void nxn_sbpi1_bdiv_q(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                                nx_limb_t dinv);
/* nxn_sbpi1_bdiv_qr without storing the quotient. */
ORVEK_API nx_limb_t nxn_sbpi1_bdiv_r(nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                                     nx_limb_t dinv);
/* 2n-limb N by n-limb D: n quotient limbs, R at np + n; tp holds n limbs. */
ORVEK_API nx_limb_t nxn_dcpi1_bdiv_qr_n(nx_ptr qp, nx_ptr np, nx_srcptr dp, nx_size_t n,
                                        nx_limb_t dinv, nx_ptr tp);
ORVEK_API nx_size_t nxn_dcpi1_bdiv_qr_n_itch(nx_size_t n);
/* Divide-and-conquer form of nxn_sbpi1_bdiv_qr. */
ORVEK_API nx_limb_t nxn_dcpi1_bdiv_qr(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp,
                                      nx_size_t dn, nx_limb_t dinv);
/* Divide-and-conquer form of nxn_sbpi1_bdiv_q (nn quotient limbs; only D's
 * low min(nn, dn) limbs are read). */
ORVEK_API void nxn_dcpi1_bdiv_q(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                                nx_limb_t dinv);
/* Block-wise Newton forms; N is not modified; R to rp (dn limbs). */
ORVEK_API nx_limb_t nxn_mu_bdiv_qr(nx_ptr qp, nx_ptr rp, nx_srcptr np, nx_size_t nn,
                                   nx_srcptr dp, nx_size_t dn, nx_ptr scratch);
ORVEK_API nx_size_t nxn_mu_bdiv_qr_itch(nx_size_t nn, nx_size_t dn);
ORVEK_API void nxn_mu_bdiv_q(nx_ptr qp, nx_srcptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                             nx_ptr scratch);
ORVEK_API nx_size_t nxn_mu_bdiv_q_itch(nx_size_t nn, nx_size_t dn);
/* Size-chosen Hensel division; N is not modified. */
ORVEK_API nx_limb_t nxn_bdiv_qr(nx_ptr qp, nx_ptr rp, nx_srcptr np, nx_size_t nn, nx_srcptr dp,
                                nx_size_t dn, nx_ptr tp);
ORVEK_API nx_size_t nxn_bdiv_qr_itch(nx_size_t nn, nx_size_t dn);
ORVEK_API void nxn_bdiv_q(nx_ptr qp, nx_srcptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                          nx_ptr tp);
ORVEK_API nx_size_t nxn_bdiv_q_itch(nx_size_t nn, nx_size_t dn);
/* {qp, nn - dn + 1} = N / D for D dividing N exactly; dp[dn - 1] != 0. */
ORVEK_API void nxn_divexact(nx_ptr qp, nx_srcptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn);
/* {rp, n} = U^-1 mod B^n for odd U; scratch holds nxn_binvert_itch(n) limbs. */
ORVEK_API void nxn_binvert(nx_ptr rp, nx_srcptr up, nx_size_t n, nx_ptr scratch);
ORVEK_API nx_size_t nxn_binvert_itch(nx_size_t n);
/* 2-adic roots, A and Y odd, k odd: R = A^(1/k - 1), A^(1/k), Y^(-1/k) mod B^n.
 * nxn_brootinv's tp holds 3n + 2 limbs. */
ORVEK_API void nxn_broot_invm1(nx_ptr rp, nx_srcptr ap, nx_size_t n, nx_limb_t k);
ORVEK_API void nxn_broot(nx_ptr rp, nx_srcptr ap, nx_size_t n, nx_limb_t k);
ORVEK_API void nxn_brootinv(nx_ptr rp, nx_srcptr yp, nx_size_t n, nx_limb_t k, nx_ptr tp);
/* R = Y^(-1/2) mod 2^bits (floor(bits/64) + 1 limbs); returns 0 when Y is
 * not 1 mod 8 (mod 4 for bits = 1). tp holds 2 * (floor(bits/64) + 1) limbs. */
ORVEK_API int nxn_bsqrtinv(nx_ptr rp, nx_srcptr yp, nx_bits_t bits, nx_ptr tp);
/* floor(bits/64) limbs of a square root of A mod 2^bits, A = 1 mod 8;
 * tp holds 3 * (floor(bits/64) + 1) limbs. */
ORVEK_API void nxn_bsqrt(nx_ptr rp, nx_srcptr ap, nx_bits_t bits, nx_ptr tp);

/* ========================================================================
 * Radix conversion
 * ====================================================================== */
#define nxn_bases __orvek_onxn_bases
#define onx_digit_value_tab __orvek_onx_digit_value_tab
#define nxn_sizeinbase __orvek_onxn_sizeinbase
#define nxn_get_str __orvek_onxn_get_str
#define nxn_set_str __orvek_onxn_set_str
#define nxn_compute_powtab __orvek_onxn_compute_powtab

/* Per-base conversion data, one record per base 0 .. 257 (0, 1, 257 zero). */
struct nxn_bases_t {
  int digits_per_limb;         /* 2^k: 64/k; others: largest c with base^c < 2^64 */
  nx_limb_t log_base_2;        /* ceil(2^64 * log_base(2)) - 1 */
  nx_limb_t log2_base_by_8;    /* ceil(2^64 * log2(base) / 8) - 1 */
  nx_limb_t limb_base;         /* 2^k: k; others: base^digits_per_limb */
  nx_limb_t limb_base_inverse; /* 2^k: 0; others: inverse of the normalised limb_base */
};
typedef struct nxn_bases_t nxn_bases_t;

/* One level of the power table of divide-and-conquer conversion: the power
 * base^digit_count is {limbs, size} * B^zero_limbs. */
typedef struct nx_powers_t {
  nx_ptr limbs;
  nx_size_t size;
  nx_size_t zero_limbs;
  size_t digit_count;
  int base;
} nx_powers_t;

ORVEK_API extern const struct nxn_bases_t nxn_bases[258];
/* Character code to digit value, 255 for no digit: entries 0..255 ignore
 * case (bases up to 36); entry 208 + c is the case-sensitive value of c. */
ORVEK_API extern const unsigned char onx_digit_value_tab[464];

ORVEK_API size_t nxn_sizeinbase(nx_srcptr up, nx_size_t n, int base);
ORVEK_API size_t nxn_get_str(unsigned char *str, int base, nx_ptr up, nx_size_t n);
ORVEK_API nx_size_t nxn_set_str(nx_ptr rp, const unsigned char *str, size_t len, int base);
ORVEK_API nx_size_t nxn_compute_powtab(nx_powers_t *powtab, nx_ptr tmp, nx_size_t un, int base);

/* ========================================================================
 * GCD and half-GCD on limb vectors
 * ====================================================================== */
#define nxn_gcd __orvek_onxn_gcd
#define nxn_gcd_1 __orvek_onxn_gcd_1
#define nxn_gcd_22 __orvek_onxn_gcd_22
#define nxn_gcdext __orvek_onxn_gcdext
#define nxn_gcdext_1 __orvek_onxn_gcdext_1
#define nxn_gcdext_lehmer_n __orvek_onxn_gcdext_lehmer_n
#define nxn_gcdext_hook __orvek_onxn_gcdext_hook
#define nxn_gcd_subdiv_step __orvek_onxn_gcd_subdiv_step
#define nxn_hgcd __orvek_onxn_hgcd
#define nxn_hgcd_itch __orvek_onxn_hgcd_itch
#define nxn_hgcd_appr __orvek_onxn_hgcd_appr
#define nxn_hgcd_appr_itch __orvek_onxn_hgcd_appr_itch
#define nxn_hgcd_reduce __orvek_onxn_hgcd_reduce
#define nxn_hgcd_reduce_itch __orvek_onxn_hgcd_reduce_itch
#define nxn_hgcd_step __orvek_onxn_hgcd_step
#define nxn_hgcd2 __orvek_onxn_hgcd2
#define nxn_hgcd_matrix_init __orvek_onxn_hgcd_matrix_init
#define nxn_hgcd_matrix_adjust __orvek_onxn_hgcd_matrix_adjust
#define nxn_hgcd_matrix_update_q __orvek_onxn_hgcd_matrix_update_q
#define nxn_hgcd_matrix_mul_1 __orvek_onxn_hgcd_matrix_mul_1
#define nxn_hgcd_matrix_mul __orvek_onxn_hgcd_matrix_mul
#define nxn_hgcd_mul_matrix1_vector __orvek_onxn_hgcd_mul_matrix1_vector
#define nxn_matrix22_mul1_inverse_vector __orvek_onxn_matrix22_mul1_inverse_vector
#define nxn_matrix22_mul __orvek_onxn_matrix22_mul
#define nxn_matrix22_mul_itch __orvek_onxn_matrix22_mul_itch

/* Half-GCD matrices have nonnegative entries and determinant 1; a reduction
 * leaves (a_in, b_in)^T = M (a, b)^T. The 2x2 one-limb matrix of nxn_hgcd2
 * (entries below 2^63), and the multi-limb one: four entries of `size` limbs
 * (room for `cap` each) laid one after another in one caller block of
 * 4 cap limbs, in the order [0][0], [0][1], [1][0], [1][1]. */
typedef struct nx_hgcd_matrix1_t {
  nx_limb_t entry[2][2];
} nx_hgcd_matrix1_t;
typedef struct nx_hgcd_matrix_t {
  nx_size_t cap;
  nx_size_t size;
  nx_ptr entry[2][2];
} nx_hgcd_matrix_t;

/* The report of one Euclidean step of nxn_gcd_subdiv_step. With gp null: the
 * quotient {qp, qn} was taken, d = 1 for a -= q b, d = 0 for b -= q a. With
 * gp set: the GCD is {gp, gn}, found as the current a (d = 0), b (d = 1) or
 * both, equal (d = -1); {qp, qn} then holds the last quotient or nothing. */
typedef void nx_gcd_subdiv_step_hook(void *ctx, nx_srcptr gp, nx_size_t gn, nx_srcptr qp,
                                     nx_size_t qn, int d);

/* Context of the plain GCD's hook: where the GCD goes and its size. */
typedef struct nx_gcd_ctx_t {
  nx_ptr gp;
  nx_size_t gn;
} nx_gcd_ctx_t;
/* Context of nxn_gcdext_hook: the GCD's destination, the cofactor's
 * destination and signed size, the current size un of the cofactor vectors
 * u0, u1 (the second row of the accumulated matrix), product scratch tp. */
typedef struct nx_gcdext_ctx_t {
  nx_ptr gp;
  nx_size_t gn;
  nx_ptr up;
  nx_size_t *usize;
  nx_size_t un;
  nx_ptr u0;
  nx_ptr u1;
  nx_ptr tp;
} nx_gcdext_ctx_t;

/* Two limbs as one value: low + high B. */
typedef struct nx_limb_pair_t {
  nx_limb_t low;
  nx_limb_t high;
} nx_limb_pair_t;

/* {gp, gn} = gcd(U, V), gn <= vn, for un >= vn >= 1, vp[vn - 1] != 0 and
 * U or V odd. Both inputs are destroyed; gp has vn limbs. */
ORVEK_API nx_size_t nxn_gcd(nx_ptr gp, nx_ptr up, nx_size_t un, nx_ptr vp, nx_size_t vn);
/* gcd({up, n}, v) for v != 0 and {up, n} != 0; either may be even. */
ORVEK_API nx_limb_t nxn_gcd_1(nx_srcptr up, nx_size_t n, nx_limb_t v);
/* GCD of the odd two-limb numbers u1 B + u0 and v1 B + v0. */
ORVEK_API nx_limb_pair_t nxn_gcd_22(nx_limb_t u1, nx_limb_t u0, nx_limb_t v1, nx_limb_t v0);
/* {gp, gn} = gcd(U, V) and S with S U = G (mod V): |S| in {sp, |*sn|}, sign
 * in *sn (0 for S = 0), |S| <= V / (2 G) unless G = V. un >= vn >= 1,
 * vp[vn - 1] != 0; inputs destroyed; gp has vn limbs, sp vn + 1. */
ORVEK_API nx_size_t nxn_gcdext(nx_ptr gp, nx_ptr sp, nx_size_t *sn, nx_ptr up, nx_size_t un,
                               nx_ptr vp, nx_size_t vn);
/* g = gcd(a, b) = s a + t b for a, b > 0. */
ORVEK_API nx_limb_t nxn_gcdext_1(long *s, long *t, nx_limb_t a, nx_limb_t b);
/* nxn_gcdext of two n-limb numbers by Lehmer steps; tp holds 4 n + 3 limbs. */
ORVEK_API nx_size_t nxn_gcdext_lehmer_n(nx_ptr gp, nx_ptr sp, nx_size_t *sn, nx_ptr ap,
                                        nx_ptr bp, nx_size_t n, nx_ptr tp);
/* The hook of the extended GCD; ctx is an nx_gcdext_ctx_t. */
ORVEK_API void nxn_gcdext_hook(void *ctx, nx_srcptr gp, nx_size_t gn, nx_srcptr qp,
                               nx_size_t qn, int d);

/* One subtraction and one division step on {ap, n}, {bp, n} (one of them
 * n limbs long), keeping both above s limbs; reports through hook. Returns
 * the new size, or 0: no step possible (s > 0) or the GCD reported (s = 0).
 * tp holds n limbs. */
ORVEK_API nx_size_t nxn_gcd_subdiv_step(nx_ptr ap, nx_ptr bp, nx_size_t n, nx_size_t s,
                                        nx_gcd_subdiv_step_hook *hook, void *ctx, nx_ptr tp);
/* 1 and M1 when the two-limb tops ah B + al, bh B + bl allow a quotient. */
ORVEK_API int nxn_hgcd2(nx_limb_t ah, nx_limb_t al, nx_limb_t bh, nx_limb_t bl,
                        nx_hgcd_matrix1_t *M);
/* Entries start as the identity; p holds 4 (floor((n + 1)/2) + 1) limbs. */
ORVEK_API void nxn_hgcd_matrix_init(nx_hgcd_matrix_t *M, nx_size_t n, nx_ptr p);
/* Half-GCD of {ap, n}, {bp, n}: reduces both in place to nn > floor(n/2) + 1
 * limbs and multiplies M by the quotients' matrix on the right; 0 when no
 * reduction is possible. tp holds nxn_hgcd_itch(n) limbs. */
ORVEK_API nx_size_t nxn_hgcd(nx_ptr ap, nx_ptr bp, nx_size_t n, nx_hgcd_matrix_t *M, nx_ptr tp);
ORVEK_API nx_size_t nxn_hgcd_itch(nx_size_t n);
/* M as nxn_hgcd would build it, approximately; a and b are destroyed.
 * Returns 1 when M is not the identity. */
ORVEK_API int nxn_hgcd_appr(nx_ptr ap, nx_ptr bp, nx_size_t n, nx_hgcd_matrix_t *M, nx_ptr tp);
ORVEK_API nx_size_t nxn_hgcd_appr_itch(nx_size_t n);
/* Reduces the n-limb pair by a half-GCD of its top n - p limbs; new size or 0. */
ORVEK_API nx_size_t nxn_hgcd_reduce(nx_hgcd_matrix_t *M, nx_ptr ap, nx_ptr bp, nx_size_t n,
                                    nx_size_t p, nx_ptr tp);
ORVEK_API nx_size_t nxn_hgcd_reduce_itch(nx_size_t n, nx_size_t p);
/* One reduction step keeping both numbers above s limbs; new size or 0. */
ORVEK_API nx_size_t nxn_hgcd_step(nx_size_t n, nx_ptr ap, nx_ptr bp, nx_size_t s,
                                  nx_hgcd_matrix_t *M, nx_ptr tp);
/* Applies M^-1 to the low p limbs of a pair whose tops ap + p, bp + p are
 * already reduced to nn - p limbs; returns the pair's size. */
ORVEK_API nx_size_t nxn_hgcd_matrix_adjust(const nx_hgcd_matrix_t *M, nx_size_t nn, nx_ptr ap,
                                           nx_ptr bp, nx_size_t p, nx_ptr tp);
/* Column d of M += {qp, qn} times column 1 - d. */
ORVEK_API void nxn_hgcd_matrix_update_q(nx_hgcd_matrix_t *M, nx_srcptr qp, nx_size_t qn, int d,
                                        nx_ptr tp);
/* M = M M1. */
ORVEK_API void nxn_hgcd_matrix_mul_1(nx_hgcd_matrix_t *M, const nx_hgcd_matrix1_t *M1,
                                     nx_ptr tp);
ORVEK_API void nxn_hgcd_matrix_mul(nx_hgcd_matrix_t *M, const nx_hgcd_matrix_t *M1, nx_ptr tp);
/* {rp, n + 1} = a M00 + b M10, {bp, n + 1} = a M01 + b M11; returns n + 1
 * when either top limb is nonzero, else n. */
ORVEK_API nx_size_t nxn_hgcd_mul_matrix1_vector(const nx_hgcd_matrix1_t *M, nx_ptr rp,
                                                nx_srcptr ap, nx_ptr bp, nx_size_t n);
/* {rp, n} = a M11 - b M01, {bp, n} = b M00 - a M10 (both nonnegative);
 * returns n - 1 when both top limbs are zero, else n. */
ORVEK_API nx_size_t nxn_matrix22_mul1_inverse_vector(const nx_hgcd_matrix1_t *M, nx_ptr rp,
                                                     nx_srcptr ap, nx_ptr bp, nx_size_t n);
/* R = R M in place; R's entries rn limbs with room for rn + mn + 1, M's mn. */
ORVEK_API void nxn_matrix22_mul(nx_ptr r0, nx_ptr r1, nx_ptr r2, nx_ptr r3, nx_size_t rn,
                                nx_srcptr m0, nx_srcptr m1, nx_srcptr m2, nx_srcptr m3,
                                nx_size_t mn, nx_ptr tp);
ORVEK_API nx_size_t nxn_matrix22_mul_itch(nx_size_t rn, nx_size_t mn);

/* ========================================================================
 * Jacobi symbols
 * ====================================================================== */
#define onx_jacobi_table __orvek_onx_jacobi_table
#define nxn_jacobi_base __orvek_onxn_jacobi_base
#define nxn_jacobi_2 __orvek_onxn_jacobi_2
#define nxn_jacobi_n __orvek_onxn_jacobi_n
#define nxn_hgcd_jacobi __orvek_onxn_hgcd_jacobi
#define nxn_hgcd2_jacobi __orvek_onxn_hgcd2_jacobi

/* Jacobi states 0 .. 25 and 31 (gcd > 1), bit 0 the pending sign. The
 * next state after a quotient q taken on side d (1: a -= q b, 0: b -= q a)
 * is onx_jacobi_table[8 state + 4 d + (q mod 4)]. */
ORVEK_API extern const unsigned char onx_jacobi_table[208];

/* Context of the Jacobi half-GCD's hook. */
typedef struct nx_hgcd_jacobi_ctx_t {
  nx_hgcd_matrix_t *matrix;
  unsigned *bitsp;
} nx_hgcd_jacobi_ctx_t;

/* (-1)^(bit 1 of bit) (a/b) for one-limb a and odd b; 0 when a = 0 or
 * gcd(a, b) > 1 (also for b = 1). */
ORVEK_API int nxn_jacobi_base(nx_limb_t a, nx_limb_t b, int bit);
/* (-1)^(bit 0 of bit) ({ap, 2}/{bp, 2}) for odd b; reads only. */
ORVEK_API int nxn_jacobi_2(nx_srcptr ap, nx_srcptr bp, unsigned bit);
/* The symbol that the Jacobi state `bits` (0 .. 15) describes for the
 * n-limb a and odd b, not both top limbs zero; destroys both. */
ORVEK_API int nxn_jacobi_n(nx_ptr ap, nx_ptr bp, nx_size_t n, unsigned bits);
/* nxn_hgcd and nxn_hgcd2, advancing the Jacobi state over every quotient. */
ORVEK_API nx_size_t nxn_hgcd_jacobi(nx_ptr ap, nx_ptr bp, nx_size_t n, nx_hgcd_matrix_t *M,
                                    unsigned *bitsp, nx_ptr tp);
ORVEK_API int nxn_hgcd2_jacobi(nx_limb_t ah, nx_limb_t al, nx_limb_t bh, nx_limb_t bl,
                               nx_hgcd_matrix1_t *M, unsigned *bitsp);

/* ========================================================================
 * Montgomery reduction, modular powers and the side-channel-silent family
 * ====================================================================== */
#define nxn_redc_n __orvek_onxn_redc_n
#define nxn_powm __orvek_onxn_powm
#define nxn_powlo __orvek_onxn_powlo

/* M = {mp, n} odd with mp[n - 1] != 0. Montgomery reduction of the 2n-limb
 * U: {rp, n} = U B^-n mod M for U < M B^n, ip = 1/M mod B^n (n limbs); U is
 * not modified. (nxn_redc_1 and nxn_redc_2, the dispatched one- and
 * two-limb forms, are declared with the kernels.) */
ORVEK_API void nxn_redc_n(nx_ptr rp, nx_srcptr up, nx_srcptr mp, nx_size_t n, nx_srcptr ip);
/* {rp, n} = {bp, bn}^E mod M, fully reduced, for E = {ep, en}, en >= 1,
 * ep[en - 1] != 0, bn >= 1 (the base may exceed M); tp holds
 * max(2n, nxn_binvert_itch(n)) limbs. rp overlaps nothing. */
ORVEK_API void nxn_powm(nx_ptr rp, nx_srcptr bp, nx_size_t bn, nx_srcptr ep, nx_size_t en,
                        nx_srcptr mp, nx_size_t n, nx_ptr tp);
/* {rp, n} = {bp, n}^E mod B^n, E as for nxn_powm; tp holds n limbs. */
ORVEK_API void nxn_powlo(nx_ptr rp, nx_srcptr bp, nx_srcptr ep, nx_size_t en, nx_size_t n,
                         nx_ptr tp);

/* The side-channel-silent family: for given sizes the instructions run and
 * the addresses touched do not depend on the values of the base, exponent,
 * dividend or number inverted. Each takes scratch tp of the size its _itch
 * function gives. */
#define nxn_sec_powm __orvek_onxn_sec_powm
#define nxn_sec_powm_itch __orvek_onxn_sec_powm_itch
#define nxn_sec_mul __orvek_onxn_sec_mul
#define nxn_sec_mul_itch __orvek_onxn_sec_mul_itch
#define nxn_sec_sqr __orvek_onxn_sec_sqr
#define nxn_sec_sqr_itch __orvek_onxn_sec_sqr_itch
#define nxn_sec_div_qr __orvek_onxn_sec_div_qr
#define nxn_sec_div_qr_itch __orvek_onxn_sec_div_qr_itch
#define nxn_sec_div_r __orvek_onxn_sec_div_r
#define nxn_sec_div_r_itch __orvek_onxn_sec_div_r_itch
#define nxn_sec_pi1_div_qr __orvek_onxn_sec_pi1_div_qr
#define nxn_sec_pi1_div_r __orvek_onxn_sec_pi1_div_r
#define nxn_sec_add_1 __orvek_onxn_sec_add_1
#define nxn_sec_add_1_itch __orvek_onxn_sec_add_1_itch
#define nxn_sec_sub_1 __orvek_onxn_sec_sub_1
#define nxn_sec_sub_1_itch __orvek_onxn_sec_sub_1_itch
#define nxn_sec_invert __orvek_onxn_sec_invert
#define nxn_sec_invert_itch __orvek_onxn_sec_invert_itch
#define nxn_sec_tabselect __orvek_onxn_sec_tabselect

/* {rp, n} = {bp, bn}^E mod M, fully reduced; M = {mp, n} odd, mp[n - 1] != 0;
 * E = {ep, .} of enb >= 1 bits (higher bits ignored, enb itself is public).
 * Scratch: max(2 bn + 6 n + 2, n 2^w + 4 n) limbs, w the window size. */
ORVEK_API void nxn_sec_powm(nx_ptr rp, nx_srcptr bp, nx_size_t bn, nx_srcptr ep, nx_bits_t enb,
                            nx_srcptr mp, nx_size_t n, nx_ptr tp);
ORVEK_API nx_size_t nxn_sec_powm_itch(nx_size_t bn, nx_bits_t enb, nx_size_t n);
/* {rp, an + bn} = A B, an >= bn >= 1, by the schoolbook kernel; no scratch. */
ORVEK_API void nxn_sec_mul(nx_ptr rp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn,
                           nx_ptr tp);
ORVEK_API nx_size_t nxn_sec_mul_itch(nx_size_t an, nx_size_t bn);
ORVEK_API void nxn_sec_sqr(nx_ptr rp, nx_srcptr ap, nx_size_t an, nx_ptr tp);
ORVEK_API nx_size_t nxn_sec_sqr_itch(nx_size_t an);
/* N = {np, nn} by D = {dp, dn}, nn >= dn >= 1, dp[dn - 1] != 0: the remainder
 * replaces {np, dn}; div_qr stores nn - dn quotient limbs at qp and returns
 * the top one. Scratch 3 nn + 4 (div_qr) or nn + 2 dn + 2 (div_r) limbs. */
ORVEK_API nx_limb_t nxn_sec_div_qr(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                                   nx_ptr tp);
ORVEK_API nx_size_t nxn_sec_div_qr_itch(nx_size_t nn, nx_size_t dn);
ORVEK_API void nxn_sec_div_r(nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn, nx_ptr tp);
ORVEK_API nx_size_t nxn_sec_div_r_itch(nx_size_t nn, nx_size_t dn);
/* The same for a normalised D with dinv = nxn_invert_limb(d1 + 1), or of d1
 * when d1 = B - 1 (d1 the top limb); scratch dn + 1 limbs, plus
 * 2 (nn - dn) for the quotient form. */
ORVEK_API nx_limb_t nxn_sec_pi1_div_qr(nx_ptr qp, nx_ptr np, nx_size_t nn, nx_srcptr dp,
                                       nx_size_t dn, nx_limb_t dinv, nx_ptr tp);
ORVEK_API void nxn_sec_pi1_div_r(nx_ptr np, nx_size_t nn, nx_srcptr dp, nx_size_t dn,
                                 nx_limb_t dinv, nx_ptr tp);
/* {rp, n} = A +- b over all n limbs; returns the carry or borrow; scratch n. */
ORVEK_API nx_limb_t nxn_sec_add_1(nx_ptr rp, nx_srcptr ap, nx_size_t n, nx_limb_t b, nx_ptr tp);
ORVEK_API nx_size_t nxn_sec_add_1_itch(nx_size_t n);
ORVEK_API nx_limb_t nxn_sec_sub_1(nx_ptr rp, nx_srcptr ap, nx_size_t n, nx_limb_t b, nx_ptr tp);
ORVEK_API nx_size_t nxn_sec_sub_1_itch(nx_size_t n);
/* {rp, n} = A^-1 mod M and 1 when gcd(A, M) = 1, else 0 (rp meaningless);
 * M odd, A = {ap, n} is destroyed; `bits` steps are run, enough when at
 * least the bit lengths of A and M added. Scratch 4 n limbs. */
ORVEK_API int nxn_sec_invert(nx_ptr rp, nx_ptr ap, nx_srcptr mp, nx_size_t n, nx_bits_t bits,
                             nx_ptr tp);
ORVEK_API nx_size_t nxn_sec_invert_itch(nx_size_t n);
/* {rp, n} = entry `which` of the table of `count` n-limb entries at tab
 * (entry k at tab + k n); every entry is read. */
ORVEK_API void nxn_sec_tabselect(nx_ptr rp, nx_srcptr tab, nx_size_t n, nx_size_t count,
                                 nx_size_t which);

/* ========================================================================
 * Square roots, k-th roots and perfect powers
 * ====================================================================== */
#define nxn_sqrtrem __orvek_onxn_sqrtrem
#define nxn_trialdiv __orvek_onxn_trialdiv
#define nxn_rootrem __orvek_onxn_rootrem
#define nxn_pow_1 __orvek_onxn_pow_1
#define nxn_perfect_square_p __orvek_onxn_perfect_square_p
#define nxn_perfect_power_p __orvek_onxn_perfect_power_p
#define nxn_remove __orvek_onxn_remove

/* {sp, ceil(nn/2)} = floor(sqrt(N)), np[nn - 1] != 0. With rp, {rp, result}
 * = N - S^2 (rp has room for nn limbs and may equal np); without, the result
 * is nonzero iff N is not a square. sp overlaps nothing. */
ORVEK_API nx_size_t nxn_sqrtrem(nx_ptr sp, nx_ptr rp, nx_srcptr np, nx_size_t nn);
/* {rootp, ceil(un/k)} = floor(U^(1/k)), k >= 2, up[un - 1] != 0; with remp
 * (un limbs, may equal up) the remainder U - root^k and its size are
 * returned, without it a value that is nonzero iff the root is not exact. */
ORVEK_API nx_size_t nxn_rootrem(nx_ptr rootp, nx_ptr remp, nx_srcptr up, nx_size_t un,
                                nx_limb_t k);
/* {rp, result} = {bp, bn}^e, bn >= 1 normalised; rp and tp, apart from bp,
 * each have room for floor(e * bits(B) / 64) + 2 limbs (the result's bound
 * plus one). */
ORVEK_API nx_size_t nxn_pow_1(nx_ptr rp, nx_srcptr bp, nx_size_t bn, nx_limb_t e, nx_ptr tp);
/* Nonzero iff {up, un} (normalised, un >= 1) is a square. */
ORVEK_API int nxn_perfect_square_p(nx_srcptr up, nx_size_t un);
/* Nonzero iff |U| = x^k for some k >= 2, odd k when un < 0 (U negative);
 * {up, |un|} normalised, 0 and 1 count as powers. */
ORVEK_API int nxn_perfect_power_p(nx_srcptr up, nx_size_t un);
/* The largest e <= cap with V^e dividing U, and {wp, *wn} = U / V^e; U >= 1
 * and V >= 2 normalised, wp has room for un limbs (may equal up). */
ORVEK_API nx_bits_t nxn_remove(nx_ptr wp, nx_size_t *wn, nx_srcptr up, nx_size_t un,
                               nx_srcptr vp, nx_size_t vn, nx_bits_t cap);

/* The first prime of the tables dividing {tp, tn} (tn >= 1), trying groups
 * (onx_primes_ptab) from *where on while fewer than nprimes primes were tried; 0 if none.
 * *where is left at the group of the prime found, to resume from. */
ORVEK_API nx_limb_t nxn_trialdiv(nx_srcptr tp, nx_size_t tn, nx_size_t nprimes, int *where);

/* ========================================================================
 * Internal: processor dispatch and per-class kernels
 *
 * Programs do not need these names: they are the dispatch table, its first-use
 * stubs and the per-processor bodies that the table is filled from.
 * ====================================================================== */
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

/* First-use stubs: slot k holds its own until the table is filled. */
#define nxn_add_n_init __orvek_onxn_add_n_init
#define nxn_addlsh1_n_init __orvek_onxn_addlsh1_n_init
#define nxn_addlsh2_n_init __orvek_onxn_addlsh2_n_init
#define nxn_addmul_1_init __orvek_onxn_addmul_1_init
#define nxn_addmul_2_init __orvek_onxn_addmul_2_init
#define nxn_bdiv_dbm1c_init __orvek_onxn_bdiv_dbm1c_init
#define nxn_cnd_add_n_init __orvek_onxn_cnd_add_n_init
#define nxn_cnd_sub_n_init __orvek_onxn_cnd_sub_n_init
#define nxn_com_init __orvek_onxn_com_init
#define nxn_copyd_init __orvek_onxn_copyd_init
#define nxn_copyi_init __orvek_onxn_copyi_init
#define nxn_divexact_1_init __orvek_onxn_divexact_1_init
#define nxn_divrem_1_init __orvek_onxn_divrem_1_init
#define nxn_gcd_11_init __orvek_onxn_gcd_11_init
#define nxn_lshift_init __orvek_onxn_lshift_init
#define nxn_lshiftc_init __orvek_onxn_lshiftc_init
#define nxn_mod_1_init __orvek_onxn_mod_1_init
#define nxn_mod_1_1p_init __orvek_onxn_mod_1_1p_init
#define nxn_mod_1_1p_cps_init __orvek_onxn_mod_1_1p_cps_init
#define nxn_mod_1s_2p_init __orvek_onxn_mod_1s_2p_init
#define nxn_mod_1s_2p_cps_init __orvek_onxn_mod_1s_2p_cps_init
#define nxn_mod_1s_4p_init __orvek_onxn_mod_1s_4p_init
#define nxn_mod_1s_4p_cps_init __orvek_onxn_mod_1s_4p_cps_init
#define nxn_mod_34lsub1_init __orvek_onxn_mod_34lsub1_init
#define nxn_modexact_1c_odd_init __orvek_onxn_modexact_1c_odd_init
#define nxn_mul_1_init __orvek_onxn_mul_1_init
#define nxn_mul_basecase_init __orvek_onxn_mul_basecase_init
#define nxn_mullo_basecase_init __orvek_onxn_mullo_basecase_init
#define nxn_preinv_divrem_1_init __orvek_onxn_preinv_divrem_1_init
#define nxn_preinv_mod_1_init __orvek_onxn_preinv_mod_1_init
#define nxn_redc_1_init __orvek_onxn_redc_1_init
#define nxn_redc_2_init __orvek_onxn_redc_2_init
#define nxn_rshift_init __orvek_onxn_rshift_init
#define nxn_sqr_basecase_init __orvek_onxn_sqr_basecase_init
#define nxn_sub_n_init __orvek_onxn_sub_n_init
#define nxn_sublsh1_n_init __orvek_onxn_sublsh1_n_init
#define nxn_submul_1_init __orvek_onxn_submul_1_init
ORVEK_API nx_limb_t nxn_add_n_init(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_addlsh1_n_init(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_addlsh2_n_init(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_addmul_1_init(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_2_init(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr);
ORVEK_API nx_limb_t nxn_bdiv_dbm1c_init(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_cnd_add_n_init(nx_limb_t, nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_cnd_sub_n_init(nx_limb_t, nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_com_init(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_copyd_init(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_copyi_init(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_divexact_1_init(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_divrem_1_init(nx_ptr, nx_size_t, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_gcd_11_init(nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_lshift_init(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_lshiftc_init(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_mod_1_init(nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mod_1_1p_init(nx_srcptr, nx_size_t, nx_limb_t, const nx_limb_t[4]);
ORVEK_API void nxn_mod_1_1p_cps_init(nx_limb_t[4], nx_limb_t);
ORVEK_API nx_limb_t nxn_mod_1s_2p_init(nx_srcptr, nx_size_t, nx_limb_t, const nx_limb_t[5]);
ORVEK_API void nxn_mod_1s_2p_cps_init(nx_limb_t[5], nx_limb_t);
ORVEK_API nx_limb_t nxn_mod_1s_4p_init(nx_srcptr, nx_size_t, nx_limb_t, const nx_limb_t[7]);
ORVEK_API void nxn_mod_1s_4p_cps_init(nx_limb_t[7], nx_limb_t);
ORVEK_API nx_limb_t nxn_mod_34lsub1_init(nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_modexact_1c_odd_init(nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1_init(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API void nxn_mul_basecase_init(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mullo_basecase_init(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_preinv_divrem_1_init(nx_ptr, nx_size_t, nx_srcptr, nx_size_t, nx_limb_t,
                                             nx_limb_t, int);
ORVEK_API nx_limb_t nxn_preinv_mod_1_init(nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_redc_1_init(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_redc_2_init(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_srcptr);
ORVEK_API nx_limb_t nxn_rshift_init(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API void nxn_sqr_basecase_init(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sub_n_init(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sublsh1_n_init(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_submul_1_init(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);

/* Generic compositions of other slots (nxn_mod_1_fat is with the one-limb division). */
#define nxn_addmul_2_fat __orvek_onxn_addmul_2_fat
#define nxn_mul_basecase_fat __orvek_onxn_mul_basecase_fat
#define nxn_mullo_basecase_fat __orvek_onxn_mullo_basecase_fat
#define nxn_sqr_basecase_fat __orvek_onxn_sqr_basecase_fat
#define nxn_redc_1_fat __orvek_onxn_redc_1_fat
#define nxn_redc_2_fat __orvek_onxn_redc_2_fat
ORVEK_API nx_limb_t nxn_addmul_2_fat(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr);
ORVEK_API void nxn_mul_basecase_fat(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mullo_basecase_fat(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_sqr_basecase_fat(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_redc_1_fat(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_redc_2_fat(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_srcptr);

/* Per-family implementations, reached through the table; each has the
 * signature and contract of its slot. The _nc and _1c forms take a carry limb
 * added (for submul_1c: subtracted) at the lowest position. */
#define nxn_add_n_x86_64 __orvek_onxn_add_n_x86_64
#define nxn_add_n_bd1 __orvek_onxn_add_n_bd1
#define nxn_add_n_bt1 __orvek_onxn_add_n_bt1
#define nxn_add_n_pentium4 __orvek_onxn_add_n_pentium4
#define nxn_add_n_core2 __orvek_onxn_add_n_core2
#define nxn_add_n_coreisbr __orvek_onxn_add_n_coreisbr
#define nxn_add_n_coreihwl __orvek_onxn_add_n_coreihwl
#define nxn_add_n_atom __orvek_onxn_add_n_atom
#define nxn_add_n_silvermont __orvek_onxn_add_n_silvermont
#define nxn_add_n_goldmont __orvek_onxn_add_n_goldmont
#define nxn_add_nc_x86_64 __orvek_onxn_add_nc_x86_64
#define nxn_add_nc_bd1 __orvek_onxn_add_nc_bd1
#define nxn_add_nc_bt1 __orvek_onxn_add_nc_bt1
#define nxn_add_nc_pentium4 __orvek_onxn_add_nc_pentium4
#define nxn_add_nc_core2 __orvek_onxn_add_nc_core2
#define nxn_add_nc_coreisbr __orvek_onxn_add_nc_coreisbr
#define nxn_add_nc_coreihwl __orvek_onxn_add_nc_coreihwl
#define nxn_add_nc_atom __orvek_onxn_add_nc_atom
#define nxn_add_nc_silvermont __orvek_onxn_add_nc_silvermont
#define nxn_add_nc_goldmont __orvek_onxn_add_nc_goldmont
ORVEK_API nx_limb_t nxn_add_n_x86_64(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_add_n_bd1(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_add_n_bt1(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_add_n_pentium4(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_add_n_core2(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_add_n_coreisbr(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_add_n_coreihwl(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_add_n_atom(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_add_n_silvermont(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_add_n_goldmont(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_add_nc_x86_64(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_add_nc_bd1(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_add_nc_bt1(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_add_nc_pentium4(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_add_nc_core2(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_add_nc_coreisbr(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_add_nc_coreihwl(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_add_nc_atom(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_add_nc_silvermont(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_add_nc_goldmont(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
#define nxn_addlsh1_n_x86_64 __orvek_onxn_addlsh1_n_x86_64
#define nxn_addlsh1_n_bd1 __orvek_onxn_addlsh1_n_bd1
#define nxn_addlsh1_n_zen __orvek_onxn_addlsh1_n_zen
#define nxn_addlsh1_n_pentium4 __orvek_onxn_addlsh1_n_pentium4
#define nxn_addlsh1_n_core2 __orvek_onxn_addlsh1_n_core2
#define nxn_addlsh1_n_coreisbr __orvek_onxn_addlsh1_n_coreisbr
#define nxn_addlsh1_n_atom __orvek_onxn_addlsh1_n_atom
#define nxn_addlsh1_n_silvermont __orvek_onxn_addlsh1_n_silvermont
ORVEK_API nx_limb_t nxn_addlsh1_n_x86_64(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_addlsh1_n_bd1(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_addlsh1_n_zen(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_addlsh1_n_pentium4(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_addlsh1_n_core2(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_addlsh1_n_coreisbr(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_addlsh1_n_atom(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_addlsh1_n_silvermont(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
#define nxn_addlsh2_n_x86_64 __orvek_onxn_addlsh2_n_x86_64
#define nxn_addlsh2_n_pentium4 __orvek_onxn_addlsh2_n_pentium4
#define nxn_addlsh2_n_core2 __orvek_onxn_addlsh2_n_core2
#define nxn_addlsh2_n_coreisbr __orvek_onxn_addlsh2_n_coreisbr
#define nxn_addlsh2_n_atom __orvek_onxn_addlsh2_n_atom
#define nxn_addlsh2_n_silvermont __orvek_onxn_addlsh2_n_silvermont
ORVEK_API nx_limb_t nxn_addlsh2_n_x86_64(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_addlsh2_n_pentium4(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_addlsh2_n_core2(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_addlsh2_n_coreisbr(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_addlsh2_n_atom(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_addlsh2_n_silvermont(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
#define nxn_addmul_1_x86_64 __orvek_onxn_addmul_1_x86_64
#define nxn_addmul_1_bd1 __orvek_onxn_addmul_1_bd1
#define nxn_addmul_1_bt1 __orvek_onxn_addmul_1_bt1
#define nxn_addmul_1_zen __orvek_onxn_addmul_1_zen
#define nxn_addmul_1_pentium4 __orvek_onxn_addmul_1_pentium4
#define nxn_addmul_1_core2 __orvek_onxn_addmul_1_core2
#define nxn_addmul_1_coreinhm __orvek_onxn_addmul_1_coreinhm
#define nxn_addmul_1_coreisbr __orvek_onxn_addmul_1_coreisbr
#define nxn_addmul_1_coreihwl __orvek_onxn_addmul_1_coreihwl
#define nxn_addmul_1_coreibwl __orvek_onxn_addmul_1_coreibwl
#define nxn_addmul_1_atom __orvek_onxn_addmul_1_atom
#define nxn_addmul_1_silvermont __orvek_onxn_addmul_1_silvermont
#define nxn_addmul_1_goldmont __orvek_onxn_addmul_1_goldmont
#define nxn_addmul_1c_x86_64 __orvek_onxn_addmul_1c_x86_64
#define nxn_addmul_1c_bd1 __orvek_onxn_addmul_1c_bd1
#define nxn_addmul_1c_bt1 __orvek_onxn_addmul_1c_bt1
#define nxn_addmul_1c_zen __orvek_onxn_addmul_1c_zen
#define nxn_addmul_1c_pentium4 __orvek_onxn_addmul_1c_pentium4
#define nxn_addmul_1c_core2 __orvek_onxn_addmul_1c_core2
#define nxn_addmul_1c_coreinhm __orvek_onxn_addmul_1c_coreinhm
#define nxn_addmul_1c_coreisbr __orvek_onxn_addmul_1c_coreisbr
#define nxn_addmul_1c_coreihwl __orvek_onxn_addmul_1c_coreihwl
#define nxn_addmul_1c_coreibwl __orvek_onxn_addmul_1c_coreibwl
#define nxn_addmul_1c_atom __orvek_onxn_addmul_1c_atom
#define nxn_addmul_1c_silvermont __orvek_onxn_addmul_1c_silvermont
#define nxn_addmul_1c_goldmont __orvek_onxn_addmul_1c_goldmont
ORVEK_API nx_limb_t nxn_addmul_1_x86_64(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1_bd1(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1_bt1(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1_zen(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1_pentium4(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1_core2(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1_coreinhm(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1_coreisbr(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1_coreihwl(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1_coreibwl(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1_atom(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1_silvermont(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1_goldmont(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1c_x86_64(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1c_bd1(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1c_bt1(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1c_zen(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1c_pentium4(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1c_core2(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1c_coreinhm(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1c_coreisbr(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1c_coreihwl(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1c_coreibwl(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1c_atom(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1c_silvermont(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_addmul_1c_goldmont(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
#define nxn_addmul_2_k8 __orvek_onxn_addmul_2_k8
#define nxn_addmul_2_bd1 __orvek_onxn_addmul_2_bd1
#define nxn_addmul_2_pentium4 __orvek_onxn_addmul_2_pentium4
#define nxn_addmul_2_coreisbr __orvek_onxn_addmul_2_coreisbr
#define nxn_addmul_2_coreihwl __orvek_onxn_addmul_2_coreihwl
#define nxn_addmul_2_atom __orvek_onxn_addmul_2_atom
ORVEK_API nx_limb_t nxn_addmul_2_k8(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr);
ORVEK_API nx_limb_t nxn_addmul_2_bd1(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr);
ORVEK_API nx_limb_t nxn_addmul_2_pentium4(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr);
ORVEK_API nx_limb_t nxn_addmul_2_coreisbr(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr);
ORVEK_API nx_limb_t nxn_addmul_2_coreihwl(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr);
ORVEK_API nx_limb_t nxn_addmul_2_atom(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr);
#define nxn_bdiv_dbm1c_x86_64 __orvek_onxn_bdiv_dbm1c_x86_64
ORVEK_API nx_limb_t nxn_bdiv_dbm1c_x86_64(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
#define nxn_cnd_add_n_x86_64 __orvek_onxn_cnd_add_n_x86_64
#define nxn_cnd_add_n_coreisbr __orvek_onxn_cnd_add_n_coreisbr
#define nxn_cnd_add_n_atom __orvek_onxn_cnd_add_n_atom
ORVEK_API nx_limb_t nxn_cnd_add_n_x86_64(nx_limb_t, nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_cnd_add_n_coreisbr(nx_limb_t, nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_cnd_add_n_atom(nx_limb_t, nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
#define nxn_cnd_sub_n_x86_64 __orvek_onxn_cnd_sub_n_x86_64
#define nxn_cnd_sub_n_coreisbr __orvek_onxn_cnd_sub_n_coreisbr
#define nxn_cnd_sub_n_atom __orvek_onxn_cnd_sub_n_atom
ORVEK_API nx_limb_t nxn_cnd_sub_n_x86_64(nx_limb_t, nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_cnd_sub_n_coreisbr(nx_limb_t, nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_cnd_sub_n_atom(nx_limb_t, nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
#define nxn_com_x86_64 __orvek_onxn_com_x86_64
#define nxn_com_bd1 __orvek_onxn_com_bd1
#define nxn_com_bt2 __orvek_onxn_com_bt2
#define nxn_com_zen __orvek_onxn_com_zen
#define nxn_com_core2 __orvek_onxn_com_core2
#define nxn_com_atom __orvek_onxn_com_atom
ORVEK_API void nxn_com_x86_64(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_com_bd1(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_com_bt2(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_com_zen(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_com_core2(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_com_atom(nx_ptr, nx_srcptr, nx_size_t);
#define nxn_copyd_x86_64 __orvek_onxn_copyd_x86_64
#define nxn_copyd_bd1 __orvek_onxn_copyd_bd1
#define nxn_copyd_bt1 __orvek_onxn_copyd_bt1
#define nxn_copyd_bt2 __orvek_onxn_copyd_bt2
#define nxn_copyd_zen __orvek_onxn_copyd_zen
#define nxn_copyd_core2 __orvek_onxn_copyd_core2
#define nxn_copyd_atom __orvek_onxn_copyd_atom
#define nxn_copyd_nano __orvek_onxn_copyd_nano
ORVEK_API void nxn_copyd_x86_64(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_copyd_bd1(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_copyd_bt1(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_copyd_bt2(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_copyd_zen(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_copyd_core2(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_copyd_atom(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_copyd_nano(nx_ptr, nx_srcptr, nx_size_t);
#define nxn_copyi_x86_64 __orvek_onxn_copyi_x86_64
#define nxn_copyi_bd1 __orvek_onxn_copyi_bd1
#define nxn_copyi_bt1 __orvek_onxn_copyi_bt1
#define nxn_copyi_bt2 __orvek_onxn_copyi_bt2
#define nxn_copyi_zen __orvek_onxn_copyi_zen
#define nxn_copyi_core2 __orvek_onxn_copyi_core2
#define nxn_copyi_atom __orvek_onxn_copyi_atom
#define nxn_copyi_nano __orvek_onxn_copyi_nano
ORVEK_API void nxn_copyi_x86_64(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_copyi_bd1(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_copyi_bt1(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_copyi_bt2(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_copyi_zen(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_copyi_core2(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_copyi_atom(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_copyi_nano(nx_ptr, nx_srcptr, nx_size_t);
#define nxn_divexact_1_x86_64 __orvek_onxn_divexact_1_x86_64
#define nxn_divexact_1_atom __orvek_onxn_divexact_1_atom
#define nxn_divexact_1_nano __orvek_onxn_divexact_1_nano
ORVEK_API void nxn_divexact_1_x86_64(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API void nxn_divexact_1_atom(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API void nxn_divexact_1_nano(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
#define nxn_divrem_1_x86_64 __orvek_onxn_divrem_1_x86_64
#define nxn_divrem_1_core2 __orvek_onxn_divrem_1_core2
#define nxn_divrem_1_coreisbr __orvek_onxn_divrem_1_coreisbr
ORVEK_API nx_limb_t nxn_divrem_1_x86_64(nx_ptr, nx_size_t, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_divrem_1_core2(nx_ptr, nx_size_t, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_divrem_1_coreisbr(nx_ptr, nx_size_t, nx_srcptr, nx_size_t, nx_limb_t);
#define nxn_gcd_11_x86_64 __orvek_onxn_gcd_11_x86_64
#define nxn_gcd_11_k10 __orvek_onxn_gcd_11_k10
#define nxn_gcd_11_bd1 __orvek_onxn_gcd_11_bd1
#define nxn_gcd_11_bt1 __orvek_onxn_gcd_11_bt1
#define nxn_gcd_11_bt2 __orvek_onxn_gcd_11_bt2
#define nxn_gcd_11_zen __orvek_onxn_gcd_11_zen
#define nxn_gcd_11_core2 __orvek_onxn_gcd_11_core2
#define nxn_gcd_11_coreisbr __orvek_onxn_gcd_11_coreisbr
#define nxn_gcd_11_nano __orvek_onxn_gcd_11_nano
ORVEK_API nx_limb_t nxn_gcd_11_x86_64(nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_gcd_11_k10(nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_gcd_11_bd1(nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_gcd_11_bt1(nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_gcd_11_bt2(nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_gcd_11_zen(nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_gcd_11_core2(nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_gcd_11_coreisbr(nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_gcd_11_nano(nx_limb_t, nx_limb_t);
#define nxn_lshift_x86_64 __orvek_onxn_lshift_x86_64
#define nxn_lshift_k10 __orvek_onxn_lshift_k10
#define nxn_lshift_zen __orvek_onxn_lshift_zen
#define nxn_lshift_pentium4 __orvek_onxn_lshift_pentium4
#define nxn_lshift_core2 __orvek_onxn_lshift_core2
#define nxn_lshift_coreisbr __orvek_onxn_lshift_coreisbr
#define nxn_lshift_atom __orvek_onxn_lshift_atom
#define nxn_lshift_silvermont __orvek_onxn_lshift_silvermont
ORVEK_API nx_limb_t nxn_lshift_x86_64(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_lshift_k10(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_lshift_zen(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_lshift_pentium4(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_lshift_core2(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_lshift_coreisbr(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_lshift_atom(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_lshift_silvermont(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
#define nxn_lshiftc_x86_64 __orvek_onxn_lshiftc_x86_64
#define nxn_lshiftc_k10 __orvek_onxn_lshiftc_k10
#define nxn_lshiftc_zen __orvek_onxn_lshiftc_zen
#define nxn_lshiftc_pentium4 __orvek_onxn_lshiftc_pentium4
#define nxn_lshiftc_core2 __orvek_onxn_lshiftc_core2
#define nxn_lshiftc_coreisbr __orvek_onxn_lshiftc_coreisbr
#define nxn_lshiftc_atom __orvek_onxn_lshiftc_atom
#define nxn_lshiftc_silvermont __orvek_onxn_lshiftc_silvermont
ORVEK_API nx_limb_t nxn_lshiftc_x86_64(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_lshiftc_k10(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_lshiftc_zen(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_lshiftc_pentium4(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_lshiftc_core2(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_lshiftc_coreisbr(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_lshiftc_atom(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_lshiftc_silvermont(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
#define nxn_mod_1_1p_x86_64 __orvek_onxn_mod_1_1p_x86_64
ORVEK_API nx_limb_t nxn_mod_1_1p_x86_64(nx_srcptr, nx_size_t, nx_limb_t, const nx_limb_t[4]);
#define nxn_mod_1_1p_cps_x86_64 __orvek_onxn_mod_1_1p_cps_x86_64
ORVEK_API void nxn_mod_1_1p_cps_x86_64(nx_limb_t[4], nx_limb_t);
#define nxn_mod_1s_2p_x86_64 __orvek_onxn_mod_1s_2p_x86_64
ORVEK_API nx_limb_t nxn_mod_1s_2p_x86_64(nx_srcptr, nx_size_t, nx_limb_t, const nx_limb_t[5]);
#define nxn_mod_1s_2p_cps_x86_64 __orvek_onxn_mod_1s_2p_cps_x86_64
ORVEK_API void nxn_mod_1s_2p_cps_x86_64(nx_limb_t[5], nx_limb_t);
#define nxn_mod_1s_4p_x86_64 __orvek_onxn_mod_1s_4p_x86_64
ORVEK_API nx_limb_t nxn_mod_1s_4p_x86_64(nx_srcptr, nx_size_t, nx_limb_t, const nx_limb_t[7]);
#define nxn_mod_1s_4p_cps_x86_64 __orvek_onxn_mod_1s_4p_cps_x86_64
ORVEK_API void nxn_mod_1s_4p_cps_x86_64(nx_limb_t[7], nx_limb_t);
#define nxn_mod_34lsub1_x86_64 __orvek_onxn_mod_34lsub1_x86_64
#define nxn_mod_34lsub1_pentium4 __orvek_onxn_mod_34lsub1_pentium4
ORVEK_API nx_limb_t nxn_mod_34lsub1_x86_64(nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_mod_34lsub1_pentium4(nx_srcptr, nx_size_t);
#define nxn_modexact_1c_odd_x86_64 __orvek_onxn_modexact_1c_odd_x86_64
ORVEK_API nx_limb_t nxn_modexact_1c_odd_x86_64(nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
#define nxn_mul_1_x86_64 __orvek_onxn_mul_1_x86_64
#define nxn_mul_1_bd1 __orvek_onxn_mul_1_bd1
#define nxn_mul_1_bt1 __orvek_onxn_mul_1_bt1
#define nxn_mul_1_zen __orvek_onxn_mul_1_zen
#define nxn_mul_1_pentium4 __orvek_onxn_mul_1_pentium4
#define nxn_mul_1_coreisbr __orvek_onxn_mul_1_coreisbr
#define nxn_mul_1_coreihwl __orvek_onxn_mul_1_coreihwl
#define nxn_mul_1_coreibwl __orvek_onxn_mul_1_coreibwl
#define nxn_mul_1_atom __orvek_onxn_mul_1_atom
#define nxn_mul_1_silvermont __orvek_onxn_mul_1_silvermont
#define nxn_mul_1_goldmont __orvek_onxn_mul_1_goldmont
#define nxn_mul_1c_x86_64 __orvek_onxn_mul_1c_x86_64
#define nxn_mul_1c_bd1 __orvek_onxn_mul_1c_bd1
#define nxn_mul_1c_bt1 __orvek_onxn_mul_1c_bt1
#define nxn_mul_1c_zen __orvek_onxn_mul_1c_zen
#define nxn_mul_1c_pentium4 __orvek_onxn_mul_1c_pentium4
#define nxn_mul_1c_coreisbr __orvek_onxn_mul_1c_coreisbr
#define nxn_mul_1c_coreihwl __orvek_onxn_mul_1c_coreihwl
#define nxn_mul_1c_coreibwl __orvek_onxn_mul_1c_coreibwl
#define nxn_mul_1c_atom __orvek_onxn_mul_1c_atom
#define nxn_mul_1c_silvermont __orvek_onxn_mul_1c_silvermont
#define nxn_mul_1c_goldmont __orvek_onxn_mul_1c_goldmont
ORVEK_API nx_limb_t nxn_mul_1_x86_64(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1_bd1(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1_bt1(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1_zen(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1_pentium4(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1_coreisbr(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1_coreihwl(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1_coreibwl(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1_atom(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1_silvermont(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1_goldmont(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1c_x86_64(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1c_bd1(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1c_bt1(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1c_zen(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1c_pentium4(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1c_coreisbr(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1c_coreihwl(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1c_coreibwl(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1c_atom(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1c_silvermont(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_mul_1c_goldmont(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
#define nxn_mul_basecase_k8 __orvek_onxn_mul_basecase_k8
#define nxn_mul_basecase_bd1 __orvek_onxn_mul_basecase_bd1
#define nxn_mul_basecase_bt1 __orvek_onxn_mul_basecase_bt1
#define nxn_mul_basecase_zen __orvek_onxn_mul_basecase_zen
#define nxn_mul_basecase_pentium4 __orvek_onxn_mul_basecase_pentium4
#define nxn_mul_basecase_core2 __orvek_onxn_mul_basecase_core2
#define nxn_mul_basecase_coreisbr __orvek_onxn_mul_basecase_coreisbr
#define nxn_mul_basecase_coreihwl __orvek_onxn_mul_basecase_coreihwl
#define nxn_mul_basecase_coreibwl __orvek_onxn_mul_basecase_coreibwl
#define nxn_mul_basecase_silvermont __orvek_onxn_mul_basecase_silvermont
ORVEK_API void nxn_mul_basecase_k8(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mul_basecase_bd1(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mul_basecase_bt1(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mul_basecase_zen(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mul_basecase_pentium4(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mul_basecase_core2(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mul_basecase_coreisbr(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mul_basecase_coreihwl(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mul_basecase_coreibwl(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mul_basecase_silvermont(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);
#define nxn_mullo_basecase_k8 __orvek_onxn_mullo_basecase_k8
#define nxn_mullo_basecase_zen __orvek_onxn_mullo_basecase_zen
#define nxn_mullo_basecase_pentium4 __orvek_onxn_mullo_basecase_pentium4
#define nxn_mullo_basecase_core2 __orvek_onxn_mullo_basecase_core2
#define nxn_mullo_basecase_coreisbr __orvek_onxn_mullo_basecase_coreisbr
#define nxn_mullo_basecase_coreihwl __orvek_onxn_mullo_basecase_coreihwl
#define nxn_mullo_basecase_coreibwl __orvek_onxn_mullo_basecase_coreibwl
#define nxn_mullo_basecase_silvermont __orvek_onxn_mullo_basecase_silvermont
ORVEK_API void nxn_mullo_basecase_k8(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mullo_basecase_zen(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mullo_basecase_pentium4(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mullo_basecase_core2(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mullo_basecase_coreisbr(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mullo_basecase_coreihwl(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mullo_basecase_coreibwl(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_mullo_basecase_silvermont(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
#define nxn_preinv_divrem_1_x86_64 __orvek_onxn_preinv_divrem_1_x86_64
#define nxn_preinv_divrem_1_core2 __orvek_onxn_preinv_divrem_1_core2
ORVEK_API nx_limb_t nxn_preinv_divrem_1_x86_64(nx_ptr, nx_size_t, nx_srcptr, nx_size_t, nx_limb_t,
                                               nx_limb_t, int);
ORVEK_API nx_limb_t nxn_preinv_divrem_1_core2(nx_ptr, nx_size_t, nx_srcptr, nx_size_t, nx_limb_t,
                                              nx_limb_t, int);
#define nxn_redc_1_k8 __orvek_onxn_redc_1_k8
#define nxn_redc_1_bt1 __orvek_onxn_redc_1_bt1
#define nxn_redc_1_pentium4 __orvek_onxn_redc_1_pentium4
#define nxn_redc_1_core2 __orvek_onxn_redc_1_core2
#define nxn_redc_1_coreinhm __orvek_onxn_redc_1_coreinhm
#define nxn_redc_1_coreisbr __orvek_onxn_redc_1_coreisbr
#define nxn_redc_1_coreihwl __orvek_onxn_redc_1_coreihwl
#define nxn_redc_1_atom __orvek_onxn_redc_1_atom
#define nxn_redc_1_goldmont __orvek_onxn_redc_1_goldmont
ORVEK_API nx_limb_t nxn_redc_1_k8(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_redc_1_bt1(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_redc_1_pentium4(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_redc_1_core2(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_redc_1_coreinhm(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_redc_1_coreisbr(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_redc_1_coreihwl(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_redc_1_atom(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_redc_1_goldmont(nx_ptr, nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
#define nxn_rshift_x86_64 __orvek_onxn_rshift_x86_64
#define nxn_rshift_k10 __orvek_onxn_rshift_k10
#define nxn_rshift_zen __orvek_onxn_rshift_zen
#define nxn_rshift_pentium4 __orvek_onxn_rshift_pentium4
#define nxn_rshift_core2 __orvek_onxn_rshift_core2
#define nxn_rshift_coreisbr __orvek_onxn_rshift_coreisbr
#define nxn_rshift_atom __orvek_onxn_rshift_atom
#define nxn_rshift_silvermont __orvek_onxn_rshift_silvermont
ORVEK_API nx_limb_t nxn_rshift_x86_64(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_rshift_k10(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_rshift_zen(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_rshift_pentium4(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_rshift_core2(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_rshift_coreisbr(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_rshift_atom(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
ORVEK_API nx_limb_t nxn_rshift_silvermont(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
#define nxn_sqr_basecase_k8 __orvek_onxn_sqr_basecase_k8
#define nxn_sqr_basecase_bt1 __orvek_onxn_sqr_basecase_bt1
#define nxn_sqr_basecase_zen __orvek_onxn_sqr_basecase_zen
#define nxn_sqr_basecase_pentium4 __orvek_onxn_sqr_basecase_pentium4
#define nxn_sqr_basecase_core2 __orvek_onxn_sqr_basecase_core2
#define nxn_sqr_basecase_coreisbr __orvek_onxn_sqr_basecase_coreisbr
#define nxn_sqr_basecase_coreihwl __orvek_onxn_sqr_basecase_coreihwl
#define nxn_sqr_basecase_coreibwl __orvek_onxn_sqr_basecase_coreibwl
#define nxn_sqr_basecase_silvermont __orvek_onxn_sqr_basecase_silvermont
ORVEK_API void nxn_sqr_basecase_k8(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_sqr_basecase_bt1(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_sqr_basecase_zen(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_sqr_basecase_pentium4(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_sqr_basecase_core2(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_sqr_basecase_coreisbr(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_sqr_basecase_coreihwl(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_sqr_basecase_coreibwl(nx_ptr, nx_srcptr, nx_size_t);
ORVEK_API void nxn_sqr_basecase_silvermont(nx_ptr, nx_srcptr, nx_size_t);
#define nxn_sub_n_x86_64 __orvek_onxn_sub_n_x86_64
#define nxn_sub_n_bd1 __orvek_onxn_sub_n_bd1
#define nxn_sub_n_bt1 __orvek_onxn_sub_n_bt1
#define nxn_sub_n_pentium4 __orvek_onxn_sub_n_pentium4
#define nxn_sub_n_core2 __orvek_onxn_sub_n_core2
#define nxn_sub_n_coreisbr __orvek_onxn_sub_n_coreisbr
#define nxn_sub_n_coreihwl __orvek_onxn_sub_n_coreihwl
#define nxn_sub_n_atom __orvek_onxn_sub_n_atom
#define nxn_sub_n_silvermont __orvek_onxn_sub_n_silvermont
#define nxn_sub_n_goldmont __orvek_onxn_sub_n_goldmont
#define nxn_sub_nc_x86_64 __orvek_onxn_sub_nc_x86_64
#define nxn_sub_nc_bd1 __orvek_onxn_sub_nc_bd1
#define nxn_sub_nc_bt1 __orvek_onxn_sub_nc_bt1
#define nxn_sub_nc_pentium4 __orvek_onxn_sub_nc_pentium4
#define nxn_sub_nc_core2 __orvek_onxn_sub_nc_core2
#define nxn_sub_nc_coreisbr __orvek_onxn_sub_nc_coreisbr
#define nxn_sub_nc_coreihwl __orvek_onxn_sub_nc_coreihwl
#define nxn_sub_nc_atom __orvek_onxn_sub_nc_atom
#define nxn_sub_nc_silvermont __orvek_onxn_sub_nc_silvermont
#define nxn_sub_nc_goldmont __orvek_onxn_sub_nc_goldmont
ORVEK_API nx_limb_t nxn_sub_n_x86_64(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sub_n_bd1(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sub_n_bt1(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sub_n_pentium4(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sub_n_core2(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sub_n_coreisbr(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sub_n_coreihwl(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sub_n_atom(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sub_n_silvermont(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sub_n_goldmont(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sub_nc_x86_64(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_sub_nc_bd1(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_sub_nc_bt1(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_sub_nc_pentium4(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_sub_nc_core2(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_sub_nc_coreisbr(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_sub_nc_coreihwl(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_sub_nc_atom(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_sub_nc_silvermont(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_sub_nc_goldmont(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t, nx_limb_t);
#define nxn_sublsh1_n_x86_64 __orvek_onxn_sublsh1_n_x86_64
#define nxn_sublsh1_n_bd1 __orvek_onxn_sublsh1_n_bd1
#define nxn_sublsh1_n_zen __orvek_onxn_sublsh1_n_zen
#define nxn_sublsh1_n_pentium4 __orvek_onxn_sublsh1_n_pentium4
#define nxn_sublsh1_n_core2 __orvek_onxn_sublsh1_n_core2
#define nxn_sublsh1_n_atom __orvek_onxn_sublsh1_n_atom
ORVEK_API nx_limb_t nxn_sublsh1_n_x86_64(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sublsh1_n_bd1(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sublsh1_n_zen(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sublsh1_n_pentium4(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sublsh1_n_core2(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
ORVEK_API nx_limb_t nxn_sublsh1_n_atom(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
#define nxn_submul_1_x86_64 __orvek_onxn_submul_1_x86_64
#define nxn_submul_1_bd1 __orvek_onxn_submul_1_bd1
#define nxn_submul_1_bt1 __orvek_onxn_submul_1_bt1
#define nxn_submul_1_zen __orvek_onxn_submul_1_zen
#define nxn_submul_1_pentium4 __orvek_onxn_submul_1_pentium4
#define nxn_submul_1_core2 __orvek_onxn_submul_1_core2
#define nxn_submul_1_coreinhm __orvek_onxn_submul_1_coreinhm
#define nxn_submul_1_coreisbr __orvek_onxn_submul_1_coreisbr
#define nxn_submul_1_coreihwl __orvek_onxn_submul_1_coreihwl
#define nxn_submul_1_atom __orvek_onxn_submul_1_atom
#define nxn_submul_1_silvermont __orvek_onxn_submul_1_silvermont
#define nxn_submul_1_goldmont __orvek_onxn_submul_1_goldmont
#define nxn_submul_1c_x86_64 __orvek_onxn_submul_1c_x86_64
#define nxn_submul_1c_bd1 __orvek_onxn_submul_1c_bd1
#define nxn_submul_1c_bt1 __orvek_onxn_submul_1c_bt1
#define nxn_submul_1c_zen __orvek_onxn_submul_1c_zen
#define nxn_submul_1c_pentium4 __orvek_onxn_submul_1c_pentium4
#define nxn_submul_1c_core2 __orvek_onxn_submul_1c_core2
#define nxn_submul_1c_coreinhm __orvek_onxn_submul_1c_coreinhm
#define nxn_submul_1c_coreisbr __orvek_onxn_submul_1c_coreisbr
#define nxn_submul_1c_coreihwl __orvek_onxn_submul_1c_coreihwl
#define nxn_submul_1c_atom __orvek_onxn_submul_1c_atom
#define nxn_submul_1c_silvermont __orvek_onxn_submul_1c_silvermont
#define nxn_submul_1c_goldmont __orvek_onxn_submul_1c_goldmont
ORVEK_API nx_limb_t nxn_submul_1_x86_64(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1_bd1(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1_bt1(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1_zen(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1_pentium4(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1_core2(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1_coreinhm(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1_coreisbr(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1_coreihwl(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1_atom(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1_silvermont(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1_goldmont(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1c_x86_64(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1c_bd1(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1c_bt1(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1c_zen(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1c_pentium4(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1c_core2(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1c_coreinhm(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1c_coreisbr(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1c_coreihwl(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1c_atom(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1c_silvermont(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);
ORVEK_API nx_limb_t nxn_submul_1c_goldmont(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t, nx_limb_t);

#ifdef __cplusplus
}
#endif

#endif /* ORVEK_H */
