/* Multiply kernels of the coreihwl class (Intel Haswell with BMI2, no ADX):
 * one carry flag throughout.
 *
 *   mul_1, mul_1c         mulx + adc + store per limb
 *   addmul_1(c), submul_1(c)
 *                         two passes per block: high halves into low halves,
 *                         then adc / sbb into rp
 *   addmul_2, mul_basecase, sqr_basecase, mullo_basecase
 *                         two-row passes of four short chains per block
 *   redc_1                two limbs of the quotient per two-row pass
 *
 * Contracts, registers and cycle counts are with the bodies in
 * kernels/x86_64/mulx_*.inc.
 */
#include "../x86_64/mulx_common.inc"
#include "../x86_64/mulx_bmi2.inc"

#define NAME(op) __orvek_onxn_##op##_coreihwl

	.text
MUL_1		NAME(mul_1), NAME(mul_1c), adc
ADDSUBMUL_1_2P	NAME(addmul_1), NAME(addmul_1c), adc
ADDSUBMUL_1_2P	NAME(submul_1), NAME(submul_1c), sbb
ADDMUL_2_BMI2	NAME(addmul_2)
MUL_BASECASE_2R	NAME(mul_basecase), .L__orvek_onxn_mul_1_coreihwl_in, HW2_PASS
SQR_BASECASE_2R	NAME(sqr_basecase), .L__orvek_onxn_mul_1_coreihwl_in, HW2_PASS, SQR_DIAG_BMI2
MULLO_BASECASE_2R NAME(mullo_basecase), HW2_PASS
REDC_1_BMI2	NAME(redc_1), .L__orvek_onxn_addmul_1_coreihwl_in

	.section .note.GNU-stack,"",@progbits
