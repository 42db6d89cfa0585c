// Strong Lucas probable-prime tests: the general ladder on the Lucas
// sequences U, V of P = 1 and a small Q, and the Fibonacci form for D = 5.
//
// For odd n write n + 1 = 2^k d with d odd. A prime n with (D/n) = -1
// satisfies U_d = 0 or V_(2^r d) = 0 (mod n) for some 0 <= r < k; the
// tests check exactly that. D is the first of 5, -7, -11, 13, -15, 17, ...
// with Jacobi symbol (D/n) = -1 (Selfridge's choice); by reciprocity
// (D/n) = (n/|D|) for every such D, so the residues of n decide. A perfect
// square has no such D, which is why squares are rejected before the search
// goes past 17.
//
// The general ladder (lucas_mod) walks the bits of m = d - 1 from the top
// holding (U_j, U_(j+1)) with
//   U_2j     = U_(j+1)^2 - (U_j - U_(j+1))^2,
//   U_(2j+1) = U_(j+1)^2 - Q U_j^2,
//   U_(2j+2) = U_(2j+1) - Q U_2j,
// then V_d = U_d - 2Q U_m, and Q^d from V^2 - D U^2 = 4 Q^d with
// D = 1 - 4Q: Q^d = (V_d^2 - U_d^2) / 4 + Q U_d^2. The values are residues
// modulo n there, so V_d^2 - U_d^2 need not be a multiple of 4 as an
// integer: the quarter is taken modulo n (halving, adding the odd n first
// when needed).
//
// For D = 5 (P = 1, Q = -1) U_j is the Fibonacci number F_j and V_j the
// Lucas number F_j + 2 F_(j-1); the Fibonacci pair modulo n comes from
// doubling, F_(2k-1) = F_k^2 + F_(k-1)^2 and
// F_(2k+1) = 4 F_k^2 - F_(k-1)^2 + 2 (-1)^k, and then
// V_2j = V_j^2 - 2 Q^j gives V^2 + 2 once (Q^d = -1) and V^2 - 2 after.
#include "integer/primes.hpp"

#include <initializer_list>

using namespace orvek;

namespace {

// {rp, mn} = {ap, an} mod {mp, mn}; an >= mn, mp normalised. rp may not
// overlap ap. qp holds an - mn + 1 limbs.
inline void reduce(limb* rp, limb* qp, const limb* ap, nx_size_t an, const limb* mp, nx_size_t mn) {
  nxn_tdiv_qr(qp, rp, 0, ap, an, mp, mn);
}

// {vp, nn} = ({vp, nn}^2 + delta) mod n, for delta = +2 or -2 and v >= 3
// when delta < 0. tp: 2 nn limbs, qp: nn + 1 limbs.
void sqr_add_mod(limb* vp, int delta, const limb* np, nx_size_t nn, limb* tp, limb* qp) {
  nxn_sqr(tp, vp, nn);
  if (delta > 0)
    nxn_add_1(tp, tp, 2 * nn, limb(delta));
  else
    nxn_sub_1(tp, tp, 2 * nn, limb(-delta));
  reduce(vp, qp, tp, 2 * nn, np, nn);
}

// {vp, nn} is 1 or 2: fixed points (through -1 for 1) of V -> V^2 - 2
// that never reach 0.
bool stuck(const limb* vp, nx_size_t nn) { return vp[0] <= 2 && nxn_zero_p(vp + 1, nn - 1); }

// z = z mod n in [0, n).
void mod_nonneg(nxz_ptr z, nxz_srcptr n) { nxz_mod(z, z, n); }

// Residues below m: r = a + b, r = a - b (mod m); r may be a or b.
inline void add_mod(limb* r, const limb* a, const limb* b, const limb* mp, nx_size_t mn) {
  if (nxn_add_n(r, a, b, mn) || nxn_cmp(r, mp, mn) >= 0) nxn_sub_n(r, r, mp, mn);
}
inline void sub_mod(limb* r, const limb* a, const limb* b, const limb* mp, nx_size_t mn) {
  if (nxn_sub_n(r, a, b, mn)) nxn_add_n(r, r, mp, mn);
}

// {rp, mn} = {up, 2 mn} B^-mn mod m, fully reduced; up is destroyed.
inline void redc(limb* rp, limb* up, const limb* mp, nx_size_t mn, limb minv) {
  if (nxn_redc_1(rp, up, mp, mn, minv) || nxn_cmp(rp, mp, mn) >= 0) nxn_sub_n(rp, rp, mp, mn);
}

// The doubling steps for bits bit - 1 down to 0 of e from (F_k, F_(k-1))
// in (fp, f1p), residues below the odd m of mn < fib2m_redc_limit limbs;
// k_odd is the parity of k.
void double_redc(limb* fp, limb* f1p, const limb* ep, nx_bits_t bit, bool k_odd, const limb* mp,
                 nx_size_t mn) {
  Scratch tmp;
  limb* a = ORVEK_TMP_LIMBS(tmp, 2 * mn);
  limb* b = ORVEK_TMP_LIMBS(tmp, 2 * mn);
  limb* two_r = ORVEK_TMP_LIMBS(tmp, mn + 1);
  limb* qp = ORVEK_TMP_LIMBS(tmp, mn + 2);
  limb* x = ORVEK_TMP_LIMBS(tmp, 2 * mn);
  const limb minv = limb(0) - binvert_limb(mp[0]);
  // Into Montgomery form: v R mod m with R = B^mn; and 2R mod m.
  for (limb* v : {fp, f1p}) {
    nxn_zero(a, mn);
    nxn_copyi(a + mn, v, mn);
    reduce(v, qp, a, 2 * mn, mp, mn);
  }
  nxn_zero(a, mn);
  a[mn] = 1;
  reduce(two_r, qp, a, mn + 1, mp, mn);
  add_mod(two_r, two_r, two_r, mp, mn);

  while (bit-- > 0) {
    const bool one = (ep[bit / 64] >> (bit % 64)) & 1;
    nxn_sqr(x, fp, mn);
    redc(a, x, mp, mn, minv);  // A = F_k^2
    nxn_sqr(x, f1p, mn);
    redc(b, x, mp, mn, minv);  // B = F_(k-1)^2
    limb* s = x;               // F_(2k-1) = A + B
    limb* t = x + mn;          // F_(2k+1) = 4A - B + 2 (-1)^k
    add_mod(s, a, b, mp, mn);
    add_mod(t, a, a, mp, mn);
    add_mod(t, t, t, mp, mn);
    sub_mod(t, t, b, mp, mn);
    if (k_odd)
      sub_mod(t, t, two_r, mp, mn);
    else
      add_mod(t, t, two_r, mp, mn);
    if (one) {
      sub_mod(f1p, t, s, mp, mn);  // (F_(2k+1), F_2k)
      nxn_copyi(fp, t, mn);
    } else {
      sub_mod(fp, t, s, mp, mn);  // (F_2k, F_(2k-1))
      nxn_copyi(f1p, s, mn);
    }
    k_odd = one;
  }
  // Out of Montgomery form.
  for (limb* v : {fp, f1p}) {
    nxn_copyi(x, v, mn);
    nxn_zero(x + mn, mn);
    redc(v, x, mp, mn, minv);
  }
}

// The same steps by division, for any m >= 2.
void double_div(limb* fp, limb* f1p, const limb* ep, nx_bits_t bit, bool k_odd, const limb* mp,
                nx_size_t mn) {
  Scratch tmp;
  const nx_size_t wn = 2 * mn + 1;
  limb* a = ORVEK_TMP_LIMBS(tmp, wn);
  limb* b = ORVEK_TMP_LIMBS(tmp, wn);
  limb* sum = ORVEK_TMP_LIMBS(tmp, wn);
  limb* msq = ORVEK_TMP_LIMBS(tmp, wn);
  limb* qp = ORVEK_TMP_LIMBS(tmp, mn + 2);
  nxn_sqr(msq, mp, mn);
  msq[2 * mn] = 0;
  while (bit-- > 0) {
    const bool one = (ep[bit / 64] >> (bit % 64)) & 1;
    nxn_sqr(a, fp, mn);   // A = F_k^2
    nxn_sqr(b, f1p, mn);  // B = F_(k-1)^2
    a[2 * mn] = 0;
    b[2 * mn] = 0;
    nxn_add_n(sum, a, b, wn);  // A + B = F_(2k-1)
    // a = 4A + m^2 - B + 2 (-1)^k: positive (B <= (m - 1)^2 leaves
    // m^2 - B >= 2m - 1 >= 3) and F_(2k+1) modulo m.
    nxn_lshift(a, a, wn, 2);
    nxn_add_n(a, a, msq, wn);
    nxn_sub_n(a, a, b, wn);
    if (k_odd)
      nxn_sub_1(a, a, wn, 2);
    else
      nxn_add_1(a, a, wn, 2);
    reduce(b, qp, a, wn, mp, mn);    // F_(2k+1) mod m
    reduce(a, qp, sum, wn, mp, mn);  // F_(2k-1) mod m
    // F_2k = F_(2k+1) - F_(2k-1) mod m.
    limb* f2k = one ? f1p : fp;
    sub_mod(f2k, b, a, mp, mn);
    if (one)
      nxn_copyi(fp, b, mn);  // (F_(2k+1), F_2k)
    else
      nxn_copyi(f1p, a, mn);  // (F_2k, F_(2k-1))
    k_odd = one;
  }
}

}  // namespace

// The pair is kept as the plain residues, so the sign is always + and the
// flag 0. Per bit of e: two squares of mn limbs and two reductions.
int nxn_fib2m(nx_ptr fp, nx_ptr f1p, nx_srcptr ep, nx_size_t en, nx_srcptr mp, nx_size_t mn) {
  // The longest leading bit string j of e with j <= 92 mn gives F_j and
  // F_(j-1) exactly, within mn limbs (F_92 < B).
  const nx_bits_t ebits = nx_bits_t(64) * nx_bits_t(en) - nx_bits_t(clz(ep[en - 1]));
  const unsigned long limit = mn > nx_size_t(~0ul / 92) ? ~0ul : 92ul * (unsigned long)mn;
  unsigned long j = 0;
  nx_bits_t bit = ebits;
  while (bit > 0) {
    const unsigned long next = (j << 1) | ((ep[(bit - 1) / 64] >> ((bit - 1) % 64)) & 1);
    if (j > (limit >> 1) || next > limit) break;
    j = next;
    --bit;
  }
  {
    Scratch tmp;
    const nx_size_t room = nx_size_t(j / 32 * 23 / 64 + 4);
    limb* f = ORVEK_TMP_LIMBS(tmp, room);
    limb* f1 = ORVEK_TMP_LIMBS(tmp, room);
    limb* qp = ORVEK_TMP_LIMBS(tmp, 2);
    const nx_size_t size = nxn_fib2_ui(f, f1, j);
    nxn_zero(fp, mn);
    nxn_zero(f1p, mn);
    if (size < mn) {
      nxn_copyi(fp, f, size);
      nxn_copyi(f1p, f1, size);
    } else {  // size == mn: may still be m or more
      reduce(fp, qp, f, mn, mp, mn);
      reduce(f1p, qp, f1, mn, mp, mn);
    }
  }
  if (bit == 0) return 0;
  if (mp[0] % 2 == 1 && mn < fib2m_redc_limit)
    double_redc(fp, f1p, ep, bit, j & 1, mp, mn);
  else
    double_div(fp, f1p, ep, bit, j & 1, mp, mn);
  return 0;
}

int nxn_strongfibo(nx_srcptr np, nx_size_t nn, nx_ptr sp) {
  // k = trailing one bits of n; d = (n >> k) | 1 = (n + 1) / 2^k.
  nx_size_t i = 0;
  while (i < nn && np[i] == limb_max) ++i;
  const nx_bits_t k = nx_bits_t(64) * nx_bits_t(i) + (i < nn ? nx_bits_t(ctz(~np[i])) : 0);
  nx_size_t dn = nn - nx_size_t(k / 64);
  if (dn == 0) {
    sp[0] = 1;
    dn = 1;
  } else {
    if (k % 64 != 0)
      nxn_rshift(sp, np + k / 64, dn, unsigned(k % 64));
    else
      nxn_copyi(sp, np + k / 64, dn);
    sp[0] |= 1;
    dn = normalized_size(sp, dn);
  }

  Scratch tmp;
  limb* fp = ORVEK_TMP_LIMBS(tmp, nn);
  limb* f1p = ORVEK_TMP_LIMBS(tmp, nn);
  limb* vp = ORVEK_TMP_LIMBS(tmp, nn + 1);
  limb* tp = ORVEK_TMP_LIMBS(tmp, 2 * nn);
  limb* qp = ORVEK_TMP_LIMBS(tmp, nn + 2);
  const int flag = nxn_fib2m(fp, f1p, sp, dn, np, nn);
  if (nxn_zero_p(fp, nn)) return 1;  // U_d = 0

  // V_d = F_d + 2 F_(d-1), with fp = -F_d when the flag is set.
  vp[nn] = nxn_lshift(vp, f1p, nn, 1);
  if (flag == 0) {
    vp[nn] += nxn_add_n(vp, vp, fp, nn);
  } else {
    const limb borrow = nxn_sub_n(vp, vp, fp, nn);
    if (borrow > vp[nn]) {
      // 2 F_(d-1) - F_d lies in (-n, 0): adding n once, whose carry out
      // cancels the borrow, brings it into [0, n).
      nxn_add_n(vp, vp, np, nn);
      vp[nn] = 0;
    } else {
      vp[nn] -= borrow;
    }
  }
  while (vp[nn] != 0 || nxn_cmp(vp, np, nn) >= 0) vp[nn] -= nxn_sub_n(vp, vp, np, nn);
  if (nxn_zero_p(vp, nn)) return 1;
  if (k == 1) return 0;

  sqr_add_mod(vp, +2, np, nn, tp, qp);  // V_2d = V_d^2 + 2, as Q^d = -1
  if (nxn_zero_p(vp, nn)) return 1;
  for (nx_bits_t r = 2; r < k; ++r) {
    if (stuck(vp, nn)) return 0;
    sqr_add_mod(vp, -2, np, nn, tp, qp);  // Q^(2^r d) = 1 from here on
    if (nxn_zero_p(vp, nn)) return 1;
  }
  return 0;
}

int nxz_lucas_mod(nxz_ptr V, nxz_ptr Qk, long Q, nx_bits_t k, nxz_srcptr n, nxz_ptr T1, nxz_ptr T2) {
  const nx_bits_t bits = nxz_sizeinbase(n, 2);
  if (bits < k + 2) {  // d = 1
    nxz_set_ui(V, 1);
    nxz_set_si(Qk, Q);
    return 0;
  }
  // (V, Qk) hold (U_j, U_(j+1)), from (U_1, U_2) = (1, 1).
  nxz_set_ui(V, 1);
  nxz_set_ui(Qk, 1);
  for (nx_bits_t i = bits - 1; i-- > k;) {
    nxz_sub(T2, V, Qk);
    nxz_mul(T2, T2, T2);  // (U_j - U_(j+1))^2
    nxz_mul(T1, Qk, Qk);  // U_(j+1)^2
    nxz_sub(T2, T1, T2);  // U_2j
    nxz_mul(V, V, V);
    nxz_mul_si(V, V, Q);
    nxz_sub(T1, T1, V);  // U_(2j+1)
    if (nxz_tstbit(n, i)) {
      nxz_mul_si(T2, T2, Q);
      nxz_sub(Qk, T1, T2);  // U_(2j+2)
      nxz_swap(V, T1);
    } else {
      nxz_swap(V, T2);
      nxz_swap(Qk, T1);
    }
    nxz_tdiv_r(V, V, n);
    nxz_tdiv_r(Qk, Qk, n);
  }
  // (V, Qk) = (U_m, U_d).
  if (nxz_size(Qk) == 0) return 1;
  nxz_swap(T2, Qk);            // T2 = U_d
  nxz_mul_si(T1, V, 2 * Q);    // 2Q U_m
  nxz_sub(V, T2, T1);
  nxz_tdiv_r(V, V, n);         // V_d
  if (k < 2 || nxz_size(V) == 0) return nxz_size(V) == 0;

  // Q^d = (V_d^2 - U_d^2) / 4 + Q U_d^2, the quarter taken modulo n.
  nxz_mul(T2, T2, T2);
  nxz_mul(Qk, V, V);
  nxz_sub(Qk, Qk, T2);
  mod_nonneg(Qk, n);
  for (int h = 0; h < 2; ++h) {
    if (nxz_tstbit(Qk, 0)) nxz_add(Qk, Qk, n);
    nxz_tdiv_q_2exp(Qk, Qk, 1);
  }
  if (Q >= 0)
    nxz_addmul_ui(Qk, T2, (unsigned long)Q);
  else
    nxz_submul_ui(Qk, T2, 0ul - (unsigned long)Q);
  nxz_tdiv_r(Qk, Qk, n);
  return 0;
}

int nxz_stronglucas(nxz_srcptr x, nxz_ptr V, nxz_ptr Qk) {
  nxz_t n;
  const nx_size_t nn = z_abs_size(x);
  nxz_roinit_n(n, z_limbs(x), nn);
  const limb* np = z_limbs(x);

  // A word congruent to n modulo 2^48 - 1 = 3^2 5 7 13 17 97 241 257 673.
  const limb r = nxn_mod_34lsub1(np, nn);
  const unsigned r5 = unsigned(r % 5);
  // A factor 3, 5, 7, 11, 13 or 17 would make the search below skip its D
  // (the symbol is 0, not -1) and go on to a larger one: such n are
  // composite, unless n is that prime.
  const limb r11 = nxn_mod_1(np, nn, 11);
  if ((r % 3 == 0 || r5 == 0 || r % 7 == 0 || r11 == 0 || r % 13 == 0 || r % 17 == 0) &&
      (nn > 1 || np[0] > 17))
    return 0;
  if (r5 == 2 || r5 == 3) return nxn_strongfibo(np, nn, z_realloc_if_needed(V, nn));

  // Non-residues: mod 7 {3, 5, 6}, mod 13 {2, 5, 6, 7, 8, 11}; residues
  // mod 17 {1, 2, 4, 8, 9, 13, 15, 16}.
  const unsigned r7 = unsigned(r % 7), r13 = unsigned(r % 13), r17 = unsigned(r % 17);
  limb e;
  if ((0x68u >> r7) & 1)
    e = 7;
  else if (nxz_kronecker_ui(n, 11) == -1)
    e = 11;
  else if ((0x9e4u >> r13) & 1)
    e = 13;
  else if (r % 3 == 2)
    e = 15;
  else if (r17 != 0 && !((0x1a316u >> r17) & 1))
    e = 17;
  else {
    if (nxn_perfect_square_p(np, nn)) return 0;
    // s >= floor(sqrt(n)): once e - 2 reaches it, no factor is left.
    limb s = limb_max;
    if (nn == 2) {
      nxn_sqrtrem(&s, nullptr, np, 2);
    } else if (nn == 1) {
      const int t = (64 - clz(np[0])) / 2;
      s = ((np[0] >> t) + (limb(1) << t)) / 2;
    }
    for (e = 19;; e += 2) {
      if (e - 2 >= s) return 1;
      bool negated;
      const limb res = odd_residue(np, nn, e, negated);
      if (res == 0 || res == e) return 0;
      if (nxn_jacobi_base(res, e, negated ? int(e) : 0) == -1) break;
    }
  }
  const long Q = e % 4 == 3 ? long(e + 1) / 4 : -long(e - 1) / 4;
  const nx_bits_t k = nxz_scan0(n, 0);

  nxz_t T1, T2;
  nxz_inits(T1, T2, static_cast<nxz_ptr>(nullptr));
  int result = nxz_lucas_mod(V, Qk, Q, k, n, T1, T2);
  for (nx_bits_t i = 1; !result && i < k; ++i) {
    nxz_mul(T1, V, V);
    nxz_mul_2exp(T2, Qk, 1);
    nxz_sub(T1, T1, T2);
    nxz_tdiv_r(V, T1, n);  // V_(2j) = V_j^2 - 2 Q^j
    if (nxz_size(V) == 0) result = 1;
    nxz_mul(T1, Qk, Qk);
    nxz_tdiv_r(Qk, T1, n);
  }
  nxz_clears(T1, T2, static_cast<nxz_ptr>(nullptr));
  return result;
}
