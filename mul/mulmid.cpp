// Middle products. For A of an limbs and B' of bn limbs (an >= bn) and
// rn = an - bn + 1, the middle product is the sum over i < bn of b_i times
// the rn-limb window of A that starts at limb bn - 1 - i; it takes rn + 2
// limbs. It is the part of the full product's diagonal band that Newton
// iterations need without the rest.
//
// Large cases are cut into blocks. A block of output limbs needs only a
// window of A, so a wide output is produced block by block, each written in
// place over the previous block's two carry limbs, which are saved first and
// added back. A tall B' is cut into blocks of its limbs instead, each pairing
// with A advanced by the block size; their middle products all have the full
// output width and are summed.
#include "mul/mul.hpp"

using namespace orvek;

namespace {

// {rp, len} += {s0, s1}; the caller knows the sum fits.
void add_back(limb* rp, nx_size_t len, limb s0, limb s1) {
  const limb saved[2] = {s0, s1};
  nxn_add(rp, rp, len, saved, 2);
}

// Block size of the schoolbook cases.
nx_size_t mulmid_block() { return toom22_mul_cutoff() + 200; }

// bn < toom22_mul_cutoff: blocks of K limbs of A, E = K - bn + 1 output
// limbs each.
void mulmid_a_blocks(limb* rp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn) {
  const nx_size_t k = mulmid_block();
  if (an < k) return nxn_mulmid_basecase(rp, ap, an, bp, bn);
  const nx_size_t e = k - bn + 1;
  nxn_mulmid_basecase(rp, ap, k, bp, bn);
  rp += e, ap += e, an -= e;
  while (an >= k) {
    const limb s0 = rp[0], s1 = rp[1];
    nxn_mulmid_basecase(rp, ap, k, bp, bn);
    add_back(rp, e + 2, s0, s1);
    rp += e, ap += e, an -= e;
  }
  if (an >= bn) {
    const limb s0 = rp[0], s1 = rp[1];
    nxn_mulmid_basecase(rp, ap, an, bp, bn);
    add_back(rp, an - bn + 3, s0, s1);
  }
}

// bn >= K > rn: blocks of K limbs of B', from its top down, the block below
// pairing with A advanced by K limbs.
void mulmid_b_blocks(limb* rp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn) {
  const nx_size_t k = mulmid_block();
  if (bn < k) return nxn_mulmid_basecase(rp, ap, an, bp, bn);
  const nx_size_t rn = an - bn + 1;
  Scratch tmp;
  limb* tp = ORVEK_TMP_LIMBS(tmp, rn + 2);
  nx_size_t below = bn - k;  // limbs of B' under the blocks done
  nxn_mulmid_basecase(rp, ap, rn - 1 + k, bp + below, k);
  ap += k;
  while (below >= k) {
    below -= k;
    nxn_mulmid_basecase(tp, ap, rn - 1 + k, bp + below, k);
    nxn_add_n(rp, rp, tp, rn + 2);
    ap += k;
  }
  if (below > 0) {
    nxn_mulmid_basecase(tp, ap, rn - 1 + below, bp, below);
    nxn_add_n(rp, rp, tp, rn + 2);
  }
}

// rn >= bn >= toom22_mul_cutoff: blocks of bn output limbs, each the
// middle product of a (2 bn - 1)-limb window of A with B'.
void mulmid_out_blocks(limb* rp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn) {
  const nx_size_t rn = an - bn + 1;
  Scratch tmp;
  limb* ws = ORVEK_TMP_LIMBS(tmp, 3 * bn + 64);
  nxn_toom42_mulmid(rp, ap, bp, bn, ws);
  nx_size_t done = bn;  // output limbs complete below rp + done
  for (; rn - done >= bn; done += bn) {
    const limb s0 = rp[done], s1 = rp[done + 1];
    nxn_toom42_mulmid(rp + done, ap + done, bp, bn, ws);
    add_back(rp + done, bn + 2, s0, s1);
  }
  if (done < rn) {
    const nx_size_t r = rn - done;
    const limb s0 = rp[done], s1 = rp[done + 1];
    nxn_mulmid(rp + done, ap + done, r + bn - 1, bp, bn);
    add_back(rp + done, r + 2, s0, s1);
  }
}

// toom22_mul_cutoff <= rn < bn: blocks of rn limbs of B', from its top down,
// each a square middle product of size rn.
void mulmid_b_pieces(limb* rp, const limb* ap, nx_size_t an, const limb* bp, nx_size_t bn) {
  const nx_size_t rn = an - bn + 1;
  Scratch tmp;
  limb* tp = ORVEK_TMP_LIMBS(tmp, 4 * rn + 66);  // block result, then scratch
  limb* ws = tp + rn + 2;
  nx_size_t below = bn - rn;
  nxn_toom42_mulmid(rp, ap, bp + below, rn, ws);
  ap += rn;
  while (below >= rn) {
    below -= rn;
    nxn_toom42_mulmid(tp, ap, bp + below, rn, ws);
    nxn_add_n(rp, rp, tp, rn + 2);
    ap += rn;
  }
  if (below > 0) {
    nxn_mulmid(tp, ap, rn - 1 + below, bp, below);
    nxn_add_n(rp, rp, tp, rn + 2);
  }
}

}  // namespace

// Middle product of {ap, an} and {bp, bn} into an - bn + 3 limbs at rp;
// an >= bn >= 1; rp overlaps neither operand.
void nxn_mulmid(nx_ptr rp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn) {
  const nx_size_t rn = an - bn + 1;
  if (bn < toom22_mul_cutoff()) return mulmid_a_blocks(rp, ap, an, bp, bn);  // short B'
  if (rn < toom22_mul_cutoff()) return mulmid_b_blocks(rp, ap, an, bp, bn);  // narrow output
  if (rn >= bn) return mulmid_out_blocks(rp, ap, an, bp, bn);                // wide output
  return mulmid_b_pieces(rp, ap, an, bp, bn);                                // tall B'
}

// Middle product of {ap, 2n - 1} and {bp, n} into n + 2 limbs at rp; n >= 1;
// rp overlaps neither operand.
void nxn_mulmid_n(nx_ptr rp, nx_srcptr ap, nx_srcptr bp, nx_size_t n) {
  if (n < toom22_mul_cutoff()) return nxn_mulmid_basecase(rp, ap, 2 * n - 1, bp, n);
  Scratch tmp;
  limb* ws = ORVEK_TMP_LIMBS(tmp, 3 * n + 64);
  nxn_toom42_mulmid(rp, ap, bp, n, ws);
}
