// Integer division with three roundings of the quotient: truncation toward
// zero (tdiv), floor (fdiv) and ceiling (cdiv); divisors that are records,
// single limbs or powers of two; the non-negative remainder nxz_mod.
//
// Every form rests on the truncating division of the magnitudes. With
// n = q d + r and |r| < |d|, truncation gives r the sign of n. Floor and
// ceiling differ from it exactly when r != 0 and the exact quotient n / d
// lies on their side of zero (negative for floor, positive for ceiling):
// the quotient then moves one unit in the rounding's direction dir (-1 or
// +1) and the remainder by -dir d, which gives it the sign of d (floor) or
// the opposite sign (ceiling). A Round policy carries dir; one template per
// shape of call serves the three roundings.
//
// Outputs may be any of the inputs. Limb pointers are read after every
// growth, and an operand whose limbs are an output's limbs is copied to
// scratch before the division writes there. A zero divisor is reported
// before any output is touched.
#include "integer/integer.hpp"

using namespace orvek;

namespace {

struct Trunc {
  static constexpr int dir = 0;
};
struct Floor {
  static constexpr int dir = -1;
};
struct Ceil {
  static constexpr int dir = 1;
};

// Whether rounding R moves a truncated quotient (with a nonzero remainder)
// whose exact value is negative (`negative`) or positive.
template <class R>
constexpr bool moves(bool negative) {
  return R::dir != 0 && (R::dir < 0) == negative;
}

// A read-only record of size s over the limbs p (an input only).
inline nxz_struct view(limb* p, nx_size_t s) {
  nxz_struct z;
  z._nx_cap = 0;
  z._nx_size = int(s);
  z._nx_d = p;
  return z;
}

// ---------------------------------------------------------------------------
// Record divisors.

// Truncating division n = q d + r with r the sign of n. q null: the
// quotient goes to scratch (remainder only). q != r; either may be n or d.
// r grows to |d| limbs, q to |n| - |d| + 1.
void tdiv_qr_records(nxz_ptr q, nxz_ptr r, nxz_srcptr n, nxz_srcptr d) {
  nx_size_t ns = z_size(n), ds = z_size(d);
  nx_size_t nn = z_abs_size(n), dn = z_abs_size(d);
  if (dn == 0) onx_divide_by_zero();
  limb* rp = z_realloc_if_needed(r, dn);
  if (nn < dn) {  // q = 0, r = n
    if (r != n) {
      nxn_copyi(rp, z_limbs(n), nn);
      z_set_size(r, ns);
    }
    if (q != nullptr) z_set_size(q, 0);
    return;
  }
  nx_size_t qn = nn - dn + 1;
  Scratch tmp;
  limb* qp = q != nullptr ? z_realloc_if_needed(q, qn) : ORVEK_TMP_LIMBS(tmp, qn);
  const limb* np = z_limbs(n);
  const limb* dp = z_limbs(d);
  if (dp == rp || dp == qp) {
    limb* t = ORVEK_TMP_LIMBS(tmp, dn);
    nxn_copyi(t, dp, dn);
    dp = t;
  }
  if (np == rp || np == qp) {
    limb* t = ORVEK_TMP_LIMBS(tmp, nn);
    nxn_copyi(t, np, nn);
    np = t;
  }
  nxn_tdiv_qr(qp, rp, 0, np, nn, dp, dn);
  if (q != nullptr) {
    qn -= qp[qn - 1] == 0;
    z_set_size(q, (ns ^ ds) < 0 ? -qn : qn);
  }
  z_finish(r, dn, ns < 0);
}

// Truncated quotient alone; q may be n or d. One scratch area of |n| + 1
// limbs serves the quotient-only division, and holds the dividend too when
// q's limbs are n's.
void tdiv_q_records(nxz_ptr q, nxz_srcptr n, nxz_srcptr d) {
  nx_size_t ns = z_size(n), ds = z_size(d);
  nx_size_t nn = z_abs_size(n), dn = z_abs_size(d);
  if (dn == 0) onx_divide_by_zero();
  if (nn < dn) {
    z_set_size(q, 0);
    return;
  }
  nx_size_t qn = nn - dn + 1;
  limb* qp = z_realloc_if_needed(q, qn);
  const limb* np = z_limbs(n);
  const limb* dp = z_limbs(d);
  Scratch tmp;
  if (dp == qp) {
    limb* t = ORVEK_TMP_LIMBS(tmp, dn);
    nxn_copyi(t, dp, dn);
    dp = t;
  }
  limb* s = ORVEK_TMP_LIMBS(tmp, nn + 1);
  if (np == qp) {
    nxn_copyi(s, np, nn);
    np = s;
  }
  nxn_div_q(qp, np, nn, dp, dn, s);
  qn -= qp[qn - 1] == 0;
  z_set_size(q, (ns ^ ds) < 0 ? -qn : qn);
}

// Copies the magnitude of d (dn limbs) to t and makes `copy` a record of
// it with d's sign.
inline nxz_srcptr divisor_copy(nxz_struct& copy, limb* t, nxz_srcptr d, nx_size_t dn) {
  nxn_copyi(t, z_limbs(d), dn);
  copy = view(t, z_size(d));
  return &copy;
}

// The floor / ceiling step after a truncating division: q += dir and
// r -= dir d (either output may be null).
template <class R>
void round_step(nxz_ptr q, nxz_ptr r, nxz_srcptr d) {
  static_assert(R::dir != 0);
  if constexpr (R::dir < 0) {
    if (q != nullptr) nxz_sub_ui(q, q, 1);
    if (r != nullptr) nxz_add(r, r, d);
  } else {
    if (q != nullptr) nxz_add_ui(q, q, 1);
    if (r != nullptr) nxz_sub(r, r, d);
  }
}

// Quotient and remainder. d is needed after the truncating division for
// the remainder's correction, so it is copied first when it shares limbs
// with an output (scratch of |d| limbs).
template <class R>
void div_qr(nxz_ptr q, nxz_ptr r, nxz_srcptr n, nxz_srcptr d) {
  if constexpr (R::dir == 0) {
    tdiv_qr_records(q, r, n, d);
  } else {
    nx_size_t ns = z_size(n), ds = z_size(d), dn = z_abs_size(d);
    if (dn == 0) onx_divide_by_zero();
    Scratch tmp;
    nxz_struct copy;
    if (z_limbs(d) == z_limbs(q) || z_limbs(d) == z_limbs(r))
      d = divisor_copy(copy, ORVEK_TMP_LIMBS(tmp, dn), d, dn);
    tdiv_qr_records(q, r, n, d);
    if (moves<R>((ns ^ ds) < 0) && z_size(r) != 0) round_step<R>(q, r, d);
  }
}

// Quotient alone: floor and ceiling need the remainder's zeroness, so they
// divide into a remainder record whose |d| limbs are scratch.
template <class R>
void div_q(nxz_ptr q, nxz_srcptr n, nxz_srcptr d) {
  if constexpr (R::dir == 0) {
    tdiv_q_records(q, n, d);
  } else {
    nx_size_t ns = z_size(n), ds = z_size(d), dn = z_abs_size(d);
    if (dn == 0) onx_divide_by_zero();
    Scratch tmp;
    nxz_struct rem = view(ORVEK_TMP_LIMBS(tmp, dn), 0);
    rem._nx_cap = int(dn);  // all the room the division asks for: never grown
    tdiv_qr_records(q, &rem, n, d);
    if (moves<R>((ns ^ ds) < 0) && rem._nx_size != 0) round_step<R>(q, nullptr, d);
  }
}

// Remainder alone; d is copied first when it shares limbs with r.
template <class R>
void div_r(nxz_ptr r, nxz_srcptr n, nxz_srcptr d) {
  if constexpr (R::dir == 0) {
    tdiv_qr_records(nullptr, r, n, d);
  } else {
    nx_size_t ns = z_size(n), ds = z_size(d), dn = z_abs_size(d);
    if (dn == 0) onx_divide_by_zero();
    Scratch tmp;
    nxz_struct copy;
    if (z_limbs(d) == z_limbs(r)) d = divisor_copy(copy, ORVEK_TMP_LIMBS(tmp, dn), d, dn);
    tdiv_qr_records(nullptr, r, n, d);
    if (moves<R>((ns ^ ds) < 0) && z_size(r) != 0) round_step<R>(nullptr, r, d);
  }
}

// ---------------------------------------------------------------------------
// Single-limb divisors. q and r may each be null. Returns |r| for the
// rounding; r gets it with n's sign (truncation), positive (floor) or
// negative (ceiling). The quotient is computed from n before any remainder
// is stored, so either output may be n.
template <class R>
limb div_ui(nxz_ptr q, nxz_ptr r, nxz_srcptr n, limb a) {
  if (a == 0) onx_divide_by_zero();
  nx_size_t ns = z_size(n), nn = z_abs_size(n);
  if (nn == 0) {
    if (q != nullptr) z_set_size(q, 0);
    if (r != nullptr) z_set_size(r, 0);
    return 0;
  }
  limb t;
  if (q != nullptr) {
    limb* qp = z_realloc_if_needed(q, nn);
    t = nxn_divrem_1(qp, 0, z_limbs(n), nn, a);  // in place when q is n
  } else {
    t = nxn_mod_1(z_limbs(n), nn, a);
  }
  bool step = moves<R>(ns < 0) && t != 0;
  limb rem = step ? a - t : t;
  if (q != nullptr) {
    limb* qp = z_limbs(q);
    if (step)  // |q| + 1 <= |n|: the walk ends inside the nn limbs
      for (nx_size_t i = 0; ++qp[i] == 0; ++i) {
      }
    // floor(|n| / a) >= B^(nn - 2): at most the top limb is zero.
    nx_size_t qn = nn - (qp[nn - 1] == 0);
    z_set_size(q, ns < 0 ? -qn : qn);
  }
  if (r != nullptr) {
    limb* rp = z_realloc_if_needed(r, 1);
    rp[0] = rem;
    bool neg = R::dir == 0 ? ns < 0 : R::dir > 0;
    z_set_size(r, rem == 0 ? 0 : neg ? -1 : 1);
  }
  return rem;
}

// ---------------------------------------------------------------------------
// Powers of two. s = floor(k / 64) whole limbs and c = k mod 64 bits.

inline limb low_mask(unsigned c) { return (limb(1) << c) - 1; }  // c in 0..63

// q = floor(n / 2^k) (dir -1) or ceil(n / 2^k) (dir +1). The truncated
// magnitude is rounded away from zero when n's sign is dir's and a bit
// below 2^k is set; q grows to |n| - s + 1 limbs (1 when s >= |n|).
void nxz_cfdiv_q_2exp(nxz_ptr q, nxz_srcptr n, nx_bits_t k, int dir) {
  nx_size_t ns = z_size(n), nn = z_abs_size(n);
  bool toward = ns != 0 && (ns < 0) == (dir < 0);  // n's sign is dir's
  if (k / 64 >= nx_bits_t(nn)) {  // |n| < 2^k: the quotient is 0 or dir
    limb* qp = z_realloc_if_needed(q, 1);
    qp[0] = 1;
    z_set_size(q, toward ? dir : 0);
    return;
  }
  nx_size_t s = nx_size_t(k / 64);
  unsigned c = unsigned(k % 64);
  nx_size_t qn = nn - s;
  limb* qp = z_realloc_if_needed(q, qn + 1);
  const limb* np = z_limbs(n);
  bool away = false;
  if (toward) {
    for (nx_size_t i = 0; i < s && !away; ++i) away = np[i] != 0;
    away = away || (np[s] & low_mask(c)) != 0;
  }
  if (c != 0) {
    nxn_rshift(qp, np + s, qn, c);
    qn -= qp[qn - 1] == 0;
  } else {
    nxn_copyi(qp, np + s, qn);
  }
  if (away) {
    nx_size_t i = 0;
    while (i < qn && ++qp[i] == 0) ++i;
    if (i == qn) qp[qn++] = 1;  // carry out, or a zero magnitude becomes 1
  }
  z_set_size(q, ns < 0 ? -qn : qn);
}

// r = n - 2^k floor(n / 2^k) (dir -1, r in [0, 2^k)) or n - 2^k ceil(n / 2^k)
// (dir +1, r in (-2^k, 0]). When n's sign differs from dir this is the
// truncated remainder, the low bits of n worked in place. Otherwise a
// nonzero low part L of |n| gives -sign(n) (2^k - L): its two's complement
// over s + 1 limbs (r grows to that), the top limb masked to c bits.
void nxz_cfdiv_r_2exp(nxz_ptr r, nxz_srcptr n, nx_bits_t k, int dir) {
  nx_size_t ns = z_size(n), nn = z_abs_size(n);
  if (ns == 0) {
    z_set_size(r, 0);
    return;
  }
  bool covered = k / 64 >= nx_bits_t(nn);  // |n| < 2^(64 s): all of n is low part
  unsigned c = unsigned(k % 64);
  if ((ns < 0) != (dir < 0)) {
    if (covered) {
      if (r != n) nxz_set(r, n);
      return;
    }
    nx_size_t s = nx_size_t(k / 64);
    limb* rp = z_realloc_if_needed(r, s + 1);
    if (r != n) nxn_copyi(rp, z_limbs(n), s + 1);
    rp[s] &= low_mask(c);
    z_finish(r, s + 1, ns < 0);
    return;
  }
  // The low part is zero when the limbs below s and the c low bits of the
  // limb at s are.
  const limb* np = z_limbs(n);
  nx_size_t below = covered ? nn : nx_size_t(k / 64);  // limbs of n below s
  nx_size_t i = 0;                                      // its lowest nonzero limb
  while (i < below && np[i] == 0) ++i;
  if (i == below && (covered || (np[below] & low_mask(c)) == 0)) {
    z_set_size(r, 0);
    return;
  }
  nx_size_t top = nx_size_t(k / 64);  // r's top limb; growth stops oversized k
  limb* rp = z_realloc_if_needed(r, top + 1);
  np = z_limbs(n);
  nx_size_t m = covered ? nn : top + 1;  // limbs of n inside the result
  for (nx_size_t j = 0; j < i; ++j) rp[j] = 0;
  rp[i] = limb(0) - np[i];
  for (nx_size_t j = i + 1; j < m; ++j) rp[j] = ~np[j];
  for (nx_size_t j = m; j <= top; ++j) rp[j] = ~limb(0);
  rp[top] &= low_mask(c);
  z_finish(r, top + 1, ns > 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Exported names.

void nxz_tdiv_qr(nxz_ptr q, nxz_ptr r, nxz_srcptr n, nxz_srcptr d) { div_qr<Trunc>(q, r, n, d); }
void nxz_fdiv_qr(nxz_ptr q, nxz_ptr r, nxz_srcptr n, nxz_srcptr d) { div_qr<Floor>(q, r, n, d); }
void nxz_cdiv_qr(nxz_ptr q, nxz_ptr r, nxz_srcptr n, nxz_srcptr d) { div_qr<Ceil>(q, r, n, d); }
void nxz_tdiv_q(nxz_ptr q, nxz_srcptr n, nxz_srcptr d) { div_q<Trunc>(q, n, d); }
void nxz_fdiv_q(nxz_ptr q, nxz_srcptr n, nxz_srcptr d) { div_q<Floor>(q, n, d); }
void nxz_cdiv_q(nxz_ptr q, nxz_srcptr n, nxz_srcptr d) { div_q<Ceil>(q, n, d); }
void nxz_tdiv_r(nxz_ptr r, nxz_srcptr n, nxz_srcptr d) { div_r<Trunc>(r, n, d); }
void nxz_fdiv_r(nxz_ptr r, nxz_srcptr n, nxz_srcptr d) { div_r<Floor>(r, n, d); }
void nxz_cdiv_r(nxz_ptr r, nxz_srcptr n, nxz_srcptr d) { div_r<Ceil>(r, n, d); }

// r = n mod |d|: the truncated remainder by |d| (a positive record over d's
// limbs, or over a scratch copy when they are r's), plus |d| when negative.
void nxz_mod(nxz_ptr r, nxz_srcptr n, nxz_srcptr d) {
  nx_size_t dn = z_abs_size(d);
  if (dn == 0) onx_divide_by_zero();
  Scratch tmp;
  nxz_struct ad = view(const_cast<limb*>(z_limbs(d)), dn);
  if (z_limbs(d) == z_limbs(r)) {
    limb* t = ORVEK_TMP_LIMBS(tmp, dn);
    nxn_copyi(t, z_limbs(d), dn);
    ad._nx_d = t;
  }
  tdiv_qr_records(nullptr, r, n, &ad);
  if (z_size(r) < 0) nxz_add(r, r, &ad);
}

unsigned long nxz_tdiv_qr_ui(nxz_ptr q, nxz_ptr r, nxz_srcptr n, unsigned long a) {
  return div_ui<Trunc>(q, r, n, a);
}
unsigned long nxz_fdiv_qr_ui(nxz_ptr q, nxz_ptr r, nxz_srcptr n, unsigned long a) {
  return div_ui<Floor>(q, r, n, a);
}
unsigned long nxz_cdiv_qr_ui(nxz_ptr q, nxz_ptr r, nxz_srcptr n, unsigned long a) {
  return div_ui<Ceil>(q, r, n, a);
}
unsigned long nxz_tdiv_q_ui(nxz_ptr q, nxz_srcptr n, unsigned long a) {
  return div_ui<Trunc>(q, nullptr, n, a);
}
unsigned long nxz_fdiv_q_ui(nxz_ptr q, nxz_srcptr n, unsigned long a) {
  return div_ui<Floor>(q, nullptr, n, a);
}
unsigned long nxz_cdiv_q_ui(nxz_ptr q, nxz_srcptr n, unsigned long a) {
  return div_ui<Ceil>(q, nullptr, n, a);
}
unsigned long nxz_tdiv_r_ui(nxz_ptr r, nxz_srcptr n, unsigned long a) {
  return div_ui<Trunc>(nullptr, r, n, a);
}
unsigned long nxz_fdiv_r_ui(nxz_ptr r, nxz_srcptr n, unsigned long a) {
  return div_ui<Floor>(nullptr, r, n, a);
}
unsigned long nxz_cdiv_r_ui(nxz_ptr r, nxz_srcptr n, unsigned long a) {
  return div_ui<Ceil>(nullptr, r, n, a);
}
unsigned long nxz_tdiv_ui(nxz_srcptr n, unsigned long a) {
  return div_ui<Trunc>(nullptr, nullptr, n, a);
}
unsigned long nxz_fdiv_ui(nxz_srcptr n, unsigned long a) {
  return div_ui<Floor>(nullptr, nullptr, n, a);
}
unsigned long nxz_cdiv_ui(nxz_srcptr n, unsigned long a) {
  return div_ui<Ceil>(nullptr, nullptr, n, a);
}

// q = sign(n) floor(|n| / 2^k): n's limbs from s upward, shifted by c bits
// (upward, so q may be n); q grows to |n| - s limbs.
void nxz_tdiv_q_2exp(nxz_ptr q, nxz_srcptr n, nx_bits_t k) {
  nx_size_t ns = z_size(n), nn = z_abs_size(n);
  if (k / 64 >= nx_bits_t(nn)) {
    z_set_size(q, 0);
    return;
  }
  nx_size_t s = nx_size_t(k / 64);
  unsigned c = unsigned(k % 64);
  nx_size_t qn = nn - s;
  limb* qp = z_realloc_if_needed(q, qn);
  const limb* np = z_limbs(n) + s;
  if (c != 0) {
    nxn_rshift(qp, np, qn, c);
    qn -= qp[qn - 1] == 0;
  } else {
    nxn_copyi(qp, np, qn);
  }
  z_set_size(q, ns < 0 ? -qn : qn);
}

// r = sign(n) (|n| mod 2^k): the limb at s masked to c bits on top of the
// s limbs below it, normalised; only those limbs are copied (none when r is
// n), and r grows to the result's size.
void nxz_tdiv_r_2exp(nxz_ptr r, nxz_srcptr n, nx_bits_t k) {
  nx_size_t ns = z_size(n), nn = z_abs_size(n);
  if (k / 64 >= nx_bits_t(nn)) {
    if (r != n) nxz_set(r, n);
    return;
  }
  nx_size_t s = nx_size_t(k / 64);
  limb top = z_limbs(n)[s] & low_mask(unsigned(k % 64));
  nx_size_t rn = top != 0 ? s + 1 : normalized_size(z_limbs(n), s);
  limb* rp = z_realloc_if_needed(r, rn);
  if (r != n) nxn_copyi(rp, z_limbs(n), top != 0 ? s : rn);
  if (top != 0) rp[s] = top;
  z_set_size(r, ns < 0 ? -rn : rn);
}

void nxz_fdiv_q_2exp(nxz_ptr q, nxz_srcptr n, nx_bits_t k) { nxz_cfdiv_q_2exp(q, n, k, -1); }
void nxz_cdiv_q_2exp(nxz_ptr q, nxz_srcptr n, nx_bits_t k) { nxz_cfdiv_q_2exp(q, n, k, 1); }
void nxz_fdiv_r_2exp(nxz_ptr r, nxz_srcptr n, nx_bits_t k) { nxz_cfdiv_r_2exp(r, n, k, -1); }
void nxz_cdiv_r_2exp(nxz_ptr r, nxz_srcptr n, nx_bits_t k) { nxz_cfdiv_r_2exp(r, n, k, 1); }
