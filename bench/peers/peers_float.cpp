// orvek's floats side by side with Python's decimal (context precision set
// to the digits) and Boost.Multiprecision's cpp_bin_float and cpp_dec_float
// (which take the precision at compile time: cpp_bin_float up to 10^5
// digits, cpp_dec_float up to 10^4, its limit): products,
// quotients and square roots at 10^3 .. 10^6 decimal digits; then the digits
// of pi, orvek-pi against the same series on Python's ints. Each peer's time
// is printed as a multiple of orvek's.
//   peers_float SCRIPT   (SCRIPT: peers_float.py; orvek-pi is looked up in
//                         ORVEK_PI or in build/examples beside bench/)
#include "peers_common.hpp"

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_dec_float.hpp>

#include <string>
#include <sys/wait.h>

using namespace peers;
namespace mp = boost::multiprecision;

namespace {

nx_bits_t bits_for_digits(size_t d) { return nx_bits_t(double(d) * 3.3219280948873623) + 64; }

std::string random_digits(size_t d) {
  std::string s = "1.";
  for (size_t i = 1; i < d; ++i) s += char('0' + rng() % 10);
  return s;
}

struct Times { double mul = 0, div = 0, sqrt = 0; };

Times orvek_times(size_t d) {
  nxf_t a, b, r;
  nxf_init2(a, bits_for_digits(d));
  nxf_init2(b, bits_for_digits(d));
  nxf_init2(r, bits_for_digits(d));
  nxf_set_str(a, random_digits(d).c_str(), 10);
  nxf_set_str(b, random_digits(d).c_str(), 10);
  Times t;
  t.mul = best([&] { nxf_mul(r, a, b); });
  t.div = best([&] { nxf_div(r, a, b); });
  t.sqrt = best([&] { nxf_sqrt(r, a); });
  nxf_clear(a);
  nxf_clear(b);
  nxf_clear(r);
  return t;
}

template <class Num>
Times boost_times(size_t d) {
  Num a(random_digits(d)), b(random_digits(d)), r;
  Times t;
  t.mul = best([&] { r = a * b; });
  t.div = best([&] { r = a / b; });
  t.sqrt = best([&] { r = sqrt(a); });
  return t;
}

template <unsigned D>
using bin_float = mp::number<mp::cpp_bin_float<D>, mp::et_off>;
template <unsigned D>
using dec_float = mp::number<mp::cpp_dec_float<D>, mp::et_off>;

void float_rows(size_t d, const Times& bin, const Times& dec) {
  Times o = orvek_times(d);
  double py[3] = {python_time("mul", d), python_time("div", d), python_time("sqrt", d)};
  const char* names[3] = {"mul", "div", "sqrt"};
  double ot[3] = {o.mul, o.div, o.sqrt}, bt[3] = {bin.mul, bin.div, bin.sqrt},
         dt[3] = {dec.mul, dec.div, dec.sqrt};
  for (int k = 0; k < 3; ++k) {
    std::printf("%-6s %8zu %12.3e  %9.2f", names[k], d, ot[k], py[k] / ot[k]);
    for (double peer : {bt[k], dt[k]})
      if (peer > 0)
        std::printf(" %9.2f", peer / ot[k]);
      else
        std::printf(" %9s", "-");
    std::printf("\n");
    std::fflush(stdout);
  }
}

// Wall time of one run of orvek-pi with its output thrown away.
double run_pi(const std::string& exe, size_t d) {
  std::fflush(stdout);  // the child must not write out a copy of the buffer
  return best([&] {
    pid_t pid = fork();
    if (pid == 0) {
      if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
      std::string n = std::to_string(d);
      execl(exe.c_str(), exe.c_str(), n.c_str(), (char*)nullptr);
      _exit(127);
    }
    int status;
    waitpid(pid, &status, 0);
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::string script = argc > 1 ? argv[1] : "";
  if (!script.empty()) start_python(script.c_str());
  std::printf("%-6s %8s %12s  %9s %9s %9s\n", "op", "digits", "orvek s", "decimal", "bin_float",
              "dec_float");
  float_rows(1000, boost_times<bin_float<1000>>(1000), boost_times<dec_float<1000>>(1000));
  float_rows(10000, boost_times<bin_float<10000>>(10000), boost_times<dec_float<10000>>(10000));
  // cpp_dec_float's product has a compile-time limit near 14000 digits.
  float_rows(100000, boost_times<bin_float<100000>>(100000), Times{});
  float_rows(1000000, Times{}, Times{});

  const char* env = std::getenv("ORVEK_PI");
  std::string exe = env ? env : "";
  if (exe.empty() && !script.empty()) {
    std::string dir = script.substr(0, script.rfind('/'));
    exe = dir + "/../../build/examples/orvek-pi";
  }
  if (access(exe.c_str(), X_OK) != 0) {
    std::printf("orvek-pi not found (set ORVEK_PI)\n");
    return 0;
  }
  std::printf("\n%-6s %8s %12s  %9s\n", "pi", "digits", "orvek-pi s", "py int");
  for (size_t d : {100000ul, 1000000ul}) {
    double o = run_pi(exe, d);
    std::printf("%-6s %8zu %12.3e  %9.2f\n", "pi", d, o, python_time("pi", d) / o);
    std::fflush(stdout);
  }
  return 0;
}
