/* Linear kernels for AMD Zen (families 23 and 25): BMI1, BMI2, ADX and AVX2.
 *
 *   addlsh1_n(rp, up, vp, n)   {rp,n} + c B^n = {up,n} + 2 {vp,n}, returns c in 0..2
 *   sublsh1_n(rp, up, vp, n)   {rp,n} - c B^n = {up,n} - 2 {vp,n}, returns c in 0..2
 *   lshift(rp, up, n, cnt)     {rp,n} = {up,n} 2^cnt mod B^n, returns the bits
 *                              shifted out; top limb first, so rp >= up may overlap
 *   lshiftc                    the same with every stored limb complemented
 *   rshift(rp, up, n, cnt)     {rp,n} = {up,n} >> cnt, returns the bits shifted
 *                              out in the high bits; bottom first, rp <= up
 *   com(rp, up, n)             rp[i] = NOT up[i]
 *   copyi(rp, up, n)           increasing addresses (rp <= up may overlap)
 *   copyd(rp, up, n)           decreasing addresses (rp >= up may overlap)
 *   gcd_11(u, v)               u, v odd
 * n >= 1 (n >= 0 for the copies), 1 <= cnt <= 63; every output may be in
 * place with any input.
 *
 * addlsh1_n, sublsh1_n: two carry chains side by side: adox v,v doubles vp
 * in the overflow flag's chain (each limb takes the top bit of the one
 * below), adcx adds the doubled limb to up in the carry flag's chain; the
 * subtraction adds NOT(2v) (not leaves the flags alone) with the carry
 * meaning "no borrow". Four instructions per limb (five to subtract), three
 * of them memory operations, like add_n. Measured 1.25 (1.42) cycles/limb at
 * n = 1000 on an idle moment of the shared Zen 4, where add_n ran at 1.25
 * too; an AVX2 doubling (vector shift, then vmovq/vpextrq to the adc chain)
 * ran at 1.56, shrx and lea doubling at 1.30.

 * Shifts, copies and complement: four limbs per AVX2 instruction; the
 * shifts build limb i from up[i] and its neighbour with two unaligned loads
 * one limb apart. Each step loads everything it needs before it stores,
 * and later steps only read limbs further along the direction of work,
 * which makes the allowed overlaps safe. Leftover limbs go one at a time.
 * Measured 0.36-0.50 (shifts), 0.24-0.26 (copies, com) cycles/limb at
 * n = 1000 on a quiet shared Zen 4, 0.6-1.0 and 0.3-0.6 while it was busy.
 *
 * gcd_11: branch-free steps; the chain per step is sub, tzcnt, shrx, about
 * four cycles. Measured 165 cycles per call on random odd 64-bit pairs
 * (the portable loop's data-dependent branch: 530 once the pairs are too
 * many for the predictor to learn).
 */

#define NAME(op) __orvek_onxn_##op##_zen

#include "../x86_64/asm.inc"

	.text

/* ---------------------------------------------------- addlsh1_n, sublsh1_n
 * rdi rp, rsi up, rdx vp, rcx n. The n mod 8 lowest limbs go one at a time,
 * then blocks of eight: eight loads of vp, eight adox doublings, eight adcx
 * with up from memory, eight stores. rcx counts up to zero in both loops,
 * so that lea, mov and jrcxz (which leave CF and OF alone) can run them.
 */
.macro LSH1LIMB sub
	mov	(%rdx,%rcx,8), %rax
	adox	%rax, %rax
.if \sub
	not	%rax
.endif
	adcx	(%rsi,%rcx,8), %rax
	mov	%rax, (%rdi,%rcx,8)
.endm

.macro LSH1 name, sub
FUNC \name
	push	%rbx
	push	%r12
	push	%r13
	mov	%ecx, %r9d
	and	$7, %r9d		/* h = n mod 8 */
	sub	%r9, %rcx		/* limbs in blocks */
	lea	(%rsi,%r9,8), %rsi	/* the ends of the first h limbs */
	lea	(%rdx,%r9,8), %rdx
	lea	(%rdi,%r9,8), %rdi
	mov	%rcx, %r11
	mov	%rcx, %r10
	neg	%r10
	mov	%r9, %rcx
	neg	%rcx
	xor	%eax, %eax		/* CF = OF = 0 */
.if \sub
	stc				/* no borrow yet */
.endif
	jrcxz	2f
1:	LSH1LIMB \sub
	lea	1(%rcx), %rcx
	jrcxz	2f
	jmp	1b
2:	lea	(%rsi,%r11,8), %rsi	/* the ends of the whole vectors */
	lea	(%rdx,%r11,8), %rdx
	lea	(%rdi,%r11,8), %rdi
	mov	%r10, %rcx
	jrcxz	9f
	jmp	3f
9:	jmp	4f
	.p2align 4
3:	mov	(%rdx,%rcx,8), %rax
	mov	8(%rdx,%rcx,8), %r8
	mov	16(%rdx,%rcx,8), %r9
	mov	24(%rdx,%rcx,8), %r10
	mov	32(%rdx,%rcx,8), %r11
	mov	40(%rdx,%rcx,8), %rbx
	mov	48(%rdx,%rcx,8), %r12
	mov	56(%rdx,%rcx,8), %r13
	adox	%rax, %rax
	adox	%r8, %r8
	adox	%r9, %r9
	adox	%r10, %r10
	adox	%r11, %r11
	adox	%rbx, %rbx
	adox	%r12, %r12
	adox	%r13, %r13
.if \sub
	not	%rax
	not	%r8
	not	%r9
	not	%r10
	not	%r11
	not	%rbx
	not	%r12
	not	%r13
.endif
	adcx	(%rsi,%rcx,8), %rax
	adcx	8(%rsi,%rcx,8), %r8
	adcx	16(%rsi,%rcx,8), %r9
	adcx	24(%rsi,%rcx,8), %r10
	adcx	32(%rsi,%rcx,8), %r11
	adcx	40(%rsi,%rcx,8), %rbx
	adcx	48(%rsi,%rcx,8), %r12
	adcx	56(%rsi,%rcx,8), %r13
	mov	%rax, (%rdi,%rcx,8)
	mov	%r8, 8(%rdi,%rcx,8)
	mov	%r9, 16(%rdi,%rcx,8)
	mov	%r10, 24(%rdi,%rcx,8)
	mov	%r11, 32(%rdi,%rcx,8)
	mov	%rbx, 40(%rdi,%rcx,8)
	mov	%r12, 48(%rdi,%rcx,8)
	mov	%r13, 56(%rdi,%rcx,8)
	lea	8(%rcx), %rcx
	jrcxz	4f
	jmp	3b
4:	mov	$0, %eax
	adox	%rax, %rax		/* the top bit of vp */
	mov	$0, %ecx
	adcx	%rcx, %rcx		/* the carry; for sub, 1 - borrow */
.if \sub
	xor	$1, %ecx
.endif
	add	%rcx, %rax
	pop	%r13
	pop	%r12
	pop	%rbx
	ret
ENDF \name
.endm

LSH1 NAME(addlsh1_n), 0
LSH1 NAME(sublsh1_n), 1

/* ------------------------------------------------------------------ lshift
 * rdi rp, rsi up, rdx n, ecx cnt. Top down: limb i = up[i] << cnt |
 * up[i-1] >> (64 - cnt). xmm4 = cnt, xmm5 = 64 - cnt for the vector
 * shifts; r8 = cnt, rcx = 64 - cnt (mod 64 for shrx) for the scalar ones.
 */
.macro LSHIFT name, comp
FUNC \name
	mov	%ecx, %r8d
	neg	%ecx
	and	$63, %ecx		/* 64 - cnt */
	mov	-8(%rsi,%rdx,8), %r10
	shrx	%rcx, %r10, %rax	/* the bits shifted out */
	vmovq	%r8, %xmm4
	vmovq	%rcx, %xmm5
.if \comp
	vpcmpeqq %ymm6, %ymm6, %ymm6
.endif
	lea	-1(%rdx), %r9		/* highest limb not yet stored */
	cmp	$4, %r9
	jb	2f
	.p2align 4
1:	vmovdqu	-24(%rsi,%r9,8), %ymm0	/* up[i-3..i]   */
	vmovdqu	-32(%rsi,%r9,8), %ymm1	/* up[i-4..i-1] */
	vpsllq	%xmm4, %ymm0, %ymm0
	vpsrlq	%xmm5, %ymm1, %ymm1
	vpor	%ymm1, %ymm0, %ymm0
.if \comp
	vpxor	%ymm6, %ymm0, %ymm0
.endif
	vmovdqu	%ymm0, -24(%rdi,%r9,8)
	sub	$4, %r9
	cmp	$4, %r9
	jae	1b
2:	test	%r9, %r9
	jz	4f
3:	mov	(%rsi,%r9,8), %r10
	mov	-8(%rsi,%r9,8), %r11
	shlx	%r8, %r10, %r10
	shrx	%rcx, %r11, %r11
	or	%r11, %r10
.if \comp
	not	%r10
.endif
	mov	%r10, (%rdi,%r9,8)
	dec	%r9
	jnz	3b
4:	mov	(%rsi), %r10
	shlx	%r8, %r10, %r10
.if \comp
	not	%r10
.endif
	mov	%r10, (%rdi)
	vzeroupper
	ret
ENDF \name
.endm

LSHIFT NAME(lshift), 0
LSHIFT NAME(lshiftc), 1

/* ------------------------------------------------------------------ rshift
 * Bottom up: limb i = up[i] >> cnt | up[i+1] << (64 - cnt).
 */
FUNC NAME(rshift)
	mov	%ecx, %r8d
	neg	%ecx
	and	$63, %ecx		/* 64 - cnt */
	mov	(%rsi), %r10
	shlx	%rcx, %r10, %rax	/* the bits shifted out */
	vmovq	%r8, %xmm4
	vmovq	%rcx, %xmm5
	lea	-1(%rdx), %r11		/* limbs that have an upper neighbour */
	xor	%r9d, %r9d		/* lowest limb not yet stored */
	cmp	$4, %r11
	jb	2f
	.p2align 4
1:	vmovdqu	(%rsi,%r9,8), %ymm0	/* up[i..i+3]   */
	vmovdqu	8(%rsi,%r9,8), %ymm1	/* up[i+1..i+4] */
	vpsrlq	%xmm4, %ymm0, %ymm0
	vpsllq	%xmm5, %ymm1, %ymm1
	vpor	%ymm1, %ymm0, %ymm0
	vmovdqu	%ymm0, (%rdi,%r9,8)
	add	$4, %r9
	lea	4(%r9), %r10
	cmp	%r11, %r10
	jbe	1b
2:	cmp	%r11, %r9
	jae	4f
3:	mov	(%rsi,%r9,8), %r10
	mov	8(%rsi,%r9,8), %rdx
	shrx	%r8, %r10, %r10
	shlx	%rcx, %rdx, %rdx
	or	%rdx, %r10
	mov	%r10, (%rdi,%r9,8)
	inc	%r9
	cmp	%r11, %r9
	jb	3b
4:	mov	(%rsi,%r9,8), %r10
	shrx	%r8, %r10, %r10
	mov	%r10, (%rdi,%r9,8)
	vzeroupper
	ret
ENDF NAME(rshift)

/* ------------------------------------------------------- copies, complement
 * rdi rp, rsi up, rdx n.
 */
FUNC NAME(copyi)
	xor	%eax, %eax
	cmp	$8, %rdx
	jb	2f
	lea	-8(%rdx), %rcx
	.p2align 4
1:	vmovdqu	(%rsi,%rax,8), %ymm0
	vmovdqu	32(%rsi,%rax,8), %ymm1
	vmovdqu	%ymm0, (%rdi,%rax,8)
	vmovdqu	%ymm1, 32(%rdi,%rax,8)
	add	$8, %rax
	cmp	%rcx, %rax
	jbe	1b
	vzeroupper
2:	cmp	%rdx, %rax
	jae	4f
3:	mov	(%rsi,%rax,8), %rcx
	mov	%rcx, (%rdi,%rax,8)
	inc	%rax
	cmp	%rdx, %rax
	jb	3b
4:	ret
ENDF NAME(copyi)

FUNC NAME(copyd)
	cmp	$8, %rdx
	jb	2f
	.p2align 4
1:	vmovdqu	-32(%rsi,%rdx,8), %ymm0
	vmovdqu	-64(%rsi,%rdx,8), %ymm1
	vmovdqu	%ymm0, -32(%rdi,%rdx,8)
	vmovdqu	%ymm1, -64(%rdi,%rdx,8)
	sub	$8, %rdx
	cmp	$8, %rdx
	jae	1b
	vzeroupper
2:	test	%rdx, %rdx
	jz	4f
3:	mov	-8(%rsi,%rdx,8), %rcx
	mov	%rcx, -8(%rdi,%rdx,8)
	dec	%rdx
	jnz	3b
4:	ret
ENDF NAME(copyd)

FUNC NAME(com)
	xor	%eax, %eax
	cmp	$8, %rdx
	jb	2f
	vpcmpeqq %ymm2, %ymm2, %ymm2
	lea	-8(%rdx), %rcx
	.p2align 4
1:	vpxor	(%rsi,%rax,8), %ymm2, %ymm0
	vpxor	32(%rsi,%rax,8), %ymm2, %ymm1
	vmovdqu	%ymm0, (%rdi,%rax,8)
	vmovdqu	%ymm1, 32(%rdi,%rax,8)
	add	$8, %rax
	cmp	%rcx, %rax
	jbe	1b
	vzeroupper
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

/* ------------------------------------------------------------------ gcd_11
 * rdi u, rsi v, both odd. Each step keeps the smaller and replaces the
 * other by |u - v| without its trailing zeros (u - v and v - u have the
 * same trailing zeros, so tzcnt need not wait for the choice); u - v for
 * the next step doubles as the loop test.
 */
FUNC NAME(gcd_11)
	mov	%rdi, %rdx
	sub	%rsi, %rdx		/* u - v */
	jz	2f
	.p2align 4
1:	tzcnt	%rdx, %rcx
	mov	%rsi, %rax
	sub	%rdi, %rsi		/* v - u; CF when u > v */
	cmovc	%rdx, %rsi		/* |u - v| */
	cmovc	%rax, %rdi		/* min(u, v) */
	shrx	%rcx, %rsi, %rsi
	mov	%rdi, %rdx
	sub	%rsi, %rdx		/* u - v for the next step */
	jnz	1b
2:	mov	%rdi, %rax
	ret
ENDF NAME(gcd_11)

	.section .note.GNU-stack,"",@progbits
