// Digit strings to limb vectors.
//
// Schoolbook (bc_set_str): digits_per_limb digits at a time are evaluated in
// one limb by Horner's rule and folded in as r = r * limb_base + group; the
// last partial group of k digits is folded in with base^k.
//
// Divide-and-conquer (dc_set_str): with d the digit count of the largest
// table power below the length, the value is hi * base^d + lo where hi holds
// the leading len - d digits and lo the last d. Both halves are converted
// recursively and joined with one multiplication and one addition, so the
// whole costs about as much as a few full-size multiplications.
#include "radix/radix.hpp"

#include <cstring>

namespace orvek {
namespace {

// Horner's rule over k digits in one limb (base^k < B).
inline limb group_value(const unsigned char* s, size_t k, limb base) {
  limb v = 0;
  for (size_t i = 0; i < k; ++i) v = v * base + s[i];
  return v;
}

// Eight digit values (0..9, most significant first) as one number, by
// halving the count of fields three times inside one limb: bytes d0 d1 ..
// d7 loaded little-endian put d0 lowest, so each field's value times its
// base plus the next field's (shifted down onto it) gives the pairs, then
// the fours, then all eight. A chain of three multiplications in place of
// eight dependent multiply-adds.
inline limb group_value_8(const unsigned char* s) {
  limb v;
  std::memcpy(&v, s, 8);
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFull;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFull;
  return (v * 10000 + (v >> 32)) & 0xFFFFFFFFull;
}

inline limb group_value_19(const unsigned char* s) {
  const limb hi = group_value_8(s), mid = group_value_8(s + 8);
  const limb lo = limb(s[16]) * 100 + limb(s[17]) * 10 + s[18];
  return (hi * 100000000 + mid) * 1000 + lo;
}

// The mul_1 kernel, taken from its slot once per conversion.
using Mul1 = decltype(nxn_cpuvec_t::mul_1);

// {rp, rn} = {rp, rn} * m + a; returns the new size. rp has room for rn + 1.
inline nx_size_t fold(Mul1 mul_1, limb* rp, nx_size_t rn, limb m, limb a) {
  if (rn == 0) {
    rp[0] = a;
    return a != 0;
  }
  limb cy = mul_1(rp, rp, rn, m);
  limb t = rp[0] + a;
  rp[0] = t;
  if (t < a) {
    nx_size_t i = 1;
    while (i < rn && ++rp[i] == 0) ++i;
    if (i == rn) ++cy;
  }
  if (cy != 0) rp[rn++] = cy;
  return rn;
}

// Powers of two: k bits per digit, least significant digit last.
nx_size_t set_str_pow2(limb* rp, const unsigned char* str, size_t len, int k) {
  nx_size_t rn = 0;
  limb acc = 0;
  int pos = 0;
  for (size_t j = len; j-- > 0;) {
    const limb d = str[j];
    acc |= d << pos;
    pos += k;
    if (pos >= 64) {
      rp[rn++] = acc;
      pos -= 64;
      acc = pos > 0 ? d >> (k - pos) : 0;
    }
  }
  if (acc != 0) rp[rn++] = acc;
  return rn;
}

}  // namespace

nx_size_t bc_set_str(limb* rp, const unsigned char* str, size_t len, int base) {
  const nxn_bases_t& bt = nxn_bases[base];
  const size_t dpl = size_t(bt.digits_per_limb);
  const limb lb = bt.limb_base;
  const Mul1 mul_1 = cpuvec().mul_1;
  nx_size_t rn = 0;
  size_t i = 0;
  if (base == 10) {
    for (; i + 19 <= len; i += 19) rn = fold(mul_1, rp, rn, lb, group_value_19(str + i));
  } else {
    for (; i + dpl <= len; i += dpl)
      rn = fold(mul_1, rp, rn, lb, group_value(str + i, dpl, limb(base)));
  }
  if (i < len) {
    const size_t k = len - i;
    limb m = 1;
    for (size_t j = 0; j < k; ++j) m *= limb(base);
    rn = fold(mul_1, rp, rn, m, group_value(str + i, k, limb(base)));
  }
  return rn;
}

nx_size_t dc_set_str(limb* rp, const unsigned char* str, size_t len, const nx_powers_t* powtab,
                     nx_size_t top, limb* tmp) {
  const int base = powtab[0].base;
  nx_size_t i = top;
  while (i >= 0 && powtab[i].digit_count >= len) --i;
  if (len < set_str_bc_digits || i < 0) return bc_set_str(rp, str, len, base);

  const nx_powers_t& p = powtab[i];
  const size_t d = p.digit_count;
  const size_t hl = len - d;
  const nx_size_t z = p.zero_limbs;
  const nx_size_t room = set_str_room(len, base);

  // The leading len - d digits.
  nx_size_t hn = hl < set_str_bc_digits
                     ? bc_set_str(tmp, str, hl, base)
                     : dc_set_str(tmp, str, hl, powtab, i - 1, tmp + set_str_room(hl, base));
  nx_size_t rn = 0;
  if (hn > 0) {
    // hi * base^d. The product area can exceed the value's room by a zero
    // top limb only when the size estimate lands just on a limb boundary;
    // then the product goes through scratch.
    rn = hn + p.size + z;
    Scratch spill;
    limb* dst = rp;
    if (rn > room) dst = ORVEK_TMP_LIMBS(spill, rn);
    if (hn >= p.size)
      nxn_mul(dst + z, tmp, hn, p.limbs, p.size);
    else
      nxn_mul(dst + z, p.limbs, p.size, tmp, hn);
    if (z > 0) nxn_zero(dst, z);
    rn = normalized_size(dst, rn);
    if (dst != rp) nxn_copyi(rp, dst, rn);
  }

  // The last d digits.
  nx_size_t ln = d < set_str_bc_digits
                     ? bc_set_str(tmp, str + hl, d, base)
                     : dc_set_str(tmp, str + hl, d, powtab, i - 1, tmp + set_str_room(d, base));
  if (rn == 0) {
    if (ln > 0) nxn_copyi(rp, tmp, ln);
    return ln;
  }
  // lo < base^d <= hi * base^d, so ln <= rn and the sum fits in rn limbs
  // plus at most one carry limb that the room accommodates.
  limb cy = ln > 0 ? nxn_add(rp, rp, rn, tmp, ln) : 0;
  if (cy != 0) rp[rn++] = cy;
  return rn;
}

}  // namespace orvek

nx_size_t nxn_set_str(nx_ptr rp, const unsigned char* str, size_t len, int base) {
  using namespace orvek;
  if (is_pow2_base(base)) return set_str_pow2(rp, str, len, int(nxn_bases[base].limb_base));
  if (len < set_str_dc_digits) return bc_set_str(rp, str, len, base);

  Scratch tmp;
  const size_t q = len / size_t(nxn_bases[base].digits_per_limb);
  const nx_size_t un = nx_size_t(q) + 1;
  nx_powers_t powtab[powtab_max_entries];
  limb* store = static_cast<limb*>(tmp.heap(size_t(powtab_storage_limbs(un)) * sizeof(limb)));
  limb* work = static_cast<limb*>(tmp.heap(size_t(set_str_scratch_limbs(len, base)) * sizeof(limb)));
  const nx_size_t top = nxn_compute_powtab(powtab, store, un, base);
  return dc_set_str(rp, str, len, powtab, top, work);
}
