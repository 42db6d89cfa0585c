// The reciprocal of a normalised n-limb divisor D,
//
//     X = floor((B^2n - 1) / D) - B^n,   0 <= X < B^n,
//
// so that B^n + X is B^2n / D rounded down, its leading one left implicit.
//
// Below 200 limbs X is a quotient: B^2n - 1 - D B^n (n all-ones limbs under
// the complement of D) divided by D by the schoolbook forms. The exact form
// uses the exact quotient; the approximate one takes the cheaper approximate
// quotient, which is at most a unit or two above X, and subtracts one.
//
// From 200 limbs Newton's iteration doubles the precision at each step.
// With D' the top nn limbs of D and I the rn-limb reciprocal of its top rn
// limbs (rn = floor(nn / 2) + 1), the error
//
//     eps = D' (B^rn + I) - B^(nn + rn)
//
// is a small number (|eps| below about B^nn) although the product has
// nn + rn limbs: only its residue modulo B^(nn + 1) matters, so a product
// modulo B^mn - 1, mn >= nn + 1, does when it is cheaper than the full one.
// The step makes eps negative first (incrementing or decrementing I, which
// moves eps by D' each time), then with e the top rn limbs of |eps| the new
// low nn - rn limbs of the reciprocal are the limbs of e (B^rn + I) from
// limb 3 rn - nn up, added below I. Truncating the low part of that product
// makes the result at most one unit small; the final step reports whether
// the truncated limbs were close enough to a carry for that to matter.
#include "div/mu.hpp"

using namespace orvek;

namespace {

// {xp, 2n} = B^2n - 1 - D B^n.
void reciprocal_numerator(limb* xp, const limb* dp, nx_size_t n) {
  for (nx_size_t i = 0; i < n; ++i) xp[i] = limb_max;
  nxn_com(xp + n, dp, n);
}

// The schoolbook reciprocal, n >= 1: {ip, n} = I, I <= X <= I + 1; returns
// 0 when I = X. scratch holds 2n limbs.
int bc_invertappr(limb* ip, const limb* dp, nx_size_t n, limb* scratch) {
  if (n == 1) {
    ip[0] = nxn_invert_limb(dp[0]);
    return 0;
  }
  reciprocal_numerator(scratch, dp, n);
  if (n == 2) {
    nxn_divrem_2(ip, 0, scratch, 4, dp);
    return 0;
  }
  nx_pi1_inverse_t inv = pi1_inverse(dp, n);
  nxn_sbpi1_divappr_q(ip, scratch, 2 * n, dp, n, inv.inv);
  nxn_sub_1(ip, ip, n, 1);
  return 1;
}

}  // namespace

// Newton's iteration, n >= 200 (any n >= 5 works): {ip, n} = I with
// I <= X <= I + 1; returns 0 when I = X for certain. ip overlaps nothing;
// scratch holds 2n limbs.
int nxn_ni_invertappr(nx_ptr ip, nx_srcptr dp, nx_size_t n, nx_ptr scratch) {
  // The ladder of precisions, from n down to the first at most 397 limbs.
  nx_size_t sizes[64];
  int m = 0;
  sizes[0] = n;
  while (sizes[m] > invert_newton_base_max) {
    sizes[m + 1] = sizes[m] / 2 + 1;
    ++m;
  }
  nx_size_t rn = sizes[m] / 2 + 1;
  bc_invertappr(ip + n - rn, dp + n - rn, rn, scratch);

  // The wrap-around product's scratch, sized for the largest step.
  Scratch tmp;
  nx_size_t mt = 0;
  for (int k = 0; k <= m; ++k) {
    nx_size_t nn = sizes[k], r = nn / 2 + 1, mn = nxn_mulmod_bnm1_next_size(nn + 1);
    if (mn <= nn + r && mu_mulmod_itch(mn, nn, r) > mt) mt = mu_mulmod_itch(mn, nn, r);
  }
  limb* mtp = ORVEK_TMP_LIMBS(tmp, mt);

  limb* xp = scratch;  // eps, then the product e I in its low 2 rn limbs
  limb* tp = scratch;
  for (int k = m; k >= 0; --k) {
    const nx_size_t nn = sizes[k];
    rn = nn / 2 + 1;  // the current precision
    const limb* d = dp + n - nn;
    limb* I = ip + n - rn;
    limb* e = scratch + 2 * n - rn;  // clear of eps's limbs 0 .. nn

    // eps modulo B^(nn + 1) (plain product) or modulo B^mn - 1.
    const nx_size_t mn = nxn_mulmod_bnm1_next_size(nn + 1);
    const bool plain = mn > nn + rn;
    if (plain) {
      nxn_mul(xp, d, nn, I, rn);
      nxn_add_n(xp + rn, xp + rn, d, nn - rn + 1);
    } else {
      nxn_mulmod_bnm1(xp, mn, d, nn, I, rn, mtp);
      // + D' B^rn: its low mn - rn limbs at limb rn, the rest wrapped to 0.
      limb cy = nxn_add_n(xp + rn, xp + rn, d, mn - rn);
      cy += nxn_add(xp, xp, mn, d + mn - rn, nn + rn - mn);
      while (cy) cy = nxn_add_1(xp, xp, mn, cy);
      // - B^(nn + rn) = - B^(nn + rn - mn), the borrow wrapped to limb 0.
      nx_size_t p = nn + rn - mn;
      if (nxn_sub_1(xp + p, xp + p, mn - p, 1)) nxn_sub_1(xp, xp, mn, 1);
    }

    if (xp[nn] >= 2) {
      // eps < 0: make the low limbs the one's complement of |eps|.
      if (plain) nxn_sub_1(xp, xp, nn + 1, 1);
      if (xp[nn] != limb_max) {  // |eps| >= B^nn: one more D' in I
        nxn_add_1(I, I, rn, 1);
        nxn_add_n(xp, xp, d, nn);
      }
      nxn_com(e, xp + nn - rn, rn);
    } else {
      // eps = h B^nn + {xp, nn} >= 0: I is too large. c counts the
      // decrements of I still owed plus the ones done below.
      limb c = xp[nn] + 1;
      if (xp[nn] == 1) {
        if (nxn_cmp(xp, d, nn) >= 0) {
          nxn_sublsh1_n(xp, xp, d, nn);
          c = 3;
        } else {
          nxn_sub_n(xp, xp, d, nn);  // the borrow clears h
        }
      }
      if (nxn_cmp(xp, d, nn) > 0) {
        // eps - 2 D' < 0.
        nxn_rsblsh1_n(xp, xp, d, nn);
        nxn_copyi(e, xp + nn - rn, rn);
        ++c;
      } else {
        // eps - D' <= 0: the top limbs of D' - eps, the borrow of the low
        // limbs found by comparison.
        nxn_sub_n(e, d + nn - rn, xp + nn - rn, rn);
        if (nxn_cmp(d, xp, nn - rn) < 0) nxn_sub_1(e, e, rn, 1);
      }
      nxn_sub_1(I, I, rn, c);
    }

    // The new low limbs: e (B^rn + I) from limb 3 rn - nn up.
    nxn_mul_n(tp, e, I, rn);
    limb c1 = nxn_add_n(tp + rn, tp + rn, e, 2 * rn - nn);
    limb* lo = ip + n - nn;
    limb c2 = nxn_add_n(lo, tp + 3 * rn - nn, e + 2 * rn - nn, nn - rn);
    c2 += nxn_add_1(lo, lo, nn - rn, c1);
    nxn_add_1(I, I, rn, c2);
  }
  // The truncated part of the last product may carry into the result.
  return tp[3 * rn - n - 1] > limb_max - 8;
}

// {ip, n} = I with I <= X <= I + 1; returns 0 when I = X for certain.
// n >= 1, D normalised; scratch holds 2n limbs.
int nxn_invertappr(nx_ptr ip, nx_srcptr dp, nx_size_t n, nx_ptr scratch) {
  if (n < invert_newton_min) return bc_invertappr(ip, dp, n, scratch);
  return nxn_ni_invertappr(ip, dp, n, scratch);
}

// {ip, n} = X exactly; n >= 1, D normalised; scratch holds 2n limbs.
void nxn_invert(nx_ptr ip, nx_srcptr dp, nx_size_t n, nx_ptr scratch) {
  if (n == 1) {
    ip[0] = nxn_invert_limb(dp[0]);
    return;
  }
  if (n < invert_newton_min) {
    reciprocal_numerator(scratch, dp, n);
    if (n == 2) {
      nxn_divrem_2(ip, 0, scratch, 4, dp);
    } else {
      nx_pi1_inverse_t inv = pi1_inverse(dp, n);
      nxn_sbpi1_div_q(ip, scratch, 2 * n, dp, n, inv.inv);
    }
    return;
  }
  if (nxn_ni_invertappr(ip, dp, n, scratch) == 0) return;
  // X is I or I + 1: I + 1 when (B^n + I + 1) D still fits 2n limbs.
  nxn_mul_n(scratch, ip, dp, n);
  limb cy = nxn_add_n(scratch, scratch, dp, n);
  if (cy != 0) {
    cy = nxn_add_n(scratch + n, scratch + n, dp, n);
    cy += nxn_add_1(scratch + n, scratch + n, n, 1);
    if (cy != 0) return;  // (B^n + I + 1) D >= B^2n
  }
  nxn_add_1(ip, ip, n, 1);
}
