// Integer records: storage discipline, the size limit, machine-word and
// double conversions, limb access and comparisons.
#include "integer/integer.hpp"
#include "integer_support.hpp"

#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace orvek::test;

namespace {

// ---------------------------------------------------------------------------
// Storage.

TEST(IntegerStorage, LazyInitAndExactRequests) {
  // HookLog records each request to the memory hooks as text: a8 is an allocation of 8 bytes, f8 a
  // free, r24>40 a resize. take() hands the entries over and empties the log, so a comparison sees
  // just what happened since the previous take().
  HookLog log;
  {
    nxz_t a, b, c;
    nxz_init(a);
    nxz_inits(b, c, nullptr);
    EXPECT_EQ(a->_nx_cap, 0);
    EXPECT_EQ(c->_nx_size, 0);
    // A lazily initialised record has no block of its own, yet its limb pointer is not null, and
    // clearing it must not reach the free hook.
    EXPECT_NE(a->_nx_d, nullptr);
    nxz_clear(a);
    nxz_clears(b, c, nullptr);
  }
  EXPECT_EQ(log.take(), Log{});

  {
    Z z;
    nxz_set_ui(z, 0);
    // Storing zero still requests one limb: the capacity becomes 1 while the size stays 0.
    EXPECT_EQ(z->_nx_cap, 1);
    EXPECT_EQ(z->_nx_size, 0);
  }
  EXPECT_EQ(log.take(), (Log{"a8", "f8"}));

  // nbits -> limbs: max(1, ceil(nbits / 64)).
  const std::pair<nx_bits_t, int> init2[] = {{0, 1}, {1, 1}, {64, 1}, {65, 2}, {640, 10}};
  for (auto [nbits, limbs] : init2) {
    {
      nxz_t z;
      nxz_init2(z, nbits);
      EXPECT_EQ(z->_nx_cap, limbs);
      EXPECT_EQ(z->_nx_size, 0);
      nxz_clear(z);
    }
    std::string bytes = std::to_string(8 * limbs);
    EXPECT_EQ(log.take(), (Log{"a" + bytes, "f" + bytes})) << nbits;
  }

  // Building x costs a request of its own, which the take() below discards. A default Z is lazy,
  // so y adds nothing.
  Z x("0x300000000000000000000000000000001");  // 3 limbs
  Z y;
  log.take();
  // This copy makes y three limbs long, 24 bytes. The later one-limb value leaves that capacity in
  // place, so copying x again needs no second request.
  nxz_set(y, x);
  nxz_set_si(y, -4);  // fits: no request
  nxz_set(y, x);
  EXPECT_EQ(log.take(), Log{"a24"});
  {
    nxz_t a, b, c, d;
    nxz_init_set(a, x);
    // The temporary zero is lazy and leaves no trace in the log. Copying it does give b a limb,
    // which accounts for one of the three a8 entries.
    nxz_init_set(b, Z().get());
    nxz_init_set_ui(c, 0);
    // The magnitude of LONG_MIN, 2^63, does not fit in a long, so a plain negation of the argument
    // would overflow.
    nxz_init_set_si(d, LONG_MIN);
    EXPECT_EQ(hex_of(a), hex_of(x));
    EXPECT_EQ(hex_of(d), "-0x8000000000000000");
    EXPECT_EQ(c->_nx_size, 0);
    nxz_clears(a, b, c, d, nullptr);
  }
  EXPECT_EQ(log.take(), (Log{"a24", "a8", "a8", "a8", "f24", "f8", "f8", "f8"}));

  // abs and neg in place change only the size.
  nx_ptr before = x->_nx_d;
  nxz_neg(x, x);
  EXPECT_EQ(x->_nx_size, -3);
  nxz_abs(x, x);
  EXPECT_EQ(x->_nx_size, 3);
  // y already has three limbs of room from the copies above, so negating into another record makes
  // no request either.
  nxz_neg(y, x);
  EXPECT_EQ(hex_of(y), "-0x300000000000000000000000000000001");
  EXPECT_EQ(x->_nx_d, before);
  EXPECT_EQ(log.take(), Log{});
}

// Growing, shrinking and cutting below the value, each seen through the hooks as well as the
// record.
TEST(IntegerStorage, Realloc) {
  HookLog log;
  Z z;
  // A count of 0 is raised to one limb. The lazy record has no block to resize, so the log shows a
  // plain allocation instead of a resize entry.
  EXPECT_EQ(nxz_realloc(z, 0), z->_nx_d);  // fresh block of one limb
  EXPECT_EQ(z->_nx_cap, 1);
  EXPECT_EQ(log.take(), Log{"a8"});

  Z v;
  // v can be initialised a second time without a leak because a lazy record does not own a block
  // yet.
  nxz_init2(v, 3 * 64);
  v.set("0x50000000000000007");  // 2 limbs
  log.take();
  nxz_realloc(v, 5);  // grows, value kept
  EXPECT_EQ(hex_of(v), "0x50000000000000007");
  nxz_realloc2(v, 129);  // 3 limbs: shrinks, the value still fits
  EXPECT_EQ(hex_of(v), "0x50000000000000007");
  // When the new capacity is smaller than the limbs in use, the value is dropped whole rather than
  // truncated to its low limb, which would have left 7 here.
  nxz_realloc(v, 0);  // 1 limb cannot hold the value: it becomes 0
  EXPECT_EQ(v->_nx_cap, 1);
  EXPECT_EQ(v->_nx_size, 0);
  EXPECT_EQ(log.take(), (Log{"r24>40", "r40>24", "r24>8"}));
}

// The array's elements live in one shared block, and swapping exchanges the fields of two records.
TEST(IntegerStorage, ArrayInitAndSwap) {
  HookLog log;
  nxz_struct a[3];
  nxz_array_init(a, 3, 100);  // k = 100 / 64 + 1 = 2; k + 1 = 3 limbs each
  EXPECT_EQ(log.take(), Log{"a72"});
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a[i]._nx_cap, 3);
    EXPECT_EQ(a[i]._nx_size, 0);
    // Elements sit back to back, three limbs apart, so a write past the end of one lands in the
    // low limb of the next.
    EXPECT_EQ(a[i]._nx_d, a[0]._nx_d + 3 * i);
  }
  // The value takes two of an element's three limbs. An element must not outgrow its share, since
  // its limbs are not a separate block that could be resized.
  Z big("0xfffffffffffffffffffffffff");  // 100 bits
  log.take();
  nxz_set(&a[1], big);
  nxz_set_si(&a[2], -1);
  EXPECT_EQ(hex_of(&a[1]), hex_of(big));
  EXPECT_EQ(log.take(), Log{});
  // The block is released once, through the first element and with the full size: 3 elements of 3
  // limbs of 8 bytes. Clearing the elements one by one would pass pointers into its middle to the
  // free hook.
  onx_free_func(a[0]._nx_d, 72);

  Z x("0x5"), y("-0x10000000000000000");
  // Shallow copies of the fields before the swap. They share the limbs of x and y and must not be
  // cleared.
  nxz_struct xs = *x.get(), ys = *y.get();
  nxz_swap(x, y);
  EXPECT_EQ(x->_nx_d, ys._nx_d);
  EXPECT_EQ(x->_nx_cap, ys._nx_cap);
  EXPECT_EQ(x->_nx_size, ys._nx_size);
  EXPECT_EQ(y->_nx_d, xs._nx_d);
  EXPECT_EQ(y->_nx_cap, xs._nx_cap);
  EXPECT_EQ(y->_nx_size, xs._nx_size);
}

// An element must hold every value of the bit count it was made for, also
// while an operation forms it in the element's own limbs: the neighbour
// keeps its value, and with one element the sanitizers see no write past
// the block.
TEST(IntegerStorage, ArrayElementsHoldValuesOfTheFullBitCount) {
  Z one("0x1");
  for (long nbits : {1L, 63L, 64L, 65L, 126L, 127L, 128L, 129L, 191L, 192L, 300L}) {
    SCOPED_TRACE(nbits);
    // The same size rule as above, in bytes: nbits / 64 + 1 limbs plus one spare. For 64 bits that
    // is 3 limbs or 24 bytes, for 63 bits 2 limbs or 16 bytes.
    const size_t bytes = size_t(nbits / 64 + 2) * 8;
    // want = 2^nbits - 1; lo and hi split it for the two-operand forms.
    Z want, top, low_part;
    // top is the single bit 2^(nbits-1) and low_part the bits below it, so their sum, OR and XOR
    // are all equal to want. With nbits = 1 they are 1, 0 and 1.
    nxz_mul_2exp(top, one, nx_bits_t(nbits - 1));
    nxz_sub_ui(low_part, top, 1);
    nxz_add(want, top, low_part);
    Z three("0x3");
    // The closures capture by reference and expect points into the values above, so the table must
    // not outlive this pass of the loop.
    struct Op {
      const char* what;
      std::function<void(nxz_ptr)> f;
      nxz_srcptr expect;
    } ops[] = {
        {"mul_2exp", [&](nxz_ptr r) { nxz_mul_2exp(r, one, nx_bits_t(nbits - 1)); }, top},
        {"add", [&](nxz_ptr r) { nxz_add(r, top, low_part); }, want},
        {"add_ui", [&](nxz_ptr r) { nxz_add_ui(r, low_part, 1); }, top},
        {"sub", [&](nxz_ptr r) { nxz_sub(r, want, low_part); }, top},
        {"set", [&](nxz_ptr r) { nxz_set(r, want); }, want},
        {"ior", [&](nxz_ptr r) { nxz_ior(r, top, low_part); }, want},
        {"xor", [&](nxz_ptr r) { nxz_xor(r, top, low_part); }, want},
        {"neg", [&](nxz_ptr r) { nxz_neg(r, want); nxz_neg(r, r); }, want},
        {"mul", [&](nxz_ptr r) { nxz_mul(r, one, want); }, want},
        {"mul_ui", [&](nxz_ptr r) { nxz_mul_ui(r, top, 1); }, top},
        {"addmul", [&](nxz_ptr r) { nxz_set(r, low_part); nxz_addmul(r, top, one); }, want},
        {"tdiv_q", [&](nxz_ptr r) { nxz_tdiv_q(r, want, one); }, want},
        {"setbit", [&](nxz_ptr r) { nxz_set(r, low_part); nxz_setbit(r, nx_bits_t(nbits - 1)); }, want},
        {"set_str", [&](nxz_ptr r) { nxz_set_str(r, hex_of(want).c_str() + 2, 16); }, want},
    };
    for (auto& op : ops) {
      SCOPED_TRACE(op.what);
      nxz_struct a[2];
      nxz_array_init(a, 2, nbits);
      // The neighbour is a sentinel right behind the limbs of a[0]. A carry or a top product limb
      // written too far would change 12345.
      nxz_set_ui(&a[1], 12345);
      op.f(&a[0]);
      EXPECT_EQ(nxz_cmp(&a[0], op.expect), 0);
      EXPECT_EQ(nxz_get_ui(&a[1]), 12345u);
      EXPECT_EQ(a[1]._nx_size, 1);
      // Freed by hand with the size of the whole block, as the two elements share it.
      onx_free_func(a[0]._nx_d, 2 * bytes);

      // With a single element the block ends at its last limb, so an overrun has no neighbour to
      // hide in.
      nxz_struct b[1];
      nxz_array_init(b, 1, nbits);
      op.f(&b[0]);
      EXPECT_EQ(nxz_cmp(&b[0], op.expect), 0);
      onx_free_func(b[0]._nx_d, bytes);
    }
  }
}

// Allocation hooks for a child process that must not really allocate 16 GB.
size_t g_requested;
// Stands in for the huge block. It has just four limbs, so the child may look at the record's
// fields but must not use its limbs.
alignas(16) limb g_fake_block[4];
void* fake_alloc(size_t n) {
  // The size is kept so that the child can check the byte count asked for at the limit.
  g_requested = n;
  return g_fake_block;
}

TEST(IntegerStorage, SizeLimitIsFatal) {
  // The capacity is an int, so 2^31 - 1 limbs is the most a record can state. In bits that is 2^37
  // - 64.
  constexpr nx_bits_t max_bits = 64 * nx_bits_t(0x7fffffff);
  auto at_limit = run_in_child([] {
    // The hooks are replaced in the child process, which leaves the parent's allocator as it was.
    onx_set_memory_functions(fake_alloc, nullptr, nullptr);
    nxz_t z;
    nxz_init2(z, max_bits);
    bool ok = g_requested == 0x7fffffffull * 8 && z->_nx_cap == 0x7fffffff;
    // _exit runs no destructors or exit handlers, which might use the fake allocator, and it does
    // not flush stdio either, hence the flush first.
    std::fflush(nullptr);
    _exit(ok ? 0 : 1);
  });
  EXPECT_TRUE(at_limit.exited && at_limit.exit_code == 0) << at_limit.err;

  // Each request is just past the limit or far beyond it. Setting bit 2^37 touches limb 2^31 and
  // so needs 2^31 + 1 limbs. The count of all bits also catches a rounding that adds 63 first: it
  // would wrap to 62 and ask for nothing.
  struct Case {
    const char* what;
    std::function<void()> f;
  } cases[] = {
      {"init2 one bit above", [] { nxz_t z; nxz_init2(z, max_bits + 1); }},
      {"init2 of all bits", [] { nxz_t z; nxz_init2(z, ~nx_bits_t(0)); }},
      {"realloc2 one bit above", [] { Z z; nxz_realloc2(z, max_bits + 1); }},
      {"realloc to 2^31 limbs", [] { Z z; nxz_realloc(z, nx_size_t(1) << 31); }},
      {"limbs_write of 2^31 limbs", [] { Z z; nxz_limbs_write(z, nx_size_t(1) << 31); }},
      {"setbit at bit 2^37", [] { Z z; nxz_setbit(z, nx_bits_t(1) << 37); }},
      {"mul_2exp by 2^37", [] { Z z("0x1"); nxz_mul_2exp(z, z, nx_bits_t(1) << 37); }},
  };
  // The failure ends the process, so each case has a child of its own, and the message is compared
  // in full.
  for (auto& c : cases) {
    auto r = run_in_child(c.f);
    EXPECT_EQ(r.signal, SIGABRT) << c.what;
    EXPECT_EQ(r.err, "onx: overflow in nxz type\n") << c.what;
  }
}

// ---------------------------------------------------------------------------
// Machine words.

void set_i128(nxz_ptr z, __int128 v) {
  // The negation is done in unsigned arithmetic, where it is defined for the most negative value
  // too.
  unsigned __int128 m = v < 0 ? -(unsigned __int128)v : (unsigned __int128)v;
  nx_ptr p = nxz_limbs_write(z, 2);
  p[0] = limb(m);
  p[1] = limb(m >> 64);
  // Two limbs are passed whatever the value, and finishing strips zero top limbs: 5 ends with size
  // 1, and 0 with size 0.
  nxz_limbs_finish(z, v < 0 ? -2 : 2);
}

TEST(IntegerWords, FitsAndGet) {
  // The shifts below need a 128-bit left operand, since an int could not be shifted by 31 bits or
  // more without overflow.
  const __int128 one = 1;
  const __int128 values[] = {0,
                             1,
                             -1,
                             32767,
                             32768,
                             -32768,
                             -32769,
                             65535,
                             65536,
                             (one << 31) - 1,
                             one << 31,
                             -(one << 31),
                             -(one << 31) - 1,
                             (one << 32) - 1,
                             one << 32,
                             (one << 63) - 1,
                             one << 63,
                             -(one << 63),
                             -(one << 63) - 1,
                             (one << 64) - 1,
                             -((one << 64) - 1),
                             one << 64,
                             (one << 64) + 5,
                             -((one << 64) + 5)};
  // The limits are compared as 128-bit numbers, so no bound is converted to a narrower or unsigned
  // type. The result is 0 or 1, and the fits functions must return exactly these.
  auto in = [](__int128 v, __int128 lo, __int128 hi) { return int(v >= lo && v <= hi); };
  for (__int128 v : values) {
    Z z;
    set_i128(z, v);
    SCOPED_TRACE(hex_of(z));
    EXPECT_EQ(nxz_fits_ulong_p(z), in(v, 0, (one << 64) - 1));
    EXPECT_EQ(nxz_fits_slong_p(z), in(v, LONG_MIN, LONG_MAX));
    EXPECT_EQ(nxz_fits_uint_p(z), in(v, 0, UINT_MAX));
    EXPECT_EQ(nxz_fits_sint_p(z), in(v, INT_MIN, INT_MAX));
    EXPECT_EQ(nxz_fits_ushort_p(z), in(v, 0, USHRT_MAX));
    EXPECT_EQ(nxz_fits_sshort_p(z), in(v, SHRT_MIN, SHRT_MAX));
    unsigned __int128 mag = v < 0 ? -(unsigned __int128)v : (unsigned __int128)v;
    // The sign is ignored and the low limb of the magnitude returned: -1 gives 1, and 2^64 + 5
    // gives 5.
    EXPECT_EQ(nxz_get_ui(z), limb(mag));
    if (v >= LONG_MIN && v <= LONG_MAX) {
      EXPECT_EQ(nxz_get_si(z), long(v));
      Z s;
      nxz_set_si(s, long(v));
      EXPECT_EQ(hex_of(s), hex_of(z));
    }
    if (v >= 0 && v <= (one << 64) - 1) {
      Z u;
      nxz_set_ui(u, limb(v));
      EXPECT_EQ(hex_of(u), hex_of(z));
    }
    EXPECT_EQ(nxz_size(z), size_t(z->_nx_size < 0 ? -z->_nx_size : z->_nx_size));
  }
  // Outside the range of long: the low bits as the sign arranges them.
  const std::pair<__int128, long> wrapped[] = {{(one << 64) + 5, 5},
                                               {-((one << 64) + 5), -5},
                                               {one << 63, 0},
                                               {(one << 64) - 1, LONG_MAX},
                                               {-((one << 64) - 1), LONG_MIN + 1}};
  // A positive value keeps its low 63 bits, so 2^63 gives 0. A negative one is not simply those
  // bits negated: -2^63 has them all zero, yet the loop above expects LONG_MIN for it.
  for (auto [v, want] : wrapped) {
    Z z;
    set_i128(z, v);
    EXPECT_EQ(nxz_get_si(z), want) << hex_of(z);
  }
}

// Reading limbs by index, writing them through the raw pointer, and wrapping foreign limbs in a
// read-only record.
TEST(IntegerWords, LimbAccess) {
  HookLog log;
  Z z("-0x20000000000000001");
  EXPECT_EQ(nxz_getlimbn(z, 0), 1u);
  EXPECT_EQ(nxz_getlimbn(z, 1), 2u);
  EXPECT_EQ(nxz_getlimbn(z, 2), 0u);
  // An index outside the limbs in use reads as 0, on the negative side as well. The sign of z does
  // not show in any limb.
  EXPECT_EQ(nxz_getlimbn(z, -1), 0u);
  EXPECT_EQ(nxz_limbs_read(z), z->_nx_d);
  log.take();
  // Growing from two limbs to four resizes the block, so a pointer taken earlier may be stale. The
  // two new limbs have to be filled before finishing.
  nx_ptr p = nxz_limbs_modify(z, 4);  // keeps the two limbs
  EXPECT_EQ(log.take(), Log{"r16>32"});
  EXPECT_EQ(p[0], 1u);
  EXPECT_EQ(p[1], 2u);
  p[2] = 7;
  p[3] = 0;
  // The negative count carries the sign. The top limb is zero, so four limbs shrink to three.
  nxz_limbs_finish(z, -4);
  EXPECT_EQ(z->_nx_size, -3);
  EXPECT_EQ(nxz_limbs_write(z, 4), p);  // enough room: no request
  EXPECT_EQ(log.take(), Log{});

  const limb v[3] = {5, 0, 0};
  nxz_t view;
  // The view borrows v instead of copying it and drops the two zero top limbs. Its capacity of 0
  // shows that it owns nothing, so it must not be written to or cleared.
  EXPECT_EQ(nxz_roinit_n(view, v, -3), view);
  EXPECT_EQ(view->_nx_size, -1);
  EXPECT_EQ(view->_nx_cap, 0);
  EXPECT_EQ(view->_nx_d, v);
  Z sum;
  nxz_add(sum, view, view);  // views are readable by any operation
  EXPECT_EQ(hex_of(sum), "-0xa");
  // Finishing with 0 makes the value zero whatever the limbs hold.
  nxz_limbs_finish(sum, 0);
  EXPECT_EQ(sum->_nx_size, 0);
}

// ---------------------------------------------------------------------------
// Comparisons.

TEST(IntegerCompare, ExactResults) {
  Z three_limbs("0x100000000000000000000000000000000"), m3("-0x100000000000000000000000000000000");
  Z one("0x1"), m7("-0x7"), m3s("-0x3"), seven("0x7"), zero, lmin("-0x8000000000000000");
  Z m5("-0x5");
  // These are exact results, not just signs. Where the signed limb counts differ, some forms
  // return the difference: -3 limbs against 1 gives -3 - 1 = -4. Others return -1 or 1, as nxz_cmp
  // does for -3 limbs against 7. Callers can therefore rely on the sign alone.
  struct Case {
    const char* what;
    int got, want;
  } cases[] = {
      {"cmp_si(3 limbs, 1)", nxz_cmp_si(three_limbs, 1), 2},
      {"cmp_si(-3 limbs, 1)", nxz_cmp_si(m3, 1), -4},
      {"cmp_si(-3 limbs, -1)", nxz_cmp_si(m3, -1), -2},
      {"cmp_si(0, -5)", nxz_cmp_si(zero, -5), 1},
      {"cmp_si(0, 5)", nxz_cmp_si(zero, 5), -1},
      {"cmp_si(7, 5)", nxz_cmp_si(seven, 5), 1},
      {"cmp_si(-7, -5)", nxz_cmp_si(m7, -5), -1},
      {"cmp_si(-3, -5)", nxz_cmp_si(m3s, -5), 1},
      {"cmp_si(-2^63, LONG_MIN)", nxz_cmp_si(lmin, LONG_MIN), 0},
      {"cmp_si(7, 0)", nxz_cmp_si(seven, 0), 1},
      {"cmpabs(3 limbs, 1)", nxz_cmpabs(three_limbs, one), 2},
      {"cmpabs(-7, -3 limbs)", nxz_cmpabs(m7, m3), -2},
      {"cmpabs_ui(-5, 5)", nxz_cmpabs_ui(m5, 5), 0},
      {"cmpabs_ui(3 limbs, max)", nxz_cmpabs_ui(m3, ~0ul), 1},
      {"cmp_ui(-5, 3)", nxz_cmp_ui(m5, 3), -1},
      {"cmp_ui(0, 0)", nxz_cmp_ui(zero, 0), 0},
      {"cmp_ui(0, 1)", nxz_cmp_ui(zero, 1), -1},
      {"cmp(-7, -3)", nxz_cmp(m7, m3s), -1},
      {"cmp(-3 limbs, 7)", nxz_cmp(m3, seven), -1},
      {"cmp_d(3 limbs, 0.0)", nxz_cmp_d(three_limbs, 0.0), 3},
      {"cmp_d(1, 1.5)", nxz_cmp_d(one, 1.5), -1},
      {"cmp_d(-7, +inf)", nxz_cmp_d(m7, INFINITY), -1},
      {"cmp_d(7, -inf)", nxz_cmp_d(seven, -INFINITY), 1},
      {"cmpabs_d(3 limbs, inf)", nxz_cmpabs_d(three_limbs, -INFINITY), -1},
      {"cmpabs_d(0, -0.0)", nxz_cmpabs_d(zero, -0.0), 0},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// Reduces a comparison result to -1, 0 or 1, since its size differs from one function to another.
int sign(int v) { return (v > 0) - (v < 0); }

// Signs of every comparison against Python over pairs that include equal
// values, neighbours and opposite signs.
TEST(IntegerCompare, SignsAgainstPython) {
  Rng rng(0xC0FFEE01);
  auto pool = operand_pool(rng, 12, 5);
  std::vector<std::string> values = pool;
  for (auto& s : pool) {  // neighbours of each value
    // Adding or subtracting 1 can carry or borrow through several limbs and even change the limb
    // count, which a random pair would seldom show.
    Z z(s), t;
    nxz_add_ui(t, z, 1);
    values.push_back(hex_of(t));
    nxz_sub_ui(t, z, 1);
    values.push_back(hex_of(t));
  }
  std::vector<std::string> lines;
  for (auto& a : values)
    for (auto& b : values) {
      Z zb(b);
      // The word operand is the low limb of b without its sign. When a equals b and fits in one
      // limb, the word forms therefore meet an equal magnitude too.
      lines.push_back(a + " " + b + " " + std::to_string(nxz_getlimbn(zb, 0)));
    }
  // Python reads w a second time as a signed word, s, to match the long(w) passed to nxz_cmp_si.
  // For example 2^64 - 1 becomes -1.
  auto out = python(
      "def c(x, y): return (x > y) - (x < y)\n"
      "for line in sys.stdin:\n"
      "    t = line.split()\n"
      "    a, b, w = int(t[0], 16), int(t[1], 16), int(t[2])\n"
      "    s = w - (1 << 64) if w >= 1 << 63 else w\n"
      "    print(c(a, b), c(abs(a), abs(b)), c(a, w), c(abs(a), w), c(a, s))\n",
      join_lines(lines));
  ASSERT_EQ(out.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream in(lines[i]), exp(out[i]);
    std::string a, b;
    unsigned long w;
    int e[5];
    in >> a >> b >> w;
    for (int& x : e) exp >> x;
    Z za(a), zb(b);
    // The order must match the five values that Python prints, because they are compared by
    // position.
    int got[5] = {nxz_cmp(za, zb), nxz_cmpabs(za, zb), nxz_cmp_ui(za, w), nxz_cmpabs_ui(za, w),
                  nxz_cmp_si(za, long(w))};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(sign(got[k]), e[k]) << "comparison " << k << " " << lines[i];
    // One bad pair is enough; going on could print a failure for a large share of the pairs.
    if (HasFailure()) return;
  }
}

// ---------------------------------------------------------------------------
// Doubles.

limb bits(double d) {
  // Copying the bytes reads the pattern without breaking the aliasing rules, and it tells -0.0
  // from +0.0, which compare equal as doubles.
  limb b;
  std::memcpy(&b, &d, 8);
  return b;
}
double from_bits(limb b) {
  double d;
  std::memcpy(&d, &b, 8);
  return d;
}
std::string hex16(limb b) {
  char buf[20];
  // Padding to 16 digits gives Python exactly eight bytes, most significant first, as its '>d'
  // format expects.
  std::snprintf(buf, sizeof buf, "%016lx", b);
  return buf;
}

// Doubles of every binade: random bit patterns with finite exponents, plus
// the extremes and exact powers of two.
std::vector<double> double_pool(Rng& rng, size_t count) {
  std::vector<double> v = {1.0, -1.0, 0.5, 1.5, -2.5, 0x1p64, 0x1p63, 0x1p-1074, 0x1p-1022, DBL_MAX,
                           -DBL_MIN, 0x1.fffffffffffffp-1023, 1e-300, 0x1.8p1023, 3.0, 0x1p53};
  while (v.size() < count) {
    limb b = rng.next();
    // An exponent field of all ones means infinity or NaN, for which Python's Fraction has no
    // value.
    if (((b >> 52) & 0x7ff) == 0x7ff) continue;
    // Random exponents mostly give values that are huge or below 1. About a quarter are moved to
    // magnitudes from 1 up to 2^200, where integer and fraction bits meet limb boundaries.
    if (rng.below(4) == 0) b = (b & ~(limb(0x7ff) << 52)) | (limb(1023 + rng.below(200)) << 52);
    v.push_back(from_bits(b));
  }
  return v;
}

// Python's truncation of a rational towards zero to a double, as hex bits.
const char* kTruncPy =
    "import math, struct\n"
    "from fractions import Fraction\n"
    "def trunc(v):\n"
    "    if v == 0: return 0.0\n"
    "    s = -1.0 if v < 0 else 1.0\n"
    "    a = abs(v)\n"
    "    if a >= 2 ** 1024: return s * math.inf\n"
    "    if a < Fraction(1, 2 ** 1074): return 0.0\n"
    "    if a >= Fraction(sys.float_info.max): return s * sys.float_info.max\n"
    "    f = float(a)\n"
    "    if Fraction(f) > a: f = math.nextafter(f, 0.0)\n"
    "    return s * f\n"
    "def bits(d): return struct.pack('>d', d).hex()\n";

TEST(IntegerDouble, ExtractDoubleAgainstPython) {
  Rng rng(0xD0B1E001);
  auto pool = double_pool(rng, 400);
  std::vector<std::string> lines;
  for (double d : pool) lines.push_back(hex16(bits(d)));
  // The expected split is |d| = (hi * 2^64 + lo) * 2^(64 * (e - 2)), with hi nonzero. For 1.0 it
  // is e = 1, hi = 1, lo = 0; for 0.5 it is e = 0, hi = 2^63, lo = 0. The assertion proves that
  // two limbs hold every bit.
  auto out = python(std::string(kTruncPy) +
                        "for line in sys.stdin:\n"
                        "    d = struct.unpack('>d', bytes.fromhex(line.strip()))[0]\n"
                        "    f = abs(Fraction(d))\n"
                        "    e = (math.frexp(d)[1] - 1) // 64 + 1\n"
                        "    x = f * Fraction(2) ** (-64 * (e - 2))\n"
                        "    assert x.denominator == 1\n"
                        "    x = int(x)\n"
                        "    print(e, x >> 64, x & (2 ** 64 - 1))\n",
                    join_lines(lines));
  ASSERT_EQ(out.size(), lines.size());
  for (size_t i = 0; i < pool.size(); ++i) {
    std::istringstream exp(out[i]);
    int e;
    limb hi, lo;
    exp >> e >> hi >> lo;
    // Starting from 9 exposes a limb that the function leaves unwritten.
    limb r[2] = {9, 9};
    EXPECT_EQ(onx_extract_double(r, pool[i]), e) << pool[i];
    EXPECT_EQ(r[1], hi) << pool[i];
    EXPECT_EQ(r[0], lo) << pool[i];
  }
  limb r[2] = {9, 9};
  // Zero has no leading bit to place, so it is checked apart: exponent 0 and both limbs cleared.
  EXPECT_EQ(onx_extract_double(r, -0.0), 0);
  EXPECT_EQ(r[0] | r[1], 0u);
}

// nxn_get_d over leading-bit positions in every region: underflow,
// subnormal, normal and overflow, from vectors of one to five limbs.
TEST(IntegerDouble, GetDAgainstPython) {
  Rng rng(0xD0B1E002);
  // Each target is the exponent of the value's leading bit. From 1024 on the result is infinite,
  // below -1074 it is zero, and from -1074 to -1023 it is subnormal, with fewer bits kept.
  const long targets[] = {-1200, -1075, -1074, -1073, -1060, -1024, -1023, -1022, -1021, -500, -1, 0,
                          1, 52, 53, 63, 64, 1000, 1022, 1023, 1024, 1100};
  struct Item {
    Limbs v;
    long e2;
    long sign;
  };
  std::vector<Item> items;
  std::vector<std::string> lines;
  for (size_t n : {1, 2, 3, 5})
    for (long target : targets)
      for (int k = 0; k < 3; ++k) {
        Limbs v = random_normalized(rng, n, k == 0 ? Shape::Ones : Shape::Mixed);
        // Moves the leading bit within the top limb. The shift can empty the limb, and the next
        // line restores a 1, since the count of leading zeros below is undefined for 0.
        if (k == 2) v[n - 1] >>= rng.below(64);
        if (v[n - 1] == 0) v[n - 1] = 1;
        long bitlen = 64 * long(n) - __builtin_clzl(v[n - 1]);
        // v * 2^e2 has its leading bit at bitlen - 1 + e2, which this makes equal to target. For a
        // 128-bit v and target 0, e2 is -127.
        long e2 = target - bitlen + 1;
        long sign = rng.below(2) ? -long(n) : long(n);
        items.push_back({v, e2, sign});
        lines.push_back(to_hex(v) + " " + std::to_string(e2) + " " + std::to_string(sign));
      }
  auto out = python(std::string(kTruncPy) +
                        "for line in sys.stdin:\n"
                        "    h, e2, s = line.split()\n"
                        "    v = Fraction(int(h, 16)) * Fraction(2) ** int(e2)\n"
                        "    print(bits(trunc(-v if int(s) < 0 else v)))\n",
                    join_lines(lines));
  ASSERT_EQ(out.size(), lines.size());
  for (size_t i = 0; i < items.size(); ++i) {
    auto& it = items[i];
    double d = nxn_get_d(it.v.data(), nx_size_t(it.v.size()), it.sign, it.e2);
    // Comparing bit patterns also checks the sign of zero: the oracle gives +0.0 when a negative
    // value underflows.
    EXPECT_EQ(hex16(bits(d)), out[i]) << lines[i];
  }
  const limb one = 1;
  // At the ends of the range of long, adding the bit length to the exponent could overflow and
  // turn infinity into zero or the reverse.
  EXPECT_EQ(nxn_get_d(&one, 1, 1, LONG_MAX), INFINITY);
  EXPECT_EQ(nxn_get_d(&one, 1, -1, LONG_MAX - 5), -INFINITY);
  EXPECT_EQ(bits(nxn_get_d(&one, 1, -1, LONG_MIN + 100)), 0u);  // +0.0
  // With a length of 0 the limb is not part of the value, and the negative sign does not produce
  // -0.0.
  EXPECT_EQ(bits(nxn_get_d(&one, 0, -1, 0)), 0u);
}

// Integer conversions: get_d and get_d_2exp truncate; set_d truncates and
// requests exactly the limbs it fills.
TEST(IntegerDouble, IntegerConversionsAgainstPython) {
  Rng rng(0xD0B1E003);
  auto ints = operand_pool(rng, 20, 20);
  ints.push_back("0x20000000000001");                   // 2^53 + 1 -> 2^53, inside one limb
  ints.push_back("0x20000000000000001");                // 2^65 + 1 -> 2^65, low limb dropped
  ints.push_back("0x" + std::string("1") + std::string(256, '0'));  // 1025 bits -> inf
  ints.push_back("-0x" + std::string(256, 'f'));        // 1024 bits, just below 2^1024
  auto doubles = double_pool(rng, 300);
  std::vector<std::string> lines;
  for (auto& s : ints) lines.push_back("z " + s);
  for (double d : doubles) lines.push_back("d " + hex16(bits(d)));
  // For an integer x, e is its bit length and the last field is x / 2^e truncated, so its
  // magnitude lies in [0.5, 1) unless x is 0. For 2^53 + 1 that is e = 54 and 0.5.
  auto out = python(std::string(kTruncPy) +
                        "for line in sys.stdin:\n"
                        "    k, t = line.split()\n"
                        "    if k == 'z':\n"
                        "        x = int(t, 16)\n"
                        "        e = abs(x).bit_length()\n"
                        "        print(bits(trunc(Fraction(x))), e, bits(trunc(Fraction(x, 2 ** e))))\n"
                        "    else:\n"
                        "        print(hex(int(struct.unpack('>d', bytes.fromhex(t))[0])))\n",
                    join_lines(lines));
  ASSERT_EQ(out.size(), lines.size());
  for (size_t i = 0; i < ints.size(); ++i) {
    std::istringstream exp(out[i]);
    std::string d, d2;
    long e;
    exp >> d >> e >> d2;
    Z z(ints[i]);
    EXPECT_EQ(hex16(bits(nxz_get_d(z))), d) << ints[i];
    // A bit length is not negative, so -1 reveals an exponent that was not stored.
    long got_e = -1;
    EXPECT_EQ(hex16(bits(nxz_get_d_2exp(&got_e, z))), d2) << ints[i];
    EXPECT_EQ(got_e, e) << ints[i];
  }
  HookLog log;
  for (size_t i = 0; i < doubles.size(); ++i) {
    // Python's answers for the doubles follow those for the integers, hence the offset.
    const std::string& want = out[ints.size() + i];
    log.take();
    {
      // The inner scope delays z's free until after the log is compared, so the comparison sees
      // the request of nxz_set_d alone.
      Z z;
      nxz_set_d(z, doubles[i]);
      EXPECT_EQ(hex_of(z), want) << doubles[i];
      EXPECT_TRUE(well_formed(z));
      std::string bytes = std::to_string(8 * (z->_nx_size < 0 ? -z->_nx_size : z->_nx_size));
      // A double below 1 in magnitude truncates to zero and makes no request, unlike nxz_set_ui,
      // which takes a limb for 0. For 2^64 the entry is a16.
      EXPECT_EQ(log.take(), z->_nx_size == 0 ? Log{} : Log{"a" + bytes}) << doubles[i];
    }
    log.take();
    nxz_t y;
    nxz_init_set_d(y, doubles[i]);
    EXPECT_EQ(hex_of(y), want);
    nxz_clear(y);
  }
}

TEST(IntegerDouble, CompareAgainstPython) {
  Rng rng(0xD0B1E004);
  auto ints = operand_pool(rng, 20, 18);
  std::vector<std::pair<std::string, double>> cases;
  for (auto& s : ints) {
    Z z(s);
    // The conversion truncates, so d is either equal to z or closer to zero. The doubles on both
    // sides of d then test the comparison on each side of z.
    double d = nxz_get_d(z);
    // The step above the largest double is infinity. The oracle cannot turn that into a Fraction,
    // so the filter drops it.
    for (double c : {d, std::nextafter(d, INFINITY), std::nextafter(d, -INFINITY), -d, d + 0.5,
                     d * 0.75, 0.0, -0.0, 0.75, -1.5, 1.0, 0x1p64, -0x1p64, 0x1p-1074})
      if (std::isfinite(c)) cases.push_back({s, c});
  }
  // Integers that agree with a double in their top two limbs and differ
  // only further down.
  for (double d : {0x1p130, -0x1.23456789abcdfp200, 0x1.fffffffffffffp300}) {
    Z z;
    nxz_set_d(z, d);
    // The first pass compares equal values, the next two values that are 1 and 2 larger. For the
    // negative d these steps shrink the magnitude. The pairs with -d have opposite signs.
    for (int k = 0; k < 3; ++k) {
      cases.push_back({hex_of(z), d});
      cases.push_back({hex_of(z), -d});
      nxz_add_ui(z, z, 1);
    }
  }
  std::vector<std::string> lines;
  for (auto& [s, d] : cases) lines.push_back(s + " " + hex16(bits(d)));
  auto out = python(
      "import struct\n"
      "from fractions import Fraction\n"
      "def c(x, y): return (x > y) - (x < y)\n"
      "for line in sys.stdin:\n"
      "    a, t = line.split()\n"
      "    a = int(a, 16)\n"
      "    d = Fraction(struct.unpack('>d', bytes.fromhex(t))[0])\n"
      "    print(c(a, d), c(abs(a), abs(d)))\n",
      join_lines(lines));
  ASSERT_EQ(out.size(), lines.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    std::istringstream exp(out[i]);
    int c1, c2;
    exp >> c1 >> c2;
    Z z(cases[i].first);
    // nxz_cmp_d may return a limb count, as the exact results above show, so only the sign is
    // compared.
    EXPECT_EQ(sign(nxz_cmp_d(z, cases[i].second)), c1) << lines[i];
    EXPECT_EQ(sign(nxz_cmpabs_d(z, cases[i].second)), c2) << lines[i];
  }
}

TEST(IntegerDouble, NanAndInfinityAreFatal) {
  struct Case {
    const char* what;
    std::function<void()> f;
  } cases[] = {
      {"set_d(nan)", [] { Z z; nxz_set_d(z, NAN); }},
      {"set_d(inf)", [] { Z z; nxz_set_d(z, INFINITY); }},
      {"init_set_d(-inf)", [] { nxz_t z; nxz_init_set_d(z, -INFINITY); }},
      {"cmp_d(nan)", [] { Z z("0x1"); nxz_cmp_d(z, NAN); }},
      {"cmpabs_d(-nan)", [] { Z z; nxz_cmpabs_d(z, -NAN); }},
  };
  for (auto& c : cases) {
    // The reference to c is good for the whole call, as run_in_child returns after the child has
    // ended and its signal is known.
    auto r = run_in_child([&] {
      std::signal(SIGFPE, SIG_DFL);  // not a sanitizer's report
      c.f();
    });
    EXPECT_EQ(r.signal, SIGFPE) << c.what;
  }

  // A handler that returns: the error flags stay untouched and abort follows.
  auto r = run_in_child([] {
    // The child exits through abort after this handler returns, so SIGFPE must be a raised signal
    // that execution can continue from. The handler writes to descriptor 2 directly, leaving
    // nothing in a stdio buffer for abort to lose.
    std::signal(SIGFPE, [](int) {
      char msg[32];
      int n = std::snprintf(msg, sizeof msg, "errno %d", onx_errno);
      (void)!write(2, msg, size_t(n));
    });
    Z z;
    nxz_set_d(z, NAN);
  });
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(r.err, "errno 0");
}

}  // namespace
