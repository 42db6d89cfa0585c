// Random-state initialisation, seeding, copy and release through the
// generator tables, the word-sized draws, and the process-wide state.
#include "random/random.hpp"

#include <cstdarg>

using namespace orvek;

onx_randstate_t onx_rands;
unsigned char onx_rands_initialized = 0;

void onx_randinit(onx_randstate_ptr s, int algorithm, ...) {
  if (algorithm != 0) {
    onx_errno |= ONX_ERR_UNSUPPORTED;
    return;
  }
  va_list ap;
  va_start(ap, algorithm);
  unsigned long size = va_arg(ap, unsigned long);
  va_end(ap);
  if (!onx_randinit_lc_2exp_size(s, size)) onx_errno |= ONX_ERR_INVALID;
}

void onx_randinit_set(onx_randstate_ptr dst, onx_randstate_srcptr src) { src->_nx_funcs->iset(dst, src); }

void onx_randclear(onx_randstate_ptr s) { s->_nx_funcs->clear(s); }

// A state without a seed function (onx_randinit_mt_noseed, onx_rands) keeps
// its position.
void onx_randseed(onx_randstate_ptr s, nxz_srcptr seed) {
  if (s->_nx_funcs->seed != nullptr) s->_nx_funcs->seed(s, seed);
}

void onx_randseed_ui(onx_randstate_ptr s, unsigned long seed) {
  nxz_t t;
  limb w = seed;
  onx_randseed(s, nxz_roinit_n(t, &w, seed != 0));
}

unsigned long onx_urandomb_ui(onx_randstate_ptr s, unsigned long n) {
  limb r = 0;
  rand_get(s, &r, n < 64 ? n : 64);
  return r;
}

// Draws the bits of n - 1 (so a try succeeds with probability above one
// half) up to 80 times; after 80 misses the last draw, below 2n, less n.
unsigned long onx_urandomm_ui(onx_randstate_ptr s, unsigned long n) {
  if (n == 0) onx_divide_by_zero();
  const nx_bits_t bits = nx_bits_t(64 - clz(n) - ((n & (n - 1)) == 0));
  limb r = 0;
  if (bits == 0) return 0;
  for (int i = 0; i < 80; ++i) {
    rand_get(s, &r, bits);
    if (r < n) return r;
  }
  return r - n;
}
