// Jacobi symbols of limb vectors: one limb (nxn_jacobi_base), two limbs
// (nxn_jacobi_2) and any size (nxn_jacobi_n).
//
// The small forms are binary: factors of two come out of the numerator
// with the rule for (2/b), and whenever the numerator drops below the
// denominator the two change roles with the reciprocity rule; the sign is a
// single bit flipped by XOR with bits of the low limbs.
//
// The large form runs the GCD's quotient sequence instead (half-GCD
// reduction from gcd_sizes.jacobi limbs, then Lehmer steps) and carries a
// small state through onx_jacobi_table: the state holds the residues mod 4
// of the pair and which of the two is the denominator, so that each
// quotient's residue mod 4 and the side it reduced determine the next
// state and sign. When the reduction reaches the GCD, the symbol is 0 for a
// GCD above 1 and the sign otherwise.
#include "numtheory/numtheory.hpp"

#include <algorithm>
#include <utility>

using namespace orvek;

namespace {

// (2/b) as a flip of bit 1, and reciprocity of odd x, y as one.
inline unsigned two_flip(limb b) { return unsigned(b ^ (b >> 1)) & 2; }
inline unsigned recip_flip(limb x, limb y) { return unsigned(x & y) & 2; }

void jacobi_hook(void* p, const limb* gp, nx_size_t gn, const limb* qp, nx_size_t, int d) {
  auto* bits = static_cast<unsigned*>(p);
  if (gp && !(gn == 1 && gp[0] == 1)) {
    *bits = 31;
    return;
  }
  if (qp) *bits = jacobi_update(*bits, d, qp[0]);
}

nx_size_t matrix_limbs(nx_size_t n) { return 4 * ((n + 1) / 2 + 1); }

}  // namespace

int nxn_jacobi_base(limb a, limb b, int bit) {
  unsigned s = unsigned(bit);
  if (a == 0) return 0;
  for (bool first = true;; first = false) {
    if (!first) {
      a -= b;
      if (a == 0) return 0;
    }
    int c = ctz(a);
    a >>= c;
    if (c & 1) s ^= two_flip(b);
    if (a == 1) return 1 - int(s & 2);
    if (a < b) {
      std::swap(a, b);
      s ^= recip_flip(a, b);
    }
  }
}

int nxn_jacobi_2(const limb* ap, const limb* bp, unsigned bit) {
  unsigned s = (bit & 1) << 1;
  dlimb a = (dlimb(ap[1]) << 64) | ap[0], b = (dlimb(bp[1]) << 64) | bp[0];
  if (b == 1) return 1 - int(s);
  if (a == 0) return 0;
  auto strip_twos = [&](dlimb& x) {
    int c = limb(x) ? ctz(limb(x)) : 64 + ctz(limb(x >> 64));
    x >>= c;
    if (c & 1) s ^= two_flip(limb(b));
  };
  strip_twos(a);
  // Both odd: subtract the smaller from the larger until both fit one limb.
  for (;;) {
    if (a == 1) return 1 - int(s & 2);
    if (a < b) {
      std::swap(a, b);
      s ^= recip_flip(limb(a), limb(b));
    }
    if ((a >> 64) == 0) return b == 1 ? 1 - int(s & 2) : nxn_jacobi_base(limb(a), limb(b), int(s));
    a -= b;
    if (a == 0) return 0;
    strip_twos(a);
  }
}

int nxn_jacobi_n(limb* ap, limb* bp, nx_size_t n, unsigned bits) {
  Scratch tmp;
  nx_size_t need = n;
  if (n >= gcd_sizes.jacobi) {
    nx_size_t m = n - 2 * n / 3;
    nx_size_t h = matrix_limbs(m) + std::max(nxn_hgcd_itch(m), n + 2 * n / 3 - 1);
    if (h > need) need = h;
  }
  limb* tp = ORVEK_TMP_LIMBS(tmp, need);

  while (n >= gcd_sizes.jacobi) {
    nx_size_t p = 2 * n / 3;
    nx_hgcd_matrix_t M;
    nxn_hgcd_matrix_init(&M, n - p, tp);
    limb* t2 = tp + matrix_limbs(n - p);
    nx_size_t r = nxn_hgcd_jacobi(ap + p, bp + p, n - p, &M, &bits, t2);
    if (r) {
      n = nxn_hgcd_matrix_adjust(&M, p + r, ap, bp, p, t2);
    } else {
      n = nxn_gcd_subdiv_step(ap, bp, n, 0, jacobi_hook, &bits, tp);
      if (n == 0) goto found_gcd;
    }
  }
  while (n >= 3) {
    limb ah, al, bh, bl;
    two_limb_tops(ap, bp, n, false, ah, al, bh, bl);
    nx_hgcd_matrix1_t M1;
    if (nxn_hgcd2_jacobi(ah, al, bh, bl, &M1, &bits)) {
      n = nxn_matrix22_mul1_inverse_vector(&M1, tp, ap, bp, n);
      std::swap(ap, tp);
    } else {
      n = nxn_gcd_subdiv_step(ap, bp, n, 0, jacobi_hook, &bits, tp);
      if (n == 0) goto found_gcd;
    }
  }
  if (bits >= 16) std::swap(ap, bp);
  if (n == 1) {
    if (bp[0] == 1) return 1 - 2 * int(bits & 1);
    return nxn_jacobi_base(ap[0], bp[0], int(bits << 1));
  }
  return nxn_jacobi_2(ap, bp, bits & 1);

found_gcd:
  return bits == 31 ? 0 : 1 - 2 * int(bits & 1);
}
