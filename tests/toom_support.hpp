// Shared pieces of the Toom-Cook tests: a reference product independent of
// the library, guarded buffers, and a scope that lowers the thresholds so
// that deep recursion shows at small sizes.
#pragma once

#include "mul/toom.hpp"
#include "support/support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvek::test {

// {rp, an + bn} = {ap, an} * {bp, bn} by the plain quadratic loop.
inline Limbs ref_mul(const limb* ap, size_t an, const limb* bp, size_t bn) {
  Limbs r(an + bn, 0);
  for (size_t j = 0; j < bn; ++j) {
    limb carry = 0;
    for (size_t i = 0; i < an; ++i) {
      unsigned __int128 t = (unsigned __int128)ap[i] * bp[j] + r[i + j] + carry;
      r[i + j] = limb(t);
      carry = limb(t >> 64);
    }
    r[an + j] = carry;
  }
  return r;
}
inline Limbs ref_mul(const Limbs& a, const Limbs& b) { return ref_mul(a.data(), a.size(), b.data(), b.size()); }

// A limb area with guard limbs on both sides; the body starts poisoned so a
// read of an unwritten limb shows, the guards must survive the call.
class Guarded {
 public:
  static constexpr size_t kGuard = 8;
  static constexpr limb kGuardFill = 0xA5A5A5A5A5A5A5A5ull;
  static constexpr limb kPoison = 0xDFDFDFDFDFDFDFDFull;
  explicit Guarded(size_t n, limb fill = kPoison) : buf_(n + 2 * kGuard, kGuardFill), n_(n) {
    for (size_t i = 0; i < n; ++i) buf_[kGuard + i] = fill;
  }
  limb* data() { return buf_.data() + kGuard; }
  size_t size() const { return n_; }
  Limbs body() const { return Limbs(buf_.begin() + kGuard, buf_.begin() + kGuard + n_); }
  bool guards_intact() const {
    for (size_t i = 0; i < kGuard; ++i)
      if (buf_[i] != kGuardFill || buf_[kGuard + n_ + i] != kGuardFill) return false;
    return true;
  }

 private:
  Limbs buf_;
  size_t n_;
};

// Lowers the four product thresholds for the lifetime of the scope.
class SmallCutoffs {
 public:
  SmallCutoffs(nx_size_t t22, nx_size_t t33, nx_size_t s2, nx_size_t s3) {
    (void)orvek::toom22_mul_cutoff();  // fill the table first
    saved_ = nxn_cpuvec;
    nxn_cpuvec.toom22_mul_cutoff = t22;
    nxn_cpuvec.toom33_mul_cutoff = t33;
    nxn_cpuvec.toom2_sqr_cutoff = s2;
    nxn_cpuvec.toom3_sqr_cutoff = s3;
  }
  ~SmallCutoffs() { nxn_cpuvec = saved_; }

 private:
  nxn_cpuvec_t saved_;
};

using MulFn = void (*)(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t, nx_ptr);
using SqrFn = void (*)(nx_ptr, nx_srcptr, nx_size_t, nx_ptr);

// Runs one product with exactly `scratch_n` limbs of scratch and checks the
// result against the reference, the guards and the inputs.
inline void check_product(MulFn fn, const Limbs& a, const Limbs& b, size_t scratch_n,
                          const std::string& what) {
  Guarded pp(a.size() + b.size()), ws(scratch_n);
  Guarded ga(a.size(), 0), gb(b.size(), 0);
  std::copy(a.begin(), a.end(), ga.data());
  std::copy(b.begin(), b.end(), gb.data());
  fn(pp.data(), ga.data(), nx_size_t(a.size()), gb.data(), nx_size_t(b.size()), ws.data());
  EXPECT_EQ(pp.body(), ref_mul(a, b)) << what;
  EXPECT_TRUE(pp.guards_intact()) << what << ": result guards";
  EXPECT_TRUE(ws.guards_intact()) << what << ": scratch guards (" << scratch_n << " limbs)";
  EXPECT_TRUE(ga.body() == a && gb.body() == b) << what << ": operands changed";
}

inline void check_square(SqrFn fn, const Limbs& a, size_t scratch_n, const std::string& what) {
  Guarded pp(2 * a.size()), ws(scratch_n);
  Guarded ga(a.size(), 0);
  std::copy(a.begin(), a.end(), ga.data());
  fn(pp.data(), ga.data(), nx_size_t(a.size()), ws.data());
  EXPECT_EQ(pp.body(), ref_mul(a, a)) << what;
  EXPECT_TRUE(pp.guards_intact()) << what << ": result guards";
  EXPECT_TRUE(ws.guards_intact()) << what << ": scratch guards (" << scratch_n << " limbs)";
  EXPECT_TRUE(ga.body() == a) << what << ": operand changed";
}

inline std::string size_text(size_t an, size_t bn, Shape sh) {
  return "an=" + std::to_string(an) + " bn=" + std::to_string(bn) + " shape=" +
         std::to_string(int(sh));
}

}  // namespace orvek::test
