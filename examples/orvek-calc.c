/* orvek-calc: a small command-line calculator over orvek's integers.
 *
 *   orvek-calc '2^4423-1' --base 16
 *   orvek-calc '1000!'
 *   echo '(3+4)*5 % 7' | orvek-calc --time
 *
 * Expressions come from the arguments, or line by line from standard input
 * when there are none. Operators, loosest first:
 *   + -        addition, subtraction
 *   * / %      product, quotient and remainder rounded toward minus infinity
 *   unary -    negation
 *   ^          power (right associative, exponent >= 0)
 *   !          factorial (postfix), computed as a product tree
 * and the functions tdiv(a, b), fdiv, cdiv (quotients rounded toward zero,
 * minus and plus infinity), tmod(a, b), fmod, cmod (the matching
 * remainders) and cmp(a, b) (-1, 0 or 1).
 * Numbers are decimal, or hexadecimal with 0x, or binary with 0b.
 * Options: --base N (output base 2..62, or -2..-36 for upper-case letters),
 * --time (time per expression on standard error), --help.
 * Exit status 0 when every expression was evaluated, 1 otherwise.
 */
#include <orvek.h>

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Results beyond this many bits are refused instead of attempted. */
#define MAX_RESULT_BITS (1UL << 32)
#define MAX_FACTORIAL 100000000UL

typedef struct {
  const char *text; /* the whole expression */
  const char *p;    /* next character */
  char error[160];  /* first error, empty while none */
} parser;

static void fail(parser *ps, const char *msg) {
  if (ps->error[0] == '\0')
    snprintf(ps->error, sizeof ps->error, "%s at position %d", msg, (int)(ps->p - ps->text) + 1);
}

static void skip_space(parser *ps) {
  while (isspace((unsigned char)*ps->p)) ps->p++;
}

/* The named functions: division in its three roundings, and comparison. */
typedef void (*divide_fn)(nxz_ptr q, nxz_ptr r, nxz_srcptr n, nxz_srcptr d);
static const struct {
  const char *name;
  divide_fn divide; /* NULL for cmp */
  int remainder;    /* 1: the result is the remainder */
} functions[] = {
    {"tdiv", nxz_tdiv_qr, 0}, {"tmod", nxz_tdiv_qr, 1}, {"fdiv", nxz_fdiv_qr, 0},
    {"fmod", nxz_fdiv_qr, 1}, {"cdiv", nxz_cdiv_qr, 0}, {"cmod", nxz_cdiv_qr, 1},
    {"cmp", NULL, 0},
};

/* r = lo * (lo + 1) * ... * hi, lo <= hi, halving the range so that the
 * large multiplications are balanced. */
static void range_product(nxz_ptr r, unsigned long lo, unsigned long hi) {
  if (hi - lo < 16) {
    unsigned long k;
    nxz_set_ui(r, lo);
    for (k = lo + 1; k <= hi; k++) nxz_mul_ui(r, r, k);
  } else {
    unsigned long mid = lo + (hi - lo) / 2;
    nxz_t t;
    nxz_init(t);
    range_product(r, lo, mid);
    range_product(t, mid + 1, hi);
    nxz_mul(r, r, t);
    nxz_clear(t);
  }
}

static void factorial(nxz_ptr r, unsigned long n) {
  if (n < 2)
    nxz_set_ui(r, 1);
  else
    range_product(r, 2, n);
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

/* name(a, b) for the names in `functions`. */
static int parse_call(parser *ps, nxz_ptr r) {
  const char *start = ps->p, *at;
  size_t len = 0, i, k = sizeof functions / sizeof functions[0];
  nxz_t b, other;
  int ok;
  while (isalpha((unsigned char)start[len])) len++;
  for (i = 0; i < k; i++)
    if (strlen(functions[i].name) == len && strncmp(functions[i].name, start, len) == 0) break;
  if (i == k) {
    fail(ps, "unknown function");
    return 0;
  }
  ps->p += len;
  skip_space(ps);
  if (*ps->p != '(') {
    fail(ps, "expected '('");
    return 0;
  }
  ps->p++;
  nxz_init(b);
  nxz_init(other);
  ok = parse_expr(ps, r);
  if (ok) {
    skip_space(ps);
    if (*ps->p != ',') {
      fail(ps, "expected ','");
      ok = 0;
    } else {
      ps->p++;
      at = ps->p;
      ok = parse_expr(ps, b);
      skip_space(ps);
      if (ok && *ps->p != ')') {
        fail(ps, "expected ')'");
        ok = 0;
      }
      if (ok) ps->p++;
      if (ok && functions[i].divide == NULL) {
        nxz_set_si(r, (long)((nxz_cmp(r, b) > 0) - (nxz_cmp(r, b) < 0)));
      } else if (ok && nxz_cmp_ui(b, 0) == 0) {
        ps->p = at;
        fail(ps, "division by zero");
        ok = 0;
      } else if (ok) {
        functions[i].divide(b, other, r, b);
        nxz_swap(r, functions[i].remainder ? other : b);
      }
    }
  }
  nxz_clear(b);
  nxz_clear(other);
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
    factorial(r, nxz_get_ui(r));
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
    } else if (bits > 1 && (!nxz_fits_ulong_p(e) || nxz_get_ui(e) > MAX_RESULT_BITS / (bits - 1))) {
      fail(ps, "result too large");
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

static int parse_unary(parser *ps, nxz_ptr r) {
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

/* Evaluates and prints one expression; returns 1 on success. */
static int run(const char *text, int base, int timing) {
  parser ps;
  nxz_t r;
  clock_t start = clock();
  double eval_time;
  int ok;
  ps.text = text;
  ps.p = text;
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
    nxz_out_str(stdout, base, r);
    putchar('\n');
    fflush(stdout);
    if (timing)
      fprintf(stderr, "time: %.6f s to evaluate, %.6f s to print\n", eval_time, seconds_since(out_start));
  } else {
    fprintf(stderr, "orvek-calc: %s in '%s'\n", ps.error, text);
  }
  nxz_clear(r);
  return ok;
}

static void usage(FILE *to) {
  fputs("usage: orvek-calc [--base N] [--time] [EXPRESSION...]\n"
        "Evaluates integer expressions with + - * / % ^ ! and parentheses,\n"
        "and the functions tdiv fdiv cdiv tmod fmod cmod cmp of two arguments;\n"
        "numbers in decimal, 0x hexadecimal or 0b binary. Without expressions,\n"
        "reads one per line from standard input.\n",
        to);
}

int main(int argc, char **argv) {
  int base = 10, timing = 0, failures = 0, expressions = 0, options_done = 0, i;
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
    } else {
      fprintf(stderr, "orvek-calc: unknown option '%s'\n", a);
      usage(stderr);
      return 1;
    }
  }
  options_done = 0;
  for (i = 1; i < argc; i++) {
    const char *a = argv[i];
    if (!options_done && strncmp(a, "--", 2) == 0) {
      if (strcmp(a, "--") == 0) options_done = 1;
      if (strcmp(a, "--base") == 0) i++;
      continue;
    }
    expressions++;
    failures += !run(a, base, timing);
  }
  if (expressions == 0) {
    size_t cap = 256, len;
    char *line = malloc(cap);
    int c = 0;
    if (line == NULL) return 1;
    while (c != EOF) {
      len = 0;
      while ((c = getchar()) != EOF && c != '\n') {
        if (len + 1 >= cap) {
          char *grown = realloc(line, cap * 2);
          if (grown == NULL) {
            free(line);
            fprintf(stderr, "orvek-calc: out of memory\n");
            return 1;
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
  }
  return failures ? 1 : 0;
}
