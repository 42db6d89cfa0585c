/* Division by one limb for every x86-64 processor (base instructions only).
 *
 *   divrem_1(qp, qxn, up, n, d)                   {qp, n + qxn} = floor({up,n} B^qxn / d), remainder
 *   preinv_divrem_1(qp, qxn, up, n, d, dinv, shift)   the same with the inverse given, n >= 1
 *   mod_1_1p(up, n, b', cps)    n >= 2      {up,n} mod b with the 1p record
 *   mod_1s_4p(up, n, b', cps)   n >= 1      {up,n} mod b with the 4p record
 *   modexact_1c_odd(up, n, d, c)            r with r B^n == c - {up,n} (mod d), 0 <= r <= d
 *   divexact_1(qp, up, n, d)                {qp,n} = {up,n} / d, d dividing exactly; qp may be up
 *   bdiv_dbm1c(qp, up, n, bd, h)            qp[i] = h - lo(up[i] bd), h -= lo + hi + borrow
 *   mod_34lsub1(up, n)                      a limb congruent to {up,n} mod 2^48 - 1
 * None of them uses the divide instruction.
 *
 * divrem_1: the divisor is normalised (dn = d << cnt, v = floor((B^2 - 1) /
 * dn) - B, from the seed table below and the Newton steps of the portable
 * invert_limb), and so is the dividend. With b2 = B^2 - dn (B + v), a
 * value in [1, dn], a running double-limb remainder (r1, r0) and the next
 * limb u,
 *
 *     r1 B^2 + r0 B + u = dn (r1 B + r1 v) + (r1 b2 + r0 B + u),
 *
 * so the step (r1, r0) <- r1 b2 + (r0, u) keeps the remainder's class and
 * hands r1 to the quotient limb above and r1 v (a double limb) to the two
 * limbs at and above the current one. A carry out of the new double limb is
 * cancelled by subtracting dn from r1 (one more quotient unit above). Only
 * r1 b2 is on the dependency chain: mul, add, adc, lea, cmov, about eight
 * cycles per limb; r1 v runs beside it. The quotient pieces overlap by one
 * limb, so a sum may carry into the limbs already stored; the (rare) carry
 * walks up until absorbed, and never past the quotient's top, since every
 * partial sum is at most the final quotient. After the last limb r1 is
 * reduced below dn once and one ordinary 2/1 step (the estimate from r1 v,
 * two corrections) gives the last quotient limb and the remainder. The qxn
 * fraction limbs are dividend limbs of value zero. For an unnormalised d the
 * dividend shifted left by cnt is first written to the quotient area (the
 * SSE2 lshift) and divided there in place, which keeps the shifting (shld
 * runs at one per two cycles) out of the loop. Measured 7.3-7.6 cycles/limb
 * at n = 1000 on a shared Zen 4 for a normalised d, 8.2-9 for others (the
 * portable 2/1 step loop: 9.5-10).
 *
 * mod_1s_4p: per four limbs, the residue is u0 + u1 B1 + u2 B2 + u3 B3 +
 * rl B4 + rh B5 with Bj = B^j mod b from the record. When b < B/8 (cnt >= 3)
 * the sum stays below B^2 and is added up directly: the chain is one
 * multiplication and four additions, about two cycles per limb. Larger b
 * fold every carry out of B^2 back in as B^2 mod b (which cannot carry
 * again) on an out-of-line branch: 2.2-2.8 cycles per limb measured.
 *
 * mod_1_1p: (rh, rl) <- rh B2 + (rl, u), a carry cancelled by subtracting b'
 * from rh (b' B is a multiple of b); chain mul, add, adc, lea, cmov: about
 * seven cycles per limb, as the portable body (mod_1s_4p is the fast one).
 *
 * modexact_1c_odd, divexact_1: q = inv (s - c) with the 2-adic inverse inv
 * of the odd divisor, c = high(q d) for the next limb. Written as
 * q = (inv s - inv borrow) - inv c, the chain per limb is imul, sub, mul:
 * eight cycles. divexact_1 by an even d = d' 2^s shifts the dividend right
 * into qp first (the SSE2 rshift) and divides by d' there. Measured 7.8
 * (8.5 for an even d) cycles/limb at n = 1000.
 *
 * bdiv_dbm1c: the chain is sub, sbb per limb, 2.6 cycles/limb measured;
 * mod_34lsub1: three independent add/adc pairs per three limbs, 0.7-1.1.
 */

#define NAME(op) __orvek_onxn_##op##_x86_64

#include "asm.inc"

	.text

/* floor((2^19 - 3 2^8) / (i + 256)), i = 0..255: the seed of the inverse. */
	.section .rodata
	.p2align 4
.Linvert_table:
	.set	i, 0
	.rept	256
	.short	((1 << 19) - 3 * (1 << 8)) / (i + 256)
	.set	i, i + 1
	.endr
	.text

/* out = floor((B^2 - 1) / d) - B for a normalised d (in a register other
 * than rax and rdx). Clobbers rax, rdx, t1, t2, t3. */
.macro INVERT d, out, t1, t2, t3
	mov	\d, %rax
	shr	$55, %rax
	lea	.Linvert_table(%rip), \t1
	movzwq	-512(\t1,%rax,2), \out	/* x0: 11 bits */
	mov	\d, \t2
	shr	$24, \t2
	inc	\t2			/* d40 */
	mov	\out, %rax
	imul	\out, %rax
	imul	\t2, %rax
	shr	$40, %rax
	shl	$11, \out
	sub	%rax, \out
	dec	\out			/* x1: 21 bits */
	mov	\out, %rax
	imul	\t2, %rax
	movabs	$0x1000000000000000, \t1
	sub	%rax, \t1
	imul	\out, \t1
	shr	$47, \t1
	shl	$13, \out
	add	\t1, \out		/* x2: 34 bits */
	mov	\d, \t2
	shr	\t2
	mov	\d, \t3
	and	$1, \t3			/* d0 */
	add	\t3, \t2		/* d63 = ceil(d / 2) */
	neg	\t3
	mov	\out, %rax
	shr	%rax
	and	\t3, %rax
	imul	\out, \t2
	sub	\t2, %rax		/* e */
	mul	\out
	shr	%rdx
	shl	$31, \out
	add	%rdx, \out		/* x3 */
	mov	\out, %rax
	mul	\d
	add	\d, %rax
	adc	\d, %rdx		/* high(x3 d + d) + d */
	sub	%rdx, \out
.endm

/* The 2/1 step: (r B + u) / dn with r < dn, v the inverse. q and rem may
 * not be r, u, dn, v, rax, rdx or t; r and u survive. */
.macro DIV2BY1 r, u, dn, v, q, rem, t
	mov	\r, %rax
	mul	\v
	lea	1(\r), \t
	add	\u, %rax		/* ql */
	adc	\t, %rdx		/* qh */
	mov	%rdx, \q
	imul	\dn, %rdx
	mov	\u, \rem
	sub	%rdx, \rem		/* u - qh dn */
	lea	-1(\q), \t
	cmp	%rax, \rem
	cmova	\t, \q			/* the estimate was one too large */
	lea	(\rem,\dn), \t
	cmova	\t, \rem
	cmp	\dn, \rem
	jae	8f			/* rare: one too small */
9:
	.subsection 1
8:	sub	\dn, \rem
	inc	\q
	jmp	9b
	.subsection 0
.endm

/* ---------------------------------------------------------------- divrem_1
 * Registers of the main loop:
 *   rdi qp, rsi up biased so that (rsi, j, 8) is dividend limb j of the
 *   virtual dividend (its integer limbs above the qxn zero limbs), cl cnt,
 *   r8 -dn, r9 v, r10 b2, r11 j, r15 qxn, rbx r1, rbp r0, r12 the quotient
 *   limb pending at j + 2, r13 the one at j + 1, r14 the next dividend limb.
 */

/* One step at position j >= 0 with the next limb in r14: stores the
 * quotient limb at j + 2. */
.macro STEP
	mov	%rbx, %rax
	mul	%r10			/* r1 b2 */
	add	%r14, %rax
	adc	%rbp, %rdx
	mov	%rax, %rbp
	lea	(%rdx,%r8), %r14
	cmovc	%r14, %rdx		/* a carry out: subtract dn */
	adc	%rbx, %r13		/* + r1 + that carry, at j + 1 */
	adc	$0, %r12
	jc	76f
75:	mov	%rbx, %rax
	mov	%rdx, %rbx
	mul	%r9			/* r1 v */
	add	%rdx, %r13
	adc	$0, %r12
	jc	77f
74:	mov	%r12, 16(%rdi,%r11,8)
	mov	%r13, %r12
	mov	%rax, %r13
	.subsection 1
76:	lea	24(%rdi,%r11,8), %r14	/* carry into the limbs stored above */
73:	addq	$1, (%r14)
	lea	8(%r14), %r14
	jc	73b
	jmp	75b
77:	lea	24(%rdi,%r11,8), %r14
73:	addq	$1, (%r14)
	lea	8(%r14), %r14
	jc	73b
	jmp	74b
	.subsection 0
.endm

/* r14 = virtual dividend limb j (j in a register other than rax, r14):
 * (rsi, j, 8) for j >= qxn, zero below. */
.macro FETCH j
	xor	%r14d, %r14d
	cmp	%r15, \j
	jl	1f
	mov	(%rsi,\j,8), %r14
1:
.endm

FUNC NAME(divrem_1)
	mov	%rsi, %rax
	add	%rcx, %rax
	jz	.Ldr_zero		/* n + qxn = 0 */
	push	%rbx
	push	%rbp
	push	%r12
	push	%r13
	push	%r14
	push	%r15
	mov	%rsi, %r15		/* qxn */
	mov	%rdx, %rsi		/* up */
	mov	%rcx, %r11		/* n */
	bsr	%r8, %rcx
	xor	$63, %ecx		/* cnt */
	mov	%r8, %rbx		/* d */
	shl	%cl, %r8		/* dn */
	INVERT	%r8, %r9, %r10, %r12, %r13
	jmp	.Ldr_body
.Ldr_zero:
	xor	%eax, %eax
	ret
ENDF NAME(divrem_1)

FUNC NAME(preinv_divrem_1)
	mov	8(%rsp), %eax		/* shift */
	push	%rbx
	push	%rbp
	push	%r12
	push	%r13
	push	%r14
	push	%r15
	mov	%rsi, %r15
	mov	%rdx, %rsi
	mov	%rcx, %r11
	mov	%eax, %ecx
	mov	%r8, %rbx
	shl	%cl, %r8
	/* fall through into the common body */
.Ldr_body:
	/* rdi qp, rsi up, r11 n, r15 qxn, rbx d, r8 dn, r9 v, cl cnt. */
	xor	%r12d, %r12d		/* u1, the remainder above the virtual dividend */
	test	%r11, %r11
	jz	.Ldr_zero_n
	lea	(%r15,%r11), %rax
	mov	-8(%rsi,%r11,8), %rdx	/* the top limb */
	test	%ecx, %ecx
	jnz	.Ldr_unnorm
	mov	%rdx, %r12
	sub	%rbx, %r12		/* top - d */
	cmovc	%rdx, %r12
	setnc	%dl
	movzbl	%dl, %edx
	mov	%rdx, -8(%rdi,%rax,8)	/* top quotient limb 0 or 1 */
	dec	%r11
.Ldr_zero_n:
	mov	%r15, %rax
	neg	%rax
	lea	(%rsi,%rax,8), %rsi	/* dividend limb j at (rsi, j, 8), j >= qxn */
	jmp	.Ldr_core
.Ldr_unnorm:
	/* The dividend shifted left by cnt goes to qp + qxn, where the loop
	 * below reads it (in place, each limb before its quotient limb is
	 * stored there). */
	cmp	%rbx, %rdx
	jae	1f			/* top >= d: the remainder starts at 0 */
	mov	%rdx, %r12
	movq	$0, -8(%rdi,%rax,8)
	dec	%r11
1:	shl	%cl, %r12
	mov	%rdi, %r13
	test	%r11, %r11
	jz	2f
	mov	%r8, %rbx
	mov	%r9, %rbp
	mov	%r11, %r14
	push	%rcx
	lea	(%rdi,%r15,8), %rdi
	mov	%r11, %rdx
	call	orvek_x86_64_lshift	/* rsi = up, ecx = cnt */
	pop	%rcx
	or	%rax, %r12		/* the bits shifted out of the top */
	mov	%rbx, %r8
	mov	%rbp, %r9
	mov	%r14, %r11
2:	mov	%r13, %rdi
	mov	%r13, %rsi		/* dividend limb j at qp[j], j >= qxn */
.Ldr_core:
	/* u1 in r12, r11 integer limbs left; the virtual dividend has
	 * m = r11 + qxn limbs. */
	mov	%r8, %r10
	imul	%r9, %r10
	neg	%r10			/* b2 = -dn v mod B */
	add	%r15, %r11		/* m */
	neg	%r8			/* -dn */
	mov	%r12, %rbx		/* r1 */
	cmp	$1, %r11
	jg	.Ldr_loop
	jl	.Ldr_m0
	/* m = 1: one 2/1 step */
	xor	%r11d, %r11d
	FETCH	%r11
	mov	%r8, %r13
	neg	%r13			/* dn */
	DIV2BY1	%rbx, %r14, %r13, %r9, %r11, %r15, %r10
	mov	%r11, (%rdi)
	mov	%r15, %rax
	jmp	.Ldr_done
.Ldr_m0:
	mov	%rbx, %rax
	jmp	.Ldr_done

.Ldr_loop:
	/* m >= 2: r0 = limb m - 1, then the step at m - 2 without a store. */
	dec	%r11
	FETCH	%r11
	mov	%r14, %rbp
	dec	%r11
	FETCH	%r11
	mov	%rbx, %rax
	mul	%r9			/* u1 v */
	lea	(%rbx,%rdx), %r12	/* quotient at m - 1: u1 + high (no carry) */
	mov	%rax, %r13		/* quotient at m - 2 */
	mov	%rbx, %rax
	mul	%r10
	add	%r14, %rax
	adc	%rbp, %rdx
	mov	%rax, %rbp
	lea	(%rdx,%r8), %r14
	cmovc	%r14, %rdx
	adc	$0, %r12
	mov	%rdx, %rbx
	dec	%r11			/* j = m - 3 */
	js	.Ldr_finish
	cmp	%r15, %r11
	jl	3f
	.p2align 4
1:	mov	(%rsi,%r11,8), %r14	/* integer limbs */
	STEP
	dec	%r11
	cmp	%r15, %r11
	jge	1b
	test	%r11, %r11
	js	.Ldr_finish
	.p2align 4
3:	xor	%r14d, %r14d		/* fraction limbs */
	STEP
	dec	%r11
	jns	3b

.Ldr_finish:
	/* (r1, r0) below B^2; quotient pending at 1 (r12) and 0 (r13). */
	mov	%r8, %r14
	neg	%r14			/* dn */
	xor	%r11d, %r11d
	cmp	%r14, %rbx
	jb	1f
	sub	%r14, %rbx
	mov	$1, %r11d
1:	DIV2BY1	%rbx, %rbp, %r14, %r9, %r10, %r15, %rsi
	add	%r10, %r13
	adc	%r11, %r12
	jc	5f
2:	mov	%r12, 8(%rdi)
	mov	%r13, (%rdi)
	mov	%r15, %rax
.Ldr_done:
	shr	%cl, %rax
	pop	%r15
	pop	%r14
	pop	%r13
	pop	%r12
	pop	%rbp
	pop	%rbx
	ret
5:	lea	16(%rdi), %r14
3:	addq	$1, (%r14)
	lea	8(%r14), %r14
	jc	3b
	jmp	2b
ENDF NAME(preinv_divrem_1)

/* ------------------------------------------------------ the shared finish
 * rax = the remainder of (rh B + rl) by b: r8 b', r9 bi, cl cnt, r10 b1
 * (B mod b as the records store it). rh in rbx, rl in rbp; clobbers r11,
 * r12, rsi, rdx.
 */
.macro MODFINISH
	test	%ecx, %ecx
	jz	1f
	mov	%rbx, %rax
	mul	%r10			/* rh b1 + rl < (b + 1) B */
	add	%rbp, %rax
	adc	$0, %rdx
	mov	%r8, %r11
	shr	%cl, %r11		/* b */
	mov	%rdx, %r12
	sub	%r11, %r12
	cmovnc	%r12, %rdx		/* below b */
	shld	%cl, %rax, %rdx
	shl	%cl, %rax
	mov	%rdx, %rbx
	mov	%rax, %rbp
	jmp	2f
1:	mov	%rbx, %r12
	sub	%r8, %r12
	cmovnc	%r12, %rbx
2:	DIV2BY1	%rbx, %rbp, %r8, %r9, %r11, %r12, %rsi
	mov	%r12, %rax
	shr	%cl, %rax
.endm

/* ---------------------------------------------------------------- mod_1_1p
 * rdi up, rsi n >= 2, rdx b', rcx cps = {bi, cnt, B mod b (cnt != 0),
 * B^2 mod b' unshifted}.
 */
FUNC NAME(mod_1_1p)
	push	%rbx
	push	%rbp
	push	%r12
	mov	%rdx, %r8		/* b' */
	mov	(%rcx), %r9		/* bi */
	mov	16(%rcx), %r10		/* B mod b, when cnt != 0 */
	mov	24(%rcx), %r11
	mov	8(%rcx), %rcx		/* cnt */
	shr	%cl, %r11		/* B^2 mod b */
	test	%ecx, %ecx
	jnz	1f
	mov	%r8, %r10
	neg	%r10			/* cnt = 0: B mod b = B - b */
1:	mov	-8(%rdi,%rsi,8), %rbx	/* rh */
	mov	-16(%rdi,%rsi,8), %rbp	/* rl */
	mov	%r8, %r12
	neg	%r12			/* -b' */
	sub	$2, %rsi
	jz	3f
	.p2align 4
2:	mov	%rbx, %rax
	mul	%r11
	add	-8(%rdi,%rsi,8), %rax
	adc	%rbp, %rdx
	mov	%rax, %rbp
	lea	(%rdx,%r12), %rbx
	cmovnc	%rdx, %rbx		/* a carry out: subtract b' B */
	dec	%rsi
	jnz	2b
3:	MODFINISH
	pop	%r12
	pop	%rbp
	pop	%rbx
	ret
ENDF NAME(mod_1_1p)

/* --------------------------------------------------------------- mod_1s_4p
 * rdi up, rsi n >= 1, rdx b', rcx cps = {bi, cnt, B1, B2, B3, B4, B5}.
 * The residue is (rh rbx, rl rbp); r12 points at the record, r13 and r14
 * hold B4 and B5 (and r15 B2 on the folding path).
 */

/* (hi, lo) += rdx:rax with a carry out of B^2 folded back in as B^2 mod b
 * (in b2), which cannot carry again. The fold is a branch out of line:
 * predicted not taken, it keeps the chain at add, adc (a cmov form, add,
 * adc, cmov, add, adc, ran 3.3-3.5 cycles/limb against 2.2-2.5 for this,
 * over every operand shape tried). */
.macro ACCF hi, lo, b2
	add	%rax, \lo
	adc	%rdx, \hi
	jc	88f
89:
	.subsection 1
88:	add	\b2, \lo
	adc	$0, \hi
	jmp	89b
	.subsection 0
.endm

FUNC NAME(mod_1s_4p)
	push	%rbx
	push	%rbp
	push	%r12
	push	%r13
	push	%r14
	push	%r15
	mov	%rdx, %r8		/* b' */
	mov	%rcx, %r12		/* the record */
	mov	8(%r12), %rcx		/* cnt */
	mov	%rsi, %r11
	and	$3, %r11d		/* head = n mod 4, or 4 */
	jnz	1f
	mov	$4, %r11d
1:	sub	%r11, %rsi		/* limbs left below the head: a multiple of 4 */
	lea	(%rdi,%rsi,8), %r9	/* the head */
	mov	(%r9), %rbp
	xor	%ebx, %ebx
	cmp	$3, %ecx
	jb	.Lm4_fold
	/* b < B/8: no sum reaches B^2. */
	cmp	$2, %r11
	jb	3f
	mov	8(%r9), %rax
	mulq	16(%r12)
	add	%rax, %rbp
	adc	%rdx, %rbx
	cmp	$3, %r11
	jb	3f
	mov	16(%r9), %rax
	mulq	24(%r12)
	add	%rax, %rbp
	adc	%rdx, %rbx
	cmp	$4, %r11
	jb	3f
	mov	24(%r9), %rax
	mulq	32(%r12)
	add	%rax, %rbp
	adc	%rdx, %rbx
3:	sub	$4, %rsi
	js	.Lm4_finish
	mov	40(%r12), %r13		/* B4 */
	mov	48(%r12), %r14		/* B5 */
	.p2align 4
2:	mov	8(%rdi,%rsi,8), %rax
	mulq	16(%r12)
	mov	(%rdi,%rsi,8), %r9
	xor	%r10d, %r10d
	add	%rax, %r9
	adc	%rdx, %r10
	mov	16(%rdi,%rsi,8), %rax
	mulq	24(%r12)
	add	%rax, %r9
	adc	%rdx, %r10
	mov	24(%rdi,%rsi,8), %rax
	mulq	32(%r12)
	add	%rax, %r9
	adc	%rdx, %r10		/* the limbs' part, off the chain */
	mov	%rbp, %rax
	mul	%r13
	mov	%rax, %rbp
	mov	%rdx, %r11		/* rl B4 */
	mov	%rbx, %rax
	mul	%r14			/* rh B5 */
	add	%r9, %rbp
	adc	%r10, %r11
	add	%rax, %rbp
	adc	%rdx, %r11
	mov	%r11, %rbx
	sub	$4, %rsi
	jns	2b
	jmp	.Lm4_finish

.Lm4_fold:
	/* b >= B/8: carries out of B^2 are folded back in; r15 = B2. For
	 * b < B/2 (cnt = 1, 2) the two
	 * products on the chain, each below b B, sum to less than B^2 and are
	 * added to each other first, saving one fold on the chain. */
	mov	24(%r12), %r15
	cmp	$2, %r11
	jb	3f
	mov	8(%r9), %rax
	mulq	16(%r12)
	ACCF	%rbx, %rbp, %r15
	cmp	$3, %r11
	jb	3f
	mov	16(%r9), %rax
	mulq	24(%r12)
	ACCF	%rbx, %rbp, %r15
	cmp	$4, %r11
	jb	3f
	mov	24(%r9), %rax
	mulq	32(%r12)
	ACCF	%rbx, %rbp, %r15
3:	sub	$4, %rsi
	js	.Lm4_finish
	mov	40(%r12), %r13
	mov	48(%r12), %r14
	cmpq	$0, 8(%r12)
	je	.Lm4_big
	.p2align 4
2:	mov	8(%rdi,%rsi,8), %rax	/* cnt = 1, 2 */
	mulq	16(%r12)
	mov	(%rdi,%rsi,8), %r9
	xor	%r10d, %r10d
	ACCF	%r10, %r9, %r15
	mov	16(%rdi,%rsi,8), %rax
	mulq	24(%r12)
	ACCF	%r10, %r9, %r15
	mov	24(%rdi,%rsi,8), %rax
	mulq	32(%r12)
	ACCF	%r10, %r9, %r15
	mov	%rbp, %rax
	mul	%r13
	mov	%rax, %rbp
	mov	%rdx, %r11		/* rl B4 */
	mov	%rbx, %rax
	mul	%r14			/* rh B5 */
	add	%rbp, %rax
	adc	%r11, %rdx
	ACCF	%r10, %r9, %r15
	mov	%r9, %rbp
	mov	%r10, %rbx
	sub	$4, %rsi
	jns	2b
	jmp	.Lm4_finish
	.p2align 4
.Lm4_big:
2:	mov	8(%rdi,%rsi,8), %rax	/* cnt = 0 */
	mulq	16(%r12)
	mov	(%rdi,%rsi,8), %r9
	xor	%r10d, %r10d
	ACCF	%r10, %r9, %r15
	mov	16(%rdi,%rsi,8), %rax
	mulq	24(%r12)
	ACCF	%r10, %r9, %r15
	mov	24(%rdi,%rsi,8), %rax
	mulq	32(%r12)
	ACCF	%r10, %r9, %r15
	mov	%rbp, %rax
	mul	%r13
	ACCF	%r10, %r9, %r15
	mov	%rbx, %rax
	mul	%r14
	ACCF	%r10, %r9, %r15
	mov	%r9, %rbp
	mov	%r10, %rbx
	sub	$4, %rsi
	jns	2b

.Lm4_finish:
	mov	(%r12), %r9		/* bi */
	mov	16(%r12), %r10		/* B mod b */
	MODFINISH
	pop	%r15
	pop	%r14
	pop	%r13
	pop	%r12
	pop	%rbp
	pop	%rbx
	ret
ENDF NAME(mod_1s_4p)

/* ------------------------------------------------ 2-adic inverse, odd d
 * out = d^-1 mod B: 3d XOR 2 is right to 5 bits, each Newton step
 * x (2 - d x) doubles that. Clobbers t.
 */
.macro BINVERT d, out, t
	lea	(\d,\d,2), \out
	xor	$2, \out
	.rept	4
	mov	\d, \t
	imul	\out, \t
	neg	\t
	add	$2, \t
	imul	\t, \out
	.endr
.endm

/* --------------------------------------------------------- modexact_1c_odd
 * rdi up, rsi n >= 1, rdx d odd, rcx c < d.
 * r8 d, r9 inv, rcx c, r10 borrow as 0 / -1.
 */
FUNC NAME(modexact_1c_odd)
	mov	%rdx, %r8
	BINVERT	%r8, %r9, %rax
	xor	%r10d, %r10d
	lea	(%rdi,%rsi,8), %rdi
	neg	%rsi
	.p2align 4
1:	mov	(%rdi,%rsi,8), %r11	/* s */
	mov	%r11, %rdx
	imul	%r9, %rdx		/* inv s */
	mov	%r10, %rax
	and	%r9, %rax
	sub	%rax, %rdx		/* inv (s - borrow) */
	mov	%rcx, %rax
	sub	%r10, %rax		/* c + borrow */
	cmp	%rax, %r11
	sbb	%r10, %r10		/* the new borrow: s < c + borrow */
	mov	%rcx, %rax
	imul	%r9, %rax		/* inv c: on the chain */
	sub	%rax, %rdx		/* q */
	mov	%rdx, %rax
	mul	%r8
	mov	%rdx, %rcx		/* c = high(q d) */
	inc	%rsi
	jnz	1b
	mov	%rcx, %rax
	sub	%r10, %rax
	ret
ENDF NAME(modexact_1c_odd)

/* -------------------------------------------------------------- divexact_1
 * rdi qp, rsi up, rdx n >= 1, rcx d != 0; qp may be up. d = d' 2^s with
 * d' odd. r8 d', r9 inv, r10 borrow as 0 / -1, r11 h.
 */
FUNC NAME(divexact_1)
	push	%rbx
	push	%r12
	push	%r13
	mov	%rdx, %rbx		/* n */
	bsf	%rcx, %rax
	mov	%rcx, %r8
	mov	%eax, %ecx		/* s */
	shr	%cl, %r8		/* d' */
	test	%ecx, %ecx
	jz	1f
	/* even d: the dividend shifted right by s into qp (its low s bits are
	 * zero when d divides it), then divided in place by d' */
	mov	%rdi, %r12
	mov	%r8, %r13
	call	orvek_x86_64_rshift	/* rdi qp, rsi up, rdx n, ecx s */
	mov	%r12, %rdi
	mov	%r12, %rsi
	mov	%r13, %r8
1:	BINVERT	%r8, %r9, %rax
	xor	%r10d, %r10d
	xor	%r11d, %r11d
	lea	-8(%rsi,%rbx,8), %rsi	/* up + n - 1 */
	lea	-8(%rdi,%rbx,8), %rdi
	dec	%rbx
	jz	3f
	neg	%rbx			/* limb i at (rsi, rbx, 8), rbx = i - (n - 1) */
	.p2align 4
2:	mov	(%rsi,%rbx,8), %rcx	/* x */
	mov	%rcx, %rdx
	imul	%r9, %rdx		/* inv x */
	mov	%r10, %rax
	and	%r9, %rax
	sub	%rax, %rdx		/* inv (x - borrow) */
	mov	%r11, %rax
	sub	%r10, %rax		/* h + borrow */
	cmp	%rax, %rcx
	sbb	%r10, %r10		/* the new borrow: x < h + borrow */
	mov	%r11, %rax
	imul	%r9, %rax		/* inv h: on the chain */
	sub	%rax, %rdx		/* q */
	mov	%rdx, (%rdi,%rbx,8)
	mov	%rdx, %rax
	mul	%r8
	mov	%rdx, %r11		/* h = high(q d') */
	inc	%rbx
	jnz	2b
3:	mov	(%rsi), %rax
	add	%r10, %rax		/* - borrow */
	sub	%r11, %rax		/* - h */
	imul	%r9, %rax
	mov	%rax, (%rdi)
	pop	%r13
	pop	%r12
	pop	%rbx
	ret
ENDF NAME(divexact_1)

/* -------------------------------------------------------------- bdiv_dbm1c
 * rdi qp, rsi up, rdx n >= 1, rcx bd, r8 h. For each limb: (hi, lo) =
 * up[i] bd, qp[i] = h - lo, h = h - lo - hi - borrow. The chain is sub,
 * sbb: two cycles per limb. qp may be up.
 */
.macro DBM1 k
	mov	8*\k(%rsi,%r9,8), %rax
	mul	%rcx
	sub	%rax, %r8
	mov	%r8, 8*\k(%rdi,%r9,8)
	sbb	%rdx, %r8
.endm

FUNC NAME(bdiv_dbm1c)
	mov	%rdx, %r9
	and	$3, %edx
	jz	2f
1:	mov	(%rsi), %rax		/* n mod 4 limbs first */
	mul	%rcx
	sub	%rax, %r8
	mov	%r8, (%rdi)
	sbb	%rdx, %r8
	lea	8(%rsi), %rsi
	lea	8(%rdi), %rdi
	dec	%r9
	test	$3, %r9b
	jnz	1b
2:	test	%r9, %r9
	jz	4f
	lea	(%rsi,%r9,8), %rsi
	lea	(%rdi,%r9,8), %rdi
	neg	%r9
	.p2align 4
3:	DBM1	0
	DBM1	1
	DBM1	2
	DBM1	3
	add	$4, %r9
	jnz	3b
4:	mov	%r8, %rax
	ret
ENDF NAME(bdiv_dbm1c)

/* ------------------------------------------------------------- mod_34lsub1
 * rdi up, rsi n >= 1. B == 2^16 (mod 2^48 - 1): limb 3k + j is summed
 * into accumulator j (weight 2^16j), whose carries are counted apart
 * (weight 2^16(j+1)); the six words are folded at the end.
 */
FUNC NAME(mod_34lsub1)
	mov	(%rdi), %rax
	cmp	$2, %rsi
	jb	9f
	ja	1f
	mov	8(%rdi), %rdx		/* n = 2 */
	mov	%rax, %rcx
	shr	$48, %rcx
	movabs	$0xffffffffffff, %r8
	and	%r8, %rax
	add	%rcx, %rax
	mov	%rdx, %rcx
	shr	$32, %rcx
	add	%rcx, %rax
	mov	%edx, %edx
	shl	$16, %rdx
	add	%rdx, %rax
	ret
1:	push	%rbx
	xor	%eax, %eax		/* a0 */
	xor	%edx, %edx		/* a1 */
	xor	%ecx, %ecx		/* a2 */
	xor	%r8d, %r8d		/* c0 */
	xor	%r9d, %r9d		/* c1 */
	xor	%r10d, %r10d		/* c2 */
	sub	$3, %rsi
	.p2align 4
2:	add	(%rdi), %rax
	adc	$0, %r8
	add	8(%rdi), %rdx
	adc	$0, %r9
	add	16(%rdi), %rcx
	adc	$0, %r10
	lea	24(%rdi), %rdi
	sub	$3, %rsi
	jae	2b
	add	$3, %rsi		/* 0..2 limbs left */
	jz	3f
	add	(%rdi), %rax
	adc	$0, %r8
	cmp	$2, %rsi
	jb	3f
	add	8(%rdi), %rdx
	adc	$0, %r9
3:	/* (a0 & m48) + (a0 >> 48) + ((a1 & m32) << 16) + (a1 >> 32)
	 * + ((a2 & m16) << 32) + (a2 >> 16) + ((c0 & m32) << 16) + (c0 >> 32)
	 * + ((c1 & m16) << 32) + (c1 >> 16) + c2 */
	movabs	$0xffffffffffff, %r11
	mov	%rax, %rbx
	shr	$48, %rbx
	and	%r11, %rax
	add	%rbx, %rax
	mov	%edx, %ebx
	shl	$16, %rbx
	add	%rbx, %rax
	shr	$32, %rdx
	add	%rdx, %rax
	movzwl	%cx, %ebx
	shl	$32, %rbx
	add	%rbx, %rax
	shr	$16, %rcx
	add	%rcx, %rax
	mov	%r8d, %ebx
	shl	$16, %rbx
	add	%rbx, %rax
	shr	$32, %r8
	add	%r8, %rax
	movzwl	%r9w, %ebx
	shl	$32, %rbx
	add	%rbx, %rax
	shr	$16, %r9
	add	%r9, %rax
	add	%r10, %rax
	pop	%rbx
9:	ret
ENDF NAME(mod_34lsub1)

	.section .note.GNU-stack,"",@progbits
