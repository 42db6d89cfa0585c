// Integer records: initialisation, storage growth, release and exchange.
#include "integer/integer.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

static_assert(sizeof(nxz_struct) == 16, "integer record is two ints and a pointer");
static_assert(offsetof(nxz_struct, _nx_cap) == 0);
static_assert(offsetof(nxz_struct, _nx_size) == 4);
static_assert(offsetof(nxz_struct, _nx_d) == 8);
static_assert(sizeof(nxz_t) == sizeof(nxz_struct), "nxz_t is a one-element array");
static_assert(orvek::z_max_limbs == 0x7fffffff && orvek::z_max_limbs * 8 > 0);

namespace orvek {

void z_overflow() {
  std::fprintf(stderr, "onx: overflow in nxz type\n");
  std::abort();
}

namespace {

// Limb count for a bit count: max(1, ceil(nbits / 64)), stopping above the
// record limit (computed without overflow for any nbits).
nx_size_t limbs_for_bits(nx_bits_t nbits) {
  nx_bits_t n = nbits / 64 + (nbits % 64 != 0);
  if (n > nx_bits_t(z_max_limbs)) z_overflow();
  return n == 0 ? 1 : nx_size_t(n);
}

}  // namespace
}  // namespace orvek

using namespace orvek;

void nxz_init(nxz_ptr z) {
  static const limb dummy_limb = 0;
  z_init_empty(z, &dummy_limb);
}

void nxz_inits(nxz_ptr z, ...) {
  static const limb dummy_limb = 0;
  va_list ap;
  va_start(ap, z);
  for (; z != nullptr; z = va_arg(ap, nxz_ptr)) z_init_empty(z, &dummy_limb);
  va_end(ap);
}

void nxz_init2(nxz_ptr z, nx_bits_t nbits) {
  nx_size_t n = limbs_for_bits(nbits);
  z->_nx_d = static_cast<limb*>(allocate(size_t(n) * 8));
  z->_nx_cap = int(n);
  z->_nx_size = 0;
}

void nxz_clear(nxz_ptr z) {
  if (z->_nx_cap != 0) release(z->_nx_d, size_t(z->_nx_cap) * 8);
}

void nxz_clears(nxz_ptr z, ...) {
  va_list ap;
  va_start(ap, z);
  for (; z != nullptr; z = va_arg(ap, nxz_ptr)) nxz_clear(z);
  va_end(ap);
}

// n' = max(n, 1) limbs; the value survives when it fits, else becomes 0.
nx_ptr nxz_realloc(nxz_ptr z, nx_size_t n) {
  if (n < 1) n = 1;
  if (n > z_max_limbs) z_overflow();
  if (z->_nx_cap != 0)
    z->_nx_d = static_cast<limb*>(reallocate(z->_nx_d, size_t(z->_nx_cap) * 8, size_t(n) * 8));
  else
    z->_nx_d = static_cast<limb*>(allocate(size_t(n) * 8));
  z->_nx_cap = int(n);
  if (n < z_abs_size(z)) z->_nx_size = 0;
  return z->_nx_d;
}

void nxz_realloc2(nxz_ptr z, nx_bits_t nbits) { nxz_realloc(z, limbs_for_bits(nbits)); }

// One block of count * (k + 1) limbs, k = nbits / 64 + 1; element i starts
// at limb i * (k + 1) and owns all k + 1 of them, so a value of nbits bits
// has room for the extra limb its formation may need. The caller releases
// the whole block.
void nxz_array_init(nxz_ptr a, nx_size_t count, nx_size_t nbits) {
  const nx_size_t k = nbits / 64 + 1;
  auto* block = static_cast<limb*>(allocate(size_t(count) * size_t(k + 1) * 8));
  for (nx_size_t i = 0; i < count; ++i) {
    a[i]._nx_d = block + i * (k + 1);
    a[i]._nx_cap = int(k + 1);
    a[i]._nx_size = 0;
  }
}

void nxz_swap(nxz_ptr x, nxz_ptr y) {
  nxz_struct t = *x;
  *x = *y;
  *y = t;
}
