// Bitwise AND, OR, XOR and complement of integers as infinite two's
// complement strings.
//
// A negative x reads as NOT(|x| - 1) with ones above, so every operation
// becomes one on the magnitudes X' (x itself, or |x| - 1) and Y':
//   result string = op(cx ? NOT X' : X', cy ? NOT Y' : Y'), fill op(cx, cy).
// A result with fill 1 is negative and stored as -(NOT string + 1). By De
// Morgan, the limb function g(p, q) = fill XOR op(p XOR cx, q XOR cy) that
// produces the stored magnitude (before the +1) is one of AND, OR, XOR or
// an AND-NOT in either order, and g(0, 0) = 0, so its result is as long as
// the operands that g passes through unchanged.
#include "integer/integer.hpp"

using namespace orvek;

namespace {

struct And {
  static constexpr bool op(bool a, bool b) { return a && b; }
};
struct Ior {
  static constexpr bool op(bool a, bool b) { return a || b; }
};
struct Xor {
  static constexpr bool op(bool a, bool b) { return a != b; }
};

template <class Op>
void logic(nxz_ptr r, nxz_srcptr x, nxz_srcptr y) {
  nx_size_t xs = z_size(x), ys = z_size(y);
  nx_size_t xn = xs < 0 ? -xs : xs, yn = ys < 0 ? -ys : ys;
  const bool cx = xs < 0, cy = ys < 0;
  const bool fill = Op::op(cx, cy);
  auto g = [&](bool p, bool q) { return fill != Op::op(p != cx, q != cy); };
  const bool g11 = g(true, true), g10 = g(true, false), g01 = g(false, true);

  // |x| - 1 and |y| - 1 for negative operands, normalised.
  Scratch tmp;
  limb* mx = nullptr;
  limb* my = nullptr;
  if (cx) {
    mx = ORVEK_TMP_LIMBS(tmp, xn);
    nxn_sub_1(mx, x->_nx_d, xn, 1);
    xn = normalized_size(mx, xn);
  }
  if (cy) {
    my = ORVEK_TMP_LIMBS(tmp, yn);
    nxn_sub_1(my, y->_nx_d, yn, 1);
    yn = normalized_size(my, yn);
  }

  nx_size_t common = xn < yn ? xn : yn;
  nx_size_t len = g10 && g01 ? (xn > yn ? xn : yn) : g10 ? xn : g01 ? yn : common;
  limb* rp = z_realloc_if_needed(r, len + fill);
  const limb* xp = cx ? mx : x->_nx_d;
  const limb* yp = cy ? my : y->_nx_d;

  if (common > 0) {
    if (g10 && g01)
      (g11 ? nxn_ior_n : nxn_xor_n)(rp, xp, yp, common);
    else if (g10)
      nxn_andn_n(rp, xp, yp, common);
    else if (g01)
      nxn_andn_n(rp, yp, xp, common);
    else
      nxn_and_n(rp, xp, yp, common);
  }
  if (len > common) {  // the longer operand passes through g unchanged
    const limb* src = xn > yn ? xp : yp;
    nxn_copyi(rp + common, src + common, len - common);
  }
  nx_size_t n = normalized_size(rp, len);
  if (fill) {
    limb c = n > 0 ? nxn_add_1(rp, rp, n, 1) : 1;
    rp[n] = c;
    n += nx_size_t(c);
    n = -n;
  }
  z_set_size(r, n);
}

}  // namespace

void nxz_and(nxz_ptr r, nxz_srcptr x, nxz_srcptr y) { logic<And>(r, x, y); }
void nxz_ior(nxz_ptr r, nxz_srcptr x, nxz_srcptr y) { logic<Ior>(r, x, y); }
void nxz_xor(nxz_ptr r, nxz_srcptr x, nxz_srcptr y) { logic<Xor>(r, x, y); }

// r = -x - 1: -(x + 1) for x >= 0, |x| - 1 for x < 0.
void nxz_com(nxz_ptr r, nxz_srcptr x) {
  nx_size_t xs = z_size(x);
  if (xs >= 0) {
    limb* rp = z_realloc_if_needed(r, xs + 1);
    limb c = xs > 0 ? nxn_add_1(rp, x->_nx_d, xs, 1) : 1;
    rp[xs] = c;
    z_set_size(r, -(xs + nx_size_t(c)));
  } else {
    nx_size_t n = -xs;
    limb* rp = z_realloc_if_needed(r, n);
    nxn_sub_1(rp, x->_nx_d, n, 1);
    z_set_size(r, normalized_size(rp, n));
  }
}
