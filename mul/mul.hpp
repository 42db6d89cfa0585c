// Internal declarations of the product entry points: the accumulation step
// shared by the cut-into-pieces products, and the stand-in products that the
// entry points call where the chosen algorithm is not available yet.
#pragma once

#include "frame/frame.hpp"

namespace orvek {

// Adds a piece's product into the result being built. {rp, vn} holds the top
// vn limbs written so far, which the new product overlaps; {tp, tn}, tn >= vn,
// is the new product. Afterwards {rp, tn} holds their sum (low vn limbs added,
// the rest copied, the carry propagated upward). The caller knows the sum
// fits in tn limbs.
inline void accumulate_piece(limb* rp, const limb* tp, nx_size_t vn, nx_size_t tn) {
  limb cy = nxn_add_n(rp, rp, tp, vn);
  nxn_copyi(rp + vn, tp + vn, tn - vn);
  if (cy) nxn_add_1(rp + vn, rp + vn, tn - vn, 1);
}

// ---------------------------------------------------------------------------
// Stand-ins. Each has the signature of the algorithm that the selection
// rules name and computes the same result by other means; the call sites
// write `interim::name` so that every one of them is found by a search and
// replaced by the real `nxn_name` once it lands.
namespace interim {

// Unbalanced Toom products: {pp, an + bn} = {ap, an} * {bp, bn}, an >= bn;
// pp overlaps neither operand; scratch is not used. Computed by bn-limb
// pieces of A through nxn_mul_n, accumulated.
void toom32_mul(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn, limb* scratch);
void toom42_mul(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn, limb* scratch);
void toom43_mul(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn, limb* scratch);
void toom53_mul(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn, limb* scratch);
void toom63_mul(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn, limb* scratch);

// Middle product of {ap, 2n - 1} and {bp, n} into n + 2 limbs at rp; scratch
// is not used. Computed by the schoolbook middle product.
void toom42_mulmid(limb* rp, const limb* ap, const limb* bp, nx_size_t n, limb* scratch);

// Full product {pp, an + bn} of {ap, an} and {bp, bn}, an >= bn >= 1, for
// the sizes the transform products take (same pointer and size: a square).
// Balanced operands are split in halves (three half-size products through
// nxn_mul_n or nxn_sqr, whose leaves are the largest balanced Toom forms);
// unbalanced ones are cut into bn-limb pieces.
void nussbaumer_mul(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn);

}  // namespace interim
}  // namespace orvek
