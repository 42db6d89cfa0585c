// orvek side by side with libtommath, Boost.Multiprecision cpp_int, OpenSSL
// BIGNUM, Crypto++ Integer and Python's int: n x n limb products and
// squares, 2n by n divisions, and conversion to decimal text and back.
// Prints one table with each peer's time as a multiple of orvek's, and the
// fastest peer's.
#include "peers_common.hpp"

#include <crypto++/integer.h>
#include <crypto++/misc.h>

#include <algorithm>
#include <initializer_list>

using namespace peers;
using CryptoPP::Integer;

namespace {

// The Integer string constructor takes its radix from the text, so hex digits need the 0x prefix;
// a base other than 16 adds nothing and the digits are read as decimal.
Integer cryptopp_of(const std::string& s, int base) {
  return Integer(((base == 16 ? "0x" : "") + s).c_str());
}

// One table row: orvek's time, each peer's as a multiple of it, and the
// fastest peer's (python included when it ran).
void row6(const char* what, size_t n, double o, double t, double b, double s, double c, double p) {
  // python_time returns 0 when no side process is running, so p joins the minimum only when
  // positive; otherwise the fastest column would drop to 0. With o = 2e-6 and t = 5e-6 the tommath
  // column prints 2.50.
  double fastest = std::min({t, b, s, c});
  if (p > 0) fastest = std::min(fastest, p);
  std::printf("%-10s %8zu %12.3e  %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f\n", what, n, o, t / o, b / o,
              s / o, c / o, p > 0 ? p / o : 0.0, fastest / o);
  std::fflush(stdout);
}

// Each type parses the same two hex strings before timing starts, so conversion stays out of the
// figures. Python is sent only the operation name and n, not these operands.
void bench_mul(size_t n) {
  std::string ha = random_hex(n), hb = random_hex(n);
  Orvek oa(ha, 16), ob(hb, 16), orr("0", 10);
  Tom ta(ha, 16), tb(hb, 16), tr("0", 10);
  Ssl sa(ha, 16), sb(hb, 16), sr("0", 10);
  cpp_int ba = boost_of(ha, 16), bb = boost_of(hb, 16), br;
  Integer ca = cryptopp_of(ha, 16), cb = cryptopp_of(hb, 16), cr;
  double o = best([&] { nxz_mul(orr.v, oa.v, ob.v); });
  // Negating the status makes it an ordinary value that the cast can drop, even if the function is
  // declared warn-unused-result.
  double t = best([&] { (void)!mp_mul(&ta.v, &tb.v, &tr.v); });
  // With cpp_int's expression templates the product is evaluated on assignment, so br has to be
  // part of the timed statement.
  double b = best([&] { br = ba * bb; });
  double s = best([&] { BN_mul(sr.v, sa.v, sb.v, ctx); });
  double c = best([&] { cr = ca.Times(cb); });
  row6("mul", n, o, t, b, s, c, python_time("mul", n));
}

void bench_sqr(size_t n) {
  std::string ha = random_hex(n);
  Orvek oa(ha, 16), orr("0", 10);
  Tom ta(ha, 16), tr("0", 10);
  Ssl sa(ha, 16), sr("0", 10);
  cpp_int ba = boost_of(ha, 16), br;
  Integer ca = cryptopp_of(ha, 16), cr;
  // orvek is given the same object as both factors, while tommath, OpenSSL and Crypto++ are timed
  // through their dedicated squaring calls.
  double o = best([&] { nxz_mul(orr.v, oa.v, oa.v); });
  double t = best([&] { (void)!mp_sqr(&ta.v, &tr.v); });
  double b = best([&] { br = ba * ba; });
  double s = best([&] { BN_sqr(sr.v, sa.v, ctx); });
  double c = best([&] { cr = ca.Squared(); });
  row6("sqr", n, o, t, b, s, c, python_time("sqr", n));
}

// random_hex sets the top bit of both operands, so the divisor is nonzero and the quotient takes n
// or n + 1 limbs: for n = 4, 8 limbs by 4 give 4 or 5.
void bench_div(size_t n) {
  std::string ha = random_hex(2 * n), hb = random_hex(n);
  Orvek oa(ha, 16), ob(hb, 16), oq("0", 10), orr("0", 10);
  Tom ta(ha, 16), tb(hb, 16), tq("0", 10), tr("0", 10);
  Ssl sa(ha, 16), sb(hb, 16), sq("0", 10), sr("0", 10);
  cpp_int ba = boost_of(ha, 16), bb = boost_of(hb, 16), bq, br;
  Integer ca = cryptopp_of(ha, 16), cb = cryptopp_of(hb, 16), cq, cr;
  double o = best([&] { nxz_tdiv_qr(oq.v, orr.v, oa.v, ob.v); });
  double t = best([&] { (void)!mp_div(&ta.v, &tb.v, &tq.v, &tr.v); });
  double b = best([&] { divide_qr(ba, bb, bq, br); });
  double s = best([&] { BN_div(sq.v, sr.v, sa.v, sb.v, ctx); });
  // Crypto++ takes the remainder before the quotient, the reverse of the other calls here.
  double c = best([&] { Integer::Divide(cr, cq, ca, cb); });
  row6("div 2n/n", n, o, t, b, s, c, python_time("div", n));
}

void bench_to_dec(size_t digits) {
  std::string d(digits, '9');
  Orvek oa(d, 10);
  Tom ta(d, 10);
  Ssl sa(d, 10);
  cpp_int ba = boost_of(d, 10);
  Integer ca = cryptopp_of(d, 10);
  // The 16 spare bytes cover the sign and terminator. orvek and tommath write into this one
  // buffer, while the other three build a new string on every call.
  std::vector<char> buf(digits + 16);
  double o = best([&] { nxz_get_str(buf.data(), 10, oa.v); });
  double t = best([&] {
    size_t written;
    (void)!mp_to_radix(&ta.v, buf.data(), buf.size(), &written, 10);
  });
  double b = best([&] { std::string s = ba.str(); });
  // BN_bn2dec allocates its result, so the free belongs inside the timed call; without it every
  // repetition would leak a string.
  double s = best([&] { OPENSSL_free(BN_bn2dec(sa.v)); });
  double c = best([&] { std::string x = CryptoPP::IntToString(ca, 10); });
  row6("to_dec", digits, o, t, b, s, c, python_time("to_dec", digits));
}

void bench_from_dec(size_t digits) {
  std::string d(digits, '9');
  Orvek oa("0", 10);
  Tom ta("0", 10);
  // BN_dec2bn reuses a BIGNUM that already exists, so sb is created once and freed after the last
  // repetition.
  BIGNUM* sb = BN_new();
  double o = best([&] { nxz_set_str(oa.v, d.c_str(), 10); });
  double t = best([&] { (void)!mp_read_radix(&ta.v, d.c_str(), 10); });
  double b = best([&] { cpp_int x(d); });
  double s = best([&] { BN_dec2bn(&sb, d.c_str()); });
  BN_free(sb);
  double c = best([&] { Integer x(d.c_str()); });
  row6("from_dec", digits, o, t, b, s, c, python_time("from_dec", digits));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) start_python(argv[1]);
  std::printf("time per operation for orvek; the peers as multiples of it (>1: orvek faster)\n");
  std::printf("%-10s %8s %12s  %8s %8s %8s %8s %8s %8s\n", "operation", "size", "orvek (s)",
              "tommath", "cpp_int", "openssl", "cryptopp", "python", "fastest");
  for (size_t n : {4, 16, 64, 256, 1024, 4096, 16384}) bench_mul(n);
  for (size_t n : {16, 64, 256, 1024, 4096}) bench_sqr(n);
  for (size_t n : {4, 16, 64, 256, 1024, 4096}) bench_div(n);
  // These sizes are digits, not limbs: 1000 digits fill about 52 limbs and 100000 about 5191.
  for (size_t d : {1000, 100000}) bench_to_dec(d);
  for (size_t d : {1000, 100000}) bench_from_dec(d);
  std::printf("sizes: limbs for mul and div (dividend 2n limbs), decimal digits for conversions\n");
  return 0;
}
