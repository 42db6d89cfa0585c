// Rational sums beside Python's fractions.Fraction and Boost's cpp_rational:
// nxq_add of two fractions with d-digit numerators and denominators, and the
// same over one common denominator. Times are each peer's as a multiple of
// orvek's.
#include "peers_common.hpp"

using namespace peers;
using boost::multiprecision::cpp_rational;

namespace {

std::string digits_text(size_t d) {
  std::string s;
  for (size_t i = 0; i < d; ++i) s += char('0' + (i == 0 ? 1 + rng() % 9 : rng() % 10));
  return s;
}

void bench_add(size_t d, bool common) {
  std::string n1 = digits_text(d), d1 = digits_text(d), n2 = digits_text(d);
  std::string d2 = common ? d1 : digits_text(d);
  nxq_t a, b, r;
  nxq_inits(a, b, r, (nxq_ptr)nullptr);
  nxq_set_str(a, (n1 + "/" + d1).c_str(), 10);
  nxq_set_str(b, (n2 + "/" + d2).c_str(), 10);
  nxq_canonicalize(a);
  nxq_canonicalize(b);
  cpp_rational ba{cpp_int(n1), cpp_int(d1)}, bb{cpp_int(n2), cpp_int(d2)}, br;
  double o = best([&] { nxq_add(r, a, b); });
  double bo = best([&] { br = ba + bb; });
  nxq_clears(a, b, r, (nxq_ptr)nullptr);
  double p = python_time(common ? "add_common" : "add", d);
  std::printf("%-14s %8zu %12.3e  %10.2f %10.2f\n", common ? "add, one den" : "add", d, o, bo / o,
              p > 0 ? p / o : 0.0);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) start_python(argv[1]);
  std::printf("%-14s %8s %12s  %10s %10s\n", "operation", "digits", "orvek s", "Boost", "Fraction");
  for (bool common : {false, true})
    for (size_t d : {100, 10000}) bench_add(d, common);
  return 0;
}
