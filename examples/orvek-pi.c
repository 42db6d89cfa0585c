/* orvek-pi: decimal digits of pi.
 *
 *   orvek-pi 1000000 > pi.txt
 *   orvek-pi 100000 --time
 *
 * Prints "3." and the first N digits after the point, then a newline.
 * With --time, the time of the series, of the division and root, and of the
 * conversion to text go to standard error.
 *
 * The Chudnovsky series
 *
 *   1/pi = 12 / 640320^(3/2) * sum_k (-1)^k (6k)! (13591409 + 545140134 k)
 *                                         / ((3k)! (k!)^3 640320^(3k))
 *
 * gives about 14.18 digits per term. Its partial sums are exact fractions,
 * summed by binary splitting on integers: for a range of terms [a, b),
 * P(a, b) and Q(a, b) are the products of the term ratios' numerators and
 * denominators, and T(a, b) is the range's sum scaled by Q(a, b); two
 * halves combine as P = P1 P2, Q = Q1 Q2, T = T1 Q2 + P1 T2. Then
 *
 *   pi = 426880 sqrt(10005) Q(0, n) / T(0, n),
 *
 * one float division and one float square root at the precision the digits
 * need plus two guard limbs. The digits come out of the float conversion with
 * a few more than asked for, and the surplus is cut off (never rounded into
 * the last digit printed).
 */
#define _POSIX_C_SOURCE 200809L
#include <orvek.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* 640320^3 / 24 */
#define C3_OVER_24 10939058860032000UL
#define DIGITS_PER_TERM 14.181647462725477

static double now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + 1e-9 * (double)ts.tv_nsec;
}

/* The right halves' P, Q, T, one set per depth of the recursion, kept for
 * the whole run so that their storage is reused. */
#define MAX_DEPTH 64
static struct level {
  nxz_t P, Q, T;
} levels[MAX_DEPTH];

/* P, Q, T of the terms [a, b), b > a, at recursion depth `depth`. P is not
 * needed for the right end of the whole range (need_p = 0). */
static void split(unsigned long a, unsigned long b, nxz_ptr P, nxz_ptr Q, nxz_ptr T, int need_p,
                  int depth) {
  if (b - a == 1) {
    if (a == 0) {
      nxz_set_ui(P, 1);
      nxz_set_ui(Q, 1);
    } else {
      nxz_set_ui(P, 6 * a - 5);
      nxz_mul_ui(P, P, 2 * a - 1);
      nxz_mul_ui(P, P, 6 * a - 1);
      nxz_set_ui(Q, a);
      nxz_mul_ui(Q, Q, a);
      nxz_mul_ui(Q, Q, a);
      nxz_mul_ui(Q, Q, C3_OVER_24);
    }
    nxz_mul_ui(T, P, 13591409UL + 545140134UL * a);  /* fits a word for a < 3 10^10 */
    if (a & 1) nxz_neg(T, T);
    return;
  }
  unsigned long m = a + (b - a) / 2;
  struct level *l = &levels[depth];
  split(a, m, P, Q, T, 1, depth + 1);
  split(m, b, l->P, l->Q, l->T, need_p, depth + 1);
  nxz_mul(T, T, l->Q);  /* T = T1 Q2 + P1 T2 */
  nxz_mul(l->T, l->T, P);
  nxz_add(T, T, l->T);
  nxz_mul(Q, Q, l->Q);
  if (need_p) nxz_mul(P, P, l->P);
}

static void usage(void) {
  fprintf(stderr, "usage: orvek-pi DIGITS [--time]\n");
}

int main(int argc, char **argv) {
  long digits = -1;
  int timing = 0;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--time") == 0) {
      timing = 1;
    } else if (strcmp(argv[i], "--help") == 0) {
      usage();
      return 0;
    } else {
      char *end;
      digits = strtol(argv[i], &end, 10);
      if (*end != 0 || digits < 0 || digits > 1000000000L) {
        usage();
        return 1;
      }
    }
  }
  if (digits < 0) {
    usage();
    return 1;
  }

  double t0 = now();
  unsigned long terms = (unsigned long)((double)digits / DIGITS_PER_TERM) + 2;
  nxz_t P, Q, T;
  nxz_inits(P, Q, T, (nxz_ptr)NULL);
  for (int i = 0; i < MAX_DEPTH; ++i) nxz_inits(levels[i].P, levels[i].Q, levels[i].T, (nxz_ptr)NULL);
  split(0, terms, P, Q, T, 0, 0);
  for (int i = 0; i < MAX_DEPTH; ++i) nxz_clears(levels[i].P, levels[i].Q, levels[i].T, (nxz_ptr)NULL);
  double t1 = now();

  /* digits * log2(10) bits, plus guard limbs. */
  nx_bits_t bits = (nx_bits_t)((double)digits * 3.3219280948873623) + 192;
  nxf_t pi, t;
  nxf_init2(pi, bits);
  nxf_init2(t, bits);
  nxf_sqrt_ui(pi, 10005);
  nxf_mul_ui(pi, pi, 426880);
  nxf_set_z(t, Q);
  nxf_mul(pi, pi, t);
  nxf_set_z(t, T);
  nxf_div(pi, pi, t);
  nxz_clears(P, Q, T, (nxz_ptr)NULL);
  double t2 = now();

  /* The digit string is 0.d1 d2 ... times 10^1: "3" then the decimals. */
  size_t want = (size_t)digits + 1;
  nx_expo_t e;
  char *s = nxf_get_str(NULL, &e, 10, want + 8, pi);
  size_t len = strlen(s);
  if (e != 1 || len < want) {
    fprintf(stderr, "orvek-pi: conversion gave %zu digits, exponent %ld\n", len, (long)e);
    return 1;
  }
  putchar(s[0]);
  if (digits > 0) {
    putchar('.');
    fwrite(s + 1, 1, (size_t)digits, stdout);
  }
  putchar('\n');
  double t3 = now();
  void (*release)(void *, size_t);
  onx_get_memory_functions(NULL, NULL, &release);
  release(s, len + 1);
  nxf_clear(pi);
  nxf_clear(t);
  if (timing)
    fprintf(stderr, "series %.3f s, division and root %.3f s, digits %.3f s, total %.3f s\n",
            t1 - t0, t2 - t1, t3 - t2, t3 - t0);
  return fflush(stdout) == 0 ? 0 : 1;
}
