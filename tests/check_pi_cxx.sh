#!/usr/bin/env bash
# The C++ rewrite of the pi program prints exactly what the C one prints.
#   tests/check_pi_cxx.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
fail=0
for n in 0 1 57 1000 20000; do
  if ! cmp -s <("$build/examples/orvek-pi-cxx" "$n") <("$build/examples/orvek-pi" "$n"); then
    echo "FAIL: orvek-pi-cxx $n differs from orvek-pi $n"
    fail=1
  fi
done
"$build/examples/orvek-pi-cxx" x >/dev/null 2>&1 && { echo "FAIL: bad argument accepted"; fail=1; }
exit $fail
