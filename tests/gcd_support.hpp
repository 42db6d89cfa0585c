// Shared pieces of the GCD, half-GCD and Jacobi tests: a scope that lowers
// the size rules so that the recursive paths run at small sizes, operand
// builders for the shapes that make reductions long or degenerate, and
// limb-vector helpers.
#pragma once

#include "support/support.hpp"
#include "numtheory/numtheory.hpp"

#include <string>
#include <vector>

namespace orvek::test {

// Lowers every GCD-family size rule for the lifetime of the scope.
class SmallGcdSizes {
 public:
  SmallGcdSizes() : saved_(orvek::gcd_sizes) {
    orvek::gcd_sizes.hgcd = 8;
    orvek::gcd_sizes.hgcd_reduce = 20;
    orvek::gcd_sizes.gcd = 16;
    orvek::gcd_sizes.gcdext = 12;
    orvek::gcd_sizes.jacobi = 16;
    orvek::gcd_sizes.matrix22 = 3;
  }
  ~SmallGcdSizes() { orvek::gcd_sizes = saved_; }

 private:
  orvek::GcdSizes saved_;
};

inline Limbs trimmed(Limbs v) {
  while (!v.empty() && v.back() == 0) v.pop_back();
  return v;
}

// a * b, normalised.
inline Limbs product(const Limbs& a, const Limbs& b) {
  if (a.empty() || b.empty()) return {};
  Limbs r(a.size() + b.size());
  if (a.size() >= b.size())
    nxn_mul(r.data(), a.data(), nx_size_t(a.size()), b.data(), nx_size_t(b.size()));
  else
    nxn_mul(r.data(), b.data(), nx_size_t(b.size()), a.data(), nx_size_t(a.size()));
  return trimmed(r);
}

// Consecutive Fibonacci numbers F(k), F(k + 1) with F(k + 1) of about n limbs:
// every quotient of their Euclidean sequence is 1.
inline std::pair<Limbs, Limbs> fibonacci_pair(size_t n) {
  Limbs a(n + 1, 0), b(n + 1, 0);
  a[0] = 0;
  b[0] = 1;
  while (b[n - 1] == 0) {
    nxn_add_n(a.data(), a.data(), b.data(), nx_size_t(n + 1));
    std::swap(a, b);
  }
  return {trimmed(a), trimmed(b)};
}

// Python text of a list of hex numbers for the oracle's input.
inline std::string hex_line(const std::vector<const Limbs*>& xs) {
  std::string s;
  for (auto* x : xs) {
    if (!s.empty()) s += ' ';
    s += to_hex(*x);
  }
  return s;
}

}  // namespace orvek::test
