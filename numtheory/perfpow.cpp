// The perfect-power test: is |U| = x^k for some k >= 2 (and, for negative
// U, for some odd k)?
//
// Every exponent that works divides the multiplicity of each prime factor,
// so the known factors narrow the search first: the power of two t, then
// each small prime the trial division finds, stripped with its
// multiplicity; g, the gcd of those multiplicities, bounds the exponent.
// g = 1 settles the answer (no), and so does a cofactor of 1 (yes when g
// allows the sign). Otherwise only prime exponents p need testing, and only
// those dividing g when something was stripped. Since the remaining
// cofactor V has no prime factor below the first prime not tried, q, a root
// y with y^p = V has y >= q, which bounds p by log2(V) / log2(q): the logs
// table holds 1 / log2(q) for the three trial-division budgets.
//
// For an odd p the only candidate is the 2-adic root: V is odd, so V has
// exactly one p-th root modulo 2^j for every j, and an exact root of R bits
// must be that root modulo 2^R. A candidate is rejected by its bit length,
// then by the limb above its precision (the low limbs of its p-th power,
// computed modulo B^(l+1)), and only a survivor has its full power formed.
// p = 2 goes to the perfect-square test, whose residue filters are cheaper.
#include "numtheory/roots.hpp"

#include <numeric>
#include <utility>

using namespace orvek;

namespace {

// nrtrial and logs: the prime budget of the trial division by operand size
// and 1 / log2 of the first prime that budget leaves untried (547, 3581,
// 7927).
struct TrialClass {
  nx_size_t max_limbs;
  nx_size_t nprimes;
  double inv_log2_next;
};
constexpr TrialClass trial_classes[3] = {
    {perfpow_trial_small_max, 100, 0.109945722819362},
    {perfpow_trial_medium_max, 500, 0.0847016403115322},
    {nx_size_t(1) << 62, 1000, 0.0772048195144415},
};

bool is_power_of_two(limb x) { return (x & (x - 1)) == 0; }

// {rp, n} = {xp, n}^e mod B^n, e >= 1; tp holds n limbs. rp and tp apart
// from xp.
void powlo(limb* rp, const limb* xp, limb e, nx_size_t n, limb* tp) {
  nxn_copyi(rp, xp, n);
  for (int i = 62 - clz(e); i >= 0; --i) {
    nxn_sqrlo(tp, rp, n);
    if ((e >> i) & 1) nxn_mullo_n(rp, tp, xp, n);
    else nxn_copyi(rp, tp, n);
  }
}

// Whether odd V (normalised, V > 1, b bits) is a p-th power, p odd prime.
bool is_odd_power(const limb* vp, nx_size_t vn, nx_bits_t b, limb p) {
  nx_bits_t rb = (b - 1) / p + 1;  // bit length of an exact root
  nx_size_t nl = nx_size_t((rb + 63) / 64);
  Scratch tmp;
  limb* x = ORVEK_TMP_LIMBS(tmp, nl + 1);
  nxn_broot(x, vp, nl, p);
  if (rb % 64) x[nl - 1] &= (limb(1) << (rb % 64)) - 1;
  nx_size_t xn = normalized_size(x, nl);
  if (xn == 0 || bit_length(x, xn) != rb) return false;
  if (xn == 1 && x[0] == 1) return false;
  // The limb above the candidate's precision.
  if (vn > nl) {
    nx_size_t ln = nl + 1;
    limb* lo = ORVEK_TMP_LIMBS(tmp, 2 * ln);
    x[nl] = 0;
    powlo(lo, x, p, ln, lo + ln);
    if (nxn_cmp(lo, vp, ln) != 0) return false;
  }
  limb* pw = ORVEK_TMP_LIMBS(tmp, xn * nx_size_t(p) + 1);
  limb* t = ORVEK_TMP_LIMBS(tmp, xn * nx_size_t(p) + 1);
  nx_size_t pn = nxn_pow_1(pw, x, xn, p, t);
  return pn == vn && nxn_cmp(pw, vp, vn) == 0;
}

// The exponent search on the cofactor V (odd, > 1, no factor below the
// budget's first untried prime); g = 0 when nothing was stripped.
bool perfpow(const limb* vp, nx_size_t vn, limb g, bool neg, double inv_log2_next) {
  nx_bits_t b = bit_length(vp, vn);
  limb nmax = limb(double(b) * inv_log2_next + 1e-9) + 1;
  limb bound = (g != 0 && g + 1 < nmax) ? g + 1 : nmax;
  onx_sieve_state_t ps;
  onx_init_primesieve(&ps);
  for (limb p = onx_nextprime(&ps); p < bound; p = onx_nextprime(&ps)) {
    if (g != 0 && g % p != 0) continue;
    if (p == 2) {
      if (!neg && nxn_perfect_square_p(vp, vn)) return true;
      continue;
    }
    if (is_odd_power(vp, vn, b, p)) return true;
  }
  return false;
}

}  // namespace

int nxn_perfect_power_p(nx_srcptr up, nx_size_t un) {
  bool neg = un < 0;
  if (neg) un = -un;
  if (un == 0 || (un == 1 && up[0] == 1)) return 1;
  nx_bits_t t = nxn_scan1(up, 0);
  if (t == 1) return 0;
  nx_size_t zl = nx_size_t(t / 64);
  if (zl == un - 1 && is_power_of_two(up[un - 1])) return neg ? !is_power_of_two(t) : 1;

  Scratch tmp;
  nx_size_t vn = un - zl;
  limb* v = ORVEK_TMP_LIMBS(tmp, vn);
  if (t % 64) nxn_rshift(v, up + zl, vn, int(t % 64));
  else nxn_copyi(v, up + zl, vn);
  vn = normalized_size(v, vn);
  limb g = t;

  const TrialClass* cls = trial_classes;
  while (un > cls->max_limbs) ++cls;
  int where = 0;
  for (;;) {
    // The budget counts the primes from 3 on, whatever group we resume at.
    nx_size_t left = cls->nprimes - nx_size_t(onx_primes_ptab[where].idx);
    limb d = left > 0 ? nxn_trialdiv(v, vn, left, &where) : 0;
    if (d == 0) break;
    nx_bits_t e = nxn_remove(v, &vn, v, vn, &d, 1, ~nx_bits_t(0));
    g = std::gcd(g, limb(e));
    if (g == 1) return 0;
    if (vn == 1 && v[0] == 1) return neg ? !is_power_of_two(g) : 1;
  }
  return perfpow(v, vn, g, neg, cls->inv_log2_next);
}
