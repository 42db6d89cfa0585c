# The Python side of bench/peers: reads "op n" lines, prints seconds per
# operation for each, using the same value shapes as peers.cpp.
import random, sys
from peers_common import best

rng = random.Random(1)
for line in sys.stdin:
    op, n = line.split()
    n = int(n)
    if op == 'mul':
        a, b = rng.getrandbits(64 * n) | 1 << (64 * n - 1), rng.getrandbits(64 * n) | 1 << (64 * n - 1)
        t = best(lambda: a * b)
    elif op == 'sqr':
        a = rng.getrandbits(64 * n) | 1 << (64 * n - 1)
        t = best(lambda: a * a)
    elif op == 'div':
        a, b = rng.getrandbits(128 * n) | 1 << (128 * n - 1), rng.getrandbits(64 * n) | 1 << (64 * n - 1)
        t = best(lambda: divmod(a, b))
    elif op == 'to_dec':
        a = int('9' * n)
        t = best(lambda: str(a))
    elif op == 'from_dec':
        s = '9' * n
        t = best(lambda: int(s))
    print(f'{t:.9e}', flush=True)
