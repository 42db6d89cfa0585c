// orvek.hpp — C++ value types over the C interface of orvek.h.
//
//   orvek::integer   an integer of any size (nxz_t)
//   orvek::rational  a fraction in lowest terms (nxq_t)
//   orvek::floating  a float with a precision of its own (nxf_t)
//
// Header-only: every member is an inline call of the C functions, so a
// program links liborvek as a C program does. Usable from C++17 on; the
// three-way comparison operators appear from C++20 on.
//
// Values are regular: default zero, copyable, movable (a moved-from value is
// zero and a move never allocates), swappable, comparable with each other
// and with every built-in integer type, mathematically (integer(-1) < 1u).
//
// Temporaries. A product, sum or difference of two integer lvalues is not
// computed where it is written but where it lands: `a = b * c + d` runs
// nxz_mul into a and nxz_add in place (or nxz_addmul when d is a), `x += b *
// c` is nxz_addmul, and so on, so that such statements take no heap block a
// careful C program would not. The price is the usual one for such types:
// `auto t = b * c;` keeps the unevaluated product of b and c; write
// `integer t = b * c;` for its value.
//
// Errors: text that is not a number throws std::invalid_argument, to<T>()
// of a value that does not fit throws std::overflow_error; division by zero
// is what the C functions make of it (SIGFPE).
#ifndef ORVEK_HPP
#define ORVEK_HPP

#include "orvek.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#if __cplusplus >= 202002L
#include <compare>
#endif

namespace orvek {

class integer;

namespace detail {

// Built-in integer types, 128-bit ones included (std::is_integral leaves
// those out in the strict language modes); bool is not a number here.
template <class T>
struct is_int128 : std::false_type {};
#ifdef __SIZEOF_INT128__
__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;
template <>
struct is_int128<i128> : std::true_type {};
template <>
struct is_int128<u128> : std::true_type {};
#endif
template <class T>
constexpr bool is_builtin_int_v =
    (std::is_integral<T>::value && !std::is_same<T, bool>::value) || is_int128<T>::value;
template <class T>
constexpr bool is_word_v = is_builtin_int_v<T> && sizeof(T) <= sizeof(long);
template <class T>
constexpr bool is_signed_v = std::is_signed<T>::value
#ifdef __SIZEOF_INT128__
                             || std::is_same<T, i128>::value
#endif
    ;
template <class T, class R = void>
using if_int = std::enable_if_t<is_builtin_int_v<T>, R>;

// |v| of a word-sized built-in, without overflow at the minimum.
template <class T>
inline unsigned long word_magnitude(T v) {
  if (is_signed_v<T> && v < 0) return 0ul - static_cast<unsigned long>(v);
  return static_cast<unsigned long>(v);
}

// The text form of an integer in base 2..62 (or -2..-36 for upper case).
inline std::string z_text(nxz_srcptr z, int base) {
  std::string s(nxz_sizeinbase(z, base < 0 ? -base : base) + 2, '\0');
  if (nxz_get_str(&s[0], base, z) == nullptr) throw std::invalid_argument("orvek: invalid base");
  s.resize(std::strlen(s.c_str()));
  return s;
}

inline int z_sign(nxz_srcptr z) { return z->_nx_size > 0 ? 1 : z->_nx_size < 0 ? -1 : 0; }

inline std::size_t z_hash(nxz_srcptr z) noexcept {
  const nx_size_t n = z->_nx_size < 0 ? -nx_size_t(z->_nx_size) : z->_nx_size;
  std::size_t h = z->_nx_size < 0 ? 0x9e3779b97f4a7c15ull : 0;
  for (nx_size_t i = 0; i < n; ++i) h = (h ^ z->_nx_d[i]) * 0x100000001b3ull + (h >> 29);
  return h;
}

struct op_add {};
struct op_sub {};
struct op_mul {};

}  // namespace detail

// The expressions that are evaluated where they land (see the top of this
// file); they live in this namespace so that its operators find them.
template <class Op>
struct zexpr;
struct zaddmul;
template <class E>
struct is_lazy : std::false_type {};
template <class Op>
struct is_lazy<zexpr<Op>> : std::true_type {};
template <>
struct is_lazy<zaddmul> : std::true_type {};

class integer {
 public:
  integer() noexcept { nxz_init(z_); }
  integer(const integer& o) { nxz_init_set(z_, o.z_); }
  integer(integer&& o) noexcept : integer() { nxz_swap(z_, o.z_); }
  template <class T, class = detail::if_int<T>>
  integer(T v) : integer() {  // NOLINT: implicit, like the built-in promotions
    assign_int(v);
  }
  explicit integer(double d) { nxz_init_set_d(z_, d); }
  explicit integer(const std::string& text, int base = 0) : integer() { assign_text(text.c_str(), base); }
  explicit integer(const char* text, int base = 0) : integer() { assign_text(text, base); }
  ~integer() { nxz_clear(z_); }

  integer& operator=(const integer& o) {
    nxz_set(z_, o.z_);
    return *this;
  }
  integer& operator=(integer&& o) noexcept {
    if (this != &o) {
      nxz_swap(z_, o.z_);
      o.z_->_nx_size = 0;  // keeps its block, allocates nothing
    }
    return *this;
  }
  template <class T>
  detail::if_int<T, integer&> operator=(T v) {
    assign_int(v);
    return *this;
  }
  // An unevaluated sum, difference or product lands here directly.
  template <class E, class = std::enable_if_t<is_lazy<E>::value>>
  integer& operator=(const E& e) {
    e.eval(*this);
    return *this;
  }

  void swap(integer& o) noexcept { nxz_swap(z_, o.z_); }

  // The C record, for calls this header does not wrap.
  nxz_ptr get() noexcept { return z_; }
  nxz_srcptr get() const noexcept { return z_; }

  int sign() const noexcept { return detail::z_sign(z_); }
  explicit operator bool() const noexcept { return z_->_nx_size != 0; }
  bool is_odd() const noexcept { return z_->_nx_size != 0 && (z_->_nx_d[0] & 1) != 0; }

  // Whether the value is representable in T, and the value as T.
  template <class T>
  detail::if_int<T, bool> fits() const noexcept;
  template <class T>
  detail::if_int<T, T> to() const;
  double to_double() const noexcept { return nxz_get_d(z_); }

  std::string str(int base = 10) const { return detail::z_text(z_, base); }

  // Compound assignment: in place, with the built-in forms where the C
  // interface has them.
  integer& operator+=(const integer& o) {
    nxz_add(z_, z_, o.z_);
    return *this;
  }
  integer& operator-=(const integer& o) {
    nxz_sub(z_, z_, o.z_);
    return *this;
  }
  integer& operator*=(const integer& o) {
    nxz_mul(z_, z_, o.z_);
    return *this;
  }
  integer& operator/=(const integer& o) {
    nxz_tdiv_q(z_, z_, o.z_);
    return *this;
  }
  integer& operator%=(const integer& o) {
    nxz_tdiv_r(z_, z_, o.z_);
    return *this;
  }
  integer& operator&=(const integer& o) {
    nxz_and(z_, z_, o.z_);
    return *this;
  }
  integer& operator|=(const integer& o) {
    nxz_ior(z_, z_, o.z_);
    return *this;
  }
  integer& operator^=(const integer& o) {
    nxz_xor(z_, z_, o.z_);
    return *this;
  }
  integer& operator<<=(nx_bits_t n) {
    nxz_mul_2exp(z_, z_, n);
    return *this;
  }
  // Arithmetic shift: the floor of the quotient, as for negative built-ins.
  integer& operator>>=(nx_bits_t n) {
    nxz_fdiv_q_2exp(z_, z_, n);
    return *this;
  }
  inline integer& operator+=(const zexpr<detail::op_mul>& e);
  inline integer& operator-=(const zexpr<detail::op_mul>& e);
  template <class Op>
  integer& operator+=(const zexpr<Op>& e) {
    return *this += integer(e);
  }
  template <class Op>
  integer& operator-=(const zexpr<Op>& e) {
    return *this -= integer(e);
  }
  template <class Op>
  integer& operator*=(const zexpr<Op>& e) {
    return *this *= integer(e);
  }

  template <class T>
  detail::if_int<T, integer&> operator+=(T v) {
    if (!detail::is_word_v<T>) return *this += integer(v);
    add_word(v, false);
    return *this;
  }
  template <class T>
  detail::if_int<T, integer&> operator-=(T v) {
    if (!detail::is_word_v<T>) return *this -= integer(v);
    add_word(v, true);
    return *this;
  }
  template <class T>
  detail::if_int<T, integer&> operator*=(T v) {
    if (!detail::is_word_v<T>) return *this *= integer(v);
    nxz_mul_ui(z_, z_, detail::word_magnitude(v));
    if (detail::is_signed_v<T> && v < 0) nxz_neg(z_, z_);
    return *this;
  }
  template <class T>
  detail::if_int<T, integer&> operator/=(T v) {
    if (!detail::is_word_v<T>) return *this /= integer(v);
    nxz_tdiv_q_ui(z_, z_, detail::word_magnitude(v));
    if (detail::is_signed_v<T> && v < 0) nxz_neg(z_, z_);
    return *this;
  }
  template <class T>
  detail::if_int<T, integer&> operator%=(T v) {
    // The remainder takes the dividend's sign, whatever the divisor's.
    if (!detail::is_word_v<T>) return *this %= integer(v);
    nxz_tdiv_r_ui(z_, z_, detail::word_magnitude(v));
    return *this;
  }
  template <class T>
  detail::if_int<T, integer&> operator&=(T v) {
    return *this &= integer(v);
  }
  template <class T>
  detail::if_int<T, integer&> operator|=(T v) {
    return *this |= integer(v);
  }
  template <class T>
  detail::if_int<T, integer&> operator^=(T v) {
    return *this ^= integer(v);
  }

  integer& operator++() { return *this += 1u; }
  integer& operator--() { return *this -= 1u; }
  integer operator++(int) {
    integer old(*this);
    *this += 1u;
    return old;
  }
  integer operator--(int) {
    integer old(*this);
    *this -= 1u;
    return old;
  }

 private:
  // this +- v for a word-sized v: the magnitude added or taken off.
  template <class T>
  void add_word(T v, bool subtract) {
    const bool take_off = (detail::is_signed_v<T> && v < 0) != subtract;
    (take_off ? nxz_sub_ui : nxz_add_ui)(z_, z_, detail::word_magnitude(v));
  }
  template <class T>
  void assign_int(T v) {
    if (detail::is_word_v<T>) {
      if (detail::is_signed_v<T>)
        nxz_set_si(z_, static_cast<long>(v));
      else
        nxz_set_ui(z_, static_cast<unsigned long>(v));
      return;
    }
    assign_wide(v);
  }
  template <class T>
  void assign_wide(T v) {
    // Two limbs, magnitude first, then the sign.
#ifdef __SIZEOF_INT128__
    const bool neg = detail::is_signed_v<T> && v < 0;
    detail::u128 m = static_cast<detail::u128>(v);
    if (neg) m = ~m + 1;
    nx_limb_t* p = nxz_limbs_write(z_, 2);
    p[0] = static_cast<nx_limb_t>(m);
    p[1] = static_cast<nx_limb_t>(m >> 64);
    const nx_size_t n = p[1] != 0 ? 2 : p[0] != 0 ? 1 : 0;
    nxz_limbs_finish(z_, neg ? -n : n);
#else
    nxz_set_si(z_, static_cast<long>(v));
#endif
  }
  void assign_text(const char* text, int base) {
    if (nxz_set_str(z_, text, base) != 0)
      throw std::invalid_argument(std::string("orvek::integer: not a number in base ") +
                                  std::to_string(base) + ": \"" + text + "\"");
  }

  nxz_t z_;
};

// ---------------------------------------------------------------------------
// Conversions out.

template <class T>
detail::if_int<T, bool> integer::fits() const noexcept {
  if (detail::is_word_v<T>) {
    if (detail::is_signed_v<T>) {
      if (!nxz_fits_slong_p(z_)) return false;
      const long v = nxz_get_si(z_);
      return v >= static_cast<long>(std::numeric_limits<T>::min()) &&
             v <= static_cast<long>(std::numeric_limits<T>::max());
    }
    if (sign() < 0 || !nxz_fits_ulong_p(z_)) return false;
    return nxz_get_ui(z_) <= static_cast<unsigned long>(std::numeric_limits<T>::max());
  }
  // 128 bits: at most two limbs, and the sign's room.
  const nx_size_t n = z_->_nx_size < 0 ? -nx_size_t(z_->_nx_size) : z_->_nx_size;
  if (n > 2) return false;
  if (!detail::is_signed_v<T>) return sign() >= 0;
  if (n < 2) return true;
  const nx_limb_t top = z_->_nx_d[1];
  if (sign() > 0) return (top >> 63) == 0;
  return (top >> 63) == 0 || (top == (nx_limb_t(1) << 63) && z_->_nx_d[0] == 0);
}

template <class T>
detail::if_int<T, T> integer::to() const {
  if (!fits<T>()) throw std::overflow_error("orvek::integer: " + str() + " does not fit the type");
  if (detail::is_word_v<T>)
    return detail::is_signed_v<T> ? static_cast<T>(nxz_get_si(z_)) : static_cast<T>(nxz_get_ui(z_));
#ifdef __SIZEOF_INT128__
  detail::u128 m = nxz_getlimbn(z_, 0) | (static_cast<detail::u128>(nxz_getlimbn(z_, 1)) << 64);
  if (sign() < 0) m = ~m + 1;
  return static_cast<T>(m);
#else
  return static_cast<T>(nxz_get_si(z_));
#endif
}

inline void swap(integer& a, integer& b) noexcept { a.swap(b); }

// ---------------------------------------------------------------------------
// Expressions of two integers, evaluated into their destination.

template <class Op>
struct zexpr {
  const integer& a;
  const integer& b;
  void eval(integer& r) const {
    if (std::is_same<Op, detail::op_add>::value) nxz_add(r.get(), a.get(), b.get());
    if (std::is_same<Op, detail::op_sub>::value) nxz_sub(r.get(), a.get(), b.get());
    if (std::is_same<Op, detail::op_mul>::value) nxz_mul(r.get(), a.get(), b.get());
  }
  operator integer() const {  // NOLINT: the value, wherever one is needed
    integer r;
    eval(r);
    return r;
  }
};

// A product plus or minus an integer: (b c) + d, (b c) - d, d + (b c) and
// d - (b c), the flags saying which part enters negated.
struct zaddmul {
  const integer& b;
  const integer& c;
  const integer& d;
  bool product_negated;
  bool d_negated;
  void eval(integer& r) const {
    if (&r == &d && !d_negated) {
      // r +- b c: one fused step, whatever else r is.
      if (product_negated)
        nxz_submul(r.get(), b.get(), c.get());
      else
        nxz_addmul(r.get(), b.get(), c.get());
      return;
    }
    if (&r == &d) {
      if (&r == &b || &r == &c) {
        r = integer(*this);  // every operand is r: no order of steps keeps it
        return;
      }
      nxz_neg(r.get(), r.get());  // b c - r
      nxz_addmul(r.get(), b.get(), c.get());
      return;
    }
    nxz_mul(r.get(), b.get(), c.get());
    if (product_negated) nxz_neg(r.get(), r.get());
    if (d_negated)
      nxz_sub(r.get(), r.get(), d.get());
    else
      nxz_add(r.get(), r.get(), d.get());
  }
  operator integer() const {  // NOLINT
    integer r;
    nxz_mul(r.get(), b.get(), c.get());
    if (product_negated) nxz_neg(r.get(), r.get());
    if (d_negated)
      nxz_sub(r.get(), r.get(), d.get());
    else
      nxz_add(r.get(), r.get(), d.get());
    return r;
  }
};

inline integer& integer::operator+=(const zexpr<detail::op_mul>& e) {
  nxz_addmul(z_, e.a.get(), e.b.get());
  return *this;
}
inline integer& integer::operator-=(const zexpr<detail::op_mul>& e) {
  nxz_submul(z_, e.a.get(), e.b.get());
  return *this;
}

inline zexpr<detail::op_add> operator+(const integer& a, const integer& b) { return {a, b}; }
inline zexpr<detail::op_sub> operator-(const integer& a, const integer& b) { return {a, b}; }
inline zexpr<detail::op_mul> operator*(const integer& a, const integer& b) { return {a, b}; }

// Temporaries on the left are reused in place.
inline integer operator+(integer&& a, const integer& b) { return std::move(a += b); }
inline integer operator-(integer&& a, const integer& b) { return std::move(a -= b); }
inline integer operator*(integer&& a, const integer& b) { return std::move(a *= b); }
inline integer operator+(const integer& a, integer&& b) { return std::move(b += a); }
inline integer operator*(const integer& a, integer&& b) { return std::move(b *= a); }
inline integer operator-(const integer& a, integer&& b) {
  nxz_sub(b.get(), a.get(), b.get());
  return std::move(b);
}
inline integer operator+(integer&& a, integer&& b) { return std::move(a += b); }
inline integer operator-(integer&& a, integer&& b) { return std::move(a -= b); }
inline integer operator*(integer&& a, integer&& b) { return std::move(a *= b); }

inline zaddmul operator+(const zexpr<detail::op_mul>& p, const integer& d) {
  return {p.a, p.b, d, false, false};
}
inline zaddmul operator-(const zexpr<detail::op_mul>& p, const integer& d) {
  return {p.a, p.b, d, false, true};
}
inline zaddmul operator+(const integer& d, const zexpr<detail::op_mul>& p) {
  return {p.a, p.b, d, false, false};
}
inline zaddmul operator-(const integer& d, const zexpr<detail::op_mul>& p) {
  return {p.a, p.b, d, true, false};
}
// Operators with a built-in integer on either side.
#define ORVEK_Z_BUILTIN_OP(op)                                             \
  template <class T>                                                       \
  inline detail::if_int<T, integer> operator op(integer a, T b) {          \
    a op## = b;                                                            \
    return a;                                                              \
  }
ORVEK_Z_BUILTIN_OP(+)
ORVEK_Z_BUILTIN_OP(-)
ORVEK_Z_BUILTIN_OP(*)
ORVEK_Z_BUILTIN_OP(/)
ORVEK_Z_BUILTIN_OP(%)
ORVEK_Z_BUILTIN_OP(&)
ORVEK_Z_BUILTIN_OP(|)
ORVEK_Z_BUILTIN_OP(^)
#undef ORVEK_Z_BUILTIN_OP
template <class T>
inline detail::if_int<T, integer> operator+(T a, integer b) {
  return std::move(b += a);
}
template <class T>
inline detail::if_int<T, integer> operator*(T a, integer b) {
  return std::move(b *= a);
}
template <class T>
inline detail::if_int<T, integer> operator-(T a, integer b) {
  b -= a;
  nxz_neg(b.get(), b.get());
  return b;
}
template <class T>
inline detail::if_int<T, integer> operator&(T a, integer b) {
  return std::move(b &= a);
}
template <class T>
inline detail::if_int<T, integer> operator|(T a, integer b) {
  return std::move(b |= a);
}
template <class T>
inline detail::if_int<T, integer> operator^(T a, integer b) {
  return std::move(b ^= a);
}

// An unevaluated expression beside a built-in: its value, then the
// built-in form.
#define ORVEK_ZEXPR_BUILTIN_OP(op)                                          \
  template <class Op, class T>                                              \
  inline detail::if_int<T, integer> operator op(const zexpr<Op>& e, T b) {  \
    return integer(e) op b;                                                 \
  }                                                                         \
  template <class Op, class T>                                              \
  inline detail::if_int<T, integer> operator op(T a, const zexpr<Op>& e) {  \
    return a op integer(e);                                                 \
  }
ORVEK_ZEXPR_BUILTIN_OP(+)
ORVEK_ZEXPR_BUILTIN_OP(-)
ORVEK_ZEXPR_BUILTIN_OP(*)
ORVEK_ZEXPR_BUILTIN_OP(/)
ORVEK_ZEXPR_BUILTIN_OP(%)
ORVEK_ZEXPR_BUILTIN_OP(&)
ORVEK_ZEXPR_BUILTIN_OP(|)
ORVEK_ZEXPR_BUILTIN_OP(^)
#undef ORVEK_ZEXPR_BUILTIN_OP

// Truncating division and remainder, like the built-in integers.
inline integer operator/(const integer& a, const integer& b) {
  integer q;
  nxz_tdiv_q(q.get(), a.get(), b.get());
  return q;
}
inline integer operator%(const integer& a, const integer& b) {
  integer r;
  nxz_tdiv_r(r.get(), a.get(), b.get());
  return r;
}
template <class T>
inline detail::if_int<T, integer> operator/(T a, const integer& b) {
  return integer(a) / b;
}
template <class T>
inline detail::if_int<T, integer> operator%(T a, const integer& b) {
  return integer(a) % b;
}
// Two's complement logic on values of any size.
inline integer operator&(const integer& a, const integer& b) {
  integer r;
  nxz_and(r.get(), a.get(), b.get());
  return r;
}
inline integer operator|(const integer& a, const integer& b) {
  integer r;
  nxz_ior(r.get(), a.get(), b.get());
  return r;
}
inline integer operator^(const integer& a, const integer& b) {
  integer r;
  nxz_xor(r.get(), a.get(), b.get());
  return r;
}
inline integer operator~(const integer& a) {
  integer r;
  nxz_com(r.get(), a.get());
  return r;
}
inline integer operator-(const integer& a) {
  integer r;
  nxz_neg(r.get(), a.get());
  return r;
}
inline integer operator-(integer&& a) {
  nxz_neg(a.get(), a.get());
  return std::move(a);
}
inline const integer& operator+(const integer& a) { return a; }
inline integer operator<<(integer a, nx_bits_t n) { return std::move(a <<= n); }
inline integer operator>>(integer a, nx_bits_t n) { return std::move(a >>= n); }

// Division with the other roundings.
inline integer floor_div(const integer& a, const integer& b) {
  integer q;
  nxz_fdiv_q(q.get(), a.get(), b.get());
  return q;
}
inline integer ceil_div(const integer& a, const integer& b) {
  integer q;
  nxz_cdiv_q(q.get(), a.get(), b.get());
  return q;
}
// The remainder with the divisor's sign (a - b floor(a / b)).
inline integer floor_mod(const integer& a, const integer& b) {
  integer r;
  nxz_fdiv_r(r.get(), a.get(), b.get());
  return r;
}

// ---------------------------------------------------------------------------
// Comparison, mathematical whatever the operand types.

namespace detail {
template <class T>
inline int cmp_int(const integer& a, T b) {
  if (is_word_v<T>) {
    if (is_signed_v<T>) return nxz_cmp_si(a.get(), static_cast<long>(b));
    return nxz_cmp_ui(a.get(), static_cast<unsigned long>(b));
  }
  return nxz_cmp(a.get(), integer(b).get());
}
}  // namespace detail

inline int cmp(const integer& a, const integer& b) { return nxz_cmp(a.get(), b.get()); }

inline bool operator==(const integer& a, const integer& b) { return cmp(a, b) == 0; }
inline bool operator!=(const integer& a, const integer& b) { return cmp(a, b) != 0; }
inline bool operator<(const integer& a, const integer& b) { return cmp(a, b) < 0; }
inline bool operator<=(const integer& a, const integer& b) { return cmp(a, b) <= 0; }
inline bool operator>(const integer& a, const integer& b) { return cmp(a, b) > 0; }
inline bool operator>=(const integer& a, const integer& b) { return cmp(a, b) >= 0; }
#define ORVEK_Z_CMP(op)                                                                     \
  template <class T>                                                                        \
  inline detail::if_int<T, bool> operator op(const integer& a, T b) {                       \
    return detail::cmp_int(a, b) op 0;                                                      \
  }                                                                                         \
  template <class T>                                                                        \
  inline detail::if_int<T, bool> operator op(T a, const integer& b) {                       \
    return 0 op detail::cmp_int(b, a);                                                      \
  }
ORVEK_Z_CMP(==)
ORVEK_Z_CMP(!=)
ORVEK_Z_CMP(<)
ORVEK_Z_CMP(<=)
ORVEK_Z_CMP(>)
ORVEK_Z_CMP(>=)
#undef ORVEK_Z_CMP
#if __cplusplus >= 202002L
inline std::strong_ordering operator<=>(const integer& a, const integer& b) { return cmp(a, b) <=> 0; }
template <class T>
inline detail::if_int<T, std::strong_ordering> operator<=>(const integer& a, T b) {
  return detail::cmp_int(a, b) <=> 0;
}
#endif

// ---------------------------------------------------------------------------
// Functions.

inline integer abs(const integer& a) {
  integer r;
  nxz_abs(r.get(), a.get());
  return r;
}
inline integer pow(const integer& base, unsigned long e) {
  integer r;
  nxz_pow_ui(r.get(), base.get(), e);
  return r;
}
// Number of bits of |a| (0 for zero), and of 1 bits of a >= 0 (for a < 0,
// the count is infinite: 2^64 - 1).
inline nx_bits_t bit_length(const integer& a) { return a ? nxz_sizeinbase(a.get(), 2) : 0; }
inline nx_bits_t popcount(const integer& a) { return nxz_popcount(a.get()); }

inline std::string to_string(const integer& a, int base = 10) { return a.str(base); }

// Streams: std::dec, std::hex and std::oct choose the base, std::showbase
// the 0x / 0 prefix, std::uppercase the digits and the X, std::showpos the
// plus sign of decimal text; width, fill and the adjustment apply to the whole text, with
// std::internal padding between sign and prefix and the digits. Negative
// values are written as a sign and a magnitude in every base.
inline std::ostream& operator<<(std::ostream& os, const integer& a) {
  const auto flags = os.flags();
  const auto basefield = flags & std::ios_base::basefield;
  const int base = basefield == std::ios_base::hex ? 16 : basefield == std::ios_base::oct ? 8 : 10;
  const bool upper = (flags & std::ios_base::uppercase) != 0;
  std::string digits = detail::z_text(abs(a).get(), upper && base == 16 ? -16 : base);
  // As for the built-in types, a plus sign only in decimal.
  std::string head = a.sign() < 0 ? "-" : (flags & std::ios_base::showpos) && base == 10 ? "+" : "";
  if (flags & std::ios_base::showbase) {
    if (base == 16 && a.sign() != 0) head += upper ? "0X" : "0x";
    if (base == 8 && a.sign() != 0) digits.insert(0, 1, '0');  // a digit, not a prefix, to padding
  }
  const std::streamsize width = os.width(0);
  const std::size_t len = head.size() + digits.size();
  if (width > 0 && static_cast<std::size_t>(width) > len) {
    const std::string pad(static_cast<std::size_t>(width) - len, os.fill());
    const auto adjust = flags & std::ios_base::adjustfield;
    if (adjust == std::ios_base::left) return os << head << digits << pad;
    if (adjust == std::ios_base::internal) return os << head << pad << digits;
    return os << pad << head << digits;
  }
  return os << head << digits;
}

// Reads an optional sign and the digits of the stream's base (with
// std::hex an optional 0x; with no base field set, the C prefixes 0x, 0b
// and 0 choose it). Sets failbit, and leaves the value, when no digit comes.
inline std::istream& operator>>(std::istream& is, integer& a) {
  std::istream::sentry ok(is);
  if (!ok) return is;
  const auto basefield = is.flags() & std::ios_base::basefield;
  int base = basefield == std::ios_base::hex ? 16
             : basefield == std::ios_base::oct ? 8
             : basefield == std::ios_base::dec ? 10
                                               : 0;
  std::string text;
  auto peek = [&] { return is.rdbuf()->sgetc(); };
  auto take = [&] {
    text += static_cast<char>(is.rdbuf()->sbumpc());
  };
  const int eof = std::char_traits<char>::eof();
  if (peek() == '+' || peek() == '-') take();
  const std::size_t sign_len = text.size();
  if ((base == 0 || base == 16) && peek() == '0') {
    take();
    const int c = peek();
    if (c == 'x' || c == 'X') {
      take();
      base = 16;
    } else if (base == 0 && (c == 'b' || c == 'B')) {
      take();
      base = 2;
    } else if (base == 0) {
      base = 8;
    }
  }
  if (base == 0) base = 10;
  auto digit_ok = [&](int c) {
    if (c == eof) return false;
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'z' ? c - 'a' + 10 : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : 99;
    return v < base;
  };
  std::size_t digits = 0;
  while (digit_ok(peek())) {
    take();
    ++digits;
  }
  if (peek() == eof) is.setstate(std::ios_base::eofbit);
  // "0" alone, or a sign and "0", is a complete number in any base.
  const std::string body = text.substr(sign_len);
  if (digits == 0 && !(body == "0")) {
    is.setstate(std::ios_base::failbit);
    return is;
  }
  std::string clean = text.substr(0, sign_len) == "-" ? "-" : "";
  std::size_t skip = 0;
  if (body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X' || body[1] == 'b' || body[1] == 'B')) skip = 2;
  clean += body.substr(skip);
  if (nxz_set_str(a.get(), clean.c_str(), base) != 0) is.setstate(std::ios_base::failbit);
  return is;
}

// ---------------------------------------------------------------------------
// Number theory on integers.

inline integer gcd(const integer& a, const integer& b) {
  integer r;
  nxz_gcd(r.get(), a.get(), b.get());
  return r;
}
inline integer lcm(const integer& a, const integer& b) {
  integer r;
  nxz_lcm(r.get(), a.get(), b.get());
  return r;
}
// The inverse of a modulo |m| in [0, |m|), when gcd(a, m) = 1.
inline std::optional<integer> invert(const integer& a, const integer& m) {
  integer r;
  if (nxz_invert(r.get(), a.get(), m.get()) == 0) return std::nullopt;
  return r;
}
// b^e mod |m| in [0, |m|); a negative e uses the inverse of b.
inline integer powm(const integer& b, const integer& e, const integer& m) {
  integer r;
  nxz_powm(r.get(), b.get(), e.get(), m.get());
  return r;
}
// The floor of the square root and of the k-th root (for odd k of a
// negative value, the root towards zero).
inline integer sqrt(const integer& a) {
  integer r;
  nxz_sqrt(r.get(), a.get());
  return r;
}
inline integer root(const integer& a, unsigned long k) {
  integer r;
  nxz_root(r.get(), a.get(), k);
  return r;
}
inline bool is_square(const integer& a) { return nxz_perfect_square_p(a.get()) != 0; }
// A probable-prime test with `reps` rounds beyond the deterministic ones.
inline bool is_prime(const integer& a, int reps = 25) { return nxz_probab_prime_p(a.get(), reps) != 0; }
inline integer next_prime(const integer& a) {
  integer r;
  nxz_nextprime(r.get(), a.get());
  return r;
}
inline integer factorial(unsigned long n) {
  integer r;
  nxz_fac_ui(r.get(), n);
  return r;
}
inline integer binomial(const integer& n, unsigned long k) {
  integer r;
  nxz_bin_ui(r.get(), n.get(), k);
  return r;
}
inline integer fibonacci(unsigned long n) {
  integer r;
  nxz_fib_ui(r.get(), n);
  return r;
}

// ---------------------------------------------------------------------------
// Rationals, always in lowest terms with a positive denominator.

class rational {
 public:
  // 0/1 without a heap block: until the first write the denominator is a
  // read-only view of a shared limb 1.
  rational() noexcept { make_zero(q_); }
  rational(const rational& o) : rational() { nxq_set(w(), o.q_); }
  rational(rational&& o) noexcept : rational() { nxq_swap(q_, o.q_); }
  template <class T, class = detail::if_int<T>>
  rational(T v) : rational() {  // NOLINT: implicit, like integer's
    *this = integer(v);
  }
  rational(const integer& v) : rational() { nxq_set_z(w(), v.get()); }  // NOLINT
  // num / den in lowest terms; a zero den is a division by zero.
  rational(const integer& num, const integer& den) : rational() {
    nxq_set_num(w(), num.get());
    nxq_set_den(w(), den.get());
    nxq_canonicalize(w());
  }
  explicit rational(double d) : rational() { nxq_set_d(w(), d); }
  // "num" or "num/den" in the base (0: by prefix); a zero den is a division
  // by zero.
  explicit rational(const std::string& text, int base = 0) : rational() { assign_text(text.c_str(), base); }
  explicit rational(const char* text, int base = 0) : rational() { assign_text(text, base); }
  ~rational() { nxq_clear(q_); }

  rational& operator=(const rational& o) {
    nxq_set(w(), o.q_);
    return *this;
  }
  rational& operator=(rational&& o) noexcept {
    if (this != &o) {
      nxq_swap(q_, o.q_);
      o.clear_value();
    }
    return *this;
  }
  rational& operator=(const integer& v) {
    nxq_set_z(w(), v.get());
    return *this;
  }

  void swap(rational& o) noexcept { nxq_swap(q_, o.q_); }
  // The C record; the writable form first gives the denominator a block of
  // its own (see w()).
  nxq_ptr get() { return w(); }
  nxq_srcptr get() const noexcept { return q_; }

  integer numerator() const {
    integer r;
    nxq_get_num(r.get(), q_);
    return r;
  }
  integer denominator() const {
    integer r;
    nxq_get_den(r.get(), q_);
    return r;
  }
  int sign() const noexcept { return detail::z_sign(&q_->_nx_numer); }
  explicit operator bool() const noexcept { return q_->_nx_numer._nx_size != 0; }
  // Truncated towards zero.
  double to_double() const noexcept { return nxq_get_d(q_); }
  std::string str(int base = 10) const {
    std::string s = detail::z_text(&q_->_nx_numer, base);
    if (!(q_->_nx_denom._nx_size == 1 && q_->_nx_denom._nx_d[0] == 1)) s += "/" + detail::z_text(&q_->_nx_denom, base);
    return s;
  }

  rational& operator+=(const rational& o) {
    nxq_add(w(), q_, o.q_);
    return *this;
  }
  rational& operator-=(const rational& o) {
    nxq_sub(w(), q_, o.q_);
    return *this;
  }
  rational& operator*=(const rational& o) {
    nxq_mul(w(), q_, o.q_);
    return *this;
  }
  rational& operator/=(const rational& o) {
    nxq_div(w(), q_, o.q_);
    return *this;
  }

 private:
  static nx_limb_t* shared_one() noexcept {
    static const nx_limb_t one = 1;
    return const_cast<nx_limb_t*>(&one);  // read through a view, never written
  }
  // The record for writing: a denominator that is still the shared view
  // gets its own limb first, since the C functions write only records
  // that own their storage.
  nxq_ptr w() {
    if (q_->_nx_denom._nx_cap == 0) {
      nxz_init(&q_->_nx_denom);
      nxz_set_ui(&q_->_nx_denom, 1);
    }
    return q_;
  }
  static void make_zero(nxq_ptr q) noexcept {
    nxz_init(&q->_nx_numer);
    q->_nx_denom._nx_cap = 0;
    q->_nx_denom._nx_size = 1;
    q->_nx_denom._nx_d = shared_one();
  }
  // 0/1 in the blocks the record holds, taking none.
  void clear_value() noexcept {
    q_->_nx_numer._nx_size = 0;
    q_->_nx_denom._nx_size = 1;
    if (q_->_nx_denom._nx_cap == 0)
      q_->_nx_denom._nx_d = shared_one();
    else
      q_->_nx_denom._nx_d[0] = 1;
  }
  void assign_text(const char* text, int base) {
    if (nxq_set_str(w(), text, base) != 0)
      throw std::invalid_argument(std::string("orvek::rational: not a number in base ") + std::to_string(base) +
                                  ": \"" + text + "\"");
    nxq_canonicalize(w());
  }

  nxq_t q_;
};

inline void swap(rational& a, rational& b) noexcept { a.swap(b); }

#define ORVEK_Q_OP(op, fn)                                                       \
  inline rational operator op(const rational& a, const rational& b) {            \
    rational r;                                                                  \
    fn(r.get(), a.get(), b.get());                                               \
    return r;                                                                    \
  }                                                                              \
  inline rational operator op(rational&& a, const rational& b) {                 \
    fn(a.get(), a.get(), b.get());                                               \
    return std::move(a);                                                         \
  }                                                                              \
  inline rational operator op(const rational& a, const integer& b) { return a op rational(b); } \
  inline rational operator op(const integer& a, const rational& b) { return rational(a) op b; } \
  template <class T>                                                             \
  inline detail::if_int<T, rational> operator op(const rational& a, T b) {       \
    return a op rational(b);                                                     \
  }                                                                              \
  template <class T>                                                             \
  inline detail::if_int<T, rational> operator op(T a, const rational& b) {       \
    return rational(a) op b;                                                     \
  }
ORVEK_Q_OP(+, nxq_add)
ORVEK_Q_OP(-, nxq_sub)
ORVEK_Q_OP(*, nxq_mul)
ORVEK_Q_OP(/, nxq_div)
#undef ORVEK_Q_OP

inline rational operator-(const rational& a) {
  rational r;
  nxq_neg(r.get(), a.get());
  return r;
}
inline rational abs(const rational& a) {
  rational r;
  nxq_abs(r.get(), a.get());
  return r;
}
inline rational inverse(const rational& a) {
  rational r;
  nxq_inv(r.get(), a.get());
  return r;
}

namespace detail {
inline int cmp_of(const rational& a, const rational& b) { return nxq_cmp(a.get(), b.get()); }
inline int cmp_of(const rational& a, const integer& b) { return nxq_cmp_z(a.get(), b.get()); }
template <class T>
inline if_int<T, int> cmp_of(const rational& a, T b) {
  if (is_word_v<T>) {
    if (is_signed_v<T>) return nxq_cmp_si(a.get(), static_cast<long>(b), 1);
    return nxq_cmp_ui(a.get(), static_cast<unsigned long>(b), 1);
  }
  return nxq_cmp_z(a.get(), integer(b).get());
}
}  // namespace detail

inline bool operator==(const rational& a, const rational& b) { return nxq_equal(a.get(), b.get()) != 0; }
inline bool operator!=(const rational& a, const rational& b) { return !(a == b); }
// Comparisons of a value type with integers and built-in integers, on
// either side; detail::cmp_of gives the sign.
#define ORVEK_MIXED_CMP(Type, op)                                                                 \
  inline bool operator op(const Type& a, const integer& b) { return detail::cmp_of(a, b) op 0; }  \
  inline bool operator op(const integer& a, const Type& b) { return 0 op detail::cmp_of(b, a); }  \
  template <class T>                                                                              \
  inline detail::if_int<T, bool> operator op(const Type& a, T b) {                                \
    return detail::cmp_of(a, b) op 0;                                                             \
  }                                                                                               \
  template <class T>                                                                              \
  inline detail::if_int<T, bool> operator op(T a, const Type& b) {                                \
    return 0 op detail::cmp_of(b, a);                                                             \
  }
#define ORVEK_Q_CMP(op)                                                                            \
  inline bool operator op(const rational& a, const rational& b) { return detail::cmp_of(a, b) op 0; } \
  ORVEK_MIXED_CMP(rational, op)
ORVEK_Q_CMP(<)
ORVEK_Q_CMP(<=)
ORVEK_Q_CMP(>)
ORVEK_Q_CMP(>=)
#undef ORVEK_Q_CMP
ORVEK_MIXED_CMP(rational, ==)
ORVEK_MIXED_CMP(rational, !=)
#if __cplusplus >= 202002L
inline std::strong_ordering operator<=>(const rational& a, const rational& b) { return detail::cmp_of(a, b) <=> 0; }
inline std::strong_ordering operator<=>(const rational& a, const integer& b) { return detail::cmp_of(a, b) <=> 0; }
template <class T>
inline detail::if_int<T, std::strong_ordering> operator<=>(const rational& a, T b) {
  return detail::cmp_of(a, b) <=> 0;
}
#endif

inline std::string to_string(const rational& a, int base = 10) { return a.str(base); }

// The numerator, and "/" and the denominator unless it is 1, each part
// formatted as an integer in the stream's base; width and fill apply to the
// whole text.
inline std::ostream& operator<<(std::ostream& os, const rational& a) {
  std::ostringstream parts;
  parts.flags(os.flags());
  parts << a.numerator();
  const integer den = a.denominator();
  if (den != 1) {
    parts.unsetf(std::ios_base::showpos);
    parts << '/' << den;
  }
  const std::string s = parts.str();
  const std::streamsize width = os.width(0);
  if (width > 0 && static_cast<std::size_t>(width) > s.size()) {
    const std::string pad(static_cast<std::size_t>(width) - s.size(), os.fill());
    return (os.flags() & std::ios_base::adjustfield) == std::ios_base::left ? os << s << pad : os << pad << s;
  }
  return os << s;
}

// An integer, optionally followed by "/" and a positive integer; failbit
// (and the value unchanged) otherwise.
inline std::istream& operator>>(std::istream& is, rational& a) {
  integer num, den = 1;
  if (!(is >> num)) return is;
  if (is.rdbuf()->sgetc() == '/') {
    is.rdbuf()->sbumpc();
    auto skip = is.flags() & std::ios_base::skipws;
    is.unsetf(std::ios_base::skipws);
    is >> den;
    is.setf(skip);
    if (!is || den.sign() <= 0) {
      is.setstate(std::ios_base::failbit);
      return is;
    }
  }
  a = rational(num, den);
  return is;
}

namespace literals {
inline rational operator""_q(const char* text, std::size_t) { return rational(text, 0); }
}  // namespace literals

// ---------------------------------------------------------------------------
// Floats: a precision in bits per value (at least the one asked for, in
// whole limbs), arithmetic that truncates. A result takes the larger of its
// operands' precisions; assignment copies the value and the precision.

class floating {
 public:
  floating() { nxf_init(f_); }
  explicit floating(nx_bits_t precision_bits) { nxf_init2(f_, precision_bits); }
  floating(const floating& o) {
    nxf_init2(f_, nxf_get_prec(o.f_));
    nxf_set(f_, o.f_);
  }
  // The source keeps its precision and reads as zero; it takes a block
  // again only when it is next written.
  floating(floating&& o) noexcept : f_{o.f_[0]} {
    o.f_->_nx_size = 0;
    o.f_->_nx_fexp = 0;
    o.f_->_nx_d = nullptr;
  }
  template <class T, class = detail::if_int<T>>
  floating(T v, nx_bits_t precision_bits = nxf_get_default_prec()) : floating(precision_bits) {  // NOLINT
    if (detail::is_word_v<T>) {
      if (detail::is_signed_v<T>)
        nxf_set_si(f_, static_cast<long>(v));
      else
        nxf_set_ui(f_, static_cast<unsigned long>(v));
    } else {
      nxf_set_z(f_, integer(v).get());
    }
  }
  explicit floating(double d, nx_bits_t precision_bits = nxf_get_default_prec()) : floating(precision_bits) {
    nxf_set_d(f_, d);
  }
  explicit floating(const integer& z, nx_bits_t precision_bits = nxf_get_default_prec()) : floating(precision_bits) {
    nxf_set_z(f_, z.get());
  }

  explicit floating(const rational& q, nx_bits_t precision_bits = nxf_get_default_prec()) : floating(precision_bits) {
    nxf_set_q(f_, q.get());
  }
  explicit floating(const std::string& text, int base = 10, nx_bits_t precision_bits = nxf_get_default_prec())
      : floating(text.c_str(), base, precision_bits) {}
  explicit floating(const char* text, int base = 10, nx_bits_t precision_bits = nxf_get_default_prec())
      : floating(precision_bits) {
    if (nxf_set_str(f_, text, base) != 0)
      throw std::invalid_argument(std::string("orvek::floating: not a number in base ") + std::to_string(base) +
                                  ": \"" + text + "\"");
  }
  ~floating() {
    if (f_->_nx_d != nullptr) nxf_clear(f_);
  }

  floating& operator=(const floating& o) {
    if (this == &o) return *this;
    set_precision(o.precision());
    nxf_set(get(), o.f_);
    return *this;
  }
  floating& operator=(floating&& o) noexcept {
    if (this != &o) {
      std::swap(f_[0], o.f_[0]);
      o.f_->_nx_size = 0;
    }
    return *this;
  }

  void swap(floating& o) noexcept { std::swap(f_[0], o.f_[0]); }
  // The C record; the writable form first gives a moved-from value its block
  // back.
  nxf_ptr get() {
    if (f_->_nx_d == nullptr) {
      const nx_bits_t prec = nxf_get_prec(f_);
      nxf_init2(f_, prec);
    }
    return f_;
  }
  nxf_srcptr get() const noexcept { return f_; }

  nx_bits_t precision() const noexcept { return nxf_get_prec(f_); }
  // Keeps the value's leading limbs that the new precision holds.
  void set_precision(nx_bits_t bits) {
    if (f_->_nx_d == nullptr) {
      nxf_init2(f_, bits);
      return;
    }
    nxf_set_prec(f_, bits);
  }
  int sign() const noexcept { return f_->_nx_size > 0 ? 1 : f_->_nx_size < 0 ? -1 : 0; }
  explicit operator bool() const noexcept { return f_->_nx_size != 0; }
  double to_double() const noexcept { return f_->_nx_size == 0 ? 0.0 : nxf_get_d(f_); }
  bool is_integer() const noexcept { return f_->_nx_size == 0 || nxf_integer_p(f_) != 0; }

  // Digits and exponent in the manner of 0.DDDe±X: `digits` significant
  // digits, 0 for as many as the precision gives.
  std::string str(int base = 10, std::size_t digits = 0) const {
    if (f_->_nx_size == 0) return "0";
    long exp = 0;
    char* s = nxf_get_str(nullptr, &exp, base, digits, f_);
    if (s == nullptr) throw std::invalid_argument("orvek: invalid base");
    std::string d(s);
    onx_free_func(s, d.size() + 1);
    const bool neg = !d.empty() && d[0] == '-';
    if (neg) d.erase(0, 1);
    std::string r = neg ? "-0." : "0.";
    r += d;
    r += (base < 0 ? -base : base) <= 10 ? "e" : "@";  // "e" would be a digit above base 10
    r += std::to_string(exp);
    return r;
  }

  floating& operator+=(const floating& o) {
    nxf_add(get(), f_, o.f_);
    return *this;
  }
  floating& operator-=(const floating& o) {
    nxf_sub(get(), f_, o.f_);
    return *this;
  }
  floating& operator*=(const floating& o) {
    nxf_mul(get(), f_, o.f_);
    return *this;
  }
  floating& operator/=(const floating& o) {
    nxf_div(get(), f_, o.f_);
    return *this;
  }
  template <class T>
  detail::if_int<T, floating&> operator+=(T v) {
    if (detail::is_word_v<T> && !(detail::is_signed_v<T> && v < 0)) {
      nxf_add_ui(get(), f_, static_cast<unsigned long>(v));
      return *this;
    }
    return *this += floating(v, precision());
  }
  template <class T>
  detail::if_int<T, floating&> operator-=(T v) {
    if (detail::is_word_v<T> && !(detail::is_signed_v<T> && v < 0)) {
      nxf_sub_ui(get(), f_, static_cast<unsigned long>(v));
      return *this;
    }
    return *this -= floating(v, precision());
  }
  template <class T>
  detail::if_int<T, floating&> operator*=(T v) {
    if (detail::is_word_v<T>) {
      nxf_mul_ui(get(), f_, detail::word_magnitude(v));
      if (detail::is_signed_v<T> && v < 0) nxf_neg(f_, f_);
      return *this;
    }
    return *this *= floating(v, precision());
  }
  template <class T>
  detail::if_int<T, floating&> operator/=(T v) {
    if (detail::is_word_v<T>) {
      nxf_div_ui(get(), f_, detail::word_magnitude(v));
      if (detail::is_signed_v<T> && v < 0) nxf_neg(f_, f_);
      return *this;
    }
    return *this /= floating(v, precision());
  }

 private:
  nxf_t f_;
};

inline void swap(floating& a, floating& b) noexcept { a.swap(b); }

namespace detail {
inline nx_bits_t max_prec(const floating& a, const floating& b) {
  return a.precision() > b.precision() ? a.precision() : b.precision();
}
}  // namespace detail

#define ORVEK_F_OP(op, fn)                                                         \
  inline floating operator op(const floating& a, const floating& b) {              \
    floating r(detail::max_prec(a, b));                                            \
    fn(r.get(), a.get(), b.get());                                                 \
    return r;                                                                      \
  }                                                                                \
  template <class T>                                                               \
  inline detail::if_int<T, floating> operator op(const floating& a, T b) {         \
    floating r(a);                                                                 \
    r op## = b;                                                                    \
    return r;                                                                      \
  }                                                                                \
  template <class T>                                                               \
  inline detail::if_int<T, floating> operator op(T a, const floating& b) {         \
    return floating(a, b.precision()) op b;                                        \
  }                                                                                \
  inline floating operator op(const floating& a, double b) { return a op floating(b, a.precision()); } \
  inline floating operator op(double a, const floating& b) { return floating(a, b.precision()) op b; }
ORVEK_F_OP(+, nxf_add)
ORVEK_F_OP(-, nxf_sub)
ORVEK_F_OP(*, nxf_mul)
ORVEK_F_OP(/, nxf_div)
#undef ORVEK_F_OP

inline floating operator-(const floating& a) {
  floating r(a.precision());
  nxf_neg(r.get(), a.get());
  return r;
}
inline floating abs(const floating& a) {
  floating r(a.precision());
  nxf_abs(r.get(), a.get());
  return r;
}

inline floating sqrt(const floating& a) {
  floating r(a.precision());
  nxf_sqrt(r.get(), a.get());
  return r;
}
inline floating pow(const floating& a, unsigned long e) {
  floating r(a.precision());
  nxf_pow_ui(r.get(), a.get(), e);
  return r;
}
inline floating floor(const floating& a) {
  floating r(a.precision());
  nxf_floor(r.get(), a.get());
  return r;
}
inline floating ceil(const floating& a) {
  floating r(a.precision());
  nxf_ceil(r.get(), a.get());
  return r;
}
inline floating trunc(const floating& a) {
  floating r(a.precision());
  nxf_trunc(r.get(), a.get());
  return r;
}

namespace detail {
inline int cmp_of(const floating& a, const floating& b) { return nxf_cmp(a.get(), b.get()); }
inline int cmp_of(const floating& a, double b) { return nxf_cmp_d(a.get(), b); }
inline int cmp_of(const floating& a, const integer& b) { return nxf_cmp_z(a.get(), b.get()); }
template <class T>
inline if_int<T, int> cmp_of(const floating& a, T b) {
  if (is_word_v<T>) {
    if (is_signed_v<T>) return nxf_cmp_si(a.get(), static_cast<long>(b));
    return nxf_cmp_ui(a.get(), static_cast<unsigned long>(b));
  }
  return nxf_cmp_z(a.get(), integer(b).get());
}
}  // namespace detail

#define ORVEK_F_CMP(op)                                                                             \
  inline bool operator op(const floating& a, const floating& b) { return detail::cmp_of(a, b) op 0; } \
  inline bool operator op(const floating& a, double b) { return detail::cmp_of(a, b) op 0; }          \
  inline bool operator op(double a, const floating& b) { return 0 op detail::cmp_of(b, a); }          \
  ORVEK_MIXED_CMP(floating, op)
ORVEK_F_CMP(==)
ORVEK_F_CMP(!=)
ORVEK_F_CMP(<)
ORVEK_F_CMP(<=)
ORVEK_F_CMP(>)
ORVEK_F_CMP(>=)
#undef ORVEK_F_CMP
#undef ORVEK_MIXED_CMP

inline std::string to_string(const floating& a, int base = 10, std::size_t digits = 0) { return a.str(base, digits); }

// The 0.DDDe±X form of str(), with the stream's precision as the digit
// count when it is set above the default 6 (0 otherwise: all digits).
inline std::ostream& operator<<(std::ostream& os, const floating& a) {
  const std::streamsize p = os.precision();
  const std::string s = a.str(10, p > 6 ? static_cast<std::size_t>(p) : 0);
  const std::streamsize width = os.width(0);
  if (width > 0 && static_cast<std::size_t>(width) > s.size()) {
    const std::string pad(static_cast<std::size_t>(width) - s.size(), os.fill());
    return (os.flags() & std::ios_base::adjustfield) == std::ios_base::left ? os << s << pad : os << pad << s;
  }
  return os << s;
}

// Literals: 123_z, 0x1f_z, and "0x1f"_z for any length.
namespace literals {
inline integer operator""_z(const char* text) { return integer(text, 0); }
inline integer operator""_z(const char* text, std::size_t) { return integer(text, 0); }
}  // namespace literals

}  // namespace orvek

template <>
struct std::hash<orvek::integer> {
  std::size_t operator()(const orvek::integer& a) const noexcept { return orvek::detail::z_hash(a.get()); }
};

template <>
struct std::hash<orvek::rational> {
  std::size_t operator()(const orvek::rational& a) const noexcept {
    return orvek::detail::z_hash(&a.get()->_nx_numer) * 31 + orvek::detail::z_hash(&a.get()->_nx_denom);
  }
};

#endif  // ORVEK_HPP
