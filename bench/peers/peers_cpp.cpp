// The C++ value types beside Boost.Multiprecision cpp_int: a = b * c + d and
// sixteen x += y, at 4, 64 and 4096 limbs. Prints each peer's time as a
// multiple of orvek's.
#include "peers_common.hpp"

#include <orvek.hpp>

using namespace peers;

int main() {
  std::printf("C++ value types: time per statement; cpp_int as a multiple of orvek (>1: orvek faster)\n");
  std::printf("%-16s %8s %12s %8s\n", "operation", "limbs", "orvek (s)", "cpp_int");
  for (size_t n : {4, 64, 4096}) {
    std::string hb = random_hex(n), hc = random_hex(n), hd = random_hex(2 * n);
    orvek::integer b(hb, 16), c(hc, 16), d(hd, 16), a, x(hb, 16);
    cpp_int bb = boost_of(hb, 16), bc = boost_of(hc, 16), bd = boost_of(hd, 16), ba, bx = bb;
    double o = best([&] { a = b * c + d; });
    double p = best([&] { ba = bb * bc + bd; });
    std::printf("%-16s %8zu %12.3e %8.2f\n", "a = b * c + d", n, o, p / o);
    o = best([&] {
      for (int i = 0; i < 16; ++i) x += c;
    });
    p = best([&] {
      for (int i = 0; i < 16; ++i) bx += bc;
    });
    std::printf("%-16s %8zu %12.3e %8.2f\n", "16 x += y", n, o, p / o);
  }
  return 0;
}
