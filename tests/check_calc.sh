#!/usr/bin/env bash
# Runs the orvek-calc example on a few expressions and checks its answers
# against Python, its error messages and its exit status.
#   tests/check_calc.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
calc="$build/examples/orvek-calc"
pass=0
fail=0

ok() { pass=$((pass + 1)); }
bad() { fail=$((fail + 1)); echo "FAIL: $*"; }

# expect EXPR WANT [options...]: stdout must be WANT and the status 0.
expect() {
  local expr=$1 want=$2
  shift 2
  local got
  got=$("$calc" "$@" -- "$expr" 2>/dev/null)
  local st=$?
  if [ $st -eq 0 ] && [ "$got" = "$want" ]; then ok; else bad "'$expr' $*: got '${got:0:80}' (status $st), want '${want:0:80}'"; fi
}

# expect_error EXPR TEXT: status 1 and TEXT in the message on stderr.
expect_error() {
  local expr=$1 text=$2 err
  err=$("$calc" -- "$expr" 2>&1 >/dev/null)
  local st=$?
  if [ $st -eq 1 ] && [[ "$err" == *"$text"* ]]; then ok; else bad "'$expr': status $st, message '$err', want '$text'"; fi
}

py() { python3 -c "import sys, math; sys.set_int_max_str_digits(0); print($1)"; }

[ -x "$calc" ] || { echo "no calculator at $calc"; echo "0 passed, 1 failed"; exit 1; }

expect '2+3*4' 14
expect '(2+3)*4' 20
expect ' 2 ^ 10 ' 1024
expect '-2^2' -4
expect '2^3^2' 512
expect '2^0' 1
expect '(-1)^1001' -1
expect '0x1F + 0b101 - 007' 29
expect '3!!' 720
expect '-3!' -6
expect '0!' 1
expect '10!' 3628800
expect '1000!' "$(py 'math.factorial(1000)')"
expect '2^4423-1' "$(py "format(2**4423-1, 'x')")" --base 16
expect '-255' -FF --base -16
expect '2^20+1' 100000000000000000001 --base 2
expect '123456789012345678901234567890 * 987654321098765432109876543210' \
  "$(py '123456789012345678901234567890 * 987654321098765432109876543210')"
expect '(2^521-1) - (2^521-2)' 1

# Division rounds toward minus infinity, as Python's // and %.
if "$calc" '7/2' >/dev/null 2>&1; then
  expect '7/2' 3
  expect '-7/2' -4
  expect '-7%3' 2
  expect '7%-3' -2
  expect '10^50 / 3^20' "$(py '10**50 // 3**20')"
  expect_error '1/0' 'division by zero'
  expect_error '5%(2-2)' 'division by zero'
else
  expect_error '7/2' 'division is not available'
fi

# Lines from standard input; blank lines are skipped.
got=$(printf '1+1\n\n  \n2*3\n' | "$calc")
[ "$got" = $'2\n6' ] && ok || bad "stdin lines: got '$got'"
# One bad line fails the run but not the other lines.
got=$(printf '1+\n4\n' | "$calc" 2>/dev/null)
st=$?
[ $st -eq 1 ] && [ "$got" = 4 ] && ok || bad "stdin with an error: '$got' status $st"

expect_error '2+' 'unexpected end of expression'
expect_error '(1' "expected ')'"
expect_error '1)' "unmatched ')'"
expect_error '2^-1' 'negative exponent'
expect_error '(-1)!' 'factorial of a negative number'
expect_error '12abc' 'malformed decimal number'
expect_error '0x' 'expected hexadecimal digits'
expect_error '0b102' 'malformed binary number'
expect_error '2 $ 3' "unexpected character '\$' at position 3"
expect_error '' 'unexpected end of expression'
expect_error '7^(2^40)' 'result too large'
expect_error 'abc' "unknown name 'abc' at position 1"
expect_error '2*gcdx(4, 6)' "unknown name 'gcdx' at position 3"
expect_error 'tdiv(7)' "expected ','"
expect_error 'tdiv(7, 0)' 'division by zero at position 9'
expect 'cmp(-3, 2) + fmod(-7, 3) + cdiv(7, 2)' 5

# Size estimates refuse powers and factorials before computing them; the
# limit can be raised or lifted.
expect_error '10^(10^9)' 'result too large: about 1e+09 decimal digits'
expect_error '10^(10^9)' '--max-digits'
expect_error '2^(2^30)' 'result too large'
expect_error '20000000!' 'result too large: about 1.4e+08 decimal digits'
expect '10^100 / 10^99' 10 --max-digits 100
expect '5000! / 4999!' 5000 --max-digits 20000
err=$("$calc" --max-digits 100 '10^200' 2>&1 >/dev/null)
[[ "$err" == *"above the limit of 100"* ]] && ok || bad "--max-digits 100: '$err'"
got=$("$calc" --max-digits 0 '2^(2^24)' | wc -c)
[ "$got" -eq 5050447 ] && ok || bad "--max-digits 0: $got characters"

# Deep nesting is refused with its position instead of overflowing the
# stack; the expressions go through standard input (too long for argv).
deep() {
  local text=$1 what=$2 err
  err=$(python3 -c "print($text)" | "$calc" 2>&1 >/dev/null)
  local st=$?
  if [ $st -eq 1 ] && [[ "$err" == *"expression nested too deeply at position"* ]]; then ok; else bad "$what: status $st, '${err:0:120}'"; fi
}
deep "'(' * 50000 + '1' + ')' * 50000" "50000 parentheses"
deep "'-' * 50000 + '1'" "50000 minus signs"
deep "'2^' * 100000 + '2'" "100000 powers"
deep "'cmp(' * 20000 + '1' + ',1)' * 20000" "20000 nested calls"
expect "$(python3 -c "print('(' * 500 + '-' * 400 + '7' + ')' * 500)")" 7

"$calc" --base 99 1 >/dev/null 2>&1; [ $? -eq 1 ] && ok || bad "--base 99 accepted"
"$calc" --bogus 1 >/dev/null 2>&1; [ $? -eq 1 ] && ok || bad "--bogus accepted"
"$calc" --max-digits x 1 >/dev/null 2>&1; [ $? -eq 1 ] && ok || bad "--max-digits x accepted"
help=$("$calc" --help)
[[ "$help" == *"toward minus infinity"* && "$help" == *"sign of b"* ]] && ok || bad "--help does not say how / and % round"
err=$("$calc" --time '3^1000' 2>&1 >/dev/null)
[[ "$err" == time:* ]] && ok || bad "--time printed '$err'"

echo "$pass passed, $fail failed"
[ $fail -eq 0 ]
