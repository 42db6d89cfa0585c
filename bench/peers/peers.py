# The Python side of bench/peers: reads "op n" lines, prints seconds per
# operation for each, using the same value shapes as peers.cpp.
import random, sys, time
sys.set_int_max_str_digits(0)

def best(fn):
    t0 = time.perf_counter()
    fn()
    reps = max(1, int(0.02 / max(time.perf_counter() - t0, 1e-9)))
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
