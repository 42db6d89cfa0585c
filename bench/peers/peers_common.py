# Shared timing of the Python sides of bench/peers: the best time per call,
# calibrated to about 20 ms per measurement, as peers_common.hpp does.
import sys, time
sys.set_int_max_str_digits(0)


def best(fn, single=False):
    """Best seconds per call of fn; with single, the time of one call (for
    operations too slow to repeat)."""
    t0 = time.perf_counter()
    fn()
    if single:
        return time.perf_counter() - t0
    reps = max(1, int(0.02 / max(time.perf_counter() - t0, 1e-9)))
    t = float('inf')
    for _ in range(3):
        t0 = time.perf_counter()
        for _ in range(reps):
            fn()
        t = min(t, (time.perf_counter() - t0) / reps)
    return t
