// Randomized differential stress test of the integer layer and of the
// natural-number entry points beneath it.
//
// A seeded generator draws signed operands whose sizes are log-uniform up to
// a few thousand limbs, with extra weight on the sizes where products,
// squares, divisions and radix conversion switch algorithms, and whose limbs
// have the shapes that break carries (all ones, runs of 0 and B - 1, powers
// of two plus or minus one, sparse bits). A pool of a few records is worked
// on by a random sequence of public calls, each output record picked from
// the same pool, so results alias operands at random. Every call is logged
// as one line "op inputs = outputs"; one Python run per test recomputes every
// line from its inputs and reports the lines that disagree.
//
// Environment (for long runs by hand):
//   ORVEK_STRESS_ROUNDS  rounds (one seed each; default 3)
//   ORVEK_STRESS_SEED    first seed (default fixed)
//   ORVEK_STRESS_LIMBS   largest operand size in limbs (default 6000)
//   ORVEK_STRESS_DUMP    a file that receives the logged lines of the last round
//   ORVEK_STRESS_CLASS   a processor class whose product thresholds to use
//   ORVEK_STRESS_WATCHDOG  seconds one call may take before the test aborts (300)
#include "frame/frame.hpp"
#include "integer_support.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <csignal>
#include <unistd.h>

using namespace orvek::test;

namespace {

// An unset variable and an empty one both give the default. Base 0 lets a value be written in
// decimal, in hex with 0x (a seed such as 0x5eed0001) or in octal with a leading 0. Text that does
// not start with a number reads as 0, because strtoull returns 0 when it converts nothing.
uint64_t env_or(const char* name, uint64_t dflt) {
  const char* s = std::getenv(name);
  return s && *s ? std::strtoull(s, nullptr, 0) : dflt;
}

// A call that never returns is reported with the seed, the operation and
// its operand sizes instead of stalling the suite.
char g_pending[512];
// This runs as a signal handler, perhaps in the middle of an allocation or of stdio output. It
// therefore formats nothing and uses plain write calls on descriptor 2 with the text that watch()
// or Round::pending() has already prepared. Taking a lock here that the interrupted call holds
// would hang the process.
void on_watchdog(int) {
  static const char head[] = "\nstress watchdog: no return from ";
  (void)!write(2, head, sizeof head - 1);
  (void)!write(2, g_pending, std::strlen(g_pending));
  (void)!write(2, "\n", 1);
  // The stuck call cannot be resumed or unwound from a handler, so the whole process ends and the
  // tests queued behind this one do not run.
  std::abort();
}

// Arms the watchdog for one call described by `what`; unwatch() disarms.
void watch(const std::string& what) {
  // Read once per process and then kept. A value of 0, or text that is no number, makes the
  // alarm(seconds) below an alarm(0), which arms nothing, so ORVEK_STRESS_WATCHDOG=0 turns the
  // watchdog off.
  static const unsigned seconds = unsigned(std::strtoul(
      std::getenv("ORVEK_STRESS_WATCHDOG") ? std::getenv("ORVEK_STRESS_WATCHDOG") : "300", nullptr, 0));
  // The text is in place before the alarm is armed, so the handler cannot print the label of an
  // earlier call. Longer text is cut to 511 characters and stays terminated.
  std::snprintf(g_pending, sizeof g_pending, "%s", what.c_str());
  std::signal(SIGALRM, on_watchdog);
  // A process has one alarm, and setting it replaces the pending one. Each watch() thus starts the
  // full time again, and two watched stretches cannot be nested.
  alarm(seconds);
}
void unwatch() { alarm(0); }

// The product thresholds of some processor classes, picked for their
// extremes (smallest and largest cutoffs, Toom-3 just above Toom-2).
struct Cut {
  // Compared with ORVEK_STRESS_CLASS by strcmp, so the spelling must match exactly.
  const char* name;
  // Smallest sizes in limbs for the two multiplication switches (t22, t33) and for the two
  // squaring switches (s2, s3). use_thresholds() copies them one to one into the dispatch table.
  nx_size_t t22, t33, s2, s3;
};
const Cut kClasses[] = {{"generic", 20, 130, 30, 200}, {"pentium4", 12, 81, 18, 113},
                        {"coreinhm", 18, 59, 28, 98},  {"atom", 12, 74, 22, 73},
                        {"k8", 28, 81, 34, 114},       {"bd1", 20, 57, 24, 85},
                        {"bt2", 25, 32, 20, 97},       {"nano", 27, 38, 52, 73}};
// Overwrites the four product cutoffs in the global dispatch table and leaves its other entries
// alone. The new values hold for the whole process until someone writes them again. Call it before
// building a Gen or a Round, because Gen copies edge_sizes() at construction and would otherwise
// aim at the old switch points.
void use_thresholds(const Cut& c) {
  (void)orvek::toom22_mul_cutoff();  // fills the table first
  // These writes must come after the table has been filled, since a later first fill would replace
  // them with the processor's own values.
  nxn_cpuvec.toom22_mul_cutoff = c.t22;
  nxn_cpuvec.toom33_mul_cutoff = c.t33;
  nxn_cpuvec.toom2_sqr_cutoff = c.s2;
  nxn_cpuvec.toom3_sqr_cutoff = c.s3;
}

uint64_t rounds() { return env_or("ORVEK_STRESS_ROUNDS", 3); }
// Each natural-number test adds its own offset (0x1000 to 0x6000) to this seed, and the integer
// test adds none. With fewer than 0x1000 rounds no two tests therefore share a seed.
uint64_t first_seed() { return env_or("ORVEK_STRESS_SEED", 0x5eed0001); }
// The tests that compare with a schoolbook routine or a quadratic check cap this further on their
// own, so raising the variable lengthens only some of them.
size_t max_limbs() { return size_t(env_or("ORVEK_STRESS_LIMBS", 6000)); }

// Sizes at which some algorithm choice changes, read from the dispatch table
// where the choice is per processor.
std::vector<size_t> edge_sizes() {
  // Read at each call instead of being cached, so the list follows thresholds that
  // use_thresholds() has just set.
  const size_t t22 = size_t(orvek::toom22_mul_cutoff()), t33 = size_t(orvek::toom33_mul_cutoff());
  const size_t s2 = size_t(orvek::toom2_sqr_cutoff()), s3 = size_t(orvek::toom3_sqr_cutoff());
  // Multiples of a cutoff are listed because a recursive product of 2 * t22 limbs splits into
  // halves of exactly t22. With t22 = 20 the list holds 19, 20, 40 and 60, and size() then moves
  // each by up to 3 limbs to reach both sides of the switch.
  return {1,       2,       3,       4,       t22,     t33,     s2,      s3,      2 * t22,
          3 * t22, 2 * t33, 3 * t33, 4 * t33, 2 * s3,  3 * s3,  17,      18,      34,
          35,      36,      200,     300,     350,     400,     450,     500,     2000,
          3000,    4000,    std::max<size_t>(1, t22 - 1), std::max<size_t>(1, t33 - 1)};
}

// n moved by a random amount in [-spread, spread], at least lo.
size_t near(Rng& rng, size_t n, size_t spread, size_t lo = 0) {
  // The sum is formed in signed arithmetic so that it may fall below zero before it is clamped.
  // For n = 1, spread = 3 and lo = 0 the raw range is -2 to 4 and the result is 0 to 4; in size_t,
  // -2 would become a huge limb count.
  const long v = long(n) + long(rng.below(2 * spread + 1)) - long(spread);
  return size_t(std::max(v, long(lo)));
}

// Source of all random choices of a test. Its rng is public so that callers draw their own
// decisions from the same stream, which makes one seed reproduce the full run. The price is that
// adding, removing or reordering a draw changes everything that follows for that seed.
class Gen {
 public:
  Gen(uint64_t seed, size_t max) : rng(seed), max_(max), edges_(edge_sizes()) {}

  // A limb count in [lo, max]: zero now and then, near an algorithm edge
  // often, otherwise log-uniform.
  size_t size(size_t lo = 0) {
    size_t n;
    // Of 100 draws, 4 give zero, 36 give a size near an edge and 60 a log-uniform size.
    const uint64_t c = rng.below(100);
    if (c < 4) {
      n = 0;
    } else if (c < 40) {
      n = near(rng, edges_[rng.below(edges_.size())], 3);
      // With a small bound many edges lie above it. Those draws fall back to a log-uniform size
      // instead of being clipped, which would pile them all up at max_.
      if (n > max_) n = log_uniform();
    } else {
      n = log_uniform();
    }
    // The lower bound is applied last, so size(1) turns the zero draws into one limb. Callers use
    // it where an empty operand is not allowed, such as divisors.
    return std::max(n, lo);
  }
  size_t log_uniform() {
    // The top 53 bits of the draw, scaled by 2^-53, give a double u in [0, 1) without rounding.
    const double u = double(rng.next() >> 11) * 0x1p-53;
    // exp(u * log(max + 1)) runs from 1 up to just below max + 1, so truncation gives 1 to max and
    // never 0. For max = 6000, u = 0.5 gives sqrt(6001) = 77.4, hence 77 limbs: half of the draws
    // stay below about that size. The min covers a floating-point result that rounds up to max +
    // 1.
    return std::min(max_, size_t(std::exp(u * std::log(double(max_) + 1.0))));
  }

  // n limbs of a random shape, top limb nonzero.
  Limbs magnitude(size_t n) {
    // Zero is the empty vector; there is no limb that could be the nonzero top one.
    if (n == 0) return {};
    // Each special shape has one chance in ten, and the remaining half of the draws are plain
    // random limbs.
    switch (rng.below(10)) {
      case 0:
        return random_normalized(rng, n, Shape::Ones);
      case 1:
        return random_normalized(rng, n, Shape::Runs);
      case 2:
        return random_normalized(rng, n, Shape::Sparse);
      case 3:
        return random_normalized(rng, n, Shape::TopBit);
      case 4: {  // 2^k + {-1, 0, 1} with k in the top limb
        Limbs v(n, 0);
        const unsigned k = unsigned(rng.below(64));
        // The single set bit makes the value 2^(64(n-1) + k), so the top limb is nonzero for every
        // k.
        v[n - 1] = limb(1) << k;
        const uint64_t d = rng.below(3);
        if (d == 1) v[0] |= 1;
        // Example with n = 3 and k = 5: the two low limbs become all ones and the top limb 32 - 1
        // = 31, which is 2^133 - 1. Adding 1 to such a value carries through every limb.
        if (d == 2) {  // minus one: all ones below bit k of the top limb
          for (size_t i = 0; i + 1 < n; ++i) v[i] = ~limb(0);
          v[n - 1] -= 1;
          // For k = 0 the top limb would drop from 1 to 0 and the number would have n - 1 limbs.
          // Filling it with ones keeps the promise of exactly n limbs.
          if (v[n - 1] == 0) v[n - 1] = ~limb(0);  // keep the size: 2^(64n) - 1
        }
        return v;
      }
      default:
        return random_normalized(rng, n, Shape::Random);
    }
  }

  // Builds the record through the library's write and finish pair instead of through text, so
  // operands of any size are cheap to make. The previous value of z is lost.
  void fill(nxz_ptr z, size_t n, bool allow_negative = true) {
    Limbs v = magnitude(n);
    // Room for one limb is requested even when n is 0, so the request is never for zero limbs; the
    // finish call below still records size 0.
    nx_ptr p = nxz_limbs_write(z, nx_size_t(std::max<size_t>(n, 1)));
    for (size_t i = 0; i < n; ++i) p[i] = v[i];
    const bool neg = allow_negative && rng.below(2);
    // The sign of the value travels as the sign of the limb count. For n = 0 both branches pass 0,
    // so there is no negative zero.
    nxz_limbs_finish(z, neg ? -nx_size_t(n) : nx_size_t(n));
  }

  // A one-limb operand that is never 0, which division_ui() relies on because it divides by the
  // result. The cases favour small values, values at and just below the largest limb, single bits,
  // and 2^63 and 2^63 + 1, where a signed reading changes sign.
  limb word() {
    switch (rng.below(8)) {
      case 0: return 1 + rng.below(16);
      case 1: return ~limb(0) - rng.below(2);
      case 2: return limb(1) << rng.below(64);
      case 3: return (limb(1) << 63) + rng.below(2);
      case 4: return 1 + rng.below(1000000);
      default: {
        limb w = rng.next();
        return w ? w : 1;
      }
    }
  }

  Rng rng;

 private:
  size_t max_;
  std::vector<size_t> edges_;
};

// The size field is negative for negative values; its absolute value is the number of limbs in
// use, 0 for zero.
size_t limbs_of(nxz_srcptr z) { return size_t(std::labs(long(z->_nx_size))); }

// The oracle: one line per call, "op inputs = outputs"; values in Python's
// hex() form, strings and byte arrays as hex of their bytes.
const char* kOracle = R"PY(
WS = ' \t\n\v\f\r'
LOW = '0123456789abcdefghijklmnopqrstuvwxyz'
UP = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz'
CI = {c: i for i, c in enumerate(LOW)}
CI.update({c: i for i, c in enumerate(UP[:36])})
CS = {c: i for i, c in enumerate(UP)}
_pw = {}
def pw(b, e):
    k = (b, e)
    if k not in _pw:
        _pw[k] = b ** e
    return _pw[k]
def dc(ds, b):  # ds: list of digit values, most significant first
    n = len(ds)
    if n <= 48:
        v = 0
        for d in ds:
            v = v * b + d
        return v
    h = n // 2
    return dc(ds[:n - h], b) * pw(b, h) + dc(ds[n - h:], b)
def parse(s, b, table):
    if not s:
        return 0
    if b & (b - 1) == 0 and b <= 32:
        return int(s, b)
    if b <= 36 and len(s) <= 1000:
        return int(s, b)
    return dc([table[c] for c in s], b)
def H(t):
    return int(t, 16)
def short(v):
    t = hex(v)
    return t if len(t) <= 80 else t[:40] + '...' + t[-32:] + ' (%d bits)' % v.bit_length()
def sgn(v):
    return (v > 0) - (v < 0)
def eq(got, want):
    return None if got == want else 'got %s want %s' % (short(got), short(want))

def divcheck(kind, n, d, q, r):
    if n != q * d + r or abs(r) >= abs(d) or (r != 0 and (
            (kind == 't' and (r < 0) != (n < 0)) or
            (kind == 'f' and (r < 0) != (d < 0)) or
            (kind == 'c' and (r < 0) == (d < 0)))):
        if kind == 't':
            wq = abs(n) // abs(d) * sgn(n) * sgn(d)
        elif kind == 'f':
            wq = n // d
        else:
            wq = -((-n) // d)
        return 'got q=%s r=%s want q=%s r=%s' % (short(q), short(r), short(wq), short(n - wq * d))
    return None

def ui_ref(kind, n, a):
    if kind == 't':
        q = abs(n) // a * sgn(n)
    elif kind == 'f':
        q = n // a
    else:
        q = -((-n) // a)
    return q, n - q * a

def c_qr(k):
    return lambda i, o: divcheck(k, H(i[0]), H(i[1]), H(o[0]), H(o[1]))
def c_q(k):
    return lambda i, o: divcheck(k, H(i[0]), H(i[1]), H(o[0]), H(i[0]) - H(o[0]) * H(i[1]))
def c_r(k):  # o[1] is a quotient witness from the quotient-only call
    return lambda i, o: divcheck(k, H(i[0]), H(i[1]), H(o[1]), H(o[0]))
def c_mod(i, o):
    n, d, r, w = H(i[0]), abs(H(i[1])), H(o[0]), H(o[1])
    if n == w * d + r and 0 <= r < d:
        return None
    return eq(r, n % d)
def c_ui(k, form):
    def f(i, o):
        n, a = H(i[0]), int(i[1])
        q, r = ui_ref(k, n, a)
        got = [H(t) for t in o]
        want = {'qr': [q, r, abs(r)], 'q': [q, abs(r)], 'r': [r, abs(r)], '': [abs(r)]}[form]
        return None if got == want else 'got %s want %s' % (
            [short(v) for v in got], [short(v) for v in want])
    return f
def q2(k, n, e):
    if k == 't':
        return sgn(n) * (abs(n) >> e)
    if k == 'f':
        return n >> e
    return -((-n) >> e)
def c_2exp(k, part):
    def f(i, o):
        n, e = H(i[0]), int(i[1])
        q = q2(k, n, e)
        return eq(H(o[0]), q if part == 'q' else n - (q << e))
    return f

def c_get_str(i, o):
    base, x = int(i[0]), H(i[1])
    s = bytes.fromhex(o[0]).decode('latin-1') if o[0] != 'null' else None
    if base > 62 or base < -36:
        return None if s is None else 'string for an invalid base'
    if s is None:
        return 'null for a valid base'
    if base in (-1, 0, 1):
        b, alpha = 10, LOW
    elif base >= 2 and base <= 36:
        b, alpha = base, LOW
    else:
        b, alpha = abs(base), UP
    neg = s.startswith('-')
    d = s[1:] if neg else s
    if neg != (x < 0):
        return 'sign'
    if not d or (len(d) > 1 and d[0] == '0'):
        return 'empty or leading zero: %r' % s[:40]
    bad = set(d) - set(alpha[:b])
    if bad:
        return 'characters %r not in the alphabet' % sorted(bad)[:5]
    return eq(parse(d, b, CI if b <= 36 else CS), abs(x))

def ref_set_str(s, base):
    if base > 62:
        return None
    table = CI if base <= 36 else CS
    i = 0
    while i < len(s) and s[i] in WS:
        i += 1
    neg = i < len(s) and s[i] == '-'
    if neg:
        i += 1
    if i >= len(s) or table.get(s[i], 99) >= (base or 10):
        return None
    if base == 0:
        if s[i:i + 2] in ('0x', '0X'):
            base, i = 16, i + 2
        elif s[i:i + 2] in ('0b', '0B'):
            base, i = 2, i + 2
        elif s[i] == '0':
            base = 8
        else:
            base = 10
    rest = ''.join(c for c in s[i:] if c not in WS)
    if any(table.get(c, 99) >= base for c in rest):
        return None
    v = parse(rest, base, table)
    return -v if neg else v
def c_set_str(i, o):
    base, s, prev = int(i[0]), bytes.fromhex(i[1]).decode('latin-1'), H(i[2])
    ret, x = int(o[0]), H(o[1])
    want = ref_set_str(s, base)
    if want is None:
        return None if ret == -1 and x == prev else 'got ret=%d x=%s, want -1 and x unchanged' % (ret, short(x))
    return None if ret == 0 and x == want else 'got ret=%d x=%s want 0, %s' % (ret, short(x), short(want))

def words_of(x, count, b):  # least significant first
    if count == 0:
        return []
    s = format(x, 'b').zfill(count * b)
    L = len(s)
    return [int(s[L - b * (k + 1):L - b * k], 2) for k in range(count)]
def layout(words, order, size, endian):
    if order == 1:
        words = words[::-1]
    bo = 'big' if endian == 1 else 'little'
    return b''.join(w.to_bytes(size, bo) for w in words)
def c_export(i, o):
    order, size, endian, nails, x = int(i[0]), int(i[1]), int(i[2]), int(i[3]), abs(H(i[4]))
    count, data = int(o[0]), bytes.fromhex(o[1]) if o[1] != '-' else b''
    b = 8 * size - nails
    want_count = -(-x.bit_length() // b)
    want = layout(words_of(x, want_count, b), order, size, endian)
    if count != want_count or data != want:
        return 'got count %d bytes %s want count %d bytes %s' % (count, data[:24].hex(), want_count, want[:24].hex())
    return None
def c_import(i, o):
    order, size, endian, nails = int(i[0]), int(i[1]), int(i[2]), int(i[3])
    data = bytes.fromhex(i[4]) if i[4] != '-' else b''
    b = 8 * size - nails
    ws = [data[k:k + size] for k in range(0, len(data), size)]
    if order == -1:
        ws = ws[::-1]
    bo = 'big' if endian == 1 else 'little'
    bits = ''.join(format(int.from_bytes(w, bo) & ((1 << b) - 1), 'b').zfill(b) for w in ws)
    return eq(H(o[0]), int(bits, 2) if bits else 0)

NONE = (1 << 64) - 1
def scan1(x, k):
    y = x >> k
    return NONE if y == 0 else (y & -y).bit_length() - 1 + k
def c_bitq(i, o):
    op, x, got = i[0], H(i[1]), int(o[0])
    k = 0 if op == 'hamdist' else int(i[2])
    if op == 'tstbit':
        want = (x >> k) & 1
    elif op == 'scan1':
        want = scan1(x, k)
    elif op == 'scan0':
        want = scan1(~x, k)
    elif op == 'popcount':
        want = NONE if x < 0 else bin(x).count('1')
    else:
        y = H(i[2])
        want = NONE if (x < 0) != (y < 0) else bin(x ^ y).count('1')
    return None if got == want else 'got %d want %d' % (got, want)
def c_bitset(i, o):
    op, x, k = i[0], H(i[1]), int(i[2])
    want = {'setbit': x | (1 << k), 'clrbit': x & ~(1 << k), 'combit': x ^ (1 << k)}[op]
    return eq(H(o[0]), want)
def c_arith_ui(i, o):
    op, x, a = i[0], H(i[1]), int(i[2])
    if op == 'addmul_ui':
        want = H(i[3]) + x * a
    elif op == 'submul_ui':
        want = H(i[3]) - x * a
    else:
        want = {'add_ui': x + a, 'sub_ui': x - a, 'ui_sub': a - x, 'mul_ui': x * a,
                'mul_si': x * (a - (1 << 64) if a >> 63 else a)}[op]
    return eq(H(o[0]), want)
def c_sizeinbase(i, o):
    b, x, got = int(i[0]), abs(H(i[1])), int(o[0])
    if x == 0:
        return None if got == 1 else 'got %d for zero' % got
    n, p = 0, 1
    # digits of x in base b: the bit length bounds it, then fix by powers
    n = max(1, int(x.bit_length() / __import__('math').log2(b)) - 2)
    while b ** n <= x:
        n += 1
    if b & (b - 1) == 0:
        return None if got == n else 'got %d want %d' % (got, n)
    return None if got in (n, n + 1) else 'got %d want %d or %d' % (got, n, n + 1)

C = {
    'bitq': c_bitq,
    'bitset': c_bitset,
    'arith_ui': c_arith_ui,
    'sizeinbase': c_sizeinbase,
    'add': lambda i, o: eq(H(o[0]), H(i[0]) + H(i[1])),
    'sub': lambda i, o: eq(H(o[0]), H(i[0]) - H(i[1])),
    'mul': lambda i, o: eq(H(o[0]), H(i[0]) * H(i[1])),
    'addmul': lambda i, o: eq(H(o[0]), H(i[0]) + H(i[1]) * H(i[2])),
    'submul': lambda i, o: eq(H(o[0]), H(i[0]) - H(i[1]) * H(i[2])),
    'mul_2exp': lambda i, o: eq(H(o[0]), H(i[0]) << int(i[1])),
    'pow_ui': lambda i, o: eq(H(o[0]), H(i[0]) ** int(i[1])),
    'and': lambda i, o: eq(H(o[0]), H(i[0]) & H(i[1])),
    'ior': lambda i, o: eq(H(o[0]), H(i[0]) | H(i[1])),
    'xor': lambda i, o: eq(H(o[0]), H(i[0]) ^ H(i[1])),
    'com': lambda i, o: eq(H(o[0]), ~H(i[0])),
    'cmp': lambda i, o: eq(sgn(int(o[0])), sgn(H(i[0]) - H(i[1]))),
    'cmpabs': lambda i, o: eq(sgn(int(o[0])), sgn(abs(H(i[0])) - abs(H(i[1])))),
    'mod': c_mod,
    'get_str': c_get_str,
    'set_str': c_set_str,
    'export': c_export,
    'import': c_import,
}
for k in 'tfc':
    C[k + 'div_qr'] = c_qr(k)
    C[k + 'div_q'] = c_q(k)
    C[k + 'div_r'] = c_r(k)
    C[k + 'div_qr_ui'] = c_ui(k, 'qr')
    C[k + 'div_q_ui'] = c_ui(k, 'q')
    C[k + 'div_r_ui'] = c_ui(k, 'r')
    C[k + 'div_ui'] = c_ui(k, '')
    C[k + 'div_q_2exp'] = c_2exp(k, 'q')
    C[k + 'div_r_2exp'] = c_2exp(k, 'r')

count = 0
for idx, line in enumerate(sys.stdin):
    t = line.split()
    if not t:
        continue
    e = t.index('=')
    try:
        why = C[t[0]](t[1:e], t[e + 1:])
    except Exception as ex:
        why = 'oracle exception %r' % ex
    if why:
        print('FAIL', idx, why)
    count += 1
print('DONE', count)
)PY";

// The oracle splits each line at white space, so an empty byte string must still leave a word
// behind. It is written as "-", which the export and import checks turn back into no bytes; any
// other input gives two hex digits per byte.
std::string bytes_hex(const void* p, size_t n) {
  static const char* h = "0123456789abcdef";
  const unsigned char* b = static_cast<const unsigned char*>(p);
  std::string s;
  s.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    s += h[b[i] >> 4];
    s += h[b[i] & 15];
  }
  return n ? s : "-";
}

// One round: a pool of records, a random sequence of calls, the log.
class Round {
 public:
  // Small on purpose of the tests below: three independent picks out of five coincide often, so
  // outputs land on inputs without any special code for it.
  static constexpr int kPool = 5;

  // Filling the pool draws from g_ too, so the starting values belong to the seed's sequence.
  Round(uint64_t seed, size_t max) : seed_(seed), max_(max), g_(seed, max) {
    for (auto& z : pool_) g_.fill(z, g_.size());
  }

  void run(size_t ops) {
    for (size_t i = 0; i < ops; ++i) step();
  }

  // lines() and where() are parallel: the same index names the logged call and the text describing
  // its slots and sizes. The oracle reports failures by this index.
  const std::vector<std::string>& lines() const { return lines_; }
  const std::string& where(size_t i) const { return where_[i]; }
  uint64_t seed() const { return seed_; }

 private:
  int pick() { return int(g_.rng.below(kPool)); }
  // Gives record i a fresh value of n limbs now and then, and always when
  // it has outgrown the bound.
  void refresh(int i, size_t n, double p = 0.6, bool nonzero = false) {
    // Results go back into the pool and products double in size, so values would grow without
    // limit. With max_ = 6000, a record above 12064 limbs is replaced whatever p says.
    const bool big = limbs_of(pool_[i]) > 2 * max_ + 64;
    // With the default p a record keeps its old value in about four of ten cases. That is how the
    // result of one call becomes the operand of a later one, and it also means the limb count
    // asked for is a wish and not a guarantee.
    if (big || double(g_.rng.below(1000)) < 1000 * p) g_.fill(pool_[i], nonzero ? std::max<size_t>(n, 1) : n);
    // Covers a kept record that happens to be zero. Divisors are requested with nonzero set, and
    // after this line they are nonzero on both paths.
    if (nonzero && pool_[i]->_nx_size == 0) g_.fill(pool_[i], std::max<size_t>(n, 1));
  }
  std::string hx(int i) { return hex_of(pool_[i]); }
  std::string sizes(std::initializer_list<int> ids) {
    std::string s = "sizes";
    for (int i : ids) s += " " + std::to_string(pool_[i]->_nx_size);
    return s;
  }
  void log(const std::string& line, const std::string& where) {
    lines_.push_back(line);
    where_.push_back(where);
  }
  static std::string slot(const char* name, int i) { return std::string(name) + "=p" + std::to_string(i); }

  // Operand sizes for a product: independent, nearly equal, or in one of
  // the ratios that select the unbalanced Toom forms.
  void product_operands(int a, int b) {
    // The draws for an and bn come before any refresh, so the ratio chosen below concerns the
    // sizes asked for. It takes effect in full when refresh() redraws both records.
    size_t an = g_.size();
    // One record serves as both operands, so there is a single size to choose; for a
    // multiplication this is the squaring case.
    if (a == b) return refresh(a, an);
    size_t bn = g_.size();
    const uint64_t c = g_.rng.below(4);
    static const int ratio[][2] = {{1, 2}, {2, 3}, {3, 4}, {1, 3}, {2, 5}, {3, 5}, {4, 5}, {5, 6},
                                   {6, 7}, {4, 7}, {5, 9}, {6, 11}, {1, 4}, {1, 5}, {1, 8}};
    // Within two limbs of each other, which covers equal sizes and the slightly unequal ones next
    // to them.
    if (c == 1) bn = near(g_.rng, an, 2);
    if (c == 2) {
      const auto& r = ratio[g_.rng.below(std::size(ratio))];
      // For an = 1000 and the ratio 2 : 5 this gives 399 to 401 limbs. The swap below puts the
      // shorter operand first half of the time, so the callee has to order them itself.
      bn = near(g_.rng, an * size_t(r[0]) / size_t(r[1]), 1);
      if (g_.rng.below(2)) std::swap(bn, an);
    }
    if (bn > 2 * max_) bn = max_;
    refresh(a, an);
    refresh(b, bn);
  }

  // Divisor d then dividend n: quotient sizes near the edges, and now and
  // then n = d * q + r with r chosen at the ends of its range.
  void division_operands(int n, int d) {
    size_t dn = g_.size(1);
    if (g_.rng.below(5) == 0 && max_ >= 800) {  // the sizes of block division
      // With max_ = 6000 the divisor gets 200 to 4199 limbs. The bound max_ >= 800 in the
      // condition keeps this branch out of runs limited to small operands.
      dn = 200 + g_.rng.below(max_ * 2 / 3);
      refresh(d, dn, 1.0, true);
      // The dividend gets from dn to max_ + 1999 limbs, so it is at least as long as the divisor.
      // The argument of below() stays positive because dn is less than 200 + 2/3 of max_.
      if (n != d) g_.fill(pool_[n], dn - 1 + 1 + g_.rng.below(max_ + 2000 - dn));
      return;
    }
    refresh(d, dn, 0.7, true);
    // Dividend and divisor are the same record: the quotient is 1 and the remainder 0, and
    // refilling n here would replace the divisor just prepared.
    if (n == d) return;
    const uint64_t c = g_.rng.below(4);
    if (c == 0) {
      // An independent size, so the dividend may be shorter than the divisor or zero.
      refresh(n, g_.size());
    } else if (c == 1) {
      // Uses the divisor's actual limb count, since refresh() may have kept an old value of
      // another size. A dividend of dn + qn - 1 limbs, or one more, has a quotient of about qn
      // limbs, so the edge sizes are aimed at the quotient.
      g_.fill(pool_[n], limbs_of(pool_[d]) + g_.size(1) - 1 + g_.rng.below(2));
    } else if (c == 2) {  // n = d*q + r
      Z q, r;
      g_.fill(q, g_.size(1));
      // Exact multiple first; r then stays 0 for k = 0. Example with d = -7, q = 3 and k = 2: n =
      // -21, r = 6 is negated to -6 to match n, and n becomes -27. Truncation and floor give
      // quotient 3, remainder -6; ceiling gives 4, remainder 1.
      nxz_mul(pool_[n], q, pool_[d]);
      const uint64_t k = g_.rng.below(4);
      if (k == 1) nxz_set_ui(r, 1);
      if (k == 2) {  // |d| - 1 with the sign of n
        nxz_abs(r, pool_[d]);
        nxz_sub_ui(r, r, 1);
      }
      if (k == 3) g_.fill(r, limbs_of(pool_[d]) > 0 ? limbs_of(pool_[d]) - 1 : 0, false);
      // With the sign of n, adding r moves n away from zero. For |r| < |d|, q therefore stays the
      // truncated quotient; with the other sign it would be one less in magnitude.
      if (pool_[n]->_nx_size < 0) nxz_neg(r, r);
      nxz_add(pool_[n], pool_[n], r);
    }
  }

  void pending(const std::string& what) {
    // Changes the text without touching the alarm, so the time set in step() keeps running. The
    // number printed is the index the next logged line will get, the same one report() prints.
    std::snprintf(g_pending, sizeof g_pending, "seed %#lx op #%zu: %s", (unsigned long)seed_, lines_.size(),
                  what.c_str());
  }

  void step() {
    // One alarm covers the whole step. Drawing operands calls the library too (a product and an
    // addition in division_operands), so that part must be watched as well; pending() then
    // supplies a label, which becomes more precise once sizes are known.
    watch("");
    pending("(operands being drawn)");
    step_once();
    unwatch();
  }

  void step_once() {
    // The thresholds are cumulative: "c < 28" after "c < 14" gives multiplication 14 of 100 steps,
    // about 98 of a round's 700. Inserting an operation means moving the limits after it, and it
    // also changes what every seed produces.
    const uint64_t c = g_.rng.below(100);
    if (c < 8) return binary("add", nxz_add);
    if (c < 14) return binary("sub", nxz_sub);
    if (c < 28) return binary("mul", nxz_mul);
    if (c < 33) return addmul(g_.rng.below(2));
    if (c < 35) return mul_2exp();
    if (c < 37) return pow_ui();
    if (c < 53) return division();
    if (c < 59) return division_ui();
    if (c < 64) return division_2exp();
    if (c < 70) return logic();
    if (c < 71) return compare();
    if (c < 72) return bit_query();
    if (c < 73) return bit_set();
    if (c < 74) return arith_ui();
    if (c < 82) return get_str();
    if (c < 91) return set_str();
    if (c < 92) return streams();
    if (c < 96) return export_words();
    return import_words();
  }

  using Bin = void (*)(nxz_ptr, nxz_srcptr, nxz_srcptr);

  void binary(const char* name, Bin f) {
    // Forcing b = a in one case of six, on top of the one in five by chance, makes a third of
    // these calls use one record twice.
    const int a = pick(), b = g_.rng.below(6) == 0 ? a : pick(), r = pick();
    product_operands(a, b);
    // The inputs must be turned into text before the call, because r may be the record of a or b
    // and would then hold the result. The same order is kept in the other operations.
    std::string line = std::string(name) + " " + hx(a) + " " + hx(b);
    const std::string w = slot("r", r) + " " + slot("a", a) + " " + slot("b", b) + " " + sizes({a, b});
    pending(std::string(name) + " " + w);
    f(pool_[r], pool_[a], pool_[b]);
    log(line + " = " + hx(r), w);
  }

  void addmul(bool sub) {
    const int a = pick(), b = g_.rng.below(6) == 0 ? a : pick(), r = pick();
    product_operands(a, b);
    // The accumulator gets a fresh value only when it is a separate record; refreshing an aliased
    // one would undo the sizes chosen by product_operands().
    if (r != a && r != b) refresh(r, g_.size());
    // Here r is an input as well as the output, so its old value leads the line and the oracle
    // computes old r plus or minus a * b.
    std::string line = std::string(sub ? "submul " : "addmul ") + hx(r) + " " + hx(a) + " " + hx(b);
    const std::string w = slot("r", r) + " " + slot("a", a) + " " + slot("b", b) + " " + sizes({r, a, b});
    pending(std::string(sub ? "submul " : "addmul ") + w);
    (sub ? nxz_submul : nxz_addmul)(pool_[r], pool_[a], pool_[b]);
    log(line + " = " + hx(r), w);
  }

  // Picks bit positions and shift counts around the places where limb handling changes. Small
  // counts, counts at a limb boundary, counts near the top of n, and counts anywhere up to 199
  // bits beyond its limbs, where a shift leaves nothing but the sign.
  nx_bits_t bit_count(nxz_srcptr n) {
    const nx_bits_t top = 64 * limbs_of(n);
    switch (g_.rng.below(5)) {
      case 0: return g_.rng.below(130);
      // The terms add up to 64 * i plus 0 to 3, for i from 0 to 7: with i = 2 the counts are 128
      // to 131.
      case 1: return 64 * g_.rng.below(8) + g_.rng.below(3) - (g_.rng.below(2) ? 1 : 0) + 1;
      // For a three-limb value top is 192 and the count lies in 127 to 256, from one bit below the
      // top limb to one full limb past the end. The min keeps the unsigned difference from
      // wrapping when n has no limbs or one.
      case 2: return top + g_.rng.below(130) - std::min<nx_bits_t>(top, 65);
      default: return g_.rng.below(top + 200);
    }
  }

  void mul_2exp() {
    const int a = pick(), r = pick();
    refresh(a, g_.size());
    // Two of three shifts stay below 40 limbs; the others reach up to 3000 limbs whatever max_ is,
    // and refresh() replaces a record that grows too large this way.
    const nx_bits_t k = g_.rng.below(3) ? g_.rng.below(64 * 40) : g_.rng.below(64 * 3000);
    std::string line = "mul_2exp " + hx(a) + " " + std::to_string(k);
    nxz_mul_2exp(pool_[r], pool_[a], k);
    log(line + " = " + hx(r), slot("r", r) + " " + slot("a", a) + " " + sizes({a}));
  }

  void pow_ui() {
    const int a = pick(), r = pick();
    // Three of four bases have 1 to 3 limbs, which leaves room for large exponents; the rest have
    // up to 60.
    const size_t an = 1 + g_.rng.below(g_.rng.below(4) ? 3 : 60);
    if (g_.rng.below(8) == 0) {
      // The bases -2 to 2, where the result is 0, 1 or -1 or a pure power of two and the sign
      // depends on the parity of the exponent.
      nxz_set_si(pool_[a], long(g_.rng.below(5)) - 2);
    } else {
      g_.fill(pool_[a], an);
    }
    // At least 1, because a zero base has no limbs and the next line divides by this.
    const size_t bits = std::max<size_t>(64 * limbs_of(pool_[a]), 1);
    // Limits the result to about max_ limbs. With max_ = 6000 and a base of 3 limbs, 384000 / 192
    // + 2 gives exponents 0 to 2001 and at most 6003 limbs. Exponent 0 is included, also for base
    // 0, where the oracle expects 1.
    const unsigned long e = g_.rng.below(64 * max_ / bits + 2);
    std::string line = "pow_ui " + hx(a) + " " + std::to_string(e);
    pending("pow_ui " + sizes({a}) + " exponent " + std::to_string(e));
    nxz_pow_ui(pool_[r], pool_[a], e);
    log(line + " = " + hx(r), slot("r", r) + " " + slot("a", a) + " " + sizes({a}));
  }

  void division() {
    static const char* kind = "tfc";
    const int k = int(g_.rng.below(3));
    // Form 3 is the modulus, whose result is never negative and which has no rounding variants, so
    // it is offered under one kind only.
    const int form = int(g_.rng.below(k == 0 ? 4 : 3));  // qr, q, r, (mod)
    const int n = pick(), d = pick();
    division_operands(n, d);
    const std::string in = hx(n) + " " + hx(d);
    pending(std::string("division (") + kind[k] + ", form " + std::to_string(form) + ") " + sizes({n, d}));
    if (form == 0) {
      const int q = pick();
      // Both results are written, so they need two different records. Either may still be the
      // dividend or the divisor.
      int r = pick();
      while (r == q) r = pick();
      const std::string w = slot("q", q) + " " + slot("r", r) + " " + slot("n", n) + " " + slot("d", d) + " " +
                            sizes({n, d});
      static constexpr void (*f[])(nxz_ptr, nxz_ptr, nxz_srcptr, nxz_srcptr) = {nxz_tdiv_qr, nxz_fdiv_qr,
                                                                                 nxz_cdiv_qr};
      f[k](pool_[q], pool_[r], pool_[n], pool_[d]);
      log(std::string(1, kind[k]) + "div_qr " + in + " = " + hx(q) + " " + hx(r), w);
      return;
    }
    static constexpr Bin fq[] = {nxz_tdiv_q, nxz_fdiv_q, nxz_cdiv_q};
    static constexpr Bin fr[] = {nxz_tdiv_r, nxz_fdiv_r, nxz_cdiv_r};
    const int o = pick();
    const std::string w = slot("o", o) + " " + slot("n", n) + " " + slot("d", d) + " " + sizes({n, d});
    if (form == 1) {
      fq[k](pool_[o], pool_[n], pool_[d]);
      log(std::string(1, kind[k]) + "div_q " + in + " = " + hx(o), w);
      return;
    }
    // Remainder forms: the quotient-only call on copies is the witness.
    Z nc, dc, wq;
    // Copies are needed because o may be n or d: the remainder call would overwrite an operand of
    // the quotient call, and the quotient call must leave the operands of the remainder call
    // alone.
    nxz_set(nc, pool_[n]);
    nxz_set(dc, pool_[d]);
    if (form == 3) {
      // The modulus lies in [0, |d|), which is the floor remainder for the positive divisor |d|.
      // The witness must be taken for |d| too, or n = w * |d| + r would fail for negative d.
      nxz_abs(dc, dc);
      nxz_fdiv_q(wq, nc, dc);
      nxz_mod(pool_[o], pool_[n], pool_[d]);
      log("mod " + in + " = " + hx(o) + " " + hex_of(wq), w);
      return;
    }
    // With the quotient in the line, the oracle can test n = q * d + r and the range and sign of r
    // by one multiplication. An error in either of the two calls breaks that equation.
    fq[k](wq, nc, dc);
    fr[k](pool_[o], pool_[n], pool_[d]);
    log(std::string(1, kind[k]) + "div_r " + in + " = " + hx(o) + " " + hex_of(wq), w);
  }

  void division_ui() {
    static const char* kind = "tfc";
    const int k = int(g_.rng.below(3)), form = int(g_.rng.below(4));
    const int n = pick();
    refresh(n, g_.size());
    // word() returns no zero, so this is a valid divisor without a further test.
    const limb a = g_.word();
    const std::string in = hx(n) + " " + std::to_string(a);
    std::string out;
    unsigned long ret;
    // The quotient-and-remainder form writes both records and needs them distinct. The slots are
    // drawn in every form, so the sequence of draws does not depend on the form.
    int q = pick(), r = pick();
    while (r == q) r = pick();
    const std::string w = slot("q", q) + " " + slot("r", r) + " " + slot("n", n) + " " + sizes({n});
    using QR = unsigned long (*)(nxz_ptr, nxz_ptr, nxz_srcptr, unsigned long);
    using One = unsigned long (*)(nxz_ptr, nxz_srcptr, unsigned long);
    using None = unsigned long (*)(nxz_srcptr, unsigned long);
    static constexpr QR fqr[] = {nxz_tdiv_qr_ui, nxz_fdiv_qr_ui, nxz_cdiv_qr_ui};
    static constexpr One fq[] = {nxz_tdiv_q_ui, nxz_fdiv_q_ui, nxz_cdiv_q_ui};
    static constexpr One fr[] = {nxz_tdiv_r_ui, nxz_fdiv_r_ui, nxz_cdiv_r_ui};
    static constexpr None f0[] = {nxz_tdiv_ui, nxz_fdiv_ui, nxz_cdiv_ui};
    const char* suffix[] = {"div_qr_ui ", "div_q_ui ", "div_r_ui ", "div_ui "};
    char rb[40];
    switch (form) {
      case 0:
        // The return value is the magnitude of the remainder, also when the stored remainder is
        // negative. For n = -7 and a = 3 the floor form gives q = -3, r = 2 and returns 2; the
        // ceiling form gives q = -2, r = -1 and returns 1.
        ret = fqr[k](pool_[q], pool_[r], pool_[n], a);
        // The "#" flag prints zero as a plain 0 without the prefix; the oracle's int(t, 16)
        // accepts both spellings.
        std::snprintf(rb, sizeof rb, "%#lx", ret);
        // The order of the outputs is what the oracle unpacks for this form: quotient, remainder,
        // returned magnitude. The other forms leave out what they do not compute.
        out = hx(q) + " " + hx(r) + " " + rb;
        break;
      case 1:
        ret = fq[k](pool_[q], pool_[n], a);
        std::snprintf(rb, sizeof rb, "%#lx", ret);
        out = hx(q) + " " + rb;
        break;
      case 2:
        ret = fr[k](pool_[r], pool_[n], a);
        std::snprintf(rb, sizeof rb, "%#lx", ret);
        out = hx(r) + " " + rb;
        break;
      default:
        ret = f0[k](pool_[n], a);
        std::snprintf(rb, sizeof rb, "%#lx", ret);
        out = rb;
    }
    log(std::string(1, kind[k]) + suffix[form] + in + " = " + out, w);
  }

  void division_2exp() {
    static const char* kind = "tfc";
    const int k = int(g_.rng.below(3));
    const bool rem = g_.rng.below(2);
    const int n = pick(), o = pick();
    refresh(n, g_.size());
    // Drawn after the refresh, since the interesting counts depend on the limb count n has now.
    // Example: n = -5, e = 1 gives quotient -2 and remainder -1 when truncating or rounding up,
    // and -3 and 1 when rounding down.
    const nx_bits_t e = bit_count(pool_[n]);
    const std::string in = hx(n) + " " + std::to_string(e);
    static constexpr void (*fq[])(nxz_ptr, nxz_srcptr, nx_bits_t) = {nxz_tdiv_q_2exp, nxz_fdiv_q_2exp,
                                                                     nxz_cdiv_q_2exp};
    static constexpr void (*fr[])(nxz_ptr, nxz_srcptr, nx_bits_t) = {nxz_tdiv_r_2exp, nxz_fdiv_r_2exp,
                                                                     nxz_cdiv_r_2exp};
    (rem ? fr : fq)[k](pool_[o], pool_[n], e);
    log(std::string(1, kind[k]) + (rem ? "div_r_2exp " : "div_q_2exp ") + in + " = " + hx(o),
        slot("o", o) + " " + slot("n", n) + " " + sizes({n}));
  }

  void logic() {
    const uint64_t c = g_.rng.below(4);
    if (c == 3) {
      const int a = pick(), r = pick();
      refresh(a, g_.size());
      std::string line = "com " + hx(a);
      nxz_com(pool_[r], pool_[a]);
      log(line + " = " + hx(r), slot("r", r) + " " + slot("a", a) + " " + sizes({a}));
      return;
    }
    const int a = pick(), b = g_.rng.below(8) == 0 ? a : pick(), r = pick();
    refresh(a, g_.size());
    // Equal limb counts half of the time. With equal high limbs cancelling or with opposite signs
    // the result can be much shorter than the operands, and its size must then be trimmed.
    if (b != a) refresh(b, g_.rng.below(2) ? g_.size() : limbs_of(pool_[a]));
    static const char* names[] = {"and", "ior", "xor"};
    static constexpr Bin f[] = {nxz_and, nxz_ior, nxz_xor};
    std::string line = std::string(names[c]) + " " + hx(a) + " " + hx(b);
    // Negative operands behave as infinite two's complement numbers, which is how Python's
    // operators treat them, so the oracle needs no conversion.
    f[c](pool_[r], pool_[a], pool_[b]);
    log(line + " = " + hx(r), slot("r", r) + " " + slot("a", a) + " " + slot("b", b) + " " + sizes({a, b}));
  }

  void compare() {
    const int a = pick(), b = pick();
    refresh(a, g_.size());
    if (g_.rng.below(3) == 0) {
      nxz_set(pool_[b], pool_[a]);
      // Changes the value by one in a single limb, so the comparison has to get past all the equal
      // limbs above it. This writes the limb directly and does not update the size.
      if (g_.rng.below(2) && pool_[b]->_nx_size != 0) pool_[b]->_nx_d[g_.rng.below(limbs_of(pool_[b]))] ^= 1;
      // If the changed limb was a top limb equal to 1, it is now 0, and a record must not end in a
      // zero limb. The value is replaced by zero in that case.
      if (pool_[b]->_nx_size != 0 && pool_[b]->_nx_d[limbs_of(pool_[b]) - 1] == 0) nxz_set_ui(pool_[b], 0);
      // Equal magnitudes with opposite signs tell the signed comparison from the absolute one.
      if (g_.rng.below(2)) nxz_neg(pool_[b], pool_[b]);
    } else {
      refresh(b, g_.size());
    }
    const bool abs = g_.rng.below(2);
    const int s = abs ? nxz_cmpabs(pool_[a], pool_[b]) : nxz_cmp(pool_[a], pool_[b]);
    // The oracle looks at the sign of the logged result alone, so any positive or negative number
    // is accepted, not just 1 and -1.
    log(std::string(abs ? "cmpabs " : "cmp ") + hx(a) + " " + hx(b) + " = " + std::to_string(s),
        sizes({a, b}));
  }

  void bit_query() {
    const int x = pick();
    refresh(x, g_.size());
    const uint64_t c = g_.rng.below(5);
    static const char* names[] = {"tstbit", "scan0", "scan1", "popcount", "hamdist"};
    const nx_bits_t k = bit_count(pool_[x]);
    nx_bits_t got;
    std::string arg;
    if (c == 4) {
      const int y = pick();
      // When y is x itself neither branch runs, and the distance of a value to itself must be 0.
      if (y != x && g_.rng.below(2)) {  // close to x: same sign, a few bits apart
        nxz_set(pool_[y], pool_[x]);
        // Flipping one bit of a two's complement value keeps its sign, as the sign is carried by
        // infinitely many higher bits. The expected distance is therefore 1, even at a position
        // past the top limb.
        nxz_combit(pool_[y], bit_count(pool_[x]));
      } else if (y != x) {
        refresh(y, g_.size());
      }
      arg = hx(y);
      got = nxz_hamdist(pool_[x], pool_[y]);
    } else {
      // The population count takes no position, but the oracle reads a third input for all queries
      // except hamdist, so a 0 fills the place.
      arg = std::to_string(c == 3 ? 0 : k);
      // All results are logged as unsigned counts. "No such bit" and "infinitely many bits" appear
      // as 2^64 - 1, which the oracle expects for instance from scan1 on zero.
      got = c == 0 ? nx_bits_t(nxz_tstbit(pool_[x], k)) : c == 1 ? nxz_scan0(pool_[x], k)
          : c == 2 ? nxz_scan1(pool_[x], k) : nxz_popcount(pool_[x]);
    }
    log(std::string("bitq ") + names[c] + " " + hx(x) + " " + arg + " = " + std::to_string(got),
        slot("x", x) + " " + sizes({x}));
  }

  void bit_set() {
    const int x = pick();
    refresh(x, g_.size());
    const uint64_t c = g_.rng.below(3);
    static const char* names[] = {"setbit", "clrbit", "combit"};
    static constexpr void (*f[])(nxz_ptr, nx_bits_t) = {nxz_setbit, nxz_clrbit, nxz_combit};
    nx_bits_t k = bit_count(pool_[x]);
    // Aims at the lowest set bit and its neighbours, where the magnitude of a negative value
    // changes across limbs. For x = -8 that bit is 3: clearing it gives -16, and setting bit 2
    // gives -4. Zero is left out because it has no set bit to find.
    if (g_.rng.below(3) == 0 && pool_[x]->_nx_size != 0) k = near(g_.rng, nxz_scan1(pool_[x], 0), 1);
    // The operation works in place, so this is the last moment at which the old value can be
    // written down.
    const std::string in = hx(x);
    f[c](pool_[x], k);
    log(std::string("bitset ") + names[c] + " " + in + " " + std::to_string(k) + " = " + hx(x),
        slot("x", x) + " " + sizes({x}));
  }

  void arith_ui() {
    const int x = pick(), r = pick();
    refresh(x, g_.size());
    // Zero has to be mixed in here because word() does not produce it.
    const limb a = g_.rng.below(6) == 0 ? 0 : g_.word();
    const uint64_t c = g_.rng.below(7);
    static const char* names[] = {"add_ui", "sub_ui", "ui_sub", "mul_ui", "mul_si", "addmul_ui", "submul_ui"};
    std::string line = std::string("arith_ui ") + names[c] + " " + hx(x) + " " + std::to_string(a);
    if (c >= 5) {
      // The last two operations also read r, so it gets a fresh value of its own unless it is x,
      // and its old value goes to the end of the line as a fourth input.
      if (r != x) refresh(r, g_.size());
      line += " " + hx(r);
    }
    switch (c) {
      case 0: nxz_add_ui(pool_[r], pool_[x], a); break;
      case 1: nxz_sub_ui(pool_[r], pool_[x], a); break;
      case 2: nxz_ui_sub(pool_[r], a, pool_[x]); break;
      case 3: nxz_mul_ui(pool_[r], pool_[x], a); break;
      // The same 64 bits are read as a signed number: 2^64 - 1 multiplies by -1. The line holds
      // the unsigned form, and the oracle subtracts 2^64 when the top bit is set.
      case 4: nxz_mul_si(pool_[r], pool_[x], long(a)); break;
      case 5: nxz_addmul_ui(pool_[r], pool_[x], a); break;
      default: nxz_submul_ui(pool_[r], pool_[x], a);
    }
    log(line + " = " + hx(r), slot("r", r) + " " + slot("x", x) + " " + sizes({x}));
  }

  int text_base() {
    const uint64_t c = g_.rng.below(20);
    if (c < 5) return 10;
    // Negative bases -2 to -36 select the upper-case alphabet for the same digit values.
    if (c < 7) return -int(2 + g_.rng.below(35));
    if (c == 7) return int(g_.rng.below(3)) - 1;                         // -1, 0, 1: decimal
    if (c == 8) return g_.rng.below(2) ? 63 + int(g_.rng.below(3)) : -37;  // invalid
    return int(2 + g_.rng.below(61));
  }

  void get_str() {
    const int x = pick();
    refresh(x, g_.size(), 0.8);
    const int base = text_base();
    // The base the digits are really in: -1, 0 and 1 stand for decimal, and a negative base for
    // its magnitude. For the invalid bases 63 to 65 it exceeds 62, which the next line and the
    // buffer size below test for.
    const int b = base >= -1 && base <= 1 ? 10 : std::abs(base);
    if (b <= 62 && g_.rng.below(6) == 0) {  // a power of the base, plus -1, 0 or 1, either sign
      const size_t dpl = size_t(nxn_bases[b].digits_per_limb);
      // Exponents next to a multiple of the digits that fit one limb, where chunks of digits begin
      // and end: for base 10 that is 19, so 10^38 and its neighbours occur. The second argument
      // keeps b^j within about max_ limbs, since b^j has j * log2(b) bits.
      const size_t j = std::min(near(g_.rng, dpl * g_.size(), 2),
                                size_t(double(64 * max_) / std::log2(double(b))));
      nxz_ui_pow_ui(pool_[x], unsigned(b), j);
      // b^j is a 1 followed by zeros and b^j - 1 consists of the highest digit throughout, so
      // inner zeros and carries between chunks are tested. For j = 0 the subtraction gives 0.
      const long d = long(g_.rng.below(3)) - 1;
      if (d >= 0) nxz_add_ui(pool_[x], pool_[x], unsigned(d)); else nxz_sub_ui(pool_[x], pool_[x], 1);
      if (g_.rng.below(2)) nxz_neg(pool_[x], pool_[x]);
    }
    std::string s;
    bool null_result;
    pending("get_str base " + std::to_string(base) + " " + sizes({x}));
    if (g_.rng.below(2)) {
      // With a null buffer the function allocates the text itself; the caller owns it and gives it
      // back with its length plus the terminator. A null result means the base was refused and is
      // logged as "null".
      char* p = nxz_get_str(nullptr, base, pool_[x]);
      null_result = p == nullptr;
      if (p) {
        s = p;
        orvek::release(p, s.size() + 1);
      }
    } else {  // caller's buffer, sized as documented, with a guard behind it
      // Digits, a sign and the terminator. The digit count is taken for b and not for base, which
      // may be negative or 0. An invalid base gets 3 bytes, as no text is expected.
      const size_t room = (b >= 2 && b <= 62 ? nxz_sizeinbase(pool_[x], b) : 1) + 2;
      std::vector<char> buf(room + 16, '\x5a');
      char* p = nxz_get_str(buf.data(), base, pool_[x]);
      null_result = p == nullptr;
      if (p) {
        EXPECT_EQ(p, buf.data());
        s = p;
        for (size_t i = room; i < buf.size(); ++i)
          if (buf[i] != '\x5a') ADD_FAILURE() << "get_str wrote past its documented room, seed " << seed_;
      }
    }
    log("get_str " + std::to_string(base) + " " + hx(x) + " = " + (null_result ? "null" : bytes_hex(s.data(), s.size())),
        slot("x", x) + " " + sizes({x}));
    // Every step of this kind logs a second line for the digit count in another base. The index in
    // the log is therefore a count of lines, not of steps.
    const int sb = int(2 + g_.rng.below(61));
    log("sizeinbase " + std::to_string(sb) + " " + hx(x) + " = " + std::to_string(nxz_sizeinbase(pool_[x], sb)),
        slot("x", x) + " " + sizes({x}));
  }

  // Text with the features the parser must handle: leading white space,
  // a sign, base prefixes, leading zeros, inner white space, and now and
  // then a character that makes the whole text invalid.
  void set_str() {
    static const char ws[] = " \t\n\v\f\r";
    static const char low[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    static const char up62[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int x = pick();
    int base = text_base();
    // The parser is given no negative base and no base 1; those draws become 0, where the prefix
    // decides, or 10. The invalid bases 63 to 65 stay in.
    if (base < 0 || base == 1) base = g_.rng.below(2) ? 0 : 10;
    // The base used to write the digits. For an invalid base some valid text is still needed, so
    // decimal digits are written and the call must refuse them because of the base.
    int eff = base > 62 ? 10 : base;
    std::string s;
    for (uint64_t k = g_.rng.below(4) == 0 ? 1 + g_.rng.below(3) : 0; k > 0; --k) s += ws[g_.rng.below(6)];
    if (g_.rng.below(2)) s += '-';
    bool lead_nonzero = false;
    if (base == 0) {
      switch (g_.rng.below(4)) {
        case 0: eff = 16; s += g_.rng.below(2) ? "0x" : "0X"; break;
        case 1: eff = 2; s += g_.rng.below(2) ? "0b" : "0B"; break;
        case 2: eff = 8; s += '0'; break;
        // Without a prefix the first digit must not be 0, or the text would be read as octal or as
        // a prefix. The flag also suppresses the extra leading zeros further down.
        default: eff = 10; lead_nonzero = true;
      }
    }
    // Digit counts around the conversion switches, else log-uniform.
    const int dpl = nxn_bases[eff].digits_per_limb;
    size_t m;
    const uint64_t c = g_.rng.below(10);
    if (c < 3) {
      // Fixed digit counts on both sides of the conversion switches, plus the shortest texts.
      static const size_t edges[] = {749, 750, 751, 1999, 2000, 2001, 1, 2};
      m = edges[g_.rng.below(8)];
    } else if (c < 5) {
      // One digit less than, equal to, or one more than a whole number of limbs' worth of digits.
      m = near(g_.rng, size_t(dpl) * (1 + g_.size()), 1);
    } else {
      // A limb holds 64 / log2(base) digits, so this turns a limb count into digits: 10 limbs are
      // 160 digits in base 16.
      m = size_t(double(g_.log_uniform()) * 64.0 / std::log2(double(eff)));
    }
    // Keeps long texts within about max_ limbs; the 10 extra digits leave the short counts usable
    // when max_ is tiny.
    m = std::min(m, size_t(double(max_) * 64.0 / std::log2(double(eff))) + 10);
    if (!lead_nonzero && g_.rng.below(4) == 0)
      for (uint64_t k = 1 + g_.rng.below(30); k > 0; --k) s += '0';
    const uint64_t shape = g_.rng.below(6);
    for (size_t i = 0; i < m; ++i) {
      unsigned d = unsigned(g_.rng.below(unsigned(eff)));
      // All digits at their highest value give base^m - 1.
      if (shape == 0) d = unsigned(eff - 1);
      // Long runs of zeros with a nonzero digit in about one of sixteen places, so whole chunks of
      // digits are zero.
      if (shape == 1 && g_.rng.below(16)) d = 0;
      if (shape == 2) d = i == 0 || (i + 1 == m && g_.rng.below(2)) ? 1 : 0;  // base^k, base^k + 1
      if (i == 0 && lead_nonzero && d == 0) d = 1;
      // Above 36 upper and lower case are different digits, with upper case first; up to 36 either
      // case stands for the same digit, and the next line mixes them.
      char ch = eff > 36 ? up62[d] : low[d];
      if (eff <= 36 && ch >= 'a' && g_.rng.below(2)) ch = char(ch - 'a' + 'A');
      s += ch;
      if (g_.rng.below(2000) == 0) s += ws[g_.rng.below(6)];
    }
    // The substitute may turn out harmless: z is a digit in base 36, and a minus sign in front is
    // a sign. The generator does not decide this; the oracle parses the same bytes and works out
    // whether the text is valid.
    if (g_.rng.below(25) == 0 && !s.empty()) s[g_.rng.below(s.size())] = "!+-z@"[g_.rng.below(5)];
    // Needed for the failing case, where the call must return -1 and leave x as it was. The oracle
    // compares x with this text then.
    const std::string prev = hx(x);
    pending("set_str base " + std::to_string(base) + " digits " + std::to_string(m));
    const int ret = nxz_set_str(pool_[x], s.c_str(), base);
    log("set_str " + std::to_string(base) + " " + bytes_hex(s.data(), s.size()) + " " + prev + " = " +
            std::to_string(ret) + " " + hx(x),
        slot("x", x) + " digits " + std::to_string(m));
  }

  // Text and binary stream round trips: out_str must write what get_str
  // returns, inp_str and inp_raw must read back the value.
  void streams() {
    const int x = pick();
    refresh(x, g_.size(), 0.8);
    const int base = g_.rng.below(3) ? 10 : int(2 + g_.rng.below(61));
    pending("streams base " + std::to_string(base) + " " + sizes({x}));
    const std::string at = "seed " + std::to_string(seed_) + " op #" + std::to_string(lines_.size()) +
                           " base " + std::to_string(base) + " " + sizes({x});
    // The text from get_str serves as the reference here; that it is right is checked by the
    // logged get_str steps. This step writes no log line, since each comparison is made on the
    // spot.
    char* text = nxz_get_str(nullptr, base, pool_[x]);
    const std::string want = text;
    orvek::release(text, want.size() + 1);
    FILE* f = std::tmpfile();
    const size_t wrote = nxz_out_str(f, base, pool_[x]);
    // The space ends the number for the text reader. Without it the first raw byte could be taken
    // for another digit and the raw record would no longer start where expected.
    std::fputc(' ', f);
    const size_t raw = nxz_out_raw(f, pool_[x]);
    // A stream switched from writing to reading must be repositioned in between; this also starts
    // the reading at the text.
    std::rewind(f);
    std::string back(wrote, '\0');
    EXPECT_EQ(std::fread(back.data(), 1, wrote, f), wrote);
    EXPECT_EQ(back, want) << at << ": out_str differs from get_str";
    EXPECT_EQ(wrote, want.size()) << at;
    std::rewind(f);
    Z y, w;
    EXPECT_EQ(nxz_inp_str(y, f, base), want.size()) << at;
    EXPECT_EQ(nxz_cmp(y, pool_[x]), 0) << at << ": inp_str(out_str(x)) != x";
    // The reader must stop right behind the number and leave the space unread. This also moves the
    // stream to the first byte of the raw record.
    EXPECT_EQ(std::fgetc(f), ' ') << at;
    EXPECT_EQ(nxz_inp_raw(w, f), raw) << at;
    EXPECT_EQ(nxz_cmp(w, pool_[x]), 0) << at << ": inp_raw(out_raw(x)) != x";
    std::fclose(f);
  }

  // Draws a word format shared by export and import. The size 8 occurs three times in the list
  // because it matches a limb, while 3, 5, 7, 9 and 17 make words straddle limbs.
  void word_layout(int& order, size_t& size, int& endian, size_t& nails) {
    static const size_t sizes[] = {1, 2, 3, 4, 5, 7, 8, 8, 8, 9, 16, 17};
    order = g_.rng.below(2) ? 1 : -1;
    size = sizes[g_.rng.below(std::size(sizes))];
    // 0 asks for the machine's own byte order; the oracle treats it like -1, so the test presumes
    // a little-endian host.
    endian = int(g_.rng.below(3)) - 1;
    const uint64_t c = g_.rng.below(4);
    // Half of the words have no nails, a quarter have any number of them, and a quarter keep just
    // 1 to 8 value bits. The largest result is 8 * size - 1, so at least one value bit remains,
    // and the callers may divide by that count.
    nails = c < 2 ? 0 : c == 2 ? g_.rng.below(8 * size) : 8 * size - 1 - g_.rng.below(std::min<size_t>(8, 8 * size));
  }

  void export_words() {
    int order, endian;
    size_t size, nails;
    word_layout(order, size, endian, nails);
    const int x = pick();
    refresh(x, g_.size(), 0.8);
    const size_t b = 8 * size - nails;
    const size_t bits = limbs_of(pool_[x]) * 64;
    // An upper bound from the limb count, rounded up to whole words. One limb in 3-byte words with
    // 4 nails has b = 20, hence 4 words and 12 bytes.
    const size_t room = (bits + b - 1) / b * size;
    // In a third of the calls the buffer starts 1 to 7 bytes past its allocation's start, so
    // word-sized loads and stores cannot rely on alignment.
    const size_t offset = g_.rng.below(3) ? 0 : 1 + g_.rng.below(7);
    // Preset to an impossible count, so a call that forgets to store it, for zero in particular,
    // is noticed.
    size_t count = ~size_t(0);
    std::string data;
    if (g_.rng.below(4) == 0) {
      void* p = nxz_export(nullptr, &count, order, size, endian, nails, pool_[x]);
      if (count) {
        data.assign(static_cast<char*>(p), count * size);
        orvek::release(p, count * size);
      } else {
        EXPECT_EQ(p, nullptr) << "export of zero allocated, seed " << seed_;
      }
    } else {
      std::vector<unsigned char> buf(room + offset + 32, 0xa5);
      nxz_export(buf.data() + offset, &count, order, size, endian, nails, pool_[x]);
      // If the count is larger than the room, nothing is copied; the oracle then sees a count and
      // data that do not fit the value.
      if (count * size <= room) data.assign(reinterpret_cast<char*>(buf.data() + offset), count * size);
      for (size_t i = offset + count * size; i < buf.size(); ++i)
        if (buf[i] != 0xa5) {
          ADD_FAILURE() << "export wrote past count * size, seed " << seed_;
          break;
        }
    }
    char params[96];
    std::snprintf(params, sizeof params, "export %d %zu %d %zu ", order, size, endian, nails);
    log(params + hx(x) + " = " + std::to_string(count) + " " + bytes_hex(data.data(), data.size()),
        slot("x", x) + " " + sizes({x}) + " offset " + std::to_string(offset));
  }

  void import_words() {
    int order, endian;
    size_t size, nails;
    word_layout(order, size, endian, nails);
    const size_t b = 8 * size - nails;
    // As many words as about g_.size() limbs fill, or one more. With 20 value bits, 2 limbs give
    // 128 / 20 = 6 or 7 words.
    const size_t count = g_.size() * 64 / b + g_.rng.below(2);
    const size_t offset = g_.rng.below(3) ? 0 : 1 + g_.rng.below(7);
    std::vector<unsigned char> buf(count * size + offset + 8);
    const uint64_t shape = g_.rng.below(4);
    // The nail bits are filled along with the others. The oracle masks them off, so an import that
    // lets them into the value is caught.
    for (auto& byte : buf) byte = shape == 0 ? 0xff : shape == 1 && g_.rng.below(8) ? 0 : (unsigned char)g_.rng.next();
    const int x = pick();
    nxz_import(pool_[x], count, order, size, endian, nails, buf.data() + offset);
    char params[96];
    std::snprintf(params, sizeof params, "import %d %zu %d %zu ", order, size, endian, nails);
    log(params + bytes_hex(buf.data() + offset, count * size) + " = " + hx(x),
        slot("x", x) + " count " + std::to_string(count) + " offset " + std::to_string(offset));
  }

  uint64_t seed_;
  size_t max_;
  // Declared after max_ and seeded in the constructor's initialiser list, so it exists before the
  // constructor's body fills the pool.
  Gen g_;
  Z pool_[kPool];
  std::vector<std::string> lines_, where_;
};

// Prints a failing line: inline when short, else into a file.
void report(const Round& round, size_t i, const std::string& why) {
  const std::string& line = round.lines()[i];
  std::string shown = line;
  // Operands of thousands of limbs make lines of many kilobytes. The file name is built from the
  // seed and the line index, so different failures do not overwrite each other.
  if (line.size() > 1500) {
    char path[128];
    std::snprintf(path, sizeof path, "/tmp/orvek_stress_%#lx_%zu.txt", (unsigned long)round.seed(), i);
    std::ofstream(path) << line << "\n";
    shown = line.substr(0, line.find(' ')) + " ... (full line in " + path + ")";
  }
  ADD_FAILURE() << "seed " << std::hex << round.seed() << std::dec << " op #" << i << " [" << round.where(i)
                << "]\n  " << why << "\n  line: " << shown;
}

void check_rounds(size_t ops) {
  // ORVEK_STRESS_CLASS=<name> runs under that class's product thresholds.
  if (const char* cls = std::getenv("ORVEK_STRESS_CLASS"))
    for (const Cut& c : kClasses)
      if (std::strcmp(c.name, cls) == 0) use_thresholds(c);
  const uint64_t n = rounds();
  const uint64_t s0 = first_seed();
  for (uint64_t k = 0; k < n; ++k) {
    // Declared before the Round so that it is destroyed after it, when the pool's records have
    // been released.
    MemoryCheck mem;
    Round round(s0 + k, max_limbs());
    round.run(ops);
    std::string input;
    // One line per call, in order. Since each line carries its own inputs, a wrong result is
    // reported once and does not make later lines fail that used it as an operand.
    for (const auto& l : round.lines()) input += l + "\n";
    // Opening the stream truncates the file, which is why it ends up with the last round.
    if (const char* dump = std::getenv("ORVEK_STRESS_DUMP")) std::ofstream(dump) << input;
    const auto out = python(kOracle, input);
    ASSERT_FALSE(out.empty()) << "no oracle output, seed " << std::hex << round.seed();
    // The oracle prints its count at the very end, so this also shows that it read every line and
    // did not stop half way.
    EXPECT_EQ(out.back(), "DONE " + std::to_string(round.lines().size()));
    int shown = 0;
    for (const auto& o : out) {
      if (o.rfind("FAIL ", 0) != 0) continue;
      // For "FAIL 12 got ..." the search from position 5 finds the space at 7, so the index is
      // "12" and the rest is the reason.
      const size_t sp = o.find(' ', 5);
      const size_t idx = std::stoul(o.substr(5, sp - 5));
      // At most 20 failures per round are printed; one broken kernel can make hundreds of lines
      // disagree.
      if (shown++ < 20) report(round, idx, o.substr(sp + 1));
    }
  }
}

}  // namespace

TEST(StressInteger, RandomSequencesAgainstPython) { check_rounds(700); }

// ---------------------------------------------------------------------------
// The natural-number entry points against each other and against Python.

namespace {

Limbs nat(Gen& g, size_t n) { return g.magnitude(n); }

}  // namespace

TEST(StressNatural, ProductsAgainstSchoolbookAndSquares) {
  const uint64_t n_rounds = rounds();
  for (uint64_t k = 0; k < n_rounds; ++k) {
    const uint64_t seed = first_seed() + 0x1000 + k;
    // Capped at 3000 limbs because the schoolbook product used as the reference takes quadratic
    // time.
    Gen g(seed, std::min<size_t>(max_limbs(), 3000));
    for (int it = 0; it < 150; ++it) {
      size_t un = g.size(1), vn = g.rng.below(3) ? g.size(1) : near(g.rng, un, 2, 1);
      // The longer operand goes first in both products.
      if (un < vn) std::swap(un, vn);
      Limbs u = nat(g, un), v = nat(g, vn);
      // One limb more than the product needs, with different fillings. The extra limb shows a
      // write past the end, and a limb that neither routine writes differs between the two and
      // fails the comparison.
      Limbs fast(un + vn + 1, 0xdead), slow(un + vn + 1, 0xbeef);
      const limb top = nxn_mul(fast.data(), u.data(), nx_size_t(un), v.data(), nx_size_t(vn));
      nxn_mul_basecase(slow.data(), u.data(), nx_size_t(un), v.data(), nx_size_t(vn));
      // The return value must be the top limb of the product, including when it is 0.
      EXPECT_EQ(top, fast[un + vn - 1]);
      EXPECT_EQ(fast[un + vn], limb(0xdead)) << "nxn_mul wrote past un + vn";
      fast.pop_back();
      slow.pop_back();
      if (fast != slow) {
        ADD_FAILURE() << "nxn_mul != nxn_mul_basecase, seed " << std::hex << seed << std::dec << " un " << un
                      << " vn " << vn;
        continue;
      }
      // Square of u against the product u * u (a second Toom route).
      Limbs sq(2 * un), mm(2 * un);
      nxn_sqr(sq.data(), u.data(), nx_size_t(un));
      nxn_mul(mm.data(), u.data(), nx_size_t(un), u.data(), nx_size_t(un));
      EXPECT_EQ(sq, mm) << "nxn_sqr != nxn_mul, seed " << std::hex << seed << std::dec << " n " << un;
    }
  }
}

TEST(StressNatural, LargeSquaresAndProductsAgreeAcrossRoutes) {
  // Beyond schoolbook reach: the square, the balanced product and a product
  // split in two unbalanced halves must agree.
  Gen g(first_seed() + 0x2000, max_limbs());
  const uint64_t n_rounds = rounds();
  for (uint64_t it = 0; it < 12 * n_rounds; ++it) {
    const size_t n = std::max<size_t>(g.size(1), 2);
    Limbs u = nat(g, n);
    Limbs sq(2 * n), mm(2 * n), split(2 * n + 1, 0);
    nxn_sqr(sq.data(), u.data(), nx_size_t(n));
    // A copy, so the two operands have different addresses and the call cannot be taken for a
    // square by comparing pointers.
    Limbs w = u;
    nxn_mul(mm.data(), u.data(), nx_size_t(n), w.data(), nx_size_t(n));
    // u * (hi * B^h + lo) with h = n / 3: two unbalanced products.
    const size_t h = std::max<size_t>(n / 3, 1);
    // The limb counts add up. For n = 9 and h = 3 the low part is 9 + 3 = 12 limbs, the high part
    // 9 + 6 = 15 limbs placed 3 limbs up, together 18. The zeros that split starts with supply the
    // limbs above the low part.
    Limbs t2(2 * n - h);
    nxn_mul(split.data(), u.data(), nx_size_t(n), u.data(), nx_size_t(h));
    nxn_mul(t2.data(), u.data(), nx_size_t(n), u.data() + h, nx_size_t(n - h));
    // No carry can leave the sum, because the full product fits 2n limbs.
    EXPECT_EQ(nxn_add_n(split.data() + h, split.data() + h, t2.data(), nx_size_t(2 * n - h)), limb(0));
    split.pop_back();
    EXPECT_EQ(sq, mm) << "nxn_sqr != nxn_mul_n, n " << n;
    EXPECT_EQ(split, mm) << "split product != nxn_mul_n, n " << n;
  }
}

// Thresholds of other processor classes: the products, squares and
// divisions must stay right whichever algorithm they select.
TEST(StressNatural, ProductsUnderEveryProcessorClassThresholds) {
  (void)orvek::toom22_mul_cutoff();  // fills the table
  // The checks up to the restoring assignment at the end are EXPECTs. An ASSERT would return early
  // and leave another class's cutoffs in the table for the tests that follow.
  const nxn_cpuvec_t saved = nxn_cpuvec;
  for (const Cut& c : kClasses) {
    use_thresholds(c);
    const uint64_t seed = first_seed() + 0x6000;
    // Built after use_thresholds() so that its edge sizes belong to this class.
    Gen g(seed, 1200);
    const size_t edges[] = {size_t(c.t22), size_t(c.t33), size_t(c.s2), size_t(c.s3), size_t(2 * c.t22),
                            size_t(2 * c.t33), size_t(3 * c.t33), size_t(3 * c.s3), size_t(4 * c.t33)};
    for (uint64_t it = 0; it < 40 * rounds(); ++it) {
      // Odd iterations take a general size and even ones a size near a cutoff of the class or near
      // the multiples at which recursion meets it.
      size_t un = it % 2 ? g.size(1) : near(g.rng, edges[g.rng.below(std::size(edges))], 3, 1);
      size_t vn = g.rng.below(2) ? near(g.rng, un, 2, 1) : g.size(1);
      if (un < vn) std::swap(un, vn);
      const std::string at = std::string(c.name) + " un " + std::to_string(un) + " vn " + std::to_string(vn);
      Limbs u = g.magnitude(un), v = g.magnitude(vn), fast(un + vn), slow(un + vn);
      nxn_mul(fast.data(), u.data(), nx_size_t(un), v.data(), nx_size_t(vn));
      nxn_mul_basecase(slow.data(), u.data(), nx_size_t(un), v.data(), nx_size_t(vn));
      EXPECT_EQ(fast, slow) << at << ": nxn_mul";
      Limbs sq(2 * un), sq_slow(2 * un);
      nxn_sqr(sq.data(), u.data(), nx_size_t(un));
      nxn_mul_basecase(sq_slow.data(), u.data(), nx_size_t(un), u.data(), nx_size_t(un));
      EXPECT_EQ(sq, sq_slow) << at << ": nxn_sqr";
      // A division whose divisor is vn limbs, checked by multiplying back.
      if (vn >= 1) {
        // For un = 5 and vn = 2 the quotient has 4 limbs, and quotient times divisor has 6, one
        // more than the dividend. That extra limb must come out as 0.
        Limbs q(un - vn + 1), r(vn), back(un + 1, 0);
        nxn_tdiv_qr(q.data(), r.data(), 0, u.data(), nx_size_t(un), v.data(), nx_size_t(vn));
        if (un - vn + 1 >= vn)
          nxn_mul(back.data(), q.data(), nx_size_t(un - vn + 1), v.data(), nx_size_t(vn));
        else
          nxn_mul(back.data(), v.data(), nx_size_t(vn), q.data(), nx_size_t(un - vn + 1));
        // Adding the remainder must give back u exactly. Together with the test r < v this
        // determines quotient and remainder, so no second division routine is needed as a
        // reference.
        const limb cy = nxn_add(back.data(), back.data(), nx_size_t(un + 1), r.data(), nx_size_t(vn));
        EXPECT_TRUE(cy == 0 && back[un] == 0 && std::equal(u.begin(), u.end(), back.begin()) &&
                    nxn_cmp(r.data(), v.data(), nx_size_t(vn)) < 0)
            << at << ": nxn_tdiv_qr";
      }
    }
  }
  nxn_cpuvec = saved;
}

TEST(StressNatural, LowHalvesAndMiddleProductsAgainstFullProducts) {
  const uint64_t n_rounds = rounds();
  for (uint64_t k = 0; k < n_rounds; ++k) {
    const uint64_t seed = first_seed() + 0x5000 + k;
    Gen g(seed, std::min<size_t>(max_limbs(), 4000));
    for (int it = 0; it < 40; ++it) {
      const size_t n = g.size(1);
      const std::string at = "seed " + std::to_string(seed) + " n " + std::to_string(n);
      Limbs u = g.magnitude(n), v = g.rng.below(2) ? g.magnitude(n) : random_limbs(g.rng, n, Shape::Mixed);
      // The value in the last limb of lo must survive both low-half calls' n limbs; the first call
      // checks it.
      Limbs full(2 * n), lo(n + 1, 0x55);
      nxn_mul(full.data(), u.data(), nx_size_t(n), v.data(), nx_size_t(n));
      nxn_mullo_n(lo.data(), u.data(), v.data(), nx_size_t(n));
      EXPECT_EQ(lo[n], limb(0x55)) << at << ": mullo_n wrote past n limbs";
      EXPECT_TRUE(std::equal(full.begin(), full.begin() + long(n), lo.begin())) << at << ": mullo_n";
      nxn_sqr(full.data(), u.data(), nx_size_t(n));
      nxn_sqrlo(lo.data(), u.data(), nx_size_t(n));
      EXPECT_TRUE(std::equal(full.begin(), full.begin() + long(n), lo.begin())) << at << ": sqrlo";
      // Middle product of a (an limbs) by b (bn limbs) against schoolbook.
      const size_t bn = std::max<size_t>(1, std::min(n, g.size(1)));
      // Half of the draws give 2 * bn - 1, the balanced shape the _n form requires; the others
      // give a longer a of random size.
      const size_t an = bn + (g.rng.below(2) ? bn - 1 : g.size());
      Limbs a = g.magnitude(an), b = g.magnitude(bn);
      // The middle product has an - bn + 3 limbs. In the balanced case, bn = 4 and an = 7, that is
      // 6 = bn + 2, the size of mn below, so the two results can be compared directly.
      Limbs fast(an - bn + 3), slow(an - bn + 3);
      nxn_mulmid(fast.data(), a.data(), nx_size_t(an), b.data(), nx_size_t(bn));
      nxn_mulmid_basecase(slow.data(), a.data(), nx_size_t(an), b.data(), nx_size_t(bn));
      EXPECT_EQ(fast, slow) << at << ": mulmid an " << an << " bn " << bn;
      if (an == 2 * bn - 1) {
        Limbs mn(bn + 2);
        nxn_mulmid_n(mn.data(), a.data(), b.data(), nx_size_t(bn));
        EXPECT_EQ(mn, slow) << at << ": mulmid_n bn " << bn;
      }
    }
  }
}

TEST(StressNatural, DivisionAgainstPython) {
  const uint64_t n_rounds = rounds();
  for (uint64_t k = 0; k < n_rounds; ++k) {
    const uint64_t seed = first_seed() + 0x3000 + k;
    Gen g(seed, max_limbs());
    std::string input;
    std::vector<std::string> where;
    for (int it = 0; it < 60; ++it) {
      size_t dn = g.size(1);
      // Quotients of 1 to 4 limbs make up half of the draws, since a quotient much shorter than
      // the divisor is a case of its own.
      size_t qn = g.rng.below(2) ? g.size(1) : 1 + g.rng.below(4);
      if (g.rng.below(4) == 0 && max_limbs() >= 800) {  // the sizes of block division
        dn = 200 + g.rng.below(max_limbs() * 2 / 3);
        qn = 1 + g.rng.below(max_limbs() + 2000 - dn);
      }
      // Chosen so that the quotient area has exactly qn limbs; its top limb may be 0.
      const size_t nn = dn + qn - 1;
      Limbs d = nat(g, dn), n = g.rng.below(3) ? nat(g, nn) : random_limbs(g.rng, nn, Shape::Mixed);
      // One guard limb behind each result. The two quotients get different fillings, so a limb
      // left unwritten by both calls still shows as a difference.
      Limbs q(qn + 1, 0x77), r(dn + 1, 0x77), q2(qn + 1, 0x66);
      watch("nxn_tdiv_qr / nxn_div_q, seed " + std::to_string(seed) + " nn " + std::to_string(nn) + " dn " +
            std::to_string(dn));
      nxn_tdiv_qr(q.data(), r.data(), 0, n.data(), nx_size_t(nn), d.data(), nx_size_t(dn));
      EXPECT_EQ(q[qn], limb(0x77));
      EXPECT_EQ(r[dn], limb(0x77));
      // The quotient-only division agrees; the in-place remainder form too.
      Limbs scratch(nn + 1);
      nxn_div_q(q2.data(), n.data(), nx_size_t(nn), d.data(), nx_size_t(dn), scratch.data());
      q.pop_back();
      r.pop_back();
      q2.pop_back();
      EXPECT_EQ(q, q2) << "nxn_div_q != nxn_tdiv_qr, seed " << std::hex << seed << std::dec << " nn " << nn
                       << " dn " << dn;
      // The dividend's own storage receives the remainder here: its low dn limbs are compared with
      // r. A copy is used because n is still needed for the oracle's line.
      Limbs nr = n, q3(qn);
      nxn_tdiv_qr(q3.data(), nr.data(), 0, nr.data(), nx_size_t(nn), d.data(), nx_size_t(dn));
      unwatch();
      EXPECT_TRUE(q3 == q && std::equal(r.begin(), r.end(), nr.begin()))
          << "in-place remainder differs, nn " << nn << " dn " << dn;
      // One input line and one entry in where are added per iteration, so the number in a FAIL
      // line is an index into where.
      input += to_hex(n) + " " + to_hex(d) + " " + to_hex(q) + " " + to_hex(r) + "\n";
      where.push_back("seed " + std::to_string(seed) + " nn " + std::to_string(nn) + " dn " + std::to_string(dn));
    }
    const auto out = python(R"PY(
for i, line in enumerate(sys.stdin):
    n, d, q, r = (int(t, 16) for t in line.split())
    if n != q * d + r or not 0 <= r < d:
        print('FAIL', i)
print('DONE')
)PY",
                            input);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "DONE");
    for (const auto& o : out)
      if (o.rfind("FAIL ", 0) == 0) ADD_FAILURE() << "nxn_tdiv_qr wrong: " << where[std::stoul(o.substr(5))];
  }
}

TEST(StressNatural, RadixRoundTripsAgainstPython) {
  const uint64_t n_rounds = rounds();
  for (uint64_t k = 0; k < n_rounds; ++k) {
    const uint64_t seed = first_seed() + 0x4000 + k;
    Gen g(seed, std::min<size_t>(max_limbs(), 4000));
    std::string input;
    std::vector<std::string> where;
    for (int it = 0; it < 50; ++it) {
      const size_t n0 = g.size();
      // Bases run from 2 to 256. Digits are byte values and not characters here, so 255 is the
      // largest one and fits.
      const int base = g.rng.below(4) == 0 ? 10 : int(2 + g.rng.below(255));
      Limbs u = nat(g, n0);
      if (n0 > 0 && g.rng.below(3) == 0) {  // a power of the base, or one less
        // The exponent: the full size, or a multiple of the digits per limb
        // near the powers the divide-and-conquer conversion divides by.
        const size_t full = size_t(double(64 * n0) / std::log2(double(base)));
        const size_t dpl = size_t(nxn_bases[base].digits_per_limb);
        size_t len = 1 + full;
        // Exponents just around multiples of the digits per limb, limited to what n0 limbs can
        // hold.
        if (g.rng.below(2)) len = 1 + std::min(full, near(g.rng, dpl * std::max<size_t>(1, g.size(1)), 1));
        std::vector<unsigned char> one(len, 0);
        // The digits 1, 0, 0, ... stand for base^(len - 1), so the library builds the power
        // itself.
        one[0] = 1;
        u.assign(n0 + 2, 0);
        nx_size_t k = nxn_set_str(u.data(), one.data(), len, base);
        // base^k - 1 has the highest digit in every place. For the power 1 the result is 0, and
        // the loop below reduces it to an empty vector.
        if (g.rng.below(2)) nxn_sub_1(u.data(), u.data(), k, 1);
        while (k > 0 && u[size_t(k) - 1] == 0) --k;
        u.resize(size_t(k));
      }
      const size_t n = u.size();
      // The conversion works on a copy with one spare limb, so u remains available for the round
      // trip and for the oracle.
      Limbs work = u;
      work.push_back(0);
      std::vector<unsigned char> digits(nxn_sizeinbase(u.data(), nx_size_t(n), base) + 1, 0xee);
      const size_t m = nxn_get_str(digits.data(), base, work.data(), nx_size_t(n));
      const size_t est = nxn_sizeinbase(u.data(), nx_size_t(n), base);
      const std::string at = "seed " + std::to_string(seed) + " n " + std::to_string(n) + " base " +
                             std::to_string(base);
      // The estimate may be one too large but never too small, which is what makes it fit for
      // sizing buffers.
      EXPECT_TRUE(m == est || m + 1 == est) << at << ": count " << m << " estimate " << est;
      // Skipped before anything is added to input or where, so the two stay in step.
      if (m > est) continue;
      EXPECT_TRUE(n == 0 || digits[0] != 0) << at << ": leading zero digit";
      bool valid = true;
      for (size_t i = 0; i < m; ++i) valid &= digits[i] < base;
      EXPECT_TRUE(valid) << at << ": digit not below the base";
      // Back again, after a few leading zero digits.
      std::vector<unsigned char> padded(g.rng.below(3) * 7, 0);
      padded.insert(padded.end(), digits.begin(), digits.begin() + long(m));
      // The extra limbs leave room for the leading zeros: at most 14 digits of at most 8 bits,
      // less than two limbs.
      Limbs back(n + 4, 0x99);
      nx_size_t bn = nxn_set_str(back.data(), padded.data(), padded.size(), base);
      while (bn > 0 && back[size_t(bn) - 1] == 0) --bn;
      back.resize(size_t(bn));
      EXPECT_EQ(back, u) << at << ": set_str(get_str(u)) != u";
      // The oracle evaluates the digits on its own, so a pair of conversions that are wrong in the
      // same way and cancel in the round trip is still found.
      input += std::to_string(base) + " " + to_hex(u) + " " + bytes_hex(digits.data(), m) + "\n";
      where.push_back(at);
    }
    const auto out = python(R"PY(
_pw = {}
def dc(ds, b):
    n = len(ds)
    if n <= 48:
        v = 0
        for d in ds:
            v = v * b + d
        return v
    h = n // 2
    if (b, h) not in _pw:
        _pw[(b, h)] = b ** h
    return dc(ds[:n - h], b) * _pw[(b, h)] + dc(ds[n - h:], b)
for i, line in enumerate(sys.stdin):
    b, u, ds = line.split()
    if dc(list(bytes.fromhex(ds)), int(b)) != int(u, 16):
        print('FAIL', i)
print('DONE')
)PY",
                            input);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "DONE");
    for (const auto& o : out)
      if (o.rfind("FAIL ", 0) == 0) ADD_FAILURE() << "nxn_get_str digits wrong: " << where[std::stoul(o.substr(5))];
  }
}
