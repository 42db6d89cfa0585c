// Integer text: strings and streams in bases 2 to 62.
//
// Output bases: 2..36 lower-case letters, 37..62 the 62-character alphabet
// (upper case first), -2..-36 the same digits as |base| in upper case, and
// -1, 0, 1 decimal; anything else is refused. Input bases: 0 (prefix
// detection), 2..36 case-insensitive, 37..62 case-sensitive (upper case
// 10..35, lower case 36..61). White space is what isspace() says; the
// string reader skips it anywhere, the stream reader only in front.
#include "integer/integer.hpp"
#include "radix/radix.hpp"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace orvek {
namespace {

const char lower_digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
const char mixed_digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Applies the output base rule. Returns false for a refused base; otherwise
// sets the digit base and the alphabet.
bool output_base(int base, int& b, const char*& alphabet) {
  if (base >= -1 && base <= 1) base = 10;
  if (base > 62 || base < -36) return false;
  if (base < 0) {
    b = -base;
    alphabet = mixed_digits;
  } else {
    b = base;
    alphabet = base <= 36 ? lower_digits : mixed_digits;
  }
  return true;
}

// The digit table for an input base (only called with base <= 62).
inline const unsigned char* input_table(int base) {
  return base <= 36 ? onx_digit_value_tab : onx_digit_value_tab + 208;
}

// Converts {d, n} (normalised) in base b to characters at out; returns the
// digit count. The limbs are copied first when the conversion would destroy
// them.
size_t limbs_to_text(char* out, int b, const char* alphabet, const limb* d, nx_size_t n) {
  unsigned char* u = reinterpret_cast<unsigned char*>(out);
  size_t m;
  if (is_pow2_base(b)) {
    m = nxn_get_str(u, b, const_cast<limb*>(d), n);
  } else {
    Scratch tmp;
    limb* copy = ORVEK_TMP_LIMBS(tmp, n | 1);
    if (n > 0) nxn_copyi(copy, d, n);
    m = nxn_get_str(u, b, copy, n);
  }
  for (size_t i = 0; i < m; ++i) out[i] = alphabet[u[i]];
  return m;
}

// Stores the value of m digit values (the first nonzero) into x with the
// sign, growing x to the size rule of the text readers.
void store_digits(nxz_ptr x, const unsigned char* digits, size_t m, int base, bool neg) {
  if (m == 0) {
    z_set_size(x, 0);
    return;
  }
  limb* xp = z_realloc_if_needed(x, set_str_room(m, base));
  nx_size_t n = nxn_set_str(xp, digits, m, base);
  z_finish(x, n, neg);
}

// Digit characters of a base b <= 10 are the bytes '0' .. '0' + b - 1: the
// high half 3, and adding 16 - b keeps it 3. After the first test no byte
// exceeds 0x3F, so the addition carries nothing into the next byte. The
// value of such a byte is its low half.
constexpr limb byte_ones = 0x0101010101010101ull;
constexpr limb high_halves = 0xF0 * byte_ones, digit_high = 0x30 * byte_ones;

// Zero when all eight characters in c are digits for the added word `add`
// = (16 - b) per byte.
inline limb non_digits(limb c, limb add) {
  return ((c & high_halves) ^ digit_high) | (((c + add) & high_halves) ^ digit_high);
}

// Converts the leading whole words of [s, s + len) that hold only digits of
// base b <= 10, sixteen characters a step while it can; writes their values
// to out and returns the count of characters taken (a multiple of 8).
size_t digit_words(unsigned char* out, const unsigned char* s, size_t len, int b) {
  const limb add = limb(16 - b) * byte_ones, low = 0x0F * byte_ones;
  size_t i = 0;
  for (; i + 16 <= len; i += 16) {
    limb c0, c1;
    std::memcpy(&c0, s + i, 8);
    std::memcpy(&c1, s + i + 8, 8);
    if ((non_digits(c0, add) | non_digits(c1, add)) != 0) break;
    c0 &= low;
    c1 &= low;
    std::memcpy(out + i, &c0, 8);
    std::memcpy(out + i + 8, &c1, 8);
  }
  for (; i + 8 <= len; i += 8) {
    limb c;
    std::memcpy(&c, s + i, 8);
    if (non_digits(c, add) != 0) break;
    c &= low;
    std::memcpy(out + i, &c, 8);
  }
  return i;
}

// Writes the digit values of the characters in [s, end) to digits, skipping
// white space, and returns their count; size_t(-1) for a character that is
// neither. Digits come first: white space is the rare case, so isspace() is
// asked only about characters that are not digits of the base. Below base
// 11 runs of digits are checked and converted a word at a time; a word
// that holds anything else goes one character at a time.
size_t scan_digits(unsigned char* digits, const unsigned char* s, const unsigned char* end,
                   const unsigned char* table, int base) {
  size_t m = 0;
  while (s != end) {
    if (base <= 10) {
      const size_t k = digit_words(digits + m, s, size_t(end - s), base);
      m += k;
      s += k;
      if (s == end) break;
    }
    const unsigned char v = table[*s];
    if (v < base)
      digits[m++] = v;
    else if (!std::isspace(*s))
      return size_t(-1);
    ++s;
  }
  return m;
}

}  // namespace
}  // namespace orvek

using namespace orvek;

size_t nxz_sizeinbase(nxz_srcptr x, int base) {
  return nxn_sizeinbase(z_limbs(x), z_abs_size(x), base);
}

char* nxz_get_str(char* str, int base, nxz_srcptr x) {
  int b;
  const char* alphabet;
  if (!output_base(base, b, alphabet)) return nullptr;
  const nx_size_t n = z_abs_size(x);
  const bool neg = z_size(x) < 0;

  size_t alloc = 0;
  if (str == nullptr) {
    const size_t estimate =
        n == 0 ? 1 : digits_for_bits(nx_bits_t(n) * 64 - nx_bits_t(clz(z_limbs(x)[n - 1])), b);
    alloc = estimate + (neg ? 1 : 0) + 1;
    str = static_cast<char*>(allocate(alloc));
  }
  char* p = str;
  if (neg) *p++ = '-';
  const size_t m = limbs_to_text(p, b, alphabet, z_limbs(x), n);
  p[m] = '\0';
  const size_t used = m + (neg ? 1 : 0) + 1;
  if (alloc != 0 && used != alloc) str = static_cast<char*>(reallocate(str, alloc, used));
  return str;
}

size_t nxz_out_str(FILE* stream, int base, nxz_srcptr x) {
  int b;
  const char* alphabet;
  if (!output_base(base, b, alphabet)) return 0;
  if (stream == nullptr) stream = stdout;
  const nx_size_t n = z_abs_size(x);
  Scratch tmp;
  const size_t cap = size_t(umul_hi(nxn_bases[b].log_base_2, limb(64) * limb(n))) + 3;
  char* buf = static_cast<char*>(ORVEK_TMP_BYTES(tmp, cap));
  size_t written = 0;
  if (z_size(x) < 0) {
    std::fputc('-', stream);
    written = 1;
  }
  const size_t m = limbs_to_text(buf, b, alphabet, z_limbs(x), n);
  std::fwrite(buf, 1, m, stream);
  written += m;
  return std::ferror(stream) ? 0 : written;
}

int nxz_set_str(nxz_ptr x, const char* str, int base) {
  if (base > 62) return -1;
  const unsigned char* table = input_table(base);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(str);

  while (std::isspace(*s)) ++s;
  bool neg = false;
  if (*s == '-') {
    neg = true;
    ++s;
  }
  if (table[*s] >= (base == 0 ? 10 : base)) return -1;
  if (base == 0) {
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
      base = 16;
      s += 2;
    } else if (s[0] == '0' && (s[1] == 'b' || s[1] == 'B')) {
      base = 2;
      s += 2;
    } else if (s[0] == '0') {
      base = 8;
    } else {
      base = 10;
    }
  }
  while (*s == '0' || std::isspace(*s)) ++s;
  if (*s == '\0') {
    z_set_size(x, 0);
    return 0;
  }

  const size_t rest = std::strlen(reinterpret_cast<const char*>(s));
  Scratch tmp;
  unsigned char* digits = static_cast<unsigned char*>(ORVEK_TMP_BYTES(tmp, rest + 1));
  const size_t m = scan_digits(digits, s, s + rest, table, base);
  if (m == size_t(-1)) return -1;
  store_digits(x, digits, m, base, neg);
  return 0;
}

int nxz_init_set_str(nxz_ptr x, const char* str, int base) {
  static const limb dummy_limb = 0;
  z_init_empty(x, &dummy_limb);
  return nxz_set_str(x, str, base);
}

size_t nxz_inp_str(nxz_ptr x, FILE* stream, int base) {
  if (stream == nullptr) stream = stdin;
  size_t nread = 0;
  int c;
  do {
    c = std::getc(stream);
    if (c != EOF) ++nread;
  } while (c != EOF && std::isspace(c));
  return nxz_inp_str_nowhite(x, stream, base, c, nread);
}

// c is the first character, already read and counted in nread (EOF is
// never counted). The character that ends the number is pushed back.
size_t nxz_inp_str_nowhite(nxz_ptr x, FILE* stream, int base, int c, size_t nread) {
  if (stream == nullptr) stream = stdin;
  if (base > 62) {
    if (c != EOF) std::ungetc(c, stream);
    return 0;
  }
  const unsigned char* table = input_table(base);
  auto next = [&]() {
    c = std::getc(stream);
    if (c != EOF) ++nread;
  };
  auto digit_of = [&](int ch, int b) { return ch != EOF && table[ch] < b; };

  bool neg = false;
  if (c == '-') {
    neg = true;
    next();
  }
  if (!digit_of(c, base == 0 ? 10 : base)) {
    if (c != EOF) std::ungetc(c, stream);
    return 0;
  }
  if (base == 0) {
    base = 10;
    if (c == '0') {
      base = 8;
      next();
      if (c == 'x' || c == 'X') {
        base = 16;
        next();
      } else if (c == 'b' || c == 'B') {
        base = 2;
        next();
      }
    }
  }
  while (c == '0') next();

  // Digit values in a hook-allocated buffer that grows by half when full.
  size_t cap = 100;
  size_t m = 0;
  unsigned char* digits = static_cast<unsigned char*>(allocate(cap));
  while (digit_of(c, base)) {
    if (m == cap) {
      const size_t grown = cap * 3 >> 1;
      digits = static_cast<unsigned char*>(reallocate(digits, cap, grown));
      cap = grown;
    }
    digits[m++] = table[c];
    next();
  }
  if (c != EOF) {
    std::ungetc(c, stream);
    --nread;
  }
  store_digits(x, digits, m, base, neg);
  release(digits, cap);
  return nread;
}

void nxz_dump(nxz_srcptr x) {
  char* s = nxz_get_str(nullptr, 10, x);
  const size_t len = std::strlen(s);
  std::printf("%s\n", s);
  release(s, len + 1);
}
