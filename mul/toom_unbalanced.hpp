// Internal declarations of the unbalanced Toom-Cook products: the piece-size
// rule, the point evaluations of operands with few pieces, the shared
// drivers of the 6-, 7- and 8-point forms, and the scratch needs.
//
// An unbalanced product cuts A (an limbs) into pa pieces and B' (bn limbs)
// into pb < pa pieces of one size n, so that both top pieces keep at least
// one limb. Unlike the balanced products, the products of evaluated values
// go back through nxn_mul_n (which picks the algorithm for their own size
// and brings its own scratch), so the caller's scratch only holds evaluated
// values and the point products that do not live in the result area.
#pragma once

#include "mul/toom.hpp"

namespace orvek {

// |{xp, n} - {yp, yn}| into {rp, n}, 1 <= yn <= n, compared from the top:
// when yn < n, x is the smaller only if its upper n - yn limbs are zero.
// Returns ~0 when y > x, else 0. rp may equal xp.
int toom_abs_diff(limb* rp, const limb* xp, nx_size_t n, const limb* yp, nx_size_t yn);

// Points of a split operand x = x_0 + ... + x_k X^k (k full pieces of n
// limbs, a top piece of hn limbs).
enum class ToomPoint { One, Two, Four };

// x(v) into xp and |x(-v)| into xm (n + 1 limbs each) for v = 1, 2, 4;
// returns the sign of x(-v) (0 or ~0). A two-piece operand (k = 1) is
// evaluated directly and leaves tp alone; otherwise the evaluation routines
// are used (the degree-3 forms for k = 3), with tp as their temporary of
// n + 1 limbs. xp, xm, tp are distinct and do not overlap x.
int toom_eval_pm(limb* xp, limb* xm, limb* tp, const limb* x, unsigned k, nx_size_t n, nx_size_t hn,
                 ToomPoint pt);

// 2^k x(1/2) = x_0 2^k + x_1 2^(k-1) + ... + x_k into {rp, n + 1} by a
// doubling chain; rp does not overlap x.
void toom_eval_half(limb* rp, const limb* x, unsigned k, nx_size_t n, nx_size_t hn);

// The shared drivers: {pp, an + bn} = A * B' for A of ka + 1 pieces and B'
// of kb + 1 pieces of n limbs, top pieces s and t limbs (1 <= s, t <= n),
// pp overlapping neither operand.
//   6 points (0, +-1, +-2, inf), ka + kb = 4: Toom-43, Toom-52; scratch
//     toom_6pts_scratch(n).
//   7 points (0, +-1, +-2, 1/2, inf), ka + kb = 6: Toom-53, Toom-62; scratch
//     toom_7pts_scratch(n).
//   8 points (0, +-1, +-2, +-4, inf), ka + kb = 7: Toom-54, Toom-63; scratch
//     toom_8pts_scratch(n).
void toom_mul_6pts(limb* pp, const limb* ap, unsigned ka, nx_size_t s, const limb* bp, unsigned kb,
                   nx_size_t t, nx_size_t n, limb* scratch);
void toom_mul_7pts(limb* pp, const limb* ap, unsigned ka, nx_size_t s, const limb* bp, unsigned kb,
                   nx_size_t t, nx_size_t n, limb* scratch);
void toom_mul_8pts(limb* pp, const limb* ap, unsigned ka, nx_size_t s, const limb* bp, unsigned kb,
                   nx_size_t t, nx_size_t n, limb* scratch);
constexpr nx_size_t toom_6pts_scratch(nx_size_t n) { return 8 * (n + 1); }
constexpr nx_size_t toom_7pts_scratch(nx_size_t n) { return 10 * (n + 1); }
constexpr nx_size_t toom_8pts_scratch(nx_size_t n) { return 8 * n + 4; }

// Scratch needs (limbs) of the unbalanced products for sizes an >= bn in
// their ranges; the entry points hand out fixed formulas that cover these.
nx_size_t toom32_mul_scratch(nx_size_t an, nx_size_t bn);
nx_size_t toom42_mul_scratch(nx_size_t an, nx_size_t bn);
nx_size_t toom52_mul_scratch(nx_size_t an, nx_size_t bn);
nx_size_t toom62_mul_scratch(nx_size_t an, nx_size_t bn);
nx_size_t toom43_mul_scratch(nx_size_t an, nx_size_t bn);
nx_size_t toom53_mul_scratch(nx_size_t an, nx_size_t bn);
nx_size_t toom54_mul_scratch(nx_size_t an, nx_size_t bn);
nx_size_t toom63_mul_scratch(nx_size_t an, nx_size_t bn);
// Of nxn_toom42_mulmid at size n, recursion included.
nx_size_t toom42_mulmid_scratch(nx_size_t n);

}  // namespace orvek
