// Division by one or two limbs: the entry points that exist once (the
// dispatched one-limb kernels have their bodies in portable/div1.hpp).
//
// div_qr_1n_pi1 essay. For a normalised d with v = invert_limb(d) the
// constant b2 = -d v mod B equals B^2 - d (B + v), a value in [1, d]. So for
// any limb r1,
//
//     r1 B^2 = d (r1 B + r1 v) + r1 b2,
//
// and a three-limb partial dividend (r1, r0, u) is congruent, modulo d, to
// the two-limb value r1 b2 + (r0, u), the difference contributing
// r1 B + r1 v to the quotient. The running remainder stays a double limb
// (a carry out of it is cancelled by subtracting d B and counting one more
// quotient unit one limb up), the only multiplication on the dependency
// chain is r1 b2, and the quotient product r1 v runs beside it. Quotient
// contributions overlap by one limb, so the sum at each position may carry
// into the limbs already written; such a carry walks up until it is
// absorbed, and never beyond the top because every partial sum is at most
// the final quotient. A last 2/1 step finishes the remainder.
#include "kernels/portable/div1.hpp"

namespace orvek {
namespace {

// Hardware 128-by-64 division: (uh B + ul) / d with uh < d.
inline limb hw_div(limb& r, limb uh, limb ul, limb d) {
  limb q;
  __asm__("divq %4" : "=a"(q), "=d"(r) : "0"(ul), "1"(uh), "rm"(d));
  return q;
}

// Adds c to {qp + i, ...}, walking the carry up.
inline void carry_walk(limb* qp, nx_size_t i, limb c) {
  limb t = qp[i] + c;
  qp[i] = t;
  if (__builtin_expect(t < c, 0))
    while (++qp[++i] == 0) {
    }
}

// The normalised two-limb division shared by divrem_2 and div_qr_2n_pi1:
// {qp, nn - 2 + qxn} gets the low quotient limbs of {np, nn} B^qxn /
// (d1 B + d0), dinv the 3/2 inverse; the top quotient limb (0 or 1) is
// returned and the remainder stored at rp[0], rp[1] (rp may equal np).
limb div_2n_body(limb* qp, nx_size_t qxn, limb* rp, const limb* np, nx_size_t nn, limb d1,
                 limb d0, limb dinv) {
  limb r1 = np[nn - 1], r0 = np[nn - 2];
  limb most = 0;
  if (r1 > d1 || (r1 == d1 && r0 >= d0)) {
    dlimb r = ((dlimb(r1) << 64) | r0) - ((dlimb(d1) << 64) | d0);
    r1 = limb(r >> 64);
    r0 = limb(r);
    most = 1;
  }
  for (nx_size_t i = nn - 3; i >= 0; --i)
    qp[qxn + i] = div_3by2(r1, r0, r1, r0, np[i], d1, d0, dinv);
  for (nx_size_t i = qxn - 1; i >= 0; --i) qp[i] = div_3by2(r1, r0, r1, r0, 0, d1, d0, dinv);
  rp[1] = r1;
  rp[0] = r0;
  return most;
}

}  // namespace
}  // namespace orvek

using namespace orvek;

#define ORVEK_BT(i) binvert_limb_table8[i]
#define ORVEK_BT8(i)                                                                        \
  ORVEK_BT(i), ORVEK_BT(i + 1), ORVEK_BT(i + 2), ORVEK_BT(i + 3), ORVEK_BT(i + 4),         \
      ORVEK_BT(i + 5), ORVEK_BT(i + 6), ORVEK_BT(i + 7)
#define ORVEK_BT32(i) ORVEK_BT8(i), ORVEK_BT8(i + 8), ORVEK_BT8(i + 16), ORVEK_BT8(i + 24)
constinit const unsigned char onx_binvert_limb_table[128] = {ORVEK_BT32(0), ORVEK_BT32(32),
                                                             ORVEK_BT32(64), ORVEK_BT32(96)};
#undef ORVEK_BT32
#undef ORVEK_BT8
#undef ORVEK_BT

nx_limb_t nxn_invert_limb(nx_limb_t d) { return invert_limb(d); }

nx_limb_t nxn_mod_1_fat(nx_srcptr up, nx_size_t n, nx_limb_t d) { return portable::mod_1(up, n, d); }

nx_limb_t nxn_divmod_1(nx_ptr qp, nx_srcptr up, nx_size_t n, nx_limb_t d) {
  return nxn_cpuvec.divrem_1(qp, 0, up, n, d);
}

nx_limb_t nxn_div_qr_1n_pi1(nx_ptr qp, nx_srcptr up, nx_size_t n, nx_limb_t u1, nx_limb_t d,
                            nx_limb_t dinv) {
  if (n <= 1) {  // no quotient limb, or one 2/1 step
    if (n == 1) qp[0] = div_2by1(u1, up[0], d, dinv);
    return u1;
  }
  const limb b2 = 0 - d * dinv;  // B^2 mod d, in [1, d]
  limb r1 = u1, r0 = up[n - 1];
  limb th, tl;

  // Step at position n - 2: nothing is pending above it.
  umul(th, tl, r1, dinv);
  limb c = b2_step(r1, r0, up[n - 2], b2, d);
  limb qa = u1 + th + c;  // quotient position n - 1 (cannot overflow)
  limb qlo = tl;          // quotient position n - 2

  // Steps at positions i = n - 3 ... 0: the sum at i + 1 may carry into qa
  // (position i + 2) and from there into the limbs stored above.
  for (nx_size_t i = n - 3; i >= 0; --i) {
    // The product on the dependency chain goes first: both multiplications
    // wait for r1 and compete for the multiplier.
    limb q1 = r1;
    limb cr = b2_step(r1, r0, up[i], b2, d);
    umul(th, tl, q1, dinv);
    // Quotient position i + 1: qlo + th + q1 + cr, carrying k into qa.
    limb w = qlo + th, k = w < th;
    w += q1;
    k += w < q1;
    w += cr;
    k += w < cr;
    limb qa2 = qa + k;
    if (__builtin_expect(qa2 < k, 0)) carry_walk(qp, i + 3, 1);
    qp[i + 2] = qa2;
    qa = w;
    qlo = tl;
  }

  // Finish: (r1, r0) below B^2 at position 0.
  limb c1 = 0;
  if (r1 >= d) {
    r1 -= d;
    c1 = 1;
  }
  limb q0 = div_2by1(r1, r0, d, dinv);
  qlo += q0;
  c1 += qlo < q0;
  limb qa2 = qa + c1;
  if (qa2 < c1) carry_walk(qp, 2, 1);
  qp[1] = qa2;
  qp[0] = qlo;
  return r1;
}

nx_limb_t nxn_div_qr_1(nx_ptr qp, nx_limb_t* qh, nx_srcptr up, nx_size_t n, nx_limb_t d) {
  int cnt = clz(d);
  if (cnt == 0) {
    limb r = up[n - 1];
    limb top = r >= d;
    *qh = top;
    r -= top ? d : 0;
    n -= 1;
    if (n > 2) return nxn_div_qr_1n_pi1(qp, up, n, r, d, invert_limb(d));
    for (nx_size_t i = n - 1; i >= 0; --i) qp[i] = hw_div(r, r, up[i], d);
    return r;
  }
  if (n > 2) {
    // The low n - 1 limbs shifted into qp; the top limb's shifted value and
    // the bits shifted out of it are formed here, so qp[n - 1] stays untouched.
    limb dn = d << cnt;
    limb v = invert_limb(dn);
    limb out = nxn_cpuvec.lshift(qp, up, n - 1, unsigned(cnt));
    limb top = up[n - 1];
    limb r = top >> (64 - cnt);
    *qh = div_2by1(r, (top << cnt) | out, dn, v);
    r = nxn_div_qr_1n_pi1(qp, qp, n - 1, r, dn, v);
    return r >> cnt;
  }
  limb r = up[n - 1];
  *qh = r / d;
  r %= d;
  for (nx_size_t i = n - 2; i >= 0; --i) qp[i] = hw_div(r, r, up[i], d);
  return r;
}

nx_limb_t nxn_divrem_2(nx_ptr qp, nx_size_t qxn, nx_ptr np, nx_size_t nn, nx_srcptr dp) {
  return div_2n_body(qp, qxn, np, np, nn, dp[1], dp[0], invert_pi1(dp[1], dp[0]));
}

nx_limb_t nxn_div_qr_2n_pi1(nx_ptr qp, nx_ptr rp, nx_srcptr np, nx_size_t nn, nx_limb_t d1,
                            nx_limb_t d0, nx_limb_t dinv) {
  return div_2n_body(qp, 0, rp, np, nn, d1, d0, dinv);
}

nx_limb_t nxn_div_qr_2u_pi1(nx_ptr qp, nx_ptr rp, nx_srcptr np, nx_size_t nn, nx_limb_t d1,
                            nx_limb_t d0, int shift, nx_limb_t dinv) {
  const int s = shift, rs = 64 - shift;
  // The dividend shifted left by s has nn + 1 limbs; its top limb is below
  // 2^s <= d1, so every one of the nn - 1 quotient limbs is a 3/2 step.
  limb hi = np[nn - 1];
  limb r1 = hi >> rs;
  limb lo = np[nn - 2];
  limb r0 = (hi << s) | (lo >> rs);
  limb top = 0;
  for (nx_size_t i = nn - 2; i >= 0; --i) {
    limb next = i > 0 ? np[i - 1] : 0;
    limb n0 = (lo << s) | (next >> rs);
    limb q = div_3by2(r1, r0, r1, r0, n0, d1, d0, dinv);
    if (i == nn - 2)
      top = q;
    else
      qp[i] = q;
    lo = next;
  }
  rp[0] = (r0 >> s) | (r1 << rs);
  rp[1] = r1 >> s;
  return top;
}

nx_limb_t nxn_div_qr_2(nx_ptr qp, nx_ptr rp, nx_srcptr np, nx_size_t nn, nx_srcptr dp) {
  limb d1 = dp[1], d0 = dp[0];
  int cnt = clz(d1);
  if (cnt == 0) return nxn_div_qr_2n_pi1(qp, rp, np, nn, d1, d0, invert_pi1(d1, d0));
  d1 = (d1 << cnt) | (d0 >> (64 - cnt));
  d0 <<= cnt;
  return nxn_div_qr_2u_pi1(qp, rp, np, nn, d1, d0, cnt, invert_pi1(d1, d0));
}

void nxn_mod_1s_3p_cps(nx_limb_t cps[6], nx_limb_t b) { portable::mod_1s_cps<3>(cps, b); }

nx_limb_t nxn_mod_1s_3p(nx_srcptr up, nx_size_t n, nx_limb_t bshifted, const nx_limb_t cps[6]) {
  return portable::mod_1s_kp<3>(up, n, bshifted, cps);
}

nx_limb_t nxn_divexact_by3c(nx_ptr qp, nx_srcptr up, nx_size_t n, nx_limb_t c) {
  constexpr limb third = limb_max / 3;  // 0x5555555555555555
  return nxn_cpuvec.bdiv_dbm1c(qp, up, n, third, c * third) & 3;
}

nx_limb_t nxn_divexact_by3(nx_ptr qp, nx_srcptr up, nx_size_t n) {
  return nxn_divexact_by3c(qp, up, n, 0);
}
