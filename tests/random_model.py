#!/usr/bin/env python3
"""A small independent model of the random generators and the random-integer
functions, standard library only: the known answers of test_random.cpp.

Run with --default-state to print the Twister's start table (the words that
seeding with 5489 gives) as it stands in random/randmt.cpp.

As a filter it reads one command per line and prints one hexadecimal result
per draw:
  mt                      unseeded Twister          lc A C M2EXP   generator
  mtseed S                seeded Twister            lcsize SIZE    scheme row
  seed S                  reseed the current state
  b N  m N  r N           urandomb / urandomm / rrandomb
  bui N  mui N            onx_urandomb_ui / onx_urandomm_ui
"""
import sys

N, M, UPPER, LOWER, MATRIX = 624, 397, 0x80000000, 0x7FFFFFFF, 0x9908B0DF


def recalc(w):
    for i in range(N):
        y = (w[i] & UPPER) | (w[(i + 1) % N] & LOWER)
        w[i] = w[(i + M) % N] ^ (y >> 1) ^ (MATRIX if y & 1 else 0)


def seeded_words(seed):
    s = seed % (2**19937 - 20027) + 2
    top = 1 << 19937

    def fold(x):
        while x >= top:
            x = (x & (top - 1)) + 20023 * (x >> 19937)
        return x

    x = s
    for bit in bin(0x40118124)[3:]:
        x = fold(x * x)
        if bit == '1':
            x = fold(x * s)
    w = [0] * N
    if x >> 19936 & 1:
        w[0] = UPPER
        x ^= 1 << 19936
    for i in range(1, N):
        w[i] = x & 0xFFFFFFFF
        x >>= 32
    for _ in range(3):
        recalc(w)
    return w


class Twister:
    def __init__(self, seed=5489):
        self.w, self.i = seeded_words(seed), 128

    def seed(self, s):
        self.__init__(s)

    def word(self):
        if self.i >= N:
            recalc(self.w)
            self.i = 0
        y = self.w[self.i]
        self.i += 1
        y ^= y >> 11
        y ^= (y << 7) & 0x9D2C5680
        y ^= (y << 15) & 0xEFC60000
        y ^= y >> 18
        return y

    def get(self, nbits):
        r, pos = 0, 0
        for _ in range(nbits // 64):
            r |= self.word() << pos
            r |= self.word() << (pos + 32)
            pos += 64
        b = nbits % 64
        if b:
            r |= (self.word() & ((1 << min(b, 32)) - 1)) << pos
            if b > 32:
                r |= (self.word() & ((1 << (b - 32)) - 1)) << (pos + 32)
        return r


SCHEMES = [(32, 0x29CF535), (34, 0xA3D73AD), (36, 0x28F725C5), (38, 0xA3DD5CDD),
           (40, 0x28F5DA175), (56, 0xAA7D735234C0DD), (64, 0xBAECD515DAF0B49D),
           (100, 0x292787EBD3329AD7E7575E2FD), (128, 0x48A74F367FA7B5C8ACBB36901308FA85),
           (156, 0x78A7FDDDC43611B527C3F1D760F36E5D7FC7C45),
           (196, 0x41BA2E104EE34C66B3520CE706A56498DE6D44721E5E24F5),
           (200, 0x4E5A24C38B981EAFE84CD9D0BEC48E83911362C114F30072C5),
           (256, 0xAF66BA932AAF58A071FD8F0742A99A0C76982D648509973DB802303128A14CB5)]


class Congruential:
    """X <- a X + c mod 2^m; a step gives X >> (m // 2), m - m // 2 bits."""

    def __init__(self, a, c, m):
        self.a, self.c, self.m, self.x = a % 2**m, c, m, 1

    def seed(self, s):
        self.x = s % 2**self.m

    def step(self):
        self.x = (self.a * self.x + self.c) % 2**self.m
        return self.x >> (self.m // 2)

    def get(self, nbits):
        chunk, r, pos = self.m - self.m // 2, 0, 0
        while pos < nbits:
            r |= self.step() << pos
            pos += chunk
        return r % 2**nbits


def scheme(size):
    for m, a in SCHEMES:
        if m // 2 >= size:
            return Congruential(a, 1, m)
    raise ValueError(size)


def urandomm(g, n):
    n = abs(n)
    nbits = (n - 1).bit_length()
    if nbits == 0:
        return 0
    for _ in range(80):
        r = g.get(nbits)
        if r < n:
            return r
    return r - n


def rrandomb(g, nbits):
    if nbits == 0:
        return 0
    x = 2**nbits - 1
    cap = (nbits // (g.get(32) % 4 + 1)) % 2**32 or 1
    bi = nbits
    while True:
        chunk = g.get(32) % cap + 1
        bi = max(bi - chunk, 0)
        if bi == 0:
            return x
        x ^= 1 << bi
        chunk = g.get(32) % cap + 1
        bi = max(bi - chunk, 0)
        x += 1 << bi
        if bi == 0:
            return x


def main():
    if sys.argv[1:] == ['--default-state']:
        w = seeded_words(5489)
        for i in range(0, N, 6):
            print('    ' + ' '.join('0x%08x,' % v for v in w[i:i + 6]))
        return
    g = None
    for line in sys.stdin:
        op, *args = line.split()
        v = [int(a, 0) for a in args]
        if op == 'mt':
            g = Twister()
        elif op == 'mtseed':
            g = Twister(v[0])
        elif op == 'lc':
            g = Congruential(*v)
        elif op == 'lcsize':
            g = scheme(v[0])
        elif op == 'seed':
            g.seed(v[0])
        elif op in ('b', 'bui'):
            print('%x' % g.get(min(v[0], 64) if op == 'bui' else v[0]))
        elif op in ('m', 'mui'):
            print('%x' % urandomm(g, v[0]))
        elif op == 'r':
            print('%x' % rrandomb(g, v[0]))


if __name__ == '__main__':
    main()
