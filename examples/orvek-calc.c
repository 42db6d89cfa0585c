/* orvek-calc: a small command-line calculator over orvek's integers.
 *
 *   orvek-calc '2^4423-1' --base 16
 *   orvek-calc '1000!'
 *   echo '(3+4)*5 % 7' | orvek-calc --time
 *   orvek-calc --format '%#Zx' 'powm(3, 2^100, nextprime(10^30))'
 *   orvek-calc --seed 7 'random(128)'
 *
 * Expressions come from the arguments, or line by line from standard input
 * when there are none. Operators, loosest first:
 *   + -        addition, subtraction
 *   * / %      product, quotient and remainder; / rounds toward minus
 *              infinity (7/2 = 3, -7/2 = -4) and % takes the divisor's sign
 *              (-7%3 = 2, 7%-3 = -2), as Python's // and %
 *   unary -    negation
 *   ^          power (right associative, exponent >= 0)
 *   !          factorial (postfix)
 * and the functions of the table `functions` below:
 *   tdiv(a, b), fdiv, cdiv   quotients rounded toward zero, minus and plus
 *                            infinity; tmod(a, b), fmod, cmod the matching
 *                            remainders; cmp(a, b) -1, 0 or 1
 *   gcd(a, b), lcm(a, b)     both >= 0
 *   invert(a, m)             a^-1 modulo |m|, in 0 .. |m|-1
 *   powm(b, e, m)            b^e modulo |m|, in 0 .. |m|-1; e < 0 needs the
 *                            inverse of b
 *   jacobi(a, b)             the Jacobi symbol, b odd and positive
 *   kronecker(a, b)          the Kronecker symbol, any a and b
 *   sqrt(x), root(x, k)      roots truncated toward zero (k >= 1; an even k
 *                            needs x >= 0)
 *   isprime(x)               2: |x| is prime, 1: probably prime (no
 *                            composite is known to pass), 0: composite
 *   nextprime(x)             the least prime above x (2 for x < 2)
 *   binomial(n, k)           C(n, k) for any n and k >= 0
 *   fib(n)                   the Fibonacci number F(n), n >= 0
 *   random(bits)             uniform in 0 .. 2^bits - 1
 * Numbers are decimal, or hexadecimal with 0x, or binary with 0b.
 * Options: --base N (output base 2..62, or -2..-36 for upper-case letters),
 * --format FMT (print each result with onx_printf(FMT, r), FMT holding one
 * %Z directive such as %#Zx or %10Zd; it overrides --base), --seed N (the
 * seed of random(); without it the clock seeds it), --time (time per
 * expression on standard error), --max-digits N (refuse powers, factorials,
 * binomials, Fibonacci and random numbers estimated above N decimal digits;
 * default 10^7, 0 for no limit), --help.
 * Exit status 0 when every expression was evaluated, 1 otherwise.
 */
#define _POSIX_C_SOURCE 200809L
#include <orvek.h>

#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <signal.h>
#include <unistd.h>

/* Results beyond this many bits are refused even without a digit limit:
 * they would not fit an integer record. */
#define MAX_RESULT_BITS (1UL << 32)
#define MAX_FACTORIAL 100000000UL
/* Default limit on the estimated size of a power or factorial. */
#define DEFAULT_MAX_DIGITS 10000000.0
/* Operators and parentheses nest at most this deep; the parser recurses
 * once per level, and this bound keeps it far from the stack's end. */
#define MAX_DEPTH 1000

static double max_digits = DEFAULT_MAX_DIGITS; /* 0: no limit */

typedef struct {
  const char *text; /* the whole expression */
  const char *p;    /* next character */
  int depth;        /* current nesting of unary operators and groups */
  char error[200];  /* first error, empty while none */
} parser;

static void fail(parser *ps, const char *msg) {
  if (ps->error[0] == '\0')
    snprintf(ps->error, sizeof ps->error, "%s at position %d", msg, (int)(ps->p - ps->text) + 1);
}

static void skip_space(parser *ps) {
  while (isspace((unsigned char)*ps->p)) ps->p++;
}

/* log2 x for x >= 1 within 0.01, enough to size a result: whole powers of
 * two counted, then a quadratic through log2 1 = 0 and log2 2 = 1. */
static double approx_log2(double x) {
  double k = 0;
  while (x >= 2) {
    x /= 2;
    k += 1;
  }
  return k + (x - 1) * (1.3466 - 0.3466 * (x - 1));
}

/* log2 |x| for x != 0, roughly. */
static double log2_abs(nxz_srcptr x) {
  long e;
  double d = nxz_get_d_2exp(&e, x);
  if (d < 0) d = -d;
  return (double)e - 1 + approx_log2(2 * d);
}

/* Refuses a result estimated at `bits` bits when it exceeds the limits. */
static int check_size(parser *ps, double bits) {
  double digits = bits * 0.30102999566398120;
  if (bits > (double)MAX_RESULT_BITS || (max_digits > 0 && digits > max_digits)) {
    char msg[200];
    if (bits > (double)MAX_RESULT_BITS)
      snprintf(msg, sizeof msg, "result too large: about %.2g decimal digits, beyond what an integer holds",
               digits);
    else
      snprintf(msg, sizeof msg,
               "result too large: about %.2g decimal digits, above the limit of %.0f "
               "(--max-digits N raises it, --max-digits 0 lifts it)",
               digits, max_digits);
    fail(ps, msg);
    return 0;
  }
  return 1;
}

/* The one random state of the run: seeded once in main (from --seed N, or
 * else from the clock), cleared at exit. */
static onx_randstate_t rstate;

/* Writes x in decimal to buf when it has at most 40 digits, else its size. */
static void describe(char *buf, size_t size, nxz_srcptr x) {
  size_t digits = nxz_sizeinbase(x, 10);
  if (digits <= 40) {
    char text[48];
    nxz_get_str(text, 10, x);
    snprintf(buf, size, "%s", text);
  } else {
    snprintf(buf, size, "a number of about %zu digits", digits);
  }
}

/* Reports msg at the argument that starts at `at`; returns 0. */
static int fail_arg(parser *ps, const char *at, const char *msg) {
  const char *here = ps->p;
  ps->p = at;
  fail(ps, msg);
  ps->p = here;
  return 0;
}

/* check_size for a result estimated from the argument at `at`. */
static int check_size_at(parser *ps, const char *at, double bits) {
  const char *here = ps->p;
  int ok;
  ps->p = at;
  ok = check_size(ps, bits);
  ps->p = here;
  return ok;
}

/* 1 when x has an inverse modulo m != 0, else reports "no inverse of x
 * modulo m" at `at`. */
static int need_inverse(parser *ps, nxz_srcptr x, nxz_srcptr m, const char *at) {
  nxz_t g;
  int unit;
  char msg[160], xs[64], ms[64];
  nxz_init(g);
  nxz_gcd(g, x, m);
  unit = nxz_cmp_ui(g, 1) == 0;
  nxz_clear(g);
  if (unit) return 1;
  describe(xs, sizeof xs, x);
  describe(ms, sizeof ms, m);
  snprintf(msg, sizeof msg, "no inverse of %s modulo %s", xs, ms);
  return fail_arg(ps, at, msg);
}

/* The checks a row makes of its arguments a[] (which start at at[]) after
 * the generic zero, sign and word checks; each returns 1 when the call may
 * go, else reports why and returns 0. */
static int check_inverse(parser *ps, nxz_ptr *a, const char *const *at) {
  return need_inverse(ps, a[0], a[1], at[0]);
}

static int check_powm(parser *ps, nxz_ptr *a, const char *const *at) {
  /* A negative exponent needs the inverse of the base; the library reports
   * its absence as a division by zero, which stops the process. */
  return nxz_cmp_ui(a[1], 0) >= 0 || need_inverse(ps, a[0], a[2], at[0]);
}

static int check_jacobi(parser *ps, nxz_ptr *a, const char *const *at) {
  if (nxz_cmp_ui(a[1], 0) > 0 && nxz_tstbit(a[1], 0)) return 1;
  return fail_arg(ps, at[1], "jacobi(a, b) needs an odd positive b");
}

static int check_sqrt(parser *ps, nxz_ptr *a, const char *const *at) {
  if (nxz_cmp_ui(a[0], 0) >= 0) return 1;
  return fail_arg(ps, at[0], "square root of a negative number");
}

static int check_root(parser *ps, nxz_ptr *a, const char *const *at) {
  if (nxz_cmp_ui(a[0], 0) >= 0 || nxz_tstbit(a[1], 0)) return 1;
  return fail_arg(ps, at[0], "even root of a negative number");
}

/* log2 C(n, k) <= n H(k/n) = k log2(n/k) + (n-k) log2(n/(n-k)) for
 * 0 < k < n, where n stands for k - n - 1 when n < 0. Beyond 2^1000, where
 * n no longer fits a double, the second term is bounded by k log2 e. */
static int check_binomial(parser *ps, nxz_ptr *a, const char *const *at) {
  double n, k = nxz_get_d(a[1]);
  if (k <= 0) return 1;
  if (nxz_sizeinbase(a[0], 2) > 1000)
    return check_size_at(ps, at[0], k * (log2_abs(a[0]) - approx_log2(k) + 1.4426950408889634));
  n = nxz_get_d(a[0]);
  if (n < 0) n = k - n - 1;
  if (k >= n) return 1;
  return check_size_at(ps, at[0], k * approx_log2(n / k) + (n - k) * approx_log2(n / (n - k)));
}

/* F(n) < phi^n: n log2 phi bits. */
static int check_fib(parser *ps, nxz_ptr *a, const char *const *at) {
  return check_size_at(ps, at[0], nxz_get_d(a[0]) * 0.69424191363061730);
}

static int check_random(parser *ps, nxz_ptr *a, const char *const *at) {
  return check_size_at(ps, at[0], nxz_get_d(a[0]));
}

/* Adapters to the shapes below. */
static void invert(nxz_ptr r, nxz_srcptr x, nxz_srcptr m) { (void)nxz_invert(r, x, m); }
static void root(nxz_ptr r, nxz_srcptr x, unsigned long k) { (void)nxz_root(r, x, k); }
static void random_bits(nxz_ptr r, unsigned long bits) { nxz_urandomb(r, rstate, bits); }

/* The named functions. Each row gives the name, the argument count and one
 * library call in one of these shapes; a new function is one more row, e.g.
 *   {"gcd", 2, CALL_Z_ZZ, .z_zz = nxz_gcd},
 *   {"powm", 3, CALL_Z_ZZZ, .z_zzz = nxz_powm, .nonzero = 3},
 *   {"isprime", 1, CALL_I_ZI, .i_zi = nxz_probab_prime_p, .int_arg = 25}.
 * Before the call, the argument named by `nonzero` must not be 0, the one
 * named by `nonnegative` must not be negative, the one named by `word` must
 * lie in word_min .. ULONG_MAX, and then `check`, when given, must pass. */
enum call_shape {
  CALL_Z_Z,    /* r = f(a) */
  CALL_Z_ZZ,   /* r = f(a, b) */
  CALL_Z_ZZZ,  /* r = f(a, b, c) */
  CALL_Z_ZW,   /* r = f(a, word b) */
  CALL_Z_W,    /* r = f(word a) */
  CALL_Q_ZZ,   /* f(q, rem, a, b): r = q */
  CALL_R_ZZ,   /* f(q, rem, a, b): r = rem */
  CALL_I_ZZ,   /* r = sign of f(a, b) */
  CALL_I_Z,    /* r = f(a) */
  CALL_I_ZI    /* r = f(a, int_arg) */
};
typedef struct {
  const char *name;
  int arity; /* 1, 2 or 3 */
  enum call_shape shape;
  void (*z_z)(nxz_ptr, nxz_srcptr);
  void (*z_zz)(nxz_ptr, nxz_srcptr, nxz_srcptr);
  void (*z_zzz)(nxz_ptr, nxz_srcptr, nxz_srcptr, nxz_srcptr);
  void (*z_zw)(nxz_ptr, nxz_srcptr, unsigned long);
  void (*z_w)(nxz_ptr, unsigned long);
  void (*qr_zz)(nxz_ptr, nxz_ptr, nxz_srcptr, nxz_srcptr);
  int (*i_zz)(nxz_srcptr, nxz_srcptr);
  int (*i_z)(nxz_srcptr);
  int (*i_zi)(nxz_srcptr, int);
  int int_arg;     /* the constant argument of CALL_I_ZI */
  int nonzero;     /* 1-based argument that must not be 0 ("division by zero") */
  int nonnegative; /* 1-based argument that must not be negative */
  int word;        /* 1-based argument that must fit an unsigned long */
  int word_min;    /* its least value, 0 or 1 */
  int (*check)(parser *ps, nxz_ptr *a, const char *const *at);
} function;

static const function functions[] = {
    {"tdiv", 2, CALL_Q_ZZ, .qr_zz = nxz_tdiv_qr, .nonzero = 2},
    {"tmod", 2, CALL_R_ZZ, .qr_zz = nxz_tdiv_qr, .nonzero = 2},
    {"fdiv", 2, CALL_Q_ZZ, .qr_zz = nxz_fdiv_qr, .nonzero = 2},
    {"fmod", 2, CALL_R_ZZ, .qr_zz = nxz_fdiv_qr, .nonzero = 2},
    {"cdiv", 2, CALL_Q_ZZ, .qr_zz = nxz_cdiv_qr, .nonzero = 2},
    {"cmod", 2, CALL_R_ZZ, .qr_zz = nxz_cdiv_qr, .nonzero = 2},
    {"cmp", 2, CALL_I_ZZ, .i_zz = nxz_cmp},
    {"gcd", 2, CALL_Z_ZZ, .z_zz = nxz_gcd},
    {"lcm", 2, CALL_Z_ZZ, .z_zz = nxz_lcm},
    {"invert", 2, CALL_Z_ZZ, .z_zz = invert, .nonzero = 2, .check = check_inverse},
    {"powm", 3, CALL_Z_ZZZ, .z_zzz = nxz_powm, .nonzero = 3, .check = check_powm},
    {"jacobi", 2, CALL_I_ZZ, .i_zz = nxz_jacobi, .check = check_jacobi},
    /* The Jacobi symbol's routine takes any b: it is the Kronecker symbol. */
    {"kronecker", 2, CALL_I_ZZ, .i_zz = nxz_jacobi},
    {"sqrt", 1, CALL_Z_Z, .z_z = nxz_sqrt, .check = check_sqrt},
    {"root", 2, CALL_Z_ZW, .z_zw = root, .word = 2, .word_min = 1, .check = check_root},
    {"isprime", 1, CALL_I_ZI, .i_zi = nxz_probab_prime_p, .int_arg = 25},
    {"nextprime", 1, CALL_Z_Z, .z_z = nxz_nextprime},
    {"binomial", 2, CALL_Z_ZW, .z_zw = nxz_bin_ui, .word = 2, .check = check_binomial},
    {"fib", 1, CALL_Z_W, .z_w = nxz_fib_ui, .word = 1, .check = check_fib},
    {"random", 1, CALL_Z_W, .z_w = random_bits, .word = 1, .check = check_random},
};

/* r = the row's function of the arguments a[0..arity-1]; a may be clobbered. */
static void call_function(const function *f, nxz_ptr r, nxz_ptr *a) {
  int v;
  switch (f->shape) {
    case CALL_Z_Z: f->z_z(r, a[0]); return;
    case CALL_Z_ZZ: f->z_zz(r, a[0], a[1]); return;
    case CALL_Z_ZZZ: f->z_zzz(r, a[0], a[1], a[2]); return;
    case CALL_Z_ZW: f->z_zw(r, a[0], nxz_get_ui(a[1])); return;
    case CALL_Z_W: f->z_w(r, nxz_get_ui(a[0])); return;
    case CALL_Q_ZZ: f->qr_zz(r, a[2], a[0], a[1]); return;
    case CALL_R_ZZ: f->qr_zz(a[2], r, a[0], a[1]); return;
    case CALL_I_ZZ: v = f->i_zz(a[0], a[1]); nxz_set_si(r, (v > 0) - (v < 0)); return;
    case CALL_I_Z: nxz_set_si(r, f->i_z(a[0])); return;
    case CALL_I_ZI: nxz_set_si(r, f->i_zi(a[0], f->int_arg)); return;
  }
}

static unsigned long bit_length(nxz_srcptr x) { return nxz_size(x) == 0 ? 0 : nxz_sizeinbase(x, 2); }

static int parse_expr(parser *ps, nxz_ptr r);

/* number: decimal digits, 0x hex digits or 0b binary digits. */
static int parse_number(parser *ps, nxz_ptr r) {
  const char *start = ps->p, *digits = ps->p;
  int base = 10;
  size_t len;
  char *copy;
  int ok;
  if (start[0] == '0' && (start[1] == 'x' || start[1] == 'X')) {
    base = 16;
    digits += 2;
  } else if (start[0] == '0' && (start[1] == 'b' || start[1] == 'B')) {
    base = 2;
    digits += 2;
  }
  ps->p = digits;
  while (isalnum((unsigned char)*ps->p)) ps->p++;
  len = (size_t)(ps->p - digits);
  if (len == 0) {
    fail(ps, base == 16 ? "expected hexadecimal digits" : "expected binary digits");
    return 0;
  }
  copy = malloc(len + 1);
  if (copy == NULL) {
    fail(ps, "out of memory");
    return 0;
  }
  memcpy(copy, digits, len);
  copy[len] = '\0';
  ok = nxz_set_str(r, copy, base) == 0;
  free(copy);
  if (!ok) {
    ps->p = start;
    fail(ps, base == 10 ? "malformed decimal number" : base == 16 ? "malformed hexadecimal number"
                                                                   : "malformed binary number");
  }
  return ok;
}

/* name(a, ...) for the names in `functions`. */
static int parse_call(parser *ps, nxz_ptr r) {
  const char *start = ps->p, *at[3] = {NULL, NULL, NULL};
  size_t len = 0, k = sizeof functions / sizeof functions[0], i;
  const function *f = NULL;
  nxz_t a0, a1, a2;
  nxz_ptr a[3];
  int ok = 1, n;
  while (isalnum((unsigned char)start[len]) || start[len] == '_') len++;
  for (i = 0; i < k; i++)
    if (strlen(functions[i].name) == len && strncmp(functions[i].name, start, len) == 0) f = &functions[i];
  if (f == NULL) {
    char msg[80];
    snprintf(msg, sizeof msg, "unknown name '%.*s'", len > 40 ? 40 : (int)len, start);
    fail(ps, msg);
    return 0;
  }
  ps->p += len;
  skip_space(ps);
  if (*ps->p != '(') {
    fail(ps, "expected '('");
    return 0;
  }
  ps->p++;
  nxz_init(a0);
  nxz_init(a1);
  nxz_init(a2);
  a[0] = a0;
  a[1] = a1;
  a[2] = a2;
  for (n = 0; ok && n < f->arity; n++) {
    if (n > 0) {
      skip_space(ps);
      if (*ps->p != ',') {
        fail(ps, "expected ','");
        ok = 0;
        break;
      }
      ps->p++;
    }
    skip_space(ps);
    at[n] = ps->p;
    ok = parse_expr(ps, a[n]);
  }
  if (ok) {
    skip_space(ps);
    if (*ps->p != ')') {
      fail(ps, "expected ')'");
      ok = 0;
    } else {
      ps->p++;
    }
  }
  if (ok && f->nonzero && nxz_cmp_ui(a[f->nonzero - 1], 0) == 0)
    ok = fail_arg(ps, at[f->nonzero - 1], "division by zero");
  if (ok && f->nonnegative && nxz_cmp_ui(a[f->nonnegative - 1], 0) < 0)
    ok = fail_arg(ps, at[f->nonnegative - 1], "negative argument");
  if (ok && f->word && (nxz_cmp_si(a[f->word - 1], f->word_min) < 0 || !nxz_fits_ulong_p(a[f->word - 1]))) {
    char msg[80];
    snprintf(msg, sizeof msg, "argument out of range (%d to %lu)", f->word_min, ULONG_MAX);
    ok = fail_arg(ps, at[f->word - 1], msg);
  }
  if (ok && f->check) ok = f->check(ps, a, at);
  if (ok) call_function(f, r, a);
  nxz_clear(a0);
  nxz_clear(a1);
  nxz_clear(a2);
  return ok;
}

static int parse_primary(parser *ps, nxz_ptr r) {
  skip_space(ps);
  if (*ps->p == '(') {
    ps->p++;
    if (!parse_expr(ps, r)) return 0;
    skip_space(ps);
    if (*ps->p != ')') {
      fail(ps, "expected ')'");
      return 0;
    }
    ps->p++;
    return 1;
  }
  if (isdigit((unsigned char)*ps->p)) return parse_number(ps, r);
  if (isalpha((unsigned char)*ps->p)) return parse_call(ps, r);
  if (*ps->p == '\0')
    fail(ps, "unexpected end of expression");
  else {
    char msg[40];
    snprintf(msg, sizeof msg, "unexpected character '%c'", *ps->p);
    fail(ps, msg);
  }
  return 0;
}

/* postfix: primary followed by any number of '!'. */
static int parse_postfix(parser *ps, nxz_ptr r) {
  if (!parse_primary(ps, r)) return 0;
  for (;;) {
    skip_space(ps);
    if (*ps->p != '!') return 1;
    if (nxz_cmp_ui(r, 0) < 0) {
      fail(ps, "factorial of a negative number");
      return 0;
    }
    if (nxz_cmp_ui(r, MAX_FACTORIAL) > 0) {
      fail(ps, "factorial argument too large");
      return 0;
    }
    if (nxz_cmp_ui(r, 2) > 0) {
      /* log2 n! = n (log2 n - log2 e) + log2(2 pi n) / 2, roughly. */
      double n = (double)nxz_get_ui(r), l = approx_log2(n);
      if (!check_size(ps, n * (l - 1.4426950408889634) + (l + 2.65) / 2)) return 0;
    }
    nxz_fac_ui(r, nxz_get_ui(r));
    ps->p++;
  }
}

static int parse_unary(parser *ps, nxz_ptr r);

/* power: postfix ['^' unary], right associative. */
static int parse_power(parser *ps, nxz_ptr r) {
  nxz_t e;
  const char *at;
  unsigned long bits;
  int ok;
  if (!parse_postfix(ps, r)) return 0;
  skip_space(ps);
  if (*ps->p != '^') return 1;
  at = ps->p++;
  nxz_init(e);
  ok = parse_unary(ps, e);
  if (ok) {
    const char *here = ps->p;
    ps->p = at;
    bits = bit_length(r);
    if (nxz_cmp_ui(e, 0) < 0) {
      fail(ps, "negative exponent");
      ok = 0;
    } else if (bits > 1 && !check_size(ps, nxz_get_d(e) * log2_abs(r))) {
      ok = 0;
    } else if (bits <= 1) {
      /* 0, 1, -1: the exponent only matters through its parity and zero. */
      unsigned long small = nxz_cmp_ui(e, 0) == 0 ? 0 : nxz_tstbit(e, 0) ? 1 : 2;
      nxz_pow_ui(r, r, small);
    } else {
      nxz_pow_ui(r, r, nxz_get_ui(e));
    }
    ps->p = here;
  }
  nxz_clear(e);
  return ok;
}

static int parse_unary_at(parser *ps, nxz_ptr r) {
  skip_space(ps);
  if (*ps->p == '-') {
    ps->p++;
    if (!parse_unary(ps, r)) return 0;
    nxz_neg(r, r);
    return 1;
  }
  if (*ps->p == '+') {
    ps->p++;
    return parse_unary(ps, r);
  }
  return parse_power(ps, r);
}

/* Every recursion of the grammar (a sign, an exponent, a group, a function
 * argument) passes through here, so this is where the depth is bounded. */
static int parse_unary(parser *ps, nxz_ptr r) {
  int ok;
  if (ps->depth >= MAX_DEPTH) {
    skip_space(ps);
    fail(ps, "expression nested too deeply");
    return 0;
  }
  ps->depth++;
  ok = parse_unary_at(ps, r);
  ps->depth--;
  return ok;
}

static int parse_term(parser *ps, nxz_ptr r) {
  nxz_t b, rem;
  int ok;
  if (!parse_unary(ps, r)) return 0;
  nxz_init(b);
  nxz_init(rem);
  ok = 1;
  for (;;) {
    const char *at;
    char op;
    skip_space(ps);
    op = *ps->p;
    if (op != '*' && op != '/' && op != '%') break;
    at = ps->p++;
    if (!parse_unary(ps, b)) {
      ok = 0;
      break;
    }
    if (op == '*') {
      nxz_mul(r, r, b);
      continue;
    }
    if (nxz_cmp_ui(b, 0) == 0) {
      ps->p = at;
      fail(ps, "division by zero");
      ok = 0;
      break;
    }
    nxz_fdiv_qr(b, rem, r, b);
    if (op == '/')
      nxz_swap(r, b);
    else
      nxz_swap(r, rem);
  }
  nxz_clear(b);
  nxz_clear(rem);
  return ok;
}

static int parse_expr(parser *ps, nxz_ptr r) {
  nxz_t b;
  int ok = 1;
  if (!parse_term(ps, r)) return 0;
  nxz_init(b);
  for (;;) {
    char op;
    skip_space(ps);
    op = *ps->p;
    if (op != '+' && op != '-') break;
    ps->p++;
    if (!parse_term(ps, b)) {
      ok = 0;
      break;
    }
    if (op == '+')
      nxz_add(r, r, b);
    else
      nxz_sub(r, r, b);
  }
  nxz_clear(b);
  return ok;
}

static double seconds_since(clock_t start) { return (double)(clock() - start) / CLOCKS_PER_SEC; }

/* Progress while a long conversion runs: once a second after the first, a
 * line on standard error (only when it is a terminal) with the seconds so
 * far. The handler only formats a number and writes. */
static char progress_text[96];
static size_t progress_len;
static volatile sig_atomic_t progress_seconds;

static void progress_tick(int sig) {
  char buf[160], digits[24];
  size_t n = 0, d = 0;
  unsigned long t = (unsigned long)++progress_seconds;
  (void)sig;
  buf[n++] = '\r';
  memcpy(buf + n, progress_text, progress_len);
  n += progress_len;
  do digits[d++] = (char)('0' + t % 10); while ((t /= 10) != 0);
  while (d > 0) buf[n++] = digits[--d];
  buf[n++] = ' ';
  buf[n++] = 's';
  if (write(STDERR_FILENO, buf, n) < 0) return;
  alarm(1);
}

static void progress_start(size_t digits) {
  struct sigaction sa;
  if (!isatty(STDERR_FILENO)) return;
  snprintf(progress_text, sizeof progress_text, "orvek-calc: printing %zu digits... ", digits);
  progress_len = strlen(progress_text);
  progress_seconds = 0;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = progress_tick;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGALRM, &sa, NULL);
  alarm(1);
}

static void progress_stop(void) {
  if (!isatty(STDERR_FILENO)) return;
  alarm(0);
  signal(SIGALRM, SIG_IGN);
  if (progress_seconds > 0 && write(STDERR_FILENO, " done\n", 6) < 0) return;
}

/* The output format of --format, checked by format_base; null for none. */
static const char *format;

/* The base of fmt's one integer directive (8, 10 or 16), or 0 when fmt is
 * not text with exactly one directive "%" [-+ #0']* digits* [. digits*] "Z"
 * and one of d i u o x X, besides any "%%". */
static int format_base(const char *fmt) {
  int base = 0;
  const char *p = fmt;
  while ((p = strchr(p, '%')) != NULL) {
    p++;
    if (*p == '%') {
      p++;
      continue;
    }
    if (base != 0) return 0;
    while (*p != '\0' && strchr("-+ #0'", *p) != NULL) p++;
    while (isdigit((unsigned char)*p)) p++;
    if (*p == '.') {
      p++;
      while (isdigit((unsigned char)*p)) p++;
    }
    if (*p++ != 'Z' || *p == '\0' || strchr("diuoxX", *p) == NULL) return 0;
    base = *p == 'o' ? 8 : *p == 'x' || *p == 'X' ? 16 : 10;
    p++;
  }
  return base;
}

/* Evaluates and prints one expression; returns 1 on success. */
static int run(const char *text, int base, int timing) {
  parser ps;
  nxz_t r;
  clock_t start = clock();
  double eval_time;
  int ok;
  ps.text = text;
  ps.p = text;
  ps.depth = 0;
  ps.error[0] = '\0';
  nxz_init(r);
  ok = parse_expr(&ps, r);
  if (ok) {
    skip_space(&ps);
    if (*ps.p == ')') {
      fail(&ps, "unmatched ')'");
      ok = 0;
    } else if (*ps.p != '\0') {
      char msg[48];
      snprintf(msg, sizeof msg, "unexpected character '%c'", *ps.p);
      fail(&ps, msg);
      ok = 0;
    }
  }
  eval_time = seconds_since(start);
  if (ok) {
    clock_t out_start = clock();
    if (format != NULL) base = format_base(format);
    progress_start(nxz_sizeinbase(r, base < 0 ? -base : base < 2 ? 10 : base));
    if (format != NULL)
      onx_printf(format, r);
    else
      nxz_out_str(stdout, base, r);
    progress_stop();
    putchar('\n');
    fflush(stdout);
    if (timing)
      fprintf(stderr, "time: %.6f s to evaluate, %.6f s to print\n", eval_time, seconds_since(out_start));
  } else {
    size_t len = strlen(text);
    fprintf(stderr, "orvek-calc: %s in '%.*s%s'\n", ps.error, len > 60 ? 60 : (int)len, text,
            len > 60 ? "..." : "");
  }
  nxz_clear(r);
  return ok;
}

static void usage(FILE *to) {
  size_t i, col;
  fputs("usage: orvek-calc [--base N | --format FMT] [--seed N] [--time] [--max-digits N]\n"
        "                  [EXPRESSION...]\n"
        "Evaluates integer expressions with + - * / % ^ ! and parentheses;\n"
        "numbers in decimal, 0x hexadecimal or 0b binary. Without expressions,\n"
        "reads one per line from standard input.\n"
        "  a / b   quotient rounded toward minus infinity (7/2 = 3, -7/2 = -4)\n"
        "  a % b   the matching remainder, with the sign of b (-7%3 = 2, 7%-3 = -2)\n"
        "  a ^ b   power, right associative; n!  factorial\n"
        "Functions:",
        to);
  for (i = 0, col = 10; i < sizeof functions / sizeof functions[0]; i++) {
    size_t len = strlen(functions[i].name) + 1;
    if (col + len > 78) {
      fputs("\n ", to);
      col = 1;
    }
    fprintf(to, " %s", functions[i].name);
    col += len;
  }
  fputs("\n"
        "  tdiv, fdiv, cdiv: quotient rounded toward zero, minus or plus infinity;\n"
        "  tmod, fmod, cmod: the matching remainders; cmp(a, b): -1, 0 or 1.\n"
        "  gcd(a, b), lcm(a, b); invert(a, m): a^-1 mod |m|; powm(b, e, m): b^e mod |m|\n"
        "  (e < 0 needs an inverse of b); jacobi(a, b) for odd b > 0; kronecker(a, b).\n"
        "  sqrt(x), root(x, k): truncated roots (k >= 1, even k needs x >= 0).\n"
        "  isprime(x): 2 if |x| is prime, 1 if probably prime, 0 if composite.\n"
        "  nextprime(x): least prime above x; binomial(n, k): C(n, k), any n, k >= 0;\n"
        "  fib(n): Fibonacci number, n >= 0; random(bits): uniform in 0 .. 2^bits-1.\n"
        "Options:\n"
        "  --base N        output base 2..62, or -2..-36 for upper-case letters\n"
        "  --format FMT    print results as onx_printf(FMT, r): one %Z directive\n"
        "                  such as %#Zx or [%10Zd], and %% for a '%'; the format\n"
        "                  wins over --base\n"
        "  --seed N        seed of random(), for the same numbers on every run\n"
        "                  (default: from the clock)\n"
        "  --time          time to evaluate and print, on standard error\n"
        "  --max-digits N  refuse powers, factorials, binomials, Fibonacci and\n"
        "                  random numbers estimated above N decimal digits\n"
        "                  (default 10000000; 0 lifts the limit)\n",
        to);
}

/* Evaluates the lines of standard input; returns the count of failures, or
 * -1 when out of memory. */
static int run_lines(int base, int timing) {
  size_t cap = 256, len;
  char *line = malloc(cap);
  int c = 0, failures = 0;
  if (line == NULL) return -1;
  while (c != EOF) {
    len = 0;
    while ((c = getchar()) != EOF && c != '\n') {
      if (len + 1 >= cap) {
        char *grown = realloc(line, cap * 2);
        if (grown == NULL) {
          free(line);
          return -1;
        }
        line = grown;
        cap *= 2;
      }
      line[len++] = (char)c;
    }
    line[len] = '\0';
    {
      const char *s = line;
      while (isspace((unsigned char)*s)) s++;
      if (*s == '\0') continue;
    }
    failures += !run(line, base, timing);
  }
  free(line);
  return failures;
}

int main(int argc, char **argv) {
  int base = 10, timing = 0, failures = 0, expressions = 0, options_done = 0, seeded = 0, i;
  unsigned long seed = 0;
  /* Options first, wherever they stand. */
  for (i = 1; i < argc; i++) {
    const char *a = argv[i];
    if (options_done || strncmp(a, "--", 2) != 0) continue;
    if (strcmp(a, "--") == 0) {
      options_done = 1;
    } else if (strcmp(a, "--time") == 0) {
      timing = 1;
    } else if (strcmp(a, "--help") == 0) {
      usage(stdout);
      return 0;
    } else if (strcmp(a, "--base") == 0 || strncmp(a, "--base=", 7) == 0) {
      const char *v = a[6] == '=' ? a + 7 : (i + 1 < argc ? argv[++i] : NULL);
      char *end;
      long b;
      if (v == NULL) {
        fprintf(stderr, "orvek-calc: --base needs a value\n");
        return 1;
      }
      b = strtol(v, &end, 10);
      if (*v == '\0' || *end != '\0' || !((b >= 2 && b <= 62) || (b >= -36 && b <= -2))) {
        fprintf(stderr, "orvek-calc: bad base '%s' (2..62, or -2..-36 for upper case)\n", v);
        return 1;
      }
      base = (int)b;
    } else if (strcmp(a, "--max-digits") == 0 || strncmp(a, "--max-digits=", 13) == 0) {
      const char *v = a[12] == '=' ? a + 13 : (i + 1 < argc ? argv[++i] : NULL);
      char *end;
      double m;
      if (v == NULL) {
        fprintf(stderr, "orvek-calc: --max-digits needs a value\n");
        return 1;
      }
      m = strtod(v, &end);
      if (*v == '\0' || *end != '\0' || !(m >= 0)) {
        fprintf(stderr, "orvek-calc: bad digit limit '%s' (a count, or 0 for none)\n", v);
        return 1;
      }
      max_digits = m;
    } else if (strcmp(a, "--seed") == 0 || strncmp(a, "--seed=", 7) == 0) {
      const char *v = a[6] == '=' ? a + 7 : (i + 1 < argc ? argv[++i] : NULL);
      char *end;
      if (v == NULL) {
        fprintf(stderr, "orvek-calc: --seed needs a value\n");
        return 1;
      }
      errno = 0;
      seed = strtoul(v, &end, 10);
      if (!isdigit((unsigned char)*v) || *end != '\0' || errno != 0) {
        fprintf(stderr, "orvek-calc: bad seed '%s' (0..%lu)\n", v, ULONG_MAX);
        return 1;
      }
      seeded = 1;
    } else if (strcmp(a, "--format") == 0 || strncmp(a, "--format=", 9) == 0) {
      const char *v = a[8] == '=' ? a + 9 : (i + 1 < argc ? argv[++i] : NULL);
      if (v == NULL) {
        fprintf(stderr, "orvek-calc: --format needs a value\n");
        return 1;
      }
      if (format_base(v) == 0) {
        fprintf(stderr, "orvek-calc: bad format '%s' (one %%Z directive, e.g. %%#Zx)\n", v);
        return 1;
      }
      format = v;
    } else {
      fprintf(stderr, "orvek-calc: unknown option '%s'\n", a);
      usage(stderr);
      return 1;
    }
  }
  onx_randinit_default(rstate);
  if (!seeded) {
    /* Different for runs started a moment apart. */
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    seed = (unsigned long)now.tv_sec * 1000000000UL + (unsigned long)now.tv_nsec;
  }
  onx_randseed_ui(rstate, seed);
  options_done = 0;
  for (i = 1; i < argc; i++) {
    const char *a = argv[i];
    if (!options_done && strncmp(a, "--", 2) == 0) {
      if (strcmp(a, "--") == 0) options_done = 1;
      if (strcmp(a, "--base") == 0 || strcmp(a, "--max-digits") == 0 || strcmp(a, "--seed") == 0 ||
          strcmp(a, "--format") == 0)
        i++;
      continue;
    }
    expressions++;
    failures += !run(a, base, timing);
  }
  if (expressions == 0) {
    int n = run_lines(base, timing);
    if (n < 0) fprintf(stderr, "orvek-calc: out of memory\n");
    failures += n < 0 ? 1 : n;
  }
  onx_randclear(rstate);
  return failures ? 1 : 0;
}
