// Two interface repairs in code the GCD relies on: the two-limb division's
// scratch size (a normalised divisor copies N into nn limbs, so a numerator
// of the largest stack size takes no heap block) and the wrap-around
// product's limbs above a short product (cleared, see test_fft).
#include "support/support.hpp"

namespace orvek::test {
namespace {

TEST(TdivQrTwoLimbs, NormalisedDivisorStaysOnTheStack) {
  const nx_size_t nn = ONX_SCRATCH_STACK_LIMIT / 8;  // 4064 limbs: exactly the stack limit
  Rng rng(501);
  Limbs n = random_normalized(rng, size_t(nn)), q(size_t(nn - 1)), r(2);
  struct Case {
    limb d1;
    size_t heap_blocks;
  } cases[] = {{limb(1) << 63 | 5, 0}, {limb(3), 1}};  // normalised; shifted (nn + 1 limbs)
  for (auto c : cases) {
    Limbs d = {rng.next(), c.d1};
    size_t blocks;
    {
      MemoryCheck mem;
      nxn_tdiv_qr(q.data(), r.data(), 0, n.data(), nn, d.data(), 2);
      blocks = mem.allocations();
    }
    EXPECT_EQ(blocks, c.heap_blocks) << "d1 = " << c.d1;
    // Q D + R = N, R < D.
    Limbs back(size_t(nn + 1), 0);
    nxn_mul(back.data(), q.data(), nn - 1, d.data(), 2);
    nxn_add(back.data(), back.data(), nn + 1, r.data(), 2);
    EXPECT_EQ(Limbs(back.begin(), back.begin() + nn), n);
    EXPECT_EQ(back[size_t(nn)], 0u);
    EXPECT_LT(nxn_cmp(r.data(), d.data(), 2), 0);
  }
}

// The transform-range product goes through the wrap-around product with a
// result area of exactly an + bn limbs: the clearing of the limbs above a
// short product must not reach it.
TEST(MulmodBnm1Clearing, FullProductsKeepToTheirLimbs) {
  Rng rng(502);
  for (auto [an, bn] : {std::pair<size_t, size_t>{2500, 2000}, {4001, 2000}, {6001, 1003}}) {
    ASSERT_GT(size_t(nxn_mulmod_bnm1_next_size(nx_size_t(an + bn))), an + bn + 1);
    Limbs a = random_normalized(rng, an), b = random_normalized(rng, bn);
    Limbs r(an + bn + 1, 0x6b6b6b6b6b6b6b6b);
    nxn_mul(r.data(), a.data(), nx_size_t(an), b.data(), nx_size_t(bn));
    EXPECT_EQ(r[an + bn], 0x6b6b6b6b6b6b6b6bu) << an << " x " << bn << ": limb past the product written";
    // The low limb of the product as a spot check.
    EXPECT_EQ(r[0], a[0] * b[0]);
  }
}

}  // namespace
}  // namespace orvek::test
