// Primality beside the peers: nxz_probab_prime_p(n, 25) of a 2048-bit
// prime against OpenSSL BN_check_prime, libtommath mp_prime_is_prime (its
// recommended rounds for the size) and Boost miller_rabin_test (25 rounds),
// and nxz_nextprime from a random 1024-bit number against libtommath
// mp_prime_next_prime. Times are each peer's as a multiple of orvek's
// (above 1: orvek is faster); Python's standard library has no primality
// test, so its column is empty.
#include "peers_common.hpp"

#include <boost/multiprecision/miller_rabin.hpp>

using namespace peers;

namespace {

std::string hex_of(nxz_srcptr z) {
  char* s = nxz_get_str(nullptr, 16, z);
  std::string r = s;
  onx_free_func(s, r.size() + 1);
  return r;
}

void bench_probab_prime(size_t bits) {
  Orvek start(random_hex(bits / 64), 16), p("0", 16);
  nxz_nextprime(p.v, start.v);
  const std::string h = hex_of(p.v);
  Tom tp(h, 16);
  Ssl sp(h, 16);
  cpp_int bp = boost_of(h, 16);
  std::mt19937 gen(1);
  int sink = 0;
  double o = best([&] { sink += nxz_probab_prime_p(p.v, 25); });
  const int trials = mp_prime_rabin_miller_trials(int(bits));
  double t = best([&] {
    mp_bool r;
    (void)!mp_prime_is_prime(&tp.v, trials, &r);
    sink += r;
  });
  double b = best([&] { sink += boost::multiprecision::miller_rabin_test(bp, 25, gen); });
  double s = best([&] { sink += BN_check_prime(sp.v, ctx, nullptr); });
  row("isprime", bits, o, t, b, s, 0);
  if (sink == 0) std::printf("(no test said prime)\n");
}

void bench_nextprime(size_t bits) {
  const std::string h = random_hex(bits / 64);
  Orvek x(h, 16), r("0", 16);
  Tom tx(h, 16), tr("0", 16);
  double o = best([&] { nxz_nextprime(r.v, x.v); });
  double t = best([&] {
    (void)!mp_copy(&tx.v, &tr.v);
    (void)!mp_prime_next_prime(&tr.v, mp_prime_rabin_miller_trials(int(bits)), 0);
  });
  row("nextprime", bits, o, t, 0, 0, 0);
}

}  // namespace

int main() {
  std::printf("%-10s %8s %12s  %8s %8s %8s %8s\n", "operation", "bits", "orvek s", "tommath",
              "Boost", "OpenSSL", "Python");
  bench_probab_prime(2048);
  bench_nextprime(1024);
  return 0;
}
