// Helpers shared by the kernel tests: running one set of cases over every
// implementation of a dispatched slot, output buffers with guard limbs, the
// batched Python oracle and the failure log.
#pragma once

#include "kernels/kernels.hpp"
#include "support/support.hpp"

#include <sstream>
#include <string>
#include <vector>

namespace orvek::test {

// One implementation under test: the public forwarder, the portable body,
// and every exported per-class name of the slot.
template <class Fn>
struct Named {
  std::string name;
  Fn fn;
};

// Whether this processor has the instructions the body behind an exported
// per-class name may use (the assembly of the zen, coreihwl and coreibwl
// classes: BMI2, ADX and AVX2 at most). Bodies it cannot run are left out
// of the lists below rather than crash the test.
inline bool runs_here(const std::string& name) {
  auto ends = [&](const char* s) { return name.ends_with(s); };
  const bool bmi2_avx2 = __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("avx2");
  if (ends("_coreihwl")) return bmi2_avx2;
  if (ends("_zen") || ends("_coreibwl")) return bmi2_avx2 && __builtin_cpu_supports("adx");
  return true;
}

template <class Fn, size_t N>
std::vector<Named<Fn>> implementations(const char* public_name, Fn forwarder, Fn portable,
                                       const kernels::Impl<Fn> (&impls)[N]) {
  std::vector<Named<Fn>> all = {{public_name, forwarder}, {"portable", portable}};
  for (const auto& i : impls)
    if (runs_here(i.name)) all.push_back({i.name, i.fn});
  return all;
}
template <class Fn, size_t N>
std::vector<Named<Fn>> implementations(const kernels::Impl<Fn> (&impls)[N]) {
  std::vector<Named<Fn>> all;
  for (const auto& i : impls)
    if (runs_here(i.name)) all.push_back({i.name, i.fn});
  return all;
}

// n limbs with `guard` limbs of a fixed pattern on each side, so that a store
// outside {p(), n} shows.
class Guarded {
 public:
  static constexpr limb pattern = 0xA5A5A5A5DEADBEEFul;
  explicit Guarded(size_t n, size_t guard = 2) : n_(n), g_(guard), v_(n + 2 * guard, pattern) {}
  limb* p() { return v_.data() + g_; }
  limb& operator[](size_t i) { return p()[i]; }
  Limbs value() const { return Limbs(v_.begin() + long(g_), v_.begin() + long(g_ + n_)); }
  void set(const Limbs& x) { std::copy(x.begin(), x.end(), p()); }
  bool guards_intact() const {
    for (size_t i = 0; i < g_; ++i)
      if (v_[i] != pattern || v_[g_ + n_ + i] != pattern) return false;
    return true;
  }

 private:
  size_t n_, g_;
  Limbs v_;
};

// Space-separated fields of each line a Python program printed.
inline std::vector<std::vector<std::string>> python_rows(const std::string& program,
                                                         const std::string& input) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : python(program, input)) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string f; in >> f;) fields.push_back(f);
    rows.push_back(fields);
  }
  return rows;
}

// Collects a test's failures and reports the first `Shown` of them with
// their cases when it goes out of scope, so one broken kernel does not bury
// the output.
template <int Shown>
class FailureLog {
 public:
  void check(bool ok, const std::string& what) {
    if (!ok && ++count_ <= Shown) text_ += what + "\n";
  }
  ~FailureLog() { EXPECT_EQ(count_, 0) << text_; }

 private:
  int count_ = 0;
  std::string text_;
};

inline std::string hex(limb x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lx", x);
  return buf;
}

}  // namespace orvek::test
