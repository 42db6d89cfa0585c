# The Python side of peers_float: reads "op digits" lines and prints seconds
# per operation. Float operations use decimal with the context precision set
# to the digits; "pi" is the Chudnovsky series by binary splitting on Python
# ints (the fastest pure-Python way known), then an integer square root and
# the conversion to text, the same work as orvek-pi.
import decimal, math, random, sys, time
from peers_common import best

def best_or_once(fn):
    # A run of more than half a second is measured once.
    t0 = time.perf_counter()
    fn()
    once = time.perf_counter() - t0
    return once if once > 0.5 else best(fn)

C3_24 = 640320 ** 3 // 24

def split(a, b):
    if b - a == 1:
        if a == 0:
            p = q = 1
        else:
            p = (6 * a - 5) * (2 * a - 1) * (6 * a - 1)
            q = a * a * a * C3_24
        t = p * (13591409 + 545140134 * a)
        return p, q, (-t if a & 1 else t)
    m = (a + b) // 2
    p1, q1, t1 = split(a, m)
    p2, q2, t2 = split(m, b)
    return p1 * p2, q1 * q2, t1 * q2 + p1 * t2

def pi_digits(d):
    terms = int(d / 14.181647462725477) + 2
    _, q, t = split(0, terms)
    one = 10 ** (d + 10)
    root = math.isqrt(10005 * one * one)
    return str(426880 * root * q // t)[: d + 1]

rng = random.Random(1)
for line in sys.stdin:
    op, d = line.split()
    d = int(d)
    ctx = decimal.Context(prec=d, Emax=decimal.MAX_EMAX, Emin=decimal.MIN_EMIN)
    a = ctx.create_decimal('1.' + ''.join(rng.choice('0123456789') for _ in range(d - 1)))
    b = ctx.create_decimal('1.' + ''.join(rng.choice('0123456789') for _ in range(d - 1)))
    if op == 'mul':
        t = best(lambda: ctx.multiply(a, b))
    elif op == 'div':
        t = best(lambda: ctx.divide(a, b))
    elif op == 'sqrt':
        t = best(lambda: ctx.sqrt(a))
    elif op == 'pi':
        t = best_or_once(lambda: pi_digits(d))
    print(f'{t:.9e}', flush=True)
