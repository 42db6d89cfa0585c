// Side-channel-silent addition and subtraction of one limb: the limb is
// placed in an n-limb zero vector and added over all n limbs, so the carry
// chain always runs to the top.
#include "frame/frame.hpp"

using namespace orvek;

namespace {

// {tp, n} = b as an n-limb vector.
inline const limb* limb_as_vector(limb b, nx_size_t n, limb* tp) {
  nxn_zero(tp, n);
  tp[0] = b;
  return tp;
}

}  // namespace

nx_limb_t nxn_sec_add_1(nx_ptr rp, nx_srcptr ap, nx_size_t n, nx_limb_t b, nx_ptr tp) {
  return nxn_add_n(rp, ap, limb_as_vector(b, n, tp), n);
}

nx_limb_t nxn_sec_sub_1(nx_ptr rp, nx_srcptr ap, nx_size_t n, nx_limb_t b, nx_ptr tp) {
  return nxn_sub_n(rp, ap, limb_as_vector(b, n, tp), n);
}

nx_size_t nxn_sec_add_1_itch(nx_size_t n) { return n; }
nx_size_t nxn_sec_sub_1_itch(nx_size_t n) { return n; }
