// Internal declarations of the product entry points: the accumulation step
// shared by the cut-into-pieces products.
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

}  // namespace orvek
