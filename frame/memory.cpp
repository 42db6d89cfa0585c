// Memory hooks, heap scratch chains, the error flag word and fatal reports.
#include "frame/frame.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>

// Routes memory requests through three replaceable hooks and ends the process on fatal errors.
// Scratch blocks come from the allocate hook, are pushed onto a chain the caller holds, and return
// through the free hook in one walk. Hooks must therefore not change to an incompatible set while
// blocks are live. Arithmetic errors raise SIGFPE, then abort.
static_assert(sizeof(onx_scratch_block) == 16, "scratch header is two words");
static_assert(offsetof(onx_scratch_block, size) == 8);

extern "C" {

onx_allocate_fn onx_allocate_func = onx_default_allocate;
onx_reallocate_fn onx_reallocate_func = onx_default_reallocate;
onx_free_fn onx_free_func = onx_default_free;
int onx_errno = 0;
const int onx_bits_per_limb = 64;
const int onx_0 = 0;
int onx_junk = 0;
const char* const onx_version = "orvek 0.1.0";

void* onx_default_allocate(size_t size) {
  void* p = std::malloc(size);
  if (p == nullptr) {
    std::fprintf(stderr, "ONX: Cannot allocate memory (size=%lu)\n", (unsigned long)size);
    std::abort();
  }
  return p;
}

void* onx_default_reallocate(void* ptr, size_t old_size, size_t new_size) {
  void* p = std::realloc(ptr, new_size);
  if (p == nullptr) {
    std::fprintf(stderr, "ONX: Cannot reallocate memory (old_size=%lu new_size=%lu)\n",
                 (unsigned long)old_size, (unsigned long)new_size);
    std::abort();
  }
  return p;
}

void onx_default_free(void* ptr, size_t) { std::free(ptr); }

void onx_set_memory_functions(onx_allocate_fn a, onx_reallocate_fn r, onx_free_fn f) {
  // A null argument restores that hook's default rather than keeping the current one.
  onx_allocate_func = a ? a : onx_default_allocate;
  onx_reallocate_func = r ? r : onx_default_reallocate;
  onx_free_func = f ? f : onx_default_free;
}

void onx_get_memory_functions(onx_allocate_fn* a, onx_reallocate_fn* r, onx_free_fn* f) {
  if (a) *a = onx_allocate_func;
  if (r) *r = onx_reallocate_func;
  if (f) *f = onx_free_func;
}

void* onx_tmp_reentrant_alloc(onx_scratch_block** chain, size_t size) {
  size_t total = size + sizeof(onx_scratch_block);
  auto* b = static_cast<onx_scratch_block*>(onx_allocate_func(total));
  b->link = *chain;
  // Stores the full block size, since the free hook is given it: a 100-byte request records 116.
  b->size = total;
  *chain = b;
  return b + 1;
}

void onx_tmp_reentrant_free(onx_scratch_block* chain) {
  while (chain != nullptr) {
    // The link lives inside the block, so it must be read before the block is freed.
    onx_scratch_block* next = chain->link;
    onx_free_func(chain, chain->size);
    chain = next;
  }
}

void onx_exception(int bits) {
  // Set before the signal, so a SIGFPE handler can read the cause; bits accumulate across errors.
  onx_errno |= bits;
  std::raise(SIGFPE);
  // Reached if SIGFPE is ignored or its handler returns; keeps the noreturn promise.
  std::abort();
}

void onx_divide_by_zero(void) { onx_exception(ONX_ERR_DIVIDE_BY_ZERO); }
void onx_sqrt_of_negative(void) { onx_exception(ONX_ERR_SQRT_OF_NEGATIVE); }

// Unlike onx_exception, leaves onx_errno unchanged.
void onx_invalid_operation(void) {
  std::raise(SIGFPE);
  std::abort();
}

void onx_assert_header(const char* file, int line) {
  if (file != nullptr && file[0] != '\0') {
    std::fprintf(stderr, "%s:", file);
    // A line of -1 means unknown, leaving just the file prefix.
    if (line != -1) std::fprintf(stderr, "%d: ", line);
  }
}

void onx_assert_fail(const char* file, int line, const char* text) {
  onx_assert_header(file, line);
  std::fprintf(stderr, "ONX assertion failed: %s\n", text);
  std::abort();
}

}  // extern "C"
