// Shared pieces of the GCD, half-GCD and Jacobi tests: a scope that lowers
// the size rules so that the recursive paths run at small sizes, operand
// builders for the shapes that make reductions long or degenerate, and
// limb-vector helpers.
#pragma once

#include "support/support.hpp"
#include "numtheory/numtheory.hpp"

#include <algorithm>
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

// Builds the shapes of operand pairs. Each pair (u, v) has u >= v in limbs.
struct Pair {
  Limbs u, v;
  std::string what;
};

std::vector<Pair> gcd_pairs(Rng& rng, size_t n) {
  std::vector<Pair> out;
  auto rnd = [&](size_t k) { return random_normalized(rng, std::max<size_t>(k, 1)); };
  auto odd = [](Limbs x) {
    x[0] |= 1;
    return x;
  };
  // Random, coprime in practice.
  out.push_back({odd(rnd(n)), rnd(n), "random"});
  out.push_back({rnd(n + n / 3 + 1), odd(rnd(n)), "unequal"});
  // A common factor of about a third, and of nearly full size.
  Limbs g = odd(rnd(std::max<size_t>(1, n / 3)));
  out.push_back({product(g, rnd(n - g.size() + 1)), product(g, odd(rnd(n - g.size()))), "third"});
  Limbs h = odd(rnd(n > 1 ? n - 1 : 1));
  Limbs small1 = {rng.next() | 1}, small2 = {rng.next() >> 1};
  out.push_back({product(h, small1), product(h, small2).empty() ? h : product(h, small2), "near-full"});
  // The GCD is one of the inputs.
  Limbs v = odd(rnd(std::max<size_t>(1, n / 2)));
  out.push_back({product(v, rnd(n - v.size() + 1)), v, "divides"});
  // Equal inputs, and inputs differing in one limb.
  Limbs e = odd(rnd(n));
  out.push_back({e, e, "equal"});
  Limbs f = e;
  f[n / 2] ^= rng.next() | 1;
  f[n - 1] |= 1;
  out.push_back({e, f, "one-limb-apart"});
  return out;
}

}  // namespace orvek::test
