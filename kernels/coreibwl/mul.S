/* Multiply kernels of the coreibwl class (Intel Broadwell and later, with
 * BMI2 and ADX): the same bodies as the zen class.
 *
 *   mul_1, mul_1c         one carry chain, mulx + adcx + store per limb
 *   addmul_1, addmul_1c   two chains (adox for the high halves, adcx for rp)
 *   mul_basecase, sqr_basecase, mullo_basecase
 *                         two-row passes with two chains
 *
 * Contracts, registers and cycle counts are with the bodies in
 * kernels/x86_64/mulx_*.inc.
 */
#include "../x86_64/mulx_common.inc"
#include "../x86_64/mulx_bmi2.inc"
#include "../x86_64/mulx_adx.inc"

#define NAME(op) __orvek_onxn_##op##_coreibwl

	.text
MUL_1		NAME(mul_1), NAME(mul_1c), adcx
ADDMUL_1_ADX	NAME(addmul_1), NAME(addmul_1c)
MUL_BASECASE_2R	NAME(mul_basecase), .L__orvek_onxn_mul_1_coreibwl_in, AM2_PASS
SQR_BASECASE_2R	NAME(sqr_basecase), .L__orvek_onxn_mul_1_coreibwl_in, AM2_PASS, SQR_DIAG_ADX
MULLO_BASECASE_2R NAME(mullo_basecase), AM2_PASS

	.section .note.GNU-stack,"",@progbits
