// Block division with a precomputed reciprocal: quotient and remainder.
//
// The quotient is developed from the top in blocks of `in` limbs. With R
// the current dn-limb remainder (below D) and {ip, in} the block
// reciprocal, the next block is estimated as
//
//     q = floor(Rtop ip / B^in) + Rtop,   Rtop = the top in limbs of R,
//
// which never exceeds the true block because the reciprocal was taken of a
// slightly enlarged divisor, and falls short of it by a unit or two only.
// Then R becomes R B^in + (the next in limbs of N) - D q: its top limbs
// cancel, so only the low dn + 1 limbs of the product D q are needed. From
// 32-limb blocks D q is taken modulo B^tn - 1, tn >= dn + 1: the w =
// dn + in - tn limbs that wrap around to the bottom are the product's top
// limbs, which equal R's top limbs up to a borrow that a comparison of the
// limbs just below reveals, so subtracting R's limbs undoes the wrap. What
// is left above dn limbs, a small number r, says how many times D still
// fits; a last comparison catches one more.
//
// A quotient much shorter than the divisor (qn + 100 < dn) is computed from
// the top 2 qn + 1 limbs of N and qn + 1 limbs of D alone, which gives the
// true quotient or one more, and the low divisor limbs are folded in
// afterwards with one qn-limb product.
#include "div/mu.hpp"

using namespace orvek;

void orvek::mu_block_reciprocal(limb* ip, const limb* dp, nx_size_t dn, nx_size_t in) {
  limb* dd = ip + in + 1;  // the enlarged divisor part, in + 1 limbs
  limb* sc = dd + in + 1;  // 2 (in + 1) limbs for the reciprocal
  if (in == dn) {
    dd[0] = 1;
    nxn_copyi(dd + 1, dp, dn);
  } else if (nxn_add_1(dd, dp + dn - (in + 1), in + 1, 1)) {
    // The top in + 1 limbs were all ones: the enlarged part is B^(in + 1),
    // whose reciprocal is 0.
    nxn_zero(ip, in);
    return;
  }
  nxn_invertappr(ip, dd, in + 1, sc);
  nxn_copyi(ip, ip + 1, in);
}

void orvek::mu_div_blocks(limb* qp, limb* rp, const limb* np, nx_size_t nn, const limb* dp,
                          nx_size_t dn, const limb* ip, nx_size_t in, limb* tp, bool appr) {
  const char* file = appr ? "mu_divappr_q" : "mu_div_qr";
  const int line_cy = appr ? 208 : 280;
  const int line_cx = appr ? 230 : 300;
  nx_size_t qn = nn - dn;
  const nx_size_t tn = nxn_mulmod_bnm1_next_size(dn + 1);
  limb* const qend = qp + qn;
  np += qn;  // the numerator limbs still to bring down lie below np
  qp += qn;
  while (qn > 0) {
    if (qn < in) {  // the last, shorter block: the top qn limbs of ip
      ip += in - qn;
      in = qn;
    }
    np -= in;
    qp -= in;

    // Estimate the block from R's top in limbs.
    nxn_mul_n(tp, rp + dn - in, ip, in);
    limb cy = nxn_add_n(qp, tp + in, rp + dn - in, in);
    ORVEK_CHECK_LINE(file, line_cy, cy == 0, "cy == 0");
    qn -= in;
    if (appr && qn == 0) break;

    // P = D q, its low dn + 1 limbs.
    if (in < mu_block_mul_max) {
      nxn_mul(tp, dp, dn, qp, in);
    } else {
      nxn_mulmod_bnm1(tp, tn, dp, dn, qp, in, tp + tn);
      nx_size_t w = dn + in - tn;  // limbs wrapped around
      if (w > 0) {
        // The product's top w limbs are R's top w limbs, or one less when
        // the limbs dn .. tn - 1 show a borrow out of them.
        cy = nxn_sub_n(tp, tp, rp + dn - w, w);
        cy = nxn_sub_1(tp + w, tp + w, tn - w, cy);
        limb cx = nxn_cmp(rp + dn - in, tp + dn, tn - dn) < 0;
        ORVEK_CHECK_LINE(file, line_cx, cx >= cy, "cx >= cy");
        nxn_add_1(tp, tp, tn, cx - cy);
      }
    }

    // R = R B^in + {np, in} - P in dn limbs; r is what is left above.
    limb r = rp[dn - in];
    if (in == dn) {
      cy = nxn_sub_n(rp, np, tp, in);
    } else {
      cy = nxn_sub_n(tp, np, tp, in);
      limb b = nxn_sub_n(tp + in, rp, tp + in, dn - in);
      if (cy) b += nxn_sub_1(tp + in, tp + in, dn - in, 1);
      cy = b;
      nxn_copyi(rp, tp, dn);
    }
    r -= tp[dn] + cy;

    // The estimate may be short by a few units.
    while (r != 0) {
      nxn_add_1(qp, qp, qend - qp, 1);
      r -= nxn_sub_n(rp, rp, dp, dn);
    }
    if (nxn_cmp(rp, dp, dn) >= 0) {
      nxn_add_1(qp, qp, qend - qp, 1);
      nxn_sub_n(rp, rp, dp, dn);
    }
  }
}

// Q = {qp, nn - dn} plus the returned top limb, R = {rp, dn}, with the
// in-limb block reciprocal {ip, in} of D given. nn > dn >= 2, D normalised;
// N is read only; rp and qp overlap nothing. scratch:
// nxn_preinv_mu_div_qr_itch(nn, dn, in) limbs.
nx_limb_t nxn_preinv_mu_div_qr(nx_ptr qp, nx_ptr rp, nx_srcptr np, nx_size_t nn, nx_srcptr dp,
                               nx_size_t dn, nx_srcptr ip, nx_size_t in, nx_ptr scratch) {
  limb qh = mu_div_top(rp, np, nn, dp, dn);
  mu_div_blocks(qp, rp, np, nn, dp, dn, ip, in, scratch, false);
  return qh;
}

nx_size_t nxn_preinv_mu_div_qr_itch(nx_size_t, nx_size_t dn, nx_size_t in) {
  nx_size_t tn = nxn_mulmod_bnm1_next_size(dn + 1);
  return tn + mu_mulmod_itch(tn, dn, in);
}

namespace {

// The block division of the whole operands: the block reciprocal in the
// first in limbs of scratch, then the block loop.
limb mu_div_qr2(limb* qp, limb* rp, const limb* np, nx_size_t nn, const limb* dp, nx_size_t dn,
                limb* scratch) {
  nx_size_t in = mu_div_choose_in(nn - dn, dn, 0);
  mu_block_reciprocal(scratch, dp, dn, in);
  return nxn_preinv_mu_div_qr(qp, rp, np, nn, dp, dn, scratch, in, scratch + in);
}

}  // namespace

// Q = {qp, nn - dn} plus the returned top limb, R = {rp, dn}. nn > dn >= 2,
// D normalised; N is read only; rp and qp overlap nothing. scratch:
// nxn_mu_div_qr_itch(nn, dn, 0) limbs.
nx_limb_t nxn_mu_div_qr(nx_ptr qp, nx_ptr rp, nx_srcptr np, nx_size_t nn, nx_srcptr dp,
                        nx_size_t dn, nx_ptr scratch) {
  nx_size_t qn = nn - dn;
  if (qn + mu_div_short_margin >= dn) return mu_div_qr2(qp, rp, np, nn, dp, dn, scratch);

  // The top 2 qn + 1 limbs by the top qn + 1: Q or Q + 1, the partial
  // remainder in the top qn + 1 limbs of rp.
  nx_size_t m = dn - qn - 1;  // divisor limbs left out
  limb qh = mu_div_qr2(qp, rp + m, np + m, 2 * qn + 1, dp + m, qn + 1, scratch);

  // Fold in Q {dp, m}.
  limb* pp = scratch;  // dn limbs
  if (qn >= m)
    nxn_mul(pp, qp, qn, dp, m);
  else
    nxn_mul(pp, dp, m, qp, qn);
  pp[dn - 1] = qh ? nxn_add_n(pp + qn, pp + qn, dp, m) : 0;
  limb cy = nxn_sub_n(rp, np, pp, m);
  limb b = nxn_sub_n(rp + m, rp + m, pp + m, qn + 1);
  if (cy) b += nxn_sub_1(rp + m, rp + m, qn + 1, 1);
  if (b) {
    qh -= nxn_sub_1(qp, qp, qn, 1);
    nxn_add_n(rp, rp, dp, dn);
  }
  return qh;
}

nx_size_t nxn_mu_div_qr_itch(nx_size_t nn, nx_size_t dn, int k) {
  nx_size_t in = mu_div_choose_in(nn - dn, dn, k);
  nx_size_t tn = nxn_mulmod_bnm1_next_size(dn + 1);
  nx_size_t loop = tn + mu_mulmod_itch(tn, dn, in);
  return in + (3 * in + 4 > loop ? 3 * in + 4 : loop);
}
