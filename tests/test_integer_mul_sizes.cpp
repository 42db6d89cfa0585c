// nxz_mul into a record that already has room and is apart from the
// factors: the size is stored before the product and lowered afterwards
// when the top limb is zero. Products with a zero and a nonzero top limb,
// every sign pair and squares, below and above the Toom thresholds, against
// Python.
#include "integer_support.hpp"

#include <string>
#include <vector>

using namespace orvek::test;

namespace {

// n random limbs; the top one is 1 (`small_top`) or has its high bit set.
std::string operand(Rng& rng, size_t n, bool small_top, bool neg) {
  Limbs v = random_normalized(rng, n);
  v[n - 1] = small_top ? 1 : v[n - 1] | limb(1) << 63;
  return hex_of_limbs(v, neg);
}

TEST(IntegerMulSizes, RoomyResultRecordTopLimbAndSignAgainstPython) {
  Rng rng(0x3a17);
  const size_t shapes[][2] = {{3, 3}, {4, 3}, {8, 8}, {16, 16}, {17, 5}, {25, 25}, {40, 31}};
  std::vector<std::string> us, vs;
  std::string input;
  for (const auto& s : shapes)
    for (int top = 0; top < 2; ++top)
      for (int signs = 0; signs < 4; ++signs) {
        us.push_back(operand(rng, s[0], top == 0, signs & 1));
        vs.push_back(operand(rng, s[1], top == 0, signs & 2));
        input += us.back() + ' ' + vs.back() + '\n';
      }
  const auto want = python(
      "import sys\n"
      "for line in sys.stdin.read().split('\\n')[:-1]:\n"
      "    u, v = (int(t, 16) for t in line.split())\n"
      "    print(hex(u * v), hex(u * u))\n",
      input);
  ASSERT_EQ(want.size(), us.size());
  Z r, sq;
  for (size_t i = 0; i < us.size(); ++i) {
    Z u(us[i]), v(vs[i]);
    nxz_realloc2(r, 64 * 100);  // room for every product, apart from the factors
    nxz_realloc2(sq, 64 * 100);
    nxz_mul(r, u, v);
    nxz_mul(sq, u, u);
    EXPECT_EQ(hex_of(r) + ' ' + hex_of(sq), want[i]) << us[i] << " * " << vs[i];
    EXPECT_TRUE(well_formed(r));
    EXPECT_TRUE(well_formed(sq));
  }
}

}  // namespace
