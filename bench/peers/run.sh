#!/usr/bin/env bash
# Side-by-side timings of orvek against libtommath, Boost.Multiprecision
# cpp_int, OpenSSL BIGNUM, Crypto++ Integer and Python's int. Installs the peers with apt-get.
#   bench/peers/run.sh [build-dir [area]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build}

missing=()
[ -f /usr/include/tommath.h ] || missing+=(libtommath-dev)
[ -f /usr/include/boost/multiprecision/cpp_int.hpp ] || missing+=(libboost-dev)
[ -f /usr/include/openssl/bn.h ] || missing+=(libssl-dev)
[ -f /usr/include/crypto++/integer.h ] || missing+=(libcrypto++-dev)
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq "${missing[@]}" >/dev/null
fi
if [ ! -f "$build/liborvek.a" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j"$(nproc)" --target orvek_static
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# One program per comparison: peers.cpp (products, division, conversion) and
# one peers_<area>.cpp per further area, each with its Python side in the
# .py file of the same name. `run.sh build AREA` runs only peers_AREA.
only=${2:-}
for src in "$here"/peers*.cpp; do
  name=$(basename "$src" .cpp)
  [ -z "$only" ] || [ "$name" = "peers_$only" ] || [ "$name" = "$only" ] || continue
  g++ -O2 -std=c++20 -DNDEBUG -I"$top/include" "$src" "$build/liborvek.a" \
      -ltommath -lcrypto -lcrypto++ -o "$out/$name"
  echo "== $name"
  if [ -f "$here/$name.py" ]; then "$out/$name" "$here/$name.py"; else "$out/$name"; fi
done
