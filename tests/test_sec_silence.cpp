// The silent family's contract as a measured property: for fixed sizes,
// every nxn_sec_ function (and nxz_powm_sec) runs the same instructions and
// touches the same addresses whatever the secret operands.
//
// This test runs its own executable again under valgrind's lackey tool with
// a memory trace (every instruction, load and store with its address), in
// a driver mode chosen by an environment variable. The driver calls each
// function on three or four secrets of the same sizes, all kept in the same
// buffers and called from the same frame, so equal behaviour means equal
// traces, addresses included; each call is bracketed by two stores to a
// marker word whose address the driver prints. The test cuts the trace at
// those stores and requires the segments of one function to be identical.
//
// The secrets include the extremes the implementation could trip on: an
// all-zero and an all-ones exponent, bases 0 and M - 1, dividends whose
// quotient limbs are all 0 or all B - 1, the first and last table entry.
#include "frame/dispatch.hpp"
#include "frame/frame.hpp"
#include "integer_support.hpp"
#include "numtheory/powm.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>

using namespace orvek::test;

namespace {

volatile limb silence_marker;
__attribute__((noinline)) void mark(limb v) { silence_marker = v; }

constexpr const char* kDriverEnv = "ORVEK_SILENCE_DRIVER";
// Set to "generic" in the driver's environment: the driver runs on the
// table of processors the class tables do not list, whatever this one is.
constexpr const char* kTableEnv = "ORVEK_SILENCE_TABLE";

// One function under test: prepare(j) loads secret j into the buffers
// (outside the traced stretch), call() is the traced call.
struct Case {
  std::string name;
  int secrets;
  std::function<void(int)> prepare;
  std::function<void()> call;
};

// Buffers that live through the whole driver run.
struct Buffers {
  Limbs a, b, e, m, r, q, t, tab;
};

std::vector<Case> make_cases(Buffers& s) {
  Rng rng(0x51e7);
  std::vector<Case> cases;
  auto odd = [&](size_t n) {
    Limbs m = random_normalized(rng, n);
    m[0] |= 1;
    return m;
  };

  // Powers: two moduli (one- and two-limb reduction), base and exponent
  // secrets crossed.
  for (size_t n : {size_t(3), size_t(orvek::sec_powm_redc_2_min)}) {
    nx_bits_t enb = n == 3 ? 131 : 5;  // windows of 3 and of 2 bits, the last one partial
    Limbs m = odd(n), mm1 = m, rb = random_limbs(rng, n), re = random_limbs(rng, 3);
    mm1[0] ^= 1;
    size_t en = size_t((enb + 63) / 64);
    std::vector<std::pair<Limbs, Limbs>> secrets = {
        {Limbs(n, 0), Limbs(en, ~limb(0))}, {mm1, Limbs(en, 0)}, {rb, re}, {mm1, re}};
    cases.push_back({"sec_powm n=" + std::to_string(n), 4,
                     [&s, m, secrets, n, en](int j) {
                       s.m = m;
                       s.a = secrets[size_t(j)].first;
                       s.e = secrets[size_t(j)].second;
                       s.e.resize(en);
                       s.r.assign(n, 0);
                       s.t.assign(size_t(nxn_sec_powm_itch(nx_size_t(n), 64 * nx_bits_t(en), nx_size_t(n))), 0);
                     },
                     [&s, n, enb] {
                       nxn_sec_powm(s.r.data(), s.a.data(), nx_size_t(n), s.e.data(), enb, s.m.data(),
                                    nx_size_t(n), s.t.data());
                     }});
  }

  // Integer power: records of the same sizes.
  {
    static Z zb, ze, zm, zr;
    Limbs m = odd(3), mm1 = m;
    mm1[0] ^= 1;
    Limbs top(3, 0);
    top[2] = 1;
    std::vector<std::pair<Limbs, Limbs>> secrets = {
        {mm1, Limbs(2, ~limb(0))}, {top, Limbs{0, 1}}, {random_normalized(rng, 3), random_normalized(rng, 2)}};
    nxz_set(zm, Z(hex_of_limbs(m, false)));
    nxz_realloc(zr, 8);
    cases.push_back({"nxz_powm_sec", 3,
                     [secrets](int j) {
                       nxz_set(zb, Z(hex_of_limbs(secrets[size_t(j)].first, j == 1)));
                       nxz_set(ze, Z(hex_of_limbs(secrets[size_t(j)].second, false)));
                     },
                     [] { nxz_powm_sec(zr, zb, ze, zm); }});
  }

  // Divisions: D = B^(dn-1) (unnormalised; N all ones gives quotient limbs
  // B - 1) and a normalised D, for the plain and the pi1 forms.
  {
    const nx_size_t nn = 8, dn = 3;
    Limbs dpow(dn, 0), dnorm = random_normalized(rng, dn);
    dpow[dn - 1] = 1;
    dnorm[dn - 1] |= limb(1) << 63;
    std::vector<Limbs> secrets = {Limbs(nn, 0), Limbs(nn, ~limb(0)), random_limbs(rng, nn)};
    limb dinv = nxn_invert_limb(dnorm[dn - 1] + 1);
    auto prep = [&s, secrets, nn](const Limbs& d) {
      return [&s, secrets, d, nn](int j) {
        s.a = secrets[size_t(j)];
        s.m = d;
        s.q.assign(size_t(nn), 0);
        s.t.assign(size_t(3 * nn + 4), 0);
      };
    };
    for (auto* d : {&dpow, &dnorm}) {
      std::string tag = d == &dpow ? " (D = B^2)" : " (normalised D)";
      cases.push_back({"sec_div_qr" + tag, 3, prep(*d),
                       [&s] { nxn_sec_div_qr(s.q.data(), s.a.data(), nn, s.m.data(), dn, s.t.data()); }});
      cases.push_back({"sec_div_r" + tag, 3, prep(*d),
                       [&s] { nxn_sec_div_r(s.a.data(), nn, s.m.data(), dn, s.t.data()); }});
    }
    cases.push_back({"sec_pi1_div_qr", 3, prep(dnorm), [&s, dinv] {
                       nxn_sec_pi1_div_qr(s.q.data(), s.a.data(), nn, s.m.data(), dn, dinv, s.t.data());
                     }});
    cases.push_back({"sec_pi1_div_r", 3, prep(dnorm), [&s, dinv] {
                       nxn_sec_pi1_div_r(s.a.data(), nn, s.m.data(), dn, dinv, s.t.data());
                     }});
  }

  // Inverse: 1, M - 1, a random unit, 0 (no inverse).
  {
    const nx_size_t n = 2;
    Limbs m = odd(n), one(n, 0), mm1 = m;
    one[0] = 1;
    mm1[0] ^= 1;
    std::vector<Limbs> secrets = {one, mm1, random_limbs(rng, n), Limbs(n, 0)};
    cases.push_back({"sec_invert", 4,
                     [&s, m, secrets](int j) {
                       s.a = secrets[size_t(j)];
                       s.m = m;
                       s.r.assign(n, 0);
                       s.t.assign(size_t(nxn_sec_invert_itch(n)), 0);
                     },
                     [&s] { nxn_sec_invert(s.r.data(), s.a.data(), s.m.data(), n, 2 * 64 * n, s.t.data()); }});
  }

  // Table lookup: first, last and a middle entry of 8 entries of 7 limbs.
  {
    const nx_size_t n = 7, count = 8;
    Limbs tab = random_limbs(rng, size_t(n * count));
    static nx_size_t which;
    const nx_size_t secrets[] = {0, count - 1, 3};
    cases.push_back({"sec_tabselect", 3,
                     [&s, tab, secrets](int j) {
                       s.tab = tab;
                       s.r.assign(n, 0);
                       which = secrets[j];
                     },
                     [&s] { nxn_sec_tabselect(s.r.data(), s.tab.data(), n, count, which); }});
  }

  // One-limb sums and products on extreme and random operands.
  {
    const nx_size_t n = 5;
    static limb addend;
    std::vector<std::pair<Limbs, limb>> secrets = {
        {Limbs(n, ~limb(0)), 1}, {Limbs(n, 0), 0}, {random_limbs(rng, n), ~limb(0)}};
    auto prep = [&s, secrets](int j) {
      s.a = secrets[size_t(j)].first;
      s.b.assign(n, secrets[size_t(j)].second);
      addend = secrets[size_t(j)].second;
      s.r.assign(2 * n, 0);
      s.t.assign(n, 0);
    };
    cases.push_back({"sec_add_1", 3, prep,
                     [&s] { nxn_sec_add_1(s.r.data(), s.a.data(), n, addend, s.t.data()); }});
    cases.push_back({"sec_sub_1", 3, prep,
                     [&s] { nxn_sec_sub_1(s.r.data(), s.a.data(), n, addend, s.t.data()); }});
    cases.push_back({"sec_mul", 3, prep, [&s] {
                       nxn_sec_mul(s.r.data(), s.a.data(), n, s.b.data(), n, s.t.data());
                     }});
    cases.push_back({"sec_sqr", 3, prep,
                     [&s] { nxn_sec_sqr(s.r.data(), s.a.data(), n, s.t.data()); }});
  }
  return cases;
}

// Driver mode: every case with each of its secrets, each call between two
// marker stores. Prints the marker's address, then one line per case.
void run_driver() {
  nxn_cpuvec_init();
  const char* table = std::getenv(kTableEnv);
  if (table != nullptr && std::strcmp(table, "generic") == 0)
    std::memcpy(&nxn_cpuvec, &orvek::dispatch::class_table(orvek::dispatch::CpuClass::generic),
                sizeof nxn_cpuvec);
  Buffers s;
  auto cases = make_cases(s);
  // Fill the dispatch table and warm every path once, untraced.
  for (auto& c : cases) {
    c.prepare(0);
    c.call();
  }
  std::printf("marker %lx\n", (unsigned long)(uintptr_t)&silence_marker);
  for (auto& c : cases) {
    std::printf("case %d %s\n", c.secrets, c.name.c_str());
    for (int j = 0; j < c.secrets; ++j) {
      c.prepare(j);
      mark(1);
      c.call();
      mark(2);
    }
  }
  std::printf("done\n");
  std::fflush(stdout);
}

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

std::string run_capture(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  size_t k;
  while ((k = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, k);
  pclose(p);
  return out;
}

// Runs this test's own driver under valgrind (on the given table: "" for
// the one this processor fills) and compares the traces.
void check_traces(const std::string& table) {
  if (std::getenv(kDriverEnv) != nullptr) {
    run_driver();
    std::_Exit(0);
  }
  if (sanitized()) GTEST_SKIP() << "valgrind cannot trace a sanitizer build; silence not checked here";
  if (run_capture("command -v valgrind").empty())
    GTEST_SKIP() << "valgrind is not installed; silence not checked";

  char self[4096];
  ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(len, 0);
  self[len] = 0;
  // The trace is large: memory-backed storage where there is some.
  char logname[64];
  std::snprintf(logname, sizeof logname, "%s/orvek-silence-XXXXXX",
                access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
  int fd = mkstemp(logname);
  ASSERT_GE(fd, 0);
  close(fd);
  const std::string test_name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::string cmd = std::string(kDriverEnv) + "=1 " + kTableEnv + "=" + (table.empty() ? "filled" : table) +
                    " valgrind --tool=lackey --trace-mem=yes --log-file=" + logname + " " + self +
                    " --gtest_filter=SecSilence." + test_name;
  std::string out = run_capture(cmd);

  // The driver's plan: marker address, then (count, name) per case.
  std::istringstream plan(out);
  std::string word;
  unsigned long marker = 0;
  std::vector<std::pair<int, std::string>> cases;
  bool done = false;
  std::string line;
  while (std::getline(plan, line)) {
    std::istringstream ls(line);
    ls >> word;
    if (word == "marker") ls >> std::hex >> marker;
    if (word == "case") {
      int k;
      ls >> k;
      std::string name;
      std::getline(ls, name);
      cases.push_back({k, name.substr(1)});
    }
    if (word == "done") done = true;
  }
  if (!done) {
    std::ifstream log(logname);
    std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    std::remove(logname);
    if (all.find("unhandled instruction") != std::string::npos ||
        all.find("valgrind: ") != std::string::npos)
      GTEST_SKIP() << "valgrind cannot run this program here: " << all.substr(0, 400);
    FAIL() << "driver did not finish; output:\n" << out << "\nlog head:\n" << all.substr(0, 2000);
  }

  // Segments: the trace lines between the two marker stores of each call.
  // Valgrind's own messages start with "==".
  std::vector<std::vector<std::string>> segs;
  {
    std::ifstream log(logname);
    bool inside = false;
    std::vector<std::string> cur;
    while (std::getline(log, line)) {
      if (line.size() < 3 || line[0] == '=') continue;
      bool store = line[1] == 'S' || line[1] == 'M';
      if (store) {
        unsigned long addr = std::strtoul(line.c_str() + 3, nullptr, 16);
        if (addr == marker) {
          if (inside) segs.push_back(std::move(cur));
          cur.clear();
          inside = !inside;
          continue;
        }
      }
      if (inside) cur.push_back(line);
    }
  }
  std::remove(logname);

  size_t total = 0;
  for (auto& c : cases) total += size_t(c.first);
  ASSERT_EQ(segs.size(), total) << "marker stores found in the trace";
  size_t at = 0;
  for (auto& [k, name] : cases) {
    const auto& first = segs[at];
    EXPECT_GT(first.size(), 10u) << name << ": empty trace";
    for (int j = 1; j < k; ++j) {
      const auto& other = segs[at + size_t(j)];
      size_t i = 0;
      while (i < first.size() && i < other.size() && first[i] == other[i]) ++i;
      EXPECT_TRUE(i == first.size() && i == other.size())
          << name << ": secret " << j << " differs from secret 0 at trace line " << i << " of "
          << first.size() << "/" << other.size() << ": '" << (i < first.size() ? first[i] : "end")
          << "' vs '" << (i < other.size() ? other[i] : "end") << "'";
    }
    at += size_t(k);
  }
}

TEST(SecSilence, TracesDoNotDependOnSecrets) { check_traces(""); }

// The kernels of processors the class tables do not list are compositions
// of the one-limb kernels; the silent functions must stay silent on them.
TEST(SecSilence, TracesDoNotDependOnSecretsOnTheGenericTable) { check_traces("generic"); }

}  // namespace
