// Shared pieces of the formatted I/O tests: the library's and the C
// library's output as strings, and a scan that reports where it stopped.
#pragma once

#include "support/support.hpp"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace orvek::test {

// The text of onx_vasprintf, released with its exact size.
inline std::string formatted(const char* f, ...) {
  va_list ap;
  va_start(ap, f);
  char* s = nullptr;
  const int n = onx_vasprintf(&s, f, ap);
  va_end(ap);
  EXPECT_GE(n, 0) << f;
  if (n < 0) return "<failed>";
  std::string r(s, size_t(n));
  onx_free_func(s, size_t(n) + 1);
  return r;
}

// The C library's vsnprintf of the same arguments.
inline std::string c_formatted(const char* f, ...) {
  va_list ap;
  va_start(ap, f);
  std::vector<char> buf(8192);
  const int n = std::vsnprintf(buf.data(), buf.size(), f, ap);
  va_end(ap);
  EXPECT_TRUE(n >= 0 && n < 8192) << f;
  return std::string(buf.data(), size_t(n < 0 ? 0 : n));
}

// The flags of a directive with only the last of "+" and " " kept: the one
// that wins in this library, and so what the C library must be given to
// print the same sign.
inline std::string last_sign_flag_only(const std::string& flags) {
  const size_t last = flags.find_last_of("+ ");
  std::string r;
  for (size_t i = 0; i < flags.size(); ++i)
    if ((flags[i] != '+' && flags[i] != ' ') || i == last) r += flags[i];
  return r;
}

// Scans from *pos through the string source, leaving *pos where it stopped.
inline int scan_at(const char** pos, const char* f, ...) {
  va_list ap;
  va_start(ap, f);
  const int r = onx_doscan(&onx_sscanf_funs, pos, f, ap);
  va_end(ap);
  return r;
}

}  // namespace orvek::test
