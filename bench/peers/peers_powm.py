# The Python side of peers_powm: reads "op bits" lines and prints the
# seconds per pow(b, e, m) (op powm) or pow(b, -1, m) (op invert) for a
# base, exponent and odd modulus of that many bits.
import math, random, sys
from peers_common import best

rng = random.Random(1)
for line in sys.stdin:
    op, bits = line.split()
    bits = int(bits)
    b, e, m = (rng.getrandbits(bits) | (1 << (bits - 1)) for _ in range(3))
    m |= 1
    if op == 'powm':
        print(f'{best(lambda: pow(b, e, m)):.9e}', flush=True)
    else:
        while math.gcd(b, m) != 1:
            b += 1
        print(f'{best(lambda: pow(b, -1, m)):.9e}', flush=True)
