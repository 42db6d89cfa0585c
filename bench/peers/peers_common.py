# Shared timing of the Python sides of bench/peers: the best time per call,
# calibrated to about 20 ms per measurement, as peers_common.hpp does.
import sys, time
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
