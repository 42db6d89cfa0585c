#!/usr/bin/env bash
# The C++ header must serve C++17 programs too: compile and run a small one
# with -std=c++17 against the built static library.
#   tests/check_cxx17.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cat > "$out/use.cpp" <<'CPP'
#include <orvek.hpp>
#include <iostream>
#include <sstream>
using namespace orvek::literals;
int main() {
  orvek::integer a = 12345678901234567890_z, b = -3, c;
  c = a * b + a;
  c += a * a;
  std::ostringstream os;
  os << std::hex << std::showbase << c << ' ' << std::dec << (c > 0u) << ' ' << c.fits<long>();
  std::cout << os.str() << '\n';
  return os.str() == "0x72aa3681f6e120d34d55c8375512fea0 1 0" ? 0 : 1;
}
CPP
g++ -std=c++17 -Wall -Wextra -Werror -pedantic -I"$src/include" "$out/use.cpp" "$build/liborvek.a" -o "$out/use"
"$out/use"

# The README's C++ example, compiled as C++17, prints what the README says.
awk '/^```cpp$/ {on = 1; next} /^```$/ {on = 0} on' "$src/README.md" > "$out/readme.cpp"
g++ -std=c++17 -Wall -Werror -I"$src/include" "$out/readme.cpp" "$build/liborvek.a" -o "$out/readme"
got=$("$out/readme")
want="1 1 0xffffffffffffffffffffffffffffff61
0.141421356237309504880168872420969807857e1 1"
if [ "$got" != "$want" ]; then
  echo "README C++ example printed: $got"
  exit 1
fi
