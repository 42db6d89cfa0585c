# The Python side of peers_rational: reads "op digits" lines and prints the
# seconds per fractions.Fraction sum for operands of the same shape.
import random, sys
from fractions import Fraction
from peers_common import best

rng = random.Random(1)
digits = lambda d: rng.randrange(10 ** (d - 1), 10 ** d)
for line in sys.stdin:
    op, d = line.split()
    d = int(d)
    n1, d1, n2 = digits(d), digits(d), digits(d)
    d2 = d1 if op == 'add_common' else digits(d)
    a, b = Fraction(n1, d1), Fraction(n2, d2)
    print(f'{best(lambda: a + b):.9e}', flush=True)
