#!/usr/bin/env bash
# The header is clean C99 and C++; the installed tree serves pkg-config and
# find_package consumers.
set -euo pipefail
build=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '#include <orvek.h>\nint main(void) { return onx_bits_per_limb == 64 ? 0 : 1; }\n' > "$work/h.c"
cc -std=c99 -pedantic -Wall -Wextra -Werror -I"$src/include" -c "$work/h.c" -o "$work/h.o"
cp "$work/h.c" "$work/h.cpp"
g++ -std=c++20 -pedantic -Wall -Wextra -Werror -I"$src/include" -c "$work/h.cpp" -o "$work/hpp.o"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
libdir=$(ls -d "$work"/prefix/lib*/ | head -1)
export PKG_CONFIG_PATH="$libdir/pkgconfig"
# Both consumers must start without LD_LIBRARY_PATH: the pkg-config file
# carries a run path for this non-system prefix, CMake records its own.
unset LD_LIBRARY_PATH
cc -std=c99 "$src/tests/consumer/consumer.c" $(pkg-config --cflags --libs orvek) -o "$work/pc"
[ "$("$work/pc")" = "0 0 4" ] || { echo "pkg-config consumer failed"; exit 1; }

cmake -S "$src/tests/consumer" -B "$work/cm" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/cm" >/dev/null
[ "$("$work/cm/consumer")" = "0 0 4" ] || { echo "CMake consumer failed"; exit 1; }
echo "1 passed, 0 failed"
