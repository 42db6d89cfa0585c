/* The public entry points of the 37 dispatched kernels.
 *
 * Each is a single indirect jump through its slot of the dispatch table,
 * slot k at byte offset 8 k: no frame, arguments and return value untouched,
 * so the implementation in the slot (or the first-use stub that fills the
 * table) runs as if called directly. The table is addressed through
 * __orvek_cpuvec_local, a hidden alias of __orvek_onxn_cpuvec bound inside
 * the library, so that the jump can be PC-relative.
 */

	.hidden	__orvek_cpuvec_local

	.macro	forward name, slot
	.text
	.globl	\name
	.type	\name, @function
	.p2align 4
\name:
	jmp	*__orvek_cpuvec_local+8*\slot(%rip)
	.size	\name, .-\name
	.endm

	forward	__orvek_onxn_add_n, 0
	forward	__orvek_onxn_addlsh1_n, 1
	forward	__orvek_onxn_addlsh2_n, 2
	forward	__orvek_onxn_addmul_1, 3
	forward	__orvek_onxn_addmul_2, 4
	forward	__orvek_onxn_bdiv_dbm1c, 5
	forward	__orvek_onxn_cnd_add_n, 6
	forward	__orvek_onxn_cnd_sub_n, 7
	forward	__orvek_onxn_com, 8
	forward	__orvek_onxn_copyd, 9
	forward	__orvek_onxn_copyi, 10
	forward	__orvek_onxn_divexact_1, 11
	forward	__orvek_onxn_divrem_1, 12
	forward	__orvek_onxn_gcd_11, 13
	forward	__orvek_onxn_lshift, 14
	forward	__orvek_onxn_lshiftc, 15
	forward	__orvek_onxn_mod_1, 16
	forward	__orvek_onxn_mod_1_1p, 17
	forward	__orvek_onxn_mod_1_1p_cps, 18
	forward	__orvek_onxn_mod_1s_2p, 19
	forward	__orvek_onxn_mod_1s_2p_cps, 20
	forward	__orvek_onxn_mod_1s_4p, 21
	forward	__orvek_onxn_mod_1s_4p_cps, 22
	forward	__orvek_onxn_mod_34lsub1, 23
	forward	__orvek_onxn_modexact_1c_odd, 24
	forward	__orvek_onxn_mul_1, 25
	forward	__orvek_onxn_mul_basecase, 26
	forward	__orvek_onxn_mullo_basecase, 27
	forward	__orvek_onxn_preinv_divrem_1, 28
	forward	__orvek_onxn_preinv_mod_1, 29
	forward	__orvek_onxn_redc_1, 30
	forward	__orvek_onxn_redc_2, 31
	forward	__orvek_onxn_rshift, 32
	forward	__orvek_onxn_sqr_basecase, 33
	forward	__orvek_onxn_sub_n, 34
	forward	__orvek_onxn_sublsh1_n, 35
	forward	__orvek_onxn_submul_1, 36

	.section .note.GNU-stack,"",@progbits
