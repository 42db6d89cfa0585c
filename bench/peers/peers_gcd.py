# The Python side of bench/peers/peers_gcd: reads "gcd n" lines and prints
# the seconds of one math.gcd of two random n-limb numbers (the best of a
# few calls, one call from 16384 limbs on).
import math, random, sys

from peers_common import best

rng = random.Random(1)
for line in sys.stdin:
    op, n = line.split()
    n = int(n)
    a = rng.getrandbits(64 * n) | 1 << (64 * n - 1)
    b = rng.getrandbits(64 * n) | 1 << (64 * n - 1)
    print(f'{best(lambda: math.gcd(a, b), n >= 16384):.9e}', flush=True)
