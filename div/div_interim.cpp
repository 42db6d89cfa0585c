// Stand-ins for block division with a Newton reciprocal, which the size
// rules of nxn_tdiv_qr and nxn_div_q select for the largest operands. Each
// keeps the contract of the function it stands for (N read only, the same
// outputs) and computes the result with the divide-and-conquer forms on a
// copy of N.
#include "div/div.hpp"

using namespace orvek;

namespace orvek::div_interim {

nx_size_t mu_div_qr_itch(nx_size_t, nx_size_t, int) { return 0; }
nx_size_t mu_divappr_q_itch(nx_size_t, nx_size_t, int) { return 0; }
nx_size_t mu_div_q_itch(nx_size_t, nx_size_t, int) { return 0; }

limb mu_div_qr(limb* qp, limb* rp, const limb* np, nx_size_t nn, const limb* dp, nx_size_t dn,
               limb*) {
  Scratch tmp;
  limb* n2p = ORVEK_TMP_LIMBS(tmp, nn);
  nxn_copyi(n2p, np, nn);
  nx_pi1_inverse_t dinv = pi1_inverse(dp, dn);
  limb qh = nxn_dcpi1_div_qr(qp, n2p, nn, dp, dn, &dinv);
  nxn_copyi(rp, n2p, dn);
  return qh;
}

limb mu_divappr_q(limb* qp, const limb* np, nx_size_t nn, const limb* dp, nx_size_t dn, limb*) {
  Scratch tmp;
  limb* n2p = ORVEK_TMP_LIMBS(tmp, nn);
  nxn_copyi(n2p, np, nn);
  nx_pi1_inverse_t dinv = pi1_inverse(dp, dn);
  return nxn_dcpi1_divappr_q(qp, n2p, nn, dp, dn, &dinv);
}

limb mu_div_q(limb* qp, const limb* np, nx_size_t nn, const limb* dp, nx_size_t dn, limb*) {
  nx_pi1_inverse_t dinv = pi1_inverse(dp, dn);
  return nxn_dcpi1_div_q(qp, np, nn, dp, dn, &dinv);
}

}  // namespace orvek::div_interim
