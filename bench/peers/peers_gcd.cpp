// GCD of two random n-limb numbers: orvek's nxn_gcd (on copies of the
// operands, the copy included in the time) beside Python's math.gcd,
// OpenSSL BN_gcd, libtommath mp_gcd and Boost's gcd on cpp_int; the peers'
// times as multiples of orvek's. Large sizes are timed once per peer, and
// the slowest peers are left out where one call would take minutes.
#include "peers_common.hpp"

using namespace peers;

namespace {

double once(const std::function<void()>& fn) {
  auto t0 = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void bench_gcd(size_t n, bool quadratic_peers) {
  std::string ha = random_hex(n), hb = random_hex(n);
  Orvek oa(ha, 16), ob(hb, 16);
  std::vector<nx_limb_t> u(n), v(n), g(n);
  auto time = n >= 16384 ? once : best;
  double o = time([&] {
    nxn_copyi(u.data(), oa.v->_nx_d, nx_size_t(n));
    nxn_copyi(v.data(), ob.v->_nx_d, nx_size_t(n));
    u[0] |= 1;  // at least one odd operand, as nxn_gcd wants
    nxn_gcd(g.data(), u.data(), nx_size_t(n), v.data(), nx_size_t(n));
  });
  double t = 0, b = 0, s = 0;
  if (quadratic_peers) {
    Tom ta(ha, 16), tb(hb, 16), tr("0", 10);
    Ssl sa(ha, 16), sb(hb, 16), sr("0", 10);
    cpp_int ba = boost_of(ha, 16), bb = boost_of(hb, 16), br;
    t = time([&] { (void)!mp_gcd(&ta.v, &tb.v, &tr.v); });
    b = time([&] { br = boost::multiprecision::gcd(ba, bb); });
    s = time([&] { BN_gcd(sr.v, sa.v, sb.v, ctx); });
  }
  row("gcd", n, o, t, b, s, python_time("gcd", n));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) start_python(argv[1]);
  std::printf("time per operation for orvek; the peers as multiples of it (>1: orvek faster; 0: not run)\n");
  std::printf("%-10s %8s %12s  %8s %8s %8s %8s\n", "operation", "size", "orvek (s)", "tommath",
              "cpp_int", "openssl", "python");
  for (size_t n : {16, 64, 256, 1024, 4096}) bench_gcd(n, true);
  for (size_t n : {16384, 32768}) bench_gcd(n, false);
  std::printf("sizes: limbs of each operand\n");
  return 0;
}
