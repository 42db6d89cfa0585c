// The primorial n#: the primes of the bit sieve multiplied into limbs as
// long as a limb can take one more prime (the accumulator stays below
// (B - 1) / n before each product), then the limbs by the balanced
// product tree.
#include "integer/primes.hpp"

using namespace orvek;

void nxz_primorial_ui(nxz_ptr r, unsigned long n) {
  if (n <= 4) {
    nxz_set_ui(r, (0x6c89ul >> (3 * n)) & 7);  // 1, 1, 2, 6, 6
    return;
  }
  // The sieve lives in r's own limbs until the product overwrites them.
  limb* sieve = z_realloc_if_needed(r, nx_size_t(n / 64 + n / 128 + 1));
  const unsigned long count = onx_primesieve(sieve, n);
  // Any c primes up to n multiply within a limb.
  nx_size_t c = 1;
  while (c < 8 && onx_limbroots_table[c] >= n) ++c;

  Scratch tmp;
  limb* list = ORVEK_TMP_LIMBS(tmp, nx_size_t(count + 1) / c + 1);
  nx_size_t j = 0;
  limb acc = 6;
  const limb flush_above = limb_max / n;
  const nx_bits_t last = ((n - 5) | 1) / 3;  // the bit of n
  for (nx_bits_t i = 0; i <= last; ++i) {
    if ((sieve[i / 64] >> (i % 64)) & 1) continue;
    const limb p = 3 * i + 5 - (i & 1);
    if (acc > flush_above) {
      list[j++] = acc;
      acc = p;
    } else {
      acc *= p;
    }
  }
  if (j == 0) {
    r->_nx_d[0] = acc;
    z_set_size(r, 1);
    return;
  }
  list[j++] = acc;
  nxz_prodlimbs(r, list, j);
}
