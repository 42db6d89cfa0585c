#!/usr/bin/env python3
"""Decimal conversion in orvek against Python's int, side by side.

    bench/radix_vs_python.py [build-dir]

Runs bench_radix from the build directory (default: build) and the same
conversions in this Python (str(n) and int(s) on numbers of 10^3 .. 10^6
decimal digits), then prints the time per conversion of each and the ratio
Python / orvek.
"""
import json
import os
import subprocess
import sys
import time

sys.set_int_max_str_digits(0)

SIZES = [1000, 10000, 100000, 1000000]


def decimal_text(digits):
    # Any digits do; the shape matches bench_radix (leading digit nonzero).
    import random
    rng = random.Random(digits)
    s = ''.join(rng.choice('0123456789') for _ in range(digits))
    return ('7' + s[1:]) if s[0] == '0' else s


def best(fn, budget=1.0):
    t0 = time.perf_counter()
    fn()
    once = time.perf_counter() - t0
    reps = max(1, int(0.05 / max(once, 1e-9)))
    rounds = 1 if once * reps > budget else 3
    t = once
    for _ in range(rounds):
        t0 = time.perf_counter()
        for _ in range(reps):
            fn()
        t = min(t, (time.perf_counter() - t0) / reps)
    return t


def orvek_times(build):
    exe = os.path.join(build, 'bench', 'bench_radix')
    out = subprocess.run([exe, '--benchmark_format=json', '--benchmark_min_time=0.2'],
                         check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)['benchmarks']:
        name, arg = b['name'].split('/')[:2]
        scale = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}[b['time_unit']]
        times[(name, int(arg))] = b['real_time'] * scale
    return times


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'build')
    ours = orvek_times(build)
    print(f'{"conversion":<22}{"digits":>9}{"orvek":>14}{"python":>14}{"python/orvek":>14}')
    for op, bench_name in (('integer -> decimal', 'BM_IntegerToDecimal'),
                           ('decimal -> integer', 'BM_DecimalToInteger')):
        for d in SIZES:
            s = decimal_text(d)
            n = int(s)
            py = best((lambda: str(n)) if bench_name == 'BM_IntegerToDecimal' else (lambda: int(s)))
            o = ours[(bench_name, d)]
            print(f'{op:<22}{d:>9}{o * 1e3:>12.3f}ms{py * 1e3:>12.3f}ms{py / o:>13.1f}x')


if __name__ == '__main__':
    main()
