/* Linear kernels for every x86-64 processor: base instructions and SSE2 only.
 *
 *   add_n(rp, up, vp, n)          {rp,n} + c B^n = {up,n} + {vp,n}, returns c
 *   add_nc(rp, up, vp, n, cin)    the same plus the limb cin at the bottom
 *   sub_n, sub_nc                 difference, returns the borrow
 *   addlsh1_n, addlsh2_n          {up,n} + 2 {vp,n}, {up,n} + 4 {vp,n}, returns 0..2, 0..4
 *   sublsh1_n                     {up,n} - 2 {vp,n}, returns 0..2
 *   cnd_add_n(cnd, rp, up, vp, n) {up,n} + {vp,n} when cnd != 0, else {up,n}; carry
 *   cnd_sub_n                     the same with subtraction; borrow
 *   lshift, lshiftc, rshift       cnt in 1..63
 *   com, copyi, copyd
 *   gcd_11(u, v)                  u, v odd
 * n >= 1 (n >= 0 for the copies). Every output may be in place with any
 * input; lshift, lshiftc and copyd also allow rp above up, rshift and copyi
 * rp below up, in an overlapping area.
 *
 * add_n, sub_n: an eight-limb loop indexed by one register counting up to
 * zero (lea and jrcxz leave the carry alone), entered at the limb n mod 8
 * asks for, so no separate loop takes the odd limbs. Each limb is one load,
 * one adc with a memory operand and one store: three memory operations, so
 * one cycle per limb is the bound on a core with three address units, the
 * same as the carry chain. Measured 1.02-1.06 cycles/limb at n = 1000 on a
 * quiet moment of a shared Zen 4 (1.3-1.8 while its other threads were
 * busy, when the same loads and stores without the carry chain ran at 1.3
 * as well).
 *
 * addlsh*_n, sublsh1_n, cnd_*_n: forming the second operand (shift, or mask)
 * takes instructions that write the flags, which the carry chain needs, so
 * blocks of eight limbs are formed first and then added with eight adc in a
 * row; the carry is kept between blocks as a mask (sbb r,r; add r,r). The
 * chain costs ten cycles per eight limbs: 1.25 cycles/limb. The
 * subtractions add the complement with the carry meaning "no borrow", so
 * that the same adc with a memory operand serves both. Measured 1.22-1.40
 * (addlsh1_n, addlsh2_n, cnd_add_n, cnd_sub_n) and 1.7 (sublsh1_n, one more
 * instruction per limb) at n = 1000, quiet Zen 4.
 *
 * Shifts, copies and complement move two limbs per SSE2 instruction
 * (psllq/psrlq take the count from a register): shld/shrd run at one per
 * two cycles on current AMD cores. Each step loads every limb it needs
 * before it stores, and later steps read only further along the direction
 * of work. Measured 0.67-0.76 (shifts), 0.48-0.52 (copies, com).
 */

#define NAME(op) __orvek_onxn_##op##_x86_64

#include "asm.inc"

	.text

/* ------------------------------------------------------------ add_n, sub_n
 * rdi rp, rsi up, rdx vp, rcx n, r8 cin (the _nc entry). The pointers are
 * moved to the ends and rcx runs from -n - s up to 0 in steps of eight,
 * s = (8 - n mod 8) mod 8 being the slot of the eight-limb step at which
 * the first limb falls (entered by a jump table). The carry-in is a whole
 * limb: it is added to (subtracted from) the result afterwards, walking up
 * while it carries, which is one limb nearly always.
 */
.macro SUMLIMB op, k
	mov	8*\k(%rsi,%rcx,8), %rax
	\op	8*\k(%rdx,%rcx,8), %rax
	mov	%rax, 8*\k(%rdi,%rcx,8)
.endm

.macro ADDSUB op, op1, name, namec
FUNC \namec
	jmp	1f
ENDF \namec
FUNC \name
	xor	%r8d, %r8d
1:	mov	%rcx, %r9		/* n, for the carry-in walk */
	lea	(%rsi,%rcx,8), %rsi
	lea	(%rdx,%rcx,8), %rdx
	lea	(%rdi,%rcx,8), %rdi
	mov	%ecx, %eax
	neg	%eax
	and	$7, %eax		/* s */
	neg	%rcx
	sub	%rax, %rcx		/* -n - s */
	lea	20f(%rip), %r10
	movslq	(%r10,%rax,4), %r11
	add	%r10, %r11
	clc
	jmp	*%r11
	.p2align 4
10:	SUMLIMB	\op, 0
11:	SUMLIMB	\op, 1
12:	SUMLIMB	\op, 2
13:	SUMLIMB	\op, 3
14:	SUMLIMB	\op, 4
15:	SUMLIMB	\op, 5
16:	SUMLIMB	\op, 6
17:	SUMLIMB	\op, 7
	lea	8(%rcx), %rcx
	jrcxz	18f
	jmp	10b
18:	mov	$0, %eax
	adc	$0, %eax
	test	%r8, %r8
	jnz	2f
	ret
2:	neg	%r9			/* the carry-in, from limb 0 up */
3:	\op1	%r8, (%rdi,%r9,8)
	jnc	4f
	mov	$1, %r8d
	inc	%r9
	jnz	3b
	inc	%eax			/* it walked off the top */
4:	ret
	.p2align 2
20:	.long	10b-20b, 11b-20b, 12b-20b, 13b-20b, 14b-20b, 15b-20b, 16b-20b, 17b-20b
ENDF \name
.endm

ADDSUB adc, add, NAME(add_n), NAME(add_nc)
ADDSUB sbb, sub, NAME(sub_n), NAME(sub_nc)

/* ------------------------------------------- shifted and masked operands
 * Common body: rdi rp, rsi up, rdx vp, rcx n; r13 holds the bits shifted
 * out of the previous limb (kind lsh) or the mask (kind cnd); r15 the
 * carry as 0 or -1. Operand limbs go to rax rbx rbp r8 r9 r10 r11 r12.
 * comp = 1 complements the operand: the adc then subtracts, with the
 * carry standing for "no borrow".
 */
.macro OPERAND kind, k, comp, off, reg, hin, hout
.ifc \kind, lsh
	mov	\off(%rdx), \hout
	lea	(\hin, \hout, 1 << \k), \reg
	shr	$(64 - \k), \hout
.else
	mov	\off(%rdx), \reg
	and	%r13, \reg
.endif
.if \comp
	not	\reg
.endif
.endm

.macro BLOCKED kind, k, comp
	push	%rbx
	push	%rbp
	push	%r12
	push	%r13
	push	%r14
	push	%r15
.ifc \kind, lsh
	xor	%r13d, %r13d
.else
	mov	%rax, %r13		/* the mask */
.endif
	mov	$-\comp, %r15
	cmp	$8, %rcx
	jb	2f
	.p2align 4
1:	OPERAND	\kind, \k, \comp, 0, %rax, %r13, %r14
	OPERAND	\kind, \k, \comp, 8, %rbx, %r14, %r13
	OPERAND	\kind, \k, \comp, 16, %rbp, %r13, %r14
	OPERAND	\kind, \k, \comp, 24, %r8, %r14, %r13
	OPERAND	\kind, \k, \comp, 32, %r9, %r13, %r14
	OPERAND	\kind, \k, \comp, 40, %r10, %r14, %r13
	OPERAND	\kind, \k, \comp, 48, %r11, %r13, %r14
	OPERAND	\kind, \k, \comp, 56, %r12, %r14, %r13
	add	%r15, %r15		/* CF = carry */
	adc	(%rsi), %rax
	adc	8(%rsi), %rbx
	adc	16(%rsi), %rbp
	adc	24(%rsi), %r8
	adc	32(%rsi), %r9
	adc	40(%rsi), %r10
	adc	48(%rsi), %r11
	adc	56(%rsi), %r12
	sbb	%r15, %r15
	mov	%rax, (%rdi)
	mov	%rbx, 8(%rdi)
	mov	%rbp, 16(%rdi)
	mov	%r8, 24(%rdi)
	mov	%r9, 32(%rdi)
	mov	%r10, 40(%rdi)
	mov	%r11, 48(%rdi)
	mov	%r12, 56(%rdi)
	lea	64(%rsi), %rsi
	lea	64(%rdx), %rdx
	lea	64(%rdi), %rdi
	sub	$8, %rcx
	cmp	$8, %rcx
	jae	1b
2:	test	%rcx, %rcx
	jz	4f
3:	OPERAND	\kind, \k, \comp, 0, %rax, %r13, %r14
.ifc \kind, lsh
	mov	%r14, %r13
.endif
	add	%r15, %r15
	adc	(%rsi), %rax
	sbb	%r15, %r15
	mov	%rax, (%rdi)
	lea	8(%rsi), %rsi
	lea	8(%rdx), %rdx
	lea	8(%rdi), %rdi
	dec	%rcx
	jnz	3b
4:
.ifc \kind, lsh
.if \comp
	lea	1(%r13, %r15), %rax	/* bits out + borrow, borrow = 1 + r15 */
.else
	mov	%r13, %rax
	sub	%r15, %rax		/* bits out + carry */
.endif
.else
.if \comp
	lea	1(%r15), %rax
.else
	mov	%r15, %rax
	neg	%rax
.endif
.endif
	pop	%r15
	pop	%r14
	pop	%r13
	pop	%r12
	pop	%rbp
	pop	%rbx
	ret
.endm

FUNC NAME(addlsh1_n)
	BLOCKED	lsh, 1, 0
ENDF NAME(addlsh1_n)

FUNC NAME(addlsh2_n)
	BLOCKED	lsh, 2, 0
ENDF NAME(addlsh2_n)

FUNC NAME(sublsh1_n)
	BLOCKED	lsh, 1, 1
ENDF NAME(sublsh1_n)

/* cnd_add_n(cnd rdi, rp rsi, up rdx, vp rcx, n r8), after moving the
 * arguments to the places of the body above and the mask to rax: the same
 * instructions and memory accesses whatever cnd is. */
FUNC NAME(cnd_add_n)
	neg	%rdi
	sbb	%rax, %rax		/* mask: all ones when cnd != 0 */
	mov	%rsi, %rdi
	mov	%rdx, %rsi
	mov	%rcx, %rdx
	mov	%r8, %rcx
	BLOCKED	cnd, 0, 0
ENDF NAME(cnd_add_n)

FUNC NAME(cnd_sub_n)
	neg	%rdi
	sbb	%rax, %rax
	mov	%rsi, %rdi
	mov	%rdx, %rsi
	mov	%rcx, %rdx
	mov	%r8, %rcx
	BLOCKED	cnd, 0, 1
ENDF NAME(cnd_sub_n)

/* ------------------------------------------------------------------ shifts
 * rdi rp, rsi up, rdx n, ecx cnt. xmm4 = cnt, xmm5 = 64 - cnt.
 */
.macro LSHIFT name, comp
FUNC \name
	movd	%ecx, %xmm4
	neg	%ecx
	and	$63, %ecx		/* 64 - cnt */
	movd	%ecx, %xmm5
	mov	-8(%rsi,%rdx,8), %rax
	shr	%cl, %rax		/* the bits shifted out */
.if \comp
	pcmpeqd	%xmm6, %xmm6
.endif
	lea	-1(%rdx), %r8		/* highest limb not yet stored */
	cmp	$4, %r8
	jb	2f
	.p2align 4
1:	movdqu	-8(%rsi,%r8,8), %xmm0	/* up[i-1], up[i] */
	movdqu	-16(%rsi,%r8,8), %xmm1	/* up[i-2], up[i-1] */
	movdqu	-24(%rsi,%r8,8), %xmm2
	movdqu	-32(%rsi,%r8,8), %xmm3
	psllq	%xmm4, %xmm0
	psrlq	%xmm5, %xmm1
	psllq	%xmm4, %xmm2
	psrlq	%xmm5, %xmm3
	por	%xmm1, %xmm0
	por	%xmm3, %xmm2
.if \comp
	pxor	%xmm6, %xmm0
	pxor	%xmm6, %xmm2
.endif
	movdqu	%xmm0, -8(%rdi,%r8,8)
	movdqu	%xmm2, -24(%rdi,%r8,8)
	sub	$4, %r8
	cmp	$4, %r8
	jae	1b
2:	cmp	$2, %r8
	jb	3f
	movdqu	-8(%rsi,%r8,8), %xmm0
	movdqu	-16(%rsi,%r8,8), %xmm1
	psllq	%xmm4, %xmm0
	psrlq	%xmm5, %xmm1
	por	%xmm1, %xmm0
.if \comp
	pxor	%xmm6, %xmm0
.endif
	movdqu	%xmm0, -8(%rdi,%r8,8)
	sub	$2, %r8
3:	test	%r8, %r8
	jz	4f
	movq	8(%rsi), %xmm0
	movq	(%rsi), %xmm1
	psllq	%xmm4, %xmm0
	psrlq	%xmm5, %xmm1
	por	%xmm1, %xmm0
.if \comp
	pxor	%xmm6, %xmm0
.endif
	movq	%xmm0, 8(%rdi)
4:	movq	(%rsi), %xmm0
	psllq	%xmm4, %xmm0
.if \comp
	pxor	%xmm6, %xmm0
.endif
	movq	%xmm0, (%rdi)
	ret
ENDF \name
.endm

LSHIFT NAME(lshift), 0
LSHIFT NAME(lshiftc), 1

/* Hidden aliases, so that the division kernels can call the shifts directly
 * (no procedure linkage table), with the standard calling convention and
 * without touching rbx, rbp, r10..r15 or the stack. */
	.globl	orvek_x86_64_lshift
	.hidden	orvek_x86_64_lshift
	.set	orvek_x86_64_lshift, NAME(lshift)
	.globl	orvek_x86_64_rshift
	.hidden	orvek_x86_64_rshift
	.set	orvek_x86_64_rshift, NAME(rshift)

FUNC NAME(rshift)
	movd	%ecx, %xmm4
	neg	%ecx
	and	$63, %ecx		/* 64 - cnt */
	movd	%ecx, %xmm5
	mov	(%rsi), %rax
	shl	%cl, %rax		/* the bits shifted out */
	xor	%r8d, %r8d		/* lowest limb not yet stored */
	lea	-5(%rdx), %r9		/* four limbs from i need up[i+4]: i <= n - 5 */
	test	%r9, %r9
	js	2f
	.p2align 4
1:	movdqu	(%rsi,%r8,8), %xmm0	/* up[i], up[i+1] */
	movdqu	8(%rsi,%r8,8), %xmm1	/* up[i+1], up[i+2] */
	movdqu	16(%rsi,%r8,8), %xmm2
	movdqu	24(%rsi,%r8,8), %xmm3
	psrlq	%xmm4, %xmm0
	psllq	%xmm5, %xmm1
	psrlq	%xmm4, %xmm2
	psllq	%xmm5, %xmm3
	por	%xmm1, %xmm0
	por	%xmm3, %xmm2
	movdqu	%xmm0, (%rdi,%r8,8)
	movdqu	%xmm2, 16(%rdi,%r8,8)
	add	$4, %r8
	cmp	%r9, %r8
	jle	1b
2:	lea	-3(%rdx), %r9		/* two limbs from i need up[i+2] */
	cmp	%r9, %r8
	jg	3f
	movdqu	(%rsi,%r8,8), %xmm0
	movdqu	8(%rsi,%r8,8), %xmm1
	psrlq	%xmm4, %xmm0
	psllq	%xmm5, %xmm1
	por	%xmm1, %xmm0
	movdqu	%xmm0, (%rdi,%r8,8)
	add	$2, %r8
3:	lea	-1(%rdx), %r9
	cmp	%r9, %r8
	je	4f
	movq	(%rsi,%r8,8), %xmm0	/* one limb with an upper neighbour */
	movq	8(%rsi,%r8,8), %xmm1
	psrlq	%xmm4, %xmm0
	psllq	%xmm5, %xmm1
	por	%xmm1, %xmm0
	movq	%xmm0, (%rdi,%r8,8)
	inc	%r8
4:	movq	(%rsi,%r8,8), %xmm0
	psrlq	%xmm4, %xmm0
	movq	%xmm0, (%rdi,%r8,8)
	ret
ENDF NAME(rshift)

/* ------------------------------------------------------- copies, complement
 * rdi rp, rsi up, rdx n.
 */
FUNC NAME(com)
	pcmpeqd	%xmm2, %xmm2
	xor	%eax, %eax
	lea	-4(%rdx), %rcx
	test	%rcx, %rcx
	js	2f
	.p2align 4
1:	movdqu	(%rsi,%rax,8), %xmm0
	movdqu	16(%rsi,%rax,8), %xmm1
	pxor	%xmm2, %xmm0
	pxor	%xmm2, %xmm1
	movdqu	%xmm0, (%rdi,%rax,8)
	movdqu	%xmm1, 16(%rdi,%rax,8)
	add	$4, %rax
	cmp	%rcx, %rax
	jle	1b
2:	cmp	%rdx, %rax
	jae	4f
3:	mov	(%rsi,%rax,8), %rcx
	not	%rcx
	mov	%rcx, (%rdi,%rax,8)
	inc	%rax
	cmp	%rdx, %rax
	jb	3b
4:	ret
ENDF NAME(com)

FUNC NAME(copyi)
	xor	%eax, %eax
	lea	-4(%rdx), %rcx
	test	%rcx, %rcx
	js	2f
	.p2align 4
1:	movdqu	(%rsi,%rax,8), %xmm0
	movdqu	16(%rsi,%rax,8), %xmm1
	movdqu	%xmm0, (%rdi,%rax,8)
	movdqu	%xmm1, 16(%rdi,%rax,8)
	add	$4, %rax
	cmp	%rcx, %rax
	jle	1b
2:	cmp	%rdx, %rax
	jge	4f
3:	mov	(%rsi,%rax,8), %rcx
	mov	%rcx, (%rdi,%rax,8)
	inc	%rax
	cmp	%rdx, %rax
	jl	3b
4:	ret
ENDF NAME(copyi)

FUNC NAME(copyd)
	cmp	$4, %rdx
	jl	2f
	.p2align 4
1:	movdqu	-16(%rsi,%rdx,8), %xmm0
	movdqu	-32(%rsi,%rdx,8), %xmm1
	movdqu	%xmm0, -16(%rdi,%rdx,8)
	movdqu	%xmm1, -32(%rdi,%rdx,8)
	sub	$4, %rdx
	cmp	$4, %rdx
	jge	1b
2:	test	%rdx, %rdx
	jle	4f
3:	mov	-8(%rsi,%rdx,8), %rcx
	mov	%rcx, -8(%rdi,%rdx,8)
	dec	%rdx
	jnz	3b
4:	ret
ENDF NAME(copyd)

/* ------------------------------------------------------------------ gcd_11
 * rdi u, rsi v, both odd. Each step: the smaller stays, the other becomes
 * |u - v| without its trailing zeros (bsf of u - v, which has the same
 * trailing zeros as v - u); u - v for the next step doubles as the loop
 * test. No branch depends on the data: 165 cycles per call on random odd
 * 64-bit pairs, where the portable loop mispredicts its way to 530.
 */
FUNC NAME(gcd_11)
	mov	%rdi, %rdx
	sub	%rsi, %rdx		/* u - v */
	jz	2f
	.p2align 4
1:	bsf	%rdx, %rcx
	mov	%rsi, %rax
	sub	%rdi, %rsi		/* v - u; CF when u > v */
	cmovc	%rdx, %rsi		/* |u - v| */
	cmovc	%rax, %rdi		/* min(u, v) */
	shr	%cl, %rsi
	mov	%rdi, %rdx
	sub	%rsi, %rdx		/* u - v for the next step */
	jnz	1b
2:	mov	%rdi, %rax
	ret
ENDF NAME(gcd_11)

	.section .note.GNU-stack,"",@progbits
