#!/usr/bin/env bash
# A newcomer's set-up, run as the README writes it: a fresh copy of the tree
# in a temporary folder, GoogleTest, Python 3 and Google Benchmark hidden
# from CMake; the quick-start command must configure, build and run the
# calculator; install then works, and both consumer recipes build the
# README's example program, which runs and prints the right number.
#   tests/check_setup.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
src=$(cd "$2" && pwd)
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
pass=0
fail=0
ok() { pass=$((pass + 1)); }
bad() { fail=$((fail + 1)); echo "FAIL: $*"; }
readme="$src/README.md"

# The tracked and new files of the tree, as a clone would have them.
mkdir "$work/orvek"
(cd "$src" && git ls-files -z --cached --others --exclude-standard |
  xargs -0 cp --parents -t "$work/orvek" 2>/dev/null)

# cmake, with the test dependencies not found at configure time.
real_cmake=$(command -v cmake)
mkdir "$work/bin"
cat > "$work/bin/cmake" <<WRAP
#!/usr/bin/env bash
for a in "\$@"; do
  if [ "\$a" = -S ]; then
    exec "$real_cmake" "\$@" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
      -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  fi
done
exec "$real_cmake" "\$@"
WRAP
chmod +x "$work/bin/cmake"
export PATH="$work/bin:$PATH" HOME="$work/home"
mkdir "$HOME"

# The command lines of the README, found by how they start.
line() { grep -m1 "^ *$1" "$readme" | sed 's/^ *//'; }
quick=$(line 'cmake -S \. -B build &&')
install=$(line 'cmake --build build -j.* && cmake --install')
pc_export=$(line 'export PKG_CONFIG_PATH=')
pc_build=$(line 'cc square.c')
cm_build=$(line 'cmake -S app')
for v in quick install pc_export pc_build cm_build; do
  [ -n "${!v}" ] && ok || bad "README has no '$v' command"
done

cd "$work/orvek"
out=$(bash -c "$quick" 2>&1)
st=$?
[ $st -eq 0 ] && ok || bad "quick start failed ($st): $(tail -c 600 <<<"$out")"
[[ "$out" == *"tests off, GoogleTest (libgtest-dev) and Python 3 (python3) not found"* ]] && ok ||
  bad "configure did not say that the tests are off"
[[ "$out" == *"time:"* ]] && ok || bad "the calculator printed no times"

# Install before the library is built: a clear message, nothing copied.
out=$("$real_cmake" --install build --prefix "$work/early" 2>&1)
[ $? -ne 0 ] && [[ "$out" == *"is not built"* ]] && [ ! -e "$work/early/include" ] && ok ||
  bad "install of a partial build: '$(tail -c 300 <<<"$out")'"

out=$(bash -c "$install" 2>&1) && ok || bad "install failed: $(tail -c 600 <<<"$out")"

# The README's example program through both recipes, run without
# LD_LIBRARY_PATH.
mkdir -p "$work/use/app"
awk '/^```c$/ {on = 1; next} /^```$/ {on = 0} on' "$readme" > "$work/use/square.c"
cp "$work/use/square.c" "$work/use/app/app.c"
cat > "$work/use/app/CMakeLists.txt" <<'CM'
cmake_minimum_required(VERSION 3.25)
project(app C)
find_package(orvek REQUIRED)
add_executable(app app.c)
target_link_libraries(app PRIVATE orvek::orvek)
CM
want=$(grep -o 'It prints `[0-9]*`' "$readme" | grep -o '[0-9]\+')
cd "$work/use"
unset LD_LIBRARY_PATH
got=$(bash -c "$pc_export; $pc_build" 2>&1)
[ -n "$want" ] && [ "$got" = "$want" ] && ok || bad "pkg-config recipe printed '$(tail -c 300 <<<"$got")', want '$want'"
got=$(bash -c "$cm_build" 2>&1 | tail -1)
[ -n "$want" ] && [ "$got" = "$want" ] && ok || bad "CMake recipe printed '$(tail -c 300 <<<"$got")', want '$want'"

echo "$pass passed, $fail failed"
[ $fail -eq 0 ]
