// orvek side by side with libtommath, Boost.Multiprecision cpp_int, OpenSSL
// BIGNUM and Python's int: n x n limb products, 2n by n divisions, and
// conversion to decimal text and back. Prints one table with each peer's
// time as a multiple of orvek's.
#include <orvek.h>
#include <openssl/bn.h>
#include <tommath.h>

#include <boost/multiprecision/cpp_int.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

using boost::multiprecision::cpp_int;

namespace {

// Best time per call of fn, calibrated to about 20 ms per measurement.
double best(const std::function<void()>& fn) {
  using clk = std::chrono::steady_clock;
  auto t0 = clk::now();
  fn();
  double once = std::chrono::duration<double>(clk::now() - t0).count();
  long reps = std::max(1L, long(0.02 / std::max(once, 1e-9)));
  double b = 1e30;
  for (int k = 0; k < 3; ++k) {
    t0 = clk::now();
    for (long i = 0; i < reps; ++i) fn();
    b = std::min(b, std::chrono::duration<double>(clk::now() - t0).count() / double(reps));
  }
  return b;
}

std::mt19937_64 rng(1);

// A random hex string of `limbs` limbs with the top bit set.
std::string random_hex(size_t limbs) {
  std::string s;
  char buf[20];
  for (size_t i = 0; i < limbs; ++i) {
    unsigned long x = rng();
    if (i == 0) x |= 1ul << 63;
    std::snprintf(buf, sizeof buf, "%016lx", x);
    s += buf;
  }
  return s;
}

struct Orvek {
  nxz_t v;
  explicit Orvek(const std::string& s, int base) {
    nxz_init(v);
    nxz_set_str(v, s.c_str(), base);
  }
  ~Orvek() { nxz_clear(v); }
};
struct Tom {
  mp_int v;
  explicit Tom(const std::string& s, int base) {
    (void)!mp_init(&v);
    (void)!mp_read_radix(&v, s.c_str(), base);
  }
  ~Tom() { mp_clear(&v); }
};
struct Ssl {
  BIGNUM* v = nullptr;
  explicit Ssl(const std::string& s, int base) {
    if (base == 16)
      BN_hex2bn(&v, s.c_str());
    else
      BN_dec2bn(&v, s.c_str());
  }
  ~Ssl() { BN_free(v); }
};
cpp_int boost_of(const std::string& s, int base) { return cpp_int((base == 16 ? "0x" : "") + s); }

BN_CTX* ctx = BN_CTX_new();
FILE* py_in = nullptr;
FILE* py_out = nullptr;

double python_time(const char* op, size_t n) {
  if (!py_out) return 0;
  std::fprintf(py_in, "%s %zu\n", op, n);
  std::fflush(py_in);
  char line[64];
  if (!std::fgets(line, sizeof line, py_out)) return 0;
  return std::atof(line);
}

void row(const char* what, size_t n, double o, double t, double b, double s, double p) {
  std::printf("%-10s %8zu %12.3e  %8.2f %8.2f %8.2f %8.2f\n", what, n, o, t / o, b / o, s / o,
              p > 0 ? p / o : 0.0);
  std::fflush(stdout);
}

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
  int to_py[2], from_py[2];
  if (argc > 1 && pipe(to_py) == 0 && pipe(from_py) == 0) {
    if (fork() == 0) {
      dup2(to_py[0], 0);
      dup2(from_py[1], 1);
      close(to_py[1]);
      close(from_py[0]);
      execlp("python3", "python3", argv[1], (char*)nullptr);
      _exit(127);
    }
    close(to_py[0]);
    close(from_py[1]);
    py_in = fdopen(to_py[1], "w");
    py_out = fdopen(from_py[0], "r");
  }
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
