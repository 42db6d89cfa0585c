/* Multiply kernels of the zen class (AMD families 23 and 25): BMI2 mulx and
 * ADX adcx/adox.
 *
 *   mul_1, mul_1c         one carry chain, mulx + adcx + store per limb
 *   addmul_1, addmul_1c   two chains (adox for the high halves, adcx for rp)
 *   submul_1, submul_1c   two passes per block with one flag (sbb writes OF)
 *   mul_basecase, sqr_basecase, mullo_basecase
 *                         two-row passes with two chains (mul_basecase
 *                         with un <= 8: one addmul_1 row at a time)
 *
 * Contracts, registers and cycle counts are with the bodies in
 * kernels/x86_64/mulx_*.inc.
 */
#include "../x86_64/mulx_common.inc"
#include "../x86_64/mulx_bmi2.inc"
#include "../x86_64/mulx_adx.inc"

#define NAME(op) __orvek_onxn_##op##_zen

	.text
MUL_1		NAME(mul_1), NAME(mul_1c), adcx
ADDMUL_1_ADX	NAME(addmul_1), NAME(addmul_1c)
ADDSUBMUL_1_2P	NAME(submul_1), NAME(submul_1c), sbb, adcx
MUL_BASECASE_2R	NAME(mul_basecase), .L__orvek_onxn_mul_1_zen_in, AM2_PASS, orvek_zen_mul_basecase_rows
MUL_BASECASE_ROWS_ADX orvek_zen_mul_basecase_rows
SQR_BASECASE_2R	NAME(sqr_basecase), .L__orvek_onxn_mul_1_zen_in, AM2_PASS, SQR_DIAG_ADX
MULLO_BASECASE_2R NAME(mullo_basecase), AM2_PASS

	.section .note.GNU-stack,"",@progbits
