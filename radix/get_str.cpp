// Limb vectors to digit strings.
//
// Schoolbook (bc_get_str): repeated division by limb_base = base^dpl, the
// largest power of the base below B, with one fraction limb. The fraction
// limb f = floor(r B / limb_base) of the remainder r is an approximation of
// r / limb_base from below with an error under 1/B; f + 1 approximates it
// from above with an error of at most 1/B < 1/limb_base. Multiplying that
// approximation by the base yields the next digit in the high limb and the
// rest in the low limb; with t the exact fraction and x the approximation,
// x - t < base^-m (m digits left) is kept by every step, and since the exact
// fraction after a step is at most 1 - base^-(m-1) the high limb is always
// the true digit. So dpl digits come out of every division step without a
// single further division.
//
// Base 10 runs the first two of its 19 digits on 64-bit fractions and then
// moves to a 60-bit fraction rounded up (error below 100 / 2^64 + 2^-60,
// still under 10^-17), so each later digit is the top 4 bits of x * 10 in one
// 64-bit multiplication.
//
// Divide-and-conquer (dc_get_str): divide by the largest table power that
// fits, convert the quotient and then the remainder, padded to exactly the
// power's digit count. With the halving chain of powers the work is that of
// a few divisions of the full size.
#include "radix/radix.hpp"

#include <cstring>

namespace orvek {
namespace {

// Emits the dpl digits of the remainder encoded by fraction limb f, most
// significant first, into s[0 .. dpl).
inline void fraction_digits(unsigned char* s, limb f, int dpl, int base) {
  limb x = f + 1;
  for (int i = 0; i < dpl; ++i) {
    dlimb p = dlimb(x) * limb(base);
    s[i] = (unsigned char)(p >> 64);
    x = limb(p);
  }
}

inline void fraction_digits_10(unsigned char* s, limb f) {
  limb x = f + 1;
  dlimb p = dlimb(x) * 10;
  s[0] = (unsigned char)(p >> 64);
  x = limb(p);
  p = dlimb(x) * 10;
  s[1] = (unsigned char)(p >> 64);
  x = limb(p);
  x = (x >> 4) + 1;  // 60-bit fraction, rounded up
  constexpr limb mask = (limb(1) << 60) - 1;
#define ORVEK_DIGIT10(i) \
  x *= 10;               \
  s[i] = (unsigned char)(x >> 60); \
  x &= mask;
  ORVEK_DIGIT10(2) ORVEK_DIGIT10(3) ORVEK_DIGIT10(4) ORVEK_DIGIT10(5) ORVEK_DIGIT10(6)
  ORVEK_DIGIT10(7) ORVEK_DIGIT10(8) ORVEK_DIGIT10(9) ORVEK_DIGIT10(10) ORVEK_DIGIT10(11)
  ORVEK_DIGIT10(12) ORVEK_DIGIT10(13) ORVEK_DIGIT10(14) ORVEK_DIGIT10(15) ORVEK_DIGIT10(16)
  ORVEK_DIGIT10(17) ORVEK_DIGIT10(18)
#undef ORVEK_DIGIT10
}

// Digits of one limb, written backwards ending at s; returns the new start.
template <int Base>
inline unsigned char* limb_digits_fixed(unsigned char* s, limb x) {
  while (x != 0) {
    *--s = (unsigned char)(x % Base);
    x /= Base;
  }
  return s;
}
inline unsigned char* limb_digits(unsigned char* s, limb x, limb base) {
  while (x != 0) {
    *--s = (unsigned char)(x % base);
    x /= base;
  }
  return s;
}

// Power-of-two bases: k bits per digit.
size_t get_str_pow2(unsigned char* str, int k, const limb* up, nx_size_t n) {
  const nx_bits_t bits = nx_bits_t(n) * 64 - nx_bits_t(clz(up[n - 1]));
  const size_t count = size_t((bits + nx_bits_t(k) - 1) / nx_bits_t(k));
  const limb mask = (limb(1) << k) - 1;
  // Digit i (from the least significant, i = 0) holds bits [i k, i k + k).
  nx_bits_t pos = nx_bits_t(count - 1) * nx_bits_t(k);
  for (size_t j = 0; j < count; ++j, pos -= nx_bits_t(k)) {
    const nx_size_t w = nx_size_t(pos / 64);
    const unsigned sh = unsigned(pos % 64);
    limb v = up[w] >> sh;
    if (sh + unsigned(k) > 64 && w + 1 < n) v |= up[w + 1] << (64 - sh);
    str[j] = (unsigned char)(v & mask);
  }
  return count;
}

}  // namespace

unsigned char* bc_get_str(unsigned char* str, size_t len, const limb* up, nx_size_t n, int base) {
  const nxn_bases_t& bt = nxn_bases[base];
  const int dpl = bt.digits_per_limb;
  const limb lb = base == 10 ? limb(0x8ac7230489e80000ul) : bt.limb_base;
  const limb lbinv = base == 10 ? limb(0xd83c94fb6d2ac34aul) : bt.limb_base_inverse;
  const int shift = clz(lb);

  Scratch tmp;
  // Digits come out from the right into buf; n limbs give at most
  // digits_for_bits(64 n) of them.
  const size_t cap = n > 0 ? digits_for_bits(nx_bits_t(n) * 64, base) : 1;
  unsigned char* buf = static_cast<unsigned char*>(ORVEK_TMP_BYTES(tmp, cap));
  unsigned char* s = buf + cap;

  if (n > 0) {
    // Two areas alternate as dividend and quotient; the quotient's limb 0 is
    // the fraction limb.
    limb* a = ORVEK_TMP_LIMBS(tmp, n + 1);
    limb* b = ORVEK_TMP_LIMBS(tmp, n + 1);
    nxn_copyi(a + 1, up, n);
    limb* u = a + 1;
    while (n > 1) {
      limb* q = (u == a + 1) ? b : a;
      nxn_preinv_divrem_1(q, 1, u, n, lb, lbinv, shift);
      if (q[n] == 0) --n;
      s -= dpl;
      if (base == 10)
        fraction_digits_10(s, q[0]);
      else
        fraction_digits(s, q[0], dpl, base);
      u = q + 1;
    }
    s = base == 10 ? limb_digits_fixed<10>(s, u[0]) : limb_digits(s, u[0], limb(base));
  }

  const size_t count = size_t(buf + cap - s);
  if (len > count) {
    std::memset(str, 0, len - count);
    str += len - count;
  }
  std::memcpy(str, s, count);
  return str + count;
}

unsigned char* dc_get_str(unsigned char* str, size_t len, limb* up, nx_size_t n,
                          const nx_powers_t* powtab, nx_size_t top, limb* tmp) {
  if (n <= get_str_bc_limbs) {
    if (n > 0 || len == 0) return bc_get_str(str, len, up, n, powtab[0].base);
    std::memset(str, 0, len);
    return str + len;
  }
  // n > 17: the largest power not above {up, n}.
  nx_size_t i = top;
  for (; i > 0; --i) {
    const nx_powers_t& p = powtab[i];
    const nx_size_t whole = p.size + p.zero_limbs;
    if (n > whole) break;
    if (n == whole && nxn_cmp(up + p.zero_limbs, p.limbs, p.size) >= 0) break;
  }
  const nx_powers_t& p = powtab[i];
  const nx_size_t z = p.zero_limbs;
  limb* q = tmp;
  nx_size_t qn = n - z - p.size + 1;
  nxn_tdiv_qr(q, up + z, 0, up + z, n - z, p.limbs, p.size);
  qn = normalized_size(q, qn);
  const nx_size_t next = i > 0 ? i - 1 : 0;
  str = dc_get_str(str, len > p.digit_count ? len - p.digit_count : 0, q, qn, powtab, next, q + qn);
  nx_size_t rn = normalized_size(up, p.size + z);
  return dc_get_str(str, p.digit_count, up, rn, powtab, next, tmp);
}

}  // namespace orvek

size_t nxn_sizeinbase(nx_srcptr up, nx_size_t n, int base) {
  using namespace orvek;
  if (n == 0) return 1;
  return digits_for_bits(nx_bits_t(n) * 64 - nx_bits_t(clz(up[n - 1])), base);
}

size_t nxn_get_str(unsigned char* str, int base, nx_ptr up, nx_size_t n) {
  using namespace orvek;
  if (n == 0) {
    str[0] = 0;
    return 1;
  }
  if (is_pow2_base(base)) return get_str_pow2(str, int(nxn_bases[base].limb_base), up, n);
  if (n < get_str_dc_limbs) return size_t(bc_get_str(str, 0, up, n, base) - str);

  // Both areas from the heap: they grow with n.
  Scratch tmp;
  const nx_size_t un = get_str_groups(n, base);
  nx_powers_t powtab[powtab_max_entries];
  limb* store = static_cast<limb*>(tmp.heap(size_t(powtab_storage_limbs(un)) * sizeof(limb)));
  limb* work = static_cast<limb*>(tmp.heap(size_t(get_str_scratch_limbs(n)) * sizeof(limb)));
  const nx_size_t top = nxn_compute_powtab(powtab, store, un, base);
  return size_t(dc_get_str(str, 0, up, n, powtab, top, work) - str);
}
