// Integers to and from arrays of words of any size and layout.
//
// A word array holds count words of `size` bytes; order 1 puts the most
// significant word first, -1 the least; endian 1 stores each word's bytes
// most significant first, -1 least, 0 as the host does (least first here).
// The top `nails` bits of every word carry nothing, so a word holds
// b = 8 size - nails bits of the magnitude. The sign is not stored.
//
// The native layouts (8-byte words without nails at an 8-byte aligned
// address) are single copies, reversals or byte swaps; every other layout
// moves one byte at a time, least significant byte of the least significant
// word first.
#include "integer/integer.hpp"

#include <cstdint>

namespace orvek {
namespace {

struct Layout {
  size_t count;
  int order;
  size_t size;
  int endian;
  size_t nails;
  // Address of byte k (0 = least significant) of word j (0 = least
  // significant).
  size_t offset(size_t j, size_t k) const {
    const size_t w = order < 0 ? j : count - 1 - j;
    const size_t b = endian > 0 ? size - 1 - k : k;
    return w * size + b;
  }
};

// A word must carry at least one bit of the magnitude: size 0, or nails
// covering the whole word, is a caller's error, reported before any
// arithmetic on the layout.
inline void check_word_layout(size_t size, size_t nails) {
  if (size == 0 || nails >= size * 8) onx_invalid_operation();
}

inline bool native_fast(size_t size, size_t nails, const void* p) {
  return nails == 0 && size == 8 && (reinterpret_cast<uintptr_t>(p) & 7) == 0;
}

// Bits of byte k of a word carrying `bits` value bits.
inline unsigned byte_bits(size_t bits, size_t k) {
  if (bits <= 8 * k) return 0;
  const size_t left = bits - 8 * k;
  return left >= 8 ? 8u : unsigned(left);
}

}  // namespace
}  // namespace orvek

using namespace orvek;

void* nxz_export(void* rop, size_t* countp, int order, size_t size, int endian, size_t nails,
                 nxz_srcptr x) {
  check_word_layout(size, nails);
  const nx_size_t n = z_abs_size(x);
  if (n == 0) {
    if (countp != nullptr) *countp = 0;
    return rop;
  }
  const limb* xp = z_limbs(x);
  const size_t bits = size * 8 - nails;
  const nx_bits_t len = nx_bits_t(n) * 64 - nx_bits_t(clz(xp[n - 1]));
  const size_t count = size_t((len + bits - 1) / bits);
  if (countp != nullptr) *countp = count;
  if (rop == nullptr) rop = allocate(count * size);
  if (endian == 0) endian = -1;

  if (native_fast(size, nails, rop)) {
    limb* out = static_cast<limb*>(rop);
    // count == n here.
    if (order < 0 && endian < 0) {
      nxn_copyi(out, xp, n);
    } else if (order > 0 && endian < 0) {
      for (nx_size_t i = 0; i < n; ++i) out[n - 1 - i] = xp[i];
    } else if (order < 0) {
      for (nx_size_t i = 0; i < n; ++i) out[i] = __builtin_bswap64(xp[i]);
    } else {
      for (nx_size_t i = 0; i < n; ++i) out[n - 1 - i] = __builtin_bswap64(xp[i]);
    }
    return rop;
  }

  const Layout lay{count, order, size, endian, nails};
  unsigned char* out = static_cast<unsigned char*>(rop);
  nx_bits_t pos = 0;  // next bit of the magnitude
  for (size_t j = 0; j < count; ++j) {
    for (size_t k = 0; k < size; ++k) {
      const unsigned want = byte_bits(bits, k);
      limb v = 0;
      if (want > 0) {
        const nx_size_t w = nx_size_t(pos / 64);
        const unsigned sh = unsigned(pos % 64);
        if (w < n) {
          v = xp[w] >> sh;
          if (sh + want > 64 && w + 1 < n) v |= xp[w + 1] << (64 - sh);
        }
        v &= (limb(1) << want) - 1;
        pos += want;
      }
      out[lay.offset(j, k)] = (unsigned char)v;
    }
  }
  return rop;
}

void nxz_import(nxz_ptr x, size_t count, int order, size_t size, int endian, size_t nails,
                const void* op) {
  check_word_layout(size, nails);
  const size_t bits = size * 8 - nails;
  const nx_size_t n = nx_size_t((count * bits + 63) / 64);
  limb* xp = z_realloc_if_needed(x, n);
  if (endian == 0) endian = -1;

  if (native_fast(size, nails, op)) {
    const limb* in = static_cast<const limb*>(op);
    // n == count here.
    if (order < 0 && endian < 0) {
      nxn_copyi(xp, in, n);
    } else if (order > 0 && endian < 0) {
      for (nx_size_t i = 0; i < n; ++i) xp[i] = in[n - 1 - i];
    } else if (order < 0) {
      for (nx_size_t i = 0; i < n; ++i) xp[i] = __builtin_bswap64(in[i]);
    } else {
      for (nx_size_t i = 0; i < n; ++i) xp[i] = __builtin_bswap64(in[n - 1 - i]);
    }
    z_finish(x, n, false);
    return;
  }

  const Layout lay{count, order, size, endian, nails};
  const unsigned char* in = static_cast<const unsigned char*>(op);
  nx_size_t filled = 0;
  limb acc = 0;
  unsigned have = 0;  // bits in acc
  for (size_t j = 0; j < count; ++j) {
    for (size_t k = 0; k < size; ++k) {
      const unsigned want = byte_bits(bits, k);
      if (want == 0) continue;
      const limb v = in[lay.offset(j, k)] & ((1u << want) - 1);
      acc |= v << have;
      have += want;
      if (have >= 64) {
        xp[filled++] = acc;
        have -= 64;
        acc = have > 0 ? v >> (want - have) : 0;
      }
    }
  }
  if (have > 0) xp[filled++] = acc;
  while (filled < n) xp[filled++] = 0;
  z_finish(x, n, false);
}
