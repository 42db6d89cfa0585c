// Float text conversion and stream I/O.
//
// Output. A float u = A B^(e - n) is turned into digits by scaling it with a
// power of the base until its integer part holds a few more digits than
// asked for, then converting that integer exactly: with t limbs of u kept
// (enough for the requested digits plus two guard limbs), k = floor(64 (t -
// e) log_b 2) digits are brought above the point by multiplying with b^k, or,
// when u has more integer limbs than t, k digits are removed by dividing by
// b^k. Either way the integer has about t limbs' worth of digits, the leading
// n_digits of which are right (the truncations of u and of the power touch
// only the guard limbs), and the exponent in digits is its digit count + k
// (or - k). The digit after the last one kept rounds it, half up.
//
// The powers b^k are needed only to the precision of the result, so they
// come from powering that keeps only the top limbs after each squaring
// (pow_highpart): a lower bound of b^k, as {rp, n} B^ign.
//
// Input. The mantissa digits are read as one integer D (leading zeros and
// the point dropped), the exponent E adjusted by the digits after the point,
// so the value is D b^E. D is cut to its top p + 1 limbs; b^|E| is formed by
// the same truncated powering to p + 1 limbs; then one product or one
// quotient with p + 1 limbs kept.
#include "float/float.hpp"
#include "radix/radix.hpp"

#include <cctype>
#include <cstdio>
#include <langinfo.h>

using namespace orvek;

namespace {

constexpr const char lower_digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr const char all_digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Top limbs of b^e: writes {rp, n} (n returned, at most limit + 1) with
// *ign set so that {rp, n} B^ign <= b^e. rp has room for limit + 1 limbs,
// tp for 2 (limit + 1). e = 0 gives 1.
nx_size_t pow_highpart(limb* rp, nx_size_t* ign, limb b, unsigned long e, nx_size_t limit,
                       limb* tp) {
  *ign = 0;
  if (e == 0) {
    rp[0] = 1;
    return 1;
  }
  rp[0] = b;
  nx_size_t n = 1;
  for (int i = 62 - clz(e); i >= 0; --i) {
    nxn_sqr(tp, rp, n);
    nx_size_t m = 2 * n - (tp[2 * n - 1] == 0 ? 1 : 0);
    *ign *= 2;
    nx_size_t drop = m > limit ? m - limit : 0;
    *ign += drop;
    n = m - drop;
    nxn_copyi(rp, tp + drop, n);
    if ((e >> i) & 1) {
      limb cy = nxn_mul_1(rp, rp, n, b);
      if (cy != 0) rp[n++] = cy;
    }
  }
  return n;
}

// Digits per bit of base b as a 64-bit fraction, and limbs for `digits`
// digits.
inline limb digits_per_bit(int b) { return nxn_bases[b].log_base_2; }
inline nx_size_t limbs_for_digits(size_t digits, int b) {
  return nx_size_t((dlimb(nxn_bases[b].log2_base_by_8) * digits) >> 67) + 1;
}

// Digit value of character c in base b (>= b for no digit).
inline unsigned digit_value(unsigned char c, int b) {
  return b <= 36 ? onx_digit_value_tab[c] : onx_digit_value_tab[208 + c];
}

inline bool is_space(unsigned char c) { return std::isspace(c) != 0; }

// Length of the locale's decimal point at s, or 0 when s does not start
// with it.
inline size_t point_at(const char* s, const char* point, size_t plen) {
  return plen != 0 && std::strncmp(s, point, plen) == 0 ? plen : 0;
}

// Maximum digits that a precision of p limbs gives in base b.
inline size_t max_digits(nx_size_t p, int b) {
  return size_t(umul_hi(digits_per_bit(b), limb(f_bits_from_prec(p)))) + 2;
}

}  // namespace

char* nxf_get_str(char* buf, nx_expo_t* expp, int base, size_t n_digits, nxf_srcptr u) {
  const char* alphabet = lower_digits;
  if (base >= 2 && base <= 36) {
  } else if (base >= 37 && base <= 62) {
    alphabet = all_digits;
  } else if (base <= -2 && base >= -36) {
    alphabet = all_digits;
    base = -base;
  } else if (base >= -1 && base <= 1) {
    base = 10;
  } else {
    return nullptr;
  }
  size_t M = max_digits(f_prec(u), base);
  if (n_digits == 0 || n_digits > M) n_digits = M;
  bool own = buf == nullptr;
  size_t own_size = n_digits + 2;
  if (own) buf = static_cast<char*>(allocate(own_size));

  nx_size_t n = f_abs_size(u);
  size_t len = 0;
  if (n == 0) {
    *expp = 0;
  } else {
    nx_size_t t = limbs_for_digits(n_digits, base) + f_str_guard_limbs;
    nx_expo_t e = f_exp(u);
    nx_size_t an = n < t ? n : t;
    const limb* ap = u->_nx_d + (n - an);
    Scratch tmp;
    nx_size_t limit = t + f_str_power_extra_limbs;
    limb* pw = ORVEK_TMP_LIMBS(tmp, limit + 1);
    limb* tp = ORVEK_TMP_LIMBS(tmp, 2 * (limit + 1));
    nx_size_t ign;
    limb* ip;  // the integer to convert, {ip, in}
    nx_size_t in;
    nx_expo_t k;
    if (t < e) {
      // Too many integer limbs: remove k digits by dividing by b^k.
      k = nx_expo_t(umul_hi(digits_per_bit(base), limb(64) * limb(e - t)));
      nx_size_t pn = pow_highpart(pw, &ign, limb(base), (unsigned long)k, limit, tp);
      nx_size_t dn = e - ign;
      limb* dp = ORVEK_TMP_LIMBS(tmp, dn);
      f_place_top(dp, dn, ap, an);
      in = dn - pn + 1;
      ip = ORVEK_TMP_LIMBS(tmp, in + 1);
      limb* rem = ORVEK_TMP_LIMBS(tmp, pn);
      nxn_tdiv_qr(ip, rem, 0, dp, dn, pw, pn);
    } else {
      // Bring k more digits above the point by multiplying by b^k.
      k = -nx_expo_t(umul_hi(digits_per_bit(base), limb(64) * limb(t - e)));
      nx_size_t pn = pow_highpart(pw, &ign, limb(base), (unsigned long)(-k), limit, tp);
      nx_size_t mn = an + pn;
      limb* mp = ORVEK_TMP_LIMBS(tmp, mn + 1);
      if (an >= pn)
        nxn_mul(mp, ap, an, pw, pn);
      else
        nxn_mul(mp, pw, pn, ap, an);
      // The product's lowest limb sits at position e - an + ign.
      nx_expo_t off = e - an + nx_expo_t(ign);
      if (off >= 0) {
        in = mn + off;
        ip = ORVEK_TMP_LIMBS(tmp, in + 1);
        nxn_zero(ip, off);
        nxn_copyi(ip + off, mp, mn);
      } else {
        in = mn + off > 0 ? mn + off : 0;
        ip = mp + (mn - in);
      }
    }
    in = normalized_size(ip, in);
    size_t room = in == 0 ? 2 : nxn_sizeinbase(ip, in, base) + 1;
    unsigned char* dig = static_cast<unsigned char*>(ORVEK_TMP_BYTES(tmp, room));
    size_t dn = in == 0 ? 0 : nxn_get_str(dig, base, ip, in);
    nx_expo_t exp10 = nx_expo_t(dn) + k;
    if (dn > n_digits) {
      // Round half up at the first dropped digit.
      if (2 * unsigned(dig[n_digits]) >= unsigned(base)) {
        size_t i = n_digits;
        while (i > 0 && dig[i - 1] == base - 1) --i;
        if (i == 0) {
          dig[0] = 1;
          n_digits = 1;
          ++exp10;
        } else {
          ++dig[i - 1];
          n_digits = i;
        }
      }
      dn = n_digits;
    }
    while (dn > 0 && dig[dn - 1] == 0) --dn;
    char* out = buf;
    if (f_size(u) < 0) *out++ = '-';
    for (size_t i = 0; i < dn; ++i) out[i] = alphabet[dig[i]];
    len = size_t(out - buf) + dn;
    *expp = exp10;
  }
  buf[len] = 0;
  if (own && own_size != len + 1) buf = static_cast<char*>(reallocate(buf, own_size, len + 1));
  return buf;
}

int nxf_set_str(nxf_ptr r, const char* str, int base) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(str);
  while (is_space(*s)) ++s;
  bool neg = false;
  if (*s == '-') neg = true, ++s;
  int exp_base;
  if (base == 0) base = 10;
  if (base < 0) {
    base = -base;
    exp_base = 10;
  } else {
    exp_base = base;
  }
  if (base < 2 || base > 62) return -1;
  const char* point = nl_langinfo(RADIXCHAR);
  size_t plen = std::strlen(point);
  const char* cs = reinterpret_cast<const char*>(s);
  size_t pl = point_at(cs, point, plen);
  if (digit_value(*s, base) >= unsigned(base) &&
      !(pl != 0 && digit_value(s[pl], base) < unsigned(base)))
    return -1;

  // The exponent marker, searched from the end.
  size_t total = std::strlen(cs);
  const char* marker = nullptr;
  for (size_t i = total; i-- > 0;)
    if (cs[i] == '@') {
      marker = cs + i;
      break;
    }
  if (marker == nullptr && base <= 10)
    for (size_t i = total; i-- > 0;)
      if (cs[i] == 'e' || cs[i] == 'E') {
        marker = cs + i;
        break;
      }
  const char* mend = marker != nullptr ? marker : cs + total;

  Scratch tmp;
  unsigned char* digits = static_cast<unsigned char*>(ORVEK_TMP_BYTES(tmp, size_t(mend - cs) + 1));
  size_t nd = 0;
  bool seen_point = false;
  nx_expo_t after_point = 0;  // significant digits (and counted zeros) after the point
  for (const char* c = cs; c < mend;) {
    unsigned char ch = static_cast<unsigned char>(*c);
    if (is_space(ch)) {
      ++c;
      continue;
    }
    size_t l = point_at(c, point, plen);
    if (l != 0) {
      if (seen_point) return -1;
      seen_point = true;
      c += l;
      continue;
    }
    unsigned v = digit_value(ch, base);
    if (v >= unsigned(base)) return -1;
    ++c;
    if (seen_point) ++after_point;
    if (nd == 0 && v == 0) continue;  // leading zeros (counted after the point)
    digits[nd++] = static_cast<unsigned char>(v);
  }

  nx_expo_t E = 0;
  if (marker != nullptr) {
    const unsigned char* x = reinterpret_cast<const unsigned char*>(marker + 1);
    bool eneg = false;
    if (*x == '-' || *x == '+') eneg = *x == '-', ++x;
    if (digit_value(*x, exp_base) >= unsigned(exp_base)) return -1;
    for (unsigned v; (v = digit_value(*x, exp_base)) < unsigned(exp_base); ++x)
      E = E * exp_base + nx_expo_t(v);
    if (eneg) E = -E;
  }
  if (nd == 0) {
    f_set_zero(r);
    return 0;
  }
  E -= after_point;

  nx_size_t p = f_prec(r);
  limb* mp = ORVEK_TMP_LIMBS(tmp, set_str_room(nd, base));
  nx_size_t H = nxn_set_str(mp, digits, nd, base);
  nx_size_t F = H < p + 1 ? H : p + 1;
  nx_size_t J = H - F;
  const limb* kp = mp + J;
  if (E == 0) {
    nxn_copyi(r->_nx_d, kp, F);
    f_store(r, F, H, neg);
    return 0;
  }
  nx_size_t limit = p + 1;
  limb* pw = ORVEK_TMP_LIMBS(tmp, limit + 1);
  limb* tp = ORVEK_TMP_LIMBS(tmp, 2 * (limit + 1));
  nx_size_t V;
  unsigned long ae = (unsigned long)(E < 0 ? -E : E);
  nx_size_t pn = pow_highpart(pw, &V, limb(base), ae, limit, tp);
  if (E > 0) {
    nx_size_t ln = F + pn;
    limb* lp = ORVEK_TMP_LIMBS(tmp, ln);
    if (F >= pn)
      nxn_mul(lp, kp, F, pw, pn);
    else
      nxn_mul(lp, pw, pn, kp, F);
    if (lp[ln - 1] == 0) --ln;
    f_set_limbs(r, lp, ln, ln + nx_expo_t(J) + nx_expo_t(V), neg);
    return 0;
  }
  // D B^J / (P B^V): the quotient of D B^z by P, z chosen so that it has at
  // least p + 2 limbs.
  nx_size_t z = pn + p + 2 - F;
  nx_size_t nn = F + z;
  limb* np = ORVEK_TMP_LIMBS(tmp, nn);
  nxn_zero(np, z);
  nxn_copyi(np + z, kp, F);
  nx_size_t qn = nn - pn + 1;
  limb* qp = ORVEK_TMP_LIMBS(tmp, qn);
  limb* rem = ORVEK_TMP_LIMBS(tmp, pn);
  nxn_tdiv_qr(qp, rem, 0, np, nn, pw, pn);
  qn = normalized_size(qp, qn);
  f_set_limbs(r, qp, qn, qn + nx_expo_t(J) - nx_expo_t(V) - nx_expo_t(z), neg);
  return 0;
}

int nxf_init_set_str(nxf_ptr r, const char* str, int base) {
  nxf_init(r);
  return nxf_set_str(r, str, base);
}

size_t nxf_out_str(FILE* stream, int base, size_t n_digits, nxf_srcptr u) {
  if (stream == nullptr) stream = stdout;
  if (base == 0) base = 10;
  int ab = base < 0 ? -base : base;
  if (ab < 2 || ab > 62) return 0;
  if (n_digits == 0) n_digits = max_digits(f_prec(u), ab);
  Scratch tmp;
  char* s = static_cast<char*>(ORVEK_TMP_BYTES(tmp, n_digits + 2));
  nx_expo_t e;
  nxf_get_str(s, &e, base, n_digits, u);
  size_t written = 0;
  const char* digits = s;
  if (*digits == '-') {
    std::fputc('-', stream);
    ++digits, ++written;
  }
  const char* point = nl_langinfo(RADIXCHAR);
  std::fputc('0', stream);
  std::fputs(point, stream);
  size_t dl = std::strlen(digits);
  std::fwrite(digits, 1, dl, stream);
  written += 1 + std::strlen(point) + dl;
  int w = std::fprintf(stream, ab <= 10 ? "e%ld" : "@%ld", long(e));
  if (w > 0) written += size_t(w);
  return std::ferror(stream) ? 0 : written;
}

size_t nxf_inp_str(nxf_ptr r, FILE* stream, int base) {
  if (stream == nullptr) stream = stdin;
  size_t count = 0;
  int c;
  while ((c = std::getc(stream)) != EOF && is_space(static_cast<unsigned char>(c))) ++count;
  size_t cap = 100, len = 0;
  char* buf = static_cast<char*>(allocate(cap));
  while (c != EOF && !is_space(static_cast<unsigned char>(c))) {
    if (len + 1 >= cap) {
      size_t grown = cap + cap / 2;
      buf = static_cast<char*>(reallocate(buf, cap, grown));
      cap = grown;
    }
    buf[len++] = char(c);
    c = std::getc(stream);
  }
  if (c != EOF) std::ungetc(c, stream);
  buf[len] = 0;
  int ok = len != 0 ? nxf_set_str(r, buf, base) : -1;
  release(buf, cap);
  return ok == 0 ? count + len : 0;
}

void nxf_dump(nxf_srcptr u) {
  nx_expo_t e;
  char* s = nxf_get_str(nullptr, &e, 10, 0, u);
  size_t len = std::strlen(s);
  if (*s == '-')
    std::printf("-0.%se%ld\n", s + 1, long(e));
  else
    std::printf("0.%se%ld\n", s, long(e));
  release(s, len + 1);
}
