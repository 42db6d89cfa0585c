/*
 * Builds limb-vector operands, turns them into hex text and back, and runs Python programs whose
 * printed lines tests compare with their own results. A memory check installs hooks that record
 * blocks in one global state, and reports mismatches and leaks when destroyed. The rest runs a
 * callback in a forked child with its output captured, and moves bytes into and out of stdio
 * streams.
 */
#include "support/support.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace orvek::test {

Limbs random_limbs(Rng& rng, size_t n, Shape shape) {
  if (shape == Shape::Mixed) shape = static_cast<Shape>(rng.below(6));
  Limbs v(n);
  switch (shape) {
    case Shape::Random:
      for (auto& x : v) x = rng.next();
      break;
    case Shape::Zeros:
      break;
    case Shape::Ones:
      for (auto& x : v) x = ~limb(0);
      break;
    case Shape::Sparse:
      for (auto& x : v) x = rng.below(8) == 0 ? (limb(1) << rng.below(64)) : 0;
      break;
    // Stretches of 1 to 24 limbs, all ones or all zeros, some followed by a random limb.
    // Neighbours may draw the same fill, so longer stretches occur.
    case Shape::Runs: {
      size_t i = 0;
      while (i < n) {
        size_t len = 1 + rng.below(24);
        limb fill = rng.below(2) ? ~limb(0) : 0;
        for (size_t k = 0; k < len && i < n; ++k, ++i) v[i] = fill;
        if (i < n && rng.below(3) == 0) v[i++] = rng.next();
      }
      break;
    }
    case Shape::TopBit:
      for (auto& x : v) x = rng.next() | (limb(1) << 63);
      break;
    case Shape::Mixed:
      break;
  }
  return v;
}

Limbs random_normalized(Rng& rng, size_t n, Shape shape) {
  Limbs v = random_limbs(rng, n, shape);
  // Only a zero top limb is replaced, by a value from 1 to 2^64 - 2, so Shape::Zeros keeps its
  // zeros below the top.
  if (n && v[n - 1] == 0) v[n - 1] = 1 + rng.below(~uint64_t(0) - 1);
  return v;
}

std::string to_hex(const limb* p, size_t n) {
  while (n > 0 && p[n - 1] == 0) --n;
  if (n == 0) return "0";
  std::string s;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lx", p[n - 1]);
  s += buf;
  // Padding to 16 digits keeps the leading zeros of lower limbs: {5, 1} gives "1" followed by
  // "0000000000000005".
  for (size_t i = n - 1; i-- > 0;) {
    std::snprintf(buf, sizeof buf, "%016lx", p[i]);
    s += buf;
  }
  return s;
}

// Cuts 16-digit groups from the end: 17 digits with n = 2 fill v[0] from the last 16 and v[1] from
// the first. Missing high limbs stay zero; digits beyond n limbs are dropped.
Limbs from_hex(const std::string& hex, size_t n) {
  Limbs v(n, 0);
  size_t pos = hex.size(), i = 0;
  while (pos > 0 && i < n) {
    size_t start = pos >= 16 ? pos - 16 : 0;
    v[i++] = std::strtoul(hex.substr(start, pos - start).c_str(), nullptr, 16);
    pos = start;
  }
  return v;
}

std::vector<std::string> python(const std::string& program, const std::string& input) {
  char prog_path[] = "/tmp/orvek_py_XXXXXX";
  char in_path[] = "/tmp/orvek_in_XXXXXX";
  int pf = mkstemp(prog_path), inf = mkstemp(in_path);
  std::string full = "import sys\nsys.set_int_max_str_digits(0)\n" + program + "\n";
  (void)!write(pf, full.data(), full.size());
  (void)!write(inf, input.data(), input.size());
  close(pf);
  close(inf);
  // popen's pipe runs one way only, so the input comes from a file while the output is read here.
  std::string cmd = std::string(ORVEK_PYTHON) + " " + prog_path + " < " + in_path;
  FILE* p = popen(cmd.c_str(), "r");
  std::vector<std::string> lines;
  std::string cur;
  char buf[65536];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, p)) > 0) {
    for (size_t i = 0; i < got; ++i) {
      if (buf[i] == '\n') {
        lines.push_back(cur);
        cur.clear();
      } else {
        cur += buf[i];
      }
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  int status = pclose(p);
  unlink(prog_path);
  unlink(in_path);
  EXPECT_EQ(status, 0) << "python oracle failed";
  // Partial output of a failed program must not be compared as results.
  if (status != 0) lines.clear();
  return lines;
}

namespace {
struct HookState {
  std::map<void*, size_t> live;
  size_t allocs = 0, frees = 0;
  std::vector<size_t> alloc_sizes, free_sizes;
  std::vector<std::string> errors;
};
// The hooks take no context argument, so their state is global and only one MemoryCheck can be
// active at a time.
HookState* g_hooks = nullptr;

void* count_alloc(size_t n) {
  // malloc(0) may return null; asking for one byte gives each empty block its own key in live.
  void* p = std::malloc(n ? n : 1);
  g_hooks->live[p] = n;
  g_hooks->allocs++;
  g_hooks->alloc_sizes.push_back(n);
  return p;
}
void* count_realloc(void* old, size_t old_n, size_t new_n) {
  auto it = g_hooks->live.find(old);
  if (it == g_hooks->live.end())
    g_hooks->errors.push_back("realloc of unknown block");
  else if (it->second != old_n)
    g_hooks->errors.push_back("realloc with size " + std::to_string(old_n) + ", block has " +
                              std::to_string(it->second));
  if (it != g_hooks->live.end()) g_hooks->live.erase(it);
  void* p = std::realloc(old, new_n ? new_n : 1);
  g_hooks->live[p] = new_n;
  // Counts as an allocation but not as a free: allocate 8, grow to 16, free 16 gives allocations()
  // 2 and frees() 1.
  g_hooks->allocs++;
  g_hooks->alloc_sizes.push_back(new_n);
  return p;
}
void count_free(void* p, size_t n) {
  auto it = g_hooks->live.find(p);
  if (it == g_hooks->live.end())
    g_hooks->errors.push_back("free of unknown block");
  else if (it->second != n)
    g_hooks->errors.push_back("free with size " + std::to_string(n) + ", block has " +
                              std::to_string(it->second));
  if (it != g_hooks->live.end()) g_hooks->live.erase(it);
  g_hooks->frees++;
  g_hooks->free_sizes.push_back(n);
  std::free(p);
}
}  // namespace

MemoryCheck::MemoryCheck() {
  g_hooks = new HookState;
  onx_set_memory_functions(count_alloc, count_realloc, count_free);
}
MemoryCheck::~MemoryCheck() {
  // Must precede the delete below, since the counting hooks dereference g_hooks.
  onx_set_memory_functions(nullptr, nullptr, nullptr);
  for (auto& e : g_hooks->errors) ADD_FAILURE() << e;
  EXPECT_EQ(g_hooks->live.size(), 0u) << "blocks still allocated";
  for (auto& [p, n] : g_hooks->live) std::free(p);
  delete g_hooks;
  g_hooks = nullptr;
}
size_t MemoryCheck::live_blocks() const { return g_hooks->live.size(); }
size_t MemoryCheck::allocations() const { return g_hooks->allocs; }
size_t MemoryCheck::frees() const { return g_hooks->frees; }
std::vector<size_t> MemoryCheck::alloc_sizes() const { return g_hooks->alloc_sizes; }
std::vector<size_t> MemoryCheck::free_sizes() const { return g_hooks->free_sizes; }

static std::string slurp_fd(int fd) {
  std::string s;
  char buf[4096];
  ssize_t got;
  while ((got = read(fd, buf, sizeof buf)) > 0) s.append(buf, size_t(got));
  return s;
}

ChildResult run_in_child(const std::function<void()>& fn) {
  char out_path[] = "/tmp/orvek_out_XXXXXX";
  char err_path[] = "/tmp/orvek_err_XXXXXX";
  int outfd = mkstemp(out_path), errfd = mkstemp(err_path);
  // Output still buffered here would be copied by fork and written again into the child's file.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(outfd, 1);
    dup2(errfd, 2);
    fn();
    std::fflush(nullptr);
    // _exit skips atexit handlers and static destructors, and does not flush stdio, hence the
    // fflush before it.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ChildResult r;
  if (WIFEXITED(status)) {
    r.exited = true;
    r.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    r.signal = WTERMSIG(status);
  }
  // The child's descriptors share their offsets with these, so its writes moved them past the
  // text.
  lseek(outfd, 0, SEEK_SET);
  lseek(errfd, 0, SEEK_SET);
  r.out = slurp_fd(outfd);
  r.err = slurp_fd(errfd);
  close(outfd);
  close(errfd);
  unlink(out_path);
  unlink(err_path);
  return r;
}

FILE* stream_of(const std::string& bytes) {
  FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

std::string contents(FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  // An int keeps a 0xFF byte distinct from EOF.
  int c;
  while ((c = std::fgetc(f)) != EOF) s += char(c);
  return s;
}

}  // namespace orvek::test
