// Square roots and factorials beside the peers: nxz_sqrt of a d-digit
// number against libtommath mp_sqrt, Boost's sqrt of a cpp_int and Python's
// math.isqrt; n! against Python's math.factorial and a product tree over
// Python's decimal (the fastest Python way), and against libtommath and
// Boost products in the same balanced tree. Also C(10^6, 5*10^5) and
// F(10^7) beside math.comb and a Python doubling. Each root and factorial
// row gives orvek's time in units of one nxn_mul_n of the same limb count
// (the input's for the root, the result's for the factorial); peer columns
// are the peer's time as a multiple of orvek's.
#include "peers_common.hpp"

#include <boost/multiprecision/integer.hpp>

using namespace peers;

namespace {

double mul_n_time(nx_size_t n) {
  std::vector<nx_limb_t> a(size_t(n), 0x9e3779b97f4a7c15ul), b(size_t(n), 0xbf58476d1ce4e5b9ul),
      r(size_t(2 * n));
  return best([&] { nxn_mul_n(r.data(), a.data(), b.data(), n); });
}

// A peer's time as a multiple of orvek's, "-" when the peer did not run.
std::string ratio(double peer, double o) {
  char buf[32] = "-";
  if (peer > 0) std::snprintf(buf, sizeof buf, "%.1f", peer / o);
  return buf;
}

std::string digits_text(size_t d) {
  std::string s;
  for (size_t i = 0; i < d; ++i) s += char('0' + (i == 0 ? 1 + rng() % 9 : rng() % 10));
  return s;
}

void bench_sqrt(size_t d, bool slow_peers) {
  std::string text = digits_text(d);
  Orvek a(text, 10), r("0", 10);
  double o = best([&] { nxz_sqrt(r.v, a.v); });
  double m = mul_n_time(nxz_size(a.v));
  double t = 0, b = 0;
  if (slow_peers) {
    Tom ta(text, 10), tr("0", 10);
    t = best([&] { (void)!mp_sqrt(&ta.v, &tr.v); });
    cpp_int ba(text), br;
    b = best([&] { br = boost::multiprecision::sqrt(ba); });
  }
  double p = python_time("isqrt", d);
  std::printf("%-12s %8zu %12.3e %8.2f  %10s %10s %10.1f\n", "sqrt", d, o, o / m,
              ratio(t, o).c_str(), ratio(b, o).c_str(), p / o);
  std::fflush(stdout);
}

// The product of the integers 1 ... n in a balanced tree of the peer's
// products.
template <typename T, typename Mul, typename Set>
T tree(unsigned long lo, unsigned long hi, Mul mul, Set set) {
  if (hi - lo < 8) {
    T r = set(lo);
    for (unsigned long i = lo + 1; i <= hi; ++i) r = mul(r, set(i));
    return r;
  }
  unsigned long mid = lo + (hi - lo) / 2;
  return mul(tree<T>(lo, mid, mul, set), tree<T>(mid + 1, hi, mul, set));
}

void bench_fac(unsigned long n, bool slow_peers) {
  nxz_t r;
  nxz_init(r);
  double o = best([&] { nxz_fac_ui(r, n); });
  double m = mul_n_time(nxz_size(r));
  nxz_clear(r);
  double b = 0;
  if (slow_peers) {
    b = best([&] {
      cpp_int x = tree<cpp_int>(
          1, n, [](const cpp_int& u, const cpp_int& v) { return cpp_int(u * v); },
          [](unsigned long i) { return cpp_int(i); });
      (void)x;
    });
  }
  double p = python_time("factorial", n);
  double pt = python_time("factorial_tree", n);
  std::printf("%-12s %8lu %12.3e %8.2f  %10s %10s %10.1f (decimal tree %.1f)\n", "factorial", n,
              o, o / m, "-", ratio(b, o).c_str(), p / o, pt / o);
  std::fflush(stdout);
}

void bench_other() {
  nxz_t r;
  nxz_init(r);
  double ob = best([&] { nxz_bin_uiui(r, 1000000, 500000); });
  double pb = python_time("comb", 1000000);
  std::printf("%-12s %8s %12.3e %8s  %10s %10s %10.1f\n", "C(n, n/2)", "10^6", ob, "-", "-", "-",
              pb / ob);
  double of = best([&] { nxz_fib_ui(r, 10000000); });
  double pf = python_time("fib", 10000000);
  std::printf("%-12s %8s %12.3e %8s  %10s %10s %10.1f\n", "F(n)", "10^7", of, "-", "-", "-",
              pf / of);
  nxz_clear(r);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) start_python(argv[1]);
  std::printf("%-12s %8s %12s %8s  %10s %10s %10s\n", "operation", "size", "orvek s", "mul_n",
              "libtommath", "Boost", "Python");
  // libtommath and Boost take minutes at 10^6 digits.
  for (size_t d : {1000, 10000, 100000}) bench_sqrt(d, true);
  bench_sqrt(1000000, false);
  for (unsigned long n : {1000ul, 10000ul, 100000ul}) bench_fac(n, true);
  bench_fac(1000000, false);
  bench_other();
  return 0;
}
