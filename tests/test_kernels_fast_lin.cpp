// The per-class bodies of the linear and one-limb division slots, assembly
// ones included, against the portable reference: every length from 1 to 300
// and a few thousand, operands of every shape (zeros, all ones, runs of
// B - 1, top bits), every overlap the contracts allow, limb pointers at every
// alignment modulo 32 bytes, and guard limbs around every output.
#include "kernel_support.hpp"
#include "kernels/portable/div1.hpp"
#include "kernels/portable/linear.hpp"

#include <functional>

using namespace orvek::test;
namespace k = orvek::kernels;
namespace p = orvek::portable;

namespace {

// B - 1, the limb that passes on an incoming carry when added to zero.
constexpr limb ones = ~limb(0);

// Every length to 300, then lengths past the unrolled loops' blocks.
std::vector<size_t> lengths() {
  std::vector<size_t> ns;
  for (size_t n = 1; n <= 300; ++n) ns.push_back(n);
  // 2047 and 4099 are not multiples of 4 or 8, so a loop unrolled that way must also finish a tail
  // after a long run of blocks.
  for (size_t n : {1000, 2047, 4099}) ns.push_back(n);
  return ns;
}

// The tests pick a shape with an index modulo 7, so adding or removing an entry means changing
// those moduli as well.
const Shape shapes[] = {Shape::Random, Shape::Ones, Shape::Runs, Shape::Zeros, Shape::TopBit,
                        Shape::Sparse, Shape::Mixed};

// Failures collected per test, the first few reported with their case.
class Failures {
 public:
  void check(bool ok, const std::string& what) {
    // The short circuit counts failures only. All of them are counted, but just the first ten
    // leave text, which keeps the report readable when a kernel is wrong at every length.
    if (!ok && ++count_ <= 10) text_ += what + "\n";
  }
  // The verdict falls at scope exit, so the object must live in the test body; a test that leaves
  // early still reports what it has gathered.
  ~Failures() { EXPECT_EQ(count_, 0) << text_; }

 private:
  int count_ = 0;
  std::string text_;
};

std::string ctx(const std::string& name, size_t n, const std::string& more = "") {
  return name + " n=" + std::to_string(n) + (more.empty() ? "" : " " + more);
}

// ---------------------------------------------------------------------------
// Sums with two operands: rp separate (at an alignment that varies with the
// case), in place with up, in place with vp, and all three the same.

using Binary = std::function<limb(limb*, const limb*, const limb*, nx_size_t)>;
// One operation with its reference and the implementations that must match it. Extra arguments
// such as a condition or a carry-in are already bound, so the tests can call every row through the
// same four parameters.
struct BinaryOp {
  std::string name;
  Binary ref;
  std::vector<Named<Binary>> impls;
};

// The public entry goes in front of the table rows, so the function that callers reach is tested
// along with each body. Callers name Fn explicitly, because it could not be deduced from a lambda
// passed as std::function.
template <class Fn, size_t N>
std::vector<Named<Binary>> bind_all(const char* public_name, Fn forwarder,
                                    const k::Impl<Fn> (&impls)[N],
                                    std::function<Binary(Fn)> bind) {
  std::vector<Named<Binary>> out = {{public_name, bind(forwarder)}};
  for (const auto& i : impls) out.push_back({i.name, bind(i.fn)});
  return out;
}

std::vector<BinaryOp> binary_ops() {
  using VVN = nx_limb_t (*)(nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
  auto plain = [](VVN f) -> Binary { return f; };
  std::vector<BinaryOp> ops = {
      {"add_n", p::add_n, bind_all<VVN>("nxn_add_n", &nxn_add_n, k::add_n_impls, plain)},
      {"sub_n", p::sub_n, bind_all<VVN>("nxn_sub_n", &nxn_sub_n, k::sub_n_impls, plain)},
      {"addlsh1_n", p::addlsh1_n,
       bind_all<VVN>("nxn_addlsh1_n", &nxn_addlsh1_n, k::addlsh1_n_impls, plain)},
      {"addlsh2_n", p::addlsh2_n,
       bind_all<VVN>("nxn_addlsh2_n", &nxn_addlsh2_n, k::addlsh2_n_impls, plain)},
      {"sublsh1_n", p::sublsh1_n,
       bind_all<VVN>("nxn_sublsh1_n", &nxn_sublsh1_n, k::sublsh1_n_impls, plain)},
  };
  // The condition as 0, 1 and a large value; the carry-in as 0, 1 and a
  // whole limb.
  for (limb cnd : {limb(0), limb(1), ones - 6}) {
    using CND = nx_limb_t (*)(nx_limb_t, nx_ptr, nx_srcptr, nx_srcptr, nx_size_t);
    // cnd is captured by value, since the closures are stored in ops and outlive this loop. The
    // same binder wraps the reference and the implementations, so both sides get the same
    // condition.
    auto bind = [cnd](CND f) -> Binary {
      return [f, cnd](limb* r, const limb* u, const limb* v, nx_size_t n) { return f(cnd, r, u, v, n); };
    };
    std::string c = " cnd=" + hex(cnd);
    ops.push_back({"cnd_add_n" + c, bind(p::cnd_add_n),
                   bind_all<CND>("nxn_cnd_add_n", &nxn_cnd_add_n, k::cnd_add_n_impls, bind)});
    ops.push_back({"cnd_sub_n" + c, bind(p::cnd_sub_n),
                   bind_all<CND>("nxn_cnd_sub_n", &nxn_cnd_sub_n, k::cnd_sub_n_impls, bind)});
  }
  // A carry-in of 2 or B - 1 is more than a single carry bit, so a body that keeps only the low
  // bit of cin gives a different sum: 0 + 0 with cin = 2 must leave 2 in the lowest limb.
  for (limb cin : {limb(0), limb(1), limb(2), ones}) {
    auto bind = [cin](k::add_nc_fn f) -> Binary {
      return [f, cin](limb* r, const limb* u, const limb* v, nx_size_t n) { return f(r, u, v, n, cin); };
    };
    std::string c = " cin=" + hex(cin);
    // The implementation lists start empty and are filled from the kernel tables alone; no public
    // entry is put in front here, unlike the rows made by bind_all.
    BinaryOp add{"add_nc" + c, bind(p::add_nc), {}}, sub{"sub_nc" + c, bind(p::sub_nc), {}};
    for (const auto& i : k::add_nc_impls) add.impls.push_back({i.name, bind(i.fn)});
    for (const auto& i : k::sub_nc_impls) sub.impls.push_back({i.name, bind(i.fn)});
    ops.push_back(add);
    ops.push_back(sub);
  }
  return ops;
}

// The portable function computes the expected limbs and carry once per operation and operand pair,
// and each implementation is then run in every layout against that one result. Operand shapes,
// lengths and output positions all advance with case_no, so the case mix is fixed by the seed and
// the loop order.
TEST(FastLinear, SumsAgainstPortable) {
  Rng rng(5011);
  Failures f;
  const auto ops = binary_ops();
  size_t case_no = 0;
  for (size_t n : lengths()) {
    for (int rep = 0; rep < (n <= 64 ? 2 : 1); ++rep, ++case_no) {
      // The two indices count like digits in base 7, so 49 consecutive cases go through all pairs
      // of shapes. The loops give 367 cases, more than seven rounds.
      const Shape su = shapes[case_no % 7], sv = shapes[(case_no / 7) % 7];
      const Limbs u = random_limbs(rng, n, su), v = random_limbs(rng, n, sv);
      // Guard widths of 2 to 5 limbs move the output by 8 bytes at a time, which steps through the
      // four limb positions modulo 32 bytes.
      const size_t guard = 2 + case_no % 4;
      for (const BinaryOp& op : ops) {
        Limbs want(n);
        // Working copies, so that a kernel writing to its inputs is noticed when they are compared
        // with u and v after the separate call.
        Limbs uu = u, vv = v;
        const limb want_c = op.ref(want.data(), uu.data(), vv.data(), nx_size_t(n));
        for (const auto& [name, fn] : op.impls) {
          const std::string what = ctx(name + " (" + op.name + ")", n);
          Guarded r(n, guard), a(n, guard), b(n, guard);
          limb c = fn(r.p(), uu.data(), vv.data(), nx_size_t(n));
          f.check(c == want_c && r.value() == want && r.guards_intact() && uu == u && vv == v,
                  what + " separate");
          // The in-place call overwrites its operand, so a and b are loaded afresh for each
          // implementation.
          a.set(u);
          c = fn(a.p(), a.p(), vv.data(), nx_size_t(n));
          f.check(c == want_c && a.value() == want && a.guards_intact(), what + " rp = up");
          b.set(v);
          c = fn(b.p(), uu.data(), b.p(), nx_size_t(n));
          f.check(c == want_c && b.value() == want && b.guards_intact(), what + " rp = vp");
        }
        // rp, up and vp all the same vector.
        Limbs same(n);
        // With both operands equal the result differs from the one above, so the reference is run
        // again; sub_n, for example, must give all zeros and no borrow.
        const limb same_c = op.ref(same.data(), u.data(), u.data(), nx_size_t(n));
        for (const auto& [name, fn] : op.impls) {
          Guarded a(n);
          a.set(u);
          limb c = fn(a.p(), a.p(), a.p(), nx_size_t(n));
          f.check(c == same_c && a.value() == same && a.guards_intact(),
                  ctx(name + " (" + op.name + ")", n, "rp = up = vp"));
        }
      }
    }
  }
}

// Carries and borrows that ripple through every limb, at every length to 70.
TEST(FastLinear, SumsRippleThroughRuns) {
  Failures f;
  const auto ops = binary_ops();
  for (size_t n = 1; n <= 70; ++n) {
    // For add_n, all + one turns every limb to zero and carries out 1, while zero - one in sub_n
    // borrows through the whole vector and leaves all ones. top + top makes each limb overflow by
    // itself: the lowest limb becomes 0, the others 1, and the carry out is 1.
    Limbs all(n, ones), zero(n, 0), one(n, 0), top(n, limb(1) << 63);
    one[0] = 1;
    const std::pair<Limbs, Limbs> pairs[] = {{all, one}, {zero, one}, {all, all}, {one, all},
                                             {top, top}, {zero, all}, {all, zero}};
    for (const auto& [u, v] : pairs)
      for (const BinaryOp& op : ops) {
        Limbs want(n);
        // The operands are const and shared by all implementations, so only a separate output is
        // used here.
        const limb want_c = op.ref(want.data(), u.data(), v.data(), nx_size_t(n));
        for (const auto& [name, fn] : op.impls) {
          Guarded r(n);
          limb c = fn(r.p(), u.data(), v.data(), nx_size_t(n));
          f.check(c == want_c && r.value() == want && r.guards_intact(),
                  ctx(name + " (" + op.name + ")", n, "u=" + to_hex(u) + " v=" + to_hex(v)));
        }
      }
  }
}

// cnd_add_n and cnd_sub_n read the same memory whatever cnd is: with cnd = 0
// the result is up itself, even where vp's limbs would carry.
TEST(FastLinear, ConditionalSumsKeepUpWhenFalse) {
  Rng rng(77);
  for (size_t n : {1, 7, 8, 9, 31, 300}) {
    // All ones in v makes a leak visible: if any part of v were added or subtracted with cnd = 0,
    // the result would leave u or the returned carry would not be 0.
    const Limbs u = random_limbs(rng, n), v(n, ones);
    for (const auto& i : k::cnd_add_n_impls) {
      Guarded r(n);
      EXPECT_EQ(i.fn(0, r.p(), u.data(), v.data(), nx_size_t(n)), 0u) << i.name;
      EXPECT_EQ(r.value(), u) << i.name;
    }
    for (const auto& i : k::cnd_sub_n_impls) {
      Guarded r(n);
      EXPECT_EQ(i.fn(0, r.p(), u.data(), v.data(), nx_size_t(n)), 0u) << i.name;
      EXPECT_EQ(r.value(), u) << i.name;
    }
  }
}

// ---------------------------------------------------------------------------
// Shifts, copies, complement: one buffer holds the source and the output at
// a distance d (in limbs, output minus source), so the overlaps the
// direction of work allows are exercised; the whole buffer, guards
// included, must come out as expected.

using Unary = std::function<limb(limb*, const limb*, nx_size_t)>;
// As BinaryOp, but with one source, and with the side on which the output may overlap it.
struct UnaryOp {
  std::string name;
  Unary ref;
  std::vector<Named<Unary>> impls;
  int direction;  // +1: rp may lie above up (works downward); -1: below
};

// The counterpart of bind_all for one source: public entry first, then the table rows.
template <class Fn, size_t N>
std::vector<Named<Unary>> bind_unary(const char* public_name, Fn forwarder,
                                     const k::Impl<Fn> (&impls)[N],
                                     std::function<Unary(Fn)> bind) {
  std::vector<Named<Unary>> out = {{public_name, bind(forwarder)}};
  for (const auto& i : impls) out.push_back({i.name, bind(i.fn)});
  return out;
}

// The count is bound into the shift rows and shown in their names; the copies and com have no
// count and come out the same for every cnt. A row's direction must match its loop order: a kernel
// working from the top down may write above its source, because the limbs it overwrites there have
// been read already. With d = 1, writing r[i] touches only u[i + 1].
std::vector<UnaryOp> unary_ops(unsigned cnt) {
  using SH = nx_limb_t (*)(nx_ptr, nx_srcptr, nx_size_t, unsigned int);
  using CP = void (*)(nx_ptr, nx_srcptr, nx_size_t);
  auto shift = [cnt](SH f) -> Unary {
    return [f, cnt](limb* r, const limb* u, nx_size_t n) { return f(r, u, n, cnt); };
  };
  auto copy = [](CP f) -> Unary {
    // These kernels return nothing, so a constant zero stands in for the carry and the common
    // comparison of returned limbs always holds for them.
    return [f](limb* r, const limb* u, nx_size_t n) {
      f(r, u, n);
      return limb(0);
    };
  };
  const std::string c = " cnt=" + std::to_string(cnt);
  return {
      {"lshift" + c, shift(p::lshift), bind_unary<SH>("nxn_lshift", &nxn_lshift, k::lshift_impls, shift), 1},
      {"lshiftc" + c, shift(p::lshiftc),
       bind_unary<SH>("nxn_lshiftc", &nxn_lshiftc, k::lshiftc_impls, shift), 1},
      {"rshift" + c, shift(p::rshift), bind_unary<SH>("nxn_rshift", &nxn_rshift, k::rshift_impls, shift), -1},
      {"copyd", copy(p::copyd), bind_unary<CP>("nxn_copyd", &nxn_copyd, k::copyd_impls, copy), 1},
      {"copyi", copy(p::copyi), bind_unary<CP>("nxn_copyi", &nxn_copyi, k::copyi_impls, copy), -1},
      {"com", copy(p::com), bind_unary<CP>("nxn_com", &nxn_com, k::com_impls, copy), 0},
  };
}

// Runs op on a buffer with the source at `src` and the output at src + d.
void check_unary(Failures& f, const UnaryOp& op, const Limbs& u, long d, size_t align) {
  // The source starts at limb 8 to 11 and d lies between -5 and 5, so the output starts no lower
  // than limb 3 and ends no higher than n + 16, inside the n + 20 limbs of the buffer. A larger
  // distance or alignment needs more room.
  const size_t n = u.size(), room = 8, size = n + 2 * room + 4;
  const long src = long(room + align);
  Guarded buf(size);
  // The seed depends on n and d alone, so a failing case can be repeated by itself. Adding 10
  // keeps the value positive for the distances in use, down to -5.
  Rng fill(n * 31 + size_t(d + 10));
  for (size_t i = 0; i < size; ++i) buf[i] = fill.next();
  std::copy(u.begin(), u.end(), buf.p() + src);
  // The reference works on separate vectors, so the expected result does not rest on its own
  // handling of overlap.
  Limbs out(n), uu = u;
  const limb want_c = op.ref(out.data(), uu.data(), nx_size_t(n));
  // Starts as a picture of the whole buffer, then only the output span is replaced. Source limbs
  // outside the overlap and the random filling around it must therefore survive the call
  // unchanged.
  Limbs want = buf.value();
  std::copy(out.begin(), out.end(), want.begin() + src + d);
  for (const auto& [name, fn] : op.impls) {
    // Each implementation gets a fresh copy, since the previous run may have destroyed part of the
    // source.
    Guarded b = buf;
    limb c = fn(b.p() + src + d, b.p() + src, nx_size_t(n));
    f.check(c == want_c && b.value() == want && b.guards_intact(),
            ctx(name + " (" + op.name + ")", n, "d=" + std::to_string(d)));
  }
}

TEST(FastLinear, ShiftsCopiesAndOverlaps) {
  Rng rng(5117);
  Failures f;
  // The smallest and largest counts, the middle of the limb and the neighbours of each.
  const unsigned counts[] = {1, 63, 32, 2, 31, 33, 62};
  size_t case_no = 0;
  for (size_t n : lengths()) {
    // Every eighth case draws a count instead; below(63) gives 0 to 62, so the sum stays within 1
    // to 63. A shift by 0 or 64 is never asked for.
    const unsigned cnt = case_no % 8 == 7 ? unsigned(1 + rng.below(63)) : counts[case_no % 7];
    const Limbs u = random_limbs(rng, n, shapes[case_no % 7]);
    for (const UnaryOp& op : unary_ops(cnt)) {
      // In place, a separate output, and the overlaps the direction of work
      // allows at distances of 1 to 5 limbs.
      check_unary(f, op, u, 0, case_no % 4);
      Guarded r(n, 2 + case_no % 4);
      Limbs want(n), uu = u;
      const limb want_c = op.ref(want.data(), uu.data(), nx_size_t(n));
      for (const auto& [name, fn] : op.impls) {
        Guarded rr = r;
        limb c = fn(rr.p(), uu.data(), nx_size_t(n));
        f.check(c == want_c && rr.value() == want && rr.guards_intact() && uu == u,
                ctx(name + " (" + op.name + ")", n, "separate"));
      }
      // The sign of direction turns the distance towards the permitted side: lshift gets +1 to +5,
      // rshift -1 to -5. com has direction 0 and is tried only in place and separate. Lengths from
      // 81 to 300 skip these overlaps.
      if (op.direction != 0 && (n <= 80 || n >= 1000))
        for (long d = 1; d <= 5; ++d) check_unary(f, op, u, op.direction * d, (case_no + size_t(d)) % 4);
    }
    ++case_no;
  }
}

TEST(FastLinear, CopiesOfNothingTouchNothing) {
  // With a length of zero a loop that tests its counter only after the first limb would copy
  // something, and the pattern in the buffer would change.
  for (const auto& i : k::copyi_impls) {
    Guarded b(4);
    i.fn(b.p(), b.p() + 2, 0);
    EXPECT_EQ(b.value(), Limbs(4, Guarded::pattern)) << i.name;
  }
  for (const auto& i : k::copyd_impls) {
    Guarded b(4);
    i.fn(b.p() + 2, b.p(), 0);
    EXPECT_EQ(b.value(), Limbs(4, Guarded::pattern)) << i.name;
  }
}

TEST(FastLinear, Gcd11) {
  Rng rng(11);
  // All operands are odd. The list has known answers: 2^32 - 1 divides 2^64 - 1, so that pair
  // gives 0xFFFFFFFF, and 2^63 + 1 is a multiple of 3, so that one gives 3.
  std::vector<std::pair<limb, limb>> pairs = {
      {1, 1}, {1, ones}, {ones, 1}, {ones, ones}, {ones, ones - 2}, {3, limb(3) << 61 | 1},
      {(limb(1) << 63) + 1, 3}, {0xFFFFFFFFu, 0xFFFFFFFFFFFFFFFFu}, {65537, 641 * 6700417ul}};
  for (int i = 0; i < 3000; ++i) {
    limb a = rng.next() | 1, b = rng.next() | 1;
    // A random shift gives b any length down to a single bit, and the final OR keeps it odd even
    // when the shift leaves zero.
    if (i % 3 == 0) b = (b >> rng.below(64)) | 1;
    // While 3b stays below B - 1 this makes a = 3b, so the answer is b itself: b = 5 gives a = 15
    // and gcd 5. Random pairs would rarely share so large a factor.
    if (i % 7 == 0) a = b * 3 % ones | 1;
    pairs.push_back({a, b});
  }
  for (const auto& i : implementations("nxn_gcd_11", &nxn_gcd_11, &p::gcd_11, k::gcd_11_impls))
    for (const auto& [a, b] : pairs) ASSERT_EQ(i.fn(a, b), p::gcd_11(a, b)) << i.name << " " << hex(a) << " " << hex(b);
}

// ---------------------------------------------------------------------------
// Division by one limb.

// Divisors of every kind: tiny, powers of two and their neighbours, just
// above and below 2^63, B - 1, random of every bit length.
std::vector<limb> divisors(Rng& rng) {
  std::vector<limb> ds = {1, 2, 3, 5, 7, 10, 1000003, 0xFFFFFFFF, 0x100000001, limb(1) << 32,
                          (limb(1) << 63) - 1, limb(1) << 63, (limb(1) << 63) + 1,
                          ones, ones - 1, ones / 3, 0x8000000000000001ul * 3 / 2};
  // The right shift keeps the low bits and the OR sets the top one, so the length is exact: bits =
  // 5 gives a value from 16 to 31. The lengths run 2, 5, 8 and so on to 62.
  for (int bits = 2; bits <= 64; bits += 3) ds.push_back((rng.next() >> (64 - bits)) | (limb(1) << (bits - 1)));
  return ds;
}

// The dividend Q d + r (n + 1 limbs) for a quotient Q with runs of B - 1,
// which makes the partial quotient sums carry.
Limbs q_times_d_plus_r(const Limbs& q, limb d, limb r) {
  Limbs u(q.size() + 1);
  limb c = r;
  for (size_t i = 0; i < q.size(); ++i) {
    // The product plus carry is at most (B - 1)(B - 1) + (B - 1) = B(B - 1), so it fits in two
    // limbs.
    orvek::dlimb t = orvek::dlimb(q[i]) * d + c;
    u[i] = limb(t);
    c = limb(t >> 64);
  }
  // If r < d, each carry stays below d, since (B - 1)d + d - 1 = Bd - 1. The top limb of the
  // dividend is then below d as well, and the quotient fits in the limbs of Q.
  u[q.size()] = c;
  return u;
}

TEST(FastDiv1, Divrem1AndPreinv) {
  Rng rng(0xd1f1);
  Failures f;
  const auto ds = divisors(rng);
  const auto divrem = implementations("nxn_divrem_1", &nxn_divrem_1, &p::divrem_1, k::divrem_1_impls);
  const auto preinv = implementations("nxn_preinv_divrem_1", &nxn_preinv_divrem_1,
                                      &p::preinv_divrem_1, k::preinv_divrem_1_impls);
  std::vector<Limbs> dividends;
  for (size_t n : lengths()) dividends.push_back(random_limbs(rng, n, shapes[n % 7]));
  size_t case_no = 0;
  // u is taken by value because the second variant replaces it.
  for (Limbs u : dividends) {
    for (int variant = 0; variant < 2; ++variant, ++case_no) {
      const limb d = ds[case_no % ds.size()];
      if (variant == 1) {  // rippling quotient limbs
        Limbs q = random_limbs(rng, u.size(), case_no % 2 ? Shape::Ones : Shape::Runs);
        u = q_times_d_plus_r(q, d, rng.next() % d);
      }
      // Read only after the variant is built: q_times_d_plus_r returns one limb more than the
      // quotient it was given.
      const size_t n = u.size(), qxn = case_no % 4;
      const int shift = orvek::clz(d);
      // The inverse belongs to the divisor shifted until its top bit is set, while the kernels
      // below still receive d itself together with the shift. For d = 1 the shift is 63 and the
      // inverse is that of 2^63.
      const limb dinv = orvek::invert_limb(d << shift);
      // Room for n integer limbs and qxn fraction limbs of the quotient.
      Limbs want(n + qxn);
      const limb want_r = p::divrem_1(want.data(), nx_size_t(qxn), u.data(), nx_size_t(n), d);
      const std::string what = "d=" + hex(d) + " qxn=" + std::to_string(qxn);
      for (const auto& i : divrem) {
        Guarded q(n + qxn, 2 + case_no % 4);
        Limbs uu = u;
        limb r = i.fn(q.p(), nx_size_t(qxn), uu.data(), nx_size_t(n), d);
        f.check(r == want_r && q.value() == want && q.guards_intact() && uu == u, ctx(i.name, n, what));
        // Only without fraction limbs do quotient and dividend have the same length, so only then
        // can one n-limb buffer hold both.
        if (qxn == 0) {
          Guarded w(n);
          w.set(u);
          r = i.fn(w.p(), 0, w.p(), nx_size_t(n), d);
          f.check(r == want_r && w.value() == want && w.guards_intact(), ctx(i.name, n, what + " qp = up"));
        }
      }
      for (const auto& i : preinv) {
        Guarded q(n + qxn);
        limb r = i.fn(q.p(), nx_size_t(qxn), u.data(), nx_size_t(n), d, dinv, shift);
        f.check(r == want_r && q.value() == want && q.guards_intact(), ctx(i.name, n, what));
      }
    }
  }
  // No integer limbs: only fraction limbs of zero; nothing at all.
  for (const auto& i : divrem) {
    // The dividend pointer is null, so a kernel that loads the top limb before testing the length
    // would fault here.
    Guarded q(3);
    EXPECT_EQ(i.fn(q.p(), 3, nullptr, 0, 7), 0u) << i.name;
    EXPECT_EQ(q.value(), Limbs(3, 0)) << i.name;
    Guarded z(1);
    EXPECT_EQ(i.fn(z.p(), 0, nullptr, 0, 7), 0u) << i.name;
    EXPECT_TRUE(z.guards_intact() && z[0] == Guarded::pattern) << i.name;
  }
}

TEST(FastDiv1, RemaindersWithPrecomputedPowers) {
  Rng rng(0x4e4);
  Failures f;
  const auto ds = divisors(rng);
  const auto m1p = implementations("nxn_mod_1_1p", &nxn_mod_1_1p, &p::mod_1_1p, k::mod_1_1p_impls);
  const auto m4p = implementations("nxn_mod_1s_4p", &nxn_mod_1s_4p, &p::mod_1s_4p, k::mod_1s_4p_impls);
  size_t case_no = 0;
  for (size_t n : lengths()) {
    for (size_t j = 0; j < 2; ++j, ++case_no) {
      const limb d = ds[case_no % ds.size()];
      const Limbs u = random_limbs(rng, n, shapes[(case_no / 3) % 7]);
      const limb want = p::mod_1(u.data(), nx_size_t(n), d);
      // The kernels take the divisor shifted to the top of the limb, while the functions that fill
      // the tables take d as it is. For d = 10 the shift is 60 and bn is 0xA000000000000000.
      const limb bn = d << orvek::clz(d);
      // The portable setup fills both tables and all implementations read them, so an
      // implementation must use the same table layout as the portable code. The result is compared
      // with the plain remainder from mod_1, not with a shifted one.
      limb c1[4], c4[7];
      p::mod_1_1p_cps(c1, d);
      p::mod_1s_4p_cps(c4, d);
      // The 1_1p form is called only from two limbs up; the 4p form is also tried with one.
      if (n >= 2)
        for (const auto& i : m1p)
          f.check(i.fn(u.data(), nx_size_t(n), bn, c1) == want, ctx(i.name, n, "d=" + hex(d)));
      for (const auto& i : m4p)
        f.check(i.fn(u.data(), nx_size_t(n), bn, c4) == want, ctx(i.name, n, "d=" + hex(d)));
    }
  }
}

TEST(FastDiv1, ExactForms) {
  Rng rng(0xe4ac7);
  Failures f;
  const auto ds = divisors(rng);
  const auto dexact =
      implementations("nxn_divexact_1", &nxn_divexact_1, &p::divexact_1, k::divexact_1_impls);
  const auto mexact = implementations("nxn_modexact_1c_odd", &nxn_modexact_1c_odd,
                                      &p::modexact_1c_odd, k::modexact_1c_odd_impls);
  size_t case_no = 0;
  for (size_t n : lengths()) {
    for (size_t j = 0; j < 2; ++j, ++case_no) {
      // divexact_1: {u, n} = q d with q below B^n / d, so q is the answer.
      const limb d = ds[case_no % ds.size()] << (case_no % 5 == 0 ? rng.below(8) : 0);
      // The extra shift can push all the bits out, as 2^63 << 1 does, and there is no division by
      // zero to test.
      if (d == 0) continue;
      Limbs q = random_limbs(rng, n, shapes[case_no % 7]);
      // The top limb stays below ones / d, so q * d is less than B^n. For d = 2^63 - 1, ones / d
      // is 2 and the limb becomes 0 or 1; from 2^63 up the quotient is 1 and the limb is simply
      // zero.
      q[n - 1] = ones / d <= 1 ? 0 : q[n - 1] % (ones / d);
      Limbs u = q_times_d_plus_r(q, d, 0);
      // The bound on q makes this limb zero, so dropping it leaves q * d in exactly n limbs.
      u.pop_back();
      for (const auto& i : dexact) {
        Guarded r(n, 2 + case_no % 4);
        Limbs uu = u;
        i.fn(r.p(), uu.data(), nx_size_t(n), d);
        f.check(r.value() == q && r.guards_intact() && uu == u, ctx(i.name, n, "d=" + hex(d)));
        Guarded w(n);
        w.set(u);
        i.fn(w.p(), w.p(), nx_size_t(n), d);
        f.check(w.value() == q && w.guards_intact(), ctx(i.name, n, "d=" + hex(d) + " qp = up"));
      }
      // modexact_1c_odd on any dividend, carry-ins 0, d - 1 and random.
      const limb od = ds[(case_no * 7) % ds.size()] | 1;
      const Limbs v = random_limbs(rng, n, shapes[(case_no + 3) % 7]);
      // All three carry-ins are below the divisor, with od - 1 the largest such value; for od = 1
      // they are all 0.
      for (limb c : {limb(0), od - 1, rng.next() % od}) {
        const limb want = p::modexact_1c_odd(v.data(), nx_size_t(n), od, c);
        for (const auto& i : mexact)
          f.check(i.fn(v.data(), nx_size_t(n), od, c) == want,
                  ctx(i.name, n, "d=" + hex(od) + " c=" + hex(c)));
      }
    }
  }
}

TEST(FastDiv1, BdivDbm1cAndMod34lsub1) {
  Rng rng(0xdb41);
  Failures f;
  const auto dbm = implementations("nxn_bdiv_dbm1c", &nxn_bdiv_dbm1c, &p::bdiv_dbm1c, k::bdiv_dbm1c_impls);
  const auto m34 =
      implementations("nxn_mod_34lsub1", &nxn_mod_34lsub1, &p::mod_34lsub1, k::mod_34lsub1_impls);
  size_t case_no = 0;
  for (size_t n : lengths()) {
    const Limbs u = random_limbs(rng, n, shapes[case_no % 7]);
    // Odd cases use (B - 1) / 3, the others any limb at all, and a third of the cases start from h
    // = 0. The expected values come from the portable code with the same inputs, so bd need not
    // belong to a real divisor.
    const limb bd = case_no % 2 ? ones / 3 : rng.next(), h = case_no % 3 ? rng.next() : 0;
    Limbs want(n);
    const limb want_h = p::bdiv_dbm1c(want.data(), u.data(), nx_size_t(n), bd, h);
    for (const auto& i : dbm) {
      Guarded q(n, 2 + case_no % 4);
      limb hh = i.fn(q.p(), u.data(), nx_size_t(n), bd, h);
      f.check(hh == want_h && q.value() == want && q.guards_intact(), ctx(i.name, n));
      Guarded w(n);
      w.set(u);
      hh = i.fn(w.p(), w.p(), nx_size_t(n), bd, h);
      f.check(hh == want_h && w.value() == want, ctx(i.name, n, "qp = up"));
    }
    // The limbs are compared as they are, not after reduction, so an implementation that returns a
    // different but congruent value fails.
    const limb want34 = p::mod_34lsub1(u.data(), nx_size_t(n));
    for (const auto& i : m34) f.check(i.fn(u.data(), nx_size_t(n)) == want34, ctx(i.name, n));
    ++case_no;
  }
}

}  // namespace
