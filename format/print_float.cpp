// Layout of a float directive: digits from the float layer's string
// conversion, laid out in fixed, scientific or general style.
//
// nxf_get_str gives digits d1..dn (no trailing zeros) and an exponent E with
// value 0.d1..dn * |base|^E. Scientific and general ask for exactly the
// digits they show, so the float layer rounds them. Fixed style shows a
// number of digits that depends on E, which is unknown until the
// conversion, so it asks for more than enough (precision plus the digits the
// integer limbs can hold, plus 3) and rounds here, half up on the first
// dropped digit, carrying through runs of the top digit.
//
// Pieces of the field, in order: sign, base prefix, `int` leading digits,
// `intzeros` zeros (the integer digits beyond the string, or the lone "0"
// of a value below 1), the point, `fraczeros` zeros (the leading fraction
// zeros of a value below 1), `frac` digits, `trail` zeros up to the
// precision, the exponent. Only padding and zeros go out through `reps`.
#include "format/format.hpp"

#include <cstdio>
#include <cstring>

namespace orvek {
namespace {

enum Style { STYLE_FIXED = 1, STYLE_SCIENTIFIC = 2, STYLE_GENERAL = 3 };

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return c - 'A' + 10;
}

// True when the n digits at d, 0.d * b^E, stand for more than |f|: the
// string conversion rounded its last digit up.
bool digits_above(const char* d, long n, nx_expo_t E, int b, nxf_srcptr f) {
  char* text = static_cast<char*>(allocate(size_t(n) + 1));
  std::memcpy(text, d, size_t(n));
  text[n] = '\0';
  nxq_t shown, exact;
  nxq_init(shown);
  nxq_init(exact);
  nxz_set_str(&shown->_nx_numer, text, b);
  release(text, size_t(n) + 1);
  nxz_t scale;
  nxz_init(scale);
  const long shift = long(E) - n;
  nxz_ui_pow_ui(scale, static_cast<unsigned long>(b), static_cast<unsigned long>(shift < 0 ? -shift : shift));
  if (shift >= 0)
    nxz_mul(&shown->_nx_numer, &shown->_nx_numer, scale);
  else
    nxq_set_den(shown, scale);
  nxq_canonicalize(shown);
  nxq_set_f(exact, f);
  nxq_abs(exact, exact);
  const bool above = nxq_cmp(shown, exact) > 0;
  nxz_clear(scale);
  nxq_clear(shown);
  nxq_clear(exact);
  return above;
}

// Rounds the n digits at d (value 0.d * base^E, the last one already rounded
// from f's value) to k = p + E digits, in place; returns the new digit count
// (0 for zero, which also sets E = 0). A lone half digit at k in an even
// base may be the string conversion's round-up of a value below the half
// (0.34575 from 0.3457499...): the exact value decides, so that rounding
// happens once.
long round_fixed(char* d, long n, long p, nx_expo_t& E, int base, nxf_srcptr f) {
  const int b = base < 0 ? -base : base;
  const long k = p + E;
  if (k < 0) {
    E = 0;
    return 0;
  }
  if (k >= n) return n;
  const bool half_below = b % 2 == 0 && n == k + 1 && digit_value(d[k]) == b / 2 &&
                          digits_above(d, n, E, b, f);
  if (digit_value(d[k]) < (b + 1) / 2 || half_below) {
    n = k;
    while (n > 0 && d[n - 1] == '0') --n;
    if (n == 0) E = 0;
    return n;
  }
  const char* alphabet = base < 0 ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                  : "0123456789abcdefghijklmnopqrstuvwxyz";
  n = k;
  while (n > 0 && digit_value(d[n - 1]) == b - 1) --n;
  if (n == 0) {
    d[0] = '1';
    ++E;
    return 1;
  }
  d[n - 1] = alphabet[digit_value(d[n - 1]) + 1];
  return n;
}

}  // namespace
}  // namespace orvek

using namespace orvek;

int onx_doprnt_nxf2(const onx_print_funs_t* funs, void* state, const onx_print_params_t* p,
                    const char* point, nxf_srcptr f) {
  const int b = p->base < 0 ? -p->base : p->base;
  const nxn_bases_t& table = nxn_bases[b];

  // Digits to ask for.
  size_t ask = 0;
  if (p->precision >= 0) {
    const long prec = p->precision;
    if (p->style == STYLE_SCIENTIFIC) {
      ask = size_t(prec + 1);
    } else if (p->style == STYLE_GENERAL) {
      ask = size_t(prec > 1 ? prec : 1);
    } else {
      const long x = long(f->_nx_fexp);
      const long c = table.digits_per_limb;
      const long want = prec + x * (c + (x >= 0 ? 1 : 0)) + 3;
      ask = size_t(want > 1 ? want : 1);
    }
  }
  nx_expo_t E = 0;
  char* const str = nxf_get_str(nullptr, &E, p->base, ask, f);
  const size_t str_bytes = std::strlen(str) + 1;
  char* d = str;
  char sign = p->sign_char;
  if (*d == '-') {
    sign = '-';
    ++d;
  }
  long n = long(std::strlen(d));

  // Effective precision.
  long prec = p->precision;
  if (prec < 0) {
    if (p->style == STYLE_SCIENTIFIC) {
      prec = n - 1 > 0 ? n - 1 : 0;
    } else if (p->style == STYLE_FIXED) {
      prec = n - E > 0 ? long(n - E) : 0;
    } else {
      const long q = f->_nx_fprec;
      prec = long(umul_hi(table.log_base_2, limb(64) * limb(q - 1))) + 2;
    }
  }
  int style = p->style;
  if (style == STYLE_GENERAL)
    style = (E < -3 || E > (prec > 1 ? prec : 1)) ? STYLE_SCIENTIFIC : STYLE_FIXED;
  if (p->style == STYLE_FIXED) n = round_fixed(d, n, prec, E, p->base, f);

  // Pieces.
  long int_digits, intzeros, frac, fraczeros = 0;
  char exp_text[print_exp_text_bytes];
  size_t exp_len = 0;
  if (style == STYLE_SCIENTIFIC) {
    int_digits = n < 1 ? n : 1;
    intzeros = n == 0 ? 1 : 0;
    frac = n - int_digits;
    long e = long(E) - int_digits;
    if (p->exp_in_bits) e *= 4;
    exp_len = size_t(std::snprintf(exp_text, sizeof exp_text, p->exp_template, e < 0 ? '-' : '+',
                                   e < 0 ? -e : e));
  } else if (E > 0) {
    int_digits = E < n ? long(E) : n;
    intzeros = long(E) - int_digits;
    frac = n - int_digits;
  } else {
    int_digits = 0;
    intzeros = 1;
    fraczeros = -long(E);
    frac = n;
  }
  // Trailing zeros up to the precision. The precision counts every digit
  // place after the point, the leading fraction zeros included; in general
  // style it also counts the places before the point, the lone "0" of a
  // value below 1 among them (so "%#g" of 0.0001 is 0.00010).
  long trail = 0;
  if (p->keep_trailing) {
    trail = prec - fraczeros - frac;
    if (p->style == STYLE_GENERAL) trail -= int_digits + intzeros;
    if (trail < 0) trail = 0;
  }
  const bool show_point = fraczeros + frac + trail > 0 || p->force_point;
  const size_t point_len = show_point ? std::strlen(point) : 0;
  const char* prefix = "";
  if (p->base_prefix == PREFIX_ALWAYS ||
      (p->base_prefix == PREFIX_NONZERO && int_digits + frac > 0))
    prefix = base_prefix_text(p->base);
  const size_t prefix_len = std::strlen(prefix);

  const long pad = long(p->width) - (sign ? 1 : 0) - long(prefix_len) - int_digits - intzeros -
                   long(point_len) - fraczeros - frac - trail - long(exp_len);
  const int justify = pad > 0 ? p->justify : JUSTIFY_NONE;
  const int npad = pad > 0 ? int(pad) : 0;

  int total = 0;
  bool ok = (justify != JUSTIFY_RIGHT || emit_reps(funs, state, p->fill_char, npad, &total)) &&
            (!sign || emit_reps(funs, state, sign, 1, &total)) &&
            emit_memory(funs, state, prefix, prefix_len, &total) &&
            (justify != JUSTIFY_INTERNAL || emit_reps(funs, state, p->fill_char, npad, &total)) &&
            emit_memory(funs, state, d, size_t(int_digits), &total) &&
            emit_reps(funs, state, '0', int(intzeros), &total) &&
            emit_memory(funs, state, point, point_len, &total) &&
            emit_reps(funs, state, '0', int(fraczeros), &total) &&
            emit_memory(funs, state, d + int_digits, size_t(frac), &total) &&
            emit_reps(funs, state, '0', int(trail), &total) &&
            emit_memory(funs, state, exp_text, exp_len, &total) &&
            (justify != JUSTIFY_LEFT || emit_reps(funs, state, p->fill_char, npad, &total));
  release(str, str_bytes);
  return ok ? total : -1;
}
