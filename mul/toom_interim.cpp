// Stand-in products for Toom paths whose algorithm lives elsewhere and is
// not available yet. Each call site writes `toom_interim::name`, so a search
// finds every one when the real function replaces it.
#include "mul/toom.hpp"

namespace orvek::toom_interim {

// Toom-32 stand-in: the schoolbook kernel. Toom-22 is chosen below
// toom33_mul_cutoff limbs, so its top pieces are small and this stays cheap.
void toom32_mul(limb* pp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn, limb*) {
  nxn_mul_basecase(pp, ap, an, bp, bn);
}

}  // namespace orvek::toom_interim
