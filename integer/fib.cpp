// Fibonacci and Lucas numbers of machine-word index.
//
// F(n) above the table comes from the pair at i = floor(n/2) with one
// product instead of two squares:
//   F(2i)     = F(i) (F(i) + 2 F(i-1))
//   F(2i + 1) = (2 F(i) + F(i-1)) (2 F(i) - F(i-1)) + 2 (-1)^i.
// Lucas numbers are sums of a Fibonacci pair: L(n) = F(n) + 2 F(n-1) and
// L(n-1) = 2 F(n) - F(n-1).
#include "integer/comb.hpp"

using namespace orvek;

namespace {

// Room for F(n) and the pair routine's extra limb.
nx_size_t fib_room(unsigned long n) { return nx_size_t(n / 32) * 23 / 64 + 4; }

}  // namespace

void nxz_fib2_ui(nxz_ptr f, nxz_ptr f1, unsigned long n) {
  if (n <= fib_table_max) {
    set_limb(f, onx_fib_table[n + 1]);
    set_limb(f1, onx_fib_table[n]);
    return;
  }
  nx_size_t room = fib_room(n);
  limb* fp = z_realloc_if_needed(f, room);
  limb* f1p = z_realloc_if_needed(f1, room);
  nx_size_t s = nxn_fib2_ui(fp, f1p, n);
  z_set_size(f, s);
  z_finish(f1, s, false);
}

void nxz_fib_ui(nxz_ptr f, unsigned long n) {
  if (n <= fib_table_max) {
    set_limb(f, onx_fib_table[n + 1]);
    return;
  }
  unsigned long i = n / 2;
  Scratch tmp;
  nx_size_t room = fib_room(i);
  limb* a = ORVEK_TMP_LIMBS(tmp, room);  // F(i)
  limb* b = ORVEK_TMP_LIMBS(tmp, room);  // F(i - 1)
  nx_size_t s = nxn_fib2_ui(a, b, i);
  limb* x = ORVEK_TMP_LIMBS(tmp, s + 1);
  limb* y = ORVEK_TMP_LIMBS(tmp, s + 1);
  limb* rp = z_realloc_if_needed(f, 2 * s + 3);
  nx_size_t rn;
  if ((n & 1) == 0) {
    // F(i) (F(i) + 2 F(i - 1)).
    x[s] = nxn_addlsh1_n(x, a, b, s);
    nx_size_t xn = s + (x[s] != 0);
    nxn_mul(rp, x, xn, a, s);
    rn = xn + s;
  } else {
    // (2 F(i) + F(i - 1)) (2 F(i) - F(i - 1)) +- 2.
    x[s] = nxn_addlsh1_n(x, b, a, s);
    y[s] = limb(nxn_rsblsh1_n(y, b, a, s));
    nx_size_t xn = s + (x[s] != 0), yn = normalized_size(y, s + 1);
    nxn_mul(rp, x, xn, y, yn);
    rn = xn + yn;
    rp[rn] = 0;
    if (i & 1) nxn_sub_1(rp, rp, rn, 2);
    else nxn_add_1(rp, rp, rn + 1, 2);
    ++rn;
  }
  z_finish(f, rn, false);
}

void nxz_lucnum2_ui(nxz_ptr l, nxz_ptr l1, unsigned long n) {
  if (n == 0) {
    set_limb(l, 2);
    set_limb(l1, 1);
    nxz_neg(l1, l1);
    return;
  }
  nx_size_t room = fib_room(n) + 1;
  Scratch tmp;
  limb* a = ORVEK_TMP_LIMBS(tmp, room);
  limb* b = ORVEK_TMP_LIMBS(tmp, room);
  nx_size_t s = nxn_fib2_ui(a, b, n);
  limb* lp = z_realloc_if_needed(l, s + 1);
  limb* l1p = z_realloc_if_needed(l1, s + 1);
  lp[s] = nxn_addlsh1_n(lp, a, b, s);        // F(n) + 2 F(n-1)
  l1p[s] = nxn_rsblsh1_n(l1p, b, a, s);      // 2 F(n) - F(n-1) >= 0
  z_finish(l, s + 1, false);
  z_finish(l1, s + 1, false);
}

void nxz_lucnum_ui(nxz_ptr l, unsigned long n) {
  // Halve an even n while it is beyond the table, squaring back at the end
  // with L(2j) = L(j)^2 - 2 (-1)^j; an odd n = 2i + 1 beyond the table is
  // L(n) = 5 F(i - 1) F(i + 2) - 4 (-1)^i with F(i + 2) = F(i - 1) + 2 F(i).
  int halvings = 0;
  while (n > lucnum_table_max && (n & 1) == 0) {
    n >>= 1;
    ++halvings;
  }
  if (n <= lucnum_table_max) {
    set_limb(l, 2 * onx_fib_table[n] + onx_fib_table[n + 1]);
  } else {
    unsigned long i = n / 2;
    nxz_t f, f1;
    nxz_init(f);
    nxz_init(f1);
    nxz_fib2_ui(f, f1, i);
    nxz_mul_2exp(f, f, 1);
    nxz_add(f, f, f1);  // F(i + 2)
    nxz_mul(l, f, f1);
    nxz_mul_ui(l, l, 5);
    if (i & 1) nxz_add_ui(l, l, 4);
    else nxz_sub_ui(l, l, 4);
    nxz_clear(f);
    nxz_clear(f1);
  }
  for (; halvings > 0; --halvings, n *= 2) {
    nxz_mul(l, l, l);
    if (n & 1) nxz_add_ui(l, l, 2);
    else nxz_sub_ui(l, l, 2);
  }
}
