// Linear limb-vector primitives: the dispatched ones through their forwarder,
// their portable body and every per-class implementation, with every overlap
// the contracts allow; the others through their public names. Python's int
// is the oracle for the arithmetic.
#include "kernel_support.hpp"
#include "kernels/portable/linear.hpp"

#include <numeric>

using namespace orvek::test;
namespace portable = orvek::portable;
namespace kernels = orvek::kernels;

namespace {

// The largest limb, B - 1 with all 64 bits set. Adding 1 to it wraps to 0 with a carry, and a run
// of such limbs passes an incoming carry all the way up.
constexpr limb ones = ~limb(0);

using Failures = FailureLog<12>;

// Operand pairs of every shape: random sizes, runs of B - 1 and of zeros that
// make carries and borrows ripple, top bits set, and equal operands (for the
// case where the result is in place with both).
std::vector<std::pair<Limbs, Limbs>> operand_pairs(uint64_t seed) {
  // A fixed seed makes the pairs the same on every run, so a failure message naming a pair can be
  // reproduced. The list holds 75 pairs: 15 sizes with four pairs each, then three sizes with five
  // hand-made pairs each.
  Rng rng(seed);
  std::vector<std::pair<Limbs, Limbs>> pairs;
  for (size_t n : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 31, 33, 64, 65, 150})
    for (int k = 0; k < 4; ++k) {
      Limbs u = random_limbs(rng, n, Shape::Mixed), v = random_limbs(rng, n, Shape::Mixed);
      // Equal operands are what lets check_binary reach its rp=up=vp case. Random pairs would
      // almost never be equal by chance, so one in four is made so here.
      if (k == 3) v = u;
      pairs.push_back({u, v});
    }
  for (size_t n : {1, 3, 40}) {
    Limbs one(n, 0), all(n, ones), zero(n, 0);
    one[0] = 1;
    pairs.push_back({all, one});   // a carry through every limb
    pairs.push_back({zero, one});  // a borrow through every limb
    pairs.push_back({all, all});
    pairs.push_back({zero, zero});
    // Only the highest bit is set, so the doubled value is exactly B^n. For n = 1, 2^63 + 2^63
    // gives a zero limb and carry 1, and U + 4V = 5 * 2^63 gives limb 2^63 and carry 2, which
    // reaches carries above 1 in the shifted sums.
    Limbs top(n, 0);
    top[n - 1] = limb(1) << 63;
    pairs.push_back({top, top});
  }
  return pairs;
}

// One line per pair, in order, so that row k of the Python output belongs to pairs[k]. The size
// leads the line because the script needs it for the modulus 2^(64n); the hex value alone would
// not show zero limbs at the top.
std::string pairs_input(const std::vector<std::pair<Limbs, Limbs>>& pairs) {
  std::string input;
  for (const auto& [u, v] : pairs) input += std::to_string(u.size()) + " " + to_hex(u) + " " + to_hex(v) + "\n";
  return input;
}

// A two-operand kernel with the add_n signature after binding any extra
// argument.
using Binary = std::function<limb(limb*, const limb*, const limb*, nx_size_t)>;

// Runs one case with separate outputs, in place with each operand, and in
// place with both when the operands are equal; inputs must stay unchanged.
void check_binary(Failures& f, const std::string& name, const Binary& fn, const Limbs& u,
                  const Limbs& v, const Limbs& want, limb want_c) {
  // The context carries both operands in full, so a failed case can be rebuilt from the log
  // without rerunning the generator.
  const nx_size_t n = nx_size_t(u.size());
  const std::string ctx = name + " n=" + std::to_string(n) + " u=" + to_hex(u) + " v=" + to_hex(v);
  {
    // The kernel gets copies of the operands, which are compared with the originals after the
    // call. A store into a source is therefore reported even when the result and carry are right.
    Guarded r(n);
    Limbs uu = u, vv = v;
    limb c = fn(r.p(), uu.data(), vv.data(), n);
    f.check(r.value() == want && c == want_c && r.guards_intact() && uu == u && vv == v,
            ctx + " separate");
  }
  {
    // The first operand is also the output, so it must now hold the result, while v still has to
    // come back unchanged. This catches a body that stores a result limb before it has loaded the
    // source limb at the same place.
    Limbs uu = u, vv = v;
    limb c = fn(uu.data(), uu.data(), vv.data(), n);
    f.check(uu == want && c == want_c && vv == v, ctx + " rp=up");
  }
  {
    Limbs uu = u, vv = v;
    limb c = fn(vv.data(), uu.data(), vv.data(), n);
    f.check(vv == want && c == want_c && uu == u, ctx + " rp=vp");
  }
  // One buffer can stand for both operands only when they hold the same value. Other pairs skip
  // this case, which is why operand_pairs supplies equal ones.
  if (u == v) {
    Limbs w = u;
    limb c = fn(w.data(), w.data(), w.data(), n);
    f.check(w == want && c == want_c, ctx + " rp=up=vp");
  }
}

// Turns a typed implementation list into Binary callables so that kernels of different pointer
// types can share one loop. It suits kernels that already take (rp, up, vp, n); those with a
// further argument are wrapped in lambdas by the callers.
template <class Fn>
std::vector<std::pair<std::string, Binary>> as_binary(const std::vector<Named<Fn>>& impls) {
  std::vector<std::pair<std::string, Binary>> out;
  for (const auto& i : impls) out.push_back({i.name, i.fn});
  return out;
}

// ---------------------------------------------------------------------------
// Dispatched sums and differences.

TEST(DispatchedSums, EveryImplementationAgainstPython) {
  // Each expression yields two fields in the row, the result modulo 2^(64n) and the size of the
  // carry. Python's right shift rounds down, so a borrow shows as a negative number: for n = 1, 0
  // - 1 gives the limb B - 1 and a shift of -1, whose absolute value 1 is the borrow the kernel
  // returns.
  const auto pairs = operand_pairs(101);
  // Per pair: U + V, U - V, U + 2V, U + 4V, U - 2V, then the carry-in forms
  // U + V + 1 and U - V - 1. Each as the n result limbs and the carry.
  auto rows = python_rows(R"(
for line in sys.stdin:
    n, u, v = line.split(); n = int(n); u = int(u, 16); v = int(v, 16); M = 1 << (64 * n)
    out = []
    for x in (u + v, u - v, u + 2 * v, u + 4 * v, u - 2 * v, u + v + 1, u - v - 1):
        out += ['%x' % (x % M), '%x' % abs(x >> (64 * n))]
    print(' '.join(out))
)",
                          pairs_input(pairs));
  // The loop below indexes rows by pair, so a short or failed Python run has to end the test here
  // rather than read past the rows.
  ASSERT_EQ(rows.size(), pairs.size());

  // The column counts expressions, not fields: column c has its limbs in field 2c and its carry in
  // field 2c + 1. A negative column means that no expression applies and the kernel must return U
  // unchanged with carry 0.
  struct Op {
    const char* name;
    int column;
    std::vector<std::pair<std::string, Binary>> impls;
  };
  std::vector<Op> ops = {
      {"add_n", 0, as_binary(implementations("nxn_add_n", &nxn_add_n, &portable::add_n, kernels::add_n_impls))},
      {"sub_n", 1, as_binary(implementations("nxn_sub_n", &nxn_sub_n, &portable::sub_n, kernels::sub_n_impls))},
      {"addlsh1_n", 2,
       as_binary(implementations("nxn_addlsh1_n", &nxn_addlsh1_n, &portable::addlsh1_n,
                                 kernels::addlsh1_n_impls))},
      {"addlsh2_n", 3,
       as_binary(implementations("nxn_addlsh2_n", &nxn_addlsh2_n, &portable::addlsh2_n,
                                 kernels::addlsh2_n_impls))},
      {"sublsh1_n", 4,
       as_binary(implementations("nxn_sublsh1_n", &nxn_sublsh1_n, &portable::sublsh1_n,
                                 kernels::sublsh1_n_impls))},
  };
  // The masked forms: any nonzero condition adds, zero leaves U.
  Op cnd_add{"cnd_add_n", 0, {}}, cnd_sub{"cnd_sub_n", 1, {}}, keep_add{"cnd_add_n/0", -1, {}},
      keep_sub{"cnd_sub_n/0", -1, {}};
  for (const auto& i : implementations("nxn_cnd_add_n", &nxn_cnd_add_n, &portable::cnd_add_n,
                                       kernels::cnd_add_n_impls)) {
    // The function pointer is copied out because the lambdas outlive this loop. Capturing i by
    // reference would leave them pointing at an element that is gone when the checks run.
    auto fn = i.fn;
    // The condition has its only set bit at position 40. A body that tested just the low 32 bits,
    // or just the lowest bit, would take it for zero and return U.
    cnd_add.impls.push_back({i.name, [fn](limb* r, const limb* u, const limb* v, nx_size_t n) {
                               return fn(limb(1) << 40, r, u, v, n);
                             }});
    // With condition 0 the expected output is U itself and carry 0, even for pairs whose real sum
    // would carry. The result must still be stored, since the separate case starts from a
    // different buffer.
    keep_add.impls.push_back({i.name, [fn](limb* r, const limb* u, const limb* v, nx_size_t n) {
                                return fn(0, r, u, v, n);
                              }});
  }
  for (const auto& i : implementations("nxn_cnd_sub_n", &nxn_cnd_sub_n, &portable::cnd_sub_n,
                                       kernels::cnd_sub_n_impls)) {
    auto fn = i.fn;
    // The condition 7 is nonzero but not 1, so a mask formed as 0 - cnd would be wrong: -7 is not
    // all ones. The body has to reduce the condition to a yes or no first.
    cnd_sub.impls.push_back({i.name, [fn](limb* r, const limb* u, const limb* v, nx_size_t n) {
                               return fn(7, r, u, v, n);
                             }});
    keep_sub.impls.push_back({i.name, [fn](limb* r, const limb* u, const limb* v, nx_size_t n) {
                                return fn(0, r, u, v, n);
                              }});
  }
  // The ops are copied into the vector here, so their implementation lists must be complete before
  // this point; later additions to cnd_add and the others would not be run.
  ops.push_back(cnd_add);
  ops.push_back(cnd_sub);
  ops.push_back(keep_add);
  ops.push_back(keep_sub);
  // The carry-in entry points with a carry of 1.
  Op add_nc{"add_nc", 5, {}}, sub_nc{"sub_nc", 6, {}};
  // The list is taken straight from the kernel table, and the extra carry argument is bound to 1
  // to match columns 5 and 6. Larger carries have their own test, CarryInOfAnyLimbValue.
  for (const auto& i : kernels::add_nc_impls) {
    auto fn = i.fn;
    add_nc.impls.push_back({i.name, [fn](limb* r, const limb* u, const limb* v, nx_size_t n) {
                              return fn(r, u, v, n, 1);
                            }});
  }
  for (const auto& i : kernels::sub_nc_impls) {
    auto fn = i.fn;
    sub_nc.impls.push_back({i.name, [fn](limb* r, const limb* u, const limb* v, nx_size_t n) {
                              return fn(r, u, v, n, 1);
                            }});
  }
  ops.push_back(add_nc);
  ops.push_back(sub_nc);

  Failures f;
  for (size_t k = 0; k < pairs.size(); ++k) {
    const auto& [u, v] = pairs[k];
    const size_t n = u.size();
    for (const Op& op : ops) {
      // For addlsh2_n, column 3, the limbs are read from field 6 and the carry from field 7. The
      // masked forms with column -1 read no field and expect u and 0.
      Limbs want = op.column < 0 ? u : from_hex(rows[k][2 * op.column], n);
      limb want_c = op.column < 0 ? 0 : from_hex(rows[k][2 * op.column + 1], 1)[0];
      for (const auto& [name, fn] : op.impls) check_binary(f, name, fn, u, v, want, want_c);
    }
  }
}

TEST(DispatchedSums, CarryInOfAnyLimbValue) {
  // A carry limb larger than 1 is added at the lowest position as a number.
  const Limbs u = {ones - 2, ones, 5}, v = {1, 0, 0};
  // The lowest limb is (B - 3) + 1 + 4 = B + 2, which leaves 2 and carries 1. The middle limb B -
  // 1 then wraps to 0 and carries again, and the top becomes 5 + 1 = 6 with no carry out. A body
  // that cut the carry to one bit would leave B - 2 at the bottom.
  for (const auto& i : kernels::add_nc_impls) {
    Limbs r(3);
    EXPECT_EQ(i.fn(r.data(), u.data(), v.data(), 3, 4), 0u) << i.name;
    EXPECT_EQ(r, (Limbs{2, 0, 6})) << i.name;
  }
  // Both operands are the same vector, so only the borrow of 9 is left: the low limb is 0 - 9 = B
  // - 9, and the two zero differences above each pass on a borrow of 1. The borrow returned is 1,
  // not 9.
  for (const auto& i : kernels::sub_nc_impls) {
    Limbs r(3);
    EXPECT_EQ(i.fn(r.data(), v.data(), v.data(), 3, 9), 1u) << i.name;
    EXPECT_EQ(r, (Limbs{ones - 8, ones, ones})) << i.name;
  }
}

// ---------------------------------------------------------------------------
// Shifts, copies, complement.

TEST(DispatchedShifts, EveryImplementationAndOverlap) {
  // Counts stay within 1 to 63. Zero and 64 are left out because the bits that leave a limb are
  // found with a shift by 64 - cnt, which is not defined in C++ for a full 64-bit distance.
  Rng rng(202);
  struct Case {
    Limbs u;
    unsigned cnt;
  };
  std::vector<Case> cases;
  for (size_t n : {1, 2, 3, 4, 5, 8, 9, 17, 64, 100})
    for (unsigned cnt : {1u, 2u, 31u, 32u, 33u, 63u, unsigned(1 + rng.below(63))})
      cases.push_back({random_limbs(rng, n, Shape::Mixed), cnt});
  // Shifting 3 up by 63 splits its two bits: one stays as 2^63 and the other is returned as 1.
  // Shifted down by 63, the limb becomes 0 and the bits that fall out come back at the top of a
  // limb, as 3 * 2 = 6.
  cases.push_back({{3}, 63});
  // The downward shift by 1 empties the limb and returns the lost bit at the top, 2^63, while the
  // upward shift gives 2 and returns 0.
  cases.push_back({{1}, 1});
  std::string input;
  for (const Case& c : cases) input += std::to_string(c.u.size()) + " " + to_hex(c.u) + " " + std::to_string(c.cnt) + "\n";
  auto rows = python_rows(R"(
for line in sys.stdin:
    n, u, c = line.split(); n = int(n); u = int(u, 16); c = int(c); M = 1 << (64 * n)
    l = (u << c) % M
    print('%x %x %x %x %x' % (l, l ^ (M - 1), u >> (64 * n - c), u >> c, (u % (1 << c)) << (64 - c)))
)",
                          input);
  ASSERT_EQ(rows.size(), cases.size());
  auto lshift = implementations("nxn_lshift", &nxn_lshift, &portable::lshift, kernels::lshift_impls);
  auto lshiftc = implementations("nxn_lshiftc", &nxn_lshiftc, &portable::lshiftc, kernels::lshiftc_impls);
  auto rshift = implementations("nxn_rshift", &nxn_rshift, &portable::rshift, kernels::rshift_impls);
  Failures f;
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const nx_size_t n = nx_size_t(c.u.size());
    // Row fields are, in order, the upward shift, its complement, the bits that leave at the top,
    // the downward shift, and the bits that leave at the bottom.
    const Limbs l_want = from_hex(rows[k][0], n), lc_want = from_hex(rows[k][1], n),
                r_want = from_hex(rows[k][3], n);
    // l_out serves lshift and lshiftc alike: the complement applies to the stored limbs only, and
    // the returned bits stay as they were.
    const limb l_out = from_hex(rows[k][2], 1)[0], r_out = from_hex(rows[k][4], 1)[0];
    const std::string ctx = " n=" + std::to_string(n) + " cnt=" + std::to_string(c.cnt);
    // Upward shifts may store above their source, downward ones below: the
    // source sits at offset d in a buffer whose other end holds the result.
    auto run = [&](const auto& impls, const Limbs& want, limb out, bool up) {
      for (const auto& i : impls) {
        Guarded r(n);
        f.check(i.fn(r.p(), c.u.data(), n, c.cnt) == out && r.value() == want && r.guards_intact(),
                i.name + ctx + " separate");
        // Distance 0 is the in-place case. The buffer is exactly n + d limbs, so source and
        // destination together fill it and a store outside either end lands on a guard.
        for (nx_size_t d : {0, 1, 2, 5}) {
          Guarded buf(n + d);
          // With up set and d = 1, dst[0] is the same limb as src[1], so the body must work from
          // the top limb down, or it would overwrite source limbs it still needs. For the downward
          // shift the roles are swapped and the order must be from the bottom up.
          limb* src = up ? buf.p() : buf.p() + d;
          limb* dst = up ? buf.p() + d : buf.p();
          // The source is written anew for each distance and implementation because an overlapping
          // call destroys part of it.
          std::copy(c.u.begin(), c.u.end(), src);
          limb got = i.fn(dst, src, n, c.cnt);
          f.check(got == out && Limbs(dst, dst + n) == want && buf.guards_intact(),
                  i.name + ctx + " overlap " + std::to_string(d));
        }
      }
    };
    run(lshift, l_want, l_out, true);
    run(lshiftc, lc_want, l_out, true);
    run(rshift, r_want, r_out, false);
  }
}

TEST(DispatchedCopies, EveryImplementationAndOverlap) {
  Rng rng(303);
  auto copyi = implementations("nxn_copyi", &nxn_copyi, &portable::copyi, kernels::copyi_impls);
  auto copyd = implementations("nxn_copyd", &nxn_copyd, &portable::copyd, kernels::copyd_impls);
  auto com = implementations("nxn_com", &nxn_com, &portable::com, kernels::com_impls);
  Failures f;
  // Zero is a valid length for the copies: nothing may be stored, which the guards confirm. The
  // larger sizes sit next to multiples of 8 and 32, where an unrolled loop would change between
  // its main part and its remainder.
  for (nx_size_t n : {0, 1, 2, 3, 7, 8, 9, 31, 32, 33, 100, 1000}) {
    const Limbs u = random_limbs(rng, n, Shape::Mixed);
    Limbs not_u(u);
    for (limb& x : not_u) x = ~x;
    const std::string ctx = " n=" + std::to_string(n);
    // copyi may store below its source, copyd above it.
    for (const auto& [impls, down] : {std::pair{&copyi, true}, std::pair{&copyd, false}})
      for (const auto& i : *impls) {
        Guarded r(n);
        i.fn(r.p(), u.data(), n);
        f.check(r.value() == u && r.guards_intact(), i.name + ctx);
        for (nx_size_t d : {0, 1, 2, 3, 4, 7}) {
          Guarded buf(n + d);
          // copyi works upward, so its destination has to start at or below the source; copyd
          // works downward and needs the opposite. Exchanging the two directions would repeat
          // limbs already overwritten once d is nonzero and less than n.
          limb* src = down ? buf.p() + d : buf.p();
          limb* dst = down ? buf.p() : buf.p() + d;
          std::copy(u.begin(), u.end(), src);
          i.fn(dst, src, n);
          f.check(Limbs(dst, dst + n) == u && buf.guards_intact(), i.name + ctx + " overlap " + std::to_string(d));
        }
      }
    // The complement is tested from one limb up; only the copies are called with length 0.
    if (n == 0) continue;
    for (const auto& i : com) {
      Guarded r(n);
      i.fn(r.p(), u.data(), n);
      f.check(r.value() == not_u && r.guards_intact(), i.name + ctx);
      Limbs w = u;
      i.fn(w.data(), w.data(), n);
      f.check(w == not_u, i.name + ctx + " in place");
    }
  }
}

TEST(DispatchedGcd11, EveryImplementation) {
  Rng rng(404);
  // Both operands are odd and nonzero in every case of this test, here by choice of constants and
  // below by setting the lowest bit.
  std::vector<std::pair<limb, limb>> cases = {
      {1, 1}, {1, ones}, {ones, ones}, {3, 9}, {ones, ones - 2}, {(limb(1) << 63) + 1, 3}};
  for (int k = 0; k < 300; ++k) {
    // The random right shift varies the bit length from 64 down to 1, so that operands of very
    // different sizes meet. Setting the lowest bit afterwards also keeps a fully shifted-out value
    // from being zero.
    limb g = (rng.next() >> rng.below(64)) | 1;
    limb a = (rng.next() >> rng.below(64)) | 1, b = (rng.next() >> rng.below(64)) | 1;
    cases.push_back({a, b});
    // Random odd numbers rarely share a large factor, so this case multiplies one in. The factor
    // is below 2^20 and the shifted values below 2^43, so each product stays below 2^63 and does
    // not wrap; a wrap would lose the common factor.
    if (g < (limb(1) << 20)) cases.push_back({((a >> 21) | 1) * g, ((b >> 21) | 1) * g});
  }
  auto impls = implementations("nxn_gcd_11", &nxn_gcd_11, &portable::gcd_11, kernels::gcd_11_impls);
  Failures f;
  for (auto [a, b] : cases)
    for (const auto& i : impls)
      f.check(i.fn(a, b) == std::gcd(a, b), i.name + " " + hex(a) + " " + hex(b));
}

// ---------------------------------------------------------------------------
// The single forms.

TEST(Linear, EdgeCases) {
  Limbs r(3);
  const Limbs all = {ones, ones, ones}, zero = {0, 0, 0};
  // B^3 - 1 plus 1 is B^3, so every limb wraps to zero and the carry leaves the top. The
  // subtraction that follows is the reverse, with a borrow through every limb.
  EXPECT_EQ(nxn_add_1(r.data(), all.data(), 3, 1), 1u);
  EXPECT_EQ(r, zero);
  EXPECT_EQ(nxn_sub_1(r.data(), zero.data(), 3, 1), 1u);
  EXPECT_EQ(r, all);
  Limbs x = {3};
  EXPECT_EQ(nxn_lshift(x.data(), x.data(), 1, 63), 1u);
  EXPECT_EQ(x[0], limb(1) << 63);
  x = {1};
  EXPECT_EQ(nxn_rshift(x.data(), x.data(), 1, 1), limb(1) << 63);
  EXPECT_EQ(x[0], 0u);
  // The return value of nxn_neg tells whether the operand was nonzero, which is the borrow of 0 -
  // U. Zero is its own negation and returns 0; 1 becomes B - 1 and returns 1.
  EXPECT_EQ(nxn_neg(r.data(), zero.data(), 3), 0u);
  EXPECT_EQ(r, zero);
  x = {1};
  EXPECT_EQ(nxn_neg(x.data(), x.data(), 1), 1u);
  EXPECT_EQ(x[0], ones);
  const Limbs two = {2}, five = {5};
  // The first operand is subtracted from twice the second: 2 * 2 - 5 = -1. The carry is signed, so
  // a negative result comes back as -1 rather than as a borrow of 1.
  EXPECT_EQ(nxn_rsblsh1_n(x.data(), five.data(), two.data(), 1), -1);
  // With length 0 two vectors compare equal and neither pointer may be read.
  EXPECT_EQ(nxn_cmp(nullptr, nullptr, 0), 0);
  const Limbs a = {1, 2, 3}, b = {1, 5, 3};
  // Comparison goes from the top limb down. The top limbs are both 3, so 2 against 5 in the middle
  // decides; with length 1, below, only the equal lowest limbs count.
  EXPECT_EQ(nxn_cmp(a.data(), b.data(), 3), -1);
  EXPECT_EQ(nxn_cmp(b.data(), a.data(), 3), 1);
  EXPECT_EQ(nxn_cmp(a.data(), a.data(), 3), 0);
  EXPECT_EQ(nxn_cmp(a.data(), b.data(), 1), 0);
  EXPECT_EQ(nxn_zero_p(zero.data(), 3), 1);
  EXPECT_EQ(nxn_zero_p(a.data(), 1), 0);
  // add_err1_n, one limb with a carry out: ep = {yp[0], 0}.
  Limbs e(2), y = {0x77};
  // (B - 1) + (B - 1) = 2B - 2 carries out of the only limb, so yp[0] is added to the error term
  // once. Its value fits in the low limb and the high limb stays 0.
  EXPECT_EQ(nxn_add_err1_n(r.data(), all.data(), all.data(), e.data(), y.data(), 1, 0), 1u);
  EXPECT_EQ(e, (Limbs{0x77, 0}));
}

TEST(Linear, CndSwapAndZero) {
  const Limbs a0 = {1, 2, 3}, b0 = {4, 5, 6};
  Limbs a = a0, b = b0;
  nxn_cnd_swap(0, a.data(), b.data(), 3);
  EXPECT_EQ(a, a0);
  EXPECT_EQ(b, b0);
  // Any nonzero condition swaps, not just 1. After this call the two vectors have changed places,
  // and the next check relies on that state.
  nxn_cnd_swap(5, a.data(), b.data(), 3);
  EXPECT_EQ(a, b0);
  EXPECT_EQ(b, a0);
  // The condition asks for a swap but the length is 0, so nothing may move.
  nxn_cnd_swap(ones, a.data(), b.data(), 0);
  EXPECT_EQ(a, b0);
  Guarded z(5);
  nxn_zero(z.p(), 5);
  EXPECT_EQ(z.value(), Limbs(5, 0));
  EXPECT_TRUE(z.guards_intact());
  nxn_zero(z.p(), 0);
  EXPECT_TRUE(z.guards_intact());
}

// Unequal sizes and one-limb operands, with their in-place forms.
TEST(Linear, UnequalSumsAgainstPython) {
  Rng rng(505);
  struct Case {
    Limbs a, b;
  };
  std::vector<Case> cases;
  for (int k = 0; k < 150; ++k) {
    // bn ranges from 0 to an, so the second operand may be empty or as long as the first, but
    // never longer, which nxn_add and nxn_sub require.
    size_t an = 1 + rng.below(12), bn = rng.below(an + 1);
    // Every third first operand is all ones, so that a carry out of the shorter operand has to
    // travel through the remaining limbs.
    Shape s = k % 3 ? Shape::Mixed : Shape::Ones;
    cases.push_back({random_limbs(rng, an, s), random_limbs(rng, bn, k % 4 ? Shape::Mixed : Shape::Zeros)});
  }
  cases.push_back({{ones, ones, ones}, {1}});
  cases.push_back({{0, 0, 0}, {1}});
  cases.push_back({{5, 6}, {}});
  std::string input;
  // The last field repeats the lowest limb of b for the one-limb forms, which take it by value; an
  // empty b sends 0 as a filler, and its columns are not used.
  for (const Case& c : cases)
    input += std::to_string(c.a.size()) + " " + to_hex(c.a) + " " + to_hex(c.b) + " " +
             hex(c.b.empty() ? 0 : c.b[0]) + "\n";
  auto rows = python_rows(R"(
for line in sys.stdin:
    n, a, b, b0 = line.split(); n = int(n); a = int(a, 16); b = int(b, 16); b0 = int(b0, 16)
    M = 1 << (64 * n)
    print(' '.join('%x %d' % (x % M, x >> (64 * n) != 0) for x in (a + b, a - b, a + b0, a - b0)))
)",
                          input);
  ASSERT_EQ(rows.size(), cases.size());
  Failures f;
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const nx_size_t an = nx_size_t(c.a.size()), bn = nx_size_t(c.b.size());
    const std::string ctx = " a=" + to_hex(c.a) + " b=" + to_hex(c.b) + " bn=" + std::to_string(bn);
    // Each column is a pair of fields, the result limbs and a 0 or 1 flag. The script sets the
    // flag when the shifted value is not zero, so a borrow, which shifts to -1, also reads as 1.
    auto expect = [&](int col) { return std::pair{from_hex(rows[k][2 * col], an), limb(std::stoi(rows[k][2 * col + 1]))}; };
    using Fn = nx_limb_t (*)(nx_ptr, nx_srcptr, nx_size_t, nx_srcptr, nx_size_t);
    for (auto [name, fn, col] : {std::tuple{"nxn_add", Fn(nxn_add), 0}, std::tuple{"nxn_sub", Fn(nxn_sub), 1}}) {
      auto [want, want_c] = expect(col);
      Guarded r(an);
      f.check(fn(r.p(), c.a.data(), an, c.b.data(), bn) == want_c && r.value() == want && r.guards_intact(),
              name + ctx);
      // Only the longer operand can double as the output, since the result has an limbs.
      Limbs w = c.a;
      f.check(fn(w.data(), w.data(), an, c.b.data(), bn) == want_c && w == want, name + ctx + " in place");
    }
    // Without a limb in b there is nothing to pass to the one-limb forms, and c.b[0] would read
    // past an empty vector.
    if (bn == 0) continue;
    using Fn1 = nx_limb_t (*)(nx_ptr, nx_srcptr, nx_size_t, nx_limb_t);
    for (auto [name, fn, col] : {std::tuple{"nxn_add_1", Fn1(nxn_add_1), 2}, std::tuple{"nxn_sub_1", Fn1(nxn_sub_1), 3}}) {
      auto [want, want_c] = expect(col);
      Guarded r(an);
      f.check(fn(r.p(), c.a.data(), an, c.b[0]) == want_c && r.value() == want && r.guards_intact(), name + ctx);
      Limbs w = c.a;
      f.check(fn(w.data(), w.data(), an, c.b[0]) == want_c && w == want, name + ctx + " in place");
    }
  }
}

// Negation, the general shifted sums, reverse subtractions, halving forms and
// the combined sum and difference.
TEST(Linear, ShiftedHalvingAndCombinedAgainstPython) {
  auto pairs = operand_pairs(606);
  Rng rng(607);
  std::vector<unsigned> shifts;
  // Every fifth pair uses the largest count, 63, where almost a whole limb of each shifted limb
  // moves into the next one; the others take a random count from 1 to 63.
  for (size_t k = 0; k < pairs.size(); ++k) shifts.push_back(k % 5 == 0 ? 63 : unsigned(1 + rng.below(63)));
  std::string input;
  for (size_t k = 0; k < pairs.size(); ++k)
    input += std::to_string(pairs[k].first.size()) + " " + to_hex(pairs[k].first) + " " +
             to_hex(pairs[k].second) + " " + std::to_string(shifts[k]) + "\n";
  auto rows = python_rows(R"(
for line in sys.stdin:
    n, u, v, s = line.split(); n = int(n); u = int(u, 16); v = int(v, 16); s = int(s)
    N = 64 * n; M = 1 << N
    out = ['%x' % (-u % M), '%d' % (u != 0)]
    for x in (u + (v << s), 2 * v - u, 4 * v - u, (v << s) - u):
        out += ['%x' % (x % M), '%x' % ((x >> N) % (1 << 64))]  # signed carries as limbs
    for x in (u + v, u + v + 1, u - v, u - v - 1):
        x %= 2 * M
        out += ['%x' % (x >> 1), '%d' % (x & 1)]
    out += ['%x' % ((u + v) % M), '%x' % ((u - v) % M), '%d' % (2 * ((u + v) >> N) + (u < v))]
    print(' '.join(out))
)",
                          input);
  ASSERT_EQ(rows.size(), pairs.size());
  Failures f;
  // Row fields: 0 and 1 for the negation, 2 to 9 for the four shifted forms, 10 to 17 for the four
  // halved ones, 18 to 20 for the combined sum and difference. Adding an expression to the script
  // moves every later index.
  for (size_t k = 0; k < pairs.size(); ++k) {
    const auto& [u, v] = pairs[k];
    const nx_size_t n = nx_size_t(u.size());
    const unsigned s = shifts[k];
    const auto& row = rows[k];
    const std::string ctx = " n=" + std::to_string(n) + " u=" + to_hex(u) + " v=" + to_hex(v) + " s=" + std::to_string(s);
    {
      Guarded r(n);
      f.check(nxn_neg(r.p(), u.data(), n) == limb(std::stoi(row[1])) && r.value() == from_hex(row[0], n) &&
                  r.guards_intact(),
              "nxn_neg" + ctx);
      Limbs w = u;
      nxn_neg(w.data(), w.data(), n);
      f.check(w == from_hex(row[0], n), "nxn_neg in place" + ctx);
    }
    check_binary(f, "nxn_addlsh_n", [s](limb* r, const limb* a, const limb* b, nx_size_t m) { return nxn_addlsh_n(r, a, b, m, s); },
                 u, v, from_hex(row[2], n), from_hex(row[3], 1)[0]);
    // Signed carries come back as limbs through the Binary wrapper.
    check_binary(f, "nxn_rsblsh1_n", [](limb* r, const limb* a, const limb* b, nx_size_t m) { return limb(nxn_rsblsh1_n(r, a, b, m)); },
                 u, v, from_hex(row[4], n), from_hex(row[5], 1)[0]);
    check_binary(f, "nxn_rsblsh2_n", [](limb* r, const limb* a, const limb* b, nx_size_t m) { return limb(nxn_rsblsh2_n(r, a, b, m)); },
                 u, v, from_hex(row[6], n), from_hex(row[7], 1)[0]);
    check_binary(f, "nxn_rsblsh_n", [s](limb* r, const limb* a, const limb* b, nx_size_t m) { return limb(nxn_rsblsh_n(r, a, b, m, s)); },
                 u, v, from_hex(row[8], n), from_hex(row[9], 1)[0]);
    // The halved forms return the bit shifted out at the bottom, and the carry of the sum becomes
    // the new top bit. For n = 1, (B - 1) + 1 = B halves to 2^63 and returns 0.
    check_binary(f, "nxn_rsh1add_n", nxn_rsh1add_n, u, v, from_hex(row[10], n), limb(std::stoi(row[11])));
    // The expected column is (U + V + 1) / 2 although the carry passed is 3: only its lowest bit
    // counts here, unlike nxn_add_nc, which adds the whole limb.
    check_binary(f, "nxn_rsh1add_nc", [](limb* r, const limb* a, const limb* b, nx_size_t m) { return nxn_rsh1add_nc(r, a, b, m, 3); },
                 u, v, from_hex(row[12], n), limb(std::stoi(row[13])));
    // A negative difference is taken modulo 2^(64n + 1) before halving, so the borrow ends up as
    // the top bit. For n = 1, 0 - 1 becomes 2^65 - 1, which halves to B - 1 and returns 1.
    check_binary(f, "nxn_rsh1sub_n", nxn_rsh1sub_n, u, v, from_hex(row[14], n), limb(std::stoi(row[15])));
    check_binary(f, "nxn_rsh1sub_nc", [](limb* r, const limb* a, const limb* b, nx_size_t m) { return nxn_rsh1sub_nc(r, a, b, m, 1); },
                 u, v, from_hex(row[16], n), limb(std::stoi(row[17])));
    // add_n_sub_n: separate outputs, and each output in place with either
    // input in every combination.
    const Limbs sum = from_hex(row[18], n), diff = from_hex(row[19], n);
    // One limb holds both outcomes: twice the carry of the sum plus the borrow of the difference,
    // so 3 means that both happened.
    const limb code = limb(std::stoi(row[20]));
    // The mode is a two-digit number in base 3: mode / 3 chooses the place of the sum and mode % 3
    // that of the difference, with 0 for a separate buffer, 1 for up and 2 for vp. Mode 5 puts the
    // sum over up and the difference over vp.
    for (int mode = 0; mode < 9; ++mode) {
      Limbs uu = u, vv = v, o1(n), o2(n);
      limb* pick[3] = {nullptr, uu.data(), vv.data()};
      limb* r1 = mode / 3 ? pick[mode / 3] : o1.data();
      limb* r2 = mode % 3 ? pick[mode % 3] : o2.data();
      // Modes 4 and 8 would send both outputs to the same operand, where one would overwrite the
      // other, so seven of the nine modes are run.
      if (r1 == r2) continue;
      limb got = nxn_add_n_sub_n(r1, r2, uu.data(), vv.data(), n);
      f.check(got == code && Limbs(r1, r1 + n) == sum && Limbs(r2, r2 + n) == diff,
              "nxn_add_n_sub_n mode " + std::to_string(mode) + ctx);
    }
  }
}

TEST(Linear, AddNSubNAcrossItsBlocks) {
  // Sizes at and around the 170-limb block, with carries and borrows that
  // cross block boundaries.
  Rng rng(707);
  for (nx_size_t n : {169, 170, 171, 340, 341, 600}) {
    Limbs u = random_limbs(rng, n, Shape::Runs), v = random_limbs(rng, n, Shape::Runs);
    // A limb of B - 1 passes on an incoming carry whatever v holds there. From limb 160 up, a
    // carry that has started therefore crosses limb 170 and every later boundary.
    for (nx_size_t i = 160; i < n; ++i) u[i] = ones;  // carries ripple through the boundaries
    v[0] = ones;
    Limbs sum(n), diff(n);
    // The expected values come from nxn_add_n and nxn_sub_n, which
    // EveryImplementationAgainstPython checks on their own, so no script is needed for these
    // lengths.
    limb c = nxn_add_n(sum.data(), u.data(), v.data(), n);
    limb b = nxn_sub_n(diff.data(), u.data(), v.data(), n);
    for (int mode : {0, 1, 2, 5, 7}) {  // separate; r1 = up; r1 = vp; r1 = up, r2 = vp; r1 = vp, r2 = up
      Limbs uu = u, vv = v, o1(n), o2(n);
      limb* pick[3] = {nullptr, uu.data(), vv.data()};
      limb* r1 = mode / 3 ? pick[mode / 3] : o1.data();
      limb* r2 = mode % 3 ? pick[mode % 3] : o2.data();
      EXPECT_EQ(nxn_add_n_sub_n(r1, r2, uu.data(), vv.data(), n), 2 * c + b) << n << " " << mode;
      EXPECT_EQ(Limbs(r1, r1 + n), sum) << n << " " << mode;
      EXPECT_EQ(Limbs(r2, r2 + n), diff) << n << " " << mode;
    }
  }
}

TEST(Linear, ErrorTermSumsAgainstPython) {
  Rng rng(808);
  struct Case {
    Limbs u, v, y1, y2, y3;
    limb cy;
  };
  std::vector<Case> cases;
  for (int k = 0; k < 120; ++k) {
    size_t n = 1 + rng.below(20);
    // The second error operand is all ones to push the error sum past one limb: two carries add
    // 2(B - 1) = 2B - 2, which is stored as B - 2 with 1 in the high limb. The carry-in runs from
    // 0 to 3, and only its lowest bit counts.
    cases.push_back({random_limbs(rng, n, Shape::Mixed), random_limbs(rng, n, Shape::Mixed),
                     random_limbs(rng, n, Shape::Mixed), random_limbs(rng, n, Shape::Ones),
                     random_limbs(rng, n), limb(rng.below(4))});
  }
  std::string input;
  for (const Case& c : cases)
    input += std::to_string(c.u.size()) + " " + to_hex(c.u) + " " + to_hex(c.v) + " " + to_hex(c.y1) + " " +
             to_hex(c.y2) + " " + to_hex(c.y3) + " " + std::to_string(c.cy) + "\n";
  // The script follows the definition limb by limb: whenever limb i carries or borrows out, it
  // adds limb n - 1 - i of each y operand to its error sum. The y operands are thus read from the
  // top down while u and v are read from the bottom up.
  auto rows = python_rows(R"(
B = 1 << 64
for line in sys.stdin:
    f = line.split(); n = int(f[0]); u, v, y1, y2, y3 = (int(x, 16) for x in f[1:6]); cy = int(f[6]) & 1
    limb = lambda x, i: (x >> (64 * i)) % B
    out = []
    for sub in (False, True):
        c, r, e = cy, 0, [0, 0, 0]
        for i in range(n):
            t = limb(u, i) - limb(v, i) - c if sub else limb(u, i) + limb(v, i) + c
            c = (1 if t < 0 else 0) if sub else t >> 64
            r += (t % B) << (64 * i)
            if c:
                for k, y in enumerate((y1, y2, y3)):
                    e[k] += limb(y, n - 1 - i)
        out += ['%x' % r, '%d' % c] + ['%x %x' % (x % B, x >> 64) for x in e]
    print(' '.join(out))
)",
                          input);
  ASSERT_EQ(rows.size(), cases.size());
  Failures f;
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const nx_size_t n = nx_size_t(c.u.size());
    const auto& row = rows[k];
    for (int sub = 0; sub < 2; ++sub) {
      // Each direction fills eight fields: the result, its carry, and three error sums of two
      // limbs, low limb first. The subtraction's fields start at 8.
      const int base = sub * 8;
      const Limbs want = from_hex(row[base], n);
      const limb want_c = limb(std::stoi(row[base + 1]));
      Limbs e_want;
      for (int j = 0; j < 6; ++j) e_want.push_back(from_hex(row[base + 2 + j], 1)[0]);
      for (int terms = 1; terms <= 3; ++terms) {
        // The error output has room for exactly the terms in use, so a form that stored a further
        // term would hit a guard. The expected limbs are the first 2 * terms of the six.
        Guarded r(n), e(2 * terms);
        limb got;
        if (sub)
          got = terms == 1   ? nxn_sub_err1_n(r.p(), c.u.data(), c.v.data(), e.p(), c.y1.data(), n, c.cy)
                : terms == 2 ? nxn_sub_err2_n(r.p(), c.u.data(), c.v.data(), e.p(), c.y1.data(), c.y2.data(), n, c.cy)
                             : nxn_sub_err3_n(r.p(), c.u.data(), c.v.data(), e.p(), c.y1.data(), c.y2.data(),
                                              c.y3.data(), n, c.cy);
        else
          got = terms == 1   ? nxn_add_err1_n(r.p(), c.u.data(), c.v.data(), e.p(), c.y1.data(), n, c.cy)
                : terms == 2 ? nxn_add_err2_n(r.p(), c.u.data(), c.v.data(), e.p(), c.y1.data(), c.y2.data(), n, c.cy)
                             : nxn_add_err3_n(r.p(), c.u.data(), c.v.data(), e.p(), c.y1.data(), c.y2.data(),
                                              c.y3.data(), n, c.cy);
        f.check(got == want_c && r.value() == want && e.value() == Limbs(e_want.begin(), e_want.begin() + 2 * terms) &&
                    r.guards_intact() && e.guards_intact(),
                std::string(sub ? "sub" : "add") + "_err" + std::to_string(terms) + "_n case " + std::to_string(k));
      }
      // In place with up.
      Limbs w = c.u, e(2);
      // The error output and y1 stay apart from the sum here; only up is shared with the result,
      // and only the one-term forms are run this way.
      limb got = sub ? nxn_sub_err1_n(w.data(), w.data(), c.v.data(), e.data(), c.y1.data(), n, c.cy)
                     : nxn_add_err1_n(w.data(), w.data(), c.v.data(), e.data(), c.y1.data(), n, c.cy);
      f.check(got == want_c && w == want && e == Limbs(e_want.begin(), e_want.begin() + 2), "err1 in place " + std::to_string(k));
    }
  }
}

TEST(Linear, LogicAgainstLimbOperators) {
  Rng rng(909);
  using Fn = void (*)(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
  // Each kernel is paired with a lambda that gives the expected result for one limb. The andn and
  // iorn forms complement the second operand, so swapping u and v changes their result; the other
  // six are symmetric.
  const std::tuple<const char*, Fn, limb (*)(limb, limb)> ops[] = {
      {"and_n", nxn_and_n, [](limb u, limb v) { return u & v; }},
      {"andn_n", nxn_andn_n, [](limb u, limb v) { return u & ~v; }},
      {"nand_n", nxn_nand_n, [](limb u, limb v) { return ~(u & v); }},
      {"ior_n", nxn_ior_n, [](limb u, limb v) { return u | v; }},
      {"iorn_n", nxn_iorn_n, [](limb u, limb v) { return u | ~v; }},
      {"nior_n", nxn_nior_n, [](limb u, limb v) { return ~(u | v); }},
      {"xor_n", nxn_xor_n, [](limb u, limb v) { return u ^ v; }},
      {"xnor_n", nxn_xnor_n, [](limb u, limb v) { return ~(u ^ v); }},
  };
  Failures f;
  for (nx_size_t n : {1, 2, 5, 33}) {
    Limbs u = random_limbs(rng, n, Shape::Mixed), v = random_limbs(rng, n, Shape::Mixed);
    for (const auto& [name, fn, op] : ops) {
      Limbs want(n);
      for (nx_size_t i = 0; i < n; ++i) want[i] = op(u[i], v[i]);
      Guarded r(n);
      fn(r.p(), u.data(), v.data(), n);
      f.check(r.value() == want && r.guards_intact(), name);
      Limbs a = u, b = v;
      // The two calls store over the first and the second operand in turn, and both must give the
      // same limbs as the separate call.
      fn(a.data(), a.data(), v.data(), n);
      fn(b.data(), u.data(), b.data(), n);
      f.check(a == want && b == want, std::string(name) + " in place");
    }
  }
}

TEST(Linear, ScansAndCounts) {
  Rng rng(1010);
  Failures f;
  for (int k = 0; k < 200; ++k) {
    const nx_size_t n = nx_size_t(1 + rng.below(9));
    Limbs u = random_limbs(rng, n, Shape::Mixed), v = random_limbs(rng, n, Shape::Mixed);
    nx_bits_t pop = 0, ham = 0;
    for (nx_size_t i = 0; i < n; ++i) {
      // The reference counts each limb with the compiler's builtin, which takes an unsigned long
      // of 64 bits on this platform. The distance is the count of the exclusive or, since a bit is
      // set there just where u and v differ.
      pop += nx_bits_t(__builtin_popcountl(u[i]));
      ham += nx_bits_t(__builtin_popcountl(u[i] ^ v[i]));
    }
    f.check(nxn_popcount(u.data(), n) == pop, "popcount " + to_hex(u));
    f.check(nxn_hamdist(u.data(), v.data(), n) == ham, "hamdist " + to_hex(u) + " " + to_hex(v));
    // Scans from every position against a bit-by-bit walk; a sentinel limb
    // above guarantees that a bit of each kind exists.
    Limbs w = u;
    // The sentinel sits at limb n with bits 5 and 63 set. Bit 5 stops a search for a one and the
    // clear bit 6 stops a search for a zero, so both walks end inside w even if u is all zeros or
    // all ones.
    w.push_back(limb(1) << 5 | limb(1) << 63);
    w.push_back(0);
    auto bit = [&](nx_bits_t i) { return (w[i / 64] >> (i % 64)) & 1; };
    // The last start allowed is bit 64n + 5, the sentinel's lower set bit: scan1 from there
    // returns the start itself and scan0 returns 64n + 6. The start moves on by 1 to 9 bits at a
    // time, so it falls at varied places within a limb.
    for (nx_bits_t start = 0; start < nx_bits_t(64 * n + 6); start += 1 + rng.below(9)) {
      nx_bits_t one = start, zero = start;
      while (!bit(one)) ++one;
      while (bit(zero)) ++zero;
      f.check(nxn_scan1(w.data(), start) == one, "scan1 " + to_hex(w) + " from " + std::to_string(start));
      f.check(nxn_scan0(w.data(), start) == zero, "scan0 " + to_hex(w) + " from " + std::to_string(start));
    }
  }
  const Limbs all(7, ones);
  EXPECT_EQ(nxn_popcount(all.data(), 7), 7u * 64);
  EXPECT_EQ(nxn_hamdist(all.data(), all.data(), 7), 0u);
}

TEST(Linear, Dump) {
  // nxn_dump prints instead of returning a value, so it runs in a child process whose output is
  // captured as a string. The vector is captured by value and stays alive for the call.
  auto out = [](Limbs v) {
    return run_in_child([v] { nxn_dump(v.data(), nx_size_t(v.size())); }).out;
  };
  // A value of zero prints a single digit whatever its length, and the empty vector prints the
  // same.
  EXPECT_EQ(out({0, 0}), "0\n");
  EXPECT_EQ(out({}), "0\n");
  // The value is 2B + 1: the top limb prints without leading zeros, and each lower limb is padded
  // to 16 digits. Without the padding this would read 21.
  EXPECT_EQ(out({1, 2}), "20000000000000001\n");
  // The zero limb at the top is left out, so printing starts at F00D; 0xABC below it is padded to
  // 16 digits, and letters are upper case.
  EXPECT_EQ(out({0xABC, 0xF00D, 0}), "F00D0000000000000ABC\n");
}

}  // namespace
