// Float addition and subtraction, and their machine-word forms.
//
// Both work on the operands' limbs by position: limb i of an operand with n
// limbs and exponent e has the value d[i] B^(e - n + i), so its top limb sits
// at position e - 1. The result window is fixed from the top before any
// arithmetic, and everything below it is ignored.
//
// Addition keeps p limbs below the larger operand's top: each operand is cut
// at that line and the two parts are added exactly; a carry out of the top
// gives one more limb, so at most p + 1 are stored.
//
// Subtraction keeps P = p + 1 limbs, counted from where the difference really
// starts. With far apart exponents that is the larger operand's top. Equal
// leading limbs cancel exactly and are skipped first. When the leading limbs
// differ by one (a+1 over a, or 1 0 over B-1), the difference of those two
// limbs is a single 1 one position down; each following pair of 0 over B - 1
// moves that 1 one position further down (B^m - (B - 1) B^(m - 1) = B^(m - 1)),
// so the whole run cancels without losing a limb of precision. What remains,
// 1 B^m + (L below m) - (S below m), is formed with both parts cut to P - 1
// limbs below m. In every case the cut parts are subtracted exactly, the
// larger part never below the smaller, and leading zero limbs are stripped.
#include "float/float.hpp"

#include <utility>

using namespace orvek;

namespace {

inline nx_expo_t low_pos(const FOperand& x) { return x.e - x.n; }
inline limb limb_at(const FOperand& x, nx_expo_t pos) {
  nx_expo_t i = pos - low_pos(x);
  return i >= 0 && i < x.n ? x.p[i] : 0;
}

// dst[0 .. hi - lo) = the limbs of x at positions [lo, hi), zeros elsewhere.
void place(limb* dst, const FOperand& x, nx_expo_t lo, nx_expo_t hi) {
  nx_expo_t a = low_pos(x) > lo ? low_pos(x) : lo;
  nx_expo_t b = x.e < hi ? x.e : hi;
  if (a >= b) return nxn_zero(dst, hi - lo);
  nxn_zero(dst, a - lo);
  nxn_copyi(dst + (a - lo), x.p + (a - low_pos(x)), b - a);
  nxn_zero(dst + (b - lo), hi - b);
}

// Stores {t, n} (leading zeros stripped, exponent lowered for each) as r,
// cut to its top `keep` limbs.
void store_stripped(nxf_ptr r, const limb* t, nx_size_t n, nx_expo_t e, bool neg, nx_size_t keep) {
  while (n > 0 && t[n - 1] == 0) --n, --e;
  if (n == 0) return f_set_zero(r);
  f_store(r, f_copy_top(r->_nx_d, t, n, keep), e, neg);
}

// Stores x's top min(n, keep) limbs; x is normalised and non-zero.
void store_operand(nxf_ptr r, const FOperand& x, nx_size_t keep, bool neg) {
  nx_size_t k = f_copy_top(r->_nx_d, x.p, x.n, keep);
  f_store(r, k, x.e, neg);
}

// |u| + |v| with sign neg; u.e >= v.e, both non-zero.
void add_magnitudes(nxf_ptr r, FOperand u, FOperand v, bool neg) {
  nx_size_t p = f_prec(r);
  if (u.n > p) u.p += u.n - p, u.n = p;
  nx_expo_t d = u.e - v.e;
  if (d >= p) return store_operand(r, u, p, neg);  // v lies wholly below the window
  nx_size_t keep = p - d;
  if (v.n > keep) v.p += v.n - keep, v.n = keep;
  nx_expo_t lo = low_pos(u) < low_pos(v) ? low_pos(u) : low_pos(v);
  nx_size_t w = u.e - lo;  // <= p
  Scratch tmp;
  limb* t = ORVEK_TMP_LIMBS(tmp, w + 1);
  place(t, u, lo, u.e);
  limb* at = t + (low_pos(v) - lo);
  limb cy = nxn_add_n(at, at, v.p, v.n);
  nx_size_t above = w - (low_pos(v) - lo) - v.n;
  if (cy != 0 && above > 0) cy = nxn_add_1(at + v.n, at + v.n, above, cy);
  t[w] = cy;
  nxn_copyi(r->_nx_d, t, w + cy);
  f_store(r, w + nx_size_t(cy), u.e + nx_expo_t(cy), neg);
}

// Exact difference of the parts of a and b at positions [lo, hi), plus
// B^lead_pos when lead is set; the caller guarantees a non-negative result.
void sub_window(nxf_ptr r, const FOperand& a, const FOperand& b, nx_expo_t lo, nx_expo_t hi,
                bool lead, bool neg) {
  nx_size_t w = hi - lo + (lead ? 1 : 0);
  Scratch tmp;
  limb* t1 = ORVEK_TMP_LIMBS(tmp, w);
  limb* t2 = ORVEK_TMP_LIMBS(tmp, w);
  place(t1, a, lo, hi);
  place(t2, b, lo, hi);
  if (lead) t1[w - 1] = 1, t2[w - 1] = 0;
  nxn_sub_n(t1, t1, t2, w);
  store_stripped(r, t1, w, lo + w, neg, w);
}

// |u| - |v| with sign neg (flipped when |v| is larger); both non-zero.
void sub_magnitudes(nxf_ptr r, FOperand u, FOperand v, bool neg) {
  nx_size_t P = f_prec(r) + 1;
  if (v.e > u.e) std::swap(u, v), neg = !neg;
  nx_expo_t d = u.e - v.e;
  bool chain = false;
  if (d == 0) {
    // Equal leading limbs cancel.
    nx_size_t k = 0;
    while (k < u.n && k < v.n && u.p[u.n - 1 - k] == v.p[v.n - 1 - k]) ++k;
    u.n -= k, v.n -= k, u.e -= k, v.e -= k;
    if (u.n == 0 || v.n == 0) {
      const FOperand& rest = u.n != 0 ? u : v;
      if (v.n != 0) neg = !neg;
      return store_stripped(r, rest.p, rest.n, rest.e, neg, P);
    }
    if (u.p[u.n - 1] < v.p[v.n - 1]) std::swap(u, v), neg = !neg;
    chain = u.p[u.n - 1] - v.p[v.n - 1] == 1;
  } else if (d == 1) {
    chain = u.p[u.n - 1] == 1 && v.p[v.n - 1] == limb_max && (u.n == 1 || u.p[u.n - 2] == 0);
  }
  if (chain) {
    // The leading pair leaves 1 B^m; runs of 0 over B - 1 move it down.
    nx_expo_t m = u.e - 1;
    for (nx_expo_t pos = m - 1; pos >= low_pos(v); --pos) {
      if (limb_at(u, pos) != 0 || limb_at(v, pos) != limb_max) break;
      m = pos;
    }
    nx_expo_t lo = m - (P - 1);
    nx_expo_t lowest = low_pos(u) < low_pos(v) ? low_pos(u) : low_pos(v);
    if (lo < lowest) lo = lowest < m ? lowest : m;
    return sub_window(r, u, v, lo, m, true, neg);
  }
  if (d >= P) return store_operand(r, u, P, neg);  // v lies wholly below the window
  nx_expo_t lo = u.e - P;
  nx_expo_t lowest = low_pos(u) < low_pos(v) ? low_pos(u) : low_pos(v);
  if (lo < lowest) lo = lowest;
  sub_window(r, u, v, lo, u.e, false, neg);
}

FOperand word_operand(const limb* w) { return {w, 1, 1, false}; }

}  // namespace

void orvek::f_add_signed(nxf_ptr r, FOperand u, FOperand v) {
  nx_size_t keep = f_prec(r) + 1;
  if (u.n == 0) {
    if (v.n == 0) return f_set_zero(r);
    return store_operand(r, v, keep, v.neg);
  }
  if (v.n == 0) return store_operand(r, u, keep, u.neg);
  if (u.neg != v.neg) return sub_magnitudes(r, u, v, u.neg);
  if (v.e > u.e) std::swap(u, v);
  add_magnitudes(r, u, v, u.neg);
}

void nxf_add(nxf_ptr r, nxf_srcptr u, nxf_srcptr v) { f_add_signed(r, f_operand(u), f_operand(v)); }
void nxf_sub(nxf_ptr r, nxf_srcptr u, nxf_srcptr v) { f_add_signed(r, f_operand(u), f_operand(v, true)); }

// A units limb far below a positive u's window leaves u's top p + 1 limbs.
void nxf_add_ui(nxf_ptr r, nxf_srcptr u, unsigned long ui) {
  if (ui == 0) return nxf_set(r, u);
  if (f_size(u) > 0 && f_exp(u) > f_prec(r)) return nxf_set(r, u);
  limb w = ui;
  f_add_signed(r, f_operand(u), word_operand(&w));
}

void nxf_sub_ui(nxf_ptr r, nxf_srcptr u, unsigned long ui) {
  if (ui == 0) return nxf_set(r, u);
  limb w = ui;
  FOperand v = word_operand(&w);
  v.neg = true;
  f_add_signed(r, f_operand(u), v);
}

void nxf_ui_sub(nxf_ptr r, unsigned long ui, nxf_srcptr v) {
  if (ui == 0) return nxf_neg(r, v);
  limb w = ui;
  f_add_signed(r, word_operand(&w), f_operand(v, true));
}
