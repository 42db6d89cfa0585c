/* Linear kernels for AMD Zen (families 23 and 25): BMI1, BMI2 and AVX2.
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
 * addlsh1_n, sublsh1_n: 2v is formed four limbs at a time in AVX2 and moved
 * to integer registers, then added to up with adc from memory; the
 * subtraction adds NOT(2v) with the carry meaning "no borrow". Per limb:
 * two loads, one store, one adc and about two vector operations. A plain
 * add_n loop runs at 1.3 cycles/limb on the shared Zen 4 this was measured
 * on (three memory operations per limb); this loop at 1.6-1.7, against
 * 1.9 for a doubling chain in the overflow flag (adox v,v beside adcx) and
 * 1.8 for shrx and lea doubling.
 *
 * Shifts, copies and complement: four limbs per AVX2 instruction; the
 * shifts build limb i from up[i] and its neighbour with two unaligned loads
 * one limb apart. Each step loads everything it needs before it stores,
 * and later steps only read limbs further along the direction of work,
 * which makes the allowed overlaps safe. Leftover limbs go one at a time.
 * Measured 0.7-0.9 (shifts), 0.45-0.6 (copies), 0.5-0.6 (com) cycles/limb.
 *
 * gcd_11: branch-free steps; the chain per step is sub, tzcnt, shrx, about
 * four cycles. Measured 165 cycles per call on random odd 64-bit pairs
 * (the portable loop's data-dependent branch: 530 once the pairs are too
 * many for the predictor to learn).
 */

#define NAME(op) __orvek_onxn_##op##_zen

	.text

.macro FUNC name
	.globl	\name
	.type	\name, @function
	.p2align 5
\name:
.endm

.macro ENDF name
	.size	\name, .-\name
.endm

/* ---------------------------------------------------- addlsh1_n, sublsh1_n
 * rdi rp, rsi up, rdx vp, rcx n. The pointers are moved to the ends and
 * rcx counts up to zero. The first (n - 1) mod 4 + 1 limbs are done one at
 * a time (2v + the bit from below by shrx and lea, which leave the flags
 * alone), entered by a jump table at slot s = -n mod 4 of a four-limb
 * sequence; the rest, four limbs per step, with 2v formed by AVX2 and moved
 * to the integer registers for the carry chain. The limbs one below come
 * from the previous step's load (vpermq, vpblendd), not from memory, since
 * rp may be vp; so does the top limb, read before anything is stored.
 */
.macro LSH1LIMB sub, k
	mov	8*\k(%rdx,%rcx,8), %rax
	shrx	%r9, %rax, %r11
	lea	(%r8,%rax,2), %rax
	mov	%r11, %r8
.if \sub
	not	%rax
.endif
	adc	8*\k(%rsi,%rcx,8), %rax
	mov	%rax, 8*\k(%rdi,%rcx,8)
.endm

.macro LSH1 name, sub
FUNC \name
	lea	(%rsi,%rcx,8), %rsi
	lea	(%rdx,%rcx,8), %rdx
	lea	(%rdi,%rcx,8), %rdi
	neg	%rcx
	mov	%ecx, %eax
	and	$3, %eax		/* s */
	sub	%rax, %rcx		/* -n - s */
	mov	$63, %r9d
	mov	$1, %r8d
	vmovq	%r8, %xmm4
	vmovq	%r9, %xmm5
.if \sub
	vpcmpeqq %ymm6, %ymm6, %ymm6
.endif
	vmovq	24(%rdx,%rcx,8), %xmm7	/* vp[h - 1], h = 4 - s: below the first vector step */
	vmovq	-8(%rdx), %xmm8		/* vp[n - 1]: its top bit is returned */
	lea	20f(%rip), %r10
	movslq	(%r10,%rax,4), %r11
	add	%r10, %r11
	xor	%r8d, %r8d		/* no bit from below the first limb */
.if \sub
	stc				/* no borrow yet */
.else
	clc
.endif
	jmp	*%r11
10:	LSH1LIMB \sub, 0
11:	LSH1LIMB \sub, 1
12:	LSH1LIMB \sub, 2
13:	LSH1LIMB \sub, 3
	lea	4(%rcx), %rcx
	jrcxz	3f
	.p2align 4
1:	vmovdqu	(%rdx,%rcx,8), %ymm0	/* vp[i..i+3] */
	vpermq	$0x93, %ymm0, %ymm2	/* vp[i+3], vp[i..i+2] */
	vpblendd $3, %ymm7, %ymm2, %ymm1	/* vp[i-1..i+2]: rp may be vp */
	vmovdqa	%ymm2, %ymm7
	vpsllq	%xmm4, %ymm0, %ymm0
	vpsrlq	%xmm5, %ymm1, %ymm1
	vpor	%ymm1, %ymm0, %ymm0
.if \sub
	vpxor	%ymm6, %ymm0, %ymm0
.endif
	vextracti128 $1, %ymm0, %xmm1
	vmovq	%xmm0, %rax
	vpextrq	$1, %xmm0, %r8
	vmovq	%xmm1, %r10
	vpextrq	$1, %xmm1, %r11
	adc	(%rsi,%rcx,8), %rax
	adc	8(%rsi,%rcx,8), %r8
	adc	16(%rsi,%rcx,8), %r10
	adc	24(%rsi,%rcx,8), %r11
	mov	%rax, (%rdi,%rcx,8)
	mov	%r8, 8(%rdi,%rcx,8)
	mov	%r10, 16(%rdi,%rcx,8)
	mov	%r11, 24(%rdi,%rcx,8)
	lea	4(%rcx), %rcx
	jrcxz	3f
	jmp	1b
3:	vmovq	%xmm8, %rax
	shrx	%r9, %rax, %rax		/* the top bit of vp */
.if \sub
	sbb	$-1, %rax		/* + 1 - CF: the borrow */
.else
	adc	$0, %rax		/* + the carry */
.endif
	vzeroupper
	ret
	.p2align 2
20:	.long	10b-20b, 11b-20b, 12b-20b, 13b-20b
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
