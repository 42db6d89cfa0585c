// The one-quotient step nxn_gcd_subdiv_step: the fallback of every GCD,
// half-GCD and Jacobi loop when the double-limb step cannot move.
//
// It first subtracts the smaller number from the larger once, then divides
// the larger of the two by the smaller. The split into a subtraction and a
// division keeps the quotient of the division report at least one limb
// shorter in the common case and lets the half-GCD stop exactly where a
// number would fall to s limbs: a subtraction that would do so is undone,
// and a division that would do so is backed off by one quotient unit
// (remainder + divisor), which is then still above s limbs.
#include "numtheory/numtheory.hpp"

#include <utility>

using namespace orvek;

namespace {
const limb one = 1;
}

nx_size_t nxn_gcd_subdiv_step(limb* ap, limb* bp, nx_size_t n, nx_size_t s,
                              nx_gcd_subdiv_step_hook* hook, void* ctx, limb* tp) {
  nx_size_t an = strip(ap, n), bn = strip(bp, n);
  // x is the larger, y the smaller; x_is_a tells which is which.
  limb* xp = ap;
  limb* yp = bp;
  nx_size_t xn = an, yn = bn;
  bool x_is_a = true;
  if (an == bn) {
    int c = cmp_n(ap, bp, an);
    if (c == 0) {
      if (s == 0) hook(ctx, ap, an, nullptr, 0, -1);
      return 0;
    }
    if (c < 0) x_is_a = false;
  } else if (an < bn) {
    x_is_a = false;
  }
  if (!x_is_a) {
    std::swap(xp, yp);
    std::swap(xn, yn);
  }

  if (s >= yn) {
    if (s == 0) hook(ctx, xp, xn, nullptr, 0, x_is_a ? 0 : 1);  // y = 0
    return 0;
  }

  nx_size_t xn_before = xn;
  nxn_sub(xp, xp, xn, yp, yn);
  xn = strip(xp, xn);
  if (xn <= s) {
    // Too far: undo the subtraction. x was below 2y, so at most yn + 1 limbs.
    limb c = nxn_add(xp, yp, yn, xp, xn);
    if (xn_before > yn) xp[yn] = c;
    return 0;
  }

  int c = xn != yn ? (xn > yn ? 1 : -1) : cmp_n(xp, yp, xn);
  if (c == 0) {
    if (s == 0)
      hook(ctx, yp, yn, nullptr, 0, x_is_a ? 1 : 0);  // the GCD is y
    else
      hook(ctx, nullptr, 0, &one, 1, x_is_a ? 1 : 0);
    return 0;
  }
  hook(ctx, nullptr, 0, &one, 1, x_is_a ? 1 : 0);
  if (c < 0) {
    std::swap(xp, yp);
    std::swap(xn, yn);
    x_is_a = !x_is_a;
  }

  // x > y: x = q y + r, the quotient into tp, the remainder over x.
  nxn_tdiv_qr(tp, xp, 0, xp, xn, yp, yn);
  nx_size_t qn = xn - yn + 1;
  nx_size_t rn = strip(xp, yn);
  nx_size_t size = yn;
  if (xn > yn) nxn_zero(xp + yn, xn - yn);
  if (rn <= s) {
    if (s == 0) {
      hook(ctx, yp, yn, tp, qn, x_is_a ? 1 : 0);  // r = 0: the GCD is y
      return 0;
    }
    // Back off by one: r + y (which is at most x, so fits x's limbs).
    if (rn == 0) {
      nxn_copyi(xp, yp, yn);
    } else {
      limb carry = nxn_add(xp, yp, yn, xp, rn);
      if (carry) {
        xp[yn] = carry;
        size = yn + 1;
      }
    }
    nxn_sub_1(tp, tp, qn, 1);
  }
  hook(ctx, nullptr, 0, tp, qn, x_is_a ? 1 : 0);
  return size;
}
