// Formatted output and input beside Boost's cpp_int streams and Python's %
// operator and int(): onx_snprintf of "%Zd", "%#Zx" and a padded "%+40Zd",
// and onx_sscanf of "%Zd", on integers of a given number of decimal digits.
// Times are each peer's as a multiple of orvek's (>1: orvek faster).
#include "peers_common.hpp"

#include <iomanip>
#include <sstream>

using namespace peers;

namespace {

std::string digits_text(size_t d) {
  std::string s;
  for (size_t i = 0; i < d; ++i) s += char('0' + (i == 0 ? 1 + rng() % 9 : rng() % 10));
  return s;
}

void line(const char* what, size_t d, double o, double b, const char* py_op) {
  const double p = python_time(py_op, d);
  std::printf("%-14s %8zu %12.3e  %10.2f %10.2f\n", what, d, o, b / o, p > 0 ? p / o : 0.0);
  std::fflush(stdout);
}

void bench_print(size_t d) {
  const std::string s = digits_text(d);
  Orvek x(s, 10);
  const cpp_int bx(s);
  std::vector<char> buf(2 * d + 64);
  double o = best([&] { onx_snprintf(buf.data(), buf.size(), "%Zd", x.v); });
  double b = best([&] {
    std::ostringstream out;
    out << bx;
  });
  line("print %Zd", d, o, b, "dec");
  o = best([&] { onx_snprintf(buf.data(), buf.size(), "%#Zx", x.v); });
  b = best([&] {
    std::ostringstream out;
    out << std::hex << std::showbase << bx;
  });
  line("print %#Zx", d, o, b, "hex");
}

void bench_padded(size_t d) {
  const std::string s = digits_text(d);
  Orvek x(s, 10);
  const cpp_int bx(s);
  char buf[128];
  double o = best([&] { onx_snprintf(buf, sizeof buf, "%+40Zd", x.v); });
  double b = best([&] {
    std::ostringstream out;
    out << std::showpos << std::setw(40) << bx;
  });
  line("print %+40Zd", d, o, b, "padded");
}

void bench_scan(size_t d) {
  const std::string s = digits_text(d);
  Orvek x("0", 10);
  cpp_int bx;
  double o = best([&] { onx_sscanf(s.c_str(), "%Zd", x.v); });
  double b = best([&] {
    std::istringstream in(s);
    in >> bx;
  });
  line("scan %Zd", d, o, b, "scan");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) start_python(argv[1]);
  std::printf("%-14s %8s %12s  %10s %10s\n", "operation", "digits", "orvek s", "Boost", "Python");
  bench_padded(20);
  for (size_t d : {1000, 100000}) bench_print(d);
  for (size_t d : {20, 1000, 100000}) bench_scan(d);
  return 0;
}
