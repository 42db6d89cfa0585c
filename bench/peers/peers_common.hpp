// Shared pieces of the peer comparisons: timing, random operands, record
// wrappers for each peer, the Python side process and the table row.
#pragma once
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

namespace peers {

// Best time per call of fn, calibrated to about 20 ms per measurement.
inline double best(const std::function<void()>& fn) {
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

inline std::mt19937_64 rng(1);

// A random hex string of `limbs` limbs with the top bit set.
inline std::string random_hex(size_t limbs) {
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
inline cpp_int boost_of(const std::string& s, int base) { return cpp_int((base == 16 ? "0x" : "") + s); }

inline BN_CTX* ctx = BN_CTX_new();
inline FILE* py_in = nullptr;
inline FILE* py_out = nullptr;

inline double python_time(const char* op, size_t n) {
  if (!py_out) return 0;
  std::fprintf(py_in, "%s %zu\n", op, n);
  std::fflush(py_in);
  char line[64];
  if (!std::fgets(line, sizeof line, py_out)) return 0;
  return std::atof(line);
}

inline void row(const char* what, size_t n, double o, double t, double b, double s, double p) {
  std::printf("%-10s %8zu %12.3e  %8.2f %8.2f %8.2f %8.2f\n", what, n, o, t / o, b / o, s / o,
              p > 0 ? p / o : 0.0);
  std::fflush(stdout);
}

// Starts `python3 script` as the side process that python_time() asks.
inline void start_python(const char* script) {
  int to_py[2], from_py[2];
  if (pipe(to_py) == 0 && pipe(from_py) == 0) {
    if (fork() == 0) {
      dup2(to_py[0], 0);
      dup2(from_py[1], 1);
      close(to_py[1]);
      close(from_py[0]);
      execlp("python3", "python3", script, (char*)nullptr);
      _exit(127);
    }
    close(to_py[0]);
    close(from_py[1]);
    py_in = fdopen(to_py[1], "w");
    py_out = fdopen(from_py[0], "r");
  }
}

}  // namespace peers
