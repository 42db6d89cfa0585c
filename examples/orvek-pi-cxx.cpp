// orvek-pi-cxx: decimal digits of pi, on the C++ value types.
//
//   orvek-pi-cxx 100000 > pi.txt
//
// The same computation as orvek-pi (the Chudnovsky series summed by binary
// splitting, then one float division and square root), written with
// orvek::integer and orvek::floating: each statement below is the formula
// it computes, and each runs in place, without temporaries of its own.
#include <orvek.hpp>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

using orvek::floating;
using orvek::integer;

constexpr unsigned long c3_over_24 = 10939058860032000ul;  // 640320^3 / 24
constexpr double digits_per_term = 14.181647462725477;

struct Sums {
  integer P, Q, T;
};

// P, Q, T of the terms [a, b), b > a; P is not needed at the right end of
// the whole range.
void split(unsigned long a, unsigned long b, Sums& s, bool need_p) {
  if (b - a == 1) {
    if (a == 0) {
      s.P = 1;
      s.Q = 1;
    } else {
      s.P = integer(6 * a - 5) * (2 * a - 1) * (6 * a - 1);
      s.Q = integer(a) * a * a * c3_over_24;
    }
    s.T = s.P * (13591409ul + 545140134ul * a);
    if (a & 1) s.T = -std::move(s.T);
    return;
  }
  const unsigned long m = a + (b - a) / 2;
  Sums right;
  split(a, m, s, true);
  split(m, b, right, need_p);
  s.T *= right.Q;  // T = T1 Q2 + P1 T2
  s.T += s.P * right.T;
  s.Q *= right.Q;
  if (need_p) s.P *= right.P;
}

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  const long digits = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
  if (argc != 2 || *end != 0 || digits < 0 || digits > 1000000000L) {
    std::cerr << "usage: orvek-pi-cxx DIGITS\n";
    return 1;
  }
  Sums s;
  split(0, static_cast<unsigned long>(double(digits) / digits_per_term) + 2, s, false);

  // digits * log2(10) bits, and guard limbs.
  const nx_bits_t bits = static_cast<nx_bits_t>(double(digits) * 3.3219280948873623) + 192;
  floating pi = sqrt(floating(10005, bits)) * 426880;
  pi = pi * floating(s.Q, bits) / floating(s.T, bits);

  // 0.31415... e1: "3", the point, and the first `digits` decimals, cut
  // (never rounded) from a few more than are printed.
  const std::string text = to_string(pi, 10, static_cast<std::size_t>(digits) + 9);
  const std::string mantissa = text.substr(2, text.find('e') - 2);
  std::cout << mantissa[0];
  if (digits > 0) std::cout << '.' << mantissa.substr(1, static_cast<std::size_t>(digits));
  std::cout << '\n';
  return std::cout.good() ? 0 : 1;
}
