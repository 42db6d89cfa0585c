// Shared pieces of the division tests: operands shaped to reach the
// correction paths, guarded outputs, and a batched Python oracle.
#pragma once

#include "frame/frame.hpp"
#include "kernels/portable/div1.hpp"
#include "support/support.hpp"

#include <string>
#include <vector>

namespace orvek::test::div {

using Sizes = std::vector<size_t>;

constexpr limb kGuard = 0xD1D1CAFED1D1CAFEull;
constexpr limb kB1 = ~limb(0);

inline size_t dc_min() { return size_t(2 * orvek::toom22_mul_cutoff()); }

// An output of n limbs with guard limbs on both sides.
struct Guarded {
  explicit Guarded(size_t n) : n(n), v(n + 8, kGuard) {}
  limb* p() { return v.data() + 4; }
  Limbs value() const { return Limbs(v.begin() + 4, v.begin() + 4 + n); }
  bool intact() const {
    for (size_t i = 0; i < 4; ++i)
      if (v[i] != kGuard || v[v.size() - 1 - i] != kGuard) return false;
    return true;
  }
  size_t n;
  Limbs v;
};

// Shapes of a division problem (N of nn limbs, D of dn limbs).
enum class Kind {
  Random,      // both random, D's top bit as it falls
  Normalised,  // D's top bit set
  SmallTop,    // D's top limb tiny: a large normalising shift
  AllOnes,     // D = B^dn - 1, N of long runs of B - 1
  Forced,      // N = D B^k - 1: quotient B^k - 1, remainder D - 1
  Exact,       // N = D B^k: remainder 0, quotient a power of B
  Runs,        // both of runs of 0 and B - 1
  NearMultiple,// N = D X - 1 for random X: remainder D - 1
  TailFix      // D's top limbs (2^63, B - 1), N = D X - 1 with X's limbs B - 2:
               // windows of the approximate quotient just below (B - 1) D
};
constexpr Kind kAllKinds[] = {Kind::Random, Kind::Normalised, Kind::SmallTop, Kind::AllOnes,
                              Kind::Forced, Kind::Exact,      Kind::Runs,     Kind::NearMultiple, Kind::TailFix};
inline const char* kind_name(Kind k) {
  static const char* names[] = {"random", "normalised", "smalltop", "allones",
                                "forced", "exact",      "runs",     "nearmultiple", "tailfix"};
  return names[int(k)];
}

// "fn kind nn=.. dn=..", the case a failure message names.
inline std::string tag(const char* fn, Kind k, size_t nn, size_t dn) {
  return std::string(fn) + " " + kind_name(k) + " nn=" + std::to_string(nn) +
         " dn=" + std::to_string(dn);
}

struct Problem {
  Limbs n, d;
};

// Shifts D left until its top bit is set, filling the low bits with ones or
// zeros.
inline void normalise(Rng& rng, Limbs& d) {
  int c = __builtin_clzl(d.back());
  if (c == 0) return;
  nxn_lshift(d.data(), d.data(), d.size(), c);
  if (rng.below(2)) d[0] |= (limb(1) << c) - 1;
}

// N (nn limbs) and D (dn limbs, top limb nonzero), nn >= dn >= 1; with
// `normalised` D's top bit is set.
inline Problem make_problem(Rng& rng, Kind kind, size_t nn, size_t dn, bool normalised = false) {
  Problem p;
  size_t k = nn - dn;
  switch (kind) {
    case Kind::Random:
    case Kind::Exact:
    case Kind::Forced:
      p.d = random_normalized(rng, dn, kind != Kind::Random && rng.below(2) ? Shape::Runs : Shape::Random);
      break;
    case Kind::Normalised:
      p.d = random_limbs(rng, dn);
      p.d[dn - 1] |= limb(1) << 63;
      break;
    case Kind::SmallTop:
      p.d = random_limbs(rng, dn);
      p.d[dn - 1] = 1 + rng.below(255);
      break;
    case Kind::AllOnes:
      p.d = Limbs(dn, kB1);
      break;
    case Kind::Runs:
      p.d = random_normalized(rng, dn, Shape::Runs);
      break;
    case Kind::NearMultiple:
      p.d = random_normalized(rng, dn, rng.below(2) ? Shape::Runs : Shape::Random);
      break;
    case Kind::TailFix:
      p.d = random_limbs(rng, dn);
      p.d[dn - 1] = (limb(1) << 63) | rng.below(4);
      if (dn >= 2) p.d[dn - 2] = kB1 - rng.below(4);
      break;
  }
  if (normalised) normalise(rng, p.d);

  switch (kind) {
    case Kind::Random:
    case Kind::Normalised:
    case Kind::SmallTop:
      p.n = random_normalized(rng, nn);
      break;
    case Kind::AllOnes:
      p.n = random_limbs(rng, nn, Shape::Runs);
      p.n[nn - 1] = kB1;
      break;
    case Kind::Runs:
      p.n = random_normalized(rng, nn, Shape::Runs);
      break;
    case Kind::Forced:
    case Kind::Exact:
      p.n = Limbs(nn, 0);
      for (size_t i = 0; i < dn; ++i) p.n[k + i] = p.d[i];
      if (kind == Kind::Forced) nxn_sub_1(p.n.data(), p.n.data(), nn, 1);
      break;
    case Kind::NearMultiple:
    case Kind::TailFix:
      if (k == 0) {
        p.n = p.d;
      } else {
        p.n = Limbs(nn, 0);
        Limbs x = random_normalized(rng, k, rng.below(2) ? Shape::Ones : Shape::Random);
        if (kind == Kind::TailFix) {
          x.assign(k, kB1 - 1);
          x[0] = kB1;
        }
        if (k >= dn)
          nxn_mul(p.n.data(), x.data(), k, p.d.data(), dn);
        else
          nxn_mul(p.n.data(), p.d.data(), dn, x.data(), k);
      }
      nxn_sub_1(p.n.data(), p.n.data(), nn, 1);  // N = D X - 1 >= 0
      break;
  }
  return p;
}

inline std::string hex(const Limbs& v) { return to_hex(v); }
inline std::string hex(const limb* p, size_t n) { return to_hex(p, n); }

// Batches checks for one Python run; each input line is one check and the
// program prints 1 when it holds.
class Oracle {
 public:
  // Q = floor(N / D) and R = N mod D.
  void qr(const std::string& n, const std::string& d, const std::string& q, const std::string& r,
          const std::string& what) {
    add("qr " + n + " " + d + " " + q + " " + r, what);
  }
  // Q = floor(N / D).
  void q(const std::string& n, const std::string& d, const std::string& q, const std::string& what) {
    add("q " + n + " " + d + " " + q, what);
  }
  // floor(N / D) <= Q <= floor(N / D) + e.
  void appr(const std::string& n, const std::string& d, const std::string& q, int e,
            const std::string& what) {
    add("appr " + n + " " + d + " " + q + " " + std::to_string(e), what);
  }
  // D divides A exactly when r is 1.
  void divisible(const std::string& a, const std::string& d, int r, const std::string& what) {
    add("div " + a + " " + d + " " + std::to_string(r), what);
  }
  void run() {
    if (what_.empty()) return;
    auto out = python(kProgram, input_);
    ASSERT_EQ(out.size(), what_.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], "1") << what_[i];
    input_.clear();
    what_.clear();
  }
  size_t size() const { return what_.size(); }

 private:
  void add(const std::string& line, const std::string& what) {
    input_ += line + "\n";
    what_.push_back(what);
  }
  static constexpr const char* kProgram = R"PY(
def h(s): return int(s, 16)
for line in sys.stdin:
    f = line.split()
    k = f[0]
    # Checked by products (Q D <= N < (Q + 1) D), cheaper than dividing.
    if k == 'qr':
        N, D, Q, R = (h(x) for x in f[1:5]); ok = Q * D + R == N and 0 <= R < D
    elif k == 'q':
        N, D, Q = (h(x) for x in f[1:4]); t = N - Q * D; ok = 0 <= t < D
    elif k == 'appr':
        N, D, Q = (h(x) for x in f[1:4]); t = N - Q * D; ok = t < D and t + int(f[4]) * D >= 0
    elif k == 'div':
        A, D = h(f[1]), h(f[2]); ok = (A % D == 0) == (f[3] == '1')
    else:
        ok = False
    print(1 if ok else 0)
)PY";
  std::string input_;
  std::vector<std::string> what_;
};

}  // namespace orvek::test::div
