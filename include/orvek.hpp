// orvek.hpp — C++ value types over the C interface of orvek.h.
//
//   orvek::integer   an integer of any size (nxz_t)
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

// Literals: 123_z, 0x1f_z, and "0x1f"_z for any length.
namespace literals {
inline integer operator""_z(const char* text) { return integer(text, 0); }
inline integer operator""_z(const char* text, std::size_t) { return integer(text, 0); }
}  // namespace literals

}  // namespace orvek

template <>
struct std::hash<orvek::integer> {
  std::size_t operator()(const orvek::integer& a) const noexcept {
    nxz_srcptr z = a.get();
    const nx_size_t n = z->_nx_size < 0 ? -nx_size_t(z->_nx_size) : z->_nx_size;
    std::size_t h = z->_nx_size < 0 ? 0x9e3779b97f4a7c15ull : 0;
    for (nx_size_t i = 0; i < n; ++i) h = (h ^ z->_nx_d[i]) * 0x100000001b3ull + (h >> 29);
    return h;
  }
};

#endif  // ORVEK_HPP
