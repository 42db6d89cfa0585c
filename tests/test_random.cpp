// Random states, generators and random integers: the bit streams against an
// independent Python model of the generators (tests/random_model.py), the
// scheme table, copies, errors and memory, and the consumption rules of the
// integer functions.
#include "integer_support.hpp"
#include "random/random.hpp"

#include <csignal>
#include <cstring>
#include <sstream>

namespace orvek::test {
namespace {

std::string model_path() {
  std::string f = __FILE__;
  return f.substr(0, f.rfind('/') + 1) + "random_model.py";
}

std::vector<std::string> run_model(const std::string& script) {
  return python("import runpy\nsys.argv = ['model']\nrunpy.run_path('" + model_path() +
                    "', run_name='__main__')",
                script);
}

std::string hex(nxz_srcptr z) {
  char* s = nxz_get_str(nullptr, 16, z);
  std::string r = s;
  onx_free_func(s, r.size() + 1);
  return r;
}

// Runs the model's command language on the library: one line of output per
// draw, the state made by the last mt / mtseed / lc / lcsize line.
std::vector<std::string> run_library(const std::string& script) {
  std::vector<std::string> out;
  onx_randstate_t s;
  bool live = false;
  Z x, n;
  std::istringstream in(script);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string op, a1, a2, a3;
    words >> op >> a1 >> a2 >> a3;
    auto num = [](const std::string& t, nxz_ptr z) { nxz_set_str(z, t.c_str(), 0); };
    auto fresh = [&] {
      if (live) onx_randclear(s);
      live = true;
    };
    if (op == "mt") {
      fresh();
      onx_randinit_mt(s);
    } else if (op == "mtseed" || op == "seed") {
      if (op == "mtseed") {
        fresh();
        onx_randinit_mt(s);
      }
      num(a1, n);
      onx_randseed(s, n);
    } else if (op == "lc") {
      fresh();
      num(a1, n);
      onx_randinit_lc_2exp(s, n, std::stoul(a2, nullptr, 0), std::stoul(a3, nullptr, 0));
    } else if (op == "lcsize") {
      fresh();
      EXPECT_EQ(onx_randinit_lc_2exp_size(s, std::stoul(a1)), 1);
    } else if (op == "b") {
      nxz_urandomb(x, s, std::stoul(a1));
      out.push_back(hex(x));
    } else if (op == "m") {
      num(a1, n);
      nxz_urandomm(x, s, n);
      out.push_back(hex(x));
    } else if (op == "r") {
      nxz_rrandomb(x, s, std::stoul(a1));
      out.push_back(hex(x));
    } else if (op == "bui" || op == "mui") {
      unsigned long v = std::stoul(a1, nullptr, 0);
      std::ostringstream h;
      h << std::hex << (op == "bui" ? onx_urandomb_ui(s, v) : onx_urandomm_ui(s, v));
      out.push_back(h.str());
    }
    EXPECT_TRUE(well_formed(x)) << line;
  }
  if (live) onx_randclear(s);
  return out;
}

// Draws of every shape: bit counts around limb and word edges, bounds at
// 1, 2, powers of two and 2^k + 1 (and a negative one), run patterns, the
// word-sized forms, and enough bits to wrap the Twister's buffer.
const char* const draws =
    "b 0\nb 1\nb 31\nb 32\nb 33\nb 40\nb 63\nb 64\nb 65\nb 96\nb 127\nb 128\nb 200\nb 1000\n"
    "m 1\nm -1\nm 2\nm 3\nm 4\nm 5\nm 0x10000000000000000\nm 0x10000000000000001\n"
    "m 0x100000000000000000000000000\nm 0x100000000000000000000000001\nm -10\n"
    "m 1000000000000000000000000000000\n"
    "r 1\nr 2\nr 63\nr 64\nr 65\nr 300\nr 5000\n"
    "bui 0\nbui 7\nbui 100\nmui 1\nmui 2\nmui 3\nmui 0x8000000000000000\nmui 0xffffffffffffffff\n"
    "b 20000\nb 64\nm 7\n";

TEST(RandomStreams, MatchTheModel) {
  const std::string seed200 = std::string("1") + std::string(199, '7');
  const std::vector<std::string> states = {
      "mt", "mtseed 0", "mtseed 1", "mtseed 0xffffffffffffffff", "mtseed " + seed200, "mtseed -5",
      // seeded again mid-stream
      "mt\nb 100\nseed 12345",
      // every scheme row that a size can pick
      "lcsize 0", "lcsize 17", "lcsize 18", "lcsize 19", "lcsize 20", "lcsize 28", "lcsize 32",
      "lcsize 50", "lcsize 64", "lcsize 78", "lcsize 98", "lcsize 100", "lcsize 128",
      "lcsize 64\nseed -3",
      // hand-made generators: tiny, odd moduli (m2exp 1 gives one bit a
      // step), a zero multiplier and a zero addend, a multiplier above 2^m2exp
      "lc 5 1 8", "lc 3 0 1", "lc 0x1234567 1 7", "lc 0x1234567 3 65", "lc 0 7 64",
      "lc 0x5851f42d4c957f2d 0 127", "lc 0x1005851f42d4c957f2d 1442695040888963407 64"};
  std::string script;
  for (const auto& st : states) script += st + "\n" + draws;
  const auto want = run_model(script);
  const auto got = run_library(script);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << "draw " << i;
}

// Fixed values, so that the model and the library cannot drift together.
TEST(RandomStreams, KnownFirstOutputs) {
  struct Case {
    void (*init)(onx_randstate_ptr);
    long seed;  // -1: none
    unsigned long first;
  } cases[] = {
      {onx_randinit_mt_noseed, -1, 0x58d2754b39bca874},
      {onx_randinit_default, -1, 0x58d2754b39bca874},
      {onx_randinit_mt, 0, 0xd41c91186caf806b},
      {onx_randinit_mt, 1, 0xc6edf0ce8277b93b},
      {[](onx_randstate_ptr s) { onx_randinit_lc_2exp_size(s, 64); }, -1, 0x48a74f367fa7b5c8},
      {[](onx_randstate_ptr s) { onx_randinit(s, 0, 16ul); }, -1, 0xa57f74f19a13029c},
  };
  for (const auto& c : cases) {
    onx_randstate_t s;
    c.init(s);
    if (c.seed >= 0) onx_randseed_ui(s, c.seed);
    EXPECT_EQ(onx_urandomb_ui(s, 64), c.first) << std::hex << c.first;
    onx_randclear(s);
  }
  // a = 5, c = 1 modulo 2^8 from X = 1: steps 6, 31, 156 hand out 0, 1, 9.
  Z a("0x5"), x;
  for (auto [bits, want] : {std::pair{8ul, 16ul}, {10ul, 272ul}, {12ul, 2320ul}}) {
    onx_randstate_t s;
    onx_randinit_lc_2exp(s, a, 1, 8);
    nxz_urandomb(x, s, bits);
    EXPECT_EQ(nxz_get_ui(x), want) << bits;
    onx_randclear(s);
  }
}

// Word consumption of the Twister: whole limbs take two words (low half
// first), a part limb one or two, and nothing else is drawn.
TEST(RandomStreams, TwisterWordsPerRequest) {
  onx_randstate_t s, t;
  onx_randinit_mt(s);
  onx_randseed_ui(s, 99);
  onx_randinit_set(t, s);
  limb r[2];
  onx_randget_mt(s, r, 96);
  limb w0 = onx_urandomb_ui(t, 32), w1 = onx_urandomb_ui(t, 32), w2 = onx_urandomb_ui(t, 32);
  EXPECT_EQ(r[0], w0 | w1 << 32);
  EXPECT_EQ(r[1], w2);
  onx_randget_mt(s, r, 40);
  w0 = onx_urandomb_ui(t, 32), w1 = onx_urandomb_ui(t, 32);
  EXPECT_EQ(r[0], w0 | (w1 & 0xff) << 32);
  EXPECT_EQ(onx_urandomb_ui(s, 32), onx_urandomb_ui(t, 32));  // both advanced alike
  onx_randclear(s);
  onx_randclear(t);
}

// A block of words from the published MT19937 seeding (init_genrand(5489))
// run through onx_mt_recalc_buffer gives the published first outputs.
TEST(RandomStreams, RecalcIsTheStandardRecurrence) {
  unsigned int w[624];
  w[0] = 5489;
  for (unsigned i = 1; i < 624; ++i) w[i] = 1812433253u * (w[i - 1] ^ (w[i - 1] >> 30)) + i;
  onx_mt_recalc_buffer(w);
  onx_randstate_t s;
  onx_randinit_mt_noseed(s);
  mt_data* d = mt_of(s);
  std::memcpy(d->words, w, sizeof w);
  d->word_index = 0;
  EXPECT_EQ(onx_urandomb_ui(s, 32), 3499211612u);
  EXPECT_EQ(onx_urandomb_ui(s, 32), 581869302u);
  onx_randclear(s);
}

TEST(RandomSeeds, EquivalentSeedsAndNoSeed) {
  Z k("0x2a"), k2, p;
  // 2^19937 - 20027: seeds that differ by it give one state.
  nxz_set_ui(p, 1);
  nxz_mul_2exp(p, p, 19937);
  nxz_sub_ui(p, p, 20027);
  nxz_add(k2, k, p);
  onx_randstate_t s, t;
  onx_randinit_mt(s);
  onx_randinit_mt(t);
  onx_randseed(s, k);
  onx_randseed(t, k2);
  EXPECT_EQ(onx_urandomb_ui(s, 64), onx_urandomb_ui(t, 64));
  onx_randclear(s);
  onx_randclear(t);

  // A negative seed of the congruential generator is its residue.
  Z a("0x5"), m1("-0x1"), x;
  onx_randinit_lc_2exp(s, a, 1, 8);
  onx_randseed(s, m1);
  EXPECT_EQ(nxz_get_ui(&lc_of(s)->x), 255u);
  EXPECT_EQ(lc_of(s)->x._nx_size, 1);
  onx_randclear(s);

  // The unseedable state keeps its position when seeded.
  onx_randinit_mt_noseed(s);
  onx_randinit_mt_noseed(t);
  onx_randseed_ui(s, 7);
  EXPECT_EQ(onx_urandomb_ui(s, 64), onx_urandomb_ui(t, 64));
  onx_randclear(s);
  onx_randclear(t);
}

TEST(RandomStates, SchemeBySize) {
  const std::pair<unsigned long, nx_bits_t> rows[] = {
      {0, 32},   {16, 32},  {17, 34},  {18, 36},  {19, 38},  {20, 40},  {21, 56},  {28, 56},
      {29, 64},  {32, 64},  {33, 100}, {50, 100}, {51, 128}, {64, 128}, {65, 156}, {78, 156},
      {79, 196}, {98, 196}, {99, 200}, {100, 200}, {101, 256}, {128, 256}};
  for (auto [size, m2exp] : rows) {
    onx_randstate_t s;
    ASSERT_EQ(onx_randinit_lc_2exp_size(s, size), 1) << size;
    EXPECT_EQ(lc_of(s)->m2exp, m2exp) << size;
    EXPECT_EQ(lc_of(s)->x._nx_size, nx_size_t((m2exp + 63) / 64)) << size;
    onx_randclear(s);
  }
}

TEST(RandomStates, BadSizesAndAlgorithms) {
  MemoryCheck mem;
  onx_randstate_t s;
  std::memset(s, 0x5a, sizeof s);
  onx_randstate_struct before = s[0];
  EXPECT_EQ(onx_randinit_lc_2exp_size(s, 129), 0);
  onx_errno = 0;
  onx_randinit(s, 0, 129ul);
  EXPECT_EQ(onx_errno, ONX_ERR_INVALID);
  onx_errno = 0;
  onx_randinit(s, 1);
  EXPECT_EQ(onx_errno, ONX_ERR_UNSUPPORTED);
  onx_errno = 0;
  EXPECT_EQ(std::memcmp(&before, s, sizeof before), 0);
  EXPECT_EQ(mem.allocations(), 0u);

  ChildResult zero_m2exp = run_in_child([] {
    onx_randstate_t t;
    Z a("0x5");
    onx_randinit_lc_2exp(t, a, 1, 0);
  });
  EXPECT_EQ(zero_m2exp.signal, SIGABRT);
  EXPECT_EQ(zero_m2exp.err, "randlc2x:301: ONX assertion failed: m2exp != 0\n");

  // A zero bound is a division by zero: the flag, SIGFPE, abort.
  auto zero_bound = [](const std::function<void(onx_randstate_ptr)>& f) {
    return run_in_child([&] {
      std::signal(SIGFPE, [](int) { std::fprintf(stderr, "errno=%d", onx_errno); });
      onx_randstate_t t;
      onx_randinit_mt(t);
      f(t);
    });
  };
  for (const ChildResult& r : {zero_bound([](onx_randstate_ptr t) { onx_urandomm_ui(t, 0); }),
                               zero_bound([](onx_randstate_ptr t) {
                                 Z x, n;
                                 nxz_urandomm(x, t, n);
                               })}) {
    EXPECT_EQ(r.signal, SIGABRT);
    EXPECT_EQ(r.err, "errno=2");
  }
}

// A copy continues the same sequence on storage of its own, for both
// generators, and nothing leaks: the blocks are 2504 and 56 bytes.
TEST(RandomStates, CopiesAreIndependent) {
  MemoryCheck mem;
  auto mt = [](onx_randstate_ptr s) {
    onx_randinit_mt(s);
    onx_randseed_ui(s, 2024);
  };
  auto lc = [](onx_randstate_ptr s) { onx_randinit_lc_2exp_size(s, 100); };
  for (auto init : {+mt, +lc}) {
    onx_randstate_t s, t;
    Z x, y;
    init(s);
    nxz_urandomb(x, s, 333);
    onx_randinit_set(t, s);
    EXPECT_NE(s->_nx_gen._nx_d, t->_nx_gen._nx_d);
    EXPECT_EQ(s->_nx_funcs, t->_nx_funcs);
    nxz_urandomb(x, s, 1000);
    onx_randclear(s);  // the copy must not need the source's storage
    nxz_urandomb(y, t, 1000);
    EXPECT_EQ(nxz_cmp(x, y), 0);
    // Seeding the copy does not move a second copy.
    onx_randstate_t u;
    onx_randinit_set(u, t);
    onx_randseed_ui(t, 5);
    nxz_urandomb(x, t, 64);
    nxz_urandomb(y, u, 64);
    EXPECT_NE(nxz_cmp(x, y), 0);
    onx_randclear(t);
    onx_randclear(u);
  }
  auto sizes = mem.alloc_sizes();
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), 2504u), sizes.end());
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), 56u), sizes.end());
}

// A generator of all-one bits that counts its calls: every bounded draw
// is rejected, so the cap of 80 tries and the last draw's fold show.
int ones_calls = 0;
void ones_get(onx_randstate_ptr, nx_ptr rp, nx_bits_t nbits) {
  ++ones_calls;
  const nx_size_t n = nx_size_t((nbits + 63) / 64);
  for (nx_size_t i = 0; i < n; ++i) rp[i] = ~limb(0);
  if (nbits % 64) rp[n - 1] >>= 64 - nbits % 64;
}
const onx_rand_funcs_t ones_funcs = {nullptr, ones_get, nullptr, nullptr};

TEST(RandomIntegers, RejectionStopsAfter80Draws) {
  onx_randstate_t s;
  s->_nx_funcs = &ones_funcs;
  // n = 2^k + 1 draws k + 1 bits, all ones: 2^(k+1) - 1 - n = 2^k - 2.
  ones_calls = 0;
  EXPECT_EQ(onx_urandomm_ui(s, 17), 14u);
  EXPECT_EQ(ones_calls, 80);
  Z n("0x10000000000000000000000000000001"), x;  // 2^124 + 1
  ones_calls = 0;
  nxz_urandomm(x, s, n);
  EXPECT_EQ(ones_calls, 80);
  EXPECT_EQ(hex_of(x), "0xffffffffffffffffffffffffffffffe");
  // A power of two needs no rejection: its bits are all below it.
  ones_calls = 0;
  n.set("0x100000000000000000000");
  nxz_urandomm(x, s, n);
  EXPECT_EQ(ones_calls, 1);
  EXPECT_EQ(hex_of(x), "0xffffffffffffffffffff");
}

// ---------------------------------------------------------------------------
// Random integers

TEST(RandomIntegers, BoundsAndShapes) {
  onx_randstate_t s, t;
  onx_randinit_mt(s);
  Z x, n, one("0x1"), mone("-0x1");
  // |n| = 1 draws nothing.
  onx_randinit_set(t, s);
  nxz_set_ui(x, 77);
  nxz_urandomm(x, s, one);
  EXPECT_EQ(nxz_size(x), 0u);
  nxz_urandomm(x, s, mone);
  EXPECT_EQ(nxz_size(x), 0u);
  EXPECT_EQ(onx_urandomm_ui(s, 1), 0u);
  EXPECT_EQ(onx_urandomb_ui(s, 64), onx_urandomb_ui(t, 64));
  // 2^64 takes one 64-bit draw and accepts it.
  n.set("0x10000000000000000");
  nxz_urandomm(x, s, n);
  EXPECT_EQ(nxz_get_ui(x), onx_urandomb_ui(t, 64));
  EXPECT_TRUE(well_formed(x));
  // The bound may be the result record: below the old |x|, same draws.
  for (int i = 0; i < 20; ++i) {
    nxz_urandomb(n, s, 200);
    nxz_neg(n, n);
    nxz_set(x, n);
    Z y;
    nxz_urandomm(y, t, n);
    nxz_urandomm(x, s, x);
    EXPECT_EQ(nxz_cmp(x, y), 0);
    EXPECT_LT(nxz_cmpabs(x, n), 0);
    nxz_urandomb(y, t, 200);  // keep t in step with s
  }
  // Bit lengths: urandomb at most nbits, rrandomb exactly nbits.
  for (nx_bits_t bits : {0ul, 1ul, 63ul, 64ul, 65ul, 128ul, 129ul, 1000ul}) {
    nxz_urandomb(x, s, bits);
    EXPECT_TRUE(well_formed(x));
    EXPECT_LE(nxz_sizeinbase(x, 2), bits == 0 ? 1 : bits);
    nxz_rrandomb(x, s, bits);
    EXPECT_TRUE(well_formed(x));
    EXPECT_EQ(nxz_size(x) == 0 ? 0 : nxz_sizeinbase(x, 2), bits);
  }
  onx_randclear(s);
  onx_randclear(t);
}

// The older functions draw from onx_rands: a copy of it taken just before
// predicts what each of them consumes.
TEST(RandomIntegers, OlderFunctionsOnTheGlobalState) {
  Z x, y;
  nxz_random(x, 0);  // first use sets it up
  EXPECT_EQ(onx_rands_initialized, 1);
  EXPECT_EQ(nxz_size(x), 0u);
  onx_randstate_t c;
  onx_randinit_set(c, onx_rands);

  nxz_random(x, -3);
  nxz_urandomb(y, c, 192);
  nxz_neg(y, y);
  EXPECT_EQ(nxz_cmp(x, y), 0);
  EXPECT_LE(nxz_size(x), 3u);

  for (nx_size_t n : {1, 2, 5}) {
    Limbs r(n), want(n);
    nxn_random2(r.data(), n);
    unsigned long r0 = onx_urandomb_ui(c, 32);
    nxz_rrandomb(y, c, 64 * n - r0 % 64);
    EXPECT_EQ(nxz_size(y), size_t(n));
    EXPECT_EQ(to_hex(r), to_hex(y->_nx_d, n));

    nxn_random(r.data(), n);
    nxn_random(want.data(), 0);  // draws nothing
    nxz_urandomb(y, c, 64 * n);
    EXPECT_NE(r[n - 1], 0u);
    if (nxz_size(y) == size_t(n)) EXPECT_EQ(to_hex(r), to_hex(y->_nx_d, n));
    if (nxz_size(y) != size_t(n)) break;  // a zero top limb redraws: out of step
  }

  nxz_random2(x, -3);
  EXPECT_EQ(x->_nx_size, -3);
  EXPECT_TRUE(well_formed(x));
  nxz_random2(x, 0);
  EXPECT_EQ(x->_nx_size, 0);
  onx_randclear(c);
}

}  // namespace
}  // namespace orvek::test
