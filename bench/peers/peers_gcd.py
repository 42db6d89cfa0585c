# The Python side of bench/peers/peers_gcd: reads "gcd n" lines and prints
# the seconds of one math.gcd of two random n-limb numbers (the best of a
# few calls, one call from 16384 limbs on).
import math, random, sys, time

def best(fn, n):
    t0 = time.perf_counter()
    fn()
    once = time.perf_counter() - t0
    if n >= 16384:
        return once
    reps = max(1, int(0.02 / max(once, 1e-9)))
    t = float('inf')
    for _ in range(3):
        t0 = time.perf_counter()
        for _ in range(reps):
            fn()
        t = min(t, (time.perf_counter() - t0) / reps)
    return t

rng = random.Random(1)
for line in sys.stdin:
    op, n = line.split()
    n = int(n)
    a = rng.getrandbits(64 * n) | 1 << (64 * n - 1)
    b = rng.getrandbits(64 * n) | 1 << (64 * n - 1)
    print(f'{best(lambda: math.gcd(a, b), n):.9e}', flush=True)
