// The next prime above an integer: a sieve of the odd candidates
// rop, rop + 2, ..., rop + 65534 by the small primes through their residues
// (a candidate c = rop + i is divisible by p when i + (rop mod p) = 0 mod p),
// and the Baillie-PSW test with one extra random round on the survivors.
// The number of sieving primes grows with the size of the candidates, up to
// the 166 odd primes from 3 to 991.
#include "integer/primes.hpp"

using namespace orvek;

namespace {

constexpr int max_sieve_primes = nextprime_max_sieve_primes;
constexpr unsigned sieve_span = nextprime_sieve_span;

// The first 166 odd primes.
struct OddPrimes {
  unsigned short p[max_sieve_primes];
};
constexpr OddPrimes odd_primes = [] {
  OddPrimes t{};
  int n = 0;
  for (unsigned q = 3; n < max_sieve_primes; q += 2) {
    bool prime = true;
    for (unsigned d = 3; d * d <= q; d += 2)
      if (q % d == 0) prime = false;
    if (prime) t.p[n++] = static_cast<unsigned short>(q);
  }
  return t;
}();
static_assert(odd_primes.p[max_sieve_primes - 1] == 991);

}  // namespace

void nxz_nextprime(nxz_ptr r, nxz_srcptr op) {
  if (nxz_cmp_ui(op, 2) < 0) {
    nxz_set_ui(r, 2);
    return;
  }
  nxz_add_ui(r, op, 1);
  nxz_setbit(r, 0);
  if (nxz_cmp_ui(r, 7) <= 0) return;

  const nx_bits_t bits = nxz_sizeinbase(r, 2);
  const int t = bits / 2 < nx_bits_t(max_sieve_primes) ? int(bits / 2) : max_sieve_primes;
  unsigned short residue[max_sieve_primes];
  for (;;) {
    for (int j = 0; j < t; ++j) residue[j] = static_cast<unsigned short>(nxz_tdiv_ui(r, odd_primes.p[j]));
    unsigned done = 0;  // offset of r from the start of this round
    for (unsigned i = 0; i < sieve_span; i += 2) {
      bool divisible = false;
      for (int j = 0; j < t && !divisible; ++j) divisible = (residue[j] + i) % odd_primes.p[j] == 0;
      if (divisible) continue;
      nxz_add_ui(r, r, i - done);
      done = i;
      if (nxz_millerrabin(r, 25)) return;
    }
    nxz_add_ui(r, r, sieve_span - done);
  }
}
