#!/usr/bin/env bash
# The shared library exports the public names under their __orvek_ symbols
# and nothing else, links only the C and C++ runtimes, and runs nothing at load.
set -euo pipefail
build=$1
lib=$(ls "$build"/liborvek.so.*.*.* | head -1)
fail=0

stray=$(nm -D --defined-only "$lib" | awk '{print $NF}' | grep -v '^__orvek_' || true)
if [ -n "$stray" ]; then
  echo "symbols outside the public set:"; echo "$stray" | head -20; fail=1
fi
mangled=$(nm -D --defined-only "$lib" | awk '{print $NF}' | grep '^_Z' || true)
[ -z "$mangled" ] || { echo "C++ mangled names exported:"; echo "$mangled" | head; fail=1; }

needed=$(readelf -d "$lib" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
         grep -v -E '^(ld-linux-x86-64\.so\.2|libc\.so\.6|libm\.so\.6|libstdc\+\+\.so\.6|libgcc_s\.so\.1)$' || true)
[ -z "$needed" ] || { echo "links more than the C/C++ runtime: $needed"; fail=1; }

soname=$(readelf -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = "liborvek.so.0" ] || { echo "SONAME is '$soname'"; fail=1; }

# The compiler's own frame_dummy entry is the only static initialiser allowed.
init=$(readelf -S -W "$lib" | sed -n 's/.*\] \.init_array *[A-Z_]* *[0-9a-f]* *[0-9a-f]* *\([0-9a-f]*\).*/\1/p')
if [ -n "$init" ] && [ $((16#$init)) -gt 8 ]; then
  echo ".init_array holds $((16#$init / 8)) entries: something runs at load"; fail=1
fi

# Every prototype in the header names an exported symbol.
src=$2
names=$(sed -n 's/^#define \([a-z][a-z0-9_]*\) \(__orvek_[a-z0-9_]*\)$/\2/p' "$src/include/orvek.h" | sort -u)
have=$(nm -D --defined-only "$lib" | awk '{print $NF}' | sort -u)
missing=$(comm -23 <(echo "$names") <(echo "$have") || true)
[ -z "$missing" ] || { echo "declared in the header but not exported:"; echo "$missing" | head -20; fail=1; }
# ... and every macro follows the naming rule.
bad=$(sed -n 's/^#define \([a-z][a-z0-9_]*\) \(__orvek_[a-z0-9_]*\)$/\1 \2/p' "$src/include/orvek.h" |
      awk '{ n=$1; want = (n ~ /^(nxn|nxz|nxq|nxf)_/) ? "__orvek_o" n : "__orvek_" n; if ($2 != want) print }')
[ -z "$bad" ] || { echo "header macros that break the naming rule:"; echo "$bad" | head; fail=1; }

[ $fail -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
