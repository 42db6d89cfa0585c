// Internal foundation shared by every folder: limb arithmetic helpers,
// the scratch-space scope, consistency checks and threshold readers.
#pragma once

#include "orvek.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orvek {

using limb = nx_limb_t;
using dlimb = unsigned __int128;
constexpr int limb_bits = 64;
constexpr limb limb_max = ~limb(0);
static_assert(sizeof(limb) == 8 && sizeof(nx_size_t) == 8 && sizeof(nx_bits_t) == 8);

// ---------------------------------------------------------------------------
// Double-limb arithmetic.
inline void umul(limb& hi, limb& lo, limb a, limb b) {
  dlimb p = dlimb(a) * b;
  hi = limb(p >> 64);
  lo = limb(p);
}
inline limb umul_hi(limb a, limb b) { return limb((dlimb(a) * b) >> 64); }
inline int clz(limb x) { return __builtin_clzl(x); }  // x != 0
inline int ctz(limb x) { return __builtin_ctzl(x); }  // x != 0
inline int popcount(limb x) { return __builtin_popcountl(x); }

// 2-adic inverse of an odd limb (Newton from a 8-bit seed).
inline limb binvert_limb(limb d) {
  limb x = (3 * d) ^ 2;  // 5 correct bits
  x *= 2 - d * x;        // 10
  x *= 2 - d * x;        // 20
  x *= 2 - d * x;        // 40
  x *= 2 - d * x;        // 80
  return x;
}

// Normalised size of {p, n}: drop zero top limbs.
inline nx_size_t normalized_size(const limb* p, nx_size_t n) {
  while (n > 0 && p[n - 1] == 0) --n;
  return n;
}

// ---------------------------------------------------------------------------
// Scratch space.
//
// One Scratch per function that needs temporary room. Requests of up to
// ONX_SCRATCH_STACK_LIMIT bytes are carved from the calling function's own
// frame (alloca in the macro below, rounded up to 16 bytes); larger ones are
// blocks of a heap chain rooted in the Scratch, all released, newest first,
// when the scope ends.
//
//   Scratch tmp;
//   limb* t = ORVEK_TMP_LIMBS(tmp, 2 * n);
//
// Stack requests live until the function returns, so never take them inside
// a loop whose trip count grows with the operands.
class Scratch {
 public:
  Scratch() = default;
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() {
    if (chain_) onx_tmp_reentrant_free(chain_);
  }
  // Heap part of a request; the macro decides which part serves it.
  [[nodiscard]] void* heap(size_t bytes) { return onx_tmp_reentrant_alloc(&chain_, bytes); }

 private:
  onx_scratch_block* chain_ = nullptr;
};

inline constexpr size_t stack_round(size_t bytes) { return (bytes + 15) & ~size_t(15); }

#ifdef ORVEK_POISON_SCRATCH
inline void* poison(void* p, size_t bytes) {
  std::memset(p, 0xDF, bytes);
  return p;
}
#else
inline void* poison(void* p, size_t) { return p; }
#endif

}  // namespace orvek

// Byte and limb requests against a Scratch scope `s`.
#define ORVEK_TMP_BYTES(s, bytes)                                                          \
  (::orvek::poison(                                                                       \
      (size_t)(bytes) <= ONX_SCRATCH_STACK_LIMIT                                          \
          ? __builtin_alloca(::orvek::stack_round((size_t)(bytes)))                       \
          : (s).heap((size_t)(bytes)),                                                    \
      (size_t)(bytes)))
#define ORVEK_TMP_LIMBS(s, n) \
  (static_cast<::orvek::limb*>(ORVEK_TMP_BYTES(s, (size_t)(n) * sizeof(::orvek::limb))))

// Always-on consistency check. `file` is the short source name the failure
// report prints (for example "tdiv_qr"), `text` the condition text.
#define ORVEK_CHECK_AT(file, cond, text) \
  do {                                   \
    if (__builtin_expect(!(cond), 0)) onx_assert_fail(file, __LINE__, text); \
  } while (0)

// The same under a fixed source name and line: the pair that identifies the
// check in its report, whatever the layout of the file that holds it.
#define ORVEK_CHECK_LINE(file, line, cond, text)                         \
  do {                                                                   \
    if (__builtin_expect(!(cond), 0)) onx_assert_fail(file, line, text); \
  } while (0)

namespace orvek {

// ---------------------------------------------------------------------------
// Thresholds. Every reader goes through these so the dispatch table is
// filled before the first decision; nothing caches the values.
inline const nxn_cpuvec_t& cpuvec() {
  if (__builtin_expect(nxn_cpuvec_initialized == 0, 0)) nxn_cpuvec_init();
  return nxn_cpuvec;
}
inline nx_size_t toom22_mul_cutoff() { return cpuvec().toom22_mul_cutoff; }
inline nx_size_t toom33_mul_cutoff() { return cpuvec().toom33_mul_cutoff; }
inline nx_size_t toom2_sqr_cutoff() { return cpuvec().toom2_sqr_cutoff; }
inline nx_size_t toom3_sqr_cutoff() { return cpuvec().toom3_sqr_cutoff; }
inline nx_size_t modexact_to_mod_1_cutoff() { return cpuvec().modexact_to_mod_1_cutoff; }

// Library allocation of whole objects through the hooks.
inline void* allocate(size_t bytes) { return onx_allocate_func(bytes); }
inline void* reallocate(void* p, size_t old_bytes, size_t new_bytes) {
  return onx_reallocate_func(p, old_bytes, new_bytes);
}
inline void release(void* p, size_t bytes) { onx_free_func(p, bytes); }

}  // namespace orvek
