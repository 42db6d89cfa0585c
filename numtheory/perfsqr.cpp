// The perfect-square test. Most non-squares fail one of five residue
// filters before any root is taken: the low byte against the squares
// modulo 256, then one limb congruent to U modulo 2^48 - 1 (which
// 3^2 5 7 13 17 97 241 257 673 divides) reduced modulo 91, 85, 9 and 97 and
// looked up in bit masks of the squares of those moduli. About 1 in 250
// non-squares passes them all; the root decides for those.
#include "numtheory/roots.hpp"

using namespace orvek;

namespace {

// Bit r of the mask is set when r is a square modulo m (m <= 256).
struct SquareMask {
  limb w[4];
  constexpr explicit SquareMask(unsigned m) : w() {
    for (unsigned x = 0; x < m; ++x) {
      unsigned r = x * x % m;
      w[r / 64] |= limb(1) << (r % 64);
    }
  }
  constexpr bool has(limb r) const { return (w[r / 64] >> (r % 64)) & 1; }
};
constexpr SquareMask sq_res_0x100(256), sq_res_91(91), sq_res_85(85), sq_res_9(9), sq_res_97(97);
static_assert(sq_res_0x100.w[0] == 0x0202021202030213);

}  // namespace

int nxn_perfect_square_p(nx_srcptr up, nx_size_t un) {
  if (!sq_res_0x100.has(up[0] & 0xff)) return 0;
  limb r = nxn_mod_34lsub1(up, un);
  r = (r & ((limb(1) << 48) - 1)) + (r >> 48);  // below 2^49, same class
  if (!sq_res_91.has(r % 91) || !sq_res_85.has(r % 85) || !sq_res_9.has(r % 9) ||
      !sq_res_97.has(r % 97))
    return 0;
  Scratch tmp;
  limb* s = ORVEK_TMP_LIMBS(tmp, (un + 1) / 2);
  return nxn_sqrtrem(s, nullptr, up, un) == 0;
}
