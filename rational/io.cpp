// Rational text: "numerator" or "numerator/denominator" in one base.
#include <cstdio>
#include <cstring>

#include "rational/rational.hpp"

using namespace orvek;

char* nxq_get_str(char* str, int base, nxq_srcptr x) {
  if (base < -36 || base > 62) return nullptr;
  if (base >= -1 && base <= 1) base = 10;
  nxz_srcptr num = q_num(x), den = q_den(x);
  const bool with_den = !z_is_one(den);
  // The size estimate needs the base's magnitude, while the conversions below still get the signed
  // base.
  const int b = base < 0 ? -base : base;
  size_t alloc = 0;
  if (str == nullptr) {
    // sign, "/", the terminating zero; nxz_sizeinbase never falls short.
    alloc = nxz_sizeinbase(num, b) + (with_den ? nxz_sizeinbase(den, b) : 0) + 3;
    str = static_cast<char*>(allocate(alloc));
  }
  nxz_get_str(str, base, num);
  size_t len = std::strlen(str);
  if (with_den) {
    // The slash overwrites the numerator's terminating zero, and the denominator's conversion
    // writes a new one.
    str[len++] = '/';
    nxz_get_str(str + len, base, den);
    len += std::strlen(str + len);
  }
  // A zero alloc marks the caller's own buffer, which is never resized. An own block shrinks to
  // the text: 7 in base 10 reserves at least 1 + 3 = 4 bytes and keeps 2.
  if (alloc != 0 && alloc != len + 1) str = static_cast<char*>(reallocate(str, alloc, len + 1));
  return str;
}

size_t nxq_out_str(FILE* stream, int base, nxq_srcptr x) {
  if (stream == nullptr) stream = stdout;
  size_t n = nxz_out_str(stream, base, q_num(x));
  if (nxz_cmp_ui(q_den(x), 1) != 0) {
    std::fputc('/', stream);
    n += 1 + nxz_out_str(stream, base, q_den(x));
  }
  return std::ferror(stream) ? 0 : n;
}

// Both parts are read into fresh records and moved into x only when both
// are numbers, so bad text leaves x as it was.
int nxq_set_str(nxq_ptr x, const char* str, int base) {
  nxz_t num, den;
  nxz_init(num);
  nxz_init(den);
  int result;
  const char* slash = std::strchr(str, '/');
  if (slash == nullptr) {
    nxz_set_ui(den, 1);
    result = nxz_set_str(num, str, base);
  } else {
    const size_t len = size_t(slash - str);
    char* head = static_cast<char*>(allocate(len + 1));
    std::memcpy(head, str, len);
    head[len] = '\0';
    result = nxz_set_str(num, head, base);
    release(head, len + 1);
    if (result == 0) result = nxz_set_str(den, slash + 1, base);
  }
  if (result == 0) {
    // The swaps leave x's old values in num and den, where the clears below free them.
    nxz_swap(q_num(x), num);
    nxz_swap(q_den(x), den);
  }
  nxz_clear(num);
  nxz_clear(den);
  return result;
}

size_t nxq_inp_str(nxq_ptr x, FILE* stream, int base) {
  if (stream == nullptr) stream = stdin;
  const size_t n = nxz_inp_str(q_num(x), stream, base);
  if (n == 0) return 0;
  nxz_set_ui(q_den(x), 1);
  int c = std::getc(stream);
  if (c != '/') {
    if (c != EOF) std::ungetc(c, stream);
    return n;
  }
  // No white space between "/" and the denominator.
  c = std::getc(stream);
  // The count passed on covers the numerator, the slash and the character already taken: for
  // "12/5" it is 2 + 1 + 1 = 4.
  const size_t total = nxz_inp_str_nowhite(q_den(x), stream, base, c, n + 1 + (c != EOF ? 1 : 0));
  if (total == 0) {
    // The numerator was read straight into x, so a bad denominator resets x to 0/1 instead of
    // restoring it.
    nxq_set_ui(x, 0, 1);
    return 0;
  }
  return total;
}
