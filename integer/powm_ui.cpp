// Modular powers with a machine-word exponent: r = b^e mod |m|.
//
// Large exponents go to nxz_powm, whose table and Montgomery set-up pay
// off from about twenty. Below that, plain left-to-right binary powering
// with a division after every product is quicker: the modulus is shifted
// left until its top bit is set (M' = M 2^c), so that the division steps
// need no shifting, and everything is reduced modulo M'. Since M divides
// M', the residues stay right modulo M; the last step brings x below M by
// reducing x 2^c modulo M' and shifting back, as x 2^c mod M 2^c =
// (x mod M) 2^c.
#include "div/div.hpp"
#include "integer/integer.hpp"

using namespace orvek;

namespace {

constexpr unsigned long powm_ui_direct_max = 19;  // binary powering up to this exponent

// Remainder of {np, nn} by the normalised {dp, dn} in place ({np, dn}),
// nn >= dn, with the division the sizes call for; dinv is the 3/2 inverse
// of the top two divisor limbs (the second taken as 0 when dn = 1). qp has
// room for nn - dn + 1 quotient limbs, which are discarded.
void mod(limb* np, nx_size_t nn, const limb* dp, nx_size_t dn, const nx_pi1_inverse_t& dinv,
         limb* qp) {
  if (dn == 1) {
    np[0] = nxn_divrem_1(qp, 0, np, nn, dp[0]);
    return;
  }
  if (dn == 2) {
    nxn_div_qr_2n_pi1(qp, np, np, nn, dp[1], dp[0], dinv.inv);
    return;
  }
  nx_size_t sb = dc_div_min();
  if (dn < sb || nn - dn < sb) {
    nxn_sbpi1_div_qr(qp, np, nn, dp, dn, dinv.inv);
  } else if (nn < mu_div_nn_min || dn < mu_div_dn_min || mu_div_not_worth(nn, dn)) {
    nxn_dcpi1_div_qr(qp, np, nn, dp, dn, &dinv);
  } else {
    Scratch tmp;
    limb* r = ORVEK_TMP_LIMBS(tmp, dn);
    limb* s = ORVEK_TMP_LIMBS(tmp, nxn_mu_div_qr_itch(nn, dn, 0));
    nxn_mu_div_qr(qp, r, np, nn, dp, dn, s);
    nxn_copyi(np, r, dn);
  }
}

// {rp, dn} = {ap, an} mod {dp, dn} (normalised), an >= dn; A unchanged.
void reduce(limb* rp, const limb* ap, nx_size_t an, const limb* dp, nx_size_t dn,
            const nx_pi1_inverse_t& dinv) {
  Scratch tmp;
  limb* t = ORVEK_TMP_LIMBS(tmp, 2 * an - dn + 1);
  nxn_copyi(t, ap, an);
  mod(t, an, dp, dn, dinv, t + an);
  nxn_copyi(rp, t, dn);
}

}  // namespace

void nxz_powm_ui(nxz_ptr r, nxz_srcptr b, unsigned long e, nxz_srcptr m) {
  if (e > powm_ui_direct_max) {
    limb el = e;
    nxz_struct ez;
    ez._nx_cap = 1;
    ez._nx_size = 1;
    ez._nx_d = &el;
    nxz_powm(r, b, &ez, m);
    return;
  }
  nx_size_t n = z_abs_size(m);
  if (n == 0) onx_divide_by_zero();
  if (e == 0) {
    nxz_set_ui(r, n == 1 && z_limbs(m)[0] == 1 ? 0 : 1);
    return;
  }
  if (e == 1) {
    nxz_mod(r, b, m);
    return;
  }
  nx_size_t bn = z_abs_size(b);
  if (bn == 0) {
    z_set_size(r, 0);
    return;
  }
  bool negate = z_size(b) < 0 && (e & 1);

  // The normalised modulus M' = M 2^c and its inverse.
  Scratch tmp;
  const limb* mp = z_limbs(m);
  int c = clz(mp[n - 1]);
  const limb* dp = mp;
  if (c != 0) {
    limb* s = ORVEK_TMP_LIMBS(tmp, n);
    nxn_lshift(s, mp, n, c);
    dp = s;
  }
  nx_pi1_inverse_t dinv;
  invert_pi1(dinv, dp[n - 1], n > 1 ? dp[n - 2] : 0);

  // The base, below M' when it had more limbs.
  const limb* bp = z_limbs(b);
  if (bn > n) {
    limb* s = ORVEK_TMP_LIMBS(tmp, n);
    reduce(s, bp, bn, dp, n, dinv);
    bn = normalized_size(s, n);
    if (bn == 0) {
      z_set_size(r, 0);
      return;
    }
    bp = s;
  }

  // x, up to 2n + 1 limbs before each reduction; q the discarded quotient.
  limb* x = ORVEK_TMP_LIMBS(tmp, 2 * n + 1);
  limb* t = ORVEK_TMP_LIMBS(tmp, 2 * n + 1);
  limb* q = ORVEK_TMP_LIMBS(tmp, n + 2);
  nxn_copyi(x, bp, bn);
  nx_size_t xn = bn;
  auto settle = [&](nx_size_t tn) {  // x = t mod M' (t of tn limbs)
    tn = normalized_size(t, tn);
    if (tn >= n) {
      mod(t, tn, dp, n, dinv, q);
      tn = normalized_size(t, n);
    }
    nxn_copyi(x, t, tn);
    xn = tn;
  };
  for (int bit = 62 - clz(limb(e)); bit >= 0; --bit) {
    if (xn == 0) break;  // 0 stays 0
    nxn_sqr(t, x, xn);
    settle(2 * xn);
    if (((e >> bit) & 1) && xn != 0) {
      if (xn >= bn)
        nxn_mul(t, x, xn, bp, bn);
      else
        nxn_mul(t, bp, bn, x, xn);
      settle(xn + bn);
    }
  }

  // x mod M = ((x 2^c) mod M') / 2^c.
  if (c != 0 && xn != 0) {
    limb* s = t;
    s[xn] = nxn_lshift(s, x, xn, c);
    nx_size_t sn = normalized_size(s, xn + 1);
    if (sn >= n) {
      mod(s, sn, dp, n, dinv, q);
      sn = n;
    }
    nxn_rshift(x, s, sn, c);
    xn = normalized_size(x, sn);
  }
  if (negate && xn != 0) {
    limb* s = t;
    nxn_sub(s, mp, n, x, xn);
    xn = normalized_size(s, n);
    nxn_copyi(x, s, xn);
  }
  limb* rp = z_realloc_if_needed(r, xn);
  nxn_copyi(rp, x, xn);
  z_set_size(r, xn);
}
