// The portable binary form of an integer:
//
//   4 bytes   signed byte count, big-endian two's complement, negated for a
//             negative number, 0 for zero
//   |count|   the magnitude, most significant byte first, no leading zero
//
// Writing refuses a magnitude whose byte count the 32-bit field cannot hold.
// Reading never trusts the count for allocation: the magnitude is gathered
// in a buffer that grows only as bytes actually arrive (at most doubling),
// so a short stream that declares gigabytes fails after allocating about
// what it delivered; the record is only touched once every byte is in.
#include "integer/integer.hpp"

#include <cstdio>

namespace orvek {
namespace {

constexpr size_t raw_max_bytes = 0x7fffffff;
constexpr size_t raw_first_chunk = size_t(1) << 16;

inline limb load_be64(const unsigned char* p) {
  limb v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  return v;
}

}  // namespace
}  // namespace orvek

using namespace orvek;

size_t nxz_out_raw(FILE* stream, nxz_srcptr x) {
  if (stream == nullptr) stream = stdout;
  const nx_size_t n = z_abs_size(x);
  const limb* xp = z_limbs(x);
  const size_t bytes = n == 0 ? 0 : size_t(n) * 8 - size_t(clz(xp[n - 1]) / 8);
  if (bytes > raw_max_bytes) return 0;

  // The limbs byte-reversed, most significant first, ending at the end of
  // the buffer; the count goes just before the first magnitude byte.
  const size_t alloc = size_t(n) * 8 + 8;
  unsigned char* buf = static_cast<unsigned char*>(allocate(alloc));
  unsigned char* end = buf + alloc;
  for (nx_size_t i = 0; i < n; ++i) {
    limb v = xp[i];
    unsigned char* w = end - 8 * (i + 1);
    for (int k = 7; k >= 0; --k) {
      w[k] = (unsigned char)v;
      v >>= 8;
    }
  }
  unsigned char* first = end - bytes;
  const uint32_t count = z_size(x) < 0 ? uint32_t(0) - uint32_t(bytes) : uint32_t(bytes);
  first[-4] = (unsigned char)(count >> 24);
  first[-3] = (unsigned char)(count >> 16);
  first[-2] = (unsigned char)(count >> 8);
  first[-1] = (unsigned char)count;
  const size_t total = bytes + 4;
  const size_t done = std::fwrite(first - 4, 1, total, stream);
  release(buf, alloc);
  return done == total ? total : 0;
}

size_t nxz_inp_raw(nxz_ptr x, FILE* stream) {
  if (stream == nullptr) stream = stdin;
  unsigned char head[4];
  if (std::fread(head, 1, 4, stream) != 4) return 0;
  const uint32_t count = uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 |
                         uint32_t(head[2]) << 8 | uint32_t(head[3]);
  const bool neg = (count >> 31) != 0;
  // |count| in 64 bits, so -2^31 gives 2^31.
  const size_t m = neg ? size_t(uint32_t(0) - count) : size_t(count);

  // Gather the magnitude before touching x.
  unsigned char* buf = nullptr;
  size_t cap = 0, got = 0;
  while (got < m) {
    if (got == cap) {
      size_t grown = cap == 0 ? raw_first_chunk : 2 * cap;
      if (grown > m) grown = m;
      buf = static_cast<unsigned char*>(cap == 0 ? allocate(grown) : reallocate(buf, cap, grown));
      cap = grown;
    }
    const size_t r = std::fread(buf + got, 1, cap - got, stream);
    got += r;
    if (r == 0) break;
  }
  if (got < m) {
    if (cap != 0) release(buf, cap);
    return 0;
  }

  // Big-endian bytes to limbs: limb i holds the bytes ending 8 i bytes
  // before the end.
  const nx_size_t n = nx_size_t((m + 7) / 8);
  limb* xp = z_realloc_if_needed(x, n);
  for (nx_size_t i = 0; i < n; ++i) {
    const size_t hi = m - 8 * size_t(i);  // one past the limb's last byte
    if (hi >= 8) {
      xp[i] = load_be64(buf + hi - 8);
    } else {
      limb v = 0;
      for (size_t k = 0; k < hi; ++k) v = (v << 8) | buf[k];
      xp[i] = v;
    }
  }
  if (cap != 0) release(buf, cap);
  z_finish(x, n, neg);
  return m + 4;
}
