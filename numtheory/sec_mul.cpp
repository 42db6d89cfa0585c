// Side-channel-silent products: the schoolbook kernel, whose sequence of
// steps depends on the operand sizes alone (the subquadratic products
// choose their evaluation signs from the values, so they are not used).
#include "frame/frame.hpp"

using namespace orvek;

void nxn_sec_mul(nx_ptr rp, nx_srcptr ap, nx_size_t an, nx_srcptr bp, nx_size_t bn, nx_ptr) {
  nxn_mul_basecase(rp, ap, an, bp, bn);
}

nx_size_t nxn_sec_mul_itch(nx_size_t, nx_size_t) { return 0; }

void nxn_sec_sqr(nx_ptr rp, nx_srcptr ap, nx_size_t an, nx_ptr) {
  nxn_mul_basecase(rp, ap, an, ap, an);
}

nx_size_t nxn_sec_sqr_itch(nx_size_t) { return 0; }
