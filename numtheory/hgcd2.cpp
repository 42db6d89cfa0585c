// The double-limb reduction step nxn_hgcd2 and its Jacobi form.
//
// The inputs are the top 128 bits of two numbers a, b taken at a common
// alignment. Any quotient sequence that this truncated pair shares with the
// full pair is a valid start of the full pair's Euclidean sequence, as long
// as neither truncated value gets too small: the low bits that were cut off
// can then shift a remainder by at most one unit of the last kept bit. So
// quotients are taken only while both values stay large: in the two-limb
// phase a value's high limb must stay at least 2, and once both values fit
// 96 bits the work moves to single 64-bit words (the top 64 of those bits),
// where a value must stay at least 2^33. A subtraction that would break the
// bound is not recorded, and a quotient that would is taken one short.
//
// Each quotient q applied to the larger value updates the matrix: b -= q a
// adds q times column 1 to column 0, a -= q b adds q times column 0 to
// column 1. The entries stay below 2^63 because the values, which start at
// 2^128 at most, shrink at least as fast as the entries grow.
//
// Quotients are found by shift-and-subtract: most are tiny, and the few big
// ones are rare enough that a hardware division is not worth its latency in
// the two-limb phase. The Jacobi form also advances a state per quotient and
// never divides.
#include "numtheory/numtheory.hpp"

using namespace orvek;

namespace {

// Quotient and remainder of the two-limb (nh, nl) by (dh, dl) >= 2^64,
// (nh, nl) >= (dh, dl), by shift-and-subtract. The remainder replaces n.
limb div22_binary(limb& nh, limb& nl, limb dh, limb dl) {
  int shift = clz(dh) - clz(nh);  // nh >= dh > 0
  if (shift > 0) {
    dh = (dh << shift) | (dl >> (64 - shift));
    dl <<= shift;
  }
  limb q = 0;
  for (int i = 0; i <= shift; ++i) {
    q <<= 1;
    if (!dl_greater(dh, dl, nh, nl)) {  // n >= d
      limb borrow = nl < dl;
      nl -= dl;
      nh -= dh + borrow;
      q |= 1;
    }
    dl = (dl >> 1) | (dh << 63);
    dh >>= 1;
  }
  return q;
}

// Quotient and remainder of one-limb n by d, n >= d > 0.
limb div11_binary(limb& n, limb d) {
  int shift = clz(d) - clz(n);
  limb dd = d << shift, q = 0;
  for (int i = 0; i <= shift; ++i) {
    q <<= 1;
    if (n >= dd) {
      n -= dd;
      q |= 1;
    }
    dd >>= 1;
  }
  return q;
}

// The plain form: small quotients by three compare-and-subtract steps,
// large ones by the hardware.
limb div11_plain(limb& n, limb d) {
  if ((n >> 3) < d) {  // quotient below 8
    limb q = 0;
    for (int k = 2; k >= 0; --k) {
      if ((n >> k) >= d) {  // n >= d 2^k, without overflowing d 2^k
        n -= d << k;
        q += limb(1) << k;
      }
    }
    return q;
  }
  limb q = n / d;
  n -= q * d;
  return q;
}

}  // namespace

namespace orvek {

int hgcd2_body(limb ah, limb al, limb bh, limb bl, nx_hgcd_matrix1_t* M, unsigned* bitsp) {
  limb u00, u01, u10, u11;
  unsigned bits = bitsp ? *bitsp : 0;
  auto record = [&](int d, limb q) {
    if (bitsp) bits = jacobi_update(bits, d, q);
  };
  if (ah < 2 || bh < 2) return 0;

  if (dl_greater(ah, al, bh, bl)) {
    limb borrow = al < bl;
    al -= bl;
    ah -= bh + borrow;
    if (ah < 2) return 0;
    u00 = 1, u01 = 1, u10 = 0, u11 = 1;
    record(1, 1);
  } else {
    limb borrow = bl < al;
    bl -= al;
    bh -= ah + borrow;
    if (bh < 2) return 0;
    u00 = 1, u01 = 0, u10 = 1, u11 = 1;
    record(0, 1);
  }

  // Two-limb phase. Each round reduces the larger value x by the smaller
  // y; the column of x's side gains q times the other column. Returns
  // 0 to go on, 1 to stop, 2 to move to the one-limb phase.
  auto two_limb = [&](limb& xh, limb& xl, limb yh, limb yl, limb& t0, limb& t1, limb f0,
                      limb f1, int d) {
    if (xh < (limb(1) << 32)) return 2;
    limb borrow = xl < yl;
    xl -= yl;
    xh -= yh + borrow;
    if (xh < 2) return 1;
    limb q = 1;
    if (dl_greater(xh, xl, yh, yl)) {
      q += div22_binary(xh, xl, yh, yl);
      if (xh < 2) --q;  // one short: remainder plus y stays large
    }
    t0 += q * f0;
    t1 += q * f1;
    record(d, q);
    return xh < 2 ? 1 : 0;
  };
  int state = 0;
  while (state == 0) {
    if (ah == bh) goto done;
    state = dl_greater(ah, al, bh, bl) ? two_limb(ah, al, bh, bl, u01, u11, u00, u10, 1)
                                       : two_limb(bh, bl, ah, al, u00, u10, u01, u11, 0);
  }
  if (state == 1) goto done;

  // One-limb phase on the top 64 of the remaining 96 bits, values kept at
  // 2^33 and above.
  {
    limb A = (ah << 32) | (al >> 32), Bv = (bh << 32) | (bl >> 32);
    constexpr limb low = limb(1) << 33;
    auto one_limb = [&](limb& x, limb y, limb& t0, limb& t1, limb f0, limb f1, int d) {
      x -= y;
      if (x < low) return false;
      limb q = 1;
      if (x > y) {
        q = bitsp ? div11_binary(x, y) : div11_plain(x, y);
        if (x >= low) ++q;  // else one short, the remainder plus y
      }
      t0 += q * f0;
      t1 += q * f1;
      record(d, q);
      return x >= low;
    };
    for (;;) {
      bool go = A > Bv ? one_limb(A, Bv, u01, u11, u00, u10, 1)
                       : one_limb(Bv, A, u00, u10, u01, u11, 0);
      if (!go) break;
    }
  }

done:
  M->entry[0][0] = u00;
  M->entry[0][1] = u01;
  M->entry[1][0] = u10;
  M->entry[1][1] = u11;
  if (bitsp) *bitsp = bits;
  return 1;
}

}  // namespace orvek

int nxn_hgcd2(limb ah, limb al, limb bh, limb bl, nx_hgcd_matrix1_t* M) {
  return hgcd2_body(ah, al, bh, bl, M, nullptr);
}
