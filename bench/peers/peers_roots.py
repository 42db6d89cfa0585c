# The Python side of peers_roots: reads "op size" lines and prints the
# seconds per call of math.isqrt on a number of that many digits,
# math.factorial, a balanced product tree of decimal.Decimal values (exact
# with enough precision), math.comb(n, n/2) and a Fibonacci doubling.
import decimal, math, random, sys
from peers_common import best

rng = random.Random(1)


def dec_tree(lo, hi):
    if hi - lo < 8:
        r = decimal.Decimal(lo)
        for i in range(lo + 1, hi + 1):
            r *= i
        return r
    mid = (lo + hi) // 2
    return dec_tree(lo, mid) * dec_tree(mid + 1, hi)


def fib(n):
    a, b = 0, 1
    for bit in bin(n)[2:]:
        a, b = a * (2 * b - a), a * a + b * b
        if bit == '1':
            a, b = b, a + b
    return a


def once(fn):
    # Calls of a second or more are timed once.
    import time
    t0 = time.perf_counter()
    fn()
    t = time.perf_counter() - t0
    return t if t > 1 else best(fn)


for line in sys.stdin:
    op, n = line.split()
    n = int(n)
    if op == 'isqrt':
        x = rng.randrange(10 ** (n - 1), 10 ** n)
        t = once(lambda: math.isqrt(x))
    elif op == 'factorial':
        t = once(lambda: math.factorial(n))
    elif op == 'factorial_tree':
        ctx = decimal.getcontext()
        ctx.prec = decimal.MAX_PREC
        ctx.Emax = decimal.MAX_EMAX
        t = once(lambda: dec_tree(1, n))
    elif op == 'comb':
        t = once(lambda: math.comb(n, n // 2))
    elif op == 'fib':
        t = once(lambda: fib(n))
    print(f'{t:.9e}', flush=True)
