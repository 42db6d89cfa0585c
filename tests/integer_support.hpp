// Shared pieces of the integer-layer tests: an owning record wrapper, signed
// hexadecimal text in Python's hex() format, the invariant check and a pool
// of operands that covers signs, zero, +-1 and the machine-word boundaries.
#pragma once

#include "support/support.hpp"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace orvek::test {

struct Z {
  nxz_t z;
  Z() { nxz_init(z); }
  explicit Z(const std::string& hex) {
    nxz_init(z);
    set(hex);
  }
  Z(const Z&) = delete;
  Z& operator=(const Z&) = delete;
  ~Z() { nxz_clear(z); }
  operator nxz_ptr() { return z; }
  nxz_ptr get() { return z; }
  nxz_ptr operator->() { return z; }

  // Python hex() text: "0x0", "0x1f", "-0x1f".
  void set(const std::string& hex) {
    bool neg = hex[0] == '-';
    std::string digits = hex.substr(neg ? 3 : 2);
    size_t n = (digits.size() + 15) / 16;
    Limbs v = from_hex(digits, n);
    nx_ptr p = nxz_limbs_write(z, nx_size_t(n));
    for (size_t i = 0; i < n; ++i) p[i] = v[i];
    nxz_limbs_finish(z, neg ? -nx_size_t(n) : nx_size_t(n));
  }
};

inline std::string hex_of(nxz_srcptr z) {
  long s = z->_nx_size;
  size_t n = size_t(s < 0 ? -s : s);
  return (s < 0 ? "-0x" : "0x") + to_hex(z->_nx_d, n);
}

// The record invariants: normalised, within capacity (unless a view).
inline ::testing::AssertionResult well_formed(nxz_srcptr z) {
  long s = z->_nx_size;
  long n = s < 0 ? -s : s;
  if (z->_nx_d == nullptr) return ::testing::AssertionFailure() << "null limb pointer";
  if (z->_nx_cap > 0 && n > z->_nx_cap)
    return ::testing::AssertionFailure() << "size " << n << " above capacity " << z->_nx_cap;
  if (n > 0 && z->_nx_d[n - 1] == 0) return ::testing::AssertionFailure() << "not normalised";
  return ::testing::AssertionSuccess();
}

inline std::string hex_of_limbs(const Limbs& v, bool neg) {
  std::string h = to_hex(v);
  if (h == "0") return "0x0";
  return (neg ? "-0x" : "0x") + h;
}

// Operands: zero, +-1, small values, the values around 2^63, 2^64 and
// 2^128, values with zero low limbs, then random ones of mixed shapes and
// sizes up to max_limbs, each with a random sign.
inline std::vector<std::string> operand_pool(Rng& rng, size_t randoms, size_t max_limbs) {
  std::vector<std::string> pool;
  for (const char* s : {"0x0", "0x1", "0x2", "0x3", "0x5", "0x7", "0x8000000000000000",
                        "0x7fffffffffffffff", "0xffffffffffffffff", "0x10000000000000000",
                        "0x10000000000000001", "0x1ffffffffffffffff",
                        "0xffffffffffffffffffffffffffffffff", "0x100000000000000000000000000000000",
                        "0x30000000000000000000000000000000000000000"}) {
    pool.push_back(s);
    if (std::string(s) != "0x0") pool.push_back(std::string("-") + s);
  }
  pool.push_back("-0x4");
  pool.push_back("-0x6");
  pool.push_back("-0x8");
  for (size_t i = 0; i < randoms; ++i) {
    size_t n = 1 + rng.below(max_limbs);
    pool.push_back(hex_of_limbs(random_normalized(rng, n, Shape::Mixed), rng.below(2)));
  }
  return pool;
}

// Memory hooks that log every call in order: "a<bytes>" for an allocation,
// "r<old>><new>" for a reallocation, "f<bytes>" for a release. Unlike
// MemoryCheck they show the order of the calls and which hook served each.
inline std::vector<std::string>* hook_log_events = nullptr;
inline void* hook_log_alloc(size_t n) {
  hook_log_events->push_back("a" + std::to_string(n));
  return std::malloc(n ? n : 1);
}
inline void* hook_log_realloc(void* p, size_t o, size_t n) {
  hook_log_events->push_back("r" + std::to_string(o) + ">" + std::to_string(n));
  return std::realloc(p, n ? n : 1);
}
inline void hook_log_free(void* p, size_t n) {
  hook_log_events->push_back("f" + std::to_string(n));
  std::free(p);
}
using Log = std::vector<std::string>;
struct HookLog {
  Log events;
  HookLog() {
    hook_log_events = &events;
    onx_set_memory_functions(hook_log_alloc, hook_log_realloc, hook_log_free);
  }
  ~HookLog() {
    onx_set_memory_functions(nullptr, nullptr, nullptr);
    hook_log_events = nullptr;
  }
  HookLog(const HookLog&) = delete;
  HookLog& operator=(const HookLog&) = delete;
  Log take() {
    Log e = events;
    events.clear();
    return e;
  }
};

inline std::string join_lines(const std::vector<std::string>& lines) {
  std::string s;
  for (auto& l : lines) s += l + "\n";
  return s;
}

}  // namespace orvek::test
