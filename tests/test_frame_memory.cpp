// Memory hooks, scratch-space discipline and fatal reports.
#include "frame/frame.hpp"
#include "support/support.hpp"

#include <csignal>

using namespace orvek::test;

namespace {

// Takes one scratch request of `bytes` and writes every byte of it.
void touch_scratch(size_t bytes) {
  // The destructor of tmp gives back any heap block when the function returns, so each call is a
  // complete take-and-release cycle.
  orvek::Scratch tmp;
  auto* p = static_cast<unsigned char*>(ORVEK_TMP_BYTES(tmp, bytes));
  std::memset(p, 0x5A, bytes);
}

// The limit is inclusive: a request of exactly ONX_SCRATCH_STACK_LIMIT bytes makes no hook call,
// and one byte more makes one.
TEST(Scratch, StackUpToLimitHeapAbove) {
  MemoryCheck mem;
  touch_scratch(0);
  touch_scratch(ONX_SCRATCH_STACK_LIMIT);
  EXPECT_EQ(mem.allocations(), 0u);
  touch_scratch(ONX_SCRATCH_STACK_LIMIT + 1);
  // The extra 16 bytes are the block header in front of the caller's data. A single entry also
  // shows that the two earlier calls reached no hook.
  ASSERT_EQ(mem.alloc_sizes(), std::vector<size_t>{ONX_SCRATCH_STACK_LIMIT + 1 + 16});
  EXPECT_EQ(mem.free_sizes(), std::vector<size_t>{ONX_SCRATCH_STACK_LIMIT + 1 + 16});
}

TEST(Scratch, HeapBlocksReleasedNewestFirst) {
  MemoryCheck mem;
  {
    orvek::Scratch tmp;
    auto* a = ORVEK_TMP_LIMBS(tmp, 5000);
    auto* b = ORVEK_TMP_LIMBS(tmp, 6000);
    a[4999] = b[5999] = 1;
    auto* c = ORVEK_TMP_LIMBS(tmp, 10);  // small: stack
    c[9] = 2;
  }
  // A limb is 8 bytes, so 5000 limbs ask for 40000 + 16 bytes and 6000 for 48000 + 16. The frees
  // happen as tmp goes out of scope, hence the check after the inner block.
  EXPECT_EQ(mem.alloc_sizes(), (std::vector<size_t>{40016, 48016}));
  EXPECT_EQ(mem.free_sizes(), (std::vector<size_t>{48016, 40016}));
}

// Each allocation becomes the new head of the chain and links to the previous one. The recorded
// size includes the 16-byte header: 100 gives 116, 200 gives 216.
TEST(Scratch, ChainLinksAndSizes) {
  onx_scratch_block* chain = nullptr;
  void* a = onx_tmp_reentrant_alloc(&chain, 100);
  onx_scratch_block* first = chain;
  void* b = onx_tmp_reentrant_alloc(&chain, 200);
  EXPECT_EQ(static_cast<char*>(a), reinterpret_cast<char*>(first) + 16);
  EXPECT_EQ(chain->link, first);
  EXPECT_EQ(chain->size, 216u);
  EXPECT_EQ(first->link, nullptr);
  EXPECT_EQ(first->size, 116u);
  EXPECT_EQ(static_cast<char*>(b), reinterpret_cast<char*>(chain) + 16);
  // Pass the newest block: first has a null link, so the second block cannot be reached from it.
  onx_tmp_reentrant_free(chain);
}

// These forward to the defaults, so they differ only in address and blocks stay valid across a
// change of hooks.
void* my_alloc(size_t n) { return onx_default_allocate(n); }
void* my_realloc(void* p, size_t o, size_t n) { return onx_default_reallocate(p, o, n); }
void my_free(void* p, size_t n) { onx_default_free(p, n); }

TEST(MemoryHooks, SetAndGet) {
  onx_set_memory_functions(my_alloc, my_realloc, my_free);
  onx_allocate_fn a = nullptr;
  onx_reallocate_fn r = nullptr;
  onx_free_fn f = nullptr;
  onx_get_memory_functions(&a, &r, &f);
  EXPECT_EQ(a, &my_alloc);
  EXPECT_EQ(r, &my_realloc);
  EXPECT_EQ(f, &my_free);
  // A null argument installs the default for that hook instead of keeping my_alloc or my_free.
  onx_set_memory_functions(nullptr, my_realloc, nullptr);
  // Cleared so that the next check cannot pass on the value fetched earlier.
  r = nullptr;
  onx_get_memory_functions(nullptr, &r, nullptr);  // only r is written
  EXPECT_EQ(r, &my_realloc);
  EXPECT_EQ(onx_allocate_func, &onx_default_allocate);
  EXPECT_EQ(onx_free_func, &onx_default_free);
  // Also puts the default hooks back for the tests that follow.
  onx_set_memory_functions(nullptr, nullptr, nullptr);
  EXPECT_EQ(onx_reallocate_func, &onx_default_reallocate);
}

TEST(MemoryHooks, Constants) {
  EXPECT_EQ(onx_bits_per_limb, 64);
  EXPECT_EQ(onx_0, 0);
  EXPECT_NE(onx_version, nullptr);
}

TEST(Fatal, DefaultAllocatorFailureMessages) {
  // Half the address range, 2^63 - 1 bytes, is a request the allocator must refuse. The report
  // aborts, so it runs in a child.
  auto r = run_in_child([] { (void)onx_default_allocate(~size_t(0) >> 1); });
  EXPECT_EQ(r.signal, SIGABRT);
  // A sanitizer may print a warning of its own first; the message ends the text.
  auto ends_with = [](const std::string& s, const std::string& tail) {
    // The length test comes first because the unsigned subtraction would wrap for a shorter text.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  };
  EXPECT_TRUE(ends_with(r.err, "ONX: Cannot allocate memory (size=" + std::to_string(~size_t(0) >> 1) + ")\n"))
      << r.err;
  r = run_in_child([] {
    void* p = onx_default_allocate(8);
    (void)onx_default_reallocate(p, 8, ~size_t(0) >> 1);
  });
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_TRUE(ends_with(r.err, "ONX: Cannot reallocate memory (old_size=8 new_size=" +
                                   std::to_string(~size_t(0) >> 1) + ")\n"))
      << r.err;
}

TEST(Fatal, ExceptionsSetFlagRaiseAndAbort) {
  // With no handler installed, SIGFPE itself ends the child before the abort is reached.
  auto r = run_in_child([] { onx_divide_by_zero(); });
  EXPECT_EQ(r.signal, SIGFPE);
  // A handler that returns sees the flag; then the call aborts.
  r = run_in_child([] {
    std::signal(SIGFPE, [](int) { std::fprintf(stderr, "errno=%d", onx_errno); });
    onx_divide_by_zero();
  });
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(r.err, "errno=2");
  r = run_in_child([] {
    std::signal(SIGFPE, [](int) { std::fprintf(stderr, "errno=%d", onx_errno); });
    onx_sqrt_of_negative();
  });
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(r.err, "errno=4");
  r = run_in_child([] {
    std::signal(SIGFPE, [](int) { std::fprintf(stderr, "errno=%d", onx_errno); });
    onx_invalid_operation();
  });
  EXPECT_EQ(r.signal, SIGABRT);
  // Here the handler runs with onx_errno still zero, unlike the two cases above.
  EXPECT_EQ(r.err, "errno=0");
}

TEST(Fatal, AssertionReportFormats) {
  struct Case {
    const char* file;
    int line;
    const char* expect;
  } cases[] = {
      {"", 12, "ONX assertion failed: x > 0\n"},
      {nullptr, 12, "ONX assertion failed: x > 0\n"},
      {"tdiv_qr", -1, "tdiv_qr:ONX assertion failed: x > 0\n"},
      {"tdiv_qr", 77, "tdiv_qr:77: ONX assertion failed: x > 0\n"},
  };
  for (const auto& c : cases) {
    auto r = run_in_child([&] { onx_assert_fail(c.file, c.line, "x > 0"); });
    EXPECT_EQ(r.signal, SIGABRT);
    EXPECT_EQ(r.err, c.expect);
  }
}

}  // namespace
