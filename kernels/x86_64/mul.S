/* One-limb multiply kernels for every x86-64 processor:
 *
 *   mul_1(rp, up, n, v), mul_1c(.., c)         {rp,n} + h B^n = {up,n} v (+ c)
 *   addmul_1(rp, up, n, v), addmul_1c(.., c)   {rp,n} + h B^n = {rp,n} + {up,n} v (+ c)
 *   submul_1(rp, up, n, v), submul_1c(.., c)   {rp,n} - h B^n = {rp,n} - {up,n} v (- c)
 * all returning h; n >= 1, mul_1 may run in place, the others need rp != up.
 *
 * Each body has two paths.  Where the processor has BMI2 and ADX (the byte
 * orvek_mulx_adx, written once when the dispatch table is filled), the
 * first instructions jump (from n = 4 on) to the mulx / adcx / adox bodies
 * of mulx_adx.inc and mulx_bmi2.inc, the same code the zen class runs: a
 * processor the class tables do not list is most often a newer one with
 * both extensions.  The test is one load of a byte that stays in the
 * cache and a branch that always goes the same way; the bodies behind it
 * are the ones measured in their own headers.  On Zen 4 the test and jump
 * cost 0 to 2 cycles a call from n = 4 on (x86_64 beside zen in
 * bench_kernels_fast_mul); below 4 limbs the base path is the faster one.
 *
 * Otherwise the base instruction set: `mul` writes rdx:rax and the flags,
 * so one carry limb r8 runs through the loop and each limb is
 *   mul_1     lo + c, hi + CF                       (c -> c: add, adc)
 *   addmul_1  lo + rp[i] first (off the chain), then + c
 *   submul_1  lo + c, then rp[i] - that, the borrow joining hi
 * four limbs per pass, the n mod 4 limbs first one at a time.  The chain
 * through c is two one-cycle steps a limb (three for submul_1), which with
 * `mul`'s two results is what bounds these loops.
 */
#include "mulx_common.inc"
#include "mulx_bmi2.inc"
#include "mulx_adx.inc"

#define NAME(op) __orvek_onxn_##op##_x86_64

	.text

/* The BMI2/ADX bodies under hidden names of their own. */
.macro HIDE fn, fnc
	.hidden	\fn
	.hidden	\fnc
.endm
MUL_1		orvek_x86_64_mul_1_adx, orvek_x86_64_mul_1c_adx, adcx
HIDE		orvek_x86_64_mul_1_adx, orvek_x86_64_mul_1c_adx
ADDMUL_1_ADX	orvek_x86_64_addmul_1_adx, orvek_x86_64_addmul_1c_adx
HIDE		orvek_x86_64_addmul_1_adx, orvek_x86_64_addmul_1c_adx
ADDSUBMUL_1_2P	orvek_x86_64_submul_1_adx, orvek_x86_64_submul_1c_adx, sbb, adcx
HIDE		orvek_x86_64_submul_1_adx, orvek_x86_64_submul_1c_adx

/* Entry of a body: n < 4 stays on the base path, which with no entry table
 * to look up is the faster one there on either kind of processor; then
 * the flag test; then the carry limb in r8 (c for the _1c form, 0
 * otherwise), v in r9, and the pointers moved to the ends with r10 = -n
 * counting up to zero. */
.macro ENTRY fn, fnc, fast, fastc
FUNC \fnc
	cmp	$4, %rdx
	jb	.L\fn\()_go
	cmpb	$0, orvek_mulx_adx(%rip)
	jne	\fastc
	jmp	.L\fn\()_go
ENDF \fnc
FUNC \fn
	cmp	$4, %rdx
	jb	1f
	cmpb	$0, orvek_mulx_adx(%rip)
	jne	\fast
1:	xor	%r8d, %r8d
.L\fn\()_go:
	mov	%rcx, %r9
	lea	(%rsi,%rdx,8), %rsi
	lea	(%rdi,%rdx,8), %rdi
	mov	%rdx, %r10
	neg	%r10
.endm

/* One limb at index r10 + k: the carry limb r8 in and out. */
.macro MUL1_LIMB k
	mov	8*\k(%rsi,%r10,8), %rax
	mul	%r9
	add	%r8, %rax
	adc	$0, %rdx
	mov	%rax, 8*\k(%rdi,%r10,8)
	mov	%rdx, %r8
.endm
.macro ADDMUL1_LIMB k
	mov	8*\k(%rsi,%r10,8), %rax
	mul	%r9
	add	8*\k(%rdi,%r10,8), %rax
	adc	$0, %rdx
	add	%r8, %rax
	adc	$0, %rdx
	mov	%rax, 8*\k(%rdi,%r10,8)
	mov	%rdx, %r8
.endm
.macro SUBMUL1_LIMB k
	mov	8*\k(%rsi,%r10,8), %rax
	mul	%r9
	add	%r8, %rax
	adc	$0, %rdx
	sub	%rax, 8*\k(%rdi,%r10,8)
	adc	$0, %rdx
	mov	%rdx, %r8
.endm

/* The loop of a body: n mod 4 single limbs, then passes of four. */
.macro BODY fn, limb
	test	$1, %r10b
	jz	1f
	\limb	0
	inc	%r10
1:	test	$2, %r10b
	jz	2f
	\limb	0
	\limb	1
	add	$2, %r10
2:	test	%r10, %r10
	jz	9f
	.p2align 4
3:	\limb	0
	\limb	1
	\limb	2
	\limb	3
	add	$4, %r10
	jnz	3b
9:	mov	%r8, %rax
	ret
ENDF \fn
.endm

ENTRY	NAME(mul_1), NAME(mul_1c), orvek_x86_64_mul_1_adx, orvek_x86_64_mul_1c_adx
BODY	NAME(mul_1), MUL1_LIMB
ENTRY	NAME(addmul_1), NAME(addmul_1c), orvek_x86_64_addmul_1_adx, orvek_x86_64_addmul_1c_adx
BODY	NAME(addmul_1), ADDMUL1_LIMB
ENTRY	NAME(submul_1), NAME(submul_1c), orvek_x86_64_submul_1_adx, orvek_x86_64_submul_1c_adx
BODY	NAME(submul_1), SUBMUL1_LIMB

	.section .note.GNU-stack,"",@progbits
