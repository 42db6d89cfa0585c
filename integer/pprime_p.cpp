// Probable-prime test: small numbers by trial division, larger ones by one
// remainder modulo the product of the odd primes 3 to 53, trial division
// by the primes up to the bit length, and then Baillie-PSW: a strong
// Miller-Rabin round to base 2 and a strong Lucas test. No composite is
// known to pass both, and none exists below 2^64; the result 2 (certainly
// prime) is given below 31 * 2^46, where the combination has been checked
// exhaustively. Callers asking for 25 or more repetitions get reps - 24
// further strong rounds to bases from a never-seeded default random state,
// so that the answer for a given n is the same on every call.
#include "integer/primes.hpp"

using namespace orvek;

namespace {

// Product of the odd primes 3 to 53 and its 2/1 inverse.
constexpr limb pp_odd = 0xe221f97c30e94e1dul;
constexpr limb pp_odd_inverse = 0x21cfe6cfc938b36bul;
constexpr unsigned pp_primes[] = {53, 47, 43, 41, 37, 31, 29, 23, 19, 17, 13, 11, 7, 3, 5};
constexpr limb product_of_pp_primes() {
  limb p = 1;
  for (unsigned q : pp_primes) p *= q;
  return p;
}
static_assert(product_of_pp_primes() == pp_odd);
// The 2/1 inverse of the normalised pp_odd: floor((B^2 - 1) / pp_odd) - B.
static_assert(limb(~dlimb(0) / pp_odd) == pp_odd_inverse && (~dlimb(0) / pp_odd) >> 64 == 1);

// Small |n| by trial division: 2 prime, 0 not.
int small_prime_p(limb r) {
  if (r == 2) return 2;
  if (r < 2 || r % 2 == 0) return 0;
  for (limb d = 3; d * d <= r; d += 2)
    if (r % d == 0) return 0;
  return 2;
}

// q >= 3 odd is prime (by odd trial divisors).
bool odd_prime_p(limb q) {
  for (limb k = 3; k * k <= q; k += 2)
    if (q % k == 0) return false;
  return true;
}

// 0 when a prime 59 <= q < bits divides {np, nn}, else 1. Primes are
// grouped while their product fits a limb; one residue per full group.
int trial_divide(const limb* np, nx_size_t nn, nx_bits_t bits) {
  limb primes[16];
  int count = 0;
  limb product = 1;
  for (limb q = 59; q < bits; q += 2) {
    if (!odd_prime_p(q)) continue;
    limb hi, lo;
    umul(hi, lo, product, q);
    if (hi == 0) {
      product = lo;
      primes[count++] = q;
      continue;
    }
    bool negated;
    const limb r = odd_residue(np, nn, product, negated);
    for (int i = count - 1; i >= 0; --i) {
      if (r % primes[i] != 0) continue;
      ORVEK_CHECK_AT("pprime_p", nxn_mod_1(np, nn, primes[i]) == 0,
                     "(*__orvek_onxn_cpuvec.mod_1) (((n)->_nx_d), (nx_size_t) ((n)->_nx_size), "
                     "(nx_limb_t) primes[nprimes]) == 0");
      return 0;
    }
    product = q;
    primes[0] = q;
    count = 1;
  }
  return 1;
}

// One strong round: with n - 1 = q 2^k, q odd, pass when base^q = 1 or
// base^(q 2^i) = -1 (mod n) for some i < k. y is work space.
bool strong_round(nxz_srcptr n, nxz_srcptr nm1, nxz_srcptr base, nxz_ptr y, nxz_srcptr q, nx_bits_t k) {
  nxz_powm(y, base, q, n);
  if (nxz_cmp_ui(y, 1) == 0 || nxz_cmp(y, nm1) == 0) return true;
  for (nx_bits_t i = 1; i < k; ++i) {
    nxz_powm_ui(y, y, 2, n);
    if (nxz_cmp(y, nm1) == 0) return true;
    if (nxz_cmp_ui(y, 1) <= 0) return false;
  }
  return false;
}

}  // namespace

int nxz_millerrabin(nxz_srcptr n, int reps) {
  nxz_t nm1, q, y, base, V, Qk;
  nxz_inits(nm1, q, y, base, V, Qk, static_cast<nxz_ptr>(nullptr));
  nxz_sub_ui(nm1, n, 1);
  const nx_bits_t k = nxz_scan1(nm1, 0);
  nxz_tdiv_q_2exp(q, nm1, k);

  nxz_set_ui(base, 2);
  int result = 0;
  if (strong_round(n, nm1, base, y, q, k) && nxz_stronglucas(n, V, Qk)) {
    if (z_size(n) == 1 && z_limbs(n)[0] < pp_bpsw_proven_below) {
      result = 2;
    } else {
      result = 1;
      if (reps > pp_free_reps) {
        // Bases uniform in [3, (n + 1) / 2).
        onx_randstate_t rs;
        onx_randinit_default(rs);
        nxz_t range;
        nxz_init(range);
        nxz_sub_ui(range, n, 5);
        nxz_tdiv_q_2exp(range, range, 1);
        for (int i = 0; i < reps - pp_free_reps && result; ++i) {
          nxz_urandomm(base, rs, range);
          nxz_add_ui(base, base, 3);
          if (!strong_round(n, nm1, base, y, q, k)) result = 0;
        }
        nxz_clear(range);
        onx_randclear(rs);
      }
    }
  }
  nxz_clears(nm1, q, y, base, V, Qk, static_cast<nxz_ptr>(nullptr));
  return result;
}

int nxz_probab_prime_p(nxz_srcptr n, int reps) {
  const nx_size_t nn = z_abs_size(n);
  const limb* np = z_limbs(n);
  if (nn <= 1) {
    const limb r = nn == 0 ? 0 : np[0];
    if (r <= pp_trial_only_limit) return small_prime_p(r);
  }
  if (np[0] % 2 == 0) return 0;

  const limb r = nn < pp_preinv_limbs ? nxn_preinv_mod_1(np, nn, pp_odd, pp_odd_inverse)
                                      : nxn_mod_1(np, nn, pp_odd);
  for (unsigned p : pp_primes)
    if (r % p == 0) return 0;

  const nx_bits_t bits = nx_bits_t(64) * nx_bits_t(nn) - nx_bits_t(clz(np[nn - 1]));
  if (bits >= pp_trial_from_bits && !trial_divide(np, nn, bits)) return 0;

  nxz_t a;
  return nxz_millerrabin(nxz_roinit_n(a, np, nn), reps);
}
