// The approximate half-GCD against the exact one, on random, Fibonacci
// (every quotient 1) and one-limb-apart pairs, at sizes around the
// recursion rule and the wrap-around reduction, lowered and real, and at
// the small sizes where the truncating steps first drop limbs and where the
// final shifted window runs. For each pair: the matrix reduces the input
// (det 1, M^-1 (a, b) nonnegative), it is a prefix of the exact matrix
// (E = M Y with Y nonnegative), so the pair it reduces to keeps more than
// s = n/2 + 1 limbs, and it falls short of the exact reduction by little:
// Y stays below 2^(64 (1 + depth) + n), one margin per level of the
// recursion and one bit per limb dropped. Up to 4 limbs, where nothing is
// dropped, it is the exact matrix. It reports a reduction exactly when the
// exact form does, and stays within its scratch and the matrix capacity.
#include "gcd_support.hpp"

namespace orvek::test {
namespace {

const char* kApprOracle = R"(
B = 1 << 64
for line in sys.stdin:
    f = line.split()
    what, n, r, nn, depth = f[0], int(f[1]), int(f[2]), int(f[3]), int(f[14])
    a, b = int(f[4], 16), int(f[5], 16)
    e00, e01, e10, e11 = (int(x, 16) for x in f[6:10])
    m00, m01, m10, m11 = (int(x, 16) for x in f[10:14])
    s = n // 2 + 1
    if (r == 0) != (nn == 0):
        print(what, 'reports', r, 'but the exact form', nn)
    if r == 0:
        if (m00, m01, m10, m11) != (1, 0, 0, 1):
            print(what, 'no reduction, but M is not the identity')
        continue
    if (m00, m01, m10, m11) == (1, 0, 0, 1):
        print(what, 'reports a reduction with M the identity')
    if m00 * m11 - m01 * m10 != 1:
        print(what, 'det != 1')
    x, y = m11 * a - m01 * b, m00 * b - m10 * a
    if x < 0 or y < 0:
        print(what, 'M^-1 (a, b) negative')
        continue
    if min(x, y) < B ** s:
        print(what, 'reduced to s limbs or fewer')
    # Y = M^-1 E: the exact reduction continues from where M stopped.
    y00, y01 = m11 * e00 - m01 * e10, m11 * e01 - m01 * e11
    y10, y11 = m00 * e10 - m10 * e00, m00 * e11 - m10 * e01
    # Up to 4 limbs no limb is ever dropped (none lies above s + 1), and
    # the steps are exactly those of the exact form.
    if n <= 4 and (y00, y01, y10, y11) != (1, 0, 0, 1):
        print(what, 'differs from the exact matrix where no limb is dropped')
    if min(y00, y01, y10, y11) < 0:
        print(what, 'not a prefix of the exact matrix')
    elif max(y00, y01, y10, y11).bit_length() > 64 * (1 + depth) + n:
        print(what, 'short of the exact reduction by', max(y00, y01, y10, y11).bit_length(), 'bits')
)";

// Levels of the recursion on n limbs: each may stop short by its own
// margin, since the approximate second half is taken without finishing.
int depth(size_t n) {
  int k = 0;
  for (size_t thr = size_t(orvek::gcd_sizes.hgcd); n >= thr; n = n / 2 + 1) ++k;
  return k;
}

std::string entries(const nx_hgcd_matrix_t& M) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += " " + to_hex(M.entry[i / 2][i % 2], size_t(M.size));
  return s;
}

void check_appr_batch(const std::vector<std::pair<Limbs, Limbs>>& pairs, const std::string& tag) {
  std::string lines;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const Limbs& a = pairs[i].first;
    size_t n = a.size();
    Limbs b = pairs[i].second;
    b.resize(n);
    std::string what = tag + "#" + std::to_string(i) + "@" + std::to_string(n);
    size_t cap4 = 4 * ((n + 1) / 2 + 1);
    Limbs emem(cap4), amem(cap4);
    nx_hgcd_matrix_t E, A;
    nxn_hgcd_matrix_init(&E, nx_size_t(n), emem.data());
    nxn_hgcd_matrix_init(&A, nx_size_t(n), amem.data());
    // Exactly the promised scratch with a guard zone behind it; the inputs
    // are exact-size vectors, so a write below them shows under ASan.
    size_t itch = size_t(nxn_hgcd_appr_itch(nx_size_t(n)));
    Limbs tp(itch + 8, 0x5a5a5a5a5a5a5a5a);
    Limbs xa = a, xb = b;
    int r = nxn_hgcd_appr(xa.data(), xb.data(), nx_size_t(n), &A, tp.data());
    for (size_t k = itch; k < itch + 8; ++k) EXPECT_EQ(tp[k], 0x5a5a5a5a5a5a5a5au) << what << " scratch overrun";
    EXPECT_LE(A.size, A.cap) << what;
    Limbs etp(size_t(nxn_hgcd_itch(nx_size_t(n))) + 1);
    Limbs ra = a, rb = b;
    nx_size_t nn = nxn_hgcd(ra.data(), rb.data(), nx_size_t(n), &E, etp.data());
    lines += what + " " + std::to_string(n) + " " + std::to_string(r) + " " + std::to_string(nn) + " " +
             to_hex(a) + " " + to_hex(b) + entries(E) + entries(A) + " " + std::to_string(depth(n)) +
             "\n";
  }
  for (auto& l : python(kApprOracle, lines)) ADD_FAILURE() << l;
}

std::vector<std::pair<Limbs, Limbs>> appr_pairs(Rng& rng, std::initializer_list<size_t> sizes) {
  std::vector<std::pair<Limbs, Limbs>> v;
  for (size_t n : sizes) {
    for (int k = 0; k < 3; ++k) v.push_back({random_normalized(rng, n), random_limbs(rng, n)});
    v.push_back({random_normalized(rng, n, Shape::Runs), random_normalized(rng, n, Shape::Ones)});
    auto [f0, f1] = fibonacci_pair(n);
    v.push_back({f1, f0});
    Limbs e = random_normalized(rng, n), f = e;
    f[n / 2] ^= rng.next() | 1;
    v.push_back({e, f});
    v.push_back({e, e});
  }
  return v;
}

TEST(HgcdAppr, PrefixOfTheExactMatrixWithLoweredSizes) {
  SmallGcdSizes small;
  Rng rng(301);
  check_appr_batch(appr_pairs(rng, {7, 8, 9, 19, 20, 21, 40, 41, 90, 257}), "lowered");
}

TEST(HgcdAppr, PrefixOfTheExactMatrixAtRealSizes) {
  Rng rng(302);
  nx_size_t h = orvek::gcd_sizes.hgcd, r = orvek::gcd_sizes.hgcd_reduce;
  check_appr_batch(appr_pairs(rng, {1, 2, 3, 4, 5, 6, 7, 10, 17, 33, 64, 65, 130, size_t(h - 1),
                                    size_t(h), size_t(h + 1), size_t(r + 1)}),
                   "real");
}

}  // namespace
}  // namespace orvek::test
