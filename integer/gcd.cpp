// Integer GCD, least common multiple, extended GCD and modular inverse.
//
// The natural-number GCD wants at least one odd operand, so the integer
// entry strips the powers of two of both operands (whole zero limbs, then
// bits) into scratch copies, takes the GCD of the odd parts and shifts the
// common power back in. One-limb operands go to the one-limb GCD, which
// handles powers of two itself.
#include "integer/integer.hpp"

#include <utility>

using namespace orvek;

namespace {

// z = |x|.
void set_abs(nxz_ptr z, nxz_srcptr x) {
  nx_size_t n = z_abs_size(x);
  if (z != x) {
    limb* zp = z_realloc_if_needed(z, n);
    nxn_copyi(zp, z_limbs(x), n);
  }
  z_set_size(z, n);
}

void set_limb(nxz_ptr z, limb v) {
  limb* zp = z_realloc_if_needed(z, 1);
  zp[0] = v;
  z_set_size(z, v != 0);
}

// The odd part of {xp, xn} (normalised, nonzero) copied to dst; returns its
// size and stores the number of factors two in twos.
nx_size_t odd_part(limb* dst, const limb* xp, nx_size_t xn, nx_bits_t& twos) {
  nx_size_t z = 0;
  while (xp[z] == 0) ++z;
  int c = ctz(xp[z]);
  twos = nx_bits_t(z) * 64 + nx_bits_t(c);
  nx_size_t n = xn - z;
  if (c)
    nxn_rshift(dst, xp + z, n, unsigned(c));
  else
    nxn_copyi(dst, xp + z, n);
  return dst[n - 1] == 0 ? n - 1 : n;
}

// A read-only record over {p, n} with the given sign.
nxz_srcptr view(nxz_ptr z, const limb* p, nx_size_t n, bool neg = false) {
  n = normalized_size(p, n);
  nxz_roinit_n(z, p, neg ? -n : n);
  return z;
}

}  // namespace

void nxz_gcd(nxz_ptr g, nxz_srcptr u, nxz_srcptr v) {
  nx_size_t un = z_abs_size(u), vn = z_abs_size(v);
  if (un == 0) return set_abs(g, v);
  if (vn == 0) return set_abs(g, u);
  if (un == 1) return set_limb(g, nxn_gcd_1(z_limbs(v), vn, z_limbs(u)[0]));
  if (vn == 1) return set_limb(g, nxn_gcd_1(z_limbs(u), un, z_limbs(v)[0]));

  Scratch tmp;
  limb* uo = ORVEK_TMP_LIMBS(tmp, un);
  limb* vo = ORVEK_TMP_LIMBS(tmp, vn);
  nx_bits_t zu, zv;
  nx_size_t uon = odd_part(uo, z_limbs(u), un, zu);
  nx_size_t von = odd_part(vo, z_limbs(v), vn, zv);
  nx_bits_t common = zu < zv ? zu : zv;
  if (uon < von || (uon == von && uo[uon - 1] < vo[von - 1])) {
    std::swap(uo, vo);
    std::swap(uon, von);
  }
  limb* gt = ORVEK_TMP_LIMBS(tmp, von);
  nx_size_t gn = nxn_gcd(gt, uo, uon, vo, von);

  nx_size_t zl = nx_size_t(common / 64);
  unsigned bits = unsigned(common % 64);
  limb* gp = z_realloc_if_needed(g, gn + zl + 1);
  nxn_zero(gp, zl);
  if (bits) {
    limb c = nxn_lshift(gp + zl, gt, gn, bits);
    gp[zl + gn] = c;
    z_set_size(g, zl + gn + (c != 0));
  } else {
    nxn_copyi(gp + zl, gt, gn);
    z_set_size(g, zl + gn);
  }
}

unsigned long nxz_gcd_ui(nxz_ptr g, nxz_srcptr u, unsigned long v) {
  nx_size_t un = z_abs_size(u);
  if (un == 0) {
    if (g) set_limb(g, v);
    return v;
  }
  if (v == 0) {
    limb r = un == 1 ? z_limbs(u)[0] : 0;
    if (g) set_abs(g, u);
    return r;
  }
  limb r = nxn_gcd_1(z_limbs(u), un, v);
  if (g) set_limb(g, r);
  return r;
}

void nxz_lcm(nxz_ptr r, nxz_srcptr u, nxz_srcptr v) {
  nx_size_t un = z_abs_size(u), vn = z_abs_size(v);
  if (un == 0 || vn == 0) return z_set_size(r, 0);
  if (un == 1 || vn == 1) {
    // X (w / gcd(X, w)) for the one-limb operand w and the other X.
    nxz_srcptr x = vn == 1 ? u : v;
    limb w = (vn == 1 ? z_limbs(v) : z_limbs(u))[0];
    nx_size_t xn = z_abs_size(x);
    limb m = w / nxn_gcd_1(z_limbs(x), xn, w);
    limb* rp = z_realloc_if_needed(r, xn + 1);
    limb c = nxn_mul_1(rp, z_limbs(x), xn, m);  // x's limbs re-read after the growth
    rp[xn] = c;
    z_set_size(r, xn + (c != 0));
    return;
  }
  // |u| / gcd times |v|.
  nxz_t g;
  nxz_init(g);
  nxz_gcd(g, u, v);
  nx_size_t gn = z_abs_size(g), qn = un - gn + 1;
  Scratch tmp;
  limb* q = ORVEK_TMP_LIMBS(tmp, qn);
  nxn_divexact(q, z_limbs(u), un, z_limbs(g), gn);
  nxz_clear(g);
  // A view of v that r's growth could move is read from a copy.
  const limb* vp = z_limbs(v);
  if (r == v) {
    limb* c = ORVEK_TMP_LIMBS(tmp, vn);
    nxn_copyi(c, vp, vn);
    vp = c;
  }
  nxz_t qv, vv;
  nxz_srcptr qz = view(qv, q, qn);
  nxz_srcptr vz = view(vv, vp, vn);
  nxz_mul(r, qz, vz);
}

void nxz_lcm_ui(nxz_ptr r, nxz_srcptr u, unsigned long v) {
  nx_size_t un = z_abs_size(u);
  if (un == 0 || v == 0) return z_set_size(r, 0);
  limb m = v / nxn_gcd_1(z_limbs(u), un, v);
  limb* rp = z_realloc_if_needed(r, un + 1);
  limb c = nxn_mul_1(rp, z_limbs(u), un, m);
  rp[un] = c;
  z_set_size(r, un + (c != 0));
}

namespace {

// q = n / d for d dividing n exactly (d != 0), signs included.
void exact_quotient(nxz_ptr q, nxz_srcptr n, nxz_srcptr d) {
  nx_size_t nn = z_abs_size(n), dn = z_abs_size(d);
  if (nn < dn) return z_set_size(q, 0);
  bool neg = (z_size(n) < 0) != (z_size(d) < 0);
  Scratch tmp;
  limb* t = ORVEK_TMP_LIMBS(tmp, nn - dn + 1);
  nxn_divexact(t, z_limbs(n), nn, z_limbs(d), dn);
  nx_size_t tn = normalized_size(t, nn - dn + 1);
  limb* qp = z_realloc_if_needed(q, tn);
  nxn_copyi(qp, t, tn);
  z_set_size(q, neg ? -tn : tn);
}

}  // namespace

// The cofactor of the operand with more limbs (a on a tie) comes from the
// natural-number extended GCD, the other one from G = a s + b t by one
// exact division. Everything is computed into temporaries first, so the
// outputs may alias the operands in any way.
void nxz_gcdext(nxz_ptr g, nxz_ptr s, nxz_ptr t, nxz_srcptr a, nxz_srcptr b) {
  nx_size_t an = z_abs_size(a), bn = z_abs_size(b);
  bool a_larger = an >= bn;
  nxz_srcptr big = a_larger ? a : b, small = a_larger ? b : a;
  nx_size_t ln = a_larger ? an : bn, sn = a_larger ? bn : an;
  nxz_t G, SB, TS;  // the GCD, the larger's and the smaller's cofactors
  nxz_init(G);
  nxz_init(SB);
  nxz_init(TS);
  if (sn == 0) {
    set_abs(G, big);
    nxz_set_ui(SB, ln != 0);
    if (z_size(big) < 0) nxz_neg(SB, SB);
  } else {
    Scratch tmp;
    limb* lp = ORVEK_TMP_LIMBS(tmp, ln + 1);
    limb* sp = ORVEK_TMP_LIMBS(tmp, sn + 1);
    limb* gp = ORVEK_TMP_LIMBS(tmp, sn);
    limb* cp = ORVEK_TMP_LIMBS(tmp, sn + 1);
    nxn_copyi(lp, z_limbs(big), ln);
    nxn_copyi(sp, z_limbs(small), sn);
    nx_size_t csize;
    nx_size_t gn = nxn_gcdext(gp, cp, &csize, lp, ln, sp, sn);
    if (z_size(big) < 0) csize = -csize;
    nxz_t gv, cv;
    nxz_roinit_n(gv, gp, gn);
    nxz_roinit_n(cv, cp, csize);
    nxz_set(G, gv);
    nxz_set(SB, cv);
    if (s || t) {
      // T = (G - S big) / small.
      nxz_mul(TS, SB, big);
      nxz_sub(TS, G, TS);
      exact_quotient(TS, TS, small);
    }
  }
  nxz_srcptr sa = a_larger ? SB : TS, tb = a_larger ? TS : SB;
  if (s) nxz_set(s, sa);
  if (t) nxz_set(t, tb);
  if (g) nxz_set(g, G);
  nxz_clear(G);
  nxz_clear(SB);
  nxz_clear(TS);
}

int nxz_invert(nxz_ptr r, nxz_srcptr x, nxz_srcptr m) {
  nxz_t G, S;
  nxz_init(G);
  nxz_init(S);
  nxz_gcdext(G, S, nullptr, x, m);
  int ok = z_size(G) == 1 && z_limbs(G)[0] == 1;
  if (ok) {
    if (z_size(S) < 0) {
      // S + |m|.
      if (z_size(m) < 0)
        nxz_sub(S, S, m);
      else
        nxz_add(S, S, m);
    }
    nxz_set(r, S);
  }
  nxz_clear(G);
  nxz_clear(S);
  return ok;
}
