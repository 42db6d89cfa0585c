// Products modulo B^pl + 1 by a Schoenhage-Strassen transform.
//
// With K = 2^k and pl a multiple of K, a residue A mod B^pl + 1 is cut into
// K pieces a_i of l = pl/K limbs (M = 64 l bits), A = sum a_i 2^(iM). Since
// 2^(KM) = B^pl = -1, the product mod B^pl + 1 is the negacyclic
// convolution c_j = sum_{i+m=j} a_i b_m - sum_{i+m=j+K} a_i b_m, recombined
// as sum c_j 2^(jM). Each c_j lies strictly between -K 2^(2M) and K 2^(2M),
// so it is determined by its residue modulo 2^N' + 1 once N' >= 2M + k + 3:
// the ring the transform works in. There the weight theta = 2^Mp with
// Mp = N'/K satisfies theta^K = -1, which turns the negacyclic convolution
// into a cyclic one of the weighted pieces a_i theta^i, and omega = theta^2
// is a primitive K-th root of unity. Every multiplication by a root is a
// shift with a wrapped, negated top (mul_2exp_modF): no general product
// occurs inside the transform, only the K pointwise products, which use
// nxn_mul_n below fft_modf_min limbs and a nested transform above.
//
// The forward transform is recursive decimation in time on strided halves:
// natural order in, bit-reversed order out (slot p holds the value at
// omega^rev(p)), the twiddle of pair j being omega^rev(j) from the
// bit-reversal rows. The inverse takes bit-reversed order in and gives
// natural order out, working on contiguous halves: each half is inverted
// first, then pair (j, j + K/2) is combined after the upper element is
// multiplied by omega^-j. It leaves K times the weighted coefficients, so
// slot i is finally multiplied by 2^-k theta^-i = 2^(2N' - k - i Mp).
//
// A coefficient is negative exactly when its residue reaches 2^(N' - 1)
// (positive ones stay below 2^(N' - 3)). The recomposition adds the signed
// coefficients at limb offsets i l into 2 pl limbs, carrying a small signed
// overflow from window to window, and folds the upper pl limbs back
// (B^pl = -1).
#include "mul/fft.hpp"

using namespace orvek;

namespace {

// Limits of the table that picks the transform length: row 0 for products,
// row 1 for squares, zero-terminated.
constexpr nx_size_t fft_table[2][16] = {
    {464, 928, 1920, 3584, 10240, 40960},
    {528, 1184, 1920, 4608, 14336, 40960},
};

// Parameters of one transform product modulo B^pl + 1.
struct Plan {
  int k;
  nx_size_t K;       // 2^k slots
  nx_size_t l;       // limbs per piece, pl / K
  nx_size_t nprime;  // ring size in limbs: residues mod 2^(64 nprime) + 1
  nx_bits_t Mp;      // 64 nprime / K, the weight exponent
};

// Bit-reversal rows 0 .. k: row i has 2^i entries; row i holds 2x for every
// x of row i - 1, then 2x + 1 for every x of row i - 1. rows[i] points into
// `store`, which holds 2^(k+1) - 1 entries.
void bit_reversal_rows(nx_size_t** rows, nx_size_t* store, int k) {
  rows[0] = store;
  store[0] = 0;
  for (int i = 1; i <= k; ++i) {
    nx_size_t half = nx_size_t(1) << (i - 1);
    rows[i] = rows[i - 1] + half;
    for (nx_size_t j = 0; j < half; ++j) {
      rows[i][j] = 2 * rows[i - 1][j];
      rows[i][j + half] = 2 * rows[i - 1][j] + 1;
    }
  }
}

// {r, n + 1} = {a, n + 1} * 2^d mod (2^(64n) + 1), 0 <= d < 128 n, a[n] at
// most 1; r and a do not overlap. The result is canonical.
//
// With d = 64q + s below 64n, a 2^d = L + 2^(64n) H, so the result is
// L - H - a[n] 2^d: the low n - q limbs of a, shifted, land at limb q, and
// the q top limbs (H) come back negated at the bottom. From 64n on the
// roles flip, as 2^(64n) = -1: H - L + a[n] 2^(d - 64n).
void fft_mul_2exp_modF(limb* r, const limb* a, nx_bits_t d, nx_size_t n) {
  const bool flip = d >= nx_bits_t(n) * limb_bits;
  if (flip) d -= nx_bits_t(n) * limb_bits;
  const nx_size_t q = nx_size_t(d / limb_bits);
  const unsigned s = unsigned(d % limb_bits);
  const nx_size_t m = n - q;  // limbs of a that move up
  long top;
  if (!flip) {
    // r[q..n) = L's upper part; H's low q limbs go in complemented and are
    // made negative by the +1 below, borrowing from limb q unless zero.
    limb cc = 0, hq = 0;
    if (s) cc = nxn_lshift(r + q, a, m, s);
    else nxn_copyi(r + q, a, m);
    limb borrow;
    if (q) {
      if (s) {
        hq = nxn_lshiftc(r, a + m, q, s);
        r[0] ^= cc;  // cc sits in the low s bits, which are ones here
      } else {
        nxn_com(r, a + m, q);
      }
      borrow = 1 - nxn_add_1(r, r, q, 1);
    } else {
      hq = cc;  // the whole of H is the word shifted out
      borrow = 0;
    }
    top = -long(nxn_sub_1(r + q, r + q, m, hq + borrow));
    if (a[n]) top -= long(nxn_sub_1(r + q, r + q, m, a[n] << s));
  } else {
    // r[q..n) = ~L's upper part, so -L = (that + 1) B^q - B^n; H's low q
    // limbs go in as they are.
    limb cc, hq;
    if (s) {
      cc = nxn_lshiftc(r + q, a, m, s);
    } else {
      nxn_com(r + q, a, m);
      cc = 0;
    }
    if (q) {
      if (s) {
        hq = nxn_lshift(r, a + m, q, s);
        r[0] |= cc;
      } else {
        nxn_copyi(r, a + m, q);
        hq = 0;
      }
    } else {
      hq = cc;
    }
    top = long(nxn_add_1(r + q, r + q, m, hq + 1)) - 1;
    if (a[n]) top += long(nxn_add_1(r + q, r + q, m, a[n] << s));
  }
  r[n] = modF_settle(r, n, top);
}

// The butterfly (a, b) <- (a + t, a - t) on canonical (n + 1)-limb residues.
inline void butterfly(limb* a, limb* b, const limb* t, nx_size_t n) {
  nxn_sub_n(b, a, t, n + 1);
  nxn_add_n(a, a, t, n + 1);
  modF_settle_top(a, n);
  modF_settle_top(b, n);
}
// The same with t = b.
inline void butterfly_plain(limb* a, limb* b, nx_size_t n) {
  nxn_add_n_sub_n(a, b, a, b, n + 1);
  modF_settle_top(a, n);
  modF_settle_top(b, n);
}

// Forward transform of the K residues Ap[0], Ap[inc], ..., Ap[(K-1) inc]
// (n + 1 limbs each) with root 2^omega, K >= 2 a power of two and `lg` its
// logarithm; natural order in, bit-reversed order out. tp holds n + 1 limbs.
void fft_fft(limb** Ap, nx_size_t K, int lg, nx_size_t* const* rows, nx_bits_t omega, nx_size_t n,
             nx_size_t inc, limb* tp) {
  if (K == 2) return butterfly_plain(Ap[0], Ap[inc], n);
  const nx_size_t half = K / 2;
  fft_fft(Ap, half, lg - 1, rows, 2 * omega, n, 2 * inc, tp);
  fft_fft(Ap + inc, half, lg - 1, rows, 2 * omega, n, 2 * inc, tp);
  const nx_size_t* rev = rows[lg - 1];
  butterfly_plain(Ap[0], Ap[inc], n);  // rev[0] = 0: no twiddle
  for (nx_size_t j = 1; j < half; ++j) {
    limb** pair = Ap + 2 * j * inc;
    fft_mul_2exp_modF(tp, pair[inc], rev[j] * omega, n);
    butterfly(pair[0], pair[inc], tp, n);
  }
}

// Inverse transform of Ap[0 .. K) (contiguous) with root 2^omega, without
// the division by K: bit-reversed order in, natural order out. tp holds
// n + 1 limbs. The multiplications by 2^(-j omega) are by 2^(2N' - j omega).
void fft_fftinv(limb** Ap, nx_size_t K, nx_bits_t omega, nx_size_t n, limb* tp) {
  if (K == 2) return butterfly_plain(Ap[0], Ap[1], n);
  const nx_size_t half = K / 2;
  fft_fftinv(Ap, half, 2 * omega, n, tp);
  fft_fftinv(Ap + half, half, 2 * omega, n, tp);
  const nx_bits_t two_nprime = 2 * nx_bits_t(n) * limb_bits;
  butterfly_plain(Ap[0], Ap[half], n);
  for (nx_size_t j = 1; j < half; ++j) {
    fft_mul_2exp_modF(tp, Ap[half + j], two_nprime - j * omega, n);
    butterfly(Ap[j], Ap[half + j], tp, n);
  }
}

// Cuts {ap, an} into the K weighted pieces of the plan: slot i of A (at
// A + i (nprime + 1)) holds piece i times 2^(i Mp), and Ap[i] points to it.
// An operand longer than K l limbs is first reduced modulo B^(K l) + 1;
// after that the last piece takes what remains (l + 1 limbs when the
// residue is B^(K l)). T holds nprime + 1 limbs.
void fft_decompose(limb* A, limb** Ap, const Plan& p, const limb* ap, nx_size_t an, limb* T) {
  const nx_size_t Kl = p.K * p.l, w = p.nprime + 1;
  Scratch tmp;
  if (an > Kl) {
    // Alternating sum of the Kl-limb chunks, kept canonical after each one.
    limb* r = ORVEK_TMP_LIMBS(tmp, Kl + 1);
    nxn_copyi(r, ap, Kl);
    r[Kl] = 0;
    bool subtract = true;
    for (nx_size_t off = Kl; off < an; off += Kl, subtract = !subtract) {
      nx_size_t len = an - off < Kl ? an - off : Kl;
      long t = subtract ? -long(nxn_sub(r, r, Kl, ap + off, len))
                        : long(nxn_add(r, r, Kl, ap + off, len));
      r[Kl] = modF_settle(r, Kl, long(r[Kl]) + t);
    }
    ap = r;
    an = Kl + nx_size_t(r[Kl]);
  }
  nx_size_t nl = an;
  for (nx_size_t i = 0; i < p.K; ++i) {
    limb* slot = A + i * w;
    Ap[i] = slot;
    nx_size_t j = i == p.K - 1 ? nl : (nl < p.l ? nl : p.l);
    limb* dst = i == 0 ? slot : T;
    nxn_copyi(dst, ap, j);
    nxn_zero(dst + j, w - j);
    if (i != 0) fft_mul_2exp_modF(slot, T, i * p.Mp, p.nprime);
    ap += j;
    nl -= j;
  }
  ORVEK_CHECK_AT("mul_fft", nl == 0, "nl == 0");
}

limb fft_internal(limb* op, nx_size_t pl, const Plan& p, limb** Ap, limb** Bp, limb* T,
                  bool sqr);

// Plan of the pointwise product modulo B^n + 1 that is itself a transform.
Plan nested_plan(nx_size_t n, bool sqr) {
  Plan p;
  p.k = nxn_fft_best_k(n, sqr);
  p.K = nx_size_t(1) << p.k;
  ORVEK_CHECK_LINE("mul_fft", 473, (n & (p.K - 1)) == 0, "(n & (K2 - 1)) == 0");
  p.l = n >> p.k;
  nx_size_t nprime2 = fft_ring_limbs(n, p.k, sqr);
  ORVEK_CHECK_LINE("mul_fft", 495, nprime2 < n, "nprime2 < n");
  p.nprime = nprime2;
  p.Mp = nx_bits_t(nprime2) * limb_bits >> p.k;
  return p;
}

// Ap[i] = Ap[i] * Bp[i] mod (B^n + 1) for i < K, canonical residues in and
// out (Bp == Ap for squares).
void fft_pointwise(limb** Ap, limb** Bp, nx_size_t K, nx_size_t n, bool sqr) {
  Scratch tmp;
  if (n < fft_modf_min(sqr)) {
    limb* t = ORVEK_TMP_LIMBS(tmp, 2 * n);
    for (nx_size_t i = 0; i < K; ++i) {
      limb *a = Ap[i], *b = Bp[i];
      if (sqr) nxn_sqr(t, a, n);
      else nxn_mul_n(t, a, b, n);
      // The top limbs: (a0 + a1 B^n)(b0 + b1 B^n), B^2n = 1 mod B^n + 1.
      long cy = 0;
      if (a[n]) cy += long(nxn_add_n(t + n, t + n, b, n));
      if (b[n]) cy += long(nxn_add_n(t + n, t + n, a, n));
      cy += long(a[n] & b[n]);
      // t + cy B^2n = t_low - t_high + cy.
      limb bw = nxn_sub_n(a, t, t + n, n);
      a[n] = modF_settle(a, n, -long(bw) - cy);
    }
    return;
  }
  // Nested transforms, one plan and one set of arrays for all K products.
  const Plan q = nested_plan(n, sqr);
  const nx_size_t w2 = q.nprime + 1;
  limb* A2 = ORVEK_TMP_LIMBS(tmp, w2 * q.K);
  limb* B2 = sqr ? A2 : ORVEK_TMP_LIMBS(tmp, w2 * q.K);
  limb** Ap2 = static_cast<limb**>(ORVEK_TMP_BYTES(tmp, 2 * q.K * sizeof(limb*)));
  limb** Bp2 = sqr ? Ap2 : Ap2 + q.K;
  limb* T2 = ORVEK_TMP_LIMBS(tmp, 2 * w2);
  for (nx_size_t i = 0; i < K; ++i) {
    limb *a = Ap[i], *b = Bp[i];
    if (a[n] | b[n]) {  // a factor is B^n = -1
      if (a[n] & b[n]) {
        nxn_zero(a, n + 1);
        a[0] = 1;
      } else {
        if (a[n]) nxn_copyi(a, b, n + 1);
        modF_negate(a, n);
      }
      continue;
    }
    fft_decompose(A2, Ap2, q, a, n, T2);
    if (!sqr) fft_decompose(B2, Bp2, q, b, n, T2);
    a[n] = fft_internal(a, n, q, Ap2, Bp2, T2, sqr);
  }
}

// Adds the signed coefficients of the K slots at limb offsets i l and
// reduces the sum modulo B^pl + 1 into {op, pl}; returns the top limb.
limb fft_recompose(limb* op, nx_size_t pl, const Plan& p, limb** Ap) {
  const nx_size_t n = p.nprime, w = n + 1, l = p.l;
  Scratch tmp;
  limb* t = ORVEK_TMP_LIMBS(tmp, 2 * pl);
  nxn_zero(t, 2 * pl);
  long cc = 0;  // signed carry at limb (i - 1) l + w, the end of the last window
  for (nx_size_t i = 0; i < p.K; ++i) {
    limb* s = Ap[i];
    limb* win = t + i * l;
    long c;
    if (s[n] || (s[n - 1] >> (limb_bits - 1))) {
      // Negative: subtract 2^N' + 1 - s.
      if (s[n]) {
        s[n] = 0;
        s[0] = 1;
      } else {
        nxn_com(s, s, n);
        nxn_add_1(s, s, n, 2);
      }
      c = -long(nxn_sub_n(win, win, s, w));
    } else {
      c = long(nxn_add_n(win, win, s, w));
    }
    if (cc > 0) c += long(nxn_add_1(win + w - l, win + w - l, l, limb(cc)));
    else if (cc < 0) c -= long(nxn_sub_1(win + w - l, win + w - l, l, limb(-cc)));
    cc = c;
  }
  // Sum = t + cc B^end, end = (K - 1) l + w <= 2 pl - l; fold at pl.
  const nx_size_t hi = (p.K - 1) * l + w - pl;
  long top = -long(nxn_sub(op, t, pl, t + pl, hi));  // op = low - high
  if (cc > 0) top -= long(nxn_sub_1(op + hi, op + hi, pl - hi, limb(cc)));
  else if (cc < 0) top += long(nxn_add_1(op + hi, op + hi, pl - hi, limb(-cc)));
  return modF_settle(op, pl, top);
}

// The product of the decomposed operands (Ap, and Bp unless sqr) modulo
// B^pl + 1 into {op, pl}; returns the top limb. op may overlap the original
// operands (they are no longer read). T holds 2 (nprime + 1) limbs.
limb fft_internal(limb* op, nx_size_t pl, const Plan& p, limb** Ap, limb** Bp, limb* T,
                  bool sqr) {
  const nx_size_t n = p.nprime;
  Scratch tmp;
  nx_size_t** rows = static_cast<nx_size_t**>(ORVEK_TMP_BYTES(tmp, (p.k + 1) * sizeof(nx_size_t*)));
  nx_size_t* store =
      static_cast<nx_size_t*>(ORVEK_TMP_BYTES(tmp, (2 * p.K - 1) * sizeof(nx_size_t)));
  bit_reversal_rows(rows, store, p.k);

  fft_fft(Ap, p.K, p.k, rows, 2 * p.Mp, n, 1, T);
  if (!sqr) fft_fft(Bp, p.K, p.k, rows, 2 * p.Mp, n, 1, T);
  fft_pointwise(Ap, sqr ? Ap : Bp, p.K, n, sqr);
  fft_fftinv(Ap, p.K, 2 * p.Mp, n, T);

  // Divide slot i by K and by its weight; the freed slot becomes the next
  // temporary.
  const nx_bits_t two_nprime = 2 * nx_bits_t(n) * limb_bits;
  limb* spare = T + n + 1;
  for (nx_size_t i = 0; i < p.K; ++i) {
    fft_mul_2exp_modF(spare, Ap[i], two_nprime - nx_bits_t(p.k) - i * p.Mp, n);
    limb* old = Ap[i];
    Ap[i] = spare;
    spare = old;
  }
  return fft_recompose(op, pl, p, Ap);
}

}  // namespace

nx_size_t orvek::fft_ring_limbs(nx_size_t pl, int k, bool sqr) {
  const nx_bits_t K = nx_bits_t(1) << k;
  const nx_bits_t M = nx_bits_t(pl) * limb_bits >> k;
  const nx_bits_t L = K > limb_bits ? K : limb_bits;
  nx_size_t nprime = nx_size_t(L * ((2 * M + k + 2) / L + 1) / limb_bits);
  if (nprime >= fft_modf_min(sqr)) {
    // The pointwise products will be transforms: make nprime a multiple of
    // their length, until that length no longer changes.
    for (;;) {
      nx_size_t K2 = nx_size_t(1) << nxn_fft_best_k(nprime, sqr);
      if ((nprime & (K2 - 1)) == 0) break;
      nprime = (nprime + K2 - 1) & -K2;
    }
  }
  return nprime;
}

// Transform length 2^k for a product (sqr == 0) or square of n limbs.
int nxn_fft_best_k(nx_size_t n, int sqr) {
  const nx_size_t* row = fft_table[sqr != 0];
  int i = 0;
  while (row[i] != 0 && n >= row[i]) ++i;
  if (row[i] != 0) return 4 + i;
  return n < 4 * row[i - 1] ? 4 + i : 5 + i;
}

// The smallest multiple of 2^k not below pl.
nx_size_t nxn_fft_next_size(nx_size_t pl, int k) {
  return ((pl + (nx_size_t(1) << k) - 1) >> k) << k;
}

// {op, pl} + top B^pl = {ap, an} * {bp, bn} mod (B^pl + 1), canonical; returns
// top (0 or 1). pl is a multiple of 2^k; an, bn >= 1 of any size; squares
// when ap == bp and an == bn. op overlaps neither operand.
nx_limb_t nxn_mul_fft(nx_ptr op, nx_size_t pl, nx_srcptr ap, nx_size_t an, nx_srcptr bp,
                      nx_size_t bn, int k) {
  ORVEK_CHECK_LINE("mul_fft", 872, nxn_fft_next_size(pl, k) == pl,
                   "__orvek_onxn_fft_next_size (pl, k) == pl");
  const bool sqr = ap == bp && an == bn;
  Plan p;
  p.k = k;
  p.K = nx_size_t(1) << k;
  p.l = pl >> k;
  p.nprime = fft_ring_limbs(pl, k, sqr);
  ORVEK_CHECK_AT("mul_fft", p.nprime < pl, "nprime < pl");
  p.Mp = nx_bits_t(p.nprime) * limb_bits >> k;

  const nx_size_t w = p.nprime + 1;
  Scratch tmp;
  limb* A = ORVEK_TMP_LIMBS(tmp, w * p.K);
  limb* B = sqr ? A : ORVEK_TMP_LIMBS(tmp, w * p.K);
  limb** Ap = static_cast<limb**>(ORVEK_TMP_BYTES(tmp, 2 * p.K * sizeof(limb*)));
  limb** Bp = sqr ? Ap : Ap + p.K;
  limb* T = ORVEK_TMP_LIMBS(tmp, 2 * w);
  fft_decompose(A, Ap, p, ap, an, T);
  if (!sqr) fft_decompose(B, Bp, p, bp, bn, T);
  return fft_internal(op, pl, p, Ap, Bp, T, sqr);
}
