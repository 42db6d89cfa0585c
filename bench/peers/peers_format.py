# The Python side of bench/peers/peers_format.cpp: reads "op digits" lines
# and prints seconds per operation for each.
import random, sys
from peers_common import best

rng = random.Random(1)
for line in sys.stdin:
    op, d = line.split()
    d = int(d)
    s = str(rng.randrange(10 ** (d - 1), 10 ** d))
    n = int(s)
    if op == 'dec':
        t = best(lambda: '%d' % n)
    elif op == 'hex':
        t = best(lambda: '%#x' % n)
    elif op == 'padded':
        t = best(lambda: '%+40d' % n)
    elif op == 'scan':
        t = best(lambda: int(s))
    print(f'{t:.9e}', flush=True)
