// Half-GCD matrices: initialisation, the updates by one quotient, by a
// one-limb matrix and by a multi-limb matrix, and the one-limb matrix
// applied to a pair of vectors.
//
// Layout invariant of nx_hgcd_matrix_t: every limb of every entry from
// `size` up to `cap` is zero. Each update writes its entries up to one limb
// above the new common size at most and then lowers `size` past limbs that
// are zero in all four entries, so that the invariant survives and the
// entries can be read at any length between their size and their capacity.
#include "numtheory/numtheory.hpp"

#include <utility>

using namespace orvek;

namespace {

// Lowers M's size past limbs that are zero in all four entries (not below 1).
void matrix_normalize(nx_hgcd_matrix_t* M, nx_size_t n) {
  while (n > 1 && (M->entry[0][0][n - 1] | M->entry[0][1][n - 1] | M->entry[1][0][n - 1] |
                   M->entry[1][1][n - 1]) == 0)
    --n;
  M->size = n;
}

}  // namespace

void nxn_hgcd_matrix_init(nx_hgcd_matrix_t* M, nx_size_t n, limb* p) {
  nx_size_t cap = (n + 1) / 2 + 1;
  nxn_zero(p, 4 * cap);
  M->cap = cap;
  M->size = 1;
  M->entry[0][0] = p;
  M->entry[0][1] = p + cap;
  M->entry[1][0] = p + 2 * cap;
  M->entry[1][1] = p + 3 * cap;
  M->entry[0][0][0] = 1;
  M->entry[1][1][0] = 1;
}

// Column d += q times column 1 - d. For a long q each product goes through
// tp, which holds size + qn limbs.
void nxn_hgcd_matrix_update_q(nx_hgcd_matrix_t* M, const limb* qp, nx_size_t qn, int d,
                              limb* tp) {
  nx_size_t n = M->size;
  if (qn == 1) {
    limb q = qp[0];
    limb c0 = nxn_addmul_1(M->entry[0][d], M->entry[0][1 - d], n, q);
    limb c1 = nxn_addmul_1(M->entry[1][d], M->entry[1][1 - d], n, q);
    M->entry[0][d][n] = c0;
    M->entry[1][d][n] = c1;
    matrix_normalize(M, n + 1);
    return;
  }
  // Common size of column 1 - d.
  nx_size_t k = n;
  while (k > 0 && (M->entry[0][1 - d][k - 1] | M->entry[1][1 - d][k - 1]) == 0) --k;
  if (k == 0) return;  // cannot happen for a determinant-1 matrix
  nx_size_t pn = k + qn, top = pn > n ? pn : n;
  for (int r = 0; r < 2; ++r) {
    limb* e = M->entry[r][d];
    mul_any(tp, M->entry[r][1 - d], k, qp, qn);
    // e is zero above n (layout invariant), so it can be read at length top.
    limb c = pn >= n ? nxn_add(e, tp, pn, e, n) : nxn_add(e, e, n, tp, pn);
    e[top] = c;
  }
  matrix_normalize(M, top + 1);
}

void nxn_hgcd_matrix_mul_1(nx_hgcd_matrix_t* M, const nx_hgcd_matrix1_t* M1, limb* tp) {
  nx_size_t n = M->size;
  nxn_copyi(tp, M->entry[0][0], n);
  nx_size_t n0 = nxn_hgcd_mul_matrix1_vector(M1, M->entry[0][0], tp, M->entry[0][1], n);
  nxn_copyi(tp, M->entry[1][0], n);
  nx_size_t n1 = nxn_hgcd_mul_matrix1_vector(M1, M->entry[1][0], tp, M->entry[1][1], n);
  M->size = n0 > n1 ? n0 : n1;
}

void nxn_hgcd_matrix_mul(nx_hgcd_matrix_t* M, const nx_hgcd_matrix_t* M1, limb* tp) {
  nx_size_t rn = M->size, mn = M1->size;
  nxn_matrix22_mul(M->entry[0][0], M->entry[0][1], M->entry[1][0], M->entry[1][1], rn,
                   M1->entry[0][0], M1->entry[0][1], M1->entry[1][0], M1->entry[1][1], mn, tp);
  matrix_normalize(M, rn + mn + 1);
}

nx_size_t nxn_hgcd_mul_matrix1_vector(const nx_hgcd_matrix1_t* M, limb* rp, const limb* ap,
                                      limb* bp, nx_size_t n) {
  limb r_top = nxn_mul_1(rp, ap, n, M->entry[0][0]);
  r_top += nxn_addmul_1(rp, bp, n, M->entry[1][0]);
  limb b_top = nxn_mul_1(bp, bp, n, M->entry[1][1]);
  b_top += nxn_addmul_1(bp, ap, n, M->entry[0][1]);
  rp[n] = r_top;
  bp[n] = b_top;
  return n + ((r_top | b_top) != 0);
}

nx_size_t nxn_matrix22_mul1_inverse_vector(const nx_hgcd_matrix1_t* M, limb* rp,
                                           const limb* ap, limb* bp, nx_size_t n) {
  nxn_mul_1(rp, ap, n, M->entry[1][1]);
  nxn_submul_1(rp, bp, n, M->entry[0][1]);
  nxn_mul_1(bp, bp, n, M->entry[0][0]);
  nxn_submul_1(bp, ap, n, M->entry[1][0]);
  return n - ((rp[n - 1] | bp[n - 1]) == 0);
}

// ---------------------------------------------------------------------------
// R = R M for 2x2 matrices of multi-limb entries.
//
// Below gcd_sizes.matrix22 (either size) each row (x, y) of R becomes
// (x m00 + y m10, x m01 + y m11) by four products. From there the seven
// products of the Winograd form serve: with the row sums and column
// differences below, only one product per entry of R M is saved over the
// plain form, so the arrangement is written out once for the whole matrix:
//
//   s1 = r10 + r11     t1 = m01 - m00
//   s2 = s1 - r00      t2 = m11 - t1
//   s3 = r00 - r10     t3 = m11 - m01
//   s4 = r01 - s2      t4 = t2 - m10
//   p1 = r00 m00  p2 = r01 m10  p3 = s4 m11  p4 = s3 t3
//   p5 = s1 t1    p6 = s2 t2    p7 = r11 t4
//   u1 = p1 + p6, u2 = u1 + p4, u3 = u1 + p5
//   R M = [[p1 + p2, u3 + p3], [u2 - p7, u2 + p5]]
//
// The sums and differences may be negative; they are kept as magnitude and
// sign, and the products combined by signed additions.

namespace {

// A signed number in the seven-product form: magnitude {p, n}, sign neg.
struct SignedVec {
  limb* p;
  nx_size_t n;
  bool neg;
};

// {rp, max(an, bn) + 1} = x + y (signed). Returns the result.
SignedVec signed_add(limb* rp, SignedVec x, SignedVec y) {
  if (x.n < y.n) std::swap(x, y);
  SignedVec r{rp, 0, x.neg};
  if (x.neg == y.neg) {
    limb c = nxn_add(rp, x.p, x.n, y.p, y.n);
    rp[x.n] = c;
    r.n = strip(rp, x.n + 1);
    return r;
  }
  // Different signs: |x| - |y| or |y| - |x|.
  int c = x.n > y.n ? 1 : cmp_n(x.p, y.p, x.n);
  if (c >= 0) {
    nxn_sub(rp, x.p, x.n, y.p, y.n);
  } else {
    nxn_sub_n(rp, y.p, x.p, x.n);  // equal sizes here
    r.neg = y.neg;
  }
  r.n = strip(rp, x.n);
  if (r.n == 0) r.neg = false;
  return r;
}

SignedVec signed_mul(limb* rp, SignedVec x, SignedVec y) {
  SignedVec r{rp, 0, x.neg != y.neg};
  if (x.n == 0 || y.n == 0) {
    r.neg = false;
    return r;
  }
  mul_any(rp, x.p, x.n, y.p, y.n);
  r.n = strip(rp, x.n + y.n);
  return r;
}

// Writes a nonnegative signed value into {rp, len} (zero-extended).
void store(limb* rp, nx_size_t len, SignedVec v) {
  ORVEK_CHECK_AT("hgcd_matrix", !v.neg && v.n <= len, "matrix entry in range");
  if (v.p != rp) nxn_copyi(rp, v.p, v.n);
  nxn_zero(rp + v.n, len - v.n);
}

}  // namespace

nx_size_t nxn_matrix22_mul_itch(nx_size_t rn, nx_size_t mn) {
  if (rn < gcd_sizes.matrix22 || mn < gcd_sizes.matrix22) return 3 * rn + 2 * mn;
  return 3 * rn + 3 * mn + 5;
}

void nxn_matrix22_mul(limb* r0, limb* r1, limb* r2, limb* r3, nx_size_t rn, const limb* m0,
                      const limb* m1, const limb* m2, const limb* m3, nx_size_t mn, limb* tp) {
  nx_size_t pn = rn + mn;
  if (rn < gcd_sizes.matrix22 || mn < gcd_sizes.matrix22) {
    limb* x = tp;
    limb* t = tp + rn;
    limb* rows[2][2] = {{r0, r1}, {r2, r3}};
    for (auto& row : rows) {
      nxn_copyi(x, row[0], rn);
      mul_any(t, row[1], rn, m2, mn);
      mul_any(row[0], x, rn, m0, mn);
      row[0][pn] = nxn_add_n(row[0], row[0], t, pn);
      mul_any(t, row[1], rn, m3, mn);
      mul_any(row[1], x, rn, m1, mn);
      row[1][pn] = nxn_add_n(row[1], row[1], t, pn);
    }
    return;
  }
  // Seven products. The sums, differences and products take their own
  // scratch (a few limbs over 14 (rn + mn)); tp is not needed.
  Scratch tmp;
  limb* w = ORVEK_TMP_LIMBS(tmp, 4 * (rn + 4) + 4 * (mn + 4) + 14 * (pn + 8));
  auto carve = [&](nx_size_t k) {
    limb* p = w;
    w += k;
    return p;
  };
  auto vec = [](const limb* p, nx_size_t n) {
    return SignedVec{const_cast<limb*>(p), strip(p, n), false};
  };
  SignedVec R00 = vec(r0, rn), R01 = vec(r1, rn), R10 = vec(r2, rn), R11 = vec(r3, rn);
  SignedVec M00 = vec(m0, mn), M01 = vec(m1, mn), M10 = vec(m2, mn), M11 = vec(m3, mn);
  auto neg = [](SignedVec v) {
    v.neg = !v.neg && v.n != 0;
    return v;
  };
  SignedVec s1 = signed_add(carve(rn + 2), R10, R11);
  SignedVec s2 = signed_add(carve(rn + 3), s1, neg(R00));
  SignedVec s3 = signed_add(carve(rn + 2), R00, neg(R10));
  SignedVec s4 = signed_add(carve(rn + 4), R01, neg(s2));
  SignedVec t1 = signed_add(carve(mn + 2), M01, neg(M00));
  SignedVec t2 = signed_add(carve(mn + 3), M11, neg(t1));
  SignedVec t3 = signed_add(carve(mn + 2), M11, neg(M01));
  SignedVec t4 = signed_add(carve(mn + 4), t2, neg(M10));
  SignedVec p1 = signed_mul(carve(pn + 3), R00, M00);
  SignedVec p2 = signed_mul(carve(pn + 3), R01, M10);
  SignedVec p3 = signed_mul(carve(s4.n + mn + 1), s4, M11);
  SignedVec p4 = signed_mul(carve(s3.n + t3.n + 1), s3, t3);
  SignedVec p5 = signed_mul(carve(s1.n + t1.n + 1), s1, t1);
  SignedVec p6 = signed_mul(carve(s2.n + t2.n + 1), s2, t2);
  SignedVec p7 = signed_mul(carve(rn + t4.n + 1), R11, t4);
  auto wide = [](SignedVec a, SignedVec b) { return (a.n > b.n ? a.n : b.n) + 1; };
  SignedVec u1 = signed_add(carve(wide(p1, p6)), p1, p6);
  SignedVec u2 = signed_add(carve(wide(u1, p4)), u1, p4);
  SignedVec u3 = signed_add(carve(wide(u1, p5)), u1, p5);
  SignedVec e00 = signed_add(carve(wide(p1, p2)), p1, p2);
  SignedVec e01 = signed_add(carve(wide(u3, p3)), u3, p3);
  SignedVec e10 = signed_add(carve(wide(u2, p7)), u2, neg(p7));
  SignedVec e11 = signed_add(carve(wide(u2, p5)), u2, p5);
  (void)tp;
  store(r0, pn + 1, e00);
  store(r1, pn + 1, e01);
  store(r2, pn + 1, e10);
  store(r3, pn + 1, e11);
}
