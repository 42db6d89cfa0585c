// Random integers and limb vectors from a random state's bit stream.
//
// Every function here draws in a fixed order (whole bit counts or single
// 32-bit draws), so a seed gives the same numbers on every machine.
//
// Run patterns. rrandomb and random2 build numbers whose binary form is a
// few long runs of ones and zeros, the shapes that catch carry and borrow
// faults. Start from 2^nbits - 1 (all ones) with a cut position bi = nbits;
// each round moves bi down by a random run length, flips bit bi to zero,
// moves bi down again and adds 2^bi: the carry ripples through the ones from
// bi to the flipped bit and stops there, leaving zeros from bi up to below
// it and the flipped bit one again. So the runs alternate from the top, ones
// first, and the top bit never changes. Run lengths are 1 to cap bits, with
// cap = nbits / (1, 2, 3 or 4) chosen by the first draw.
#include "random/random.hpp"

using namespace orvek;

namespace {

// {rp, ceil(nbits / 64)} = a run pattern of exactly nbits >= 1 bits.
void run_pattern(onx_randstate_ptr s, limb* rp, nx_bits_t nbits) {
  const nx_size_t n = nx_size_t((nbits + 63) / 64);
  for (nx_size_t i = 0; i < n; ++i) rp[i] = limb_max;
  if (nbits % 64 != 0) rp[n - 1] = limb_max >> (64 - nbits % 64);

  limb r = rand_get32(s);
  uint32_t cap = uint32_t(nbits / (r % 4 + 1));
  if (cap == 0) cap = 1;
  nx_bits_t bi = nbits;
  auto down = [&] {
    limb chunk = rand_get32(s) % cap + 1;
    bi = chunk > bi ? 0 : bi - chunk;
  };
  for (;;) {
    down();
    if (bi == 0) break;  // the lowest run is ones
    rp[bi / 64] ^= limb(1) << (bi % 64);
    down();
    const nx_size_t j = nx_size_t(bi / 64);
    nxn_add_1(rp + j, rp + j, n - j, limb(1) << (bi % 64));
    if (bi == 0) break;  // the lowest run is zeros
  }
}

}  // namespace

void nxz_urandomb(nxz_ptr r, onx_randstate_ptr s, nx_bits_t nbits) {
  const nx_bits_t limbs = (nbits + 63) / 64;
  if (limbs > nx_bits_t(z_max_limbs)) z_overflow();
  const nx_size_t n = nx_size_t(limbs);
  limb* rp = z_realloc_if_needed(r, n);
  rand_get(s, rp, nbits);
  z_finish(r, n, false);
}

// Draws the bit length of |n| - 1, so each try is below |n| with probability
// above one half; after 80 misses the last draw (below 2|n|) less |n|.
void nxz_urandomm(nxz_ptr r, onx_randstate_ptr s, nxz_srcptr n) {
  const nx_size_t sn = z_abs_size(n);
  if (sn == 0) onx_divide_by_zero();
  const limb* np = z_limbs(n);
  const limb top = np[sn - 1];
  nx_bits_t nbits = nx_bits_t(64) * nx_bits_t(sn) - nx_bits_t(clz(top));
  if ((top & (top - 1)) == 0 && nxn_zero_p(np, sn - 1)) --nbits;
  if (nbits == 0) {
    z_set_size(r, 0);
    return;
  }
  Scratch tmp;
  if (r == n) {
    limb* copy = ORVEK_TMP_LIMBS(tmp, sn);
    nxn_copyi(copy, np, sn);
    np = copy;
  }
  limb* rp = z_realloc_if_needed(r, sn);
  rp[sn - 1] = 0;
  int tries = 0;
  do rand_get(s, rp, nbits);
  while (nxn_cmp(rp, np, sn) >= 0 && ++tries < 80);
  if (tries == 80) nxn_sub_n(rp, rp, np, sn);
  z_finish(r, sn, false);
}

void nxz_rrandomb(nxz_ptr r, onx_randstate_ptr s, nx_bits_t nbits) {
  if (nbits == 0) {
    z_set_size(r, 0);
    return;
  }
  const nx_bits_t limbs = (nbits + 63) / 64;
  if (limbs > nx_bits_t(z_max_limbs)) z_overflow();
  const nx_size_t n = nx_size_t(limbs);
  limb* rp = z_realloc_if_needed(r, n);
  run_pattern(s, rp, nbits);
  z_set_size(r, n);
}

void nxz_random(nxz_ptr r, nx_size_t size) {
  onx_randstate_ptr s = global_rands();
  const nx_size_t n = size < 0 ? -size : size;
  if (n > z_max_limbs) z_overflow();
  nxz_urandomb(r, s, nx_bits_t(64) * nx_bits_t(n));
  if (size < 0) z_set_size(r, -z_size(r));
}

void nxz_random2(nxz_ptr r, nx_size_t size) {
  if (size == 0) {
    z_set_size(r, 0);
    return;
  }
  const nx_size_t n = size < 0 ? -size : size;
  if (n > z_max_limbs) z_overflow();
  nxn_random2(z_realloc_if_needed(r, n), n);
  z_set_size(r, size);
}

void nxn_random(nx_ptr rp, nx_size_t n) {
  if (n == 0) return;
  onx_randstate_ptr s = global_rands();
  rand_get(s, rp, nx_bits_t(64) * nx_bits_t(n));
  while (rp[n - 1] == 0) rand_get(s, rp + n - 1, 64);
}

// The top limb keeps 1 to 64 bits, by the first draw.
void nxn_random2(nx_ptr rp, nx_size_t n) {
  onx_randstate_ptr s = global_rands();
  const limb r0 = rand_get32(s);
  run_pattern(s, rp, nx_bits_t(64) * nx_bits_t(n) - r0 % 64);
}
