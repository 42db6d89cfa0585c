// Modular powers and inverses beside the peers: b^e mod m with base,
// exponent and odd modulus of 1024, 2048 and 4096 bits (OpenSSL BN_mod_exp,
// libtommath mp_exptmod, Boost powm, Python's pow), the side-channel-silent
// form beside OpenSSL's BN_mod_exp_mont_consttime, and the inverse of b
// modulo m (libtommath mp_invmod, OpenSSL BN_mod_inverse, Python's
// pow(b, -1, m); Boost has none, its column shows 0). Times are each peer's as a multiple of orvek's (above 1: orvek
// is faster).
#include "peers_common.hpp"

using namespace peers;

namespace {

struct Triple {
  std::string b, e, m;
};

Triple operands(size_t bits) {
  size_t n = bits / 64;
  Triple t{random_hex(n), random_hex(n), random_hex(n)};
  char& last = t.m.back();
  last = "13579bdf"[rng() % 8];  // odd modulus
  return t;
}

void bench_powm(size_t bits) {
  Triple t = operands(bits);
  Orvek b(t.b, 16), e(t.e, 16), m(t.m, 16), r("0", 16);
  Tom tb(t.b, 16), te(t.e, 16), tm(t.m, 16), tr("0", 16);
  Ssl sb(t.b, 16), se(t.e, 16), sm(t.m, 16), sr("0", 16);
  cpp_int bb = boost_of(t.b, 16), be = boost_of(t.e, 16), bm = boost_of(t.m, 16), br;
  double o = best([&] { nxz_powm(r.v, b.v, e.v, m.v); });
  double tt = best([&] { (void)!mp_exptmod(&tb.v, &te.v, &tm.v, &tr.v); });
  double bo = best([&] { br = boost::multiprecision::powm(bb, be, bm); });
  double s = best([&] { BN_mod_exp(sr.v, sb.v, se.v, sm.v, ctx); });
  row("powm", bits, o, tt, bo, s, python_time("powm", bits));

  double os = best([&] { nxz_powm_sec(r.v, b.v, e.v, m.v); });
  double sc = best([&] { BN_mod_exp_mont_consttime(sr.v, sb.v, se.v, sm.v, ctx, nullptr); });
  std::printf("%-10s %8zu %12.3e  %8s %8s %8.2f %8s   sec/powm %.2f\n", "powm_sec", bits, os, "-", "-",
              sc / os, "-", os / o);
  std::fflush(stdout);

  // A base prime to m for the inverse.
  nxz_t g;
  nxz_init(g);
  for (nxz_gcd(g, b.v, m.v); nxz_cmp_ui(g, 1) != 0; nxz_gcd(g, b.v, m.v)) nxz_add_ui(b.v, b.v, 1);
  nxz_clear(g);
  char* hex = nxz_get_str(nullptr, 16, b.v);
  Tom tb2(hex, 16);
  Ssl sb2(hex, 16);
  std::free(hex);
  double oi = best([&] { nxz_invert(r.v, b.v, m.v); });
  double ti = best([&] { (void)!mp_invmod(&tb2.v, &tm.v, &tr.v); });
  double si = best([&] { BN_mod_inverse(sr.v, sb2.v, sm.v, ctx); });
  row("invert", bits, oi, ti, 0, si, python_time("invert", bits));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) start_python(argv[1]);
  std::printf("%-10s %8s %12s  %8s %8s %8s %8s\n", "operation", "bits", "orvek s", "tommath",
              "Boost", "OpenSSL", "Python");
  for (size_t bits : {1024, 2048, 4096}) bench_powm(bits);
  return 0;
}
