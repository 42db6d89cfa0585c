// Fibonacci pairs by doubling. From (F(k), F(k-1)):
//   F(2k - 1) = F(k)^2 + F(k-1)^2
//   F(2k + 1) = 4 F(k)^2 - F(k-1)^2 + 2 (-1)^k
//   F(2k)     = F(2k + 1) - F(2k - 1)
// and the next pair is (F(2k + 1), F(2k)) for a 1 bit of n, (F(2k),
// F(2k - 1)) for a 0 bit: two squares per bit. The top bits of n, up to the
// table's last index, come from the table.
#include "numtheory/roots.hpp"

using namespace orvek;

namespace {

struct FibTable {
  limb v[96];
  constexpr FibTable() : v() {
    v[0] = 1;  // F(-1)
    for (int i = 2; i < 95; ++i) v[i] = v[i - 1] + v[i - 2];
  }
};
constexpr FibTable fib_table;
static_assert(fib_table.v[94] == 12200160415121876738ul);

}  // namespace

#define ORVEK_F8(i)                                                                        \
  fib_table.v[i], fib_table.v[i + 1], fib_table.v[i + 2], fib_table.v[i + 3],              \
      fib_table.v[i + 4], fib_table.v[i + 5], fib_table.v[i + 6], fib_table.v[i + 7]
constinit const nx_limb_t onx_fib_table[96] = {ORVEK_F8(0),  ORVEK_F8(8),  ORVEK_F8(16),
                                               ORVEK_F8(24), ORVEK_F8(32), ORVEK_F8(40),
                                               ORVEK_F8(48), ORVEK_F8(56), ORVEK_F8(64),
                                               ORVEK_F8(72), ORVEK_F8(80), ORVEK_F8(88)};
#undef ORVEK_F8

nx_size_t nxn_fib2_ui(nx_ptr fp, nx_ptr f1p, unsigned long n) {
  if (n <= 93) {
    fp[0] = onx_fib_table[n + 1];
    f1p[0] = onx_fib_table[n];
    return 1;
  }
  int shift = 0;
  while ((n >> shift) > 93) ++shift;
  unsigned long k = n >> shift;
  fp[0] = onx_fib_table[k + 1];
  f1p[0] = onx_fib_table[k];
  nx_size_t s = 1;
  // F(n) has fewer than 0.6943 n + 1 bits.
  nx_size_t room = nx_size_t(n / 90) + 4;
  Scratch tmp;
  limb* a = ORVEK_TMP_LIMBS(tmp, room);  // F(k)^2, then the new pair
  limb* b = ORVEK_TMP_LIMBS(tmp, room);
  limb* c = ORVEK_TMP_LIMBS(tmp, room);
  while (shift-- > 0) {
    nxn_sqr(a, fp, s);   // F(k)^2, 2s limbs
    nxn_sqr(b, f1p, s);  // F(k-1)^2
    nx_size_t m = 2 * s;
    a[m] = 0;
    b[m] = 0;
    // c = F(2k + 1) = 4 a - b +- 2; b becomes F(2k - 1) = a + b.
    c[m] = nxn_lshift(c, a, m, 2);
    nxn_sub_n(c, c, b, m + 1);
    if (k & 1) nxn_sub_1(c, c, m + 1, 2);
    else nxn_add_1(c, c, m + 1, 2);
    nxn_add_n(b, b, a, m + 1);
    // a = F(2k) = c - b.
    nxn_sub_n(a, c, b, m + 1);
    nx_size_t t = normalized_size(c, m + 1);
    if ((n >> shift) & 1) {
      nxn_copyi(fp, c, t);
      nxn_copyi(f1p, a, t);
      k = 2 * k + 1;
    } else {
      t = normalized_size(a, m + 1);
      nxn_copyi(fp, a, t);
      nxn_copyi(f1p, b, t);
      k = 2 * k;
    }
    s = t;
  }
  return s;
}
