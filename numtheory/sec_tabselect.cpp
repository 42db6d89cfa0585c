// Side-channel-silent table lookup: every entry is read, whichever is
// wanted, and the wanted one is kept by masking. The mask of entry j is all
// ones exactly when a counter that starts at `which` and drops by one per
// entry is 0, taken from the borrow of counter - 1 (the top bit of
// ~k & (k - 1)), so no comparison or branch sees `which`. The result is
// built in column blocks of four limbs, then two, then one, so that four
// limbs of every entry are loaded per pass over the table.
#include "frame/frame.hpp"

using namespace orvek;

namespace {

// All ones when k = 0, else 0.
inline limb zero_mask(limb k) { return 0 - ((~k & (k - 1)) >> (limb_bits - 1)); }

// Columns [i, i + W) of the selected entry.
template <int W>
void select_block(limb* rp, const limb* tab, nx_size_t n, nx_size_t count, limb which,
                  nx_size_t i) {
  limb acc[W] = {};
  limb k = which;
  const limb* e = tab + i;
  for (nx_size_t j = 0; j < count; ++j, --k, e += n) {
    limb mask = zero_mask(k);
    for (int c = 0; c < W; ++c) acc[c] |= e[c] & mask;
  }
  for (int c = 0; c < W; ++c) rp[i + c] = acc[c];
}

}  // namespace

void nxn_sec_tabselect(nx_ptr rp, nx_srcptr tab, nx_size_t n, nx_size_t count, nx_size_t which) {
  nx_size_t i = 0;
  for (; i + 4 <= n; i += 4) select_block<4>(rp, tab, n, count, limb(which), i);
  if (i + 2 <= n) {
    select_block<2>(rp, tab, n, count, limb(which), i);
    i += 2;
  }
  if (i < n) select_block<1>(rp, tab, n, count, limb(which), i);
}
