// The digits-of-pi demo against digits it must reproduce: the first fifty
// and the block that ends at the 100,000th decimal.
#include "support/support.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

TEST(FloatPiDemo, KnownDigits) {
  const char* dir = std::getenv("ORVEK_BUILD_DIR");
  std::string exe = std::string(dir ? dir : ".") + "/examples/orvek-pi";
  struct stat st;
  if (stat(exe.c_str(), &st) != 0) GTEST_SKIP() << "examples not built";
  FILE* p = popen((exe + " 100000").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[65536];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  ASSERT_EQ(pclose(p), 0);
  ASSERT_EQ(out.size(), 2 + 100000 + 1u);
  EXPECT_EQ(out.substr(0, 52), "3.14159265358979323846264338327950288419716939937510");
  EXPECT_EQ(out.substr(2 + 99990, 10), "5493624646");  // decimals 99,991 .. 100,000
  EXPECT_EQ(out.back(), '\n');

  p = popen((exe + " 0").c_str(), "r");
  ASSERT_NE(p, nullptr);
  size_t n = fread(buf, 1, sizeof buf, p);
  ASSERT_EQ(pclose(p), 0);
  EXPECT_EQ(std::string(buf, n), "3\n");
}
