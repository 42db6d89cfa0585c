// Test helpers: deterministic random limbs, the Python integer oracle,
// hex conversions, a counting memory hook and a child-process runner.
#pragma once

#include "orvek.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace orvek::test {

using limb = nx_limb_t;
using Limbs = std::vector<limb>;

// splitmix64: small, fast, reproducible across machines.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t below(uint64_t n) { return n ? next() % n : 0; }  // slight bias is fine here
  uint64_t seed() const { return s_; }

 private:
  uint64_t s_;
};

// Shapes of operands that catch carry and normalisation faults.
enum class Shape { Random, Zeros, Ones, Sparse, Runs, TopBit, Mixed };

// n limbs of the given shape. Runs: long stretches of 0 and B-1.
// Mixed picks a shape at random per call.
Limbs random_limbs(Rng& rng, size_t n, Shape shape = Shape::Random);
// Same, but the top limb is nonzero (n >= 1).
Limbs random_normalized(Rng& rng, size_t n, Shape shape = Shape::Random);

// Hex text of {p, n} without leading zeros ("0" for zero), and back.
std::string to_hex(const limb* p, size_t n);
inline std::string to_hex(const Limbs& v) { return to_hex(v.data(), v.size()); }
Limbs from_hex(const std::string& hex, size_t n);  // zero-padded or truncated to n limbs

// Runs a Python 3 program with `input` on its standard input and returns the
// lines it printed. The program text is prefixed with imports of sys and a
// call that lifts the digit limit on int/str conversion. Fails the current
// test (and returns an empty vector) when python exits non-zero.
std::vector<std::string> python(const std::string& program, const std::string& input = "");

// Counting memory hooks: every free and realloc must name a live block with
// its exact size. Install in a test, check live_blocks() == 0 at the end.
class MemoryCheck {
 public:
  MemoryCheck();   // installs the counting hooks
  ~MemoryCheck();  // restores the defaults; fails the test on a leak or size mismatch
  size_t live_blocks() const;
  size_t allocations() const;  // allocation and reallocation calls since install
  size_t frees() const;
  std::vector<size_t> alloc_sizes() const;  // in call order
  std::vector<size_t> free_sizes() const;   // in call order
};

// A temporary stream holding `bytes`, positioned at the start (the caller
// closes it), and everything a stream holds, read from its start.
FILE* stream_of(const std::string& bytes);
std::string contents(FILE* f);

// Runs fn in a forked child; returns what happened. stderr of the child is
// captured, stdout too.
struct ChildResult {
  bool exited = false;
  int exit_code = -1;
  int signal = 0;
  std::string out;
  std::string err;
};
ChildResult run_in_child(const std::function<void()>& fn);

}  // namespace orvek::test
