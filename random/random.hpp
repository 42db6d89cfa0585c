// Internal declarations of the random-state folder: the generators' data
// blocks and the helpers that every consumer of random bits shares.
#pragma once

#include "integer/integer.hpp"

#include <cstdint>

namespace orvek {

// Linear congruential data: X and a as integer records, X always held with
// exactly ceil(m2exp / 64) limbs (high zero limbs kept), a reduced modulo
// 2^m2exp (a zero a is one limb 0 of size 1).
struct lc_data {
  nxz_struct x;
  nxz_struct a;
  nx_size_t c_size;  // 1 when c != 0
  limb c;
  nx_bits_t m2exp;
};
static_assert(sizeof(lc_data) == 56);

// Mersenne Twister data: the 624 words and the index of the next word to
// hand out (624 or more: regenerate first). The block is 313 limbs.
constexpr int mt_words = 624;
constexpr nx_size_t mt_block_limbs = 313;
struct mt_data {
  uint32_t words[mt_words];
  uint32_t word_index;
};
static_assert(sizeof(mt_data) <= size_t(mt_block_limbs) * 8);

inline lc_data* lc_of(onx_randstate_ptr s) { return static_cast<lc_data*>(static_cast<void*>(s->_nx_gen._nx_d)); }
inline mt_data* mt_of(onx_randstate_ptr s) { return static_cast<mt_data*>(static_cast<void*>(s->_nx_gen._nx_d)); }
inline const mt_data* mt_of(onx_randstate_srcptr s) {
  return static_cast<const mt_data*>(static_cast<const void*>(s->_nx_gen._nx_d));
}

// nbits random bits into ceil(nbits / 64) limbs at rp, bits above nbits
// cleared; the state's generator decides the order.
inline void rand_get(onx_randstate_ptr s, limb* rp, nx_bits_t nbits) { s->_nx_funcs->get(s, rp, nbits); }

// One 32-bit draw: a get of 32 bits into one limb, the whole limb returned.
inline limb rand_get32(onx_randstate_ptr s) {
  limb r = 0;
  rand_get(s, &r, 32);
  return r;
}

// The process-wide state, set up on first use.
inline onx_randstate_ptr global_rands() {
  if (onx_rands_initialized == 0) {
    onx_rands_initialized = 1;
    onx_randinit_mt_noseed(onx_rands);
  }
  return onx_rands;
}

}  // namespace orvek
