// The formatted-output engine and the layout of integer digit strings.
//
// The engine never formats a standard directive itself. It walks a working
// copy of the format and its own copy of the argument list in step: for every
// directive that the C library will handle it takes off its list exactly the
// argument the C library will take (one 64-bit integer-class slot, a double
// or a long double), so that at any point the list is positioned where the
// next directive's arguments start. Standard text and directives accumulate
// in a pending stretch that starts at some "%" of the copy together with a
// copy of the list at that point; when a directive of our own (or "%n")
// comes, the stretch is cut there by writing a terminator over its "%" and
// handed whole to the target's `format` function with the pending list. Our
// directive is then converted to a digit string, laid out through `memory`
// and `reps`, and the pending stretch restarts after it with a fresh copy of
// the list. Padding and zeros never become strings: they go out as `reps`.
//
// A type letter "M" (one limb) is rewritten to "l" in the copy, so that the
// C library sees a long.
#include "format/format.hpp"

#include <langinfo.h>

#include <cstring>

namespace orvek {
namespace {

void reset_params(onx_print_params_t& p) {
  p.base = 10;
  p.style = 0;
  p.exp_template = "e%c%02ld";
  p.exp_in_bits = 0;
  p.fill_char = ' ';
  p.justify = JUSTIFY_RIGHT;
  p.precision = 6;
  p.base_prefix = PREFIX_NEVER;
  p.force_point = 0;
  p.keep_trailing = 1;
  p.sign_char = 0;
  p.width = 0;
}

// Stores the count of an "n" directive through the pointer (and, for "N",
// the size) taken from the list, in the form of the type letter.
void store_count(int type, int count, ArgList& args) {
  switch (type) {
    case 'H': *va_arg(args.ap, char*) = char(count); break;
    case 'h': *va_arg(args.ap, short*) = short(count); break;
    case 'l': case 'm': case 'L': case 'j': case 'q': case 't': case 'z': case 'M':
      *va_arg(args.ap, long*) = count;
      break;
    case 'Z': nxz_set_si(va_arg(args.ap, nxz_ptr), count); break;
    case 'Q': nxq_set_si(va_arg(args.ap, nxq_ptr), count, 1); break;
    case 'F': nxf_set_si(va_arg(args.ap, nxf_ptr), count); break;
    case 'N': {
      limb* p = va_arg(args.ap, limb*);
      const nx_size_t size = va_arg(args.ap, nx_size_t);
      if (size != 0) {
        const nx_size_t n = size < 0 ? -size : size;
        p[0] = limb(count);
        for (nx_size_t i = 1; i < n; ++i) p[i] = 0;
      }
      break;
    }
    default: *va_arg(args.ap, int*) = count; break;
  }
}

// Converts the number of a "Z" or "N" directive, taking its arguments from
// the list, to a digit string from the allocation hook (length + 1 bytes).
char* integer_text(int type, int base, ArgList& args) {
  if (type == 'N') {
    const limb* p = va_arg(args.ap, const limb*);
    const int size = va_arg(args.ap, int);
    nx_size_t n = size < 0 ? -nx_size_t(size) : size;
    n = normalized_size(p, n);
    // A read-only view of the caller's limbs: nxz_get_str only reads them.
    nxz_struct view;
    view._nx_cap = 0;
    view._nx_size = int(size < 0 ? -n : n);
    view._nx_d = const_cast<limb*>(p);
    return nxz_get_str(nullptr, base, &view);
  }
  return nxz_get_str(nullptr, base, va_arg(args.ap, nxz_srcptr));
}

}  // namespace
}  // namespace orvek

using namespace orvek;

int onx_doprnt_integer(const onx_print_funs_t* funs, void* state, const onx_print_params_t* p,
                       const char* digits) {
  const char* s = digits;
  char sign = p->sign_char;
  if (*s == '-') {
    sign = '-';
    ++s;
  }
  if (s[0] == '0' && p->precision == 0) ++s;  // a zero with precision 0 prints no digits
  const size_t len = std::strlen(s);
  const char* slash = std::strchr(s, '/');

  const char* num_prefix = "";
  const char* den_prefix = "";
  if (p->base_prefix != PREFIX_NEVER) {
    num_prefix = den_prefix = base_prefix_text(p->base);
    if (p->base_prefix == PREFIX_NONZERO) {
      // "#" prefixes only a part that is not zero: a part whose first digit
      // is "0" keeps its digit alone. A zero printed with no digits (precision
      // 0) is still zero: "0x" with nothing after it is not a number, so hex
      // prints an empty field; the octal prefix is itself the digit "0".
      if (s[0] == '0' || (s[0] == '\0' && p->base != 8)) num_prefix = "";
      if (slash != nullptr && slash[1] == '0') den_prefix = "";
    }
    if (slash == nullptr) den_prefix = "";
  }
  const size_t den_plen = std::strlen(den_prefix);

  // Precision zeros come after the prefix, also after the octal "0": they
  // are padding of the digits, not a replacement for the prefix.
  const int zeros = p->precision > int(len) ? p->precision - int(len) : 0;
  const size_t num_plen_used = std::strlen(num_prefix);

  const long pad = long(p->width) - long(len) - (sign ? 1 : 0) - long(num_plen_used) -
                   long(den_plen) - zeros;
  const int justify = pad > 0 ? p->justify : JUSTIFY_NONE;
  const int npad = pad > 0 ? int(pad) : 0;

  int total = 0;
  const char zero = '0';
  if (justify == JUSTIFY_RIGHT && !emit_reps(funs, state, p->fill_char, npad, &total)) return -1;
  if (sign && !emit_reps(funs, state, sign, 1, &total)) return -1;
  if (!emit_memory(funs, state, num_prefix, num_plen_used, &total)) return -1;
  if (!emit_reps(funs, state, zero, zeros, &total)) return -1;
  if (justify == JUSTIFY_INTERNAL && !emit_reps(funs, state, p->fill_char, npad, &total))
    return -1;
  const char* rest = s;
  if (den_plen > 0) {
    if (!emit_memory(funs, state, s, size_t(slash + 1 - s), &total)) return -1;
    if (!emit_memory(funs, state, den_prefix, den_plen, &total)) return -1;
    rest = slash + 1;
  }
  if (!emit_memory(funs, state, rest, len - size_t(rest - s), &total)) return -1;
  if (justify == JUSTIFY_LEFT && !emit_reps(funs, state, p->fill_char, npad, &total)) return -1;
  return total;
}

int onx_doprnt(const onx_print_funs_t* funs, void* state, const char* orig_fmt, va_list orig_ap) {
  const size_t alloc = std::strlen(orig_fmt) + 1;
  char* const fmt = static_cast<char*>(allocate(alloc));
  std::memcpy(fmt, orig_fmt, alloc);

  ArgList args;
  va_copy(args.ap, orig_ap);
  va_list pending_ap;
  va_copy(pending_ap, args.ap);
  char* pending = fmt;
  int total = 0;
  bool failed = false;

  onx_print_params_t param;
  char* f = fmt;
  while (!failed && (f = std::strchr(f, '%')) != nullptr) {
    char* const start = f++;
    reset_params(param);
    int type = 0;  // the type letter; "hh" is kept as 'H' and "ll" as 'm'
    bool to_precision = false;  // digits and "*" go to the precision after "."
    bool has_point = false;
    enum { STANDARD, LIBRARY_INT, LIBRARY_FLOAT, COUNT } kind = STANDARD;

    bool done = false;
    while (!done) {
      const int c = static_cast<unsigned char>(*f);
      if (c == '\0') break;  // the format ends inside the directive
      ++f;
      switch (c) {
        case '-': param.justify = JUSTIFY_LEFT; break;
        case '+': case ' ': param.sign_char = char(c); break;  // the last one given wins
        case '#': param.base_prefix = PREFIX_NONZERO; break;
        case '\'': break;
        case '0':
          if (to_precision) {
            param.precision = 0;
          } else {
            param.fill_char = '0';
            if (param.justify == JUSTIFY_RIGHT) param.justify = JUSTIFY_INTERNAL;
          }
          break;
        case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9': {
          int v = c - '0';
          while (*f >= '0' && *f <= '9') {
            if (v < 100000000) v = v * 10 + (*f - '0');
            ++f;
          }
          (to_precision ? param.precision : param.width) = v;
          break;
        }
        case '*': {
          const int v = va_arg(args.ap, int);
          if (to_precision) {
            param.precision = v < 0 ? 0 : v;  // a negative precision is 0
          } else if (v < 0) {
            param.justify = JUSTIFY_LEFT;
            param.width = v == INT32_MIN ? INT32_MAX : -v;
          } else {
            param.width = v;
          }
          break;
        }
        case '.':
          param.precision = -1;
          to_precision = true;
          has_point = true;
          break;
        case 'h': type = type == 'h' ? 'H' : 'h'; break;
        case 'l': type = type == 'l' ? 'm' : 'l'; break;
        case 'M':
          type = 'M';
          f[-1] = 'l';
          break;
        case 'L': case 'j': case 'q': case 't': case 'z':
        case 'F': case 'N': case 'Q': case 'Z':
          type = c;
          break;
        case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
          param.base = c == 'o' ? 8 : c == 'x' ? 16 : c == 'X' ? -16 : 10;
          if (!has_point) param.precision = -1;
          if (type == 'Z' || type == 'Q' || type == 'N') {
            kind = LIBRARY_INT;
          } else {
            (void)va_arg(args.ap, long);
          }
          done = true;
          break;
        case 'e': case 'E': case 'f': case 'g': case 'G': case 'a': case 'A':
          switch (c) {
            case 'e': param.style = 2; break;
            case 'E': param.base = -10; param.exp_template = "E%c%02ld"; param.style = 2; break;
            case 'f': param.style = 1; break;
            case 'g': param.style = 3; param.keep_trailing = 0; break;
            case 'G':
              param.base = -10;
              param.exp_template = "E%c%02ld";
              param.style = 3;
              param.keep_trailing = 0;
              break;
            default:
              param.base = c == 'a' ? 16 : -16;
              param.exp_template = c == 'a' ? "p%c%ld" : "P%c%ld";
              param.style = 2;
              param.exp_in_bits = 1;
              param.base_prefix = PREFIX_ALWAYS;
              param.keep_trailing = 1;
              if (!has_point) param.precision = -1;
              break;
          }
          if (c != 'a' && c != 'A' && param.base_prefix == PREFIX_NONZERO) {
            param.force_point = 1;
            param.keep_trailing = 1;
          }
          if (type == 'F') {
            kind = LIBRARY_FLOAT;
          } else if (type == 'L') {
            (void)va_arg(args.ap, long double);
          } else {
            (void)va_arg(args.ap, double);
          }
          done = true;
          break;
        case 'c': case 'p': case 's':
          (void)va_arg(args.ap, long);
          done = true;
          break;
        case 'n':
          kind = COUNT;
          done = true;
          break;
        default:
          done = true;  // not ours: it stays in the text (so "%%" passes through)
          break;
      }
    }
    if (kind == STANDARD) continue;

    // A directive of our own: hand on the pending stretch first.
    if (pending != start) {
      *start = '\0';
      const int r = funs->format(state, pending, pending_ap);
      if (r == -1) {
        failed = true;
        break;
      }
      total += r;
    }
    if (kind == COUNT) {
      store_count(type, total, args);
    } else if (kind == LIBRARY_INT) {
      // Zeros after the digits would print another number: a left-justified
      // field is padded with blanks whatever the "0" flag says. A precision
      // leaves the zero fill on.
      if (param.justify == JUSTIFY_LEFT) param.fill_char = ' ';
      char* text = type == 'Q' ? nxq_get_str(nullptr, param.base, va_arg(args.ap, nxq_srcptr))
                               : integer_text(type, param.base, args);
      const int r = onx_doprnt_integer(funs, state, &param, text);
      release(text, std::strlen(text) + 1);
      if (r == -1) {
        failed = true;
        break;
      }
      total += r;
    } else {
      if (param.justify == JUSTIFY_LEFT) param.fill_char = ' ';  // as for integers
      const int r = onx_doprnt_nxf2(funs, state, &param, nl_langinfo(RADIXCHAR),
                                    va_arg(args.ap, nxf_srcptr));
      if (r == -1) {
        failed = true;
        break;
      }
      total += r;
    }
    pending = f;
    va_end(pending_ap);
    va_copy(pending_ap, args.ap);
  }

  if (!failed && *pending != '\0') {
    const int r = funs->format(state, pending, pending_ap);
    if (r == -1) failed = true;
    else total += r;
  }
  if (!failed && funs->final != nullptr && funs->final(state) == -1) failed = true;

  va_end(pending_ap);
  va_end(args.ap);
  release(fmt, alloc);
  return failed ? -1 : total;
}
