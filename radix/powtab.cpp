// The power table of divide-and-conquer radix conversion.
//
// For a number of up to un groups of digits_per_limb digits, conversion
// splits at the powers base^(dpl * g_i) along the halving chain
//   g_0 = ceil(un / 2),  g_{i+1} = ceil(g_i / 2),  ...,  1,
// stored smallest first. Going up the chain, g_{i} is 2 g_{i+1} or
// 2 g_{i+1} - 1, so squaring alone does not reach every exponent. With
// h = g - 1 the chain becomes h_{i} = 2 h_{i+1} or 2 h_{i+1} + 1, which a
// squaring plus at most one multiplication by limb_base does reach; every
// level therefore squares the running power P(h) = limb_base^h once, multiplies
// by limb_base when h is odd, and stores P(g) = P(h) * limb_base in the table.
// The squarings together cost little more than the last one.
//
// Powers of an even base end in zero limbs; they are split off (zero_limbs)
// and never multiplied.
#include "radix/radix.hpp"

namespace orvek {
namespace {

struct Power {
  limb* p;         // limbs above the low zero limbs
  nx_size_t n;     // their count (top limb nonzero)
  nx_size_t zeros;  // zero limbs below
};

// Multiplies {p, n} by v in place, appending the carry limb; p must have
// room for n + 1 limbs.
void mul_limb(Power& x, limb v) {
  limb cy = nxn_mul_1(x.p, x.p, x.n, v);
  if (cy != 0) x.p[x.n++] = cy;
}

// Moves low zero limbs of a nonzero power into its zero count.
void strip_low_zeros(Power& x) {
  while (x.p[0] == 0) {
    ++x.p;
    --x.n;
    ++x.zeros;
  }
}

}  // namespace
}  // namespace orvek

// Fills powtab[0 .. top] and returns top. The powers are stored at tmp,
// which has room for powtab_storage_limbs(un) limbs; un >= 1.
nx_size_t nxn_compute_powtab(nx_powers_t* powtab, nx_ptr tmp, nx_size_t un, int base) {
  using namespace orvek;
  const nxn_bases_t& bt = nxn_bases[base];
  const limb lb = bt.limb_base;
  const size_t dpl = size_t(bt.digits_per_limb);

  // The chain, largest first.
  nx_size_t chain[powtab_max_entries];
  int levels = 0;
  nx_size_t g = (un + 1) / 2;
  if (g < 1) g = 1;
  chain[levels++] = g;
  while (g > 1) {
    g = (g + 1) / 2;
    chain[levels++] = g;
  }

  // P(h) alternates between two scratch areas; P(g_0 - 1) has at most
  // g_0 limbs and its square before reduction at most 2 * ceil(g_0/2) + 1.
  Scratch scratch;
  const nx_size_t room = chain[0] + 4;
  limb* area[2] = {ORVEK_TMP_LIMBS(scratch, room), ORVEK_TMP_LIMBS(scratch, room)};
  int cur = 0;
  area[0][0] = 1;
  Power h{area[0], 1, 0};  // P(0) = 1
  nx_size_t hexp = 0;

  limb* store = tmp;
  for (int i = levels - 1; i >= 0; --i) {
    const nx_size_t want = chain[i] - 1;  // the exponent h of this level
    if (want != hexp) {
      // want = 2 hexp or 2 hexp + 1.
      limb* sq = area[cur ^ 1];
      nxn_sqr(sq, h.p, h.n);
      Power s{sq, 2 * h.n, 2 * h.zeros};
      if (s.p[s.n - 1] == 0) --s.n;
      if (want & 1) mul_limb(s, lb);
      strip_low_zeros(s);
      h = s;
      cur ^= 1;
      hexp = want;
    }
    // P(g) = P(h) * limb_base into the table storage.
    nxn_copyi(store, h.p, h.n);
    Power e{store, h.n, h.zeros};
    mul_limb(e, lb);
    strip_low_zeros(e);
    nx_powers_t& t = powtab[levels - 1 - i];
    t.limbs = e.p;
    t.size = e.n;
    t.zero_limbs = e.zeros;
    t.digit_count = dpl * size_t(hexp + 1);
    t.base = base;
    store = e.p + e.n;
  }
  return levels - 1;
}
