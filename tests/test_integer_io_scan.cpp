// nxz_set_str below base 11 reads runs of eight digits as one word: every
// character next to the digit range, white space and bytes with the digits'
// low half, at every position of the first, a middle and the last word and
// in the tail, against Python.
#include "integer_support.hpp"

#include <string>
#include <vector>

using namespace orvek::test;

namespace {

TEST(IntegerIoSetStrScan, OddCharactersAtEveryPositionAgainstPython) {
  Rng rng(0x5ca7);
  // Just below and above the digits, the first non-digit of the base, a
  // byte with a digit's low half but another high half, white space.
  const std::string intruders[] = {"/", ":", "?", "\xb5", "\x15", "p", " ", "\n"};
  std::vector<std::string> texts;
  std::vector<int> bases;
  std::string program =
      "import sys\n"
      "for line in sys.stdin.read().split('\\n')[:-1]:\n"
      "    b, t = line.split(',', 1)\n"
      "    b = int(b); t = bytes.fromhex(t).decode('latin-1')\n"
      "    d = ''.join(c for c in t if c not in ' \\n')\n"
      "    ok = d != '' and all(c in '0123456789'[:b] for c in d)\n"
      "    print(hex(int(d, b)) if ok else 'bad')\n";
  std::string input;
  for (int base = 2; base <= 10; ++base) {
    for (size_t len : {size_t(27), size_t(41)}) {
      std::string digits(len, '0');
      for (auto& c : digits) c = char('0' + rng.below(base));
      digits[0] = char('1' + rng.below(base - 1));
      std::vector<std::string> odd(std::begin(intruders), std::end(intruders));
      odd.push_back(std::string(1, char('0' + base)));  // one past the base
      for (size_t pos = 0; pos < len; ++pos) {
        for (const auto& o : odd) {
          std::string t = digits;
          t[pos] = o[0];
          texts.push_back(t);
          bases.push_back(base);
          input += std::to_string(base) + ",";
          for (unsigned char c : t) {
            static const char hx[] = "0123456789abcdef";
            input += hx[c >> 4];
            input += hx[c & 15];
          }
          input += '\n';
        }
      }
    }
  }
  const auto want = python(program, input);
  ASSERT_EQ(want.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    Z x("0x309");  // unchanged by a refused text
    const int r = nxz_set_str(x, texts[i].c_str(), bases[i]);
    const std::string what = "base " + std::to_string(bases[i]) + " \"" + texts[i] + '"';
    if (want[i] == "bad") {
      ASSERT_EQ(r, -1) << what;
      ASSERT_EQ(hex_of(x), "0x309") << what;
    } else {
      ASSERT_EQ(r, 0) << what;
      ASSERT_EQ(hex_of(x), want[i]) << what;
      ASSERT_TRUE(well_formed(x)) << what;
    }
  }
}

}  // namespace
