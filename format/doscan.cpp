// The formatted-input engine, its two input sources and the scanf family.
//
// The engine reads the library's numbers itself, one character at a time
// through the source's `get`, and collects their text in a buffer that grows
// through the memory hooks; the text is then converted by the layer's own
// string reader. Every other directive is copied out of the format, "%n" is
// appended, and the result goes to the C library's scanner on the same
// source, so that the C library's "%n" tells how many characters it took:
// for a string source the read position then moves by that many.
//
// The number reader never reads past a field's width: it counts every
// character it takes (the first one included) and, once the count would
// pass the width, stops without reading. Otherwise it stops on the first
// character that cannot continue the number and pushes that one back, so a
// directive leaves the source positioned right after the characters it used.
// A destination is written only when the whole field was a valid number.
#include "format/format.hpp"

#include <langinfo.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orvek {
namespace {

// The characters of one number, in a buffer from the memory hooks.
class NumberText {
 public:
  NumberText() : text_(static_cast<char*>(allocate(scan_text_chunk))), cap_(scan_text_chunk) {}
  NumberText(const NumberText&) = delete;
  NumberText& operator=(const NumberText&) = delete;
  ~NumberText() { release(text_, cap_); }
  void push(int c) {
    if (len_ == cap_) grow();
    text_[len_++] = char(c);
  }
  void append(const char* s, size_t n) {
    while (cap_ - len_ < n) {  // the same steps as n single pushes
      const size_t part = cap_ - len_;
      std::memcpy(text_ + len_, s, part);
      len_ += part;
      s += part;
      n -= part;
      grow();
    }
    std::memcpy(text_ + len_, s, n);
    len_ += n;
  }
  size_t size() const { return len_; }
  char* str() {  // zero-terminated
    push('\0');
    --len_;
    return text_;
  }

 private:
  void grow() {
    text_ = static_cast<char*>(reallocate(text_, cap_, cap_ + scan_text_chunk));
    cap_ += scan_text_chunk;
  }
  char* text_;
  size_t cap_;
  size_t len_ = 0;
};

bool is_base_digit(int c, int base) {
  if (c == EOF) return false;
  if (base == 16) return std::isxdigit(c) != 0;
  if (base == 8) return c >= '0' && c <= '7';
  return c >= '0' && c <= '9';
}

// The number reader takes its characters from one of these. Any source
// goes through its table; the string source's own functions are also
// inlined here, since a long number is read one character at a time.
struct TableSource {
  static constexpr bool contiguous = false;
  const onx_scan_funs_t* funs;
  void* state;
  int get() { return funs->get(state); }
  void unget(int c) { funs->unget(c, state); }
  void done() {}
};
// Works on a copy of the position (the text buffer's byte stores could
// otherwise alias it) and stores it back in done().
struct StringSource {
  static constexpr bool contiguous = true;  // the characters ahead can be looked at
  const char** home;
  const char* pos = *home;
  int get() {
    const unsigned char c = static_cast<unsigned char>(*pos);
    if (c == '\0') return EOF;
    ++pos;
    return c;
  }
  void unget(int c) {
    if (c != EOF) --pos;
  }
  void done() { *home = pos; }
};

// Reads one number of type 'Z', 'Q' or 'F' in the directive's base (0 for
// prefix detection) from the source, at most `width` characters (0: no
// limit). Converts it into dest unless dest is null (suppressed). Returns -2
// at end of input before the first character, -1 for text that is not a
// number (dest untouched), else the number of characters used.
template <class Source>
int read_number(Source src, int type, int dir_base, int width, void* dest) {
  int c = src.get();
  if (c == EOF) {
    src.done();
    return -2;
  }
  NumberText text;
  int count = 1;
  const int limit = width > 0 ? width : scan_no_width;
  int base = dir_base;
  bool seen_digit = false;
  bool first_part = true;
  bool seen_point = false;
  bool hex_float = false;
  size_t exp_pos = 0;
  bool valid = true;
  bool width_out = false;
  const char* point = type == 'F' ? nl_langinfo(RADIXCHAR) : "";

  // Takes the next character, unless that would pass the width.
  auto advance = [&]() {
    if (++count > limit) {
      width_out = true;
      return false;
    }
    c = src.get();
    return true;
  };

  for (;;) {
    // Sign.
    seen_digit = false;
    if (c == '-' || c == '+') {
      if (c == '-') text.push(c);
      if (!advance()) break;
    }
    // Prefix.
    if (base == 0) {
      base = 10;
      if (c == '0') {
        text.push(c);
        seen_digit = true;
        if (!advance()) break;
        if (c == 'x' || c == 'X') {
          if (type == 'F') hex_float = true;
          else text.push(c);
          base = 16;
          seen_digit = false;
          if (!advance()) break;
        } else if (type != 'F') {
          base = 8;
        }
      }
    }
    // Digits, and for floats the point and more digits.
    for (;;) {
      while (is_base_digit(c, base)) {
        text.push(c);
        seen_digit = true;
        if constexpr (Source::contiguous) {
          // The run of digits after c, as far as the width allows, at once.
          const char* run = src.pos;
          size_t k = 0;
          const size_t room = size_t(limit - count);
          while (k < room && is_base_digit(static_cast<unsigned char>(run[k]), base)) ++k;
          text.append(run, k);
          src.pos += k;
          count += int(k);
        }
        if (!advance()) break;
      }
      if (width_out || !first_part || type != 'F' || seen_point || point[0] == '\0' ||
          c != static_cast<unsigned char>(point[0]))
        break;
      for (const char* q = point; *q != '\0'; ++q) {
        if (c != static_cast<unsigned char>(*q)) {
          valid = false;
          break;
        }
        text.push(c);
        if (!advance()) break;
      }
      if (!valid || width_out) break;
      seen_point = true;
    }
    if (!valid || width_out || !first_part) break;

    // A second part: a float's exponent, a rational's denominator.
    if (type == 'F' && (hex_float ? (c == 'p' || c == 'P') : (c == 'e' || c == 'E'))) {
      if (hex_float) {
        exp_pos = text.size();
        base = 10;
      }
    } else if (type == 'Q' && c == '/') {
      base = dir_base;
    } else {
      break;
    }
    if (!seen_digit) {
      valid = false;
      break;
    }
    text.push(c);
    first_part = false;
    seen_digit = false;  // the exponent or denominator needs digits of its own
    if (!advance()) break;
  }
  if (!seen_digit) valid = false;

  if (valid && dest != nullptr) {
    char* s = text.str();
    switch (type) {
      case 'Z': nxz_set_str(static_cast<nxz_ptr>(dest), s, dir_base); break;
      case 'Q': nxq_set_str(static_cast<nxq_ptr>(dest), s, dir_base); break;
      default: {
        nxf_ptr x = static_cast<nxf_ptr>(dest);
        if (exp_pos == 0) {
          // "%Fo" and "%Fx" read their digits in their own base.
          nxf_set_str(x, s, hex_float ? 16 : dir_base == 0 ? 10 : dir_base);
        } else {
          // A binary exponent: the mantissa in base 16, then a power of two.
          s[exp_pos] = '\0';
          nxf_set_str(x, s, 16);
          const long e = std::strtol(s + exp_pos + 1, nullptr, 10);
          if (e >= 0) nxf_mul_2exp(x, x, nx_bits_t(e));
          else nxf_div_2exp(x, x, nx_bits_t(0) - nx_bits_t(e));
        }
        break;
      }
    }
  }
  if (!width_out) src.unget(c);
  src.done();
  return valid ? count - 1 : -1;
}

// Stores the characters consumed for an "n" directive of the type letter.
void store_consumed(int type, int consumed, void* p) {
  switch (type) {
    case 'H': *static_cast<char*>(p) = char(consumed); break;
    case 'h': *static_cast<short*>(p) = short(consumed); break;
    case 'l': case 'L': case 'j': case 'q': case 't': case 'z':
      *static_cast<long*>(p) = consumed;
      break;
    case 'Z': nxz_set_si(static_cast<nxz_ptr>(p), consumed); break;
    case 'Q': nxq_set_si(static_cast<nxq_ptr>(p), consumed, 1); break;
    case 'F': nxf_set_si(static_cast<nxf_ptr>(p), consumed); break;
    default: *static_cast<int*>(p) = consumed; break;
  }
}

// ---------------------------------------------------------------------------
// Sources.
int fscanf_scan(void* state, const char* fmt, void* p1, void* p2) {
  return std::fscanf(static_cast<FILE*>(state), fmt, p1, p2);
}
void fscanf_step(void*, int) {}
int fscanf_get(void* state) { return std::fgetc(static_cast<FILE*>(state)); }
void fscanf_unget(int c, void* state) { std::ungetc(c, static_cast<FILE*>(state)); }

const char*& sscanf_pos(void* state) { return *static_cast<const char**>(state); }
int sscanf_scan(void* state, const char* fmt, void* p1, void* p2) {
  return std::sscanf(sscanf_pos(state), fmt, p1, p2);
}
void sscanf_step(void* state, int count) { sscanf_pos(state) += count; }
int sscanf_get(void* state) {
  StringSource src{&sscanf_pos(state)};
  const int c = src.get();
  src.done();
  return c;
}
void sscanf_unget(int c, void* state) {
  StringSource src{&sscanf_pos(state)};
  src.unget(c);
  src.done();
}

// The engine's state for one call.
struct Scan {
  const onx_scan_funs_t* funs;
  void* state;
  int consumed = 0;
  int assigned = 0;

  void skip_space() {
    int c;
    while ((c = funs->get(state)) != EOF && std::isspace(c)) ++consumed;
    funs->unget(c, state);
  }
  // Matches one literal character. Returns 1 on a match, 0 on a mismatch,
  // -1 at end of input.
  int match(unsigned char want) {
    const int c = funs->get(state);
    if (c == want) {
      ++consumed;
      return 1;
    }
    funs->unget(c, state);
    return c == EOF ? -1 : 0;
  }
  int eof_result() const { return assigned == 0 ? -1 : assigned; }
};

// Runs the directive text in buf (its "%n" already appended) on the source.
// Returns false when the call stops; *result then holds its value.
bool standard_directive(Scan& sc, const char* buf, bool suppress, ArgList& args, int* result) {
  int count = -1;
  int r;
  if (suppress) {
    r = sc.funs->scan(sc.state, buf, &count, nullptr);
  } else {
    void* p = va_arg(args.ap, void*);
    r = sc.funs->scan(sc.state, buf, p, &count);
  }
  if (r == EOF) {
    *result = sc.eof_result();
    return false;
  }
  if ((!suppress && r == 0) || count == -1) {
    *result = sc.assigned;
    return false;
  }
  sc.consumed += count;
  sc.funs->step(sc.state, count);
  if (!suppress) ++sc.assigned;
  return true;
}

// Walks the format; returns the call's result.
int scan_format(Scan& sc, const char* fmt, char* buf, ArgList& args) {
  const char* f = fmt;
  for (;;) {
    const unsigned char fc = static_cast<unsigned char>(*f);
    if (fc == '\0') return sc.assigned;
    if (std::isspace(fc)) {
      sc.skip_space();
      ++f;
      continue;
    }
    if (fc != '%') {
      const int m = sc.match(fc);
      if (m == -1) return sc.eof_result();
      if (m == 0) return sc.assigned;
      ++f;
      continue;
    }

    // A directive.
    const char* const start = f++;
    int type = 0;  // the type letter; "hh" is kept as 'H' and "ll" as 'L'
    bool suppress = false;
    int width = 0;
    int base = -1;   // -1: not a number directive
    bool standard = false;
    for (bool done = false; !done;) {
      const unsigned char c = static_cast<unsigned char>(*f);
      if (c == '\0') return sc.assigned;
      ++f;
      switch (c) {
        case '%': {
          const int m = sc.match('%');
          if (m == -1) return sc.eof_result();
          if (m == 0) return sc.assigned;
          done = true;
          break;
        }
        case '*': suppress = true; break;
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9': {
          long w = c - '0';
          while (*f >= '0' && *f <= '9') {
            if (w < scan_no_width) w = w * 10 + (*f - '0');
            ++f;
          }
          width = w > scan_no_width ? scan_no_width : int(w);
          break;
        }
        case '\'': case 'a': break;
        case 'F': case 'L': case 'Q': case 'Z': case 'j': case 'q': case 't': case 'z':
          type = c;
          break;
        case 'h': type = type == 'h' ? 'H' : 'h'; break;
        case 'l': type = type == 'l' ? 'L' : 'l'; break;
        case 'd': case 'u': base = 10; done = true; break;
        case 'i': case 'e': case 'E': case 'f': case 'g': case 'G': base = 0; done = true; break;
        case 'o': base = 8; done = true; break;
        case 'x': case 'X': base = 16; done = true; break;
        case 'c': case 's': case 'p': standard = true; done = true; break;
        case '[': {
          if (*f == '^') ++f;
          if (*f == ']') ++f;
          while (*f != '\0' && *f != ']') ++f;
          if (*f == '\0') return sc.assigned;
          ++f;
          standard = true;
          done = true;
          break;
        }
        case 'n':
          if (!suppress) store_consumed(type, sc.consumed, va_arg(args.ap, void*));
          done = true;
          break;
        default:
          done = true;  // an unknown directive is dropped
          break;
      }
    }
    if (base >= 0) {
      if (type == 'Z' || type == 'Q' || type == 'F') {
        sc.skip_space();
        void* dest = suppress ? nullptr : va_arg(args.ap, void*);
        const int r =
            sc.funs == &onx_sscanf_funs
                ? read_number(StringSource{static_cast<const char**>(sc.state)}, type, base,
                              width, dest)
                : read_number(TableSource{sc.funs, sc.state}, type, base, width, dest);
        if (r == -2) return sc.eof_result();
        if (r == -1) return sc.assigned;
        sc.consumed += r;
        if (!suppress) ++sc.assigned;
        continue;
      }
      standard = true;
    }
    if (standard) {
      const size_t len = size_t(f - start);
      std::memcpy(buf, start, len);
      std::memcpy(buf + len, "%n", 3);
      int result;
      if (!standard_directive(sc, buf, suppress, args, &result)) return result;
    }
  }
}

}  // namespace
}  // namespace orvek

using namespace orvek;

const onx_scan_funs_t onx_fscanf_funs = {fscanf_scan, fscanf_step, fscanf_get, fscanf_unget};
const onx_scan_funs_t onx_sscanf_funs = {sscanf_scan, sscanf_step, sscanf_get, sscanf_unget};

int onx_doscan(const onx_scan_funs_t* funs, void* state, const char* fmt, va_list orig_ap) {
  const size_t alloc = std::strlen(fmt) + 4;
  char* buf = static_cast<char*>(allocate(alloc));
  ArgList args;
  va_copy(args.ap, orig_ap);
  Scan sc{funs, state};
  const int r = scan_format(sc, fmt, buf, args);
  va_end(args.ap);
  release(buf, alloc);
  return r;
}

int onx_vfscanf(FILE* stream, const char* fmt, va_list ap) {
  return onx_doscan(&onx_fscanf_funs, stream, fmt, ap);
}
int onx_vscanf(const char* fmt, va_list ap) { return onx_vfscanf(stdin, fmt, ap); }
int onx_vsscanf(const char* str, const char* fmt, va_list ap) {
  const char* pos = str;
  return onx_doscan(&onx_sscanf_funs, &pos, fmt, ap);
}

int onx_scanf(const char* fmt, ...) { ORVEK_VARIADIC(onx_vfscanf(stdin, fmt, ap)); }
int onx_fscanf(FILE* stream, const char* fmt, ...) {
  ORVEK_VARIADIC(onx_vfscanf(stream, fmt, ap));
}
int onx_sscanf(const char* str, const char* fmt, ...) {
  ORVEK_VARIADIC(onx_vsscanf(str, fmt, ap));
}
