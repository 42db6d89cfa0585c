// orvek side by side with libtommath, Boost.Multiprecision cpp_int, OpenSSL
// BIGNUM and Python's int: n x n limb products, 2n by n divisions, and
// conversion to decimal text and back. Prints one table with each peer's
// time as a multiple of orvek's.
#include "peers_common.hpp"

using namespace peers;

namespace {

void bench_mul(size_t n) {
  std::string ha = random_hex(n), hb = random_hex(n);
  Orvek oa(ha, 16), ob(hb, 16), orr("0", 10);
  Tom ta(ha, 16), tb(hb, 16), tr("0", 10);
  Ssl sa(ha, 16), sb(hb, 16), sr("0", 10);
  cpp_int ba = boost_of(ha, 16), bb = boost_of(hb, 16), br;
  double o = best([&] { nxz_mul(orr.v, oa.v, ob.v); });
  double t = best([&] { (void)!mp_mul(&ta.v, &tb.v, &tr.v); });
  double b = best([&] { br = ba * bb; });
  double s = best([&] { BN_mul(sr.v, sa.v, sb.v, ctx); });
  row("mul", n, o, t, b, s, python_time("mul", n));
}

void bench_div(size_t n) {
  std::string ha = random_hex(2 * n), hb = random_hex(n);
  Orvek oa(ha, 16), ob(hb, 16), oq("0", 10), orr("0", 10);
  Tom ta(ha, 16), tb(hb, 16), tq("0", 10), tr("0", 10);
  Ssl sa(ha, 16), sb(hb, 16), sq("0", 10), sr("0", 10);
  cpp_int ba = boost_of(ha, 16), bb = boost_of(hb, 16), bq, br;
  double o = best([&] { nxz_tdiv_qr(oq.v, orr.v, oa.v, ob.v); });
  double t = best([&] { (void)!mp_div(&ta.v, &tb.v, &tq.v, &tr.v); });
  double b = best([&] { divide_qr(ba, bb, bq, br); });
  double s = best([&] { BN_div(sq.v, sr.v, sa.v, sb.v, ctx); });
  row("div 2n/n", n, o, t, b, s, python_time("div", n));
}

void bench_to_dec(size_t digits) {
  std::string d(digits, '9');
  Orvek oa(d, 10);
  Tom ta(d, 10);
  Ssl sa(d, 10);
  cpp_int ba = boost_of(d, 10);
  std::vector<char> buf(digits + 16);
  double o = best([&] { nxz_get_str(buf.data(), 10, oa.v); });
  double t = best([&] {
    size_t written;
    (void)!mp_to_radix(&ta.v, buf.data(), buf.size(), &written, 10);
  });
  double b = best([&] { std::string s = ba.str(); });
  double s = best([&] { OPENSSL_free(BN_bn2dec(sa.v)); });
  row("to_dec", digits, o, t, b, s, python_time("to_dec", digits));
}

void bench_from_dec(size_t digits) {
  std::string d(digits, '9');
  Orvek oa("0", 10);
  Tom ta("0", 10);
  BIGNUM* sb = BN_new();
  double o = best([&] { nxz_set_str(oa.v, d.c_str(), 10); });
  double t = best([&] { (void)!mp_read_radix(&ta.v, d.c_str(), 10); });
  double b = best([&] { cpp_int x(d); });
  double s = best([&] { BN_dec2bn(&sb, d.c_str()); });
  BN_free(sb);
  row("from_dec", digits, o, t, b, s, python_time("from_dec", digits));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) start_python(argv[1]);
  std::printf("time per operation for orvek; the peers as multiples of it (>1: orvek faster)\n");
  std::printf("%-10s %8s %12s  %8s %8s %8s %8s\n", "operation", "size", "orvek (s)", "tommath",
              "cpp_int", "openssl", "python");
  for (size_t n : {4, 16, 64, 256, 1024, 4096, 16384}) bench_mul(n);
  for (size_t n : {4, 16, 64, 256, 1024, 4096}) bench_div(n);
  for (size_t d : {1000, 100000}) bench_to_dec(d);
  for (size_t d : {1000, 100000}) bench_from_dec(d);
  std::printf("sizes: limbs for mul and div (dividend 2n limbs), decimal digits for conversions\n");
  return 0;
}
